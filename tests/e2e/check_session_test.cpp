// F4 and F1 in a real terminal: the keys arrive as the terminal sends them,
// the windows show, and Esc gives back the very screen that was there.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/pty_session.h"
#include "tests/e2e/velmor_session.h"

namespace e2e {
namespace {

struct WindowCase {
  int functionKey;
  const char* title;
  const char* inside;  // a text the window shows
};

TEST(CheckSession, F4AndF1OpenTheirWindowsAndEscRestoresTheScreen) {
  for (const WindowCase& c : {WindowCase{4, " Shown Network Check ", "Return loss"},
                              WindowCase{1, " Velmor Help ", "velmor-calc"}}) {
    SCOPED_TRACE(c.title);
    PtySession s;
    ASSERT_TRUE(StartOnWorksheet(s)) << s.ScreenText();
    const std::string before = s.ScreenText();
    s.SendFunctionKey(c.functionKey);
    ASSERT_TRUE(s.WaitForText(c.title, kDeadlineMs)) << s.ScreenText();
    ASSERT_TRUE(s.WaitForText(c.inside, kDeadlineMs)) << s.ScreenText();
    s.SendKey(VTERM_KEY_ESCAPE);
    EXPECT_TRUE(
        s.WaitFor([&](const PtySession& p) { return p.ScreenText() == before; }, kDeadlineMs))
        << s.ScreenText();
    s.SendFunctionKey(5);
    EXPECT_EQ(ExitCode(s), 0);
  }
}

}  // namespace
}  // namespace e2e
