#include "core/networks/bridged_t.h"

#include <cmath>

#include "core/networks/formulas.h"

namespace worksheets {

BridgedTValues DesignBridgedT(double z, double lossDb) {
  const double k = std::pow(10.0, lossDb / 20);
  return {z, z, z * (k - 1), z / (k - 1)};
}

void BridgedTPad(Worksheet& w, CalcContext&) {
  const BridgedTValues r = DesignBridgedT(w.Z, w.LossDb);
  w.R1 = r[0];
  w.R2 = r[1];
  w.R3 = r[2];
  w.R4 = r[3];
}

PadFigures AnalyseBridgedT(const BridgedTValues& r, double z) {
  // The T of R1, R2 and the shunt R4 is, at its three terminals, the Pi of
  // S / R2 across the input, S / R4 from input to output and S / R1 across
  // the output, S = R1 R2 + R2 R4 + R4 R1; the bridge R3 stands beside the
  // middle arm. Every step a sum, product or quotient of positive terms,
  // carried with its rounding error: no difference of node voltages near 1,
  // which cost the figures of a pad near 0.1 dB their last three digits.
  const Precise s =
      Add(Add(TwoProduct(r[0], r[1]), TwoProduct(r[1], r[3])), TwoProduct(r[3], r[0]));
  const Precise across = Over(s, PreciseOf(r[3]));
  return AnalyseThreeArms(true, Over(s, PreciseOf(r[1])), Parallel(across, PreciseOf(r[2])),
                          Over(s, PreciseOf(r[0])), z, z);
}

}  // namespace worksheets
