#pragma once
// Settings files for tests, built from the colour scheme table so that a
// scheme's attributes are written down in one place only.
#include <string>
#include <string_view>

#include "screens/colour_schemes.h"

namespace testutil {

struct FileAttrs {
  int worksheet, input, screen, result;
};

// The four attribute lines of a settings file.
inline std::string AttrLines(const FileAttrs& a) {
  std::string text;
  for (int n : {a.worksheet, a.input, a.screen, a.result}) text += std::to_string(n) + "\r\n";
  return text;
}

// The three tag lines that follow them.
inline std::string TagLines(std::string_view scheme, std::string_view tolerance,
                            std::string_view network) {
  std::string text;
  for (std::string_view s : {scheme, tolerance, network}) text += std::string(s) + "\r\n";
  return text;
}

// The seven lines of a settings file, in file order.
inline std::string SettingsText(const FileAttrs& a, std::string_view scheme,
                                std::string_view tolerance, std::string_view network) {
  return AttrLines(a) + TagLines(scheme, tolerance, network);
}

// The attribute lines of a scheme, as the Colors menu leaves them; empty for
// a tag that is no scheme's.
inline std::string SchemeColourLines(std::string_view scheme) {
  const shell::ColourScheme* s = shell::FindSchemeByTag(scheme);
  if (s == nullptr) return {};
  return AttrLines({s->WorksheetAttr, s->InputAttr, s->ScreenAttr, s->ResultAttr});
}

// A whole file holding a scheme's own attributes; empty for an unknown scheme.
inline std::string SchemeSettings(std::string_view scheme, std::string_view tolerance,
                                  std::string_view network) {
  const std::string colours = SchemeColourLines(scheme);
  if (colours.empty()) return {};
  return colours + TagLines(scheme, tolerance, network);
}

}  // namespace testutil
