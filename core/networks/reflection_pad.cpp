#include "core/networks/reflection_pad.h"

#include <cmath>
#include <limits>

#include "core/networks/formulas.h"
#include "core/networks/network_table.h"
#include "core/networks/precise.h"

namespace worksheets {

namespace {

// The terms of the model, each a sum of positive products but for the one
// difference R1 R2 - Z^2, which they carry with its rounding error:
//   |G1 + G2| / 2 = |R1 R2 - Z^2| / D, (G2 - G1) / 2 = Z (R2 - R1) / D,
//   D = (R1 + Z)(R2 + Z); 1 + S11 = Up / D and 1 - S11 = Down / D with
//   Up = R1 R2 + 2 Z R2 + Z^2 and Down = R1 R2 + 2 Z R1 + Z^2.
struct Terms {
  Precise excess;  // R1 R2 - Z^2
  Precise up, down;
};

Terms TermsOf(const ReflectionValues& r, double z) {
  const Precise product = TwoProduct(r[0], r[1]), square = TwoProduct(z, z);
  const Precise sum = Add(product, square);
  return {Add(product, {-square.hi, -square.lo}), Add(sum, TwoProduct(2 * z, r[1])),
          Add(sum, TwoProduct(2 * z, r[0]))};
}

}  // namespace

ReflectionValues DesignReflectionPad(ReflectionSide side, double z, double lossDb) {
  const double half = std::tanh((lossDb / 20) * std::log(10.0) / 2);
  const double r = side == ReflectionSide::Low ? z * half : z / half;
  return {r, r};
}

namespace {

void SetReflectionPad(Worksheet& w, ReflectionSide side) {
  const ReflectionValues r = DesignReflectionPad(side, w.Z, w.LossDb);
  w.R1 = r[0];
  w.R2 = r[1];
}

}  // namespace

void ReflectionPadLow(Worksheet& w, CalcContext&) {
  SetReflectionPad(w, ReflectionSide::Low);
}

void ReflectionPadHigh(Worksheet& w, CalcContext&) {
  SetReflectionPad(w, ReflectionSide::High);
}

PadFigures AnalyseReflectionPad(const ReflectionValues& r, double z) {
  const Terms t = TermsOf(r, z);
  PadFigures f;
  // Rin = Z (1 + S11) / (1 - S11) = Z Up / Down, and Rout the other way round.
  const Precise rin = Over(Times(PreciseOf(z), t.up), t.down);
  const Precise rout = Over(Times(PreciseOf(z), t.down), t.up);
  f.RinOhms = rin.hi;
  f.RoutOhms = rout.hi;
  f.ReturnLossInDb = ReturnLossDb(rin, z);
  f.ReturnLossOutDb = ReturnLossDb(rout, z);
  // 1 / |S21| = D / |R1 R2 - Z^2| = 1 + rest / |R1 R2 - Z^2|, the rest a sum
  // of positive terms on either side of Z: 20 log10 of it from log1p keeps
  // the digits of a loss near 0.1 dB.
  const bool above = t.excess.hi > 0;
  const double rest = above ? z * (r[0] + r[1] + 2 * z) : 2 * r[0] * r[1] + z * (r[0] + r[1]);
  const double excess = std::fabs(t.excess.hi);
  f.LossDb = excess > 0 ? 20 * std::log1p(rest / excess) / std::log(10.0)
                        : std::numeric_limits<double>::infinity();
  return f;
}

PadPowers ReflectionPadPowersAt(const ReflectionValues& r, double z, double inputWatts) {
  // Of the power available, |S11|^2 goes back to the source, each resistor
  // takes (1 - G^2) / 2 and the load |S21|^2. As shares of what enters,
  // 1 - |S11|^2 = Up Down / D^2, over the positive Up Down:
  //   R1: 2 R1 Z (R2 + Z)^2, R2: 2 R2 Z (R1 + Z)^2, load: (R1 R2 - Z^2)^2.
  const Terms t = TermsOf(r, z);
  const double entering = t.up.hi * t.down.hi;
  const double r1z = r[0] + z, r2z = r[1] + z;
  PadPowers p;
  p.InputWatts = inputWatts;
  p.R1Watts = inputWatts * (2 * r[0] * z * r2z * r2z / entering);
  p.R2Watts = inputWatts * (2 * r[1] * z * r1z * r1z / entering);
  p.LoadWatts = inputWatts * (t.excess.hi * t.excess.hi / entering);
  return p;
}

PadSpread ReflectionPadWorstCase(const ReflectionValues& r, double z, double fraction) {
  PadSpread spread;
  ForEachCorner(NetworkOf(NetworkKind::Reflection), {r[0], r[1], 0, 0}, 1, fraction,
                [&](const BuiltValues& built, bool first) {
                  WidenSpread(spread, AnalyseReflectionPad({built[0], built[1]}, z), first);
                });
  // R1 R2 - Z^2 rises with each resistor: from its lowest corner to its highest.
  const ReflectionValues low = {r[0] * (1 - fraction), r[1] * (1 - fraction)};
  const ReflectionValues high = {r[0] * (1 + fraction), r[1] * (1 + fraction)};
  if (TermsOf(low, z).excess.hi <= 0 && TermsOf(high, z).excess.hi >= 0)
    spread.LossDb.hi = std::numeric_limits<double>::infinity();
  return spread;
}

}  // namespace worksheets
