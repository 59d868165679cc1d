/*
 * Drives CalculateSheet over the network kinds and checks what it leaves in the worksheet and in
 * the context. The fixture keeps one worksheet: a test sets its inputs, calls Run with a kind and
 * a tolerance class, then reads the resistor values, the shown texts and the padded fields from
 * the same object. A refused run must blank the shown texts and fields yet leave the values and
 * engineering texts of before. Tests that loop over cases put a new worksheet in place for each,
 * since results otherwise carry over. The last two tests call the rounding and the message list
 * directly.
 */
#include "core/networks/calculation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/base/text.h"
#include "core/networks/calculation_testing.h"
#include "core/networks/worksheet.h"

namespace worksheets {
namespace {

// Five blanks, the width of a field. A refused run leaves this in the fields, whereas the shown
// texts become empty.
const std::string kBlankField = "     ";
const std::string kLossMessage = "*** Loss Range is 0.1 to 50 dB ***";
const std::string kRiMessage = "*** Ri range is 1 to 1000 ***";
const std::string kRoMessage = "*** Ro range is 1 to 1000 ***";

// The kinds that share LossDb, Ri and Ro and the range checks on them.
const std::vector<NetworkKind> kAttenuators = {NetworkKind::Pi, NetworkKind::T, NetworkKind::O,
                                               NetworkKind::H};

// The names stand in the order of IndexOf, so a kind added or moved there needs the same change
// here, or traces name the wrong kind or read past the array.
const char* KindName(NetworkKind kind) {
  static const char* const names[] = {"Pi", "T", "Min", "O", "H", "Rdiv", "Vdiv"};
  return names[worksheets::IndexOf(kind)];
}

class CalculateSheetTest : public ::testing::Test {
 protected:
  // Starts from a new context each time, so the messages are those of this run alone, while w
  // keeps what earlier runs left in it.
  CalcContext Run(NetworkKind kind, int toleranceClass) {
    CalcContext ctx;
    CalculateSheet(w, kind, toleranceClass, ctx);
    return ctx;
  }

  // Values chosen so that a formula that ran would overwrite them.
  void PlantSentinels() {
    w.R1 = 111;
    w.R2 = 222;
    w.R3 = 333;
    w.R1Eng = "eng1";
    w.R2Eng = "eng2";
    w.R3Eng = "eng3";
    w.PadLossText = "pad";
  }

  void ExpectSentinelsKept() {
    EXPECT_EQ(w.R1, 111);
    EXPECT_EQ(w.R2, 222);
    EXPECT_EQ(w.R3, 333);
    EXPECT_EQ(w.R1Eng, "eng1");
    EXPECT_EQ(w.R2Eng, "eng2");
    EXPECT_EQ(w.R3Eng, "eng3");
  }

  // Holds after any refused run, whether the sheet was new or filled by a success before.
  void ExpectBlankResults() {
    EXPECT_EQ(w.R1Shown, "");
    EXPECT_EQ(w.R2Shown, "");
    EXPECT_EQ(w.R3Shown, "");
    EXPECT_EQ(w.R1Field, kBlankField);
    EXPECT_EQ(w.R2Field, kBlankField);
    EXPECT_EQ(w.R3Field, kBlankField);
  }

