#pragma once
// Drawing the worksheets and showing their results.
#include <string>

#include "ui/entry_screen.h"

namespace worksheets {

// The one entry screen that holds the fields of the worksheet on display.
extern ui::EntryScreen WorksheetScreen;

// Clears and frames the worksheet window and leaves its interior current.
void DrawNetworkWindow(const std::string& title);
// Draws the worksheet of a kind at the origin (interior column, row) and adds
// its fields to the empty WorksheetScreen.
void DrawWorksheet(int networkKind, int originCol, int originRow);

// The status line's width and the message shown on it when a text is longer.
constexpr int StatusWidth = 42;
std::string FitStatusText(const std::string& text);

// One centred message under the worksheet; a tone when it is not empty.
void ShowStatus(const std::string& text);

// Calculates the worksheet on display and shows its messages; the fields show
// the new texts the next time the entry screen is drawn. False when the
// calculation failed and the results are blank.
bool Recalculate();

}  // namespace worksheets
