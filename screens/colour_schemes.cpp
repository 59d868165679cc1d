#include "screens/colour_schemes.h"

namespace shell {

namespace {

// The order in which a stored scheme tag is tried.
constexpr std::array<std::string_view, 4> SchemeTagOrder = {"Mon", "Yel", "Whi", "Gry"};

}  // namespace

const ColourScheme* FindSchemeByTag(std::string_view tag) {
  for (std::string_view candidate : SchemeTagOrder) {
    if (tag != candidate) continue;
    for (const ColourScheme& scheme : ColourSchemes) {
      if (scheme.Tag == candidate) return &scheme;
    }
  }
  return nullptr;
}

}  // namespace shell
