// F4 on the worksheets in the screen model: the window's figures against
// plain series and parallel arithmetic, no window for a failing sheet or a
// refused field, and the screen beneath back cell for cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/text.h"
#include "core/networks/calculation.h"
#include "core/networks/worksheet.h"
#include "core/values/format_eng.h"
#include "core/values/resistor_combinations.h"
#include "screen_script.h"
#include "screens/check_window.h"
#include "ui/colour_slots.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/toolkit_testing.h"
#include "velmor_screen.h"

namespace {

using screen_script::Keys;
using screen_script::Probe;
using screen_script::Text;
using worksheets::NetworkKind;
using worksheets::Sheet;

const char* const kNetworkTags[] = {"Pi", "T", "Min", "O", "H", "Rdiv", "Vdiv"};
const screen_script::ToneHeard kStatusTone{330, 200};
const screen_script::ToneHeard kRefuseTone{700, 100};

double Par(double a, double b) {
  return a * b / (a + b);
}
std::string Fixed(double value, int decimals) {
  return base::RealToText(value, 1, decimals);
}
// Four significant digits, the prefix joined to the unit: "49.92 ohm", "1.031 kohm".
std::string Eng(double value, const std::string& unit) {
  const char* prefixes[] = {"u", "m", "", "k", "M"};
  int p = 2;
  while (value >= 1000 && p < 4) value /= 1000, ++p;
  while (value < 1 && p > 0 && unit != "ohm") value *= 1000, --p;
  const int decimals = value >= 100 ? 1 : value >= 10 ? 2 : 3;
  char text[40];
  std::snprintf(text, sizeof text, "%.*f %s%s", decimals, value, prefixes[p], unit.c_str());
  return text;
}
std::string Ohm(double ohms) {
  return Eng(ohms, "ohm");
}
std::string ReturnLoss(double z, double r) {
  return Fixed(20 * std::log10(std::fabs((z + r) / (z - r))), 1) + " dB";
}
// Power in over power into the load: v1 across the input, v2 across the load.
std::string LossText(double rin, double v1, double v2, double load) {
  return Fixed(10 * std::log10((v1 * v1 / rin) / (v2 * v2 / load)), 2) + " dB";
}

// The rows of the window's interior that hold the figures, blanks cut at the end.
std::vector<std::string> WindowLines() {
  std::vector<std::string> lines;
  for (int row = shell::CheckTop + 2; row < shell::CheckBottom - 1; ++row) {
    std::string text = Text(row, shell::CheckLeft + 2, shell::CheckRight - shell::CheckLeft - 2);
    text.erase(text.find_last_not_of(' ') + 1);
    lines.push_back(text);
  }
  return lines;
}

bool WindowShown() {
  return ui::testing::CellAt(shell::CheckLeft, shell::CheckTop).ch == 0xDA &&
         Text(shell::CheckTop, 30, 40).find(" Shown Network Check ") != std::string::npos;
}

// The first line starting with label after the line that starts with after.
std::string LineOf(const std::vector<std::string>& lines, const std::string& label,
                   const std::string& after = "") {
  bool past = after.empty();
  for (const std::string& line : lines) {
    if (!past) {
      past = line.rfind(after, 0) == 0;
      continue;
    }
    if (line.rfind(label + " ", 0) == 0) return line;
  }
  return "(no line " + label + ")";
}

int TonesOf(const screen_script::ToneHeard& tone) {
  int n = 0;
  for (const screen_script::ToneHeard& t : screen_script::tones) n += t == tone;
  return n;
}

bool Start(NetworkKind kind, const std::string& tolerance) {
  return velmor_screen::StartWithSettings(velmor_screen::SchemeSettings(
             "Whi", tolerance, kNetworkTags[worksheets::IndexOf(kind)])) &&
         worksheets::ShownNetwork == kind;
}

// The window's lines after F4 on a worksheet at its start values; Esc closes it.
std::vector<std::string> CheckedLines(NetworkKind kind, const std::string& tolerance) {
  std::vector<std::string> lines;
  if (!Start(kind, tolerance)) return lines;
  Keys({ui::KeyF4});
  Probe([&] { lines = WindowLines(); });
  Keys({ui::KeyEsc});
  shell::CommandLoop();
  EXPECT_TRUE(velmor_screen::PlayedOut());
  return lines;
}

// One worksheet at its start values, the words each figure line must hold.
struct FigureCase {
  NetworkKind kind;
  std::string tolerance;
  std::vector<std::pair<std::string, std::vector<std::string>>> expected;  // label, words
};

std::vector<FigureCase> FigureCases() {
  std::vector<FigureCase> cases;
  {  // Pi 50/50/3 dB at 5%: 300, 300 and 18 ohm.
    const double rx = Par(300, 50), rin = Par(300, 18 + rx);
    const double v2 = rx / (18 + rx);
    cases.push_back({worksheets::NetworkKind::Pi,
                     "5%",
                     {{"Built", {"R1 300", "R2 300", "R3 18"}},
                      {"Loss", {"3.00 dB", LossText(rin, 1, v2, 50)}},
                      {"Rin", {"50.00 ohm", Ohm(rin), ReturnLoss(rin, 50)}},
                      {"Rout", {Ohm(rin), ReturnLoss(rin, 50)}}}});
  }
  {  // T at 5%: 8.2, 8.2 and 150 ohm.
    const double rx = Par(150, 8.2 + 50), rin = 8.2 + rx;
    const double v2 = (rx / rin) * 50 / (8.2 + 50);
    cases.push_back({worksheets::NetworkKind::T,
                     "5%",
                     {{"Loss", {"3.00 dB", LossText(rin, 1, v2, 50)}},
                      {"Rin", {Ohm(rin), ReturnLoss(rin, 50)}},
                      {"Rout", {Ohm(rin)}}}});
  }
  {  // O at 5%: shunts 300, a series 9.1 in each line.
    const double rx = Par(300, 50), rin = Par(300, 18.2 + rx);
    const double v2 = rx / (18.2 + rx);
    cases.push_back({worksheets::NetworkKind::O,
                     "5%",
                     {{"Built", {"R3 9.1 each"}},
                      {"Loss", {LossText(rin, 1, v2, 50)}},
                      {"Rin", {Ohm(rin), ReturnLoss(rin, 50)}}}});
  }
  {  // H at 5%: 4.3 in each line on both sides, 150 across.
    const double rx = Par(150, 8.6 + 50), rin = 8.6 + rx;
    const double v2 = (rx / rin) * 50 / (8.6 + 50);
    cases.push_back({worksheets::NetworkKind::H,
                     "5%",
                     {{"Built", {"R1 4.3 each", "R2 4.3 each", "R3 150"}},
                      {"Loss", {LossText(rin, 1, v2, 50)}},
                      {"Rin", {Ohm(rin)}}}});
  }
  {  // Min 75 to 50 at 5%: 43 in series, 91 across the load.
    const double rin = 43 + Par(91, 50), rout = Par(91, 43 + 75);
    const double v2 = Par(91, 50) / rin;
    cases.push_back({worksheets::NetworkKind::Min,
                     "5%",
                     {{"Loss", {LossText(rin, 1, v2, 50)}},
                      {"Rin", {"75.00 ohm", Ohm(rin), ReturnLoss(rin, 75)}},
                      {"Rout", {"50.00 ohm", Ohm(rout), ReturnLoss(rout, 50)}}}});
  }
  {  // Rdiv 3 dB, 1 kilohm at 5%: 1.5k and 3.3k.
    cases.push_back({worksheets::NetworkKind::Rdiv,
                     "5%",
                     {{"Loss", {"3.00 dB", Fixed(20 * std::log10(4800.0 / 3300), 2) + " dB"}},
                      {"Rs", {"1.000 kohm", Ohm(Par(1500, 3300))}}}});
  }
  {  // Vdiv 15 V to 0 V, 5 V at 10 mA at 5%: 1.0k and 510.
    cases.push_back({worksheets::NetworkKind::Vdiv,
                     "5%",
                     {{"Vo", {"5.0000 V", Fixed(15 * 510.0 / 1510, 4) + " V"}},
                      {"Current", {"10.00 mA", Eng(15.0 / 1510, "A")}}}});
  }
  {  // Exact: the designed network itself, matched, and no spread.
    cases.push_back({worksheets::NetworkKind::Pi,
                     "Exact",
                     {{"Loss", {"3.00 dB   ", "3.00 dB"}},
                      {"Rin", {"matched"}},
                      {"Worst", {"none", "Exact"}}}});
  }
  return cases;
}

TEST(NetworkCheckScreen, FiguresOfEveryWorksheet) {
  for (const FigureCase& c : FigureCases()) {
    SCOPED_TRACE(std::string(kNetworkTags[worksheets::IndexOf(c.kind)]) + " at " + c.tolerance);
    const std::vector<std::string> lines = CheckedLines(c.kind, c.tolerance);
    for (const auto& [label, words] : c.expected) {
      const std::string line = LineOf(lines, label);
      for (const std::string& word : words)
        EXPECT_NE(line.find(word), std::string::npos) << "'" << word << "' in '" << line << "'";
    }
    EXPECT_EQ(TonesOf(kStatusTone), 0);
  }
}

TEST(NetworkCheckScreen, PowerSharesOfThePiPad) {
  const std::vector<std::string> lines = CheckedLines(worksheets::NetworkKind::Pi, "5%");
  // 1 V across the input: 300 across it, 18 in series with 300 || 50.
  const double rx = Par(300, 50), rin = Par(300, 18 + rx), pin = 1 / rin;
  const double amps = 1 / (18 + rx), v2 = amps * rx;
  auto share = [&](double watts) { return Fixed(100 * watts / pin, 1) + "%"; };
  const std::string expected = "R1 " + share(1 / 300.0) + "  R2 " + share(v2 * v2 / 300) + "  R3 " +
                               share(amps * amps * 18) + "  load " + share(v2 * v2 / 50);
  EXPECT_EQ(LineOf(lines, "R1", "Share"), expected);
}

TEST(NetworkCheckScreen, TheSpreadBracketsTheAchievedFigure) {
  const std::vector<std::string> lines = CheckedLines(worksheets::NetworkKind::T, "10%");
  EXPECT_EQ(LineOf(lines, "Worst").substr(0, 35), "Worst case, each resistor at +/-10%");
  // At 10% the T pad is 8.2, 8.2 and 150: all high or all low bound Rin.
  auto rin = [](double f) { return 8.2 * f + Par(150 * f, 8.2 * f + 50); };
  const std::string spread = LineOf(lines, "Rin", "Worst");
  const std::string lo = Ohm(rin(0.9));
  EXPECT_NE(spread.find(lo.substr(0, lo.find(' ')) + " to " + Ohm(rin(1.1))), std::string::npos)
      << spread;
}

// Significant digits of the first number in text ("0.0996" 3, "999.99" 5);
// decimals when decimals is set ("0.0996" 4).
int DigitsOf(const std::string& text, bool decimals) {
  std::istringstream words(text);
  std::string number;
  words >> number;
  const std::size_t point = number.find('.');
  if (decimals) return point == std::string::npos ? 0 : static_cast<int>(number.size() - point - 1);
  const std::size_t first = number.find_first_not_of("-0.");
  int digits = 0;
  for (std::size_t i = first; i < number.size(); ++i) digits += number[i] != '.';
  return first == std::string::npos ? 0 : digits;
}

// A worksheet's inputs, typed from the field the sheet starts on.
struct SpreadDigitsCase {
  NetworkKind kind;
  std::string tolerance;
  std::vector<std::pair<ui::Key, std::string>> fields;  // key to the field (0: none), text
  std::string label;
  bool decimals;  // dB and volts: decimals; ohms and amperes: significant digits
};

// The worst case is read against the achieved figure above it: its ends are
// never shown coarser than that figure (a loss of 0.0996 dB whose worst case
// read "0.099 to 0.100 dB" seemed to reach the asked 0.1000 dB).
TEST(NetworkCheckScreen, TheSpreadIsShownAsFineAsTheAchievedFigure) {
  const std::vector<SpreadDigitsCase> cases = {
      {worksheets::NetworkKind::Rdiv, "0.1%", {{0, "0.1"}, {ui::KeyDown, "0.001"}}, "Loss", true},
      {worksheets::NetworkKind::H,
       "5%",
       {{0, "0.1"}, {ui::KeyUp, "1000"}, {ui::KeyUp, "1000"}},
       "Loss",
       true},
      {worksheets::NetworkKind::Min, "0.2%", {{0, "1000"}, {ui::KeyDown, "999"}}, "Loss", true},
      {worksheets::NetworkKind::Min, "0.2%", {{0, "1000"}, {ui::KeyDown, "999"}}, "Rin", false},
  };
  for (const SpreadDigitsCase& c : cases) {
    SCOPED_TRACE(std::string(kNetworkTags[worksheets::IndexOf(c.kind)]) + " at " + c.tolerance +
                 " " + c.label);
    ASSERT_TRUE(Start(c.kind, c.tolerance));
    for (const auto& [key, text] : c.fields) {
      if (key != 0) Keys({key});
      screen_script::Type(text);
    }
    std::vector<std::string> lines;
    Keys({ui::KeyF4});
    Probe([&] { lines = WindowLines(); });
    Keys({ui::KeyEsc});
    shell::CommandLoop();
    ASSERT_TRUE(velmor_screen::PlayedOut());
    const std::string figures = LineOf(lines, c.label);
    const std::string spread = LineOf(lines, c.label, "Worst");
    ASSERT_GT(figures.size(), 27u) << figures;
    ASSERT_GT(spread.size(), 12u) << spread;
    const int achieved = DigitsOf(figures.substr(27), c.decimals);
    const std::size_t to = spread.find(" to ");
    ASSERT_NE(to, std::string::npos) << spread;
    EXPECT_GE(DigitsOf(spread.substr(12), c.decimals), achieved) << figures << "\n" << spread;
    EXPECT_GE(DigitsOf(spread.substr(to + 4), c.decimals), achieved) << figures << "\n" << spread;
  }
}

// The best of a single value and the pairs of set for ohms, by brute force:
// the smaller error, the one below on a tie, then fewer parts, then smaller values.
struct Build {
  std::string text;
  double ohms = 0;
};
// threeDigits: E96 and E192, whose values the worksheet writes with three
// digits ("24.0", "3.40k"); E12 and E24 with two ("24", "3.3k").
Build BestPairOf(double ohms, const std::vector<double>& set, bool threeDigits) {
  Build best;
  double bestError = 0;
  int bestParts = 0;
  const auto offer = [&](double value, int parts, const std::string& text) {
    const double error = value - ohms;
    const double tie = 1e-12 * ohms;
    bool better = best.text.empty() || std::fabs(error) < std::fabs(bestError) - tie;
    if (!better && std::fabs(std::fabs(error) - std::fabs(bestError)) <= tie)
      better =
          error < bestError - tie || (std::fabs(error - bestError) <= tie && parts < bestParts);
    if (!better) return;
    best = {text, value};
    bestError = error;
    bestParts = parts;
  };
  // As the worksheet writes a value it rounded: lower-case k.
  const auto name = [&](double v) {
    const char* suffix = v >= 1e6 ? "M" : v >= 1e3 ? "k" : "";
    const double m = v >= 1e6 ? v / 1e6 : v >= 1e3 ? v / 1e3 : v;
    const int whole = m >= 100 ? 3 : m >= 10 ? 2 : 1;
    char text[32];
    std::snprintf(text, sizeof text, "%.*f%s", std::max(0, (threeDigits ? 3 : 2) - whole), m,
                  suffix);
    return std::string(text);
  };
  for (std::size_t i = 0; i < set.size(); ++i) offer(set[i], 1, name(set[i]));
  for (std::size_t i = 0; i < set.size(); ++i)
    for (std::size_t j = i; j < set.size(); ++j) {
      offer(set[i] + set[j], 2, name(set[i]) + " + " + name(set[j]));
      offer(Par(set[i], set[j]), 2, name(set[i]) + " || " + name(set[j]));
    }
  return best;
}

// The number before the unit in a column of a figure line ("Loss  3.00 dB  2.99998 dB").
double Figure(const std::string& line, int column) {
  std::istringstream words(line.substr(12 + 15 * static_cast<std::size_t>(column)));
  double value = 0;
  words >> value;
  return value;
}
// Within half the last shown decimal of the text at that column.
double ShownStep(const std::string& line, int column) {
  std::istringstream words(line.substr(12 + 15 * static_cast<std::size_t>(column)));
  std::string number;
  words >> number;
  const std::size_t point = number.find('.');
  return point == std::string::npos
             ? 0.5
             : 0.5 * std::pow(10.0, -static_cast<double>(number.size() - point - 1));
}

TEST(NetworkCheckScreen, SecondPageBuildsEachResistorFromPairs) {
  for (const std::string tolerance : {"5%", "Exact"}) {
    SCOPED_TRACE(tolerance);
    ASSERT_TRUE(Start(worksheets::NetworkKind::Pi, tolerance));
    std::vector<std::string> first, second, back;
    std::string hintFirst, hintSecond;
    const int hintRow = shell::CheckBottom - 1;
    Keys({ui::KeyF4});
    Probe([&] {
      hintFirst = Text(hintRow, shell::CheckLeft + 1, shell::CheckRight - shell::CheckLeft - 1);
    });
    Keys({ui::KeyPgDn});
    Probe([&] {
      second = WindowLines();
      hintSecond = Text(hintRow, shell::CheckLeft + 1, shell::CheckRight - shell::CheckLeft - 1);
    });
    Keys({ui::KeyPgUp});
    Probe([&] { back = WindowLines(); });
    Keys({ui::KeyEsc});
    const double r1 = Sheet.R1, r3 = Sheet.R3;  // the exact design, as the worksheet keeps it
    shell::CommandLoop();
    ASSERT_TRUE(velmor_screen::PlayedOut());
    EXPECT_NE(hintFirst.find("PgDn"), std::string::npos) << hintFirst;
    EXPECT_NE(hintSecond.find("PgUp"), std::string::npos) << hintSecond;
    EXPECT_EQ(LineOf(back, "Built"),
              LineOf(CheckedLines(worksheets::NetworkKind::Pi, tolerance), "Built"));

    const std::string series = tolerance == "5%" ? "E24" : "E192";
    EXPECT_EQ(second[0], "Built from pairs of " + series + " values:");
    const std::vector<double>& set = values::SeriesValues(series);
    const bool threeDigits = series == "E192";
    const Build b1 = BestPairOf(r1, set, threeDigits), b3 = BestPairOf(r3, set, threeDigits);
    EXPECT_EQ(LineOf(second, "R1").rfind("R1  " + b1.text + "  (", 0), 0u) << LineOf(second, "R1");
    EXPECT_EQ(LineOf(second, "R3").rfind("R3  " + b3.text + "  (", 0), 0u) << LineOf(second, "R3");
    // The pad as built, by plain arithmetic: R1 across the input, R3 on to R2 || 50.
    const double rx = Par(b1.ohms, 50), rin = Par(b1.ohms, b3.ohms + rx);
    const double v2 = rx / (b3.ohms + rx);
    const double loss = 10 * std::log10((1 / rin) / (v2 * v2 / 50));
    const std::string lossLine = LineOf(second, "Loss"), rinLine = LineOf(second, "Rin");
    EXPECT_NEAR(Figure(lossLine, 1), loss, ShownStep(lossLine, 1)) << lossLine;
    EXPECT_NEAR(Figure(rinLine, 1), rin, ShownStep(rinLine, 1)) << rinLine;
    EXPECT_NE(LineOf(second, "Rout").find(" ohm"), std::string::npos);
  }
}

// The second page writes the parts as the worksheet writes values of their
// series, not as rcalc does ("3.4K", "24" for E192's 3.40k and 24.0).
TEST(NetworkCheckScreen, SecondPageWritesPartsAsTheWorksheetDoes) {
  const std::vector<std::pair<std::string, std::string>> cases = {{"Exact", "R3  24.0 + 3.40k  ("},
                                                                  {"1%", "R1  82.5 + 1.33k  ("}};
  for (const auto& [tolerance, expected] : cases) {
    SCOPED_TRACE(tolerance);
    ASSERT_TRUE(Start(worksheets::NetworkKind::Rdiv, tolerance));
    std::vector<std::string> second;
    Keys({ui::KeyF4, ui::KeyPgDn});
    Probe([&] { second = WindowLines(); });
    Keys({ui::KeyEsc});
    shell::CommandLoop();
    ASSERT_TRUE(velmor_screen::PlayedOut());
    const std::string line = LineOf(second, expected.substr(0, 2));
    EXPECT_EQ(line.rfind(expected, 0), 0u) << line;
  }
}

// A share of a few hundredths of a percent: more decimals, never 0.0%.
TEST(NetworkCheckScreen, SmallSharesAreShownAndSaidWhatTheyAre) {
  ASSERT_TRUE(Start(worksheets::NetworkKind::Pi, "1%"));
  std::vector<std::string> lines;
  screen_script::Type("40");
  Keys({ui::KeyF4});
  Probe([&] { lines = WindowLines(); });
  Keys({ui::KeyEsc});
  shell::CommandLoop();
  ASSERT_TRUE(velmor_screen::PlayedOut());
  EXPECT_EQ(LineOf(lines, "Share"), "Share of the power entering the pad:");
  const std::string shares = LineOf(lines, "R1", "Share");
  EXPECT_EQ(shares.find(" 0.0%"), std::string::npos) << shares;
  EXPECT_NE(shares.find("load 0.01"), std::string::npos) << shares;
}

// The minimum-loss pad from 1000 to 1 ohm: its series resistor takes all but
// a few hundredths of a percent, which must not read 100.0% beside them.
TEST(NetworkCheckScreen, ALargeShareShortOfAllIsNotAHundredPercent) {
  ASSERT_TRUE(Start(worksheets::NetworkKind::Min, "2%"));
  std::vector<std::string> lines;
  screen_script::Type("1000");
  Keys({ui::KeyDown});
  screen_script::Type("1");
  Keys({ui::KeyF4});
  Probe([&] { lines = WindowLines(); });
  Keys({ui::KeyEsc});
  shell::CommandLoop();
  ASSERT_TRUE(velmor_screen::PlayedOut());
  const std::string shares = LineOf(lines, "R1", "Share");
  EXPECT_EQ(shares.find("100.0%"), std::string::npos) << shares;
  EXPECT_NE(shares.find("R1 99.9"), std::string::npos) << shares;
  EXPECT_NE(shares.find("R3 0.025%"), std::string::npos) << shares;
}

struct RefusedCase {
  const char* what;
  NetworkKind kind;
  std::function<void()> keys;
  screen_script::ToneHeard tone;
};

TEST(NetworkCheckScreen, NoWindowWhenTheSheetFailsOrTheFieldIsRefused) {
  const std::vector<RefusedCase> cases = {
      {"a loss the pads cannot have", worksheets::NetworkKind::Pi,
       [] {
         screen_script::Type("60");
         Keys({ui::KeyF4});
       },
       kStatusTone},
      {"Ri above Ro on the minimum-loss pad", worksheets::NetworkKind::Min,
       [] {
         screen_script::Type("40");
         Keys({ui::KeyF4});
       },
       kStatusTone},
      {"an output voltage out of the field's range", worksheets::NetworkKind::Vdiv,
       [] {
         screen_script::Type("5000");
         Keys({ui::KeyF4});
       },
       kRefuseTone},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Start(c.kind, "1%"));
    bool shown = true;
    c.keys();
    Probe([&] { shown = WindowShown(); });
    shell::CommandLoop();
    ASSERT_TRUE(velmor_screen::PlayedOut());
    EXPECT_FALSE(shown);
    EXPECT_EQ(TonesOf(c.tone), 1);
  }
}

