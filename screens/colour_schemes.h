#pragma once
// The four colour schemes of the Colors menu and their tags in the settings
// file. Tags are compared exactly: letter case and trailing blanks count.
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

}  // namespace shell