  Worksheet w;
};

struct CheckCase {
  double lossDb, ri, ro;
  std::vector<std::string> messages;  // after the leading empty text
};

TEST_F(CalculateSheetTest, AttenuatorChecksAndTheirMessages) {
  // A loss message can stand beside one on Ri or Ro, but with both Ri and Ro wrong, as in {3, 0,
  // 2000}, only Ri is reported.
  const std::vector<CheckCase> cases = {
      {60, 5000, 50, {kLossMessage, kRiMessage}},
      {50.1, 50, 50, {kLossMessage}},
      {0, 50, 50, {kLossMessage}},
      {0.09, 50, 50, {kLossMessage}},
      {3, 0, 50, {kRiMessage}},
      {3, 1000.5, 50, {kRiMessage}},
      {3, 50, 1001, {kRoMessage}},
      {3, 50, 0.5, {kRoMessage}},
      {3, 0, 2000, {kRiMessage}},
      {0, 50, 1001, {kLossMessage, kRoMessage}},
  };
  for (NetworkKind kind : kAttenuators) {
    for (const CheckCase& c : cases) {
      SCOPED_TRACE(std::string(KindName(kind)) + " dB " + std::to_string(c.lossDb) + " Ri " +
                   std::to_string(c.ri) + " Ro " + std::to_string(c.ro));
      w = Worksheet();
      w.LossDb = c.lossDb;
      w.Ri = c.ri;
      w.Ro = c.ro;
      PlantSentinels();
      const CalcContext ctx = Run(kind, 2);
      std::vector<std::string> expected = {""};
      // The messages follow one empty text, with loss ahead of the resistances.
      expected.insert(expected.end(), c.messages.begin(), c.messages.end());
      EXPECT_TRUE(ctx.CalcError);
      EXPECT_EQ(ctx.Messages, expected);
      ExpectSentinelsKept();
      ExpectBlankResults();
    }
  }
}

TEST_F(CalculateSheetTest, AttenuatorBoundsPass) {
  // The limits themselves are allowed. The two cases from 1 to 1000 ohm use 40 dB because a
  // matching pad of that ratio needs at least about 36.02 dB.
  const std::vector<CheckCase> cases = {
      {0.1, 50, 50, {}},   {50, 50, 50, {}},  {3, 1, 1, {}},
      {3, 1000, 1000, {}}, {40, 1, 1000, {}}, {40, 1000, 1, {}},
  };
  for (NetworkKind kind : kAttenuators) {
    for (const CheckCase& c : cases) {
      SCOPED_TRACE(std::string(KindName(kind)) + " dB " + std::to_string(c.lossDb) + " Ri " +
                   std::to_string(c.ri) + " Ro " + std::to_string(c.ro));
      w = Worksheet();
      w.LossDb = c.lossDb;
      w.Ri = c.ri;
      w.Ro = c.ro;
      const CalcContext ctx = Run(kind, 0);
      EXPECT_FALSE(ctx.CalcError);
      // A success reports two empty texts, a refusal one empty text and then its messages.
      EXPECT_EQ(ctx.Messages, (std::vector<std::string>{"", ""}));
      // In nepers 20 dB is ln 10, about 2.3026.
      EXPECT_DOUBLE_EQ(ctx.LossNepers, c.lossDb / 20 * std::log(10.0));
    }
  }
}

// The minimum-loss pad has its own inputs; those of the attenuators must not
// block it, and its own must not block them.
TEST_F(CalculateSheetTest, EachWorksheetChecksOnlyItsOwnInputs) {
  // Both zeros would be refused for an attenuator, but the minimum-loss pad reads PadRi and PadRo.
  w.Ri = 0;
  w.LossDb = 0;
  CalcContext ctx = Run(NetworkKind::Min, 0);
  EXPECT_FALSE(ctx.CalcError);

  w = Worksheet();
  w.PadRi = 5000;
  w.PadRo = 0;
  ctx = Run(NetworkKind::Pi, 0);
  EXPECT_FALSE(ctx.CalcError);
  EXPECT_EQ(ctx.Messages, (std::vector<std::string>{"", ""}));
}

TEST_F(CalculateSheetTest, PiTenDecibelsAtOnePercent) {
  // Only the loss is set; the other inputs keep their defaults of 50 ohm. With k = 3.1623, R1 is
  // 50 * 4.1623 / 2.1623 = 96.25 and R3 is 50 * 9 / 6.3246 = 71.15. The engineering texts keep
  // these, and only the fields show the 1% values.
  w.LossDb = 10;
  const CalcContext ctx = Run(NetworkKind::Pi, 2);
  EXPECT_FALSE(ctx.CalcError);
  EXPECT_EQ(w.R1Eng, "96.25");
  EXPECT_EQ(w.R2Eng, "96.25");
  EXPECT_EQ(w.R3Eng, "71.15");
  EXPECT_EQ(w.R1Field, " 95.3");
  EXPECT_EQ(w.R2Field, "95.3 ");
  EXPECT_EQ(w.R3Field, " 71.5");
}

struct PaddingCase {
  NetworkKind kind;
  double lossDb;
  int toleranceClass;
  const char* r1;
  const char* r2;
  const char* r3;
};

TEST_F(CalculateSheetTest, FieldsArePaddedTowardsTheirResistor) {
  // Pi and O pad R2 on the right, T and H pad R3 there, and the rest are padded on the left. O and
  // H split the series resistors over two lines: half of 17.61 is shown as 9.1 and half of 8.55 as
  // 4.3.
  const std::vector<PaddingCase> cases = {
      // Three and two characters at E24.
      {NetworkKind::Pi, 3, 3, "  300", "300  ", "   18"},
      {NetworkKind::O, 3, 3, "  300", "300  ", "  9.1"},
      {NetworkKind::T, 3, 3, "  8.2", "  8.2", "150  "},
      {NetworkKind::H, 3, 3, "  4.3", "  4.3", "150  "},
      // Four characters get one blank; five stay as they are.
      {NetworkKind::Pi, 3, 0, "292.4", "292.4", "17.61"},
      {NetworkKind::T, 3, 0, " 8.55", " 8.55", "141.9"},
  };
  for (const PaddingCase& c : cases) {
    SCOPED_TRACE(std::string(KindName(c.kind)) + " class " + std::to_string(c.toleranceClass));
    w = Worksheet();
    w.LossDb = c.lossDb;
    Run(c.kind, c.toleranceClass);
    EXPECT_EQ(w.R1Field, c.r1);
    EXPECT_EQ(w.R2Field, c.r2);
    EXPECT_EQ(w.R3Field, c.r3);
  }
}

// A text longer than the field is kept whole, never cut to five.
TEST_F(CalculateSheetTest, LongTextsAreKeptWhole) {
  w.Ri = 1000;
  w.Ro = 1;
  // Just above the least loss possible between 1000 and 1 ohm, which drives R1 up to a text of six
  // characters.
  w.LossDb = 36.1;
  Run(NetworkKind::Pi, 0);
  EXPECT_EQ(w.R1Eng, "106.9K");
  EXPECT_EQ(w.R1Field, "106.9K");
  EXPECT_EQ(w.R2Field, "1.00 ");
}

struct ToleranceCase {
  double vplus, vout;  // with V- 0 and 1 A, R1 = V+ - Vo and R3 = Vo
  int toleranceClass;
  const char* r1Shown;
  const char* r3Shown;
};

TEST_F(CalculateSheetTest, ToleranceStepAndExactMarks) {
  // In these cases a star marks a resistor of 10 megohms or more, or below 1 ohm, when a tolerance
  // is asked for; class 0 never has one. The first case gives exactly 10000000 ohm and is marked,
  // while 9999999 ohm gives the same text without a mark.
  const std::vector<ToleranceCase> cases = {
      {10000001, 1, 2, "10.00M*", "1.00"},
      {10000001, 1, 4, "10.00M*", "1.0"},
      {10000001, 1, 0, "10.00M", "1.00"},
      // 10.00M is what StandardValues cannot round: shown as it is, unmarked.
      {10000000, 1, 2, "10.00M", "1.00"},
      // The mark depends on the value, not on the text.
      {2.999, 0.999, 2, "2.00", "1.00*"},
      {2.999, 0.999, 0, "2.00", "1.00"},
      {1000.5, 0.5, 3, "1.0k", "0.50*"},
      {4701, 1, 1, "4.70k", "1.00"},
      {4701, 1, 2, "4.75k", "1.00"},
      {4701, 1, 3, "4.7k", "1.0"},
      {2000000, 20, 1, "2.00M", "20.0"},
  };
  for (const ToleranceCase& c : cases) {
    SCOPED_TRACE("V+ " + std::to_string(c.vplus) + " Vo " + std::to_string(c.vout) + " class " +
                 std::to_string(c.toleranceClass));
    w = Worksheet();
    w.Vplus = c.vplus;
    w.Vminus = 0;
    w.Vout = c.vout;
    // Amounts to the 1 A that makes each resistance equal to the voltage across it.
    w.Ibias = 1000;
    const CalcContext ctx = Run(NetworkKind::Vdiv, c.toleranceClass);
    ASSERT_FALSE(ctx.CalcError);
    EXPECT_EQ(w.R1Shown, c.r1Shown);
    EXPECT_EQ(w.R3Shown, c.r3Shown);
    EXPECT_EQ(w.R1Field, base::PadLeft(c.r1Shown, 5));
    EXPECT_EQ(w.R3Field, base::PadRight(c.r3Shown, 5));
  }
}

// The results are those of 75 to 50 ohm: R1 is the root of 75 * 25 = 43.30, R3 is 50 times the
// root of 75 / 25 = 86.60, and the loss is 20 log10(1.2247 + 0.7071) = 5.72 dB.
TEST_F(CalculateSheetTest, MinimumLossPadFillsItsLossText) {
  const CalcContext ctx = Run(NetworkKind::Min, 0);
  EXPECT_FALSE(ctx.CalcError);
  EXPECT_EQ(ctx.Messages, (std::vector<std::string>{"", ""}));
  EXPECT_EQ(w.PadLossText, "5.72");
  EXPECT_EQ(w.R1Field, "43.30");
  EXPECT_EQ(w.R3Field, "86.60");
}

struct OwnCheckCase {
  NetworkKind kind;
  // Changes one input of a sheet that has just been calculated; a plain function pointer is enough
  // because the lambdas capture nothing.
  void (*spoil)(Worksheet&);
  const char* message;
};

// The driver makes no check of its own on these three, yet a failure of the
// routine blanks every field just the same.
TEST_F(CalculateSheetTest, FailuresOfTheOtherWorksheetsBlankTheFields) {
  const std::vector<OwnCheckCase> cases = {
      {NetworkKind::Min, [](Worksheet& s) { s.PadRi = 50; }, "*** Ri must be greater than Ro ***"},
      {NetworkKind::Rdiv, [](Worksheet& s) { s.Rs = 0; }, "*** Rs Must Be At Least 1 Ohm ***"},
      {NetworkKind::Vdiv, [](Worksheet& s) { s.Vout = 20; }, "*** V+ Must Be Greater Than Vo ***"},
  };
  for (const OwnCheckCase& c : cases) {
    SCOPED_TRACE(KindName(c.kind));
    w = Worksheet();
    Run(c.kind, 2);
    // Fields that were blank already would make the check after the failure prove nothing.
    ASSERT_NE(w.R1Field, kBlankField) << "the first run should succeed";
    c.spoil(w);
    // Copied before the second run, which works on the same sheet and must leave this text alone.
    const std::string eng1 = w.R1Eng;
    const CalcContext ctx = Run(c.kind, 2);
    EXPECT_TRUE(ctx.CalcError);
    EXPECT_EQ(ctx.Messages, (std::vector<std::string>{"", c.message}));
    EXPECT_EQ(w.R1Eng, eng1);
    ExpectBlankResults();
  }
}

TEST_F(CalculateSheetTest, SuccessAfterFailureRefillsTheFields) {
  w.LossDb = 60;
  Run(NetworkKind::T, 0);
  ExpectBlankResults();
  // The sheet is deliberately not replaced, so the blanks of the refused run have to be
  // overwritten.
  w.LossDb = 3;
  const CalcContext ctx = Run(NetworkKind::T, 0);
  EXPECT_FALSE(ctx.CalcError);
  EXPECT_EQ(w.R3Field, "141.9");
}

TEST(RoundToToleranceTest, PicksTheSeriesOfTheClass) {
  // One value tells the series apart: 3.28 is found in class 1, class 2 goes to 3.32, and classes
  // 3 and 4 keep two figures.
  const std::vector<std::pair<int, std::string>> cases = {
      {1, "3.28M"}, {2, "3.32M"}, {3, "3.3M"}, {4, "3.3M"}};
  for (const auto& [toleranceClass, expected] : cases) {
    SCOPED_TRACE(toleranceClass);
    EXPECT_EQ(testing::RoundToTolerance("3.30M", toleranceClass), expected);
  }
  // A rounded text is written anew, so the capital K becomes small and the spare zero goes.
  EXPECT_EQ(testing::RoundToTolerance("150.0K", 2), "150k");
  // This text and the next come back exactly as given, with no rounding and no error.
  EXPECT_EQ(testing::RoundToTolerance("12.30M", 2), "12.30M");
  EXPECT_EQ(testing::RoundToTolerance("999.0m", 1), "999.0m");
}

TEST(ReportStatusTest, KeepsEveryTextInOrder) {
  // Empty texts are kept like the others, which is why the expected lists above count them.
  CalcContext ctx;
  ReportStatus(ctx, "");
  ReportStatus(ctx, "a");
  ReportStatus(ctx, "");
  EXPECT_EQ(ctx.Messages, (std::vector<std::string>{"", "a", ""}));
}

}  // namespace
}  // namespace worksheets
