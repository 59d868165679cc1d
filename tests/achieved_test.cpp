#include "core/networks/achieved.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/networks/calculation.h"
#include "core/networks/worksheet.h"
#include "core/values/format_eng.h"
#include "core/values/standard_values.h"
#include "tests/expect_digits.h"

namespace worksheets {
namespace {

const char* KindName(NetworkKind kind) {
  static const char* const names[] = {"Pi", "T", "Min", "O", "H", "Rdiv", "Vdiv"};
  return names[worksheets::IndexOf(kind)];
}

double Parallel(double a, double b) {
  return a * b / (a + b);
}

// The worksheet's own calculation, so the networks analysed are the ones the
// program designs.
Worksheet Designed(NetworkKind kind, int toleranceClass, Worksheet inputs) {
  CalcContext ctx;
  CalculateSheet(inputs, kind, toleranceClass, ctx);
  EXPECT_FALSE(ctx.CalcError) << KindName(kind);
  return inputs;
}

Worksheet Pad(double ri, double ro, double lossDb) {
  Worksheet w;
  w.Ri = ri;
  w.Ro = ro;
  w.LossDb = lossDb;
  return w;
}

void ExpectRelative(double actual, double expected, double relative) {
  EXPECT_NEAR(actual, expected, std::fabs(expected) * relative);
}

TEST(ParseShownOhmsTest, ReadsTheTextsTheWorksheetShows) {
  struct Case {
    const char* text;
    std::optional<double> ohms;
  };
  const std::vector<Case> cases = {
      {"4.75k", 4750},
      {"1.00M", 1e6},
      {"95.3", 95.3},
      {"1000.", 1000},
      {"4.70K", 4700},
      {"10", 10},
      {"1.0k", 1000},
      {"100k", 1e5},
      {"9.09M", 9.09e6},
      {"10.00M", 1e7},
      {"1.00", 1},
      {"", std::nullopt},
      {"k", std::nullopt},
      {"0.50*", std::nullopt},
      {"4k7", std::nullopt},
      {"1.2.3", std::nullopt},
      {"-5.00", std::nullopt},
      {"1.5m", std::nullopt},
      {".", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<double> ohms = ParseShownOhms(c.text);
    ASSERT_EQ(ohms.has_value(), c.ohms.has_value());
    if (ohms) {
      EXPECT_EQ(*ohms, *c.ohms);  // the nearest double, as strtod gives it
    }
  }
}

// The ohms a series value comes with are what its text reads, for every
// decade, every series and the carry into the next decade.
TEST(ParseShownOhmsTest, AgreesWithTheOhmsOfEverySeriesValue) {
  for (double ohms = 0.9; ohms < 1.2e7; ohms *= 1.0037) {
    const std::string eng = values::FormatEng(ohms);
    for (int series = 0; series < 4; ++series) {
      std::string text;
      const std::optional<double> textOhms = values::StandardValue(eng, series, text);
      if (!textOhms) continue;
      SCOPED_TRACE(eng + " " + text);
      const std::optional<double> read = ParseShownOhms(text);
      ASSERT_TRUE(read.has_value());
      EXPECT_EQ(*textOhms, *read);
    }
  }
}

TEST(BuiltOhmsTest, ExactUnderExactToleranceAndForMarkedValues) {
  EXPECT_EQ(BuiltOhms(292.4022, "292.4", 0), 292.4022);
  EXPECT_EQ(BuiltOhms(0.28782, "0.29*", 2), 0.28782);
  EXPECT_EQ(BuiltOhms(12345678, "12.3M*", 4), 12345678);
  EXPECT_EQ(BuiltOhms(4712, "4.75k", 2), 4750);
}

TEST(ReturnLossDbTest, NullOnlyWhereThePortMatches) {
  EXPECT_FALSE(ReturnLossDb(50, 50).has_value());
  EXPECT_FALSE(ReturnLossDb(50 * (1 + 1e-13), 50).has_value());
  // A reflection coefficient of 1/3 either way: 20 log10(3).
  EXPECT_NEAR(*ReturnLossDb(100, 50), 9.5424, 1e-4);
  EXPECT_NEAR(*ReturnLossDb(25, 50), 9.5424, 1e-4);
  // Small but real mismatches still get a figure.
  EXPECT_NEAR(*ReturnLossDb(50.5, 50), 20 * std::log10(100.5 / 0.5), 1e-9);
  EXPECT_GT(*ReturnLossDb(50 * (1 + 1e-7), 50), 140);
}

TEST(AchievedPadTest, ExactValuesGiveBackTheAskedLossAndResistances) {
  struct Case {
    double ri, ro, lossDb;
  };
  const std::vector<Case> cases = {
      {50, 50, 3},   {600, 600, 20}, {75, 50, 10},  {50, 75, 10},
      {50, 50, 0.1}, {50, 50, 50},   {75, 50, 5.8}, {1000, 1, 36.1},
  };
  for (const NetworkKind kind : {NetworkKind::Pi, NetworkKind::T, NetworkKind::O, NetworkKind::H}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(KindName(kind)) + " " + std::to_string(c.ri) + " " +
                   std::to_string(c.ro) + " " + std::to_string(c.lossDb));
      const Worksheet w = Designed(kind, 0, Pad(c.ri, c.ro, c.lossDb));
      const PadFigures f = AnalysePad(kind, w.R1, w.R2, w.R3, c.ri, c.ro);
      ExpectRelative(f.RinOhms, c.ri, 1e-9);
      ExpectRelative(f.RoutOhms, c.ro, 1e-9);
      EXPECT_NEAR(f.LossDb, c.lossDb, 1e-9);
      EXPECT_FALSE(f.ReturnLossInDb.has_value());
      EXPECT_FALSE(f.ReturnLossOutDb.has_value());
    }
  }
}

TEST(AchievedPadTest, ExactMinimumLossPadGivesBackItsOwnLoss) {
  struct Case {
    double ri, ro;
  };
  const std::vector<Case> cases = {{75, 50}, {600, 150}, {2, 1}, {51, 50}, {1000, 999}, {1000, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ri) + " " + std::to_string(c.ro));
    Worksheet inputs;
    inputs.PadRi = c.ri;
    inputs.PadRo = c.ro;
    const Worksheet w = Designed(NetworkKind::Min, 0, inputs);
    const PadFigures f = AnalysePad(NetworkKind::Min, w.R1, 0, w.R3, c.ri, c.ro);
    ExpectRelative(f.RinOhms, c.ri, 1e-9);
    ExpectRelative(f.RoutOhms, c.ro, 1e-9);
    EXPECT_NEAR(f.LossDb, w.PadLossDb, 1e-9);
    EXPECT_FALSE(f.ReturnLossInDb.has_value());
    EXPECT_FALSE(f.ReturnLossOutDb.has_value());
  }
}

