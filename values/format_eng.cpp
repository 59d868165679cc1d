#include "values/format_eng.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "base/text.h"

namespace values {

namespace {

struct FixedText {
  char text[base::FixedRoom];
  std::size_t length = 0;
};

void PrintFixed(FixedText& out, double value, int decimals) {
  out.length = base::PrintFixed(out.text, value, decimals);
}

// value is an exact tie at decimals places when value * 10^decimals ends in
// exactly one half: value = odd / (2 * 10^decimals), which a double can hold
// only as odd / 2^(decimals + 1), so its lowest set bit is worth 2^-(decimals + 1).
bool IsExactHalf(double value, int decimals) {
  if (!std::isfinite(value) || value == 0) return false;
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const int biased = static_cast<int>(bits >> 52 & 0x7FF);
  std::uint64_t significand = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased != 0) significand |= std::uint64_t{1} << 52;
  const int exponent = (biased != 0 ? biased : 1) - 1075;  // value = significand 2^exponent
  return exponent + __builtin_ctzll(significand) == -(decimals + 1);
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

void PrintHalfAway(FixedText& out, double value, int decimals) {
  if (decimals < 0) decimals = 0;
  if (std::isfinite(value) && IsExactHalf(value, decimals)) {
    double away = value < 0 ? -std::numeric_limits<double>::infinity()
                            : std::numeric_limits<double>::infinity();
    value = std::nextafter(value, away);
  }
  PrintFixed(out, value, decimals);
}

}  // namespace

std::string FixedHalfAway(double value, int decimals) {
  FixedText fixed;
  PrintHalfAway(fixed, value, decimals);
  return std::string(fixed.text, fixed.length);
}

std::string FormatEng(double x) {
  if (x == 0) x = 0.0;  // no "-0.00"
  Band band = BandOf(Decade(x));
  double scaled = x / band.divisor * band.multiplier;
  int decimals = (band.letter == 'M' && scaled > 10) ? 1 : 2;
  FixedText fixed;
  PrintHalfAway(fixed, scaled, decimals);
  if (fixed.length > 5) fixed.length = 5;
  if (band.letter != '\0') fixed.text[fixed.length++] = band.letter;
  return std::string(fixed.text, fixed.length);
}

}  // namespace values
