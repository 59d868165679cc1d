/*
 * Shows a list in a rectangle, lets the user move a highlight or choose an item, then puts back
 * what lay beneath. One layout serves both drawing and click lookup, so they agree on where an
 * item lies. The loop runs on the global PickCommand: it is cleared on entry, and a key or click
 * sets it to Select or Exit, which the caller can read afterwards.
 */
#include "ui/pick_list.h"

#include <algorithm>
#include <cctype>

#include "core/base/text.h"
#include "ui/announce.h"
#include "ui/keyboard.h"
#include "ui/keys.h"

namespace ui {

PickCommandKind PickCommand = PickCommandKind::None;
int PickSelectMode = 0;

namespace {

// Where the items go; the frame, if any, lies one cell around.
struct PickLayout {
  Rect outer;
  int firstRow = 0, left = 0, width = 0;
};

// Shrinks the rectangle to the items but never grows it: y1 = 5, y2 = 20 and 3 framed items give
// bottom 9 and item rows 6 to 8. A list that does not fit whole is refused, as nothing here
// scrolls.
bool MakeLayout(int count, int x1, int y1, int x2, int y2, bool framed, PickLayout& layout) {
  if (count < 1 || x1 < 1 || y1 < 1 || x1 >= x2 || x2 > ScreenCols) return false;
  const int border = framed ? 1 : 0;
  const int bottom = std::min(y2, y1 + count - 1 + 2 * border);
  if (bottom > ScreenRows || bottom - y1 + 1 - 2 * border < count) return false;
  layout.outer = Rect{x1, y1, x2, bottom};
  layout.firstRow = y1 + border;
  layout.left = x1 + border;
  layout.width = x2 - x1 + 1 - 2 * border;
  return true;
}

void DrawItem(const PickLayout& layout, ItemTextFunction itemText, int item, Attr attr) {
  // The loop below indexes width characters, so short text must be padded; this also colours the
  // whole row.
  const std::string shown = base::PadRight(base::Cut(itemText(item), layout.width), layout.width);
  const int row = layout.firstRow + item - 1;
  for (int i = 0; i < layout.width; ++i)
    PutCell(layout.left + i, row, static_cast<std::uint8_t>(shown[i]), attr);
}

char Folded(char c) {
  // The cast keeps codes of 0x80 and above from reaching std::tolower as negative values, which it
  // does not accept.
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// The item under a click; 0 for none (the frame, or outside the list).
int ItemAt(const PickLayout& layout, int count, Key click) {
  const int item = ClickRow(click) - layout.firstRow + 1;
  const bool inside =
      ClickCol(click) >= layout.left && ClickCol(click) < layout.left + layout.width;
  return inside && item >= 1 && item <= count ? item : 0;
}

// The highlighted item, for screen readers: the list's name with it.
void AnnounceItem(ItemTextFunction itemText, const std::string& header, int item) {
  if (!Announcing()) return;
  const std::string name = base::Trim(header);
  Announce((name.empty() ? "" : name + ": ") + base::Trim(itemText(item)));
}

// The first item from `from` on, wrapping, whose text starts with c; 0 for none.
int MatchingItem(ItemTextFunction itemText, int count, int from, char c) {
  for (int n = 0; n < count; ++n) {
    // With 5 items and from = 4 the order is 4, 5, 1, 2, 3, so the highlighted item itself is
    // tried first.
    const int item = (from - 1 + n) % count + 1;
    const std::string text = base::TrimLeft(itemText(item));
    if (!text.empty() && Folded(text[0]) == Folded(c)) return item;
  }
  return 0;
}

}  // namespace

bool PickWindow(ItemTextFunction itemText, int itemCount, int x1, int y1, int x2, int y2,
                bool framed, const MenuAttrs& colors, const std::string& header, int& choice) {
  PickLayout layout;
  if (!itemText || !MakeLayout(itemCount, x1, y1, x2, y2, framed, layout)) return false;
  const SavedRegion beneath = SaveRegion(layout.outer);
  const bool cursorWasVisible = Screen.cursorVisible;
  HideCursor();

  const Rect& o = layout.outer;
  if (framed) DrawFrame(o.x1, o.y1, o.x2, o.y2, colors[1], colors[2], header);
  if (choice < 1 || choice > itemCount) choice = 1;
  for (int item = 1; item <= itemCount; ++item)
    DrawItem(layout, itemText, item, item == choice ? colors[3] : colors[0]);

  // A result left by an earlier call would end the loop before it read a key.
  PickCommand = PickCommandKind::None;
  TellWaiting(Waiting::Menu);
  AnnounceItem(itemText, header, choice);
  while (PickCommand == PickCommandKind::None) {
    const Key key = ReadKey();
    int next = choice;
    if (key == KeyUp) {
      next = std::max(1, choice - 1);
    } else if (key == KeyDown) {
      next = std::min(itemCount, choice + 1);
    } else if (key == KeyHome || key == KeyPgUp) {
      next = 1;
    } else if (key == KeyEnd || key == KeyPgDn) {
      next = itemCount;
    } else if (key == KeyEnter) {
      PickCommand = PickCommandKind::Select;
    } else if (key == KeyEsc || key == KeyAbort) {
      // KeyAbort must end the loop, since each later ReadKey would only return it again.
      PickCommand = PickCommandKind::Exit;
    } else if (IsClickKey(key)) {
      if (const int item = ItemAt(layout, itemCount, key)) {
        next = item;
        PickCommand = PickCommandKind::Select;
      }
    } else if (PickSelectMode == 4 && IsCharKey(key)) {
      if (const int item = MatchingItem(itemText, itemCount, choice, static_cast<char>(key))) {
        next = item;
        PickCommand = PickCommandKind::Select;
      }
    }
    if (next != choice) {
      DrawItem(layout, itemText, choice, colors[0]);
      DrawItem(layout, itemText, next, colors[3]);
      // The caller's variable follows the highlight, so after Esc it holds the last item
      // highlighted.
      choice = next;
      if (PickCommand == PickCommandKind::None) AnnounceItem(itemText, header, choice);
    }
  }

  RestoreRegion(beneath);
  if (cursorWasVisible) ShowCursor();
  return true;
}

}  // namespace ui
