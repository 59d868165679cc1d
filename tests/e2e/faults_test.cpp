// The program under the faults of a real terminal: hang-up, signals, suspend,
// resizing and no terminal at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "tests/e2e/fault_checks.h"
#include "tests/e2e/pty_session.h"
#include "tests/e2e/velmor_session.h"

namespace e2e {
namespace {

const std::string kTSettings = testutil::SchemeSettings("Yel", "1%", "T");
constexpr const char* kSizeMessage = "Velmor needs a window of at least 80 x 24;";

// The screens a fault can meet the program in, each reached from the Pi
// worksheet by F2 (so that a saved file shows the T worksheet) and some keys.
struct Place {
  const char* name;
  std::vector<int> functionKeys;  // after F2
  std::string typed;
  const char* shown;
};

const std::vector<Place>& Places() {
  static const std::vector<Place> places = {
      {"worksheet", {}, "", " T Attenuator "},
      {"field being edited", {}, "72", "72."},
      {"options menu", {3}, "", " Options "},
      {"tolerance menu", {3}, "T", " Tolerance "},
      {"calculator", {3}, "R", "Resistor Value (ESC to exit)"},
      {"calculator with text", {3}, "R47k", "47k"},
  };
  return places;
}

bool GoTo(PtySession& s, const Place& place) {
  s.SendFunctionKey(2);
  if (!WaitShownAndSettled(s, " T Attenuator ")) return false;
  for (int key : place.functionKeys) s.SendFunctionKey(key);
  for (char c : place.typed) {
    // A menu reads the letter only once it is open.
    if (!s.WaitForSettled(kDeadlineMs, 30)) return false;
    s.SendChar(static_cast<unsigned char>(c));
  }
  return WaitShownAndSettled(s, place.shown);
}

TEST(Faults, HangUpEndsTheProgramAtOnceWithoutSpinning) {
  PtySession s;
  ASSERT_TRUE(StartOnWorksheet(s)) << s.ScreenText();
  s.SendFunctionKey(2);
  ASSERT_TRUE(WaitShownAndSettled(s, " T Attenuator "));
  const double before = RunningCpuMs(s.Pid());
  const auto start = std::chrono::steady_clock::now();
  s.CloseMaster();
  const auto status = s.WaitExit(Scaled(1000));
  ASSERT_TRUE(status.has_value()) << "still running a second after the hang-up";
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), Scaled(1000));
  EXPECT_LT(s.CpuTimeMs(), 300);
  EXPECT_LT(s.CpuTimeMs() - before, 100) << "CPU spent after the hang-up";
  // The hang-up arrives as SIGHUP, which saves like F5.
  ASSERT_TRUE(WIFEXITED(*status)) << *status;
  EXPECT_EQ(WEXITSTATUS(*status), 128 + SIGHUP);
  EXPECT_EQ(s.ReadFile("velmor33.opt").value_or(""), kTSettings);
}

// Waiting for a key costs nothing: the program sleeps until input or a signal.
TEST(Faults, WaitingForAKeyUsesNoCpu) {
  PtySession s;
  ASSERT_TRUE(StartOnWorksheet(s)) << s.ScreenText();
  const double before = RunningCpuMs(s.Pid());
  ASSERT_TRUE(s.WaitForQuiet(1000, kDeadlineMs));
  EXPECT_LT(RunningCpuMs(s.Pid()) - before, 30);
  s.SendFunctionKey(5);
  EXPECT_EQ(ExitCode(s), 0);
}

// Started by a shell, the program is no session leader and gets no SIGHUP
// when the terminal goes: it sees only reads that fail, for ever.
TEST(Faults, InputThatEndsWithoutASignalEndsTheProgramWithoutSpinning) {
  PtySession s;
  ASSERT_TRUE(
      s.Start({"/bin/sh", "-c", "trap '' HUP; \"$0\"; echo $? > status.txt", VelmorBinary()},
              WithSettings(kYellowSettings)))
      << s.Error();
  ASSERT_TRUE(WaitShownAndSettled(s, "Tolerance:")) << s.ScreenText();
  s.SendFunctionKey(2);
  ASSERT_TRUE(WaitShownAndSettled(s, " T Attenuator "));
  s.CloseMaster();
  // The shell's time includes the program's, which it has waited for.
  ASSERT_TRUE(s.WaitExit(Scaled(1000)).has_value()) << "still running a second after the hang-up";
  EXPECT_LT(s.CpuTimeMs(), 300);
  EXPECT_EQ(s.ReadFile("status.txt").value_or("none"), "0\n");
  EXPECT_EQ(s.ReadFile("velmor33.opt").value_or(""), kTSettings);
}

