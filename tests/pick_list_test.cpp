/*
 * Runs ui::PickWindow against scripted keys and compares what it draws, returns and leaves behind.
 * A test first queues keys and probes, then calls PickWindow, which works through them; a probe
 * looks at the screen at its place in that order, while the list is still open. The outcome comes
 * back in three ways: the bool tells whether a window was made, choice the highlighted item, and
 * the global ui::PickCommand whether it was selected or left. As the screen, the command and the
 * select mode are globals, each table row makes its own FreshCase.
 */
#include "ui/pick_list.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "screen_script.h"
#include "tests/fresh_case.h"
#include "ui/toolkit_testing.h"

namespace {

using screen_script::Keys;
using screen_script::Text;
using ui::PickCommandKind;

const std::array<const char*, 3> OptionItems = {" Rcalc", " Tolerance", " Colors"};
const std::array<const char*, 8> ToleranceItems = {"Exact", "10%",  "5%",   "2%",
                                                   "1%",    "0.5%", "0.2%", "0.1%"};

// Items are numbered from 1. Item 0 or one past the array makes at() throw, so a stray request
// cannot pass unnoticed.
std::string OptionItem(int item) {
  return OptionItems.at(static_cast<std::size_t>(item - 1));
}
std::string ToleranceItem(int item) {
  return ToleranceItems.at(static_cast<std::size_t>(item - 1));
}
std::string LongItem(int item) {
  return item == 1 ? "A text longer than the list" : "B";
}

// Entries 0 to 3 colour the items, the frame, the header and the highlighted item. The values all
// differ, so a part drawn in another's colour shows.
const ui::MenuAttrs Colors = {0x30, 0x31, 0x3E, 0x0F, 0x71, 0x72};

class PickListTest : public ::testing::Test {
 public:
  void Prepare() { screen_script::ResetToolkitTest(); }
  // The select mode is a global: left at 4, it would let the '1' in the movement cases select an
  // item instead of being ignored.
  void CleanUp() { ui::PickSelectMode = 0; }

 protected:
  void SetUp() override { Prepare(); }
  void TearDown() override { CleanUp(); }

