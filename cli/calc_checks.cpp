/*
 * Fills in the optional extras of an answer whose main figures are already there: worst-case
 * ranges, combinations of standard values and divider pairs. Each Add function returns without a
 * change when its option was not asked for or the status is not StatusResults, so callers run them
 * unconditionally. AddSpread goes through SetSpread to store one family's ranges, which
 * WorstRanges then flattens into keyed pairs. AnswerRequest must therefore run AddSpread before
 * its check that the figures are finite, since that check reads WorstRanges.
 */
#include "cli/calc_checks.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cli/value_sets.h"
#include "core/networks/divider_search.h"
#include "core/networks/network_table.h"
#include "core/networks/tolerances.h"
#include "core/networks/worst_case.h"

namespace cli {

double SpreadFraction(const CalcAnswer& answer) {
  return !answer.request.spread || answer.request.toleranceClass == 0
             ? 0
             : worksheets::ToleranceFraction(answer.request.toleranceText);
}

void AddSpread(CalcAnswer& answer, const worksheets::NetworkInfo& row,
               const worksheets::BuiltValues& built, const worksheets::Worksheet& w) {
  if (answer.status != StatusResults) return;
  const double fraction = SpreadFraction(answer);
  // The answer's spread fields stay empty here, and WorstRanges then gives an empty list.
  if (fraction <= 0) return;
  SetSpread(answer, row, row.analysis.worstCase(row, built, w, fraction));
}

void SetSpread(CalcAnswer& answer, const worksheets::NetworkInfo& row,
               const worksheets::Spread& spread) {
  // Only the member of the row's own family is copied: WorstRanges tells the families apart by
  // which optional is set.
  switch (row.analysis.family) {
    case worksheets::FigureFamily::ResistorDivider:
      answer.resistorDividerSpread = spread.resistorDivider;
      break;
    case worksheets::FigureFamily::VoltageDivider:
      answer.voltageDividerSpread = spread.voltageDivider;
      break;
    case worksheets::FigureFamily::Pad:
      answer.padSpread = spread.pad;
      break;
  }
}

void AddCombinations(CalcAnswer& answer) {
  const CalcRequest& request = answer.request;
  if (!request.pairs || answer.status != StatusResults) return;
  // The request's set, else the series the tolerance rounds to; E192 at Exact.
  answer.combinationSeries = BuildSetName(request);
  // A text the calculator reads but not in full (a second point) stands for
  // the three digits it keeps: the resistance its noise is that of.
  const std::optional<double> asked = OhmsOfText(request.value);
  if (asked) {
    answer.askedOhms = *asked;
  } else {
    // Noise voltage squared over FourKT gives the resistance back, with rounding error from the
    // square root. Three significant digits remove it: 1229.9999 prints as 1.23e+03 and is read
    // back as 1230.
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.3g",
                  answer.calculator.noiseVolts * answer.calculator.noiseVolts / values::FourKT);
    answer.askedOhms = std::strtod(digits, nullptr);
  }
  answer.combinations = values::BestCombinations(answer.askedOhms, BuildSet(request));
}

void AddDividerSearch(CalcAnswer& answer, const worksheets::Worksheet& w) {
  const CalcRequest& request = answer.request;
  if (!request.search || answer.status != StatusResults) return;
  answer.searchSet = BuildSetName(request);
  const std::vector<double>& set = BuildSet(request);
  // Any kind other than Rdiv takes the voltage divider's branch in all the choices below.
  const bool rdiv = request.networkKind == worksheets::NetworkKind::Rdiv;
  std::vector<worksheets::DividerPair> pairs =
      rdiv ? worksheets::SearchResistorDivider({w.LossDb, w.Rs * 1000}, request.withinPct,
                                               request.top, set)
           : worksheets::SearchVoltageDivider({w.Vplus, w.Vminus, w.Vout, w.Ibias},
                                              request.withinPct, request.top, set);
  // Unlike SpreadFraction, this does not look at request.spread: a search gets its ranges without
  // --spread.
  const double fraction =
      request.toleranceClass == 0 ? 0 : worksheets::ToleranceFraction(request.toleranceText);
  const worksheets::NetworkInfo& network = worksheets::NetworkOf(request.networkKind);
  for (const worksheets::DividerPair& pair : pairs) {
    CalcAnswer::SearchRow row;
    row.pair = pair;
    // Built values are indexed by resistor number less one, so the pair fills slots 0 and 2, and
    // R2 and R4 stay 0.
    if (fraction > 0) {
      // The divider's own worst case, as its row gives it, of the pair built.
      const worksheets::Spread s =
          network.analysis.worstCase(network, {pair.r1, 0, pair.r3, 0}, w, fraction);
      row.figureSpread = rdiv ? s.resistorDivider.LossDb : s.voltageDivider.VoutVolts;
      row.sizeSpread = rdiv ? s.resistorDivider.RsOhms : s.voltageDivider.CurrentMa;
    }
    answer.searchRows.push_back(row);
  }
}

WorstList WorstRanges(const CalcAnswer& answer) {
  // The first spread found wins, which relies on Clear having reset those of an earlier request in
  // the batch.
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
