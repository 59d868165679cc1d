// The seven worksheets as drawn into the screen model, against their figures.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/networks/network_table.h"
#include "core/networks/network_tags.h"
#include "core/networks/worksheet.h"
#include "screen_script.h"
#include "screens/layouts.h"
#include "screens/worksheet_screen.h"
#include "ui/colour_slots.h"
#include "ui/cp437.h"
#include "ui/entry_screen.h"
#include "ui/screen.h"
#include "ui/toolkit_testing.h"

namespace {

using namespace worksheets;
using screen_script::Utf8Row;

// The worksheets are the first rows of the network table.
constexpr int kWorksheetCount = 7;

// Counts characters by skipping UTF-8 continuation bytes, those of the form 10xxxxxx: "───" is
// nine bytes but counts 3. Each character of a figure fills one screen cell, so this is also the
// row's width in columns.
std::size_t Utf8Length(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// One schematic as text. Its first string belongs on screen row 6 and starts at column 32 + from;
// trailing blanks are left off, so a row is compared only as far as its last character.
struct Figure {
  NetworkKind kind;
  int from;  // column offset of the figure's first cell
  std::vector<std::string> rows;
};

// The offsets have to agree with kFieldTables, which puts the resistor values beside the blocks.
// In Pi the top block starts at index 7, so at column 32 - 2 + 7 = 37, and the 5 wide value field
// stands right above it at column 37, row 5.
const std::vector<Figure> kFigures = {
    {NetworkKind::Pi,
     -2,
     {"────┬──█████──┬────", "    │         │", "   ███       ███", "   ███       ███",
      "    │         │", "────┴─────────┴────"}},
    {NetworkKind::O,
     -2,
     {"────┬──█████──┬────", "    │         │", "   ███       ███", "   ███       ███",
      "    │         │", "────┴──█████──┴────"}},
    {NetworkKind::T,
     -2,
     {"───█████──┬──█████───", "          │", "         ███", "         ███", "          │",
      "──────────┴──────────"}},
    {NetworkKind::H,
     -2,
     {"───█████──┬──█████───", "          │", "         ███", "         ███", "          │",
      "───█████──┴──█████───"}},
    {NetworkKind::Min,
     0,
     {"─────█████──┬────", "            │", "           ███", "           ███", "            │",
      "────────────┴────"}},
    {NetworkKind::Vdiv,
     -1,
     {"V+ ───█████──┬── Vo", "             │", "            ███", "            ███",
      "             │", "              V-"}},
    {NetworkKind::Rdiv,
     -4,
     {"Vin ───████──┬── <-- Rs", "             │", "            ███", "            ███",
      "             │", "            Gnd"}},
};

// Drawing reads and writes globals (screen, entry screen, colours, texts, Sheet), so every test
// gets them set to the same values before it draws.
class WorksheetScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::testing::ResetScreen();
    ui::DisposeEntryScreen(WorksheetScreen);
    // The high digit is the background and the low one the foreground: 0x1E is colour 14 on colour
    // 1.
    ui::WorksheetAttr = 0x1E;
    ui::InputAttr = 0x7E;
    ui::ResultAttr = 0x2F;  // unlike the others, so a field's colour shows
    ToleranceText = "1%";
    ExactLegend = "* = exact value";
    Sheet = Worksheet{};
  }
  void Draw(NetworkKind kind) {
    // Disposed before each drawing too, because several tests draw one worksheet after another and
    // then count or walk the fields.
    ui::DisposeEntryScreen(WorksheetScreen);
    DrawWorksheet(kind, OriginCol, OriginRow);
  }
};

TEST_F(WorksheetScreens, SchematicsMatchTheirFigures) {
  for (const Figure& fig : kFigures) {
    SCOPED_TRACE(std::string(NetworkOf(fig.kind).title));
    Draw(fig.kind);
    for (std::size_t r = 0; r < fig.rows.size(); ++r) {
      const int row = 6 + static_cast<int>(r);
      const int from = 32 + fig.from;
      // The last column is inclusive, hence the - 1: Pi's top row has 19 characters and runs from
      // column 30 to 48.
      const int to = from + static_cast<int>(Utf8Length(fig.rows[r])) - 1;
      EXPECT_EQ(Utf8Row(row, from, to), fig.rows[r]) << "row " << row;
      // Blank cells within the figure must have the worksheet colour as well, not just the lines
      // and blocks.
      for (int col = from; col <= to; ++col) EXPECT_EQ(ui::testing::CellAt(col, row).attr, 0x1E);
    }
  }
}

