#pragma once
#include <array>

namespace shell {

// The check of the network shown on the worksheet, in a window over it until
// Esc or Enter, PgDn and PgUp turning between its two pages (the network as
// shown, and built from pairs); the worksheet must just have been calculated
// without an error.
void ShowNetworkCheck();

// The last row of each page: how to turn to the other, and how to close.
constexpr std::array<const char*, 2> CheckPageHints = {
    "PgDn: built from pairs    Esc or Enter closes",
    "PgUp: built from the shown values    Esc or Enter closes"};

// Where the window's frame lies, in screen coordinates.
constexpr int CheckLeft = 11, CheckTop = 3, CheckRight = 70, CheckBottom = 21;

}  // namespace shell
