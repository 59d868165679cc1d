// F3 and the Options menu over the worksheet, run through the command loop in
// the screen model: where the menus stand, what their choices change at once,
// and which way each way out leads.
#include "screens/options_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/text.h"
#include "core/networks/worksheet.h"
#include "screen_script.h"
#include "screens/app_settings.h"
#include "screens/colour_schemes.h"
#include "screens/main_screen.h"
#include "screens/worksheet_screen.h"
#include "ui/colour_slots.h"
#include "ui/keys.h"
#include "ui/pick_list.h"
#include "ui/screen.h"
#include "ui/toolkit_testing.h"
#include "velmor_screen.h"

namespace {

using screen_script::Keys;
using screen_script::Probe;
using screen_script::Text;

// Six colours unlike each other and the worksheet, so that each part of a menu
// shows which one it took.
const ui::MenuAttrs kMenuColors = {0x30, 0x31, 0x3E, 0x0F, 0x71, 0x72};
const ui::Rect kOptionsMenu{55, 5, 70, 9};
const std::string kLegend = "* = exact value";

class OptionsMenuTest : public ::testing::Test {
 protected:
  // Pi, 50/50/3, in YellowOnBlue with the tolerance given.
  static bool Start(const std::string& tolerance, const std::string& scheme = "Yel") {
    if (!velmor_screen::StartWithSettings(velmor_screen::SchemeSettings(scheme, tolerance, "Pi")))
      return false;
    ui::MenuColors = kMenuColors;
    return true;
  }
  // The screen as the worksheet shows it while waiting for a key.
  void NoteWorksheet() {
    Probe([this] { worksheet_ = ui::Screen; });
  }
  ui::ScreenModel worksheet_;
};

// Rows of the Options menu's items with the one highlighted.
void ExpectOptionsMenu(int highlighted, const ui::MenuAttrs& colors) {
  EXPECT_EQ(ui::testing::CellAt(55, 5).ch, 0xDA);
  EXPECT_EQ(ui::testing::CellAt(70, 5).ch, 0xBF);
  EXPECT_EQ(ui::testing::CellAt(55, 9).ch, 0xC0);
  EXPECT_EQ(ui::testing::CellAt(70, 9).ch, 0xD9);
  EXPECT_TRUE(screen_script::AllAttr(5, 55, 3, colors[1]));
  EXPECT_TRUE(screen_script::AllAttr(9, 55, 16, colors[1]));
  EXPECT_EQ(Text(5, 58, 9), " Options ");
  EXPECT_TRUE(screen_script::AllAttr(5, 58, 9, colors[2]));
  const std::vector<std::string> items = {" Rcalc        ", " Tolerance    ", " Colors       "};
  for (int item = 1; item <= 3; ++item) {
    SCOPED_TRACE("item " + std::to_string(item));
    const int row = 5 + item;
    EXPECT_EQ(Text(row, 56, 14), items[static_cast<std::size_t>(item - 1)]);
    EXPECT_TRUE(screen_script::AllAttr(row, 56, 14, item == highlighted ? colors[3] : colors[0]));
    EXPECT_EQ(ui::testing::CellAt(55, row).ch, 0xB3);
    EXPECT_EQ(ui::testing::CellAt(70, row).ch, 0xB3);
  }
}

TEST_F(OptionsMenuTest, F3OpensTheMenuOverTheWorksheetAndEscGivesItBack) {
  ASSERT_TRUE(Start("1%"));
  NoteWorksheet();
  Keys({ui::KeyF3});
  Probe([this] {
    SCOPED_TRACE("just opened");
    ExpectOptionsMenu(1, kMenuColors);
    EXPECT_EQ(ui::PickSelectMode, 4);
    EXPECT_EQ(velmor_screen::DiffOutside(ui::Screen, worksheet_, kOptionsMenu), "");
  });
  Keys({ui::KeyDown, ui::KeyEnd});
  Probe([] {
    SCOPED_TRACE("moved to the end");
    ExpectOptionsMenu(3, kMenuColors);
  });
  Keys({ui::KeyEsc});
  Probe([this] {
    SCOPED_TRACE("closed");
    EXPECT_EQ(velmor_screen::DiffOutside(ui::Screen, worksheet_), "");
  });
  shell::CommandLoop();
  EXPECT_TRUE(velmor_screen::PlayedOut());
  EXPECT_EQ(screen_script::KeysLeft(), 0u);
}

struct OpeningCase {
  const char* name;
  std::vector<ui::Key> keys;
  int headerCol, headerRow;
  std::string header;
  int bottomLeftCol, bottomRow;  // the lower left corner of what opened
};

TEST_F(OptionsMenuTest, ItemsOpenTheirWindowsAtOnce) {
  const std::string calculator = " Standard Resistor Value Calculator ";
  const std::vector<OpeningCase> cases = {
      {"T", {'T'}, 57, 5, " Tolerance ", 55, 14},
      {"t", {'t'}, 57, 5, " Tolerance ", 55, 14},
      {"C", {'C'}, 59, 5, " Colors ", 55, 10},
      {"R", {'R'}, 31, 9, calculator, 27, 20},
      {"r", {'r'}, 31, 9, calculator, 27, 20},
      {"Enter", {ui::KeyEnter}, 31, 9, calculator, 27, 20},
      {"Down Enter", {ui::KeyDown, ui::KeyEnter}, 57, 5, " Tolerance ", 55, 14},
      {"PgDn Up Enter", {ui::KeyPgDn, ui::KeyUp, ui::KeyEnter}, 57, 5, " Tolerance ", 55, 14},
      {"End Enter", {ui::KeyEnd, ui::KeyEnter}, 59, 5, " Colors ", 55, 10},
      {"Down Down Down Enter",
       {ui::KeyDown, ui::KeyDown, ui::KeyDown, ui::KeyEnter},
       59,
       5,
       " Colors ",
       55,
       10},
  };
  for (const OpeningCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Start("1%"));
    Keys({ui::KeyF3});
    Keys(c.keys);
    bool looked = false;
    Probe([&] {
      looked = true;
      EXPECT_EQ(Text(c.headerRow, c.headerCol, static_cast<int>(c.header.size())), c.header);
      EXPECT_EQ(ui::testing::CellAt(c.bottomLeftCol, c.bottomRow).ch, 0xC0);
      EXPECT_NE(ui::testing::CellAt(c.bottomLeftCol, c.bottomRow + 1).ch, 0xB3);
    });
    shell::CommandLoop();
    EXPECT_TRUE(velmor_screen::PlayedOut());
    EXPECT_TRUE(velmor_screen::PlayedOut());
    EXPECT_TRUE(looked);
  }
}

