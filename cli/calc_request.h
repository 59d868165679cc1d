#pragma once
// One request of velmor-calc, read from the words of a command line or of a
// line of standard input.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/networks/worksheet.h"

namespace cli {

// NetworkKind of the rcalc request, which runs the resistor value calculator,
// and of the two networks no worksheet has: the bridged-T pad and the splitter.
constexpr int RcalcKind = -1;
constexpr int BridgedTKind = -2;
constexpr int SplitterKind = -3;

struct CalcRequest {
  std::string network;  // the word as the output names it: "pi", "min", "rcalc", ...
  int kind = worksheets::KindPi;
  worksheets::Worksheet inputs;  // start values, overwritten by the options given
  std::optional<double> powerWatts;
  double zOhms = 50;    // of bt and split
  double ways = 2;      // of split, a whole number
  bool spread = false;  // --spread: the worst case over the tolerance
  std::string value;    // of rcalc
  bool pairs = false;   // --pairs: the best combinations of rcalc
  std::string series;   // --series: the set to build from; empty for the tolerance's
  std::string stock;    // --stock FILE: the path as given, empty for none
  std::shared_ptr<const std::vector<double>> stockValues;  // its values, ascending
  bool search = false;    // --search: the divider search of rdiv and vdiv
  double withinPct = 10;  // --within: how far Rs or the bias current may stray
  int top = 5;            // --top: how many divider pairs to list
  int parts = 0;          // --parts: 1 single, 2 pairs, 3 triples; 0 not given
  bool netlist = false;   // --netlist: a SPICE subcircuit of the network as built
  std::string words;      // the request's words, for the netlist's comment
  std::string toleranceText = "1%";
  int toleranceClass = 2;
  bool json = false;
  bool help = false;
  bool version = false;
  bool fromStdin = false;  // the word "-"
};

// Reads words (without the program name) into request and error (empty when
// the words made a request), whose buffers a batch reuses from line to line.
// --json and --tolerance start from base, so that request lines inherit them
// from the command line. A word that is --help or --version wins over every
// error.
void ParseRequest(const std::vector<std::string_view>& words, const CalcRequest& base,
                  CalcRequest& request, std::string& error);

// One number option of a network: its word, the key the answers give its
// value under, and the Worksheet input it sets (nullptr for --power, which no
// worksheet has). Its range is that of the worksheet's entry field. The
// inputs of the networks no worksheet has are the request's own (own), with
// the range of a worksheet field (rangeOf) or their own (min, max).
struct NumberOption {
  std::string_view name;
  std::string_view key;
  double worksheets::Worksheet::*field;
  double CalcRequest::*own = nullptr;
  double worksheets::Worksheet::*rangeOf = nullptr;
  double min = 0, max = 0;
  bool whole = false;  // whole numbers only
};

// A request word and what it asks for.
struct NetworkEntry {
  std::string_view word;  // empty for a worksheet, whose word is its tag
  int kind;
  const NumberOption* options;
  std::size_t optionCount;
};

// The network of a request; nullptr for one that named none.
const NetworkEntry* NetworkOf(const CalcRequest& request);

// The value request gives an option: the Worksheet input, the request's own,
// or the power.
std::optional<double> OptionValue(const CalcRequest& request, const NumberOption& option);

}  // namespace cli
