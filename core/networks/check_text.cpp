#include "core/networks/check_text.h"

#include <algorithm>
#include <cmath>

#include "core/base/float_chars.h"
#include "core/base/text.h"

namespace worksheets {

namespace {

constexpr int MostDigits = 7;
constexpr std::array<const char*, 8> Prefixes = {"p", "n", "u", "m", "", "k", "M", "G"};
constexpr int PlainPrefix = 4;  // index of "" in Prefixes

std::string Fixed(double value, int decimals) {
  return base::RealToText(value, 1, decimals);
}

// A number the program wrote, read back without the locale.
double Read(const std::string& text) {
  double value = 0;
  base::FromChars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

std::string EngUnitText(double value, std::string_view unit, int digits) {
  if (!std::isfinite(value)) return "- " + std::string(unit);
  const double whole = std::fabs(value);
  const int lowest = unit == "ohm" ? PlainPrefix : 0;
  int prefix =
      whole == 0 ? PlainPrefix : static_cast<int>(std::floor(std::log10(whole) / 3)) + PlainPrefix;
  prefix = std::clamp(prefix, lowest, static_cast<int>(Prefixes.size()) - 1);
  for (;;) {
    // Exact powers of a thousand, so the one rounding is the division's or the product's.
    const int k = prefix - PlainPrefix;
    const double scaled = k >= 0 ? value / base::ExactPowersOfTen[static_cast<std::size_t>(3 * k)]
                                 : value * base::ExactPowersOfTen[static_cast<std::size_t>(-3 * k)];
    const double size = std::fabs(scaled);
    // Significant digits: after the whole digits, or after the zeros that follow the point.
    const int magnitude = size > 0 ? static_cast<int>(std::floor(std::log10(size))) : 0;
    int decimals = std::max(0, digits - 1 - magnitude);
    std::string text = Fixed(scaled, decimals);
    // Rounding can carry into one more whole digit: 999.96 is 1000.0, the
    // next prefix's 1.000; 9.99996 is 10.000, one digit too many.
    if (std::fabs(Read(text)) >= 1000 && prefix + 1 < static_cast<int>(Prefixes.size())) {
      ++prefix;
      continue;
    }
    if (decimals > 0 && std::fabs(Read(text)) >= std::pow(10.0, magnitude + 1))
      text = Fixed(scaled, --decimals);
    return text + " " + Prefixes[static_cast<std::size_t>(prefix)] + std::string(unit);
  }
}

int EngDigitsApart(double a, double b, std::string_view unit, int fewest) {
  for (int digits = fewest; digits <= MostDigits; ++digits)
    if (EngUnitText(a, unit, digits) != EngUnitText(b, unit, digits)) return digits;
  return fewest;
}

std::array<std::string, 2> EngUnitPair(double a, double b, std::string_view unit, int fewest) {
  const int digits = EngDigitsApart(a, b, unit, fewest);
  return {EngUnitText(a, unit, digits), EngUnitText(b, unit, digits)};
}

std::string FixedUnitText(double value, int decimals, std::string_view unit) {
  return Fixed(value, decimals) + " " + std::string(unit);
}

int FixedDecimalsApart(double a, double b, int decimals) {
  for (int more = 0; more <= 3; ++more)
    if (Fixed(a, decimals + more) != Fixed(b, decimals + more)) return decimals + more;
  return decimals;
}

std::array<std::string, 2> FixedUnitPair(double a, double b, int decimals, std::string_view unit) {
  const int shown = FixedDecimalsApart(a, b, decimals);
  return {FixedUnitText(a, shown, unit), FixedUnitText(b, shown, unit)};
}

std::string RangeText(const std::array<std::string, 2>& ends) {
  const std::size_t blank = ends[0].rfind(' ');
  const std::string unit = blank == std::string::npos ? std::string() : ends[0].substr(blank);
  const bool sameUnit = !unit.empty() && ends[1].size() >= unit.size() &&
                        ends[1].compare(ends[1].size() - unit.size(), unit.size(), unit) == 0;
  return (sameUnit ? ends[0].substr(0, blank) : ends[0]) + " to " + ends[1];
}

std::string ShareText(double part, double whole) {
  const double pct = 100 * part / whole;
  // Neither end may read as reached when it is not: a share that is there is
  // not 0.0%, a share short of the whole is not 100.0%. Such a share gets two
  // significant digits of what is there, or of what is missing.
  const double rest = 100 * (whole - part) / whole;
  const bool nearNone = part != 0 && Read(Fixed(pct, 1)) == 0;
  const bool nearAll = part != whole && Read(Fixed(pct, 1)) == 100;
  if (!nearNone && !nearAll) return Fixed(pct, 1) + "%";
  const double small = std::fabs(nearNone ? pct : rest);
  int decimals = std::clamp(1 - static_cast<int>(std::floor(std::log10(small))), 2, 9);
  // 0.000996 is 0.00100 at five decimals: one too many.
  const double shown = std::fabs(Read(Fixed(nearNone ? pct : rest, decimals)));
  if (decimals > 2 && shown >= std::pow(10.0, 2 - decimals)) --decimals;
  return Fixed(pct, decimals) + "%";
}

}  // namespace worksheets
