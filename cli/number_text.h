#pragma once
// Numbers as velmor-calc writes them, appended to an output buffer without
// allocating: the shortest text that reads back as the same double for JSON,
// seven significant digits for the text form.
#include <array>
#include <string>

#include "cli/output_buffer.h"
#include "core/base/text.h"

namespace cli {

using base::ExactPowersOfTen;

// As printf's "%.*g" with the least precision from 15 to 17 that reads back as
// value: "0.1", "292.40217964026914", "1e+21". value must be finite.
void AppendShortest(OutputBuffer& out, double value);

// As printf's "%.7g": "292.4022", "4.940656e-324", "inf", "-nan".
void AppendSevenDigits(OutputBuffer& out, double value);

}  // namespace cli