// The frame's inside is 42 columns wide, 19 to 60. The title with its blanks takes 15 of them,
// which leaves 27: 13 to the left and 14 to the right, so it starts at column 32.
TEST_F(WorksheetScreens, FrameAndTitleCentredInWorksheetColour) {
  Draw(NetworkKind::Pi);
  EXPECT_EQ(Utf8Row(3, 18, 18), "┌");
  EXPECT_EQ(Utf8Row(3, 61, 61), "┐");
  EXPECT_EQ(Utf8Row(21, 18, 18), "└");
  EXPECT_EQ(Utf8Row(21, 61, 61), "┘");
  EXPECT_EQ(ui::testing::RowText(3, 32, 46), " Pi Attenuator ");
  for (int row = 4; row <= 20; ++row) {
    // Cells hold code page 437 bytes, so the side is compared as 0xB3 here, while Utf8Row gives
    // the corners as UTF-8.
    EXPECT_EQ(ui::testing::CellAt(18, row).ch, 0xB3);
    EXPECT_EQ(ui::testing::CellAt(61, row).ch, 0xB3);
    EXPECT_EQ(ui::testing::CellAt(18, row).attr, 0x1E);
  }
  // The interior is left current for the status line.
  const ui::Rect w = ui::CurrentWindow();
  // The window is in screen coordinates with both ends included, one cell inside the frame on each
  // side.
  EXPECT_EQ(w.x1, 19);
  EXPECT_EQ(w.y1, 4);
  EXPECT_EQ(w.x2, 60);
  EXPECT_EQ(w.y2, 20);
}

// Where one field is expected. With an empty prompt, promptCol and promptRow are not compared, so
// their zeros are fillers.
struct FieldRow {
  std::string prompt;
  int promptCol, promptRow, col, row, width;
  bool isProtected;
};

struct FieldTable {
  NetworkKind kind;
  std::vector<FieldRow> fields;
};

// Both stand on row 20, the last one inside the frame. "Tolerance: " is 11 characters from column
// 19, so its field starts at 30; the legend's 15 characters fill columns 45 to 59.
const FieldRow kTolerance{"Tolerance: ", 19, 20, 30, 20, 5, true};
const FieldRow kLegend{"", 0, 0, 45, 20, 15, true};

