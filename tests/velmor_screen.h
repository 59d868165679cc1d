#pragma once
// The whole program in the screen model, started the way it starts: a
// settings file in the current folder, StartUp, the main screen. Script keys
// with screen_script, then run shell::CommandLoop(); the end of the script
// ends every loop.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "screen_script.h"
#include "screens/app_settings.h"
#include "screens/main_screen.h"
#include "tests/settings_fixture.h"
#include "tests/temp_dir.h"
#include "ui/colour_slots.h"
#include "ui/screen.h"

namespace velmor_screen {

using testutil::FileAttrs;
using testutil::SchemeSettings;
using testutil::SettingsText;

// StartUp with the file in a fresh folder, then the screen cleared and the
// main screen drawn, as the program does before its command loop. False when
// the file could not be laid out or StartUp failed.
inline bool StartWithSettings(const std::string& settings) {
  screen_script::ResetToolkitTest();
  ui::MenuColors = {};
  bool started = false;
  {
    const testutil::TempDir dir("velmor_screen");
    if (dir.path.empty()) return false;
    { std::ofstream(dir / shell::SettingsFileName, std::ios::binary) << settings; }
    char old[4096];
    if (::getcwd(old, sizeof old) != nullptr && ::chdir(dir.path.c_str()) == 0) {
      started = shell::StartUp();
      started = ::chdir(old) == 0 && started;
    }
  }
  if (!started) return false;
  ui::CurrentAttr = 0x07;
  ui::SetWindow(1, 1, ui::ScreenCols, ui::ScreenRows);
  ui::ClearWindow();
  shell::DrawMainScreen();
  return true;
}

// True when the program asked for every scripted key and ran every probe.
inline bool PlayedOut() {
  return screen_script::steps.empty();
}

// Cells that differ between two screens outside a rectangle, as
// "(col,row)" items; empty when they agree.
inline std::string DiffOutside(const ui::ScreenModel& a, const ui::ScreenModel& b,
                               const ui::Rect& except = {0, 0, -1, -1}) {
  std::string diff;
  int shown = 0;
  for (int row = 1; row <= ui::ScreenRows; ++row)
    for (int col = 1; col <= ui::ScreenCols; ++col) {
      if (col >= except.x1 && col <= except.x2 && row >= except.y1 && row <= except.y2) continue;
      const std::size_t i = static_cast<std::size_t>((row - 1) * ui::ScreenCols + col - 1);
      if (a.cells[i] == b.cells[i]) continue;
      if (++shown <= 8)
        diff += "(" + std::to_string(col) + "," + std::to_string(row) + ") ";
      else if (shown == 9)
        diff += "...";
    }
  return diff;
}

}  // namespace velmor_screen
