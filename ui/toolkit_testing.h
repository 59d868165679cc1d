#pragma once
// What the tests reach in the toolkit beyond what the program calls: reading
// the cell model back, and putting the toolkit's state back to that of a fresh
// start between cases.
#include <string>

#include "ui/screen.h"

namespace ui::testing {

// Back to the state of a fresh console: blank grey on black, whole-screen window.
void ResetScreen();
// Reading the model (screen coordinates; cells off the screen read as blank).
Cell CellAt(int col, int row);
// The CP437 codes of columns from..to of one row.
std::string RowText(int row, int fromCol = 1, int toCol = ScreenCols);

// A fresh session: ReadKey no longer returns KeyAbort.
void ResetInputAbort();
// Back to insert mode, as at start.
void ResetInsertMode();
// AskYesNo and ReadLine back to screen coordinates.
void ResetEditWindowRelative();

}  // namespace ui::testing
