#include "ui/terminal.h"

#include <curses.h>
#include <errno.h>
#include <fcntl.h>
#include <langinfo.h>
#include <linux/kd.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "ui/cp437.h"
#include "ui/display.h"
#include "ui/key_reader.h"
#include "ui/keyboard.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/sound.h"
#include "ui/vga_palette.h"

namespace ui::terminal {

namespace {

constexpr int MinRows = 24;  // row 25 holds nothing but blanks
constexpr int MinCols = ScreenCols;

SCREEN* screen = nullptr;
bool utf8 = false;
bool colours = false;
bool brightColours = false;  // foregrounds 8-15 as colours rather than bold
bool console = false;        // a Linux virtual console can sound real tones
bool acsBlock = false;       // the line-drawing set has a solid block
bool fullRedraw = true;
bool tooSmall = false;
bool frameHeld = false;  // a flush put off because more input was waiting
int shownCursorVisibility = -1;
int shownCursorShape = 0;  // 0 the terminal's own, 1 the overwrite block; -1 unknown
std::array<Cell, ScreenCols * ScreenRows> shown{};
// Curses pair of a foreground and a background, both PC colours 0-15 (the
// blocks drawn as blanks need bright backgrounds); 0 = not yet made.
std::array<short, 256> pairOf{};
std::array<int, 16> colourOf{};  // PC colour -> curses colour number
short nextPair = 1;

// Capabilities looked up once; null where the terminal lacks them.
const char* pasteOn = nullptr;       // BE: bracketed paste
const char* pasteOff = nullptr;      // BD
const char* shapeSet = nullptr;      // Ss: cursor shape (DECSCUSR)
const char* shapeDefault = nullptr;  // Se: the user's own shape back
bool mouse = false;                  // clicks reported (xterm's modes 1000 and 1006)

// Presses and releases only, no motion, in the SGR form (1006), which has
// no limit on the column and cannot be mistaken for typed bytes.
constexpr const char* MouseOn = "\x1b[?1000h\x1b[?1006h";
constexpr const char* MouseOff = "\x1b[?1006l\x1b[?1000l";

constexpr Key RepaintKey = 0x0C;  // Ctrl-L, as in vim, less, htop and mc
constexpr int BlinkingBlock = 1;  // DECSCUSR shapes
constexpr int SteadyBlock = 2;

volatile std::sig_atomic_t pendingSignal = 0;
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t stopAsked = 0;
volatile std::sig_atomic_t continued = 0;
// The signals the program handles itself, held back but while waiting for a key.
constexpr std::array<int, 7> HeldSignals{SIGINT,   SIGTERM, SIGHUP, SIGQUIT,
                                         SIGWINCH, SIGTSTP, SIGCONT};
std::array<struct sigaction, HeldSignals.size()> savedActions{};  // as before Open
sigset_t savedMask;                                               // as before Open
sigset_t waitMask;                                                // while waiting for a key

void OnSignal(int sig) {
  switch (sig) {
    case SIGWINCH:
      resized = 1;
      break;
    case SIGTSTP:
      stopAsked = 1;
      break;
    case SIGCONT:
      continued = 1;
      break;
    default:
      pendingSignal = sig;
  }
}

// PC colour order is black, blue, green, cyan, red, magenta, brown, grey;
// curses' is black, red, green, yellow, blue, magenta, cyan, white.
short CursesColour(int pc) {
  return static_cast<short>((pc & 2) | ((pc & 1) << 2) | ((pc & 4) >> 2));
}

short PairFor(int fg, int bg) {
  const int index = bg * 16 + fg;
  if (pairOf[index] != 0) return pairOf[index];
  if (nextPair >= COLOR_PAIRS) return 0;
  init_extended_pair(nextPair, colourOf[static_cast<std::size_t>(fg)],
                     colourOf[static_cast<std::size_t>(bg)]);
  pairOf[index] = nextPair;
  return nextPair++;
}

// Where the terminal takes colours as RGB (xterm-direct), the VGA colours
// themselves; where it has 256, the entries nearest them (its colours 0-15
// follow the user's theme, where "grey" is often near-white); with 16 the
// bright ones; with 8 the dark ones, bright foregrounds in bold.
void ChoosePalette() {
  for (int pc = 0; pc < 16; ++pc) {
    int c = CursesColour(pc & 7);
    if (COLORS > 256) {
      // Values below 8 stand for the themed colours 0-7: black as the
      // darkest grey (#080808) instead.
      c = pc == 0 ? 0x080808 : VgaRgb(pc);
    } else if (COLORS >= 256) {
      c = NearestOf256(pc);
    } else if (pc >= 8 && brightColours) {
      c += 8;
    }
    colourOf[static_cast<std::size_t>(pc)] = c;
  }
}

void CursesAttr(Attr a, attr_t& attrs, short& pair) {
  int fg = a & 0x0F;
  const int bg = (a >> 4) & 0x07;
  attrs = A_NORMAL;
  pair = 0;
  if (!colours) {
    if (bg > (fg & 7)) attrs |= A_REVERSE;
    if (fg & 8) attrs |= A_BOLD;
    return;
  }
  const bool ownBright = COLORS >= 256 || brightColours;  // bright foregrounds of their own
  // Colours 0-15 follow the user's theme, whose grey is often near-white:
  // a pair that would be unreadable there is drawn readable instead.
  if (COLORS < 256) fg = ReadableForeground(fg, bg);
  if ((fg & 8) && !ownBright) attrs |= A_BOLD;
  pair = PairFor(ownBright ? fg : fg & 7, bg);
}

// A blank that looks like a solid block of the attribute's foreground: its
// background in that colour (reverse video with colours is not on every
// terminal: PuTTY's entry forbids it), or reverse video without colours.
void BlockAsBlank(Attr a, attr_t& attrs, short& pair) {
  CursesAttr(a, attrs, pair);
  if (!colours) {
    attrs ^= A_REVERSE;
    return;
  }
  const int fg = a & 0x0F;
  attrs = A_NORMAL;
  pair = PairFor(fg, fg);
}

// Without a UTF-8 locale only ASCII and the line-drawing set can be shown.
chtype AcsFallback(std::uint8_t code) {
  switch (LineClassOf(code)) {
    case LineClass::Vertical:
      return ACS_VLINE;
    case LineClass::Horizontal:
      return ACS_HLINE;
    case LineClass::UpperLeft:
      return ACS_ULCORNER;
    case LineClass::UpperRight:
      return ACS_URCORNER;
    case LineClass::LowerLeft:
      return ACS_LLCORNER;
    case LineClass::LowerRight:
      return ACS_LRCORNER;
    case LineClass::TeeDown:
      return ACS_TTEE;
    case LineClass::TeeUp:
      return ACS_BTEE;
    case LineClass::TeeRight:
      return ACS_LTEE;
    case LineClass::TeeLeft:
      return ACS_RTEE;
    case LineClass::Cross:
      return ACS_PLUS;
    case LineClass::HalfBlock:
      return acsBlock ? ACS_BLOCK : 0;
    case LineClass::Shade:
      return ACS_CKBOARD;
    case LineClass::None:
      break;
  }
  if (code >= 32 && code < 127) return code;
  return code == 0 ? ' ' : '?';
}

void DrawCell(int row, int col, const Cell& cell) {
  attr_t attrs;
  short pair;
  CursesAttr(cell.attr, attrs, pair);
  if (utf8) {
    wchar_t wch[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), L'\0'};
    cchar_t cc;
    setcchar(&cc, wch, attrs, pair, nullptr);
    mvadd_wch(row, col, &cc);
  } else {
    chtype ch = cell.ch == SolidBlock ? 0 : AcsFallback(cell.ch);
    // A solid block is a blank in the glyph's colour: never the "#" that
    // stands in for a block the terminal's line-drawing set lacks.
    if (ch == 0) {
      ch = ' ';
      BlockAsBlank(cell.attr, attrs, pair);
    }
    mvaddch(row, col, ch | attrs | static_cast<chtype>(COLOR_PAIR(pair)));
  }
}

// Greedy lines of at most `width` characters, broken at blanks; a word
// longer than the width is cut.
std::vector<std::string> Wrapped(const std::vector<std::string>& words, std::size_t width) {
  std::vector<std::string> out;
  std::string line;
  for (std::string word : words) {
    if (!line.empty() && line.size() + 1 + word.size() <= width) {
      line += ' ' + word;
      continue;
    }
    if (!line.empty()) out.push_back(line);
    while (word.size() > width) {
      out.push_back(word.substr(0, width));
      word.erase(0, width);
    }
    line = word;
  }
  if (!line.empty()) out.push_back(line);
  return out;
}

// What a window too small says, centred, in any width of 20 columns or more;
// a size is never split.
void ShowSizeMessage() {
  erase();
  const std::string least = std::to_string(MinCols) + " x " + std::to_string(MinRows) + ";";
  const std::string now = std::to_string(COLS) + " x " + std::to_string(LINES) + ".";
  const std::size_t width = COLS > 0 ? static_cast<std::size_t>(COLS) : 1;
  std::vector<std::string> text = Wrapped(
      {"Velmor", "needs", "a", "window", "of", "at", "least", least, "this", "one", "is", now},
      width);
  for (std::string& line : Wrapped({"F5", "quits."}, width)) text.push_back(std::move(line));
  const int count = static_cast<int>(text.size());
  const int top = LINES > count ? (LINES - count) / 2 : 0;
  for (int i = 0; i < count && top + i < LINES; ++i) {
    const std::string& line = text[static_cast<std::size_t>(i)];
    const int len = static_cast<int>(line.size());
    mvaddnstr(top + i, COLS > len ? (COLS - len) / 2 : 0, line.c_str(), std::min(len, COLS));
  }
  curs_set(0);
  shownCursorVisibility = 0;
  refresh();
}

std::string putOut;
int PutChar(int c) {
  putOut.push_back(static_cast<char>(c));
  return c;
}

// A capability of the program's own, written at once. Not through putp, whose
// stdio buffer would reach the terminal only after what curses wrote since;
// called where curses has nothing unwritten (after an update, or before one).
void Put(const char* capability) {
  if (capability == nullptr) return;
  putOut.clear();
  tputs(capability, 1, PutChar);
  for (std::size_t done = 0; done < putOut.size();) {
    const ssize_t n = write(STDOUT_FILENO, putOut.data() + done, putOut.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // a terminal gone: nothing left to restore
    done += static_cast<std::size_t>(n);
  }
}

const char* Capability(const char* name) {
  const char* value = tigetstr(name);
  return value == nullptr || value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

// The block the overwrite mode shows: a steady one, or a blinking one where
// the terminal's own shape (Se, as xterm's entry has it) is the steady block.
const char* OverwriteShape() {
  static std::string block;
  block = tiparm(shapeSet, SteadyBlock);
  if (shapeDefault != nullptr && block == shapeDefault) block = tiparm(shapeSet, BlinkingBlock);
  return block.c_str();
}

void OwnShape() {
  Put(shapeDefault != nullptr ? shapeDefault : tiparm(shapeSet, 0));
}

// The cursor: hidden, or the insert or the overwrite shape. The terminal's
// own shape is left alone until overwriting first asks for the block. A
// terminal that cannot set a shape shows overwriting as its "very visible"
// cursor.
void ShowCursorAs(bool visible, bool overwrite) {
  const int shape = overwrite ? 1 : 0;
  int visibility = visible ? 1 : 0;
  if (visible && overwrite && shapeSet == nullptr) visibility = 2;
  bool normalSent = false;
  if (visibility != shownCursorVisibility) {
    // A cursor shown is always terminfo's cnorm first: under screen and tmux
    // the "very visible" cvvis only changes the shape and leaves a hidden
    // cursor hidden. cvvis comes after, only for the block.
    if (visibility == 0) {
      curs_set(0);
    } else {
      // Unknown (foreign bytes came): sent whatever curses believes.
      if (shownCursorVisibility < 0) Put(Capability("cnorm"));
      if (shownCursorVisibility != 1 || visibility == 1) curs_set(1);
      if (visibility == 2) curs_set(2);
      normalSent = true;
    }
    shownCursorVisibility = visibility;
    if (shapeSet == nullptr && visible) shownCursorShape = shape;
  }
  // The shape comes after cnorm, which on xterm also stops the cursor
  // blinking: the blinking block is set again each time the cursor is shown.
  if (visible && shapeSet != nullptr && (shape != shownCursorShape || (normalSent && shape == 1))) {
    if (overwrite)
      Put(OverwriteShape());
    else
      OwnShape();
    shownCursorShape = shape;
  }
}

// What the program set on the terminal beyond curses: taken back at every way
// out (F5, a signal, Ctrl-Z, a hang-up) and set again on return.
void EnterModes() {
  Put(pasteOn);
  if (mouse) Put(MouseOn);
  // Set again by the next update: the cursor as curses shows it, and the
  // block if it was showing (foreign bytes may have changed either).
  shownCursorVisibility = -1;
  if (shownCursorShape == 1) shownCursorShape = -1;
}

void LeaveModes() {
  Put(pasteOff);
  if (mouse) Put(MouseOff);
  if (shownCursorShape != 0) {
    if (shapeSet != nullptr)
      OwnShape();
    else
      curs_set(1);
  }
  shownCursorShape = 0;
}

void Draw() {
  frameHeld = false;
  tooSmall = LINES < MinRows || COLS < MinCols;
  if (tooSmall) {
    ShowSizeMessage();
    fullRedraw = true;
    return;
  }
  if (fullRedraw) clearok(curscr, TRUE);
  const int rows = LINES < ScreenRows ? LINES : ScreenRows;
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < ScreenCols; ++col) {
      const Cell& cell = Screen.cells[row * ScreenCols + col];
      Cell& was = shown[row * ScreenCols + col];
      if (fullRedraw || cell != was) {
        DrawCell(row, col, cell);
        was = cell;
      }
    }
  fullRedraw = false;
  ShowCursorAs(Screen.cursorVisible, Screen.cursorOverwrite);
  if (Screen.cursorVisible) move(Screen.cursorRow - 1, Screen.cursorCol - 1);
  refresh();
}

bool InputWaiting() {
  if (keyreader::HasKey()) return true;
  struct pollfd in = {STDIN_FILENO, POLLIN, 0};
  return poll(&in, 1, 0) > 0 && (in.revents & POLLIN) != 0;
}

// Keys typed ahead (a held key, a slow link) are worked off before the screen
// goes out: only the state after the last of them costs bytes on the wire.
void Flush() {
  if (screen == nullptr) return;
  if (InputWaiting()) {
    frameHeld = true;
    return;
  }
  Draw();
}

// The whole screen again, from the cell model: after Ctrl-L, a resize, a
// return from Ctrl-Z, or another program's bytes on the terminal.
void Repaint() {
  // Curses leaves the terminal in normal attributes after every update;
  // whatever foreign bytes switched on since is switched off again.
  Put(Capability("sgr0"));
  Put(Capability("op"));
  Put(Capability("rmacs"));
  EnterModes();
  fullRedraw = true;
  Draw();
}

void Resize() {
  resized = 0;
  struct winsize size {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resize_term(size.ws_row, size.ws_col);
  fullRedraw = true;
  Draw();
}

// Ctrl-Z: the terminal as the shell had it, then stopped until fg.
void Suspend() {
  stopAsked = 0;
  LeaveModes();
  endwin();
  struct sigaction stop {
  }, mine{};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &mine);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(SIGTSTP);  // without a shell above, the kernel drops it and this returns at once
  sigprocmask(SIG_BLOCK, &only, nullptr);
  sigaction(SIGTSTP, &mine, nullptr);
  // The SIGCONT that resumed this is waiting: it asks for the repaint done now.
  sigset_t cont;
  sigemptyset(&cont);
  sigaddset(&cont, SIGCONT);
  const struct timespec none = {0, 0};
  while (sigtimedwait(&cont, nullptr, &none) == SIGCONT) {
  }
  continued = 0;
  reset_prog_mode();
  Repaint();
}

// Waits for input (up to waitMs, -1 for ever) and feeds what came to the key
// reader: the bytes read, 0 when the wait ran out, -1 when a signal came, -2
// when the terminal said input was there and none could be read.
int TakeInput(int waitMs) {
  // The signals come through only while waiting here, so that one landing
  // after the last look at the flags cannot go unseen until the next key.
  struct pollfd in = {STDIN_FILENO, POLLIN, 0};
  struct timespec timeout = {waitMs / 1000, (waitMs % 1000) * 1000000L};
  const int ready = ppoll(&in, 1, waitMs < 0 ? nullptr : &timeout, &waitMask);
  if (ready == 0) return 0;
  if (ready < 0) return errno == EINTR ? -1 : -2;
  char buffer[4096];
  const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
  if (got > 0) {
    keyreader::Feed(std::string_view(buffer, static_cast<std::size_t>(got)));
    return static_cast<int>(got);
  }
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return -1;
  return -2;
}

Key ReadTerminalKey() {
  int failures = 0;
  for (;;) {
    if (pendingSignal != 0) return KeyAbort;
    if (resized != 0) {
      Resize();
      continue;
    }
    if (stopAsked != 0) {
      Suspend();
      continue;
    }
    if (continued != 0) {
      continued = 0;
      Repaint();
      continue;
    }
    Key key = 0;
    if (keyreader::Next(key)) {
      if (key == RepaintKey) {
        Repaint();
        continue;
      }
      // Nothing else can be seen to act: F5 quits as from the worksheet,
      // through every screen's way out, so the settings are written.
      if (tooSmall) {
        if (key == KeyF5) return KeyAbort;
        continue;
      }
      if (key == KeyPaste) SetPaste(keyreader::LastPaste());
      return key;
    }
    // The input that held the frame back made no key: show it before waiting.
    if (frameHeld) Draw();
    const int wait = keyreader::PendingWaitMs();
    const int got = TakeInput(wait);
    if (got == 0 && wait >= 0) keyreader::Expire();
    if (got == -2) {
      // Input said to be there and none came: a dead terminal does that at
      // once, for ever.
      if (++failures > 64) return KeyAbort;
    } else if (got > 0) {
      failures = 0;
    }
  }
}

bool ProbeConsole() {
  char type = 0;
  return ioctl(STDOUT_FILENO, KDGKBTYPE, &type) == 0;
}

void TerminalTone(int hertz, int milliseconds) {
  if (screen == nullptr) return;
  if (console) {
    ioctl(STDOUT_FILENO, KDMKTONE, (milliseconds << 16) | (1193180 / hertz));
  } else {
    beep();
  }
  // A key typed meanwhile (or already typed) ends the wait: held or
  // typed-ahead keys that are refused one by one must not leave the program
  // seconds behind the user.
  if (keyreader::HasKey()) return;
  struct pollfd input = {STDIN_FILENO, POLLIN, 0};
  poll(&input, 1, milliseconds);
}

std::string Printable(const char* text) {
  std::string out;
  for (const char* p = text; *p != '\0' && out.size() < 64; ++p)
    out.push_back(static_cast<unsigned char>(*p) < 32 || *p == 0x7F ? '?' : *p);
  return out;
}

// Before curses installs handlers of its own: Close puts these back.
void SaveSignals() {
  for (std::size_t i = 0; i < HeldSignals.size(); ++i)
    sigaction(HeldSignals[i], nullptr, &savedActions[i]);
  sigprocmask(SIG_SETMASK, nullptr, &savedMask);
}

void InstallSignalHandlers() {
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: the wait for a key must return so the loop sees the flag
  // SIGQUIT too: Ctrl-\ is easily typed by mistake, and by default it dumps
  // core and leaves the terminal in the alternate screen with echo off.
  // Resizes, Ctrl-Z and the return from it are handled here rather than by
  // curses, which knows nothing of bracketed paste or the cursor shape.
  for (int sig : HeldSignals) sigaction(sig, &sa, nullptr);
  // Held back but for the wait for a key.
  sigset_t held;
  sigemptyset(&held);
  for (int sig : HeldSignals) sigaddset(&held, sig);
  sigprocmask(SIG_BLOCK, &held, nullptr);
  waitMask = savedMask;
  for (int sig : HeldSignals) sigdelset(&waitMask, sig);
}

void RestoreSignals() {
  // Signals that came after the last wait are taken here, not by the old
  // handlers: a second SIGHUP of a hang-up must not kill the program while it
  // ends, and an ending signal still gives its exit status.
  sigset_t held;
  sigemptyset(&held);
  for (int sig : HeldSignals) sigaddset(&held, sig);
  const struct timespec none = {0, 0};
  for (int sig; (sig = sigtimedwait(&held, nullptr, &none)) > 0;)
    if (pendingSignal == 0 && sig != SIGWINCH && sig != SIGTSTP && sig != SIGCONT)
      pendingSignal = sig;
  for (std::size_t i = 0; i < HeldSignals.size(); ++i)
    sigaction(HeldSignals[i], &savedActions[i], nullptr);
  sigprocmask(SIG_SETMASK, &savedMask, nullptr);
}

// terminfo's key strings, for the keys the built-in table of the reader
// does not know in this terminal's form.
struct CapabilityKey {
  const char* name;
  Key key;
};
constexpr CapabilityKey TerminfoKeys[] = {
    {"kf1", KeyF1},        {"kf2", KeyF2},     {"kf3", KeyF3},       {"kf4", KeyF4},
    {"kf5", KeyF5},        {"kf6", KeyF6},     {"kf7", KeyF7},       {"kf8", KeyF8},
    {"kf9", KeyF9},        {"kf10", KeyF10},   {"khome", KeyHome},   {"kend", KeyEnd},
    {"kcuu1", KeyUp},      {"kcud1", KeyDown}, {"kcub1", KeyLeft},   {"kcuf1", KeyRight},
    {"kpp", KeyPgUp},      {"knp", KeyPgDn},   {"kich1", KeyInsert}, {"kdch1", KeyDelete},
    {"kcbt", KeyShiftTab}, {"kent", KeyEnter}};

void StartKeyReader() {
  keyreader::Reset();
  keyreader::SetUtf8(utf8);
  for (const CapabilityKey& entry : TerminfoKeys) {
    const char* bytes = Capability(entry.name);
    if (bytes != nullptr) keyreader::AddSequence(bytes, entry.key);
  }
}

// The line-drawing set (acsc: pairs of VT100 code and this terminal's code)
// has the solid block, VT100 code "0".
bool HasAcsBlock() {
  const char* acsc = Capability("acsc");
  if (acsc == nullptr) return false;
  for (const char* p = acsc; p[0] != '\0' && p[1] != '\0'; p += 2)
    if (p[0] == '0') return true;
  return false;
}

// Whether the terminal takes xterm's private modes (bracketed paste, mouse
// reporting) although its terminfo entry may not list them, as kitty's, foot's
// and urxvt's lack BE and BD: the entry has xterm's mouse strings (XM, or
// kmous in the SGR form) or its cursor shape (Ss), or the name is of a family
// that takes them. Reads the entry Open set up.
bool XtermLike(std::string_view term) {
  constexpr std::string_view Families[] = {"xterm",     "kitty", "foot",  "rxvt",
                                           "alacritty", "tmux",  "screen"};
  const char* mouse = Capability("kmous");
  if (Capability("XM") != nullptr || Capability("Ss") != nullptr ||
      (mouse != nullptr && std::string_view(mouse) == "\x1b[<"))
    return true;
  for (std::string_view family : Families)
    if (term.substr(0, family.size()) == family) return true;
  return false;
}

void LookUpModes(std::string_view term) {
  // Clicks are asked of the same terminals as a missing bracketed paste.
  mouse = XtermLike(term);
  pasteOn = Capability("BE");
  pasteOff = Capability("BD");
  if (pasteOn == nullptr || pasteOff == nullptr) {
    pasteOn = mouse ? "\x1b[?2004h" : nullptr;
    pasteOff = mouse ? "\x1b[?2004l" : nullptr;
  }
  shapeSet = Capability("Ss");
  shapeDefault = Capability("Se");
}

// The cursor's strings of the entry set up last, which a direct-colour entry
// must share with TERM's own to stand in for it.
constexpr const char* CursorCapabilities[] = {"cnorm", "civis", "cvvis", "Ss", "Se"};

std::vector<std::string> CursorStrings() {
  std::vector<std::string> strings;
  for (const char* name : CursorCapabilities) {
    const char* value = Capability(name);
    strings.push_back(value != nullptr ? value : "");
  }
  return strings;
}

// The terminfo entry to run on: TERM's, or where COLORTERM says the terminal
// takes 24-bit colour, the direct-colour entry of its family (xterm-direct for
// xterm*), so that the VGA colours are sent exactly. Not under screen, which
// garbles 24-bit colour, and not where the family has no such entry. Nor where
// that entry shows the cursor otherwise than TERM's (kitty's own xterm-kitty
// against xterm-direct): its cursor-shape strings would leave a steady block
// on the user's terminal at the end, and its cnorm stops the cursor blinking.
std::string EntryName(const std::string& term) {
  const char* colourTerm = std::getenv("COLORTERM");
  const bool direct = colourTerm != nullptr && (std::strcmp(colourTerm, "truecolor") == 0 ||
                                                std::strcmp(colourTerm, "24bit") == 0);
  if (!direct || term.rfind("screen", 0) == 0) return term;
  int lookup = 0;
  if (setupterm(term.c_str(), STDOUT_FILENO, &lookup) != OK) return term;
  const int known = tigetnum("colors");
  const std::vector<std::string> cursor = CursorStrings();
  del_curterm(cur_term);
  if (known > 256) return term;
  const std::string family = term.substr(0, term.find('-')) + "-direct";
  if (setupterm(family.c_str(), STDOUT_FILENO, &lookup) != OK) return term;
  const bool sameCursor = CursorStrings() == cursor;
  del_curterm(cur_term);
  return sameCursor ? family : term;
}

// Ctrl-S and Ctrl-Q reach the program as keys instead of stopping and
// starting its output, which looked like a hang. Made part of curses' program
// mode, so that endwin gives back the user's own setting at every way out and
// a return from Ctrl-Z takes this one again. On the descriptor curses keeps
// the modes of.
void NoFlowControl() {
  struct termios modes {};
  if (tcgetattr(STDOUT_FILENO, &modes) != 0) return;
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
  if (tcsetattr(STDOUT_FILENO, TCSANOW, &modes) == 0) def_prog_mode();
}

// no-color.org: set and not empty, the screens are drawn as on a terminal
// without colours. The settings file is not touched.
bool NoColourAsked() {
  const char* value = std::getenv("NO_COLOR");
  return value != nullptr && *value != '\0';
}

}  // namespace

bool Open(std::string& why) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    why = "velmor: standard input and output must be a terminal";
    return false;
  }
  std::setlocale(LC_ALL, "");
  // Numbers are written with a point whatever the user's locale.
  std::setlocale(LC_NUMERIC, "C");
  utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    why = "velmor: TERM is not set";
    return false;
  }
  const std::string entry = EntryName(term);
  // Looked up apart from newterm, which leaks its half-made screen when the
  // type is unknown.
  int lookup = 0;
  if (setupterm(entry.c_str(), STDOUT_FILENO, &lookup) != OK) {
    why = "velmor: unknown terminal type \"" + Printable(term) + "\"";
    return false;
  }
  // A terminal that cannot place the cursor (TERM=dumb) would get the screen
  // as scrolling lines, and no function key to leave by.
  const bool placesCursor = Capability("cup") != nullptr;
  del_curterm(cur_term);
  if (!placesCursor) {
    why = "velmor: terminal type \"" + Printable(term) + "\" cannot place the cursor";
    return false;
  }
  SaveSignals();
  screen = newterm(entry.c_str(), stdout, stdin);
  if (screen == nullptr) {
    RestoreSignals();
    why = "velmor: unknown terminal type \"" + Printable(term) + "\"";
    return false;
  }
  set_term(screen);
  // Keys are read as raw bytes by the key reader, never through curses.
  cbreak();
  noecho();
  nonl();
  NoFlowControl();
  colours = has_colors() && !NoColourAsked();
  brightColours = false;
  if (colours) {
    start_color();
    // Colour pair 0 and the blanks outside the 80 x 25 area in the
    // terminal's own colours, the same in every emulator.
    use_default_colors();
    brightColours = COLORS >= 16 && COLOR_PAIRS >= 129;
    ChoosePalette();
  }
  console = ProbeConsole();
  acsBlock = HasAcsBlock();
  LookUpModes(term);
  StartKeyReader();
  InstallSignalHandlers();
  fullRedraw = true;
  frameHeld = false;
  shownCursorVisibility = -1;
  shownCursorShape = 0;
  pairOf.fill(0);
  nextPair = 1;
  EnterModes();
  SetKeySource(ReadTerminalKey);
  SetFlushSink(Flush);
  SetToneSink(TerminalTone);
  return true;
}

