#include "worksheets/tolerances.h"

namespace worksheets {

const ToleranceEntry* FindTolerance(std::string_view text) {
  for (const ToleranceEntry& entry : ToleranceTable) {
    if (entry.Text == text) return &entry;
  }
  return nullptr;
}

int ToleranceClassOf(std::string_view text) {
  const ToleranceEntry* entry = FindTolerance(text);
  return entry != nullptr ? entry->ToleranceClass : 0;
}

}  // namespace worksheets
