#include "worksheets/splitter.h"

#include <cmath>

namespace worksheets {

namespace {

// The star seen from its node, with z at every port: the conductance of each
// arm with its termination, and their sum.
struct Star {
  std::vector<double> g;
  double total = 0;
};

Star StarOf(const std::vector<double>& arms, double z) {
  Star s;
  for (const double arm : arms) {
    s.g.push_back(1 / (arm + z));
    s.total += s.g.back();
  }
  return s;
}

PadFigures FiguresAt(const std::vector<double>& arms, const Star& s, double z, int output) {
  const auto k = static_cast<std::size_t>(output);
  // Into the input: its arm, then the node with every output arm and load.
  const double beyond = 1 / (s.total - s.g[0]);
  PadFigures f;
  f.RinOhms = arms[0] + beyond;
  f.RoutOhms = arms[k] + 1 / (s.total - s.g[k]);
  // 1 V across the input: the node takes beyond / Rin of it, the load its share.
  const double node = beyond / f.RinOhms;
  const double load = node * z / (arms[k] + z);
  f.LossDb = 10 * std::log10((1 / f.RinOhms) / (load * load / z));
  f.ReturnLossInDb = ReturnLossDb(f.RinOhms, z);
  f.ReturnLossOutDb = ReturnLossDb(f.RoutOhms, z);
  return f;
}

}  // namespace

double DesignSplitterArm(double z, int ways) {
  return z * (ways - 1) / (ways + 1);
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
