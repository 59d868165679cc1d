/*
 * Checks MinLossPad against a table of known pads and against inputs it must refuse. Inputs go in
 * through a Worksheet, and results come back in the same Worksheet and in a CalcContext that
 * carries the error flag and messages. Fields are filled with marker values beforehand, which
 * shows what a calculation leaves alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/networks/calculation.h"
#include "core/networks/formulas.h"
#include "core/networks/worksheet.h"

namespace worksheets {
namespace {

double FiveDigitTolerance(double expected) {
  const double exponent = std::floor(std::log10(std::fabs(expected)));
  return 0.5 * std::pow(10.0, exponent - 4) * (1 + 1e-9);
}

std::string Inputs(double ri, double ro) {
  return "PadRi " + std::to_string(ri) + " PadRo " + std::to_string(ro);
}

struct PadCase {
  double ri, ro, r1, r3;
  const char* lossText;
};

TEST(MinLossPadTest, Table) {
  const std::vector<PadCase> cases = {
      {75, 50, 43.301, 86.603, "5.72"},   {600, 150, 519.62, 173.21, "11.44"},
      {2, 1, 1.4142, 1.4142, "7.66"},     {51, 50, 7.1414, 357.07, "1.22"},
      {1000, 999, 31.623, 31591, "0.27"}, {1000, 1, 999.50, 1.0005, "36.02"},
  };
  for (const PadCase& c : cases) {
    SCOPED_TRACE(Inputs(c.ri, c.ro));
    Worksheet w;
    w.PadRi = c.ri;
    w.PadRo = c.ro;
    w.R2 = 123;
    CalcContext ctx;
    MinLossPad(w, ctx);
    EXPECT_FALSE(ctx.CalcError);
    // A success leaves one empty message, not an empty list.
    EXPECT_EQ(ctx.Messages, std::vector<std::string>{""});
    EXPECT_NEAR(w.R1, c.r1, FiveDigitTolerance(c.r1));
    EXPECT_NEAR(w.R3, c.r3, FiveDigitTolerance(c.r3));
    EXPECT_EQ(w.PadLossText, c.lossText);
    EXPECT_NEAR(w.PadLossDb, MinLossDb(c.ri, c.ro), 1e-12);
    EXPECT_EQ(w.R2, 123) << "R2 belongs to no minimum-loss pad";
    // The pad matches both ways: R1 + (R3 || PadRo) = PadRi, R3 || (R1 + PadRi) = PadRo.
    EXPECT_NEAR(w.R1 + w.R3 * c.ro / (w.R3 + c.ro), c.ri, 1e-9 * c.ri);
    // The formulas are checked to 1e-9 relative, far finer than the five digits of the table, so a
    // value rounded before storing would fail here.
    EXPECT_NEAR(w.R3 * (w.R1 + c.ri) / (w.R3 + w.R1 + c.ri), c.ro, 1e-9 * c.ro);
  }
}

struct FailCase {
  double ri, ro;
  std::vector<std::string> messages;
};

TEST(MinLossPadTest, ChecksAndTheirMessages) {
  const std::string ri0 = "*** Ri must be greater than 0 ***";
  const std::string ro0 = "*** Ro must be greater than 0 ***";
  const std::string r1Max = "*** maximum allowed value of R1 is 1000 ***";
  const std::string r2Max = "*** maximum allowed value of R2 is 1000 ***";
  const std::string riRo = "*** Ri must be greater than Ro ***";
  // The limits are inclusive: 1000 passes in the table above, 1500 does not. Zero on both sides
  // reports only Ri.
  const std::vector<FailCase> cases = {
      {50, 50, {riRo}},
      {40, 50, {riRo}},
      {0, 50, {ri0}},
      {-5, 50, {ri0}},
      {75, 0, {ro0}},
      {0, 0, {ri0}},
      {1500, 50, {r1Max}},
      {1000, 1500, {r2Max}},
      {1500, 2000, {r1Max}},
      // Both of the first two checks are made, each with its own message.
      {0, 2000, {ri0, r2Max}},
      {1500, 0, {ro0, r1Max}},
      // The ratio check is left out once an earlier one failed.
      {1500, 1200, {r1Max}},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(Inputs(c.ri, c.ro));
    Worksheet w;
    w.PadRi = c.ri;
    w.PadRo = c.ro;
    // Markers: a failed calculation must leave the numbers as they were and empty only the loss
    // text.
    w.R1 = 11;
    w.R3 = 33;
    w.PadLossDb = 44;
    w.PadLossText = "9.99";
    CalcContext ctx;
    MinLossPad(w, ctx);
    EXPECT_TRUE(ctx.CalcError);
    EXPECT_EQ(ctx.Messages, c.messages);
    EXPECT_EQ(w.PadLossText, "");
    EXPECT_EQ(w.R1, 11);
    EXPECT_EQ(w.R3, 33);
    EXPECT_EQ(w.PadLossDb, 44);
  }
}

TEST(MinLossPadTest, FailureAfterSuccessEmptiesTheLossText) {
  Worksheet w;
  CalcContext first;
  // The worksheet is used as constructed and already gives the loss of the 75 to 50 ohm row.
  MinLossPad(w, first);
  ASSERT_EQ(w.PadLossText, "5.72");
  w.PadRi = 50;
  // A separate context, so the error flag can only come from this second call.
  CalcContext second;
  MinLossPad(w, second);
  EXPECT_TRUE(second.CalcError);
  EXPECT_EQ(w.PadLossText, "");
}

}  // namespace
}  // namespace worksheets
