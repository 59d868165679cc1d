#include "worksheets/tolerances.h"

#include <array>

namespace worksheets {

namespace {

struct ToleranceEntry {
  std::string_view Text;
  int ToleranceClass;
};

constexpr std::array<ToleranceEntry, 8> ToleranceTable = {{
    {"Exact", 0},
    {"0.1%", 1},
    {"0.2%", 1},
    {"0.5%", 1},
    {"1%", 2},
    {"2%", 3},
    {"5%", 3},
    {"10%", 4},
}};

}  // namespace

int ToleranceClassOf(std::string_view text) {
  for (const ToleranceEntry& entry : ToleranceTable) {
    if (entry.Text == text) return entry.ToleranceClass;
  }
  return 0;
}

}  // namespace worksheets