// Pi pad, Ri = Ro = 50, 10 dB, E12 (10 %). The exact pad is R1 = R2 = 96.248,
// R3 = 71.151; E12 makes them 100, 100 and 68. By hand:
//   load side:  R2 || Ro = 100 || 50 = 33.333
//   Rin = R1 || (R3 + 33.333) = 100 || 101.333 = 50.331, and Rout the same
//   V2 / V1 = 33.333 / 101.333 = 0.32895
//   loss = 10 log10((1 / 50.331) / (0.32895^2 / 50)) = 9.6288 dB (not 10)
//   return loss = 20 log10(100.331 / 0.331) = 49.63 dB at both ports
TEST(AchievedPadTest, PiWithE12ValuesAsWorkedByHand) {
  const Worksheet w = Designed(NetworkKind::Pi, 4, Pad(50, 50, 10));
  ASSERT_EQ(w.R1Shown, "100");
  ASSERT_EQ(w.R2Shown, "100");
  ASSERT_EQ(w.R3Shown, "68");
  const double r1 = 100, r2 = 100, r3 = 68, ri = 50, ro = 50;
  const double loadSide = Parallel(r2, ro);
  const double rin = Parallel(r1, r3 + loadSide);
  const double rout = Parallel(r2, r3 + Parallel(r1, ri));
  const double ratio = loadSide / (r3 + loadSide);
  const double loss = 10 * std::log10((1 / rin) / (ratio * ratio / ro));

  const PadFigures f =
      AnalysePad(NetworkKind::Pi, BuiltOhms(w.R1, w.R1Shown, 4), BuiltOhms(w.R2, w.R2Shown, 4),
                 BuiltOhms(w.R3, w.R3Shown, 4), ri, ro);
  EXPECT_NEAR(f.RinOhms, rin, 1e-9);
  EXPECT_NEAR(f.RoutOhms, rout, 1e-9);
  EXPECT_NEAR(f.LossDb, loss, 1e-9);
  EXPECT_NEAR(f.RinOhms, 50.331, 5e-4);
  EXPECT_NEAR(f.LossDb, 9.6288, 5e-4);
  ASSERT_TRUE(f.ReturnLossInDb && f.ReturnLossOutDb);
  EXPECT_NEAR(*f.ReturnLossInDb, 49.63, 5e-3);
  EXPECT_NEAR(*f.ReturnLossOutDb, 49.63, 5e-3);
}

