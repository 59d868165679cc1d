/*
 * Checks entry screens by running them on scripted keys and comparing the cells, attributes,
 * cursor, tones and bound variables. A test sets style, adds fields that write back to its local
 * variables, and calls Run, which queues the keys and returns the command that ended the run.
 * Running out of keys gives AbortCommand with the edit still on screen; F5, bound to Quit, stores
 * the field first. Probes queued between keys look at the screen in mid-run. Table-driven tests
 * make a FreshCase per row, and Restart allows a second run on the same fields.
 */
#include "ui/entry_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_script.h"
#include "tests/fresh_case.h"
#include "ui/keyboard.h"
#include "ui/toolkit_testing.h"

namespace {

using screen_script::Keys;
using screen_script::Text;
using screen_script::ToneHeard;
using screen_script::Type;

// The four values differ, so AllAttr can tell from a cell's attribute whether it was drawn as
// prompt, idle field, field being edited or control character.
constexpr ui::Attr PromptAttr = 0x17, FieldAttr = 0x1E, EditAttr = 0x70, CtrlAttr = 0x4F;
constexpr char Quit = '&';
const ToneHeard Refusal{700, 100};

std::string KeyNames(const std::vector<ui::Key>& keys) {
  std::string s;
  for (ui::Key k : keys) s += ui::IsCharKey(k) ? std::string(1, static_cast<char>(k)) : "<key>";
  return s;
}

std::vector<ui::Key> Typed(const std::string& text) {
  return std::vector<ui::Key>(text.begin(), text.end());
}

std::vector<ui::Key> operator+(std::vector<ui::Key> a, const std::vector<ui::Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class EntryScreenTest : public ::testing::Test {
 public:
  // Public, unlike SetUp and TearDown, so that a helper given the fixture, as FreshCase is, can
  // call it in mid-test.
  void Prepare() {
    screen_script::ResetToolkitTest();
    style = ui::FieldStyle{};
    style.promptAttr = PromptAttr;
    style.fieldAttr = FieldAttr;
    style.editAttr = EditAttr;
    style.ctrlAttr = CtrlAttr;
    ui::AddCommandKey(Quit, ui::KeyF5);
    ui::InitEntryScreen(screen);
  }
  void CleanUp() {
    style = ui::FieldStyle{};
    // Command keys are not tied to a screen object, so bindings such as F2 would otherwise still
    // be there for the next case.
    ui::ClearCommandKeys();
  }

 protected:
  void SetUp() override { Prepare(); }
  void TearDown() override { CleanUp(); }

  // A fresh session for the next run of the same screen.
  void Restart() {
    // The previous run may have ended by running out of input; that state must go before more keys
    // are queued. Fields, variables and command keys stay, so the next run starts from the values
    // the last one left.
    ui::testing::ResetInputAbort();
    screen_script::steps.clear();
    screen_script::tones.clear();
  }

  char Run(const std::vector<ui::Key>& keys, int start = 0) {
    Keys(keys);
    return ui::RunEntryScreen(screen, start);
  }

  ui::EntryScreen screen;
  ui::FieldStyle style;  // of the fields added next
};

// The worksheets' input fields: clear-first-char on, auto-advance off.
void WorksheetInputs(ui::FieldStyle& style) {
  style.clearFirstChar = true;
  // With auto-advance on, filling the last cell would leave the field, and cases that fill it,
  // such as "36.1", could not be checked in place.
  style.autoAdvance = false;
}

struct EditCase {
  std::vector<ui::Key> keys;
  std::string shown;  // the edited text before the field is left
  double stored;
};

// Picture "99.9" has fixed cells: two for whole digits, the point, one decimal. Typing overwrites
// cells and skips the point, and blanks do not count in the value: "0.1" puts 0 in the first cell,
// the point jumps to the decimal, and "0 .1" is stored as 0.1. After "12" the cursor is on the
// decimal, so Backspace passes the point, blanks the 2, and 7 gives "17. ".
TEST_F(EntryScreenTest, FixedPointEditing) {
  const std::vector<EditCase> cases = {
      {Typed("10"), "10. ", 10},
      {Typed("0.1"), "0 .1", 0.1},
      {Typed("5.8"), "5 .8", 5.8},
      {Typed("3"), "3 . ", 3},
      {Typed("50"), "50. ", 50},
      // Two whole digits take the cursor past the point; the point typed next is no error.
      {Typed("36.1"), "36.1", 36.1},
      {Typed("10.5"), "10.5", 10.5},
      {Typed(".5"), "  .5", 0.5},
      {Typed("1234"), "12.3", 12.3},  // the fourth digit finds no room
      // Backspace steps over the point and blanks what it lands on.
      {Typed("12") + std::vector<ui::Key>{ui::KeyBackspace} + Typed("7"), "17. ", 17},
      {Typed("12") + std::vector<ui::Key>{ui::KeyBackspace, ui::KeyBackspace}, "  . ", 0},
      {Typed("12") + std::vector<ui::Key>{ui::KeyLeft} + Typed("9"), "19. ", 19},
      {{ui::KeyRight, ui::KeyDelete}, "  .0", 0},
      {{ui::KeyEnd, ui::KeyBackspace}, " 3. ", 3},
      // "." in the integer part goes to the first decimal and leaves the whole part alone.
      {{ui::KeyHome, '4', '.', '5'}, "43.5", 43.5},
      {{ui::KeyRight, '.', '5'}, " 3.5", 3.5},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(KeyNames(c.keys));
    const testutil::FreshCase fresh(*this);
    WorksheetInputs(style);
    double loss = 3;
    // The last braces hold the lowest value, the highest value and the number of decimals. Bounds
    // of 0 and 0, as in some other tests, set no limit: 42 is stored under them.
    ui::AddNumberField(screen, style, {"Loss (dB) ", 16, 28, "99.9", 16, 38}, {0, 100, 1}, loss);

    // Ending the input leaves the edit as it stands and stores nothing.
    EXPECT_EQ(Run(c.keys), ui::AbortCommand);
    EXPECT_EQ(Text(16, 38, 4), c.shown);
    EXPECT_TRUE(screen_script::AllAttr(16, 38, 4, EditAttr));
    EXPECT_EQ(loss, 3);

    Restart();
    EXPECT_EQ(Run(c.keys + std::vector<ui::Key>{ui::KeyF5}), Quit);
    EXPECT_DOUBLE_EQ(loss, c.stored);
    // Storing also redraws the value in its normal form: typed "3 . " comes back as " 3.0".
    EXPECT_EQ(Text(16, 38, 4), ui::FormatNumberField("99.9", 1, false, c.stored));
    EXPECT_TRUE(screen_script::AllAttr(16, 38, 4, FieldAttr));
    // Restart emptied the list, so this counts the second run alone. "1234" is the one row that
    // shows "12.3", and its fourth digit is refused once.
    EXPECT_EQ(screen_script::tones.size(), c.shown == "12.3" ? 1u : 0u);
  }
}

// Picture "#######" has no fixed cells: characters are inserted at the cursor and deletions close
// the gap. From "125", two Lefts put the cursor on the 2, so Backspace removes the 1 and leaves
// "25"; Home, Right and a point give "1.25".
TEST_F(EntryScreenTest, FreePictureEditing) {
  const std::vector<EditCase> cases = {
      {Typed("-12"), "-12    ", -12},
      {Typed("3.3"), "3.3    ", 3.3},
      {Typed("0.0009"), "0.0009 ", 0.0009},
      {Typed("1234567"), "1234567", 1234567},
      {Typed("125") + std::vector<ui::Key>{ui::KeyLeft, ui::KeyLeft, ui::KeyBackspace}, "25     ",
       25},
      {Typed("125") + std::vector<ui::Key>{ui::KeyHome, ui::KeyDelete}, "25     ", 25},
      {Typed("125") + std::vector<ui::Key>{ui::KeyHome, ui::KeyRight, '.'}, "1.25   ", 1.25},
      {Typed("125") + std::vector<ui::Key>{ui::KeyHome, '-', ui::KeyEnd, '0'}, "-1250  ", -1250},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(KeyNames(c.keys));
    const testutil::FreshCase fresh(*this);
    WorksheetInputs(style);
    double volts = 15;
    ui::AddNumberField(screen, style, {"V+ (V)", 13, 31, "#######", 13, 38}, {-1e7, 1e7, 5}, volts);

    EXPECT_EQ(Run(c.keys), ui::AbortCommand);
    EXPECT_EQ(Text(13, 38, 7), c.shown);
    EXPECT_EQ(volts, 15);

    Restart();
    EXPECT_EQ(Run(c.keys + std::vector<ui::Key>{ui::KeyF5}), Quit);
    EXPECT_DOUBLE_EQ(volts, c.stored);
    EXPECT_TRUE(screen_script::tones.empty());
  }
}

struct RefusalCase {
  std::string picture;
  std::vector<ui::Key> keys;
  std::string shown;
  std::size_t refusals;
};

// A refused key sounds one tone and typing can go on: in "9999" the point of "1.5" is refused and
// the digits make "15". End cancels the pending clear, so "123" is appended to "50" until the
// field is full, giving "5012" and one refusal for the 3.
TEST_F(EntryScreenTest, RefusedCharactersChangeNothing) {
  const std::vector<RefusalCase> cases = {
      {"9999", Typed("a"), "50  ", 1},  // and the pending clear is still pending:
      {"9999", Typed("a7"), "7   ", 1},
      {"9999", Typed("-"), "50  ", 1},
      {"9999", Typed("1.5"), "15  ", 1},
      {"9999", Typed("12345"), "1234", 1},
      {"9999", Typed("123456"), "1234", 2},
      {"9999", std::vector<ui::Key>{ui::KeyEnd} + Typed("123"), "5012", 1},
      {"99.9", Typed("a"), "50.0", 1},
      {"99.9", Typed("1.2."), "1 .2", 1},  // no second point
      {"#######", Typed("1e"), "1      ", 1},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.picture + " " + KeyNames(c.keys));
    const testutil::FreshCase fresh(*this);
    WorksheetInputs(style);
    double ohms = 50;
    ui::AddNumberField(screen, style, {"", 0, 0, c.picture, 14, 38}, {0, 0, 1}, ohms);
    EXPECT_EQ(Run(c.keys), ui::AbortCommand);
    EXPECT_EQ(Text(14, 38, static_cast<int>(c.picture.size())), c.shown);
    EXPECT_EQ(screen_script::tones, std::vector<ToneHeard>(c.refusals, Refusal));
  }
}

TEST_F(EntryScreenTest, OutOfRangeTextStaysForCorrection) {
  WorksheetInputs(style);
  double ohms = 5;
  ui::AddNumberField(screen, style, {"", 0, 0, "#######", 14, 38}, {0, 100000, 0}, ohms);
  screen_script::Type("100001");
  // 100001 is one above the limit, so this F5 is refused and the run goes on to the probe. The
  // cursor is then at 38 + 6 = 44, after six characters.
  screen_script::Keys({ui::KeyF5});
  screen_script::Probe([&] {
    // Refused: still editing the same text, cursor where it was.
    EXPECT_EQ(Text(14, 38, 7), "100001 ");
    EXPECT_TRUE(screen_script::AllAttr(14, 38, 7, EditAttr));
    EXPECT_EQ(ui::Screen.cursorCol, 44);
    EXPECT_EQ(ui::Screen.cursorRow, 14);
    EXPECT_EQ(screen_script::tones, std::vector<ToneHeard>{Refusal});
    EXPECT_EQ(ohms, 5);
  });
  screen_script::Keys({ui::KeyBackspace, ui::KeyF5});
  EXPECT_EQ(ui::RunEntryScreen(screen, 0), Quit);
  EXPECT_EQ(ohms, 10000);
  EXPECT_EQ(screen_script::tones.size(), 1u);
}

TEST_F(EntryScreenTest, EveryWayOutOfABadFieldIsRefused) {
  const std::vector<ui::Key> leaving = {ui::KeyTab,      ui::KeyDown, ui::KeyEnter,
                                        ui::KeyShiftTab, ui::KeyUp,   ui::KeyF5};
  // One malformed text, one without digits and one out of range. Their characters are accepted
  // while typing, so the single tone comes from the leaving key.
  const std::vector<std::string> badTexts = {"1-2", "-", "500"};  // range 0 to 100
  for (ui::Key key : leaving) {
    for (const std::string& bad : badTexts) {
      SCOPED_TRACE(bad + " then key " + std::to_string(key));
      const testutil::FreshCase fresh(*this);
      WorksheetInputs(style);
      double a = 1, b = 2;
      // Wrapping gives Shift-Tab and Up a field to go to from the first one; without it, staying
      // on row 10 would not prove a refusal.
      ui::SetWrapMode(screen, true);
      ui::AddNumberField(screen, style, {"", 0, 0, "#######", 10, 38}, {0, 100, 0}, a);
      ui::AddNumberField(screen, style, {"", 0, 0, "#######", 11, 38}, {0, 100, 0}, b);
      EXPECT_EQ(Run(Typed(bad) + std::vector<ui::Key>{key}), ui::AbortCommand);
      EXPECT_EQ(screen_script::tones, std::vector<ToneHeard>{Refusal});
      EXPECT_EQ(ui::Screen.cursorRow, 10);
      EXPECT_TRUE(screen_script::AllAttr(10, 38, 7, EditAttr));
      EXPECT_TRUE(screen_script::AllAttr(11, 38, 7, FieldAttr));
      EXPECT_EQ(a, 1);
    }
  }
}

// Esc redraws the current field from its variable and ends the run: the typed 12 gives way to 60,
// in the colour of an idle field.
TEST_F(EntryScreenTest, EscRestoresTheFieldFromItsVariable) {
  WorksheetInputs(style);
  double ri = 50, ro = 60;
  ui::SetWrapMode(screen, true);
  ui::AddNumberField(screen, style, {"", 0, 0, "9999", 14, 38}, {0, 100000, 0}, ri);
  ui::AddNumberField(screen, style, {"", 0, 0, "9999", 15, 38}, {0, 100000, 0}, ro);
  // The first field is stored on the way out; Esc abandons only the second.
  EXPECT_EQ(Run(Typed("77") + std::vector<ui::Key>{ui::KeyTab} + Typed("12") +
                std::vector<ui::Key>{ui::KeyEsc}),
            ui::EscapeCommand);
  EXPECT_EQ(ri, 77);
  EXPECT_EQ(ro, 60);
  EXPECT_EQ(Text(15, 38, 4), "60  ");
  EXPECT_TRUE(screen_script::AllAttr(15, 38, 4, FieldAttr));
  EXPECT_TRUE(screen_script::tones.empty());
  EXPECT_FALSE(ui::Screen.cursorVisible);
}

struct ClearCase {
  bool clearFirst;
  std::vector<ui::Key> keys;
  double stored;
};

// The pending clear applies when a character is the first key. A cursor key or Delete cancels it,
// and digits are then inserted: in "50", Right then 7 gives 570, while Delete leaves "0" and 7
// makes it 70. Left cancels it even though the cursor cannot move.
TEST_F(EntryScreenTest, ClearFirstCharAndCursorKeys) {
  const std::vector<ClearCase> cases = {
      {true, Typed("7"), 7},
      {true, std::vector<ui::Key>{ui::KeyRight} + Typed("7"), 570},
      {true, std::vector<ui::Key>{ui::KeyEnd} + Typed("7"), 507},
      {true, std::vector<ui::Key>{ui::KeyHome} + Typed("7"), 750},
      {true, std::vector<ui::Key>{ui::KeyLeft} + Typed("7"), 750},
      {true, std::vector<ui::Key>{ui::KeyDelete} + Typed("7"), 70},
      {false, Typed("7"), 750},
      {false, Typed("77"), 7750},
  };
  for (const ClearCase& c : cases) {
    SCOPED_TRACE(std::string(c.clearFirst ? "clear " : "keep ") + KeyNames(c.keys));
    const testutil::FreshCase fresh(*this);
    style.clearFirstChar = c.clearFirst;
    style.autoAdvance = false;
    double ohms = 50;
    ui::AddNumberField(screen, style, {"", 0, 0, "9999", 14, 38}, {0, 100000, 0}, ohms);
    EXPECT_EQ(Run(c.keys + std::vector<ui::Key>{ui::KeyF5}), Quit);
    EXPECT_EQ(ohms, c.stored);
  }
}

TEST_F(EntryScreenTest, ClearFirstCharComesBackOnEveryArrival) {
  WorksheetInputs(style);
  double a = 50, b = 60;
  ui::SetWrapMode(screen, true);
  ui::AddNumberField(screen, style, {"", 0, 0, "9999", 14, 38}, {0, 0, 0}, a);
  ui::AddNumberField(screen, style, {"", 0, 0, "9999", 15, 38}, {0, 0, 0}, b);
  // The two Tabs store 1, visit the second field and wrap back to the first. There 2 replaces the
  // 1; without a renewed clear it would be inserted before it and give 21.
  EXPECT_EQ(Run(Typed("1") + std::vector<ui::Key>{ui::KeyTab, ui::KeyTab} + Typed("2") +
                std::vector<ui::Key>{ui::KeyF5}),
            Quit);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 60);
}

