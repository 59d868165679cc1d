#include "ui/announce.h"

#include <utility>

#include "core/base/text.h"
#include "ui/cp437.h"

namespace ui {

namespace {
WaitingSink waitingSink;
AnnounceSink announceSink;

void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}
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
    const std::string line = base::Trim(RowText(row, area.x1, area.x2));
    if (line.empty()) continue;
    if (!out.empty()) out.push_back('\n');
    for (const char c : line) AppendUtf8(Cp437ToUnicode(static_cast<std::uint8_t>(c)), out);
  }
  return out;
}

}  // namespace ui
