/*
 * Tests the two divider formulas directly on a Worksheet, without the program around them. Each
 * case fills the inputs of a fresh Worksheet, runs the formula with a fresh CalcContext, and reads
 * the resistors back from the same Worksheet and any refusal from the context. For both dividers
 * one test covers accepted inputs up to the limits, and another covers refusals, where a single
 * message must appear and the resistors must stay as they were.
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

// Ibias is in mA and the resistors are in ohms. For 15 V, 0 V, 5 V and 10 mA, R1 is (15 - 5) /
// 0.01 = 1000 and R3 is (5 - 0) / 0.01 = 500.
struct VdivCase {
  double vplus, vminus, vout, ibias;
  double r1, r3;
};

std::string VdivInputs(double vplus, double vminus, double vout, double ibias) {
  return "V+ " + std::to_string(vplus) + " V- " + std::to_string(vminus) + " Vo " +
         std::to_string(vout) + " I " + std::to_string(ibias);
}

TEST(VoltageDividerTest, Values) {
  // The last two cases sit on the limits of Ibias, 10000 mA and 0.001 mA, which are still
  // accepted.
  const std::vector<VdivCase> cases = {
      {15, 0, 5, 10, 1000, 500}, {3.3, 0, 1.8, 0.5, 3000, 3600}, {12, -12, 0, 1, 12000, 12000},
      {15, 0, 5, 10000, 1, 0.5}, {15, 0, 5, 0.001, 1e7, 5e6},
  };
  for (const VdivCase& c : cases) {
    SCOPED_TRACE(VdivInputs(c.vplus, c.vminus, c.vout, c.ibias));
    Worksheet w;
    w.Vplus = c.vplus;
    w.Vminus = c.vminus;
    w.Vout = c.vout;
    w.Ibias = c.ibias;
    CalcContext ctx;
    VoltageDivider(w, ctx);
    EXPECT_FALSE(ctx.CalcError);
    EXPECT_TRUE(ctx.Messages.empty());
    // The tolerance scales with the expected value, since the resistors here run from 0.5 ohm to
    // 10 Mohm.
    EXPECT_NEAR(w.R1, c.r1, 1e-9 * c.r1);
    EXPECT_NEAR(w.R3, c.r3, 1e-9 * c.r3);
    EXPECT_EQ(w.R2, 10);
  }
}

struct VdivFail {
  double vplus, vminus, vout, ibias;
  const char* message;
};

TEST(VoltageDividerTest, OnlyTheFirstFailingCheckIsReported) {
  // Several cases break more than one rule, which pins the order of the checks. With 5, 10, 7 and
  // -1, V+ is below both Vo and V- and the current is negative, yet the V+ and V- message wins.
  // Equal voltages are refused too, and a current of 0 passes the sign check and fails the
  // minimum.
  const std::vector<VdivFail> cases = {
      {5, 0, 5, 10, "*** V+ Must Be Greater Than Vo ***"},
      {15, 5, 0, -3, "*** Vo Must Be Greater Than V- ***"},
      {0, 0, 0, 0, "*** V+ Must Be Greater Than V- ***"},
      {5, 10, 7, -1, "*** V+ Must Be Greater Than V- ***"},
      {15, 0, 5, -1, "*** The Sign of Ibias Must Be Positive ***"},
      {15, 0, 5, 0, "*** Ibias Must Be Greater Than .001 mA ***"},
      {15, 0, 5, 0.0009, "*** Ibias Must Be Greater Than .001 mA ***"},
      {15, 0, 5, 10001, "*** Ibias Must Be 10 Amperes Or Less ***"},
  };
  for (const VdivFail& c : cases) {
    SCOPED_TRACE(VdivInputs(c.vplus, c.vminus, c.vout, c.ibias));
    Worksheet w;
    w.Vplus = c.vplus;
    w.Vminus = c.vminus;
    w.Vout = c.vout;
    w.Ibias = c.ibias;
    // Three different marker values show whether a refused calculation wrote to a resistor or
    // swapped two of them.
    w.R1 = 1;
    w.R2 = 2;
    w.R3 = 3;
    CalcContext ctx;
    VoltageDivider(w, ctx);
    EXPECT_TRUE(ctx.CalcError);
    // Comparing the whole vector also fails if a second message follows the right one.
    EXPECT_EQ(ctx.Messages, std::vector<std::string>{c.message});
    EXPECT_EQ(w.R1, 1);
    EXPECT_EQ(w.R2, 2);
    EXPECT_EQ(w.R3, 3);
  }
}

// Rs is in kOhm, R1 and R3 in ohms. For 20 dB and 0.5 kOhm the voltage ratio is 0.1, so R1 is 500
// / 0.1 = 5000 and R3 is 500 / (1 - 0.1) = 555.5556.
struct RdivCase {
  double lossDb, rs;
  double r1, r3;
};

TEST(ResistorDividerTest, Values) {
  // The limits themselves are among the accepted inputs: 0.1 and 50 dB, and 0.001 and 1000 kOhm.
  const std::vector<RdivCase> cases = {
      {3, 1, 1412.5375, 3424.0218},      {6, 10, 19952.623, 20047.602},
      {20, 0.5, 5000, 555.5556},         {0.1, 1, 1011.5795, 87359.856},
      {50, 1, 316227.77, 1003.1723},     {10, 1000, 3162277.7, 1462475.2},
      {10, 0.001, 3.1622777, 1.4624752},
  };
  for (const RdivCase& c : cases) {
    SCOPED_TRACE("loss " + std::to_string(c.lossDb) + " Rs " + std::to_string(c.rs));
    Worksheet w;
    w.LossDb = c.lossDb;
    w.Rs = c.rs;
    CalcContext ctx;
    ResistorDivider(w, ctx);
    EXPECT_FALSE(ctx.CalcError);
    EXPECT_TRUE(ctx.Messages.empty());
    // The expected values are written to eight digits, so this tolerance is wider than that of the
    // two checks below, which compute their reference in full precision.
    EXPECT_NEAR(w.R1, c.r1, 1e-7 * c.r1);
    EXPECT_NEAR(w.R3, c.r3, 1e-7 * c.r3);
    EXPECT_EQ(w.R2, 10);
    // What the divider promises: the parallel resistance and the voltage ratio.
    const double rsOhm = c.rs * 1000;
    EXPECT_NEAR(w.R1 * w.R3 / (w.R1 + w.R3), rsOhm, 1e-9 * rsOhm);
    EXPECT_NEAR(w.R3 / (w.R1 + w.R3), std::pow(10.0, -c.lossDb / 20), 1e-12);
  }
}

struct RdivFail {
  double lossDb, rs;
  const char* message;
};

TEST(ResistorDividerTest, OnlyTheFirstFailingCheckIsReported) {
  // The last two cases have both inputs out of range and show that the loss is checked before Rs.
  const std::vector<RdivFail> cases = {
      {0, 1, "*** Loss Must Be At Least 0.1 dB ***"},
      {0.09, 1, "*** Loss Must Be At Least 0.1 dB ***"},
      {50.1, 1, "*** Loss Must Be Less Than 50 dB ***"},
      {3, 1001, "*** Rs Must Be Less Than 1 MOhm ***"},
      {3, 0, "*** Rs Must Be At Least 1 Ohm ***"},
      {3, 0.0009, "*** Rs Must Be At Least 1 Ohm ***"},
      {0, 2000, "*** Loss Must Be At Least 0.1 dB ***"},
      {60, 0, "*** Loss Must Be Less Than 50 dB ***"},
  };
  for (const RdivFail& c : cases) {
    SCOPED_TRACE("loss " + std::to_string(c.lossDb) + " Rs " + std::to_string(c.rs));
    Worksheet w;
    w.LossDb = c.lossDb;
    w.Rs = c.rs;
    w.R1 = 1;
    w.R2 = 2;
    w.R3 = 3;
    CalcContext ctx;
    ResistorDivider(w, ctx);
    EXPECT_TRUE(ctx.CalcError);
    EXPECT_EQ(ctx.Messages, std::vector<std::string>{c.message});
    EXPECT_EQ(w.R1, 1);
    EXPECT_EQ(w.R2, 2);
    EXPECT_EQ(w.R3, 3);
  }
}

}  // namespace
}  // namespace worksheets