struct ToleranceCase {
  std::vector<ui::Key> keys;  // in the Tolerance menu, "Exact" highlighted
  int toleranceClass;
  std::string text;
  std::string r1, r3, r2;  // the Pi fields at 27,9, 37,5 and 47,9
};

// The worksheet shows the new tolerance, legend and rounding while the
// Options menu is up again over it, with the Tolerance item still highlighted.
TEST_F(OptionsMenuTest, ToleranceChoiceShowsOnTheWorksheetAtOnce) {
  const std::vector<ToleranceCase> cases = {
      {{ui::KeyEnter}, 0, "Exact", "292.4", "17.61", "292.4"},
      {{'e'}, 0, "Exact", "292.4", "17.61", "292.4"},
      {{'1'}, 4, "10%", "  270", "   18", "270  "},
      {{'5'}, 3, "5%", "  300", "   18", "300  "},
      {{'2'}, 3, "2%", "  300", "   18", "300  "},
      {{ui::KeyDown, ui::KeyDown, ui::KeyDown, ui::KeyDown, ui::KeyEnter},
       2,
       "1%",
       "  294",
       " 17.4",
       "294  "},
      {{'0'}, 1, "0.5%", "  291", " 17.6", "291  "},
      {{ui::KeyEnd, ui::KeyUp, ui::KeyEnter}, 1, "0.2%", "  291", " 17.6", "291  "},
      {{ui::KeyPgDn, ui::KeyEnter}, 1, "0.1%", "  291", " 17.6", "291  "},
  };
  for (const ToleranceCase& c : cases) {
    SCOPED_TRACE(c.text + " after " + std::to_string(c.keys.size()) + " keys");
    // From a tolerance other than the one chosen, legend included.
    const std::string from = c.toleranceClass == 0 ? "1%" : "Exact";
    ASSERT_TRUE(Start(from));
    Keys({ui::KeyF3, 'T'});
    Keys(c.keys);
    bool looked = false;
    Probe([&] {
      looked = true;
      EXPECT_EQ(worksheets::ToleranceClass, c.toleranceClass);
      EXPECT_EQ(worksheets::ToleranceText, c.text);
      EXPECT_EQ(worksheets::ExactLegend, c.toleranceClass == 0 ? "" : kLegend);
      EXPECT_EQ(Text(20, 19, 16), "Tolerance: " + base::PadRight(c.text, 5));
      EXPECT_EQ(Text(20, 45, 15), c.toleranceClass == 0 ? std::string(15, ' ') : kLegend);
      EXPECT_EQ(Text(9, 27, 5), c.r1);
      EXPECT_EQ(Text(5, 37, 5), c.r3);
      EXPECT_EQ(Text(9, 47, 5), c.r2);
      ExpectOptionsMenu(2, kMenuColors);
    });
    shell::CommandLoop();
    EXPECT_TRUE(velmor_screen::PlayedOut());
    EXPECT_TRUE(velmor_screen::PlayedOut());
    EXPECT_TRUE(looked);
  }
}

