#pragma once
// One row per network: everything the program, velmor-calc and the tests
// know of a network stands in its row of Networks, and everything else reads
// it there. Adding a network is one row here, its formula and its tests.
#include <array>
#include <cstddef>
#include <string_view>

#include "core/networks/achieved.h"
#include "core/networks/calculation.h"
#include "core/networks/formulas.h"
#include "core/networks/inputs.h"
#include "core/networks/network_kind.h"
#include "core/networks/worksheet.h"
#include "core/networks/worst_case.h"

namespace worksheets {

// A constant list of one of the row's tables.
template <typename T>
struct List {
  const T* items = nullptr;
  std::size_t count = 0;

  constexpr List() = default;
  template <std::size_t N>
  constexpr List(const std::array<T, N>& table) : items(table.data()), count(N) {}
  constexpr const T* begin() const { return items; }
  constexpr const T* end() const { return items + count; }
  constexpr std::size_t size() const { return count; }
  constexpr const T& operator[](std::size_t i) const { return items[i]; }
};

// One input as velmor-calc takes it: its option word, the key the answers
// give it under, the word the usage text shows for its value, and the input
// it sets. input is nullptr for --power, the watts into a pad, which is no
// input of the design. The range is the input's (InputOf).
struct NetworkOption {
  std::string_view option;   // "--ri"
  std::string_view key;      // "ri_ohms"
  std::string_view metavar;  // "OHMS"
  double Worksheet::*input;
};

// One resistor of a network as the answers name it: the number of its
// results in the record (R1 to R4), its role, and where its text stands on
// the worksheet: right of the resistor (left-aligned in its field) or left.
struct ResistorInfo {
  int number;
  std::string_view role;     // "shunt, source side"
  std::string_view roleTag;  // the role as one word: "shunt-source"
  bool textRight = false;
};

// One physical part of the circuit: the resistor it is built as and its two
// nodes. Unbalanced networks run from "in" to "out" over "gnd"; balanced ones
// from "in+"/"in-" to "out+"/"out-". A part of eachOutput stands once per
// output of the splitter, '#' in its node names the output's number (1..Ways).
struct PartInfo {
  int resistor;
  std::string_view a, b;
  bool eachOutput = false;
};

// A step of a pad's ladder from source to load, its unbalanced equivalent.
// A resistor built of several parts (a balanced pair, one in each line)
// stands as their sum in series, each part taking its share of the power;
// the count comes from the circuit (PartCount).
struct LadderStep {
  bool shunt = false;
  int resistor = 0;
};
constexpr std::size_t MaxLadderSteps = 3;

// Which figures a network's analysis gives, and so which lines the check shows.
enum class FigureFamily { Pad, ResistorDivider, VoltageDivider };

// Ohms of a built network by resistor number - 1 (R1..R4); 0 for one it has not.
using BuiltValues = std::array<double, 4>;

// What a built network achieves, and its spread: the member of its family.
struct Achieved {
  PadFigures pad;
  ResistorDividerFigures resistorDivider;
  VoltageDividerFigures voltageDivider;
};
struct Spread {
  PadSpread pad;
  ResistorDividerSpread resistorDivider;
  VoltageDividerSpread voltageDivider;
};

struct NetworkInfo;
using FormulaFn = void (*)(Worksheet&, CalcContext&);
using AnalyseFn = Achieved (*)(const NetworkInfo&, const BuiltValues&, const Worksheet&);
using PowersFn = PadPowers (*)(const NetworkInfo&, const BuiltValues&, const Worksheet&,
                               double inputWatts);
using WorstCaseFn = Spread (*)(const NetworkInfo&, const BuiltValues&, const Worksheet&,
                               double fraction);

// Whether the attenuators' checks of the loss, the source and the load come
// before the formula (they then set the loss in nepers), or the formula makes
// its own.
enum class Checks { Own, Attenuator };

// Whether the network runs in one line over ground, or in two.
enum class Wiring { Unbalanced, Balanced };

// A network that shares its velmor-calc word with others, picked among them by
// an option: its word and its value ("--first shunt"; "--high", a switch), and
// how the answers' inputs show the choice (first=shunt, terminations=high).
// The one picked without the option comes first. Empty for a word of its own.
struct CalcChoice {
  std::string_view option;
  std::string_view value;  // empty for a switch
  std::string_view key, text;
  bool byDefault = false;
};

// velmor-calc: the word of the request (any letter case), where the usage
// text lists it (0 first), what that text says of the network beside its
// options, and the options.
struct CalcFacts {
  std::string_view name;
  int position;
  std::string_view help;
  List<NetworkOption> options;
  CalcChoice choice = {};
};

// The design: the formula and its checks, and the resistors in the order the
// answers list them.
struct DesignFacts {
  FormulaFn formula;
  Checks checks;
  List<ResistorInfo> resistors;
  bool lossIsResult = false;  // the minimum-loss pad's loss is its result
};

// The circuit, part by part.
// hybrid: the parts end at the through ("thru") and coupled ("cpl") ports of an
// ideal 3 dB quadrature hybrid between "in" and "out", which is no part.
struct CircuitFacts {
  Wiring wiring;
  List<PartInfo> parts;
  bool hybrid = false;
};

// The sides of a pad built of its exact values whose resistance is that of
// their termination: the input's the source's, the output's the load's.
enum class Matched { Both, Input, Output, Neither };

// The analysis of the built network and its worst case. source, load and
// askedLoss are the pads' (nullptr for the dividers); ladder is that of the
// pads that AnalysePad reads.
struct AnalysisFacts {
  FigureFamily family;
  double Worksheet::*source;
  double Worksheet::*load;
  double Worksheet::*askedLoss;
  List<LadderStep> ladder;
  AnalyseFn analyse;
  PowersFn powers;  // nullptr: no --power
  WorstCaseFn worstCase;
  Matched matched = Matched::Both;
  // The loss of the figures: the insertion loss, -20 log10 |S21|, or the
  // power entering over the power reaching the load. The two are the same
  // where the input is matched.
  bool insertionLoss = false;
};

struct NetworkInfo {
  NetworkKind kind;
  std::string_view tag;    // the settings file's; empty for a network without a worksheet
  std::string_view title;  // the worksheet's frame shows it between blanks
  CalcFacts calc;
  DesignFacts design;
  CircuitFacts circuit;
  AnalysisFacts analysis;
};

// The analyses the rows point at.
namespace rows {
Achieved AchievedLadder(const NetworkInfo& row, const BuiltValues& r, const Worksheet& w);
Achieved AchievedRdiv(const NetworkInfo& row, const BuiltValues& r, const Worksheet& w);
Achieved AchievedVdiv(const NetworkInfo& row, const BuiltValues& r, const Worksheet& w);
Achieved AchievedBridgedT(const NetworkInfo& row, const BuiltValues& r, const Worksheet& w);
Achieved AchievedSplitter(const NetworkInfo& row, const BuiltValues& r, const Worksheet& w);
// A ladder's figures with its insertion loss.
Achieved AchievedInsertion(const NetworkInfo& row, const BuiltValues& r, const Worksheet& w);
Achieved AchievedReflection(const NetworkInfo& row, const BuiltValues& r, const Worksheet& w);
PadPowers ReflectionPowers(const NetworkInfo& row, const BuiltValues& r, const Worksheet& w,
                           double inputWatts);
PadPowers LadderPowers(const NetworkInfo& row, const BuiltValues& r, const Worksheet& w,
                       double inputWatts);
// Widens the member of spread of the row's family by what a corner achieves.
void WidenSpread(Spread& spread, const NetworkInfo& row, const Achieved& achieved, bool first);
// Every part at either end of the tolerance, apart from the others.
Spread CornersSpread(const NetworkInfo& row, const BuiltValues& r, const Worksheet& w,
                     double fraction);
// The splitter's, from the symmetry of its output arms.
Spread SplitterSpread(const NetworkInfo& row, const BuiltValues& r, const Worksheet& w,
                      double fraction);
// The reflection pad's, whose loss may have no upper bound.
Spread ReflectionSpread(const NetworkInfo& row, const BuiltValues& r, const Worksheet& w,
                        double fraction);
}  // namespace rows

namespace rows {

using W = Worksheet;

inline constexpr std::array<NetworkOption, 4> PadOptions = {{
    {"--ri", "ri_ohms", "OHMS", &W::Ri},
    {"--ro", "ro_ohms", "OHMS", &W::Ro},
    {"--loss", "loss_db", "DB", &W::LossDb},
    {"--power", "power_w", "WATTS", nullptr},
}};
// The minimum-loss worksheet has inputs of its own for its two resistances.
inline constexpr std::array<NetworkOption, 3> MinOptions = {{
    {"--ri", "ri_ohms", "OHMS", &W::PadRi},
    {"--ro", "ro_ohms", "OHMS", &W::PadRo},
    {"--power", "power_w", "WATTS", nullptr},
}};
inline constexpr std::array<NetworkOption, 2> RdivOptions = {{
    {"--loss", "loss_db", "DB", &W::LossDb},
    {"--rs", "rs_kohm", "KOHM", &W::Rs},
}};
inline constexpr std::array<NetworkOption, 4> VdivOptions = {{
    {"--vplus", "vplus_volts", "V", &W::Vplus},
    {"--vminus", "vminus_volts", "V", &W::Vminus},
    {"--vout", "vout_volts", "V", &W::Vout},
    {"--ibias", "ibias_ma", "MA", &W::Ibias},
}};
inline constexpr std::array<NetworkOption, 2> BridgedTOptions = {{
    {"--z", "z_ohms", "OHMS", &W::Z},
    {"--loss", "loss_db", "DB", &W::LossDb},
}};
inline constexpr std::array<NetworkOption, 2> SplitterOptions = {{
    {"--z", "z_ohms", "OHMS", &W::Z},
    {"--ways", "ways", "N", &W::Ways},
}};

// The pads between Z and Z that velmor-calc has beside the bridged-T pad.
inline constexpr std::array<NetworkOption, 3> ZPadOptions = {{
    {"--z", "z_ohms", "OHMS", &W::Z},
    {"--loss", "loss_db", "DB", &W::LossDb},
    {"--power", "power_w", "WATTS", nullptr},
}};

inline constexpr std::array<ResistorInfo, 3> PiResistors = {{
    {1, "shunt, source side", "shunt-source"},
    {2, "shunt, load side", "shunt-load", true},
    {3, "series", "series"},
}};
inline constexpr std::array<ResistorInfo, 3> TResistors = {{
    {1, "series, source side", "series-source"},
    {2, "series, load side", "series-load"},
    {3, "shunt", "shunt", true},
}};
inline constexpr std::array<ResistorInfo, 2> MinResistors = {{
    {1, "series, source side", "series-source"},
    {3, "shunt, load side", "shunt-load", true},
}};
inline constexpr std::array<ResistorInfo, 3> OResistors = {{
    {1, "shunt, source side", "shunt-source"},
    {2, "shunt, load side", "shunt-load", true},
    {3, "series, each line", "series-each-line"},
}};
inline constexpr std::array<ResistorInfo, 3> HResistors = {{
    {1, "series, source side, each line", "series-source-each-line"},
    {2, "series, load side, each line", "series-load-each-line"},
    {3, "shunt", "shunt", true},
}};
inline constexpr std::array<ResistorInfo, 2> RdivResistors = {{
    {1, "series", "series"},
    {3, "shunt", "shunt", true},
}};
inline constexpr std::array<ResistorInfo, 2> VdivResistors = {{
    {1, "upper (V+ to Vo)", "upper"},
    {3, "lower (Vo to V-)", "lower", true},
}};
inline constexpr std::array<ResistorInfo, 4> BridgedTResistors = {{
    {1, "series, source side", "series-source"},
    {2, "series, load side", "series-load"},
    {3, "bridge, input to output", "bridge"},
    {4, "shunt", "shunt"},
}};
inline constexpr std::array<ResistorInfo, 1> SplitterResistors = {{
    {1, "each arm, the input's and every output's", "each-arm"},
}};

inline constexpr std::array<ResistorInfo, 2> LPadResistors = {{
    {1, "series, source side", "series-source"},
    {2, "shunt, load side", "shunt-load"},
}};
inline constexpr std::array<ResistorInfo, 2> LPadShuntFirstResistors = {{
    {1, "shunt, source side", "shunt-source"},
    {2, "series, load side", "series-load"},
}};
inline constexpr std::array<ResistorInfo, 1> SeriesPadResistors = {{{1, "series", "series"}}};
inline constexpr std::array<ResistorInfo, 1> ShuntPadResistors = {{{1, "shunt", "shunt"}}};
inline constexpr std::array<ResistorInfo, 2> ReflectionResistors = {{
    {1, "termination, through port", "termination-through"},
    {2, "termination, coupled port", "termination-coupled"},
}};

inline constexpr std::array<PartInfo, 3> PiParts = {{
    {1, "in", "gnd"},
    {3, "in", "out"},
    {2, "out", "gnd"},
}};
inline constexpr std::array<PartInfo, 3> TParts = {{
    {1, "in", "mid"},
    {3, "mid", "gnd"},
    {2, "mid", "out"},
}};
inline constexpr std::array<PartInfo, 2> MinParts = {{
    {1, "in", "out"},
    {3, "out", "gnd"},
}};
inline constexpr std::array<PartInfo, 4> OParts = {{
    {1, "in+", "in-"},
    {3, "in+", "out+"},
    {3, "in-", "out-"},
    {2, "out+", "out-"},
}};
inline constexpr std::array<PartInfo, 5> HParts = {{
    {1, "in+", "mid+"},
    {1, "in-", "mid-"},
    {3, "mid+", "mid-"},
    {2, "mid+", "out+"},
    {2, "mid-", "out-"},
}};
// The dividers: Vin (in) over R1 to the output, R3 to ground; V+ (in) over
// R1 to Vo (out), R3 to V- (gnd).
inline constexpr std::array<PartInfo, 2> DividerParts = {{
    {1, "in", "out"},
    {3, "out", "gnd"},
}};
inline constexpr std::array<PartInfo, 4> BridgedTParts = {{
    {1, "in", "mid"},
    {2, "mid", "out"},
    {3, "in", "out"},
    {4, "mid", "gnd"},
}};
inline constexpr std::array<PartInfo, 2> SplitterParts = {{
    {1, "in", "node"},
    {1, "node", "out#", true},
}};

inline constexpr std::array<PartInfo, 2> LPadParts = {{
    {1, "in", "out"},
    {2, "out", "gnd"},
}};
inline constexpr std::array<PartInfo, 2> LPadShuntFirstParts = {{
    {1, "in", "gnd"},
    {2, "in", "out"},
}};
inline constexpr std::array<PartInfo, 1> SeriesPadParts = {{{1, "in", "out"}}};
// Input and output are one node.
inline constexpr std::array<PartInfo, 1> ShuntPadParts = {{{1, "in", "gnd"}}};
inline constexpr std::array<PartInfo, 2> ReflectionParts = {{
    {1, "thru", "gnd"},
    {2, "cpl", "gnd"},
}};

inline constexpr std::array<LadderStep, 3> PiLadder = {{{true, 1}, {false, 3}, {true, 2}}};
inline constexpr std::array<LadderStep, 3> OLadder = {{{true, 1}, {false, 3}, {true, 2}}};
inline constexpr std::array<LadderStep, 3> TLadder = {{{false, 1}, {true, 3}, {false, 2}}};
inline constexpr std::array<LadderStep, 3> HLadder = {{{false, 1}, {true, 3}, {false, 2}}};
inline constexpr std::array<LadderStep, 2> MinLadder = {{{false, 1}, {true, 3}}};
inline constexpr std::array<LadderStep, 2> LPadLadder = {{{false, 1}, {true, 2}}};
inline constexpr std::array<LadderStep, 2> LPadShuntFirstLadder = {{{true, 1}, {false, 2}}};
inline constexpr std::array<LadderStep, 1> SeriesPadLadder = {{{false, 1}}};
inline constexpr std::array<LadderStep, 1> ShuntPadLadder = {{{true, 1}}};

}  // namespace rows

namespace rows {

// A pad analysed as a ladder between the source and the load.
constexpr AnalysisFacts LadderPad(double W::*source, double W::*load, double W::*askedLoss,
                                  List<LadderStep> ladder) {
  return {FigureFamily::Pad, source,       load,         askedLoss, ladder,
          AchievedLadder,    LadderPowers, CornersSpread};
}
// A pad between Z and Z analysed as a ladder, matched on the sides given,
// whose loss is its insertion loss.
constexpr AnalysisFacts UnmatchedPad(List<LadderStep> ladder, Matched matched) {
  return {FigureFamily::Pad, &W::Z,        &W::Z,         &W::LossDb, ladder,
          AchievedInsertion, LadderPowers, CornersSpread, matched,    true};
}
// The reflection pad, from the model of its hybrid; matched on both sides.
constexpr AnalysisFacts HybridPad() {
  return {
      FigureFamily::Pad, &W::Z,         &W::Z, &W::LossDb, {}, AchievedReflection, ReflectionPowers,
      ReflectionSpread,  Matched::Both, true};
}
constexpr AnalysisFacts Divider(FigureFamily family, AnalyseFn analyse) {
  return {family, nullptr, nullptr, nullptr, {}, analyse, nullptr, CornersSpread};
}

}  // namespace rows

// In the order of NetworkKind.
inline constexpr std::array<NetworkInfo, NetworkCount> Networks = {{
    {NetworkKind::Pi,
     "Pi",
     "Pi Attenuator",
     {"pi", 0, "", rows::PadOptions},
     {PiPad, Checks::Attenuator, rows::PiResistors},
     {Wiring::Unbalanced, rows::PiParts},
     rows::LadderPad(&Worksheet::Ri, &Worksheet::Ro, &Worksheet::LossDb, rows::PiLadder)},
    {NetworkKind::T,
     "T",
     "T Attenuator",
     {"t", 1, "", rows::PadOptions},
     {TPad, Checks::Attenuator, rows::TResistors},
     {Wiring::Unbalanced, rows::TParts},
     rows::LadderPad(&Worksheet::Ri, &Worksheet::Ro, &Worksheet::LossDb, rows::TLadder)},
    {NetworkKind::Min,
     "Min",
     "Minimum Loss Pad",
     {"min", 4, "", rows::MinOptions},
     {MinLossPad, Checks::Own, rows::MinResistors, true},
     {Wiring::Unbalanced, rows::MinParts},
     rows::LadderPad(&Worksheet::PadRi, &Worksheet::PadRo, &Worksheet::PadLossDb, rows::MinLadder)},
    {NetworkKind::O,
     "O",
     "O Attenuator",
     {"o", 2, "", rows::PadOptions},
     {OPad, Checks::Attenuator, rows::OResistors},
     {Wiring::Balanced, rows::OParts},
     rows::LadderPad(&Worksheet::Ri, &Worksheet::Ro, &Worksheet::LossDb, rows::OLadder)},
    {NetworkKind::H,
     "H",
     "H Attenuator",
     {"h", 3, "", rows::PadOptions},
     {HPad, Checks::Attenuator, rows::HResistors},
     {Wiring::Balanced, rows::HParts},
     rows::LadderPad(&Worksheet::Ri, &Worksheet::Ro, &Worksheet::LossDb, rows::HLadder)},
    {NetworkKind::Rdiv,
     "Rdiv",
     "Resistor Divider",
     {"rdiv", 5, "", rows::RdivOptions},
     {ResistorDivider, Checks::Own, rows::RdivResistors},
     {Wiring::Unbalanced, rows::DividerParts},
     rows::Divider(FigureFamily::ResistorDivider, rows::AchievedRdiv)},
    {NetworkKind::Vdiv,
     "Vdiv",
     "Voltage Divider",
     {"vdiv", 6, "", rows::VdivOptions},
     {VoltageDivider, Checks::Own, rows::VdivResistors},
     {Wiring::Unbalanced, rows::DividerParts},
     rows::Divider(FigureFamily::VoltageDivider, rows::AchievedVdiv)},
    {NetworkKind::BridgedT,
     "",
     "Bridged-T Pad",
     {"bt", 7, "bridged-T pad, Z to Z", rows::BridgedTOptions},
     {BridgedTPad, Checks::Attenuator, rows::BridgedTResistors},
     {Wiring::Unbalanced, rows::BridgedTParts},
     {FigureFamily::Pad,
      &Worksheet::Z,
      &Worksheet::Z,
      &Worksheet::LossDb,
      {},
      rows::AchievedBridgedT,
      nullptr,
      rows::CornersSpread}},
    {NetworkKind::Splitter,
     "",
     "Star Splitter",
     {"split", 8, "star splitter, 2 to 16 ways", rows::SplitterOptions},
     {StarSplitter, Checks::Own, rows::SplitterResistors},
     {Wiring::Unbalanced, rows::SplitterParts},
     {FigureFamily::Pad,
      &Worksheet::Z,
      &Worksheet::Z,
      nullptr,
      {},
      rows::AchievedSplitter,
      nullptr,
      rows::SplitterSpread}},
    {NetworkKind::LPad,
     "",
     "L-Pad",
     {"lpad",
      9,
      "L-pad, Z to Z, matched on its series arm's side",
      rows::ZPadOptions,
      {"--first", "series", "first", "series", true}},
     {LPadSeriesFirst, Checks::Attenuator, rows::LPadResistors},
     {Wiring::Unbalanced, rows::LPadParts},
     rows::UnmatchedPad(rows::LPadLadder, Matched::Input)},
    {NetworkKind::LPadShuntFirst,
     "",
     "L-Pad, Shunt Arm First",
     {"lpad", 10, "", rows::ZPadOptions, {"--first", "shunt", "first", "shunt"}},
     {LPadShuntFirst, Checks::Attenuator, rows::LPadShuntFirstResistors},
     {Wiring::Unbalanced, rows::LPadShuntFirstParts},
     rows::UnmatchedPad(rows::LPadShuntFirstLadder, Matched::Output)},
    {NetworkKind::SeriesPad,
     "",
     "Series Resistor Pad",
     {"series", 11, "one series resistor", rows::ZPadOptions},
     {SeriesResistorPad, Checks::Attenuator, rows::SeriesPadResistors},
     {Wiring::Unbalanced, rows::SeriesPadParts},
     rows::UnmatchedPad(rows::SeriesPadLadder, Matched::Neither)},
    {NetworkKind::ShuntPad,
     "",
     "Shunt Resistor Pad",
     {"shunt", 12, "one shunt resistor", rows::ZPadOptions},
     {ShuntResistorPad, Checks::Attenuator, rows::ShuntPadResistors},
     {Wiring::Unbalanced, rows::ShuntPadParts},
     rows::UnmatchedPad(rows::ShuntPadLadder, Matched::Neither)},
    {NetworkKind::Reflection,
     "",
     "Reflection Pad",
     {"reflection",
      13,
      "3 dB hybrid, terminations below or above Z",
      rows::ZPadOptions,
      {"--low", "", "terminations", "low", true}},
     {ReflectionPadLow, Checks::Attenuator, rows::ReflectionResistors},
     {Wiring::Unbalanced, rows::ReflectionParts, true},
     rows::HybridPad()},
    {NetworkKind::ReflectionHigh,
     "",
     "Reflection Pad, Terminations Above Z",
     {"reflection", 14, "", rows::ZPadOptions, {"--high", "", "terminations", "high"}},
     {ReflectionPadHigh, Checks::Attenuator, rows::ReflectionResistors},
     {Wiring::Unbalanced, rows::ReflectionParts, true},
     rows::HybridPad()},
}};

// Each row stands at its kind, and velmor-calc lists every network once.
static_assert(
    [] {
      for (std::size_t i = 0; i < Networks.size(); ++i) {
        if (IndexOf(Networks[i].kind) != i) return false;
        if (Networks[i].analysis.ladder.size() > MaxLadderSteps) return false;
        int listed = 0;
        for (const NetworkInfo& row : Networks)
          if (row.calc.position == static_cast<int>(i)) ++listed;
        if (listed != 1) return false;
      }
      return true;
    }(),
    "every row of Networks stands at its kind, has room for its ladder, and every "
    "calc.position is another");

// The row of a kind; nullptr for a value that is no kind.
constexpr const NetworkInfo* FindNetwork(NetworkKind kind) {
  return IndexOf(kind) < Networks.size() ? &Networks[IndexOf(kind)] : nullptr;
}
// The row of a kind of the enum.
constexpr const NetworkInfo& NetworkOf(NetworkKind kind) {
  return Networks[IndexOf(kind)];
}

// Whether the network has a worksheet (and so a tag in the settings file).
constexpr bool HasWorksheet(const NetworkInfo& row) {
  return !row.tag.empty();
}

// The worksheet after kind in the cycle of F2, the first after the last.
NetworkKind NextWorksheet(NetworkKind kind);

// The resistor of number in the row; nullptr for one the network has not.
const ResistorInfo* ResistorOf(const NetworkInfo& row, int number);

// How many physical parts build resistor number, with ways outputs for a
// part that stands at each output.
constexpr int PartCount(const NetworkInfo& row, int number, int ways) {
  int count = 0;
  for (const PartInfo& part : row.circuit.parts)
    if (part.resistor == number) count += part.eachOutput ? ways : 1;
  return count;
}

// Whether resistor number is a balanced pair: two parts, one in each line.
bool IsPair(const NetworkInfo& row, int number);

// Calls visit(built, first) once for every corner of the tolerance: each
// physical part at 1 - fraction or 1 + fraction of r, apart from the others.
// The parts of one resistor sit in series in one branch of the unbalanced
// equivalent, so a corner's value of a resistor is their mean.
template <typename Visit>
void ForEachCorner(const NetworkInfo& row, const BuiltValues& r, int ways, double fraction,
                   Visit visit) {
  std::array<int, 4> counts{};
  int physical = 0;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    counts[i] = PartCount(row, static_cast<int>(i) + 1, ways);
    physical += counts[i];
  }
  for (unsigned corner = 0; corner < (1u << physical); ++corner) {
    BuiltValues built{};
    unsigned bit = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
      double factors = 0;
      for (int n = 0; n < counts[i]; ++n, ++bit)
        factors += (corner >> bit & 1u) != 0 ? 1 + fraction : 1 - fraction;
      built[i] = counts[i] > 0 ? r[i] * factors / counts[i] : r[i];
    }
    visit(built, corner == 0);
  }
}

}  // namespace worksheets
