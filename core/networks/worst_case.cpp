/*
 * Turns a tolerance text into a fraction and folds the figures of one corner after another into
 * running lowest and highest values.
 */
#include "core/networks/worst_case.h"

#include <algorithm>

#include "core/networks/achieved.h"
#include "core/networks/tolerances.h"

namespace worksheets {

namespace {

// The first value replaces the range, since its initial 0 would otherwise stay as the low end of
// positive figures: 5 then 3 gives 3 to 5.
void Widen(Range& range, double value, bool first) {
  if (first) {
    range = {value, value};
    return;
  }
  range.lo = std::min(range.lo, value);
  range.hi = std::max(range.hi, value);
}

}  // namespace

double ToleranceFraction(std::string_view toleranceText) {
  const ToleranceEntry* entry = FindTolerance(toleranceText);
  return entry != nullptr ? entry->percent / 100 : 0;
}

void WidenSpread(PadSpread& spread, const PadFigures& figures, bool first) {
  Widen(spread.LossDb, figures.LossDb, first);
  Widen(spread.RinOhms, figures.RinOhms, first);
  Widen(spread.RoutOhms, figures.RoutOhms, first);
}

void WidenSpread(ResistorDividerSpread& spread, const ResistorDividerFigures& figures, bool first) {
  Widen(spread.LossDb, figures.LossDb, first);
  Widen(spread.RsOhms, figures.RsOhms, first);
}

// Each figure widens on its own, so the lowest voltage and lowest current may come from different
// corners.
void WidenSpread(VoltageDividerSpread& spread, const VoltageDividerFigures& figures, bool first) {
  Widen(spread.VoutVolts, figures.VoutVolts, first);
  Widen(spread.CurrentMa, figures.CurrentMa, first);
}

}  // namespace worksheets
