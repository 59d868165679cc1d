#pragma once
// Starting the real program in a pseudo-terminal, for the tests that look at it
// as a person does.
#include <string>

#include "tests/e2e/pty_session.h"
#include "tests/settings_fixture.h"

namespace e2e {

// The longest wait for anything the program shows or does, on this machine.
inline const int kDeadlineMs = Scaled(5000);

// The colours the program shows for the PC colours under the pinned
// TERM=xterm-256color: the 256-colour entries nearest the VGA palette, as
// the terminal reports them.
namespace vga {
constexpr int Black = 16, Blue = 19, Cyan = 37, Grey = 248, BrightYellow = 227, BrightWhite = 231;
}  // namespace vga

// The settings a first run answered Y writes.
inline const std::string kYellowSettings = testutil::SchemeSettings("Yel", "1%", "Pi");

inline SessionOptions WithSettings(const std::string& contents) {
  SessionOptions options;
  options.files.push_back({"velmor33.opt", contents});
  return options;
}

// Waits until the screen shows text, then until the program has settled
// (waits for a key with all its output read): ncurses sends a frame in several
// writes, and the cells checked next may be in a later one.
inline bool WaitShownAndSettled(PtySession& s, const std::string& text) {
  return s.WaitForTextSettled(text, kDeadlineMs);
}

// Starts velmor and waits for a worksheet to be on screen.
inline bool StartOnWorksheet(PtySession& s,
                             const SessionOptions& options = WithSettings(kYellowSettings)) {
  return s.Start({VelmorBinary()}, options) && WaitShownAndSettled(s, "Tolerance:");
}

// The same for text in given cells.
inline bool WaitForCells(PtySession& s, int row, int col, const std::string& text) {
  return s.WaitFor(
             [&](const PtySession& p) {
               return p.Text(row, col, static_cast<int>(text.size())) == text;
             },
             kDeadlineMs) &&
         s.WaitForSettled(kDeadlineMs, 30);
}

// Waits until the program has ended and returns its exit code (-1 if it did not).
inline int ExitCode(PtySession& s) {
  const auto status = s.WaitExit(kDeadlineMs);
  if (!status || !WIFEXITED(*status)) return -1;
  return WEXITSTATUS(*status);
}

}  // namespace e2e
