#include "core/networks/network_check.h"

#include <array>
#include <cmath>

#include "core/base/text.h"
#include "core/networks/achieved.h"
#include "core/networks/check_text.h"
#include "core/networks/tolerances.h"
#include "core/networks/worst_case.h"
#include "core/values/resistor_combinations.h"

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

using Texts = std::array<std::string, 2>;

Texts Db(double a, double b) {
  return FixedUnitPair(a, b, 2, "dB");
}
Texts Ohms(double a, double b) {
  return EngUnitPair(a, b, "ohm");
}
// No "-0.0000" for an output that sits at 0 V up to rounding.
double Settled(double volts) {
  return std::fabs(volts) < 5e-5 ? 0.0 : volts;
}
Texts Volts(double a, double b) {
  return FixedUnitPair(Settled(a), Settled(b), 4, "V");
}
Texts Amperes(double milliA, double milliB) {
  return EngUnitPair(milliA / 1000, milliB / 1000, "A");
}
std::string ReturnLoss(const std::optional<double>& db) {
  return db ? FixedUnitText(*db, 1, "dB") : "matched";
}

// Asked and achieved side by side, after the label.
std::string Compared(std::string_view label, const Texts& texts, const std::string& last = {}) {
  return Columns(label, texts[0], texts[1], last);
}

