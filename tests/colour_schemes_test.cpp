/*
 * Pins the colour scheme table and the short text tags by which a scheme, a tolerance and a
 * network are looked up. Expected rows are written out by hand, so a changed value or a changed
 * order in the tables shows here. One test carries a scheme found by its tag into a settings
 * record and on to the file's text; the last goes the other way, from file text to the three
 * lookups. The lookups fail differently: an unknown scheme tag gives a null pointer, while an
 * unknown tolerance or network gives index 0, the same answer as "Exact" or "Pi".
 */
#include "screens/colour_schemes.h"

#include <sstream>
#include <string>
#include <vector>

#include "core/networks/network_tags.h"
#include "core/networks/tolerances.h"
#include "core/settings/settings_file.h"
#include "gtest/gtest.h"

namespace {

using shell::ColourScheme;
using shell::FindSchemeByTag;

TEST(ColourSchemes, RowsInColorsMenuOrder) {
  struct Row {
    const char* menuName;
    const char* tag;
    ui::Attr worksheet, screen, input, result;
    ui::MenuAttrs menu;
  };
  // In a text-mode attribute byte the high digit is the background and the low one the foreground:
  // 0x1E is yellow (14) on blue (1).
  const std::vector<Row> rows = {
      {"YellowOnBlue", "Yel", 0x1E, 0x70, 0x7E, 0x1E, {0x1E, 0x1E, 0x1E, 0x70, 0x1E, 0x70}},
      {"WhiteOnCyan", "Whi", 0x3F, 0x71, 0x71, 0x3F, {0x3F, 0x3F, 0x3F, 0x71, 0x3F, 0x71}},
      {"GrayOnBlue", "Gry", 0x17, 0x71, 0x71, 0x17, {0x17, 0x17, 0x17, 0x71, 0x17, 0x71}},
      {"BlackOnWhite", "Mon", 0x07, 0x70, 0x70, 0x07, {0x07, 0x07, 0x07, 0x70, 0x07, 0x70}},
  };
  // Must stop the test on a mismatch, since the loop indexes both tables by the same i.
  ASSERT_EQ(shell::ColourSchemes.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].menuName);
    const ColourScheme& s = shell::ColourSchemes[i];
    EXPECT_EQ(s.MenuName, rows[i].menuName);
    EXPECT_EQ(s.Tag, rows[i].tag);
    EXPECT_EQ(s.WorksheetAttr, rows[i].worksheet);
    EXPECT_EQ(s.ScreenAttr, rows[i].screen);
    EXPECT_EQ(s.InputAttr, rows[i].input);
    EXPECT_EQ(s.ResultAttr, rows[i].result);
    EXPECT_EQ(s.MenuColors, rows[i].menu);
  }
}

