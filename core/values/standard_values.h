#pragma once
// Rounding a resistance, given as text, to the nearest E192, E96, E24 and E12 values.
#include <array>
#include <cstdint>
#include <string>

namespace values {

struct StdValueSet {
  std::string e192, e96, e24, e12;
};

// The texts of a StdValueSet by series index: 0 E192, 1 E96, 2 E24, 3 E12.
constexpr std::array<std::string StdValueSet::*, 4> SeriesTexts = {
    &StdValueSet::e192, &StdValueSet::e96, &StdValueSet::e24, &StdValueSet::e12};

// Series values as three-digit integers, indexed from 1 (entry 0 is unused), each closed by
// 1000, which stands for 100 of the next decade. FineTable holds E192, CoarseTable E24; every
// second entry from 1 on gives E96 and E12.
extern const std::array<std::int16_t, 194> FineTable;
extern const std::array<std::int16_t, 26> CoarseTable;

// The value of the last successful StandardValues call: ParsedMantissa x
// 10^ParsedExponent ohm, the mantissa of three significant digits.
extern std::int16_t ParsedMantissa;
extern std::int16_t ParsedExponent;

// Fills set from the text; returns true when it failed (all four texts empty).
// Accepts 1 ohm up to 9.99 megohm after its own rounding to three digits, and also a
// text whose digits 999 round up at that decade (9996K gives 10.0M and 10M).
bool StandardValues(const std::string& value, StdValueSet& set);

// The one text of the series index that StandardValues would give, without
// the other three; returns true when it failed (text empty).
bool StandardValue(const std::string& value, int series, std::string& text);
// The same, and on success the ohms that text reads (the nearest double), so
// that a caller need not read its digits back.
bool StandardValue(const std::string& value, int series, std::string& text, double& ohms);

// The nearest series value to a mantissa of 100 to 999 (1000 is returned as
// 1000, the carry into the next decade). table "Fine" (E192) or "Coarse" (E24);
// step 1, or 2 for every second entry (E96, E12). Exact ties go to the lower value.
int NearestStandard(int mantissa, const std::string& table, int step);

}  // namespace values
