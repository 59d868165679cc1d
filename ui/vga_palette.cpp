#include "ui/vga_palette.h"

#include <array>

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

// xterm's 6x6x6 cube (16-231) and grey ramp (232-255).
constexpr std::array<int, 6> CubeLevels = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};

constexpr Rgb Entry(int index) {
  if (index >= 232) {
    const int v = 8 + 10 * (index - 232);
    return {v, v, v};
  }
  const int i = index - 16;
  return {CubeLevels[static_cast<std::size_t>(i / 36)],
          CubeLevels[static_cast<std::size_t>(i / 6 % 6)],
          CubeLevels[static_cast<std::size_t>(i % 6)]};
}

constexpr int Distance(Rgb a, Rgb b) {
  return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

}  // namespace

int NearestOf256(int pcColour) {
  const Rgb want = Vga[static_cast<std::size_t>(pcColour & 15)];
  int best = 16;
  for (int index = 17; index < 256; ++index)
    if (Distance(Entry(index), want) < Distance(Entry(best), want)) best = index;
  return best;
}

int VgaRgb(int pcColour) {
  const Rgb c = Vga[static_cast<std::size_t>(pcColour & 15)];
  return c.r << 16 | c.g << 8 | c.b;
}

}  // namespace ui
