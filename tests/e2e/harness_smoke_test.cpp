// The harness itself, checked against ordinary programs so that a fault here
// is never mistaken for a fault in velmor.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <sstream>

#include "tests/e2e/pty_session.h"

namespace e2e {
namespace {

const int kTimeoutMs = Scaled(5000);

// The word after the script becomes $0, so "sh" is passed there as a filler and args start at $1.
// Without it the first argument would be swallowed: Sh(script, {"a", "4"}) gives the script $1 = a
// and $2 = 4.
std::vector<std::string> Sh(const std::string& script, const std::vector<std::string>& args = {}) {
  std::vector<std::string> argv = {"/bin/sh", "-c", script, "sh"};
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

// False means that stat failed for whatever reason, which includes a missing path. A symbolic link
// is followed, so one that leads nowhere counts as absent.
bool PathExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

TEST(PtySessionTest, SgrAttributesAsLibvtermReportsThem) {
  struct Case {
    const char* sgr;
    // Palette index, with -1 for the terminal's default colour; bg follows the same rule.
    int fg;
    int bg;
    bool bold;
    bool reverse;
  };
  // The doubled backslashes leave \033 as text for the shell's printf to turn into ESC. Direct RGB
  // colours are expected back as palette indexes: 224,0,0 as 1 and 250,250,90 as 11.
  const std::vector<Case> cases = {
      {"", -1, -1, false, false},
      {"\\033[31m", 1, -1, false, false},
      // Bold stays an attribute: libvterm does not brighten the colour for it.
      {"\\033[1;33;44m", 3, 4, true, false},
      {"\\033[93;104m", 11, 12, false, false},
      {"\\033[7;32m", 2, -1, false, true},
      {"\\033[38;5;200m", 200, -1, false, false},
      {"\\033[38;2;224;0;0;48;2;0;0;230m", 1, 4, false, false},
      {"\\033[38;2;250;250;90m", 11, -1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sgr);
    PtySession s;
    // The sequence is pasted into printf's format inside single quotes, so a new row must not
    // contain a quote or a percent sign. X carries the attributes, and Y comes after a reset to
    // show that they do not spill into the next cell. The final sleep keeps the program alive
    // while the cells are examined.
    ASSERT_TRUE(s.Start(Sh(std::string("printf '") + c.sgr + "X\\033[0mY'; exec sleep 10")))
        << s.Error();
    ASSERT_TRUE(s.WaitForText("XY", kTimeoutMs)) << s.ScreenText();
    EXPECT_EQ(s.CellFg(0, 0), c.fg);
    EXPECT_EQ(s.CellBg(0, 0), c.bg);
    EXPECT_EQ(s.CellBold(0, 0), c.bold);
    EXPECT_EQ(s.CellReverse(0, 0), c.reverse);
    EXPECT_EQ(s.CellFg(0, 1), -1);
    EXPECT_EQ(s.CellBg(0, 1), -1);
    EXPECT_FALSE(s.CellBold(0, 1));
  }
}

TEST(PtySessionTest, LineDrawingRoundTrip) {
  PtySession s;
  // The octal bytes are the UTF-8 forms of U+2500 and U+2502. Each takes three bytes but one cell,
  // so b lands in column 3 and column 4 stays untouched.
  ASSERT_TRUE(s.Start(Sh("printf 'a\\342\\224\\200\\342\\224\\202b'; exec sleep 10"))) << s.Error();
  ASSERT_TRUE(s.WaitForText("b", kTimeoutMs)) << s.ScreenText();
  EXPECT_EQ(s.CellChar(0, 0), U'a');
  EXPECT_EQ(s.CellChar(0, 1), U'\u2500');
  EXPECT_EQ(s.CellChar(0, 2), U'\u2502');
  EXPECT_EQ(s.CellChar(0, 4), U' ');
  // Row drops the blanks at the end of the line, while Text keeps them: four cells from column 1
  // give two lines, b and a space.
  EXPECT_EQ(s.Row(0), "a\u2500\u2502b");
  EXPECT_EQ(s.Text(0, 1, 4), "\u2500\u2502b ");
}

TEST(PtySessionTest, BellsAreCountedAndNotDrawn) {
  PtySession s;
  ASSERT_TRUE(s.Start(Sh("printf 'a\\a\\ab'; exec sleep 10"))) << s.Error();
  // Finding the two letters side by side already proves that the bells took up no cell between
  // them.
  ASSERT_TRUE(s.WaitForText("ab", kTimeoutMs)) << s.ScreenText();
  EXPECT_EQ(s.BellCount(), 2);
  s.ResetBellCount();
  EXPECT_EQ(s.BellCount(), 0);
}

TEST(PtySessionTest, CursorPosition) {
  PtySession s;
  ASSERT_TRUE(s.Start(Sh("printf '\\033[5;10Hx'; exec sleep 10"))) << s.Error();
  ASSERT_TRUE(s.WaitForText("x", kTimeoutMs));
  // The escape sequence counts from 1 and the session from 0, so 5;10 is row 4, column 9. Drawing
  // x then moves the cursor on to column 10.
  EXPECT_EQ(s.CellChar(4, 9), U'x');
  EXPECT_EQ(s.CursorRow(), 4);
  EXPECT_EQ(s.CursorCol(), 10);
}

TEST(PtySessionTest, AlternateScreenEnteredAndLeft) {
  PtySession s;
  // Each read holds the program in one state until Enter is sent. Without the first one, both
  // screen switches could arrive together and the alternate screen would be gone before it was
  // checked.
  ASSERT_TRUE(s.Start(Sh("printf main; tput smcup; printf inalt; read x; tput rmcup; read y")))
      << s.Error();
  ASSERT_TRUE(s.WaitForText("inalt", kTimeoutMs)) << s.ScreenText();
  EXPECT_TRUE(s.AltScreen());
  EXPECT_EQ(s.ScreenText().find("main"), std::string::npos);
  ASSERT_TRUE(s.SendKey(VTERM_KEY_ENTER));
  ASSERT_TRUE(s.WaitFor([](const PtySession& p) { return !p.AltScreen(); }, kTimeoutMs));
  ASSERT_TRUE(s.WaitForText("main", kTimeoutMs)) << s.ScreenText();
  EXPECT_EQ(s.ScreenText().find("inalt"), std::string::npos);
}

TEST(PtySessionTest, CursorVisibilityFollowsTput) {
  PtySession s;
  ASSERT_TRUE(s.Start(Sh("tput civis; echo hidden; read x; tput cnorm; echo shown; read y")))
      << s.Error();
  EXPECT_TRUE(s.CursorVisible());
  // The hiding sequence is written before the word, and terminal output keeps its order, so once
  // the word is on screen the cursor change has been handled too. The same holds for "shown"
  // below.
  ASSERT_TRUE(s.WaitForText("hidden", kTimeoutMs)) << s.ScreenText();
  EXPECT_FALSE(s.CursorVisible());
  ASSERT_TRUE(s.SendKey(VTERM_KEY_ENTER));
  ASSERT_TRUE(s.WaitForText("shown", kTimeoutMs)) << s.ScreenText();
  EXPECT_TRUE(s.CursorVisible());
}

TEST(PtySessionTest, ExitStatus) {
  struct Case {
    const char* script;
    bool signaled;
    // The signal number when signaled is true, otherwise the exit code.
    int code;
  };
  const std::vector<Case> cases = {
      {"exit 0", false, 0},
      {"exit 3", false, 3},
      {"kill -TERM $$", true, SIGTERM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    PtySession s;
    ASSERT_TRUE(s.Start(Sh(c.script))) << s.Error();
    std::optional<int> status = s.WaitExit(kTimeoutMs);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(s.Exited());
    if (c.signaled) {
      ASSERT_TRUE(WIFSIGNALED(*status));
      EXPECT_EQ(WTERMSIG(*status), c.code);
    } else {
      ASSERT_TRUE(WIFEXITED(*status));
      EXPECT_EQ(WEXITSTATUS(*status), c.code);
    }
    // The status must be remembered: a child can be reaped only once, so a second call has to give
    // the same value without waiting.
    EXPECT_EQ(s.WaitExit(0), status);
  }
}

// Covers both ways of naming a program: an explicit path, and a bare name that has to be searched
// for. Start itself must report the failure, rather than leave behind a child that exits at once.
TEST(PtySessionTest, MissingProgramFailsToStart) {
  PtySession s;
  EXPECT_FALSE(s.Start({"/nonexistent/program"}));
  EXPECT_NE(s.Error().find("/nonexistent/program"), std::string::npos) << s.Error();
  PtySession t;
  EXPECT_FALSE(t.Start({"no-such-program-anywhere"}));
}

TEST(PtySessionTest, KeysEncodedByLibvtermInTheProgramsMode) {
  struct Case {
    const char* label;
    const char* mode;  // printed by the program before it reads
    std::function<bool(PtySession&)> send;
    const char* bytes;  // as od -tx1 shows them, without the trailing sentinel
  };
  const std::vector<Case> cases = {
      {"F2", "", [](PtySession& s) { return s.SendFunctionKey(2); }, "1b 4f 51"},
      {"F3", "", [](PtySession& s) { return s.SendFunctionKey(3); }, "1b 4f 52"},
      {"F5", "", [](PtySession& s) { return s.SendFunctionKey(5); }, "1b 5b 31 35 7e"},
      {"Up", "", [](PtySession& s) { return s.SendKey(VTERM_KEY_UP); }, "1b 5b 41"},
      {"Up in keypad mode",
       "\\033[?1h\\033=", [](PtySession& s) { return s.SendKey(VTERM_KEY_UP); }, "1b 4f 41"},
      {"Home in keypad mode",
       "\\033[?1h\\033=", [](PtySession& s) { return s.SendKey(VTERM_KEY_HOME); }, "1b 4f 48"},
      {"PgDn", "", [](PtySession& s) { return s.SendKey(VTERM_KEY_PAGEDOWN); }, "1b 5b 36 7e"},
      {"Enter", "", [](PtySession& s) { return s.SendKey(VTERM_KEY_ENTER); }, "0d"},
      {"Esc", "", [](PtySession& s) { return s.SendKey(VTERM_KEY_ESCAPE); }, "1b"},
      {"Ctrl-C", "", [](PtySession& s) { return s.SendChar(U'c', VTERM_MOD_CTRL); }, "03"},
      {"e-acute", "", [](PtySession& s) { return s.SendChar(U'\u00e9'); }, "c3 a9"},
      {"raw", "", [](PtySession& s) { return s.WriteRaw("\x01\x02"); }, "01 02"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string expected = std::string(c.bytes) + " 7a";
    // Every byte is two hex digits and a space, except that the last has no space, hence the added
    // 1. For F2, "1b 4f 51 7a" has 11 characters, and 12 / 3 gives 4 bytes for dd to read.
    int count = static_cast<int>(expected.size() + 1) / 3;
    PtySession s;
    // Raw mode lets the bytes through unchanged; otherwise Ctrl-C would raise a signal and Enter
    // would arrive as a line feed. Echo is off so that the keys do not show up on screen
    // themselves. "ready" is printed after stty and the mode string, so no key can be sent before
    // both are in force.
    ASSERT_TRUE(
        s.Start(Sh("stty raw -echo; printf \"$1\"; printf ready; "
                   "dd bs=1 count=$2 2>/dev/null | od -An -tx1; exec sleep 10",
                   {c.mode, std::to_string(count)})))
        << s.Error();
    ASSERT_TRUE(s.WaitForText("ready", kTimeoutMs)) << s.ScreenText();
    ASSERT_TRUE(c.send(s));
    // The z marks the end of the key. If the key sent too many bytes, z would fall outside the
    // count and the dump would not match; if it sent too few, dd would go on waiting and the text
    // would never appear.
    ASSERT_TRUE(s.SendChar(U'z'));
    EXPECT_TRUE(s.WaitForText(expected, kTimeoutMs)) << s.ScreenText();
  }
}

TEST(PtySessionTest, TextReachesALineRead) {
  PtySession s;
  ASSERT_TRUE(s.Start(Sh("read line; echo \"got:$line\"; exec sleep 10"))) << s.Error();
  ASSERT_TRUE(s.SendText("h\u00e9llo \u2500"));
  ASSERT_TRUE(s.SendKey(VTERM_KEY_ENTER));
  // The terminal echoes the typed line as well, so the "got:" prefix is what tells the program's
  // answer from the echo.
  ASSERT_TRUE(s.WaitForText("got:h\u00e9llo \u2500", kTimeoutMs)) << s.ScreenText();
}

TEST(PtySessionTest, TerminalQueriesAreAnswered) {
  PtySession s;
  // The program asks for the cursor position, and the reply comes back as its input. That reply
  // has no line end, so a read in line mode would never finish; raw mode lets dd take exactly its
  // six bytes.
  ASSERT_TRUE(
      s.Start(Sh("stty raw -echo; printf '\\033[3;7H\\033[6n'; "
                 "dd bs=1 count=6 2>/dev/null | od -An -tx1; exec sleep 10")))
      << s.Error();
  // ESC [ 3 ; 7 R
  ASSERT_TRUE(s.WaitForText("1b 5b 33 3b 37 52", kTimeoutMs)) << s.ScreenText();
}

TEST(PtySessionTest, InitialSizeFromOptions) {
  SessionOptions options;
  options.rows = 10;
  options.cols = 40;
  PtySession s;
  ASSERT_TRUE(s.Start(Sh("stty size; exec sleep 10"), options)) << s.Error();
  // stty asks the kernel for the size, so this checks the real terminal, while Rows and Cols check
  // the session's own record.
  ASSERT_TRUE(s.WaitForText("10 40", kTimeoutMs)) << s.ScreenText();
  EXPECT_EQ(s.Rows(), 10);
  EXPECT_EQ(s.Cols(), 40);
  // Rows run from 0 to 9, so row 10 is just past the end and must read as empty.
  EXPECT_EQ(s.Row(10), "");
}

TEST(PtySessionTest, ResizeReachesTheProgramAsSigwinch) {
  PtySession s;
  // The trap is set before "ready", so the resize cannot come too early. A shell runs a trap only
  // after its current command ends, which is why the loop sleeps in short steps.
  ASSERT_TRUE(s.Start(Sh("trap 'stty size' WINCH; echo ready; while :; do sleep 0.05; done")))
      << s.Error();
  ASSERT_TRUE(s.WaitForText("ready", kTimeoutMs)) << s.ScreenText();
  ASSERT_TRUE(s.Resize(30, 100));
  EXPECT_EQ(s.Rows(), 30);
  EXPECT_EQ(s.Cols(), 100);
  ASSERT_TRUE(s.WaitForText("30 100", kTimeoutMs)) << s.ScreenText();
}

TEST(PtySessionTest, WideResizeKeepsTextPastColumn80) {
  PtySession s;
  // The read holds back the output until the resize is done. At the old width the cursor could not
  // reach column 95, which is column 94 counted from 0.
  ASSERT_TRUE(s.Start(Sh("read x; printf '\\033[1;95Hfar'; exec sleep 10"))) << s.Error();
  ASSERT_TRUE(s.Resize(25, 100));
  ASSERT_TRUE(s.SendKey(VTERM_KEY_ENTER));
  ASSERT_TRUE(s.WaitForText("far", kTimeoutMs)) << s.ScreenText();
  EXPECT_EQ(s.CellChar(0, 94), U'f');
}

TEST(PtySessionTest, HangUpEndsCat) {
  PtySession s;
  ASSERT_TRUE(s.Start({"cat"})) << s.Error();
  ASSERT_TRUE(s.SendText("ping\r"));
  // Row 0 holds the terminal's echo of the typed line. Only the second copy, on row 1, shows that
  // cat read it and answered.
  ASSERT_TRUE(s.WaitFor([](const PtySession& p) { return p.Row(1) == "ping"; }, kTimeoutMs))
      << s.ScreenText();
  s.CloseMaster();
  EXPECT_FALSE(s.SendText("more"));
  // How cat ends is left open, since a hangup signal and an end of input are both possible; it
  // only has to end.
  EXPECT_TRUE(s.WaitExit(kTimeoutMs).has_value());
}

TEST(PtySessionTest, SignalEndsTheProgram) {
  PtySession s;
  ASSERT_TRUE(s.Start({"sleep", "10"})) << s.Error();
  EXPECT_GT(s.Pid(), 0);
  ASSERT_TRUE(s.Signal(SIGTERM));
  std::optional<int> status = s.WaitExit(kTimeoutMs);
  ASSERT_TRUE(status.has_value());
  ASSERT_TRUE(WIFSIGNALED(*status));
  EXPECT_EQ(WTERMSIG(*status), SIGTERM);
  // Once the child is reaped its pid may be given to another process, so a late signal must be
  // refused.
  EXPECT_FALSE(s.Signal(SIGTERM));
}

TEST(PtySessionTest, CpuTimeIsMeasured) {
  PtySession idle;
  ASSERT_TRUE(idle.Start({"sleep", "0.2"})) << idle.Error();
  // There is no figure until the program has ended and been reaped; -1 says so.
  EXPECT_EQ(idle.CpuTimeMs(), -1);
  ASSERT_TRUE(idle.WaitExit(kTimeoutMs).has_value());
  EXPECT_GE(idle.CpuTimeMs(), 0);
  // The program lasts about 200 ms but hardly uses the processor, so a limit of 100 would catch
  // elapsed time being reported instead.
  EXPECT_LT(idle.CpuTimeMs(), 100);

  // The loop runs in a child of sh, so this also shows reaped children count.
  PtySession busy;
  ASSERT_TRUE(busy.Start(Sh("sh -c 'i=0; while [ $i -lt 300000 ]; do i=$((i+1)); done'")))
      << busy.Error();
  ASSERT_TRUE(busy.WaitExit(Scaled(30000)).has_value());
  EXPECT_GT(busy.CpuTimeMs(), 20);
}

TEST(PtySessionTest, EnvironmentIsPinned) {
  // Set in the test's own environment to show that the child does not inherit it. It must still be
  // set when Start runs.
  setenv("E2E_LEAK_CHECK", "1", 1);
  SessionOptions options;
  options.env = {{"EXTRA", "yes"}, {"LC_ALL", "C"}};
  PtySession s;
  ASSERT_TRUE(s.Start({"env"}, options)) << s.Error();
  ASSERT_TRUE(s.WaitExit(kTimeoutMs).has_value());
  unsetenv("E2E_LEAK_CHECK");
  std::vector<std::string> lines;
  std::istringstream text(s.ScreenText());
  for (std::string line; std::getline(text, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  // The order in which env prints is not fixed, so both lists are compared sorted. The match is
  // exact: one stray variable, or a second LC_ALL, fails the test.
  std::sort(lines.begin(), lines.end());
  std::vector<std::string> expected = {"EXTRA=yes", "HOME=" + s.WorkDir(), "LC_ALL=C",
                                       "PATH=/usr/bin:/bin", "TERM=xterm-256color"};
  EXPECT_EQ(lines, expected) << s.ScreenText();
}

TEST(PtySessionTest, WorkingDirectoryFiles) {
  SessionOptions options;
  options.files = {{"in.txt", "seeded\n"}};
  PtySession s;
  // The read keeps the program from touching the files until late.txt has been written, and makes
  // sure that out.txt cannot exist yet. The echoed Enter ends row 0, so the output of pwd starts
  // on row 1.
  ASSERT_TRUE(s.Start(Sh("read x; pwd; cat in.txt; cat late.txt; echo made > out.txt"), options))
      << s.Error();
  EXPECT_FALSE(s.ReadFile("out.txt").has_value());
  ASSERT_TRUE(s.WriteFile("late.txt", "late\n"));
  ASSERT_TRUE(s.SendKey(VTERM_KEY_ENTER));
  ASSERT_TRUE(s.WaitExit(kTimeoutMs).has_value());
  EXPECT_EQ(s.Row(1), s.WorkDir());
  EXPECT_EQ(s.Row(2), "seeded");
  EXPECT_EQ(s.Row(3), "late");
  EXPECT_EQ(s.ReadFile("out.txt"), std::optional<std::string>("made\n"));
}

TEST(PtySessionTest, StderrToPipe) {
  SessionOptions options;
  options.stderr_to_pipe = true;
  PtySession s;
  ASSERT_TRUE(s.Start(Sh("echo oops >&2; echo fine"), options)) << s.Error();
  ASSERT_TRUE(s.WaitExit(kTimeoutMs).has_value());
  // Stderr travels through its own pipe, apart from the terminal, so the program's exit is not
  // taken as proof that its text has been collected.
  ASSERT_TRUE(s.WaitFor([](const PtySession& p) { return !p.StderrText().empty(); }, kTimeoutMs));
  // A plain line feed: no terminal sits on this path to turn it into CR LF.
  EXPECT_EQ(s.StderrText(), "oops\n");
  EXPECT_EQ(s.Row(0), "fine");
  EXPECT_EQ(s.ScreenText().find("oops"), std::string::npos);
}

TEST(PtySessionTest, BytesOnTheWireAreCountedUpToExit) {
  PtySession s;
  // The second burst is far more than a terminal buffers, so WaitExit has to keep reading while it
  // waits. Otherwise the program would block on its output and never exit.
  ASSERT_TRUE(s.Start(Sh("printf abcdef; read x; head -c 100000 /dev/zero | tr '\\000' x")))
      << s.Error();
  ASSERT_TRUE(s.WaitForText("abcdef", kTimeoutMs));
  EXPECT_EQ(s.BytesReceived(), 6u);
  EXPECT_EQ(s.Received(), "abcdef");
  s.ResetReceived();
  ASSERT_TRUE(s.SendKey(VTERM_KEY_ENTER));
  ASSERT_TRUE(s.WaitExit(kTimeoutMs).has_value());
  // The echoed Enter arrives as CR LF before the program's own output.
  EXPECT_EQ(s.BytesReceived(), 100002u);
  EXPECT_EQ(s.Received().substr(0, 2), "\r\n");
}

TEST(PtySessionTest, WaitForQuiet) {
  PtySession chatty;
  ASSERT_TRUE(chatty.Start(Sh("while :; do printf x; sleep 0.02; done"))) << chatty.Error();
  // An x comes about every 20 ms, so a silence of 300 ms never occurs and the wait must give up at
  // its limit.
  EXPECT_FALSE(chatty.WaitForQuiet(300, Scaled(600)));

  PtySession calm;
  ASSERT_TRUE(calm.Start(Sh("printf ready; exec sleep 10"))) << calm.Error();
  ASSERT_TRUE(calm.WaitForText("ready", kTimeoutMs));
  auto before = std::chrono::steady_clock::now();
  EXPECT_TRUE(calm.WaitForQuiet(50, kTimeoutMs));
  // The quiet period has to be counted from the call: silence that had already passed since
  // "ready" must not shorten it.
  EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(50));
}

// Settled means blocked on input with no time limit; a program that sleeps,
// or that was sent a line it has not answered yet, is not.
TEST(PtySessionTest, WaitForSettledWaitsForTheProgramToBlockOnInput) {
  struct Case {
    const char* script;
    // Must hold a value in every row, because the loop dereferences it.
    std::optional<bool> waiting;  // WaitingForInput once "ready" is shown
  };
  const std::vector<Case> cases = {
      {"printf ready; exec cat", true},
      {"printf ready; exec sleep 10", false},
      // A shell waiting for the program it started is as settled as that program.
      {"printf ready; cat; echo", true},
      {"printf ready; sleep 10; echo", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    PtySession s;
    ASSERT_TRUE(s.Start(Sh(c.script))) << s.Error();
    ASSERT_TRUE(s.WaitForText("ready", kTimeoutMs));
    // A row expected to settle gets the full limit and can return early. The others have to run
    // out their time, so 200 ms keeps them short.
    EXPECT_EQ(s.WaitForSettled(*c.waiting ? kTimeoutMs : 200), *c.waiting);
    // Compares the optionals themselves, so an empty answer fails as well as a wrong one.
    EXPECT_EQ(WaitingForInput(s.Pid()), c.waiting);
  }

  // The answer to a line comes after a pause in which the program sleeps:
  // settled only once it is on screen.
  PtySession s;
  ASSERT_TRUE(s.Start(Sh("printf ready; read x; sleep 0.2; printf answered; read y"))) << s.Error();
  ASSERT_TRUE(s.WaitForTextSettled("ready", kTimeoutMs));
  ASSERT_TRUE(s.SendText("x\r"));
  // At this moment the shell may still be blocked in its first read, with the line unread. That
  // old state must not count, nor the sleep after it; only the second read does.
  ASSERT_TRUE(s.WaitForSettled(kTimeoutMs));
  EXPECT_NE(s.ScreenText().find("answered"), std::string::npos) << s.ScreenText();
}

TEST(PtySessionTest, EndOfSessionReapsAndCleansUp) {
  pid_t pid = -1;
  std::string dir;
  {
    PtySession s;
    // The background sleep would outlive a plain kill of sh.
    ASSERT_TRUE(s.Start(Sh("trap '' HUP; sleep 30 & echo started; wait"))) << s.Error();
    ASSERT_TRUE(s.WaitForText("started", kTimeoutMs));
    pid = s.Pid();
    dir = s.WorkDir();
    // Leaves the folder non-empty, so that removing it takes more than a plain rmdir.
    ASSERT_TRUE(s.WriteFile("leftover.txt", "x"));
  }
  // Signal 0 delivers nothing and only tests whether the target exists. The negative pid asks
  // about the whole process group, which includes the background sleep.
  EXPECT_NE(kill(pid, 0), 0);
  EXPECT_NE(kill(-pid, 0), 0);
  EXPECT_FALSE(PathExists(dir));

  SessionOptions options;
  options.keep_working_dir = true;
  {
    PtySession s;
    ASSERT_TRUE(s.Start(Sh("exit 0"), options)) << s.Error();
    dir = s.WorkDir();
  }
  EXPECT_TRUE(PathExists(dir));
  // With keep_working_dir the session leaves the folder to its caller, so the test removes it
  // here.
  EXPECT_EQ(system(("rm -rf '" + dir + "'").c_str()), 0);
}

}  // namespace
}  // namespace e2e
