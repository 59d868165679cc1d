// The key reader on any bytes in any pieces: no crash, every byte read, no key
// out of nothing, only keys the program knows, and the same keys however the
// bytes were split (as long as no wait ran out between the pieces).
//
// Input: byte 0 picks UTF-8 (bit 0), a terminfo sequence taken from the
// input's head (bit 1, length in bits 2-4) and the piece sizes (bits 5-7 seed
// them); the rest are the terminal's bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "ui/key_reader.h"
#include "ui/keys.h"

namespace {

namespace kr = ui::keyreader;

bool IsKnownKey(ui::Key k) {
  constexpr ui::Key Extended[] = {
      ui::KeyShiftTab, ui::KeyF1,     ui::KeyF2,     ui::KeyF3,    ui::KeyF4,  ui::KeyF5,
      ui::KeyF6,       ui::KeyF7,     ui::KeyF8,     ui::KeyF9,    ui::KeyF10, ui::KeyHome,
      ui::KeyUp,       ui::KeyPgUp,   ui::KeyLeft,   ui::KeyRight, ui::KeyEnd, ui::KeyDown,
      ui::KeyPgDn,     ui::KeyInsert, ui::KeyDelete, ui::KeyPaste};
  if (ui::IsCharKey(k) || (k >= 0x01 && k < 0x20) || ui::IsClickKey(k)) return true;
  for (ui::Key e : Extended)
    if (k == e) return true;
  return false;
}

// Feeds the bytes in pieces (sizes from the seed; 0 = whole), reading keys
// after each piece; expire: the wait runs out after each piece.
std::vector<ui::Key> Read(std::string_view setup, std::string_view bytes, bool utf8, unsigned seed,
                          bool expire) {
  kr::Reset();
  kr::SetUtf8(utf8);
  if (!setup.empty()) kr::AddSequence(setup, ui::KeyF9);
  std::vector<ui::Key> keys;
  ui::Key key = 0;
  // HasKey says what Next will do.
  const auto drain = [&] {
    for (;;) {
      const bool has = kr::HasKey();
      const bool got = kr::Next(key);
      FUZZ_CHECK(has == got);
      if (!got) return;
      keys.push_back(key);
    }
  };
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t size = bytes.size() - at;
    if (seed != 0) {
      seed = seed * 1103515245u + 12345u;
      size = std::min<std::size_t>(size, 1 + (seed >> 16) % 7);
    }
    kr::Feed(bytes.substr(at, size));
    at += size;
    drain();
    if (expire && kr::Pending()) {
      FUZZ_CHECK(kr::PendingWaitMs() > 0);
      kr::Expire();
      drain();
    }
  }
  // After a lone Esc or a sequence cut off, a second wait for its tail.
  for (int i = 0; i < 2; ++i) {
    kr::Expire();
    drain();
  }
  // Every byte read: nothing left, no wait.
  FUZZ_CHECK(!kr::Pending());
  FUZZ_CHECK(kr::PendingWaitMs() == -1);
  FUZZ_CHECK(!kr::Next(key));
  // No key out of nothing: at most one per byte.
  FUZZ_CHECK(keys.size() <= bytes.size());
  for (ui::Key k : keys) FUZZ_CHECK(IsKnownKey(k));
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool utf8 = (data[0] & 1) != 0;
  const std::string_view all(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string_view setup;
  std::string_view bytes = all;
  if ((data[0] & 2) != 0) {
    const std::size_t length = std::min<std::size_t>(all.size(), 3 + ((data[0] >> 2) & 7));
    setup = all.substr(0, length);
    bytes = all.substr(length);
  }
  const unsigned seed = 1u + (data[0] >> 5);
  const std::vector<ui::Key> whole = Read(setup, bytes, utf8, 0, false);
  const std::vector<ui::Key> pieces = Read(setup, bytes, utf8, seed, false);
  FUZZ_CHECK(whole == pieces);
  Read(setup, bytes, utf8, seed, true);
  return 0;
}
