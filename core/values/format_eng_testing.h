#pragma once
// What the engineering texts' tests reach beyond the public functions.
#include <string>

namespace values::testing {

// Fixed-point text of value with the given decimals, exact halves rounded away
// from zero (printf rounds them to even), as FormatEng writes its digits.
std::string FixedHalfAway(double value, int decimals);

}  // namespace values::testing
