#pragma once
// The bridged-T attenuator between equal impedances: two series arms of Z,
// a bridge across them of Z(K - 1) and a shunt from their middle of
// Z / (K - 1), K = 10^(dB / 20). Its design and what a built one achieves;
// its spread is the network table's, corner by corner. Pure arithmetic, like
// the pads'.
#include <array>

#include "core/networks/achieved.h"

namespace worksheets {

// R1 series on the source side, R2 series on the load side, R3 the bridge
// from input to output, R4 the shunt from the middle to ground.
using BridgedTValues = std::array<double, 4>;

BridgedTValues DesignBridgedT(double z, double lossDb);

// Between a source and a load of z each.
PadFigures AnalyseBridgedT(const BridgedTValues& r, double z);

}  // namespace worksheets
