// Worksheet calculations as a person sees them in a real terminal: typed
// inputs, Enter, the results beside the resistors, messages and bells.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/pty_session.h"
#include "tests/e2e/velmor_session.h"

namespace e2e {
namespace {

// Rows and columns here count from 0, as the terminal does: screen cell
// (col, row) of the program is (row - 1, col - 1).
constexpr int kStatusRow = 17, kStatusCol = 18, kStatusWidth = 42;
constexpr int kLossRow = 15, kRiRow = 13, kRoRow = 14, kFieldCol = 37;

// Types a value into the field under the cursor and waits until it shows.
bool TypeInto(PtySession& s, int row, const std::string& typed, const std::string& shown) {
  return s.SendText(typed) && WaitForCells(s, row, kFieldCol, shown);
}

// Tab on the loss field wraps round to Ri.
bool NextField(PtySession& s, int row) {
  return s.SendKey(VTERM_KEY_TAB) &&
         s.WaitFor([row](const PtySession& p) { return p.CursorRow() == row; }, kDeadlineMs);
}

TEST(CalculationSession, PiTenDecibelsGivesTheOnePercentValues) {
  PtySession s;
  ASSERT_TRUE(StartOnWorksheet(s)) << s.ScreenText();
  // 50/50/3 at 1% to begin with.
  EXPECT_EQ(s.Text(4, 36, 5), " 17.4");
  ASSERT_TRUE(TypeInto(s, kLossRow, "10", "10. ")) << s.ScreenText();
  s.SendKey(VTERM_KEY_ENTER);
  // 71.15, 96.25 and 96.25 ohms rounded to E96.
  ASSERT_TRUE(WaitForCells(s, 4, 36, " 71.5")) << s.ScreenText();
  EXPECT_TRUE(WaitForCells(s, 8, 26, " 95.3")) << s.ScreenText();
  EXPECT_TRUE(WaitForCells(s, 8, 46, "95.3 ")) << s.ScreenText();
  EXPECT_TRUE(WaitForCells(s, kLossRow, kFieldCol, "10.0")) << s.ScreenText();
  EXPECT_TRUE(s.WaitForSettled(kDeadlineMs));
  EXPECT_EQ(s.Text(kStatusRow, kStatusCol, kStatusWidth), std::string(kStatusWidth, ' '));
  EXPECT_EQ(s.BellCount(), 0);
  EXPECT_EQ(s.CursorRow(), kLossRow);

  // Enter again with nothing changed: the results are not sent again.
  s.ResetReceived();
  s.SendKey(VTERM_KEY_ENTER);
  EXPECT_TRUE(s.WaitForSettled(kDeadlineMs, 100));
  EXPECT_EQ(s.Received().find("95.3"), std::string::npos) << s.Received();
  EXPECT_EQ(s.Received().find("71.5"), std::string::npos) << s.Received();
  EXPECT_EQ(s.Text(4, 36, 5), " 71.5");
}

TEST(CalculationSession, MinimumLossPadShowsItsLossFromTheStartValues) {
  PtySession s;
  ASSERT_TRUE(StartOnWorksheet(s)) << s.ScreenText();
  s.SendFunctionKey(2);
  s.SendFunctionKey(2);
  ASSERT_TRUE(s.WaitForText(" Minimum Loss Pad ", kDeadlineMs)) << s.ScreenText();
  ASSERT_TRUE(WaitForCells(s, 11, 39, "5.72")) << s.ScreenText();
  EXPECT_EQ(s.Text(11, 27, 10), "Loss (dB):");
  // 43.301 and 86.603 ohms at 1%.
  EXPECT_EQ(s.Text(4, 36, 5), " 43.2");
  EXPECT_EQ(s.Text(8, 46, 5), "86.6 ");
}

TEST(CalculationSession, SixtyDecibelsAndRi5000GiveTwoBellsAndTheRiMessage) {
  PtySession s;
  ASSERT_TRUE(StartOnWorksheet(s)) << s.ScreenText();
  ASSERT_TRUE(TypeInto(s, kLossRow, "60", "60. ")) << s.ScreenText();
  ASSERT_TRUE(NextField(s, kRiRow)) << s.ScreenText();
  ASSERT_TRUE(TypeInto(s, kRiRow, "5000", "5000")) << s.ScreenText();
  ASSERT_TRUE(s.WaitForSettled(kDeadlineMs));
  s.ResetBellCount();
  s.SendKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(WaitForCells(s, kStatusRow, kStatusCol, "      *** Ri range is 1 to 1000 ***       "))
      << s.ScreenText();
  // The message shows with its bell; the blanked fields follow once the tone
  // has ended.
  EXPECT_TRUE(WaitForCells(s, 4, 36, "     ")) << s.ScreenText();
  EXPECT_TRUE(WaitForCells(s, 8, 26, "     ")) << s.ScreenText();
  EXPECT_TRUE(WaitForCells(s, 8, 46, "     ")) << s.ScreenText();
  ASSERT_TRUE(s.WaitForSettled(kDeadlineMs, 100));
  EXPECT_EQ(s.BellCount(), 2);
  // The inputs are kept.
  EXPECT_EQ(s.Text(kRiRow, kFieldCol, 4), "5000");
  EXPECT_EQ(s.Text(kLossRow, kFieldCol, 4), "60.0");
}

// 106.9K is six characters: it grows to the left of its field and stops short
// of the left shunt resistor; the shorter result after it leaves nothing behind.
TEST(CalculationSession, LongResultShowsWholeAndGoesAwayWhole) {
  PtySession s;
  ASSERT_TRUE(StartOnWorksheet(s, WithSettings(testutil::SchemeSettings("Yel", "Exact", "Pi"))))
      << s.ScreenText();
  // Typing 36.1 the natural way passes the point without a refusal tone.
  ASSERT_TRUE(TypeInto(s, kLossRow, "36.1", "36.1")) << s.ScreenText();
  ASSERT_TRUE(NextField(s, kRiRow));
  ASSERT_TRUE(TypeInto(s, kRiRow, "1000", "1000")) << s.ScreenText();
  ASSERT_TRUE(NextField(s, kRoRow));
  ASSERT_TRUE(TypeInto(s, kRoRow, "1", "1   ")) << s.ScreenText();
  ASSERT_TRUE(s.WaitForSettled(kDeadlineMs));
  s.SendKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(WaitForCells(s, 8, 25, "106.9K")) << s.ScreenText();
  EXPECT_EQ(s.Text(8, 24, 1), " ");
  EXPECT_EQ(s.Text(8, 31, 4), " \u2588\u2588\u2588");
  EXPECT_EQ(s.Text(4, 36, 5), "1.01K");
  EXPECT_EQ(s.BellCount(), 0);

  ASSERT_TRUE(s.WaitForSettled(kDeadlineMs));
  ASSERT_TRUE(NextField(s, kRiRow));
  ASSERT_TRUE(TypeInto(s, kRiRow, "50", "50  ")) << s.ScreenText();
  ASSERT_TRUE(NextField(s, kRoRow));
  ASSERT_TRUE(TypeInto(s, kRoRow, "50", "50  ")) << s.ScreenText();
  s.SendKey(VTERM_KEY_ENTER);
  // 50/50/36.1: 51.59 ohms for each shunt, in the field's own five cells.
  ASSERT_TRUE(WaitForCells(s, 8, 25, " 51.59")) << s.ScreenText();
  EXPECT_EQ(s.Text(8, 46, 5), "51.59");
}

// A value the field shows rounded, typed again as it shows, is a new value:
// 0.0005 kOhm shows as 0.001, and 0.001 typed over it is stored and used.
TEST(CalculationSession, AValueTypedAsItShowsRoundedIsStored) {
  constexpr int kRsRow = 14, kRsCol = 38, kLossDbRow = 13;
  const std::string blankStatus(kStatusWidth, ' ');
  PtySession s;
  ASSERT_TRUE(StartOnWorksheet(s, WithSettings(testutil::SchemeSettings("Yel", "1%", "Rdiv"))))
      << s.ScreenText();
  ASSERT_NE(s.ScreenText().find(" Resistor Divider "), std::string::npos);
  const auto onRs = [&] {
    return s.SendKey(VTERM_KEY_DOWN) &&
           s.WaitFor([](const PtySession& p) { return p.CursorRow() == kRsRow; }, kDeadlineMs);
  };
  ASSERT_TRUE(onRs()) << s.ScreenText();
  ASSERT_TRUE(s.SendText(".0005") && WaitForCells(s, kRsRow, kRsCol, "  .0005")) << s.ScreenText();
  s.SendKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(WaitForCells(s, kStatusRow, kStatusCol, "    *** Rs Must Be At Least 1 Ohm ***    "))
      << s.ScreenText();
  ASSERT_TRUE(WaitForCells(s, kRsRow, kRsCol, "  0.001")) << s.ScreenText();
  EXPECT_TRUE(WaitForCells(s, 4, 33, "        ")) << s.ScreenText();
  ASSERT_TRUE(
      s.WaitFor([](const PtySession& p) { return p.CursorRow() == kLossDbRow; }, kDeadlineMs));

  ASSERT_TRUE(onRs()) << s.ScreenText();
  ASSERT_TRUE(s.SendText("0.001") && WaitForCells(s, kRsRow, kRsCol, "  0.001")) << s.ScreenText();
  s.SendKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(WaitForCells(s, kStatusRow, kStatusCol, blankStatus)) << s.ScreenText();
  EXPECT_TRUE(
      s.WaitFor([](const PtySession& p) { return p.Text(4, 33, 8) != "        "; }, kDeadlineMs))
      << s.ScreenText();
  EXPECT_NE(s.Text(8, 43, 8), "        ") << s.ScreenText();
  EXPECT_EQ(s.BellCount(), 1);  // the message's, once
}

}  // namespace
}  // namespace e2e
