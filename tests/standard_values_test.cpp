/*
 * Checks rounding of resistance texts to the nearest values of four preferred-number series. The
 * reference series are built or typed out here; the two lookup tables are compared with them
 * first, then NearestStandard is checked against a plain search over the same references. The
 * remaining tests pass whole texts through StandardValues, covering the text produced for each
 * series, the parsed mantissa and exponent, carries into the next decade, and refused input.
 * Mantissas run from 100 to 999, with 1000 standing for a carry.
 */
#include "core/values/standard_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/values/standard_values_testing.h"

namespace {

// The published series, built here from the geometric rule and the published exceptions so
// that the tables are checked against something other than themselves.
std::vector<int> PublishedE192() {
  std::vector<int> series;
  for (int i = 0; i < 192; ++i) {
    series.push_back(static_cast<int>(std::lround(100 * std::pow(10.0, i / 192.0))));
  }
  // Confirms that the rule really gives 919 here, so the replacement below is a true exception and
  // not a slip in the index.
  EXPECT_EQ(series[185], 919);
  series[185] = 920;
  return series;
}

// The rule is applied to two digits and then scaled by ten, so that entries share the three-digit
// mantissa form of the finer series: index 1 gives 11.007, rounds to 11 and is stored as 110.
std::vector<int> PublishedE24() {
  std::vector<int> series;
  for (int i = 0; i < 24; ++i) {
    series.push_back(10 * static_cast<int>(std::lround(10 * std::pow(10.0, i / 24.0))));
  }
  // Pairs of index and published value. The rule misses each by one step of ten: index 10 computes
  // to 260 where 270 is published, and index 22 to 830 where 820 is published.
  const std::vector<std::pair<int, int>> exceptions = {{10, 270}, {11, 300}, {12, 330}, {13, 360},
                                                       {14, 390}, {15, 430}, {16, 470}, {22, 820}};
  for (const auto& [index, published] : exceptions) {
    // Fails if the rule already yields the published value, which would mean a wrong index or a
    // needless exception.
    EXPECT_NE(series[index], published) << "index " << index;
    series[index] = published;
  }
  return series;
}

// Typed out rather than computed, so the check of every second table entry does not rest on the
// geometric rule. The 919/920 exception has an odd index in the finer series and so never shows up
// here.
const std::vector<int> kPublishedE96 = {
    100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137, 140, 143,
    147, 150, 154, 158, 162, 165, 169, 174, 178, 182, 187, 191, 196, 200, 205, 210,
    215, 221, 226, 232, 237, 243, 249, 255, 261, 267, 274, 280, 287, 294, 301, 309,
    316, 324, 332, 340, 348, 357, 365, 374, 383, 392, 402, 412, 422, 432, 442, 453,
    464, 475, 487, 499, 511, 523, 536, 549, 562, 576, 590, 604, 619, 634, 649, 665,
    681, 698, 715, 732, 750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976};

const std::vector<int> kPublishedE12 = {100, 120, 150, 180, 220, 270, 330, 390, 470, 560, 680, 820};

// Collects table entries from index 1 up to but not including the last, which holds the closing
// 1000 and is checked on its own. With a step of 2 it takes indexes 1, 3, 5 and so on, which is
// how one table serves two series.
template <std::size_t N>
std::vector<int> Entries(const std::array<std::int16_t, N>& table, int step) {
  std::vector<int> series;
  for (std::size_t i = 1; i + 1 < N; i += static_cast<std::size_t>(step))
    series.push_back(table[i]);
  return series;
}

TEST(StandardTablesTest, FineTableIsE192) {
  EXPECT_EQ(Entries(values::FineTable, 1), PublishedE192());
  EXPECT_EQ(values::FineTable[193], 1000);
}

TEST(StandardTablesTest, CoarseTableIsE24) {
  EXPECT_EQ(Entries(values::CoarseTable, 1), PublishedE24());
  EXPECT_EQ(values::CoarseTable[25], 1000);
}

// Starting at index 1 matters: the odd indexes hold 100, 120, 150 and so on, while the even ones
// hold the values found only in the denser series.
TEST(StandardTablesTest, EverySecondEntryIsE96AndE12) {
  EXPECT_EQ(Entries(values::FineTable, 2), kPublishedE96);
  EXPECT_EQ(Entries(values::CoarseTable, 2), kPublishedE12);
}

// The series indexes of StdValueSet.
constexpr int E192 = 0, E96 = 1, E24 = 2, E12 = 3;

struct Series {
  const char* name;
  // Passed to NearestStandard as its second argument, so it must be one of the index constants
  // above.
  int series;
  std::vector<int> values;  // without the closing 1000
};

std::vector<Series> AllSeries() {
  return {{"E192", E192, PublishedE192()},
          {"E96", E96, kPublishedE96},
          {"E24", E24, PublishedE24()},
          {"E12", E12, kPublishedE12}};
}

TEST(NearestStandardTest, MatchesBruteForceNearestWithTiesToLower) {
  for (const Series& series : AllSeries()) {
    std::vector<int> candidates = series.values;
    // Without the closing 1000 the search would send 999 in E12 down to 820 instead of up to the
    // next decade.
    candidates.push_back(1000);
    for (int m = 100; m <= 999; ++m) {
      int best = candidates[0];
      for (int v : candidates) {
        // The strict comparison, over candidates in ascending order, keeps the lower value on a
        // tie: for 110 in E12, 120 is as near as 100 and does not replace it.
        if (std::abs(v - m) < std::abs(best - m)) best = v;
      }
      SCOPED_TRACE(testing::Message() << series.name << " mantissa " << m);
      // A fatal assertion, so one broken rule reports its first mantissa and not hundreds of them.
      ASSERT_EQ(values::testing::NearestStandard(m, series.series), best);
    }
  }
}

struct NearestCase {
  int mantissa;
  int series;
  int expected;
};

// Each mantissa lies exactly midway between two neighbours, for example 955 is 45 from both 910
// and 1000.
TEST(NearestStandardTest, ExactTiesGoToLowerValue) {
  const std::vector<NearestCase> cases = {
      {110, E12, 100},   // 100 and 120
      {105, E24, 100},   // 100 and 110
      {330, E192, 328},  // 328 and 332
      {988, E96, 976},   // 976 and the closing 1000
      {994, E192, 988},  // 988 and the closing 1000
      {955, E24, 910},   // 910 and the closing 1000
      {910, E12, 820},   // 820 and the closing 1000
  };
  for (const NearestCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mantissa << " series " << c.series);
    EXPECT_EQ(values::testing::NearestStandard(c.mantissa, c.series), c.expected);
  }
}

