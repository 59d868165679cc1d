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
  PadSpread spread;
  const int count = ways + 1;
  std::vector<double> arms(static_cast<std::size_t>(count));
  for (unsigned corner = 0; corner < (1u << count); ++corner) {
    for (int i = 0; i < count; ++i)
      arms[static_cast<std::size_t>(i)] =
          arm * ((corner >> i & 1u) != 0 ? 1 + fraction : 1 - fraction);
    const Star s = StarOf(arms, z);
    for (int k = 1; k <= ways; ++k)
      WidenSpread(spread, FiguresAt(arms, s, z, k), corner == 0 && k == 1);
  }
  return spread;
}

}  // namespace worksheets
