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

// Settings taken by the fields added afterwards.
void SetPromptColor(Attr attr);
void SetFieldColor(Attr attr);
void SetEditColor(Attr attr);
void SetCtrlColor(Attr attr);
void SetProtected(bool on);
void SetAutoAdvance(bool on);
void SetCursorToEnd(bool on);
void SetRightJustify(bool on);
void SetClearFirstChar(bool on);
// A display-only text longer than its field grows to the left instead of the right.
void SetGrowLeft(bool on);

void SetWrapMode(EntryScreen& screen, bool on);

// Picture: "9" a digit or blank, "#" a digit, blank, "-" or ".", "." a fixed
// decimal point. Equal minimum and maximum mean no range.
void AddNumberField(EntryScreen& screen, const std::string& prompt, int promptRow, int promptCol,
                    const std::string& picture, int fieldRow, int fieldCol, double minimum,
                    double maximum, int decimals, double& variable);
void AddTextField(EntryScreen& screen, const std::string& prompt, int promptRow, int promptCol,
                  const std::string& picture, int fieldRow, int fieldCol, int width,
                  std::string& variable);

// One table of command keys shared by every entry screen.
void AddCommandKey(char command, Key key);
void ClearCommandKeys();

// Draws every field, edits from startField (or the next editable one) until a
// command key, and returns its command character.
char RunEntryScreen(EntryScreen& screen, int startField);
void DrawEntryScreen(const EntryScreen& screen);

}  // namespace ui
