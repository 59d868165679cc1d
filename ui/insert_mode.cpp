/*
 * Keeps one flag; an edit in progress holds its own copy, to be refreshed after a toggle.
 */
#include "ui/insert_mode.h"

#include "ui/toolkit_testing.h"

namespace ui {

namespace {
bool overwrite = false;
}  // namespace

bool OverwriteMode() {
  return overwrite;
}
void ToggleInsertMode() {
  overwrite = !overwrite;
}
void testing::ResetInsertMode() {
  overwrite = false;
}

}  // namespace ui