TEST(Faults, HangUpDuringTheFirstRunQuestionEndsWithoutAFile) {
  PtySession s;
  ASSERT_TRUE(s.Start({VelmorBinary()})) << s.Error();
  ASSERT_TRUE(WaitShownAndSettled(s, "(Y/N)?"));
  s.CloseMaster();
  ASSERT_TRUE(s.WaitExit(Scaled(1000)).has_value());
  EXPECT_LT(s.CpuTimeMs(), 300);
  EXPECT_FALSE(s.ReadFile("velmor33.opt").has_value());
}

TEST(Faults, EndingSignalsSaveRestoreTheTerminalAndReportTheSignal) {
  struct Ending {
    int sig;
    const char* key;  // typed on the terminal; nullptr: sent with kill
  };
  const std::vector<Ending> endings = {{SIGINT, nullptr},  {SIGTERM, nullptr}, {SIGHUP, nullptr},
                                       {SIGQUIT, nullptr}, {SIGINT, "\x03"},   {SIGQUIT, "\x1c"}};
  for (const Ending& ending : endings) {
    for (const Place& place : Places()) {
      SCOPED_TRACE(std::string(strsignal(ending.sig)) + (ending.key ? " typed" : " sent") +
                   " in the " + place.name);
      PtySession s;
      ASSERT_TRUE(StartOnWorksheet(s)) << s.ScreenText();
      ASSERT_TRUE(GoTo(s, place)) << s.ScreenText();
      ASSERT_TRUE(s.AltScreen());
      ASSERT_TRUE(ending.key ? s.WriteRaw(ending.key) : s.Signal(ending.sig));
      const auto status = s.WaitExit(kDeadlineMs);
      ASSERT_TRUE(status.has_value());
      ASSERT_TRUE(WIFEXITED(*status)) << "wait status " << *status;
      EXPECT_EQ(WEXITSTATUS(*status), 128 + ending.sig);
      EXPECT_EQ(s.ReadFile("velmor33.opt").value_or(""), kTSettings);
      EXPECT_FALSE(s.AltScreen());
      EXPECT_TRUE(s.CursorVisible());
    }
  }
}

// The modes of the terminal (echo, line editing) are what they were before
// the program started, however it ended: a shell reads them before and after.
TEST(Faults, EveryEndingGivesBackTheTerminalModes) {
  const std::vector<int> endings = {0, SIGINT, SIGTERM, SIGHUP, SIGQUIT};  // 0: F5
  for (int sig : endings) {
    SCOPED_TRACE(sig == 0 ? "F5" : strsignal(sig));
    PtySession s;
    ASSERT_TRUE(s.Start(
        {"/bin/sh", "-c", "stty -g > before.txt; \"$0\"; echo $? > status.txt; stty -g > after.txt",
         VelmorBinary()},
        WithSettings(kYellowSettings)))
        << s.Error();
    ASSERT_TRUE(WaitShownAndSettled(s, "Tolerance:")) << s.ScreenText();
    const pid_t program = ChildOf(s.Pid());
    ASSERT_GT(program, 0);
    if (sig == 0) {
      s.SendFunctionKey(5);
    } else {
      ASSERT_EQ(kill(program, sig), 0);
    }
    EXPECT_EQ(ExitCode(s), 0);
    EXPECT_EQ(s.ReadFile("status.txt").value_or(""),
              std::to_string(sig == 0 ? 0 : 128 + sig) + "\n");
    const auto before = s.ReadFile("before.txt");
    ASSERT_TRUE(before.has_value() && !before->empty());
    EXPECT_EQ(s.ReadFile("after.txt").value_or(""), *before);
  }
}

TEST(Faults, SignalDuringTheFirstRunQuestionWritesNoGuess) {
  PtySession s;
  ASSERT_TRUE(s.Start({VelmorBinary()})) << s.Error();
  ASSERT_TRUE(WaitShownAndSettled(s, "(Y/N)?"));
  ASSERT_TRUE(s.Signal(SIGTERM));
  EXPECT_EQ(ExitCode(s), 128 + SIGTERM);
  EXPECT_FALSE(s.ReadFile("velmor33.opt").has_value());
  EXPECT_FALSE(s.AltScreen());
  EXPECT_TRUE(s.CursorVisible());
}

