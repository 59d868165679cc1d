#pragma once
// The tolerance texts of the Tolerance menu and the settings file, and the
// standard-value series each one rounds to. Texts are compared exactly.
#include <string_view>

namespace worksheets {

// ToleranceClass of a tolerance text: 0 exact (also for an unknown text),
// 1 E192, 2 E96, 3 E24, 4 E12.
int ToleranceClassOf(std::string_view text);

}  // namespace worksheets
