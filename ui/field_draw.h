#pragma once
// Putting prompts and fields of an entry screen on the screen model.
#include <string>

#include "ui/entry_screen.h"

namespace ui {

void DrawPrompt(const EntryField& field);
// The field as it shows its variable, in its field colour.
void DrawField(const EntryField& field);
// Text at the field's place in attr; characters below 32 in the field's ctrlAttr.
void DrawFieldText(const EntryField& field, const std::string& text, Attr attr);

}  // namespace ui
