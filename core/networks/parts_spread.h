#pragma once
// The worst case of a network whose resistors are built of several parts
// each (velmor-calc --parts): every part at either end of the tolerance,
// apart from every other part.
#include <array>
#include <vector>

#include "core/networks/network_table.h"
#include "core/networks/worksheet.h"

namespace worksheets {

// By resistor number - 1 (R1..R4): the values one physical resistor of that
// number takes over the corners of its parts (values::CornerValues); empty
// for a number the network has not.
using CornerLists = std::array<std::vector<double>, 4>;

// Every choice of a value from the list of each physical resistor of the
// row's circuit, apart from the others (a balanced pair's two resistors
// each, their mean the unbalanced branch), analysed as the row analyses it;
// w holds the inputs. The splitter as SplitterPartsWorstCase. Taken together
// with the row's own worst case of the network built of built (each resistor
// with all its parts at one end), which knows what no corner shows: a loss
// without an upper bound somewhere between the corners.
Spread PartsWorstCase(const NetworkInfo& row, const CornerLists& corners, const BuiltValues& built,
                      const Worksheet& w, double fraction);

// The splitter's arms all of R1's build: ways + 1 arms of corners[0] each.
// The output arms are alike, and a path's figures depend on the arms off it
// only through the sum of their conductances (each arm with its load), in
// which Rin, Rout and the loss are monotonic; so the other arms need only
// all at their lowest or all at their highest, while the input's arm and the
// output's take every value: 2 n^2 evaluations for n values of an arm, not
// n^(ways + 1) (2^51 corners for 16 ways of triples).
PadSpread SplitterPartsWorstCase(const CornerLists& corners, int ways, double z);

}  // namespace worksheets