// The order counts: entry i is compared with field i of the drawn screen. O and H have further
// value fields on row 12, under the blocks of their bottom line. Min's loss is protected, unlike
// that of the other pads, since it is shown and not typed.
const std::vector<FieldTable> kFieldTables = {
    {NetworkKind::Pi,
     {{"<-- Ri", 28, 14, 38, 14, 4, false},
      {"Ro -->", 45, 15, 38, 15, 4, false},
      {"Loss (dB) ", 28, 16, 38, 16, 4, false},
      {"", 0, 0, 37, 5, 5, true},
      {"", 0, 0, 27, 9, 5, true},
      {"", 0, 0, 47, 9, 5, true},
      kTolerance,
      kLegend}},
    {NetworkKind::T,
     {{"<-- Ri", 28, 14, 38, 14, 4, false},
      {"Ro -->", 45, 15, 38, 15, 4, false},
      {"Loss (dB) ", 28, 16, 38, 16, 4, false},
      {"", 0, 0, 33, 5, 5, true},
      {"", 0, 0, 43, 5, 5, true},
      {"", 0, 0, 43, 9, 5, true},
      kTolerance,
      kLegend}},
    {NetworkKind::O,
     {{"<-- Ri", 28, 14, 38, 14, 4, false},
      {"Ro -->", 45, 15, 38, 15, 4, false},
      {"Loss (dB) ", 28, 16, 38, 16, 4, false},
      {"", 0, 0, 37, 5, 5, true},
      {"", 0, 0, 27, 9, 5, true},
      {"", 0, 0, 47, 9, 5, true},
      {"", 0, 0, 37, 12, 5, true},
      kTolerance,
      kLegend}},
    {NetworkKind::H,
     {{"<-- Ri", 28, 14, 38, 14, 4, false},
      {"Ro -->", 45, 15, 38, 15, 4, false},
      {"Loss (dB) ", 28, 16, 38, 16, 4, false},
      {"", 0, 0, 33, 5, 5, true},
      {"", 0, 0, 43, 5, 5, true},
      {"", 0, 0, 43, 9, 5, true},
      {"", 0, 0, 33, 12, 5, true},
      {"", 0, 0, 43, 12, 5, true},
      kTolerance,
      kLegend}},
    {NetworkKind::Min,
     {{"<-- Ri", 28, 15, 38, 15, 4, false},
      {"Ro -->", 45, 16, 38, 16, 4, false},
      {"Loss (dB):", 28, 12, 40, 12, 5, true},
      {"", 0, 0, 37, 5, 5, true},
      {"", 0, 0, 47, 9, 5, true},
      kTolerance,
      kLegend}},
    {NetworkKind::Vdiv,
     {{"V+ (V)", 31, 13, 38, 13, 7, false},
      {"V- (V)", 31, 14, 38, 14, 7, false},
      {"Vo (V)", 31, 15, 38, 15, 7, false},
      {"I (mA)", 31, 16, 38, 16, 7, false},
      {"", 0, 0, 37, 5, 8, true},
      {"", 0, 0, 47, 9, 8, true},
      kTolerance,
      kLegend}},
    {NetworkKind::Rdiv,
     {{"Loss (dB) ", 28, 14, 42, 14, 4, false},
      {"Rs (kOhms)", 28, 15, 39, 15, 7, false},
      {"", 0, 0, 34, 5, 8, true},
      {"", 0, 0, 44, 9, 8, true},
      kTolerance,
      kLegend}},
};

TEST_F(WorksheetScreens, FieldsInOrderAtTheirPlaces) {
  for (const FieldTable& table : kFieldTables) {
    SCOPED_TRACE(std::string(NetworkOf(table.kind).title));
    Draw(table.kind);
    // Asserted, not just expected: the loop below indexes the drawn fields by the table's size and
    // would run past the end of a shorter list.
    ASSERT_EQ(WorksheetScreen.fields.size(), table.fields.size());
    for (std::size_t i = 0; i < table.fields.size(); ++i) {
      SCOPED_TRACE("field " + std::to_string(i));
      const ui::EntryField& f = WorksheetScreen.fields[i];
      const FieldRow& want = table.fields[i];
      EXPECT_EQ(f.prompt, want.prompt);
      if (!want.prompt.empty()) {
        EXPECT_EQ(f.promptCol, want.promptCol);
        EXPECT_EQ(f.promptRow, want.promptRow);
      }
      EXPECT_EQ(f.col, want.col);
      EXPECT_EQ(f.row, want.row);
      EXPECT_EQ(f.width, want.width);
      EXPECT_EQ(f.isProtected, want.isProtected);
      // Protected fields take ResultAttr and typed ones InputAttr, as SetUp set them.
      EXPECT_EQ(f.fieldAttr, want.isProtected ? 0x2F : 0x7E);
    }
    EXPECT_TRUE(WorksheetScreen.wrap);
    EXPECT_EQ(NetworkKindOf(NetworkTag), table.kind);
  }
}

// The tag a drawn worksheet leaves for the settings file is the one the file's
// reader takes back to that worksheet, letter for letter.
TEST_F(WorksheetScreens, EachWorksheetLeavesTheTagThatReadsBackToIt) {
  const std::vector<std::pair<NetworkKind, std::string>> tags = {
      {NetworkKind::Pi, "Pi"},    {NetworkKind::T, "T"}, {NetworkKind::Min, "Min"},
      {NetworkKind::O, "O"},      {NetworkKind::H, "H"}, {NetworkKind::Rdiv, "Rdiv"},
      {NetworkKind::Vdiv, "Vdiv"}};
  for (const auto& [kind, tag] : tags) {
    SCOPED_TRACE(tag);
    // No worksheet has this tag, so a drawing that did not set NetworkTag would fail here instead
    // of passing on a value left from before.
    NetworkTag = "?";
    Draw(kind);
    EXPECT_EQ(NetworkTag, tag);
    EXPECT_EQ(NetworkKindOf(NetworkTag), kind);
  }
}

