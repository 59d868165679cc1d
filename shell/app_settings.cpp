/*
 * Moves the user's settings between the settings file and the variables the screens draw and
 * calculate with. LoadSettings fills the colour slots and tags from the file, or from a first-run
 * question when there is none. ApplySettings must follow it, to replace unreadable colours and
 * work out the values that the file does not hold. UseScheme changes the colours at once but saves
 * nothing; SaveSettings does that.
 */
#include "shell/app_settings.h"

#include <utility>

#include "base/text.h"
#include "shell/colour_schemes.h"
#include "shell/settings_file.h"
#include "ui/colour_slots.h"
#include "ui/entry_screen.h"
#include "ui/keyboard.h"
#include "ui/line_input.h"
#include "ui/screen.h"
#include "worksheets/network_tags.h"
#include "worksheets/tolerances.h"
#include "worksheets/worksheet.h"

namespace shell {

std::string SchemeTag;

namespace {

constexpr ui::Attr QuestionAttr = 0x0F;
constexpr ui::Attr ConsoleAttr = 0x07;

// Copies without checking, apart from cutting the texts to length; unreadable colours and unknown
// tags are dealt with in ApplySettings.
void TakeFile(const Settings& s) {
  ui::WorksheetAttr = s.WorksheetAttr;
  ui::InputAttr = s.InputAttr;
  ui::ScreenAttr = s.ScreenAttr;
  ui::ResultAttr = s.ResultAttr;
  SchemeTag = base::Cut(s.SchemeTag, 3);
  worksheets::ToleranceText = base::Cut(s.ToleranceText, worksheets::TagTextMax);
  worksheets::NetworkTag = base::Cut(s.NetworkTag, worksheets::TagTextMax);
}

// Foreground and background alike: the slot shows nothing, not even how to quit.
bool Unreadable(ui::Attr attr) {
  // The low four bits are the foreground, the next three the background. 0x11 compares 1 with 1
  // and is unreadable; 0x1E compares 14 with 1 and passes.
  return (attr & 0x0F) == ((attr >> 4) & 0x07);
}

}  // namespace

bool LoadSettings() {
  if (SettingsFileExists(SettingsFileName)) {
    TakeFile(LoadSettingsFile(SettingsFileName));
    return true;
  }
  ui::DrawFrame(15, 5, 60, 9, QuestionAttr, QuestionAttr, "");
  const bool colour = ui::AskYesNo("Do you have a color monitor (Y/N)? ", 7, 17, QuestionAttr, 0);
  // Must come before the answer is used, or an ended input would be saved as a choice and the
  // question not asked again.
  if (ui::InputAborted()) return false;
  UseScheme(*FindSchemeByTag(colour ? "Yel" : "Mon"));
  worksheets::ToleranceText = "1%";
  worksheets::NetworkTag = "Pi";
  SaveSettings();
  ui::CurrentAttr = ConsoleAttr;
  ui::SetWindow(1, 1, ui::ScreenCols, ui::ScreenRows);
  ui::ClearWindow();
  return true;
}

void UseScheme(const ColourScheme& scheme) {
  ui::WorksheetAttr = scheme.WorksheetAttr;
  ui::InputAttr = scheme.InputAttr;
  ui::ScreenAttr = scheme.ScreenAttr;
  ui::ResultAttr = scheme.ResultAttr;
  ui::SetPromptColor(ui::WorksheetAttr);
  ui::SetFieldColor(ui::InputAttr);
  ui::SetEditColor(ui::InputAttr);
  ui::SetCtrlColor(ui::InputAttr);
  ui::MenuColors = scheme.MenuColors;
  SchemeTag = std::string(scheme.Tag);
}

void ApplySettings() {
  // A damaged file may hold what cannot be read; the monochrome scheme can be
  // read on any display. Readable attributes stay as the file gives them.
  const ColourScheme& mono = *FindSchemeByTag("Mon");
  const std::pair<ui::Attr*, ui::Attr> slots[] = {{&ui::WorksheetAttr, mono.WorksheetAttr},
                                                  {&ui::ScreenAttr, mono.ScreenAttr},
                                                  {&ui::InputAttr, mono.InputAttr},
                                                  {&ui::ResultAttr, mono.ResultAttr}};
  // Repaired before the calls below hand the prompt and field colours to the entry screen.
  for (const auto& slot : slots)
    if (Unreadable(*slot.first)) *slot.first = slot.second;
  const ColourScheme* scheme = FindSchemeByTag(SchemeTag);
  // Menu colours are not in the file but follow from the scheme tag; an unknown tag gets the
  // monochrome ones.
  ui::MenuColors = (scheme != nullptr ? *scheme : mono).MenuColors;
  worksheets::ToleranceClass = worksheets::ToleranceClassOf(worksheets::ToleranceText);
  worksheets::NetworkKind = worksheets::NetworkKindOf(worksheets::NetworkTag);
  ui::SetPromptColor(ui::WorksheetAttr);
  ui::SetFieldColor(ui::InputAttr);
  ui::SetEditColor(ui::InputAttr);
  ui::SetCtrlColor(ui::InputAttr);
}

// Stores the texts and tags only; the tolerance class and network kind are worked out from them at
// the next start.
void SaveSettings() {
  Settings s;
  s.WorksheetAttr = ui::WorksheetAttr;
  s.InputAttr = ui::InputAttr;
  s.ScreenAttr = ui::ScreenAttr;
  s.ResultAttr = ui::ResultAttr;
  s.SchemeTag = SchemeTag;
  s.ToleranceText = worksheets::ToleranceText;
  s.NetworkTag = worksheets::NetworkTag;
  SaveSettingsFile(SettingsFileName, s);
}

}  // namespace shell
