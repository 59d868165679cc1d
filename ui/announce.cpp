/*
 * Passes what the program waits for, and sentences for screen readers, to two sinks kept here;
 * while a sink is empty its calls do nothing. AreaText reads the screen model back as text.
 */
#include "ui/announce.h"

#include <algorithm>
#include <utility>

#include "core/base/text.h"
#include "core/base/utf8.h"
#include "ui/cp437.h"

namespace ui {

namespace {
WaitingSink waitingSink;
AnnounceSink announceSink;
}  // namespace

void SetWaitingSink(WaitingSink sink) {
  waitingSink = std::move(sink);
}
void SetAnnounceSink(AnnounceSink sink) {
  announceSink = std::move(sink);
}

void TellWaiting(Waiting what, bool signedField) {
  if (waitingSink) waitingSink(what, signedField);
}

bool Announcing() {
  return static_cast<bool>(announceSink);
}

void Announce(const std::string& sentence) {
  if (announceSink) announceSink(sentence);
}

std::string AreaText(const Rect& area) {
  std::string out;
  for (int row = area.y1; row <= area.y2; ++row) {
    // Areas may reach past the screen: rows outside are skipped, columns clipped.
    if (row < 1 || row > ScreenRows) continue;
    std::string codes;
    for (int col = std::max(area.x1, 1); col <= std::min(area.x2, ScreenCols); ++col)
      codes.push_back(static_cast<char>(
          Screen.cells[static_cast<std::size_t>((row - 1) * ScreenCols + col - 1)].ch));
    const std::string line = base::Trim(codes);
    if (line.empty()) continue;
    if (!out.empty()) out.push_back('\n');
    // Converted after trimming, while each character is still one byte.
    for (const char c : line) base::AppendUtf8(out, Cp437ToUnicode(static_cast<std::uint8_t>(c)));
  }
  return out;
}

}  // namespace ui
