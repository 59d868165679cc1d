#pragma once
// Drawing the worksheets and showing their results.
#include <string>

#include "core/networks/network_kind.h"
#include "ui/entry_screen.h"

namespace worksheets {

// The one entry screen that holds the fields of the worksheet on display.
extern ui::EntryScreen WorksheetScreen;

// Draws the worksheet of a kind at the origin (interior column, row) and adds
// its fields to the empty WorksheetScreen.
void DrawWorksheet(NetworkKind networkKind, int originCol, int originRow);

// One centred message under the worksheet; a tone when it is not empty.
void ShowStatus(const std::string& text);
// The last message shown (without its blanks), empty for none.
const std::string& ShownStatus();

// Calculates the worksheet on display and shows its messages; the fields show
// the new texts the next time the entry screen is drawn. False when the
// calculation failed and the results are blank.
bool Recalculate();

}  // namespace worksheets
