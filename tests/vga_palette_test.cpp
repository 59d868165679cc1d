#include "ui/vga_palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "screens/colour_schemes.h"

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

// Contrast as WCAG measures it, in xterm's default palette for the 8- and
// 16-colour terminals and on a VGA card.
TEST(VgaPalette, ContrastOnVgaAndInXtermsPalette) {
  struct Pair {
    int fg, bg;
    double vga, xterm;
  };
  const Pair pairs[] = {
      {14, 7, 2.18, 1.17},  // yellow on grey: the YellowOnBlue input field
      {14, 1, 12.46, 8.75}, {15, 3, 2.86, 1.98}, {1, 7, 5.72, 7.46}, {0, 7, 9.04, 16.67},
      {7, 1, 5.72, 7.46},   {15, 0, 21.0, 21.0}, {4, 4, 1.0, 1.0},
  };
  for (const Pair& p : pairs) {
    SCOPED_TRACE(std::to_string(p.fg) + " on " + std::to_string(p.bg));
    EXPECT_NEAR(ui::VgaContrast(p.fg, p.bg), p.vga, 0.005);
    EXPECT_NEAR(ui::XtermContrast(p.fg, p.bg), p.xterm, 0.005);
  }
}

// Where a pair shows below the lower of its VGA contrast and 4.5:1, black or
// white takes the foreground's place; every other pair is drawn as it is.
TEST(VgaPalette, ReadableForegroundsOnEightAndSixteenColours) {
  for (int bg = 0; bg < 8; ++bg)
    for (int fg = 0; fg < 16; ++fg) {
      SCOPED_TRACE(std::to_string(fg) + " on " + std::to_string(bg));
      const int use = ui::ReadableForeground(fg, bg);
      const double wanted = std::min(ui::VgaContrast(fg, bg), 4.5);
      if (ui::XtermContrast(fg, bg) >= wanted) {
        EXPECT_EQ(use, fg);
      } else {
        EXPECT_TRUE(use == 0 || use == 15);
        EXPECT_GE(ui::XtermContrast(use, bg), wanted);
      }
    }
  // Of the schemes' colours two change: YellowOnBlue's input field becomes
  // black on grey, WhiteOnCyan's worksheet, results and menus black on cyan.
  std::set<std::pair<int, int>> changed;
  for (const shell::ColourScheme& scheme : shell::ColourSchemes) {
    std::vector<ui::Attr> attrs = {scheme.WorksheetAttr, scheme.ScreenAttr, scheme.InputAttr,
                                   scheme.ResultAttr};
    attrs.insert(attrs.end(), scheme.MenuColors.begin(), scheme.MenuColors.end());
    for (const ui::Attr a : attrs) {
      const int use = ui::ReadableForeground(a & 15, a >> 4 & 7);
      if (use != (a & 15)) changed.insert({a, (a & 0xF0) | use});
    }
  }
  EXPECT_EQ(changed, (std::set<std::pair<int, int>>{{0x7E, 0x70}, {0x3F, 0x30}}));
}

}  // namespace