void Close() {
  if (screen == nullptr) return;
  SetKeySource(nullptr);
  SetFlushSink(nullptr);
  SetToneSink(nullptr);
  // The last clear in the terminal's default colours.
  attrset(A_NORMAL);
  erase();
  clearok(curscr, TRUE);
  LeaveModes();
  curs_set(1);
  refresh();
  endwin();
  delscreen(screen);
  screen = nullptr;
  keyreader::Reset();
  RestoreSignals();
}

int PendingSignal() {
  return pendingSignal;
}

}  // namespace ui::terminal

namespace ui::terminal {

std::vector<std::string> HelpLines(const std::string& settingsFileName) {
  constexpr std::string_view Label = "Settings     ";
  const std::string tool = "velmor-calc  the same calculations from a shell: velmor-calc --help";
  std::vector<char> folder(4096);
  if (getcwd(folder.data(), folder.size()) == nullptr)
    return {std::string(Label) + settingsFileName + " in the folder velmor was started in", tool};
  std::string path = folder.data();
  for (char& c : path)
    if (static_cast<unsigned char>(c) < 32 || c == 0x7F) c = '?';
  if (path.back() != '/') path += '/';
  path += settingsFileName;
  const std::size_t room = HelpLineWidth - Label.size();
  // The end of a long path says more than its start.
  if (path.size() > room) path = "..." + path.substr(path.size() - (room - 3));
  return {std::string(Label) + path, tool};
}

}  // namespace ui::terminal
