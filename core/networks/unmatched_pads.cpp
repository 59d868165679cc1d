#include "core/networks/unmatched_pads.h"

#include <cmath>
#include <initializer_list>

namespace worksheets {

namespace {

// 10^(dB/20) = e^a, a the loss in nepers as the pads take it.
double Nepers(double lossDb) {
  return (lossDb / 20) * std::log(10.0);
}

// Figures with the insertion loss in place of the loss after the input.
PadFigures Unmatched(PadFigures f) {
  f.LossDb = InsertionLossDb(f);
  return f;
}

LadderArm Arm(bool shunt, double ohms, int resistor) {
  return {shunt, ohms, resistor};
}

// The two arms from the source: R1 is the series arm unless the shunt comes first.
std::array<LadderArm, 2> LPadArms(LPadFirst first, const LPadValues& r) {
  const bool shuntFirst = first == LPadFirst::Shunt;
  return {Arm(shuntFirst, r[0], 1), Arm(!shuntFirst, r[1], 2)};
}

// Each resistor at either end of its tolerance.
template <typename Analyse>
PadSpread Corners(int resistors, double fraction, Analyse analyse) {
  PadSpread spread;
  for (unsigned corner = 0; corner < (1u << resistors); ++corner) {
    const auto factor = [&](unsigned i) {
      return (corner >> i & 1u) != 0 ? 1 + fraction : 1 - fraction;
    };
    WidenSpread(spread, analyse(factor(0), factor(1)), corner == 0);
  }
  return spread;
}

}  // namespace

double DesignSeriesPad(double z, double lossDb) {
  return 2 * z * std::expm1(Nepers(lossDb));
}

double DesignShuntPad(double z, double lossDb) {
  return z / (2 * std::expm1(Nepers(lossDb)));
}

PadFigures AnalyseSeriesPad(double r, double z) {
  return Unmatched(AnalyseArms({Arm(false, r, 1)}, z, z));
}

PadFigures AnalyseShuntPad(double r, double z) {
  return Unmatched(AnalyseArms({Arm(true, r, 1)}, z, z));
}

PadPowers SeriesPadPowersAt(double r, double z, double inputWatts) {
  return ArmPowersAt({Arm(false, r, 1)}, z, inputWatts);
}

PadPowers ShuntPadPowersAt(double r, double z, double inputWatts) {
  return ArmPowersAt({Arm(true, r, 1)}, z, inputWatts);
}

PadSpread SeriesPadWorstCase(double r, double z, double fraction) {
  return Corners(1, fraction, [&](double f, double) { return AnalyseSeriesPad(r * f, z); });
}

PadSpread ShuntPadWorstCase(double r, double z, double fraction) {
  return Corners(1, fraction, [&](double f, double) { return AnalyseShuntPad(r * f, z); });
}

LPadValues DesignLPad(LPadFirst first, double z, double lossDb) {
  const double a = Nepers(lossDb);
  // 1 - g and 1 / g - 1 from expm1, which keeps their digits near 0.1 dB.
  const double series = z * -std::expm1(-a);
  const double shunt = z / std::expm1(a);
  return first == LPadFirst::Series ? LPadValues{series, shunt} : LPadValues{shunt, series};
}

PadFigures AnalyseLPad(LPadFirst first, const LPadValues& r, double z) {
  const std::array<LadderArm, 2> arms = LPadArms(first, r);
  return Unmatched(AnalyseArms({arms[0], arms[1]}, z, z));
}

PadPowers LPadPowersAt(LPadFirst first, const LPadValues& r, double z, double inputWatts) {
  const std::array<LadderArm, 2> arms = LPadArms(first, r);
  return ArmPowersAt({arms[0], arms[1]}, z, inputWatts);
}

PadSpread LPadWorstCase(LPadFirst first, const LPadValues& r, double z, double fraction) {
  return Corners(2, fraction, [&](double f1, double f2) {
    return AnalyseLPad(first, {r[0] * f1, r[1] * f2}, z);
  });
}

}  // namespace worksheets
