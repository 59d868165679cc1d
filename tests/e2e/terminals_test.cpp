// The program under the terminal types users really set, sent the keys real
// emulators send whatever TERM says: every form acts as its key, the screen
// stays whole and the terminal is left clean.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/e2e/fault_checks.h"
#include "tests/e2e/pty_session.h"
#include "tests/e2e/velmor_session.h"

namespace e2e {
namespace {

constexpr int kRiRow = 13, kRoRow = 14, kLossRow = 15, kLossCol = 37;
constexpr const char* kPasteOn = "\x1b[?2004h";
constexpr const char* kPasteOff = "\x1b[?2004l";
constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1000l";

struct Terminal {
  const char* term;
  int grey;    // the loss field's background: -2 not checked (no colours, or RGB ones)
  bool paste;  // bracketed paste is switched on: the entry has it, or the terminal is xterm-like
};

void PrintTo(const Terminal& t, std::ostream* os) {
  *os << t.term;
}

SessionOptions Under(const Terminal& t) {
  SessionOptions options = WithSettings(kYellowSettings);
  options.env.push_back({"TERM", t.term});
  return options;
}

bool LossShows(PtySession& s, const std::string& text) {
  return WaitForCells(s, kLossRow, kLossCol, text);
}

// On the Pi worksheet with "12" typed into the loss field, not yet taken.
bool StartEditing(PtySession& s, const SessionOptions& options) {
  if (!StartOnWorksheet(s, options)) return false;
  s.SendText("12");
  return LossShows(s, "12.");
}

class Terminals : public testing::TestWithParam<Terminal> {};

// What each emulator sends, from the table of measured sequences: PuTTY and
// rxvt ESC [ 1x ~, the Linux console ESC [ [ letter, xterm's SS3 and its
// modified forms, tmux and screen ESC [ 1 ~ and ESC [ 4 ~.
struct Form {
  const char* name;
  std::string bytes;
};

const std::vector<Form> kF2 = {{"SS3", "\x1bOQ"},
                               {"PuTTY, rxvt", "\x1b[12~"},
                               {"Linux console", "\x1b[[B"},
                               {"xterm Shift-F2", "\x1b[1;2Q"},
                               {"old xterm Shift-F2", "\x1bO2Q"}};
const std::vector<Form> kF3 = {
    {"SS3", "\x1bOR"}, {"PuTTY, rxvt", "\x1b[13~"}, {"Linux console", "\x1b[[C"}};
const std::vector<Form> kF5 = {{"xterm, PuTTY, rxvt", "\x1b[15~"},
                               {"Linux console", "\x1b[[E"},
                               {"xterm Ctrl-F5", "\x1b[15;5~"}};
const std::vector<std::pair<Form, Form>> kHomeEnd = {
    {{"vt220, tmux, screen, PuTTY", "\x1b[1~"}, {"", "\x1b[4~"}},
    {{"rxvt", "\x1b[7~"}, {"", "\x1b[8~"}},
    {{"xterm", "\x1b[H"}, {"", "\x1b[F"}},
    {{"xterm application mode", "\x1bOH"}, {"", "\x1bOF"}},
    {{"xterm Ctrl", "\x1b[1;5H"}, {"", "\x1b[1;5F"}}};

TEST_P(Terminals, F2AndF3InEveryFormKeepTheEditAndAct) {
  for (const Form& f : kF2) {
    SCOPED_TRACE(std::string("F2 as ") + f.name);
    PtySession s;
    ASSERT_TRUE(StartEditing(s, Under(GetParam()))) << s.ScreenText();
    s.WriteRaw(f.bytes);
    EXPECT_TRUE(s.WaitForText(" T Attenuator ", kDeadlineMs)) << s.ScreenText();
    EXPECT_TRUE(LossShows(s, "12.0")) << s.ScreenText();
    EXPECT_EQ(s.BellCount(), 0);
  }
  for (const Form& f : kF3) {
    SCOPED_TRACE(std::string("F3 as ") + f.name);
    PtySession s;
    ASSERT_TRUE(StartEditing(s, Under(GetParam()))) << s.ScreenText();
    s.WriteRaw(f.bytes);
    EXPECT_TRUE(WaitForCells(s, 4, 57, " Options ")) << s.ScreenText();
    EXPECT_EQ(s.Text(kLossRow, kLossCol, 4), "12.0") << s.ScreenText();
  }
}

TEST_P(Terminals, F5InEveryFormLeavesAndSaves) {
  for (const Form& f : kF5) {
    SCOPED_TRACE(std::string("F5 as ") + f.name);
    PtySession s;
    ASSERT_TRUE(StartOnWorksheet(s, Under(GetParam()))) << s.ScreenText();
    s.WriteRaw("\x1bOQ");  // to the T worksheet, which the file then names
    ASSERT_TRUE(s.WaitForText(" T Attenuator ", kDeadlineMs));
    s.WriteRaw(f.bytes);
    EXPECT_EQ(ExitCode(s), 0);
    EXPECT_EQ(s.ReadFile("velmor33.opt").value_or(""), testutil::SchemeSettings("Yel", "1%", "T"));
  }
}

TEST_P(Terminals, HomeEndAndTheKeypadInEveryFormEdit) {
  for (const auto& [home, end] : kHomeEnd) {
    SCOPED_TRACE(std::string("Home and End as ") + home.name);
    PtySession s;
    ASSERT_TRUE(StartOnWorksheet(s, Under(GetParam()))) << s.ScreenText();
    s.SendText("72");
    ASSERT_TRUE(LossShows(s, "72."));
    s.WriteRaw(home.bytes + "1" + end.bytes + "5");
    EXPECT_TRUE(LossShows(s, "12.5")) << s.ScreenText();
    EXPECT_EQ(s.BellCount(), 0);
  }
  // The application keypad's digits, point and Enter, as tmux passes them on.
  PtySession s;
  ASSERT_TRUE(StartOnWorksheet(s, Under(GetParam()))) << s.ScreenText();
  s.WriteRaw("\x1bOq\x1bOr\x1bOn\x1bOu\x1bOM");
  EXPECT_TRUE(LossShows(s, "12.5")) << s.ScreenText();
  EXPECT_TRUE(WaitForCells(s, 4, 38, "100")) << s.ScreenText();  // the series resistor
  EXPECT_EQ(s.BellCount(), 0);
}

// A slow link: the rest of a sequence comes well after the Esc delay.
TEST_P(Terminals, ASequenceSplitBySlowLinkStaysOneKey) {
  PtySession s;
  ASSERT_TRUE(StartEditing(s, Under(GetParam()))) << s.ScreenText();
  s.WriteRaw("\x1bO");
  ASSERT_TRUE(s.WaitForQuiet(60, kDeadlineMs));
  s.WriteRaw("Q");
  EXPECT_TRUE(s.WaitForText(" T Attenuator ", kDeadlineMs)) << s.ScreenText();
  EXPECT_TRUE(LossShows(s, "12.0")) << s.ScreenText();
}

// Twenty F2 typed ahead in one write draw one screen, not twenty.
TEST_P(Terminals, ABurstOfKeysCostsLittleMoreThanOne) {
  PtySession one;
  ASSERT_TRUE(StartOnWorksheet(one, Under(GetParam()))) << one.ScreenText();
  one.ResetReceived();
  one.WriteRaw("\x1bOQ");
  ASSERT_TRUE(WaitShownAndSettled(one, " T Attenuator "));
  const size_t oneF2 = one.BytesReceived();

  PtySession burst;
  ASSERT_TRUE(StartOnWorksheet(burst, Under(GetParam()))) << burst.ScreenText();
  burst.ResetReceived();
  std::string twenty;
  for (int i = 0; i < 20; ++i) twenty += "\x1bOQ";
  burst.WriteRaw(twenty);
  // 20 steps of seven worksheets end on the seventh.
  ASSERT_TRUE(WaitShownAndSettled(burst, " Voltage Divider ")) << burst.ScreenText();
  EXPECT_LE(burst.BytesReceived(), 3 * oneF2) << "one F2: " << oneF2 << " bytes";
}

// A write or wall message spoils the screen; Ctrl-L mends it.
TEST_P(Terminals, CtrlLAfterForeignBytesRestoresTheScreen) {
  PtySession s;
  ASSERT_TRUE(StartEditing(s, Under(GetParam()))) << s.ScreenText();
  const std::string before = Snapshot(s);
  ASSERT_TRUE(
      s.WriteToTerminal("\r\n\x1b[31;47mBroadcast message from root@lab (pts/3):\r\n\r\n"
                        "The system is going down for reboot NOW!\r\n\r\n\r\n"));
  ASSERT_TRUE(s.WaitForText("Broadcast message", kDeadlineMs)) << s.ScreenText();
  ASSERT_TRUE(s.WaitForQuiet(30, kDeadlineMs));
  ASSERT_NE(Snapshot(s), before);
  s.WriteRaw("\x0c");
  EXPECT_TRUE(s.WaitFor([&](const PtySession& p) { return Snapshot(p) == before; }, kDeadlineMs))
      << s.ScreenText();
  // Still editing the same field.
  s.SendText("5");
  EXPECT_TRUE(LossShows(s, "12.5")) << s.ScreenText();
}

// Outside the 80 x 25 area and after the last clear: the terminal's own
// background, blanks, the same in every emulator.
TEST_P(Terminals, DefaultColoursOutsideTheScreenAndAfterTheEnd) {
  SessionOptions options = Under(GetParam());
  options.rows = 30;
  options.cols = 100;
  PtySession s;
  ASSERT_TRUE(StartOnWorksheet(s, options)) << s.ScreenText();
  if (GetParam().grey != -2) {
    EXPECT_EQ(s.CellBg(kLossRow, kLossCol), GetParam().grey);
  }
  for (const auto& [row, col] : std::vector<std::pair<int, int>>{{3, 85}, {27, 10}, {29, 99}}) {
    EXPECT_EQ(s.CellBg(row, col), -1) << row << "," << col;
    EXPECT_EQ(s.CellChar(row, col), U' ') << row << "," << col;
  }
  s.WriteRaw("\x1b[15~");
  ASSERT_EQ(ExitCode(s), 0);
  for (int row = 0; row < s.Rows(); ++row)
    for (int col = 0; col < s.Cols(); ++col) {
      ASSERT_EQ(s.CellBg(row, col), -1) << row << "," << col << "\n" << s.ScreenText();
      ASSERT_FALSE(s.CellReverse(row, col)) << row << "," << col;
    }
}

bool CursorOn(PtySession& s, int row) {
  return s.WaitFor([&](const PtySession& p) { return p.CursorRow() == row; }, kDeadlineMs) &&
         s.WaitForSettled(kDeadlineMs, 30);
}

bool BellsRung(PtySession& s, int bells) {
  return s.WaitFor([&](const PtySession& p) { return p.BellCount() >= bells; }, kDeadlineMs) &&
         s.WaitForSettled(kDeadlineMs, 30) && s.BellCount() == bells;
}

// A paste is its first line, taken whole or not at all, where the terminal
// marks pastes: wherever its entry has bracketed paste or it is xterm-like.
TEST_P(Terminals, APasteIsTakenWholeOrNotAtAll) {
  PtySession s;
  ASSERT_TRUE(StartOnWorksheet(s, Under(GetParam()))) << s.ScreenText();
  EXPECT_EQ(s.Received().find(kPasteOn) != std::string::npos, GetParam().paste);
  if (GetParam().paste) {
    // "10\n20\n" into the loss field: 10, the rest dropped with one tone, no
    // Enter run (the series resistor stays as it was).
    const std::string series = s.Text(4, 36, 5);
    s.WriteRaw("\x1b[200~10\n20\n\x1b[201~");
    EXPECT_TRUE(LossShows(s, "10. ")) << s.ScreenText();
    EXPECT_TRUE(BellsRung(s, 1));
    EXPECT_EQ(s.Text(4, 36, 5), series);
    // "12.5" into Ri: refused whole with one tone, not 125.
    s.WriteRaw("\x1b[Z\x1b[Z");
    ASSERT_TRUE(CursorOn(s, kRiRow)) << s.ScreenText();
    s.ResetBellCount();
    s.WriteRaw("\x1b[200~12.5\x1b[201~");
    EXPECT_TRUE(BellsRung(s, 1));
    EXPECT_EQ(s.Text(kRiRow, kLossCol, 4), "50  ") << s.ScreenText();
  }
  s.WriteRaw("\x1b[15~");
  ASSERT_EQ(ExitCode(s), 0);
  if (GetParam().paste) {
    EXPECT_GT(s.Received().rfind(kPasteOff), s.Received().rfind(kPasteOn));
  }
}

// Alt and a key is the key: Alt-5 types 5, Alt-Enter calculates, Alt-t in
// the Options menu chooses Tolerance; ESC Tab is Shift-Tab where terminfo
// says so (the Linux console), else Alt-Tab.
TEST_P(Terminals, AltAndAKeyIsTheKey) {
  PtySession s;
  ASSERT_TRUE(StartEditing(s, Under(GetParam()))) << s.ScreenText();
  s.WriteRaw(
      "\x1b"
      "5");
  EXPECT_TRUE(LossShows(s, "12.5")) << s.ScreenText();
  s.WriteRaw("\x1b\r");
  EXPECT_TRUE(WaitForCells(s, 4, 38, "100")) << s.ScreenText();  // the series resistor
  s.WriteRaw("\x1bOR");
  ASSERT_TRUE(WaitForCells(s, 4, 57, " Options ")) << s.ScreenText();
  s.WriteRaw("\x1bt");
  EXPECT_TRUE(WaitForCells(s, 4, 56, " Tolerance ")) << s.ScreenText();
  EXPECT_EQ(s.BellCount(), 0);

  PtySession tab;
  ASSERT_TRUE(StartOnWorksheet(tab, Under(GetParam()))) << tab.ScreenText();
  tab.WriteRaw("\x1b\t");
  const bool escTabIsShiftTab = std::string(GetParam().term) == "linux";
  EXPECT_TRUE(CursorOn(tab, escTabIsShiftTab ? kRoRow : kRiRow)) << tab.ScreenText();
}

// The cursor shows on every field, the loss field's block included: after
// Enter with a status message (under screen it stayed hidden: cvvis alone
// does not show a hidden cursor there), after F2 and after F3 and Esc.
TEST_P(Terminals, TheCursorShowsInTheLossFieldAfterAMessage) {
  PtySession s;
  ASSERT_TRUE(StartOnWorksheet(s, Under(GetParam()))) << s.ScreenText();
  s.WriteRaw("\t");
  ASSERT_TRUE(CursorOn(s, kRiRow)) << s.ScreenText();
  s.WriteRaw("123\r");
  ASSERT_TRUE(BellsRung(s, 1)) << s.ScreenText();  // the status message's tone
  EXPECT_EQ(s.CursorRow(), kLossRow);
  EXPECT_TRUE(s.CursorVisible());
  s.WriteRaw("\x1bOQ");
  ASSERT_TRUE(WaitShownAndSettled(s, " T Attenuator "));
  EXPECT_TRUE(s.CursorVisible());
  s.WriteRaw("\x1bOR");
  ASSERT_TRUE(WaitForCells(s, 4, 57, " Options ")) << s.ScreenText();
  s.WriteRaw("\x1b");
  ASSERT_TRUE(
      s.WaitFor([](const PtySession& p) { return p.Text(4, 57, 9) != " Options "; }, kDeadlineMs));
  ASSERT_TRUE(s.WaitForSettled(kDeadlineMs, 50));
  EXPECT_TRUE(s.CursorVisible());
  EXPECT_EQ(s.CursorRow(), kLossRow);
}

// Time passing without a state to wait for: the gaps of a jittery link.
void Gap(PtySession& s, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (auto now = end - end; (now = end - std::chrono::steady_clock::now()).count() > 0;)
    s.Pump(static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) +
           1);
}

// F5's bytes 50 ms apart: the Esc that went out first restores the field;
// the rest is neither typed nor acted on.
TEST_P(Terminals, F5WithItsBytesApartIsNotTyped) {
  PtySession s;
  ASSERT_TRUE(StartEditing(s, Under(GetParam()))) << s.ScreenText();
  for (const char* byte : {"\x1b", "[", "1", "5", "~"}) {
    s.WriteRaw(byte);
    Gap(s, 50);
  }
  EXPECT_TRUE(LossShows(s, " 3.0")) << s.ScreenText();
  EXPECT_FALSE(s.Exited());
  EXPECT_EQ(s.BellCount(), 0);
  s.WriteRaw("\x1b[15~");
  EXPECT_EQ(ExitCode(s), 0);
}

TEST_P(Terminals, BlocksWithoutUtf8AreReverseBlanksNeverHashes) {
  SessionOptions options = Under(GetParam());
  options.env.push_back({"LC_ALL", "C"});
  PtySession s;
  ASSERT_TRUE(StartOnWorksheet(s, options)) << s.ScreenText();
  EXPECT_EQ(s.ScreenText().find('#'), std::string::npos) << s.ScreenText();
  // The Pi attenuator's series resistor, five cells of block: blanks that
  // stand out from the window around them.
  const int windowBg = s.CellBg(5, 20);
  for (int col = 36; col < 41; ++col) {
    EXPECT_EQ(s.CellChar(5, col), U' ') << col;
    EXPECT_TRUE(s.CellReverse(5, col) || s.CellBg(5, col) != windowBg) << col;
  }
}

INSTANTIATE_TEST_SUITE_P(
    , Terminals,
    testing::Values(Terminal{"xterm", 7, true}, Terminal{"xterm-256color", vga::Grey, true},
                    Terminal{"screen", 7, true}, Terminal{"screen-256color", vga::Grey, true},
                    Terminal{"tmux-256color", vga::Grey, true}, Terminal{"linux", 7, false},
                    Terminal{"vt220", -2, false}, Terminal{"vt100", -2, false},
                    Terminal{"putty", 7, true}, Terminal{"rxvt-unicode", 7, true},
                    Terminal{"xterm-direct", -2, true}),
    [](const testing::TestParamInfo<Terminal>& info) {
      std::string name = info.param.term;
      for (char& c : name)
        if (c == '-') c = '_';
      return name;
    });

// Refused keys typed ahead sound their tones without each one's pause: a
// held key must not leave the program seconds behind the user.
TEST(TypedAhead, RefusedKeysDoNotLeaveTheProgramBehind) {
  PtySession s;
  ASSERT_TRUE(StartOnWorksheet(s)) << s.ScreenText();
  const auto start = std::chrono::steady_clock::now();
  s.WriteRaw(std::string(30, 'x') + "\x1bOQ");  // 30 refusals of 100 ms each, then F2
  ASSERT_TRUE(s.WaitForText(" T Attenuator ", kDeadlineMs)) << s.ScreenText();
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 1000);
  EXPECT_GT(s.BellCount(), 0);
}

