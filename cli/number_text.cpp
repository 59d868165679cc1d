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
// The text has room beyond its 17 digits, so that pieces of it are copied in
// whole words.
struct Digits {
  char text[40] = {};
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

// Sixteen characters from `from` at p, of which the first count are kept.
char* Put(char* p, const char* from, int count) {
  std::memcpy(p, from, 16);
  return p + count;
}

// The same with 32 characters, for all the digits.
char* PutLong(char* p, const char* from, int count) {
  std::memcpy(p, from, 32);
  return p + count;
}

// printf's %g layout of the digits at the given precision.
void AppendGeneral(OutputBuffer& out, const Digits& d, int precision) {
  constexpr char Zeros[] = "0000000000000000";
  // At most 23 characters, and 32 more that a copy may write beyond them.
  char* p = out.Room(64);
  const int x = d.exponent;
  if (x < -4 || x >= precision) {
    *p++ = d.text[0];
    if (d.count > 1) {
      *p++ = '.';
      p = Put(p, d.text + 1, d.count - 1);
    }
    *p++ = 'e';
    *p++ = x < 0 ? '-' : '+';
    int e = x < 0 ? -x : x;
    if (e >= 100) {
      *p++ = static_cast<char>('0' + e / 100);
      e %= 100;
    }
    *p++ = static_cast<char>('0' + e / 10);
    *p++ = static_cast<char>('0' + e % 10);
  } else if (x < 0) {
    *p++ = '0';
    *p++ = '.';
    p = Put(p, Zeros, -x - 1);
    p = PutLong(p, d.text, d.count);
  } else if (d.count <= x + 1) {
    p = PutLong(p, d.text, d.count);
    p = Put(p, Zeros, x + 1 - d.count);
  } else {
    p = Put(p, d.text, x + 1);
    *p++ = '.';
    p = Put(p, d.text + x + 1, d.count - x - 1);
  }
  out.Extend(p);
}

// A whole number below limit in magnitude: its digits, as both %g forms
// write it. Inputs and standard values mostly are.
bool AppendWhole(OutputBuffer& out, double value, double limit) {
  if (!(std::fabs(value) < limit)) return false;
  const auto whole = static_cast<long long>(value);  // in range: limit is at most 1e15
  if (static_cast<double>(whole) != value || (whole == 0 && std::signbit(value))) return false;
  char* p = out.Room(24);  // a sign and 15 digits
  out.Extend(std::to_chars(p, p + 24, whole).ptr);
  return true;
}

using Wide = unsigned __int128;

// 10^0 to 10^22: with a 53-bit significand the products stay below 2^127.
constexpr int WidePowers = 23;
constexpr std::array<Wide, WidePowers> PowersOfTen = [] {
  std::array<Wide, WidePowers> powers{};
  Wide p = 1;
  for (Wide& power : powers) {
    power = p;
    p *= 10;
  }
  return powers;
}();

static_assert(ExactPowersOfTen.size() == WidePowers, "the same powers of ten in both forms");

// The value scaled to `digits` whole digits, exactly, by integer arithmetic
// on its significand m and exponent e (value = m 2^e): value = (whole + rest
// / den) 10^(exponent - digits + 1), with 0 <= rest < den. False for a value
// that is not normal or whose products would not fit in 128 bits.
struct Scaled {
  int digits = 0;
  std::uint64_t whole = 0;
  Wide rest = 0, den = 1;
  int exponent = 0;
};

bool ScaleTo(double magnitude, int digits, Scaled& x) {
  if (!std::isfinite(magnitude) || magnitude < std::numeric_limits<double>::min()) return false;
  std::uint64_t bits;
  std::memcpy(&bits, &magnitude, sizeof bits);
  const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int e = static_cast<int>(bits >> 52) - 1075;
  if (e > 11 || e < -90) return false;
  // floor(log10(2) * binary exponent), to within one.
  int exponent = ((static_cast<int>(bits >> 52) - 1023) * 78913) >> 18;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int k = digits - 1 - exponent;  // the power of ten that scales the value
    if (k >= WidePowers || -k >= WidePowers) return false;
    Wide num = m, den = 1;
    if (k >= 0) {
      num *= PowersOfTen[static_cast<std::size_t>(k)];
    } else {
      den = PowersOfTen[static_cast<std::size_t>(-k)];
    }
    if (e >= 0) {
      num <<= e;
    } else {
      den <<= -e;
    }
    // den is a power of two where the value has fewer digits before the point.
    const Wide whole = e < 0 && k >= 0 ? num >> -e : num / den;
    if (whole < PowersOfTen[static_cast<std::size_t>(digits - 1)]) {
      --exponent;
      continue;
    }
    if (whole >= PowersOfTen[static_cast<std::size_t>(digits)]) {
      ++exponent;
      continue;
    }
    x.digits = digits;
    x.whole = static_cast<std::uint64_t>(whole);
    x.rest = num - whole * den;
    x.den = den;
    x.exponent = exponent;
    return true;
  }
  return false;
}

