/*
 * Holds the shared colours, zero until a scheme sets them.
 */
#include "ui/colour_slots.h"

namespace ui {

Attr WorksheetAttr = 0;
Attr ScreenAttr = 0;
Attr InputAttr = 0;
Attr ResultAttr = 0;
MenuAttrs MenuColors{};

}  // namespace ui
