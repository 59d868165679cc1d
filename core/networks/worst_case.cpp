#include "core/networks/worst_case.h"

#include <algorithm>
#include <array>

#include "core/networks/achieved.h"
#include "core/networks/tolerances.h"
#include "core/networks/worksheet.h"

namespace worksheets {

namespace {

// How many physical resistors stand for R1, R2 and R3 of a kind: a balanced
// pair is two, one in each line. Indexed by NetworkKind.
using Counts = std::array<int, 3>;
constexpr std::array<Counts, NetworkKindCount> PhysicalCounts = {{
    {1, 1, 1},  // Pi
    {1, 1, 1},  // T
    {1, 0, 1},  // Min
    {1, 1, 2},  // O: R3 in each line
    {2, 2, 1},  // H: R1 and R2 in each line
    {1, 0, 1},  // Rdiv
    {1, 0, 1},  // Vdiv
}};

void Widen(Range& range, double value, bool first) {
  if (first) {
    range = {value, value};
    return;
  }
  range.lo = std::min(range.lo, value);
  range.hi = std::max(range.hi, value);
}

// Calls visit(r1, r2, r3, first) once for every corner. A pair's two
// resistors sit in series in one branch of the unbalanced equivalent, so the
// stored value of a corner is their mean.
template <typename Visit>
void ForEachCorner(int kind, double r1, double r2, double r3, double fraction, Visit visit) {
  if (kind < 0 || kind >= NetworkKindCount) return;
  const Counts& counts = PhysicalCounts[static_cast<std::size_t>(kind)];
  const std::array<double, 3> nominal{r1, r2, r3};
  const int physical = counts[0] + counts[1] + counts[2];
  for (unsigned corner = 0; corner < (1u << physical); ++corner) {
    std::array<double, 3> built{};
    unsigned bit = 0;
    for (std::size_t i = 0; i < 3; ++i) {
      double factors = 0;
      for (int n = 0; n < counts[i]; ++n, ++bit)
        factors += (corner >> bit & 1u) != 0 ? 1 + fraction : 1 - fraction;
      built[i] = counts[i] > 0 ? nominal[i] * factors / counts[i] : nominal[i];
    }
    visit(built[0], built[1], built[2], corner == 0);
  }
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

PadSpread PadWorstCase(int kind, double r1, double r2, double r3, double ri, double ro,
                       double fraction) {
  PadSpread spread;
  ForEachCorner(kind, r1, r2, r3, fraction, [&](double a, double b, double c, bool first) {
    WidenSpread(spread, AnalysePad(kind, a, b, c, ri, ro), first);
  });
  return spread;
}

ResistorDividerSpread ResistorDividerWorstCase(double r1, double r3, double fraction) {
  ResistorDividerSpread spread;
  ForEachCorner(KindRdiv, r1, 0, r3, fraction, [&](double a, double, double c, bool first) {
    const ResistorDividerFigures f = AnalyseResistorDivider(a, c);
    Widen(spread.LossDb, f.LossDb, first);
    Widen(spread.RsOhms, f.RsOhms, first);
  });
  return spread;
}

VoltageDividerSpread VoltageDividerWorstCase(double r1, double r3, double vplus, double vminus,
                                             double fraction) {
  VoltageDividerSpread spread;
  ForEachCorner(KindVdiv, r1, 0, r3, fraction, [&](double a, double, double c, bool first) {
    const VoltageDividerFigures f = AnalyseVoltageDivider(a, c, vplus, vminus);
    Widen(spread.VoutVolts, f.VoutVolts, first);
    Widen(spread.CurrentMa, f.CurrentMa, first);
  });
  return spread;
}

}  // namespace worksheets
