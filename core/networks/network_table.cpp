/*
 * Looks up networks and their resistors in the constant table, and supplies the analysis functions
 * that its rows point at. These share one signature per task, so callers go through the row
 * without knowing the network; each takes the resistances and worksheet inputs it needs and hands
 * them to the matching calculation. Results fill only the member of the row's figure family, and
 * the others keep their defaults. The general worst case calls the row's own analysis again for
 * every corner of the tolerance.
 */
#include "core/networks/network_table.h"

#include <vector>

#include "core/networks/bridged_t.h"
#include "core/networks/reflection_pad.h"
#include "core/networks/splitter.h"

namespace worksheets {

NetworkKind NextWorksheet(NetworkKind kind) {
  // Starts one past kind and tries kind itself last. From Vdiv it passes over the rows without a
  // worksheet and wraps round to Pi.
  for (std::size_t step = 1; step <= Networks.size(); ++step) {
    const NetworkInfo& row = Networks[(IndexOf(kind) + step) % Networks.size()];
    if (HasWorksheet(row)) return row.kind;
  }
  return kind;
}

const ResistorInfo* ResistorOf(const NetworkInfo& row, int number) {
  for (const ResistorInfo& r : row.design.resistors)
    if (r.number == number) return &r;
  return nullptr;
}

bool IsPair(const NetworkInfo& row, int number) {
  // The wiring test is needed: with one way the unbalanced splitter also counts two parts for R1,
  // its input arm and one output arm.
  return row.circuit.wiring == Wiring::Balanced && PartCount(row, number, 1) == 2;
}

namespace rows {

Achieved AchievedLadder(const NetworkInfo& row, const BuiltValues& r, const Worksheet& w) {
  Achieved a;
  a.pad = AnalysePad(row.kind, r[0], r[1], r[2], w.*row.analysis.source, w.*row.analysis.load);
  return a;
}

Achieved AchievedRdiv(const NetworkInfo&, const BuiltValues& r, const Worksheet&) {
  Achieved a;
  // The dividers consist of R1 and R3; the R2 between them is no part of the circuit.
  a.resistorDivider = AnalyseResistorDivider(r[0], r[2]);
  return a;
}

Achieved AchievedVdiv(const NetworkInfo&, const BuiltValues& r, const Worksheet& w) {
  Achieved a;
  a.voltageDivider = AnalyseVoltageDivider(r[0], r[2], w.Vplus, w.Vminus);
  return a;
}

Achieved AchievedBridgedT(const NetworkInfo&, const BuiltValues& r, const Worksheet& w) {
  Achieved a;
  a.pad = AnalyseBridgedT(r, w.Z);
  return a;
}

// Needs one arm more than there are outputs: 4 ways give five equal values, the input's among
// them.
Achieved AchievedSplitter(const NetworkInfo&, const BuiltValues& r, const Worksheet& w) {
  Achieved a;
  // Every arm built of the one value; the path to the first output.
  a.pad = AnalyseSplitter(std::vector<double>(static_cast<std::size_t>(w.Ways) + 1, r[0]), w.Z, 1);
  return a;
}

Achieved AchievedInsertion(const NetworkInfo& row, const BuiltValues& r, const Worksheet& w) {
  Achieved a = AchievedLadder(row, r, w);
  // Replaces the ladder's loss by one derived from its finished figures, so the analysis has to
  // come first.
  a.pad.LossDb = InsertionLossDb(a.pad);
  return a;
}

Achieved AchievedReflection(const NetworkInfo&, const BuiltValues& r, const Worksheet& w) {
  Achieved a;
  a.pad = AnalyseReflectionPad({r[0], r[1]}, w.Z);
  return a;
}

PadPowers ReflectionPowers(const NetworkInfo&, const BuiltValues& r, const Worksheet& w,
                           double inputWatts) {
  return ReflectionPadPowersAt({r[0], r[1]}, w.Z, inputWatts);
}

PadPowers LadderPowers(const NetworkInfo& row, const BuiltValues& r, const Worksheet& w,
                       double inputWatts) {
  return PadPowersAt(row.kind, r[0], r[1], r[2], w.*row.analysis.load, inputWatts);
}

void WidenSpread(Spread& spread, const NetworkInfo& row, const Achieved& a, bool first) {
  switch (row.analysis.family) {
    case FigureFamily::Pad:
      WidenSpread(spread.pad, a.pad, first);
      break;
    case FigureFamily::ResistorDivider:
      WidenSpread(spread.resistorDivider, a.resistorDivider, first);
      break;
    case FigureFamily::VoltageDivider:
      WidenSpread(spread.voltageDivider, a.voltageDivider, first);
      break;
  }
}

// The work doubles with each physical part: an O pad has four and takes 16 analyses, an H pad five
// and takes 32.
Spread CornersSpread(const NetworkInfo& row, const BuiltValues& r, const Worksheet& w,
                     double fraction) {
  Spread spread;
  ForEachCorner(row, r, static_cast<int>(w.Ways), fraction,
                [&](const BuiltValues& built, bool first) {
                  WidenSpread(spread, row, row.analysis.analyse(row, built, w), first);
                });
  return spread;
}

// Avoids the corner by corner search, which for 16 ways and their 17 arms would mean 131072
// analyses.
Spread SplitterSpread(const NetworkInfo&, const BuiltValues& r, const Worksheet& w,
                      double fraction) {
  Spread spread;
  spread.pad = SplitterWorstCase(r[0], static_cast<int>(w.Ways), w.Z, fraction);
  return spread;
}

Spread ReflectionSpread(const NetworkInfo&, const BuiltValues& r, const Worksheet& w,
                        double fraction) {
  Spread spread;
  spread.pad = ReflectionPadWorstCase({r[0], r[1]}, w.Z, fraction);
  return spread;
}

}  // namespace rows

}  // namespace worksheets