// Under a job-control shell, as a user runs it: Ctrl-Z really stops the
// program and gives the terminal back; fg resumes it.
TEST(Faults, CtrlZSuspendsAndFgRedrawsTheScreen) {
  PtySession s;
  SessionOptions options = WithSettings(kYellowSettings);
  ASSERT_TRUE(
      s.Start({"/bin/sh", "-m", "-c", "\"$0\"; echo \"[suspended $?]\"; read answer; fg >/dev/null",
               VelmorBinary()},
              options))
      << s.Error();
  ASSERT_TRUE(WaitShownAndSettled(s, "Tolerance:")) << s.ScreenText();
  s.SendText("42");
  ASSERT_TRUE(WaitShownAndSettled(s, "42."));
  const std::string before = Snapshot(s);
  s.WriteRaw("\x1A");
  ASSERT_TRUE(WaitShownAndSettled(s, "[suspended")) << s.ScreenText();
  EXPECT_NE(s.ScreenText().find("[suspended 148]"), std::string::npos) << s.ScreenText();
  EXPECT_FALSE(s.AltScreen());
  EXPECT_TRUE(s.CursorVisible());
  s.SendKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(s.WaitFor([&](const PtySession& p) { return Snapshot(p) == before; }, kDeadlineMs))
      << s.ScreenText();
  // Still editing the same field, with the same text.
  s.SendText("5");
  EXPECT_TRUE(WaitShownAndSettled(s, "42.5")) << s.ScreenText();
  s.SendFunctionKey(5);
  EXPECT_EQ(ExitCode(s), 0);
  EXPECT_EQ(s.ReadFile("velmor33.opt").value_or(""), kYellowSettings);
}

// Started straight on the terminal, the program's process group has no shell
// above it, so the kernel will not stop it: Ctrl-Z and a later SIGCONT must
// still leave it whole and working.
TEST(Faults, CtrlZWithoutAShellAndSigcontLeaveTheScreenWhole) {
  PtySession s;
  ASSERT_TRUE(StartOnWorksheet(s)) << s.ScreenText();
  s.SendText("42");
  ASSERT_TRUE(WaitShownAndSettled(s, "42."));
  const std::string before = Snapshot(s);
  s.WriteRaw("\x1A");
  ASSERT_TRUE(s.WaitForSettled(kDeadlineMs, 100));
  s.Signal(SIGCONT);
  ASSERT_TRUE(s.WaitFor([&](const PtySession& p) { return Snapshot(p) == before; }, kDeadlineMs))
      << s.ScreenText();
  EXPECT_TRUE(s.AltScreen());
  s.SendText("5");
  EXPECT_TRUE(WaitShownAndSettled(s, "42.5")) << s.ScreenText();
  s.SendFunctionKey(5);
  EXPECT_EQ(ExitCode(s), 0);
}

