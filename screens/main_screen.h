#pragma once
// Start-up, the main screen, the command loop and shut-down.

namespace shell {

// Everything from start-up to shut-down, on whatever display the toolkit has.
void RunVelmor();

// Notes the console, loads and applies the settings, binds the command keys.
// False when the input ended during the first-run question.
bool StartUp();
// The whole main screen and the current worksheet, recalculated, fields shown.
void DrawMainScreen();
// Edits the worksheet until F5 (or the input ends).
void CommandLoop();

}  // namespace shell
