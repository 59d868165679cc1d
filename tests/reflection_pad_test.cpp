// The reflection pad: worked values, exact designs that give the asked loss
// and a perfect match, and built ones against the hybrid's scattering matrix
// worked through in complex long double.
#include "core/networks/reflection_pad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "tests/expect_digits.h"

namespace worksheets {
namespace {

using Real = long double;
using Wave = std::complex<Real>;

struct Model {
  Real rin, rout, insertionLossDb, returnLossIn, returnLossOut;
  Real r1Share, r2Share, loadShare;  // of the power entering the input
};

// The ideal hybrid, ports 0 input, 1 through, 2 coupled, 3 isolated (output),
// with the through and coupled ports ending in r1 and r2: a wave into a port
// goes on through the hybrid, is sent back by the terminations and leaves by
// the ports it reaches.
Model Hybrid(Real r1, Real r2, Real z) {
  const Real h = 1 / std::sqrt(2.0L);
  const Wave j(0, 1);
  const Wave s[4][4] = {
      {0, -j * h, -h, 0}, {-j * h, 0, 0, -h}, {-h, 0, 0, -j * h}, {0, -h, -j * h, 0}};
  const Real g1 = (r1 - z) / (r1 + z), g2 = (r2 - z) / (r2 + z);
  // Out of port `to` for one unit into port `from`.
  const auto through = [&](int from, int to) {
    return s[to][1] * g1 * s[1][from] + s[to][2] * g2 * s[2][from];
  };
  const Wave s11 = through(0, 0), s41 = through(0, 3), s44 = through(3, 3);
  const Real entering = 1 - std::norm(s11);
  Model m;
  m.rin = std::real(z * (1.0L + s11) / (1.0L - s11));
  m.rout = std::real(z * (1.0L + s44) / (1.0L - s44));
  m.insertionLossDb = -20 * std::log10(std::abs(s41));
  m.returnLossIn = -20 * std::log10(std::abs(s11));
  m.returnLossOut = -20 * std::log10(std::abs(s44));
  m.r1Share = std::norm(s[1][0]) * (1 - g1 * g1) / entering;
  m.r2Share = std::norm(s[2][0]) * (1 - g2 * g2) / entering;
  m.loadShare = std::norm(s41) / entering;
  return m;
}

using testutil::ExpectWithin;

constexpr double SixDb = 6.0205999132796239043;

TEST(ReflectionPadTest, WorkedValues) {
  struct Case {
    double z, loss;
    Real low, high;
  };
  const std::vector<Case> cases = {
      {50, SixDb, 16.666666666666666667L, 150},  // |G| = 1/2
      {600, 20, 490.90909090909090909L, 733.33333333333333333L},
      {75, 40, 73.514851485148514851L, 76.515151515151515152L},
      {1, 0.1, 0.005756399149621879562L, 173.71971157797265908L},
      {1000, 50, 993.69538163347957613L, 1006.3446187665244239L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.z) + " ohm, " + std::to_string(c.loss) + " dB");
    const ReflectionValues low = DesignReflectionPad(ReflectionSide::Low, c.z, c.loss);
    const ReflectionValues high = DesignReflectionPad(ReflectionSide::High, c.z, c.loss);
    ExpectWithin(low[0], c.low, 4e-15L, "low");
    ExpectWithin(high[0], c.high, 4e-15L, "high");
    EXPECT_EQ(low[0], low[1]);
    EXPECT_EQ(high[0], high[1]);
  }
}

TEST(ReflectionPadTest, ExactValuesGiveTheAskedLossAndAPerfectMatch) {
  for (const ReflectionSide side : {ReflectionSide::Low, ReflectionSide::High})
    for (double z : {1.0, 50.0, 75.0, 600.0, 1000.0})
      for (double loss : {0.1, 1.0, 3.0, 6.0, 20.0, 50.0}) {
        SCOPED_TRACE(std::to_string(z) + " ohm, " + std::to_string(loss) + " dB");
        const PadFigures f = AnalyseReflectionPad(DesignReflectionPad(side, z, loss), z);
        EXPECT_NEAR(f.LossDb, loss, loss * 1e-13);
        EXPECT_NEAR(f.RinOhms, z, z * 1e-15);
        EXPECT_NEAR(f.RoutOhms, z, z * 1e-15);
        EXPECT_FALSE(f.ReturnLossInDb.has_value());
        EXPECT_FALSE(f.ReturnLossOutDb.has_value());
      }
}

// Standard values, equal and unequal, on both sides of Z and at the ends of
// the loss range, against the model: to a few units of the 15th digit.
TEST(ReflectionPadTest, BuiltValuesAgainstTheHybridsMatrix) {
  struct Case {
    ReflectionValues r;
    double z;
  };
  const std::vector<Case> cases = {
      {{16.5, 16.5}, 50},      {{16.5, 16.9}, 50},       {{150, 147}, 50},
      {{0.00576, 0.00576}, 1}, {{174000, 172000}, 1000}, {{49.9, 49.9}, 50.12},
      {{1000, 1010}, 1004.9},  {{75, 76.8}, 76},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.r[0] << ", " << c.r[1] << " at " << c.z);
    const Model want = Hybrid(c.r[0], c.r[1], c.z);
    const PadFigures f = AnalyseReflectionPad(c.r, c.z);
    ExpectWithin(f.RinOhms, want.rin, 4e-15L, "rin");
    ExpectWithin(f.RoutOhms, want.rout, 4e-15L, "rout");
    ExpectWithin(f.LossDb, want.insertionLossDb, 4e-15L, "loss");
    EXPECT_EQ(f.ReturnLossInDb.has_value(), c.r[0] != c.r[1]);
    if (f.ReturnLossInDb && f.ReturnLossOutDb) {
      ExpectWithin(*f.ReturnLossInDb, want.returnLossIn, 4e-14L, "return loss in");
      ExpectWithin(*f.ReturnLossOutDb, want.returnLossOut, 4e-14L, "return loss out");
    }
    const PadPowers p = ReflectionPadPowersAt(c.r, c.z, 10);
    ExpectWithin(p.R1Watts, 10 * want.r1Share, 4e-15L, "R1 watts");
    ExpectWithin(p.R2Watts, 10 * want.r2Share, 4e-15L, "R2 watts");
    ExpectWithin(p.LoadWatts, 10 * want.loadShare, 4e-14L, "load watts");
    EXPECT_NEAR(p.R1Watts + p.R2Watts + p.LoadWatts, 10, 1e-13);
  }
}

