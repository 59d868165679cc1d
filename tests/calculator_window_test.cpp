// The Standard Resistor Value Calculator window in the screen model: its
// layout, the rows for typed values, and what a rejected value shows.
#include "screens/calculator_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/text.h"
#include "screen_script.h"
#include "ui/colour_slots.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/toolkit_testing.h"
#include "velmor_screen.h"

namespace {

using screen_script::Keys;
using screen_script::Probe;
using screen_script::Text;
using screen_script::Type;

// Interior columns 28 to 70, rows 10 to 19; window row r is screen row 9 + r.
constexpr int kLeft = 28, kWidth = 43, kValueCol = 48, kFieldCol = 58;
constexpr int kE192Row = 12, kE96Row = 13, kE24Row = 14, kE12Row = 15, kNoiseRow = 17,
              kInputRow = 19;
const screen_script::ToneHeard kRejectTone{220, 200};

std::string Row(int row) {
  return Text(row, kLeft, kWidth);
}
std::string Line(const std::string& text) {
  return base::PadRight(text, kWidth);
}
int RejectTones() {
  int n = 0;
  for (const screen_script::ToneHeard& t : screen_script::tones) n += t == kRejectTone;
  return n;
}

class CalculatorWindowTest : public ::testing::Test {
 protected:
  // WhiteOnCyan: the calculator's colour differs from the warning's and the
  // worksheet's.
  void SetUp() override {
    ASSERT_TRUE(velmor_screen::StartWithSettings(velmor_screen::SchemeSettings("Whi", "1%", "Pi")));
    ASSERT_NE(ui::ScreenAttr, ui::ResultAttr);
    beneath_ = ui::Screen;
    bottomFrame_ = Text(21, 18, 44);
  }
  // Clears the field, types text and takes it.
  static void Enter(const std::string& text) {
    Keys({ui::KeyEnd, ui::KeyBackspace, ui::KeyBackspace, ui::KeyBackspace, ui::KeyBackspace,
          ui::KeyBackspace});
    Type(text);
    Keys({ui::KeyEnter});
  }
  ui::ScreenModel beneath_;
  std::string bottomFrame_;
};

TEST_F(CalculatorWindowTest, LayoutOnOpening) {
  bool looked = false;
  Probe([&] {
    looked = true;
    EXPECT_EQ(ui::testing::CellAt(27, 9).ch, 0xDA);
    EXPECT_EQ(ui::testing::CellAt(71, 9).ch, 0xBF);
    EXPECT_EQ(ui::testing::CellAt(27, 20).ch, 0xC0);
    EXPECT_EQ(ui::testing::CellAt(71, 20).ch, 0xD9);
    for (int row = 10; row <= 19; ++row) {
      EXPECT_EQ(ui::testing::CellAt(27, row).ch, 0xB3) << "row " << row;
      EXPECT_EQ(ui::testing::CellAt(71, row).ch, 0xB3) << "row " << row;
    }
    EXPECT_EQ(Text(9, 27, 4), "\xDA\xC4\xC4\xC4");
    EXPECT_EQ(Text(9, 31, 36), " Standard Resistor Value Calculator ");
    EXPECT_EQ(Text(9, 67, 5), "\xC4\xC4\xC4\xC4\xBF");
    EXPECT_EQ(Text(20, 28, 43), std::string(43, '\xC4'));

    const std::vector<std::string> rows = {
        "",
        "    Tolerance       Value  ",
        "0.1, 0.2 or 0.5%    _____",
        "              1%    _____",
        "        2, or 5%    _____",
        "             10%    _____",
        "",
        "    Vn (1 Hz BW)    _____",
        "",
        "Resistor Value (ESC to exit)       ",
    };
    for (int r = 1; r <= 10; ++r)
      EXPECT_EQ(Row(9 + r), Line(rows[static_cast<std::size_t>(r - 1)])) << "window row " << r;
    for (int row = 9; row <= 20; ++row)
      EXPECT_TRUE(screen_script::AllAttr(row, 27, 45, ui::ScreenAttr)) << "row " << row;
    // The cursor waits at the start of the empty field.
    EXPECT_TRUE(ui::Screen.cursorVisible);
    EXPECT_EQ(ui::Screen.cursorCol, kFieldCol);
    EXPECT_EQ(ui::Screen.cursorRow, kInputRow);

    // The worksheet window around it is blanked in the calculator's colour,
    // its frame kept; the main window outside is untouched.
    EXPECT_EQ(Text(4, 19, 42), std::string(42, ' '));
    EXPECT_TRUE(screen_script::AllAttr(4, 19, 42, ui::ScreenAttr));
    EXPECT_EQ(Text(15, 19, 8), std::string(8, ' '));
    EXPECT_TRUE(screen_script::AllAttr(15, 19, 8, ui::ScreenAttr));
    EXPECT_EQ(ui::testing::CellAt(18, 12).ch, 0xB3);
    EXPECT_EQ(ui::testing::CellAt(18, 12).attr, ui::WorksheetAttr);
    EXPECT_EQ(ui::testing::CellAt(61, 6).ch, 0xB3);
    EXPECT_EQ(Text(21, 18, 44), bottomFrame_);
    EXPECT_EQ(velmor_screen::DiffOutside(ui::Screen, beneath_, ui::Rect{18, 3, 71, 21}), "");
  });
  Keys({ui::KeyEsc, 'x'});
  values::ResistorCalculator();
  EXPECT_TRUE(looked);
  // Esc ends it at once; the key after it is not the calculator's.
  EXPECT_EQ(screen_script::KeysLeft(), 1u);
  EXPECT_TRUE(screen_script::tones.empty());
}

struct EntryCase {
  std::string entry, e192, e96, e24, e12, noise;
};

// One session, each value typed over the last, so a row that kept an earlier
// value would show.
TEST_F(CalculatorWindowTest, RowsForTypedValues) {
  const std::vector<EntryCase> cases = {
      {"4.7k", "4.70k", "4.75k", "4.7k", "4.7k", "8.67nV"},
      {"1", "1.00", "1.00", "1.0", "1.0", "126.5pV"},
      {"10", "10.0", "10.0", "10", "10", "400.1pV"},
      {"100", "100", "100", "100", "100", "1.27nV"},
      {"1k", "1.00k", "1.00k", "1.0k", "1.0k", "4.00nV"},
      {"22k", "22.1k", "22.1k", "22k", "22k", "18.77nV"},
      {"150k", "150k", "150k", "150k", "150k", "49.00nV"},
      {"1M", "1.00M", "1.00M", "1.0M", "1.0M", "126.5nV"},
      {"9.1M", "9.09M", "9.09M", "9.1M", "8.2M", "381.6nV"},
      {"4.75k", "4.75k", "4.75k", "4.7k", "4.7k", "8.72nV"},
  };
  for (const EntryCase& c : cases) {
    Enter(c.entry);
    Probe([c] {
      SCOPED_TRACE(c.entry);
      EXPECT_EQ(Row(kE192Row), Line("0.1, 0.2 or 0.5%    " + c.e192));
      EXPECT_EQ(Row(kE96Row), Line("              1%    " + c.e96));
      EXPECT_EQ(Row(kE24Row), Line("        2, or 5%    " + c.e24));
      EXPECT_EQ(Row(kE12Row), Line("             10%    " + c.e12));
      EXPECT_EQ(Row(kNoiseRow), Line("    Vn (1 Hz BW)    " + c.noise));
      EXPECT_TRUE(screen_script::AllAttr(kNoiseRow, kLeft, kWidth, ui::ScreenAttr));
      // The entry stays in the field for the next one.
      EXPECT_EQ(Text(kInputRow, kFieldCol, 5), base::PadRight(c.entry, 5));
    });
  }
  values::ResistorCalculator();
  EXPECT_TRUE(velmor_screen::PlayedOut());
  EXPECT_EQ(RejectTones(), 0);
}

// A rejected value after an accepted one: tone, no values, the warning over
// the noise line, the text left for correction; the next good value puts the
// noise line back.
TEST_F(CalculatorWindowTest, RejectedValuesAndTheNextGoodOne) {
  const std::vector<std::string> rejected = {"0.5", "10M", "4k7", ""};
  int tones = 0;
  for (const std::string& entry : rejected) {
    Enter("4.7k");
    Enter(entry);
    ++tones;
    Probe([entry, tones] {
      SCOPED_TRACE("'" + entry + "'");
      EXPECT_EQ(RejectTones(), tones);
      EXPECT_EQ(Row(kE192Row), Line("0.1, 0.2 or 0.5%    "));
      EXPECT_EQ(Row(kE96Row), Line("              1%    "));
      EXPECT_EQ(Row(kE24Row), Line("        2, or 5%    "));
      EXPECT_EQ(Row(kE12Row), Line("             10%    "));
      EXPECT_EQ(Row(kNoiseRow), Line("Values between 1 ohm and 10 Mohm Only"));
      EXPECT_TRUE(screen_script::AllAttr(kNoiseRow, kLeft, 37, ui::ResultAttr));
      EXPECT_TRUE(screen_script::AllAttr(kNoiseRow, kLeft + 37, kWidth - 37, ui::ScreenAttr));
      EXPECT_EQ(Text(kInputRow, kFieldCol, 5), base::PadRight(entry, 5));
      EXPECT_EQ(ui::Screen.cursorCol, kFieldCol + static_cast<int>(entry.size()));
    });
    // The same text again is evaluated again.
    Keys({ui::KeyEnter});
    ++tones;
    Probe([tones] { EXPECT_EQ(RejectTones(), tones); });
  }
  Enter("1k");
  Probe([&tones] {
    SCOPED_TRACE("1k after the rejections");
    EXPECT_EQ(RejectTones(), tones);
    EXPECT_EQ(Row(kE96Row), Line("              1%    1.00k"));
    EXPECT_EQ(Row(kNoiseRow), Line("    Vn (1 Hz BW)    4.00nV"));
    EXPECT_TRUE(screen_script::AllAttr(kNoiseRow, kLeft, kWidth, ui::ScreenAttr));
  });
  values::ResistorCalculator();
  EXPECT_TRUE(velmor_screen::PlayedOut());
  EXPECT_EQ(RejectTones(), tones);
}

TEST_F(CalculatorWindowTest, ASixthCharacterCannotBeTyped) {
  Type("4.706k");
  Probe([] { EXPECT_EQ(Text(kInputRow, kFieldCol, 6), "4.706 "); });
  Keys({ui::KeyEnter});
  // 4.706 ohms, not kilohms: the k never got in.
  Probe([] {
    EXPECT_EQ(Row(kE192Row), Line("0.1, 0.2 or 0.5%    4.70"));
    EXPECT_EQ(Row(kE96Row), Line("              1%    4.75"));
  });
  values::ResistorCalculator();
  EXPECT_TRUE(velmor_screen::PlayedOut());
  EXPECT_EQ(RejectTones(), 0);
}

}  // namespace
