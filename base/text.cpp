/*
 * Formats reals and pads, trims, centres or cuts strings, each function returning a new string and
 * leaving its input alone. Widths and cuts count bytes, so a multi-byte character counts more than
 * once. The padding functions return text already as wide as asked for whole.
 */
#include "base/text.h"

#include <algorithm>
#include <cstdio>

#include "base/float_chars.h"

namespace base {

namespace {
bool IsBlankish(char c) {
  // Without the cast, bytes from 0x80 up are negative where char is signed, and would be trimmed
  // as blanks.
  return static_cast<unsigned char>(c) <= 32;
}
}  // namespace

// As printf's "%*.*f" into 64 characters, which cuts a longer text; to_chars
// writes the same digits without printf's cost.
std::string RealToText(double value, int width, int decimals) {
  constexpr std::size_t Room = 63;
  char buf[400];  // any double with up to 80 decimals
  const std::to_chars_result r =
      ToCharsFixed(buf, buf + sizeof buf, value, decimals < 0 ? 0 : decimals);
  // A failed conversion counts as empty text, so only the padding is returned.
  const std::size_t length = r.ec == std::errc() ? static_cast<std::size_t>(r.ptr - buf) : 0;
  std::string text;
  if (width > 0 && static_cast<std::size_t>(width) > length)
    text.append(std::min(static_cast<std::size_t>(width) - length, Room), ' ');
  // Padding uses up the room first: width 65 with "1.50" gives 61 blanks and then just "1.".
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
  // An odd blank goes to the right: 3 bytes in width 8 get 2 before and 3 after.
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
