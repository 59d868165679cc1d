#include "cli/calc_checks.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/networks/tolerances.h"

namespace cli {

namespace {

// Zero without --spread, so that only a request that asks reads the tolerance text.
double SpreadFraction(const CalcAnswer& answer) {
  return !answer.request.spread || answer.request.toleranceClass == 0
             ? 0
             : worksheets::ToleranceFraction(answer.request.toleranceText);
}

// The value of an rcalc text in full, as the calculator reads it: digits with
// a point and a final k (kilo) or m, M (mega); nullopt for what else it takes.
std::optional<double> AskedOhms(std::string text) {
  // The prefix as an exponent of the text, so that strtod rounds once: 1.001k
  // is 1001, where 1.001 times 1000 would be the double below it.
  const char* exponent = "";
  if (!text.empty() && (text.back() == 'k' || text.back() == 'K')) exponent = "e3";
  if (!text.empty() && (text.back() == 'm' || text.back() == 'M')) exponent = "e6";
  if (*exponent != '\0') text.pop_back();
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos ||
      text.find('.') != text.rfind('.'))
    return std::nullopt;
  text += exponent;
  return std::strtod(text.c_str(), nullptr);
}

}  // namespace

void AddSpread(CalcAnswer& answer, const worksheets::NetworkInfo& row,
               const worksheets::BuiltValues& built, const worksheets::Worksheet& w) {
  if (answer.status != StatusResults) return;
  const double fraction = SpreadFraction(answer);
  if (fraction <= 0) return;
  const worksheets::Spread spread = row.analysis.worstCase(row, built, w, fraction);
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
  // The series the tolerance rounds to; E192, the finest, at Exact.
  const worksheets::ToleranceEntry* tolerance = worksheets::FindTolerance(request.toleranceText);
  answer.combinationSeries = !request.series.empty() ? request.series
                             : tolerance != nullptr && !tolerance->series.empty()
                                 ? std::string(tolerance->series)
                                 : std::string(values::SeriesNames.back());
  // A text the calculator reads but not in full (a second point) stands for
  // the three digits it keeps: the resistance its noise is that of.
  const std::optional<double> asked = AskedOhms(request.value);
  if (asked) {
    answer.askedOhms = *asked;
  } else {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.3g",
                  answer.calculator.noiseVolts * answer.calculator.noiseVolts / values::FourKT);
    answer.askedOhms = std::strtod(digits, nullptr);
  }
  answer.combinations =
      values::BestCombinations(answer.askedOhms, values::SeriesValues(answer.combinationSeries));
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
