#include "cli/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace cli {

namespace {

// The digits and decimal exponent of a scientific text such as "-1.2345e+02".
struct Digits {
  char text[24];
  int count = 0;
  int exponent = 0;
};

// to_chars writes a positive value as "d", "d.ddd" and "e+XX" or "e-XXX".
void ReadScientific(Digits& d, const char* first, const char* last) {
  const char* p = first;
  d.text[0] = *p++;
  d.count = 1;
  if (*p == '.')
    for (++p; *p != 'e'; ++p) d.text[d.count++] = *p;
  const bool negative = p[1] == '-';
  int exponent = 0;
  for (p += 2; p < last; ++p) exponent = exponent * 10 + (*p - '0');
  d.exponent = negative ? -exponent : exponent;
}

Digits ScientificDigits(double magnitude, int precision) {
  char text[48];
  const std::to_chars_result r =
      precision < 0
          ? std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific)
          : std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific,
                          precision);
  Digits d;
  ReadScientific(d, text, r.ptr);
  while (d.count > 1 && d.text[d.count - 1] == '0') --d.count;  // %g drops them
  return d;
}

bool IsPowerOfTwo(double magnitude) {
  std::uint64_t bits;
  std::memcpy(&bits, &magnitude, sizeof bits);
  return (bits & ((std::uint64_t{1} << 52) - 1)) == 0;
}

// printf's %g layout of the digits at the given precision.
void AppendGeneral(OutputBuffer& out, const Digits& d, int precision) {
  const int x = d.exponent;
  if (x < -4 || x >= precision) {
    out.push_back(d.text[0]);
    if (d.count > 1) {
      out.push_back('.');
      out.append(d.text + 1, static_cast<std::size_t>(d.count - 1));
    }
    out.push_back('e');
    out.push_back(x < 0 ? '-' : '+');
    const int e = x < 0 ? -x : x;
    if (e < 10) out.push_back('0');
    char text[8];
    out.append(text, std::to_chars(text, text + sizeof text, e).ptr);
  } else if (x < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-x - 1), '0');
    out.append(d.text, static_cast<std::size_t>(d.count));
  } else if (d.count <= x + 1) {
    out.append(d.text, static_cast<std::size_t>(d.count));
    out.append(static_cast<std::size_t>(x + 1 - d.count), '0');
  } else {
    out.append(d.text, static_cast<std::size_t>(x + 1));
    out.push_back('.');
    out.append(d.text + x + 1, static_cast<std::size_t>(d.count - x - 1));
  }
}

// A whole number below limit in magnitude: its digits, as both %g forms
// write it. Inputs and standard values mostly are.
bool AppendWhole(OutputBuffer& out, double value, double limit) {
  if (!(std::fabs(value) < limit) || value != std::trunc(value) ||
      (value == 0 && std::signbit(value)))
    return false;
  char text[24];
  out.append(text, std::to_chars(text, text + sizeof text, static_cast<long long>(value)).ptr);
  return true;
}

// 10^0 to 10^27, each exact in a long double's 64-bit significand.
constexpr int ExactPowers = 28;
constexpr std::array<long double, ExactPowers> PowersOfTen = [] {
  std::array<long double, ExactPowers> powers{};
  long double p = 1;
  for (long double& power : powers) {
    power = p;
    p *= 10;
  }
  return powers;
}();

// Seven correctly rounded digits of a normal value from the value scaled into
// [10^6, 10^7) in long double: one rounding of 2^-64 there cannot move the
// decision unless the value lies next to a half, which is left to to_chars.
// False where this way cannot tell.
bool SevenDigits(double value, Digits& d) {
  const double magnitude = std::fabs(value);
  if (!std::isfinite(value) || magnitude < std::numeric_limits<double>::min()) return false;
  int exponent = static_cast<int>(std::floor(std::ilogb(magnitude) * 0.30102999566398120));
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int k = 6 - exponent;
    if (k >= ExactPowers || -k >= ExactPowers) return false;
    const long double scaled = k >= 0 ? magnitude * PowersOfTen[static_cast<std::size_t>(k)]
                                      : magnitude / PowersOfTen[static_cast<std::size_t>(-k)];
    if (scaled < 1e6L) {
      --exponent;
      continue;
    }
    if (scaled >= 1e7L) {
      ++exponent;
      continue;
    }
    auto digits = static_cast<long>(scaled);  // below 10^7: the floor, exactly
    const long double fraction = scaled - static_cast<long double>(digits);
    if (fraction > 0.5L - 1e-9L && fraction < 0.5L + 1e-9L) return false;
    if (fraction > 0.5L) ++digits;
    if (digits == 10000000) {
      digits = 1000000;
      ++exponent;
    }
    for (int i = 6; i >= 0; --i) {
      d.text[i] = static_cast<char>('0' + digits % 10);
      digits /= 10;
    }
    d.count = 7;
    while (d.count > 1 && d.text[d.count - 1] == '0') --d.count;
    d.exponent = exponent;
    return true;
  }
  return false;
}

}  // namespace

void AppendShortest(OutputBuffer& out, double value) {
  if (AppendWhole(out, value, 1e15)) return;
  if (std::signbit(value)) out.push_back('-');
  const double magnitude = std::fabs(value);
  if (magnitude != 0 && magnitude < std::numeric_limits<double>::min()) {
    // Subnormals carry fewer digits than 15; printf's 15 are then longer than
    // the shortest text. Rare enough to take printf's own way.
    for (int precision = 15;; ++precision) {
      char text[48];
      const std::to_chars_result r = std::to_chars(text, text + sizeof text - 1, magnitude,
                                                   std::chars_format::general, precision);
      *r.ptr = '\0';
      if (precision == 17 || std::strtod(text, nullptr) == magnitude) {
        out.append(text, r.ptr);
        return;
      }
    }
  }
  Digits d = ScientificDigits(magnitude, -1);
  // Up to 15 digits the shortest text is also what 15 digits of rounding give.
  // With 16, the correctly rounded 16 digits can fall outside the half-width
  // interval below a power of two, where printf needs 17; elsewhere they agree.
  int precision = 15;
  if (d.count == 16) {
    precision = 16;
    if (IsPowerOfTwo(magnitude)) {
      const Digits rounded = ScientificDigits(magnitude, 15);
      if (rounded.count != d.count || std::memcmp(rounded.text, d.text, 16) != 0) {
        d = ScientificDigits(magnitude, 16);
        precision = 17;
      }
    }
  } else if (d.count == 17) {
    precision = 17;
  }
  AppendGeneral(out, d, precision);
}

void AppendSevenDigits(OutputBuffer& out, double value) {
  if (AppendWhole(out, value, 1e7)) return;
  Digits d;
  if (SevenDigits(value, d)) {
    if (value < 0) out.push_back('-');
    AppendGeneral(out, d, 7);
    return;
  }
  char text[48];
  const std::to_chars_result r =
      std::to_chars(text, text + sizeof text, value, std::chars_format::general, 7);
  out.append(text, r.ptr);
}

}  // namespace cli
