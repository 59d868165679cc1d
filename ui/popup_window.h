#pragma once
// A framed window over whatever is on the screen. While it lives it owns the
// toolkit's window and attribute; when it goes, the cells it covered, the
// window, the attribute and the cursor come back as they were.
#include <initializer_list>
#include <string>
#include <string_view>

#include "ui/announce.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace ui {

class PopupWindow {
 public:
  // frame in screen coordinates; the interior is cleared in attr, the title
  // centred on the top line, and the interior becomes the current window.
  PopupWindow(const Rect& frame, Attr attr, std::string_view title);
  ~PopupWindow();
  PopupWindow(const PopupWindow&) = delete;
  PopupWindow& operator=(const PopupWindow&) = delete;

  // Writes text at a row of the interior from a column of it, in the window's
  // attribute, cut at the right edge.
  void Write(int row, int col, std::string_view text) const;
  // The text centred on a row of the interior.
  void WriteCentred(int row, std::string_view text) const;
  int Width() const { return frame_.x2 - frame_.x1 - 1; }
  // Tells a page that a key closes it (and, for Pages, that PgUp and PgDn
  // turn its pages), and gives screen readers its title and text as written
  // so far.
  void Announce(Waiting what = Waiting::Window) const;

 private:
  Rect frame_;
  std::string title_;
  Attr attr_;
  SavedRegion beneath_;
  Rect window_;
  Attr currentAttr_;
  int cursorCol_, cursorRow_;
  bool cursorVisible_;
};

// Reads keys until one of closers (or the end of input) and returns it.
Key WaitForOneOf(std::initializer_list<Key> closers);

}  // namespace ui
