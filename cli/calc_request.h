#pragma once
// One request of velmor-calc, read from the words of a command line or of a
// line of standard input.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/networks/network_table.h"
#include "core/networks/tolerances.h"
#include "core/networks/worksheet.h"

namespace cli {

// What a request asks for: the design of a network of the network table, or
// the resistor value calculator (rcalc).
enum class RequestKind { Network, Rcalc };

struct CalcRequest {
  std::string network;  // the word as the output names it: "pi", "min", "rcalc", ...
  RequestKind kind = RequestKind::Network;
  worksheets::NetworkKind networkKind = worksheets::NetworkKind::Pi;
  worksheets::Worksheet inputs;  // start values, overwritten by the options given
  std::optional<double> powerWatts;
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
  std::string toleranceText = std::string(worksheets::DefaultTolerance.text);
  int toleranceClass = worksheets::DefaultTolerance.toleranceClass;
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

// The text of --help: the networks and their options with their start values
// from the network table, the tolerances from the tolerance table. Made once.
const std::string& CalcUsageText();

// The network of a request; nullptr for rcalc and for one that named none.
const worksheets::NetworkInfo* RequestNetwork(const CalcRequest& request);

// The value request gives an option: the input, or the power.
std::optional<double> OptionValue(const CalcRequest& request,
                                  const worksheets::NetworkOption& option);

}  // namespace cli
