#pragma once
// The reflection attenuator: a 3 dB quadrature hybrid between Z and Z whose
// through and coupled ports end in equal resistors R. The waves they send
// back, G = (R - Z) / (R + Z) each, cancel at the input and add at the
// isolated port, the output: |S21| = |G|, and both sides see Z. Its design,
// what a built one achieves and its spread over the tolerance, from the model
// of an ideal hybrid, lossless and matched:
//   S = -(1/sqrt 2) [[0, j, 1, 0], [j, 0, 0, 1], [1, 0, 0, j], [0, 1, j, 0]]
// over the ports input, through, coupled and isolated. With G1 at the through
// port and G2 at the coupled one, S11 = (G2 - G1) / 2, S22 = (G1 - G2) / 2 and
// |S21| = |G1 + G2| / 2. Pure arithmetic, like the pads'.
#include <array>

#include "core/networks/achieved.h"
#include "core/networks/worst_case.h"

namespace worksheets {

// Terminations below Z (the default) or above it.
enum class ReflectionSide { Low, High };

// R1 ends the through port, R2 the coupled port.
using ReflectionValues = std::array<double, 2>;

// With |G| = 10^(-dB/20): R = Z (1 - |G|) / (1 + |G|) low, Z (1 + |G|) / (1 - |G|)
// high; in nepers a, Z tanh(a/2) and Z / tanh(a/2).
ReflectionValues DesignReflectionPad(ReflectionSide side, double z, double lossDb);

// Between a source and a load of z; the loss is the insertion loss,
// -20 log10 |S21|. Where R1 R2 = Z^2 (two equal resistors shown as Z) the two
// reflected waves cancel at the output too: no power passes, and the loss is
// +infinity.
PadFigures AnalyseReflectionPad(const ReflectionValues& r, double z);

// Of inputWatts entering the input: what each resistor takes and what reaches
// the load; the hybrid takes nothing.
PadPowers ReflectionPadPowersAt(const ReflectionValues& r, double z, double inputWatts);

// Over the four corners, which bound Rin and Rout. |S21| is |G1 + G2| / 2, and
// G1 + G2 is monotonic in each resistor: where it changes sign within the
// tolerance no power passes somewhere inside it, and the loss's upper end is
// +infinity, the one figure of a spread that is not finite.
PadSpread ReflectionPadWorstCase(const ReflectionValues& r, double z, double fraction);

}  // namespace worksheets
