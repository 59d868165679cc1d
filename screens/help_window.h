#pragma once

namespace shell {

// The keys, the tolerance classes and where things live, in a window over the
// worksheet until Esc (or Enter, or F1 again).
void ShowHelp();

// Where the window's frame lies, in screen coordinates.
constexpr int HelpLeft = 4, HelpTop = 2, HelpRight = 76, HelpBottom = 22;

}  // namespace shell
