#pragma once
// The answer to one velmor-calc request: the worksheet's own calculation of
// the network, and what the network built from the shown values achieves.
#include <optional>
#include <string>
#include <vector>

#include "cli/calc_request.h"
#include "values/resistor_values.h"
#include "worksheets/achieved.h"

namespace cli {

// Exit status of an answer, and of velmor-calc.
constexpr int StatusResults = 0;
constexpr int StatusRefused = 1;
constexpr int StatusUsage = 2;

struct ResistorAnswer {
  std::string name;      // "R1", "R2", "R3"
  std::string role;      // "shunt, source side", ...
  std::string roleTag;   // the role as one word for the text output: "shunt-source", ...
  double ohms = 0;       // full precision
  std::string eng;       // FormatEng text
  std::string shown;     // as the worksheet shows it, "*" mark included
  double builtOhms = 0;  // the value the achieved figures use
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
};

// The message the rcalc request is refused with.
constexpr const char* CalculatorRefusal = "Values between 1 ohm and 10 Mohm Only";

// Runs a request that parsed (not help, version or "-").
CalcAnswer AnswerRequest(const CalcRequest& request);

// The answer to words that did not parse.
CalcAnswer UsageAnswer(const std::string& message);

}  // namespace cli
