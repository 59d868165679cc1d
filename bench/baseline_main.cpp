// The least a curses program can do to show one framed 80x25 screen: the
// bench measures velmor's start-up, output and memory against this.
#include <curses.h>

#include <clocale>
#include <cstdio>
#include <cwchar>

namespace {

constexpr int Rows = 25, Cols = 80;
constexpr short FramePair = 1, TextPair = 2;

// setcchar takes a terminated wide string, not a single character, hence the two-element array.
void PutWide(int row, int col, wchar_t ch, short pair) {
  const wchar_t text[2] = {ch, L'\0'};
  cchar_t cell;
  setcchar(&cell, text, A_NORMAL, pair, nullptr);
  mvadd_wch(row, col, &cell);
}

void DrawFrame() {
  // The edges stop short of the corners, which are drawn last. The bottom edge is row 23, which
  // leaves row 24 free for the prompt.
  for (int col = 1; col < Cols - 1; ++col) {
    PutWide(0, col, L'\u2550', FramePair);
    PutWide(Rows - 2, col, L'\u2550', FramePair);
  }
  for (int row = 1; row < Rows - 2; ++row) {
    PutWide(row, 0, L'\u2551', FramePair);
    PutWide(row, Cols - 1, L'\u2551', FramePair);
  }
  PutWide(0, 0, L'\u2554', FramePair);
  PutWide(0, Cols - 1, L'\u2557', FramePair);
  PutWide(Rows - 2, 0, L'\u255A', FramePair);
  PutWide(Rows - 2, Cols - 1, L'\u255D', FramePair);
}

void DrawText() {
  attrset(COLOR_PAIR(FramePair));
  mvaddstr(0, 30, " Baseline screen ");
  attrset(COLOR_PAIR(TextPair));
  // Fills rows 2 to 21; the last reads Ri = 210, Ro = 105, Loss = 10.5.
  for (int row = 2; row < Rows - 3; ++row) {
    char line[Cols];
    std::snprintf(line, sizeof line, "Row %2d  Ri = %3d ohm  Ro = %3d ohm  Loss = %4.1f dB", row,
                  row * 10, row * 5, row * 0.5);
    mvaddstr(row, 4, line);
  }
  mvaddstr(Rows - 1, 2, "Baseline ready: press a key");
}

}  // namespace

int main() {
  // Must come before newterm: curses takes the character encoding from the locale, and the frame
  // needs it for its line-drawing characters.
  std::setlocale(LC_ALL, "");
  // Unlike initscr, newterm returns null on failure, so the program can report it and exit 1
  // itself.
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    std::fputs("baseline: cannot start the terminal\n", stderr);
    return 1;
  }
  cbreak();
  noecho();
  keypad(stdscr, TRUE);
  if (has_colors()) {
    start_color();
    init_pair(FramePair, COLOR_YELLOW, COLOR_BLUE);
    init_pair(TextPair, COLOR_WHITE, COLOR_BLUE);
    bkgd(COLOR_PAIR(TextPair));
  }
  DrawFrame();
  DrawText();
  refresh();
  getch();
  // Restores the terminal's modes, so it has to run before delscreen frees the screen.
  endwin();
  delscreen(screen);
  return 0;
}