// The text stays against the right edge and grows leftwards. Typing at its end keeps the cursor in
// column 38 + 4 = 42. After Left the cursor stays on the 1 in column 41, so 2, 3 and 4 go in
// before that 1: "21", then "2341".
TEST_F(EntryScreenTest, RightJustifiedFieldEditsAtTheRightEdge) {
  WorksheetInputs(style);
  style.rightJustify = true;
  style.cursorToEnd = true;
  double ohms = 50;
  ui::AddNumberField(screen, style, {"", 0, 0, "9999", 15, 38}, {0, 100000, 0}, ohms);
  screen_script::Probe([] {
    EXPECT_EQ(Text(15, 38, 4), "  50");
    EXPECT_EQ(ui::Screen.cursorCol, 42);  // after the text: the cell after the field
    EXPECT_TRUE(ui::Screen.cursorVisible);
  });
  Type("1");
  screen_script::Probe([] {
    EXPECT_EQ(Text(15, 38, 4), "   1");
    EXPECT_EQ(ui::Screen.cursorCol, 42);
  });
  Keys({ui::KeyLeft});
  Type("2");
  screen_script::Probe([] { EXPECT_EQ(Text(15, 38, 4), "  21"); });
  Type("34");
  screen_script::Probe([] {
    EXPECT_EQ(Text(15, 38, 4), "2341");
    EXPECT_EQ(ui::Screen.cursorCol, 41);  // on the "1", where the next key acts
  });
  Keys({ui::KeyF5});
  EXPECT_EQ(ui::RunEntryScreen(screen, 0), Quit);
  EXPECT_EQ(ohms, 2341);
  EXPECT_EQ(Text(15, 38, 4), "2341");
}

