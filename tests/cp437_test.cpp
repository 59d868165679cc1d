#include "ui/cp437.h"

#include <gtest/gtest.h>

namespace {

// No byte may reach the terminal as a control code.
TEST(Cp437, EveryCodeIsAPrintableGlyph) {
  for (int code = 0; code < 256; ++code) {
    const char32_t u = ui::Cp437ToUnicode(static_cast<std::uint8_t>(code));
    SCOPED_TRACE(code);
    EXPECT_GE(u, 0x20u);
    EXPECT_FALSE(u >= 0x7F && u < 0xA0);
  }
}

TEST(Cp437, LineDrawingAndBlocks) {
  struct Case {
    std::uint8_t code;
    char32_t glyph;
  };
  const Case cases[] = {{0xB3, U'│'}, {0xC4, U'─'}, {0xDA, U'┌'}, {0xBF, U'┐'}, {0xC0, U'└'},
                        {0xD9, U'┘'}, {0xC2, U'┬'}, {0xC1, U'┴'}, {0xDB, U'█'}, {0x01, U'☺'},
                        {0x1B, U'←'}, {0xE6, U'µ'}, {0x00, U' '}, {'A', U'A'}};
  for (const Case& c : cases) EXPECT_EQ(ui::Cp437ToUnicode(c.code), c.glyph) << int(c.code);
}

TEST(Cp437, TypedCharactersMapBack) {
  for (int code = 32; code < 256; ++code) {
    if (code == 127) continue;
    SCOPED_TRACE(code);
    EXPECT_EQ(ui::UnicodeToCp437(ui::Cp437ToUnicode(static_cast<std::uint8_t>(code))), code);
  }
  EXPECT_EQ(ui::UnicodeToCp437(U'€'), -1);
}

}  // namespace
