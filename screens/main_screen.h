#pragma once
// Start-up, the main screen, the command loop and shut-down.

#include <functional>
#include <string>

namespace shell {

// Everything from start-up to shut-down, on whatever display the toolkit has.
// afterStartUp runs once the settings are in force, before the first screen
// (the web page opens a shared link there).
void RunVelmor(const std::function<void()>& afterStartUp = {});

// The worksheet on display in words: for screen readers, to copy, as a link.
std::string ShownSentence();
std::string ShownText();
std::string ShownLink();
// Opens the design of a link fragment as if typed; false with why when a part
// of it fails its check, and then the worksheet stays as it was.
bool OpenLink(const std::string& fragment, std::string& why);

// Notes the console, loads and applies the settings, binds the command keys.
// False when the input ended during the first-run question.
bool StartUp();
// The whole main screen and the current worksheet, recalculated, fields shown.
void DrawMainScreen();
// Edits the worksheet until F5 (or the input ends).
void CommandLoop();

}  // namespace shell
