// The settings as the program applies them at start: colours that cannot be
// read give way to the monochrome scheme's, and the file keeps what it held
// until the program writes the applied values.
#include "screens/app_settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "screen_script.h"
#include "screens/main_screen.h"
#include "tests/temp_dir.h"
#include "ui/colour_slots.h"
#include "velmor_screen.h"

namespace {

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

struct ColourCase {
  const char* name;
  velmor_screen::FileAttrs file;  // in file order: worksheet, input, screen, result
  const char* scheme;
  velmor_screen::FileAttrs applied;
  ui::MenuAttrs menus;
};

TEST(AppSettings, UnreadableColoursTakeTheMonochromeScheme) {
  const ui::MenuAttrs yel = {0x1E, 0x1E, 0x1E, 0x70, 0x1E, 0x70};
  const ui::MenuAttrs whi = {0x3F, 0x3F, 0x3F, 0x71, 0x3F, 0x71};
  const ui::MenuAttrs mon = {0x07, 0x07, 0x07, 0x70, 0x07, 0x70};
  const std::vector<ColourCase> cases = {
      {"all black on black", {0, 0, 0, 0}, "Yel", {0x07, 0x70, 0x70, 0x07}, yel},
      {"one slot blue on blue", {0x1E, 0x11, 0x70, 0x1E}, "Yel", {0x1E, 0x70, 0x70, 0x1E}, yel},
      {"grey on grey, blinking", {0xF7, 0x7E, 0x77, 0x1E}, "Yel", {0x07, 0x7E, 0x70, 0x1E}, yel},
      // Readable, if odd, attributes stay as the file gives them.
      {"bright on dark of one hue", {0x19, 0x08, 0x4E, 0x9F}, "Whi", {0x19, 0x08, 0x4E, 0x9F}, whi},
      // An unknown tag: the menus take the monochrome scheme's colours.
      {"tag in lower case", {0x1E, 0x7E, 0x70, 0x1E}, "yel", {0x1E, 0x7E, 0x70, 0x1E}, mon},
      {"no tag", {0x1E, 0x7E, 0x70, 0x1E}, "", {0x1E, 0x7E, 0x70, 0x1E}, mon},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.name);
    screen_script::ResetToolkitTest();
    ui::MenuColors = {};
    const testutil::TempDir dir("velmor_app_settings");
    ASSERT_FALSE(dir.path.empty());
    const std::string file = dir / shell::SettingsFileName;
    const std::string text = velmor_screen::SettingsText(c.file, c.scheme, "1%", "Pi");
    { std::ofstream(file, std::ios::binary) << text; }
    char old[4096];
    ASSERT_NE(::getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(::chdir(dir.path.c_str()), 0);
    const bool started = shell::StartUp();
    const std::string afterStart = Contents(file);
    shell::SaveSettings();
    const std::string afterSave = Contents(file);
    ASSERT_EQ(::chdir(old), 0);

    ASSERT_TRUE(started);
    EXPECT_EQ(ui::WorksheetAttr, c.applied.worksheet);
    EXPECT_EQ(ui::InputAttr, c.applied.input);
    EXPECT_EQ(ui::ScreenAttr, c.applied.screen);
    EXPECT_EQ(ui::ResultAttr, c.applied.result);
    EXPECT_EQ(ui::MenuColors, c.menus);
    EXPECT_EQ(shell::SchemeTag, c.scheme);
    EXPECT_EQ(afterStart, text);
    EXPECT_EQ(afterSave, velmor_screen::SettingsText(c.applied, c.scheme, "1%", "Pi"));
  }
}

}  // namespace
