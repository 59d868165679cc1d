#include "screens/worksheet_screen.h"

#include "core/base/text.h"
#include "core/networks/calculation.h"
#include "core/networks/inputs.h"
#include "core/networks/network_table.h"
#include "core/networks/network_tags.h"
#include "core/networks/tolerances.h"
#include "core/networks/worksheet.h"
#include "screens/layouts.h"
#include "ui/colour_slots.h"
#include "ui/screen.h"
#include "ui/sound.h"

namespace worksheets {

ui::EntryScreen WorksheetScreen;

namespace {

constexpr int StatusRow = OriginRow + 12;  // interior row, screen row 18
constexpr int LastRow = 14;                // tolerance and legend, offset from the origin
constexpr int LegendWidth = static_cast<int>(ExactLegendText.size());

void DrawSchematic(const WorksheetLayout& layout, int originCol, int originRow) {
  for (int r = 0; r < static_cast<int>(layout.rows.size()); ++r) {
    const SchematicRow& row = layout.rows[static_cast<std::size_t>(r)];
    ui::GotoXY(originCol + row.from, originRow + r);
    for (const Run& run : row.runs) {
      if (!run.text.empty()) {
        ui::WriteText(run.text);
      } else {
        ui::WriteText(
            std::string(static_cast<std::size_t>(run.count), static_cast<char>(run.code)));
      }
    }
  }
}

// The worksheet's fields in the colours of the scheme: prompts as the
// worksheet, fields as the inputs.
ui::FieldStyle FieldColours() {
  ui::FieldStyle style;
  style.promptAttr = ui::WorksheetAttr;
  style.fieldAttr = style.editAttr = style.ctrlAttr = ui::InputAttr;
  return style;
}

// Clears and frames the worksheet window and leaves its interior current.
void DrawNetworkWindow(const std::string& title) {
  ui::CurrentAttr = ui::WorksheetAttr;
  ui::SetWindow(WindowX1, WindowY1, WindowX2, WindowY2);
  ui::ClearWindow();
  ui::SetWindow(WindowX1 + 1, WindowY1 + 1, WindowX2 - 1, WindowY2 - 1);
  ui::DrawFrame(WindowX1, WindowY1, WindowX2, WindowY2, ui::WorksheetAttr, ui::WorksheetAttr,
                title);
}

}  // namespace

void DrawWorksheet(NetworkKind networkKind, int originCol, int originRow) {
  const WorksheetLayout* found = LayoutOf(networkKind);
  if (found == nullptr) return;
  const WorksheetLayout& layout = *found;
  DrawNetworkWindow(" " + std::string(NetworkOf(networkKind).title) + " ");
  DrawSchematic(layout, originCol, originRow);

  // Screen cell of an offset from the origin handed in.
  const int baseCol = WindowX1 + originCol, baseRow = WindowY1 + originRow;
  ui::EntryScreen& screen = WorksheetScreen;

  ui::SetWrapMode(screen, true);
  // Typing replaces an input's text, and Enter, not a full field, moves on.
  ui::FieldStyle input = FieldColours();
  input.clearFirstChar = true;
  input.autoAdvance = false;
  input.rightJustify = input.cursorToEnd = layout.rightJustify;
  for (int i = 0; i < layout.inputCount; ++i) {
    const InputSpec& in = layout.inputs[static_cast<std::size_t>(i)];
    const InputInfo& range = InputOf(in.value);
    ui::AddNumberField(screen, input,
                       {std::string(in.prompt), baseRow + in.promptDy, baseCol + in.promptDx,
                        std::string(in.picture), baseRow + in.dy, baseCol + in.dx},
                       {range.minimum, range.maximum, in.decimals}, Sheet.*in.value);
  }

  ui::FieldStyle result = FieldColours();
  result.fieldAttr = ui::ResultAttr;
  result.isProtected = true;
  for (int i = 0; i < layout.resultCount; ++i) {
    const ResultSpec& out = layout.results[static_cast<std::size_t>(i)];
    const bool prompted = !out.prompt.empty();
    ui::FieldStyle style = result;
    style.growLeft = out.growLeft;
    ui::AddTextField(
        screen, style,
        {std::string(out.prompt), prompted ? baseRow + out.promptDy : 0,
         prompted ? baseCol + out.promptDx : 0, "", baseRow + out.dy, baseCol + out.dx},
        out.width, Sheet.*out.text);
  }
  const int lastRow = baseRow + LastRow;
  ui::AddTextField(screen, result,
                   {"Tolerance: ", lastRow, WindowX1 + 1, "", lastRow, WindowX1 + 12}, 5,
                   ToleranceText);
  ui::AddTextField(screen, result, {"", 0, 0, "", lastRow, WindowX2 - LegendWidth - 1}, LegendWidth,
                   ExactLegend);

  // The tag the settings file stores, from the one table that reads it back.
  NetworkTag = std::string(NetworkTagOf(networkKind));
}

namespace {

// The status line's width, and the message shown on it when a text is longer.
constexpr int StatusWidth = 42;

std::string FitStatusText(const std::string& text) {
  if (static_cast<int>(text.size()) <= StatusWidth) return text;
  // The blanks inside the "***" marks give way first, so every word shows.
  std::string fitted = text;
  const bool framed = fitted.size() >= 8 && fitted.rfind("*** ", 0) == 0 &&
                      fitted.compare(fitted.size() - 4, 4, " ***") == 0;
  if (framed) {
    fitted.erase(fitted.size() - 4, 1);
    fitted.erase(3, 1);
  }
  return base::Cut(fitted, StatusWidth);
}

std::string shownStatus;

}  // namespace

const std::string& ShownStatus() {
  return shownStatus;
}

void ShowStatus(const std::string& text) {
  shownStatus = base::Trim(text);
  // Written by screen position so that whatever window a menu left current,
  // the message lands under the worksheet.
  const std::string line = base::Center(FitStatusText(text), StatusWidth);
  for (int i = 0; i < StatusWidth; ++i)
    ui::PutCell(WindowX1 + 1 + i, WindowY1 + StatusRow,
                static_cast<std::uint8_t>(line[static_cast<std::size_t>(i)]), ui::WorksheetAttr);
  if (!text.empty()) ui::Tone(ui::tones::Status);
}

bool Recalculate() {
  CalcContext ctx;
  CalculateSheet(Sheet, ShownNetwork, ToleranceClass, ctx);
  for (const std::string& message : ctx.Messages) ShowStatus(message);
  return !ctx.CalcError;
}

}  // namespace worksheets
