#pragma once
// The four colour schemes of the Colors menu, and the tags of the settings
// file turned into the values the program works with. Tags are compared
// exactly: letter case and trailing blanks count.
#include <array>
#include <string_view>

#include "ui/pick_list.h"
#include "ui/screen.h"

namespace shell {

struct ColourScheme {
  std::string_view MenuName;
  std::string_view Tag;
  ui::Attr WorksheetAttr;
  ui::Attr ScreenAttr;
  ui::Attr InputAttr;
  ui::Attr ResultAttr;
  ui::MenuAttrs MenuColors;
};

// In the order of the Colors menu.
constexpr std::array<ColourScheme, 4> ColourSchemes = {{
    {"YellowOnBlue", "Yel", 0x1E, 0x70, 0x7E, 0x1E, {0x1E, 0x1E, 0x1E, 0x70, 0x1E, 0x70}},
    {"WhiteOnCyan", "Whi", 0x3F, 0x71, 0x71, 0x3F, {0x3F, 0x3F, 0x3F, 0x71, 0x3F, 0x71}},
    {"GrayOnBlue", "Gry", 0x17, 0x71, 0x71, 0x17, {0x17, 0x17, 0x17, 0x71, 0x17, 0x71}},
    {"BlackOnWhite", "Mon", 0x07, 0x70, 0x70, 0x07, {0x07, 0x07, 0x07, 0x70, 0x07, 0x70}},
}};

// nullptr for a tag that is none of the four.
const ColourScheme* FindSchemeByTag(std::string_view tag);

// ToleranceClass of a tolerance text: 0 exact (also for an unknown text),
// 1 E192, 2 E96, 3 E24, 4 E12.
int ToleranceClassOf(std::string_view text);

// NetworkKind of a network tag, 0 (Pi) for an unknown tag.
int NetworkKindOf(std::string_view tag);
// The tag stored for a NetworkKind; empty for a kind outside 0..6.
std::string_view NetworkTagOf(int kind);

}  // namespace shell
