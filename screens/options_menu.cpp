/*
 * Runs the pop-up lists that change how the worksheet is calculated and coloured. One loop shows
 * the top list and calls a sub-menu or the resistor calculator for the chosen item; the sub-menus
 * run similar loops of their own. All of them share the pick list's state: PickSelectMode is set
 * before a list opens, and PickCommand tells afterwards how it was left. Because a sub-menu
 * overwrites PickCommand, the top loop's end test sees that sub-menu's last command.
 */
#include "screens/options_menu.h"

#include <array>
#include <string>

#include "core/networks/tolerances.h"
#include "core/networks/worksheet.h"
#include "screens/app_settings.h"
#include "screens/calculator_window.h"
#include "screens/colour_schemes.h"
#include "screens/main_screen.h"
#include "screens/worksheet_screen.h"
#include "ui/colour_slots.h"
#include "ui/entry_screen.h"
#include "ui/pick_list.h"
#include "ui/screen.h"

namespace shell {

namespace {

// Every menu stands at the right of the screen over the worksheet.
constexpr int MenuLeft = 55, MenuTop = 5, MenuRight = 70;
constexpr int ShortMenuBottom = 10, ToleranceMenuBottom = 20;
constexpr int SelectByLetter = 4;

constexpr std::array<const char*, 3> OptionsItems{" Rcalc", " Tolerance", " Colors"};

// The pick list counts items from 1, the array from 0.
std::string OptionsItemText(int item) {
  return OptionsItems[static_cast<std::size_t>(item - 1)];
}
std::string ToleranceItemText(int item) {
  return std::string(worksheets::Tolerances[static_cast<std::size_t>(item - 1)].text);
}
std::string ColorsItemText(int item) {
  return std::string(ColourSchemes[static_cast<std::size_t>(item - 1)].MenuName);
}

bool Pick(ui::ItemTextFunction items, int count, int bottom, const char* header, int& item) {
  if (ui::PickWindow(items, count, MenuLeft, MenuTop, MenuRight, bottom, true, ui::MenuColors,
                     header, item))
    return true;
  ui::WriteText("Unable to execute PickWindow");
  ui::WriteLineEnd();
  return false;
}

bool Picking() {
  return ui::PickCommand != ui::PickCommandKind::Select &&
         ui::PickCommand != ui::PickCommandKind::Exit;
}

// Recalculates once on the way out, not after each choice, and does so even when nothing was
// picked or the list could not be made.
void ToleranceMenu() {
  ui::PickSelectMode = SelectByLetter;
  int item = 1;
  do {
    // A list that cannot be made now will not be made on a second try either.
    if (!Pick(ToleranceItemText, static_cast<int>(worksheets::Tolerances.size()),
              ToleranceMenuBottom, " Tolerance ", item))
      break;
    if (ui::PickCommand == ui::PickCommandKind::Select)
      UseTolerance(worksheets::Tolerances[static_cast<std::size_t>(item - 1)].text);
  } while (Picking());
  worksheets::Recalculate();
  ui::DrawEntryScreen(worksheets::WorksheetScreen);
}

void ColorsMenu() {
  ui::PickSelectMode = SelectByLetter;
  int item = 1;
  do {
    if (!Pick(ColorsItemText, static_cast<int>(ColourSchemes.size()), ShortMenuBottom, " Colors ",
              item))
      break;
    if (ui::PickCommand == ui::PickCommandKind::Select)
      UseScheme(ColourSchemes[static_cast<std::size_t>(item - 1)]);
    // Text already on the screen takes the new colours only when it is drawn again.
    DrawMainScreen();
  } while (Picking());
}

}  // namespace

void OptionsMenu() {
  ui::PickSelectMode = SelectByLetter;
  int item = 1;
  do {
    if (!Pick(OptionsItemText, static_cast<int>(OptionsItems.size()), ShortMenuBottom, " Options ",
              item))
      return;
    // In a do-while, continue jumps to the test below, so Exit ends the menu and other commands
    // show it again.
    if (ui::PickCommand != ui::PickCommandKind::Select) continue;
    if (item == 1) {
      values::ResistorCalculator();
      DrawMainScreen();
    } else if (item == 2) {
      ToleranceMenu();
    } else {
      ColorsMenu();
    }
  } while (ui::PickCommand != ui::PickCommandKind::Exit);
}

}  // namespace shell
