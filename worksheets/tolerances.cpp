/*
 * Finds a tolerance text's class by scanning the table for an equal text.
 */
#include "worksheets/tolerances.h"

namespace worksheets {

int ToleranceClassOf(std::string_view text) {
  for (const ToleranceEntry& entry : Tolerances) {
    if (entry.text == text) return entry.toleranceClass;
  }
  return 0;
}

}  // namespace worksheets
