#pragma once
// The user's choices as the program holds them, and their settings file.
#include <string>
#include <string_view>

#include "screens/colour_schemes.h"

namespace shell {

constexpr const char* SettingsFileName = "velmor33.opt";

extern std::string SchemeTag;  // at most 3 characters

// Fills the colour slots and the three tags from the file or, on a first run,
// from the colour question, writing the file at once. Returns false when the
// input ended before the question was answered.
bool LoadSettings();
// Derives the menu colours, tolerance class and network kind from the tags,
// and the entry-field colours from the slots.
void ApplySettings();
// Takes a colour scheme: the four slots, the entry-field and menu colours, the tag.
void UseScheme(const ColourScheme& scheme);
// Takes a tolerance by its text: the text, its class and the legend under the
// worksheet.
void UseTolerance(std::string_view text);
// Writes the current choices; a failure stays silent.
void SaveSettings();

}  // namespace shell
