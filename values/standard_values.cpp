/*
 * Parses a typed resistance into a three-digit mantissa and a power of ten, then prints the
 * closest value of four standard series. StandardValues does the parsing and refuses malformed or
 * out-of-range text; for accepted text it stores the pair in two globals and calls SeriesText once
 * per series. SeriesText looks the mantissa up with NearestStandard and has Shape lay out the
 * result. After a refusal the globals still hold the last accepted entry, so callers must check
 * the result before reading them.
 */
#include "values/standard_values.h"

#include "base/text.h"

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

// The value is mantissa * 10^exponent: 4.7k is 470 and 1. The mantissa can be 1000 after rounding
// up.
std::int16_t ParsedMantissa = 0;
std::int16_t ParsedExponent = 0;

namespace {

// Three digits of a series value laid out for a decade: point position and prefix follow from
// the exponent, so the carry into exponent 5 comes out as 10.0M / 10M like any other decade.
std::string Shape(int value, int exponent, bool threeDigits) {
  std::string digits = std::to_string(value);
  int place = ((exponent + 2) % 3 + 3) % 3;  // 0: d.dd, 1: dd.d, 2: ddd
  std::string text;
  if (place == 2) {
    text = digits;
  } else {
    std::size_t whole = static_cast<std::size_t>(place) + 1;
    text = digits.substr(0, whole);
    // The two-digit form drops only a zero, as the E24 values are multiples of ten: 470 at
    // exponent 1 gives 4.7k.
    std::size_t fraction = (threeDigits ? 3 : 2) - whole;
    if (fraction > 0) text += "." + digits.substr(whole, fraction);
  }
  if (exponent >= 4) {
    text += 'M';
  } else if (exponent >= 1) {
    text += 'k';
  }
  return text;
}

std::string SeriesText(int mantissa, int exponent, const std::string& table, int step,
                       bool threeDigits) {
  int nearest = NearestStandard(mantissa, table, step);
  // In E24 960 is nearer to 1000 than to 910, so 96k carries into the next decade and prints as
  // 100k.
  if (nearest >= 1000) return Shape(100, exponent + 1, threeDigits);
  return Shape(nearest, exponent, threeDigits);
}

// Clears texts left from an earlier call. The true it returns means refused, and StandardValues
// passes it on.
bool Fail(StdValueSet& set) {
  set = StdValueSet{};
  return true;
}

}  // namespace

int NearestStandard(int mantissa, const std::string& table, int step) {
  const std::int16_t* entries = nullptr;
  if (table == "Fine") {
    entries = FineTable.data();
  } else if (table == "Coarse") {
    entries = CoarseTable.data();
  } else {
    return mantissa;
  }
  if (step != 2) step = 1;
  if (mantissa >= 1000) return 1000;
  if (mantissa < entries[1]) return entries[1];
  // The leading 0 puts 100 at index 1, so step 2 visits the odd indexes: E96 within E192, E12
  // within E24. Both tables hold 1000 at an odd last index, so either step reaches it and the loop
  // ends.
  int i = 1;
  while (!(entries[i] <= mantissa && mantissa < entries[i + step])) i += step;
  int below = mantissa - entries[i];
  int above = entries[i + step] - mantissa;
  // A tie goes to the lower value: 105 in E24 gives 100.
  return above < below ? entries[i + step] : entries[i];
}

bool StandardValues(const std::string& text, StdValueSet& set) {
  if (text.size() > 7) return Fail(set);
  std::string value = text;

  int exponent = 0;
  if (!value.empty()) {
    char last = value.back();
    if (last == 'k' || last == 'K') {
      exponent = 3;
      value.pop_back();
    } else if (last == 'm' || last == 'M') {
      exponent = 6;
      value.pop_back();
    } else if (last == '.') {
      value.pop_back();
    }
  }

  for (char c : value) {
    if (!base::IsDigit(c) && c != '.') return Fail(set);
  }

  value.erase(0, value.find_first_not_of('0'));
  // Empty text, zeros alone and a suffix alone all stop here.
  if (value.empty()) return Fail(set);

  std::size_t point = value.find('.');
  bool hasPoint = point != std::string::npos;
  if (hasPoint) {
    value.erase(point, 1);
    // Zeros after the point lower the exponent: 0.05k is .05 here, then 5 with exponent 3 - 1 = 2,
    // and finally 500 with -1, which is 50 ohms.
    std::size_t zeros = value.find_first_not_of('0');
    if (zeros == std::string::npos) return Fail(set);
    value.erase(0, zeros);
    exponent -= static_cast<int>(zeros);
  }

  int significant = static_cast<int>(value.size());
  // A fourth digit of 5 counts only with a fifth above 5: 1235 gives 123, 12356 gives 124.
  bool roundUp = false;
  if (significant > 3) {
    // A second point is below '5' in character order, so it never rounds up.
    roundUp = value[3] > '5' || (value[3] == '5' && significant > 4 && value[4] > '5');
    value.resize(3);
  }

  // The point's position counted from 1 is point + 1; digits before it, less 3.
  exponent += hasPoint ? static_cast<int>(point) - 3 : significant - 3;
  value.append(3 - value.size(), '0');

  // A second point among the three characters kept leaves this at 0, which the range check
  // refuses.
  int mantissa = 0;
  if (base::IsDigit(value[0]) && base::IsDigit(value[1]) && base::IsDigit(value[2]))
    mantissa = std::stoi(value);
  if (roundUp) ++mantissa;

  // Runs from 1.00 ohm (100, -2) to 9.99M (999, 4); a round-up to 1000 at exponent 4 still passes.
  if (exponent < -2 || exponent > 4 || mantissa < 100) return Fail(set);

  ParsedMantissa = static_cast<std::int16_t>(mantissa);
  ParsedExponent = static_cast<std::int16_t>(exponent);

  set.e192 = SeriesText(mantissa, exponent, "Fine", 1, true);
  set.e96 = SeriesText(mantissa, exponent, "Fine", 2, true);
  set.e24 = SeriesText(mantissa, exponent, "Coarse", 1, false);
  set.e12 = SeriesText(mantissa, exponent, "Coarse", 2, false);
  return false;
}

}  // namespace values