// The exhaustive search stops at 999, so the value that rounding up can produce is covered here.
TEST(NearestStandardTest, MantissaOf1000IsACarryInEverySeries) {
  for (const Series& series : AllSeries()) {
    SCOPED_TRACE(series.name);
    EXPECT_EQ(values::testing::NearestStandard(1000, series.series), 1000);
  }
}

// One input text and the exact text expected for each series.
struct StdCase {
  const char* input;
  const char* e192;
  const char* e96;
  const char* e24;
  const char* e12;
};

// A refused input ends this helper at once, skipping the rest of its list, though the calling test
// carries on. The set is declared anew for each case, so results of an earlier input cannot
// satisfy a later one.
void ExpectValues(const std::vector<StdCase>& cases) {
  for (const StdCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "input \"" << c.input << "\"");
    values::StdValueSet set;
    ASSERT_TRUE(values::StandardValues(c.input, set).has_value());
    EXPECT_EQ(set.e192, c.e192);
    EXPECT_EQ(set.e96, c.e96);
    EXPECT_EQ(set.e24, c.e24);
    EXPECT_EQ(set.e12, c.e12);
  }
}

// Each series is rounded from the parsed mantissa, not from another series' result: 5.0M gives
// 5.1M in E24 but 4.7M in E12. E192 and E96 show three significant digits; E24 and E12 show two,
// except from 100 to 999 of a unit, where all show three. Either case of k or m is accepted, and m
// means mega.
TEST(StandardValuesTest, ReadsTypedAndFormattedTexts) {
  ExpectValues({
      {"4700", "4.70k", "4.75k", "4.7k", "4.7k"},  {"4.7k", "4.70k", "4.75k", "4.7k", "4.7k"},
      {"4.70K", "4.70k", "4.75k", "4.7k", "4.7k"}, {"1k", "1.00k", "1.00k", "1.0k", "1.0k"},
      {"1000.", "1.00k", "1.00k", "1.0k", "1.0k"}, {"1000.K", "1.00M", "1.00M", "1.0M", "1.0M"},
      {"10", "10.0", "10.0", "10", "10"},          {"1", "1.00", "1.00", "1.0", "1.0"},
      {"100", "100", "100", "100", "100"},         {"150.0", "150", "150", "150", "150"},
      {"1.5M", "1.50M", "1.50M", "1.5M", "1.5M"},  {"1.5m", "1.50M", "1.50M", "1.5M", "1.5M"},
      {"470.", "470", "475", "470", "470"},        {"2.2", "2.21", "2.21", "2.2", "2.2"},
      {"3.3M", "3.28M", "3.32M", "3.3M", "3.3M"},  {"110", "110", "110", "110", "100"},
      {"1.05k", "1.05k", "1.05k", "1.0k", "1.0k"}, {"330", "328", "332", "330", "330"},
      {"9.88", "9.88", "9.76", "10", "10"},        {"999", "1.00k", "1.00k", "1.0k", "1.0k"},
      {"995", "1.00k", "1.00k", "1.0k", "1.0k"},   {"9.9", "9.88", "10.0", "10", "10"},
      {"5.0M", "4.99M", "4.99M", "5.1M", "4.7M"},  {"1006", "1.01k", "1.00k", "1.0k", "1.0k"},
      {"1005", "1.00k", "1.00k", "1.0k", "1.0k"},  {"10056", "10.1k", "10.0k", "10k", "10k"},
      {"100.56", "101", "100", "100", "100"},      {"0.047k", "47.0", "47.5", "47", "47"},
      {"04700", "4.70k", "4.75k", "4.7k", "4.7k"}, {"12.3.4", "12.3", "12.4", "12", "12"},
      {"10.00K", "10.0k", "10.0k", "10k", "10k"},  {"150.0K", "150k", "150k", "150k", "150k"},
  });
}

