#pragma once
#include "core/values/resistor_values.h"  // CalculatorRangeMessage

namespace values {

// The Standard Resistor Value Calculator window: lists the standard values and
// the noise of every resistance typed until Esc. The caller draws the main
// screen again afterwards.
void ResistorCalculator();

}  // namespace values
