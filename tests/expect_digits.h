#pragma once
// Figures against values worked apart from the program in exact rational
// arithmetic, given to 20 digits as long double literals.
#include <gtest/gtest.h>

#include <cmath>

namespace testutil {

// Within a few units of the 15th digit of want, or of the last place of a
// subnormal double, which holds fewer digits.
inline void ExpectDigits(double got, long double want, const char* what) {
  const long double allowed = std::fmax(4e-15L * std::fabs(want), 5e-324L);
  EXPECT_LE(std::fabs(static_cast<long double>(got) - want), allowed)
      << what << ": " << got << " against " << static_cast<double>(want);
}

// Within a share relative of want, for figures worked to fewer digits.
inline void ExpectWithin(double got, long double want, long double relative, const char* what) {
  EXPECT_LE(std::fabs(static_cast<long double>(got) - want), std::fabs(want) * relative)
      << what << ": " << got << " against " << static_cast<double>(want);
}

}  // namespace testutil
