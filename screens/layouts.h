#pragma once
// The worksheets as data: schematic runs and fields, with offsets from the
// worksheet origin, of each network of the table that has a worksheet. One
// routine draws them all; the title and the inputs' ranges are the network's.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/networks/network_kind.h"
#include "core/networks/worksheet.h"
#include "ui/cp437.h"

namespace worksheets {

// A run of one CP437 code repeated, or a literal text.
struct Run {
  std::uint8_t code = 0;
  int count = 0;
  std::string_view text{};
};
constexpr Run Rep(std::uint8_t code, int count) {
  return Run{code, count, {}};
}
constexpr Run Txt(std::string_view text) {
  return Run{0, 0, text};
}

// The schematics' cells: wires, their tees and branches, resistor bodies.
constexpr std::uint8_t Wire = ui::BoxHorizontal, TeeDown = ui::BoxTeeDown, TeeUp = ui::BoxTeeUp,
                       Branch = ui::BoxVertical, Body = ui::SolidBlock, Blank = ' ';

struct SchematicRow {
  int from = 0;  // column offset of the first cell
  std::array<Run, 8> runs{};
};

struct InputSpec {
  double Worksheet::*value = nullptr;
  std::string_view prompt;
  int promptDx = 0, promptDy = 0;
  int dx = 0, dy = 0;
  std::string_view picture;
  int decimals = 0;
};

struct ResultSpec {
  std::string Worksheet::*text = nullptr;
  std::string_view prompt;
  int promptDx = 0, promptDy = 0;
  int dx = 0, dy = 0;
  int width = 5;
  bool growLeft = false;  // the text stands left of, above or below its resistor
};

struct WorksheetLayout {
  NetworkKind kind;
  bool rightJustify = false;
  std::array<SchematicRow, 6> rows{};
  std::array<InputSpec, 4> inputs{};
  int inputCount = 0;
  std::array<ResultSpec, 5> results{};
  int resultCount = 0;
};

// The worksheet of a network; nullptr for a network that has none.
const WorksheetLayout* LayoutOf(NetworkKind networkKind);

// The origin every worksheet is placed against (interior column and row of the
// worksheet window), and the window itself.
constexpr int OriginCol = 14, OriginRow = 3;
constexpr int WindowX1 = 18, WindowY1 = 3, WindowX2 = 61, WindowY2 = 21;

}  // namespace worksheets
