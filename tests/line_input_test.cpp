/*
 * Plays scripted keys and pastes into ui::ReadLine and ui::AskYesNo and compares the result, the
 * tones and the cells of the screen model with the expected ones. Input is queued before the call,
 * because the call itself uses up the script; a probe queued between keys looks at the screen
 * while the edit is still under way. The toolkit's state is global, so the fixture resets it
 * around each test, and the tests that loop over a table make a FreshCase for each row.
 */
#include "ui/line_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_script.h"
#include "tests/fresh_case.h"
#include "ui/toolkit_testing.h"

namespace {

using screen_script::Keys;
using screen_script::Text;
using screen_script::ToneHeard;

// The length fixes where the field begins: printed from column 28, the prompt fills columns 28 to
// 57 and the field starts at 58, as the window test below expects.
const std::string Prompt = "Resistor Value (ESC to exit)  ";  // 30 characters

class LineInputTest : public ::testing::Test {
 public:
  // Public, unlike SetUp and TearDown, so that a helper handed the fixture can reach it.
  void Prepare() { screen_script::ResetToolkitTest(); }
  // One test switches to window coordinates and another needs screen coordinates, so the switch
  // must not outlive its test.
  void CleanUp() { ui::testing::ResetEditWindowRelative(); }

 protected:
  void SetUp() override { Prepare(); }
  void TearDown() override { CleanUp(); }
};

struct ReadCase {
  std::string before;
  std::vector<ui::Key> keys;
  std::string after;
  bool escaped;
  // Tones expected, one for each character that found no room.
  std::size_t refusals;
};

TEST_F(LineInputTest, ReadLineEditing) {
  using namespace ui;
  // The field is five wide and the cursor starts after the text. "4.7k" therefore takes '5' but
  // refuses '6' with one tone, while the seven characters of "abcdefg" are cut to "abcde"
  // silently. Moving or deleting past either end changes nothing and sounds no tone.
  const std::vector<ReadCase> cases = {
      {"", {'4', '.', '7', 'k', KeyEnter}, "4.7k", false, 0},
      {"4.7k", {KeyEnter}, "4.7k", false, 0},
      {"4.7k", {'5', KeyEnter}, "4.7k5", false, 0},
      {"4.7k", {'5', '6', KeyEnter}, "4.7k5", false, 1},
      {"abc", {KeyHome, 'x', KeyEnter}, "xabc", false, 0},
      {"abc", {KeyLeft, KeyLeft, KeyBackspace, KeyEnter}, "bc", false, 0},
      {"abc", {KeyHome, KeyDelete, KeyEnter}, "bc", false, 0},
      {"abc", {KeyHome, KeyRight, 'x', KeyEnd, 'y', KeyEnter}, "axbcy", false, 0},
      {"abc", {KeyBackspace, KeyBackspace, KeyBackspace, KeyBackspace, KeyEnter}, "", false, 0},
      {"abc", {KeyRight, KeyDelete, KeyEnter}, "abc", false, 0},
      {"abc", {KeyHome, KeyLeft, KeyBackspace, 'z', KeyEnter}, "zabc", false, 0},
      {"abc", {KeyF2, KeyTab, KeyEnter}, "abc", false, 0},  // no meaning here
      {"abc", {'d', KeyEsc}, "abcd", true, 0},
      {"abc", {'d'}, "abcd", true, 0},  // the input ended
      {"abcdefg", {KeyEnter}, "abcde", false, 0},
      // Insert toggles overwrite: typing replaces the character under the
      // cursor, and past the text appends while there is room.
      {"abc", {KeyInsert, KeyHome, 'x', KeyEnter}, "xbc", false, 0},
      {"abcde", {KeyInsert, KeyLeft, 'z', KeyEnter}, "abcdz", false, 0},
      {"abcde", {KeyInsert, KeyHome, 'v', 'w', 'x', 'y', 'z', KeyEnter}, "vwxyz", false, 0},
      {"abc", {KeyInsert, 'd', 'e', 'f', KeyEnter}, "abcde", false, 1},
      {"abc", {KeyInsert, KeyInsert, KeyHome, 'x', KeyEnter}, "xabc", false, 0},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE("\"" + c.before + "\", " + std::to_string(c.keys.size()) + " keys");
    const testutil::FreshCase fresh(*this);
    Keys(c.keys);
    std::string text = c.before;
    // Starts as the opposite of the expected value, so the check fails if ReadLine leaves the flag
    // unset.
    bool escaped = !c.escaped;
    ui::ReadLine(Prompt, 10, 1, 5, 0x1E, 0x1E, 0x1E, escaped, text);
    EXPECT_EQ(text, c.after);
    EXPECT_EQ(escaped, c.escaped);
    // Comparing the whole list checks pitch, length and count at once; with no refusals it must be
    // empty.
    EXPECT_EQ(screen_script::tones, std::vector<ToneHeard>(c.refusals, ToneHeard{700, 100}));
    EXPECT_EQ(screen_script::KeysLeft(), 0u);
  }
}

// A paste is its first line taken whole, as in a field: all of it where it
// fits, else nothing with one tone; what followed a line end sounds one too.
TEST_F(LineInputTest, APasteIsTakenWhole) {
  struct PasteCase {
    std::string before, line;
    // Whether anything followed the line end in the paste.
    bool more;
    std::string after;
    std::size_t refusals;
  };
  // "1" and "0k" fit, so the one tone there comes from the text after the line end. "1\t2" would
  // fit as well, but its tab refuses the whole paste.
  const PasteCase cases[] = {
      {"", "4.7k", false, "4.7k", 0},  {"1", "0k", true, "10k", 1},
      {"abc", "def", false, "abc", 1},  // no room for all of it
      {"", "1\t2", false, "", 1},      {"ab", "", true, "ab", 1},
  };
  for (const PasteCase& c : cases) {
    SCOPED_TRACE("\"" + c.before + "\" and paste \"" + c.line + "\"");
    const testutil::FreshCase fresh(*this);
    screen_script::Paste(c.line, c.more);
    // Ends the edit explicitly: running out of input would count as an escape, and escaped is
    // expected false.
    Keys({ui::KeyEnter});
    std::string text = c.before;
    bool escaped = true;
    ui::ReadLine(Prompt, 10, 1, 5, 0x1E, 0x1E, 0x1E, escaped, text);
    EXPECT_EQ(text, c.after);
    EXPECT_FALSE(escaped);
    EXPECT_EQ(screen_script::tones, std::vector<ToneHeard>(c.refusals, ToneHeard{700, 100}));
  }
}

TEST_F(LineInputTest, ReadLineInsideTheWindowOnceRelative) {
  // Window corners as left, top, right, bottom. Row 10 and column 1 inside it are screen row 10 +
  // 10 - 1 = 19 and column 28.
  ui::SetWindow(28, 10, 70, 19);
  ui::SetEditWindowRelative();
  // Hidden beforehand, so the test can see ReadLine show the cursor for the edit and hide it again
  // afterwards.
  ui::HideCursor();
  std::string text = "1\x02";
  // Runs before the first key. The two characters occupy columns 58 and 59, so the cursor waits at
  // 60; the control character has the last of the three attributes.
  screen_script::Probe([] {
    EXPECT_EQ(Text(19, 28, Prompt.size()), Prompt);
    EXPECT_TRUE(screen_script::AllAttr(19, 28, 30, 0x1E));
    EXPECT_EQ(Text(19, 58, 5), "1\x02   ");
    EXPECT_EQ(screen_script::Attrs(19, 58, 5),
              (std::vector<ui::Attr>{0x30, 0x4F, 0x30, 0x30, 0x30}));
    EXPECT_TRUE(ui::Screen.cursorVisible);
    EXPECT_EQ(ui::Screen.cursorCol, 60);
    EXPECT_EQ(ui::Screen.cursorRow, 19);
  });
  Keys({'2', '3', '4'});
  screen_script::Probe([] {
    EXPECT_EQ(ui::Screen.cursorCol, 63);  // full: the cell after the field
  });
  Keys({ui::KeyEnter});
  bool escaped = true;
  ui::ReadLine(Prompt, 10, 1, 5, 0x1E, 0x30, 0x4F, escaped, text);
  EXPECT_FALSE(escaped);
  // Two literals, because a hex escape takes in every hex digit that follows: "\x02234" would be a
  // single character.
  EXPECT_EQ(text,
            "1\x02"
            "234");
  EXPECT_FALSE(ui::Screen.cursorVisible);
}

// The cursor shows the mode while the line is edited, and the mode outlives
// the edit: the next ReadLine starts in it.
TEST_F(LineInputTest, InsertShowsTheModeAndHoldsForTheNextLine) {
  std::string text = "12";
  bool escaped = false;
  screen_script::Probe([] { EXPECT_FALSE(ui::Screen.cursorOverwrite); });
  Keys({ui::KeyInsert});
  screen_script::Probe([] { EXPECT_TRUE(ui::Screen.cursorOverwrite); });
  Keys({ui::KeyEnter});
  ui::ReadLine(Prompt, 10, 1, 5, 0x1E, 0x1E, 0x1E, escaped, text);
  // Only the cursor's look returns to normal after the edit; the probe below finds overwrite still
  // in force.
  EXPECT_FALSE(ui::Screen.cursorOverwrite);

  screen_script::Probe([] { EXPECT_TRUE(ui::Screen.cursorOverwrite); });
  // '9' replaces the '1' and gives "92"; in insert mode the text would become "912".
  Keys({ui::KeyHome, '9', ui::KeyEnter});
  ui::ReadLine(Prompt, 10, 1, 5, 0x1E, 0x1E, 0x1E, escaped, text);
  EXPECT_EQ(text, "92");
  // An empty script proves that the probes ran, since one never reached would skip its checks
  // silently.
  EXPECT_TRUE(screen_script::steps.empty());
}

TEST_F(LineInputTest, ScreenCoordinatesBeforeRelative) {
  // The window is set but coordinates are not made relative to it, so row 4, column 6 counts from
  // the screen's corner although it lies outside the window.
  ui::SetWindow(28, 10, 70, 19);
  Keys({ui::KeyEnter});
  std::string text;
  bool escaped = true;
  ui::ReadLine("R? ", 4, 6, 3, 0x1E, 0x30, 0x30, escaped, text);
  EXPECT_EQ(Text(4, 6, 6), "R?    ");
  EXPECT_TRUE(screen_script::AllAttr(4, 9, 3, 0x30));
  // CellAt takes the column first, Text the row. The field covers columns 9 to 11, so column 12
  // must keep its old attribute.
  EXPECT_EQ(ui::testing::CellAt(12, 4).attr, 0x07);
}

struct AskCase {
  std::vector<ui::Key> keys;
  // 0 stands for no default; Enter is then ignored.
  char default_;
  bool answer;
  char echoed;  // 0: nothing
  std::size_t keysLeft;
};

TEST_F(LineInputTest, AskYesNoWaitsForYOrN) {
  const std::string question = "Do you have a color monitor (Y/N)? ";  // 35 characters
  // Other keys, Esc included, are passed over. When the keys run out the answer is false with no
  // echo, even if the default is 'Y'.
  const std::vector<AskCase> cases = {
      {{'y'}, 0, true, 'Y', 0},
      {{'Y'}, 0, true, 'Y', 0},
      {{'n'}, 0, false, 'N', 0},
      {{'N', 'y'}, 0, false, 'N', 1},
      {{'x', 'q', ui::KeyEsc, ui::KeyF2, ' ', 'y'}, 0, true, 'Y', 0},
      {{ui::KeyEnter, 'n'}, 0, false, 'N', 0},  // Enter means nothing without a default
      {{ui::KeyEnter}, 'Y', true, 'Y', 0},
      {{ui::KeyEnter}, 'N', false, 'N', 0},
      {{'y'}, 'N', true, 'Y', 0},
      {{}, 0, false, 0, 0},
      {{'x'}, 'Y', false, 0, 0},
  };
  for (const AskCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.keys.size()) + " keys, default " +
                 (c.default_ ? std::string(1, c.default_) : "none"));
    const testutil::FreshCase fresh(*this);
    Keys(c.keys);
    EXPECT_EQ(ui::AskYesNo(question, 7, 17, 0x0F, c.default_), c.answer);
    // A default adds five characters, which moves the echo from column 17 + 35 = 52 to column 57.
    const std::string shown = question + (c.default_ ? std::string(" [") + c.default_ + "] " : "");
    EXPECT_EQ(Text(7, 17, shown.size()), shown);
    EXPECT_TRUE(screen_script::AllAttr(7, 17, shown.size(), 0x0F));
    const ui::Cell after = ui::testing::CellAt(17 + static_cast<int>(shown.size()), 7);
    EXPECT_EQ(after.ch, c.echoed ? c.echoed : ' ');
    EXPECT_EQ(after.attr, c.echoed ? 0x0F : 0x07);
    EXPECT_EQ(screen_script::KeysLeft(), c.keysLeft);
  }
}

}  // namespace
