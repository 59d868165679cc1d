#pragma once
// Numbers as velmor-calc writes them, appended to an output buffer without
// allocating: the shortest text that reads back as the same double for JSON,
// seven significant digits for the text form.
#include <array>
#include <string>

#include "cli/output_buffer.h"

namespace cli {

// 10^0 to 10^22: the powers of ten that a double holds exactly.
inline constexpr std::array<double, 23> ExactPowersOfTen = [] {
  std::array<double, 23> powers{};
  double power = 1;
  for (double& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();

// As printf's "%.*g" with the least precision from 15 to 17 that reads back as
// value: "0.1", "292.40217964026914", "1e+21". value must be finite.
void AppendShortest(OutputBuffer& out, double value);

// As printf's "%.7g": "292.4022", "4.940656e-324", "inf", "-nan".
void AppendSevenDigits(OutputBuffer& out, double value);

}  // namespace cli