TEST_F(EntryScreenTest, RightJustifiedValueIsShownAtTheRightEdge) {
  style.rightJustify = true;
  double volts = 5, kohms = 1;
  ui::AddNumberField(screen, style, {"Vo (V)", 15, 31, "#######", 15, 38}, {-1000, 1000, 5}, volts);
  // Changed between the two adds, so one drawing shows both alignments. A "#" picture shows 5 and
  // 1 without trailing zeros, although 5 and 3 decimals are allowed.
  style.rightJustify = false;
  ui::AddNumberField(screen, style, {"", 0, 0, "#######", 16, 38}, {0, 10000, 3}, kohms);
  ui::DrawEntryScreen(screen);
  EXPECT_EQ(Text(15, 31, 6), "Vo (V)");
  EXPECT_EQ(Text(15, 38, 7), "      5");
  EXPECT_EQ(Text(16, 38, 7), "1      ");
}

struct MoveCase {
  bool wrap;
  std::vector<ui::Key> keys;
  int row;  // of the field the cursor ends in
};

// Rows 10 and 12 can be edited and row 11 is protected, so one move goes straight from 10 to 12.
// Without wrapping, a move past either end stays put and sounds no tone: Tab, Tab, Up stops at 12
// and then returns to 10.
TEST_F(EntryScreenTest, MovementWrapsOrStopsAndSkipsProtectedFields) {
  const std::vector<MoveCase> cases = {
      {true, {ui::KeyTab}, 12},
      {true, {ui::KeyDown}, 12},
      {true, {ui::KeyEnter}, 12},  // Enter unbound: next field
      {true, {ui::KeyTab, ui::KeyTab}, 10},
      {true, {ui::KeyShiftTab}, 12},
      {true, {ui::KeyUp}, 12},
      {true, {ui::KeyTab, ui::KeyUp}, 10},
      {false, {ui::KeyShiftTab}, 10},
      {false, {ui::KeyTab, ui::KeyTab}, 12},
      {false, {ui::KeyTab, ui::KeyTab, ui::KeyUp}, 10},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(std::string(c.wrap ? "wrap " : "no wrap ") + std::to_string(c.keys.size()));
    const testutil::FreshCase fresh(*this);
    WorksheetInputs(style);
    double a = 1, shown = 2, b = 3;
    ui::SetWrapMode(screen, c.wrap);
    ui::AddNumberField(screen, style, {"", 0, 0, "9999", 10, 38}, {0, 0, 0}, a);
    style.isProtected = true;
    ui::AddNumberField(screen, style, {"", 0, 0, "9999", 11, 38}, {0, 0, 0}, shown);
    style.isProtected = false;
    ui::AddNumberField(screen, style, {"", 0, 0, "9999", 12, 38}, {0, 0, 0}, b);
    EXPECT_EQ(Run(c.keys), ui::AbortCommand);
    EXPECT_EQ(ui::Screen.cursorRow, c.row);
    EXPECT_TRUE(screen_script::AllAttr(c.row, 38, 4, EditAttr));
    EXPECT_TRUE(screen_script::AllAttr(11, 38, 4, FieldAttr));
    EXPECT_TRUE(screen_script::tones.empty());
  }
}

