// Editing the input fields of the worksheets as drawn by the program: what a
// field shows, where its cursor stands and what it stores once left, for the
// keys a person types.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/networks/worksheet.h"
#include "screen_script.h"
#include "screens/worksheet_screen.h"
#include "ui/entry_screen.h"
#include "ui/insert_mode.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/toolkit_testing.h"
#include "velmor_screen.h"

namespace {

using namespace ui;
using screen_script::Text;
using screen_script::ToneHeard;

const ToneHeard kRefusal{700, 100};

std::vector<Key> Typed(const std::string& text) {
  return std::vector<Key>(text.begin(), text.end());
}
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::string KeyNames(const std::vector<Key>& keys) {
  std::string s;
  for (Key k : keys) {
    if (IsCharKey(k)) {
      s += static_cast<char>(k);
    } else {
      s += k == KeyInsert   ? "<Ins>"
           : k == KeyLeft   ? "<Left>"
           : k == KeyRight  ? "<Right>"
           : k == KeyHome   ? "<Home>"
           : k == KeyEnd    ? "<End>"
           : k == KeyDelete ? "<Del>"
                            : "<key>";
    }
  }
  return s;
}

using Input = double worksheets::Worksheet::*;
using worksheets::Worksheet;

struct FieldCase {
  const char* networks;  // the worksheets the row is tried on, by tag
  Input input;           // the field, by the value it is bound to
  double start;          // the value it holds when the cursor arrives
  std::vector<Key> keys;
  std::string shown;  // the field's cells after the keys
  int cursor;         // cursor cell, counted from the field's first; its width is the cell after it
  bool block;         // the cursor has the overwrite shape
  std::size_t refusals;
  std::optional<double> stored;  // after Tab; none: Tab is refused and the value stays
};

std::vector<std::string> Tags(const char* networks) {
  std::istringstream in(networks);
  std::vector<std::string> tags;
  for (std::string tag; in >> tag;) tags.push_back(tag);
  return tags;
}

// The index of the field bound to the input; -1 when the worksheet has none.
int FieldOf(const ui::EntryScreen& screen, Input input) {
  for (std::size_t i = 0; i < screen.fields.size(); ++i)
    if (screen.fields[i].number == &(worksheets::Sheet.*input)) return static_cast<int>(i);
  return -1;
}

class FieldEditing : public ::testing::Test {
 protected:
  void TearDown() override {
    ui::testing::ResetInsertMode();
    ui::ClearCommandKeys();
  }
};

TEST_F(FieldEditing, ShownStoredCursorAndTone) {
  const Key Ins = KeyInsert, Left = KeyLeft, Right = KeyRight, Home = KeyHome, End = KeyEnd,
            Del = KeyDelete;
  const Input Ri = &Worksheet::Ri, Ro = &Worksheet::Ro, Loss = &Worksheet::LossDb,
              PadRi = &Worksheet::PadRi, PadRo = &Worksheet::PadRo, Vplus = &Worksheet::Vplus,
              Vout = &Worksheet::Vout, Ibias = &Worksheet::Ibias, Rs = &Worksheet::Rs;
  const std::vector<FieldCase> cases = {
      // A value shown rounded and typed again as it shows is stored as typed.
      {"Rdiv", Rs, 0.0005, Typed("0.001"), "  0.001", 7, false, 0, 0.001},
      {"Vdiv", Vout, 0.000001, Typed("0"), "      0", 7, false, 0, 0},
      {"Pi T O H Rdiv", Loss, 3.04, Typed(" 3.0"), " 3.0", 4, true, 0, 3},
      {"Pi T O H", Ro, 49.6, Typed("50"), "50  ", 2, false, 0, 50},
      {"Min", PadRi, 75.4, Typed("75"), "  75", 4, false, 0, 75},
      // Moving alone is no edit: the value keeps what the field could not show.
      {"Rdiv", Rs, 0.0005, {Left, Right}, "  0.001", 7, false, 0, 0.0005},
      {"Pi T O H", Loss, 3.04, {Right, Left}, " 3.0", 0, true, 0, 3.04},
      {"Rdiv", Loss, 3.04, {Left, Right}, " 3.0", 4, true, 0, 3.04},
      // Blanks around a number are fine; a blank inside it is no number.
      {"Pi T O H", Ri, 50, Typed("1 2"), "1 2 ", 3, false, 0, std::nullopt},
      {"Rdiv", Rs, 1, Typed("5 .5"), "   5 .5", 7, false, 0, std::nullopt},
      {"Vdiv", Vout, 5, Typed("- 1"), "    - 1", 7, false, 0, std::nullopt},
      {"Vdiv", Vplus, 15, Typed(" 12 "), "    12 ", 7, false, 0, 12},
      {"Min", PadRo, 50, Typed(" 7"), "   7", 4, false, 0, 7},
      // The cursor stands where the next key acts: after a full field, the
      // cell after it, where Delete removes nothing.
      {"Pi T O H", Ri, 50, Typed("1234"), "1234", 4, false, 0, 1234},
      {"Pi T O H", Ri, 50, Typed("1234") + std::vector<Key>{Del}, "1234", 4, false, 0, 1234},
      {"Pi T O H", Ri, 50, Typed("1234") + std::vector<Key>{Left, Del}, "123 ", 3, false, 0, 123},
      {"Pi T O H", Ri, 50, Typed("12"), "12  ", 2, false, 0, 12},
      {"Min", PadRi, 75, Typed("12"), "  12", 4, false, 0, 12},
      {"Vdiv", Ibias, 10, Typed("123.456"), "123.456", 7, false, 0, 123.456},
      {"Pi T O H Rdiv", Loss, 3, Typed("123") + std::vector<Key>{Del}, "12.3", 4, true, 0, 12.3},
      // Insert mode: a full field refuses a digit; overwrite mode replaces.
      {"Pi T O H", Ri, 50, Typed("1234") + std::vector<Key>{Home} + Typed("9"), "1234", 0, false, 1,
       1234},
      {"Pi T O H", Ri, 50, Typed("1234") + std::vector<Key>{Ins, Home} + Typed("9"), "9234", 1,
       true, 0, 9234},
      {"Pi T O H", Ri, 50, {Ins, Right, '7'}, "57  ", 2, true, 0, 57},
      {"Pi T O H", Ri, 50, {Ins, End, '7'}, "507 ", 3, true, 0, 507},  // past the text: appends
      {"Pi T O H", Ri, 50, {Ins, Ins, Home, '9'}, "950 ", 1, false, 0, 950},
      {"Min", PadRi, 75, {Ins, Left, '2'}, "  72", 4, true, 0, 72},
      {"Min", PadRi, 75, {Left, '2'}, " 725", 3, false, 0, 725},
      {"Rdiv", Rs, 1, {Ins, Home, '9'}, "      9", 7, true, 0, 9},
      {"Vdiv", Vplus, 15, {Ins, Home, '-'}, "     -5", 6, true, 0, -5},
      // A fixed-point field overwrites in either mode.
      {"Pi T O H", Loss, 3, {Ins, Right, '7'}, " 7.0", 3, true, 0, 7},
      {"Pi T O H", Loss, 3, {Right, '7'}, " 7.0", 3, true, 0, 7},
      {"Rdiv", Loss, 3, {Ins, Left, Left, '7'}, " 7.0", 3, true, 0, 7},
      // The point key goes to the first decimal and leaves the whole part alone.
      {"Pi T O H", Loss, 3, {Right, '.', '5'}, " 3.5", 4, true, 0, 3.5},
      {"Pi T O H", Loss, 3, {Ins, Right, '.', '5'}, " 3.5", 4, true, 0, 3.5},
      {"Rdiv", Loss, 3, {Left, Left, '.', '5'}, " 3.5", 4, true, 0, 3.5},
      {"Pi T O H Rdiv", Loss, 3, {Home, '4', '.', '5'}, "43.5", 4, true, 0, 43.5},
      {"Pi T O H Rdiv", Loss, 3, Typed("5.8"), "5 .8", 4, true, 0, 5.8},
      {"Pi T O H Rdiv", Loss, 3, Typed(".5"), "  .5", 4, true, 0, 0.5},
  };
  for (const FieldCase& c : cases) {
    for (const std::string& tag : Tags(c.networks)) {
      SCOPED_TRACE(tag + " from " + std::to_string(c.start) + ": " + KeyNames(c.keys));
      ASSERT_TRUE(
          velmor_screen::StartWithSettings(velmor_screen::SchemeSettings("Yel", "1%", tag)));
      ui::EntryScreen& screen = worksheets::WorksheetScreen;
      const int index = FieldOf(screen, c.input);
      ASSERT_GE(index, 0);
      const ui::EntryField field = screen.fields[static_cast<std::size_t>(index)];
      *field.number = c.start;

      screen_script::Keys(c.keys);
      screen_script::Probe([&] {
        EXPECT_EQ(Text(field.row, field.col, field.width), c.shown);
        EXPECT_EQ(ui::Screen.cursorRow, field.row);
        EXPECT_EQ(ui::Screen.cursorCol - field.col, c.cursor);
        EXPECT_TRUE(ui::Screen.cursorVisible);
        EXPECT_EQ(ui::Screen.cursorOverwrite, c.block);
        EXPECT_EQ(screen_script::tones, std::vector<ToneHeard>(c.refusals, kRefusal));
      });
      screen_script::Keys({KeyTab});
      screen_script::Probe([&] {
        // Refused: a tone, and the cursor stays in the field with its text.
        EXPECT_EQ(ui::Screen.cursorRow == field.row, !c.stored.has_value());
        EXPECT_EQ(screen_script::tones.size(), c.refusals + (c.stored ? 0 : 1));
      });
      EXPECT_EQ(ui::RunEntryScreen(screen, index), ui::AbortCommand);
      EXPECT_TRUE(velmor_screen::PlayedOut());
      EXPECT_DOUBLE_EQ(*field.number, c.stored.value_or(c.start));
      EXPECT_FALSE(ui::Screen.cursorOverwrite) << "no edit cursor is shown any more";
      ui::testing::ResetInsertMode();
    }
  }
}

// A paste is its first line checked as a whole: typed as its keys would be,
// or nothing of it with one tone; what came after the line end sounds one
// tone and is dropped.
TEST_F(FieldEditing, APasteIsTakenWholeOrNotAtAll) {
  const Input Ri = &Worksheet::Ri, Loss = &Worksheet::LossDb, Vplus = &Worksheet::Vplus;
  struct PasteCase {
    const char* network;
    Input input;
    std::string line;
    bool more;
    std::string shown;
    std::size_t refusals;
    double stored;
  };
  const PasteCase cases[] = {
      {"Pi", Ri, "12.5", false, "50  ", 1, 50},  // not 125: the point is refused
      {"Pi", Ri, "12345", false, "50  ", 1, 50},
      {"Pi", Ri, "1\t2", false, "50  ", 1, 50},
      {"Pi", Ri, "120", false, "120 ", 0, 120},
      {"Pi", Loss, "10", true, "10. ", 1, 10},    // "10\n20\n": not 10.2
      {"Pi", Loss, "100", false, "10.0", 0, 10},  // as typing it does
      {"Pi", Loss, "", true, " 3.0", 1, 3},
      {"Vdiv", Vplus, "-1.5", false, "   -1.5", 0, -1.5},
  };
  for (const PasteCase& c : cases) {
    SCOPED_TRACE(std::string(c.network) + ": paste \"" + c.line + "\"" +
                 (c.more ? " and more" : ""));
    ASSERT_TRUE(
        velmor_screen::StartWithSettings(velmor_screen::SchemeSettings("Yel", "1%", c.network)));
    ui::EntryScreen& screen = worksheets::WorksheetScreen;
    const int index = FieldOf(screen, c.input);
    ASSERT_GE(index, 0);
    const ui::EntryField field = screen.fields[static_cast<std::size_t>(index)];
    screen_script::Paste(c.line, c.more);
    screen_script::Probe([&] {
      EXPECT_EQ(Text(field.row, field.col, field.width), c.shown);
      EXPECT_EQ(screen_script::tones, std::vector<ToneHeard>(c.refusals, kRefusal));
    });
    screen_script::Keys({KeyTab});
    EXPECT_EQ(ui::RunEntryScreen(screen, index), ui::AbortCommand);
    EXPECT_TRUE(velmor_screen::PlayedOut());
    EXPECT_DOUBLE_EQ(*field.number, c.stored);
  }
}

// The mode belongs to the program, not to a field: it holds in the next field
// and the next time the worksheet is edited, until Insert is pressed again.
TEST_F(FieldEditing, InsertModeHoldsAcrossFieldsAndRuns) {
  ASSERT_TRUE(velmor_screen::StartWithSettings(velmor_screen::SchemeSettings("Yel", "1%", "Pi")));
  ui::EntryScreen& screen = worksheets::WorksheetScreen;
  screen_script::Keys({KeyInsert, KeyTab});
  screen_script::Probe([] {
    EXPECT_EQ(ui::Screen.cursorRow, 15);  // Ro
    EXPECT_TRUE(ui::Screen.cursorOverwrite);
  });
  screen_script::Keys({KeyRight, '7', KeyF5});
  EXPECT_EQ(ui::RunEntryScreen(screen, 0), '&');
  EXPECT_EQ(worksheets::Sheet.Ro, 57);
  EXPECT_FALSE(ui::Screen.cursorOverwrite);

  screen_script::Probe([] { EXPECT_TRUE(ui::Screen.cursorOverwrite); });
  screen_script::Keys({KeyRight, '1', KeyInsert});
  screen_script::Probe([] { EXPECT_FALSE(ui::Screen.cursorOverwrite); });
  screen_script::Keys({KeyLeft, '2', KeyF5});
  ui::testing::ResetInputAbort();
  EXPECT_EQ(ui::RunEntryScreen(screen, 0), '&');
  EXPECT_EQ(worksheets::Sheet.Ri, 521);  // "1" over the "0", then "2" inserted before it
  EXPECT_TRUE(velmor_screen::PlayedOut());
}

}  // namespace
