#pragma once
// Data-entry screens: typed, range-checked fields laid over a screen, edited
// until a bound command key ends the edit.
#include <string>
#include <vector>

#include "ui/field_check.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace ui {

// Commands RunEntryScreen returns of its own accord.
constexpr char EscapeCommand = '\x1B';  // Esc: the field was restored
constexpr char AbortCommand = '\x04';   // the input ended or a signal asked to quit

struct EntryField {
  std::string prompt;
  int promptRow = 0, promptCol = 0;  // screen coordinates
  std::string picture;
  int row = 0, col = 0;  // screen coordinates
  int width = 0;
  bool isNumber = false;
  double minimum = 0, maximum = 0;
  int decimals = 0;
  double* number = nullptr;
  std::string* text = nullptr;
  Attr promptAttr = 0x07, fieldAttr = 0x07, editAttr = 0x07, ctrlAttr = 0x07;
  bool isProtected = false, autoAdvance = false, cursorToEnd = false, rightJustify = false,
       clearFirstChar = false, growLeft = false;
  // Cells a display-only text covered when last drawn, so that a shorter text
  // clears what a longer one left.
  mutable int drawnFrom = 0, drawnTo = -1;
};

struct EntryScreen {
  std::vector<EntryField> fields;  // numbered from 0 in order of adding
  bool wrap = false;
};

void InitEntryScreen(EntryScreen& screen);
void DisposeEntryScreen(EntryScreen& screen);

// How a field looks and behaves: its colours and its editing.
struct FieldStyle {
  Attr promptAttr = 0x07, fieldAttr = 0x07, editAttr = 0x07, ctrlAttr = 0x07;
  bool isProtected = false;
  bool autoAdvance = true;  // a full field moves on to the next
  bool cursorToEnd = false;
  bool rightJustify = false;
  bool clearFirstChar = false;  // the first key typed replaces the text
  bool growLeft = false;        // a display-only text longer than its field grows to the left
};

// Where a field stands, in screen coordinates: its prompt, and its picture
// and cells.
struct FieldPlace {
  std::string prompt;
  int promptRow = 0, promptCol = 0;
  std::string picture;
  int row = 0, col = 0;
};

// What a number field takes. Equal minimum and maximum mean no range.
struct NumberRange {
  double minimum = 0, maximum = 0;
  int decimals = 0;
};

void SetWrapMode(EntryScreen& screen, bool on);

// Picture: "9" a digit or blank, "#" a digit, blank, "-" or ".", "." a fixed
// decimal point.
void AddNumberField(EntryScreen& screen, const FieldStyle& style, const FieldPlace& place,
                    const NumberRange& range, double& variable);
// A display-only text of width cells.
void AddTextField(EntryScreen& screen, const FieldStyle& style, const FieldPlace& place, int width,
                  std::string& variable);

// One table of command keys shared by every entry screen.
void AddCommandKey(char command, Key key);
void ClearCommandKeys();
// A click on the cells from col1 to col2 of row acts as the key (a label of a
// command bar); shared by every entry screen, as the command keys.
void AddClickKey(int row, int col1, int col2, Key key);
void ClearClickKeys();

// Draws every field, edits from startField (or the next editable one) until a
// command key, and returns its command character. A click on an editable
// field moves there (leaving the current one as Tab does), a click on an
// area of AddClickKey is its key, any other click does nothing.
char RunEntryScreen(EntryScreen& screen, int startField);
void DrawEntryScreen(const EntryScreen& screen);

}  // namespace ui
