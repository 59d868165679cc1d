#pragma once
// The spread of a built network over the tolerance of its resistors: every
// corner, each physical resistor at its lower or upper limit (the network
// table walks the corners of each row). Pure arithmetic on plain values, as
// the achieved figures are.
#include <string_view>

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

}  // namespace worksheets