// x correctly rounded to `precision` digits (at most x.digits), exact ties to
// even as printf rounds them: units 10^(exponent - precision + 1).
struct Rounded {
  std::uint64_t units = 0;
  int exponent = 0;
};

// RoundScaled dropping the digits worth less than Q, a power of ten as a
// constant that the compiler multiplies by; 0 for the power of the digits
// dropped, read at run time.
template <std::uint64_t Q>
Rounded RoundBy(const Scaled& x, int precision) {
  const std::uint64_t q =
      Q != 0
          ? Q
          : static_cast<std::uint64_t>(PowersOfTen[static_cast<std::size_t>(x.digits - precision)]);
  Rounded r{x.whole / q, x.exponent};
  // The dropped digits against half of q; the rest below them, under one unit
  // of the last digit, tells only where they are exactly a half.
  bool up = false;
  if (q == 1) {
    const Wide twice = 2 * x.rest;
    up = twice > x.den || (twice == x.den && (r.units & 1) != 0);
  } else {
    const std::uint64_t dropped = x.whole - r.units * q, half = q / 2;
    up = dropped > half || (dropped == half && (x.rest != 0 || (r.units & 1) != 0));
  }
  if (up) ++r.units;
  if (r.units == static_cast<std::uint64_t>(PowersOfTen[static_cast<std::size_t>(precision)])) {
    r.units /= 10;
    ++r.exponent;
  }
  return r;
}

Rounded RoundScaled(const Scaled& x, int precision) {
  // The divisors of the usual cases as constants rather than a division.
  switch (x.digits - precision) {
    case 0:
      return RoundBy<1>(x, precision);
    case 1:
      return RoundBy<10>(x, precision);
    case 2:
      return RoundBy<100>(x, precision);
    default:
      return RoundBy<0>(x, precision);
  }
}

// "00" to "99": the digits of a number come out two at a time.
constexpr std::array<char, 200> DigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Two digits of value (below 100) before end.
void PutPair(char* end, std::uint32_t value) {
  const std::size_t pair = 2 * static_cast<std::size_t>(value);
  end[-2] = DigitPairs[pair];
  end[-1] = DigitPairs[pair + 1];
}

Digits DigitsOf(const Rounded& r, int precision) {
  Digits d;
  d.exponent = r.exponent;
  // units has precision digits; %g drops the trailing zeros, in 32 bits
  // where the units fit. Eight digits at a time go into 32 bits, the rest
  // in pairs.
  std::uint64_t units = r.units;
  int count = precision;
  if (units > 0xFFFFFFFFu) {
    while (count > 1 && units % 10 == 0) {
      units /= 10;
      --count;
    }
  } else {
    auto small = static_cast<std::uint32_t>(units);
    while (count > 1 && small % 10 == 0) {
      small /= 10;
      --count;
    }
    units = small;
  }
  d.count = count;
  char* end = d.text + count;
  while (units >= 100000000) {
    auto low = static_cast<std::uint32_t>(units % 100000000);
    units /= 100000000;
    for (int i = 0; i < 4; ++i, end -= 2, low /= 100) PutPair(end, low % 100);
  }
  auto rest = static_cast<std::uint32_t>(units);
  for (; rest >= 100; end -= 2, rest /= 100) PutPair(end, rest % 100);
  if (rest >= 10) {
    PutPair(end, rest);
  } else {
    end[-1] = static_cast<char>('0' + rest);
  }
  return d;
}

// Whether units 10^power reads back as magnitude: with units below 2^53 and
// the power of ten exact in a double, one multiplication or division is the
// correctly rounded reading. -1 where that cannot tell.
int ReadsBack(const Rounded& r, int precision, double magnitude) {
  const int power = r.exponent - precision + 1;
  if (r.units >= (std::uint64_t{1} << 53) || power > 22 || power < -22) return -1;
  const double scale = ExactPowersOfTen[static_cast<std::size_t>(power < 0 ? -power : power)];
  const auto units = static_cast<double>(r.units);
  return (power >= 0 ? units * scale : units / scale) == magnitude ? 1 : 0;
}

