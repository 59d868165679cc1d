#pragma once
// Small text operations shared by the formulas, the toolkit and the screens.
#include <array>
#include <string>
#include <string_view>

namespace base {

// 10^0 to 10^22: the powers of ten that a double holds exactly.
inline constexpr std::array<double, 23> ExactPowersOfTen = [] {
  std::array<double, 23> powers{};
  double power = 1;
  for (double& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();

// Fixed notation with the given decimals, padded before with blanks to at least width.
std::string RealToText(double value, int width, int decimals);
// Room for any double in fixed notation: DBL_MAX has 309 digits before the point.
constexpr std::size_t FixedRoom = 400;
// value with decimals (0 to 80) in fixed notation, correctly rounded and exact
// ties to even as printf's "%.*f", into text of FixedRoom characters; returns
// the length, which is 0 for a text that does not fit.
std::size_t PrintFixed(char* text, double value, int decimals);
// Blanks after (PadRight) or before (PadLeft) up to width; never cuts.
std::string PadRight(std::string_view text, int width);
std::string PadLeft(std::string_view text, int width);
// Drop leading (TrimLeft) or leading and trailing (Trim) characters with codes 0 to 32.
std::string TrimLeft(std::string_view text);
std::string Trim(std::string_view text);
// (width - length) / 2 blanks before, the rest after; a text as wide or wider stays as it is.
std::string Center(std::string_view text, int width);
// Keeps at most max characters, as a text variable of that size does on assignment.
std::string Cut(std::string_view text, std::size_t max);

// '0' to '9' only, whatever the locale (unlike std::isdigit, and safe for any char).
constexpr bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace base
