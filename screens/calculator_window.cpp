/*
 * Loops through drawing, reading and evaluating: the state starts with placeholders,
 * DrawCalculator shows it, and EvaluateResistor turns the line read by ReadLine into the next
 * state. Results therefore appear on the following pass. Esc is the sole way out, and the state is
 * local, so a new call starts with placeholders again.
 */
#include "screens/calculator_window.h"

#include <array>
#include <string>
#include <string_view>

#include "core/values/resistor_values.h"
#include "ui/announce.h"
#include "ui/colour_slots.h"
#include "ui/line_input.h"
#include "ui/screen.h"
#include "ui/sound.h"

namespace values {

namespace {

constexpr const char* Placeholder = "_____";
constexpr std::string_view CalculatorTitle = "Standard Resistor Value Calculator";
constexpr std::string_view CalculatorPrompt = "Resistor Value (ESC to exit)";
constexpr int InputMax = 5;

struct CalculatorState {
  std::string input;
  StdValueSet set{Placeholder, Placeholder, Placeholder, Placeholder};
  std::string noise = Placeholder;
  bool failed = false;
};

// Labels 20 characters wide, so that every value starts in column 21.
constexpr std::array<const char*, 4> SeriesLabels{"0.1, 0.2 or 0.5%    ", "              1%    ",
                                                  "        2, or 5%    ", "             10%    "};

// Redraws the whole window from the state and clears the failed flag once its message is written,
// which is why the state is not const.
void DrawCalculator(CalculatorState& state) {
  ui::CurrentAttr = ui::ScreenAttr;
  // On the first pass this blanks the worksheet window around the calculator.
  ui::ClearWindow();
  ui::SetWindow(28, 10, 70, 19);
  ui::DrawFrame(27, 9, 71, 20, ui::ScreenAttr, ui::ScreenAttr,
                " " + std::string(CalculatorTitle) + " ");
  ui::ClearWindow();
  ui::GotoXY(1, 2);
  ui::WriteText("    Tolerance       Value  ");
  ui::WriteLineEnd();
  // Pointers into the state, in the same order as SeriesLabels: the loop pairs the two arrays by
  // index, so a reordering must be made in both.
  const std::array<const std::string*, 4> texts{&state.set.e192, &state.set.e96, &state.set.e24,
                                                &state.set.e12};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    ui::WriteText(SeriesLabels[i]);
    ui::WriteText(*texts[i]);
    ui::WriteLineEnd();
  }
  ui::WriteLineEnd();
  ui::WriteText("    Vn (1 Hz BW)    ");
  ui::WriteText(state.noise);
  ui::WriteLineEnd();
  if (state.failed) {
    ui::CurrentAttr = ui::ResultAttr;
    // The heading is on row 2, the four values on rows 3 to 6 and the noise on row 8, so the
    // message is written over the noise row.
    ui::GotoXY(1, 8);
    ui::WriteText(CalculatorRangeMessage);
    ui::CurrentAttr = ui::ScreenAttr;
    state.failed = false;
  }
}

}  // namespace

void ResistorCalculator() {
  ui::SetEditWindowRelative();
  CalculatorState state;
  for (;;) {
    DrawCalculator(state);
    ui::TellWaiting(ui::Waiting::Calculator);
    if (ui::Announcing())
      ui::Announce(std::string(CalculatorTitle) + "\n" + ui::AreaText({28, 10, 70, 19}) + "\n" +
                   std::string(CalculatorPrompt));
    bool escaped = false;
    ui::ReadLine(std::string(CalculatorPrompt) + "  ", 10, 1, InputMax, ui::ScreenAttr,
                 ui::ScreenAttr, ui::ScreenAttr, escaped, state.input);
    // Leaves before evaluating, so text typed ahead of Esc is dropped.
    if (escaped) return;
    const CalculatorResult result = EvaluateResistor(state.input);
    state.set = result.set;
    state.noise = result.noiseText;
    state.failed = result.failed;
    if (state.failed) ui::Tone(ui::tones::Rejected);
  }
}

}  // namespace values
