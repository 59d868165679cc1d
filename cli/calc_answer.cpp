#include "cli/calc_answer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include "cli/calc_checks.h"
#include "cli/calc_parts.h"

namespace cli {

namespace {

using worksheets::CalcContext;
using worksheets::FigureFamily;
using worksheets::NetworkInfo;
using worksheets::ResistorInfo;
using worksheets::Worksheet;

constexpr std::array<std::string_view, 5> ResistorNames = {"", "R1", "R2", "R3", "R4"};

// The worksheet's final message is the last one it showed.
std::string FinalMessage(const CalcContext& ctx) {
  for (auto it = ctx.Messages.rbegin(); it != ctx.Messages.rend(); ++it)
    if (!it->empty()) return *it;
  return {};
}

// The worksheet's texts are moved into the answer: w is not read for them again.
void SetResistor(ResistorAnswer& answer, Worksheet& w, const ResistorInfo& role,
                 int toleranceClass) {
  answer.number = role.number;
  answer.name = ResistorNames[static_cast<std::size_t>(role.number)];
  answer.role = role.role;
  answer.roleTag = role.roleTag;
  const worksheets::ResultSlot& slot = worksheets::SlotOf(role.number);
  answer.ohms = w.*slot.ohms;
  const double shownOhms = w.*slot.shownOhms;
  answer.eng = std::move(w.*slot.eng);
  answer.shown = std::move(w.*slot.shown);
  // A series value's ohms come with its text; other texts are read back.
  answer.builtOhms = toleranceClass != 0 && shownOhms != 0
                         ? shownOhms
                         : worksheets::BuiltOhms(answer.ohms, answer.shown, toleranceClass);
  // Below the femto band the worksheet's text reads 0.00f; scripts get what
  // the value is. The shown text stays as the worksheet shows it.
  const bool readsZero = std::none_of(answer.eng.begin(), answer.eng.end(),
                                      [](char c) { return c >= '1' && c <= '9'; });
  if (readsZero && answer.ohms != 0 && std::isfinite(answer.ohms)) {
    char text[32];
    answer.eng.assign(
        text,
        std::to_chars(text, text + sizeof text, answer.ohms, std::chars_format::scientific, 2).ptr);
  }
}

bool Finite(double value) {
  return std::isfinite(value);
}

bool Finite(const std::optional<double>& value) {
  return !value || std::isfinite(*value);
}

// Every figure of the answer is a number: what the arithmetic cannot give is
// never reported as a result.
bool AllFinite(const CalcAnswer& answer) {
  for (const ResistorAnswer& r : answer.resistors)
    if (!Finite(r.ohms) || !Finite(r.builtOhms)) return false;
  if (!Finite(answer.padLossDb)) return false;
  if (answer.pad) {
    const worksheets::PadFigures& f = *answer.pad;
    if (!Finite(f.RinOhms) || !Finite(f.RoutOhms) || !Finite(f.LossDb) ||
        !Finite(f.ReturnLossInDb) || !Finite(f.ReturnLossOutDb))
      return false;
  }
  if (answer.padPowers) {
    const worksheets::PadPowers& p = *answer.padPowers;
    for (const double watts : {p.InputWatts, p.R1Watts, p.R2Watts, p.R3Watts, p.LoadWatts})
      if (!Finite(watts)) return false;
  }
  if (answer.resistorDivider &&
      (!Finite(answer.resistorDivider->LossDb) || !Finite(answer.resistorDivider->RsOhms)))
    return false;
  if (answer.voltageDivider) {
    const worksheets::VoltageDividerFigures& v = *answer.voltageDivider;
    for (const double figure : {v.VoutVolts, v.CurrentMa, v.R1Watts, v.R3Watts})
      if (!Finite(figure)) return false;
  }
  // A range's upper end may be without bound (the reflection pad's loss where
  // its tolerance reaches a pad that passes nothing): the writers say so.
  for (const auto& [key, range] : WorstRanges(answer))
    if (!Finite(range.lo) || !(Finite(range.hi) || range.hi == HUGE_VAL)) return false;
  return true;
}

// The network as built from the answer's resistors.
worksheets::BuiltValues BuiltOf(const CalcAnswer& answer) {
  worksheets::BuiltValues built{};
  for (const ResistorAnswer& r : answer.resistors)
    built[static_cast<std::size_t>(r.number - 1)] = r.builtOhms;
  return built;
}

void AddAchieved(CalcAnswer& answer, const NetworkInfo& row, const worksheets::BuiltValues& built,
                 const Worksheet& w) {
  const worksheets::Achieved achieved = row.analysis.analyse(row, built, w);
  switch (row.analysis.family) {
    case FigureFamily::ResistorDivider:
      answer.resistorDivider = achieved.resistorDivider;
      return;
    case FigureFamily::VoltageDivider:
      answer.voltageDivider = achieved.voltageDivider;
      return;
    case FigureFamily::Pad:
      answer.pad = achieved.pad;
      break;
  }
  if (answer.request.powerWatts && row.analysis.powers != nullptr)
    answer.padPowers = row.analysis.powers(row, built, w, *answer.request.powerWatts);
}

void Clear(CalcAnswer& answer) {
  answer.status = StatusResults;
  answer.error.clear();
  answer.resistors.clear();
  answer.pad.reset();
  answer.padPowers.reset();
  answer.resistorDivider.reset();
  answer.voltageDivider.reset();
  answer.padLossDb = 0;
  answer.padLossText.clear();
  // Field by field, so that the texts keep their buffers.
  for (const auto text : values::SeriesTexts) (answer.calculator.set.*text).clear();
  answer.calculator.failed = false;
  answer.calculator.noiseVolts = 0;
  answer.calculator.noiseText.clear();
  answer.padSpread.reset();
  answer.resistorDividerSpread.reset();
  answer.voltageDividerSpread.reset();
  answer.combinationSeries.clear();
  answer.askedOhms = 0;
  answer.combinations.clear();
  answer.searchSet.clear();
  answer.searchRows.clear();
  answer.netlist.clear();
  answer.context.Messages.clear();
}

void RefuseUnlessFinite(CalcAnswer& answer) {
  if (answer.status != StatusResults || AllFinite(answer)) return;
  Clear(answer);
  answer.status = StatusRefused;
  answer.error = OutOfRangeRefusal;
}

}  // namespace

void AnswerRequest(const CalcRequest& request, CalcAnswer& answer) {
  Clear(answer);
  if (&request != &answer.request) answer.request = request;
  if (request.kind == RequestKind::Rcalc) {
    answer.calculator = values::EvaluateResistor(request.value);
    if (answer.calculator.failed) {
      answer.status = StatusRefused;
      answer.error = values::CalculatorRangeMessage;
    }
    AddCombinations(answer);
    return;
  }
  const NetworkInfo* row = worksheets::FindNetwork(request.networkKind);
  if (row == nullptr) {
    answer.status = StatusUsage;
    answer.error = "no network given";
    return;
  }
  // The inputs alone: copying the texts of request.inputs, always empty, costs more.
  Worksheet w;
  worksheets::CopyInputs(w, request.inputs);
  CalcContext& ctx = answer.context;
  worksheets::CalculateResults(w, row->kind, request.toleranceClass, ctx);
  if (ctx.CalcError) {
    answer.status = StatusRefused;
    answer.error = FinalMessage(ctx);
    return;
  }
  for (const ResistorInfo& role : row->design.resistors) {
    answer.resistors.emplace_back();
    SetResistor(answer.resistors.back(), w, role, request.toleranceClass);
    BuildResistor(request, answer.resistors.back());
    // A difference of two nearly equal quotients (the voltage divider's R1 when
    // V+ and Vo lie within rounding of each other beside V+ - V-) can come out
    // at 0: no resistor to build.
    if (!(answer.resistors.back().ohms > 0)) {
      const std::string_view name = answer.resistors.back().name;
      Clear(answer);
      answer.status = StatusRefused;
      answer.error.assign(name.begin(), name.end());
      answer.error += NoResistorRefusal;
      return;
    }
  }
  if (row->design.lossIsResult) {
    answer.padLossDb = w.PadLossDb;
    answer.padLossText = std::move(w.PadLossText);
  }
  const worksheets::BuiltValues built = BuiltOf(answer);
  AddAchieved(answer, *row, built, w);
  // A built network that passes nothing has no loss to give: only a reflection
  // pad whose terminations are shown as Z itself gets here.
  if (answer.pad && answer.pad->LossDb == HUGE_VAL) {
    Clear(answer);
    answer.status = StatusRefused;
    answer.error = PassesNothingRefusal;
    return;
  }
  AddSpread(answer, *row, built, w);
  AddPartsFigures(answer, *row, built, w);
  AddDividerSearch(answer, w);
  AddNetlist(answer, *row, w);
  RefuseUnlessFinite(answer);
}

CalcAnswer UsageAnswer(const std::string& message) {
  CalcAnswer answer;
  answer.status = StatusUsage;
  answer.error = message;
  return answer;
}

}  // namespace cli
