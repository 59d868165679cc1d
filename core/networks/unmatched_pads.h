#pragma once
// The attenuators between two equal impedances Z that match at most one side:
// one resistor in series with the line or across it, and the L-pad of a
// series and a shunt arm, matched on the side of its series arm. Their
// design from Z and the loss; their rows in the network table analyse them
// as ladders. Their loss is the insertion loss, -20 log10 |S21| between Z
// and Z: the power reaching the load against the power the source gives a
// matched load. Pure arithmetic, like the pads'.
#include <array>

namespace worksheets {

// |S21| of a series R is 2Z / (2Z + R): R = 2Z (10^(dB/20) - 1).
double DesignSeriesPad(double z, double lossDb);
// |S21| of a shunt R is 2R / (2R + Z): R = Z / (2 (10^(dB/20) - 1)).
double DesignShuntPad(double z, double lossDb);

// Which arm of the L-pad meets the source. Series: the series arm at the
// source and the shunt across the load, so that the source sees Z. Shunt: the
// mirror image, the shunt across the source, so that the load sees Z.
enum class LPadFirst { Series, Shunt };

// In the order of the circuit: R1 at the source, R2 at the load.
using LPadValues = std::array<double, 2>;

// Matched where Rs + (Rp || Z) = Z, so |S21| = (Z - Rs) / Z = g, g =
// 10^(-dB/20): Rs = Z (1 - g), Rp = Z g / (1 - g) = Z / (10^(dB/20) - 1).
// The mirror image has the same |S21|, and so the same values.
LPadValues DesignLPad(LPadFirst first, double z, double lossDb);

}  // namespace worksheets
