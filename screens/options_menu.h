#pragma once

namespace shell {

// F3 on a worksheet: the Options menu and its sub-menus, until the user leaves.
void OptionsMenu();

}  // namespace shell
