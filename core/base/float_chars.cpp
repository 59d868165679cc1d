#include "core/base/float_chars.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace base {

namespace clib {

// Only where the numeric locale is "C" is printf's point a point: the web
// build's C library (musl) has no other, and the native build never takes
// this way but in tests, which keep the "C" locale.
std::to_chars_result ToCharsFixed(char* first, char* last, double value, int decimals) {
  const std::ptrdiff_t room = last - first;
  char buf[400];  // the largest double has 309 integer digits
  const int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  if (n < 0 || n >= static_cast<int>(sizeof buf) || n > room)
    return {last, std::errc::value_too_large};
  for (int i = 0; i < n; ++i) first[i] = buf[i];
  return {first + n, std::errc()};
}

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  // from_chars takes no blanks and no "+" before the number, strtod does.
  if (first == last || *first == ' ' || *first == '+' || static_cast<unsigned char>(*first) < 32)
    return {first, std::errc::invalid_argument};
  const std::string text(first, last);
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
  value = v;
  return {stop, std::errc()};
}

}  // namespace clib

#ifdef __EMSCRIPTEN__
std::to_chars_result ToCharsFixed(char* first, char* last, double value, int decimals) {
  return clib::ToCharsFixed(first, last, value, decimals);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return clib::FromChars(first, last, value);
}
#else
std::to_chars_result ToCharsFixed(char* first, char* last, double value, int decimals) {
  return std::to_chars(first, last, value, std::chars_format::fixed, decimals);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}
#endif

}  // namespace base
