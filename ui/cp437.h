#pragma once
// Code page 437 as Unicode, so that every byte shows as its PC glyph and none
// reaches the terminal as a control code.
#include <cstdint>

namespace ui {

char32_t Cp437ToUnicode(std::uint8_t code);
// The CP437 code of a typed character; -1 when the code page has none.
int UnicodeToCp437(char32_t ch);

}  // namespace ui
