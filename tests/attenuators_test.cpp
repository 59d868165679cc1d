/*
 * Checks the four pad routines, and the helper formulas under them, against tables worked out
 * beforehand. Each pad calculation goes through RunPad: the test puts Ri and Ro in a new
 * Worksheet, RunPad turns the loss into nepers in a new CalcContext, and the routine leaves R1 to
 * R3 in the worksheet and its error flag and messages in the context. The tests cover the table
 * values, swapped resistances, refusal below the minimum loss and success just above it. MinLossDb
 * and the hyperbolic functions are called directly.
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

using PadRoutine = void (*)(Worksheet&, CalcContext&);

struct PadKind {
  const char* name;
  PadRoutine run;
};

// TableOfAllFourPads pairs these by index with its expected array, so the order Pi, O, T, H must
// be the same in both.
const std::vector<PadKind> kPads = {{"Pi", PiPad}, {"O", OPad}, {"T", TPad}, {"H", HPad}};

// Half a unit in the fifth significant digit of expected: the table values
// are given to five digits.
double FiveDigitTolerance(double expected) {
  // The decade of the value: 292.40 gives 2, so the tolerance below is 0.5 * 10^-2 = 0.005. Zero
  // has no decade, so callers must handle it themselves.
  const double exponent = std::floor(std::log10(std::fabs(expected)));
  // The last factor leaves room for a result that lies exactly half a unit away once rounding is
  // added.
  return 0.5 * std::pow(10.0, exponent - 4) * (1 + 1e-9);
}

// 20 dB is ln 10 = 2.302585 nepers.
double Nepers(double db) {
  return db / 20 * std::log(10.0);
}

// The context is new for each run, so no message or error flag carries over. Ri and Ro must be set
// in w before the call.
CalcContext RunPad(PadRoutine run, Worksheet& w, double lossDb) {
  CalcContext ctx;
  ctx.LossNepers = Nepers(lossDb);
  run(w, ctx);
  return ctx;
}

struct Triple {
  double r1, r2, r3;
};

// One request with the answers of all four pads. O splits the series arm of Pi over two lines, so
// its r3 is half as large; H likewise halves r1 and r2 of T and keeps r3.
struct PadRow {
  double ri, ro, lossDb;
  Triple pi, o, t, h;
};

// SwappingRiAndRoSwapsR1AndR2 picks rows 2, 6 and 7 by index, so new rows belong at the end. Rows
// 6 and 7 lie just above their minimum losses of 5.72 and 36.02 dB.
const std::vector<PadRow> kPadTable = {
    {50,
     50,
     3,
     {292.40, 292.40, 17.615},
     {292.40, 292.40, 8.8074},
     {8.5499, 8.5499, 141.93},
     {4.2749, 4.2749, 141.93}},
    {600,
     600,
     20,
     {733.33, 733.33, 2970.0},
     {733.33, 733.33, 1485.0},
     {490.91, 490.91, 121.21},
     {245.45, 245.45, 121.21}},
    {75,
     50,
     10,
     {207.43, 77.107, 87.142},
     {207.43, 77.107, 43.571},
     {48.634, 18.078, 43.033},
     {24.317, 9.0390, 43.033}},
    {50,
     75,
     10,
     {77.107, 207.43, 87.142},
     {77.107, 207.43, 43.571},
     {18.078, 48.634, 43.033},
     {9.0390, 24.317, 43.033}},
    {50,
     50,
     0.1,
     {8686.0, 8686.0, 0.57566},
     {8686.0, 8686.0, 0.28783},
     {0.28782, 0.28782, 4342.8},
     {0.14391, 0.14391, 4342.8}},
    {50,
     50,
     50,
     {50.317, 50.317, 7905.6},
     {50.317, 50.317, 3952.8},
     {49.685, 49.685, 0.31623},
     {24.842, 24.842, 0.31623}},
    {75,
     50,
     5.8,
     {8154.6, 86.595, 43.998},
     {8154.6, 86.595, 21.999},
     {43.305, 0.45986, 85.230},
     {21.652, 0.22993, 85.230}},
    {1000,
     1,
     36.1,
     {106980, 1.0005, 1008.9},
     {106980, 1.0005, 504.47},
     {999.50, 0.0093474, 0.99114},
     {499.75, 0.0046737, 0.99114}},
};

TEST(AttenuatorsTest, TableOfAllFourPads) {
  for (const PadRow& row : kPadTable) {
    const Triple expected[] = {row.pi, row.o, row.t, row.h};
    for (std::size_t k = 0; k < kPads.size(); ++k) {
      SCOPED_TRACE(std::string(kPads[k].name) + " Ri " + std::to_string(row.ri) + " Ro " +
                   std::to_string(row.ro) + " dB " + std::to_string(row.lossDb));
      Worksheet w;
      w.Ri = row.ri;
      w.Ro = row.ro;
      const CalcContext ctx = RunPad(kPads[k].run, w, row.lossDb);
      EXPECT_FALSE(ctx.CalcError);
      // Success leaves one empty message, not an empty list.
      EXPECT_EQ(ctx.Messages, std::vector<std::string>{""});
      EXPECT_NEAR(w.R1, expected[k].r1, FiveDigitTolerance(expected[k].r1));
      EXPECT_NEAR(w.R2, expected[k].r2, FiveDigitTolerance(expected[k].r2));
      EXPECT_NEAR(w.R3, expected[k].r3, FiveDigitTolerance(expected[k].r3));
    }
  }
}

TEST(AttenuatorsTest, SwappingRiAndRoSwapsR1AndR2) {
  // Rows with unequal resistances; with equal ones the swap would change nothing.
  const std::vector<PadRow> cases = {kPadTable[2], kPadTable[6], kPadTable[7]};
  for (const PadRow& row : cases) {
    for (const PadKind& pad : kPads) {
      SCOPED_TRACE(std::string(pad.name) + " Ri " + std::to_string(row.ri) + " Ro " +
                   std::to_string(row.ro) + " dB " + std::to_string(row.lossDb));
      Worksheet a;
      a.Ri = row.ri;
      a.Ro = row.ro;
      Worksheet b;
      b.Ri = row.ro;
      b.Ro = row.ri;
      RunPad(pad.run, a, row.lossDb);
      const CalcContext ctx = RunPad(pad.run, b, row.lossDb);
      EXPECT_FALSE(ctx.CalcError);
      // Both sides are computed here, so they can agree far more closely than five-digit table
      // values.
      EXPECT_NEAR(b.R1, a.R2, 1e-9 * a.R2);
      EXPECT_NEAR(b.R2, a.R1, 1e-9 * a.R1);
      EXPECT_NEAR(b.R3, a.R3, 1e-9 * a.R3);
    }
  }
}

// JustAboveMinimumSucceeds uses this type too, with an empty message.
struct BelowMinimumCase {
  double ri, ro, lossDb;
  const char* message;
};

// The minimum is 20 log10(sqrt(r) + sqrt(r - 1)) for the ratio r of the larger resistance to the
// smaller. For 75 and 50, r = 1.5 gives 1.2247 + 0.7071 = 1.9319, or 5.72 dB.
TEST(AttenuatorsTest, LossNotAboveMinimumFailsWithTheMinimum) {
  const std::vector<BelowMinimumCase> cases = {
      {75, 50, 3, "*** For Ri, Ro Loss = 5.72 dB min ***"},
      {75, 50, 5.7, "*** For Ri, Ro Loss = 5.72 dB min ***"},
      {50, 75, 5.7, "*** For Ri, Ro Loss = 5.72 dB min ***"},
      {1000, 1, 36, "*** For Ri, Ro Loss = 36.02 dB min ***"},
      {1, 1000, 36, "*** For Ri, Ro Loss = 36.02 dB min ***"},
      {100, 50, 0.1, "*** For Ri, Ro Loss = 7.66 dB min ***"},
  };
  for (const BelowMinimumCase& c : cases) {
    for (const PadKind& pad : kPads) {
      SCOPED_TRACE(std::string(pad.name) + " Ri " + std::to_string(c.ri) + " Ro " +
                   std::to_string(c.ro) + " dB " + std::to_string(c.lossDb));
      Worksheet w;
      w.Ri = c.ri;
      w.Ro = c.ro;
      const CalcContext ctx = RunPad(pad.run, w, c.lossDb);
      EXPECT_TRUE(ctx.CalcError);
      EXPECT_EQ(ctx.Messages, std::vector<std::string>{c.message});
    }
  }
}

TEST(AttenuatorsTest, JustAboveMinimumSucceeds) {
  const std::vector<BelowMinimumCase> cases = {
      {1000, 1, 36.1, ""}, {1, 1000, 36.1, ""}, {75, 50, 5.8, ""}};
  for (const BelowMinimumCase& c : cases) {
    for (const PadKind& pad : kPads) {
      SCOPED_TRACE(std::string(pad.name) + " Ri " + std::to_string(c.ri) + " Ro " +
                   std::to_string(c.ro));
      Worksheet w;
      w.Ri = c.ri;
      w.Ro = c.ro;
      const CalcContext ctx = RunPad(pad.run, w, c.lossDb);
      EXPECT_FALSE(ctx.CalcError);
      EXPECT_EQ(ctx.Messages, std::vector<std::string>{""});
      // Near the minimum one arm shrinks towards zero: R2 of the T pad for 75 into 50 ohm at 5.8
      // dB is only 0.45986.
      EXPECT_GT(w.R1, 0);
      EXPECT_GT(w.R2, 0);
      EXPECT_GT(w.R3, 0);
    }
  }
}

// Equal resistances have no minimum loss; rounding near 0.1 dB, where the
// shunt conductance is a small difference, must not make them fail.
TEST(AttenuatorsTest, EqualResistancesSucceedOverTheWholeLossRange) {
  for (double ohms : {1.0, 50.0, 600.0, 1000.0}) {
    // Counting whole tenths keeps rounding from building up over the 500 steps from 0.1 to 50 dB.
    for (int tenths = 1; tenths <= 500; ++tenths) {
      const double db = tenths / 10.0;
      for (const PadKind& pad : kPads) {
        Worksheet w;
        w.Ri = ohms;
        w.Ro = ohms;
        const CalcContext ctx = RunPad(pad.run, w, db);
        // Written as a negated "greater than zero" so that a NaN resistance fails as well.
        if (ctx.CalcError || !(w.R1 > 0 && w.R2 > 0 && w.R3 > 0)) {
          ADD_FAILURE() << pad.name << " failed at " << ohms << " ohm, " << db << " dB";
        }
      }
    }
  }
}

struct MinLossCase {
  double ri, ro, db;
};

TEST(AttenuatorsTest, MinLossDbOfTheRatioEitherWayRound) {
  const std::vector<MinLossCase> cases = {
      {50, 50, 0}, {75, 50, 5.7195}, {2, 1, 7.6555}, {10, 1, 15.795}, {1000, 1, 36.018}};
  for (const MinLossCase& c : cases) {
    SCOPED_TRACE("Ri " + std::to_string(c.ri) + " Ro " + std::to_string(c.ro));
    // Equal resistances expect 0 dB, for which FiveDigitTolerance has no decade to work from.
    const double tolerance = c.db == 0 ? 1e-12 : FiveDigitTolerance(c.db);
    EXPECT_NEAR(MinLossDb(c.ri, c.ro), c.db, tolerance);
    EXPECT_NEAR(MinLossDb(c.ro, c.ri), c.db, tolerance);
  }
}

// Against exact arithmetic on the two inputs, to the last digits: close
// resistances, whose K - 1 is all rounding once K is formed, and loads that
// leave K beyond the doubles.
TEST(AttenuatorsTest, MinLossDbHoldsItsDigitsAtTheEdges) {
  const std::vector<MinLossCase> cases = {
      {1, 0.9999999999999999, 9.1520718689467825028e-8},
      {1000, 999.9999999999999, 9.2612455729362808994e-8},
      {1000, 999.9999999, 8.6858881461825676594e-5},
      {1.1506044806544038e-175, 1.1506044806544037e-175, 9.5905309461062042421e-8},
      {51, 50, 1.2243121433900282542},
      {1000, 1, 36.018427626115266896},
      {50, 1e-300, 3023.0102999566398118},
      {50, 5e-324, 3256.0724533877978485},
  };
  for (const MinLossCase& c : cases) {
    // Streamed, because std::to_string prints six decimals and would show 1e-300 as zero.
    SCOPED_TRACE(testing::Message() << "Ri " << c.ri << " Ro " << c.ro);
    // A relative 4e-15 is about 18 times the double epsilon.
    EXPECT_NEAR(MinLossDb(c.ri, c.ro), c.db, 4e-15 * c.db);
    EXPECT_NEAR(MinLossDb(c.ro, c.ri), c.db, 4e-15 * c.db);
  }
}

TEST(AttenuatorsTest, HyperbolicFunctionsMatchTheLibrary) {
  // The first, third and fourth arguments are 0.1, 10 and 50 dB in nepers, the ends and a middle
  // point of the loss range.
  for (double x : {0.0115129, 0.5, 1.1512925, 5.7564627, -2.0}) {
    SCOPED_TRACE(x);
    EXPECT_NEAR(Cosh(x), std::cosh(x), 1e-12 * std::cosh(x));
    // sinh and tanh are negative at -2.0, so fabs keeps the tolerance positive.
    EXPECT_NEAR(Sinh(x), std::sinh(x), 1e-9 * std::fabs(std::sinh(x)));
    EXPECT_NEAR(Tanh(x), std::tanh(x), 1e-9 * std::fabs(std::tanh(x)));
  }
}

}  // namespace
}  // namespace worksheets
