/*
 * Converts PC colour numbers into what different terminals need, from two fixed tables of sixteen
 * colours. One path searches the 256-colour palette for the entry at the smallest squared RGB
 * distance; another packs the table colour into one integer. The contrast path goes from channel
 * to luminance to ratio, and compares the VGA and xterm tables to decide when a foreground must be
 * swapped. Colour numbers are masked before a lookup, so an argument out of range wraps instead of
 * reading past a table.
 */
#include "ui/vga_palette.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace ui {

namespace {

struct Rgb {
  int r, g, b;
};

// PC order: black, blue, green, cyan, red, magenta, brown, grey, then bright.
constexpr std::array<Rgb, 16> Vga = {{{0x00, 0x00, 0x00},
                                      {0x00, 0x00, 0xAA},
                                      {0x00, 0xAA, 0x00},
                                      {0x00, 0xAA, 0xAA},
                                      {0xAA, 0x00, 0x00},
                                      {0xAA, 0x00, 0xAA},
                                      {0xAA, 0x55, 0x00},
                                      {0xAA, 0xAA, 0xAA},
                                      {0x55, 0x55, 0x55},
                                      {0x55, 0x55, 0xFF},
                                      {0x55, 0xFF, 0x55},
                                      {0x55, 0xFF, 0xFF},
                                      {0xFF, 0x55, 0x55},
                                      {0xFF, 0x55, 0xFF},
                                      {0xFF, 0xFF, 0x55},
                                      {0xFF, 0xFF, 0xFF}}};

// xterm's default colours 0-15 (its resources color0-color15), in PC order:
// what most terminals of 8 or 16 colours show, near enough.
constexpr std::array<Rgb, 16> Xterm = {{{0x00, 0x00, 0x00},
                                        {0x00, 0x00, 0xEE},
                                        {0x00, 0xCD, 0x00},
                                        {0x00, 0xCD, 0xCD},
                                        {0xCD, 0x00, 0x00},
                                        {0xCD, 0x00, 0xCD},
                                        {0xCD, 0xCD, 0x00},
                                        {0xE5, 0xE5, 0xE5},
                                        {0x7F, 0x7F, 0x7F},
                                        {0x5C, 0x5C, 0xFF},
                                        {0x00, 0xFF, 0x00},
                                        {0x00, 0xFF, 0xFF},
                                        {0xFF, 0x00, 0x00},
                                        {0xFF, 0x00, 0xFF},
                                        {0xFF, 0xFF, 0x00},
                                        {0xFF, 0xFF, 0xFF}}};

// Below this a text is hard to read (WCAG's level for body text); a scheme
// that had less on the PC is held only to what it had.
constexpr double ReadableContrast = 4.5;

// Undoes the sRGB curve for one channel, 0-255 in and 0 to 1 out. Only the darkest values take the
// straight part: 10 (0.039) does, 11 (0.043) no longer.
double Channel(int v) {
  const double c = v / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white 1.
double Luminance(Rgb c) {
  return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b);
}

double Contrast(Rgb a, Rgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  // The lighter colour goes on top, so the order of the arguments does not matter. The 0.05 keeps
  // black from dividing by zero and limits the ratio to 1.05 / 0.05 = 21.
  return la > lb ? (la + 0.05) / (lb + 0.05) : (lb + 0.05) / (la + 0.05);
}

// xterm's 6x6x6 cube (16-231) and grey ramp (232-255).
constexpr std::array<int, 6> CubeLevels = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};

constexpr Rgb Entry(int index) {
  if (index >= 232) {
    const int v = 8 + 10 * (index - 232);
    return {v, v, v};
  }
  // Needs an index of 16 or more. Index 130 gives i = 114, so levels 3, 1 and 0: AF 5F 00.
  const int i = index - 16;
  return {CubeLevels[static_cast<std::size_t>(i / 36)],
          CubeLevels[static_cast<std::size_t>(i / 6 % 6)],
          CubeLevels[static_cast<std::size_t>(i % 6)]};
}

// Left squared, since only the order of distances counts.
constexpr int Distance(Rgb a, Rgb b) {
  return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

}  // namespace

int NearestOf256(int pcColour) {
  const Rgb want = Vga[static_cast<std::size_t>(pcColour & 15)];
  int best = 16;
  // The strict comparison keeps the lowest index on a tie. Grey (7) ends at 248 in the ramp (168,
  // distance 12), not at the cube's AF (distance 75).
  for (int index = 17; index < 256; ++index)
    if (Distance(Entry(index), want) < Distance(Entry(best), want)) best = index;
  return best;
}

int VgaRgb(int pcColour) {
  const Rgb c = Vga[static_cast<std::size_t>(pcColour & 15)];
  return c.r << 16 | c.g << 8 | c.b;
}

double VgaContrast(int fg, int bg) {
  return Contrast(Vga[static_cast<std::size_t>(fg & 15)], Vga[static_cast<std::size_t>(bg & 7)]);
}

double XtermContrast(int fg, int bg) {
  return Contrast(Xterm[static_cast<std::size_t>(fg & 15)],
                  Xterm[static_cast<std::size_t>(bg & 7)]);
}

int ReadableForeground(int fg, int bg) {
  // Worked out once: it is asked for every cell drawn.
  static const std::array<std::uint8_t, 128> table = [] {
    std::array<std::uint8_t, 128> t{};
    for (int b = 0; b < 8; ++b)
      for (int f = 0; f < 16; ++f) {
        // Yellow (14) on grey (7) had about 2.2 on VGA, so no more is wanted; xterm gives about
        // 1.2, and black replaces it. A foreground equal to its background has ratio 1 in both
        // palettes and stays, so hidden text remains hidden.
        const double wanted = std::fmin(VgaContrast(f, b), ReadableContrast);
        int use = f;
        if (XtermContrast(f, b) < wanted)
          use = XtermContrast(0, b) >= XtermContrast(15, b) ? 0 : 15;
        t[static_cast<std::size_t>(b * 16 + f)] = static_cast<std::uint8_t>(use);
      }
    return t;
  }();
  return table[static_cast<std::size_t>((bg & 7) * 16 + (fg & 15))];
}

}  // namespace ui
