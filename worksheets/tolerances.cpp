#include "worksheets/tolerances.h"

namespace worksheets {

int ToleranceClassOf(std::string_view text) {
  for (const ToleranceEntry& entry : Tolerances) {
    if (entry.Text == text) return entry.ToleranceClass;
  }
  return 0;
}

}  // namespace worksheets
