#pragma once
// The values a request builds its resistors from when it names them: a
// standard series (--series) or the user's own stock list (--stock).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/calc_answer.h"

namespace cli {

// The value of a text in rcalc's forms, read in full: digits with a point
// and a final k (kilo) or m, M (mega); nullopt for any other text.
std::optional<double> OhmsOfText(std::string text);

// The smallest and largest value a stock list may hold, those of the series.
constexpr double StockLeast = 1, StockMost = 1e7;

// Reads a stock list: one value a line, blank lines and "#" comments (to the
// end of the line) allowed; the values ascending, each once. False with the
// reason in error for a file that cannot be read, holds no value, or has a
// line that is no value within StockLeast to StockMost.
bool ReadStockFile(const std::string& path, std::vector<double>& values, std::string& error);

// The set a network request rounds its resistors to: the stock list, the
// named series, or nullptr for the tolerance's own rounding.
const std::vector<double>* RequestSet(const CalcRequest& request);

// The set's name as the answers give it: "stock" or the series.
std::string_view RequestSetName(const CalcRequest& request);

// The set a search or a build from parts uses: the request's, else the
// tolerance's series, E192 (the finest) at Exact; and its name.
const std::vector<double>& BuildSet(const CalcRequest& request);
std::string BuildSetName(const CalcRequest& request);

// A value of a set as the worksheet writes a standard value: its shortest
// digits with K or M, such as 95.3, 1.02K, 17.615, 10M.
std::string SetValueText(double ohms);

// Rounds a resistor of a request that names a set to the set's nearest value
// (ties to the lower, as rcalc --pairs' single form); a resistor below 1 ohm
// or of 10 Mohm or more stays exact with its "*", as the worksheet keeps it.
void RoundToSet(const CalcRequest& request, ResistorAnswer& resistor);

}  // namespace cli
