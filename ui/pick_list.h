#pragma once
// Pop-up pick lists.
#include <array>
#include <string>

#include "ui/screen.h"

namespace ui {

enum class PickCommandKind { None, Select, Exit };
// How the last pick list ended; one value for the whole toolkit.
extern PickCommandKind PickCommand;
// 4: a typed character at once selects the first item, from the highlighted one
// on and wrapping, whose text without leading blanks begins with it.
extern int PickSelectMode;

// Item texts by number, counted from 1.
using ItemTextFunction = std::string (*)(int item);

// Colours: 1 window and items, 2 frame, 3 header, 4 selected item, 5 and 6 alternates.
using MenuAttrs = std::array<Attr, 6>;

// A click on an item selects it; other clicks do nothing.
// Returns false when no window can be made. On return choice is the highlighted
// item and the screen beneath is as it was.
bool PickWindow(ItemTextFunction itemText, int itemCount, int x1, int y1, int x2, int y2,
                bool framed, const MenuAttrs& colors, const std::string& header, int& choice);

}  // namespace ui
