// F1 in the screen model: what the help window lists, the lines the backend
// gives it, and the worksheet back cell for cell after Esc.
#include "screens/help_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "core/networks/tolerances.h"
#include "screen_script.h"
#include "screens/main_screen.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/terminal.h"
#include "ui/toolkit_testing.h"
#include "velmor_screen.h"

// The tests are the backend here: lines that say where they came from.
namespace ui::terminal {
std::vector<std::string> HelpLines(const std::string& settingsFileName) {
  // As long as a backend may make it, as a long settings path makes it.
  std::string settings = "Settings     test folder/" + settingsFileName;
  settings.insert(25, std::string(static_cast<std::size_t>(HelpLineWidth) - settings.size(), 'x'));
  return {settings, "velmor-calc  test line"};
}
}  // namespace ui::terminal

namespace {

using screen_script::Keys;
using screen_script::Probe;
using screen_script::Text;

constexpr int kInnerWidth = shell::HelpRight - shell::HelpLeft - 1;

std::string Interior() {
  std::string all;
  for (int row = shell::HelpTop + 1; row < shell::HelpBottom; ++row)
    all += Text(row, shell::HelpLeft + 1, kInnerWidth) + "\n";
  return all;
}

TEST(HelpWindow, ListsKeysTolerancesAndTheBackendsLines) {
  ASSERT_TRUE(velmor_screen::StartWithSettings(velmor_screen::SchemeSettings("Yel", "1%", "T")));
  std::string shown, title, lastColumn;
  Keys({ui::KeyF1});
  Probe([&] {
    shown = Interior();
    title = Text(shell::HelpTop, shell::HelpLeft, shell::HelpRight - shell::HelpLeft + 1);
    for (int row = shell::HelpTop + 1; row < shell::HelpBottom; ++row)
      lastColumn += static_cast<char>(ui::testing::CellAt(shell::HelpRight - 1, row).ch);
  });
  Keys({ui::KeyEsc});
  shell::CommandLoop();
  ASSERT_TRUE(velmor_screen::PlayedOut());
  EXPECT_NE(title.find(" Velmor Help "), std::string::npos);
  for (const char* word : {"Enter",
                           "F1",
                           "F2",
                           "F3",
                           "F4",
                           "F5",
                           "Esc",
                           "Tab",
                           "PgUp",
                           "a letter  chooses",  // at once, as Enter would
                           "0.1%",
                           "0.2%",
                           "0.5%",
                           "E192",
                           "1%",
                           "E96",
                           "2%",
                           "5%",
                           "E24",
                           "10%",
                           "E12",
                           "Exact",
                           "*  ",
                           "Settings     test folder/xxx",
                           "xxvelmor33.opt",
                           "velmor-calc  test line",
                           "Esc, Enter or F1 closes the help"})
    EXPECT_NE(shown.find(word), std::string::npos) << word;
  // No line runs into the frame: the last column of the interior stays blank
  // while the window is up, the longest settings line too.
  EXPECT_EQ(lastColumn, std::string(shell::HelpBottom - shell::HelpTop - 1, ' '));
}

// The Tolerance row names every tolerance of the menu, each followed by the
// series the table rounds it to before any other series comes.
TEST(HelpWindow, ToleranceRowPairsEachTextWithItsSeries) {
  ASSERT_TRUE(velmor_screen::StartWithSettings(velmor_screen::SchemeSettings("Yel", "1%", "Pi")));
  std::string row;
  Keys({ui::KeyF1});
  Probe([&] {
    for (int r = shell::HelpTop + 1; r < shell::HelpBottom; ++r) {
      const std::string text = Text(r, shell::HelpLeft + 1, kInnerWidth);
      if (text.find(" Tolerance ") == 0) row = text;
    }
  });
  Keys({ui::KeyEsc});
  shell::CommandLoop();
  ASSERT_TRUE(velmor_screen::PlayedOut());
  ASSERT_NE(row, "");
  std::istringstream words(row);
  std::vector<std::string> pending, named;
  for (std::string word; words >> word;) {
    if (word == "Tolerance") continue;
    if (word[0] != 'E') {
      pending.push_back(word);
      continue;
    }
    for (const std::string& text : pending) {
      const worksheets::ToleranceEntry* entry = worksheets::FindTolerance(text);
      ASSERT_NE(entry, nullptr) << text;
      EXPECT_EQ(entry->series, word) << text;
      named.push_back(text);
    }
    pending.clear();
  }
  EXPECT_TRUE(pending.empty());
  for (const worksheets::ToleranceEntry& entry : worksheets::Tolerances) {
    if (entry.series.empty()) continue;
    EXPECT_NE(std::find(named.begin(), named.end(), std::string(entry.text)), named.end())
        << entry.text;
  }
}

TEST(HelpWindow, EscF1OrEnterCloseItAndTheScreenComesBack) {
  for (const ui::Key closer : {ui::KeyEsc, ui::KeyF1, ui::KeyEnter}) {
    SCOPED_TRACE(closer);
    ASSERT_TRUE(
        velmor_screen::StartWithSettings(velmor_screen::SchemeSettings("Gry", "Exact", "Rdiv")));
    ui::ScreenModel before, during, after;
    Probe([&] { before = ui::Screen; });
    Keys({ui::KeyF1});
    Probe([&] { during = ui::Screen; });
    Keys({ui::KeyF5, closer});  // F5 does not quit from the help
    Probe([&] { after = ui::Screen; });
    shell::CommandLoop();
    ASSERT_TRUE(velmor_screen::PlayedOut());
    EXPECT_NE(velmor_screen::DiffOutside(before, during), "");
    EXPECT_EQ(velmor_screen::DiffOutside(before, after), "");
    EXPECT_EQ(
        velmor_screen::DiffOutside(
            before, during, {shell::HelpLeft, shell::HelpTop, shell::HelpRight, shell::HelpBottom}),
        "");
  }
}

TEST(HelpWindow, RestoresCellsWindowAndAttributeExactly) {
  screen_script::ResetToolkitTest();
  screen_script::FillPattern();
  ui::SetWindow(5, 6, 30, 12);
  ui::CurrentAttr = 0x3C;
  const ui::ScreenModel before = ui::Screen;
  Keys({ui::KeyEsc});
  shell::ShowHelp();
  EXPECT_EQ(velmor_screen::DiffOutside(before, ui::Screen), "");
  EXPECT_EQ(ui::CurrentWindow().x1, 5);
  EXPECT_EQ(ui::CurrentWindow().y1, 6);
  EXPECT_EQ(ui::CurrentAttr, 0x3C);
}

}  // namespace
