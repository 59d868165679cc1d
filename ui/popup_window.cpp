/*
 * Opens a framed pop-up and puts the screen back when the object dies. The constructor's
 * initialisers save the cells, window, attribute and cursor before its body changes them. The
 * destructor writes them back, so nested pop-ups must close in reverse order.
 */
#include "ui/popup_window.h"

#include <algorithm>

#include "core/base/text.h"
#include "ui/announce.h"
#include "ui/keyboard.h"

namespace ui {

PopupWindow::PopupWindow(const Rect& frame, Attr attr, std::string_view title)
    : frame_(frame),
      title_(base::Trim(title)),
      attr_(attr),
      beneath_(SaveRegion(frame)),
      window_(CurrentWindow()),
      currentAttr_(CurrentAttr),
      cursorCol_(Screen.cursorCol),
      cursorRow_(Screen.cursorRow),
      cursorVisible_(Screen.cursorVisible) {
  HideCursor();
  CurrentAttr = attr;
  // The frame must span at least three columns and rows: SetWindow ignores an empty interior, and
  // ClearWindow would then blank the previous window.
  SetWindow(frame.x1 + 1, frame.y1 + 1, frame.x2 - 1, frame.y2 - 1);
  ClearWindow();
  DrawFrame(frame.x1, frame.y1, frame.x2, frame.y2, attr, attr, title);
}

PopupWindow::~PopupWindow() {
  RestoreRegion(beneath_);
  // Comes before the cursor is put back, because SetWindow moves it to the window's corner.
  SetWindow(window_.x1, window_.y1, window_.x2, window_.y2);
  CurrentAttr = currentAttr_;
  Screen.cursorCol = cursorCol_;
  Screen.cursorRow = cursorRow_;
  if (cursorVisible_) ShowCursor();
}

void PopupWindow::Write(int row, int col, std::string_view text) const {
  WriteAt(text, row, col, attr_);
}

void PopupWindow::WriteCentred(int row, std::string_view text) const {
  Write(row, 1, base::Center(text, Width()));
}

void PopupWindow::Announce(Waiting what) const {
  TellWaiting(what);
  if (!Announcing()) return;
  ui::Announce(title_ + "\n" +
               AreaText({frame_.x1 + 1, frame_.y1 + 1, frame_.x2 - 1, frame_.y2 - 1}));
}

Key WaitForOneOf(std::initializer_list<Key> closers) {
  for (;;) {
    const Key key = ReadKey();
    // KeyAbort ends the wait even when it is not listed, so callers must expect it.
    if (key == KeyAbort || std::find(closers.begin(), closers.end(), key) != closers.end())
      return key;
  }
}

}  // namespace ui
