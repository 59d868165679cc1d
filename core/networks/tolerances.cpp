/*
 * Scans the constant menu table from the top; a returned pointer refers into that table, so it
 * stays valid throughout.
 */
#include "core/networks/tolerances.h"

namespace worksheets {

const ToleranceEntry* FindTolerance(std::string_view text) {
  for (const ToleranceEntry& entry : Tolerances) {
    if (entry.text == text) return &entry;
  }
  return nullptr;
}

int ToleranceClassOf(std::string_view text) {
  const ToleranceEntry* entry = FindTolerance(text);
  return entry != nullptr ? entry->toleranceClass : 0;
}

}  // namespace worksheets
