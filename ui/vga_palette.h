#pragma once
// The sixteen PC colours as a VGA card showed them, and the nearest entries
// of a 256-colour terminal, so that the screens look as designed there.

namespace ui {

// The 256-colour index (16-255) nearest to PC colour 0-15. Entries 0-15 are
// left out: they follow the user's theme, and xterm's colour 7 is near-white.
int NearestOf256(int pcColour);
// PC colour 0-15 as 0xRRGGBB, for terminals that take colours as RGB.
int VgaRgb(int pcColour);

// The contrast ratio (1 to 21, as WCAG measures it) of a PC foreground 0-15
// on a background 0-7: as a VGA card showed them, and as a terminal of 8 or 16
// colours shows them in xterm's default palette (a bright foreground on 8
// colours is bold, which xterm shows in the bright colour).
double VgaContrast(int fg, int bg);
double XtermContrast(int fg, int bg);
// The foreground to draw fg on bg with where only 8 or 16 colours are known:
// fg itself, unless in xterm's palette it shows below the lower of its VGA
// contrast and 4.5:1; then black or white, whichever stands further from the
// background there (the background stays, and with it the screen's layout).
int ReadableForeground(int fg, int bg);

}  // namespace ui
