#include "bench/screen_runs.h"

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

#include "tests/e2e/pty_session.h"

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;
using Predicate = std::function<bool(const e2e::PtySession&)>;

// A frame is over once nothing more has come for this long: curses writes a
// frame as a burst of writes microseconds apart, so a gap this size means the
// program is waiting for a key.
constexpr int FrameQuietMs = 100;
constexpr int KeyQuietMs = 80;
constexpr int SliceMs = 5;
constexpr int DeadlineMs = 5000;
constexpr int ExitGraceMs = 3000;

// The settings a first run answered Y writes: without them velmor asks first.
constexpr const char* Settings = "30\r\n126\r\n112\r\n30\r\nYel\r\n1%\r\nPi\r\n";

constexpr const char* StepNames[StepCount] = {
    "digit typed into a field", "next digit", "Enter, results changed",
    "Enter, results unchanged", "Tab",        "F2 (next worksheet)",
    "colour scheme change"};

double MsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

Predicate Shows(const std::string& text) {
  return
      [text](const e2e::PtySession& s) { return s.ScreenText().find(text) != std::string::npos; };
}

Predicate Anything() {
  return [](const e2e::PtySession& s) { return s.BytesReceived() > 0; };
}

// Pumps until nothing has come for quiet_ms and `ready` holds. `last` is
// when the last byte before that quiet arrived, not when the quiet ended, so
// the quiet period itself is never counted. `ready` is asked only once output
// pauses: reading the whole screen after every chunk would slow the reader
// enough to put its own time into the figures.
bool Settle(e2e::PtySession& s, const Predicate& ready, int quiet_ms, Clock::time_point* last) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(DeadlineMs);
  const auto quiet = std::chrono::milliseconds(quiet_ms);
  auto quiet_since = Clock::now();
  for (;;) {
    const bool got = s.Pump(SliceMs) > 0;
    const auto now = Clock::now();
    if (got) {
      *last = now;
      quiet_since = now;
    } else if (now - quiet_since >= quiet && ready(s)) {
      return true;
    }
    if (now >= deadline) return false;
  }
}

// A "Name:  123 kB" figure of /proc/<pid>/status, or 0 when it cannot be read.
double StatusKb(int pid, const std::string& name) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(name, 0) != 0) continue;
    std::istringstream fields(line.substr(name.size()));
    double kb = 0;
    fields >> kb;
    return kb;
  }
  return 0;
}

// Read while the program waits for its last key, so nothing it did is missed.
bool TakeMemory(ScreenRun& run, int pid, const std::string& who) {
  run.peak_kb = StatusKb(pid, "VmHWM:");
  run.anon_kb = StatusKb(pid, "RssAnon:");
  if (run.peak_kb > 0) return true;
  run.error = "cannot read VmHWM of " + who;
  return false;
}

bool Fail(ScreenRun& run, const std::string& why, const e2e::PtySession& s) {
  run.error = why + "\n" + s.ScreenText();
  return false;
}

bool StartAndWaitForFrame(ScreenRun& run, e2e::PtySession& s, const std::string& binary,
                          const e2e::SessionOptions& options, const std::string& marker) {
  const auto start = Clock::now();
  if (!s.Start({binary}, options)) {
    run.error = s.Error();
    return false;
  }
  auto last = start;
  if (!Settle(s, Shows(marker), FrameQuietMs, &last))
    return Fail(run, "\"" + marker + "\" did not appear and settle", s);
  run.first_frame_ms = MsBetween(start, last);
  run.first_frame_bytes = static_cast<double>(s.BytesReceived());
  run.first_frame = s.ScreenText();
  return true;
}

// The bytes one key made the program write, counted from a settled screen.
bool Press(ScreenRun& run, e2e::PtySession& s, KeyStep step,
           const std::function<bool(e2e::PtySession&)>& send, const Predicate& ready) {
  s.ResetReceived();
  if (!send(s)) return Fail(run, std::string("could not send: ") + StepNames[step], s);
  auto last = Clock::now();
  if (!Settle(s, ready, KeyQuietMs, &last))
    return Fail(run, std::string("no settled answer to: ") + StepNames[step], s);
  run.key_bytes[step] = static_cast<double>(s.BytesReceived());
  run.key_output[step] = s.Received();
  return true;
}

