#pragma once
// The edit buffer of one number field: what the keys do to it, apart from the
// screen and from the other fields.
#include <string>
#include <string_view>

#include "ui/keys.h"

namespace ui {

// Whether a character may stand where the picture has pictureChar.
bool FitsPicture(char pictureChar, char c);

struct FieldEdit {
  std::string picture;
  // A picture with "." is always edited in overtype: the text is as wide as
  // the picture, with the point in its place. Without ".", a typed character
  // is inserted, or replaces the one under the cursor in overwrite mode.
  bool fixedPoint = false;
  bool overwrite = false;
  std::string text;
  int pos = 0;  // 0 .. width; width is after the last cell
  bool clearPending = false;
  // A character was typed or one removed since the edit began. The text began
  // as the value's shown form, which may be rounded: only an edited field
  // stands for a new value.
  bool edited = false;
};

enum class EditResult {
  Ignored,  // not an editing key
  Done,     // applied
  Refused,  // does not fit the picture, or no room; nothing changed
  AtEnd,    // the cursor reached or pushed past the end of the field
  AtStart,  // the cursor pushed past the start
};

// shown: the field's text as FormatNumberField gives it.
FieldEdit BeginFieldEdit(const std::string& picture, const std::string& shown, bool cursorToEnd,
                         bool clearFirstChar);
EditResult EditField(FieldEdit& edit, Key key);
// Pasted text, checked as a whole: typed as its keys would be, or, if the
// field would refuse any character of it, nothing of it (Refused). Otherwise
// the result of its last character (Done for an empty text).
EditResult PasteIntoField(FieldEdit& edit, std::string_view text);

// What the field shows while edited, and where the next key acts: 0 ..
// width - 1 in the field, width for the cell just after it (past the text of a
// full field).
std::string EditShownText(const FieldEdit& edit, bool rightJustify);
int EditShownCursor(const FieldEdit& edit, bool rightJustify);

}  // namespace ui
