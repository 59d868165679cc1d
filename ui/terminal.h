#pragma once
// The one module that talks to the terminal (through ncurses). It shows the
// screen model, reads keys as PC key codes and sounds tones.
#include <string>
#include <vector>

namespace ui::terminal {

// Starts the terminal and connects it to the key source, the display and the
// tone sink. On failure returns false with a one-line reason, writing nothing
// to the terminal.
bool Open(std::string& why);
// Clears the screen, shows the cursor and gives the terminal back as it was.
// Safe to call more than once.
void Close();

// The signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT) that asked the program to end, or 0.
int PendingSignal();

// The last lines of the help window, true for this backend: where the settings
// file lives and what else comes with the program. At most HelpLineWidth
// characters each: written from the window's second column, they keep a
// blank before its frame.
constexpr int HelpLineWidth = 69;
std::vector<std::string> HelpLines(const std::string& settingsFileName);

// Restores the terminal on every way out of a scope.
struct Session {
  Session() = default;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session() { Close(); }
};

}  // namespace ui::terminal
