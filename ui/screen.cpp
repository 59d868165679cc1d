/*
 * Keeps the text screen as one shared array of cells with a current window, attribute and cursor,
 * and draws into it. PutCell, PutText and DrawFrame take screen coordinates and drop what falls
 * outside, while WriteAt and GotoXY count from the window's corner. SetWindow accepts only windows
 * that lie on the screen, which lets the window functions index cells without a check of their
 * own. Pop-ups rely on SaveRegion and RestoreRegion walking a rectangle in the same order.
 */
#include "ui/screen.h"

#include <algorithm>

#include "ui/toolkit_testing.h"

namespace ui {

ScreenModel Screen;
Attr CurrentAttr = 0x07;

namespace {

FrameChars frameChars;

bool OnScreen(int col, int row) {
  return col >= 1 && col <= ScreenCols && row >= 1 && row <= ScreenRows;
}

// No range check here: callers test OnScreen first or stay within the window. Cells lie row by
// row, so column 80 of row 1 is index 79 and column 1 of row 2 is index 80.
Cell& At(int col, int row) {
  return Screen.cells[(row - 1) * ScreenCols + (col - 1)];
}

void ScrollWindowUp() {
  const Rect& w = Screen.window;
  // Runs from the top down, so that each row is copied up before it is overwritten itself.
  for (int row = w.y1; row < w.y2; ++row)
    for (int col = w.x1; col <= w.x2; ++col) At(col, row) = At(col, row + 1);
  for (int col = w.x1; col <= w.x2; ++col) At(col, w.y2) = Cell{' ', CurrentAttr};
}

void NextLine() {
  Screen.cursorCol = Screen.window.x1;
  if (Screen.cursorRow < Screen.window.y2) {
    ++Screen.cursorRow;
  } else {
    ScrollWindowUp();
  }
}

Cell CellAt(int col, int row) {
  return OnScreen(col, row) ? At(col, row) : Cell{};
}

}  // namespace

namespace testing {

void ResetScreen() {
  Screen = ScreenModel{};
  CurrentAttr = 0x07;
  frameChars = FrameChars{};
}

Cell CellAt(int col, int row) {
  // Qualified, as the plain name would call this function again.
  return ui::CellAt(col, row);
}

std::string RowText(int row, int fromCol, int toCol) {
  std::string text;
  for (int col = fromCol; col <= toCol; ++col)
    text.push_back(static_cast<char>(ui::CellAt(col, row).ch));
  return text;
}

}  // namespace testing

void PutCell(int col, int row, std::uint8_t ch, Attr attr) {
  if (OnScreen(col, row)) At(col, row) = Cell{ch, attr};
}

void SetWindow(int x1, int y1, int x2, int y2) {
  if (x1 > x2 || y1 > y2 || !OnScreen(x1, y1) || !OnScreen(x2, y2)) return;
  Screen.window = Rect{x1, y1, x2, y2};
  Screen.cursorCol = x1;
  Screen.cursorRow = y1;
}

Rect CurrentWindow() {
  return Screen.window;
}

void ClearWindow() {
  const Rect& w = Screen.window;
  for (int row = w.y1; row <= w.y2; ++row)
    for (int col = w.x1; col <= w.x2; ++col) At(col, row) = Cell{' ', CurrentAttr};
  Screen.cursorCol = w.x1;
  Screen.cursorRow = w.y1;
}

void GotoXY(int col, int row) {
  const Rect& w = Screen.window;
  const int x = w.x1 + col - 1, y = w.y1 + row - 1;
  if (col < 1 || row < 1 || x > w.x2 || y > w.y2) return;
  Screen.cursorCol = x;
  Screen.cursorRow = y;
}

void WriteText(std::string_view text) {
  for (char c : text) {
    // The wrap waits for the next character: filling the last column leaves the cursor one past
    // the edge, so text that exactly fits the bottom row does not scroll the window.
    if (Screen.cursorCol > Screen.window.x2) NextLine();
    At(Screen.cursorCol, Screen.cursorRow) = Cell{static_cast<std::uint8_t>(c), CurrentAttr};
    ++Screen.cursorCol;
  }
}

void WriteLineEnd() {
  NextLine();
}

void PutText(int col, int row, std::string_view text, Attr attr, Attr ctrlAttr) {
  for (char c : text) {
    const auto ch = static_cast<std::uint8_t>(c);
    PutCell(col++, row, ch, ch < 32 ? ctrlAttr : attr);
  }
}

void WriteAt(std::string_view text, int row, int col, Attr attr) {
  const Rect& w = Screen.window;
  const int y = w.y1 + row - 1;
  if (row < 1 || y > w.y2) return;
  int x = w.x1 + col - 1;
  for (char c : text) {
    if (x > w.x2) break;
    // Characters left of the window are skipped but still take up a column: with col 0 the first
    // is lost and the second lands in the window's first column.
    if (x >= w.x1) At(x, y) = Cell{static_cast<std::uint8_t>(c), attr};
    ++x;
  }
}

void SetFrameChars(std::uint8_t vertical, std::uint8_t horizontal, std::uint8_t lowerRight,
                   std::uint8_t upperRight, std::uint8_t lowerLeft, std::uint8_t upperLeft) {
  frameChars = FrameChars{vertical, horizontal, lowerRight, upperRight, lowerLeft, upperLeft};
}

void DrawFrame(int x1, int y1, int x2, int y2, Attr frameAttr, Attr headerAttr,
               std::string_view header) {
  if (x1 >= x2 || y1 >= y2) return;
  for (int col = x1 + 1; col < x2; ++col) {
    PutCell(col, y1, frameChars.horizontal, frameAttr);
    PutCell(col, y2, frameChars.horizontal, frameAttr);
  }
  for (int row = y1 + 1; row < y2; ++row) {
    PutCell(x1, row, frameChars.vertical, frameAttr);
    PutCell(x2, row, frameChars.vertical, frameAttr);
  }
  PutCell(x1, y1, frameChars.upperLeft, frameAttr);
  PutCell(x2, y1, frameChars.upperRight, frameAttr);
  PutCell(x1, y2, frameChars.lowerLeft, frameAttr);
  PutCell(x2, y2, frameChars.lowerRight, frameAttr);
  if (header.empty()) return;
  const std::string_view shown = header.substr(0, static_cast<std::size_t>(x2 - x1 - 1));
  // With x1 10, x2 20 and a four-character header this gives 10 + (11 - 4) / 2 = 13, so the text
  // fills columns 13 to 16.
  int col = x1 + (x2 - x1 + 1 - static_cast<int>(shown.size())) / 2;
  for (char c : shown) PutCell(col++, y1, static_cast<std::uint8_t>(c), headerAttr);
}

void HideCursor() {
  Screen.cursorVisible = false;
}
void ShowCursor() {
  Screen.cursorVisible = true;
}

void PlaceCursor(int col, int row) {
  if (!OnScreen(col, row)) return;
  Screen.cursorCol = col;
  Screen.cursorRow = row;
}

SavedRegion SaveRegion(const Rect& r) {
  SavedRegion saved{r, {}};
  // Off-screen positions are stored as default cells, which keeps one entry for each position of
  // the rectangle.
  for (int row = r.y1; row <= r.y2; ++row)
    for (int col = r.x1; col <= r.x2; ++col) saved.cells.push_back(CellAt(col, row));
  return saved;
}

void RestoreRegion(const SavedRegion& saved) {
  // Counts off-screen positions too, or the cells after them would land in the wrong place.
  std::size_t i = 0;
  for (int row = saved.rect.y1; row <= saved.rect.y2; ++row)
    for (int col = saved.rect.x1; col <= saved.rect.x2; ++col, ++i)
      if (OnScreen(col, row)) At(col, row) = saved.cells[i];
}

}  // namespace ui
