#pragma once
// What velmor-calc adds to the worksheets' own answers: the worst case over
// the tolerance (--spread), the best combinations of standard values
// (rcalc --pairs), and the bridged-T pad and the splitter that no worksheet has.
#include <string_view>
#include <utility>
#include <vector>

#include "cli/calc_answer.h"
#include "core/networks/worksheet.h"

namespace cli {

// The answer to a bt or split request.
void AnswerPeerNetwork(const CalcRequest& request, CalcAnswer& answer);

// The spread of the built network of an answer with results; w holds the
// worksheet's inputs. Nothing at Exact.
void AddSpread(CalcAnswer& answer, const worksheets::Worksheet& w);

// rdiv and vdiv --search, for an answer with results; w holds the inputs.
void AddDividerSearch(CalcAnswer& answer, const worksheets::Worksheet& w);

// The best combinations for an rcalc answer that was not refused.
void AddCombinations(CalcAnswer& answer);

// The ranges of an answer's spread under the keys of its achieved figures, for
// both forms of output; empty at Exact.
using WorstList = std::vector<std::pair<std::string_view, worksheets::Range>>;
WorstList WorstRanges(const CalcAnswer& answer);

}  // namespace cli
