#include "cli/calc_answer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include "cli/calc_checks.h"
#include "cli/calc_parts.h"
#include "cli/value_sets.h"

namespace cli {

namespace {

using worksheets::CalcContext;
using worksheets::KindMin;
using worksheets::KindRdiv;
using worksheets::KindVdiv;
using worksheets::NetworkKindCount;
using worksheets::Worksheet;

struct Role {
  int resistor;  // 1, 2 or 3; 0 ends a shorter list
  std::string_view text;
  std::string_view tag;
};

using Roles = std::array<Role, 3>;

// Indexed by NetworkKind. Min and the dividers have no R2.
constexpr std::array<Roles, NetworkKindCount> RolesOfKind = {{
    {{{1, "shunt, source side", "shunt-source"},
      {2, "shunt, load side", "shunt-load"},
      {3, "series", "series"}}},
    {{{1, "series, source side", "series-source"},
      {2, "series, load side", "series-load"},
      {3, "shunt", "shunt"}}},
    {{{1, "series, source side", "series-source"}, {3, "shunt, load side", "shunt-load"}, {}}},
    {{{1, "shunt, source side", "shunt-source"},
      {2, "shunt, load side", "shunt-load"},
      {3, "series, each line", "series-each-line"}}},
    {{{1, "series, source side, each line", "series-source-each-line"},
      {2, "series, load side, each line", "series-load-each-line"},
      {3, "shunt", "shunt"}}},
    {{{1, "series", "series"}, {3, "shunt", "shunt"}, {}}},
    {{{1, "upper (V+ to Vo)", "upper"}, {3, "lower (Vo to V-)", "lower"}, {}}},
}};

constexpr std::array<std::string_view, 4> ResistorNames = {"", "R1", "R2", "R3"};

// The worksheet's final message is the last one it showed.
std::string FinalMessage(const CalcContext& ctx) {
  for (auto it = ctx.Messages.rbegin(); it != ctx.Messages.rend(); ++it)
    if (!it->empty()) return *it;
  return {};
}

// The worksheet's texts are moved into the answer: w is not read for them again.
void SetResistor(ResistorAnswer& answer, Worksheet& w, const Role& role, int toleranceClass) {
  answer.number = role.resistor;
  answer.name = ResistorNames[static_cast<std::size_t>(role.resistor)];
  answer.role = role.text;
  answer.roleTag = role.tag;
  double shownOhms = 0;
  switch (role.resistor) {
    case 1:
      answer.ohms = w.R1;
      shownOhms = w.R1ShownOhms;
      answer.eng = std::move(w.R1Eng);
      answer.shown = std::move(w.R1Shown);
      break;
    case 2:
      answer.ohms = w.R2;
      shownOhms = w.R2ShownOhms;
      answer.eng = std::move(w.R2Eng);
      answer.shown = std::move(w.R2Shown);
      break;
    default:
      answer.ohms = w.R3;
      shownOhms = w.R3ShownOhms;
      answer.eng = std::move(w.R3Eng);
      answer.shown = std::move(w.R3Shown);
      break;
  }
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
  for (const auto& [key, range] : WorstRanges(answer))
    if (!Finite(range.lo) || !Finite(range.hi)) return false;
  return true;
}

double BuiltOf(const CalcAnswer& answer, int resistor) {
  for (const ResistorAnswer& r : answer.resistors)
    if (r.number == resistor) return r.builtOhms;
  return 0;
}

void AddAchieved(CalcAnswer& answer, const Worksheet& w) {
  const int kind = answer.request.kind;
  const double r1 = BuiltOf(answer, 1);
  const double r2 = BuiltOf(answer, 2);
  const double r3 = BuiltOf(answer, 3);
  switch (kind) {
    case KindRdiv:
      answer.resistorDivider = worksheets::AnalyseResistorDivider(r1, r3);
      return;
    case KindVdiv:
      answer.voltageDivider = worksheets::AnalyseVoltageDivider(r1, r3, w.Vplus, w.Vminus);
      return;
    default:
      break;
  }
  const bool min = kind == KindMin;
  const double ri = min ? w.PadRi : w.Ri;
  const double ro = min ? w.PadRo : w.Ro;
  answer.pad = worksheets::AnalysePad(kind, r1, r2, r3, ri, ro);
  if (answer.request.powerWatts)
    answer.padPowers = worksheets::PadPowersAt(kind, r1, r2, r3, ro, *answer.request.powerWatts);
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
  if (request.kind == RcalcKind) {
    answer.calculator = values::EvaluateResistor(request.value);
    if (answer.calculator.failed) {
      answer.status = StatusRefused;
      answer.error = values::CalculatorRangeMessage;
    }
    AddCombinations(answer);
    return;
  }
  if (request.kind == BridgedTKind || request.kind == SplitterKind) {
    AnswerPeerNetwork(request, answer);
    AddPartsFigures(answer, nullptr);
    AddNetlist(answer);
    RefuseUnlessFinite(answer);
    return;
  }
  if (request.kind < 0 || request.kind >= NetworkKindCount) {
    answer.status = StatusUsage;
    answer.error = "no network given";
    return;
  }
  // The inputs alone: copying the texts of request.inputs, always empty, costs more.
  Worksheet w;
  worksheets::CopyInputs(w, request.inputs);
  CalcContext& ctx = answer.context;
  worksheets::CalculateResults(w, request.kind, request.toleranceClass, ctx);
  if (ctx.CalcError) {
    answer.status = StatusRefused;
    answer.error = FinalMessage(ctx);
    return;
  }
  for (const Role& role : RolesOfKind[static_cast<std::size_t>(request.kind)]) {
    if (role.resistor == 0) continue;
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
  if (request.kind == KindMin) {
    answer.padLossDb = w.PadLossDb;
    answer.padLossText = std::move(w.PadLossText);
  }
  AddAchieved(answer, w);
  AddSpread(answer, w);
  AddPartsFigures(answer, &w);
  AddDividerSearch(answer, w);
  AddNetlist(answer);
  RefuseUnlessFinite(answer);
}

CalcAnswer AnswerRequest(const CalcRequest& request) {
  CalcAnswer answer;
  AnswerRequest(request, answer);
  return answer;
}

CalcAnswer UsageAnswer(const std::string& message) {
  CalcAnswer answer;
  answer.status = StatusUsage;
  answer.error = message;
  return answer;
}

}  // namespace cli
