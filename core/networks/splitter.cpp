#include "core/networks/splitter.h"

#include <cmath>

#include "core/networks/calculation.h"
#include "core/networks/formulas.h"
#include "core/networks/precise.h"

namespace worksheets {

namespace {

// The star seen from its node, with z at every port: the conductance of each
// arm with its termination, and their sum, carried with their rounding errors.
struct Star {
  std::vector<Precise> g;
  Precise total;
};

Star StarOf(const std::vector<double>& arms, double z) {
  Star s;
  for (const double arm : arms) {
    s.g.push_back(Over(PreciseOf(1), TwoSum(arm, z)));
    s.total = Add(s.total, s.g.back());
  }
  return s;
}

Precise Negated(const Precise& x) {
  return {-x.hi, -x.lo};
}

// From the input to output k the star is a T: the input's arm, the node to
// ground through every other output arm and its load, output k's arm. Its
// return losses are small differences of port resistances near z, which the
// T keeps the digits of.
PadFigures FiguresAt(const std::vector<double>& arms, const Star& s, double z, int output) {
  const auto k = static_cast<std::size_t>(output);
  const Precise others = Add(s.total, Negated(Add(s.g[0], s.g[k])));
  return AnalyseThreeArms(false, PreciseOf(arms[0]), Over(PreciseOf(1), others), PreciseOf(arms[k]),
                          z, z);
}

}  // namespace

double DesignSplitterArm(double z, int ways) {
  return z * (ways - 1) / (ways + 1);
}

void StarSplitter(Worksheet& w, CalcContext& ctx) {
  // No loss to check: it follows from the ways. Z takes the attenuators' range.
  if (w.Z < AttenuatorMinOhms || w.Z > AttenuatorMaxOhms) {
    ctx.CalcError = true;
    ReportStatus(ctx, AttenuatorOhmsMessage(InputOf(&Worksheet::Z).name));
    return;
  }
  w.R1 = DesignSplitterArm(w.Z, static_cast<int>(w.Ways));
}

PadFigures AnalyseSplitter(const std::vector<double>& arms, double z, int output) {
  return FiguresAt(arms, StarOf(arms, z), z, output);
}

PadSpread SplitterWorstCase(double arm, int ways, double z, double fraction) {
  // The output arms are alike, so a corner's figures depend only on the input
  // arm's end of the tolerance and on how many output arms sit at the upper
  // end: every corner is one of these up to the order of the outputs.
  PadSpread spread;
  const double low = arm * (1 - fraction), high = arm * (1 + fraction);
  std::vector<double> arms(static_cast<std::size_t>(ways) + 1);
  bool first = true;
  for (const double input : {low, high}) {
    for (int highCount = 0; highCount <= ways; ++highCount) {
      arms[0] = input;
      for (int k = 1; k <= ways; ++k)
        arms[static_cast<std::size_t>(k)] = k <= highCount ? high : low;
      const Star s = StarOf(arms, z);
      // One output whose arm is high and one whose arm is low, where there is one.
      for (const int k : {1, ways}) {
        WidenSpread(spread, FiguresAt(arms, s, z, k), first);
        first = false;
      }
    }
  }
  return spread;
}

}  // namespace worksheets
