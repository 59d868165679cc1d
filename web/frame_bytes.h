#pragma once
// The bytes that bring an xterm-compatible terminal from the cells it shows to
// the cells of the screen model: cursor moves, true-colour SGR in the exact
// VGA colours, UTF-8 glyphs of code page 437, the cursor's place, visibility
// and shape. Pure: the web backend sends them, tests read them.
#include <array>
#include <string>

#include "ui/screen.h"

namespace web {

// What the terminal is known to show.
struct Shown {
  std::array<ui::Cell, ui::ScreenCols * ui::ScreenRows> cells{};
  bool known = false;  // false: nothing is known, the next frame redraws every cell
  int cursorCol = 0, cursorRow = 0;
  int cursorVisible = -1;    // -1 unknown
  int cursorOverwrite = -1;  // -1 unknown
};

// Appends to out what changed between shown and screen, and takes screen as
// shown. Nothing is appended when nothing changed.
void AppendFrame(const ui::ScreenModel& screen, Shown& shown, std::string& out);

}  // namespace web
