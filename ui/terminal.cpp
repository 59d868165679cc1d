#include "ui/terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <csignal>
#include <cstring>
#include <string_view>

#include "ui/cp437.h"
#include "ui/display.h"
#include "ui/keyboard.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/sound.h"

namespace ui::terminal {

namespace {

constexpr int MinRows = 24;  // row 25 holds nothing but blanks
constexpr int MinCols = ScreenCols;

SCREEN* screen = nullptr;
bool utf8 = false;
bool colours = false;
bool brightColours = false;  // foregrounds 8-15 as colours rather than bold
bool console = false;        // a Linux virtual console can sound real tones
bool fullRedraw = true;
bool tooSmall = false;
int shownCursorVisibility = -1;
std::array<Cell, ScreenCols * ScreenRows> shown{};
std::array<short, 256> pairOf{};  // PC colour pair -> curses pair, 0 = not yet made
short nextPair = 1;

volatile std::sig_atomic_t pendingSignal = 0;

void OnSignal(int sig) {
  pendingSignal = sig;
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
  init_pair(nextPair, static_cast<short>(fg), static_cast<short>(bg));
  pairOf[index] = nextPair;
  return nextPair++;
}

void CursesAttr(Attr a, attr_t& attrs, short& pair) {
  const int fg = a & 0x0F, bg = (a >> 4) & 0x07;
  attrs = A_NORMAL;
  pair = 0;
  if (!colours) {
    if (bg > (fg & 7)) attrs |= A_REVERSE;
    if (fg & 8) attrs |= A_BOLD;
    return;
  }
  int cf = CursesColour(fg & 7);
  if (fg & 8) {
    if (brightColours)
      cf += 8;
    else
      attrs |= A_BOLD;
  }
  pair = PairFor(cf, CursesColour(bg));
}

// Without a UTF-8 locale only ASCII and the line-drawing set can be shown.
chtype AcsFallback(std::uint8_t code) {
  switch (code) {
    case 0xB3:
    case 0xBA:
      return ACS_VLINE;
    case 0xC4:
    case 0xCD:
      return ACS_HLINE;
    case 0xDA:
    case 0xC9:
    case 0xD5:
    case 0xD6:
      return ACS_ULCORNER;
    case 0xBF:
    case 0xBB:
    case 0xB7:
    case 0xB8:
      return ACS_URCORNER;
    case 0xC0:
    case 0xC8:
    case 0xD3:
    case 0xD4:
      return ACS_LLCORNER;
    case 0xD9:
    case 0xBC:
    case 0xBD:
    case 0xBE:
      return ACS_LRCORNER;
    case 0xC2:
    case 0xCB:
    case 0xD1:
    case 0xD2:
      return ACS_TTEE;
    case 0xC1:
    case 0xCA:
    case 0xCF:
    case 0xD0:
      return ACS_BTEE;
    case 0xC3:
    case 0xCC:
    case 0xC6:
    case 0xC7:
      return ACS_LTEE;
    case 0xB4:
    case 0xB9:
    case 0xB5:
    case 0xB6:
      return ACS_RTEE;
    case 0xC5:
    case 0xCE:
    case 0xD7:
    case 0xD8:
      return ACS_PLUS;
    case 0xDB:
    case 0xDC:
    case 0xDD:
    case 0xDE:
    case 0xDF:
      return ACS_BLOCK;
    case 0xB0:
    case 0xB1:
    case 0xB2:
      return ACS_CKBOARD;
    default:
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
    mvaddch(row, col, AcsFallback(cell.ch) | attrs | static_cast<chtype>(COLOR_PAIR(pair)));
  }
}

void ShowSizeMessage() {
  erase();
  char text[96];
  std::snprintf(text, sizeof text,
                "Velmor needs a terminal of at least %d x %d (this one is %d x %d)", MinCols,
                MinRows, COLS, LINES);
  const int len = static_cast<int>(std::strlen(text));
  const int col = COLS > len ? (COLS - len) / 2 : 0;
  mvaddnstr(LINES / 2, col, text, COLS);
  curs_set(0);
  shownCursorVisibility = 0;
  refresh();
}

void Flush() {
  if (screen == nullptr) return;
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
  const int visibility = Screen.cursorVisible ? 1 : 0;
  if (visibility != shownCursorVisibility) {
    curs_set(visibility);
    shownCursorVisibility = visibility;
  }
  if (Screen.cursorVisible) move(Screen.cursorRow - 1, Screen.cursorCol - 1);
  refresh();
}

Key Translate(int status, wint_t ch) {
  if (status == KEY_CODE_YES) {
    if (ch >= static_cast<wint_t>(KEY_F(1)) && ch <= static_cast<wint_t>(KEY_F(10)))
      return KeyF1 + static_cast<int>(ch - KEY_F(1)) * 0x100;
    switch (ch) {
      case KEY_UP:
        return KeyUp;
      case KEY_DOWN:
        return KeyDown;
      case KEY_LEFT:
        return KeyLeft;
      case KEY_RIGHT:
        return KeyRight;
      case KEY_HOME:
        return KeyHome;
      case KEY_END:
        return KeyEnd;
      case KEY_PPAGE:
        return KeyPgUp;
      case KEY_NPAGE:
        return KeyPgDn;
      case KEY_DC:
        return KeyDelete;
      case KEY_BTAB:
        return KeyShiftTab;
      case KEY_BACKSPACE:
        return KeyBackspace;
      case KEY_ENTER:
        return KeyEnter;
      default:
        return 0;
    }
  }
  switch (ch) {
    case L'\n':
    case L'\r':
      return KeyEnter;
    case L'\t':
      return KeyTab;
    case 0x1B:
      return KeyEsc;
    case 0x7F:
    case 0x08:
      return KeyBackspace;
    default:
      break;
  }
  if (ch < 0x20) return static_cast<Key>(ch);
  const int code = UnicodeToCp437(static_cast<char32_t>(ch));
  return code < 0 ? 0 : code;
}

Key ReadTerminalKey() {
  int failures = 0;
  for (;;) {
    if (pendingSignal != 0) return KeyAbort;
    wint_t ch = 0;
    const int status = get_wch(&ch);
    if (status == ERR) {
      if (pendingSignal != 0) return KeyAbort;
      // A dead terminal answers ERR at once, for ever; a resumed process or an
      // interrupted read may give one or two.
      if (++failures > 64) return KeyAbort;
      continue;
    }
    failures = 0;
    if (status == KEY_CODE_YES && ch == static_cast<wint_t>(KEY_RESIZE)) {
      fullRedraw = true;
      Flush();
      continue;
    }
    if (tooSmall) continue;
    const Key key = Translate(status, ch);
    if (key != 0) return key;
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
  napms(milliseconds);
}

std::string Printable(const char* text) {
  std::string out;
  for (const char* p = text; *p != '\0' && out.size() < 64; ++p)
    out.push_back(static_cast<unsigned char>(*p) < 32 || *p == 0x7F ? '?' : *p);
  return out;
}

void InstallSignalHandlers() {
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a blocked read must return so the loop sees the flag
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);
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
  screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    why = "velmor: unknown terminal type \"" + Printable(term) + "\"";
    return false;
  }
  set_term(screen);
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  set_escdelay(25);
  colours = has_colors();
  if (colours) {
    start_color();
    brightColours = COLORS >= 16 && COLOR_PAIRS >= 129;
  }
  console = ProbeConsole();
  InstallSignalHandlers();
  fullRedraw = true;
  shownCursorVisibility = -1;
  pairOf.fill(0);
  nextPair = 1;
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
  erase();
  curs_set(1);
  refresh();
  endwin();
  delscreen(screen);
  screen = nullptr;
}

int PendingSignal() {
  return pendingSignal;
}

}  // namespace ui::terminal
