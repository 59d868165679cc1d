#include "core/networks/divider_search.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "core/networks/achieved.h"

namespace worksheets {

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
// Figures closer than this share are equal: the same ratio reached by
// values of different decades or roundings (10 / 20 and 12 / 24).
constexpr double TieShare = 1e-12;
// The window's bounds on r1 are widened by this share before the exact
// check of each pair, so that their own rounding drops no pair.
constexpr double BoundSlack = 1e-9;

bool Tied(double a, double b) {
  return std::fabs(a - b) <= TieShare * std::max(std::fabs(a), std::fabs(b));
}

// The kept best pairs, best first, at most top of them.
class Ranking {
 public:
  explicit Ranking(int top) : top_(static_cast<std::size_t>(top)) {}
  // Whether a pair of this figure error could still enter.
  bool Wants(double figureError) const {
    return best_.size() < top_ ||
           std::fabs(figureError) <=
               std::fabs(best_.back().figureError) * (1 + 2 * TieShare) + 1e-300;
  }
  void Offer(const DividerPair& pair) {
    if (!Wants(pair.figureError)) return;
    const auto at = std::upper_bound(
        best_.begin(), best_.end(), pair,
        [](const DividerPair& a, const DividerPair& b) { return BetterPair(a, b); });
    if (static_cast<std::size_t>(at - best_.begin()) >= top_) return;
    best_.insert(at, pair);
    if (best_.size() > top_) best_.pop_back();
  }
  std::vector<DividerPair> Result() { return std::move(best_); }

 private:
  std::size_t top_;
  std::vector<DividerPair> best_;
};

// For every r3 of the set: the r1 of the window (from, upTo, by r3), and
// within it the values nearest on either side of the r1 the ratio asks
// (ideal, by r3), top of them each way, since the error grows away from it.
// pairOf(r1, r3) gives the pair's figures; a pair is kept when its size is
// within withinPct of the asked.
template <typename Ideal, typename From, typename UpTo, typename PairOf>
std::vector<DividerPair> Search(int top, double withinPct, const std::vector<double>& set,
                                Ideal ideal, From from, UpTo upTo, PairOf pairOf) {
  Ranking ranking(top);
  const auto index = [&](double x) {
    return static_cast<std::size_t>(std::lower_bound(set.begin(), set.end(), x) - set.begin());
  };
  // False once the pair's figure error is past what the ranking keeps, since
  // the error only grows further from the ideal.
  const auto offer = [&](double r1, double r3) {
    const DividerPair pair = pairOf(r1, r3);
    if (!ranking.Wants(pair.figureError)) return false;
    if (std::fabs(pair.sizeErrorPct) <= withinPct) ranking.Offer(pair);
    return true;
  };
  for (const double r3 : set) {
    const std::size_t lo = index(from(r3) * (1 - BoundSlack));
    const double most = upTo(r3);
    const std::size_t hi =
        most == Infinity
            ? set.size()
            : static_cast<std::size_t>(
                  std::upper_bound(set.begin(), set.end(), most * (1 + BoundSlack)) - set.begin());
    if (lo >= hi) continue;
    const std::size_t at = std::clamp(index(ideal(r3)), lo, hi);
    for (std::size_t i = at, n = 0; i < hi && n < static_cast<std::size_t>(top); ++i, ++n) {
      if (!offer(set[i], r3)) break;
    }
    for (std::size_t i = at, n = 0; i > lo && n < static_cast<std::size_t>(top); --i, ++n) {
      if (!offer(set[i - 1], r3)) break;
    }
  }
  return ranking.Result();
}

// The r1 that joined to r3 in parallel gives rs; infinity when none can.
double Partner(double rs, double r3) {
  const double g = 1 / rs - 1 / r3;
  return g > 0 ? 1 / g : Infinity;
}

// A pair of the figure and size it reaches, against those asked.
DividerPair MakePair(double r1, double r3, double figure, double size, double askedFigure,
                     double askedSize) {
  DividerPair pair;
  pair.r1 = r1;
  pair.r3 = r3;
  pair.figure = figure;
  pair.size = size;
  pair.figureError = figure - askedFigure;
  pair.sizeErrorPct = (size - askedSize) / askedSize * 100;
  return pair;
}

}  // namespace

bool BetterPair(const DividerPair& a, const DividerPair& b) {
  const double fa = std::fabs(a.figureError), fb = std::fabs(b.figureError);
  if (!Tied(fa, fb)) return fa < fb;
  const double sa = std::fabs(a.sizeErrorPct), sb = std::fabs(b.sizeErrorPct);
  if (!Tied(sa, sb)) return sa < sb;
  if (a.r1 != b.r1) return a.r1 < b.r1;
  return a.r3 < b.r3;
}

std::vector<DividerPair> SearchResistorDivider(const ResistorDividerGoal& goal, double withinPct,
                                               int top, const std::vector<double>& set) {
  const double w = withinPct / 100;
  const double ratio = std::pow(10.0, goal.lossDb / 20);  // (r1 + r3) / r3
  return Search(
      top, withinPct, set, [&](double r3) { return r3 * (ratio - 1); },
      [&](double r3) { return w < 1 ? Partner(goal.rsOhms * (1 - w), r3) : 0; },
      [&](double r3) { return Partner(goal.rsOhms * (1 + w), r3); },
      [&](double r1, double r3) {
        const ResistorDividerFigures f = AnalyseResistorDivider(r1, r3);
        return MakePair(r1, r3, f.LossDb, f.RsOhms, goal.lossDb, goal.rsOhms);
      });
}

std::vector<DividerPair> SearchVoltageDivider(const VoltageDividerGoal& goal, double withinPct,
                                              int top, const std::vector<double>& set) {
  const double w = withinPct / 100;
  const double span = goal.vplus - goal.vminus;
  const double share = (goal.vout - goal.vminus) / span;  // r3 / (r1 + r3)
  const double total = span / (goal.currentMa / 1000);    // r1 + r3 at the asked current
  return Search(
      top, withinPct, set, [&](double r3) { return r3 * (1 - share) / share; },
      [&](double r3) { return total / (1 + w) - r3; },
      [&](double r3) { return w < 1 ? total / (1 - w) - r3 : Infinity; },
      [&](double r1, double r3) {
        const VoltageDividerFigures f = AnalyseVoltageDivider(r1, r3, goal.vplus, goal.vminus);
        return MakePair(r1, r3, f.VoutVolts, f.CurrentMa, goal.vout, goal.currentMa);
      });
}

}  // namespace worksheets
