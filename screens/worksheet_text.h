#pragma once
// The shown worksheet as words: a sentence for screen readers, plain text to
// copy, and a link fragment that opens the same design again
// ("pi&ri=50&ro=50&loss=10&tol=1%25"), read back with the checks of typed input.
#include <string>
#include <string_view>

#include "core/networks/network_kind.h"
#include "core/networks/worksheet.h"

namespace worksheets {

struct ShownDesign {
  const Worksheet& sheet;
  NetworkKind networkKind;  // one with a worksheet
  std::string_view toleranceText;
  std::string_view status;  // the status line's message, empty for none
};

std::string WorksheetSentence(const ShownDesign& design);
std::string WorksheetText(const ShownDesign& design);
std::string ShareFragment(const ShownDesign& design);

// What a link asks for once every part of it passed its check.
struct LinkedDesign {
  Worksheet sheet;  // the inputs given, the others as they were
  NetworkKind networkKind = NetworkKind::Pi;
  std::string toleranceText;  // empty: the link names none
};

// Reads a fragment (with or without its "#") over the inputs of `from`; false
// with why set (a short phrase) when any part of it is not what typing could
// give, and then nothing of it is used.
bool ReadShareFragment(std::string_view fragment, const Worksheet& from, LinkedDesign& design,
                       std::string& why);

}  // namespace worksheets
