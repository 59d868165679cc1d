#pragma once
// The spread of a built network over the tolerance of its resistors: every
// corner, each physical resistor at its lower or upper limit. Pure arithmetic
// on plain values, as the achieved figures are.
#include <string_view>

#include "core/networks/network_kind.h"

namespace worksheets {

// What a tolerance text allows each resistor either way, as a fraction: 0.05
// for "5%". 0 for "Exact" and for any text that is no tolerance of the menu.
double ToleranceFraction(std::string_view toleranceText);

struct Range {
  double lo = 0, hi = 0;
};

struct PadSpread {
  Range LossDb, RinOhms, RoutOhms;
};

struct PadFigures;
// Widens the spread to take in the figures; the first figures set it.
void WidenSpread(PadSpread& spread, const PadFigures& figures, bool first);

struct ResistorDividerSpread {
  Range LossDb, RsOhms;
};

struct VoltageDividerSpread {
  Range VoutVolts, CurrentMa;
};

struct ResistorDividerFigures;
struct VoltageDividerFigures;
void WidenSpread(ResistorDividerSpread& spread, const ResistorDividerFigures& figures, bool first);
void WidenSpread(VoltageDividerSpread& spread, const VoltageDividerFigures& figures, bool first);

// The resistors as the worksheet stores them (see AnalysePad); the two
// resistors of a balanced pair vary apart from each other.
PadSpread PadWorstCase(NetworkKind kind, double r1, double r2, double r3, double ri, double ro,
                       double fraction);
ResistorDividerSpread ResistorDividerWorstCase(double r1, double r3, double fraction);
VoltageDividerSpread VoltageDividerWorstCase(double r1, double r3, double vplus, double vminus,
                                             double fraction);

}  // namespace worksheets
