#pragma once
#include <string>

namespace values {

// A real as a short engineering text: at most five characters of number and
// one prefix letter (f p n u m, none, K, M).
std::string FormatEng(double x);
// The same into text, whose buffer a caller that formats many values reuses.
void FormatEng(double x, std::string& text);

}  // namespace values
