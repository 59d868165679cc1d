// The bridged-T pad and the star splitter: exact designs give the asked loss
// and a perfect match; built ones against arithmetic done here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/networks/bridged_t.h"
#include "core/networks/network_table.h"
#include "core/networks/splitter.h"
#include "core/networks/worksheet.h"
#include "tests/expect_digits.h"

namespace worksheets {
namespace {

// The bridged-T pad's worst case as velmor-calc takes it, from its row.
PadSpread BridgedTWorstCase(const BridgedTValues& r, double z, double fraction) {
  const NetworkInfo& row = NetworkOf(NetworkKind::BridgedT);
  Worksheet w;
  w.Z = z;
  return row.analysis.worstCase(row, r, w, fraction).pad;
}

double Par(double a, double b) {
  return a * b / (a + b);
}

TEST(BridgedTTest, ExactValuesGiveTheAskedLossAndAPerfectMatch) {
  for (double z : {1.0, 50.0, 75.0, 600.0, 1000.0})
    for (double loss : {0.1, 3.0, 6.0, 20.0, 50.0}) {
      SCOPED_TRACE(std::to_string(z) + " ohm, " + std::to_string(loss) + " dB");
      const BridgedTValues r = DesignBridgedT(z, loss);
      const double k = std::pow(10.0, loss / 20);
      EXPECT_DOUBLE_EQ(r[0], z);
      EXPECT_DOUBLE_EQ(r[1], z);
      EXPECT_NEAR(r[2] * r[3], z * z, z * z * 1e-12);  // bridge times shunt is Z squared
      EXPECT_NEAR(r[2], z * (k - 1), z * k * 1e-12);
      const PadFigures f = AnalyseBridgedT(r, z);
      EXPECT_NEAR(f.LossDb, loss, 1e-9);
      EXPECT_NEAR(f.RinOhms, z, z * 1e-9);
      EXPECT_NEAR(f.RoutOhms, z, z * 1e-9);
      EXPECT_FALSE(f.ReturnLossInDb.has_value());
      EXPECT_FALSE(f.ReturnLossOutDb.has_value());
    }
}

// With the bridge open the network is a T pad; with a shorted shunt the input
// sees the first arm and, in parallel, the bridge and the load.
TEST(BridgedTTest, BuiltValuesAgainstSeriesAndParallelArithmetic) {
  const PadFigures open = AnalyseBridgedT({10, 20, 1e300, 100}, 50);
  EXPECT_NEAR(open.RinOhms, 10 + Par(100, 20 + 50), 1e-9);
  EXPECT_NEAR(open.RoutOhms, 20 + Par(100, 10 + 50), 1e-9);
  const double v2 = (Par(100, 70) / open.RinOhms) * 50 / 70;
  EXPECT_NEAR(open.LossDb, 10 * std::log10((1 / open.RinOhms) / (v2 * v2 / 50)), 1e-9);
  const PadFigures shorted = AnalyseBridgedT({51, 51, 21, 1e-12}, 50);
  EXPECT_NEAR(shorted.RinOhms, Par(51, 21 + Par(51, 50)), 1e-6);
}

// Built pads near 0.1 dB against exact rational arithmetic on the shown
// values. From the two node voltages, both near 1 V, the current into the
// input was a difference that kept the figures to about 13 digits, and the
// return losses to as few as 10.
TEST(BridgedTTest, BuiltValuesKeepTheirDigitsNearTheSmallestLoss) {
  struct Case {
    BridgedTValues r;
    double z;
    long double rin, loss, returnLoss;
  };
  const std::vector<Case> cases = {
      {{9.1, 9.1, 0.1048253912827126, 750},
       9.052705674199071,
       9.0483731548246927646L,
       0.10210605211294952162L,
       72.419278924296333817L},
      {{63.4, 63.4, 0.7374043992494314, 5490},
       63.68213757734462,
       63.680842998400068377L,
       0.10008674823272152256L,
       99.858293494620911922L},
      {{2.2, 2.2, 0.025664735676640932, 200},
       2.2164028718971505,
       2.217479025892788072L,
       0.09786313872610124423L,
       72.298193968466995843L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.z);
    const PadFigures f = AnalyseBridgedT(c.r, c.z);
    testutil::ExpectDigits(f.RinOhms, c.rin, "rin");
    testutil::ExpectDigits(f.RoutOhms, c.rin, "rout");  // the pad is symmetric
    testutil::ExpectDigits(f.LossDb, c.loss, "loss");
    ASSERT_TRUE(f.ReturnLossInDb.has_value());
    ASSERT_TRUE(f.ReturnLossOutDb.has_value());
    testutil::ExpectDigits(*f.ReturnLossInDb, c.returnLoss, "return loss in");
    testutil::ExpectDigits(*f.ReturnLossOutDb, c.returnLoss, "return loss out");
  }
}

TEST(SplitterTest, ExactArmsGiveTheAskedLossAndAPerfectMatch) {
  for (int ways = MinWays; ways <= MaxWays; ++ways) {
    SCOPED_TRACE(ways);
    const double arm = DesignSplitterArm(50, ways);
    const std::vector<double> arms(static_cast<std::size_t>(ways + 1), arm);
    for (int k = 1; k <= ways; ++k) {
      const PadFigures f = AnalyseSplitter(arms, 50, k);
      EXPECT_NEAR(f.LossDb, 20 * std::log10(ways), 1e-9);  // 6.02 dB for two ways
      EXPECT_NEAR(f.RinOhms, 50, 1e-9);
      EXPECT_NEAR(f.RoutOhms, 50, 1e-9);
      EXPECT_FALSE(f.ReturnLossInDb.has_value());
    }
  }
}

TEST(SplitterTest, BuiltArmsAgainstSeriesAndParallelArithmetic) {
  // Two ways at 50 ohm, each arm built as 16.9 in place of 16.67.
  const PadFigures f = AnalyseSplitter({16.9, 16.9, 16.9}, 50, 1);
  EXPECT_NEAR(f.RinOhms, 16.9 + (16.9 + 50) / 2, 1e-12);
  const double node = ((16.9 + 50) / 2) / f.RinOhms, load = node * 50 / 66.9;
  EXPECT_NEAR(f.LossDb, 10 * std::log10((1 / f.RinOhms) / (load * load / 50)), 1e-12);
  // Unequal arms: output 2 sees the input arm and output 1's arm, each with its port.
  const PadFigures g = AnalyseSplitter({10, 20, 30}, 50, 2);
  EXPECT_NEAR(g.RoutOhms, 30 + Par(10 + 50, 20 + 50), 1e-12);
  EXPECT_NEAR(g.RinOhms, 10 + Par(20 + 50, 30 + 50), 1e-12);
}

// Against exact rational arithmetic on the shown arms. Near the match the
// return losses are small differences of a port resistance from z, which
// from rounded port resistances kept as few as 11 digits.
TEST(SplitterTest, BuiltArmsKeepTheirDigitsNearTheMatch) {
  struct Case {
    std::vector<double> arms;
    double z;
    int output;
    long double rin, rout, loss, in, out;
  };
  const std::vector<Case> cases = {
      {std::vector<double>(3, 24), 71.99422415237339, 1, 71.997112076186695617L,
       71.997112076186695617L, 6.0207741195074836736L, 93.955012601558914384L,
       93.955012601558914384L},
      {std::vector<double>(12, 14.2), 17.03908966045885, 1, 17.039917241859894597L,
       17.039917241859894597L, 20.828064633041008466L, 92.293524173192210668L,
       92.293524173192210668L},
      {std::vector<double>(5, 127), 211.67950528461478, 1, 211.66987632115369422L,
       211.66987632115369422L, 12.041002268424996816L, 92.86238782059146846L,
       92.86238782059146846L},
      {{16.5, 16.9, 16.4},
       50,
       2,
       49.824531132783195088L,
       49.749700149925035707L,
       5.9728127947653443063L,
       55.100744132642585961L,
       52.009020187738205386L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.arms.size() - 1 << " ways, " << c.z << " ohm");
    const PadFigures f = AnalyseSplitter(c.arms, c.z, c.output);
    testutil::ExpectDigits(f.RinOhms, c.rin, "rin");
    testutil::ExpectDigits(f.RoutOhms, c.rout, "rout");
    testutil::ExpectDigits(f.LossDb, c.loss, "loss");
    ASSERT_TRUE(f.ReturnLossInDb.has_value());
    ASSERT_TRUE(f.ReturnLossOutDb.has_value());
    testutil::ExpectDigits(*f.ReturnLossInDb, c.in, "return loss in");
    testutil::ExpectDigits(*f.ReturnLossOutDb, c.out, "return loss out");
  }
}

// The splitter's worst case leans on the outputs being alike; every corner of
// every arm, over every output, must give the same ranges.
TEST(PeerWorstCaseTest, SplitterAgainstEveryCorner) {
  for (int ways : {2, 3, 5}) {
    SCOPED_TRACE(ways);
    const double arm = 33, z = 50, t = 0.1;
    double lossLo = 1e9, lossHi = -1e9, rinLo = 1e9, rinHi = -1e9, routLo = 1e9, routHi = -1e9;
    const int n = ways + 1;
    for (int corner = 0; corner < (1 << n); ++corner) {
      std::vector<double> arms;
      for (int i = 0; i < n; ++i) arms.push_back(arm * ((corner >> i & 1) ? 1 + t : 1 - t));
      for (int k = 1; k <= ways; ++k) {
        const PadFigures f = AnalyseSplitter(arms, z, k);
        lossLo = std::min(lossLo, f.LossDb);
        lossHi = std::max(lossHi, f.LossDb);
        rinLo = std::min(rinLo, f.RinOhms);
        rinHi = std::max(rinHi, f.RinOhms);
        routLo = std::min(routLo, f.RoutOhms);
        routHi = std::max(routHi, f.RoutOhms);
      }
    }
    const PadSpread s = SplitterWorstCase(arm, ways, z, t);
    EXPECT_DOUBLE_EQ(s.LossDb.lo, lossLo);
    EXPECT_DOUBLE_EQ(s.LossDb.hi, lossHi);
    EXPECT_DOUBLE_EQ(s.RinOhms.lo, rinLo);
    EXPECT_DOUBLE_EQ(s.RinOhms.hi, rinHi);
    EXPECT_DOUBLE_EQ(s.RoutOhms.lo, routLo);
    EXPECT_DOUBLE_EQ(s.RoutOhms.hi, routHi);
  }
}

TEST(PeerWorstCaseTest, TheNominalFigureLiesInsideItsRange) {
  const BridgedTValues bt = {50, 50, 20.5, 121};
  const PadFigures bf = AnalyseBridgedT(bt, 50);
  const PadSpread bs = BridgedTWorstCase(bt, 50, 0.05);
  const double arm = 30;  // four ways at 50 ohm
  const PadFigures sf = AnalyseSplitter(std::vector<double>(5, arm), 50, 1);
  const PadSpread ss = SplitterWorstCase(arm, 4, 50, 0.05);
  for (const auto& [spread, f] : {std::pair{bs, bf}, {ss, sf}}) {
    EXPECT_LT(spread.LossDb.lo, f.LossDb);
    EXPECT_GT(spread.LossDb.hi, f.LossDb);
    EXPECT_LT(spread.RinOhms.lo, f.RinOhms);
    EXPECT_GT(spread.RinOhms.hi, f.RinOhms);
    EXPECT_LT(spread.RoutOhms.lo, f.RoutOhms);
    EXPECT_GT(spread.RoutOhms.hi, f.RoutOhms);
  }
  // Rin is largest with every arm high: the input arm plus the others in parallel.
  EXPECT_NEAR(ss.RinOhms.hi, 31.5 + (31.5 + 50) / 4, 1e-9);
  EXPECT_NEAR(ss.RinOhms.lo, 28.5 + (28.5 + 50) / 4, 1e-9);
}

}  // namespace
}  // namespace worksheets
