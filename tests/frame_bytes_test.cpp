// The web backend's frame bytes: exact sequences for the cases that matter,
// and random frames replayed into libvterm, whose screen must then equal the
// model cell for cell, colour for colour.
#include "web/frame_bytes.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <random>
#include <string>

#include "ui/cp437.h"
#include "ui/screen.h"
#include "ui/vga_palette.h"

namespace {

using ui::ScreenCols;
using ui::ScreenModel;
using ui::ScreenRows;

// The colours of attribute 0x07, sent as 24-bit foreground and background.
constexpr const char* Grey = "\x1b[38;2;170;170;170;48;2;0;0;0m";
// The colours of attribute 0x1E: low four bits foreground, next three background.
constexpr const char* YellowOnBlue = "\x1b[38;2;255;255;85;48;2;0;0;170m";

// Column and row count from 1 and must lie on the screen; the cells are stored row by row. With 80
// columns, (10, 5) is index 4 * 80 + 9 = 329.
void Put(ScreenModel& m, int col, int row, std::uint8_t ch, ui::Attr attr) {
  m.cells[static_cast<std::size_t>((row - 1) * ScreenCols + col - 1)] = {ch, attr};
}

// A screen already shown, cursor visible at (1, 1) in insert mode.
struct ShownScreen {
  ScreenModel model;
  web::Shown shown;
  // The full first frame is thrown away. It leaves shown in step with the model, so later frames
  // hold differences only.
  ShownScreen() {
    std::string first;
    web::AppendFrame(model, shown, first);
  }
  // Starts from an empty string because AppendFrame adds to what it is given. The call also
  // updates shown, so asking twice without a change gives nothing the second time.
  std::string Frame() {
    std::string out;
    web::AppendFrame(model, shown, out);
    return out;
  }
};

TEST(FrameBytes, FirstFrameDrawsEveryCellThenPlacesAndShowsTheCursor) {
  ScreenModel m;
  web::Shown shown;
  std::string out;
  web::AppendFrame(m, shown, out);
  // Hide the cursor, go to the top left, set the colour once, then the first row's blanks. The
  // rows between this and the tail are left to the replay test.
  const std::string expected =
      std::string("\x1b[?25l\x1b[1;1H") + Grey + std::string(ScreenCols, ' ');
  EXPECT_EQ(out.substr(0, expected.size()), expected);
  // The cursor is placed and shaped before it is shown, so it never appears in the wrong spot.
  const std::string tail = "\x1b[1;1H\x1b[3 q\x1b[?25h";
  EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
}

// Drawing cells hides the cursor first, then puts it back and shows it, since each character sent
// moves the terminal's own cursor. Cursor changes alone need just their own sequence. In the blink
// case 0x9E is 0x1E plus the top bit, hence the same yellow on blue.
TEST(FrameBytes, ExactBytesOfSmallChanges) {
  const struct {
    const char* name;
    void (*change)(ScreenModel&);
    std::string bytes;
  } cases[] = {
      {"nothing changed", [](ScreenModel&) {}, ""},
      {"one cell, cursor put back", [](ScreenModel& m) { Put(m, 10, 5, 'A', 0x1E); },
       std::string("\x1b[?25l\x1b[5;10H") + YellowOnBlue + "A\x1b[1;1H\x1b[?25h"},
      {"neighbours in one attribute: one move, one colour",
       [](ScreenModel& m) {
         Put(m, 10, 5, 'A', 0x1E);
         Put(m, 11, 5, 'B', 0x1E);
       },
       std::string("\x1b[?25l\x1b[5;10H") + YellowOnBlue + "AB\x1b[1;1H\x1b[?25h"},
      {"a gap needs a move, not a colour",
       [](ScreenModel& m) {
         Put(m, 10, 5, 'A', 0x1E);
         Put(m, 13, 5, 'B', 0x1E);
       },
       std::string("\x1b[?25l\x1b[5;10H") + YellowOnBlue + "A\x1b[5;13HB\x1b[1;1H\x1b[?25h"},
      {"after the last column the next row is reached by a move",
       [](ScreenModel& m) {
         // A terminal may hold its cursor at the last column until the next character arrives, so
         // the bytes do not count on wrapping.
         Put(m, 80, 5, 'A', 0x07);
         Put(m, 1, 6, 'B', 0x07);
       },
       std::string("\x1b[?25l\x1b[5;80H") + Grey + "A\x1b[6;1HB\x1b[1;1H\x1b[?25h"},
      {"blink bit shown as its colours without blink",
       [](ScreenModel& m) { Put(m, 1, 2, 'x', 0x9E); },
       std::string("\x1b[?25l\x1b[2;1H") + YellowOnBlue + "x\x1b[1;1H\x1b[?25h"},
      {"line drawing as UTF-8, code 0 as a blank, ESC as its glyph",
       [](ScreenModel& m) {
         Put(m, 1, 3, 0xC4, 0x07);
         Put(m, 2, 3, 0x00, 0x07);
         // Sent raw, 0x1B would begin an escape sequence; it has to go out as the arrow glyph.
         Put(m, 3, 3, 0x1B, 0x07);
       },
       std::string("\x1b[?25l\x1b[3;1H") + Grey + "\xE2\x94\x80 \xE2\x86\x90\x1b[1;1H\x1b[?25h"},
      {"the cursor moved only", [](ScreenModel& m) { m.cursorRow = 7, m.cursorCol = 30; },
       "\x1b[7;30H"},
      {"the cursor hidden", [](ScreenModel& m) { m.cursorVisible = false; }, "\x1b[?25l"},
      {"overwrite: a block cursor", [](ScreenModel& m) { m.cursorOverwrite = true; }, "\x1b[1 q"},
  };
  for (const auto& c : cases) {
    // A new screen for each case, so no change leaks into the next.
    ShownScreen s;
    c.change(s.model);
    EXPECT_EQ(s.Frame(), c.bytes) << c.name;
    EXPECT_EQ(s.Frame(), "") << c.name << ": a second flush sends nothing";
  }
}

// Drawing Z leaves the terminal's cursor at column 41 of row 12. The model's cursor has not moved,
// yet showing it again needs a move to (1, 1) first.
TEST(FrameBytes, CursorShownAgainWhereCellsWereDrawnMeanwhileIsPlaced) {
  ShownScreen s;
  s.model.cursorVisible = false;
  Put(s.model, 40, 12, 'Z', 0x07);
  s.Frame();
  s.model.cursorVisible = true;  // same place as before it was hidden
  EXPECT_EQ(s.Frame(), "\x1b[1;1H\x1b[?25h");
}

// libvterm as the terminal the bytes go to.
class Vterm {
 public:
  Vterm() : vt_(vterm_new(ScreenRows, ScreenCols)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    // Set before the reset, so that cursor properties reported by the reset already reach SetProp.
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_reset(screen_, 1);
  }
  ~Vterm() { vterm_free(vt_); }
  // libvterm holds pointers to this object and its callbacks_, and a copy would free vt_ twice.
  Vterm(const Vterm&) = delete;
  Vterm& operator=(const Vterm&) = delete;

