#include "core/networks/network_tags.h"

#include <array>

namespace worksheets {

namespace {
// Indexed by NetworkKind.
constexpr std::array<std::string_view, 7> NetworkTags = {"Pi", "T",    "Min", "O",
                                                         "H",  "Rdiv", "Vdiv"};
}  // namespace

int NetworkKindOf(std::string_view tag) {
  for (std::size_t kind = 0; kind < NetworkTags.size(); ++kind) {
    if (NetworkTags[kind] == tag) return static_cast<int>(kind);
  }
  return 0;
}

std::string_view NetworkTagOf(int kind) {
  if (kind < 0 || kind >= static_cast<int>(NetworkTags.size())) return {};
  return NetworkTags[static_cast<std::size_t>(kind)];
}

}  // namespace worksheets
