#pragma once

namespace values {

// The Standard Resistor Value Calculator window: lists the standard values and
// the noise of every resistance typed until Esc. The caller draws the main
// screen again afterwards.
void ResistorCalculator();

// The window's message for a value it cannot round.
constexpr const char* CalculatorRangeMessage = "Values between 1 ohm and 10 Mohm Only";

}  // namespace values
