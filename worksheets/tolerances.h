#pragma once
// The tolerance texts of the Tolerance menu and the settings file, and the
// standard-value series each one rounds to. Texts are compared exactly.
#include <array>
#include <string_view>

namespace worksheets {

struct ToleranceEntry {
  std::string_view text;
  // 0 exact, 1 E192, 2 E96, 3 E24, 4 E12.
  int toleranceClass;
};

// In the order of the Tolerance menu.
constexpr std::array<ToleranceEntry, 8> Tolerances = {{
    {"Exact", 0},
    {"10%", 4},
    {"5%", 3},
    {"2%", 3},
    {"1%", 2},
    {"0.5%", 1},
    {"0.2%", 1},
    {"0.1%", 1},
}};

// ToleranceClass of a tolerance text: 0 exact (also for an unknown text),
// 1 E192, 2 E96, 3 E24, 4 E12.
int ToleranceClassOf(std::string_view text);

// What "*" after a value means, under every worksheet whose values are rounded.
constexpr std::string_view ExactLegendText = "* = exact value";
// The legend a worksheet shows under a tolerance class: empty for exact values.
constexpr std::string_view ExactLegendFor(int toleranceClass) {
  return toleranceClass != 0 ? ExactLegendText : std::string_view();
}

}  // namespace worksheets
