#include "core/values/standard_values.h"

#include <algorithm>

#include "core/base/text.h"
#include "core/values/standard_values_testing.h"

namespace values {

// IEC 60063 E192; 920 is the published value where the geometric rule gives 919.
constexpr std::array<std::int16_t, 194> FineTable = {
    0,   100, 101, 102, 104, 105, 106, 107, 109, 110, 111, 113, 114, 115, 117, 118, 120, 121,
    123, 124, 126, 127, 129, 130, 132, 133, 135, 137, 138, 140, 142, 143, 145, 147, 149, 150,
    152, 154, 156, 158, 160, 162, 164, 165, 167, 169, 172, 174, 176, 178, 180, 182, 184, 187,
    189, 191, 193, 196, 198, 200, 203, 205, 208, 210, 213, 215, 218, 221, 223, 226, 229, 232,
    234, 237, 240, 243, 246, 249, 252, 255, 258, 261, 264, 267, 271, 274, 277, 280, 284, 287,
    291, 294, 298, 301, 305, 309, 312, 316, 320, 324, 328, 332, 336, 340, 344, 348, 352, 357,
    361, 365, 370, 374, 379, 383, 388, 392, 397, 402, 407, 412, 417, 422, 427, 432, 437, 442,
    448, 453, 459, 464, 470, 475, 481, 487, 493, 499, 505, 511, 517, 523, 530, 536, 542, 549,
    556, 562, 569, 576, 583, 590, 597, 604, 612, 619, 626, 634, 642, 649, 657, 665, 673, 681,
    690, 698, 706, 715, 723, 732, 741, 750, 759, 768, 777, 787, 796, 806, 816, 825, 835, 845,
    856, 866, 876, 887, 898, 909, 920, 931, 942, 953, 965, 976, 988, 1000};

// IEC 60063 E24, whose values from 2.7 to 4.7 and 8.2 are not the geometric rule's.
constexpr std::array<std::int16_t, 26> CoarseTable = {0,   100, 110, 120, 130, 150, 160, 180, 200,
                                                      220, 240, 270, 300, 330, 360, 390, 430, 470,
                                                      510, 560, 620, 680, 750, 820, 910, 1000};

namespace {

// Three digits of a series value laid out for a decade: point position and prefix follow from
// the exponent, so the carry into exponent 5 comes out as 10.0M / 10M like any other decade.
// value has three digits, 100 to 999.
void Shape(std::string& out, int value, int exponent, bool threeDigits, double& ohms) {
  const char digits[3] = {static_cast<char>('0' + value / 100),
                          static_cast<char>('0' + value / 10 % 10),
                          static_cast<char>('0' + value % 10)};
  const int place = ((exponent + 2) % 3 + 3) % 3;  // 0: d.dd, 1: dd.d, 2: ddd
  char text[8];
  std::size_t length = 0;
  if (place == 2) {
    for (const char d : digits) text[length++] = d;
  } else {
    const int whole = place + 1;
    for (int i = 0; i < whole; ++i) text[length++] = digits[i];
    const int fraction = (threeDigits ? 3 : 2) - whole;
    if (fraction > 0) {
      text[length++] = '.';
      for (int i = 0; i < fraction; ++i) text[length++] = digits[whole + i];
    }
  }
  if (exponent >= 4) {
    text[length++] = 'M';
  } else if (exponent >= 1) {
    text[length++] = 'k';
  }
  out.clear();  // appending to an empty text costs less than assigning
  out.append(text, length);
  // What the text reads, nearest double as one correctly rounded operation on
  // exact operands gives it: the third digit counts only where it is shown.
  const int shownValue = place == 2 || threeDigits ? value : value / 10 * 10;
  const auto power = static_cast<std::size_t>(exponent >= 0 ? exponent : -exponent);
  ohms = exponent >= 0 ? shownValue * base::ExactPowersOfTen[power]
                       : shownValue / base::ExactPowersOfTen[power];
}

// The table ends with its closing 1000 at index N - 1.
template <std::size_t N>
constexpr int NearestIn(const std::array<std::int16_t, N>& table, int mantissa, int step) {
  const std::int16_t* entries = table.data();
  constexpr int closing = static_cast<int>(N) - 1;
  if (step != 2) step = 1;
  if (mantissa >= 1000) return 1000;
  if (mantissa < entries[1]) return entries[1];
  // The entries of the series (every step-th from 1) ascend to the closing
  // 1000: halve the range to the pair that brackets the mantissa.
  int lo = 0, hi = (closing - 1) / step;
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    if (entries[1 + mid * step] <= mantissa) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  const int i = 1 + lo * step;
  int below = mantissa - entries[i];
  int above = entries[i + step] - mantissa;
  return above < below ? entries[i + step] : entries[i];
}

// NearestIn of every mantissa from 100 to 999, worked out when compiling, so
// that a value costs one look-up instead of a search.
constexpr int FirstMantissa = 100;
using NearestTable = std::array<std::int16_t, 900>;

template <std::size_t N>
constexpr NearestTable NearestOfEach(const std::array<std::int16_t, N>& table, int step) {
  NearestTable nearest{};
  for (std::size_t i = 0; i < nearest.size(); ++i)
    nearest[i] =
        static_cast<std::int16_t>(NearestIn(table, FirstMantissa + static_cast<int>(i), step));
  return nearest;
}

// By series index: E192, E96, E24, E12.
constexpr std::array<NearestTable, 4> NearestOfSeries = {
    NearestOfEach(FineTable, 1), NearestOfEach(FineTable, 2), NearestOfEach(CoarseTable, 1),
    NearestOfEach(CoarseTable, 2)};

// mantissa is 100 to 1000, as ParseValue gives it.
void SeriesText(std::string& out, int mantissa, int exponent, int series, bool threeDigits,
                double& ohms) {
  const int nearest = mantissa >= 1000
                          ? 1000
                          : NearestOfSeries[static_cast<std::size_t>(series)]
                                           [static_cast<std::size_t>(mantissa - FirstMantissa)];
  if (nearest >= 1000) return Shape(out, 100, exponent + 1, threeDigits, ohms);
  Shape(out, nearest, exponent, threeDigits, ohms);
}

}  // namespace

namespace testing {

int NearestStandard(int mantissa, int series) {
  if (mantissa >= FirstMantissa && mantissa < 1000)
    return NearestOfSeries[static_cast<std::size_t>(series)]
                          [static_cast<std::size_t>(mantissa - FirstMantissa)];
  const int step = series % 2 == 0 ? 1 : 2;
  return series < 2 ? NearestIn(FineTable, mantissa, step) : NearestIn(CoarseTable, mantissa, step);
}

}  // namespace testing

namespace {

// Reads the text into mantissa and exponent; false when it fails. One pass
// over the text keeps its characters without the leading zeros, the first
// point and the zeros right after a leading point.
bool ParseValue(const std::string& text, int& mantissaOut, int& exponentOut) {
  std::size_t size = text.size();
  if (size > 7) return false;

  int exponent = 0;
  if (size > 0) {
    const char last = text[size - 1];
    if (last == 'k' || last == 'K') {
      exponent = 3;
      --size;
    } else if (last == 'm' || last == 'M') {
      exponent = 6;
      --size;
    } else if (last == '.') {
      --size;
    }
  }

  char value[8];
  int count = 0;
  bool started = false;  // past the leading zeros
  bool hasPoint = false;
  int point = 0;            // where the first point stood among the kept characters
  bool afterPoint = false;  // zeros right after a point that leads are dropped too
  int zeros = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const char c = text[i];
    if (!base::IsDigit(c) && c != '.') return false;
    if (!started) {
      if (c == '0') continue;
      started = true;
    }
    if (c == '.' && !hasPoint) {
      hasPoint = true;
      point = count;
      afterPoint = count == 0;
      continue;
    }
    if (afterPoint) {
      if (c == '0') {
        ++zeros;
        continue;
      }
      afterPoint = false;
    }
    value[count++] = c;
  }
  if (count == 0) return false;
  exponent -= zeros;

