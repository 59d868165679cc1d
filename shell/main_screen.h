#pragma once
// Start-up, the main screen, the command loop and shut-down.

namespace shell {

// Command characters the worksheet's bound keys return.
constexpr char CmdRecalc = '+';
constexpr char CmdNextNetwork = '#';
constexpr char CmdOptions = '$';
constexpr char CmdQuit = '&';
constexpr char CmdCheck = '%';  // F4: the check of the shown network
constexpr char CmdHelp = '?';   // F1

// Everything from start-up to shut-down, on whatever display the toolkit has.
void RunVelmor();

// Notes the console, loads and applies the settings, binds the command keys.
// False when the input ended during the first-run question.
bool StartUp();
// The whole main screen and the current worksheet, recalculated, fields shown.
void DrawMainScreen();
// The next worksheet of the cycle Pi, T, Min, O, H, Rdiv, Vdiv.
void NextNetwork();
// Edits the worksheet until F5 (or the input ends).
void CommandLoop();
// Releases the fields, saves the settings, leaves the console as it was.
void ShutDown();

// The title on the main frame.
extern const char* const MainTitle;

}  // namespace shell
