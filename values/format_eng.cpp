#include "values/format_eng.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace values {

namespace {

// Room for any double in fixed notation: DBL_MAX has 309 digits before the point.
struct FixedText {
  char text[400];
  std::size_t length = 0;
};

// The usual case without to_chars: the value scaled by 10^decimals in long
// double carries one rounding of 2^-64, which cannot move the rounding to a
// whole number unless the value lies next to a half. False where it cannot tell.
bool PrintFixedQuickly(FixedText& out, double value, int decimals) {
  constexpr long double Scales[] = {1, 10, 100, 1000};
  if (!(std::fabs(value) < 1e9) || decimals < 0 || decimals > 3) return false;
  const long double scaled = std::fabs(static_cast<long double>(value)) * Scales[decimals];
  const long double whole = std::floor(scaled);
  const long double fraction = scaled - whole;
  if (std::fabs(fraction - 0.5L) < 1e-6L) return false;
  const auto units = static_cast<long long>(whole) + (fraction > 0.5L ? 1 : 0);
  // The divisor as a constant in each case, which the compiler multiplies by.
  const long long integer = decimals == 0   ? units
                            : decimals == 1 ? units / 10
                            : decimals == 2 ? units / 100
                                            : units / 1000;
  constexpr long long Divisors[] = {1, 10, 100, 1000};
  long long rest = units - integer * Divisors[decimals];
  char* p = out.text;
  if (std::signbit(value)) *p++ = '-';
  p = std::to_chars(p, out.text + sizeof out.text, integer).ptr;
  if (decimals > 0) {
    *p++ = '.';
    for (int i = decimals - 1; i >= 0; --i, rest /= 10) p[i] = static_cast<char>('0' + rest % 10);
    p += decimals;
  }
  out.length = static_cast<std::size_t>(p - out.text);
  return true;
}

// Correctly rounded, exact ties to even, as printf's %.*f; to_chars writes
// it without printf's cost.
void PrintFixed(FixedText& out, double value, int decimals) {
  if (PrintFixedQuickly(out, value, decimals)) return;
  const std::to_chars_result r = std::to_chars(out.text, out.text + sizeof out.text, value,
                                               std::chars_format::fixed, decimals);
  out.length = r.ec == std::errc() ? static_cast<std::size_t>(r.ptr - out.text) : 0;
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