struct StartCase {
  std::vector<bool> protectedFields;
  int start;
  int expectedField;
};

// Indexes count from 0. A protected start passes to the next editable field, going round from the
// last to the first, as start 3 does to reach 0. Starts outside the list, here 7 and -1, act like
// 0, so -1 with field 0 protected ends on 1.
TEST_F(EntryScreenTest, StartFieldOrTheNextEditableOne) {
  const std::vector<StartCase> cases = {
      {{false, true, false, true}, 0, 0}, {{false, true, false, true}, 1, 2},
      {{false, true, false, true}, 2, 2}, {{false, true, false, true}, 3, 0},
      {{true, true, false}, 0, 2},        {{false, false, true, true}, 2, 0},
      {{false, false, false}, 7, 0},      {{true, false, false}, -1, 1},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE("start " + std::to_string(c.start));
    const testutil::FreshCase fresh(*this);
    // Sized in full before the fields are added, because each field refers to an element and
    // growing the vector could move them.
    std::vector<double> values(c.protectedFields.size(), 0);
    for (std::size_t i = 0; i < values.size(); ++i) {
      style.isProtected = c.protectedFields[i];
      ui::AddNumberField(screen, style, {"", 0, 0, "9999", 5 + static_cast<int>(i), 38}, {0, 0, 0},
                         values[i]);
    }
    EXPECT_EQ(Run({}, c.start), ui::AbortCommand);
    EXPECT_EQ(ui::Screen.cursorRow, 5 + c.expectedField);
  }
}

