/*
 * Asks a yes/no question or edits one line of text, each in a loop over ReadKey that KeyAbort also
 * ends. Both turn the caller's coordinates into screen cells once, before the loop, show the
 * cursor while they wait and hide it again if it was hidden before. In the line editor, typed
 * characters and pastes go through the same helper, so the length limit and overwrite mode hold
 * for both.
 */
#include "ui/line_input.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/base/text.h"
#include "ui/announce.h"
#include "ui/insert_mode.h"
#include "ui/keyboard.h"
#include "ui/keys.h"
#include "ui/sound.h"
#include "ui/toolkit_testing.h"

namespace ui {

namespace {

bool windowRelative = false;

// Screen cell of a position given the way the callers give it.
int ScreenCol(int col) {
  // Window coordinates count from 1: with x1 = 10, column 3 is screen column 12.
  return windowRelative ? CurrentWindow().x1 + col - 1 : col;
}
int ScreenRow(int row) {
  return windowRelative ? CurrentWindow().y1 + row - 1 : row;
}

char Upper(Key key) {
  return key == 'y' ? 'Y' : key == 'n' ? 'N' : static_cast<char>(key);
}

}  // namespace

void SetEditWindowRelative() {
  windowRelative = true;
}
void testing::ResetEditWindowRelative() {
  windowRelative = false;
}

bool AskYesNo(const std::string& prompt, int row, int col, Attr attr, char default_) {
  const char fallback = Upper(default_);
  std::string shown = prompt;
  if (fallback == 'Y' || fallback == 'N') shown += std::string(" [") + fallback + "] ";
  const int x = ScreenCol(col), y = ScreenRow(row);
  PutText(x, y, shown, attr, attr);
  // "Quit?" with default Y is shown as "Quit? [Y] ", 10 characters, so the answer goes to x + 10.
  const int answerCol = x + static_cast<int>(shown.size());
  const bool cursorWasVisible = Screen.cursorVisible;
  ShowCursor();
  PlaceCursor(answerCol, y);
  TellWaiting(Waiting::Question);
  Announce(base::Trim(shown));
  char answer = 0;
  while (answer == 0) {
    const Key key = ReadKey();
    // Leaves answer at 0, so nothing is written in the answer cell and the caller gets false, as
    // for N.
    if (key == KeyAbort) break;
    // Without the IsCharKey test a click in column 78 would narrow to 'N' and count as an answer.
    const char c = IsCharKey(key) ? Upper(key) : 0;
    if (c == 'Y' || c == 'N') answer = c;
    if (key == KeyEnter && (fallback == 'Y' || fallback == 'N')) answer = fallback;
  }
  if (answer != 0) PutCell(answerCol, y, static_cast<std::uint8_t>(answer), attr);
  if (!cursorWasVisible) HideCursor();
  return answer == 'Y';
}

namespace {

// A typed character: false when there is no room for it.
bool TypeInto(std::string& text, int& pos, char c, int maxLength) {
  const int len = static_cast<int>(text.size());
  const auto at = static_cast<std::size_t>(pos);
  // Overwriting adds no length, so it works in a full field too; at the end of the text even
  // overwrite mode inserts and needs room.
  if (OverwriteMode() && pos < len) {
    text[at] = c;
  } else if (len >= maxLength) {
    return false;
  } else {
    text.insert(at, 1, c);
  }
  ++pos;
  return true;
}

// A paste's first line typed as a whole, as a field takes it: all of it, or
// nothing and false when a character is a control code or finds no room.
bool PasteInto(std::string& text, int& pos, const std::string& line, int maxLength) {
  // Works on copies, so a refusal halfway changes nothing: inserting "xyz" at the end of "abc"
  // with a limit of 5 fails at z and leaves "abc".
  std::string next = text;
  int nextPos = pos;
  for (const char c : line)
    if (!IsCharKey(static_cast<unsigned char>(c)) || !TypeInto(next, nextPos, c, maxLength))
      return false;
  text = std::move(next);
  pos = nextPos;
  return true;
}

}  // namespace

void ReadLine(const std::string& prompt, int row, int col, int maxLength, Attr promptAttr,
              Attr fieldAttr, Attr ctrlAttr, bool& escaped, std::string& text) {
  // A negative limit would turn into a huge std::size_t in the cast below.
  maxLength = std::max(maxLength, 0);
  const int x = ScreenCol(col), y = ScreenRow(row);
  PutText(x, y, prompt, promptAttr, promptAttr);
  const int fieldCol = x + static_cast<int>(prompt.size());
  text = base::Cut(text, static_cast<std::size_t>(maxLength));
  int pos = static_cast<int>(text.size());
  const bool cursorWasVisible = Screen.cursorVisible;
  ShowCursor();
  for (;;) {
    PutText(fieldCol, y, base::PadRight(text, maxLength), fieldAttr, ctrlAttr);
    // Where the next key acts: past a full text that is the cell after the field.
    PlaceCursor(std::min(fieldCol + pos, ScreenCols), y);
    Screen.cursorOverwrite = OverwriteMode();
    const Key key = ReadKey();
    const int len = static_cast<int>(text.size());
    if (key == KeyEnter || key == KeyEsc || key == KeyAbort) {
      // Edits stay in text after Esc and KeyAbort too; escaped is what tells the caller to
      // disregard them.
      escaped = key != KeyEnter;
      break;
    }
    if (IsCharKey(key)) {
      if (!TypeInto(text, pos, static_cast<char>(key), maxLength)) Tone(tones::Refusal);
    } else if (key == KeyPaste) {
      const Paste& paste = LastPaste();
      // PasteInto comes first in the test so that the first line is typed even when more follows;
      // the tone then marks the lines left out.
      if (!PasteInto(text, pos, paste.line, maxLength) || paste.more) Tone(tones::Refusal);
    } else if (key == KeyInsert) {
      ToggleInsertMode();
    } else if (key == KeyLeft) {
      pos = std::max(pos - 1, 0);
    } else if (key == KeyRight) {
      pos = std::min(pos + 1, len);
    } else if (key == KeyHome) {
      pos = 0;
    } else if (key == KeyEnd) {
      pos = len;
    } else if (key == KeyBackspace && pos > 0) {
      text.erase(static_cast<std::size_t>(--pos), 1);
    } else if (key == KeyDelete && pos < len) {
      text.erase(static_cast<std::size_t>(pos), 1);
    }
  }
  Screen.cursorOverwrite = false;
  if (!cursorWasVisible) HideCursor();
}

}  // namespace ui
