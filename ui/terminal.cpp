#include "ui/terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <linux/kd.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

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
constexpr std::array<int, 5> HeldSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH};
sigset_t savedMask;  // as the program started
sigset_t waitMask;   // while waiting for a key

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
  // Broken at blanks to the width, so that a narrow terminal shows all of it.
  const std::size_t width = COLS > 0 ? static_cast<std::size_t>(COLS) : 1;
  std::vector<std::string_view> parts;
  std::string_view rest = text;
  while (!rest.empty()) {
    std::size_t take = rest.size();
    if (take > width) {
      take = rest.rfind(' ', width);
      if (take == std::string_view::npos || take == 0) take = width;
    }
    parts.push_back(rest.substr(0, take));
    rest.remove_prefix(take);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }
  const int count = static_cast<int>(parts.size());
  const int top = LINES > count ? (LINES - count) / 2 : 0;
  for (int i = 0; i < count && top + i < LINES; ++i) {
    const int len = static_cast<int>(parts[static_cast<std::size_t>(i)].size());
    mvaddnstr(top + i, (COLS - len) / 2, parts[static_cast<std::size_t>(i)].data(), len);
  }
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

// The bytes of a character not all of which have come yet.
std::string partialChar;

// One input byte or key code as a key: 0 while a character is incomplete or
// for bytes that make none. The character is put together here, not by
// get_wch, which drops the first bytes when the rest is not there at once.
Key TakeInput(int input) {
  if (input >= KEY_MIN) return Translate(KEY_CODE_YES, static_cast<wint_t>(input));
  if (!utf8 || input < 0x80) {
    partialChar.clear();
    return Translate(OK, static_cast<wint_t>(input));
  }
  partialChar.push_back(static_cast<char>(input));
  wchar_t wc = 0;
  std::mbstate_t state{};
  const std::size_t used = std::mbrtowc(&wc, partialChar.data(), partialChar.size(), &state);
  if (used == static_cast<std::size_t>(-2)) return 0;
  partialChar.clear();
  return used == static_cast<std::size_t>(-1) ? 0 : Translate(OK, static_cast<wint_t>(wc));
}

Key ReadTerminalKey() {
  int failures = 0;
  bool ready = false;  // the last wait said there was something to read
  for (;;) {
    if (pendingSignal != 0) return KeyAbort;
    const int input = wgetch(stdscr);  // never blocks: the waiting is done below
    if (input == ERR) {
      // Input said to be there and none came: a dead terminal does that at
      // once, for ever.
      if (ready && ++failures > 64) return KeyAbort;
      // The signals come through only while waiting here, so that one landing
      // after the last look at the flags cannot go unseen until the next key.
      struct pollfd in = {STDIN_FILENO, POLLIN, 0};
      ready = ppoll(&in, 1, nullptr, &waitMask) > 0;
      continue;
    }
    failures = 0;
    ready = false;
    if (input == KEY_RESIZE) {
      fullRedraw = true;
      Flush();
      continue;
    }
    const Key key = TakeInput(input);
    if (tooSmall) continue;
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
  // A key typed meanwhile ends the wait: held or typed-ahead keys that are
  // refused one by one must not leave the program seconds behind the user.
  struct pollfd input = {STDIN_FILENO, POLLIN, 0};
  poll(&input, 1, milliseconds);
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
  sa.sa_flags = 0;  // no SA_RESTART: the wait for a key must return so the loop sees the flag
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);
  // Ctrl-\ is easily typed by mistake: by default it dumps core and leaves
  // the terminal in the alternate screen with echo off.
  sigaction(SIGQUIT, &sa, nullptr);
  // Held back but for the wait for a key (ncurses' own resize signal too).
  sigset_t held;
  sigemptyset(&held);
  for (int sig : HeldSignals) sigaddset(&held, sig);
  sigprocmask(SIG_BLOCK, &held, &savedMask);
  waitMask = savedMask;
  for (int sig : HeldSignals) sigdelset(&waitMask, sig);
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
  // Looked up apart from newterm, which leaks its half-made screen when the
  // type is unknown.
  int lookup = 0;
  if (setupterm(term, STDOUT_FILENO, &lookup) != OK) {
    why = "velmor: unknown terminal type \"" + Printable(term) + "\"";
    return false;
  }
  // A terminal that cannot place the cursor (TERM=dumb) would get the screen
  // as scrolling lines, and no function key to leave by.
  const char* cup = tigetstr("cup");
  const bool placesCursor = cup != nullptr && cup != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  if (!placesCursor) {
    why = "velmor: terminal type \"" + Printable(term) + "\" cannot place the cursor";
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
  nodelay(stdscr, TRUE);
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
  sigprocmask(SIG_SETMASK, &savedMask, nullptr);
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
