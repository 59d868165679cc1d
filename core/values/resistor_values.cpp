#include "core/values/resistor_values.h"

#include <cmath>
#include <optional>

#include "core/values/format_eng.h"

namespace values {

double NoiseVolts(double ohms) {
  return std::sqrt(ohms * FourKT);
}

CalculatorResult EvaluateResistor(const std::string& text) {
  CalculatorResult result;
  const std::optional<ParsedValue> parsed = StandardValues(text, result.set);
  result.failed = !parsed;
  // A rejected entry's noise is never shown.
  if (!parsed) return result;
  double ohms = parsed->mantissa;
  // Dividing by an exact power of ten keeps 1.00 ohm at exactly 1. The
  // exponent is -2 to 4, whose powers a double holds exactly.
  constexpr double Powers[] = {1, 10, 100, 1000, 10000};
  const int power = parsed->exponent >= 0 ? parsed->exponent : -parsed->exponent;
  const double scale = power < 5 ? Powers[power] : std::pow(10.0, power);
  if (parsed->exponent >= 0) {
    ohms *= scale;
  } else {
    ohms /= scale;
  }
  result.noiseVolts = NoiseVolts(ohms);
  result.noiseText = FormatEng(result.noiseVolts) + "V";
  return result;
}

}  // namespace values
