#pragma once

namespace shell {

// The check of the network shown on the worksheet, in a window over it until
// Esc or Enter; the worksheet must just have been calculated without an error.
void ShowNetworkCheck();

// Where the window's frame lies, in screen coordinates.
constexpr int CheckLeft = 11, CheckTop = 3, CheckRight = 70, CheckBottom = 21;

}  // namespace shell
