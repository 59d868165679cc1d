#include "core/networks/calculation.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "core/base/text.h"
#include "core/networks/calculation_testing.h"
#include "core/networks/formulas.h"
#include "core/networks/layouts.h"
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

// The loss and resistance checks of the four attenuators. Both are made, so a
// bad loss and a bad resistance each get their message.
void CheckAttenuator(const Worksheet& w, CalcContext& ctx) {
  if (w.LossDb > AttenuatorMaxLossDb || w.LossDb < AttenuatorMinLossDb) {
    ctx.CalcError = true;
    ReportStatus(ctx, AttenuatorLossMessage);
  }
  if (OutsideRange(w.Ri) || OutsideRange(w.Ro)) {
    ctx.CalcError = true;
    ReportStatus(ctx, AttenuatorOhmsMessage(OutsideRange(w.Ri) ? "Ri" : "Ro"));
  }
}

struct NetworkFormula {
  void (*run)(Worksheet&, CalcContext&);
  // The four attenuators share their input checks and the loss in nepers; the
  // other networks check their own inputs.
  bool isAttenuator;
};

// By NetworkKind.
constexpr std::array<NetworkFormula, NetworkKindCount> NetworkFormulas = {{
    {PiPad, true},
    {TPad, true},
    {MinLossPad, false},
    {OPad, true},
    {HPad, true},
    {ResistorDivider, false},
    {VoltageDivider, false},
}};
static_assert(KindPi == 0 && KindT == 1 && KindMin == 2 && KindO == 3 && KindH == 4 &&
                  KindRdiv == 5 && KindVdiv == 6,
              "NetworkFormulas is in the order of the kinds");

void RunFormula(Worksheet& w, int networkKind, CalcContext& ctx) {
  const bool known = networkKind >= 0 && networkKind < NetworkKindCount;
  const NetworkFormula* formula =
      known ? &NetworkFormulas[static_cast<std::size_t>(networkKind)] : nullptr;
  if (formula == nullptr || formula->isAttenuator) {
    CheckAttenuator(w, ctx);
    if (ctx.CalcError) return;
    ctx.LossNepers = (w.LossDb / 20) * std::log(10.0);
  }
  if (formula != nullptr) formula->run(w, ctx);
}

// On the Pi and O worksheets R2 stands to the right of its resistor; on the
// others R3 does.
bool R2StandsRight(int networkKind) {
  return networkKind == KindPi || networkKind == KindO;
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

// RoundToTolerance and ShownValueText into a text whose buffer they reuse.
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

std::string ShownValueText(double ohms, const std::string& engText, int toleranceClass) {
  std::string shown;
  double shownOhms = 0;
  SetShown(shown, ohms, engText, toleranceClass, shownOhms);
  return shown;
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

// The calculation with the texts of R2 only where asked for.
void Calculate(Worksheet& w, int networkKind, int toleranceClass, CalcContext& ctx, bool withR2) {
  ctx.CalcError = false;
  ReportStatus(ctx, "");
  RunFormula(w, networkKind, ctx);

  if (ctx.CalcError) {
    w.R1Shown.clear();
    w.R2Shown.clear();
    w.R3Shown.clear();
    w.R1ShownOhms = w.R2ShownOhms = w.R3ShownOhms = 0;
  } else {
    SetTexts(w.R1, w.R1Eng, w.R1Shown, w.R1ShownOhms, toleranceClass);
    if (withR2) SetTexts(w.R2, w.R2Eng, w.R2Shown, w.R2ShownOhms, toleranceClass);
    SetTexts(w.R3, w.R3Eng, w.R3Shown, w.R3ShownOhms, toleranceClass);
  }
}

}  // namespace

void CalculateResults(Worksheet& w, int networkKind, int toleranceClass, CalcContext& ctx) {
  Calculate(w, networkKind, toleranceClass, ctx, ShowsResult(networkKind, &Worksheet::R2Field));
}

void CalculateSheet(Worksheet& w, int networkKind, int toleranceClass, CalcContext& ctx) {
  Calculate(w, networkKind, toleranceClass, ctx, true);
  const bool r2Right = R2StandsRight(networkKind);
  w.R1Field = FieldText(w.R1Shown, false);
  w.R2Field = FieldText(w.R2Shown, r2Right);
  w.R3Field = FieldText(w.R3Shown, !r2Right);
}

}  // namespace worksheets
