#include "core/networks/network_check.h"

#include <array>
#include <cmath>

#include "core/base/text.h"
#include "core/networks/achieved.h"
#include "core/networks/network_table.h"
#include "core/networks/worst_case.h"
#include "core/values/format_eng.h"

namespace worksheets {

namespace {

// Columns of the figures: label, asked, achieved, return loss.
constexpr int LabelWidth = 12;
constexpr int FigureWidth = 15;

std::string Columns(std::string_view label, const std::string& asked, const std::string& achieved,
                    const std::string& last = {}) {
  std::string line = base::PadRight(label, LabelWidth) + base::PadRight(asked, FigureWidth) +
                     base::PadRight(achieved, FigureWidth) + last;
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

std::string Decimals(double value, int decimals) {
  return base::RealToText(value, 1, decimals);
}
std::string Db(double value) {
  return Decimals(value, 2) + " dB";
}
std::string Ohms(double value) {
  return values::FormatEng(value) + " ohm";
}
std::string Volts(double value) {
  // No "-0.0000" for an output that sits at 0 V up to rounding.
  return Decimals(std::fabs(value) < 5e-5 ? 0.0 : value, 4) + " V";
}
std::string Amperes(double milliamperes) {
  return values::FormatEng(milliamperes / 1000) + "A";
}
std::string ReturnLoss(const std::optional<double>& db) {
  return db ? Decimals(*db, 1) + " dB" : "matched";
}
std::string Percent(double part, double whole) {
  return Decimals(100 * part / whole, 1) + "%";
}

template <typename Format>
std::string Spread(std::string_view label, const Range& range, Format format,
                   std::string_view unit) {
  std::string lo = format(range.lo), hi = format(range.hi);
  // The unit once, after the upper end, where the prefix letter allows.
  lo.resize(lo.size() - unit.size());
  return Columns(label, lo + " to " + hi, "");
}

// The network as it is built from the values on screen.
struct Built {
  const NetworkInfo* row = nullptr;
  BuiltValues ohms{};  // R1..R4 as the network is built
};

const std::string& ShownText(const Worksheet& w, int resistor) {
  return w.*SlotOf(resistor).shown;
}

Built BuiltOf(const Worksheet& w, const NetworkInfo& row, int toleranceClass) {
  Built built;
  built.row = &row;
  for (int i = 1; i <= static_cast<int>(built.ohms.size()); ++i)
    built.ohms[static_cast<std::size_t>(i - 1)] =
        BuiltOhms(w.*SlotOf(i).ohms, ShownText(w, i), toleranceClass);
  return built;
}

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

Lines PadLines(const Worksheet& w, const Built& built, double fraction,
               std::string_view toleranceText) {
  const NetworkInfo& row = *built.row;
  const double ri = w.*row.analysis.source;
  const double ro = w.*row.analysis.load;
  const std::string asked = row.analysis.askedLoss != nullptr ? Db(w.*row.analysis.askedLoss) : "";
  const PadFigures f = row.analysis.analyse(row, built.ohms, w).pad;
  Lines lines{BuiltLine(w, built),
              "",
              Columns("", "Asked", "Achieved", "Return loss"),
              Columns("Loss", asked, Db(f.LossDb)),
              Columns("Rin", Ohms(ri), Ohms(f.RinOhms), ReturnLoss(f.ReturnLossInDb)),
              Columns("Rout", Ohms(ro), Ohms(f.RoutOhms), ReturnLoss(f.ReturnLossOutDb)),
              ""};
  if (fraction > 0) {
    const PadSpread s = row.analysis.worstCase(row, built.ohms, w, fraction).pad;
    lines.push_back(SpreadHeading(toleranceText));
    lines.push_back(Spread("Loss", s.LossDb, Db, " dB"));
    lines.push_back(Spread("Rin", s.RinOhms, Ohms, " ohm"));
    lines.push_back(Spread("Rout", s.RoutOhms, Ohms, " ohm"));
  } else {
    lines.insert(lines.end(), {NoSpread, "", "", ""});
  }
  if (row.analysis.powers == nullptr) return lines;
  const PadPowers p = row.analysis.powers(row, built.ohms, w, 1.0);
  const std::array<double, 3> watts{p.R1Watts, p.R2Watts, p.R3Watts};
  std::string shares;
  for (const ResistorInfo& r : row.design.resistors) {
    shares += "R" + std::to_string(r.number) + " " +
              Percent(watts[static_cast<std::size_t>(r.number - 1)], p.InputWatts) +
              (IsPair(row, r.number) ? " each  " : "  ");
  }
  shares += "load " + Percent(p.LoadWatts, p.InputWatts);
  lines.insert(lines.end(), {"", "Share of the input power, matched source:", shares});
  return lines;
}

Lines ResistorDividerLines(const Worksheet& w, const Built& built, double fraction,
                           std::string_view toleranceText) {
  const NetworkInfo& row = *built.row;
  const ResistorDividerFigures f = row.analysis.analyse(row, built.ohms, w).resistorDivider;
  Lines lines{BuiltLine(w, built),
              "",
              Columns("", "Asked", "Achieved"),
              Columns("Loss", Db(w.LossDb), Db(f.LossDb)),
              Columns("Rs", Ohms(w.Rs * 1000), Ohms(f.RsOhms)),
              ""};
  if (fraction > 0) {
    const ResistorDividerSpread s =
        row.analysis.worstCase(row, built.ohms, w, fraction).resistorDivider;
    lines.push_back(SpreadHeading(toleranceText));
    lines.push_back(Spread("Loss", s.LossDb, Db, " dB"));
    lines.push_back(Spread("Rs", s.RsOhms, Ohms, " ohm"));
  } else {
    lines.push_back(NoSpread);
  }
  return lines;
}

Lines VoltageDividerLines(const Worksheet& w, const Built& built, double fraction,
                          std::string_view toleranceText) {
  const NetworkInfo& row = *built.row;
  const VoltageDividerFigures f = row.analysis.analyse(row, built.ohms, w).voltageDivider;
  Lines lines{BuiltLine(w, built),
              "",
              Columns("", "Asked", "Achieved"),
              Columns("Vo", Volts(w.Vout), Volts(f.VoutVolts)),
              Columns("Current", Amperes(w.Ibias), Amperes(f.CurrentMa)),
              ""};
  if (fraction > 0) {
    const VoltageDividerSpread s =
        row.analysis.worstCase(row, built.ohms, w, fraction).voltageDivider;
    lines.push_back(SpreadHeading(toleranceText));
    lines.push_back(Spread("Vo", s.VoutVolts, Volts, " V"));
    lines.push_back(Spread("Current", s.CurrentMa, Amperes, ""));
  } else {
    lines.insert(lines.end(), {NoSpread, "", ""});
  }
  lines.insert(lines.end(), {"", "Power in the resistors:",
                             "R1 " + values::FormatEng(f.R1Watts) + "W  R3 " +
                                 values::FormatEng(f.R3Watts) + "W"});
  return lines;
}

}  // namespace

std::vector<std::string> NetworkCheckLines(const Worksheet& w, NetworkKind networkKind,
                                           int toleranceClass, std::string_view toleranceText) {
  const NetworkInfo* row = FindNetwork(networkKind);
  if (row == nullptr) return {};
  const Built built = BuiltOf(w, *row, toleranceClass);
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
  lines.resize(CheckLineCount);
  for (std::string& line : lines) line = base::Cut(line, CheckLineWidth);
  return lines;
}

}  // namespace worksheets