// A bound key stores the field and ends the run with its command. This takes Enter away from its
// usual move to the next field, and a later binding for the same key wins, so F2 returns '$'.
TEST_F(EntryScreenTest, CommandKeysStoreTheFieldAndReturnTheirCommand) {
  ui::AddCommandKey('+', ui::KeyEnter);
  ui::AddCommandKey('#', ui::KeyF2);
  ui::AddCommandKey('$', ui::KeyF2);  // replaces '#'
  WorksheetInputs(style);
  double a = 1, b = 2;
  ui::SetWrapMode(screen, true);
  ui::AddNumberField(screen, style, {"", 0, 0, "9999", 10, 38}, {0, 0, 0}, a);
  ui::AddNumberField(screen, style, {"", 0, 0, "9999", 11, 38}, {0, 0, 0}, b);
  EXPECT_EQ(Run(Typed("42") + std::vector<ui::Key>{ui::KeyEnter}), '+');
  EXPECT_EQ(a, 42);
  Restart();
  EXPECT_EQ(Run(Typed("43") + std::vector<ui::Key>{ui::KeyF2}), '$');
  EXPECT_EQ(a, 43);
  Restart();
  EXPECT_EQ(Run({ui::KeyF2}, 1), '$');
  EXPECT_FALSE(ui::Screen.cursorVisible);
}

