#include "screens/help_window.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/networks/tolerances.h"
#include "screens/app_settings.h"
#include "ui/colour_slots.h"
#include "ui/popup_window.h"
#include "ui/terminal.h"

namespace shell {

namespace {

// Labels take the first 13 columns, so every text starts in the same column.
constexpr std::array<const char*, 11> KeysText = {
    "Worksheet    Enter  calculate              F1   this help",
    "             F2     next worksheet         F3   Options menu",
    "             F4     check the network built from the shown values",
    "             F5     quit                   Esc  undo the field's edit",
    "Fields       Tab, Down  next field         Shift-Tab, Up  previous",
    "             Left, Right, Home, End, Backspace, Del  edit the text",
    "             Insert  insert or overwrite       Ctrl-L  redraw",
    "Menus        arrows, PgUp, PgDn, Home, End  move     Enter  choose",
    "             a letter  chooses the item it begins    Esc  close",
    "Calculator   Enter  standard values and noise of a value   Esc  close",
    "Mouse        click a field, item or command; Shift-drag selects text",
};
constexpr std::array<const char*, 2> ExactText = {
    "             Exact  the calculated values, not rounded",
    "*            shown exact, not rounded: below 1 ohm or 10 Mohm and up",
};

// "Tolerance    0.1% 0.2% 0.5%  E192   1%  E96 ...": each series after the
// tolerances that round to it, finest first, from the table the menu uses.
std::string ToleranceLine() {
  std::string line = "Tolerance    ";
  std::string_view series;
  for (auto t = worksheets::Tolerances.rbegin(); t != worksheets::Tolerances.rend(); ++t) {
    if (t->series.empty()) continue;  // Exact has a line of its own
    if (t->series == series) {
      line += ' ';
    } else if (!series.empty()) {
      line += "  " + std::string(series) + "   ";
    }
    series = t->series;
    line += t->text;
  }
  return line + "  " + std::string(series);
}

}  // namespace

void ShowHelp() {
  std::vector<std::string> lines(KeysText.begin(), KeysText.end());
  lines.push_back(ToleranceLine());
  lines.insert(lines.end(), ExactText.begin(), ExactText.end());
  // A blank row under the title; the way out on the last row.
  const int last = HelpBottom - HelpTop - 1;
  const std::vector<std::string> own = ui::terminal::HelpLines(SettingsFileName);
  // A blank row before the display's own lines where there is room for it.
  if (static_cast<int>(lines.size() + own.size()) + 2 < last) lines.emplace_back();
  lines.insert(lines.end(), own.begin(), own.end());
  const ui::PopupWindow window({HelpLeft, HelpTop, HelpRight, HelpBottom}, ui::ScreenAttr,
                               " Velmor Help ");
  for (std::size_t i = 0; i < lines.size() && static_cast<int>(i) + 2 < last; ++i)
    window.Write(static_cast<int>(i) + 2, 2, lines[i]);
  window.WriteCentred(last, "Esc, Enter or F1 closes the help");
  window.Announce();
  ui::WaitForOneOf({ui::KeyEsc, ui::KeyEnter, ui::KeyF1});
}

}  // namespace shell
