#include "cli/calc_checks.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cli/calc_parts.h"
#include "cli/value_sets.h"
#include "core/base/text.h"
#include "core/networks/bridged_t.h"
#include "core/networks/calculation.h"
#include "core/networks/splitter.h"
#include "core/networks/tolerances.h"
#include "core/values/format_eng.h"

namespace cli {

namespace {

constexpr std::array<std::string_view, 5> ResistorNames = {"", "R1", "R2", "R3", "R4"};

ResistorAnswer Resistor(const CalcRequest& request, int number, std::string_view role,
                        std::string_view roleTag, double ohms) {
  const int toleranceClass = request.toleranceClass;
  ResistorAnswer r;
  r.number = number;
  r.name = ResistorNames[static_cast<std::size_t>(number)];
  r.role = role;
  r.roleTag = roleTag;
  r.ohms = ohms;
  r.eng = base::Cut(values::FormatEng(ohms), worksheets::ResultTextMax);
  r.shown =
      base::Cut(worksheets::ShownValueText(ohms, r.eng, toleranceClass), worksheets::ResultTextMax);
  r.builtOhms = worksheets::BuiltOhms(ohms, r.shown, toleranceClass);
  BuildResistor(request, r);
  return r;
}

// The attenuators' checks, for Z in place of Ri and Ro.
bool LossInRange(double db) {
  return db >= worksheets::AttenuatorMinLossDb && db <= worksheets::AttenuatorMaxLossDb;
}
bool ZInRange(double ohms) {
  return ohms >= worksheets::AttenuatorMinOhms && ohms <= worksheets::AttenuatorMaxOhms;
}

// As the worksheets report: every failing check shows its message, the last stays.
bool Refused(CalcAnswer& answer, bool lossOk, bool zOk) {
  if (lossOk && zOk) return false;
  answer.status = StatusRefused;
  answer.error = zOk ? worksheets::AttenuatorLossMessage : worksheets::AttenuatorOhmsMessage("Z");
  return true;
}

// Zero without --spread, so that only a request that asks reads the tolerance text.
double SpreadFraction(const CalcAnswer& answer) {
  return !answer.request.spread || answer.request.toleranceClass == 0
             ? 0
             : worksheets::ToleranceFraction(answer.request.toleranceText);
}

void AnswerBridgedT(const CalcRequest& request, CalcAnswer& answer) {
  const double z = request.zOhms, loss = request.inputs.LossDb;
  if (Refused(answer, LossInRange(loss), ZInRange(z))) return;
  const worksheets::BridgedTValues design = worksheets::DesignBridgedT(z, loss);
  answer.resistors = {Resistor(request, 1, "series, source side", "series-source", design[0]),
                      Resistor(request, 2, "series, load side", "series-load", design[1]),
                      Resistor(request, 3, "bridge, input to output", "bridge", design[2]),
                      Resistor(request, 4, "shunt", "shunt", design[3])};
  worksheets::BridgedTValues built{};
  for (std::size_t i = 0; i < built.size(); ++i) built[i] = answer.resistors[i].builtOhms;
  answer.pad = worksheets::AnalyseBridgedT(built, z);
  const double fraction = SpreadFraction(answer);
  if (fraction > 0) answer.padSpread = worksheets::BridgedTWorstCase(built, z, fraction);
}

void AnswerSplitter(const CalcRequest& request, CalcAnswer& answer) {
  const double z = request.zOhms;
  const int ways = static_cast<int>(request.ways);
  if (Refused(answer, true, ZInRange(z))) return;
  const double arm = worksheets::DesignSplitterArm(z, ways);
  answer.resistors = {
      Resistor(request, 1, "each arm, the input's and every output's", "each-arm", arm)};
  const double built = answer.resistors[0].builtOhms;
  answer.pad = worksheets::AnalyseSplitter(
      std::vector<double>(static_cast<std::size_t>(ways) + 1, built), z, 1);
  const double fraction = SpreadFraction(answer);
  if (fraction > 0) answer.padSpread = worksheets::SplitterWorstCase(built, ways, z, fraction);
}

double BuiltOf(const CalcAnswer& answer, int resistor) {
  for (const ResistorAnswer& r : answer.resistors)
    if (r.number == resistor) return r.builtOhms;
  return 0;
}

}  // namespace

void AnswerPeerNetwork(const CalcRequest& request, CalcAnswer& answer) {
  if (request.kind == BridgedTKind) {
    AnswerBridgedT(request, answer);
  } else {
    AnswerSplitter(request, answer);
  }
}

void AddSpread(CalcAnswer& answer, const worksheets::Worksheet& w) {
  if (answer.status != StatusResults) return;
  const double fraction = SpreadFraction(answer);
  if (fraction <= 0) return;
  const int kind = answer.request.kind;
  const double r1 = BuiltOf(answer, 1), r2 = BuiltOf(answer, 2), r3 = BuiltOf(answer, 3);
  if (kind == worksheets::KindRdiv) {
    answer.resistorDividerSpread = worksheets::ResistorDividerWorstCase(r1, r3, fraction);
  } else if (kind == worksheets::KindVdiv) {
    answer.voltageDividerSpread =
        worksheets::VoltageDividerWorstCase(r1, r3, w.Vplus, w.Vminus, fraction);
  } else {
    const bool min = kind == worksheets::KindMin;
    answer.padSpread = worksheets::PadWorstCase(kind, r1, r2, r3, min ? w.PadRi : w.Ri,
                                                min ? w.PadRo : w.Ro, fraction);
  }
}

void AddCombinations(CalcAnswer& answer) {
  const CalcRequest& request = answer.request;
  if (!request.pairs || answer.status != StatusResults) return;
  // The series the tolerance rounds to; E192, the finest, at Exact.
  const worksheets::ToleranceEntry* tolerance = worksheets::FindTolerance(request.toleranceText);
  answer.combinationSeries = request.stockValues       ? std::string(RequestSetName(request))
                             : !request.series.empty() ? request.series
                             : tolerance != nullptr && !tolerance->series.empty()
                                 ? std::string(tolerance->series)
                                 : std::string(values::SeriesNames.back());
  // A text the calculator reads but not in full (a second point) stands for
  // the three digits it keeps: the resistance its noise is that of.
  const std::optional<double> asked = OhmsOfText(request.value);
  if (asked) {
    answer.askedOhms = *asked;
  } else {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.3g",
                  answer.calculator.noiseVolts * answer.calculator.noiseVolts / values::FourKT);
    answer.askedOhms = std::strtod(digits, nullptr);
  }
  const std::vector<double>* set = RequestSet(request);
  answer.combinations = values::BestCombinations(
      answer.askedOhms, set != nullptr ? *set : values::SeriesValues(answer.combinationSeries));
}

