#include "core/networks/calculation.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "core/base/text.h"
#include "core/networks/calculation_testing.h"
#include "core/networks/formulas.h"
#include "core/networks/network_table.h"
#include "core/values/format_eng.h"
#include "core/values/standard_values.h"

namespace worksheets {

namespace {
// Below this and from ExactValueLimit on there is no standard value to round to.
constexpr double LowerExactLimit = 1;
constexpr double ExactValueLimit = 10000000;
constexpr int ResultPadWidth = 5;

bool OutsideRange(double ohms) {
  return ohms > AttenuatorMaxOhms || ohms < AttenuatorMinOhms;
}

// The loss and resistance checks of the four attenuators, on the row's
// source and load. Both are made, so a bad loss and a bad resistance each get
// their message.
void CheckAttenuator(const Worksheet& w, const NetworkInfo& row, CalcContext& ctx) {
  if (w.LossDb > AttenuatorMaxLossDb || w.LossDb < AttenuatorMinLossDb) {
    ctx.CalcError = true;
    ReportStatus(ctx, AttenuatorLossMessage);
  }
  const bool badSource = OutsideRange(w.*row.analysis.source);
  if (badSource || OutsideRange(w.*row.analysis.load)) {
    ctx.CalcError = true;
    ReportStatus(ctx, AttenuatorOhmsMessage(
                          InputOf(badSource ? row.analysis.source : row.analysis.load).name));
  }
}

void RunFormula(Worksheet& w, const NetworkInfo& row, CalcContext& ctx) {
  if (row.design.checks == Checks::Attenuator) {
    CheckAttenuator(w, row, ctx);
    if (ctx.CalcError) return;
    ctx.LossNepers = (w.LossDb / 20) * std::log(10.0);
  }
  row.design.formula(w, ctx);
}

std::string FieldText(const std::string& shown, bool right) {
  const std::string text = base::Trim(shown);
  return base::Cut(
      right ? base::PadRight(text, ResultPadWidth) : base::PadLeft(text, ResultPadWidth),
      ResultTextMax);
}
}  // namespace

std::string AttenuatorOhmsMessage(std::string_view name) {
  return "*** " + std::string(name) + " range is 1 to 1000 ***";
}

void ReportStatus(CalcContext& ctx, const std::string& text) {
  ctx.Messages.push_back(text);
}

namespace {
// The series index of StdValueSet that a tolerance class rounds to; -1 for exact.
int SeriesOfClass(int toleranceClass) {
  return toleranceClass >= 1 && toleranceClass <= 4 ? toleranceClass - 1 : -1;
}
}  // namespace

const std::string* SeriesValueOf(const values::StdValueSet& set, int toleranceClass) {
  const int series = SeriesOfClass(toleranceClass);
  if (series < 0) return nullptr;
  return &(set.*values::SeriesTexts[static_cast<std::size_t>(series)]);
}

namespace {

// The rounded and the shown text into a text whose buffer they reuse.
void SetRounded(std::string& rounded, const std::string& engText, int toleranceClass,
                double& roundedOhms) {
  const int series = SeriesOfClass(toleranceClass);
  roundedOhms = 0;
  if (series >= 0) {
    if (const std::optional<double> ohms = values::StandardValue(engText, series, rounded)) {
      roundedOhms = *ohms;
      return;
    }
  }
  rounded = engText;
}

// The text a resistor of ohms is shown with, from its engineering text: the
// standard value of toleranceClass, or the engineering text itself at exact
// tolerance, and marked "*" where there is no standard value to round to.
void SetShown(std::string& shown, double ohms, const std::string& engText, int toleranceClass,
              double& shownOhms) {
  shownOhms = 0;
  if (toleranceClass == 0) {
    shown = engText;
  } else if (ohms < LowerExactLimit || ohms >= ExactValueLimit) {
    shown = engText;
    shown += ExactMark;
  } else {
    SetRounded(shown, engText, toleranceClass, shownOhms);
  }
}

}  // namespace

std::string testing::RoundToTolerance(const std::string& engText, int toleranceClass) {
  std::string rounded;
  double ohms = 0;
  SetRounded(rounded, engText, toleranceClass, ohms);
  return rounded;
}

namespace {

// At most ResultTextMax characters, as the worksheet's text variables keep.
void CutText(std::string& text) {
  if (text.size() > ResultTextMax) text.resize(ResultTextMax);
}

void SetTexts(double ohms, std::string& eng, std::string& shown, double& shownOhms,
              int toleranceClass) {
  values::FormatEng(ohms, eng);
  CutText(eng);
  SetShown(shown, ohms, eng, toleranceClass, shownOhms);
  CutText(shown);
}

// The texts of one resistor's results.
void SetTexts(Worksheet& w, int resistor, int toleranceClass) {
  const ResultSlot& slot = SlotOf(resistor);
  SetTexts(w.*slot.ohms, w.*slot.eng, w.*slot.shown, w.*slot.shownOhms, toleranceClass);
}

// The calculation, with the texts of the worksheet's three resistors where
// allSlots, else of the network's own.
void Calculate(Worksheet& w, const NetworkInfo& row, int toleranceClass, CalcContext& ctx,
               bool allSlots) {
  ctx.CalcError = false;
  ReportStatus(ctx, "");
  RunFormula(w, row, ctx);

  if (ctx.CalcError) {
    for (const ResultSlot& slot : ResultSlots) {
      (w.*slot.shown).clear();
      w.*slot.shownOhms = 0;
    }
  } else if (allSlots) {
    for (int resistor = 1; resistor <= 3; ++resistor) SetTexts(w, resistor, toleranceClass);
    for (const ResistorInfo& r : row.design.resistors)
      if (r.number > 3) SetTexts(w, r.number, toleranceClass);
  } else {
    for (const ResistorInfo& r : row.design.resistors) SetTexts(w, r.number, toleranceClass);
  }
}

}  // namespace

void CalculateResults(Worksheet& w, NetworkKind networkKind, int toleranceClass, CalcContext& ctx) {
  Calculate(w, NetworkOf(networkKind), toleranceClass, ctx, false);
}

void CalculateSheet(Worksheet& w, NetworkKind networkKind, int toleranceClass, CalcContext& ctx) {
  const NetworkInfo& row = NetworkOf(networkKind);
  Calculate(w, row, toleranceClass, ctx, true);
  // Each text stands beside its resistor; the field of a resistor the
  // worksheet does not show is filled as a left one.
  for (int resistor = 1; resistor <= 3; ++resistor) {
    const ResistorInfo* r = ResistorOf(row, resistor);
    const ResultSlot& slot = SlotOf(resistor);
    w.*slot.field = FieldText(w.*slot.shown, r != nullptr && r->textRight);
  }
}

}  // namespace worksheets
