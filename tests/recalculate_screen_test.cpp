// Recalculate on the worksheets as drawn in the screen model: where the result
// texts land, what a failure leaves, and the status line with its tones.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/base/text.h"
#include "core/networks/worksheet.h"
#include "screen_script.h"
#include "screens/colour_schemes.h"
#include "screens/main_screen.h"
#include "screens/worksheet_screen.h"
#include "ui/colour_slots.h"
#include "ui/entry_screen.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/toolkit_testing.h"
#include "velmor_screen.h"

namespace {

using screen_script::Text;
using worksheets::NetworkKind;
using worksheets::Sheet;
using worksheets::Worksheet;

constexpr ui::Attr kWorksheetAttr = 0x1E;
constexpr ui::Attr kResultAttr = 0x2F;  // unlike every other slot, so a result shows
// The line covers columns 19 to 60; the frame stands at 18 and 61.
constexpr int kStatusRow = 18, kStatusCol = 19, kStatusWidth = 42;
const screen_script::ToneHeard kStatusTone{330, 200};

// Looked up by IndexOf(kind), so the order must follow that index. Otherwise Start would name
// another network in the settings and its check of ShownNetwork would fail.
const char* const kNetworkTags[] = {"Pi", "T", "Min", "O", "H", "Rdiv", "Vdiv"};

// col comes first here, while Text and AllAttr take the row first. The length of text is the width
// checked, one char per cell, padding blanks included.
struct Placed {
  int col, row;
  std::string text;  // exactly these cells
};

using Setup = std::function<void(Worksheet&)>;

class RecalculateScreen : public ::testing::Test {
 protected:
  // The program as it starts with a worksheet and a tolerance from its file.
  static bool Start(NetworkKind kind, const std::string& tolerance) {
    // True only if the settings were accepted and the wanted network is showing. Results for the
    // start values are then already on the screen, which the failure test relies on.
    return velmor_screen::StartWithSettings(
               velmor_screen::SettingsText({kWorksheetAttr, 0x7E, 0x70, kResultAttr}, "Yel",
                                           tolerance, kNetworkTags[worksheets::IndexOf(kind)])) &&
           worksheets::ShownNetwork == kind;
  }
  // What the command loop does on Enter: recalculate, then draw the fields.
  void Enter() {
    // Drawing first would show the results of the previous inputs.
    worksheets::Recalculate();
    ui::DrawEntryScreen(worksheets::WorksheetScreen);
  }
  static std::string StatusLine() { return Text(kStatusRow, kStatusCol, kStatusWidth); }
  // Counts since the last Start, which has to leave the list of tones empty: the tests that go
  // through several networks expect each count to begin at zero.
  static int StatusTones() {
    int n = 0;
    for (const screen_script::ToneHeard& t : screen_script::tones) n += t == kStatusTone;
    return n;
  }
};

// Compares characters and colour, so a blank passes only if its cell has the attribute too.
void ExpectPlaced(const std::vector<Placed>& texts, ui::Attr attr) {
  for (const Placed& p : texts) {
    SCOPED_TRACE("at " + std::to_string(p.col) + "," + std::to_string(p.row));
    EXPECT_EQ(Text(p.row, p.col, static_cast<int>(p.text.size())), p.text);
    EXPECT_TRUE(screen_script::AllAttr(p.row, p.col, static_cast<int>(p.text.size()), attr));
  }
}

struct PlacementCase {
  const char* name;
  NetworkKind kind;
  const char* tolerance;
  Setup setup;
  std::vector<Placed> results;  // in the result colour
  std::vector<Placed> around;   // cells next to them, in the worksheet colour
};

// Five-wide resistor fields are set towards their resistor: right-aligned when left of or above
// it, as in " 71.5", left-aligned when right of it, as in "95.3 ". The dividers' fields are eight
// wide. The Pi at 10 dB works out to 71.15 and 96.2 ohms, for which 1% gives 71.5 and 95.3.
TEST_F(RecalculateScreen, ResultTextsStandBesideTheirResistors) {
  // Expected beside the tolerance at 1%; at Exact the same 15 cells must be blank, as no value is
  // marked there.
  const std::string legend = "* = exact value";
  const std::vector<PlacementCase> cases = {
      {"Pi 3 dB exact",
       worksheets::NetworkKind::Pi,
       "Exact",
       [](Worksheet&) {},
       {{37, 5, "17.61"},
        {27, 9, "292.4"},
        {47, 9, "292.4"},
        {30, 20, "Exact"},
        {45, 20, std::string(15, ' ')}},
       {}},
      {"Pi 10 dB at 1%",
       worksheets::NetworkKind::Pi,
       "1%",
       [](Worksheet& w) { w.LossDb = 10; },
       {{37, 5, " 71.5"}, {27, 9, " 95.3"}, {47, 9, "95.3 "}, {30, 20, "1%   "}, {45, 20, legend}},
       {}},
      {"T 75/50/10 at 5%",
       worksheets::NetworkKind::T,
       "5%",
       [](Worksheet& w) {
         // Ro keeps its start value of 50. The shunt comes to 2 * sqrt(75 * 50) * 3.162 / 9 =
         // 43.03 ohms and the arms to 48.6 and 18.1, so 5% gives 43, 47 and 18.
         w.Ri = 75;
         w.LossDb = 10;
       },
       {{33, 5, "   47"}, {43, 5, "   18"}, {43, 9, "43   "}, {30, 20, "5%   "}},
       {}},
      {"O 3 dB at 2%",
       worksheets::NetworkKind::O,
       "2%",
       [](Worksheet&) {},
       {{37, 5, "  9.1"}, {27, 9, "  300"}, {47, 9, "300  "}, {37, 12, "  9.1"}, {30, 20, "2%   "}},
       {}},
      {"H 3 dB at 10%",
       worksheets::NetworkKind::H,
       "10%",
       [](Worksheet&) {},
       {{33, 5, "  3.9"},
        {43, 5, "  3.9"},
        {43, 9, "150  "},
        {33, 12, "  3.9"},
        {43, 12, "  3.9"},
        {30, 20, "10%  "}},
       {}},
      {"Min 75/50 at 1%",
       worksheets::NetworkKind::Min,
       "1%",
       [](Worksheet&) {},
       {{40, 12, "5.72 "}, {37, 5, " 43.2"}, {47, 9, "86.6 "}},
       {{28, 12, "Loss (dB):"}}},
      {"Rdiv start values at 0.5%",
       worksheets::NetworkKind::Rdiv,
       "0.5%",
       [](Worksheet&) {},
       {{34, 5, "1.40k   "}, {44, 9, "3.40k   "}, {30, 20, "0.5% "}},
       {}},
      {"Vdiv start values exact",
       worksheets::NetworkKind::Vdiv,
       "Exact",
       [](Worksheet&) {},
       {{37, 5, "1000.   "}, {47, 9, "500.0   "}},
       {}},
      // Longer than five: a field left of its resistor grows to the left and
      // stops short of the schematic; one right of its resistor grows right.
      {"Pi 1000/1/36.1 exact",
       worksheets::NetworkKind::Pi,
       "Exact",
       [](Worksheet& w) {
         w.Ri = 1000;
         w.Ro = 1;
         // Just above the least loss possible from 1000 to 1 ohm, about 36.02 dB, which drives one
         // resistor to an extreme: here the left shunt, 106.9K. Its six characters start at column
         // 26 instead of 27 and still end at 31, with 32 blank before the schematic.
         w.LossDb = 36.1;
       },
       {{26, 9, "106.9K"}, {37, 5, "1.01K"}, {47, 9, "1.00 "}},
       {{25, 9, " "}, {32, 9, " \xDB\xDB\xDB"}}},
      {"T 1000/1000/0.1 exact",
       worksheets::NetworkKind::T,
       "Exact",
       [](Worksheet& w) {
         w.Ri = 1000;
         w.Ro = 1000;
         // A small loss makes the shunt large: 86.86K takes columns 43 to 48, one more than the
         // usual five, and 49 must stay blank.
         w.LossDb = 0.1;
       },
       {{33, 5, " 5.76"}, {43, 5, " 5.76"}, {43, 9, "86.86K"}},
       {{39, 9, "\xDB\xDB\xDB "}, {49, 9, " "}}},
      // A marked value below 1 ohm above the right arm: it grows left, into
      // the gap between the two fields.
      {"T 1000/1/36.1 at 1%",
       worksheets::NetworkKind::T,
       "1%",
       [](Worksheet& w) {
         w.Ri = 1000;
         w.Ro = 1;
         // The same inputs leave the T's right arm at 9.35 milliohms. Text and mark are six
         // characters, columns 42 to 47, so they use one of the five blank columns between the
         // fields and 38 to 41 stay blank.
         w.LossDb = 36.1;
       },
       {{33, 5, "1.00k"}, {42, 5, "9.35m*"}, {43, 9, "0.99*"}},
       {{38, 5, "    "}, {48, 5, " "}}},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Start(c.kind, c.tolerance));
    c.setup(Sheet);
    Enter();
    ExpectPlaced(c.results, kResultAttr);
    ExpectPlaced(c.around, kWorksheetAttr);
    EXPECT_EQ(StatusLine(), std::string(kStatusWidth, ' '));
    EXPECT_EQ(StatusTones(), 0);
  }
}

