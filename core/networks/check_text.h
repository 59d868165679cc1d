#pragma once
// The text forms of the figures the network check shows: rounded, never cut;
// one blank before every unit, the prefix joined to the unit; and enough
// digits that an asked figure and an achieved one differ where they differ.
#include <array>
#include <string>
#include <string_view>

namespace worksheets {

// value rounded to digits significant digits (never fewer than its whole
// digits), a blank and the unit with its prefix: "991.7 ohm", "1.003 kohm",
// "10.00 mA", "49.97 mW", "19.98 kW". Ohms below 1 keep the plain unit
// ("0.5000 ohm"), where "mohm" would read as megohm.
std::string EngUnitText(double value, std::string_view unit, int digits = 4);

// The fewest digits, from fewest to 7, with which EngUnitText tells a from
// b; fewest when even 7 do not.
int EngDigitsApart(double a, double b, std::string_view unit, int fewest = 4);
// Two figures as EngUnitText with those digits.
std::array<std::string, 2> EngUnitPair(double a, double b, std::string_view unit, int fewest = 4);

// value in fixed notation with decimals, a blank and the unit: "3.00 dB".
std::string FixedUnitText(double value, int decimals, std::string_view unit);
// The fewest decimals, decimals to decimals + 3, that tell a from b in fixed
// notation; decimals when even the most do not.
int FixedDecimalsApart(double a, double b, int decimals);
// Two figures as FixedUnitText with those decimals.
std::array<std::string, 2> FixedUnitPair(double a, double b, int decimals, std::string_view unit);

// "lo to hi unit" of a pair of texts of one unit; "lo unit to hi unit" when
// the prefixes differ.
std::string RangeText(const std::array<std::string, 2>& ends);

// part as a share of whole in percent, one decimal; a share that is not zero
// gets the decimals it needs not to read 0.0% ("0.025%"), and one short of
// the whole those it needs not to read 100.0% ("99.982%").
std::string ShareText(double part, double whole);

}  // namespace worksheets
