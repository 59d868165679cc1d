// The check a number field makes when it is left, and the text it shows for a
// value, on any picture, range and text.
//
// Input: byte 0 the picture length (mod 33), then that many picture bytes
// (each picks one of "99999###..- x", a literal included), one byte of
// decimals (low four bits, mod 12) and right-justify (bit 4), minimum and
// maximum as big-endian int16 tenths, eight bytes of a double to show, and
// the rest the typed text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_check.h"
#include "ui/field_check.h"

namespace {

constexpr char PictureChars[] = "99999###..- x";

bool OnlyOf(const std::string& text, const char* chars) {
  return text.find_first_not_of(chars) == std::string::npos;
}

// Shown text read back: a picture of "#" alone (or "9" and one point, for a
// value that needs no sign) takes what it shows.
void CheckShownReadsBack(const std::string& picture, const std::string& shown, double value) {
  if (shown.find('*') != std::string::npos || picture.empty()) return;
  const bool hashes = OnlyOf(picture, "#");
  // A picture with no digit place shows an overflow as its bare point.
  const bool fixed = OnlyOf(picture, "9.") && picture.find('.') == picture.rfind('.') &&
                     picture.find('.') != std::string::npos &&
                     picture.find('9') != std::string::npos && value >= 0;
  if (!hashes && !fixed) return;
  double back = 0;
  FUZZ_CHECK(ui::CheckNumberField(picture, shown, 0, 0, back) == ui::FieldCheck::Ok);
  // What is shown is the value rounded, at worst to a whole number.
  FUZZ_CHECK(std::fabs(back - value) <= 0.5 + std::fabs(value) * 1e-12);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t length = data[0] % 33;
  if (size < 1 + length + 1 + 4 + 8) return 0;
  std::string picture;
  for (std::size_t i = 0; i < length; ++i)
    picture.push_back(PictureChars[data[1 + i] % (sizeof PictureChars - 1)]);
  const std::uint8_t* p = data + 1 + length;
  const int decimals = (p[0] & 0x0F) % 12;
  const bool rightJustify = (p[0] & 0x10) != 0;
  const double minimum = static_cast<std::int16_t>(p[1] << 8 | p[2]) / 10.0;
  const double maximum = static_cast<std::int16_t>(p[3] << 8 | p[4]) / 10.0;
  double shownValue = 0;
  std::memcpy(&shownValue, p + 5, sizeof shownValue);
  const std::string text(reinterpret_cast<const char*>(p + 13), size - (1 + length + 13));

  double value = -12345.0;
  const ui::FieldCheck check = ui::CheckNumberField(picture, text, minimum, maximum, value);
  if (check == ui::FieldCheck::Ok) {
    FUZZ_CHECK(text.size() <= picture.size());
    FUZZ_CHECK(std::isfinite(value));
    FUZZ_CHECK(minimum == maximum || (minimum <= value && value <= maximum));
  } else {
    FUZZ_CHECK(value == -12345.0);
    FUZZ_CHECK(*ui::FieldCheckMessage(check) != '\0');
  }

  for (double v : {shownValue, value}) {
    const std::string shown = ui::FormatNumberField(picture, decimals, rightJustify, v);
    FUZZ_CHECK(shown.size() == picture.size());
    if (std::isfinite(v)) CheckShownReadsBack(picture, shown, v);
  }
  return 0;
}
