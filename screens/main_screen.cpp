/*
 * Takes the program from start to finish: RunVelmor starts up, runs the caller's hook, draws the
 * main screen, loops over commands and shuts down. The worksheet, shown network and tolerance are
 * globals in worksheets, so commands, links and the Shown functions work on the same state. Bound
 * keys reach CommandLoop as single characters returned by RunEntryScreen. StartUp must come first,
 * since it loads the settings and resets the worksheet.
 */
#include "screens/main_screen.h"

#include "core/networks/network_table.h"
#include "core/networks/tolerances.h"
#include "core/networks/worksheet.h"
#include "screens/app_settings.h"
#include "screens/check_window.h"
#include "screens/help_window.h"
#include "screens/layouts.h"
#include "screens/options_menu.h"
#include "screens/worksheet_screen.h"
#include "screens/worksheet_text.h"
#include "ui/announce.h"
#include "ui/colour_slots.h"
#include "ui/cp437.h"
#include "ui/entry_screen.h"
#include "ui/keyboard.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace shell {

const char* const MainTitle =
    " Velmor " VELMOR_VERSION " - Copyright (c) 2026 the Velmor developers ";

namespace {

// Command characters the worksheet's bound keys return.
constexpr char CmdRecalc = '+';
// CommandLoop tells commands apart by these characters alone, so each must be unique and differ
// from ui::AbortCommand.
constexpr char CmdNextNetwork = '#';
constexpr char CmdOptions = '$';
constexpr char CmdQuit = '&';
constexpr char CmdCheck = '%';  // F4: the check of the shown network
constexpr char CmdHelp = '?';   // F1

// The command bar: its text, and the key a click on each label stands for.
constexpr int BarRow = 23, BarCol = 19;
constexpr const char* BarText = "    F2-Style    F3-Options    F5-Quit";
struct BarLabel {
  const char* label;
  ui::Key key;
};
constexpr BarLabel BarLabels[] = {
    {"F2-Style", ui::KeyF2}, {"F3-Options", ui::KeyF3}, {"F5-Quit", ui::KeyF5}};

// Finds each label in BarText and adds BarCol: F2-Style starts at index 4 and has 8 characters, so
// it covers screen columns 23 to 30. Each label must occur word for word in BarText.
void BindBarClicks() {
  const std::string bar = BarText;
  for (const BarLabel& entry : BarLabels) {
    const std::string label = entry.label;
    const int from = BarCol + static_cast<int>(bar.find(label));
    ui::AddClickKey(BarRow, from, from + static_cast<int>(label.size()) - 1, entry.key);
  }
}

worksheets::ShownDesign Shown() {
  return {worksheets::Sheet, worksheets::ShownNetwork, worksheets::ToleranceText,
          worksheets::ShownStatus()};
}

constexpr ui::Attr ConsoleAttr = 0x07;  // what a terminal shows before and after us
constexpr int StartField = 2;

ui::Rect consoleWindow;
ui::Attr consoleAttr = ConsoleAttr;

void ShowWorksheet() {
  worksheets::DrawWorksheet(worksheets::ShownNetwork, worksheets::OriginCol, worksheets::OriginRow);
  worksheets::Recalculate();
}

void ClearWholeScreen(ui::Attr attr) {
  ui::CurrentAttr = attr;
  ui::SetWindow(1, 1, ui::ScreenCols, ui::ScreenRows);
  ui::ClearWindow();
}

}  // namespace

bool StartUp() {
  consoleAttr = ui::CurrentAttr & 0x7F;
  consoleWindow = ui::CurrentWindow();
  ClearWholeScreen(consoleAttr);

  ui::HideCursor();
  // LoadSettings draws a framed question on a first run, so the frame characters are set before
  // it.
  ui::SetFrameChars(ui::BoxVertical, ui::BoxHorizontal, ui::BoxLowerRight, ui::BoxUpperRight,
                    ui::BoxLowerLeft, ui::BoxUpperLeft);
  if (!LoadSettings()) return false;
  ApplySettings();
  // ApplySettings sets the tolerance class but not the legend that depends on it, so the legend is
  // derived here.
  worksheets::ExactLegend = std::string(worksheets::ExactLegendFor(worksheets::ToleranceClass));
  ui::InitEntryScreen(worksheets::WorksheetScreen);
  worksheets::Sheet = worksheets::Worksheet{};
  ui::AddCommandKey(CmdNextNetwork, ui::KeyF2);
  ui::AddCommandKey(CmdOptions, ui::KeyF3);
  ui::AddCommandKey(CmdQuit, ui::KeyF5);
  ui::AddCommandKey(CmdRecalc, ui::KeyEnter);
  ui::AddCommandKey(CmdCheck, ui::KeyF4);
  ui::AddCommandKey(CmdHelp, ui::KeyF1);
  BindBarClicks();
  return true;
}