// Esc in the Tolerance menu keeps the tolerance but still recalculates, and
// closes the Options menu too: the next F3 opens a fresh one on "Rcalc".
TEST_F(OptionsMenuTest, EscInToleranceMenuRecalculatesAndClosesBothMenus) {
  ASSERT_TRUE(Start("1%"));
  NoteWorksheet();
  Keys({ui::KeyF3, ui::KeyDown, ui::KeyEnter});
  // A new loss that only a recalculation can show.
  Probe([] { worksheets::Sheet.LossDb = 10; });
  Keys({ui::KeyDown, ui::KeyEsc});
  Probe([this] {
    EXPECT_EQ(worksheets::ToleranceClass, 2);
    EXPECT_EQ(worksheets::ToleranceText, "1%");
    EXPECT_EQ(worksheets::ExactLegend, kLegend);
    EXPECT_EQ(Text(5, 37, 5), " 71.5");
    EXPECT_EQ(Text(9, 27, 5), " 95.3");
    EXPECT_EQ(Text(9, 47, 5), "95.3 ");
    EXPECT_EQ(Text(16, 38, 4), "10.0");
    // The menus are gone: apart from the results and the loss the screen is as it was.
    EXPECT_EQ(velmor_screen::DiffOutside(ui::Screen, worksheet_, ui::Rect{27, 5, 51, 16}), "");
  });
  Keys({ui::KeyF3});
  Probe([] {
    SCOPED_TRACE("F3 again");
    ExpectOptionsMenu(1, kMenuColors);
  });
  shell::CommandLoop();
  EXPECT_TRUE(velmor_screen::PlayedOut());
  EXPECT_EQ(screen_script::KeysLeft(), 0u);
}

struct SchemeCase {
  ui::Key letter;
  std::string tag;
  std::string from;  // the scheme before
};

