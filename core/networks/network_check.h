#pragma once
// The text of the check of the shown network: what the network built from the
// values on screen achieves against what was asked, its worst case over the
// tolerance, and where the power goes. Apart from the screen, like the
// calculation it checks.
#include <string>
#include <string_view>
#include <vector>

#include "core/networks/worksheet.h"

namespace worksheets {

// Width of every line, and how many lines there are on every worksheet.
constexpr int CheckLineWidth = 56;
constexpr int CheckLineCount = 15;

// The lines for a worksheet w that CalculateSheet has just filled without an
// error, under the tolerance it was calculated with.
std::vector<std::string> NetworkCheckLines(const Worksheet& w, NetworkKind networkKind,
                                           int toleranceClass, std::string_view toleranceText);

// The second page: the network built from the best single value or pair of
// the tolerance's series (E192 at Exact) for each resistor, and what it
// achieves against what was asked.
std::vector<std::string> NetworkPairsLines(const Worksheet& w, NetworkKind networkKind,
                                           std::string_view toleranceText);

}  // namespace worksheets
