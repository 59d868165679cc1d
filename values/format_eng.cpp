#include "values/format_eng.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace values {

namespace {

std::string PrintFixed(double value, int decimals) {
  int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
  if (length <= 0) return std::string();
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(&text[0], text.size(), "%.*f", decimals, value);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// glibc prints the exact binary expansion, and a double's distance to any other double near a tie
// shows well within thirty further digits.
bool IsExactHalf(double value, int decimals) {
  std::string text = PrintFixed(value, decimals + 30);
  std::size_t point = text.find('.');
  if (point == std::string::npos) return false;
  std::size_t tieDigit = point + 1 + static_cast<std::size_t>(decimals);
  if (tieDigit >= text.size() || text[tieDigit] != '5') return false;
  return text.find_first_not_of('0', tieDigit + 1) == std::string::npos;
}

struct Band {
  char letter;  // '\0' for none
  double divisor;
  double multiplier;
};

// ln/ln rather than log10: at exact powers of ten the quotient falls just short of the whole
// number, which keeps 1000 in the units band, 10^6 in kilo and 0.001 in milli.
int Decade(double x) {
  if (!(x > 0) || !std::isfinite(x)) return 0;
  return static_cast<int>(std::log(x) / std::log(10.0));
}

Band BandOf(int d) {
  if (d >= 6) return {'M', 1e6, 1};
  if (d >= 3) return {'K', 1e3, 1};
  if (d >= 0) return {'\0', 1, 1};
  if (d > -3) return {'m', 1, 1e3};
  if (d > -6) return {'u', 1, 1e6};
  if (d > -9) return {'n', 1, 1e9};
  if (d > -12) return {'p', 1, 1e12};
  // Below 10^-15 there is no smaller prefix; femto still gives a short text.
  return {'f', 1, 1e15};
}

}  // namespace

std::string FixedHalfAway(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  if (std::isfinite(value) && IsExactHalf(value, decimals)) {
    double away = value < 0 ? -std::numeric_limits<double>::infinity()
                            : std::numeric_limits<double>::infinity();
    return PrintFixed(std::nextafter(value, away), decimals);
  }
  return PrintFixed(value, decimals);
}

std::string FormatEng(double x) {
  if (x == 0) x = 0.0;  // no "-0.00"
  Band band = BandOf(Decade(x));
  double scaled = x / band.divisor * band.multiplier;
  int decimals = (band.letter == 'M' && scaled > 10) ? 1 : 2;
  std::string text = FixedHalfAway(scaled, decimals).substr(0, 5);
  if (band.letter != '\0') text += band.letter;
  return text;
}

}  // namespace values
