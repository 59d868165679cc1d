#include "core/values/format_eng.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "core/base/text.h"
#include "core/values/format_eng_testing.h"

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

// 10^-21 to 10^10, each the double nearest to it.
constexpr int LowestPower = -21;
constexpr double PowersOfTen[] = {1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14,
                                  1e-13, 1e-12, 1e-11, 1e-10, 1e-9,  1e-8,  1e-7,  1e-6,
                                  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,   1e2,
                                  1e3,   1e4,   1e5,   1e6,   1e7,   1e8,   1e9,   1e10};
constexpr int PowerCount = static_cast<int>(sizeof PowersOfTen / sizeof PowersOfTen[0]);

// ln/ln rather than log10: at exact powers of ten the quotient falls just short of the whole
// number, which keeps 1000 in the units band, 10^6 in kilo and 0.001 in milli. Away from
// the powers of ten the quotient lies well inside one decade, whose whole number (towards
// zero) two comparisons give without the logarithms.
int Decade(double x) {
  if (!(x > 0) || !std::isfinite(x)) return 0;
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  // floor(log10(2) * binary exponent): the decade or one below it.
  int k = ((static_cast<int>(bits >> 52) - 1023) * 78913) >> 18;
  if (k >= LowestPower && k - LowestPower + 2 < PowerCount) {
    const double* power = PowersOfTen - LowestPower;
    if (x >= power[k + 1]) ++k;
    constexpr double Margin = 1e-9;
    if (x >= power[k] * (1 + Margin) && x <= power[k + 1] * (1 - Margin)) return k >= 0 ? k : k + 1;
  }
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

std::string testing::FixedHalfAway(double value, int decimals) {
  FixedText fixed;
  PrintHalfAway(fixed, value, decimals);
  return std::string(fixed.text, fixed.length);
}

void FormatEng(double x, std::string& text) {
  if (x == 0) x = 0.0;  // no "-0.00"
  Band band = BandOf(Decade(x));
  double scaled = x / band.divisor * band.multiplier;
  int decimals = (band.letter == 'M' && scaled > 10) ? 1 : 2;
  FixedText fixed;
  PrintHalfAway(fixed, scaled, decimals);
  if (fixed.length > 5) fixed.length = 5;
  if (band.letter != '\0') fixed.text[fixed.length++] = band.letter;
  text.assign(fixed.text, fixed.length);
}

std::string FormatEng(double x) {
  std::string text;
  FormatEng(x, text);
  return text;
}

}  // namespace values