TEST(Faults, TooSmallATerminalShowsTheSizeMessageAndGrowingBackRedrawsAll) {
  struct Size {
    int rows, cols;
    const char* message;  // nullptr: the program's own screen
  };
  const std::vector<Size> sizes = {
      {24, 79, "Velmor needs a window of at least 80 x 24; this one is 79 x 24. F5 quits."},
      {23, 80, "Velmor needs a window of at least 80 x 24; this one is 80 x 23. F5 quits."},
      // Narrow: the message is wrapped, not cut.
      {10, 20, "Velmor needs a window of at least 80 x 24; this one is 20 x 10. F5 quits."},
      {4, 40, "Velmor needs a window of at least 80 x 24; this one is 40 x 4. F5 quits."},
      {1, 1, ""},
      {24, 80, nullptr},
      {40, 132, nullptr}};
  for (const Place& place : Places()) {
    SCOPED_TRACE(place.name);
    PtySession s;
    ASSERT_TRUE(StartOnWorksheet(s)) << s.ScreenText();
    ASSERT_TRUE(GoTo(s, place)) << s.ScreenText();
    const std::string before = Snapshot(s);
    for (const Size& size : sizes) {
      SCOPED_TRACE(std::to_string(size.cols) + " x " + std::to_string(size.rows));
      ASSERT_TRUE(s.Resize(size.rows, size.cols));
      if (size.message == nullptr) {
        EXPECT_TRUE(WaitShownAndSettled(s, place.shown)) << s.ScreenText();
        EXPECT_EQ(Flattened(s).find(kSizeMessage), std::string::npos);
      } else {
        const std::string message = size.message;
        EXPECT_TRUE(s.WaitFor(
            [&](const PtySession& p) { return Flattened(p).find(message) != std::string::npos; },
            kDeadlineMs))
            << s.ScreenText();
        EXPECT_TRUE(s.WaitForSettled(kDeadlineMs, 30));
      }
      s.Resize(25, 80);
      EXPECT_TRUE(
          s.WaitFor([&](const PtySession& p) { return Snapshot(p) == before; }, kDeadlineMs))
          << s.ScreenText();
    }
    // The program goes on from where it was: Esc leaves any menu, F5 quits.
    for (int i = 0; i < 4; ++i) s.SendKey(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(WaitShownAndSettled(s, " T Attenuator "));
    s.SendFunctionKey(5);
    EXPECT_EQ(ExitCode(s), 0);
    EXPECT_EQ(s.ReadFile("velmor33.opt").value_or(""), kTSettings);
  }
}

TEST(Faults, ManyResizesInARowLoseNothing) {
  PtySession s;
  ASSERT_TRUE(StartOnWorksheet(s)) << s.ScreenText();
  ASSERT_TRUE(GoTo(s, Places()[1])) << s.ScreenText();
  const std::string before = Snapshot(s);
  for (int i = 0; i < 60; ++i) {
    ASSERT_TRUE(s.Resize(10 + (i * 7) % 40, 30 + (i * 13) % 110));
    s.Pump(0);
  }
  ASSERT_TRUE(s.Resize(25, 80));
  EXPECT_TRUE(s.WaitFor([&](const PtySession& p) { return Snapshot(p) == before; }, kDeadlineMs))
      << s.ScreenText();
  // The terminal keeps the cells of an earlier, larger size: the screen can
  // look right before the program has caught up with the last resizes.
  EXPECT_TRUE(s.WaitForSettled(kDeadlineMs, 30));
  EXPECT_TRUE(s.WaitFor([&](const PtySession& p) { return Snapshot(p) == before; }, kDeadlineMs))
      << s.ScreenText();
  // The typed text is still being edited: Enter takes it.
  s.SendKey(VTERM_KEY_ENTER);
  EXPECT_TRUE(WaitShownAndSettled(s, "72.0")) << s.ScreenText();
  s.SendFunctionKey(5);
  EXPECT_EQ(ExitCode(s), 0);
  EXPECT_EQ(s.ReadFile("velmor33.opt").value_or(""), kTSettings);
}

// Over a slow link a character's bytes can come in two reads, and a key can
// follow Esc closer than the escape delay: nothing of either may be lost.
TEST(Faults, InputSplitOrRunTogetherArrivesWhole) {
  PtySession s;
  ASSERT_TRUE(StartOnWorksheet(s)) << s.ScreenText();
  ASSERT_TRUE(GoTo(s, Places()[4])) << s.ScreenText();  // the calculator
  for (int i = 0; i < 2; ++i) {
    s.WriteRaw("\xc3");  // the first byte of U+00E9
    // Silence, not settled: the program may wait for the rest with a time limit.
    ASSERT_TRUE(s.WaitForQuiet(100, kDeadlineMs));
    s.WriteRaw("\xa9");
  }
  s.SendText("\u2591");
  EXPECT_TRUE(WaitShownAndSettled(s, "(ESC to exit)  \u00e9\u00e9\u2591")) << s.ScreenText();

  // Esc and a digit in one read are Alt and the digit: the digit is typed
  // and the edit kept. The same two keys apart are Esc, which restores the
  // field, and then the digit.
  struct Keys {
    std::vector<std::string> pieces;
    const char* field;
  };
  for (const Keys& k : {Keys{{"\0339"}, "72.9"}, Keys{{"\033", "9"}, " 3.0"}}) {
    SCOPED_TRACE(k.field);
    PtySession w;
    ASSERT_TRUE(StartOnWorksheet(w)) << w.ScreenText();
    w.SendText("72");
    ASSERT_TRUE(WaitShownAndSettled(w, "72."));
    w.WriteRaw(k.pieces[0]);
    if (k.pieces.size() > 1) {
      ASSERT_TRUE(WaitShownAndSettled(w, " 3.0"));
      w.WriteRaw(k.pieces[1]);
    }
    ASSERT_TRUE(w.WaitForSettled(kDeadlineMs, 100));
    if (k.pieces.size() == 1) {
      EXPECT_EQ(w.Text(15, 37, 4), k.field) << w.ScreenText();
    } else {
      EXPECT_NE(w.Text(15, 37, 4), "72.9") << w.ScreenText();
    }
    EXPECT_EQ(w.BellCount(), 0);
  }
}

struct Finished {
  int status = -1;
  std::string out, err;
};

// Runs velmor with stdin from /dev/null and stdout and stderr into pipes, in
// a session of its own so that no controlling terminal is left to find.
Finished RunWithoutTerminal(const std::string& dir) {
  Finished f;
  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return f;
  const std::string program = VelmorBinary();
  const std::string home = "HOME=" + dir;
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    if (chdir(dir.c_str()) != 0) _exit(126);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    char* envp[] = {const_cast<char*>("TERM=xterm-256color"), const_cast<char*>("LC_ALL=C.UTF-8"),
                    const_cast<char*>(home.c_str()), const_cast<char*>("PATH=/usr/bin:/bin"),
                    nullptr};
    execve(argv[0], argv, envp);
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
  struct pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* into[2] = {&f.out, &f.err};
  int open_pipes = 2;
  while (open_pipes > 0 && std::chrono::steady_clock::now() < deadline) {
    if (poll(fds, 2, 50) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buf[4096];
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        into[i]->append(buf, static_cast<std::size_t>(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_pipes;
      }
    }
  }
  for (auto& p : fds)
    if (p.fd >= 0) close(p.fd);
  if (open_pipes > 0) kill(pid, SIGKILL);
  waitpid(pid, &f.status, 0);
  return f;
}

TEST(Faults, NoTerminalAtAllGivesOneLineAndStatusOne) {
  ScratchDir dir;
  ASSERT_FALSE(dir.path.empty());
  const Finished f = RunWithoutTerminal(dir.path);
  ASSERT_TRUE(WIFEXITED(f.status)) << f.status;
  EXPECT_EQ(WEXITSTATUS(f.status), 1);
  EXPECT_EQ(f.out, "");
  ASSERT_FALSE(f.err.empty());
  EXPECT_EQ(f.err.find('\n'), f.err.size() - 1) << f.err;
  EXPECT_EQ(f.err.find('\033'), std::string::npos);
  EXPECT_EQ(access((dir / "velmor33.opt").c_str(), F_OK), -1);
}

// Half a terminal, from a shell in one: the side that is not a terminal, or a
// TERM that names nothing, is refused before anything reaches the screen.
TEST(Faults, HalfATerminalIsRefusedWithOneLine) {
  struct Case {
    const char* name;
    std::string script;
    std::string term;
  };
  const std::vector<Case> cases = {
      {"stdout into a pipe", "\"$0\" | cat > out.txt; echo \"[done]\"", "xterm-256color"},
      {"stdout into a file", "\"$0\" > out.txt; echo \"[done $?]\"", "xterm-256color"},
      {"stdin from /dev/null", "\"$0\" < /dev/null; echo \"[done $?]\"", "xterm-256color"},
      {"empty TERM", "\"$0\"; echo \"[done $?]\"", ""},
      {"a terminal that cannot place the cursor", "\"$0\"; echo \"[done $?]\"", "dumb"},
      {"TERM of escape codes", "\"$0\"; echo \"[done $?]\"", "\033c\033[2J"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtySession s;
    SessionOptions options;
    options.stderr_to_pipe = true;
    options.env.push_back({"TERM", c.term});
    ASSERT_TRUE(s.Start({"/bin/sh", "-c", c.script, VelmorBinary()}, options)) << s.Error();
    EXPECT_EQ(ExitCode(s), 0);
    EXPECT_NE(s.Received().find("[done"), std::string::npos) << s.Received();
    if (c.script.find("$?") != std::string::npos) {
      EXPECT_NE(s.Received().find("[done 1]"), std::string::npos) << s.Received();
    }
    EXPECT_EQ(s.Received().find('\033'), std::string::npos) << testing::PrintToString(s.Received());
    EXPECT_EQ(s.ReadFile("out.txt").value_or("").find('\033'), std::string::npos);
    const std::string& err = s.StderrText();
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    EXPECT_EQ(err.find('\033'), std::string::npos);
    EXPECT_FALSE(s.ReadFile("velmor33.opt").has_value());
  }
}

}  // namespace
}  // namespace e2e