  bool roundUp = false;
  if (count > 3) {
    // A second point is below '5' in character order, so it never rounds up.
    roundUp = value[3] > '5' || (value[3] == '5' && count > 4 && value[4] > '5');
  }

  // The point's position counted from 1 is point + 1; digits before it, less 3.
  exponent += hasPoint ? point - 3 : count - 3;
  for (int i = count; i < 3; ++i) value[i] = '0';

  int mantissa = 0;
  if (base::IsDigit(value[0]) && base::IsDigit(value[1]) && base::IsDigit(value[2]))
    mantissa = (value[0] - '0') * 100 + (value[1] - '0') * 10 + (value[2] - '0');
  if (roundUp) ++mantissa;

  if (exponent < -2 || exponent > 4 || mantissa < 100) return false;

  mantissaOut = mantissa;
  exponentOut = exponent;
  return true;
}

void SeriesTextOf(std::string& out, int series, int mantissa, int exponent, double& ohms) {
  // E192 and E96 show three digits, E24 and E12 two.
  if (series < 0 || series > 3) series = 3;
  SeriesText(out, mantissa, exponent, series, series < 2, ohms);
}

}  // namespace

std::optional<ParsedValue> StandardValues(const std::string& text, StdValueSet& set) {
  int mantissa = 0, exponent = 0;
  if (!ParseValue(text, mantissa, exponent)) {
    set = StdValueSet{};
    return std::nullopt;
  }
  double ohms = 0;
  for (int series = 0; series < 4; ++series)
    SeriesTextOf(set.*SeriesTexts[static_cast<std::size_t>(series)], series, mantissa, exponent,
                 ohms);
  return ParsedValue{static_cast<std::int16_t>(mantissa), static_cast<std::int16_t>(exponent)};
}

std::optional<double> StandardValue(const std::string& text, int series, std::string& value) {
  int mantissa = 0, exponent = 0;
  if (!ParseValue(text, mantissa, exponent)) {
    value.clear();
    return std::nullopt;
  }
  double ohms = 0;
  SeriesTextOf(value, series, mantissa, exponent, ohms);
  return ohms;
}

}  // namespace values
