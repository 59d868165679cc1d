#pragma once
// The answer to one velmor-calc request: the worksheet's own calculation of
// the network, and what the network built from the shown values achieves.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/calc_request.h"
#include "core/networks/achieved.h"
#include "core/networks/calculation.h"
#include "core/networks/divider_search.h"
#include "core/networks/worst_case.h"
#include "core/values/resistor_combinations.h"
#include "core/values/resistor_values.h"

namespace cli {

// Exit status of an answer, and of velmor-calc.
constexpr int StatusResults = 0;
constexpr int StatusRefused = 1;
constexpr int StatusUsage = 2;
// Of velmor-calc only: its input could not be read or an answer not written.
constexpr int StatusInputOutput = 3;

struct ResistorAnswer {
  int number = 0;            // 1 to 4, as in the record: R4 is the bridged-T pad's shunt
  std::string_view name;     // "R1", "R2", "R3", "R4"
  std::string_view role;     // "shunt, source side", ...
  std::string_view roleTag;  // the role as one word for the text output: "shunt-source", ...
  double ohms = 0;           // full precision
  std::string eng;           // FormatEng text
  std::string shown;         // as the worksheet shows it, "*" mark included
  double builtOhms = 0;      // the value the achieved figures use
  // --parts: the combination each physical resistor of this number is built of.
  std::optional<values::Combination> build;
  std::array<double, 3> partWatts{};  // with --power: in each part of one physical resistor
};

struct CalcAnswer {
  CalcRequest request;
  int status = StatusResults;
  std::string error;  // the worksheet's message when refused, the usage error otherwise
  std::vector<ResistorAnswer> resistors;
  std::optional<worksheets::PadFigures> pad;
  std::optional<worksheets::PadPowers> padPowers;  // pads, with --power
  std::optional<worksheets::ResistorDividerFigures> resistorDivider;
  std::optional<worksheets::VoltageDividerFigures> voltageDivider;
  double padLossDb = 0;  // minimum-loss pad
  std::string padLossText;
  values::CalculatorResult calculator;  // rcalc
  // --spread: the worst case over the tolerance; none at Exact.
  std::optional<worksheets::PadSpread> padSpread;  // pads, bt and split
  std::optional<worksheets::ResistorDividerSpread> resistorDividerSpread;
  std::optional<worksheets::VoltageDividerSpread> voltageDividerSpread;
  // rcalc --pairs: the best of every form for the value in ohms.
  std::string combinationSeries;
  double askedOhms = 0;
  std::vector<values::Combination> combinations;
  // rdiv and vdiv --search: the set searched and the best pairs, each with
  // its worst case over the tolerance (none at Exact).
  std::string searchSet;
  struct SearchRow {
    worksheets::DividerPair pair;
    std::optional<worksheets::Range> figureSpread, sizeSpread;
  };
  std::vector<SearchRow> searchRows;
  std::string netlist;  // --netlist: the SPICE subcircuit
  // The worksheet's calculation context, kept so that a batch reuses its buffers.
  worksheets::CalcContext context;
};

// The refusal of a request whose figures the arithmetic cannot hold.
constexpr const char* OutOfRangeRefusal =
    "the figures of this network are beyond the range of the arithmetic";

// A reflection pad whose terminations are shown as Z itself.
constexpr const char* PassesNothingRefusal =
    "R1 and R2 are shown as Z itself: the built pad passes no power at all";

// After the resistor's name, for a resistor that comes out at 0 ohm or less.
constexpr const char* NoResistorRefusal =
    " comes out at 0 ohm or less: the inputs lie within the rounding of the arithmetic";

// Runs a request that parsed (not help, version or "-") into answer, whose
// buffers a batch reuses from line to line; request may be answer.request
// itself.
void AnswerRequest(const CalcRequest& request, CalcAnswer& answer);

// The answer to words that did not parse.
CalcAnswer UsageAnswer(const std::string& message);

}  // namespace cli
