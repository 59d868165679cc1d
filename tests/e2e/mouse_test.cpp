// Clicks in a real terminal: reported by xterm-like terminals only, acting on
// a field, a menu item and the command bar, and taken back on every way out.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/pty_session.h"
#include "tests/e2e/velmor_session.h"

namespace e2e {
namespace {

constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1000l";

// A left press and its release at a screen cell counted from 1, as xterm
// reports it in SGR form.
std::string Click(int col, int row) {
  const std::string at = std::to_string(col) + ";" + std::to_string(row);
  return "\x1b[<0;" + at + "M\x1b[<0;" + at + "m";
}

bool MouseLeftOff(const PtySession& s) {
  const std::string& out = s.Received();
  return out.find(kMouseOn) != std::string::npos && out.rfind(kMouseOff) != std::string::npos &&
         out.rfind(kMouseOff) > out.rfind(kMouseOn);
}

TEST(Mouse, ClicksOnAFieldAMenuItemAndTheCommandBar) {
  PtySession s;
  ASSERT_TRUE(StartOnWorksheet(s)) << s.ScreenText();
  EXPECT_NE(s.Received().find(kMouseOn), std::string::npos);
  // The Ri field (row 14, columns 38-41): the cursor goes there, and what is
  // typed is Ri's.
  s.WriteRaw(Click(39, 14));
  ASSERT_TRUE(s.WaitFor([](const PtySession& p) { return p.CursorRow() == 13; }, kDeadlineMs))
      << s.ScreenText();
  s.SendText("600");
  // "F2-Style" on the command bar: the next worksheet, with Ri as typed.
  s.WriteRaw(Click(25, 23));
  ASSERT_TRUE(WaitShownAndSettled(s, " T Attenuator ")) << s.ScreenText();
  EXPECT_NE(s.Row(13).find("600"), std::string::npos) << s.ScreenText();
  // "F3-Options", then the menu's Tolerance item, then 0.1% in its list.
  s.WriteRaw(Click(40, 23));
  ASSERT_TRUE(WaitShownAndSettled(s, " Options ")) << s.ScreenText();
  s.WriteRaw(Click(60, 7));
  ASSERT_TRUE(WaitShownAndSettled(s, " Tolerance ")) << s.ScreenText();
  s.WriteRaw(Click(58, 13));
  ASSERT_TRUE(WaitForCells(s, 19, 18, "Tolerance: 0.1%")) << s.ScreenText();
  // The Options menu is up again: the command bar does nothing until Esc.
  s.WriteRaw(Click(52, 23));
  ASSERT_TRUE(WaitShownAndSettled(s, " Options ")) << s.ScreenText();
  s.SendKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(s.WaitFor(
      [](const PtySession& p) { return p.Row(5).find("Rcalc") == std::string::npos; }, kDeadlineMs))
      << s.ScreenText();
  // A drag, the wheel and the right button do nothing; "F5-Quit" ends.
  s.WriteRaw("\x1b[<32;25;23M\x1b[<64;25;23M\x1b[<2;25;23M");
  s.WriteRaw(Click(52, 23));
  EXPECT_EQ(ExitCode(s), 0);
  EXPECT_TRUE(MouseLeftOff(s));
  EXPECT_NE(s.ReadFile("velmor33.opt").value_or("").find("0.1%"), std::string::npos);
}

// Mouse reporting takes the terminal's own selection: only where xterm's
// modes are understood is it asked for.
TEST(Mouse, ReportedOnXtermLikeTerminalsOnly) {
  const struct {
    const char* term;
    bool mouse;
  } cases[] = {{"xterm-256color", true}, {"xterm", true},        {"tmux-256color", true},
               {"screen", true},         {"rxvt-unicode", true}, {"linux", false},
               {"vt220", false},         {"vt100", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term);
    SessionOptions options = WithSettings(kYellowSettings);
    options.env.push_back({"TERM", c.term});
    PtySession s;
    ASSERT_TRUE(StartOnWorksheet(s, options)) << s.ScreenText();
    EXPECT_EQ(s.Received().find(kMouseOn) != std::string::npos, c.mouse);
    s.SendFunctionKey(5);
    EXPECT_EQ(ExitCode(s), 0);
    if (c.mouse) {
      EXPECT_TRUE(MouseLeftOff(s));
    }
  }
}

}  // namespace
}  // namespace e2e
