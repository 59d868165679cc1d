#include "values/resistor_values.h"

#include <cmath>

#include "values/format_eng.h"

namespace values {

double NoiseVolts(double ohms) {
  return std::sqrt(ohms * FourKT);
}

CalculatorResult EvaluateResistor(const std::string& text) {
  CalculatorResult result;
  result.failed = StandardValues(text, result.set);
  // A rejected entry's noise is never shown, and the parsed value is stale then.
  if (result.failed) return result;
  double ohms = ParsedMantissa;
  // Dividing by an exact power of ten keeps 1.00 ohm at exactly 1.
  if (ParsedExponent >= 0) {
    ohms *= std::pow(10.0, ParsedExponent);
  } else {
    ohms /= std::pow(10.0, -ParsedExponent);
  }
  result.noiseVolts = NoiseVolts(ohms);
  result.noiseText = FormatEng(result.noiseVolts) + "V";
  return result;
}

}  // namespace values
