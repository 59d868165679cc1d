#pragma once
// The in-memory 80x25 text screen: CP437 character codes and one-byte PC
// attributes (low nibble foreground, next three bits background). Every drawing
// operation writes here; the terminal module shows the cells that changed.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/cp437.h"

namespace ui {

constexpr int ScreenCols = 80;
constexpr int ScreenRows = 25;

using Attr = std::uint8_t;

struct Cell {
  std::uint8_t ch = ' ';
  Attr attr = 0x07;
  bool operator==(const Cell& o) const { return ch == o.ch && attr == o.attr; }
  bool operator!=(const Cell& o) const { return !(*this == o); }
};

// A rectangle in screen coordinates, columns and rows counted from 1.
struct Rect {
  int x1 = 1, y1 = 1, x2 = ScreenCols, y2 = ScreenRows;
};

struct ScreenModel {
  std::array<Cell, ScreenCols * ScreenRows> cells{};
  Rect window{};
  int cursorCol = 1;  // screen coordinates
  int cursorRow = 1;
  bool cursorVisible = true;
  // Typing overwrites rather than inserts: the backend shows a block cursor.
  bool cursorOverwrite = false;
};

extern ScreenModel Screen;
// Attribute of ClearWindow and WriteText.
extern Attr CurrentAttr;

// Writing a cell directly, screen coordinates; off-screen writes are dropped.
void PutCell(int col, int row, std::uint8_t ch, Attr attr);

// Window operations. A call with x1 > x2, y1 > y2 or a corner off the screen is ignored.
void SetWindow(int x1, int y1, int x2, int y2);
Rect CurrentWindow();
void ClearWindow();
// Window-relative cursor; a position outside the window is ignored.
void GotoXY(int col, int row);
// Writes the bytes as CP437 glyphs at the cursor in CurrentAttr, advancing and
// wrapping at the window's right edge; past the bottom the window scrolls.
void WriteText(std::string_view text);
// Cursor to the start of the next row of the window (scrolling at the bottom).
void WriteLineEnd();
// Window-relative, clipped to the window, cursor untouched.
void WriteAt(std::string_view text, int row, int col, Attr attr);
// Screen-absolute cells from (col, row) on, control characters (below 32) in
// ctrlAttr so that they stand out; cursor untouched.
void PutText(int col, int row, std::string_view text, Attr attr, Attr ctrlAttr);

// The characters every frame is drawn with.
struct FrameChars {
  std::uint8_t vertical = BoxVertical, horizontal = BoxHorizontal, lowerRight = BoxLowerRight,
               upperRight = BoxUpperRight, lowerLeft = BoxLowerLeft, upperLeft = BoxUpperLeft;
};
void SetFrameChars(std::uint8_t vertical, std::uint8_t horizontal, std::uint8_t lowerRight,
                   std::uint8_t upperRight, std::uint8_t lowerLeft, std::uint8_t upperLeft);
// Box in screen coordinates; the interior is untouched. A header is cut to
// x2 - x1 - 1 characters and centred on the top line.
void DrawFrame(int x1, int y1, int x2, int y2, Attr frameAttr, Attr headerAttr,
               std::string_view header);

void HideCursor();
void ShowCursor();
// Screen coordinates, for the editing cursor of fields.
void PlaceCursor(int col, int row);

// What lies beneath a pop-up, to be put back when it closes.
struct SavedRegion {
  Rect rect;
  std::vector<Cell> cells;
};
SavedRegion SaveRegion(const Rect& r);
void RestoreRegion(const SavedRegion& saved);

}  // namespace ui
