#pragma once
// Rounding a resistance, given as text, to the nearest E192, E96, E24 and E12 values.
#include <array>
#include <cstdint>
#include <optional>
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

// A typed value as the series are rounded from it: mantissa x 10^exponent ohm,
// the mantissa of three significant digits (100 to 999, or 1000 where 999
// rounded up), the exponent -2 to 4.
struct ParsedValue {
  std::int16_t mantissa = 0;
  std::int16_t exponent = 0;
};

// Fills set from the text and gives the value it read; nullopt when it failed
// (all four texts empty then). Accepts 1 ohm up to 9.99 megohm after its own
// rounding to three digits, and also a text whose digits 999 round up at that
// decade (9996K gives 10.0M and 10M).
std::optional<ParsedValue> StandardValues(const std::string& value, StdValueSet& set);

// The one text of the series index that StandardValues would give, without the
// other three, and the ohms that text reads (the nearest double), so that a
// caller need not read its digits back; nullopt when it failed (text empty).
std::optional<double> StandardValue(const std::string& value, int series, std::string& text);

}  // namespace values