// A scheme chosen repaints the whole main screen in it, the new fields in the
// new entry colours, and shows the Options menu again over it.
TEST_F(OptionsMenuTest, ColourChoiceRepaintsTheMainScreenUnderTheOptionsMenu) {
  const std::vector<SchemeCase> cases = {
      {'W', "Whi", "Yel"}, {'g', "Gry", "Yel"}, {'B', "Mon", "Yel"}, {'Y', "Yel", "Mon"}};
  for (const SchemeCase& c : cases) {
    SCOPED_TRACE(c.tag);
    const shell::ColourScheme* scheme = shell::FindSchemeByTag(c.tag);
    ASSERT_NE(scheme, nullptr);
    // What a start in that scheme shows.
    ASSERT_TRUE(Start("1%", c.tag));
    const ui::ScreenModel painted = ui::Screen;

    ASSERT_TRUE(Start("1%", c.from));
    Keys({ui::KeyF3, 'C', c.letter});
    bool looked = false;
    Probe([&] {
      looked = true;
      EXPECT_EQ(shell::SchemeTag, c.tag);
      EXPECT_EQ(ui::WorksheetAttr, scheme->WorksheetAttr);
      EXPECT_EQ(ui::ScreenAttr, scheme->ScreenAttr);
      EXPECT_EQ(ui::InputAttr, scheme->InputAttr);
      EXPECT_EQ(ui::ResultAttr, scheme->ResultAttr);
      EXPECT_EQ(ui::MenuColors, scheme->MenuColors);
      EXPECT_EQ(velmor_screen::DiffOutside(ui::Screen, painted, kOptionsMenu), "");
      ExpectOptionsMenu(3, scheme->MenuColors);
    });
    shell::CommandLoop();
    EXPECT_TRUE(velmor_screen::PlayedOut());
    EXPECT_TRUE(velmor_screen::PlayedOut());
    EXPECT_TRUE(looked);
  }
}

// Esc in the Colors menu draws the main screen again and leaves both menus.
TEST_F(OptionsMenuTest, EscInColorsMenuRedrawsAndReturnsToTheWorksheet) {
  ASSERT_TRUE(Start("1%"));
  NoteWorksheet();
  Keys({ui::KeyF3, 'C'});
  // A stray cell far from the menus that only a redraw of the main screen clears.
  Probe([] { ui::PutCell(3, 20, 'X', 0x4F); });
  Keys({ui::KeyEsc});
  Probe([this] {
    EXPECT_EQ(shell::SchemeTag, "Yel");
    EXPECT_EQ(velmor_screen::DiffOutside(ui::Screen, worksheet_), "");
  });
  Keys({ui::KeyF3});
  Probe([] {
    SCOPED_TRACE("F3 again");
    ExpectOptionsMenu(1, kMenuColors);
  });
  shell::CommandLoop();
  EXPECT_TRUE(velmor_screen::PlayedOut());
  EXPECT_EQ(screen_script::KeysLeft(), 0u);
}

// Back from the calculator the main screen is whole again, the results as they
// were, and the Options menu is up with "Rcalc" highlighted.
TEST_F(OptionsMenuTest, CalculatorReturnsToTheOptionsMenuOnRcalc) {
  ASSERT_TRUE(Start("1%"));
  worksheets::Sheet.LossDb = 10;
  worksheets::Recalculate();
  NoteWorksheet();
  Keys({ui::KeyF3, 'R'});
  screen_script::Type("4.7k");
  Keys({ui::KeyEnter});
  Probe([] { EXPECT_EQ(Text(12, 48, 5), "4.70k"); });
  Keys({ui::KeyEsc});
  Probe([this] {
    SCOPED_TRACE("back from the calculator");
    ExpectOptionsMenu(1, kMenuColors);
    EXPECT_EQ(velmor_screen::DiffOutside(ui::Screen, worksheet_, kOptionsMenu), "");
    EXPECT_EQ(Text(5, 37, 5), " 71.5");
    EXPECT_EQ(Text(9, 27, 5), " 95.3");
    EXPECT_EQ(Text(9, 47, 5), "95.3 ");
  });
  Keys({ui::KeyEsc});
  Probe([this] {
    SCOPED_TRACE("Options menu closed");
    EXPECT_EQ(velmor_screen::DiffOutside(ui::Screen, worksheet_), "");
  });
  shell::CommandLoop();
  EXPECT_TRUE(velmor_screen::PlayedOut());
  EXPECT_EQ(screen_script::KeysLeft(), 0u);
  EXPECT_DOUBLE_EQ(worksheets::Sheet.LossDb, 10);
}

}  // namespace
