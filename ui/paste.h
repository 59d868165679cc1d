#pragma once
// Text the terminal marked as pasted, as the key reader cut it.
#include <string>

namespace ui {

// The first line (CP437 codes; control characters kept as their codes, so
// that no field takes them), and whether anything came after its line end.
struct Paste {
  std::string line;
  bool more = false;
};

}  // namespace ui
