#pragma once
// What the calculation's tests reach beyond the public functions.
#include <string>

namespace worksheets::testing {

// The standard value of toleranceClass for an engineering text; the text itself
// when it cannot be rounded.
std::string RoundToTolerance(const std::string& engText, int toleranceClass);

}  // namespace worksheets::testing
