#include "core/values/format_eng.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/base/text.h"
#include "core/values/format_eng_testing.h"

namespace {

struct EngCase {
  double input;
  const char* expected;
};

void ExpectFormats(const std::vector<EngCase>& cases) {
  for (const EngCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "input " << c.input);
    EXPECT_EQ(values::FormatEng(c.input), c.expected);
  }
}

TEST(FormatEngTest, UnitsBand) {
  ExpectFormats({{0, "0.00"},
                 {0.5, "0.50"},
                 {1, "1.00"},
                 {8.2, "8.20"},
                 {99.99, "99.99"},
                 {99.996, "100.0"},
                 {150, "150.0"},
                 {150.47, "150.4"},
                 {999.96, "999.9"},
                 {1000, "1000."}});
}

TEST(FormatEngTest, KiloBand) {
  ExpectFormats({{1001, "1.00K"},
                 {4700, "4.70K"},
                 {9999.6, "10.00K"},
                 {15000, "15.00K"},
                 {150000, "150.0K"},
                 {999999, "1000.K"},
                 {1000000, "1000.K"}});
}

// The mega band alone switches to one decimal above a scaled value of 10, and never grows
// past five characters of number.
TEST(FormatEngTest, MegaBand) {
  ExpectFormats({{1000000.1, "1.00M"},
                 {2200000, "2.20M"},
                 {9990000, "9.99M"},
                 {10000000, "10.00M"},
                 {10001000, "10.0M"},
                 {15000000, "15.0M"},
                 {150000000, "150.0M"},
                 {1.5e9, "1500.M"},
                 {1.5e10, "15000M"},
                 {1.5e11, "15000M"}});
}

TEST(FormatEngTest, SmallBands) {
  ExpectFormats({{0.1, "0.10"},
                 {0.0999, "99.90m"},
                 {0.01, "10.00m"},
                 {0.0015, "1.50m"},
                 {0.001, "1.00m"},
                 {0.000999, "999.0u"},
                 {1e-6, "1.00u"},
                 {9.99e-7, "999.0n"},
                 {4.7e-9, "4.70n"},
                 {8.674e-9, "8.67n"},
                 {1.26e-10, "126.0p"},
                 {1e-15, "1.00f"}});
}

// An exact power of ten stays in the band on the zero side of each edge; log10 would move every
// one of these up a band.
TEST(FormatEngTest, PowersOfTenAtBandEdges) {
  ExpectFormats({{1000, "1000."},
                 {1e6, "1000.K"},
                 {0.1, "0.10"},
                 {0.001, "1.00m"},
                 {1e-6, "1.00u"},
                 {1e-9, "1.00n"},
                 {1e-12, "1.00p"},
                 {1e-15, "1.00f"}});
  // A few parts in 10^9 either side of an edge: the decade from comparisons,
  // as the logarithms give it.
  ExpectFormats({{1000.000002, "1.00K"},
                 {999.999998, "1000."},
                 {1000000.002, "1.00M"},
                 {999999.998, "1000.K"},
                 {0.1000000002, "0.10"},
                 {0.0999999998, "100.0m"},
                 {0.000999999998, "1000.u"}});
}

TEST(FormatEngTest, BelowFemtoStaysInFemto) {
  ExpectFormats({{5e-16, "0.50f"}, {1e-20, "0.00f"}});
}

TEST(FormatEngTest, HalvesRoundAwayFromZero) {
  ExpectFormats({{0.125, "0.13"}, {0.375, "0.38"}, {-0.125, "-0.13"}});
}

TEST(FormatEngTest, NegativeValuesUseUnitsBand) {
  ExpectFormats(
      {{-5, "-5.00"}, {-150, "-150."}, {-4700, "-4700"}, {-1000000, "-1000"}, {-0.0, "0.00"}});
}

TEST(FormatEngTest, NeverLongerThanSixCharacters) {
  for (int exponent = -30; exponent <= 30; ++exponent) {
    for (double mantissa : {1.0, 1.5, 2.2, 4.7, 9.99, 9.9999}) {
      for (double sign : {1.0, -1.0}) {
        double x = sign * mantissa * std::pow(10.0, exponent);
        SCOPED_TRACE(testing::Message() << "input " << x);
        EXPECT_LE(values::FormatEng(x).size(), 6u);
      }
    }
  }
}

