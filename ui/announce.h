#pragma once
// What the program tells a page around it, beyond the screen: what it waits
// for (so that the page can offer the keys that fit) and a sentence for
// screen readers. The web backend listens; the native one does not, and then
// nothing is built or sent.
#include <functional>
#include <string>
#include <string_view>

#include "ui/screen.h"

namespace ui {

enum class Waiting {
  Question,    // a yes-or-no question
  Worksheet,   // editing a field of a worksheet
  Menu,        // a menu or a pick list
  Calculator,  // a line of text to type
  Window,      // a window of text that a key closes
  Pages,       // a window of pages: PgUp and PgDn turn them, a key closes it
};

// signedField: the field being edited takes a minus sign.
using WaitingSink = std::function<void(Waiting what, bool signedField)>;
using AnnounceSink = std::function<void(const std::string& sentence)>;
void SetWaitingSink(WaitingSink sink);
void SetAnnounceSink(AnnounceSink sink);

void TellWaiting(Waiting what, bool signedField = false);
// True while a page listens: callers build their sentences only then.
bool Announcing();
void Announce(const std::string& sentence);

// The text of a screen area as UTF-8: each row without its blanks at either
// end, empty rows left out, one line each.
std::string AreaText(const Rect& area);

}  // namespace ui
