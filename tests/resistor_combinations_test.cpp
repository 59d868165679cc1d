#include "core/values/resistor_combinations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace values {
namespace {

using Form = CombinationForm;

double Par(double a, double b) {
  return 1 / (1 / a + 1 / b);
}

TEST(SeriesValuesTest, EveryDecadeFromOneOhmToTenMegohm) {
  struct Case {
    const char* name;
    std::size_t perDecade;
    std::vector<double> firstDecade;  // a few values of 1 to 10 ohm
  };
  const std::vector<Case> cases = {
      {"E12", 12, {1.0, 1.2, 1.5, 8.2}},
      {"E24", 24, {1.0, 1.1, 2.7, 9.1}},
      {"E48", 48, {1.0, 1.05, 1.10, 1.15, 1.21, 4.64, 9.53}},
      {"E96", 96, {1.0, 1.02, 4.75, 9.76}},
      {"E192", 192, {1.0, 1.01, 9.20, 9.88}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<double>& v = SeriesValues(c.name);
    ASSERT_EQ(v.size(), 7 * c.perDecade + 1);
    EXPECT_EQ(v.front(), 1.0);
    EXPECT_EQ(v.back(), 1e7);
    EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
    EXPECT_EQ(std::adjacent_find(v.begin(), v.end()), v.end());
    for (double x : c.firstDecade) EXPECT_NE(std::find(v.begin(), v.end(), x), v.end()) << x;
    // Each decade is the first one scaled.
    const double top = c.firstDecade.back() * 1e6;
    EXPECT_NEAR(*std::lower_bound(v.begin(), v.end(), top * (1 - 1e-12)), top, top * 1e-12);
  }
  EXPECT_TRUE(SeriesValues("E6").empty());
}

bool InSeries(const std::vector<double>& series, double x) {
  return std::binary_search(series.begin(), series.end(), x);
}

// Every combination of a form by brute force: the distance of the best one.
double BruteBestDistance(Form form, double asked, const std::vector<double>& v) {
  double best = INFINITY;
  auto offer = [&](double ohms) { best = std::min(best, std::fabs(ohms - asked)); };
  const std::size_t n = v.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (form == Form::Single) offer(v[i]);
    for (std::size_t j = i; j < n && FormValueCount(form) >= 2; ++j) {
      if (form == Form::Series) offer(v[i] + v[j]);
      if (form == Form::Parallel) offer(Par(v[i], v[j]));
      if (FormValueCount(form) < 3) continue;
      for (std::size_t k = form == Form::Series3 || form == Form::Parallel3 ? j : 0; k < n; ++k) {
        if (form == Form::Series3) offer(v[i] + v[j] + v[k]);
        if (form == Form::Parallel3) offer(Par(Par(v[i], v[j]), v[k]));
        if (form == Form::SeriesParallel) offer(Par(v[i] + v[j], v[k]));
        if (form == Form::ParallelSeries) offer(v[k] + Par(v[i], v[j]));
      }
    }
  }
  return best;
}

void ExpectTrueBest(double asked, const std::string& seriesName, int upToValues) {
  SCOPED_TRACE(seriesName + " for " + std::to_string(asked));
  const std::vector<double>& v = SeriesValues(seriesName);
  for (int f = 0; f < CombinationFormCount; ++f) {
    const Form form = static_cast<Form>(f);
    if (FormValueCount(form) > upToValues) continue;
    const Combination c = BestOfForm(form, asked, v);
    SCOPED_TRACE(std::string(FormName(c.form)));
    EXPECT_EQ(c.form, form);
    ASSERT_EQ(c.count, FormValueCount(c.form));
    for (int k = 0; k < c.count; ++k) EXPECT_TRUE(InSeries(v, c.values[k])) << c.values[k];
    EXPECT_DOUBLE_EQ(c.ohms, CombinedOhms(c.form, c.values));
    EXPECT_NEAR(c.errorPct, (c.ohms - asked) / asked * 100, 1e-9);
    // Up to the rounding of the arithmetic, which adds up differently here.
    EXPECT_LE(std::fabs(c.ohms - asked), BruteBestDistance(c.form, asked, v) + asked * 1e-12);
  }
}

// Pairs over E192, where the search prunes most; a spread of targets with
// awkward ones: between values, at the ends of the range, beside a decade.
TEST(BestCombinationsTest, NothingBeatsTheReportedPairOverE192) {
  for (double asked : {1.0, 1.3, 47.3, 333.3, 1234.5, 99999.0, 5.55e6, 9.999e6})
    ExpectTrueBest(asked, "E192", 2);
}

TEST(BestCombinationsTest, NothingBeatsTheReportedTripleOverE12AndE24) {
  for (double asked : {1.0, 2.5, 137.0, 4321.0, 86600.0, 9.9e6}) ExpectTrueBest(asked, "E12", 3);
  for (double asked : {3.3, 7777.0, 2.4e6}) ExpectTrueBest(asked, "E24", 3);
}

TEST(BestCombinationsTest, EveryFormInOrder) {
  const std::vector<Combination> best = BestCombinations(4321, SeriesValues("E12"));
  ASSERT_EQ(best.size(), static_cast<std::size_t>(CombinationFormCount));
  for (int f = 0; f < CombinationFormCount; ++f)
    EXPECT_EQ(best[static_cast<std::size_t>(f)].form, static_cast<Form>(f));
  EXPECT_TRUE(BestCombinations(0, SeriesValues("E12")).empty());
  EXPECT_TRUE(BestCombinations(100, SeriesValues("E7")).empty());
}

TEST(BestCombinationsTest, WorkedExamples) {
  const std::vector<double>& e12 = SeriesValues("E12");
  const std::vector<Combination> best = BestCombinations(1500, e12);
  // A value of the series is its own best single.
  EXPECT_EQ(best[0].values[0], 1500);
  EXPECT_EQ(best[0].errorPct, 0);
  // In series the smallest first value that makes 1500 exactly: 680 + 820.
  EXPECT_EQ(best[1].ohms, 1500);
  EXPECT_EQ(best[1].values[0], 680);
  EXPECT_EQ(best[1].values[1], 820);
  // 750 is 1.5k || 1.5k and 1k || 3k: the smaller values win.
  const std::vector<Combination> e24 = BestCombinations(750, SeriesValues("E24"));
  EXPECT_EQ(e24[0].values[0], 750);
  EXPECT_EQ(e24[2].ohms, 750);
  EXPECT_EQ(e24[2].values[0], 1000);
  EXPECT_EQ(e24[2].values[1], 3000);
}

TEST(BestCombinationsTest, TiesGoToTheValueBelowThenToSmallerValues) {
  struct Case {
    Combination a, b;
    double asked;
    bool aBetter;
  };
  auto make = [](Form form, std::array<double, 3> values) {
    Combination c;
    c.form = form;
    c.values = values;
    c.count = FormValueCount(form);
    c.ohms = CombinedOhms(form, values);
    return c;
  };
  const std::vector<Case> cases = {
      // 10 below and 10 above 110: the one below wins.
      {make(Form::Single, {100}), make(Form::Single, {120}), 110, true},
      {make(Form::Single, {120}), make(Form::Single, {100}), 110, false},
      // The same sum: the smaller first value.
      {make(Form::Series, {10, 90}), make(Form::Series, {20, 80}), 100, true},
      {make(Form::Series, {20, 80}), make(Form::Series, {10, 90}), 100, false},
      // Nearer wins whatever the values.
      {make(Form::Series, {50, 51}), make(Form::Series, {1, 99}), 101.2, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BetterCombination(c.a, c.b, c.asked), c.aBetter)
        << c.a.values[0] << " against " << c.b.values[0];
  // 110 over E12 lies halfway between 100 and 120.
  EXPECT_EQ(BestCombinations(110, SeriesValues("E12"))[0].values[0], 100);
}

// A combination that makes the asked value exactly states it, with no error,
// though the arithmetic of 1.2 + 2.4 or 4320 || 43200 || 43200 comes out an
// ulp off.
TEST(BestCombinationsTest, AnExactCombinationHasNoError) {
  struct Case {
    Form form;
    double asked;
    const char* series;
    std::array<double, 3> values;
  };
  const std::vector<Case> cases = {
      {Form::Series, 3.6, "E24", {1.2, 2.4}},
      {Form::Parallel, 1.5, "E24", {1.6, 24}},
      {Form::Series3, 3.6, "E12", {1.2, 1.2, 1.2}},
      {Form::Parallel3, 3600, "E96", {4320, 43200, 43200}},
      {Form::SeriesParallel, 1.5, "E12", {2.2, 6.8, 1.8}},
      {Form::ParallelSeries, 4.7, "E12", {2.7, 2.2, 22}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(FormName(c.form)) + " for " + std::to_string(c.asked));
    const Combination best = BestOfForm(c.form, c.asked, SeriesValues(c.series));
    EXPECT_EQ(best.values, c.values);
    EXPECT_EQ(best.ohms, c.asked);
    EXPECT_EQ(best.errorPct, 0);
  }
}

}  // namespace
}  // namespace values