// The field shows 3.04 as " 3.0". Reading that text back would turn the value into 3.0, so leaving
// without an edit must not store; cursor moves do not count as an edit.
TEST_F(EntryScreenTest, UnchangedFieldIsNotParsedAgain) {
  WorksheetInputs(style);
  double loss = 3.04, other = 1;
  ui::SetWrapMode(screen, true);
  ui::AddNumberField(screen, style, {"", 0, 0, "99.9", 10, 38}, {0, 100, 1}, loss);
  ui::AddNumberField(screen, style, {"", 0, 0, "9999", 11, 38}, {0, 0, 0}, other);
  EXPECT_EQ(Run({ui::KeyTab, ui::KeyTab, ui::KeyRight, ui::KeyLeft, ui::KeyF5}), Quit);
  EXPECT_EQ(loss, 3.04);
  EXPECT_EQ(Text(10, 38, 4), " 3.0");
}

// The third digit fills the last cell of "99.9" and moves on to row 11, storing 12.3. Left at the
// start of that field goes back to row 10, with the second value untouched.
TEST_F(EntryScreenTest, AutoAdvancePastEitherEnd) {
  double a = 1, b = 2;
  style.clearFirstChar = true;  // auto-advance is on from the start
  ui::AddNumberField(screen, style, {"", 0, 0, "99.9", 10, 38}, {0, 100, 1}, a);
  ui::AddNumberField(screen, style, {"", 0, 0, "99.9", 11, 38}, {0, 100, 1}, b);
  Type("123");
  screen_script::Probe([] {
    EXPECT_EQ(ui::Screen.cursorRow, 11);
    EXPECT_EQ(Text(10, 38, 4), "12.3");
  });
  Keys({ui::KeyLeft});
  screen_script::Probe([] { EXPECT_EQ(ui::Screen.cursorRow, 10); });
  Keys({ui::KeyF5});
  EXPECT_EQ(ui::RunEntryScreen(screen, 0), Quit);
  EXPECT_EQ(a, 12.3);
  EXPECT_EQ(b, 2);
}

