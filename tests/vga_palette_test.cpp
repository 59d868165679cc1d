#include "ui/vga_palette.h"

#include <gtest/gtest.h>

namespace {

// The entries xterm, tmux, PuTTY and VTE give these indexes; grey must not be
// colour 7 (near-white in most themes), where yellow input text is unreadable.
TEST(VgaPalette, EachPcColourHasItsNearest256ColourEntry) {
  const int expected[16] = {
      16,   // black      #000000
      19,   // blue       #0000AA -> #0000AF
      34,   // green      #00AA00 -> #00AF00
      37,   // cyan       #00AAAA -> #00AFAF
      124,  // red        #AA0000 -> #AF0000
      127,  // magenta    #AA00AA -> #AF00AF
      130,  // brown      #AA5500 -> #AF5F00
      248,  // grey       #AAAAAA -> #A8A8A8
      240,  // dark grey  #555555 -> #585858
      63,   // #5555FF -> #5F5FFF
      83,   // #55FF55 -> #5FFF5F
      87,   // #55FFFF -> #5FFFFF
      203,  // #FF5555 -> #FF5F5F
      207,  // #FF55FF -> #FF5FFF
      227,  // yellow     #FFFF55 -> #FFFF5F
      231,  // white      #FFFFFF
  };
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(ui::NearestOf256(pc), expected[pc]) << pc;
}

TEST(VgaPalette, RgbOfThePcColours) {
  EXPECT_EQ(ui::VgaRgb(0), 0x000000);
  EXPECT_EQ(ui::VgaRgb(6), 0xAA5500);  // brown, not dark yellow
  EXPECT_EQ(ui::VgaRgb(7), 0xAAAAAA);
  EXPECT_EQ(ui::VgaRgb(14), 0xFFFF55);
}

}  // namespace
