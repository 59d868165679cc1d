#include "ui/cp437.h"

#include <gtest/gtest.h>

#include <map>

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

// The named codes the frames and the schematics are drawn with.
TEST(Cp437, TheNamedBoxCodesAreTheirGlyphs) {
  struct Case {
    std::uint8_t code;
    char32_t glyph;
  };
  const Case cases[] = {
      {ui::BoxVertical, U'│'},   {ui::BoxHorizontal, U'─'}, {ui::BoxUpperLeft, U'┌'},
      {ui::BoxUpperRight, U'┐'}, {ui::BoxLowerLeft, U'└'},  {ui::BoxLowerRight, U'┘'},
      {ui::BoxTeeDown, U'┬'},    {ui::BoxTeeUp, U'┴'},      {ui::SolidBlock, U'█'}};
  for (const Case& c : cases) EXPECT_EQ(ui::Cp437ToUnicode(c.code), c.glyph) << int(c.code);
}

// Where the terminal has only the VT100 line-drawing set, each box-drawing
// code stands for the line its glyph draws, single and double lines alike; the
// classes are told here by the glyphs, so that a row out of step shows.
TEST(Cp437, LineClassesFollowTheGlyphs) {
  using L = ui::LineClass;
  const std::map<char32_t, L> byGlyph = {
      {U'│', L::Vertical},   {U'║', L::Vertical},   {U'─', L::Horizontal}, {U'═', L::Horizontal},
      {U'┌', L::UpperLeft},  {U'╔', L::UpperLeft},  {U'╒', L::UpperLeft},  {U'╓', L::UpperLeft},
      {U'┐', L::UpperRight}, {U'╗', L::UpperRight}, {U'╖', L::UpperRight}, {U'╕', L::UpperRight},
      {U'└', L::LowerLeft},  {U'╚', L::LowerLeft},  {U'╙', L::LowerLeft},  {U'╘', L::LowerLeft},
      {U'┘', L::LowerRight}, {U'╝', L::LowerRight}, {U'╜', L::LowerRight}, {U'╛', L::LowerRight},
      {U'┬', L::TeeDown},    {U'╦', L::TeeDown},    {U'╤', L::TeeDown},    {U'╥', L::TeeDown},
      {U'┴', L::TeeUp},      {U'╩', L::TeeUp},      {U'╧', L::TeeUp},      {U'╨', L::TeeUp},
      {U'├', L::TeeRight},   {U'╠', L::TeeRight},   {U'╞', L::TeeRight},   {U'╟', L::TeeRight},
      {U'┤', L::TeeLeft},    {U'╣', L::TeeLeft},    {U'╡', L::TeeLeft},    {U'╢', L::TeeLeft},
      {U'┼', L::Cross},      {U'╬', L::Cross},      {U'╪', L::Cross},      {U'╫', L::Cross},
      {U'▄', L::HalfBlock},  {U'▌', L::HalfBlock},  {U'▐', L::HalfBlock},  {U'▀', L::HalfBlock},
      {U'░', L::Shade},      {U'▒', L::Shade},      {U'▓', L::Shade}};
  int classed = 0;
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    const auto found = byGlyph.find(ui::Cp437ToUnicode(c));
    SCOPED_TRACE(code);
    EXPECT_EQ(ui::LineClassOf(c), found == byGlyph.end() ? L::None : found->second);
    if (ui::LineClassOf(c) != L::None) ++classed;
  }
  EXPECT_EQ(classed, 47);  // every box-drawing code but the solid block
  EXPECT_EQ(ui::LineClassOf(ui::SolidBlock), L::None);
  EXPECT_EQ(ui::Cp437ToUnicode(ui::SolidBlock), U'█');
}

// The frames' codes are the single-line box glyphs.
TEST(Cp437, BoxCodesAreTheSingleLineGlyphs) {
  EXPECT_EQ(ui::Cp437ToUnicode(ui::BoxVertical), U'│');
  EXPECT_EQ(ui::Cp437ToUnicode(ui::BoxHorizontal), U'─');
  EXPECT_EQ(ui::Cp437ToUnicode(ui::BoxUpperLeft), U'┌');
  EXPECT_EQ(ui::Cp437ToUnicode(ui::BoxUpperRight), U'┐');
  EXPECT_EQ(ui::Cp437ToUnicode(ui::BoxLowerLeft), U'└');
  EXPECT_EQ(ui::Cp437ToUnicode(ui::BoxLowerRight), U'┘');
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