bool Settled(ScreenRun& run, e2e::PtySession& s, const Predicate& ready, const std::string& what) {
  auto last = Clock::now();
  if (!Settle(s, ready, KeyQuietMs, &last)) return Fail(run, what + " did not appear", s);
  return true;
}

std::function<bool(e2e::PtySession&)> Char(char32_t c) {
  return [c](e2e::PtySession& s) { return s.SendChar(c); };
}

std::function<bool(e2e::PtySession&)> Key(VTermKey key) {
  return [key](e2e::PtySession& s) { return s.SendKey(key); };
}

bool VelmorKeys(ScreenRun& run, e2e::PtySession& s) {
  // The cursor starts in the loss field; 10 dB gives other results than the 3 it holds.
  if (!Press(run, s, StepFirstDigit, Char('1'), Anything())) return false;
  if (!Press(run, s, StepNextDigit, Char('0'), Anything())) return false;
  std::string before = s.ScreenText();
  auto changed = [&before](const e2e::PtySession& p) { return p.ScreenText() != before; };
  if (!Press(run, s, StepEnterChanged, Key(VTERM_KEY_ENTER), changed)) return false;
  before = s.ScreenText();
  if (!Press(run, s, StepEnterUnchanged, Key(VTERM_KEY_ENTER),
             [](const e2e::PtySession&) { return true; }))
    return false;
  if (s.ScreenText() != before)
    return Fail(run, "Enter with the same inputs changed the screen", s);
  if (!Press(run, s, StepTab, Key(VTERM_KEY_TAB), Anything())) return false;
  before = s.ScreenText();
  auto next_sheet = [&before](const e2e::PtySession& p) {
    const std::string now = p.ScreenText();
    return now != before && now.find("Tolerance:") != std::string::npos;
  };
  if (!Press(
          run, s, StepF2, [](e2e::PtySession& p) { return p.SendFunctionKey(2); }, next_sheet))
    return false;
  s.SendFunctionKey(3);
  if (!Settled(run, s, Shows(" Options "), "the Options menu")) return false;
  s.SendChar('c');
  if (!Settled(run, s, Shows(" Colors "), "the Colors menu")) return false;
  return Press(run, s, StepColourScheme, Char('w'), Anything());
}

// Leaves the menus and quits the way a user does; a run whose figures are
// taken does not fail here, as the session's end hangs the program up anyway.
void QuitVelmor(e2e::PtySession& s) {
  s.SendKey(VTERM_KEY_ESCAPE);
  s.WaitFor(
      [](const e2e::PtySession& p) {
        return p.ScreenText().find(" Options ") == std::string::npos;
      },
      ExitGraceMs);
  s.WaitForQuiet(20, ExitGraceMs);
  s.SendFunctionKey(5);
  s.WaitExit(ExitGraceMs);
}

}  // namespace

const char* KeyStepName(KeyStep step) {
  return StepNames[step];
}

ScreenRun RunVelmor(const std::string& binary, bool press_keys) {
  ScreenRun run;
  e2e::PtySession s;
  e2e::SessionOptions options;
  options.files.push_back({"velmor33.opt", Settings});
  if (!StartAndWaitForFrame(run, s, binary, options, "Tolerance:")) return run;
  if (press_keys && !VelmorKeys(run, s)) return run;
  if (!TakeMemory(run, s.Pid(), "velmor")) return run;
  if (press_keys) {
    QuitVelmor(s);
  } else {
    s.SendFunctionKey(5);
    s.WaitExit(ExitGraceMs);
  }
  run.ok = true;
  return run;
}

ScreenRun RunBaseline(const std::string& binary) {
  ScreenRun run;
  e2e::PtySession s;
  if (!StartAndWaitForFrame(run, s, binary, {}, "Baseline ready")) return run;
  if (!TakeMemory(run, s.Pid(), "the baseline")) return run;
  s.SendChar('q');
  const auto status = s.WaitExit(ExitGraceMs);
  if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
    run.error = "the baseline did not end cleanly after a key";
    return run;
  }
  run.ok = true;
  return run;
}

std::string Escaped(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == 0x1B) {
      out += "\\e";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c >= 0x20 && c < 0x7F) {
      out.push_back(static_cast<char>(c));
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

}  // namespace bench
