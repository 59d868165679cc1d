#pragma once
// The tolerance texts of the Tolerance menu and the settings file, and the
// standard-value series each one rounds to. Texts are compared exactly.
#include <array>
#include <string_view>

namespace worksheets {

struct ToleranceEntry {
  std::string_view text;    // as the menu and the settings file write it
  int toleranceClass;       // 0 exact, 1 E192, 2 E96, 3 E24, 4 E12
  std::string_view series;  // "E192", ...; empty for Exact
  double percent;           // the tolerance of the resistors; 0 for Exact
};

// In the order of the Tolerance menu: exact first, then the widest tolerance.
inline constexpr std::array<ToleranceEntry, 8> Tolerances = {{
    {"Exact", 0, "", 0},
    {"10%", 4, "E12", 10},
    {"5%", 3, "E24", 5},
    {"2%", 3, "E24", 2},
    {"1%", 2, "E96", 1},
    {"0.5%", 1, "E192", 0.5},
    {"0.2%", 1, "E192", 0.2},
    {"0.1%", 1, "E192", 0.1},
}};

// The tolerance of a first run and of a velmor-calc request that names none.
inline constexpr const ToleranceEntry& DefaultTolerance = Tolerances[4];
static_assert(Tolerances[4].text == "1%", "the default tolerance is 1%");

// The entry of a tolerance text; nullptr for an unknown text.
const ToleranceEntry* FindTolerance(std::string_view text);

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
