#pragma once
// One request of velmor-calc, read from the words of a command line or of a
// line of standard input.
#include <optional>
#include <string>
#include <vector>

#include "worksheets/worksheet.h"

namespace cli {

// NetworkKind of the rcalc request, which runs the resistor value calculator.
constexpr int RcalcKind = -1;

struct CalcRequest {
  std::string network;  // the word as the output names it: "pi", "min", "rcalc", ...
  int kind = worksheets::KindPi;
  worksheets::Worksheet inputs;  // start values, overwritten by the options given
  std::optional<double> powerWatts;
  std::string value;  // of rcalc
  std::string toleranceText = "1%";
  int toleranceClass = 2;
  bool json = false;
  bool help = false;
  bool version = false;
  bool fromStdin = false;  // the word "-"
};

struct ParsedRequest {
  CalcRequest request;
  std::string error;  // empty when the words made a request
};

// Reads words (without the program name). --json and --tolerance start from
// base, so that request lines inherit them from the command line. A word that
// is --help or --version wins over every error.
ParsedRequest ParseRequest(const std::vector<std::string>& words, const CalcRequest& base);

// A real as strtod reads it, taking the whole text; no NaN, no infinity, no
// leading blanks.
std::optional<double> ParseNumber(const std::string& text);

// The tolerance texts of the Tolerance menu, in the order of the usage text.
bool IsToleranceText(const std::string& text);

// One input of a network as the output lists it.
struct InputValue {
  const char* key;  // "ri_ohms", "loss_db", ...
  std::optional<double> value;
};

// The inputs that request's network reads, in the order of its options.
std::vector<InputValue> InputsOf(const CalcRequest& request);

}  // namespace cli