// Min, Rdiv and Vdiv edit their inputs right-justified with the cursor at the end; Pi, T, O and H
// do neither. In all seven the first character typed clears the field, and a full field does not
// advance by itself.
TEST_F(WorksheetScreens, InputSwitchesByWorksheet) {
  for (int i = 0; i < kWorksheetCount; ++i) {
    SCOPED_TRACE(i);
    // Relies on the worksheets having the values 0 to 6 in NetworkKind; a kind put among them
    // would shift what the loop draws.
    const auto kind = static_cast<NetworkKind>(i);
    Draw(kind);
    const bool justified =
        kind == NetworkKind::Min || kind == NetworkKind::Rdiv || kind == NetworkKind::Vdiv;
    for (const ui::EntryField& f : WorksheetScreen.fields) {
      if (f.isProtected) {
        EXPECT_FALSE(f.rightJustify);
        EXPECT_FALSE(f.clearFirstChar);
        continue;
      }
      EXPECT_TRUE(f.clearFirstChar);
      EXPECT_FALSE(f.autoAdvance);
      EXPECT_EQ(f.rightJustify, justified);
      EXPECT_EQ(f.cursorToEnd, justified);
    }
  }
}

TEST_F(WorksheetScreens, DrawnTwiceGivesTheSameScreen) {
  for (int i = 0; i < kWorksheetCount; ++i) {
    SCOPED_TRACE(i);
    const auto kind = static_cast<NetworkKind>(i);
    Draw(kind);
    ui::DrawEntryScreen(WorksheetScreen);
    // A copy, because the drawings that follow overwrite ui::Screen.
    const ui::ScreenModel first = ui::Screen;
    // Another worksheet in between must leave nothing behind.
    Draw(static_cast<NetworkKind>((i + 3) % kWorksheetCount));
    ui::DrawEntryScreen(WorksheetScreen);
    Draw(kind);
    ui::DrawEntryScreen(WorksheetScreen);
    // Compares characters only, not colours. The cells lie row by row from index 0 while rows and
    // columns count from 1, so row 2, column 1 is cell ScreenCols.
    for (int row = 1; row <= ui::ScreenRows; ++row)
      EXPECT_EQ(
          ui::testing::RowText(row),
          [&] {
            std::string s;
            for (int col = 1; col <= ui::ScreenCols; ++col)
              s.push_back(static_cast<char>(first.cells[(row - 1) * ui::ScreenCols + col - 1].ch));
            return s;
          }())
          << "row " << row;
  }
}

// The line is 42 columns wide. 34 characters leave 8 blanks, 4 on each side. 43 are one too many,
// so the blanks next to the asterisks go, which makes 41 and leaves one blank at the right.
TEST_F(WorksheetScreens, StatusLineCentresAndFitsLongMessages) {
  Draw(NetworkKind::Pi);
  ShowStatus("*** Loss Range is 0.1 to 50 dB ***");  // 34 characters
  EXPECT_EQ(ui::testing::RowText(18, 19, 60), "    *** Loss Range is 0.1 to 50 dB ***    ");
  ShowStatus("*** maximum allowed value of R1 is 1000 ***");  // 43 characters
  EXPECT_EQ(ui::testing::RowText(18, 19, 60), "***maximum allowed value of R1 is 1000*** ");
  // The long message must not run over the frame on either side of row 18.
  EXPECT_EQ(ui::testing::CellAt(18, 18).ch, 0xB3);
  EXPECT_EQ(ui::testing::CellAt(61, 18).ch, 0xB3);
  // An empty message blanks the full width, so nothing of the longer one before it remains.
  ShowStatus("");
  EXPECT_EQ(ui::testing::RowText(18, 19, 60), std::string(42, ' '));
}

}  // namespace
