#include "core/networks/worst_case.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/networks/achieved.h"
#include "core/networks/network_table.h"
#include "core/networks/worksheet.h"

namespace worksheets {
namespace {

// The worst case as the program takes it, from the network's row: the
// resistors as the worksheet stores them (see AnalysePad), the two resistors
// of a balanced pair apart from each other.
PadSpread PadWorstCase(NetworkKind kind, double r1, double r2, double r3, double ri, double ro,
                       double fraction) {
  const NetworkInfo& row = NetworkOf(kind);
  Worksheet w;
  w.*row.analysis.source = ri;
  w.*row.analysis.load = ro;
  return row.analysis.worstCase(row, {r1, r2, r3, 0}, w, fraction).pad;
}

ResistorDividerSpread ResistorDividerWorstCase(double r1, double r3, double fraction) {
  const NetworkInfo& row = NetworkOf(NetworkKind::Rdiv);
  return row.analysis.worstCase(row, {r1, 0, r3, 0}, Worksheet{}, fraction).resistorDivider;
}

VoltageDividerSpread VoltageDividerWorstCase(double r1, double r3, double vplus, double vminus,
                                             double fraction) {
  const NetworkInfo& row = NetworkOf(NetworkKind::Vdiv);
  Worksheet w;
  w.Vplus = vplus;
  w.Vminus = vminus;
  return row.analysis.worstCase(row, {r1, 0, r3, 0}, w, fraction).voltageDivider;
}

double Par(double a, double b) {
  return a * b / (a + b);
}

TEST(ToleranceFractionTest, ThePercentageOfEveryMenuText) {
  const std::vector<std::pair<std::string, double>> cases = {
      {"Exact", 0}, {"0.1%", 0.001}, {"0.2%", 0.002}, {"0.5%", 0.005}, {"1%", 0.01},
      {"2%", 0.02}, {"5%", 0.05},    {"10%", 0.1},    {"", 0},         {"7%", 0},
      {"5", 0},     {"-5%", 0},      {"10%%", 0}};
  for (const auto& [text, fraction] : cases)
    EXPECT_DOUBLE_EQ(ToleranceFraction(text), fraction) << text;
}

// A T pad of 10, 10 and 100 ohm between 50 ohm at 10%, worked by hand: Rin
// and Rout grow with every resistor, so all low and all high bound them.
TEST(PadWorstCaseTest, HandWorkedTPad) {
  const PadSpread s = PadWorstCase(NetworkKind::T, 10, 10, 100, 50, 50, 0.1);
  EXPECT_NEAR(s.RinOhms.lo, 9 + Par(90, 9 + 50), 1e-9);
  EXPECT_NEAR(s.RinOhms.hi, 11 + Par(110, 11 + 50), 1e-9);
  EXPECT_NEAR(s.RoutOhms.lo, s.RinOhms.lo, 1e-9);
  EXPECT_NEAR(s.RoutOhms.hi, s.RinOhms.hi, 1e-9);
  // The most loss: series arms high, shunt low.
  const double rx = Par(90, 11 + 50), rin = 11 + rx;
  const double v2 = (rx / rin) * 50 / (11 + 50);
  EXPECT_NEAR(s.LossDb.hi, 10 * std::log10((1 / rin) / (v2 * v2 / 50)), 1e-9);
}

TEST(PadWorstCaseTest, TheNominalFigureLiesInsideItsRange) {
  struct Case {
    NetworkKind kind;
    double r1, r2, r3, ri, ro;
  };
  // Stored as the worksheet stores them: O's r3 and H's r1, r2 per line.
  const std::vector<Case> cases = {
      {NetworkKind::Pi, 300, 300, 18, 50, 50}, {NetworkKind::T, 8.2, 8.2, 150, 50, 50},
      {NetworkKind::O, 300, 300, 9.1, 50, 50}, {NetworkKind::H, 4.3, 4.3, 150, 50, 50},
      {NetworkKind::Min, 43, 0, 91, 75, 50},   {NetworkKind::Pi, 207, 77.7, 86.6, 75, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(IndexOf(c.kind));
    const PadFigures f = AnalysePad(c.kind, c.r1, c.r2, c.r3, c.ri, c.ro);
    const PadSpread s = PadWorstCase(c.kind, c.r1, c.r2, c.r3, c.ri, c.ro, 0.05);
    for (const auto& [range, nominal] :
         {std::pair{s.LossDb, f.LossDb}, {s.RinOhms, f.RinOhms}, {s.RoutOhms, f.RoutOhms}}) {
      EXPECT_LT(range.lo, nominal);
      EXPECT_GT(range.hi, nominal);
    }
    // Without tolerance the range closes on the figure.
    const PadSpread none = PadWorstCase(c.kind, c.r1, c.r2, c.r3, c.ri, c.ro, 0);
    EXPECT_DOUBLE_EQ(none.LossDb.lo, f.LossDb);
    EXPECT_DOUBLE_EQ(none.RinOhms.hi, f.RinOhms);
  }
}

// The two resistors of a pair sit in series in one branch: the branch spans
// 2r(1 - t) to 2r(1 + t), as one resistor of twice the value at the same
// tolerance does in the unbalanced pad.
TEST(PadWorstCaseTest, ABalancedPairSpreadsLikeItsUnbalancedSum) {
  const PadSpread o = PadWorstCase(NetworkKind::O, 300, 300, 9.1, 50, 50, 0.1);
  const PadSpread pi = PadWorstCase(NetworkKind::Pi, 300, 300, 18.2, 50, 50, 0.1);
  EXPECT_NEAR(o.LossDb.lo, pi.LossDb.lo, 1e-12);
  EXPECT_NEAR(o.LossDb.hi, pi.LossDb.hi, 1e-12);
  EXPECT_NEAR(o.RinOhms.hi, pi.RinOhms.hi, 1e-12);
}

TEST(DividerWorstCaseTest, HandWorkedDividers) {
  // 1k over 1k at 10%.
  const ResistorDividerSpread r = ResistorDividerWorstCase(1000, 1000, 0.1);
  EXPECT_NEAR(r.LossDb.lo, 20 * std::log10(2000.0 / 1100), 1e-9);
  EXPECT_NEAR(r.LossDb.hi, 20 * std::log10(2000.0 / 900), 1e-9);
  EXPECT_NEAR(r.RsOhms.lo, 450, 1e-9);
  EXPECT_NEAR(r.RsOhms.hi, 550, 1e-9);
  // From 10 V to 0 V.
  const VoltageDividerSpread v = VoltageDividerWorstCase(1000, 1000, 10, 0, 0.1);
  EXPECT_NEAR(v.VoutVolts.lo, 4.5, 1e-9);
  EXPECT_NEAR(v.VoutVolts.hi, 5.5, 1e-9);
  EXPECT_NEAR(v.CurrentMa.lo, 10000.0 / 2200, 1e-9);
  EXPECT_NEAR(v.CurrentMa.hi, 10000.0 / 1800, 1e-9);
  // Between -12 V and +12 V the output swings about 0 V.
  const VoltageDividerSpread s = VoltageDividerWorstCase(12000, 12000, 12, -12, 0.01);
  EXPECT_NEAR(s.VoutVolts.lo, -12 + 24 * 0.99 / 2, 1e-9);
  EXPECT_NEAR(s.VoutVolts.hi, -12 + 24 * 1.01 / 2, 1e-9);
}

}  // namespace
}  // namespace worksheets