// The same digits in seven decades show where the point and the unit letter change.
TEST(StandardValuesTest, EveryDecadeFormat) {
  ExpectValues({
      {"4.7", "4.70", "4.75", "4.7", "4.7"},
      {"47", "47.0", "47.5", "47", "47"},
      {"470", "470", "475", "470", "470"},
      {"4.7k", "4.70k", "4.75k", "4.7k", "4.7k"},
      {"47k", "47.0k", "47.5k", "47k", "47k"},
      {"470k", "470k", "475k", "470k", "470k"},
      {"4.7M", "4.70M", "4.75M", "4.7M", "4.7M"},
  });
}

// Some carries only move the point, as 9.99 to 10.0, while others also change the unit, as 999 to
// 1.00k. A result may reach 10.0M even though 10M is refused as input.
TEST(StandardValuesTest, CarryIntoEveryNextDecade) {
  ExpectValues({
      {"9.99", "10.0", "10.0", "10", "10"},
      {"99.9", "100", "100", "100", "100"},
      {"999", "1.00k", "1.00k", "1.0k", "1.0k"},
      {"9.99k", "10.0k", "10.0k", "10k", "10k"},
      {"99.9k", "100k", "100k", "100k", "100k"},
      {"999k", "1.00M", "1.00M", "1.0M", "1.0M"},
      {"9.99M", "10.0M", "10.0M", "10M", "10M"},
  });
}