TEST(NetworkCheckScreen, F4StoresTheEditedFieldAndRecalculatesFirst) {
  ASSERT_TRUE(Start(worksheets::NetworkKind::Pi, "1%"));
  std::vector<std::string> lines;
  std::string r3Field;
  screen_script::Type("10");
  Keys({ui::KeyF4});
  Probe([&] { lines = WindowLines(); });
  Keys({ui::KeyEsc});
  Probe([&] { r3Field = Sheet.R3Field; });
  shell::CommandLoop();
  ASSERT_TRUE(velmor_screen::PlayedOut());
  EXPECT_EQ(Sheet.LossDb, 10);
  EXPECT_EQ(LineOf(lines, "Loss").find("Loss        10.00 dB"), 0u) << LineOf(lines, "Loss");
  EXPECT_EQ(r3Field, " 71.5");
}

TEST(NetworkCheckScreen, EscOrEnterClosesAndTheWorksheetComesBack) {
  for (const ui::Key closer : {ui::KeyEsc, ui::KeyEnter}) {
    SCOPED_TRACE(closer);
    ASSERT_TRUE(Start(worksheets::NetworkKind::H, "2%"));
    ui::ScreenModel before, during, after;
    Probe([&] { before = ui::Screen; });
    Keys({ui::KeyF4});
    Probe([&] { during = ui::Screen; });
    Keys({ui::KeyF2, closer});  // F2 does nothing while the window is up
    Probe([&] { after = ui::Screen; });
    shell::CommandLoop();
    ASSERT_TRUE(velmor_screen::PlayedOut());
    EXPECT_EQ(worksheets::ShownNetwork, worksheets::NetworkKind::H);
    EXPECT_NE(velmor_screen::DiffOutside(before, during), "");
    // Beneath the window only the fields change, and they show the same texts.
    EXPECT_EQ(velmor_screen::DiffOutside(before, after), "");
    // Outside the frame nothing was touched, the command bar included.
    EXPECT_EQ(velmor_screen::DiffOutside(
                  before, during,
                  {shell::CheckLeft, shell::CheckTop, shell::CheckRight, shell::CheckBottom}),
              "");
  }
}

