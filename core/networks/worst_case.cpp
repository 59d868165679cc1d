#include "core/networks/worst_case.h"

#include <algorithm>
#include <array>

#include "core/networks/achieved.h"
#include "core/networks/network_table.h"
#include "core/networks/tolerances.h"

namespace worksheets {

namespace {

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

void WidenSpread(VoltageDividerSpread& spread, const VoltageDividerFigures& figures, bool first) {
  Widen(spread.VoutVolts, figures.VoutVolts, first);
  Widen(spread.CurrentMa, figures.CurrentMa, first);
}

PadSpread PadWorstCase(NetworkKind kind, double r1, double r2, double r3, double ri, double ro,
                       double fraction) {
  PadSpread spread;
  ForEachCorner(
      NetworkOf(kind), {r1, r2, r3, 0}, 1, fraction, [&](const BuiltValues& built, bool first) {
        WidenSpread(spread, AnalysePad(kind, built[0], built[1], built[2], ri, ro), first);
      });
  return spread;
}

ResistorDividerSpread ResistorDividerWorstCase(double r1, double r3, double fraction) {
  ResistorDividerSpread spread;
  ForEachCorner(NetworkOf(NetworkKind::Rdiv), {r1, 0, r3, 0}, 1, fraction,
                [&](const BuiltValues& built, bool first) {
                  WidenSpread(spread, AnalyseResistorDivider(built[0], built[2]), first);
                });
  return spread;
}

VoltageDividerSpread VoltageDividerWorstCase(double r1, double r3, double vplus, double vminus,
                                             double fraction) {
  VoltageDividerSpread spread;
  ForEachCorner(NetworkOf(NetworkKind::Vdiv), {r1, 0, r3, 0}, 1, fraction,
                [&](const BuiltValues& built, bool first) {
                  WidenSpread(spread, AnalyseVoltageDivider(built[0], built[2], vplus, vminus),
                              first);
                });
  return spread;
}

}  // namespace worksheets