// Three kept digits of 999 that round up give a mantissa of 1000, a carry in all four series.
TEST(StandardValuesTest, MantissaRoundedUpTo1000) {
  ExpectValues({
      {"999.9", "1.00k", "1.00k", "1.0k", "1.0k"},
      {"9996", "10.0k", "10.0k", "10k", "10k"},
      {"999.9K", "1.00M", "1.00M", "1.0M", "1.0M"},
      {"9.996M", "10.0M", "10.0M", "10M", "10M"},
  });
  values::StdValueSet set;
  const std::optional<values::ParsedValue> parsed = values::StandardValues("999.9", set);
  ASSERT_TRUE(parsed.has_value());
  // The parsed mantissa stays at 1000 with exponent 0; it is not normalised to 100 with exponent
  // 1.
  EXPECT_EQ(parsed->mantissa, 1000);
  EXPECT_EQ(parsed->exponent, 0);
}

// From about 9.11 megohm up, each series in turn reaches 10 megohm: E12 from a mantissa of
// 911, E24 from 956, E96 from 989, E192 from 995.
TEST(StandardValuesTest, CarryToTenMegohm) {
  // Inputs come in pairs around each turning point. For E96, 988 is midway between 976 and 1000
  // and goes down, while 989 is 13 from one and 11 from the other and goes up.
  ExpectValues({
      {"9.1M", "9.09M", "9.09M", "9.1M", "8.2M"},
      {"9.11M", "9.09M", "9.09M", "9.1M", "10M"},
      {"9.55M", "9.53M", "9.53M", "9.1M", "10M"},
      {"9.56M", "9.53M", "9.53M", "10M", "10M"},
      {"9.88M", "9.88M", "9.76M", "10M", "10M"},
      {"9.89M", "9.88M", "10.0M", "10M", "10M"},
      {"9.94M", "9.88M", "10.0M", "10M", "10M"},
      {"9.95M", "10.0M", "10.0M", "10M", "10M"},
  });
}

// The value in ohms is mantissa times ten to the exponent: 9.99M is 999 with exponent 4, and 1 is
// 100 with exponent -2.
struct ParsedCase {
  const char* input;
  int mantissa;
  int exponent;
};

// Leading zeros do not count as kept digits, so 0.047k keeps 470 with exponent -1. A second point
// is tolerated once three significant digits have been read, as in 12.3.4.
TEST(StandardValuesTest, ParsedValue) {
  const std::vector<ParsedCase> cases = {
      {"4.7055k", 470, 1},  // a fourth digit of 5 rounds up only with a fifth above 5
      {"4.706k", 471, 1},   //
      {"4.7056k", 471, 1},  //
      {"1005", 100, 1},     //
      {"1006", 101, 1},     //
      {"4.75k", 475, 1},    //
      {"0.047k", 470, -1},  //
      {".047k", 470, -1},   //
      {"12.3.4", 123, -1},  //
      {"12.36.", 124, -1},  // the final point is dropped as a suffix first
      {"1", 100, -2},       //
      {"9.99M", 999, 4},    //
  };
  for (const ParsedCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "input \"" << c.input << "\"");
    values::StdValueSet set;
    const std::optional<values::ParsedValue> parsed = values::StandardValues(c.input, set);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->mantissa, c.mantissa);
    EXPECT_EQ(parsed->exponent, c.exponent);
  }
}

TEST(StandardValuesTest, RejectedTextsLeaveAllFourEmpty) {
  const std::vector<const char*> rejected = {
      "4k7",       // a letter inside the number
      "4.7.5",     // a second point among the first three significant characters
      "0.5",       // below 1 ohm
      "0.999",     //
      "10M",       // 10 megohm
      "10000k",    //
      "12345678",  // eight characters
      "470x0",     //
      "",          //
      "0",         //
      "000.0k",    //
      ".",         //
      "k",         //
      " 47",       // blanks are not accepted
      "47 ",       //
      "-47",       //
      "4.7kk",     //
      "4.7e3",     //
  };
  for (const char* input : rejected) {
    SCOPED_TRACE(testing::Message() << "input \"" << input << "\"");
    // Filled beforehand so that the checks below prove a refusal clears all four texts rather than
    // leaving them untouched.
    values::StdValueSet set{"x", "x", "x", "x"};
    EXPECT_FALSE(values::StandardValues(input, set).has_value());
    EXPECT_EQ(set.e192, "");
    EXPECT_EQ(set.e96, "");
    EXPECT_EQ(set.e24, "");
    EXPECT_EQ(set.e12, "");
  }
}

}  // namespace
