/*
 * Looks up the tags and texts of the settings file in small fixed tables. Schemes come back as
 * pointers into the constant ColourSchemes table, tolerances and networks as plain numbers.
 * Unknown text is not reported as an error: the caller gets nullptr or 0.
 */
#include "shell/colour_schemes.h"

namespace shell {

namespace {

struct ToleranceEntry {
  std::string_view Text;
  int ToleranceClass;
};

// Several texts can share a class: 2% and 5% both give 3, so a text cannot be recovered from its
// class.
constexpr std::array<ToleranceEntry, 8> ToleranceTable = {{
    {"Exact", 0},
    {"0.1%", 1},
    {"0.2%", 1},
    {"0.5%", 1},
    {"1%", 2},
    {"2%", 3},
    {"5%", 3},
    {"10%", 4},
}};

// Indexed by NetworkKind.
constexpr std::array<std::string_view, 7> NetworkTags = {"Pi", "T",    "Min", "O",
                                                         "H",  "Rdiv", "Vdiv"};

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

int ToleranceClassOf(std::string_view text) {
  for (const ToleranceEntry& entry : ToleranceTable) {
    if (entry.Text == text) return entry.ToleranceClass;
  }
  return 0;
}

int NetworkKindOf(std::string_view tag) {
  for (std::size_t kind = 0; kind < NetworkTags.size(); ++kind) {
    if (NetworkTags[kind] == tag) return static_cast<int>(kind);
  }
  return 0;
}

// The range is checked before the cast, since a negative kind would turn into a huge index.
std::string_view NetworkTagOf(int kind) {
  if (kind < 0 || kind >= static_cast<int>(NetworkTags.size())) return {};
  return NetworkTags[static_cast<std::size_t>(kind)];
}

}  // namespace shell