void AddDividerSearch(CalcAnswer& answer, const worksheets::Worksheet& w) {
  const CalcRequest& request = answer.request;
  if (!request.search || answer.status != StatusResults) return;
  answer.searchSet = BuildSetName(request);
  const std::vector<double>& set = BuildSet(request);
  const bool rdiv = request.kind == worksheets::KindRdiv;
  std::vector<worksheets::DividerPair> pairs =
      rdiv ? worksheets::SearchResistorDivider({w.LossDb, w.Rs * 1000}, request.withinPct,
                                               request.top, set)
           : worksheets::SearchVoltageDivider({w.Vplus, w.Vminus, w.Vout, w.Ibias},
                                              request.withinPct, request.top, set);
  const double fraction =
      request.toleranceClass == 0 ? 0 : worksheets::ToleranceFraction(request.toleranceText);
  for (const worksheets::DividerPair& pair : pairs) {
    CalcAnswer::SearchRow row;
    row.pair = pair;
    if (fraction > 0 && rdiv) {
      const worksheets::ResistorDividerSpread s =
          worksheets::ResistorDividerWorstCase(pair.r1, pair.r3, fraction);
      row.figureSpread = s.LossDb;
      row.sizeSpread = s.RsOhms;
    } else if (fraction > 0) {
      const worksheets::VoltageDividerSpread s =
          worksheets::VoltageDividerWorstCase(pair.r1, pair.r3, w.Vplus, w.Vminus, fraction);
      row.figureSpread = s.VoutVolts;
      row.sizeSpread = s.CurrentMa;
    }
    answer.searchRows.push_back(row);
  }
}

WorstList WorstRanges(const CalcAnswer& answer) {
  if (answer.padSpread)
    return {{"loss_db", answer.padSpread->LossDb},
            {"rin_ohms", answer.padSpread->RinOhms},
            {"rout_ohms", answer.padSpread->RoutOhms}};
  if (answer.resistorDividerSpread)
    return {{"loss_db", answer.resistorDividerSpread->LossDb},
            {"rs_ohms", answer.resistorDividerSpread->RsOhms}};
  if (answer.voltageDividerSpread)
    return {{"vout_volts", answer.voltageDividerSpread->VoutVolts},
            {"current_ma", answer.voltageDividerSpread->CurrentMa}};
  return {};
}

}  // namespace cli
