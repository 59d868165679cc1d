// Clicks (and taps in the browser) as the keys a user would press there, run
// through the command loop in the screen model; and what the program tells a
// page for screen readers meanwhile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/networks/worksheet.h"
#include "screen_script.h"
#include "screens/main_screen.h"
#include "ui/announce.h"
#include "ui/keys.h"
#include "ui/line_input.h"
#include "ui/screen.h"
#include "ui/toolkit_testing.h"
#include "velmor_screen.h"

namespace {

using screen_script::Keys;
using screen_script::Probe;
using ui::ClickAt;

// The Pi worksheet's fields (4 cells each) and the command bar's labels.
const ui::Key kRi = ClickAt(39, 14), kRo = ClickAt(38, 15), kLoss = ClickAt(41, 16);
const ui::Key kStyle = ClickAt(23, 23), kOptions = ClickAt(44, 23), kQuit = ClickAt(52, 23);
// Items of the Options and Tolerance menus.
const ui::Key kTolerance = ClickAt(60, 7);
ui::Key ToleranceItem(int item) {
  return ClickAt(57, 5 + item);
}

bool Start(const std::string& tolerance = "Exact") {
  return velmor_screen::StartWithSettings(velmor_screen::SchemeSettings("Yel", tolerance, "Pi"));
}

void ExpectCursorOnRow(int row) {
  Probe([row] {
    EXPECT_TRUE(ui::Screen.cursorVisible);
    EXPECT_EQ(ui::Screen.cursorRow, row);
  });
}

class ClicksTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ui::SetAnnounceSink(nullptr);
    ui::SetWaitingSink(nullptr);
  }
};

// A click on a field leaves the current one as Tab does (its value stored)
// and edits the clicked one; a refused value keeps the cursor, with the tone.
TEST_F(ClicksTest, AClickOnAFieldMovesThere) {
  ASSERT_TRUE(Start());
  ExpectCursorOnRow(16);  // the loss field, where every pass starts
  Keys({kRi});
  ExpectCursorOnRow(14);
  screen_script::Type("100");
  Keys({kRo});
  ExpectCursorOnRow(15);
  Probe([] { EXPECT_EQ(worksheets::Sheet.Ri, 100); });
  Keys({kLoss});
  ExpectCursorOnRow(16);
  shell::CommandLoop();
  EXPECT_TRUE(velmor_screen::PlayedOut());

  // The voltage divider's V+ (row 13) and Vo (row 15, the start field).
  ASSERT_TRUE(
      velmor_screen::StartWithSettings(velmor_screen::SchemeSettings("Yel", "Exact", "Vdiv")));
  screen_script::Type("5000");  // out of range
  Keys({ClickAt(38, 13)});
  ExpectCursorOnRow(15);
  Probe([] {
    EXPECT_EQ(screen_script::tones.size(), 1u);
    EXPECT_EQ(worksheets::Sheet.Vout, 5);
  });
  screen_script::Type("\b\b\b");
  Keys({ClickAt(38, 13)});
  ExpectCursorOnRow(13);
  Probe([] { EXPECT_EQ(worksheets::Sheet.Vout, 5); });
  shell::CommandLoop();
  EXPECT_TRUE(velmor_screen::PlayedOut());
}

// Clicks beside the fields and the labels, and drags or releases that make
// no click at all, change nothing.
TEST_F(ClicksTest, AClickOutsideAnyTargetDoesNothing) {
  ASSERT_TRUE(Start());
  ui::ScreenModel before;
  Probe([&] { before = ui::Screen; });
  Keys({ClickAt(1, 1), ClickAt(30, 8), ClickAt(37, 14), ClickAt(42, 14), ClickAt(20, 23),
        ClickAt(31, 23), ClickAt(80, 25), ClickAt(38, 20)});
  Probe([&] {
    EXPECT_EQ(velmor_screen::DiffOutside(before, ui::Screen, {0, 0, -1, -1}), "");
    EXPECT_TRUE(screen_script::tones.empty());
  });
  shell::CommandLoop();
  EXPECT_TRUE(velmor_screen::PlayedOut());
}

