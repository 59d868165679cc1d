// The Options menu, its Tolerance and Colors menus and the calculator window
// in a real terminal, and what the settings file keeps of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/pty_session.h"
#include "tests/e2e/velmor_session.h"

namespace e2e {
namespace {

// Rows and columns count from 0 here: screen cell (col, row) is (row - 1, col - 1).
constexpr int kMenuTop = 4, kMenuLeft = 54, kMenuWidth = 16, kMenuRows = 5;

bool OptionsMenuShown(const PtySession& s) {
  return s.Text(kMenuTop, 57, 9) == " Options ";
}

bool OpenOptions(PtySession& s) {
  return s.SendFunctionKey(3) && s.WaitFor(OptionsMenuShown, kDeadlineMs);
}

// Every row of the screen, for telling what a closed window left behind.
std::vector<std::string> Rows(const PtySession& s) {
  std::vector<std::string> rows;
  for (int row = 0; row < s.Rows(); ++row) rows.push_back(s.Text(row, 0, s.Cols()));
  return rows;
}

// The rows with the Options menu's cells left out.
std::vector<std::string> RowsAroundMenu(const PtySession& s) {
  std::vector<std::string> rows = Rows(s);
  for (int row = kMenuTop; row < kMenuTop + kMenuRows; ++row) {
    std::string& r = rows[static_cast<std::size_t>(row)];
    r = s.Text(row, 0, kMenuLeft) +
        s.Text(row, kMenuLeft + kMenuWidth, s.Cols() - kMenuLeft - kMenuWidth);
  }
  return rows;
}

bool LeaveAndSave(PtySession& s) {
  return s.SendKey(VTERM_KEY_ESCAPE) &&
         s.WaitFor([](const PtySession& p) { return !OptionsMenuShown(p); }, kDeadlineMs) &&
         s.WaitForSettled(kDeadlineMs) && s.SendFunctionKey(5) && ExitCode(s) == 0;
}

struct ToleranceCase {
  char key;
  std::string text;
  std::string r1, r3, r2;  // Pi 50/50/3 at the fields left of, above and right of their resistors
};

TEST(OptionsSession, ToleranceChosenByItsFirstCharacterShowsAndIsSaved) {
  const std::vector<ToleranceCase> cases = {
      {'1', "10%", "  270", "   18", "270  "},
      {'2', "2%", "  300", "   18", "300  "},
      {'5', "5%", "  300", "   18", "300  "},
  };
  for (const ToleranceCase& c : cases) {
    SCOPED_TRACE(c.text);
    PtySession s;
    ASSERT_TRUE(StartOnWorksheet(s)) << s.ScreenText();
    ASSERT_TRUE(OpenOptions(s)) << s.ScreenText();
    s.SendChar('T');
    ASSERT_TRUE(WaitForCells(s, kMenuTop, 56, " Tolerance ")) << s.ScreenText();
    s.SendChar(static_cast<char32_t>(c.key));
    ASSERT_TRUE(WaitForCells(s, 19, 18, "Tolerance: " + c.text)) << s.ScreenText();
    EXPECT_TRUE(WaitForCells(s, 8, 26, c.r1)) << s.ScreenText();
    EXPECT_TRUE(WaitForCells(s, 4, 36, c.r3)) << s.ScreenText();
    EXPECT_TRUE(WaitForCells(s, 8, 46, c.r2)) << s.ScreenText();
    EXPECT_EQ(s.Text(19, 44, 15), "* = exact value");
    // The Options menu is up again over the worksheet.
    EXPECT_TRUE(s.WaitFor(OptionsMenuShown, kDeadlineMs)) << s.ScreenText();
    ASSERT_TRUE(LeaveAndSave(s)) << s.ScreenText();
    EXPECT_EQ(s.ReadFile("velmor33.opt").value_or(""),
              testutil::SchemeSettings("Yel", c.text, "Pi"));
  }
}

TEST(OptionsSession, WhiteOnCyanRepaintsEverythingAndIsSaved) {
  PtySession s;
  ASSERT_TRUE(StartOnWorksheet(s)) << s.ScreenText();
  ASSERT_TRUE(OpenOptions(s)) << s.ScreenText();
  s.SendChar('C');
  ASSERT_TRUE(WaitForCells(s, kMenuTop, 58, " Colors ")) << s.ScreenText();
  s.SendChar('W');
  // Worksheet window 0x3F: bright white on cyan.
  ASSERT_TRUE(s.WaitFor(
      [](const PtySession& p) {
        return p.CellFg(2, 17) == vga::BrightWhite && p.CellBg(2, 17) == vga::Cyan &&
               OptionsMenuShown(p);
      },
      kDeadlineMs))
      << s.ScreenText();
  ASSERT_TRUE(s.WaitForSettled(kDeadlineMs));
  constexpr int White = vga::BrightWhite, Cyan = vga::Cyan, Blue = vga::Blue, Grey = vga::Grey;
  const struct {
    int row, col, fg, bg;
  } cells[] = {
      {10, 20, White, Cyan},  // inside the worksheet window
      {19, 29, White, Cyan},  // the tolerance field
      {0, 0, Blue, Grey},     // main frame, 0x71: blue on grey
      {22, 30, Blue, Grey},   // command bar
      {15, 37, Blue, Grey},   // loss field
      {kMenuTop, kMenuLeft, White, Cyan},
      {7, 56, Blue, Grey},  // " Colors" highlighted
      {6, 56, White, Cyan},
  };
  for (const auto& c : cells) {
    EXPECT_EQ(s.CellFg(c.row, c.col), c.fg) << c.row << "," << c.col;
    EXPECT_EQ(s.CellBg(c.row, c.col), c.bg) << c.row << "," << c.col;
  }
  ASSERT_TRUE(LeaveAndSave(s)) << s.ScreenText();
  EXPECT_EQ(s.ReadFile("velmor33.opt").value_or(""),
            "63\r\n113\r\n113\r\n63\r\nWhi\r\n1%\r\nPi\r\n");
}

TEST(OptionsSession, CalculatorListsTheValuesAndEscLeadsBackToTheWorksheet) {
  PtySession s;
  ASSERT_TRUE(StartOnWorksheet(s)) << s.ScreenText();
  const std::vector<std::string> worksheet = Rows(s);
  const std::vector<std::string> aroundMenu = RowsAroundMenu(s);
  ASSERT_TRUE(OpenOptions(s)) << s.ScreenText();
  s.SendChar('R');
  ASSERT_TRUE(s.WaitForText(" Standard Resistor Value Calculator ", kDeadlineMs)) << s.ScreenText();
  ASSERT_TRUE(WaitForCells(s, 18, 27, "Resistor Value (ESC to exit)  ")) << s.ScreenText();
  s.SendText("4.7k");
  ASSERT_TRUE(WaitForCells(s, 18, 57, "4.7k ")) << s.ScreenText();
  s.SendKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(WaitForCells(s, 16, 47, "8.67nV")) << s.ScreenText();
  EXPECT_EQ(s.Text(11, 27, 25), "0.1, 0.2 or 0.5%    4.70k");
  EXPECT_EQ(s.Text(12, 27, 25), "              1%    4.75k");
  EXPECT_EQ(s.Text(13, 27, 24), "        2, or 5%    4.7k");
  EXPECT_EQ(s.Text(14, 27, 24), "             10%    4.7k");
  EXPECT_EQ(s.Text(16, 27, 26), "    Vn (1 Hz BW)    8.67nV");
  EXPECT_EQ(s.BellCount(), 0);

  // Esc: the main screen as it was, the Options menu back over it.
  s.SendKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(s.WaitFor(
      [](const PtySession& p) {
        return OptionsMenuShown(p) &&
               p.ScreenText().find("Standard Resistor Value") == std::string::npos;
      },
      kDeadlineMs))
      << s.ScreenText();
  ASSERT_TRUE(s.WaitForSettled(kDeadlineMs));
  // " Rcalc" highlighted: 0x70 black on grey, the others 0x1E on blue.
  EXPECT_EQ(s.Text(5, 55, 6), " Rcalc");
  EXPECT_EQ(s.CellBg(5, 56), vga::Grey);
  EXPECT_EQ(s.CellBg(6, 56), vga::Blue);
  EXPECT_EQ(RowsAroundMenu(s), aroundMenu);

  // Another Esc closes it.
  s.SendKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(s.WaitFor([](const PtySession& p) { return !OptionsMenuShown(p); }, kDeadlineMs))
      << s.ScreenText();
  ASSERT_TRUE(s.WaitForSettled(kDeadlineMs));
  EXPECT_EQ(Rows(s), worksheet);
  s.SendFunctionKey(5);
  EXPECT_EQ(ExitCode(s), 0);
}

}  // namespace
}  // namespace e2e