// Minimum-loss pad, 75 to 50 ohm, E12. Exact R1 = 43.301, R3 = 86.603, loss
// 5.7195 dB; E12 makes them 47 and 82. By hand:
//   R3 || Ro = 82 || 50 = 31.061;  Rin = 47 + 31.061 = 78.061 (against 75)
//   Rout = R3 || (R1 + Ri) = 82 || 122 = 49.039 (against 50)
//   V2 / V1 = 31.061 / 78.061 = 0.39791
//   loss = 10 log10((1 / 78.061) / (0.39791^2 / 50)) = 6.0698 dB
//   return loss in = 20 log10(153.061 / 3.061) = 33.98 dB, out = 20 log10(99.039 / 0.961) = 40.26
//   dB
TEST(AchievedPadTest, MinimumLossPadWithE12ValuesAsWorkedByHand) {
  Worksheet inputs;
  inputs.PadRi = 75;
  inputs.PadRo = 50;
  const Worksheet w = Designed(NetworkKind::Min, 4, inputs);
  ASSERT_EQ(w.R1Shown, "47");
  ASSERT_EQ(w.R3Shown, "82");
  const double r1 = 47, r3 = 82, ri = 75, ro = 50;
  const double loadSide = Parallel(r3, ro);
  const double rin = r1 + loadSide;
  const double rout = Parallel(r3, r1 + ri);
  const double ratio = loadSide / rin;
  const double loss = 10 * std::log10((1 / rin) / (ratio * ratio / ro));

  const PadFigures f = AnalysePad(NetworkKind::Min, BuiltOhms(w.R1, w.R1Shown, 4), 0,
                                  BuiltOhms(w.R3, w.R3Shown, 4), ri, ro);
  EXPECT_NEAR(f.RinOhms, rin, 1e-9);
  EXPECT_NEAR(f.RoutOhms, rout, 1e-9);
  EXPECT_NEAR(f.LossDb, loss, 1e-9);
  EXPECT_NEAR(f.RinOhms, 78.061, 5e-4);
  EXPECT_NEAR(f.RoutOhms, 49.039, 5e-4);
  EXPECT_NEAR(f.LossDb, 6.0698, 5e-4);
  ASSERT_TRUE(f.ReturnLossInDb && f.ReturnLossOutDb);
  EXPECT_NEAR(*f.ReturnLossInDb, 33.98, 5e-3);
  EXPECT_NEAR(*f.ReturnLossOutDb, 40.26, 5e-3);
}

