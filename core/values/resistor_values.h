#pragma once
// What the Standard Resistor Value Calculator shows for one typed value, apart
// from the window: the four standard values and the thermal noise.
#include <string>

#include "core/values/standard_values.h"

namespace values {

struct CalculatorResult {
  StdValueSet set;
  bool failed = false;
  double noiseVolts = 0;  // of the value reduced to three significant digits
  std::string noiseText;  // FormatEng of it followed by "V"
};

// 4kT with k = 1.38e-23 J/K and T = 290 K, in joules.
constexpr double FourKT = 1.6008e-20;

// Thermal noise voltage of ohms in a 1 Hz bandwidth.
double NoiseVolts(double ohms);

CalculatorResult EvaluateResistor(const std::string& text);

// What the calculator says when EvaluateResistor failed: the window and
// velmor-calc show the same words.
constexpr const char* CalculatorRangeMessage = "Values between 1 ohm and 10 Mohm Only";

}  // namespace values
