#pragma once
// The sixteen PC colours as a VGA card showed them, and the nearest entries
// of a 256-colour terminal, so that the screens look as designed there.

namespace ui {

// The 256-colour index (16-255) nearest to PC colour 0-15. Entries 0-15 are
// left out: they follow the user's theme, and xterm's colour 7 is near-white.
int NearestOf256(int pcColour);
// PC colour 0-15 as 0xRRGGBB, for terminals that take colours as RGB.
int VgaRgb(int pcColour);

}  // namespace ui