// The T pad is not symmetric in its arms: a fault that swapped R1 and R2 or
// joined the source at the wrong end shows only with unequal arms.
TEST(AchievedPadTest, TPadWithUnequalArms) {
  const double r1 = 47, r2 = 18, r3 = 39, ri = 75, ro = 50;
  const double rin = r1 + Parallel(r3, r2 + ro);
  const double rout = r2 + Parallel(r3, r1 + ri);
  const double mid = Parallel(r3, r2 + ro) / rin;
  const double ratio = mid * ro / (r2 + ro);
  const PadFigures f = AnalysePad(NetworkKind::T, r1, r2, r3, ri, ro);
  EXPECT_NEAR(f.RinOhms, rin, 1e-9);
  EXPECT_NEAR(f.RoutOhms, rout, 1e-9);
  EXPECT_NEAR(f.LossDb, 10 * std::log10((1 / rin) / (ratio * ratio / ro)), 1e-9);
}

TEST(AchievedPadTest, BalancedPadsAreTheirUnbalancedEquivalents) {
  const double r1 = 220, r2 = 82, r3 = 43, ri = 75, ro = 50;
  const PadFigures o = AnalysePad(NetworkKind::O, r1, r2, r3, ri, ro);
  const PadFigures pi = AnalysePad(NetworkKind::Pi, r1, r2, 2 * r3, ri, ro);
  EXPECT_DOUBLE_EQ(o.RinOhms, pi.RinOhms);
  EXPECT_DOUBLE_EQ(o.RoutOhms, pi.RoutOhms);
  EXPECT_DOUBLE_EQ(o.LossDb, pi.LossDb);
  const PadFigures h = AnalysePad(NetworkKind::H, r1 / 10, r2 / 10, r3, ri, ro);
  const PadFigures t = AnalysePad(NetworkKind::T, r1 / 5, r2 / 5, r3, ri, ro);
  EXPECT_DOUBLE_EQ(h.RinOhms, t.RinOhms);
  EXPECT_DOUBLE_EQ(h.RoutOhms, t.RoutOhms);
  EXPECT_DOUBLE_EQ(h.LossDb, t.LossDb);
}

using testutil::ExpectDigits;

// Figures and powers from exact rational arithmetic on the resistances,
// worked apart from the program. Resistances of a few 1e-323 ohm are
// subnormal doubles, with a few digits only: worked on as they are, every
// division by them rounded away most of the figures' digits, 5e-324 gave an
// infinite loss, and the share passed on beyond R1 of the fourth pad, 4e-25
// of the input, underflowed on its own: its load's 1e-25 W came out at 0.
TEST(AchievedPadTest, SubnormalResistancesKeepTheFiguresDigits) {
  struct Case {
    NetworkKind kind;
    double r1, r2, r3, ri, ro, watts;
    long double rin, rout, loss, w1, w2, w3, load;
  };
  const std::vector<Case> cases = {
      {NetworkKind::Min, 49.9, 0, 4.89125e-322, 50, 4.89125e-322, 1, 49.899999999999998579L,
       4.8912498938283407873e-322L, 3236.1074068546960604L, 1, 0, 2.4505259989119944522e-324L,
       2.4505259989119944522e-324L},
      {NetworkKind::Min, 7.4e-323, 0, 1e-322, 1.24e-322, 6e-323, 1e300, 1.1116477031428047244e-322L,
       6.5875419445499539224e-323L, 6.8124123737558721815L, 6.6666666666666670167e+299L, 0,
       1.2500000000000000656e+299L, 2.0833333333333334427e+299L},
      {NetworkKind::Min, 50, 0, 5e-324, 50, 5e-324, 1.7976931348623157e308, 50,
       4.9406564584124654418e-324L, 3256.0724533877978485L, 1.7976931348623157081e+308L, 0,
       4.4408920985006256687e-18L, 4.4408920985006256687e-18L},
      {NetworkKind::Min, 49.9, 0, 2e-323, 50, 2e-323, 1e300, 49.899999999999998579L,
       1.9762625833649861767e-323L, 3250.0431588873919356L, 1.0000000000000000525e+300L, 0,
       9.9011151471191700238e-26L, 9.9011151471191700238e-26L},
      {NetworkKind::Pi, 2.2e-320, 3.3e-320, 1e-320, 2e-320, 3e-320, 1e-300,
       1.1856394777199554651e-320L, 1.2635596745164522742e-320L, 8.309282248422702758L,
       5.3890882977907454804e-301L, 1.3418133071359025835e-301L, 1.7931479539731062454e-301L,
       1.4759504411002459413e-301L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << KindName(c.kind) << " " << c.r1 << " " << c.r3 << " " << c.ri
                                    << " " << c.ro << " " << c.watts << " W");
    const PadFigures f = AnalysePad(c.kind, c.r1, c.r2, c.r3, c.ri, c.ro);
    ExpectDigits(f.RinOhms, c.rin, "rin");
    ExpectDigits(f.RoutOhms, c.rout, "rout");
    ExpectDigits(f.LossDb, c.loss, "loss");
    const PadPowers p = PadPowersAt(c.kind, c.r1, c.r2, c.r3, c.ro, c.watts);
    ExpectDigits(p.R1Watts, c.w1, "R1");
    ExpectDigits(p.R2Watts, c.w2, "R2");
    ExpectDigits(p.R3Watts, c.w3, "R3");
    ExpectDigits(p.LoadWatts, c.load, "load");
  }
}

