#include "core/networks/network_check.h"

#include <array>
#include <cmath>

#include "core/base/text.h"
#include "core/networks/achieved.h"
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

// The resistors of a kind and whether each is a pair, one in each line.
struct Shown {
  int resistor;  // 1, 2 or 3; 0 ends a shorter list
  bool pair;
};
using ShownList = std::array<Shown, 3>;
constexpr std::array<ShownList, NetworkKindCount> ShownOfKind = {{
    {{{1, false}, {2, false}, {3, false}}},
    {{{1, false}, {2, false}, {3, false}}},
    {{{1, false}, {3, false}, {}}},
    {{{1, false}, {2, false}, {3, true}}},
    {{{1, true}, {2, true}, {3, false}}},
    {{{1, false}, {3, false}, {}}},
    {{{1, false}, {3, false}, {}}},
}};

struct Built {
  std::array<double, 3> ohms{};  // R1, R2, R3 as the network is built
  const ShownList* list = nullptr;
};

const std::string& ShownText(const Worksheet& w, int resistor) {
  return resistor == 1 ? w.R1Shown : resistor == 2 ? w.R2Shown : w.R3Shown;
}

Built BuiltOf(const Worksheet& w, int kind, int toleranceClass) {
  Built built;
  built.list = &ShownOfKind[static_cast<std::size_t>(kind)];
  const std::array<double, 3> exact{w.R1, w.R2, w.R3};
  for (int i = 0; i < 3; ++i)
    built.ohms[static_cast<std::size_t>(i)] =
        BuiltOhms(exact[static_cast<std::size_t>(i)], ShownText(w, i + 1), toleranceClass);
  return built;
}

std::string BuiltLine(const Worksheet& w, const Built& built) {
  std::string line = "Built from";
  for (const Shown& s : *built.list) {
    if (s.resistor == 0) continue;
    line += "  R" + std::to_string(s.resistor) + " " + base::Trim(ShownText(w, s.resistor));
    if (s.pair) line += " each";
  }
  return line;
}

std::string SpreadHeading(std::string_view toleranceText) {
  return "Worst case, each resistor at +/-" + std::string(toleranceText) + ":";
}
constexpr const char* NoSpread = "Worst case: none, at Exact the values have no spread";

using Lines = std::vector<std::string>;

Lines PadLines(const Worksheet& w, int kind, const Built& built, double fraction,
               std::string_view toleranceText) {
  const bool min = kind == KindMin;
  const double ri = min ? w.PadRi : w.Ri;
  const double ro = min ? w.PadRo : w.Ro;
  const double asked = min ? w.PadLossDb : w.LossDb;
  const auto& [r1, r2, r3] = built.ohms;
  const PadFigures f = AnalysePad(kind, r1, r2, r3, ri, ro);
  Lines lines{BuiltLine(w, built),
              "",
              Columns("", "Asked", "Achieved", "Return loss"),
              Columns("Loss", Db(asked), Db(f.LossDb)),
              Columns("Rin", Ohms(ri), Ohms(f.RinOhms), ReturnLoss(f.ReturnLossInDb)),
              Columns("Rout", Ohms(ro), Ohms(f.RoutOhms), ReturnLoss(f.ReturnLossOutDb)),
              ""};
  if (fraction > 0) {
    const PadSpread s = PadWorstCase(kind, r1, r2, r3, ri, ro, fraction);
    lines.push_back(SpreadHeading(toleranceText));
    lines.push_back(Spread("Loss", s.LossDb, Db, " dB"));
    lines.push_back(Spread("Rin", s.RinOhms, Ohms, " ohm"));
    lines.push_back(Spread("Rout", s.RoutOhms, Ohms, " ohm"));
  } else {
    lines.insert(lines.end(), {NoSpread, "", "", ""});
  }
  const PadPowers p = PadPowersAt(kind, r1, r2, r3, ro, 1.0);
  const std::array<double, 3> watts{p.R1Watts, p.R2Watts, p.R3Watts};
  std::string shares;
  for (const Shown& s : *built.list) {
    if (s.resistor == 0) continue;
    shares += "R" + std::to_string(s.resistor) + " " +
              Percent(watts[static_cast<std::size_t>(s.resistor - 1)], p.InputWatts) +
              (s.pair ? " each  " : "  ");
  }
  shares += "load " + Percent(p.LoadWatts, p.InputWatts);
  lines.insert(lines.end(), {"", "Share of the input power, matched source:", shares});
  return lines;
}

Lines ResistorDividerLines(const Worksheet& w, const Built& built, double fraction,
                           std::string_view toleranceText) {
  const double r1 = built.ohms[0], r3 = built.ohms[2];
  const ResistorDividerFigures f = AnalyseResistorDivider(r1, r3);
  Lines lines{BuiltLine(w, built),
              "",
              Columns("", "Asked", "Achieved"),
              Columns("Loss", Db(w.LossDb), Db(f.LossDb)),
              Columns("Rs", Ohms(w.Rs * 1000), Ohms(f.RsOhms)),
              ""};
  if (fraction > 0) {
    const ResistorDividerSpread s = ResistorDividerWorstCase(r1, r3, fraction);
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
  const double r1 = built.ohms[0], r3 = built.ohms[2];
  const VoltageDividerFigures f = AnalyseVoltageDivider(r1, r3, w.Vplus, w.Vminus);
  Lines lines{BuiltLine(w, built),
              "",
              Columns("", "Asked", "Achieved"),
              Columns("Vo", Volts(w.Vout), Volts(f.VoutVolts)),
              Columns("Current", Amperes(w.Ibias), Amperes(f.CurrentMa)),
              ""};
  if (fraction > 0) {
    const VoltageDividerSpread s = VoltageDividerWorstCase(r1, r3, w.Vplus, w.Vminus, fraction);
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

std::vector<std::string> NetworkCheckLines(const Worksheet& w, int networkKind, int toleranceClass,
                                           std::string_view toleranceText) {
  if (networkKind < 0 || networkKind >= NetworkKindCount) return {};
  const Built built = BuiltOf(w, networkKind, toleranceClass);
  const double fraction = toleranceClass == 0 ? 0 : ToleranceFraction(toleranceText);
  Lines lines;
  if (networkKind == KindRdiv) {
    lines = ResistorDividerLines(w, built, fraction, toleranceText);
  } else if (networkKind == KindVdiv) {
    lines = VoltageDividerLines(w, built, fraction, toleranceText);
  } else {
    lines = PadLines(w, networkKind, built, fraction, toleranceText);
  }
  lines.resize(CheckLineCount);
  for (std::string& line : lines) line = base::Cut(line, CheckLineWidth);
  return lines;
}

}  // namespace worksheets
