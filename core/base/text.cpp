#include "core/base/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/base/float_chars.h"

namespace base {

namespace {
bool IsBlankish(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

// The usual case without to_chars: the value scaled by 10^decimals in long
// double carries one rounding of 2^-64, which cannot move the rounding to a
// whole number unless the value lies next to a half. False where it cannot tell.
// Below 2^31 the same holds in double, whose one rounding is then at most
// 2^-22, and which is cheaper.
bool PrintFixedQuickly(char* text, std::size_t& length, double value, int decimals) {
  constexpr long double Scales[] = {1, 10, 100, 1000};
  if (!(std::fabs(value) < 1e9) || decimals < 0 || decimals > 3) return false;
  long long units = 0;
  const double scaledQuickly = std::fabs(value) * static_cast<double>(Scales[decimals]);
  if (scaledQuickly < 2147483648.0) {
    const auto whole = static_cast<long long>(scaledQuickly);
    const double fraction = scaledQuickly - static_cast<double>(whole);
    if (std::fabs(fraction - 0.5) < 1e-6) return false;
    units = whole + (fraction > 0.5 ? 1 : 0);
  } else {
    const long double scaled = std::fabs(static_cast<long double>(value)) * Scales[decimals];
    const long double whole = std::floor(scaled);
    const long double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5L) < 1e-6L) return false;
    units = static_cast<long long>(whole) + (fraction > 0.5L ? 1 : 0);
  }
  // The divisor as a constant in each case, which the compiler multiplies by.
  const long long integer = decimals == 0   ? units
                            : decimals == 1 ? units / 10
                            : decimals == 2 ? units / 100
                                            : units / 1000;
  constexpr long long Divisors[] = {1, 10, 100, 1000};
  long long rest = units - integer * Divisors[decimals];
  char* p = text;
  if (std::signbit(value)) *p++ = '-';
  p = std::to_chars(p, text + FixedRoom, integer).ptr;
  if (decimals > 0) {
    *p++ = '.';
    for (int i = decimals - 1; i >= 0; --i, rest /= 10) p[i] = static_cast<char>('0' + rest % 10);
    p += decimals;
  }
  length = static_cast<std::size_t>(p - text);
  return true;
}

}  // namespace

std::size_t PrintFixed(char* text, double value, int decimals) {
  std::size_t length = 0;
  if (PrintFixedQuickly(text, length, value, decimals)) return length;
  const std::to_chars_result r = ToCharsFixed(text, text + FixedRoom, value, decimals);
  return r.ec == std::errc() ? static_cast<std::size_t>(r.ptr - text) : 0;
}

// As printf's "%*.*f" into 64 characters, which cuts a longer text.
std::string RealToText(double value, int width, int decimals) {
  constexpr std::size_t Room = 63;
  char buf[FixedRoom];
  const std::size_t length = PrintFixed(buf, value, decimals < 0 ? 0 : decimals);
  std::string text;
  if (width > 0 && static_cast<std::size_t>(width) > length)
    text.append(std::min(static_cast<std::size_t>(width) - length, Room), ' ');
  text.append(buf, std::min(length, Room - std::min(text.size(), Room)));
  return text;
}

std::string PadRight(std::string_view text, int width) {
  std::string s(text);
  if (static_cast<int>(s.size()) < width) s.append(static_cast<std::size_t>(width) - s.size(), ' ');
  return s;
}

std::string PadLeft(std::string_view text, int width) {
  std::string s(text);
  if (static_cast<int>(s.size()) < width)
    s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
  return s;
}

std::string TrimLeft(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlankish(text[i])) ++i;
  return std::string(text.substr(i));
}

std::string Trim(std::string_view text) {
  std::string s = TrimLeft(text);
  while (!s.empty() && IsBlankish(s.back())) s.pop_back();
  return s;
}

std::string Center(std::string_view text, int width) {
  const int len = static_cast<int>(text.size());
  if (len >= width) return std::string(text);
  const int before = (width - len) / 2;
  std::string s(static_cast<std::size_t>(before), ' ');
  s.append(text);
  s.append(static_cast<std::size_t>(width - len - before), ' ');
  return s;
}

std::string Cut(std::string_view text, std::size_t max) {
  return std::string(text.substr(0, max));
}

}  // namespace base