// Return losses from exact rational arithmetic on the shown values. Near its
// match all that is left of a port is Rin - Ri, a small difference of large
// terms: from a rounded Rin it kept about as many digits as the match leaves
// (the first pad's, 1.8e-9 apart, gave 180.937584733 dB for 180.937584145).
TEST(AchievedPadTest, ReturnLossesKeepTheirDigitsNearTheMatch) {
  struct Case {
    NetworkKind kind;
    double r1, r2, r3, ri, ro;
    long double in, out;
  };
  const std::vector<Case> cases = {
      {NetworkKind::Min, 5.017953586722236e-07, 0, 2e6, 1, 0.9999999999997482,
       180.93758414520397164L, 180.937575428125759L},
      {NetworkKind::Pi, 31600, 31600, 2.1, 182.99358080496984, 182.9935808049698,
       85.578259707507058488L, 85.57825970753240765L},
      {NetworkKind::O, 44200, 44200, 1.47, 255.149771364644, 255.149771364644,
       98.894377200205868844L, 98.894377200205868844L},
      {NetworkKind::T, 0.7085794563699008, 360, 0.291538517287069, 1.0000000000000002,
       360.2062357507652, 169.10706938780042611L, 84.521658112036149858L},
      {NetworkKind::H, 4.75, 0.5371980701957277, 0.025224339069038423, 9.52133033164737,
       1.0995870672380101, 74.458836232939135658L, 170.82605284914731117L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << KindName(c.kind) << " " << c.ri << " " << c.ro);
    const PadFigures f = AnalysePad(c.kind, c.r1, c.r2, c.r3, c.ri, c.ro);
    ASSERT_TRUE(f.ReturnLossInDb.has_value());
    ASSERT_TRUE(f.ReturnLossOutDb.has_value());
    ExpectDigits(*f.ReturnLossInDb, c.in, "in");
    ExpectDigits(*f.ReturnLossOutDb, c.out, "out");
  }
}

