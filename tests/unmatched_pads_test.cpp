// The series and shunt resistor pads and the two L-pads: worked values, exact
// designs that give the asked insertion loss, and built ones, as their rows
// analyse them, against a nodal analysis of the circuit in long double.
#include "core/networks/unmatched_pads.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/networks/network_table.h"
#include "tests/expect_digits.h"

namespace worksheets {
namespace {

using Real = long double;

// A resistor between two nodes; node 0 is ground, 1 the input, 2 the output.
struct Part {
  int a, b;
  Real ohms;
};

// Node voltages of parts with currents driven into the input (node 1) and the
// output (node count), by Gaussian elimination on the conductance matrix.
std::vector<Real> Solve(const std::vector<Part>& parts, int count, Real in1, Real in2) {
  std::vector<std::vector<Real>> g(count, std::vector<Real>(count + 1, 0));
  for (const Part& p : parts) {
    const Real y = 1 / p.ohms;
    if (p.a > 0) g[p.a - 1][p.a - 1] += y;
    if (p.b > 0) g[p.b - 1][p.b - 1] += y;
    if (p.a > 0 && p.b > 0) {
      g[p.a - 1][p.b - 1] -= y;
      g[p.b - 1][p.a - 1] -= y;
    }
  }
  g[0][count] += in1;
  g[count - 1][count] += in2;
  for (int k = 0; k < count; ++k)
    for (int i = k + 1; i < count; ++i) {
      const Real m = g[i][k] / g[k][k];
      for (int j = k; j <= count; ++j) g[i][j] -= m * g[k][j];
    }
  std::vector<Real> v(count);
  for (int k = count - 1; k >= 0; --k) {
    Real s = g[k][count];
    for (int j = k + 1; j < count; ++j) s -= g[k][j] * v[j];
    v[k] = s / g[k][k];
  }
  return v;
}

struct Nodal {
  Real rin, rout, insertionLossDb;
};

// The network between a source and a load of z, its output node count (1
// where input and output are one node): Rin with z on the output, Rout with z
// on the input, and |S21| = 2 V2 / Vs with a 1 V source behind z (as 1/z
// amperes beside z).
Nodal Analyse(std::vector<Part> parts, Real z, int count = 2) {
  const auto out = static_cast<std::size_t>(count - 1);
  parts.push_back({count, 0, z});
  const Real rin = Solve(parts, count, 1, 0)[0];
  parts.push_back({1, 0, z});
  const Real v2 = Solve(parts, count, 1 / z, 0)[out];
  parts.erase(parts.end() - 2);
  const Real rout = Solve(parts, count, 0, 1)[out];
  return {rin, rout, -20 * std::log10(2 * v2)};
}

std::vector<Part> SeriesCircuit(Real r) {
  return {{1, 2, r}};
}
std::vector<Part> ShuntCircuit(Real r) {
  return {{1, 0, r}};  // input and output are one node
}
std::vector<Part> LPadCircuit(LPadFirst first, const LPadValues& r) {
  if (first == LPadFirst::Series) return {{1, 2, r[0]}, {2, 0, r[1]}};
  return {{1, 0, r[0]}, {1, 2, r[1]}};
}

Real ReturnLoss(Real port, Real z) {
  return 20 * std::log10(std::fabs((port + z) / (port - z)));
}

using testutil::ExpectWithin;

// What the network's row gives for the values r between terminations of z.
Worksheet Terminations(double z) {
  Worksheet w;
  w.Z = z;
  return w;
}
PadFigures Figures(NetworkKind kind, const LPadValues& r, double z) {
  const NetworkInfo& row = NetworkOf(kind);
  return row.analysis.analyse(row, {r[0], r[1], 0, 0}, Terminations(z)).pad;
}
PadPowers Powers(NetworkKind kind, const LPadValues& r, double z, double watts) {
  const NetworkInfo& row = NetworkOf(kind);
  return row.analysis.powers(row, {r[0], r[1], 0, 0}, Terminations(z), watts);
}
PadSpread WorstCase(NetworkKind kind, const LPadValues& r, double z, double fraction) {
  const NetworkInfo& row = NetworkOf(kind);
  return row.analysis.worstCase(row, {r[0], r[1], 0, 0}, Terminations(z), fraction).pad;
}
NetworkKind KindOf(LPadFirst first) {
  return first == LPadFirst::Series ? NetworkKind::LPad : NetworkKind::LPadShuntFirst;
}

// Between 50 ohm terminations at 20 log10(2) dB, half the voltage reaches the load.
constexpr double SixDb = 6.0205999132796239043;

TEST(UnmatchedPadsTest, WorkedValues) {
  struct Case {
    double z, loss;
    Real series, shunt, lSeries, lShunt;  // the L-pad's series and shunt arms
  };
  const std::vector<Case> cases = {
      {50, SixDb, 100, 25, 25, 50},
      {600, 20, 10800, 33.333333333333333333L, 540, 66.666666666666666667L},
      {75, 40, 14850, 0.37878787878787878788L, 74.25, 0.75757575757575757576L},
      {1, 0.1, 0.023158908519797048882L, 43.179927894493164769L, 0.011446905343061159715L,
       86.359855788986329538L},
      {1000, 50, 630455.5320336758664L, 1.5861546916311059771L, 996.83772233983162067L,
       3.1723093832622119541L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.z) + " ohm, " + std::to_string(c.loss) + " dB");
    ExpectWithin(DesignSeriesPad(c.z, c.loss), c.series, 1e-14L, "series");
    ExpectWithin(DesignShuntPad(c.z, c.loss), c.shunt, 1e-14L, "shunt");
    const LPadValues seriesFirst = DesignLPad(LPadFirst::Series, c.z, c.loss);
    ExpectWithin(seriesFirst[0], c.lSeries, 1e-14L, "L-pad series arm, series first");
    ExpectWithin(seriesFirst[1], c.lShunt, 1e-14L, "L-pad shunt arm, series first");
    const LPadValues shuntFirst = DesignLPad(LPadFirst::Shunt, c.z, c.loss);
    EXPECT_EQ(shuntFirst[0], seriesFirst[1]);  // the mirror image
    EXPECT_EQ(shuntFirst[1], seriesFirst[0]);
  }
}

TEST(UnmatchedPadsTest, ExactValuesGiveTheAskedInsertionLoss) {
  for (double z : {1.0, 50.0, 75.0, 600.0, 1000.0})
    for (double loss : {0.1, 1.0, 3.0, 6.0, 20.0, 50.0}) {
      SCOPED_TRACE(std::to_string(z) + " ohm, " + std::to_string(loss) + " dB");
      const double rs = DesignSeriesPad(z, loss), rp = DesignShuntPad(z, loss);
      const PadFigures series = Figures(NetworkKind::SeriesPad, {rs, 0}, z);
      EXPECT_NEAR(series.LossDb, loss, loss * 1e-13);
      ExpectWithin(series.RinOhms, static_cast<Real>(z) + rs, 1e-15L, "series rin");
      ExpectWithin(series.RoutOhms, static_cast<Real>(z) + rs, 1e-15L, "series rout");
      const PadFigures shunt = Figures(NetworkKind::ShuntPad, {rp, 0}, z);
      EXPECT_NEAR(shunt.LossDb, loss, loss * 1e-13);
      ExpectWithin(shunt.RinOhms, static_cast<Real>(z) * rp / (z + rp), 1e-15L, "shunt rin");
      for (const LPadFirst first : {LPadFirst::Series, LPadFirst::Shunt}) {
        const PadFigures f = Figures(KindOf(first), DesignLPad(first, z, loss), z);
        EXPECT_NEAR(f.LossDb, loss, loss * 1e-13);
        // Matched on the side of the series arm, and there only.
        const bool inputMatched = first == LPadFirst::Series;
        EXPECT_EQ(f.ReturnLossInDb.has_value(), !inputMatched);
        EXPECT_EQ(f.ReturnLossOutDb.has_value(), inputMatched);
        ExpectWithin(inputMatched ? f.RinOhms : f.RoutOhms, z, 1e-15L, "the matched side");
      }
    }
}

// Where the input is matched the insertion loss is the loss after the input,
// which the matched pads report; elsewhere the mismatch at the input adds to it.
TEST(UnmatchedPadsTest, InsertionLossIsTheLossAfterTheInputWhereTheInputIsMatched) {
  const LPadValues r = DesignLPad(LPadFirst::Series, 50, 10);
  const PadFigures after = AnalysePad(NetworkKind::LPad, r[0], r[1], 0, 50, 50);
  EXPECT_NEAR(Figures(NetworkKind::LPad, r, 50).LossDb, after.LossDb, 1e-12);
  const PadFigures mirrored = AnalysePad(NetworkKind::LPadShuntFirst, r[1], r[0], 0, 50, 50);
  EXPECT_GT(InsertionLossDb(mirrored), mirrored.LossDb + 1);
  EXPECT_NEAR(InsertionLossDb(mirrored), 10, 1e-12);
}

// Built from standard values and from the far ends of the loss range, against
// the nodal analysis: to a few units of the last digits of a double.
TEST(UnmatchedPadsTest, BuiltValuesAgainstNodalAnalysis) {
  enum Form { Series, Shunt, LSeries, LShunt };
  struct Case {
    Form form;
    LPadValues r;  // the second only for the L-pads
    double z;
  };
  const std::vector<Case> cases = {
      {Series, {100, 0}, 50},        {Series, {0.0232, 0}, 1},
      {Series, {634000, 0}, 1000},   {Shunt, {24.9, 0}, 50},
      {Shunt, {43200, 0}, 1000},     {Shunt, {0.0015861546916311059771, 0}, 1},
      {LSeries, {24.9, 49.9}, 50},   {LSeries, {0.0114, 86.6}, 1},
      {LSeries, {1000, 3.16}, 1000}, {LShunt, {49.9, 24.9}, 50},
      {LShunt, {86600, 11.5}, 1000}, {LShunt, {0.00317, 0.997}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.form << ": " << c.r[0] << ", " << c.r[1] << " at " << c.z);
    PadFigures f;
    Nodal want{};
    switch (c.form) {
      case Series:
        f = Figures(NetworkKind::SeriesPad, {c.r[0], 0}, c.z);
        want = Analyse(SeriesCircuit(c.r[0]), c.z);
        break;
      case Shunt:
        f = Figures(NetworkKind::ShuntPad, {c.r[0], 0}, c.z);
        want = Analyse(ShuntCircuit(c.r[0]), c.z, 1);
        break;
      case LSeries:
      case LShunt: {
        const LPadFirst first = c.form == LSeries ? LPadFirst::Series : LPadFirst::Shunt;
        f = Figures(KindOf(first), c.r, c.z);
        want = Analyse(LPadCircuit(first, c.r), c.z);
        break;
      }
    }
    ExpectWithin(f.RinOhms, want.rin, 1e-14L, "rin");
    ExpectWithin(f.RoutOhms, want.rout, 1e-14L, "rout");
    ExpectWithin(f.LossDb, want.insertionLossDb, 4e-15L, "insertion loss");
    ASSERT_TRUE(f.ReturnLossInDb.has_value());
    ASSERT_TRUE(f.ReturnLossOutDb.has_value());
    ExpectWithin(*f.ReturnLossInDb, ReturnLoss(want.rin, c.z), 1e-12L, "return loss in");
    ExpectWithin(*f.ReturnLossOutDb, ReturnLoss(want.rout, c.z), 1e-12L, "return loss out");
  }
}

TEST(UnmatchedPadsTest, PowersAddUpToWhatEnters) {
  const double z = 50, watts = 2;
  const LPadValues l = DesignLPad(LPadFirst::Series, z, 10);
  const LPadValues m = DesignLPad(LPadFirst::Shunt, z, 10);
  const std::vector<PadPowers> all = {Powers(NetworkKind::SeriesPad, {100, 0}, z, watts),
                                      Powers(NetworkKind::ShuntPad, {25, 0}, z, watts),
                                      Powers(NetworkKind::LPad, l, z, watts),
                                      Powers(NetworkKind::LPadShuntFirst, m, z, watts)};
  for (const PadPowers& p : all) {
    EXPECT_EQ(p.InputWatts, watts);
    EXPECT_NEAR(p.R1Watts + p.R2Watts + p.R3Watts + p.LoadWatts, watts, 1e-14);
    EXPECT_EQ(p.R3Watts, 0);
  }
  // Series 100 ohm before 50: a third of the current's power in the load.
  EXPECT_NEAR(all[0].LoadWatts, watts / 3, 1e-15);
  // Shunt 25 ohm across 50: the voltage is shared, so is the power, 2 to 1.
  EXPECT_NEAR(all[1].R1Watts, watts * 2 / 3, 1e-15);
  // The matched L-pad passes a tenth of what enters to the load at 10 dB.
  EXPECT_NEAR(all[2].LoadWatts, watts / 10, 1e-14);
  EXPECT_EQ(all[3].R2Watts > 0 && all[3].R1Watts > 0, true);
}

// Each figure is monotonic in each resistor, so the corners bound it.
TEST(UnmatchedPadsTest, WorstCaseAgainstTheEndsOfEachResistor) {
  const double z = 50, t = 0.05;
  const PadSpread series = WorstCase(NetworkKind::SeriesPad, {100, 0}, z, t);
  EXPECT_DOUBLE_EQ(series.RinOhms.lo, 50 + 95.0);
  EXPECT_DOUBLE_EQ(series.RinOhms.hi, 50 + 105.0);
  EXPECT_DOUBLE_EQ(series.LossDb.lo, 20 * std::log10(1 + 95.0 / 100));
  EXPECT_DOUBLE_EQ(series.LossDb.hi, 20 * std::log10(1 + 105.0 / 100));
  const PadSpread shunt = WorstCase(NetworkKind::ShuntPad, {25, 0}, z, t);
  EXPECT_DOUBLE_EQ(shunt.LossDb.lo, 20 * std::log10(1 + 50 / (2 * 26.25)));
  EXPECT_DOUBLE_EQ(shunt.LossDb.hi, 20 * std::log10(1 + 50 / (2 * 23.75)));
  const LPadValues l = DesignLPad(LPadFirst::Series, z, 6);
  const PadFigures nominal = Figures(NetworkKind::LPad, l, z);
  const PadSpread s = WorstCase(NetworkKind::LPad, l, z, t);
  for (const auto& [range, figure] : {std::pair{s.LossDb, nominal.LossDb},
                                      {s.RinOhms, nominal.RinOhms},
                                      {s.RoutOhms, nominal.RoutOhms}}) {
    EXPECT_LT(range.lo, figure);
    EXPECT_GT(range.hi, figure);
  }
  // The loss is highest with the series arm high and the shunt low.
  EXPECT_DOUBLE_EQ(s.LossDb.hi, Figures(NetworkKind::LPad, {l[0] * 1.05, l[1] * 0.95}, z).LossDb);
}

}  // namespace
}  // namespace worksheets