// The command bar's labels are their keys: F2 the next worksheet, F3 the
// Options menu, F5 the end.
TEST_F(ClicksTest, TheCommandBarLabelsAreTheirKeys) {
  ASSERT_TRUE(Start());
  Keys({kStyle});
  Probe([] { EXPECT_EQ(worksheets::ShownNetwork, worksheets::NetworkKind::T); });
  Keys({kOptions});
  Probe([] { EXPECT_EQ(ui::testing::RowText(5, 58, 66), " Options "); });
  Keys({ui::KeyEsc, kQuit, 'x'});  // F5 ends the loop: 'x' is never read
  shell::CommandLoop();
  EXPECT_EQ(screen_script::KeysLeft(), 1u);
}

// The walk a phone makes by taps alone: Options, Tolerance, any tolerance,
// and back to each of the others, the finest ones included.
TEST_F(ClicksTest, TapsAloneReachEveryTolerance) {
  ASSERT_TRUE(Start("10%"));
  const std::vector<std::pair<int, std::string>> walk = {
      {5, "1%"}, {8, "0.1%"}, {7, "0.2%"}, {1, "Exact"}, {2, "10%"}};
  for (const auto& [item, text] : walk) {
    Keys({kOptions, kTolerance, ToleranceItem(item)});
    // A click on the frame or beside the list chooses nothing.
    Keys({ClickAt(55, 7), ClickAt(71, 7), ClickAt(60, 5), ui::KeyEsc});
    Probe([text = text] {
      EXPECT_EQ(worksheets::ToleranceText, text);
      EXPECT_EQ(ui::testing::RowText(20, 19, 34),
                "Tolerance: " + std::string(text) + std::string(5 - text.size(), ' '));
    });
  }
  shell::CommandLoop();
  EXPECT_TRUE(velmor_screen::PlayedOut());
}

// The first-run question takes Y or N only: a click on it answers nothing.
TEST_F(ClicksTest, TheQuestionIgnoresClicks) {
  screen_script::ResetToolkitTest();
  Keys({ClickAt(20, 7), ClickAt(60, 7), 'n'});
  EXPECT_FALSE(ui::AskYesNo("Do you have a color monitor (Y/N)? ", 7, 17, 0x07, 0));
  EXPECT_EQ(screen_script::KeysLeft(), 0u);
}

// What a screen reader hears: the worksheet after every command, the
// highlighted menu item as it moves, the question, a window's text.
TEST_F(ClicksTest, ThePageHearsWhatTheScreenShows) {
  ASSERT_TRUE(Start("1%"));
  std::vector<std::string> heard;
  std::vector<ui::Waiting> waits;
  ui::SetAnnounceSink([&](const std::string& s) { heard.push_back(s); });
  ui::SetWaitingSink([&](ui::Waiting w, bool) { waits.push_back(w); });
  Keys({ui::KeyEnter, ui::KeyF3, ui::KeyDown, ui::KeyEsc, ui::KeyF4, ui::KeyEsc});
  shell::CommandLoop();
  ASSERT_GE(heard.size(), 5u);
  EXPECT_EQ(heard[0],
            "Pi Attenuator. Ri 50 ohm, Ro 50 ohm, Loss 3.0 dB. R1 294 ohm, exact 292.4 ohm. "
            "R2 294 ohm, exact 292.4 ohm. R3 17.4 ohm, exact 17.61 ohm. Tolerance 1%.");
  EXPECT_EQ(heard[1], heard[0]);  // after Enter
  EXPECT_EQ(heard[2], "Options: Rcalc");
  EXPECT_EQ(heard[3], "Options: Tolerance");
  EXPECT_EQ(heard[4], heard[0]);
  ASSERT_GE(heard.size(), 6u);
  EXPECT_EQ(heard[5].rfind("Shown Network Check\n", 0), 0u) << heard[5];
  EXPECT_NE(heard[5].find("Esc or Enter closes"), std::string::npos);
  const std::vector<ui::Waiting> expected = {ui::Waiting::Worksheet, ui::Waiting::Worksheet,
                                             ui::Waiting::Menu,      ui::Waiting::Worksheet,
                                             ui::Waiting::Pages,     ui::Waiting::Worksheet};
  EXPECT_EQ(waits, expected);
}

}  // namespace
