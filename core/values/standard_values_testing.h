#pragma once
// What the standard values' tests reach beyond the public functions.
#include "core/values/standard_values.h"

namespace values::testing {

// The nearest value of the series index (0 E192, 1 E96, 2 E24, 3 E12) to a
// mantissa of 100 to 999, as StandardValues rounds to it; 1000 is returned as
// 1000, the carry into the next decade. Exact ties go to the lower value.
int NearestStandard(int mantissa, int series);

}  // namespace values::testing
