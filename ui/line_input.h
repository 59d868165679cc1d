#pragma once
// One-line input and the yes/no question.
#include <string>

#include "ui/screen.h"

namespace ui {

// From the call on, AskYesNo and ReadLine take coordinates inside the current
// window; before it, screen coordinates.
void SetEditWindowRelative();

// Writes the prompt and waits for Y or N in either case, ignoring other keys.
// default_ 'Y' or 'N' adds " [Y] " and lets Enter take it; 0 for none.
bool AskYesNo(const std::string& prompt, int row, int col, Attr attr, char default_);

// Edits text in place after the prompt, at most maxLength characters, cursor at
// its end. Enter takes the text; Esc sets escaped.
void ReadLine(const std::string& prompt, int row, int col, int maxLength, Attr promptAttr,
              Attr fieldAttr, Attr ctrlAttr, bool& escaped, std::string& text);

}  // namespace ui
