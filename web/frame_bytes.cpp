#include "web/frame_bytes.h"

#include "core/base/utf8.h"
#include "ui/cp437.h"
#include "ui/vga_palette.h"

namespace web {

namespace {

// Shapes of DECSCUSR: blinking block for overwrite, blinking underline (the
// PC's normal cursor) for insert.
constexpr int BlockCursor = 1;
constexpr int UnderlineCursor = 3;

constexpr std::uint8_t SolidBlock = 0xDB;

// The colours a cell is drawn in, foreground in the low four bits and
// background above: a solid block's is its foreground twice.
int ColoursOf(const ui::Cell& cell, bool block) {
  const int fg = cell.attr & 0x0F;
  return fg | ((block ? fg : (cell.attr >> 4) & 0x07) << 4);
}

void AppendNumber(std::string& out, int n) {
  out += std::to_string(n);
}

void AppendMove(std::string& out, int row, int col) {
  out += "\x1b[";
  AppendNumber(out, row);
  out += ';';
  AppendNumber(out, col);
  out += 'H';
}

void AppendRgb(std::string& out, const char* kind, int rgb) {
  out += kind;
  AppendNumber(out, (rgb >> 16) & 0xFF);
  out += ';';
  AppendNumber(out, (rgb >> 8) & 0xFF);
  out += ';';
  AppendNumber(out, rgb & 0xFF);
}

// The blink bit (0x80) is shown as nothing, as a PC with blink turned off does.
void AppendColours(std::string& out, int colours) {
  out += "\x1b[";
  AppendRgb(out, "38;2;", ui::VgaRgb(colours & 0x0F));
  AppendRgb(out, ";48;2;", ui::VgaRgb((colours >> 4) & 0x0F));
  out += 'm';
}

}  // namespace

void AppendFrame(const ui::ScreenModel& screen, Shown& shown, std::string& out) {
  const std::size_t start = out.size();
  bool placed = false;  // the terminal's cursor is known to stand at (row, col)
  int row = 0, col = 0;
  int attr = -1;
  for (int r = 0; r < ui::ScreenRows; ++r)
    for (int c = 0; c < ui::ScreenCols; ++c) {
      const std::size_t i = static_cast<std::size_t>(r * ui::ScreenCols + c);
      const ui::Cell& cell = screen.cells[i];
      if (shown.known && cell == shown.cells[i]) continue;
      if (shown.cursorVisible != 0) {
        // Hidden while the cells are drawn, so no cursor races across the screen.
        out += "\x1b[?25l";
        shown.cursorVisible = 0;
      }
      if (!placed || row != r || col != c) AppendMove(out, r + 1, c + 1);
      // A solid block is a blank in its colour: a glyph narrower or shorter
      // than its cell (the DOM renderer's fonts) would leave seams between
      // blocks, a background cannot.
      const bool block = cell.ch == SolidBlock;
      const int wanted = ColoursOf(cell, block);
      if (attr != wanted) {
        attr = wanted;
        AppendColours(out, wanted);
      }
      base::AppendUtf8(out, block ? U' ' : ui::Cp437ToUnicode(cell.ch));
      shown.cells[i] = cell;
      placed = true;
      row = r;
      col = c + 1;
    }
  shown.known = true;
  // Writing moved the terminal's cursor.
  if (out.size() != start) shown.cursorRow = shown.cursorCol = 0;

  const int visible = screen.cursorVisible ? 1 : 0;
  const int overwrite = screen.cursorOverwrite ? 1 : 0;
  const bool moved = screen.cursorRow != shown.cursorRow || screen.cursorCol != shown.cursorCol;
  if (visible != 0 && moved) {
    AppendMove(out, screen.cursorRow, screen.cursorCol);
    shown.cursorRow = screen.cursorRow;
    shown.cursorCol = screen.cursorCol;
  }
  if (overwrite != shown.cursorOverwrite) {
    out += "\x1b[";
    AppendNumber(out, overwrite != 0 ? BlockCursor : UnderlineCursor);
    out += " q";
    shown.cursorOverwrite = overwrite;
  }
  if (visible != shown.cursorVisible) {
    out += visible != 0 ? "\x1b[?25h" : "\x1b[?25l";
    shown.cursorVisible = visible;
  }
}

}  // namespace web
