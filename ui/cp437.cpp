#include "ui/cp437.h"

#include <array>

namespace ui {

namespace {

// Codes 0-31 and 127-255; 32-126 are ASCII. Code 0 shows blank, as on the PC.
constexpr std::array<char32_t, 32> LowCodes = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

struct HighCode {
  char32_t unicode;
  LineClass line = LineClass::None;
};
using L = LineClass;

// Codes 127-255: the glyph and, for the box-drawing codes, the line class.
// One row of the code page per line, its first code in the comment.
// clang-format off
constexpr std::array<HighCode, 129> HighCodes = {{
    {0x2302},  // 7F
    {0x00C7}, {0x00FC}, {0x00E9}, {0x00E2}, {0x00E4}, {0x00E0}, {0x00E5}, {0x00E7},  // 80
    {0x00EA}, {0x00EB}, {0x00E8}, {0x00EF}, {0x00EE}, {0x00EC}, {0x00C4}, {0x00C5},  // 88
    {0x00C9}, {0x00E6}, {0x00C6}, {0x00F4}, {0x00F6}, {0x00F2}, {0x00FB}, {0x00F9},  // 90
    {0x00FF}, {0x00D6}, {0x00DC}, {0x00A2}, {0x00A3}, {0x00A5}, {0x20A7}, {0x0192},  // 98
    {0x00E1}, {0x00ED}, {0x00F3}, {0x00FA}, {0x00F1}, {0x00D1}, {0x00AA}, {0x00BA},  // A0
    {0x00BF}, {0x2310}, {0x00AC}, {0x00BD}, {0x00BC}, {0x00A1}, {0x00AB}, {0x00BB},  // A8
    {0x2591, L::Shade}, {0x2592, L::Shade}, {0x2593, L::Shade}, {0x2502, L::Vertical},  // B0
    {0x2524, L::TeeLeft}, {0x2561, L::TeeLeft}, {0x2562, L::TeeLeft}, {0x2556, L::UpperRight},  // B4
    {0x2555, L::UpperRight}, {0x2563, L::TeeLeft}, {0x2551, L::Vertical}, {0x2557, L::UpperRight},  // B8
    {0x255D, L::LowerRight}, {0x255C, L::LowerRight}, {0x255B, L::LowerRight}, {0x2510, L::UpperRight},  // BC
    {0x2514, L::LowerLeft}, {0x2534, L::TeeUp}, {0x252C, L::TeeDown}, {0x251C, L::TeeRight},  // C0
    {0x2500, L::Horizontal}, {0x253C, L::Cross}, {0x255E, L::TeeRight}, {0x255F, L::TeeRight},  // C4
    {0x255A, L::LowerLeft}, {0x2554, L::UpperLeft}, {0x2569, L::TeeUp}, {0x2566, L::TeeDown},  // C8
    {0x2560, L::TeeRight}, {0x2550, L::Horizontal}, {0x256C, L::Cross}, {0x2567, L::TeeUp},  // CC
    {0x2568, L::TeeUp}, {0x2564, L::TeeDown}, {0x2565, L::TeeDown}, {0x2559, L::LowerLeft},  // D0
    {0x2558, L::LowerLeft}, {0x2552, L::UpperLeft}, {0x2553, L::UpperLeft}, {0x256B, L::Cross},  // D4
    {0x256A, L::Cross}, {0x2518, L::LowerRight}, {0x250C, L::UpperLeft}, {0x2588},  // D8
    {0x2584, L::HalfBlock}, {0x258C, L::HalfBlock}, {0x2590, L::HalfBlock}, {0x2580, L::HalfBlock},  // DC
    {0x03B1}, {0x00DF}, {0x0393}, {0x03C0}, {0x03A3}, {0x03C3}, {0x00B5}, {0x03C4},  // E0
    {0x03A6}, {0x0398}, {0x03A9}, {0x03B4}, {0x221E}, {0x03C6}, {0x03B5}, {0x2229},  // E8
    {0x2261}, {0x00B1}, {0x2265}, {0x2264}, {0x2320}, {0x2321}, {0x00F7}, {0x2248},  // F0
    {0x00B0}, {0x2219}, {0x00B7}, {0x221A}, {0x207F}, {0x00B2}, {0x25A0}, {0x00A0},  // F8
}};
// clang-format on

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t code) {
  if (code < 32) return LowCodes[code];
  if (code < 127) return code;
  return HighCodes[code - 127].unicode;
}

LineClass LineClassOf(std::uint8_t code) {
  return code < 127 ? LineClass::None : HighCodes[code - 127].line;
}

int UnicodeToCp437(char32_t ch) {
  if (ch >= 32 && ch < 127) return static_cast<int>(ch);
  for (int code = 128; code < 256; ++code)
    if (HighCodes[static_cast<std::size_t>(code - 127)].unicode == ch) return code;
  return -1;
}

}  // namespace ui
