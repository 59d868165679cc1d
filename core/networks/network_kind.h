#pragma once
// The networks Velmor designs, one value each. Their facts are rows of the
// network table (core/networks/network_table.h), one row per kind, in this
// order; the worksheets come first, in the order F2 steps through them.
#include <cstddef>

namespace worksheets {

enum class NetworkKind : int {
  Pi,
  T,
  Min,
  O,
  H,
  Rdiv,
  Vdiv,
  BridgedT,  // velmor-calc's bridged-T pad, which no worksheet has
  Splitter,  // velmor-calc's star splitter, which no worksheet has
  // velmor-calc's pads between equal impedances that match one side or none:
  // the L-pad series arm first and shunt arm first, the series and the shunt
  // resistor, the reflection pad with terminations below Z and above it.
  LPad,
  LPadShuntFirst,
  SeriesPad,
  ShuntPad,
  Reflection,
  ReflectionHigh,
};

constexpr std::size_t NetworkCount = 15;

constexpr std::size_t IndexOf(NetworkKind kind) {
  return static_cast<std::size_t>(kind);
}

}  // namespace worksheets
