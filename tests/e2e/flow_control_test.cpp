// Ctrl-S and Ctrl-Q are keys while the program runs, not the terminal's flow
// control, which froze the screen until Ctrl-Q; the user's own setting is
// back whenever the terminal is theirs again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "tests/e2e/fault_checks.h"
#include "tests/e2e/pty_session.h"
#include "tests/e2e/velmor_session.h"

namespace e2e {
namespace {

// The input flags of the terminal the process reads, as the kernel has them now.
std::optional<tcflag_t> InputFlagsOf(pid_t pid) {
  const int fd = open(("/proc/" + std::to_string(pid) + "/fd/0").c_str(), O_RDONLY | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct termios modes {};
  const bool got = tcgetattr(fd, &modes) == 0;
  close(fd);
  if (!got) return std::nullopt;
  return modes.c_iflag;
}

TEST(FlowControl, CtrlSAndCtrlQAreKeysThatFreezeNothing) {
  PtySession s;
  ASSERT_TRUE(StartOnWorksheet(s)) << s.ScreenText();
  const auto flags = InputFlagsOf(s.Pid());
  ASSERT_TRUE(flags.has_value());
  EXPECT_EQ(*flags & (IXON | IXOFF), 0u);
  // Ctrl-S stops nothing: the next key still works at once.
  s.WriteRaw("\x13");
  s.SendFunctionKey(2);
  ASSERT_TRUE(WaitShownAndSettled(s, " T Attenuator ")) << s.ScreenText();
  s.WriteRaw("\x11");
  s.SendFunctionKey(2);
  ASSERT_TRUE(WaitShownAndSettled(s, " Minimum Loss Pad ")) << s.ScreenText();
  // In a field being edited, and in a burst of other keys.
  s.SendText("7");
  s.WriteRaw("\x13\x13xq\x11\x13");
  s.SendFunctionKey(2);
  ASSERT_TRUE(WaitShownAndSettled(s, " O Attenuator ")) << s.ScreenText();
  s.SendFunctionKey(5);
  EXPECT_EQ(ExitCode(s), 0);
  EXPECT_EQ(SettingsLines(s.ReadFile("velmor33.opt").value_or("")).back(), "O");
}

// Ctrl-Z gives the shell the user's flow control; fg takes it off again.
TEST(FlowControl, CtrlZGivesTheUsersSettingBackAndFgTakesItAgain) {
  PtySession s;
  ASSERT_TRUE(s.Start({"/bin/sh", "-m", "-c",
                       "stty ixon; \"$0\"; stty -a > during.txt; echo \"[suspended]\"; fg "
                       ">/dev/null; stty -a > after.txt",
                       VelmorBinary()},
                      WithSettings(kYellowSettings)))
      << s.Error();
  ASSERT_TRUE(WaitShownAndSettled(s, "Tolerance:")) << s.ScreenText();
  const pid_t program = ChildOf(s.Pid());
  ASSERT_GT(program, 0);
  s.WriteRaw("\x1A");
  // The shell resumes the program at once: wait until it draws again.
  ASSERT_TRUE(s.WaitFor([](const PtySession& p) { return p.ReadFile("during.txt").has_value(); },
                        kDeadlineMs));
  ASSERT_TRUE(WaitShownAndSettled(s, "Tolerance:")) << s.ScreenText();
  const std::string during = s.ReadFile("during.txt").value_or("");
  EXPECT_NE(during.find(" ixon"), std::string::npos) << during;
  EXPECT_EQ(during.find("-ixon"), std::string::npos) << during;
  const auto flags = InputFlagsOf(program);
  ASSERT_TRUE(flags.has_value());
  EXPECT_EQ(*flags & (IXON | IXOFF), 0u);
  s.WriteRaw("\x13");
  s.SendFunctionKey(2);
  ASSERT_TRUE(WaitShownAndSettled(s, " T Attenuator ")) << s.ScreenText();
  s.SendFunctionKey(5);
  EXPECT_EQ(ExitCode(s), 0);
  const std::string after = s.ReadFile("after.txt").value_or("");
  EXPECT_NE(after.find(" ixon"), std::string::npos) << after;
  EXPECT_EQ(after.find("-ixon"), std::string::npos) << after;
}

}  // namespace
}  // namespace e2e