TEST_F(EntryScreenTest, AutoAdvanceOutOfAFullBadFieldIsRefused) {
  double a = 1, b = 2;
  style.clearFirstChar = true;
  ui::AddNumberField(screen, style, {"", 0, 0, "9999", 10, 38}, {0, 100, 0}, a);
  ui::AddNumberField(screen, style, {"", 0, 0, "9999", 11, 38}, {0, 100, 0}, b);
  // The fourth digit is accepted and fills the field, which triggers the advance; 5000 is above
  // 100, so the cursor stays and the one tone comes from that move.
  EXPECT_EQ(Run(Typed("5000")), ui::AbortCommand);
  EXPECT_EQ(ui::Screen.cursorRow, 10);
  EXPECT_EQ(screen_script::tones, std::vector<ToneHeard>{Refusal});
  EXPECT_EQ(a, 1);
}

TEST_F(EntryScreenTest, ScreenWithoutEditableFieldsAnswersOnlyCommands) {
  std::string text = "abc";
  ui::AddTextField(screen, style, {"", 0, 0, "", 5, 10}, 5, text);
  EXPECT_EQ(Run({'x', ui::KeyTab, ui::KeyF5}), Quit);
  Restart();
  EXPECT_EQ(Run({ui::KeyEsc}), ui::EscapeCommand);
  EXPECT_FALSE(ui::Screen.cursorVisible);
}

TEST_F(EntryScreenTest, PromptsAndFieldsInTheirColours) {
  screen_script::FillPattern();
  // CellAt takes the column first, so this is row 5, column 10, where the empty prompt of the text
  // field below is placed. The pattern makes a blank written there show up.
  const ui::Cell untouched = ui::testing::CellAt(10, 5);
  double ri = 50, shown = 7;
  // Split in two because a hex escape takes in as many hex digits as follow, and the b would
  // become part of it.
  std::string result =
      "a\x01"
      "b";
  ui::AddNumberField(screen, style, {"<-- Ri", 14, 28, "9999", 14, 38}, {0, 100000, 0}, ri);
  style.isProtected = true;
  style.fieldAttr = 0x3B;
  ui::AddNumberField(screen, style, {"", 14, 50, "9999", 14, 60}, {0, 0, 0}, shown);
  ui::AddTextField(screen, style, {"", 5, 10, "", 5, 20}, 5, result);
  style = ui::FieldStyle{};
  screen_script::Probe([&] {
    EXPECT_EQ(Text(14, 28, 6), "<-- Ri");
    EXPECT_TRUE(screen_script::AllAttr(14, 28, 6, PromptAttr));
    EXPECT_EQ(Text(14, 38, 4), "50  ");
    EXPECT_TRUE(screen_script::AllAttr(14, 38, 4, EditAttr));
    EXPECT_TRUE(ui::Screen.cursorVisible);
    EXPECT_EQ(ui::Screen.cursorCol, 38);
    EXPECT_EQ(ui::Screen.cursorRow, 14);
    EXPECT_EQ(Text(14, 60, 4), "7   ");
    EXPECT_TRUE(screen_script::AllAttr(14, 60, 4, 0x3B));
    EXPECT_EQ(ui::testing::CellAt(10, 5), untouched);  // an empty prompt draws nothing
    EXPECT_EQ(Text(5, 20, 5),
              "a\x01"
              "b  ");
    // The control character in the second cell has CtrlAttr; the two blanks that pad the three
    // characters to five cells keep the field's colour.
    EXPECT_EQ(screen_script::Attrs(5, 20, 5),
              (std::vector<ui::Attr>{0x3B, CtrlAttr, 0x3B, 0x3B, 0x3B}));
  });
  EXPECT_EQ(ui::RunEntryScreen(screen, 0), ui::AbortCommand);
  EXPECT_FALSE(ui::Screen.cursorVisible);
}

