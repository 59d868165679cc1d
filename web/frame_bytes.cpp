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
void AppendAttr(std::string& out, ui::Attr a) {
  out += "\x1b[";
  AppendRgb(out, "38;2;", ui::VgaRgb(a & 0x0F));
  AppendRgb(out, ";48;2;", ui::VgaRgb((a >> 4) & 0x07));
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
      if (attr != (cell.attr & 0x7F)) {
        attr = cell.attr & 0x7F;
        AppendAttr(out, cell.attr);
      }
      base::AppendUtf8(out, ui::Cp437ToUnicode(cell.ch));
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
