#pragma once
// Screen tests without a terminal: keys come from a script, tones go to a log,
// and the screen model is reset between tests.
//
//   screen_script::ResetScreenTest();
//   screen_script::Keys({ui::KeyDown, ui::KeyEnter});
//   screen_script::Type("10");
//   screen_script::Probe([] { /* look at the screen while the pop-up is up */ });
//
// Once the script runs out, ReadKey gets KeyAbort, so a loop under test always
// ends.
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/utf8.h"
#include "ui/cp437.h"
#include "ui/display.h"
#include "ui/entry_screen.h"
#include "ui/insert_mode.h"
#include "ui/keyboard.h"
#include "ui/keys.h"
#include "ui/line_input.h"
#include "ui/pick_list.h"
#include "ui/screen.h"
#include "ui/sound.h"
#include "ui/toolkit_testing.h"

namespace screen_script {

struct ToneHeard {
  int hertz = 0, milliseconds = 0;
  bool operator==(const ToneHeard& o) const {
    return hertz == o.hertz && milliseconds == o.milliseconds;
  }
};

// A step of the script: a key, or a look at the state when that key is asked for.
struct Step {
  ui::Key key = ui::KeyAbort;
  std::function<void()> probe;
};

inline std::deque<Step> steps;
inline std::vector<ToneHeard> tones;
inline int keysRead = 0;

inline ui::Key NextScriptedKey() {
  while (!steps.empty() && steps.front().probe) {
    const std::function<void()> probe = std::move(steps.front().probe);
    steps.pop_front();
    probe();
  }
  if (steps.empty()) return ui::KeyAbort;
  const ui::Key key = steps.front().key;
  steps.pop_front();
  ++keysRead;
  return key;
}

inline void Keys(std::initializer_list<ui::Key> keys) {
  for (ui::Key k : keys) steps.push_back(Step{k, {}});
}
inline void Keys(const std::vector<ui::Key>& keys) {
  for (ui::Key k : keys) steps.push_back(Step{k, {}});
}
// Each character as the key that types it.
inline void Type(std::string_view text) {
  for (char c : text) steps.push_back(Step{static_cast<unsigned char>(c), {}});
}
// Runs when the program asks for the key after the ones scripted so far.
inline void Probe(std::function<void()> probe) {
  steps.push_back(Step{ui::KeyAbort, std::move(probe)});
}
// A paste as the key reader hands it on: its first line, and whether more
// came after it.
inline void Paste(const std::string& line, bool more = false) {
  Probe([line, more] { ui::SetPaste(ui::Paste{line, more}); });
  steps.push_back(Step{ui::KeyPaste, {}});
}

inline std::size_t KeysLeft() {
  std::size_t n = 0;
  for (const Step& s : steps) n += s.probe ? 0 : 1;
  return n;
}

// Fresh screen model, empty script and tone log, input not aborted, no display.
inline void ResetScreenTest() {
  ui::testing::ResetScreen();
  ui::testing::ResetInputAbort();
  steps.clear();
  tones.clear();
  keysRead = 0;
  ui::SetKeySource(NextScriptedKey);
  ui::SetToneSink([](int hertz, int ms) { tones.push_back(ToneHeard{hertz, ms}); });
  ui::SetFlushSink(nullptr);
}

// ResetScreenTest plus the toolkit's own settings: command
// keys, screen coordinates for line input, pick-list state, insert mode.
inline void ResetToolkitTest() {
  ResetScreenTest();
  ui::testing::ResetInsertMode();
  ui::ClearCommandKeys();
  ui::ClearClickKeys();
  ui::testing::ResetEditWindowRelative();
  ui::PickCommand = ui::PickCommandKind::None;
  ui::PickSelectMode = 0;
}

// Reading the model.
inline std::string Text(int row, int col, int length) {
  return ui::testing::RowText(row, col, col + length - 1);
}
inline std::vector<ui::Attr> Attrs(int row, int col, int length) {
  std::vector<ui::Attr> attrs;
  for (int c = col; c < col + length; ++c) attrs.push_back(ui::testing::CellAt(c, row).attr);
  return attrs;
}
inline bool AllAttr(int row, int col, int length, ui::Attr attr) {
  for (int c = col; c < col + length; ++c)
    if (ui::testing::CellAt(c, row).attr != attr) return false;
  return true;
}
// The cells of a row from fromCol to toCol as a UTF-8 terminal shows them,
// for comparing with the figures of the pages.
inline std::string Utf8Row(int row, int fromCol, int toCol) {
  std::string out;
  for (int col = fromCol; col <= toCol; ++col) {
    base::AppendUtf8(out, ui::Cp437ToUnicode(ui::testing::CellAt(col, row).ch));
  }
  return out;
}

// Fills the screen with a pattern that no drawing makes by accident, so that
// both what changed and what did not can be told.
inline void FillPattern() {
  for (int row = 1; row <= ui::ScreenRows; ++row)
    for (int col = 1; col <= ui::ScreenCols; ++col)
      ui::PutCell(col, row, static_cast<std::uint8_t>('!' + (row * 7 + col) % 90),
                  static_cast<ui::Attr>((row + col) % 0x7F + 1));
}

}  // namespace screen_script
