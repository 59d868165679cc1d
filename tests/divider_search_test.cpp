/*
 * Checks the divider searches against a slow reference built here. BruteForce tries each R1 and R3
 * of a value set, keeps the pairs inside the window, sorts them with BetterPair and cuts the list
 * to the wanted length; ExpectSame then compares the two lists place by place. The lambdas in the
 * two E24 tests turn a pair into its figures and errors, so the reference rests on the Analyse
 * functions and BetterPair rather than on the search itself. The last tests cover an empty result
 * and refused command lines.
 */
#include "core/networks/divider_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/networks/achieved.h"
#include "core/values/resistor_combinations.h"
#include "tests/calc_run.h"

namespace worksheets {
namespace {

// Every pair of the set, the window checked on each, sorted by the rule.
std::vector<DividerPair> BruteForce(const std::vector<double>& set, int top, double withinPct,
                                    const std::function<DividerPair(double, double)>& pairOf) {
  std::vector<DividerPair> all;
  for (double r1 : set)
    for (double r3 : set) {
      const DividerPair pair = pairOf(r1, r3);
      // The error is signed, so its size is compared, and a pair exactly on the edge of the window
      // is kept.
      if (std::fabs(pair.sizeErrorPct) <= withinPct) all.push_back(pair);
    }
  // std::sort promises no order for pairs that BetterPair ranks equal, so the place-by-place
  // comparison needs a rule that tells such pairs apart.
  std::sort(all.begin(), all.end(), BetterPair);
  // This only shortens the list: with fewer pairs than top, all of them stay.
  if (all.size() > static_cast<std::size_t>(top)) all.resize(static_cast<std::size_t>(top));
  return all;
}

// The sizes are asserted first because the loop indexes both lists by the length of found.
// EXPECT_EQ on doubles is exact, so the search has to reach the very same bits as the pairOf
// lambdas, not merely close values.
void ExpectSame(const std::vector<DividerPair>& found, const std::vector<DividerPair>& brute) {
  ASSERT_EQ(found.size(), brute.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(found[i].r1, brute[i].r1);
    EXPECT_EQ(found[i].r3, brute[i].r3);
    EXPECT_EQ(found[i].figure, brute[i].figure);
    EXPECT_EQ(found[i].sizeErrorPct, brute[i].sizeErrorPct);
  }
}

// E24 from 1 ohm to 10 Mohm: every decade, not only the one the formula lands in.
TEST(DividerSearchTest, ResistorDividerAgainstBruteForceOverE24) {
  const std::vector<double>& e24 = values::SeriesValues("E24");
  struct Case {
    double lossDb, rsOhms, withinPct;
    int top;
  };
  for (const Case c :
       {Case{3, 1000, 10, 5}, Case{6, 10000, 10, 5}, Case{20, 47, 2, 8}, Case{0.5, 2e5, 100, 50},
        Case{40.3, 1.5, 30, 3}, Case{12.7, 9e5, 0.5, 1}, Case{1, 1e6, 5, 50}}) {
    SCOPED_TRACE(std::to_string(c.lossDb) + " dB, Rs " + std::to_string(c.rsOhms));
    const auto pairOf = [&](double r1, double r3) {
      const ResistorDividerFigures f = AnalyseResistorDivider(r1, r3);
      // The window applies to the last field, the percentage by which the parallel resistance
      // misses its goal. For a goal of 1000 ohms, a pair giving 1100 has +10 and one giving 900
      // has -10, and a 10% window takes both.
      return DividerPair{
          r1, r3, f.LossDb, f.RsOhms, f.LossDb - c.lossDb, (f.RsOhms - c.rsOhms) / c.rsOhms * 100};
    };
    ExpectSame(SearchResistorDivider({c.lossDb, c.rsOhms}, c.withinPct, c.top, e24),
               BruteForce(e24, c.top, c.withinPct, pairOf));
  }
}

TEST(DividerSearchTest, VoltageDividerAgainstBruteForceOverE24) {
  const std::vector<double>& e24 = values::SeriesValues("E24");
  struct Case {
    VoltageDividerGoal goal;
    double withinPct;
    int top;
  };
  for (const Case c : {Case{{5, 0, 1.25, 0.1}, 10, 5}, Case{{12, 0, 3.3, 0.05}, 10, 5},
                       Case{{15, -15, 2.5, 1}, 2, 10}, Case{{3.3, 0, 0.8, 0.01}, 100, 50},
                       Case{{48, 0, 47.9, 100}, 20, 4}, Case{{1, 0, 0.001, 1000}, 50, 2}}) {
    SCOPED_TRACE(std::to_string(c.goal.vout) + " V");
    const auto pairOf = [&](double r1, double r3) {
      const VoltageDividerFigures f = AnalyseVoltageDivider(r1, r3, c.goal.vplus, c.goal.vminus);
      // Here the window limits the current, not a resistance: with a goal of 0.1 mA, a pair
      // drawing 0.11 mA is 10% off. The miss in output voltage is carried along but does not
      // exclude a pair in BruteForce.
      return DividerPair{r1,
                         r3,
                         f.VoutVolts,
                         f.CurrentMa,
                         f.VoutVolts - c.goal.vout,
                         (f.CurrentMa - c.goal.currentMa) / c.goal.currentMa * 100};
    };
    ExpectSame(SearchVoltageDivider(c.goal, c.withinPct, c.top, e24),
               BruteForce(e24, c.top, c.withinPct, pairOf));
  }
}

// A window no pair of the set reaches gives no pairs, not a wrong one.
TEST(DividerSearchTest, NoPairInTheWindow) {
  // The parallel values these two can form are 50, about 90.9 and 500 ohms; even 500 is 97.5%
  // below the goal of 20000.
  const std::vector<double> set = {100, 1000};
  EXPECT_TRUE(SearchResistorDivider({6, 20000}, 10, 5, set).empty());
}

TEST(DividerSearchTest, UsageErrors) {
  // The first two ask for a search on networks that refuse one, the next two give search options
  // without --search, and the rest step outside the ranges or types: 0, 100.5 and a word for
  // --within, 0, 51 and a fraction for --top.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"pi", "--search"},
                                             {"rcalc", "1k", "--search"},
                                             {"rdiv", "--within", "5"},
                                             {"vdiv", "--top", "3"},
                                             {"rdiv", "--search", "--within", "0"},
                                             {"rdiv", "--search", "--within", "100.5"},
                                             {"rdiv", "--search", "--within", "ten"},
                                             {"vdiv", "--search", "--top", "0"},
                                             {"vdiv", "--search", "--top", "51"},
                                             {"vdiv", "--search", "--top", "2.5"}}) {
    const testutil::CalcOutput run = testutil::RunCalc(args);
    EXPECT_EQ(run.status, 2) << args[0] << " " << args.back();
    EXPECT_FALSE(run.err.empty());
  }
}

}  // namespace
}  // namespace worksheets
