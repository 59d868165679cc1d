#pragma once
// The resistive star splitter: one arm from the input and one to each of N
// outputs meet in a node, each arm Z(N - 1) / (N + 1). Its design, what a
// built one achieves and its spread over the tolerance. Pure arithmetic.
#include <vector>

#include "core/networks/achieved.h"
#include "core/networks/inputs.h"
#include "core/networks/worst_case.h"

namespace worksheets {

double DesignSplitterArm(double z, int ways);

// arms[0] from the input, arms[1..N] to the outputs; every port sees z (the
// source at the input, a load on every output). The figures of the path from
// the input to output k (1..N): Rin, Rout at output k, loss to output k.
PadFigures AnalyseSplitter(const std::vector<double>& arms, double z, int output);

// Every arm apart at either end of its tolerance, over every output; the arms
// all built of the one value arm.
PadSpread SplitterWorstCase(double arm, int ways, double z, double fraction);

}  // namespace worksheets