TEST_F(EntryScreenTest, FieldsKeepTheSettingsOfTheirAdding) {
  double a = 0, b = 0;
  std::string t;
  style.rightJustify = true;
  style.cursorToEnd = true;
  ui::AddNumberField(screen, style, {"", 0, 0, "9999", 1, 1}, {0, 0, 0}, a);
  style = ui::FieldStyle{};
  ui::AddNumberField(screen, style, {"", 0, 0, "9999", 2, 1}, {0, 0, 0}, b);
  ui::AddTextField(screen, style, {"", 0, 0, "", 3, 1}, 5, t);
  const ui::EntryField& first = screen.fields[0];
  const ui::EntryField& fresh = screen.fields[1];
  EXPECT_TRUE(first.rightJustify && first.cursorToEnd);
  EXPECT_TRUE(fresh.autoAdvance);
  EXPECT_FALSE(fresh.rightJustify || fresh.cursorToEnd || fresh.clearFirstChar ||
               fresh.isProtected || fresh.growLeft);
  EXPECT_EQ(fresh.fieldAttr, 0x07);
  EXPECT_EQ(fresh.width, 4);
  EXPECT_TRUE(screen.fields[2].isProtected);  // texts are display-only
}

struct GrowCase {
  bool growLeft;
  int longFrom;  // where "abcdefgh" starts
  int leftoverFrom, leftoverTo;
};

// The field covers columns 30 to 34, but longer text is drawn in full: eight characters take 30 to
// 37 when growing right and 27 to 34 when growing left. Drawing the shorter "ab" must then blank
// the three cells outside in the prompt colour, or part of the old text would remain.
TEST_F(EntryScreenTest, LongTextGrowsAndLeftoversAreCleared) {
  const std::vector<GrowCase> cases = {{false, 30, 35, 37}, {true, 27, 27, 29}};
  for (const GrowCase& c : cases) {
    SCOPED_TRACE(c.growLeft ? "grow left" : "grow right");
    const testutil::FreshCase fresh(*this);
    screen_script::FillPattern();
    const std::string before = Text(5, 1, 80);
    std::string text = "abcdefgh";
    style.isProtected = true;
    style.fieldAttr = 0x3B;
    style.growLeft = c.growLeft;
    ui::AddTextField(screen, style, {"", 0, 0, "", 5, 30}, 5, text);

    ui::DrawEntryScreen(screen);
    EXPECT_EQ(Text(5, c.longFrom, 8), "abcdefgh");
    EXPECT_TRUE(screen_script::AllAttr(5, c.longFrom, 8, 0x3B));
    EXPECT_EQ(Text(5, 1, c.longFrom - 1), before.substr(0, c.longFrom - 1));
    EXPECT_EQ(Text(5, c.longFrom + 8, 80 - c.longFrom - 7), before.substr(c.longFrom + 7));

    text = "ab";
    ui::DrawEntryScreen(screen);
    EXPECT_EQ(Text(5, 30, 5), "ab   ");
    EXPECT_TRUE(screen_script::AllAttr(5, 30, 5, 0x3B));
    const int leftover = c.leftoverTo - c.leftoverFrom + 1;
    EXPECT_EQ(Text(5, c.leftoverFrom, leftover), std::string(leftover, ' '));
    EXPECT_TRUE(screen_script::AllAttr(5, c.leftoverFrom, leftover, PromptAttr));
    EXPECT_EQ(Text(5, 1, 26), before.substr(0, 26));
    EXPECT_EQ(Text(5, 38, 43), before.substr(37));

    // Shorter still: nothing outside the field is touched again.
    screen_script::FillPattern();
    // A new pattern covers the cells blanked before, so clearing them a second time would show up
    // as a difference.
    const std::string refilled = Text(5, 1, 80);
    text = "";
    ui::DrawEntryScreen(screen);
    EXPECT_EQ(Text(5, 30, 5), "     ");
    EXPECT_EQ(Text(5, 1, 29), refilled.substr(0, 29));
    EXPECT_EQ(Text(5, 35, 46), refilled.substr(34));
  }
}

}  // namespace
