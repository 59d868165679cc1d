/*
 * Turns a calculated worksheet into a page of text with a fixed number of lines, asked figures
 * beside achieved ones. Two entry points gather the resistances into one structure: the first from
 * the values as shown, the second from the exact values, which it then replaces by pairs of a
 * standard series. The network's table row supplies the analysis, and its figure family decides
 * which member of the result is read and which lines are written. The first page goes on to the
 * worst case and the powers; the second stops at the achieved figures.
 */
#include "core/networks/network_check.h"

#include <array>
#include <cmath>
#include <optional>

#include "core/base/text.h"
#include "core/networks/achieved.h"
#include "core/networks/check_text.h"
#include "core/networks/network_table.h"
#include "core/networks/tolerances.h"
#include "core/networks/worst_case.h"
#include "core/values/resistor_combinations.h"
#include "core/values/standard_values.h"

namespace worksheets {

namespace {

// Columns of the figures: label, asked, achieved, return loss.
constexpr int LabelWidth = 12;
// The label and two figures take 12 + 15 + 15 = 42 of the 56 columns, which leaves 14 for the
// return loss.
constexpr int FigureWidth = 15;

std::string Columns(std::string_view label, const std::string& asked, const std::string& achieved,
                    const std::string& last = {}) {
  std::string line = base::PadRight(label, LabelWidth) + base::PadRight(asked, FigureWidth) +
                     base::PadRight(achieved, FigureWidth) + last;
  // On an all-blank line find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole line
  // is erased and comes out empty.
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

using Texts = std::array<std::string, 2>;

// Two figures that a worst case is read against: its ends are shown at
// least as finely as these, so that an achieved 0.0996 dB does not sit in a
// worst case of "0.099 to 0.100 dB" that seems to reach the asked 0.1000.
struct Beside {
  double asked = 0, achieved = 0;
};

// The decimals are chosen from beside, not from a and b, so the ends of a worst case follow the
// figures they are read against.
Texts Db(double a, double b, const Beside& beside) {
  return FixedUnitPair(a, b, FixedDecimalsApart(beside.asked, beside.achieved, 2), "dB");
}
// Asked against achieved: the two figures are their own yardstick for the decimals. The short
// forms for ohms, volts and amperes do the same.
Texts Db(double a, double b) {
  return Db(a, b, {a, b});
}
Texts Ohms(double a, double b, const Beside& beside) {
  return EngUnitPair(a, b, "ohm", EngDigitsApart(beside.asked, beside.achieved, "ohm"));
}
Texts Ohms(double a, double b) {
  return Ohms(a, b, {a, b});
}
// No "-0.0000" for an output that sits at 0 V up to rounding.
double Settled(double volts) {
  // 5e-5 is half a unit of the fourth decimal: -0.00003 V becomes plain 0, while -0.00006 V is
  // kept with its sign.
  return std::fabs(volts) < 5e-5 ? 0.0 : volts;
}
// The yardstick figures are settled too, so the decimals are chosen from the same values that the
// page shows.
Texts Volts(double a, double b, const Beside& beside) {
  return FixedUnitPair(Settled(a), Settled(b),
                       FixedDecimalsApart(Settled(beside.asked), Settled(beside.achieved), 4), "V");
}
Texts Volts(double a, double b) {
  return Volts(a, b, {a, b});
}
// Takes milliamperes, as the record and the analysis hold the current, and divides the yardstick
// as well: mixing the units would choose the digits for figures a thousand times too large.
Texts Amperes(double milliA, double milliB, const Beside& beside) {
  return EngUnitPair(milliA / 1000, milliB / 1000, "A",
                     EngDigitsApart(beside.asked / 1000, beside.achieved / 1000, "A"));
}
Texts Amperes(double milliA, double milliB) {
  return Amperes(milliA, milliB, {milliA, milliB});
}
// An empty optional means that there is no finite return loss to print.
std::string ReturnLoss(const std::optional<double>& db) {
  return db ? FixedUnitText(*db, 1, "dB") : "matched";
}

// Asked and achieved side by side, after the label.
std::string Compared(std::string_view label, const Texts& texts, const std::string& last = {}) {
  return Columns(label, texts[0], texts[1], last);
}

using Format = Texts (*)(double, double, const Beside&);

// Writes one worst-case line. The Format type picks the three-argument overload when Db, Ohms,
// Volts or Amperes is passed by name. Both ends go into a single text that starts in the asked
// column and may run on under the achieved one, which stays empty.
std::string Spread(std::string_view label, const Range& range, Format format,
                   const Beside& beside) {
  return Columns(label, RangeText(format(range.lo, range.hi, beside)), "");
}

// The network as it is built from the values on screen.
struct Built {
  // Points into the constant network table and is not owned; it must be set before any of the line
  // builders run.
  const NetworkInfo* row = nullptr;
  BuiltValues ohms{};  // R1..R4 as the network is built
};

const std::string& ShownText(const Worksheet& w, int resistor) {
  return w.*SlotOf(resistor).shown;
}

// Fills all four values, also those of resistors the network has not; the analyses and the text
// pick the ones they need by number. R1 is at index 0, so a resistor's number less one is its
// index throughout.
Built BuiltOf(const Worksheet& w, const NetworkInfo& row, int toleranceClass) {
  Built built;
  built.row = &row;
  for (int i = 1; i <= static_cast<int>(built.ohms.size()); ++i)
    built.ohms[static_cast<std::size_t>(i - 1)] =
        BuiltOhms(w.*SlotOf(i).ohms, ShownText(w, i), toleranceClass);
  return built;
}

// Goes by the row's resistor list, so a filler such as the dividers' R2 is not named. The value of
// a balanced pair is that of one part, hence "each".
std::string BuiltLine(const Worksheet& w, const Built& built) {
  std::string line = "Built from";
  for (const ResistorInfo& r : built.row->design.resistors) {
    line += "  R" + std::to_string(r.number) + " " + base::Trim(ShownText(w, r.number));
    if (IsPair(*built.row, r.number)) line += " each";
  }
  return line;
}

std::string SpreadHeading(std::string_view toleranceText) {
  return "Worst case, each resistor at +/-" + std::string(toleranceText) + ":";
}
constexpr const char* NoSpread = "Worst case: none, at Exact the values have no spread";

using Lines = std::vector<std::string>;

// The asked and achieved figures of a built network, under their heading.
PadFigures AddPadFigures(Lines& lines, const Worksheet& w, const Built& built) {
  // The asked Rin and Rout are the source and load resistances themselves, reached through the
  // row's member pointers because the minimum-loss pad keeps its own pair in the record. That
  // pad's asked loss is its calculated result, so its loss line compares exact values with built
  // ones. The figures are returned so that the worst case can be read against them.
  const NetworkInfo& row = *built.row;
  const double ri = w.*row.analysis.source;
  const double ro = w.*row.analysis.load;
  const PadFigures f = row.analysis.analyse(row, built.ohms, w).pad;
  // A network that is asked no loss (the splitter's follows from its ways).
  const Texts loss = row.analysis.askedLoss != nullptr
                         ? Db(w.*row.analysis.askedLoss, f.LossDb)
                         : Texts{"", FixedUnitText(f.LossDb, 2, "dB")};
  lines.insert(lines.end(),
               {Columns("", "Asked", "Achieved", "Return loss"), Compared("Loss", loss),
                Compared("Rin", Ohms(ri, f.RinOhms), ReturnLoss(f.ReturnLossInDb)),
                Compared("Rout", Ohms(ro, f.RoutOhms), ReturnLoss(f.ReturnLossOutDb))});
  return f;
}

ResistorDividerFigures AddResistorDividerFigures(Lines& lines, const Worksheet& w,
                                                 const Built& built) {
  const NetworkInfo& row = *built.row;
  const ResistorDividerFigures f = row.analysis.analyse(row, built.ohms, w).resistorDivider;
  // Rs is entered in kilohms and analysed in ohms, hence the factor of 1000 here and in the worst
  // case.
  lines.insert(lines.end(),
               {Columns("", "Asked", "Achieved"), Compared("Loss", Db(w.LossDb, f.LossDb)),
                Compared("Rs", Ohms(w.Rs * 1000, f.RsOhms))});
  return f;
}

VoltageDividerFigures AddVoltageDividerFigures(Lines& lines, const Worksheet& w,
                                               const Built& built) {
  const NetworkInfo& row = *built.row;
  const VoltageDividerFigures f = row.analysis.analyse(row, built.ohms, w).voltageDivider;
  lines.insert(lines.end(),
               {Columns("", "Asked", "Achieved"), Compared("Vo", Volts(w.Vout, f.VoutVolts)),
                Compared("Current", Amperes(w.Ibias, f.CurrentMa))});
  return f;
}

// Builds the longest page: 2 lines for the values, 4 of figures, a blank, 4 of worst case and 3 of
// power make 14, within the 15 that the page holds. Anything added here has to respect that limit,
// since the caller drops what goes beyond it.
Lines PadLines(const Worksheet& w, const Built& built, double fraction,
               std::string_view toleranceText) {
  const NetworkInfo& row = *built.row;
  Lines lines{BuiltLine(w, built), ""};
  const PadFigures f = AddPadFigures(lines, w, built);
  lines.push_back("");
  if (fraction > 0) {
    const PadSpread s = row.analysis.worstCase(row, built.ohms, w, fraction).pad;
    // With no asked loss the achieved one stands in, so the decimals depend on that figure alone.
    const double askedLoss =
        row.analysis.askedLoss != nullptr ? w.*row.analysis.askedLoss : f.LossDb;
    lines.push_back(SpreadHeading(toleranceText));
    lines.push_back(Spread("Loss", s.LossDb, Db, {askedLoss, f.LossDb}));
    lines.push_back(Spread("Rin", s.RinOhms, Ohms, {w.*row.analysis.source, f.RinOhms}));
    lines.push_back(Spread("Rout", s.RoutOhms, Ohms, {w.*row.analysis.load, f.RoutOhms}));
  } else {
    // Three blanks replace the missing spread lines, so the power section stays on the same rows
    // at any tolerance.
    lines.insert(lines.end(), {NoSpread, "", "", ""});
  }
  // The bridged-T pad and the splitter have no power function and end here.
  if (row.analysis.powers == nullptr) return lines;
  // One watt is an arbitrary level: the shares below are divided by the input power, so only the
  // proportions matter.
  const PadPowers p = row.analysis.powers(row, built.ohms, w, 1.0);
  // Has room for R1 to R3 only. A network with a power function must not number a resistor 4, or
  // the index below would run past the end.
  const std::array<double, 3> watts{p.R1Watts, p.R2Watts, p.R3Watts};
  std::string shares;
  for (const ResistorInfo& r : row.design.resistors) {
    shares += "R" + std::to_string(r.number) + " " +
              ShareText(watts[static_cast<std::size_t>(r.number - 1)], p.InputWatts) +
              (IsPair(row, r.number) ? " each  " : "  ");
  }
  shares += "load " + ShareText(p.LoadWatts, p.InputWatts);
  lines.insert(lines.end(), {"", "Share of the power entering the pad:", shares});
  return lines;
}

Lines ResistorDividerLines(const Worksheet& w, const Built& built, double fraction,
                           std::string_view toleranceText) {
  const NetworkInfo& row = *built.row;
  Lines lines{BuiltLine(w, built), ""};
  const ResistorDividerFigures f = AddResistorDividerFigures(lines, w, built);
  lines.push_back("");
  if (fraction > 0) {
    const ResistorDividerSpread s =
        row.analysis.worstCase(row, built.ohms, w, fraction).resistorDivider;
    lines.push_back(SpreadHeading(toleranceText));
    lines.push_back(Spread("Loss", s.LossDb, Db, {w.LossDb, f.LossDb}));
    lines.push_back(Spread("Rs", s.RsOhms, Ohms, {w.Rs * 1000, f.RsOhms}));
  } else {
    // One line is enough, as nothing follows whose place would shift.
    lines.push_back(NoSpread);
  }
  return lines;
}

Lines VoltageDividerLines(const Worksheet& w, const Built& built, double fraction,
                          std::string_view toleranceText) {
  const NetworkInfo& row = *built.row;
  Lines lines{BuiltLine(w, built), ""};
  const VoltageDividerFigures f = AddVoltageDividerFigures(lines, w, built);
  lines.push_back("");
  if (fraction > 0) {
    const VoltageDividerSpread s =
        row.analysis.worstCase(row, built.ohms, w, fraction).voltageDivider;
    lines.push_back(SpreadHeading(toleranceText));
    lines.push_back(Spread("Vo", s.VoutVolts, Volts, {w.Vout, f.VoutVolts}));
    lines.push_back(Spread("Current", s.CurrentMa, Amperes, {w.Ibias, f.CurrentMa}));
  } else {
    // Two blanks keep the power lines below on the same rows as with a spread of three lines.
    lines.insert(lines.end(), {NoSpread, "", ""});
  }
  lines.insert(lines.end(),
               {"", "Power in the resistors:",
                "R1 " + EngUnitText(f.R1Watts, "W") + "  R3 " + EngUnitText(f.R3Watts, "W")});
  return lines;
}

// A build's error in percent with its sign, never reading 0.000% when it is not 0.
std::string ErrorText(double pct) {
  // Only a true zero reads "exact". Otherwise the sign is written here and the size goes in as a
  // share of 100, so that -0.5 is passed on as 0.5 of 100 after a "-".
  if (pct == 0) return "exact";
  return (pct < 0 ? "-" : "+") + ShareText(std::fabs(pct), 100);
}

// A value of the series as the worksheet writes it when it rounds to that
// series ("3.40k" of E96, "3.3k" of E24), so that both pages read alike;
// rcalc's form for a value the worksheet cannot round (10 Mohm).
std::string SeriesValueText(double ohms, int seriesIndex) {
  std::string text;
  if (!values::StandardValue(values::ValueText(ohms), seriesIndex, text))
    return values::ValueText(ohms);
  return text;
}

// Every resistor built from the best single value or pair of the series
// (seriesIndex as the worksheet counts the series: 0 E192 to 3 E12).
Lines PairLines(const Worksheet& w, Built& built, const std::string& series, int seriesIndex) {
  // Besides writing the lines, this replaces the values in built by those of the chosen builds,
  // and the figures added afterwards depend on that.
  const std::vector<double>& set = values::SeriesValues(series);
  Lines lines{"Built from pairs of " + series + " values:"};
  for (const ResistorInfo& r : built.row->design.resistors) {
    // A reference, so the assignment below changes the network that is analysed next.
    double& ohms = built.ohms[static_cast<std::size_t>(r.number - 1)];
    const bool pair = IsPair(*built.row, r.number);
    std::string line = "R" + std::to_string(r.number) + "  ";
    // Values below 1 ohm, or from 10 megohms up, are not built from the series and keep their
    // exact value in the analysis.
    if (ohms >= 1 && ohms < 1e7) {
      const values::Combination c = values::BestBuild(ohms, 2, set);
      // The build's value is the second text of the pair, formatted together with the wanted
      // value.
      line += values::CombinationText(c, SeriesValueText, seriesIndex) + (pair ? " each" : "") +
              "  (" + EngUnitPair(ohms, c.ohms, "ohm")[1] + ", " + ErrorText(c.errorPct) + ")";
      // Must follow the text above, which still compares the wanted value with the built one.
      ohms = c.ohms;
    } else {
      // No value of the series to build it from, as the worksheet marks it.
      line += base::Trim(ShownText(w, r.number)) + (pair ? " each" : "") + "  exact";
    }
    lines.push_back(line);
  }
  lines.push_back("");
  return lines;
}

}  // namespace

std::vector<std::string> NetworkCheckLines(const Worksheet& w, NetworkKind networkKind,
                                           int toleranceClass, std::string_view toleranceText) {
  const NetworkInfo* row = FindNetwork(networkKind);
  // An unknown kind gives no lines at all, not a page of blanks.
  if (row == nullptr) return {};
  const Built built = BuiltOf(w, *row, toleranceClass);
  // Class 0 is Exact: the tolerance text is not read, and the zero fraction selects the line
  // without a spread.
  const double fraction = toleranceClass == 0 ? 0 : ToleranceFraction(toleranceText);
  Lines lines;
  switch (row->analysis.family) {
    case FigureFamily::ResistorDivider:
      lines = ResistorDividerLines(w, built, fraction, toleranceText);
      break;
    case FigureFamily::VoltageDivider:
      lines = VoltageDividerLines(w, built, fraction, toleranceText);
      break;
    case FigureFamily::Pad:
      lines = PadLines(w, built, fraction, toleranceText);
      break;
  }
  // Fills a short page with empty lines and drops any beyond the count, so the caller can rely on
  // a fixed height.
  lines.resize(CheckLineCount);
  for (std::string& line : lines) line = base::Cut(line, CheckLineWidth);
  return lines;
}

std::vector<std::string> NetworkPairsLines(const Worksheet& w, NetworkKind networkKind,
                                           std::string_view toleranceText) {
  const NetworkInfo* row = FindNetwork(networkKind);
  if (row == nullptr) return {};
  const ToleranceEntry* tolerance = FindTolerance(toleranceText);
  // The series name picks the values to build from and the index below picks how they are written,
  // so the two must mean the same series. An unknown tolerance, or one without a series, falls
  // back to the last name and to index 0; otherwise class 1 gives index 0, class 2 index 1.
  const std::string series = tolerance != nullptr && !tolerance->series.empty()
                                 ? std::string(tolerance->series)
                                 : std::string(values::SeriesNames.back());
  // Starts from the exact results and not from the shown text, because the pairs are to approach
  // the calculated values rather than rounded ones.
  Built built;
  built.row = row;
  for (int i = 1; i <= static_cast<int>(built.ohms.size()); ++i)
    built.ohms[static_cast<std::size_t>(i - 1)] = w.*SlotOf(i).ohms;
  // E192 at Exact, the first series the worksheet rounds to.
  const int seriesIndex =
      tolerance != nullptr && tolerance->toleranceClass > 0 ? tolerance->toleranceClass - 1 : 0;
  // Has to run before the figures are added: until then built holds the exact values, and the
  // achieved column would merely repeat the design.
  Lines lines = PairLines(w, built, series, seriesIndex);
  switch (row->analysis.family) {
    case FigureFamily::ResistorDivider:
      // The returned figures are not needed, as this page has no worst case or power section.
      AddResistorDividerFigures(lines, w, built);
      break;
    case FigureFamily::VoltageDivider:
      AddVoltageDividerFigures(lines, w, built);
      break;
    case FigureFamily::Pad:
      AddPadFigures(lines, w, built);
      break;
  }
  lines.resize(CheckLineCount);
  for (std::string& line : lines) line = base::Cut(line, CheckLineWidth);
  return lines;
}

}  // namespace worksheets
