#pragma once
// Code page 437 as Unicode, so that every byte shows as its PC glyph and none
// reaches the terminal as a control code.
#include <cstdint>

namespace ui {

// The single-line box codes every frame and schematic is drawn with (tees
// named by the way their stem points), and the solid block.
constexpr std::uint8_t BoxVertical = 0xB3, BoxHorizontal = 0xC4, BoxUpperLeft = 0xDA,
                       BoxUpperRight = 0xBF, BoxLowerLeft = 0xC0, BoxLowerRight = 0xD9,
                       BoxTeeDown = 0xC2, BoxTeeUp = 0xC1;
constexpr std::uint8_t SolidBlock = 0xDB;

// What a box-drawing code is drawn as where a terminal has only ASCII and the
// VT100 line-drawing set: single and double lines alike. Tees are named by
// the way their stem points (TeeDown is the top edge's tee).
enum class LineClass : std::uint8_t {
  None,
  Vertical,
  Horizontal,
  UpperLeft,
  UpperRight,
  LowerLeft,
  LowerRight,
  TeeDown,
  TeeUp,
  TeeRight,
  TeeLeft,
  Cross,
  HalfBlock,  // the half blocks 0xDC to 0xDF
  Shade,      // the shades 0xB0 to 0xB2
};

char32_t Cp437ToUnicode(std::uint8_t code);
// None for every code outside the box-drawing ones (the solid block included).
LineClass LineClassOf(std::uint8_t code);
// The CP437 code of a typed character; -1 when the code page has none.
int UnicodeToCp437(char32_t ch);

}  // namespace ui