namespace values {
namespace {

// The whole rule, ties included, against every combination in the form's
// own order of values (ascending where the form is symmetric in them): the
// search must give the same values, not only as near a value. Over E12 from
// 1 ohm to 1 kilohm and over a stock-like list, for values that many
// combinations hit exactly and values between.
TEST(BestCombinationsTest, TheSameCombinationAsEveryCombinationGives) {
  std::vector<double> upToOneKilohm;
  for (double v : SeriesValues("E12"))
    if (v <= 1000) upToOneKilohm.push_back(v);
  const std::vector<double> e12 = upToOneKilohm;
  const std::vector<double> stock = {1, 2.2, 4.7, 10, 15, 22, 33, 47, 68, 100, 150, 330, 470};
  for (const std::vector<double>* set : {&e12, &stock})
    for (double asked :
         {1.0, 1.5, 2.2, 3.3, 7.5, 47.5, 100.0, 150.0, 220.0, 333.0, 999.0, 1234.5}) {
      for (int f = 0; f < CombinationFormCount; ++f) {
        const Form form = static_cast<Form>(f);
        SCOPED_TRACE(std::string(FormName(form)) + " for " + std::to_string(asked));
        const std::size_t n = set->size();
        const auto& v = *set;
        Combination best;
        bool found = false;
        const auto offer = [&](double a, double b, double c) {
          Combination k;
          k.form = form;
          k.count = FormValueCount(form);
          k.values = {a, b, c};
          k.ohms = CombinedOhms(form, k.values);
          if (!found || BetterCombination(k, best, asked)) best = k;
          found = true;
        };
        const bool symmetric = form == Form::Series3 || form == Form::Parallel3;
        for (std::size_t i = 0; i < n; ++i) {
          if (FormValueCount(form) == 1) {
            offer(v[i], 0, 0);
            continue;
          }
          for (std::size_t j = form == Form::ParallelSeries ? 0 : i; j < n; ++j) {
            if (FormValueCount(form) == 2) {
              offer(v[i], v[j], 0);
              continue;
            }
            // ParallelSeries: a is v[i] unordered, b <= c; the others a <= b.
            for (std::size_t k = symmetric ? j : 0; k < n; ++k) {
              if (form == Form::ParallelSeries) {
                if (j <= k) offer(v[i], v[j], v[k]);
              } else {
                offer(v[i], v[j], v[k]);
              }
            }
          }
        }
        const Combination c = BestOfForm(form, asked, v);
        EXPECT_EQ(c.count, best.count);
        for (int k = 0; k < c.count; ++k)
          EXPECT_EQ(c.values[static_cast<std::size_t>(k)], best.values[static_cast<std::size_t>(k)])
              << k;
      }
    }
}

}  // namespace
}  // namespace values
