/*
 * Finds how far each figure can stray when resistors built of several parts take any mix of their
 * corner values. PartsWorstCase sends a row through an exhaustive walk over the choices or, where
 * a part repeats at each output, through the splitter's shorter search, then joins the row's own
 * worst case. The flag first is true for just the opening evaluation of either search.
 */
#include "core/networks/parts_spread.h"

#include <algorithm>
#include <cstddef>

#include "core/networks/splitter.h"

namespace worksheets {

namespace {

// Calls visit(values, first) for every choice of a value from the list of
// each physical resistor, counts[i] resistors of list i; values[i] is the
// mean of the choices for number i + 1, as the unbalanced branch holds it.
template <typename Visit>
void ForEachChoice(const CornerLists& lists, const std::array<int, 4>& counts, Visit visit) {
  // One slot per physical resistor, pointing into lists, with its index in owner; a balanced pair
  // fills two slots, so 99 and 101 average to 100.
  std::vector<const std::vector<double>*> slots;
  std::vector<std::size_t> owner;
  for (std::size_t i = 0; i < lists.size(); ++i)
    for (int n = 0; n < counts[i]; ++n) {
      // A needed list without values leaves no choice to make, so nothing is visited.
      if (lists[i].empty()) return;
      slots.push_back(&lists[i]);
      owner.push_back(i);
    }
  std::vector<std::size_t> at(slots.size(), 0);
  bool first = true;
  for (;;) {
    BuiltValues values{};
    for (std::size_t k = 0; k < slots.size(); ++k) values[owner[k]] += (*slots[k])[at[k]];
    for (std::size_t i = 0; i < values.size(); ++i)
      if (counts[i] > 1) values[i] /= counts[i];
    visit(values, first);
    first = false;
    // Counts like an odometer, slot 0 fastest: a slot past its last value returns to 0 and carries
    // into the next. Slots of 2 and 3 values give 00, 10, 01, 11, 02, 12; the carry out of the
    // last slot ends the walk.
    std::size_t k = 0;
    while (k < slots.size() && ++at[k] == slots[k]->size()) at[k++] = 0;
    if (k == slots.size()) return;
  }
}

bool HasOutputArms(const NetworkInfo& row) {
  return std::any_of(row.circuit.parts.begin(), row.circuit.parts.end(),
                     [](const PartInfo& part) { return part.eachOutput; });
}

void Join(Range& range, const Range& other) {
  range.lo = std::min(range.lo, other.lo);
  range.hi = std::max(range.hi, other.hi);
}

void Join(Spread& spread, const Spread& other) {
  // The pairs hold pointers, so the loop's copies still widen the ranges in spread itself.
  for (auto [a, b] : {std::pair{&spread.pad.LossDb, &other.pad.LossDb},
                      std::pair{&spread.pad.RinOhms, &other.pad.RinOhms},
                      std::pair{&spread.pad.RoutOhms, &other.pad.RoutOhms},
                      std::pair{&spread.resistorDivider.LossDb, &other.resistorDivider.LossDb},
                      std::pair{&spread.resistorDivider.RsOhms, &other.resistorDivider.RsOhms},
                      std::pair{&spread.voltageDivider.VoutVolts, &other.voltageDivider.VoutVolts},
                      std::pair{&spread.voltageDivider.CurrentMa, &other.voltageDivider.CurrentMa}})
    Join(*a, *b);
}

// Every choice of the parts' corners, or the splitter's by its symmetry.
Spread PartCorners(const NetworkInfo& row, const CornerLists& corners, const Worksheet& w) {
  Spread spread;
  if (HasOutputArms(row)) {
    spread.pad = SplitterPartsWorstCase(corners, static_cast<int>(w.Ways), w.Z);
    return spread;
  }
  std::array<int, 4> counts{};
  for (std::size_t i = 0; i < counts.size(); ++i)
    counts[i] = PartCount(row, static_cast<int>(i) + 1, 1);
  ForEachChoice(corners, counts, [&](const BuiltValues& built, bool first) {
    rows::WidenSpread(spread, row, row.analysis.analyse(row, built, w), first);
  });
  return spread;
}

}  // namespace

Spread PartsWorstCase(const NetworkInfo& row, const CornerLists& corners, const BuiltValues& built,
                      const Worksheet& w, double fraction) {
  Spread spread = PartCorners(row, corners, w);
  Join(spread, row.analysis.worstCase(row, built, w, fraction));
  return spread;
}

PadSpread SplitterPartsWorstCase(const CornerLists& corners, int ways, double z) {
  PadSpread spread;
  const std::vector<double>& arm = corners[0];
  if (arm.empty()) return spread;
  // Index 0 is the input's arm and 1 the measured output's, so ways must be at least 1.
  std::vector<double> arms(static_cast<std::size_t>(ways) + 1);
  bool first = true;
  // The ends of the list stand for its extremes, so it must be sorted. Eight values take 2 * 8 * 8
  // = 128 evaluations.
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