void DrawMainScreen() {
  ui::SetWindow(1, 1, 79, 24);
  ui::CurrentAttr = ui::ScreenAttr;
  ui::ClearWindow();
  ui::DrawFrame(1, 1, 79, 23, ui::ScreenAttr, ui::ScreenAttr, MainTitle);

  // The bar lies on row 23, the bottom border of the frame just drawn, so its own frame and the
  // clearing must come after that one.
  ui::SetWindow(BarCol, BarRow, 60, BarRow);
  ui::DrawFrame(18, 22, 61, 24, ui::ScreenAttr, ui::ScreenAttr, " Commands ");
  ui::CurrentAttr = ui::ScreenAttr;
  ui::ClearWindow();
  ui::WriteAt(BarText, 1, 1, ui::ScreenAttr);
  ui::CurrentAttr = ui::WorksheetAttr;

  ui::DisposeEntryScreen(worksheets::WorksheetScreen);
  ShowWorksheet();
  ui::DrawEntryScreen(worksheets::WorksheetScreen);
}

namespace {

// The next worksheet of the cycle Pi, T, Min, O, H, Rdiv, Vdiv.
void NextNetwork() {
  ui::DisposeEntryScreen(worksheets::WorksheetScreen);
  // Only ShownNetwork moves on; NetworkTag, which SaveSettings writes, is not changed here.
  worksheets::ShownNetwork = worksheets::NextWorksheet(worksheets::ShownNetwork);
  ShowWorksheet();
}

}  // namespace

void CommandLoop() {
  for (;;) {
    // After each command, the worksheet as it now stands.
    if (ui::Announcing()) ui::Announce(ShownSentence());
    const char command = ui::RunEntryScreen(worksheets::WorksheetScreen, StartField);
    // Both ways out return to RunVelmor, which still saves the settings and restores the console.
    if (command == CmdQuit || command == ui::AbortCommand) return;
    if (command == CmdRecalc) {
      worksheets::Recalculate();
    } else if (command == CmdNextNetwork) {
      NextNetwork();
    } else if (command == CmdCheck) {
      // Like Enter, and then the window over the new results.
      if (worksheets::Recalculate()) {
        // Reached only when Recalculate returns true, since ShowNetworkCheck needs a worksheet
        // calculated without an error. The redraw comes first because the window then covers part
        // of the screen.
        ui::DrawEntryScreen(worksheets::WorksheetScreen);
        ShowNetworkCheck();
      }
    } else if (command == CmdHelp) {
      ShowHelp();
    } else if (command == CmdOptions) {
      OptionsMenu();
      if (ui::InputAborted()) return;
    }
  }
}

namespace {

// Releases the fields, saves the settings, leaves the console as it was.
void ShutDown() {
  ui::DisposeEntryScreen(worksheets::WorksheetScreen);
  SaveSettings();
  // Attribute and window go back before the clearing, which works with both.
  ui::CurrentAttr = consoleAttr;
  ui::SetWindow(consoleWindow.x1, consoleWindow.y1, consoleWindow.x2, consoleWindow.y2);
  ui::ShowCursor();
  ui::ClearWindow();
}

}  // namespace

std::string ShownSentence() {
  return worksheets::WorksheetSentence(Shown());
}
std::string ShownText() {
  return worksheets::WorksheetText(Shown());
}
std::string ShownLink() {
  return worksheets::ShareFragment(Shown());
}

// A rejected link returns before the assignments below. An accepted one replaces the inputs and
// the network, but keeps the current tolerance when it names none. A tolerance it does name is
// also what SaveSettings later writes.
bool OpenLink(const std::string& fragment, std::string& why) {
  worksheets::LinkedDesign design;
  if (!worksheets::ReadShareFragment(fragment, worksheets::Sheet, design, why)) return false;
  worksheets::CopyInputs(worksheets::Sheet, design.sheet);
  worksheets::ShownNetwork = design.networkKind;
  if (!design.toleranceText.empty()) UseTolerance(design.toleranceText);
  return true;
}

// The hook runs after StartUp, which would otherwise overwrite a worksheet or network set by it,
// and before the first drawing, so that its changes appear there. It may be empty.
void RunVelmor(const std::function<void()>& afterStartUp) {
  if (!StartUp()) return;
  if (afterStartUp) afterStartUp();
  ClearWholeScreen(ConsoleAttr);
  DrawMainScreen();
  CommandLoop();
  ShutDown();
}

}  // namespace shell