// no-color.org: drawn as on a terminal without colours, the file untouched.
TEST(NoColor, SetAndNotEmptyDrawsWithoutColours) {
  for (const char* value : {"1", ""}) {
    SCOPED_TRACE(std::string("NO_COLOR=") + value);
    SessionOptions options = WithSettings(kYellowSettings);
    options.env.push_back({"NO_COLOR", value});
    PtySession s;
    ASSERT_TRUE(StartOnWorksheet(s, options)) << s.ScreenText();
    const bool plain = *value != '\0';
    for (const auto& [row, col] : std::vector<std::pair<int, int>>{{2, 17}, {kLossRow, kLossCol}})
      EXPECT_EQ(s.CellBg(row, col) == -1, plain) << row << "," << col;
    // The main window, black on grey on a PC, is reverse video without colours.
    EXPECT_EQ(s.CellReverse(1, 1), plain);
    s.SendFunctionKey(5);
    EXPECT_EQ(ExitCode(s), 0);
    EXPECT_EQ(s.ReadFile("velmor33.opt").value_or(""), kYellowSettings);
  }
}

// Every way out takes bracketed paste and click reporting back; Ctrl-Z and
// the return from it take them back and set them again.
TEST(TerminalModes, BracketedPasteIsTakenBackOnEveryWayOut) {
  {
    SCOPED_TRACE("Ctrl-Z without a shell, then SIGCONT");
    PtySession s;
    ASSERT_TRUE(StartOnWorksheet(s)) << s.ScreenText();
    s.ResetReceived();
    s.WriteRaw("\x1a");
    ASSERT_TRUE(s.WaitFor(
        [](const PtySession& p) { return p.Received().find(kPasteOn) != std::string::npos; },
        kDeadlineMs));
    const std::string& out = s.Received();
    EXPECT_LT(out.find(kPasteOff), out.find(kPasteOn));
    ASSERT_TRUE(s.WaitFor(
        [](const PtySession& p) { return p.Received().find(kMouseOn) != std::string::npos; },
        kDeadlineMs));
    EXPECT_LT(out.find(kMouseOff), out.find(kMouseOn));
    s.SendFunctionKey(5);
    EXPECT_EQ(ExitCode(s), 0);
    EXPECT_GT(s.Received().rfind(kMouseOff), s.Received().rfind(kMouseOn));
  }
  for (int sig : {SIGTERM, SIGINT, SIGQUIT, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    PtySession s;
    ASSERT_TRUE(StartOnWorksheet(s)) << s.ScreenText();
    ASSERT_TRUE(s.Signal(sig));
    EXPECT_EQ(ExitCode(s), 128 + sig);
    EXPECT_GT(s.Received().rfind(kPasteOff), s.Received().rfind(kPasteOn));
    EXPECT_GT(s.Received().rfind(kMouseOff), s.Received().rfind(kMouseOn));
  }
}

// Where the cursor's shape can be set (xterm's Ss), the loss field's
// blinking block comes after every cnorm, whose ?12l stops the blinking on
// xterm and left a steady block, the insert cursor's own shape, once a menu
// had hidden the cursor.
TEST(TerminalModes, TheOverwriteBlockIsSetAgainOnceTheCursorIsShownAgain) {
  for (const char* term : {"xterm", "xterm-256color"}) {
    SCOPED_TRACE(term);
    SessionOptions options = WithSettings(kYellowSettings);
    options.env.push_back({"TERM", term});
    PtySession s;
    ASSERT_TRUE(StartOnWorksheet(s, options)) << s.ScreenText();
    s.WriteRaw("\x1bOR");
    ASSERT_TRUE(WaitForCells(s, 4, 57, " Options ")) << s.ScreenText();
    s.ResetReceived();
    s.WriteRaw("\x1b");
    ASSERT_TRUE(s.WaitFor([](const PtySession& p) { return p.Text(4, 57, 9) != " Options "; },
                          kDeadlineMs));
    ASSERT_TRUE(s.WaitForSettled(kDeadlineMs, 50));
    ASSERT_EQ(s.CursorRow(), kLossRow);
    const std::string& out = s.Received();
    const std::size_t normal = out.rfind("\x1b[?12l");
    ASSERT_NE(normal, std::string::npos) << "no cnorm";
    const std::size_t block = out.rfind("\x1b[1 q");
    EXPECT_TRUE(block != std::string::npos && block > normal) << "the block's blinking is lost";
    s.WriteRaw("\x1b[15~");
    EXPECT_EQ(ExitCode(s), 0);
  }
}

// Whatever cursor the overwrite mode asked for (the loss fields always
// overwrite; Insert switches the others) is given back on every way out.
TEST(TerminalModes, TheCursorIsGivenItsOwnShapeOnEveryWayOut) {
  struct Shapes {
    const char* term;
    std::string block, own;  // as the terminal database has them
  };
  const Shapes shapes[] = {{"xterm-256color", "\x1b[1 q", "\x1b[2 q"},  // Ss and Se
                           {"screen", "\x1b[34l", "\x1b[34h"}};         // cvvis and cnorm
  // Whether the last of the two in the bytes is the block.
  const auto blockShown = [](const std::string& out, const Shapes& t) {
    const size_t block = out.rfind(t.block), own = out.rfind(t.own);
    return block != std::string::npos && (own == std::string::npos || own < block);
  };
  for (const Shapes& t : shapes) {
    for (const char* way : {"F5", "SIGTERM", "Ctrl-Z"}) {
      SCOPED_TRACE(std::string(t.term) + ", " + way);
      SessionOptions options = WithSettings(kYellowSettings);
      options.env.push_back({"TERM", t.term});
      PtySession s;
      ASSERT_TRUE(StartOnWorksheet(s, options)) << s.ScreenText();
      s.WriteRaw("\t\x1b[2~");  // to Ro, overwriting
      ASSERT_TRUE(s.WaitForQuiet(50, kDeadlineMs));
      const std::string before = s.Received();
      if (std::string(way) == "Ctrl-Z") {
        // Without a shell above, the program is not stopped: it gives the
        // terminal back and takes it again at once.
        s.ResetReceived();
        s.WriteRaw("\x1a");
        ASSERT_TRUE(s.WaitForQuiet(100, kDeadlineMs));
        const std::string& out = s.Received();
        const size_t back = out.find("\x1b[?1049h");  // the screen taken again
        ASSERT_NE(back, std::string::npos) << testing::PrintToString(out.substr(0, 200));
        EXPECT_EQ(out.substr(0, back).find(t.own) != std::string::npos, blockShown(before, t));
        s.SendFunctionKey(5);
      } else if (std::string(way) == "SIGTERM") {
        s.Signal(SIGTERM);
      } else {
        s.SendFunctionKey(5);
      }
      ASSERT_TRUE(s.WaitExit(kDeadlineMs).has_value());
      EXPECT_FALSE(blockShown(s.Received(), t));
    }
  }
}

// Close gives back the signal handlers and the mask that were there before
// Open, curses' own included, even after two rounds.
TEST(TerminalModes, CloseGivesBackTheSignalHandlersAndMask) {
  PtySession s;
  ASSERT_TRUE(s.Start({SIGNALS_PROBE})) << s.Error();
  EXPECT_EQ(ExitCode(s), 0) << s.ScreenText();
  EXPECT_NE(s.ScreenText().find("signals as before"), std::string::npos) << s.ScreenText();
}

}  // namespace
}  // namespace e2e
