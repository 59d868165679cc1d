#pragma once
// The search engineers do by hand for a feedback divider: the pairs of values
// of a set that come closest to the asked ratio (the resistor divider's loss,
// the voltage divider's output) while the divider's size (the resistor
// divider's Rs, the voltage divider's current) stays within a window.
#include <vector>

namespace worksheets {

struct DividerPair {
  double r1 = 0, r3 = 0;    // r1 series (or V+ to Vo), r3 shunt (or Vo to V-)
  double figure = 0;        // achieved loss in dB, or output in volts
  double size = 0;          // achieved Rs in ohms, or current in mA
  double figureError = 0;   // figure - asked, in dB or volts
  double sizeErrorPct = 0;  // (size - asked) / asked, in percent
};

// The asked figures of a search. withinPct above 0 and at most 100, top at
// least 1; set ascending, every value above 0.
struct ResistorDividerGoal {
  double lossDb = 0, rsOhms = 0;
};
struct VoltageDividerGoal {
  double vplus = 0, vminus = 0, vout = 0, currentMa = 0;
};

// The best top pairs, best first: the smaller |figureError|, on a tie (equal
// within the rounding of the arithmetic) the smaller |sizeErrorPct|, then the
// smaller r1, then the smaller r3. Fewer when fewer pairs lie in the window.
std::vector<DividerPair> SearchResistorDivider(const ResistorDividerGoal& goal, double withinPct,
                                               int top, const std::vector<double>& set);
std::vector<DividerPair> SearchVoltageDivider(const VoltageDividerGoal& goal, double withinPct,
                                              int top, const std::vector<double>& set);

// True when a is the better pair by the rule above.
bool BetterPair(const DividerPair& a, const DividerPair& b);

}  // namespace worksheets