struct LeftoverCase {
  NetworkKind kind;
  Setup longer;
  std::vector<Placed> longText;
  std::vector<Placed> afterShorter;  // the start values again
};

TEST_F(RecalculateScreen, ShorterTextClearsWhatALongerOneLeft) {
  const std::vector<LeftoverCase> cases = {
      {worksheets::NetworkKind::Pi,
       [](Worksheet& w) {
         w.Ri = 1000;
         w.Ro = 1;
         w.LossDb = 36.1;
       },
       {{26, 9, "106.9K"}},
       {{26, 9, " 292.4"}}},
      {worksheets::NetworkKind::T,
       [](Worksheet& w) {
         w.Ri = 1000;
         w.Ro = 1000;
         w.LossDb = 0.1;
       },
       {{43, 9, "86.86K"}},
       {{43, 9, "141.9 "}}},
  };
  for (const LeftoverCase& c : cases) {
    SCOPED_TRACE(kNetworkTags[worksheets::IndexOf(c.kind)]);
    ASSERT_TRUE(Start(c.kind, "Exact"));
    c.longer(Sheet);
    Enter();
    for (const Placed& p : c.longText)
      EXPECT_EQ(Text(p.row, p.col, static_cast<int>(p.text.size())), p.text);
    // Only the inputs go back to their start values. A new Start could redraw the whole screen and
    // hide a digit left behind. The blank in " 292.4" stands where the 1 of 106.9K was.
    Sheet = Worksheet();
    Enter();
    for (const Placed& p : c.afterShorter)
      EXPECT_EQ(Text(p.row, p.col, static_cast<int>(p.text.size())), p.text);
  }
}