TEST(NetworkCheckScreen, RestoresCellsWindowAndAttributeExactly) {
  ASSERT_TRUE(Start(worksheets::NetworkKind::Vdiv, "10%"));
  screen_script::FillPattern();
  ui::SetWindow(19, 4, 60, 20);
  ui::CurrentAttr = 0x5A;
  ui::PlaceCursor(40, 15);
  const ui::ScreenModel before = ui::Screen;
  bool shown = false;
  Probe([&] {
    shown = WindowShown() &&
            ui::testing::CellAt(shell::CheckLeft + 1, shell::CheckTop + 1).attr == ui::ScreenAttr;
  });
  Keys({ui::KeyEsc});
  shell::ShowNetworkCheck();
  EXPECT_TRUE(shown);
  EXPECT_EQ(velmor_screen::DiffOutside(before, ui::Screen), "");
  EXPECT_EQ(ui::CurrentWindow().x1, 19);
  EXPECT_EQ(ui::CurrentWindow().y2, 20);
  EXPECT_EQ(ui::CurrentAttr, 0x5A);
  EXPECT_EQ(ui::Screen.cursorCol, 40);
  EXPECT_EQ(ui::Screen.cursorRow, 15);
  EXPECT_EQ(ui::Screen.cursorVisible, before.cursorVisible);
}

}  // namespace
