#include "screens/app_settings.h"

#include <cstdint>
#include <ctime>

#include "core/base/text.h"
#include "core/networks/network_tags.h"
#include "core/networks/tolerances.h"
#include "core/networks/worksheet.h"
#include "core/settings/settings_file.h"
#include "screens/colour_schemes.h"
#include "ui/colour_slots.h"
#include "ui/entry_screen.h"
#include "ui/keyboard.h"
#include "ui/line_input.h"
#include "ui/screen.h"

namespace shell {

std::string SchemeTag;

namespace {

// The file could not be read: what it holds is unknown, and it stays as it is.
bool keepFile = false;

constexpr ui::Attr QuestionAttr = 0x0F;
constexpr ui::Attr ConsoleAttr = 0x07;

// Calls visit(slot, field) for each of the four colour slots and the field of
// the same name in a record that has them: a settings file or a colour scheme.
template <typename Record, typename Visit>
void ForEachSlot(Record& record, Visit visit) {
  visit(ui::WorksheetAttr, record.WorksheetAttr);
  visit(ui::InputAttr, record.InputAttr);
  visit(ui::ScreenAttr, record.ScreenAttr);
  visit(ui::ResultAttr, record.ResultAttr);
}

// The record's colours into the slots.
template <typename Record>
void TakeSlots(const Record& record) {
  ForEachSlot(record, [](ui::Attr& slot, ui::Attr field) { slot = field; });
}

void TakeFile(const Settings& s) {
  TakeSlots(s);
  SchemeTag = base::Cut(s.SchemeTag, 3);
  worksheets::ToleranceText = base::Cut(s.ToleranceText, worksheets::TagTextMax);
  worksheets::NetworkTag = base::Cut(s.NetworkTag, worksheets::TagTextMax);
}

// Foreground and background alike: the slot shows nothing, not even how to quit.
bool Unreadable(ui::Attr attr) {
  return (attr & 0x0F) == ((attr >> 4) & 0x07);
}

// The choices of a first run answered Y (colour) or N.
void TakeFirstRunChoices(bool colour) {
  UseScheme(*FindSchemeByTag(colour ? "Yel" : "Mon"));
  worksheets::ToleranceText = std::string(worksheets::DefaultTolerance.text);
  worksheets::NetworkTag = std::string(worksheets::NetworkTagOf(worksheets::NetworkKind::Pi));
}

}  // namespace

bool LoadSettings() {
  keepFile = false;
  RemoveLeftoverTemporaries(SettingsFileName, std::time(nullptr));
  // Unreadable is no first run: nothing is asked, and nothing written over it.
  // Told before the name is looked up, since a file behind a folder the user
  // may not enter (the user's link into it) cannot be looked up but is there
  // all the same.
  const LoadedSettings file = LoadSettingsFile(SettingsFileName);
  keepFile = file.unreadable;
  if (keepFile) {
    TakeFirstRunChoices(false);
    return true;
  }
  if (SettingsFileExists(SettingsFileName)) {
    TakeFile(file.settings);
    return true;
  }
  ui::DrawFrame(15, 5, 60, 9, QuestionAttr, QuestionAttr, "");
  const bool colour = ui::AskYesNo("Do you have a color monitor (Y/N)? ", 7, 17, QuestionAttr, 0);
  if (ui::InputAborted()) return false;
  TakeFirstRunChoices(colour);
  SaveSettings();
  ui::CurrentAttr = ConsoleAttr;
  ui::SetWindow(1, 1, ui::ScreenCols, ui::ScreenRows);
  ui::ClearWindow();
  return true;
}

void UseScheme(const ColourScheme& scheme) {
  TakeSlots(scheme);
  ui::MenuColors = scheme.MenuColors;
  SchemeTag = std::string(scheme.Tag);
}

void UseTolerance(std::string_view text) {
  worksheets::ToleranceText = base::Cut(text, worksheets::TagTextMax);
  worksheets::ToleranceClass = worksheets::ToleranceClassOf(text);
  worksheets::ExactLegend = std::string(worksheets::ExactLegendFor(worksheets::ToleranceClass));
}

void ApplySettings() {
  // A damaged file may hold what cannot be read; the monochrome scheme can be
  // read on any display. Readable attributes stay as the file gives them.
  const ColourScheme& mono = *FindSchemeByTag("Mon");
  ForEachSlot(mono, [](ui::Attr& slot, ui::Attr monoAttr) {
    if (Unreadable(slot)) slot = monoAttr;
  });
  const ColourScheme* scheme = FindSchemeByTag(SchemeTag);
  ui::MenuColors = (scheme != nullptr ? *scheme : mono).MenuColors;
  worksheets::ToleranceClass = worksheets::ToleranceClassOf(worksheets::ToleranceText);
  worksheets::ShownNetwork = worksheets::NetworkKindOf(worksheets::NetworkTag);
}

void SaveSettings() {
  if (keepFile) return;
  Settings s;
  ForEachSlot(s, [](ui::Attr slot, std::uint8_t& field) { field = slot; });
  s.SchemeTag = SchemeTag;
  s.ToleranceText = worksheets::ToleranceText;
  s.NetworkTag = worksheets::NetworkTag;
  SaveSettingsFile(SettingsFileName, s);
}

}  // namespace shell
