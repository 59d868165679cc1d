#pragma once
// What a network built from the shown resistor values really does: the port
// resistances, loss and match of the pads, and the figures of the dividers.
// Pure arithmetic on plain values; nothing here reads the global record.
#include <optional>
#include <string>

#include "core/networks/network_kind.h"
#include "core/networks/precise.h"

namespace worksheets {

// Ohms of a shown standard-value text: digits with at most one point and an
// optional final k, K or M ("4.75k" 4750, "1.00M" 1e6, "95.3", "1000.").
// nullopt for any other text, a "*" marked one included.
std::optional<double> ParseShownOhms(const std::string& text);

// The resistance the network is built with: the exact value under tolerance
// class 0 and for a text marked "*", otherwise the value the shown text reads.
double BuiltOhms(double exactOhms, const std::string& shown, int toleranceClass);

// 20 log10 |(z + r) / (z - r)| in dB; nullopt when z matches r to within the
// precision of the arithmetic (a return loss beyond about 186 dB).
std::optional<double> ReturnLossDb(double z, double r);
// The same for a z that carries its rounding error, as the analyses' do.
std::optional<double> ReturnLossDb(const Precise& z, double r);

// LossDb is the power entering the input over the power reaching the load,
// except for the networks whose row says insertionLoss (those of
// unmatched_pads.h and reflection_pad.h), which give -20 log10 |S21|.
struct PadFigures {
  double RinOhms = 0;                     // with ro as the load
  double RoutOhms = 0;                    // with ri as the source
  double LossDb = 0;                      // see above
  std::optional<double> ReturnLossInDb;   // against ri
  std::optional<double> ReturnLossOutDb;  // against ro
};

// Watts in one physical resistor: each of a balanced pair (O's R3, H's R1 and
// R2) takes half of what its unbalanced equivalent takes.
struct PadPowers {
  double InputWatts = 0;
  double R1Watts = 0, R2Watts = 0, R3Watts = 0;  // R2Watts stays 0 for the minimum-loss pad
  double LoadWatts = 0;
};

// kind is a network with a ladder in its row: Pi, T, Min, O, H and the pads
// matched on one side or none. The resistors
// are as the worksheet stores them (O's r3 and H's r1, r2 per line); r2 is not
// read for Min. ri and ro are the source and load resistances (PadRi, PadRo
// for Min).
PadFigures AnalysePad(NetworkKind kind, double r1, double r2, double r3, double ri, double ro);

// A three-element ladder between ri and ro: a Pi (shunt, series, shunt) when
// pi, a T (series, shunt, series) otherwise, its resistances carried with
// their rounding errors. For networks that reduce to one: the bridged-T
// pad, the splitter's path from its input to one output.
PadFigures AnalyseThreeArms(bool pi, const Precise& first, const Precise& middle,
                            const Precise& last, double ri, double ro);

// The dissipation when inputWatts enter the input of the pad terminated by ro.
PadPowers PadPowersAt(NetworkKind kind, double r1, double r2, double r3, double ro,
                      double inputWatts);

// The insertion loss of a network of figures f between a source and a load of
// the same resistance: the power reaching the load against the power the
// source would give a matched load, -20 log10 |S21|. It is f's loss and the
// mismatch loss at the input, -10 log10(1 - |G|^2), read from the input's
// return loss; the two are the same where the input is matched.
double InsertionLossDb(const PadFigures& f);

struct ResistorDividerFigures {
  double LossDb = 0;  // 20 log10((r1 + r3) / r3)
  double RsOhms = 0;  // r1 parallel r3
};

ResistorDividerFigures AnalyseResistorDivider(double r1, double r3);

struct VoltageDividerFigures {
  double VoutVolts = 0;
  double CurrentMa = 0;
  double R1Watts = 0, R3Watts = 0;
};

// r1 from V+ to the output, r3 from the output to V-.
VoltageDividerFigures AnalyseVoltageDivider(double r1, double r3, double vplus, double vminus);

}  // namespace worksheets
