// A window smaller than the screen, and the input fields' colours on a
// terminal of 8 colours, as a person sees them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "screens/colour_schemes.h"
#include "tests/e2e/fault_checks.h"
#include "tests/e2e/pty_session.h"
#include "tests/e2e/velmor_session.h"

namespace e2e {
namespace {

// The message in a window of cols x rows: whole, each line centred, no size
// split between lines; F5 quits from there and writes the settings.
TEST(SmallWindow, TheMessageFitsAndF5QuitsWritingTheSettings) {
  struct Size {
    int rows, cols;
  };
  for (const Size& size : {Size{18, 59}, Size{10, 20}}) {
    const std::string now = std::to_string(size.cols) + " x " + std::to_string(size.rows);
    SCOPED_TRACE(now);
    PtySession s;
    ASSERT_TRUE(StartOnWorksheet(s)) << s.ScreenText();
    s.WriteRaw("\x1bOQ");  // to the T worksheet, which the file then names
    ASSERT_TRUE(WaitShownAndSettled(s, " T Attenuator "));
    ASSERT_TRUE(s.Resize(size.rows, size.cols));
    const std::string message =
        "Velmor needs a window of at least 80 x 24; this one is " + now + ". F5 quits.";
    ASSERT_TRUE(
        s.WaitFor([&](const PtySession& p) { return Flattened(p) == message; }, kDeadlineMs))
        << s.ScreenText();
    ASSERT_TRUE(s.WaitForSettled(kDeadlineMs, 30));
    bool least = false, current = false;
    for (int row = 0; row < s.Rows(); ++row) {
      const std::string line = s.Text(row, 0, s.Cols());
      const std::size_t first = line.find_first_not_of(' ');
      if (first == std::string::npos) continue;
      const std::size_t after = s.Cols() - 1 - line.find_last_not_of(' ');
      EXPECT_LE(std::max(first, after) - std::min(first, after), 1u) << "not centred: " << line;
      least = least || line.find("80 x 24") != std::string::npos;
      current = current || line.find(now) != std::string::npos;
    }
    EXPECT_TRUE(least && current) << s.ScreenText();
    // Other keys do nothing here.
    s.WriteRaw("7\r\x1bOQ");
    ASSERT_TRUE(s.WaitForSettled(kDeadlineMs, 50));
    EXPECT_EQ(Flattened(s), message);
    s.WriteRaw("\x1b[15~");
    EXPECT_EQ(ExitCode(s), 0);
    EXPECT_EQ(s.ReadFile("velmor33.opt").value_or(""), testutil::SchemeSettings("Yel", "1%", "T"));
  }
}

// Colour as a person sees it, measured apart from the program: xterm's
// default colours 0-15 (in its own order) and WCAG's contrast ratio.
struct Rgb {
  double r, g, b;
};
constexpr std::array<Rgb, 16> kXterm = {{{0, 0, 0},
                                         {205, 0, 0},
                                         {0, 205, 0},
                                         {205, 205, 0},
                                         {0, 0, 238},
                                         {205, 0, 205},
                                         {0, 205, 205},
                                         {229, 229, 229},
                                         {127, 127, 127},
                                         {255, 0, 0},
                                         {0, 255, 0},
                                         {255, 255, 0},
                                         {92, 92, 255},
                                         {255, 0, 255},
                                         {0, 255, 255},
                                         {255, 255, 255}}};

double Luminance(const Rgb& c) {
  const auto channel = [](double v) {
    v /= 255;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double Contrast(const Rgb& a, const Rgb& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Under TERM=xterm (8 colours; xterm shows a bold colour 0-7 bright) every
// scheme's input field and worksheet window reads at least as well as on the
// PC, or at 4.5:1.
TEST(EightColours, EveryInputFieldReadsInXtermsPalette) {
  struct Slot {
    const char* name;
    int row, col;
    ui::Attr shell::ColourScheme::*attr;
  };
  const Slot slots[] = {{"input field", 15, 37, &shell::ColourScheme::InputAttr},
                        {"worksheet window", 19, 18, &shell::ColourScheme::WorksheetAttr}};
  // On the PC: VGA's colours, the same measure.
  const auto vga = [](int pc) {
    const int hi = pc & 8 ? 0x55 : 0, lo = pc & 8 ? 0xFF : 0xAA;
    if (pc == 6) return Rgb{0xAA, 0x55, 0};
    return Rgb{pc & 4 ? double(lo) : hi, pc & 2 ? double(lo) : hi, pc & 1 ? double(lo) : hi};
  };
  for (const shell::ColourScheme& scheme : shell::ColourSchemes) {
    SessionOptions options =
        WithSettings(testutil::SchemeSettings(std::string(scheme.Tag), "1%", "Pi"));
    options.env.push_back({"TERM", "xterm"});
    PtySession s;
    ASSERT_TRUE(StartOnWorksheet(s, options)) << s.ScreenText();
    for (const Slot& slot : slots) {
      SCOPED_TRACE(std::string(scheme.MenuName) + ", " + slot.name);
      const ui::Attr attr = scheme.*(slot.attr);
      int fg = s.CellFg(slot.row, slot.col);
      const int bg = s.CellBg(slot.row, slot.col);
      ASSERT_GE(fg, 0);
      ASSERT_GE(bg, 0);
      if (s.CellBold(slot.row, slot.col) && fg < 8) fg += 8;
      const double shown = Contrast(kXterm[fg], kXterm[bg]);
      const double pc = Contrast(vga(attr & 15), vga((attr >> 4) & 7));
      EXPECT_GE(shown, std::min(pc, 4.5) - 0.005) << "colours " << fg << " on " << bg;
    }
  }
}

// COLORTERM=truecolor or 24bit: the VGA colours exactly (the input field's
// grey is 170,170,170), through the direct-colour entry of the terminal's
// family. Not where that entry shows the cursor otherwise: kitty's own
// xterm-kitty has no cursor-shape strings, and xterm-direct's would leave a
// steady block on the user's kitty at the end. Never under screen, and not
// for other values.
TEST(DirectColour, ColortermTakesTheDirectEntryOfTheTerminalsFamily) {
  struct Case {
    const char* term;
    const char* colorterm;
    bool rgb;     // the VGA grey is sent as RGB
    bool shapes;  // the entry in use sets the cursor's shape
  };
  const Case cases[] = {
      {"xterm", "truecolor", true, true},         {"xterm-256color", "24bit", true, true},
      {"xterm-kitty", "truecolor", false, false}, {"xterm-256color", "yes", false, true},
      {"screen", "truecolor", false, false},      {"screen-256color", "24bit", false, false}};
  const std::regex grey("8[:;]2[:;]+170[:;]170[:;]170");
  const std::regex shape("\x1b\\[[0-9]* q");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.term) + ", COLORTERM=" + c.colorterm);
    SessionOptions options = WithSettings(kYellowSettings);
    options.env.push_back({"TERM", c.term});
    options.env.push_back({"COLORTERM", c.colorterm});
    PtySession s;
    // On the loss field, which overwrites: the block where a shape can be set.
    ASSERT_TRUE(StartOnWorksheet(s, options)) << s.ScreenText();
    s.WriteRaw("\x1b[15~");
    ASSERT_EQ(ExitCode(s), 0);
    EXPECT_EQ(std::regex_search(s.Received(), grey), c.rgb);
    EXPECT_EQ(std::regex_search(s.Received(), shape), c.shapes);
  }
}

}  // namespace
}  // namespace e2e
