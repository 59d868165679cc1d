#include "cli/calc_answer.h"

#include <array>
#include <string_view>

#include "worksheets/calculation.h"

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

// The worksheet's final message is the last one it showed.
std::string FinalMessage(const CalcContext& ctx) {
  for (auto it = ctx.Messages.rbegin(); it != ctx.Messages.rend(); ++it)
    if (!it->empty()) return *it;
  return {};
}

ResistorAnswer ResistorOf(const Worksheet& w, const Role& role, int toleranceClass) {
  ResistorAnswer answer;
  answer.name = "R" + std::to_string(role.resistor);
  answer.role = std::string(role.text);
  answer.roleTag = std::string(role.tag);
  switch (role.resistor) {
    case 1:
      answer.ohms = w.R1;
      answer.eng = w.R1Eng;
      answer.shown = w.R1Shown;
      break;
    case 2:
      answer.ohms = w.R2;
      answer.eng = w.R2Eng;
      answer.shown = w.R2Shown;
      break;
    default:
      answer.ohms = w.R3;
      answer.eng = w.R3Eng;
      answer.shown = w.R3Shown;
      break;
  }
  answer.builtOhms = worksheets::BuiltOhms(answer.ohms, answer.shown, toleranceClass);
  return answer;
}

double BuiltOf(const CalcAnswer& answer, int resistor) {
  for (const ResistorAnswer& r : answer.resistors)
    if (r.name == "R" + std::to_string(resistor)) return r.builtOhms;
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

CalcAnswer AnswerCalculator(const CalcRequest& request) {
  CalcAnswer answer;
  answer.request = request;
  answer.calculator = values::EvaluateResistor(request.value);
  if (answer.calculator.failed) {
    answer.status = StatusRefused;
    answer.error = CalculatorRefusal;
  }
  return answer;
}

}  // namespace

CalcAnswer AnswerRequest(const CalcRequest& request) {
  if (request.kind == RcalcKind) return AnswerCalculator(request);
  CalcAnswer answer;
  answer.request = request;
  if (request.kind < 0 || request.kind >= NetworkKindCount) {
    answer.status = StatusUsage;
    answer.error = "no network given";
    return answer;
  }
  Worksheet w = request.inputs;
  CalcContext ctx;
  worksheets::CalculateSheet(w, request.kind, request.toleranceClass, ctx);
  if (ctx.CalcError) {
    answer.status = StatusRefused;
    answer.error = FinalMessage(ctx);
    return answer;
  }
  for (const Role& role : RolesOfKind[static_cast<std::size_t>(request.kind)])
    if (role.resistor != 0) answer.resistors.push_back(ResistorOf(w, role, request.toleranceClass));
  if (request.kind == KindMin) {
    answer.padLossDb = w.PadLossDb;
    answer.padLossText = w.PadLossText;
  }
  AddAchieved(answer, w);
  return answer;
}

CalcAnswer UsageAnswer(const std::string& message) {
  CalcAnswer answer;
  answer.status = StatusUsage;
  answer.error = message;
  return answer;
}

}  // namespace cli