// The first-run answers store a scheme's slots in file order 0, 2, 1, 3.
TEST(ColourSchemes, FirstRunFilesFromTheTable) {
  struct Case {
    const char* tag;
    std::string file;
  };
  // The file holds the attributes in decimal: Yel's 0x1E, 0x7E, 0x70, 0x1E become 30, 126, 112,
  // 30. Only this case would show input and screen swapped, as Mon has 0x70 for both.
  const std::vector<Case> cases = {
      {"Yel", "30\r\n126\r\n112\r\n30\r\nYel\r\n1%\r\nPi\r\n"},
      {"Mon", "7\r\n112\r\n112\r\n7\r\nMon\r\n1%\r\nPi\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    const ColourScheme* scheme = FindSchemeByTag(c.tag);
    ASSERT_NE(scheme, nullptr);
    shell::Settings s;
    s.WorksheetAttr = scheme->WorksheetAttr;
    s.InputAttr = scheme->InputAttr;
    s.ScreenAttr = scheme->ScreenAttr;
    s.ResultAttr = scheme->ResultAttr;
    s.SchemeTag = std::string(scheme->Tag);
    s.ToleranceText = "1%";
    s.NetworkTag = std::string(worksheets::NetworkTagOf(worksheets::NetworkKind::Pi));
    EXPECT_EQ(shell::FormatSettings(s), c.file);
  }
}

TEST(ColourSchemes, FindByTagIsExact) {
  struct Case {
    // A std::string, not a char pointer, so that the four-character "Mon" with a NUL at its end
    // keeps its length and is seen to fail.
    std::string tag;
    const char* menuName;  // nullptr: no scheme
  };
  const std::vector<Case> cases = {
      {"Yel", "YellowOnBlue"}, {"Whi", "WhiteOnCyan"},    {"Gry", "GrayOnBlue"},
      {"Mon", "BlackOnWhite"}, {"yel", nullptr},          {"MON", nullptr},
      {"Yel ", nullptr},       {" Yel", nullptr},         {"Ye", nullptr},
      {"", nullptr},           {"YellowOnBlue", nullptr}, {std::string("Mon\0", 4), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.tag + "]");
    const ColourScheme* scheme = FindSchemeByTag(c.tag);
    if (c.menuName == nullptr) {
      EXPECT_EQ(scheme, nullptr);
    } else {
      ASSERT_NE(scheme, nullptr);
      EXPECT_EQ(scheme->MenuName, c.menuName);
    }
  }
}

// Tolerances share classes: 0.1%, 0.2% and 0.5% are 1, while 2% and 5% are 3. Text that doesn't
// match exactly falls to 0.
TEST(ToleranceClassOf, Table) {
  struct Case {
    const char* text;
    int toleranceClass;
  };
  const std::vector<Case> cases = {
      {"Exact", 0}, {"0.1%", 1}, {"0.2%", 1},  {"0.5%", 1}, {"1%", 2},    {"2%", 3},
      {"5%", 3},    {"10%", 4},  {"exact", 0}, {"1% ", 0},  {" 1%", 0},   {"1", 0},
      {"10%xy", 0}, {"0.1", 0},  {"", 0},      {"20%", 0},  {"1%   ", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("[") + c.text + "]");
    EXPECT_EQ(worksheets::ToleranceClassOf(c.text), c.toleranceClass);
  }
}

TEST(NetworkKindOf, Table) {
  struct Case {
    const char* tag;
    int kind;
  };
  // "pi" proves nothing about case, since the fallback is also 0; "t" and "MIN" do, as a match
  // ignoring case would give 1 and 2.
  const std::vector<Case> cases = {
      {"Pi", 0},   {"T", 1},    {"Min", 2},   {"O", 3},     {"H", 4},
      {"Rdiv", 5}, {"Vdiv", 6}, {"pi", 0},    {"Vdiv ", 0}, {"Pi  ", 0},
      {"t", 0},    {"", 0},     {"Rdivx", 0}, {"MIN", 0},   {"0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("[") + c.tag + "]");
    EXPECT_EQ(worksheets::IndexOf(worksheets::NetworkKindOf(c.tag)),
              static_cast<std::size_t>(c.kind));
  }
}

TEST(NetworkTagOf, EveryKindAndBack) {
  const std::vector<std::string> tags = {"Pi", "T", "Min", "O", "H", "Rdiv", "Vdiv"};
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    const auto kind = static_cast<worksheets::NetworkKind>(i);
    EXPECT_EQ(worksheets::NetworkTagOf(kind), tags[static_cast<std::size_t>(i)]);
    EXPECT_EQ(worksheets::NetworkKindOf(worksheets::NetworkTagOf(kind)), kind);
  }
  // No tag for a value that is no kind, nor for the networks without a worksheet.
  EXPECT_EQ(worksheets::NetworkTagOf(static_cast<worksheets::NetworkKind>(-1)), "");
  // The first value past Vdiv, whose index is 6.
  EXPECT_EQ(worksheets::NetworkTagOf(static_cast<worksheets::NetworkKind>(7)), "");
  EXPECT_EQ(worksheets::NetworkTagOf(worksheets::NetworkKind::Splitter), "");
  EXPECT_EQ(worksheets::NetworkTagOf(static_cast<worksheets::NetworkKind>(99)), "");
}

// Blanks after the tags: only the scheme tag is short enough to lose them.
TEST(ColourSchemes, TagsReadFromAFileWithTrailingBlanks) {
  std::istringstream in("30\r\n126\r\n112\r\n30\r\nGry  \r\n10%  \r\nRdiv \r\n");
  const shell::Settings s = shell::ReadSettings(in);
  const ColourScheme* scheme = FindSchemeByTag(s.SchemeTag);
  ASSERT_NE(scheme, nullptr);
  EXPECT_EQ(scheme->Tag, "Gry");
  // A trimmed "10%" would give class 4, so 0 shows that its blanks survived the reading.
  EXPECT_EQ(worksheets::ToleranceClassOf(s.ToleranceText), 0);
  // Likewise "Rdiv" without its blank would be kind 5; with it, the lookup falls back to Pi.
  EXPECT_EQ(worksheets::NetworkKindOf(s.NetworkTag), worksheets::NetworkKind::Pi);
}

}  // namespace