template <typename Format>
std::string Spread(std::string_view label, const Range& range, Format format) {
  return Columns(label, RangeText(format(range.lo, range.hi)), "");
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

// The asked and achieved figures of a built network, under their heading.
void AddPadFigures(Lines& lines, int kind, const Built& built, double ri, double ro, double asked) {
  const auto& [r1, r2, r3] = built.ohms;
  const PadFigures f = AnalysePad(kind, r1, r2, r3, ri, ro);
  lines.insert(
      lines.end(),
      {Columns("", "Asked", "Achieved", "Return loss"), Compared("Loss", Db(asked, f.LossDb)),
       Compared("Rin", Ohms(ri, f.RinOhms), ReturnLoss(f.ReturnLossInDb)),
       Compared("Rout", Ohms(ro, f.RoutOhms), ReturnLoss(f.ReturnLossOutDb))});
}

void AddResistorDividerFigures(Lines& lines, const Worksheet& w, const Built& built) {
  const ResistorDividerFigures f = AnalyseResistorDivider(built.ohms[0], built.ohms[2]);
  lines.insert(lines.end(),
               {Columns("", "Asked", "Achieved"), Compared("Loss", Db(w.LossDb, f.LossDb)),
                Compared("Rs", Ohms(w.Rs * 1000, f.RsOhms))});
}

void AddVoltageDividerFigures(Lines& lines, const Worksheet& w, const Built& built) {
  const VoltageDividerFigures f =
      AnalyseVoltageDivider(built.ohms[0], built.ohms[2], w.Vplus, w.Vminus);
  lines.insert(lines.end(),
               {Columns("", "Asked", "Achieved"), Compared("Vo", Volts(w.Vout, f.VoutVolts)),
                Compared("Current", Amperes(w.Ibias, f.CurrentMa))});
}

Lines PadLines(const Worksheet& w, int kind, const Built& built, double fraction,
               std::string_view toleranceText) {
  const bool min = kind == KindMin;
  const double ri = min ? w.PadRi : w.Ri;
  const double ro = min ? w.PadRo : w.Ro;
  const double asked = min ? w.PadLossDb : w.LossDb;
  const auto& [r1, r2, r3] = built.ohms;
  Lines lines{BuiltLine(w, built), ""};
  AddPadFigures(lines, kind, built, ri, ro, asked);
  lines.push_back("");
  if (fraction > 0) {
    const PadSpread s = PadWorstCase(kind, r1, r2, r3, ri, ro, fraction);
    lines.push_back(SpreadHeading(toleranceText));
    lines.push_back(Spread("Loss", s.LossDb, Db));
    lines.push_back(Spread("Rin", s.RinOhms, Ohms));
    lines.push_back(Spread("Rout", s.RoutOhms, Ohms));
  } else {
    lines.insert(lines.end(), {NoSpread, "", "", ""});
  }
  const PadPowers p = PadPowersAt(kind, r1, r2, r3, ro, 1.0);
  const std::array<double, 3> watts{p.R1Watts, p.R2Watts, p.R3Watts};
  std::string shares;
  for (const Shown& s : *built.list) {
    if (s.resistor == 0) continue;
    shares += "R" + std::to_string(s.resistor) + " " +
              ShareText(watts[static_cast<std::size_t>(s.resistor - 1)], p.InputWatts) +
              (s.pair ? " each  " : "  ");
  }
  shares += "load " + ShareText(p.LoadWatts, p.InputWatts);
  lines.insert(lines.end(), {"", "Share of the power entering the pad:", shares});
  return lines;
}

Lines ResistorDividerLines(const Worksheet& w, const Built& built, double fraction,
                           std::string_view toleranceText) {
  const double r1 = built.ohms[0], r3 = built.ohms[2];
  Lines lines{BuiltLine(w, built), ""};
  AddResistorDividerFigures(lines, w, built);
  lines.push_back("");
  if (fraction > 0) {
    const ResistorDividerSpread s = ResistorDividerWorstCase(r1, r3, fraction);
    lines.push_back(SpreadHeading(toleranceText));
    lines.push_back(Spread("Loss", s.LossDb, Db));
    lines.push_back(Spread("Rs", s.RsOhms, Ohms));
  } else {
    lines.push_back(NoSpread);
  }
  return lines;
}

Lines VoltageDividerLines(const Worksheet& w, const Built& built, double fraction,
                          std::string_view toleranceText) {
  const double r1 = built.ohms[0], r3 = built.ohms[2];
  const VoltageDividerFigures f = AnalyseVoltageDivider(r1, r3, w.Vplus, w.Vminus);
  Lines lines{BuiltLine(w, built), ""};
  AddVoltageDividerFigures(lines, w, built);
  lines.push_back("");
  if (fraction > 0) {
    const VoltageDividerSpread s = VoltageDividerWorstCase(r1, r3, w.Vplus, w.Vminus, fraction);
    lines.push_back(SpreadHeading(toleranceText));
    lines.push_back(Spread("Vo", s.VoutVolts, Volts));
    lines.push_back(Spread("Current", s.CurrentMa, Amperes));
  } else {
    lines.insert(lines.end(), {NoSpread, "", ""});
  }
  lines.insert(lines.end(),
               {"", "Power in the resistors:",
                "R1 " + EngUnitText(f.R1Watts, "W") + "  R3 " + EngUnitText(f.R3Watts, "W")});
  return lines;
}

// A build's error in percent with its sign, never reading 0.000% when it is not 0.
std::string ErrorText(double pct) {
  if (pct == 0) return "exact";
  const std::string size = ShareText(std::fabs(pct), 100);
  return (pct < 0 ? "-" : "+") + size;
}

// Every shown resistor built from the best single value or pair of set.
Lines PairLines(const Worksheet& w, Built& built, const std::string& series) {
  const std::vector<double>& set = values::SeriesValues(series);
  Lines lines{"Built from pairs of " + series + " values:"};
  for (const Shown& s : *built.list) {
    if (s.resistor == 0) continue;
    double& ohms = built.ohms[static_cast<std::size_t>(s.resistor - 1)];
    std::string line = "R" + std::to_string(s.resistor) + "  ";
    if (ohms >= 1 && ohms < 1e7) {
      const values::Combination c = values::BestBuild(ohms, 2, set);
      line += values::CombinationText(c) + (s.pair ? " each" : "") + "  (" +
              EngUnitPair(ohms, c.ohms, "ohm")[1] + ", " + ErrorText(c.errorPct) + ")";
      ohms = c.ohms;
    } else {
      // No value of the series to build it from, as the worksheet marks it.
      line += base::Trim(ShownText(w, s.resistor)) + (s.pair ? " each" : "") + "  exact";
    }
    lines.push_back(line);
  }
  lines.push_back("");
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

std::vector<std::string> NetworkPairsLines(const Worksheet& w, int networkKind,
                                           std::string_view toleranceText) {
  if (networkKind < 0 || networkKind >= NetworkKindCount) return {};
  const ToleranceEntry* tolerance = FindTolerance(toleranceText);
  const std::string series = tolerance != nullptr && !tolerance->series.empty()
                                 ? std::string(tolerance->series)
                                 : std::string(values::SeriesNames.back());
  Built built;
  built.list = &ShownOfKind[static_cast<std::size_t>(networkKind)];
  built.ohms = {w.R1, w.R2, w.R3};
  Lines lines = PairLines(w, built, series);
  if (networkKind == KindRdiv) {
    AddResistorDividerFigures(lines, w, built);
  } else if (networkKind == KindVdiv) {
    AddVoltageDividerFigures(lines, w, built);
  } else {
    const bool min = networkKind == KindMin;
    AddPadFigures(lines, networkKind, built, min ? w.PadRi : w.Ri, min ? w.PadRo : w.Ro,
                  min ? w.PadLossDb : w.LossDb);
  }
  lines.resize(CheckLineCount);
  for (std::string& line : lines) line = base::Cut(line, CheckLineWidth);
  return lines;
}

}  // namespace worksheets
