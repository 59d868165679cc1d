/*
 * Designs a bridged-T pad from impedance and loss, then solves its node equations for port
 * resistances, loss and return losses. The worst case repeats that analysis at the tolerance
 * corners. Values stay in the order series, series, bridge, shunt throughout.
 */
#include "worksheets/bridged_t.h"

#include <cmath>

namespace worksheets {

namespace {

struct Port {
  double rinOhms = 0;
  double loadVolts = 0;  // with 1 V across the input
};

// 1 V across the input, the load on the output: the two unknown node
// voltages, middle and output, from the two node equations.
Port Drive(double series1, double series2, double bridge, double shunt, double load) {
  const double g1 = 1 / series1, g2 = 1 / series2, g3 = 1 / bridge, g4 = 1 / shunt, gl = 1 / load;
  const double mm = g1 + g2 + g4, bb = g2 + g3 + gl;
  const double det = mm * bb - g2 * g2;
  const double middle = (g1 * bb + g2 * g3) / det;
  const double out = (mm * g3 + g2 * g1) / det;
  // The source feeds both the first series arm and the bridge.
  const double amperes = (1 - middle) * g1 + (1 - out) * g3;
  return {1 / amperes, out};
}

}  // namespace

BridgedTValues DesignBridgedT(double z, double lossDb) {
  // For z = 50 and 20 dB, k is 10: bridge 450, shunt about 5.56 ohms.
  const double k = std::pow(10.0, lossDb / 20);
  return {z, z, z * (k - 1), z / (k - 1)};
}

PadFigures AnalyseBridgedT(const BridgedTValues& r, double z) {
  const Port in = Drive(r[0], r[1], r[2], r[3], z);
  // Driven from the output, only the series arms trade places.
  const Port back = Drive(r[1], r[0], r[2], r[3], z);
  PadFigures f;
  f.RinOhms = in.rinOhms;
  f.RoutOhms = back.rinOhms;
  f.LossDb = 10 * std::log10((1 / in.rinOhms) / (in.loadVolts * in.loadVolts / z));
  f.ReturnLossInDb = ReturnLossDb(f.RinOhms, z);
  f.ReturnLossOutDb = ReturnLossDb(f.RoutOhms, z);
  return f;
}

PadSpread BridgedTWorstCase(const BridgedTValues& r, double z, double fraction) {
  PadSpread spread;
  for (unsigned corner = 0; corner < 16; ++corner) {
    BridgedTValues built = r;
    // Bit i raises resistor i: corner 5 raises the first series arm and the bridge, and lowers the
    // others.
    for (unsigned i = 0; i < 4; ++i)
      built[i] *= (corner >> i & 1u) != 0 ? 1 + fraction : 1 - fraction;
    const PadFigures f = AnalyseBridgedT(built, z);
    WidenSpread(spread, f, corner == 0);
  }
  return spread;
}

}  // namespace worksheets