// Seven digits by one multiplication or division by an exact power of ten:
// the product is within 2^-30 of the exact one below 10^7, so it rounds to
// the same whole number unless its fraction lies next to a half. False where
// that cannot tell.
bool RoundSevenQuickly(double magnitude, Rounded& r) {
  if (!(magnitude >= std::numeric_limits<double>::min()) || !(magnitude < 1e22)) return false;
  std::uint64_t bits;
  std::memcpy(&bits, &magnitude, sizeof bits);
  // floor(log10(2) * binary exponent): the decimal exponent or one below it.
  int exponent = ((static_cast<int>(bits >> 52) - 1023) * 78913) >> 18;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int k = 6 - exponent;
    if (k >= WidePowers || -k >= WidePowers) return false;
    const double scaled = k >= 0 ? magnitude * ExactPowersOfTen[static_cast<std::size_t>(k)]
                                 : magnitude / ExactPowersOfTen[static_cast<std::size_t>(-k)];
    if (scaled < 1e6) {
      --exponent;
      continue;
    }
    if (scaled >= 1e7) {
      ++exponent;
      continue;
    }
    const auto whole = static_cast<std::uint64_t>(scaled);
    const double fraction = scaled - static_cast<double>(whole);
    if (std::fabs(fraction - 0.5) < 1e-6) return false;
    r.units = whole + (fraction > 0.5 ? 1 : 0);
    r.exponent = exponent;
    if (r.units == 10000000) {
      r.units = 1000000;
      ++r.exponent;
    }
    return true;
  }
  return false;
}

// printf's loop of precisions 15 to 17 by exact arithmetic; false where it
// cannot tell.
bool AppendPrintfShortest(OutputBuffer& out, double magnitude) {
  // From 1e-6 up the remainder times 100 still fits in 128 bits.
  Scaled x;
  if (!(magnitude >= 1e-6) || !ScaleTo(magnitude, 17, x)) return false;
  // Half an ulp of the value is below 11.1 units of its 17th digit: where
  // the 16th and 17th digits are 12 to 87, the value lies farther than that
  // from every text of 15 digits, none of which can read back.
  const std::uint64_t last2 = x.whole % 100;
  for (int precision = last2 >= 12 && last2 <= 87 ? 16 : 15; precision <= 17; ++precision) {
    const Rounded r = RoundScaled(x, precision);
    const int reads = precision == 17 ? 1 : ReadsBack(r, precision, magnitude);
    if (reads < 0) return false;
    if (reads == 1) {
      AppendGeneral(out, DigitsOf(r, precision), precision);
      return true;
    }
  }
  return false;
}

// Seven digits in units, the first worth 10^x with -4 <= x < 7, as %.7g
// writes them in fixed notation: the most usual case, without the steps of
// DigitsOf and AppendGeneral.
void AppendSevenFixed(OutputBuffer& out, bool negative, std::uint32_t units, int x) {
  // Eight characters at a time are copied from digits: room for the last of them.
  char digits[16] = {};
  PutPair(digits + 7, units % 100);
  PutPair(digits + 5, units / 100 % 100);
  PutPair(digits + 3, units / 10000 % 100);
  digits[0] = static_cast<char>('0' + units / 1000000);
  // "-0.000", the seven digits, and the eight that a copy may write beyond them.
  char* p = out.Room(24);
  if (negative) *p++ = '-';
  const int whole = x < 0 ? 0 : x + 1;  // digits before the point
  int count = 7;
  while (count > whole && digits[count - 1] == '0') --count;
  if (x < 0) {
    std::memcpy(p, "0.000", 5);  // "0." and the zeros after it
    p += 1 - x;
  }
  std::memcpy(p, digits, 8);
  p += whole;
  if (count > whole) {
    if (x >= 0) *p++ = '.';
    std::memcpy(p, digits + whole, 8);
    p += count - whole;
  }
  out.Extend(p);
}

}  // namespace

void AppendShortest(OutputBuffer& out, double value) {
  if (AppendWhole(out, value, 1e15)) return;
  if (std::signbit(value)) out.push_back('-');
  const double magnitude = std::fabs(value);
  const std::size_t start = out.size();
  if (AppendPrintfShortest(out, magnitude)) return;
  while (out.size() > start) out.pop_back();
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
  const double magnitude = std::fabs(value);
  Rounded r;
  bool rounded = RoundSevenQuickly(magnitude, r);
  if (!rounded) {
    Scaled x;
    rounded = ScaleTo(magnitude, 7, x);
    if (rounded) r = RoundScaled(x, 7);
  }
  if (rounded && r.exponent >= -4 && r.exponent < 7) {
    AppendSevenFixed(out, value < 0, static_cast<std::uint32_t>(r.units), r.exponent);
    return;
  }
  if (rounded) {
    if (value < 0) out.push_back('-');
    AppendGeneral(out, DigitsOf(r, 7), 7);
    return;
  }
  char text[48];
  const std::to_chars_result written =
      std::to_chars(text, text + sizeof text, value, std::chars_format::general, 7);
  out.append(text, written.ptr);
}

}  // namespace cli
