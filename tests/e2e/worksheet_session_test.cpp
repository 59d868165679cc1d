// The program in a real terminal: first run, worksheets, fields and leaving.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "tests/e2e/pty_session.h"
#include "tests/e2e/velmor_session.h"

namespace e2e {
namespace {

using vga::Black, vga::Blue, vga::Grey, vga::BrightYellow;

// Rows and columns count from 0 here, so Row(0) is the top line. Text(19, 18, 13) covers exactly
// the 13 characters of "Tolerance: 1%".
TEST(WorksheetSession, FirstRunAnsweredYesWritesTheFileAndShowsYellowOnBlue) {
  PtySession s;
  ASSERT_TRUE(s.Start({VelmorBinary()})) << s.Error();
  ASSERT_TRUE(s.WaitForText("Do you have a color monitor (Y/N)? ", kDeadlineMs)) << s.ScreenText();
  // The question is on screen by now, so this shows that asking alone creates no settings file and
  // that the contents compared further down come from the answer.
  EXPECT_FALSE(s.ReadFile("velmor33.opt").has_value());
  s.SendChar('q');  // not an answer
  s.SendChar('y');
  ASSERT_TRUE(WaitShownAndSettled(s, " Pi Attenuator ")) << s.ScreenText();
  EXPECT_EQ(s.ReadFile("velmor33.opt").value_or(""), kYellowSettings);
  EXPECT_NE(s.Row(0).find(" Velmor 3.3.2"), std::string::npos);
  EXPECT_NE(s.Row(22).find("F2-Style    F3-Options    F5-Quit"), std::string::npos);
  // Worksheet window: bright yellow on blue; main window: black on grey;
  // input field: bright yellow on grey.
  EXPECT_EQ(s.CellFg(2, 17), BrightYellow);
  EXPECT_EQ(s.CellBg(2, 17), Blue);
  EXPECT_EQ(s.CellBg(10, 30), Blue);
  EXPECT_EQ(s.CellFg(1, 1), Black);
  EXPECT_EQ(s.CellBg(1, 1), Grey);
  EXPECT_EQ(s.CellFg(15, 38), BrightYellow);
  EXPECT_EQ(s.CellBg(15, 38), Grey);
  EXPECT_EQ(s.Text(19, 18, 13), "Tolerance: 1%");
  s.SendFunctionKey(5);
  EXPECT_EQ(ExitCode(s), 0);
}

TEST(WorksheetSession, FirstRunAnsweredNoWritesTheMonochromeFile) {
  PtySession s;
  ASSERT_TRUE(s.Start({VelmorBinary()})) << s.Error();
  ASSERT_TRUE(s.WaitForText("(Y/N)?", kDeadlineMs));
  s.SendChar('N');
  ASSERT_TRUE(s.WaitForText(" Pi Attenuator ", kDeadlineMs));
  EXPECT_EQ(s.ReadFile("velmor33.opt").value_or(""), "7\r\n112\r\n112\r\n7\r\nMon\r\n1%\r\nPi\r\n");
}

// Starts from the stored Pi worksheet, so the first press gives T and the seventh gives Pi again.
// Waiting for each title before the next key ties a failure to one step, and EXPECT lets the later
// titles be tried all the same.
TEST(WorksheetSession, SevenPressesOfF2ComeBackToPi) {
  PtySession s;
  ASSERT_TRUE(StartOnWorksheet(s)) << s.ScreenText();
  const std::vector<std::string> titles = {
      " T Attenuator ",     " Minimum Loss Pad ", " O Attenuator ", " H Attenuator ",
      " Resistor Divider ", " Voltage Divider ",  " Pi Attenuator "};
  for (const std::string& title : titles) {
    s.SendFunctionKey(2);
    EXPECT_TRUE(s.WaitForText(title, kDeadlineMs)) << title << "\n" << s.ScreenText();
  }
}

TEST(WorksheetSession, EscGivesTheFieldBackItsValue) {
  PtySession s;
  ASSERT_TRUE(StartOnWorksheet(s)) << s.ScreenText();
  // The cursor starts on the loss field, which shows 3.0.
  EXPECT_EQ(s.Text(15, 37, 4), " 3.0");
  EXPECT_EQ(s.CursorRow(), 15);
  // The first digit replaces the old value and the second fills the whole part, leaving "72. "
  // with an empty decimal. This edit must be visible before Esc is sent, otherwise " 3.0" could
  // simply be the screen from before the typing.
  s.SendText("72");
  ASSERT_TRUE(
      s.WaitFor([](const PtySession& p) { return p.Text(15, 37, 4) == "72. "; }, kDeadlineMs))
      << s.ScreenText();
  s.SendKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(
      s.WaitFor([](const PtySession& p) { return p.Text(15, 37, 4) == " 3.0"; }, kDeadlineMs))
      << s.ScreenText();
}

TEST(WorksheetSession, F5LeavesTheTerminalCleanAndSavesTheWorksheet) {
  PtySession s;
  ASSERT_TRUE(StartOnWorksheet(s)) << s.ScreenText();
  EXPECT_TRUE(s.AltScreen());
  s.SendFunctionKey(2);
  ASSERT_TRUE(s.WaitForText(" T Attenuator ", kDeadlineMs));
  s.SendFunctionKey(5);
  // ExitCode waits for the program to end, so the terminal state and the file below are read after
  // it has finished with both.
  EXPECT_EQ(ExitCode(s), 0);
  EXPECT_FALSE(s.AltScreen());
  EXPECT_TRUE(s.CursorVisible());
  EXPECT_EQ(s.ReadFile("velmor33.opt").value_or(""), testutil::SchemeSettings("Yel", "1%", "T"));
}

TEST(WorksheetSession, SecondRunOpensTheStoredWorksheetColoursAndTolerance) {
  PtySession s;
  // The line Rdiv selects Resistor Divider, and 5% must reach the tolerance line, so neither may
  // fall back to the Pi and 1% that a first run writes.
  ASSERT_TRUE(StartOnWorksheet(s, WithSettings("63\r\n113\r\n113\r\n63\r\nWhi\r\n5%\r\nRdiv\r\n")))
      << s.ScreenText();
  EXPECT_NE(s.ScreenText().find(" Resistor Divider "), std::string::npos);
  EXPECT_EQ(s.Text(19, 18, 13), "Tolerance: 5%");
  // 0x3F: bright white on cyan.
  EXPECT_EQ(s.CellFg(2, 17), vga::BrightWhite);
  EXPECT_EQ(s.CellBg(2, 17), vga::Cyan);
}

TEST(WorksheetSession, UnknownTerminalIsRefusedWithoutWritingAFile) {
  PtySession s;
  SessionOptions options;
  options.env.push_back({"TERM", "no-such-terminal"});
  // Keeps the error text apart from the terminal output, so StderrText can be searched for the
  // terminal's name and for stray escape bytes.
  options.stderr_to_pipe = true;
  ASSERT_TRUE(s.Start({VelmorBinary()}, options)) << s.Error();
  EXPECT_EQ(ExitCode(s), 1);
  EXPECT_NE(s.StderrText().find("no-such-terminal"), std::string::npos) << s.StderrText();
  EXPECT_EQ(s.StderrText().find('\033'), std::string::npos);
  EXPECT_FALSE(s.ReadFile("velmor33.opt").has_value());
  EXPECT_FALSE(s.AltScreen());
}

}  // namespace
}  // namespace e2e