struct FixedCase {
  double value;
  int decimals;
  const char* expected;
};

TEST(FixedHalfAwayTest, RoundsOnlyExactBinaryHalvesAway) {
  const std::vector<FixedCase> cases = {
      {0.125, 2, "0.13"},     // printf gives 0.12
      {-0.125, 2, "-0.13"},   //
      {0.375, 2, "0.38"},     // printf would agree; an even-rounding fix must not break it
      {2.675, 2, "2.67"},     // 2.67499999... in binary
      {1.005, 2, "1.00"},     // 1.00499999... in binary
      {0.5, 0, "1"},          //
      {2.5, 0, "3"},          //
      {-2.5, 0, "-3"},        //
      {0.0625, 3, "0.063"},   //
      {1.2345, 2, "1.23"},    //
      {150.47, 2, "150.47"},  //
      {2251799813685248.5, 0, "2251799813685249"},
      {1e20, 1, "100000000000000000000.0"},
  };
  for (const FixedCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "value " << c.value << " decimals " << c.decimals);
    EXPECT_EQ(values::testing::FixedHalfAway(c.value, c.decimals), c.expected);
  }
}

}  // namespace

// printf's own way to the same texts: the exact expansion read for a tie.
std::string PrintfHalfAway(double value, int decimals) {
  char text[512];
  std::snprintf(text, sizeof text, "%.*f", decimals + 30, value);
  const std::string exact = text;
  const std::size_t tie = exact.find('.') + 1 + static_cast<std::size_t>(decimals);
  const bool half = exact[tie] == '5' && exact.find_first_not_of('0', tie + 1) == std::string::npos;
  const double shown = half ? std::nextafter(value, value < 0 ? -1e308 : 1e308) : value;
  std::snprintf(text, sizeof text, "%.*f", decimals, shown);
  return text;
}

TEST(FixedHalfAwayTest, AgreesWithPrintfOverManyValues) {
  std::mt19937_64 random(7);
  std::uniform_int_distribution<int> eighths(-80000, 80000);
  std::uniform_real_distribution<double> any(-1e7, 1e7);
  int mismatches = 0;
  for (int i = 0; i < 40000; ++i) {
    // Exact binary fractions hold every tie; the others are what the arithmetic gives.
    const double value =
        i % 2 == 0 ? eighths(random) / 16.0 : any(random) * std::pow(10.0, i % 13 - 9);
    for (int decimals = 0; decimals <= 3; ++decimals) {
      if (values::testing::FixedHalfAway(value, decimals) != PrintfHalfAway(value, decimals) &&
          ++mismatches <= 10)
        ADD_FAILURE() << value << " at " << decimals << ": "
                      << values::testing::FixedHalfAway(value, decimals) << ", printf "
                      << PrintfHalfAway(value, decimals);
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// The worksheets' fixed-point texts (the minimum loss, the pad's loss) as
// printf's "%*.*f" wrote them, cut at 63 characters as its buffer did.
TEST(RealToTextTest, AsPrintfWroteIt) {
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> decades(-12, 320);
  std::uniform_int_distribution<int> width(0, 9), decimals(0, 4);
  int mismatches = 0;
  for (int i = 0; i < 20000; ++i) {
    double value = std::pow(10.0, decades(random));
    if (i % 3 == 0) value = -value;
    if (i % 7 == 0) value = std::round(value * 8) / 8;  // exact ties
    const int w = width(random), d = decimals(random);
    char expected[64];
    std::snprintf(expected, sizeof expected, "%*.*f", w, d, value);
    if (base::RealToText(value, w, d) != expected && ++mismatches <= 5)
      ADD_FAILURE() << value << " " << w << " " << d << ": " << base::RealToText(value, w, d);
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(base::RealToText(5.7194760, 3, 2), "5.72");
  EXPECT_EQ(base::RealToText(0.125, 6, 2), "  0.12");
}
