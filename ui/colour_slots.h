#pragma once
// The four colour slots every screen paints with, and the six colours of every
// pick menu. Their values come from the colour scheme.
#include "ui/pick_list.h"
#include "ui/screen.h"

namespace ui {

extern Attr WorksheetAttr;  // worksheet window, prompts, status line
extern Attr ScreenAttr;     // main window, command bar, calculator window
extern Attr InputAttr;      // input fields
extern Attr ResultAttr;     // display-only fields, the calculator's warning
extern MenuAttrs MenuColors;

}  // namespace ui