TEST(PadPowersTest, WhatEntersIsDissipatedOrReachesTheLoad) {
  struct Case {
    NetworkKind kind;
    double r1, r2, r3, ro;
  };
  const std::vector<Case> cases = {
      {NetworkKind::Pi, 100, 100, 68, 50}, {NetworkKind::O, 220, 82, 22, 50},
      {NetworkKind::T, 47, 18, 39, 50},    {NetworkKind::H, 24, 9.1, 43, 50},
      {NetworkKind::Min, 47, 0, 82, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(KindName(c.kind));
    const PadPowers p = PadPowersAt(c.kind, c.r1, c.r2, c.r3, c.ro, 2.5);
    // Each resistor of a balanced pair is counted once per line.
    const double r1Count = c.kind == NetworkKind::H ? 2 : 1;
    const double r2Count = c.kind == NetworkKind::H ? 2 : 1;
    const double r3Count = c.kind == NetworkKind::O ? 2 : 1;
    EXPECT_EQ(p.InputWatts, 2.5);
    EXPECT_NEAR(r1Count * p.R1Watts + r2Count * p.R2Watts + r3Count * p.R3Watts + p.LoadWatts, 2.5,
                1e-12);
    if (c.kind == NetworkKind::Min) {
      EXPECT_EQ(p.R2Watts, 0);
    }
  }
}

// The E12 Pi pad above at 1 W into its input: V1^2 = 1 W x 50.331 ohm.
TEST(PadPowersTest, PiPowersAsWorkedByHand) {
  const double r1 = 100, r2 = 100, r3 = 68, ro = 50;
  const double loadSide = Parallel(r2, ro);
  const double rin = Parallel(r1, r3 + loadSide);
  const double v1Squared = 1.0 * rin;
  const double seriesAmps = std::sqrt(v1Squared) / (r3 + loadSide);
  const double v2 = seriesAmps * loadSide;
  const PadPowers p = PadPowersAt(NetworkKind::Pi, r1, r2, r3, ro, 1.0);
  EXPECT_NEAR(p.R1Watts, v1Squared / r1, 1e-12);
  EXPECT_NEAR(p.R3Watts, seriesAmps * seriesAmps * r3, 1e-12);
  EXPECT_NEAR(p.R2Watts, v2 * v2 / r2, 1e-12);
  EXPECT_NEAR(p.LoadWatts, v2 * v2 / ro, 1e-12);
  EXPECT_NEAR(p.R1Watts, 0.50331, 5e-5);
}

TEST(PadPowersTest, EachResistorOfABalancedPairTakesHalf) {
  const PadPowers o = PadPowersAt(NetworkKind::O, 220, 82, 22, 50, 1);
  const PadPowers pi = PadPowersAt(NetworkKind::Pi, 220, 82, 44, 50, 1);
  EXPECT_NEAR(o.R3Watts, pi.R3Watts / 2, 1e-12);
  EXPECT_NEAR(o.R1Watts, pi.R1Watts, 1e-12);
  const PadPowers h = PadPowersAt(NetworkKind::H, 24, 9, 43, 50, 1);
  const PadPowers t = PadPowersAt(NetworkKind::T, 48, 18, 43, 50, 1);
  EXPECT_NEAR(h.R1Watts, t.R1Watts / 2, 1e-12);
  EXPECT_NEAR(h.R2Watts, t.R2Watts / 2, 1e-12);
  EXPECT_NEAR(h.R3Watts, t.R3Watts, 1e-12);
}

TEST(AchievedDividerTest, ExactResistorDividersGiveBackLossAndRs) {
  struct Case {
    double lossDb, rsKohm;
  };
  const std::vector<Case> cases = {{3, 1}, {6, 10}, {20, 0.5}, {0.1, 1}, {50, 1}, {50, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lossDb) + " dB " + std::to_string(c.rsKohm) + " kohm");
    Worksheet inputs;
    inputs.LossDb = c.lossDb;
    inputs.Rs = c.rsKohm;
    const Worksheet w = Designed(NetworkKind::Rdiv, 0, inputs);
    const ResistorDividerFigures f = AnalyseResistorDivider(w.R1, w.R3);
    EXPECT_NEAR(f.LossDb, c.lossDb, 1e-9);
    ExpectRelative(f.RsOhms, c.rsKohm * 1000, 1e-12);
  }
}