  // y2 is 20, but eight items from row 5 end the frame at row 14. choice goes in as the first
  // highlight and comes back as the last.
  bool Tolerance(int& choice) {
    return ui::PickWindow(ToleranceItem, 8, 55, 5, 70, 20, true, Colors, " Tolerance ", choice);
  }
};

struct MoveCase {
  int start;
  std::vector<ui::Key> keys;
  int choice;
  PickCommandKind command;
};

// A start outside 1 to 8 counts as 1, so 9 and Down give 2. Moving does not wrap: 7 and two Downs
// give 8. Esc keeps the moved highlight, so 3, Down, Esc gives 4.
TEST_F(PickListTest, MovementStopsAtBothEnds) {
  const std::vector<MoveCase> cases = {
      {1, {ui::KeyEnter}, 1, PickCommandKind::Select},
      {1, {ui::KeyUp, ui::KeyEnter}, 1, PickCommandKind::Select},
      {1, {ui::KeyDown, ui::KeyDown, ui::KeyEnter}, 3, PickCommandKind::Select},
      {7, {ui::KeyDown, ui::KeyDown, ui::KeyEnter}, 8, PickCommandKind::Select},
      {5, {ui::KeyPgUp, ui::KeyEnter}, 1, PickCommandKind::Select},
      {5, {ui::KeyHome, ui::KeyDown, ui::KeyEnter}, 2, PickCommandKind::Select},
      {2, {ui::KeyPgDn, ui::KeyEnter}, 8, PickCommandKind::Select},
      {2, {ui::KeyEnd, ui::KeyUp, ui::KeyEnter}, 7, PickCommandKind::Select},
      {0, {ui::KeyEnter}, 1, PickCommandKind::Select},  // out of range: the first
      {9, {ui::KeyDown, ui::KeyEnter}, 2, PickCommandKind::Select},
      {3, {ui::KeyDown, ui::KeyEsc}, 4, PickCommandKind::Exit},
      {3, {'1'}, 3, PickCommandKind::Exit},  // no typed selection outside mode 4
      {3, {}, 3, PickCommandKind::Exit},     // the input ended
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE("start " + std::to_string(c.start) + ", keys " + std::to_string(c.keys.size()));
    const testutil::FreshCase fresh(*this);
    Keys(c.keys);
    int choice = c.start;
    // True for Esc and ended input too: the result tells that the window was made, PickCommand how
    // it was left.
    EXPECT_TRUE(Tolerance(choice));
    EXPECT_EQ(choice, c.choice);
    EXPECT_EQ(ui::PickCommand, c.command);
    EXPECT_EQ(screen_script::KeysLeft(), 0u);
  }
}

struct MatchCase {
  bool options;  // else the tolerance list
  int start;
  ui::Key typed;
  int choice;
  PickCommandKind command;
};

// The search begins at the highlighted item itself and goes on past the end to the first. With '1'
// from item 3 it passes 5% and 2% and stops at 1%, item 5; from item 6 it passes 0.5%, 0.2%, 0.1%
// and Exact and stops at 10%, item 2.
TEST_F(PickListTest, TypedCharacterSelectsFromTheHighlightedItemOn) {
  const std::vector<MatchCase> cases = {
      {true, 1, 'T', 2, PickCommandKind::Select},  // leading blanks do not count
      {true, 1, 'C', 3, PickCommandKind::Select},  {true, 1, 'R', 1, PickCommandKind::Select},
      {true, 3, 'r', 1, PickCommandKind::Select},  // case ignored, wrapping
      {true, 2, 'x', 2, PickCommandKind::Exit},    // ignored; Esc follows
      {true, 2, ' ', 2, PickCommandKind::Exit},    {false, 1, '1', 2, PickCommandKind::Select},
      {false, 1, '0', 6, PickCommandKind::Select}, {false, 3, '1', 5, PickCommandKind::Select},
      {false, 6, '1', 2, PickCommandKind::Select},  // past the end, round to "10%"
      {false, 2, '1', 2, PickCommandKind::Select},  // the highlighted item itself
      {false, 7, '0', 7, PickCommandKind::Select}, {false, 1, 'e', 1, PickCommandKind::Select},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(std::string(c.options ? "options " : "tolerance ") + std::to_string(c.start) +
                 " '" + static_cast<char>(c.typed) + "'");
    const testutil::FreshCase fresh(*this);
    ui::PickSelectMode = 4;
    Keys({c.typed, ui::KeyEsc});
    int choice = c.start;
    const bool made =
        c.options ? ui::PickWindow(OptionItem, 3, 55, 5, 70, 10, true, Colors, " Options ", choice)
                  : Tolerance(choice);
    EXPECT_TRUE(made);
    EXPECT_EQ(choice, c.choice);
    EXPECT_EQ(ui::PickCommand, c.command);
    // A selection ends the list at once: the Esc behind it stays unread.
    EXPECT_EQ(screen_script::KeysLeft(), c.command == PickCommandKind::Select ? 1u : 0u);
  }
}

struct GeometryCase {
  // bottom is the expected row of the lower frame line, the smaller of y2 and 5 + count + 1: three
  // items give 9 although y2 is 10.
  int count, y2, bottom;
};

TEST_F(PickListTest, HeightIsCutToTheItems) {
  const std::vector<GeometryCase> cases = {{3, 10, 9}, {4, 10, 10}, {8, 20, 14}, {8, 14, 14}};
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " items, y2 " + std::to_string(c.y2));
    const testutil::FreshCase fresh(*this);
    screen_script::FillPattern();
    const std::string below = Text(c.bottom + 1, 55, 16);
    screen_script::Probe([&] {
      EXPECT_EQ(ui::testing::CellAt(55, 5).ch, 0xDA);
      EXPECT_EQ(ui::testing::CellAt(70, 5).ch, 0xBF);
      EXPECT_EQ(ui::testing::CellAt(55, c.bottom).ch, 0xC0);
      EXPECT_EQ(ui::testing::CellAt(70, c.bottom).ch, 0xD9);
      EXPECT_EQ(Text(c.bottom + 1, 55, 16), below);
    });
    // No key is queued behind the probe, so the end of the input closes the list.
    int choice = 1;
    EXPECT_TRUE(ui::PickWindow(ToleranceItem, c.count, 55, 5, 70, c.y2, true, Colors, "", choice));
  }
}

TEST_F(PickListTest, FrameHeaderItemsAndHighlightInTheirColours) {
  // The list opens on item 2. Item n stands in row 5 + n, so the highlight is in row 7 and the
  // last item in row 13.
  screen_script::Probe([] {
    EXPECT_TRUE(screen_script::AllAttr(5, 55, 2, Colors[1]));
    EXPECT_EQ(Text(5, 57, 11), " Tolerance ");
    EXPECT_TRUE(screen_script::AllAttr(5, 57, 11, Colors[2]));
    EXPECT_EQ(ui::testing::CellAt(55, 6).ch, 0xB3);
    EXPECT_EQ(ui::testing::CellAt(55, 6).attr, Colors[1]);
    EXPECT_EQ(Text(6, 56, 14), "Exact         ");
    EXPECT_TRUE(screen_script::AllAttr(6, 56, 14, Colors[0]));
    EXPECT_EQ(Text(7, 56, 14), "10%           ");
    EXPECT_TRUE(screen_script::AllAttr(7, 56, 14, Colors[3]));
    EXPECT_EQ(Text(13, 56, 14), "0.1%          ");
    EXPECT_FALSE(ui::Screen.cursorVisible);
  });
  Keys({ui::KeyDown});
  screen_script::Probe([] {
    EXPECT_TRUE(screen_script::AllAttr(7, 56, 14, Colors[0]));
    EXPECT_TRUE(screen_script::AllAttr(8, 56, 14, Colors[3]));
  });
  Keys({ui::KeyEsc});
  int choice = 2;
  EXPECT_TRUE(Tolerance(choice));
  EXPECT_EQ(choice, 3);
}