// R1 R2 = Z^2: the waves cancel at the output too.
TEST(ReflectionPadTest, TerminationsShownAsZPassNothing) {
  EXPECT_EQ(AnalyseReflectionPad({100, 100}, 100).LossDb, HUGE_VAL);
  EXPECT_EQ(AnalyseReflectionPad({25, 100}, 50).LossDb, HUGE_VAL);
  EXPECT_TRUE(std::isfinite(AnalyseReflectionPad({99.9, 100}, 100).LossDb));
  EXPECT_EQ(ReflectionPadPowersAt({100, 100}, 100, 1).LoadWatts, 0);
}

TEST(ReflectionPadTest, WorstCaseOverTheCorners) {
  // 20 dB at 50 ohm, 5%: both ends of each resistor stay below Z.
  const ReflectionValues r = {40.9, 40.9};
  const PadSpread s = ReflectionPadWorstCase(r, 50, 0.05);
  const double lo = 40.9 * 0.95, hi = 40.9 * 1.05;
  // The match is worst with the resistors apart, the loss lowest with both
  // furthest from Z and highest with both nearest.
  EXPECT_DOUBLE_EQ(s.RinOhms.lo, AnalyseReflectionPad({hi, lo}, 50).RinOhms);
  EXPECT_DOUBLE_EQ(s.RinOhms.hi, AnalyseReflectionPad({lo, hi}, 50).RinOhms);
  EXPECT_DOUBLE_EQ(s.LossDb.lo, AnalyseReflectionPad({lo, lo}, 50).LossDb);
  EXPECT_DOUBLE_EQ(s.LossDb.hi, AnalyseReflectionPad({hi, hi}, 50).LossDb);
  EXPECT_LT(s.RinOhms.lo, 50);
  EXPECT_GT(s.RinOhms.hi, 50);
  // 50 dB at 50 ohm, 1%: 49.7 ohm spans Z, so somewhere inside its tolerance
  // R1 R2 = Z^2, and the corners alone would miss the loss without bound.
  const PadSpread wide = ReflectionPadWorstCase({49.7, 49.7}, 50, 0.01);
  EXPECT_TRUE(std::isinf(wide.LossDb.hi));
  EXPECT_TRUE(std::isfinite(wide.LossDb.lo));
  EXPECT_TRUE(std::isfinite(wide.RinOhms.lo) && std::isfinite(wide.RinOhms.hi));
}

}  // namespace
}  // namespace worksheets
