#include "ui/entry_screen.h"

#include <algorithm>
#include <utility>

#include "ui/announce.h"
#include "ui/field_draw.h"
#include "ui/field_edit.h"
#include "ui/insert_mode.h"
#include "ui/keyboard.h"
#include "ui/sound.h"
#include "ui/toolkit_testing.h"

namespace ui {

namespace {

std::vector<std::pair<Key, char>> commandKeys;

struct ClickArea {
  int row, col1, col2;
  Key key;
};
std::vector<ClickArea> clickKeys;

// The key a click on a command label stands for; the click itself elsewhere.
Key ClickedKey(Key key) {
  if (!IsClickKey(key)) return key;
  for (const ClickArea& area : clickKeys)
    if (ClickRow(key) == area.row && ClickCol(key) >= area.col1 && ClickCol(key) <= area.col2)
      return area.key;
  return key;
}

EntryField NewField(const FieldStyle& style, const FieldPlace& place, int width) {
  EntryField f;
  f.prompt = place.prompt;
  f.promptRow = place.promptRow;
  f.promptCol = place.promptCol;
  f.picture = place.picture;
  f.row = place.row;
  f.col = place.col;
  f.width = width;
  f.promptAttr = style.promptAttr;
  f.fieldAttr = style.fieldAttr;
  f.editAttr = style.editAttr;
  f.ctrlAttr = style.ctrlAttr;
  f.isProtected = style.isProtected;
  f.autoAdvance = style.autoAdvance;
  f.cursorToEnd = style.cursorToEnd;
  f.rightJustify = style.rightJustify;
  f.clearFirstChar = style.clearFirstChar;
  f.growLeft = style.growLeft;
  return f;
}

const char* CommandFor(Key key) {
  for (const auto& binding : commandKeys)
    if (binding.first == key) return &binding.second;
  return nullptr;
}

bool Editable(const EntryScreen& screen, int i) {
  return i >= 0 && i < static_cast<int>(screen.fields.size()) && !screen.fields[i].isProtected;
}

// The editable field from `from` on in direction step (+1 or -1), wrapping
// when the screen wraps; -1 when there is none.
int FindEditable(const EntryScreen& screen, int from, int step) {
  const int count = static_cast<int>(screen.fields.size());
  for (int i = from; i >= 0 && i < count; i += step)
    if (Editable(screen, i)) return i;
  if (!screen.wrap) return -1;
  for (int i = step > 0 ? 0 : count - 1; i >= 0 && i < count; i += step)
    if (Editable(screen, i)) return i;
  return -1;
}

// The editable field under a click; -1 for none.
int FieldAt(const EntryScreen& screen, Key click) {
  for (int i = 0; i < static_cast<int>(screen.fields.size()); ++i) {
    const EntryField& f = screen.fields[static_cast<std::size_t>(i)];
    if (Editable(screen, i) && ClickRow(click) == f.row && ClickCol(click) >= f.col &&
        ClickCol(click) < f.col + f.width)
      return i;
  }
  return -1;
}

// Whether the field takes a minus sign, for a page's on-screen keyboard.
bool TakesMinus(const EntryField& f) {
  return f.minimum < 0 || f.picture.find('#') != std::string::npos;
}

int StartingField(const EntryScreen& screen, int startField) {
  const int count = static_cast<int>(screen.fields.size());
  for (int i = std::max(startField, 0); i < count; ++i)
    if (Editable(screen, i)) return i;
  for (int i = 0; i < count; ++i)
    if (Editable(screen, i)) return i;
  return -1;
}

std::string ShownNumber(const EntryField& f) {
  return FormatNumberField(f.picture, f.decimals, f.rightJustify, f.number ? *f.number : 0.0);
}

// The field being edited.
struct Editing {
  int field = -1;
  FieldEdit edit;
};

Editing Arrive(const EntryScreen& screen, int i) {
  const EntryField& f = screen.fields[i];
  Editing e;
  e.field = i;
  e.edit = BeginFieldEdit(f.picture, ShownNumber(f), f.cursorToEnd, f.clearFirstChar);
  e.edit.overwrite = OverwriteMode();
  TellWaiting(Waiting::Worksheet, TakesMinus(f));
  return e;
}

void ShowEditing(const EntryScreen& screen, const Editing& e) {
  const EntryField& f = screen.fields[e.field];
  DrawFieldText(f, EditShownText(e.edit, f.rightJustify), f.editAttr);
  // A field against the right edge keeps its cursor on the screen.
  PlaceCursor(std::min(f.col + EditShownCursor(e.edit, f.rightJustify), ScreenCols), f.row);
  // The shape tells what typing does here: a fixed-point field overwrites in
  // either mode.
  Screen.cursorOverwrite = e.edit.fixedPoint || e.edit.overwrite;
}

// Checks and stores the field on the way out; false keeps the cursor in it.
// An edited field is stored even when its text reads as it did on arrival:
// that text showed the value rounded, and the user has now typed it as meant.
bool Leave(EntryScreen& screen, const Editing& e) {
  EntryField& f = screen.fields[e.field];
  if (e.edit.edited) {
    double value = 0;
    if (CheckNumberField(f.picture, e.edit.text, f.minimum, f.maximum, value) != FieldCheck::Ok) {
      Tone(tones::Refusal);
      return false;
    }
    if (f.number) *f.number = value;
  }
  DrawField(f);
  return true;
}

// A key or a paste applied to the field. A paste is its first line checked
// as a whole; whatever was refused or dropped sounds one refusal tone.
EditResult Edit(FieldEdit& edit, Key key) {
  if (key != KeyPaste) {
    const EditResult result = EditField(edit, key);
    if (result == EditResult::Refused) Tone(tones::Refusal);
    return result;
  }
  const Paste& paste = LastPaste();
  const EditResult result = PasteIntoField(edit, paste.line);
  if (result == EditResult::Refused || paste.more) Tone(tones::Refusal);
  return result;
}

// Only command keys, Esc and the end of input mean anything without a field to edit.
char RunWithoutFields() {
  TellWaiting(Waiting::Worksheet);
  for (;;) {
    const Key key = ClickedKey(ReadKey());
    if (key == KeyAbort) return AbortCommand;
    if (key == KeyEsc) return EscapeCommand;
    if (const char* command = CommandFor(key)) return *command;
  }
}

char EditFields(EntryScreen& screen, int first) {
  Editing e = Arrive(screen, first);
  ShowCursor();
  ShowEditing(screen, e);
  for (;;) {
    const Key key = ClickedKey(ReadKey());
    if (key == KeyAbort) return AbortCommand;
    if (key == KeyEsc) {
      DrawField(screen.fields[e.field]);
      return EscapeCommand;
    }
    if (const char* command = CommandFor(key)) {
      if (Leave(screen, e)) return *command;
      continue;
    }
    if (key == KeyInsert) {
      ToggleInsertMode();
      e.edit.overwrite = OverwriteMode();
      ShowEditing(screen, e);
      continue;
    }
    if (IsClickKey(key)) {
      const int target = FieldAt(screen, key);
      if (target < 0 || target == e.field) continue;
      if (Leave(screen, e)) e = Arrive(screen, target);
      ShowEditing(screen, e);
      continue;
    }
    const EntryField& f = screen.fields[e.field];
    int step = 0;
    if (key == KeyTab || key == KeyDown || key == KeyEnter) {
      step = 1;
    } else if (key == KeyShiftTab || key == KeyUp) {
      step = -1;
    } else {
      const EditResult result = Edit(e.edit, key);
      if (f.autoAdvance && result == EditResult::AtEnd) step = 1;
      if (f.autoAdvance && result == EditResult::AtStart) step = -1;
      if (step == 0) {
        if (result != EditResult::Ignored) ShowEditing(screen, e);
        continue;
      }
    }
    const int target = FindEditable(screen, e.field + step, step);
    if (target < 0) {
      ShowEditing(screen, e);
      continue;
    }
    if (!Leave(screen, e)) {
      ShowEditing(screen, e);
      continue;
    }
    e = Arrive(screen, target);
    ShowEditing(screen, e);
  }
}

}  // namespace

void InitEntryScreen(EntryScreen& screen) {
  screen = EntryScreen{};
}
void DisposeEntryScreen(EntryScreen& screen) {
  screen = EntryScreen{};
}

void SetWrapMode(EntryScreen& screen, bool on) {
  screen.wrap = on;
}

void AddNumberField(EntryScreen& screen, const FieldStyle& style, const FieldPlace& place,
                    const NumberRange& range, double& variable) {
  EntryField f = NewField(style, place, static_cast<int>(place.picture.size()));
  f.isNumber = true;
  f.minimum = range.minimum;
  f.maximum = range.maximum;
  f.decimals = range.decimals;
  f.number = &variable;
  screen.fields.push_back(std::move(f));
}

void AddTextField(EntryScreen& screen, const FieldStyle& style, const FieldPlace& place, int width,
                  std::string& variable) {
  EntryField f = NewField(style, place, width);
  f.text = &variable;
  // Texts are only ever shown: nothing in the program types into one.
  f.isProtected = true;
  screen.fields.push_back(std::move(f));
}

void AddCommandKey(char command, Key key) {
  for (auto& binding : commandKeys) {
    if (binding.first == key) {
      binding.second = command;
      return;
    }
  }
  commandKeys.emplace_back(key, command);
}

void ClearCommandKeys() {
  commandKeys.clear();
}

void AddClickKey(int row, int col1, int col2, Key key) {
  for (ClickArea& area : clickKeys)
    if (area.row == row && area.col1 == col1 && area.col2 == col2) {
      area.key = key;
      return;
    }
  clickKeys.push_back({row, col1, col2, key});
}

void ClearClickKeys() {
  clickKeys.clear();
}

void DrawEntryScreen(const EntryScreen& screen) {
  for (const EntryField& f : screen.fields) {
    DrawPrompt(f);
    DrawField(f);
  }
}

char RunEntryScreen(EntryScreen& screen, int startField) {
  DrawEntryScreen(screen);
  const int first = StartingField(screen, startField);
  const char command = first < 0 ? RunWithoutFields() : EditFields(screen, first);
  HideCursor();
  Screen.cursorOverwrite = false;
  return command;
}

}  // namespace ui
