/*
 * Turns keys and pasted text into changes of one number field's text and cursor, without drawing
 * or checking ranges. BeginFieldEdit builds the buffer; EditField then sends characters to Type
 * and other keys to MoveOrEdit, and the two EditShown functions give the screen its view. With a
 * point in the picture the text stays exactly as wide as the picture and the cursor steps over the
 * point; without one the text is trimmed and changes length. Typing and pasting work on a copy
 * that replaces the buffer only on success.
 */
#include "ui/field_edit.h"

#include <algorithm>

#include "core/base/text.h"

namespace ui {

namespace {

int Width(const FieldEdit& e) {
  return static_cast<int>(e.picture.size());
}

// Positions outside the picture are not literal, which stops the skipping loops at -1 or at the
// width.
bool IsLiteral(const FieldEdit& e, int i) {
  return e.fixedPoint && i >= 0 && i < Width(e) && e.picture[static_cast<std::size_t>(i)] == '.';
}

int FirstPos(const FieldEdit& e) {
  int p = 0;
  while (IsLiteral(e, p)) ++p;
  return p;
}

int NextPos(const FieldEdit& e, int p) {
  ++p;
  while (IsLiteral(e, p)) ++p;
  return std::min(p, Width(e));
}

// -1 when nothing editable lies to the left.
int PrevPos(const FieldEdit& e, int p) {
  --p;
  while (IsLiteral(e, p)) --p;
  return p;
}

// Blanks after the last filled cell do not count: " 5.  " in picture "99.99" gives 3, the first
// decimal, because NextPos skips the point.
int EndPos(const FieldEdit& e) {
  if (!e.fixedPoint) return static_cast<int>(e.text.size());
  for (int i = Width(e) - 1; i >= 0; --i)
    if (!IsLiteral(e, i) && e.text[static_cast<std::size_t>(i)] != ' ') return NextPos(e, i);
  return FirstPos(e);
}

std::string BlankFixed(const std::string& picture) {
  std::string text(picture.size(), ' ');
  for (std::size_t i = 0; i < picture.size(); ++i)
    if (picture[i] == '.') text[i] = '.';
  return text;
}

EditResult TypeFixed(FieldEdit& e, char c) {
  const int width = Width(e);
  const int dot = static_cast<int>(e.picture.find('.'));
  // The point key goes to the first decimal; the whole part stays as it is.
  if (c == '.' && e.pos < dot) {
    e.pos = NextPos(e, dot);
    return e.pos == width ? EditResult::AtEnd : EditResult::Done;
  }
  // Whole digits filled, the cursor has already skipped the point: the point
  // a person types next is the one they expect to be passing.
  if (c == '.' && e.pos == NextPos(e, dot)) return EditResult::Done;
  // The width test comes first: the cursor may stand after the last cell, where the picture has no
  // character.
  if (e.pos >= width || !FitsPicture(e.picture[static_cast<std::size_t>(e.pos)], c))
    return EditResult::Refused;
  e.text[static_cast<std::size_t>(e.pos)] = c;
  e.pos = NextPos(e, e.pos);
  return e.pos == width ? EditResult::AtEnd : EditResult::Done;
}

// Inserts, or in overwrite mode replaces the character under the cursor;
// past the text both append while there is room.
EditResult TypeFree(FieldEdit& e, char c) {
  const int width = Width(e);
  const auto at = static_cast<std::size_t>(e.pos);
  // With text "12" in picture "999" and the cursor at 1, typing 5 gives "152" when inserting and
  // "15" when replacing. A full field refuses insertion but still allows replacement.
  const bool replace = e.overwrite && at < e.text.size();
  if ((!replace && static_cast<int>(e.text.size()) >= width) || e.pos >= width ||
      !FitsPicture(e.picture[at], c))
    return EditResult::Refused;
  if (replace) {
    e.text[at] = c;
  } else {
    e.text.insert(at, 1, c);
  }
  ++e.pos;
  return e.pos == width ? EditResult::AtEnd : EditResult::Done;
}

EditResult Type(FieldEdit& e, char c) {
  // Work on a copy: a refused character must leave even a pending clear undone.
  FieldEdit next = e;
  // Clearing comes before typing, so the character is tried at the first position of an empty
  // field; a full one could refuse it.
  if (next.clearPending) {
    next.text = next.fixedPoint ? BlankFixed(next.picture) : std::string();
    next.pos = FirstPos(next);
    next.clearPending = false;
  }
  const EditResult result = next.fixedPoint ? TypeFixed(next, c) : TypeFree(next, c);
  if (result != EditResult::Refused) {
    e = next;
    // Retyping the same digit counts as an edit, and so does a point key that only moves the
    // cursor.
    e.edited = true;
  }
  return result;
}

EditResult MoveOrEdit(FieldEdit& e, Key key) {
  const int width = Width(e);
  const int len = static_cast<int>(e.text.size());
  switch (key) {
    case KeyLeft: {
      const int p = PrevPos(e, e.pos);
      if (p < 0) return EditResult::AtStart;
      e.pos = p;
      return EditResult::Done;
    }
    case KeyRight:
      // The cursor may rest just after the end; only another press from there reports AtEnd.
      if (e.pos >= (e.fixedPoint ? width : len)) return EditResult::AtEnd;
      e.pos = e.fixedPoint ? NextPos(e, e.pos) : e.pos + 1;
      return EditResult::Done;
    case KeyHome:
      e.pos = FirstPos(e);
      return EditResult::Done;
    case KeyEnd:
      e.pos = EndPos(e);
      return EditResult::Done;
    case KeyBackspace: {
      const int p = PrevPos(e, e.pos);
      // Unlike Left, this reports Done at the start, so Backspace cannot move an auto-advancing
      // screen to the previous field.
      if (p < 0) return EditResult::Done;
      // Blanking the cell instead of erasing it keeps the point in place: "12.34" with the cursor
      // at 3 becomes "1 .34" with the cursor at 1.
      if (e.fixedPoint) {
        e.text[static_cast<std::size_t>(p)] = ' ';
      } else {
        e.text.erase(static_cast<std::size_t>(p), 1);
      }
      e.pos = p;
      return EditResult::Done;
    }
    case KeyDelete:
      if (e.fixedPoint) {
        if (e.pos < width && !IsLiteral(e, e.pos)) e.text[static_cast<std::size_t>(e.pos)] = ' ';
      } else if (e.pos < len) {
        e.text.erase(static_cast<std::size_t>(e.pos), 1);
      }
      return EditResult::Done;
    default:
      return EditResult::Ignored;
  }
}

}  // namespace

// This judges single cells only: "#" takes a minus in any position, and CheckNumberField decides
// later whether the whole text is a number.
bool FitsPicture(char pictureChar, char c) {
  switch (pictureChar) {
    case '9':
      return base::IsDigit(c) || c == ' ';
    case '#':
      return base::IsDigit(c) || c == ' ' || c == '-' || c == '.';
    default:
      return c == pictureChar;
  }
}

FieldEdit BeginFieldEdit(const std::string& picture, const std::string& shown, bool cursorToEnd,
                         bool clearFirstChar) {
  FieldEdit e;
  e.picture = picture;
  e.fixedPoint = picture.find('.') != std::string::npos;
  if (e.fixedPoint) {
    // Padding before cutting gives exactly the picture's width, which later indexing by picture
    // position relies on.
    e.text = base::PadRight(shown, static_cast<int>(picture.size())).substr(0, picture.size());
    // The point belongs to the picture, whatever the shown text had there.
    for (std::size_t i = 0; i < picture.size(); ++i)
      if (picture[i] == '.') e.text[i] = '.';
  } else {
    // Justification blanks would take up room: "   12" becomes "12", leaving three cells to type
    // in.
    e.text = base::Cut(base::Trim(shown), picture.size());
  }
  e.pos = cursorToEnd ? EndPos(e) : FirstPos(e);
  e.clearPending = clearFirstChar;
  return e;
}

EditResult EditField(FieldEdit& edit, Key key) {
  if (IsCharKey(key)) return Type(edit, static_cast<char>(key));
  const std::string before = edit.text;
  const EditResult result = MoveOrEdit(edit, key);
  // Even a cursor movement cancels the pending clear, so the next character edits the shown text
  // instead of replacing it.
  if (result != EditResult::Ignored) edit.clearPending = false;
  if (edit.text != before) edit.edited = true;
  return result;
}

EditResult PasteIntoField(FieldEdit& edit, std::string_view text) {
  FieldEdit next = edit;
  EditResult result = EditResult::Done;
  for (const char c : text) {
    // Going through unsigned char keeps bytes above 127 from becoming negative keys where char is
    // signed.
    const Key key = static_cast<unsigned char>(c);
    // Only characters: a control code in a paste is no editing key here.
    if (!IsCharKey(key)) return EditResult::Refused;
    // Reaching the end does not stop the loop: "123" pasted into an empty "99" gets AtEnd at 2,
    // then Refused at 3, and nothing is kept.
    result = EditField(next, key);
    if (result == EditResult::Refused) return result;
  }
  edit = next;
  return result;
}

std::string EditShownText(const FieldEdit& edit, bool rightJustify) {
  if (edit.fixedPoint) return edit.text;
  const int width = Width(edit);
  return rightJustify ? base::PadLeft(edit.text, width) : base::PadRight(edit.text, width);
}

int EditShownCursor(const FieldEdit& edit, bool rightJustify) {
  const int width = Width(edit);
  int offset = edit.pos;
  // The padding on the left shifts the cursor: "12" in five cells with the cursor at 1 shows it at
  // 4.
  if (!edit.fixedPoint && rightJustify) offset += width - static_cast<int>(edit.text.size());
  return std::max(0, std::min(offset, width));
}

}  // namespace ui
