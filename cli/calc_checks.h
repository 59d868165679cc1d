#pragma once
// What velmor-calc adds to the networks' own answers: the worst case over
// the tolerance (--spread) and the best combinations of standard values
// (rcalc --pairs).
#include <string_view>
#include <utility>
#include <vector>

#include "cli/calc_answer.h"
#include "core/networks/network_table.h"
#include "core/networks/worksheet.h"

namespace cli {

// The tolerance fraction the worst case spreads the resistors by: zero
// without --spread or at Exact, so that only a request that asks reads the
// tolerance text.
double SpreadFraction(const CalcAnswer& answer);

// The spread of the network of row built of built, for an answer with
// results; w holds the inputs. Nothing at Exact or without --spread.
void AddSpread(CalcAnswer& answer, const worksheets::NetworkInfo& row,
               const worksheets::BuiltValues& built, const worksheets::Worksheet& w);

// rdiv and vdiv --search, for an answer with results; w holds the inputs.
void AddDividerSearch(CalcAnswer& answer, const worksheets::Worksheet& w);

// Sets the answer's spread of the row's family.
void SetSpread(CalcAnswer& answer, const worksheets::NetworkInfo& row,
               const worksheets::Spread& spread);

// The best combinations for an rcalc answer that was not refused.
void AddCombinations(CalcAnswer& answer);

// The ranges of an answer's spread under the keys of its achieved figures, for
// both forms of output; empty at Exact.
using WorstList = std::vector<std::pair<std::string_view, worksheets::Range>>;
WorstList WorstRanges(const CalcAnswer& answer);

}  // namespace cli