struct FailureCase {
  NetworkKind kind;
  Setup spoil;
  std::string statusLine;  // all 42 cells
  std::vector<Placed> blanked;
};

// A failure after a success leaves no earlier result anywhere; the next
// success clears the status line without a tone.
TEST_F(RecalculateScreen, FailureBlanksEverythingAndTheNextSuccessClearsTheStatusLine) {
  const std::vector<Placed> piFields = {{37, 5, "     "}, {27, 9, "     "}, {47, 9, "     "}};
  // Each row changes one input. H fails through the pair: 75 to 50 ohms needs at least 20 *
  // log10(sqrt(1.5) + sqrt(0.5)) = 5.72 dB, and the start loss is 3. For Min, Ri equal to Ro is
  // already refused. Messages are centred in the 42 cells with an odd blank on the right: 37
  // characters get 2 before and 3 after.
  const std::vector<FailureCase> cases = {
      {worksheets::NetworkKind::Pi, [](Worksheet& w) { w.LossDb = 60; },
       "    *** Loss Range is 0.1 to 50 dB ***    ", piFields},
      {worksheets::NetworkKind::T,
       [](Worksheet& w) { w.Ro = 1001; },
       "      *** Ro range is 1 to 1000 ***       ",
       {{33, 5, "     "}, {43, 5, "     "}, {43, 9, "     "}}},
      {worksheets::NetworkKind::O,
       [](Worksheet& w) { w.Ri = 0; },
       "      *** Ri range is 1 to 1000 ***       ",
       {{37, 5, "     "}, {27, 9, "     "}, {47, 9, "     "}, {37, 12, "     "}}},
      {worksheets::NetworkKind::H,
       [](Worksheet& w) { w.Ri = 75; },
       "  *** For Ri, Ro Loss = 5.72 dB min ***   ",
       {{33, 5, "     "},
        {43, 5, "     "},
        {43, 9, "     "},
        {33, 12, "     "},
        {43, 12, "     "}}},
      {worksheets::NetworkKind::Min,
       [](Worksheet& w) { w.PadRi = 50; },
       "    *** Ri must be greater than Ro ***    ",
       {{40, 12, "     "}, {37, 5, "     "}, {47, 9, "     "}}},
      {worksheets::NetworkKind::Rdiv,
       [](Worksheet& w) { w.LossDb = 0; },
       "   *** Loss Must Be At Least 0.1 dB ***   ",
       {{34, 5, "        "}, {44, 9, "        "}}},
      {worksheets::NetworkKind::Vdiv,
       [](Worksheet& w) { w.Vout = 20; },
       "    *** V+ Must Be Greater Than Vo ***    ",
       {{37, 5, "        "}, {47, 9, "        "}}},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(kNetworkTags[worksheets::IndexOf(c.kind)]);
    ASSERT_TRUE(Start(c.kind, "1%"));
    // Makes sure there is something to erase; on fields that were blank all along, the check after
    // the failure would prove nothing.
    for (const Placed& p : c.blanked)
      ASSERT_NE(Text(p.row, p.col, static_cast<int>(p.text.size())), p.text)
          << "the start values should give a result at " << p.col << "," << p.row;
    // Taken before the input is spoiled and put back below without a new Start, so the second
    // Enter meets the failed screen and its message.
    const Worksheet inputs = Sheet;
    c.spoil(Sheet);
    Enter();
    ExpectPlaced(c.blanked, kResultAttr);
    EXPECT_EQ(Sheet.PadLossText, "");
    EXPECT_EQ(StatusLine(), c.statusLine);
    EXPECT_EQ(StatusTones(), 1);

    Sheet = inputs;
    Enter();
    EXPECT_EQ(StatusLine(), std::string(kStatusWidth, ' '));
    EXPECT_EQ(StatusTones(), 1);
    for (const Placed& p : c.blanked)
      EXPECT_NE(Text(p.row, p.col, static_cast<int>(p.text.size())), p.text)
          << "no result again at " << p.col << "," << p.row;
  }
}

