// A stand-in for the shared key reader until it is built: the few sequences
// xterm.js sends for the keys the program uses. Only the web build links it.
#include <string>
#include <string_view>

#include "ui/cp437.h"
#include "ui/key_reader.h"

namespace ui::keyreader {

namespace {

std::string pending;
bool utf8 = true;
bool loneEsc = false;  // the wait after a lone ESC ran out: it is the Esc key

struct Sequence {
  std::string_view bytes;
  Key key;
};
constexpr Sequence Sequences[] = {
    {"\x1bOP", KeyF1},     {"\x1bOQ", KeyF2},       {"\x1bOR", KeyF3},    {"\x1bOS", KeyF4},
    {"\x1b[15~", KeyF5},   {"\x1b[Z", KeyShiftTab}, {"\x1b[A", KeyUp},    {"\x1b[B", KeyDown},
    {"\x1b[C", KeyRight},  {"\x1b[D", KeyLeft},     {"\x1bOA", KeyUp},    {"\x1bOB", KeyDown},
    {"\x1bOC", KeyRight},  {"\x1bOD", KeyLeft},     {"\x1b[H", KeyHome},  {"\x1b[F", KeyEnd},
    {"\x1bOH", KeyHome},   {"\x1bOF", KeyEnd},      {"\x1b[5~", KeyPgUp}, {"\x1b[6~", KeyPgDn},
    {"\x1b[3~", KeyDelete}};

// Length of the escape sequence at the start of pending, 0 while incomplete.
std::size_t SequenceLength() {
  if (pending.size() < 2) return loneEsc ? 1 : 0;
  if (pending[1] == 'O') return pending.size() >= 3 ? 3 : 0;
  if (pending[1] != '[') return 1;  // ESC then a typed character
  for (std::size_t i = 2; i < pending.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(pending[i]);
    if (c >= 0x40 && c <= 0x7E) return i + 1;
  }
  return 0;
}

Key ControlKey(unsigned char c) {
  switch (c) {
    case '\r':
    case '\n':
      return KeyEnter;
    case 0x7F:
    case 0x08:
      return KeyBackspace;
    default:
      return c;
  }
}

}  // namespace

void Reset() {
  pending.clear();
  loneEsc = false;
}
void SetUtf8(bool on) {
  utf8 = on;
}
void AddSequence(std::string_view, Key) {}

void Feed(std::string_view bytes) {
  pending.append(bytes);
}

bool Next(Key& key) {
  while (!pending.empty()) {
    const unsigned char c = static_cast<unsigned char>(pending[0]);
    if (c == 0x1B) {
      const std::size_t n = SequenceLength();
      if (n == 0) return false;
      if (n == 1) {
        loneEsc = false;
        pending.erase(0, 1);
        key = KeyEsc;
        return true;
      }
      const std::string_view seq(pending.data(), n);
      key = 0;
      for (const Sequence& s : Sequences)
        if (s.bytes == seq) key = s.key;
      pending.erase(0, n);
      if (key != 0) return true;
      continue;
    }
    if (c < 0x80 || !utf8) {
      pending.erase(0, 1);
      key = c < 0x20 || c == 0x7F ? ControlKey(c) : static_cast<Key>(c);
      return true;
    }
    const std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    if (pending.size() < n) return false;
    char32_t cp = c & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
    for (std::size_t i = 1; i < n; ++i) cp = (cp << 6) | (pending[i] & 0x3F);
    pending.erase(0, n);
    const int code = UnicodeToCp437(cp);
    if (code > 0) {
      key = code;
      return true;
    }
  }
  return false;
}

bool Pending() {
  return !pending.empty();
}

int PendingWaitMs() {
  if (pending.empty()) return -1;
  return pending.size() == 1 ? 25 : 100;
}

void Expire() {
  loneEsc = pending == "\x1b";
  if (!loneEsc) pending.clear();
}

}  // namespace ui::keyreader
