#include "ui/insert_mode.h"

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
void ResetInsertMode() {
  overwrite = false;
}

}  // namespace ui