TEST_F(PickListTest, ItemTextIsCutToTheInterior) {
  screen_script::Probe([] {
    EXPECT_EQ(Text(6, 56, 14), "A text longer ");
    EXPECT_EQ(ui::testing::CellAt(70, 6).ch, 0xB3);
  });
  int choice = 1;
  EXPECT_TRUE(ui::PickWindow(LongItem, 2, 55, 5, 70, 20, true, Colors, "", choice));
}

TEST_F(PickListTest, ScreenBeneathIsRestoredExactly) {
  screen_script::FillPattern();
  ui::ShowCursor();
  ui::PlaceCursor(12, 3);
  // A copy to compare with. The cursor is made visible beforehand because the open list hides it;
  // had it been hidden already, its return could not be seen.
  const ui::ScreenModel before = ui::Screen;
  Keys({ui::KeyDown, ui::KeyDown, ui::KeyEnter});
  int choice = 1;
  EXPECT_TRUE(Tolerance(choice));
  EXPECT_EQ(ui::Screen.cells, before.cells);
  EXPECT_TRUE(ui::Screen.cursorVisible);
  EXPECT_EQ(ui::Screen.cursorCol, 12);
  EXPECT_EQ(ui::Screen.cursorRow, 3);
}

// Without a frame the items start in row 5 itself and fill all 16 columns, and the header passed
// in is not drawn. Row 8 keeps the pattern although y2 is 20.
TEST_F(PickListTest, UnframedListUsesTheWholeRectangle) {
  screen_script::FillPattern();
  const std::string below = Text(8, 55, 16);
  screen_script::Probe([&] {
    EXPECT_EQ(Text(5, 55, 16), " Rcalc          ");
    EXPECT_TRUE(screen_script::AllAttr(5, 55, 16, Colors[3]));
    EXPECT_EQ(Text(7, 55, 16), " Colors         ");
    EXPECT_EQ(Text(8, 55, 16), below);
  });
  Keys({ui::KeyEsc});
  int choice = 1;
  EXPECT_TRUE(ui::PickWindow(OptionItem, 3, 55, 5, 70, 20, false, Colors, " Options ", choice));
}

struct FailCase {
  int count, x1, y1, x2, y2;
  bool made;
};

// The height is cut to the items before the fit is judged: three items from row 24 need row 24 + 3
// + 1 = 28 and are refused, four from row 20 end on row 25 and are accepted. A refused call draws
// nothing and reads no key.
TEST_F(PickListTest, NoWindowWhenTheListCannotBeMade) {
  const std::vector<FailCase> cases = {
      {3, 55, 5, 55, 10, false},                              // x1 = x2
      {3, 60, 5, 55, 10, false},                              // x1 > x2
      {3, 70, 5, 81, 10, false},                              // off the right edge
      {3, 55, 24, 70, 30, false},                             // bottom row 28
      {0, 55, 5, 70, 10, false},  {3, 55, 5, 70, 8, false},   // two rows for three items
      {3, 0, 5, 70, 10, false},   {4, 55, 20, 70, 25, true},  // ends on the last row
      {3, 70, 5, 80, 10, true},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " items at " + std::to_string(c.x1) + "," +
                 std::to_string(c.y1) + "-" + std::to_string(c.x2) + "," + std::to_string(c.y2));
    const testutil::FreshCase fresh(*this);
    screen_script::FillPattern();
    const ui::ScreenModel before = ui::Screen;
    // Esc would give Exit, so starting from Select tells a refused call, which leaves PickCommand
    // alone, from one that ran.
    ui::PickCommand = PickCommandKind::Select;
    Keys({ui::KeyEsc});
    int choice = 2;
    EXPECT_EQ(
        ui::PickWindow(ToleranceItem, c.count, c.x1, c.y1, c.x2, c.y2, true, Colors, "", choice),
        c.made);
    EXPECT_EQ(ui::Screen.cells, before.cells);
    EXPECT_EQ(ui::PickCommand, c.made ? PickCommandKind::Exit : PickCommandKind::Select);
    EXPECT_EQ(screen_script::KeysLeft(), c.made ? 0u : 1u);
  }
}

}  // namespace
