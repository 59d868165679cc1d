#include "ui/field_draw.h"

#include "core/base/text.h"
#include "ui/screen.h"

namespace ui {

namespace {

// A text is never cut: longer than its field, it runs on past one edge, and
// whatever it covered before beyond the new extent goes back to blanks.
void DrawTextField(const EntryField& f) {
  const std::string shown = base::PadRight(f.text ? *f.text : std::string(), f.width);
  const int len = static_cast<int>(shown.size());
  const int from = f.growLeft ? f.col + f.width - len : f.col;
  const int to = from + len - 1;
  for (int col = f.drawnFrom; col <= f.drawnTo; ++col)
    if (col < from || col > to) PutCell(col, f.row, ' ', f.promptAttr);
  PutText(from, f.row, shown, f.fieldAttr, f.ctrlAttr);
  f.drawnFrom = from;
  f.drawnTo = to;
}

}  // namespace

void DrawPrompt(const EntryField& field) {
  PutText(field.promptCol, field.promptRow, field.prompt, field.promptAttr, field.promptAttr);
}

void DrawField(const EntryField& field) {
  if (!field.isNumber) {
    DrawTextField(field);
    return;
  }
  const double value = field.number ? *field.number : 0.0;
  DrawFieldText(field, FormatNumberField(field.picture, field.decimals, field.rightJustify, value),
                field.fieldAttr);
}

void DrawFieldText(const EntryField& field, const std::string& text, Attr attr) {
  PutText(field.col, field.row, text, attr, field.ctrlAttr);
}

}  // namespace ui
