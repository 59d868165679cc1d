#pragma once
// Doubles to and from text without the locale: std::to_chars and
// std::from_chars where the C++ library has them for doubles, and the C
// library's printf and strtod (exact, and with a point in every locale there)
// where it has not, as in the web build's libc++. The same text either way.
#include <charconv>

namespace base {

// As std::to_chars(first, last, value, std::chars_format::fixed, decimals).
std::to_chars_result ToCharsFixed(char* first, char* last, double value, int decimals);
// As std::from_chars(first, last, value) in the general format.
std::from_chars_result FromChars(const char* first, const char* last, double& value);

// The C library's way, built everywhere so that it is tested beside the other.
namespace clib {
std::to_chars_result ToCharsFixed(char* first, char* last, double value, int decimals);
std::from_chars_result FromChars(const char* first, const char* last, double& value);
}  // namespace clib

}  // namespace base