  void Write(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

  // "" when the screen equals the model, else the first difference.
  std::string Differs(const ScreenModel& m) const {
    for (int row = 0; row < ScreenRows; ++row)
      for (int col = 0; col < ScreenCols; ++col) {
        const ui::Cell& want = m.cells[static_cast<std::size_t>(row * ScreenCols + col)];
        VTermScreenCell cell;
        vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
        // libvterm marks a cell never written with 0, which looks the same as a blank.
        const char32_t ch = cell.chars[0] == 0 ? U' ' : cell.chars[0];
        // A solid block is a blank in the block's colour, without seams.
        const bool block = want.ch == 0xDB;
        const int fg = ui::VgaRgb(want.attr & 0x0F);
        // Only three bits of background: the blink bit must not change the colour.
        const int bg = block ? fg : ui::VgaRgb((want.attr >> 4) & 0x07);
        const char32_t shown = block ? U' ' : ui::Cp437ToUnicode(want.ch);
        if (ch != shown || !Same(cell.fg, fg) || !Same(cell.bg, bg))
          return "cell " + std::to_string(col + 1) + "," + std::to_string(row + 1);
      }
    if (visible_ != m.cursorVisible) return "cursor visibility";
    // While the cursor is hidden its place and shape may lag behind the model, so they are not
    // compared.
    if (!m.cursorVisible) return "";
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    // libvterm counts rows and columns from 0, the model from 1.
    if (pos.row != m.cursorRow - 1 || pos.col != m.cursorCol - 1) return "cursor place";
    if (block_ != m.cursorOverwrite) return "cursor shape";
    return "";
  }

 private:
  // Takes want as 0xRRGGBB. A palette colour fails even if it would look alike.
  static bool Same(const VTermColor& c, int want) {
    return VTERM_COLOR_IS_RGB(&c) && c.rgb.red == ((want >> 16) & 0xFF) &&
           c.rgb.green == ((want >> 8) & 0xFF) && c.rgb.blue == (want & 0xFF);
  }
  // Static, to serve as a C callback; user is the this pointer given at registration.
  static int SetProp(VTermProp prop, VTermValue* val, void* user) {
    auto* self = static_cast<Vterm*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) self->visible_ = val->boolean != 0;
    if (prop == VTERM_PROP_CURSORSHAPE) self->block_ = val->number == VTERM_PROP_CURSORSHAPE_BLOCK;
    return 1;
  }
  VTerm* vt_;
  VTermScreen* screen_;
  bool visible_ = true;
  bool block_ = true;
  // A member because libvterm keeps the pointer and does not copy the table. SetProp stands in the
  // slot for terminal properties.
  VTermScreenCallbacks callbacks_{nullptr, nullptr, nullptr, SetProp,
                                  nullptr, nullptr, nullptr, nullptr};
};

// One terminal and one shown live through all frames, so a cell wrongly skipped in one frame
// remains wrong and is caught. The fixed seed makes a failure repeatable.
TEST(FrameBytes, RandomFramesReplayedInATerminalShowTheModel) {
  std::mt19937 random(14);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  ScreenModel m;
  web::Shown shown;
  Vterm vt;
  for (int frame = 0; frame < 300; ++frame) {
    // About one frame in four is rewritten heavily; the others change at most 29 cells, which
    // exercises the moves across gaps.
    const int changes = pick(4) == 0 ? 2000 : pick(30);
    for (int i = 0; i < changes; ++i)
      Put(m, 1 + pick(ScreenCols), 1 + pick(ScreenRows), static_cast<std::uint8_t>(pick(256)),
          static_cast<ui::Attr>(pick(256)));
    m.cursorCol = 1 + pick(ScreenCols);
    m.cursorRow = 1 + pick(ScreenRows);
    m.cursorVisible = pick(3) != 0;
    m.cursorOverwrite = pick(2) != 0;
    // Forgetting what is shown forces a full redraw in the middle of the run.
    if (pick(20) == 0) shown.known = false;  // Ctrl-L
    std::string out;
    web::AppendFrame(m, shown, out);
    vt.Write(out);
    // Stops at the first difference, as the later frames build on this one.
    ASSERT_EQ(vt.Differs(m), "") << "frame " << frame;
  }
}

}  // namespace
