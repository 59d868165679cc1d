#include "core/base/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The first and last code point of each length, and the code page's glyphs.
TEST(Utf8, EncodesEachLengthAtItsBounds) {
  struct Case {
    char32_t code;
    std::string bytes;
  };
  const Case cases[] = {
      {0x00, std::string(1, '\0')},
      {U'A', "A"},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {U'µ', "\xC2\xB5"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {U'│', "\xE2\x94\x82"},
      {U'█', "\xE2\x96\x88"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const Case& c : cases) {
    std::string out = "x";
    base::AppendUtf8(out, c.code);
    EXPECT_EQ(out, "x" + c.bytes) << std::hex << static_cast<unsigned>(c.code);
  }
}

}  // namespace
