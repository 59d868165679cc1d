#include "core/networks/parts_spread.h"

#include <algorithm>
#include <cstddef>

#include "core/networks/bridged_t.h"
#include "core/networks/splitter.h"
#include "core/networks/worksheet.h"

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

// How many physical resistors stand for R1..R3 of a worksheet kind: a
// balanced pair is two, one in each line.
std::array<int, 4> PhysicalCounts(int kind) {
  switch (kind) {
    case KindO:
      return {1, 1, 2, 0};
    case KindH:
      return {2, 2, 1, 0};
    case KindMin:
    case KindRdiv:
    case KindVdiv:
      return {1, 0, 1, 0};
    default:
      return {1, 1, 1, 0};
  }
}

// Calls visit(values, first) for every choice of a value from the list of
// each physical resistor, counts[i] resistors of list i; values[i] is the
// mean of the choices for number i + 1, as the unbalanced branch holds it.
template <typename Visit>
void ForEachChoice(const CornerLists& lists, const std::array<int, 4>& counts, Visit visit) {
  std::vector<const std::vector<double>*> slots;
  std::vector<std::size_t> owner;
  for (std::size_t i = 0; i < lists.size(); ++i)
    for (int n = 0; n < counts[i]; ++n) {
      if (lists[i].empty()) return;
      slots.push_back(&lists[i]);
      owner.push_back(i);
    }
  std::vector<std::size_t> at(slots.size(), 0);
  bool first = true;
  for (;;) {
    std::array<double, 4> values{};
    for (std::size_t k = 0; k < slots.size(); ++k) values[owner[k]] += (*slots[k])[at[k]];
    for (std::size_t i = 0; i < values.size(); ++i)
      if (counts[i] > 1) values[i] /= counts[i];
    visit(values, first);
    first = false;
    std::size_t k = 0;
    while (k < slots.size() && ++at[k] == slots[k]->size()) at[k++] = 0;
    if (k == slots.size()) return;
  }
}

}  // namespace

PadSpread PadPartsWorstCase(int kind, const CornerLists& corners, double ri, double ro) {
  PadSpread spread;
  ForEachChoice(corners, PhysicalCounts(kind), [&](const std::array<double, 4>& r, bool first) {
    WidenSpread(spread, AnalysePad(kind, r[0], r[1], r[2], ri, ro), first);
  });
  return spread;
}

ResistorDividerSpread ResistorDividerPartsWorstCase(const CornerLists& corners) {
  ResistorDividerSpread spread;
  ForEachChoice(corners, PhysicalCounts(KindRdiv), [&](const std::array<double, 4>& r, bool first) {
    const ResistorDividerFigures f = AnalyseResistorDivider(r[0], r[2]);
    Widen(spread.LossDb, f.LossDb, first);
    Widen(spread.RsOhms, f.RsOhms, first);
  });
  return spread;
}

VoltageDividerSpread VoltageDividerPartsWorstCase(const CornerLists& corners, double vplus,
                                                  double vminus) {
  VoltageDividerSpread spread;
  ForEachChoice(corners, PhysicalCounts(KindVdiv), [&](const std::array<double, 4>& r, bool first) {
    const VoltageDividerFigures f = AnalyseVoltageDivider(r[0], r[2], vplus, vminus);
    Widen(spread.VoutVolts, f.VoutVolts, first);
    Widen(spread.CurrentMa, f.CurrentMa, first);
  });
  return spread;
}

PadSpread BridgedTPartsWorstCase(const CornerLists& corners, double z) {
  PadSpread spread;
  ForEachChoice(corners, {1, 1, 1, 1}, [&](const std::array<double, 4>& r, bool first) {
    WidenSpread(spread, AnalyseBridgedT(r, z), first);
  });
  return spread;
}

PadSpread SplitterPartsWorstCase(const CornerLists& corners, int ways, double z) {
  PadSpread spread;
  const std::vector<double>& arm = corners[0];
  if (arm.empty()) return spread;
  std::vector<double> arms(static_cast<std::size_t>(ways) + 1);
  bool first = true;
  for (const double others : {arm.front(), arm.back()})
    for (const double input : arm)
      for (const double output : arm) {
        std::fill(arms.begin(), arms.end(), others);
        arms[0] = input;
        arms[1] = output;
        WidenSpread(spread, AnalyseSplitter(arms, z, 1), first);
        first = false;
      }
  return spread;
}

}  // namespace worksheets