struct MessageCase {
  const char* name;
  NetworkKind kind;
  Setup setup;
  int tones;
  std::string statusLine;  // the last message, all 42 cells
};

// Separate checks each sound and write over the line, so two failures give two tones and the later
// message: Pi with loss 60 and Ri 5000 ends on the Ri text. Several bad inputs need not mean
// several tones: Min with both at 0, Rdiv with loss 0 and Rs 2000, and Vdiv with three zeros
// expect one.
TEST_F(RecalculateScreen, EveryFailingCheckSoundsAndTheLastMessageStays) {
  const std::vector<MessageCase> cases = {
      {"Pi loss and Ri", worksheets::NetworkKind::Pi,
       [](Worksheet& w) {
         w.LossDb = 60;
         w.Ri = 5000;
       },
       2, "      *** Ri range is 1 to 1000 ***       "},
      {"T loss and Ro", worksheets::NetworkKind::T,
       [](Worksheet& w) {
         w.LossDb = 0;
         w.Ro = 0;
       },
       2, "      *** Ro range is 1 to 1000 ***       "},
      // The attenuators do not check the minimum-loss pad's inputs.
      {"Pi with the pad's inputs out of range", worksheets::NetworkKind::Pi,
       [](Worksheet& w) {
         w.PadRi = 5000;
         w.PadRo = 0;
       },
       0, std::string(kStatusWidth, ' ')},
      {"Min Ri 0 and Ro 2000", worksheets::NetworkKind::Min,
       [](Worksheet& w) {
         w.PadRi = 0;
         w.PadRo = 2000;
       },
       2, "***maximum allowed value of R2 is 1000*** "},
      {"Min Ri 1500", worksheets::NetworkKind::Min, [](Worksheet& w) { w.PadRi = 1500; }, 1,
       "***maximum allowed value of R1 is 1000*** "},
      {"Min Ri 0 and Ro 0", worksheets::NetworkKind::Min,
       [](Worksheet& w) {
         w.PadRi = 0;
         w.PadRo = 0;
       },
       1, "    *** Ri must be greater than 0 ***     "},
      {"Rdiv loss and Rs", worksheets::NetworkKind::Rdiv,
       [](Worksheet& w) {
         w.LossDb = 0;
         w.Rs = 2000;
       },
       1, "   *** Loss Must Be At Least 0.1 dB ***   "},
      {"Vdiv all zero", worksheets::NetworkKind::Vdiv,
       [](Worksheet& w) {
         w.Vplus = 0;
         w.Vout = 0;
         w.Ibias = 0;
       },
       1, "    *** V+ Must Be Greater Than V- ***    "},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Start(c.kind, "1%"));
    // Taken after Start and before the failure, so a message that runs into a neighbouring row
    // shows as a difference.
    const std::string above = Text(kStatusRow - 1, 1, ui::ScreenCols);
    const std::string below = Text(kStatusRow + 1, 1, ui::ScreenCols);
    c.setup(Sheet);
    Enter();
    EXPECT_EQ(StatusTones(), c.tones);
    // The same count over everything heard, so an extra tone of another kind fails here too.
    EXPECT_EQ(screen_script::tones.size(), static_cast<std::size_t>(c.tones));
    EXPECT_EQ(StatusLine(), c.statusLine);
    EXPECT_TRUE(screen_script::AllAttr(kStatusRow, kStatusCol, kStatusWidth, kWorksheetAttr));
    // Nothing runs past the line: the frame and the rows around it stay.
    EXPECT_EQ(ui::testing::CellAt(18, kStatusRow).ch, 0xB3);
    EXPECT_EQ(ui::testing::CellAt(61, kStatusRow).ch, 0xB3);
    EXPECT_EQ(Text(kStatusRow - 1, 1, ui::ScreenCols), above);
    EXPECT_EQ(Text(kStatusRow + 1, 1, ui::ScreenCols), below);

    // The start values pass on each of these networks, so the message must go, and the frame must
    // survive the clearing as well as the writing.
    Sheet = Worksheet();
    Enter();
    EXPECT_EQ(StatusLine(), std::string(kStatusWidth, ' '));
    EXPECT_EQ(ui::testing::CellAt(61, kStatusRow).ch, 0xB3);
  }
}

// The whole way a person goes: type the loss, press Enter, read the results,
// with the cursor back on the loss field.
TEST_F(RecalculateScreen, TypedLossAndEnterThroughTheCommandLoop) {
  ASSERT_TRUE(Start(worksheets::NetworkKind::Pi, "1%"));
  // Keys and probe are only queued here; CommandLoop below takes them in this order, so the probe
  // looks after Enter has been handled. The typed 10 replaces the start loss of 3 and is shown as
  // 10.0.
  screen_script::Type("10");
  screen_script::Keys({ui::KeyEnter});
  screen_script::Probe([] {
    ExpectPlaced({{37, 5, " 71.5"}, {27, 9, " 95.3"}, {47, 9, "95.3 "}}, kResultAttr);
    EXPECT_EQ(Text(16, 38, 4), "10.0");
    EXPECT_EQ(ui::Screen.cursorRow, 16);
  });
  shell::CommandLoop();
  EXPECT_TRUE(velmor_screen::PlayedOut());
  EXPECT_DOUBLE_EQ(Sheet.LossDb, 10);
  EXPECT_EQ(StatusTones(), 0);
}

}  // namespace