// E12 of the start values: R1 1412.5 becomes 1.5k, R3 3424.0 becomes 3.3k.
// 20 log10(4800 / 3300) = 3.2545 dB; 1500 || 3300 = 1031.25 ohm.
TEST(AchievedDividerTest, ResistorDividerWithE12Values) {
  const ResistorDividerFigures f = AnalyseResistorDivider(1500, 3300);
  EXPECT_NEAR(f.LossDb, 3.2545, 5e-5);
  EXPECT_DOUBLE_EQ(f.RsOhms, 1031.25);
}

TEST(AchievedDividerTest, VoltageDividers) {
  struct Case {
    double r1, r3, vplus, vminus, vout, ma;
  };
  const std::vector<Case> cases = {
      {1000, 500, 15, 0, 5, 10},
      {3000, 3600, 3.3, 0, 1.8, 0.5},
      {12000, 12000, 12, -12, 0, 1},
      // E12 of the start values: 15 x 470 / 1470 V at 15 V / 1470 ohm.
      {1000, 470, 15, 0, 15.0 * 470 / 1470, 15.0 / 1470 * 1000},
      {1000, 1000, -5, -15, -10, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.r1) + " " + std::to_string(c.r3) + " " + std::to_string(c.vplus) +
                 " " + std::to_string(c.vminus));
    const VoltageDividerFigures f = AnalyseVoltageDivider(c.r1, c.r3, c.vplus, c.vminus);
    EXPECT_NEAR(f.VoutVolts, c.vout, 1e-12);
    EXPECT_NEAR(f.CurrentMa, c.ma, 1e-12);
    const double amps = c.ma / 1000;
    EXPECT_NEAR(f.R1Watts, amps * amps * c.r1, 1e-15);
    EXPECT_NEAR(f.R3Watts, amps * amps * c.r3, 1e-15);
  }
}

// Against exact rational arithmetic on the resistances and supplies. An
// output near 0 V between two large supplies is a small difference of large
// terms: from V- + (V+ - V-) R3 / (R1 + R3) it kept only the rounding of
// them (the first case gave 0 or 1.1e-13 V for 5.7e-14). Resistances of
// 1e-320 ohm beside 57.6 kilohm lose their digits as subnormal numbers.
TEST(AchievedDividerTest, VoltageDividerFiguresAtTheEdges) {
  struct Case {
    double r1, r3, vplus, vminus;
    long double vout, ma, w1, w3;
  };
  const std::vector<Case> cases = {
      {1000, 1000.0000000000001, 1000, -1000, 5.6843418860808011639e-14L, 999.99999999999994316L,
       999.99999999999988631L, 1000},
      {57600, 1.05e-320, 576.0790487259467, -5e-324, 1.0006270169034465908e-322L,
       10.001372373714352035L, 5.7615810830033271867L, 1.0501776853362132921e-324L},
      {100, 1e-28, 1000, -9.993903106693452e-28, 6.0968933065476051416e-31L, 10000, 10000,
       9.9999999999999997123e-27L},
      {12100, 12000, 12, -12, -0.049792531120331950207L, 0.99585062240663900415L,
       0.011999793391987052565L, 0.011900621545772283535L},
      {36.5, 5e-324, 369.827103157176, 5e-324, 5.5000619902507662196e-323L, 10132.24940156646569L,
       3747.1804446473560768L, 5.0722003464887270605e-322L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.r1 << " " << c.r3 << " " << c.vplus << " " << c.vminus);
    const VoltageDividerFigures f = AnalyseVoltageDivider(c.r1, c.r3, c.vplus, c.vminus);
    ExpectDigits(f.VoutVolts, c.vout, "vout");
    ExpectDigits(f.CurrentMa, c.ma, "current");
    ExpectDigits(f.R1Watts, c.w1, "R1");
    ExpectDigits(f.R3Watts, c.w3, "R3");
  }
}

}  // namespace
}  // namespace worksheets
