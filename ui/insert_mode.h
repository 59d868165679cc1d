#pragma once
// One insert/overwrite mode for every field and line input of the program,
// toggled by the Insert key. It starts in insert mode.
namespace ui {

bool OverwriteMode();
void ToggleInsertMode();

}  // namespace ui
