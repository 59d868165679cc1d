#pragma once
#include <string>

namespace values {

// A real as a short engineering text: at most five characters of number and
// one prefix letter (f p n u m, none, K, M).
std::string FormatEng(double x);
// The same into text, whose buffer a caller that formats many values reuses.
void FormatEng(double x, std::string& text);

// Fixed-point text of value with the given decimals, exact halves rounded away
// from zero (printf rounds them to even).
std::string FixedHalfAway(double value, int decimals);

}  // namespace values
