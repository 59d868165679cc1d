#include "core/values/resistor_combinations.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "core/base/float_chars.h"
#include "core/base/text.h"
#include "core/values/standard_values.h"

namespace values {

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
// Errors closer than this share of the asked value are equal: the same
// combined value reached along different roundings of the arithmetic.
constexpr double TieShare = 1e-12;

// In the order of SeriesNames.
struct SeriesEntry {
  bool fine;  // FineTable (E192) or CoarseTable (E24)
  int step;
};
constexpr std::array<SeriesEntry, SeriesNames.size()> SeriesTable = {{
    {false, 2},  // E12
    {false, 1},  // E24
    {true, 4},   // E48
    {true, 2},   // E96
    {true, 1},   // E192
}};
// Decades from 1 ohm to 1 megohm; 10 megohm closes the list.
constexpr int Decades = 7;
constexpr double LargestValue = 1e7;

std::vector<double> MakeSeries(const SeriesEntry& entry) {
  std::vector<double> values;
  const int last = entry.fine ? 192 : 24;
  for (int decade = 0; decade < Decades; ++decade) {
    for (int i = 1; i <= last; i += entry.step) {
      const int mantissa = entry.fine ? FineTable[static_cast<std::size_t>(i)]
                                      : CoarseTable[static_cast<std::size_t>(i)];
      // One correctly rounded operation, so 1.02 is the double nearest 1.02.
      values.push_back(decade >= 2 ? mantissa * std::pow(10.0, decade - 2)
                                   : mantissa / std::pow(10.0, 2 - decade));
    }
  }
  values.push_back(LargestValue);
  return values;
}

double Par(double a, double b) {
  return a * b / (a + b);
}

// The value that joined to `have` in parallel gives `want`; infinity when
// even an open circuit is not enough.
double ParallelPartner(double want, double have) {
  const double g = 1 / want - 1 / have;
  return g > 0 ? 1 / g : Infinity;
}

// The loops below bound each value by the best distance so far; this share
// of the asked value widens every bound, so that the rounding of the bound's
// own arithmetic can never drop a candidate that ties.
constexpr double BoundSlack = 1e-9;

// The running best of one form, over values sorted ascending.
//
// Each search fixes the values that weigh most in the combined value, whose
// range the best distance so far keeps within a factor of two or three of
// the asked value, and looks the last one up by bisection: the nearest value
// on either side of what it must be is the best for the others. The seed
// candidate offered first makes the distance finite before any loop starts.
class Search {
 public:
  Search(double asked, const std::vector<double>& values) : asked_(asked), v_(values) {}

  // How far from the asked value a combined value can be and still be
  // offered: the best distance so far, the margin of a tie, and BoundSlack.
  double Reach() const {
    return found_ ? std::fabs(best_.ohms - asked_) + (2 * TieShare + BoundSlack) * asked_
                  : Infinity;
  }
  const std::vector<double>& Values() const { return v_; }
  double Asked() const { return asked_; }
  std::size_t Size() const { return v_.size(); }
  // The first index whose value is at least x, and the first above x.
  std::size_t From(double x) const {
    return static_cast<std::size_t>(std::lower_bound(v_.begin(), v_.end(), x) - v_.begin());
  }
  std::size_t Past(double x) const {
    return static_cast<std::size_t>(std::upper_bound(v_.begin(), v_.end(), x) - v_.begin());
  }

  void Offer(CombinationForm form, double a, double b = 0, double c = 0) {
    const std::array<double, 3> values = {a, b, c};
    const double ohms = CombinedOhms(form, values);
    // Most candidates are farther off than a tie with the best; they go
    // without the full comparison.
    if (found_ && std::fabs(ohms - asked_) > std::fabs(best_.ohms - asked_) + 2 * TieShare * asked_)
      return;
    Combination candidate;
    candidate.form = form;
    candidate.values = values;
    candidate.count = FormValueCount(form);
    candidate.ohms = ohms;
    if (found_ && !BetterCombination(candidate, best_, asked_)) return;
    best_ = candidate;
    found_ = true;
  }

  // Offers make(value) for the values of indices lo..hi-1 on either side of
  // x: the first at or above it and the last below; x beyond them offers the
  // nearest end.
  template <typename Make>
  void OfferNear(double x, std::size_t lo, std::size_t hi, Make make) {
    if (lo >= hi) return;
    const auto first = v_.begin() + static_cast<std::ptrdiff_t>(lo);
    const auto last = v_.begin() + static_cast<std::ptrdiff_t>(hi);
    const std::size_t i = static_cast<std::size_t>(std::lower_bound(first, last, x) - v_.begin());
    if (i < hi) make(v_[i]);
    if (i > lo) make(v_[i - 1]);
  }

  Combination Result() {
    // Within a tie of the asked value it is the asked value: 1.2 + 2.4 comes
    // out an ulp below 3.6, and would state an error of 1e-14 percent.
    if (std::fabs(best_.ohms - asked_) <= TieShare * asked_) best_.ohms = asked_;
    best_.errorPct = (best_.ohms - asked_) / asked_ * 100;
    return best_;
  }

 private:
  double asked_;
  const std::vector<double>& v_;
  Combination best_;
  bool found_ = false;
};

Combination BestSingle(Search& s) {
  s.OfferNear(s.Asked(), 0, s.Size(), [&](double a) { s.Offer(CombinationForm::Single, a); });
  return s.Result();
}

// a + b, a <= b: b carries at least half.
Combination BestSeries(Search& s) {
  const std::vector<double>& v = s.Values();
  const double t = s.Asked();
  s.OfferNear(t / 2, 0, s.Size(), [&](double x) { s.Offer(CombinationForm::Series, x, x); });
  for (std::size_t ib = s.From((t - s.Reach()) / 2);
       ib < v.size() && v[ib] <= t + s.Reach() - v.front(); ++ib) {
    const double b = v[ib];
    s.OfferNear(t - b, 0, ib + 1, [&](double a) { s.Offer(CombinationForm::Series, a, b); });
  }
  return s.Result();
}

// a || b, a <= b: a lies between the whole and twice it.
Combination BestParallel(Search& s) {
  const std::vector<double>& v = s.Values();
  const double t = s.Asked();
  s.OfferNear(2 * t, 0, s.Size(), [&](double x) { s.Offer(CombinationForm::Parallel, x, x); });
  for (std::size_t ia = s.From(t - s.Reach()); ia < v.size() && v[ia] <= 2 * (t + s.Reach());
       ++ia) {
    const double a = v[ia];
    s.OfferNear(ParallelPartner(t, a), ia, v.size(),
                [&](double b) { s.Offer(CombinationForm::Parallel, a, b); });
  }
  return s.Result();
}

// a + b + c, a <= b <= c: c carries a third at least, b half the rest.
Combination BestSeries3(Search& s) {
  const std::vector<double>& v = s.Values();
  const double t = s.Asked();
  s.OfferNear(t / 3, 0, s.Size(), [&](double x) { s.Offer(CombinationForm::Series3, x, x, x); });
  for (std::size_t ic = s.From((t - s.Reach()) / 3);
       ic < v.size() && v[ic] <= t + s.Reach() - 2 * v.front(); ++ic) {
    const double c = v[ic];
    const double rest = t - c;
    for (std::size_t ib = s.From((rest - s.Reach()) / 2);
         ib <= ic && v[ib] <= rest + s.Reach() - v.front(); ++ib) {
      const double b = v[ib];
      s.OfferNear(rest - b, 0, ib + 1,
                  [&](double a) { s.Offer(CombinationForm::Series3, a, b, c); });
    }
  }
  return s.Result();
}

// a || b || c, a <= b <= c: a lies between the whole and three times it, b
// carries at least half of the conductance a leaves.
Combination BestParallel3(Search& s) {
  const std::vector<double>& v = s.Values();
  const double t = s.Asked();
  s.OfferNear(3 * t, 0, s.Size(), [&](double x) { s.Offer(CombinationForm::Parallel3, x, x, x); });
  for (std::size_t ia = s.From(t - s.Reach()); ia < v.size() && v[ia] <= 3 * (t + s.Reach());
       ++ia) {
    const double a = v[ia];
    const double lowest = t > s.Reach() ? 1 / (t - s.Reach()) - 1 / a : Infinity;
    const double highest = 1 / (t + s.Reach()) - 1 / a;
    const double bFrom = std::max(a, lowest > 0 ? 1 / lowest : Infinity);
    const double bUpTo = highest > 0 ? 2 / highest : Infinity;
    for (std::size_t ib = std::max(ia, s.From(bFrom)); ib < v.size() && v[ib] <= bUpTo; ++ib) {
      const double b = v[ib];
      s.OfferNear(ParallelPartner(t, Par(a, b)), ib, v.size(),
                  [&](double c) { s.Offer(CombinationForm::Parallel3, a, b, c); });
    }
  }
  return s.Result();
}

// (a + b) || c, a <= b. Of the two branches the smaller lies between the
// whole and twice it: either c, then b carries half of the branch a + b it
// needs; or the branch, then b lies between half the whole and twice it, and
// of a and c whichever has fewer values in reach is run through.
Combination BestSeriesParallel(Search& s) {
  const std::vector<double>& v = s.Values();
  const double t = s.Asked();
  const auto offer = [&](double a, double b, double c) {
    s.Offer(CombinationForm::SeriesParallel, a, b, c);
  };
  s.OfferNear(t, 0, s.Size(), [&](double x) {
    s.OfferNear(2 * t, 0, s.Size(), [&](double y) { offer(x, x, y); });
  });
  for (std::size_t ic = s.From(t - s.Reach()); ic < v.size() && v[ic] <= 2 * (t + s.Reach());
       ++ic) {
    const double c = v[ic];
    const double branch = ParallelPartner(t, c);
    const double branchFrom = t > s.Reach() ? ParallelPartner(t - s.Reach(), c) : 0;
    const double branchUpTo = ParallelPartner(t + s.Reach(), c);
    for (std::size_t ib = s.From(branchFrom / 2); ib < v.size() && v[ib] <= branchUpTo - v.front();
         ++ib) {
      const double b = v[ib];
      s.OfferNear(branch - b, 0, ib + 1, [&](double a) { offer(a, b, c); });
    }
  }
  for (std::size_t ib = s.From((t - s.Reach()) / 2);
       ib < v.size() && v[ib] <= 2 * (t + s.Reach()) - v.front(); ++ib) {
    const double b = v[ib];
    const double r = s.Reach();
    const std::size_t aFrom = s.From(t - r - b);
    const std::size_t aPast = std::min(ib + 1, s.Past(2 * (t + r) - b));
    if (aFrom >= aPast) continue;
    const double aLeast = v[aFrom], aMost = v[aPast - 1];
    const std::size_t cFrom = s.From(t > r ? ParallelPartner(t - r, b + aMost) : 0);
    const std::size_t cPast = s.Past(ParallelPartner(t + r, b + aLeast));
    if (aPast - aFrom <= cPast - std::min(cFrom, cPast)) {
      for (std::size_t ia = aFrom; ia < aPast; ++ia) {
        const double a = v[ia];
        s.OfferNear(ParallelPartner(t, a + b), 0, v.size(), [&](double c) { offer(a, b, c); });
      }
    } else {
      for (std::size_t ic = cFrom; ic < cPast; ++ic) {
        const double c = v[ic];
        s.OfferNear(ParallelPartner(t, c) - b, 0, ib + 1, [&](double a) { offer(a, b, c); });
      }
    }
  }
  return s.Result();
}

// a + (b || c), b <= c. Either a carries half the whole, then b lies between
// the branch b || c it needs and twice that; or the branch does, then b lies
// between half the whole and twice it, and of a and c whichever has fewer
// values in reach is run through.
Combination BestParallelSeries(Search& s) {
  const std::vector<double>& v = s.Values();
  const double t = s.Asked();
  const auto offer = [&](double a, double b, double c) {
    s.Offer(CombinationForm::ParallelSeries, a, b, c);
  };
  // The c that joined to b gives the branch t - a, the smallest when none can.
  const auto partnerOf = [&](double a, double b) {
    return t - a > 0 ? ParallelPartner(t - a, b) : 0;
  };
  s.OfferNear(t / 2, 0, s.Size(),
              [&](double x) { s.OfferNear(t, 0, s.Size(), [&](double y) { offer(x, y, y); }); });
  for (std::size_t ia = s.From((t - s.Reach()) / 2); ia < v.size() && v[ia] <= t + s.Reach();
       ++ia) {
    const double a = v[ia];
    const double branchFrom = t - s.Reach() - a, branchUpTo = t + s.Reach() - a;
    for (std::size_t ib = s.From(branchFrom); ib < v.size() && v[ib] <= 2 * branchUpTo; ++ib) {
      const double b = v[ib];
      s.OfferNear(partnerOf(a, b), ib, v.size(), [&](double c) { offer(a, b, c); });
    }
  }
  for (std::size_t ib = s.From((t - s.Reach()) / 2); ib < v.size() && v[ib] <= 2 * (t + s.Reach());
       ++ib) {
    const double b = v[ib];
    const double r = s.Reach();
    // b || c lies between b / 2 and b.
    const std::size_t aFrom = s.From(t - r - b);
    const std::size_t aPast = s.Past(t + r - b / 2);
    if (aFrom >= aPast) continue;
    const double aLeast = v[aFrom], aMost = v[aPast - 1];
    const double branchFrom = t - r - aMost, branchUpTo = t + r - aLeast;
    const std::size_t cFrom =
        std::max(ib, s.From(branchFrom > b / 2 ? ParallelPartner(branchFrom, b) : b));
    const std::size_t cPast = s.Past(ParallelPartner(branchUpTo, b));
    if (aPast - aFrom <= cPast - std::min(cFrom, cPast)) {
      for (std::size_t ia = aFrom; ia < aPast; ++ia) {
        const double a = v[ia];
        s.OfferNear(partnerOf(a, b), ib, v.size(), [&](double c) { offer(a, b, c); });
      }
    } else {
      for (std::size_t ic = cFrom; ic < cPast; ++ic) {
        const double c = v[ic];
        s.OfferNear(t - Par(b, c), 0, v.size(), [&](double a) { offer(a, b, c); });
      }
    }
  }
  return s.Result();
}

}  // namespace

const std::vector<double>& SeriesValues(std::string_view series) {
  static const std::array<std::vector<double>, SeriesTable.size()> all = [] {
    std::array<std::vector<double>, SeriesTable.size()> lists;
    for (std::size_t i = 0; i < SeriesTable.size(); ++i) lists[i] = MakeSeries(SeriesTable[i]);
    return lists;
  }();
  static const std::vector<double> none;
  for (std::size_t i = 0; i < SeriesTable.size(); ++i)
    if (SeriesNames[i] == series) return all[i];
  return none;
}

std::string_view FormName(CombinationForm form) {
  constexpr std::array<std::string_view, CombinationFormCount> names = {
      "single", "series", "parallel", "series3", "parallel3", "series-parallel", "parallel-series"};
  return names[static_cast<std::size_t>(form)];
}

int FormValueCount(CombinationForm form) {
  switch (form) {
    case CombinationForm::Single:
      return 1;
    case CombinationForm::Series:
    case CombinationForm::Parallel:
      return 2;
    default:
      return 3;
  }
}

double CombinedOhms(CombinationForm form, const std::array<double, 3>& v) {
  switch (form) {
    case CombinationForm::Single:
      return v[0];
    case CombinationForm::Series:
      return v[0] + v[1];
    case CombinationForm::Parallel:
      return Par(v[0], v[1]);
    case CombinationForm::Series3:
      return v[0] + v[1] + v[2];
    case CombinationForm::Parallel3:
      return 1 / (1 / v[0] + 1 / v[1] + 1 / v[2]);
    case CombinationForm::SeriesParallel:
      return Par(v[0] + v[1], v[2]);
    case CombinationForm::ParallelSeries:
      return v[0] + Par(v[1], v[2]);
  }
  return 0;
}

bool BetterCombination(const Combination& a, const Combination& b, double asked) {
  const double tie = asked * TieShare;
  const double ea = a.ohms - asked, eb = b.ohms - asked;
  if (std::fabs(ea) < std::fabs(eb) - tie) return true;
  if (std::fabs(eb) < std::fabs(ea) - tie) return false;
  if (ea < eb - tie) return true;
  if (eb < ea - tie) return false;
  return std::lexicographical_compare(a.values.begin(), a.values.begin() + a.count,
                                      b.values.begin(), b.values.begin() + b.count);
}

Combination BestOfForm(CombinationForm form, double asked, const std::vector<double>& series) {
  using Finder = Combination (*)(Search&);
  constexpr std::array<Finder, CombinationFormCount> finders = {
      BestSingle,    BestSeries,         BestParallel,      BestSeries3,
      BestParallel3, BestSeriesParallel, BestParallelSeries};
  Search search(asked, series);
  return finders[static_cast<std::size_t>(form)](search);
}

std::vector<Combination> BestCombinations(double asked, const std::vector<double>& series) {
  std::vector<Combination> best;
  if (series.empty() || !(asked > 0)) return best;
  for (int form = 0; form < CombinationFormCount; ++form)
    best.push_back(BestOfForm(static_cast<CombinationForm>(form), asked, series));
  return best;
}

Combination BestBuild(double asked, int parts, const std::vector<double>& series) {
  Combination best;
  bool found = false;
  const double tie = asked * TieShare;
  for (int form = 0; form < CombinationFormCount; ++form) {
    const auto f = static_cast<CombinationForm>(form);
    if (FormValueCount(f) > parts) continue;
    const Combination c = BestOfForm(f, asked, series);
    const double ec = c.ohms - asked, eb = best.ohms - asked;
    const bool better = !found || std::fabs(ec) < std::fabs(eb) - tie ||
                        (!(std::fabs(eb) < std::fabs(ec) - tie) && ec < eb - tie);
    if (better) best = c;
    found = true;
  }
  return best;
}

std::vector<double> CornerValues(const Combination& c, double fraction) {
  std::vector<double> corners;
  for (unsigned corner = 0; corner < (1u << c.count); ++corner) {
    std::array<double, 3> values = c.values;
    for (int k = 0; k < c.count; ++k)
      values[static_cast<std::size_t>(k)] *= (corner >> k & 1u) != 0 ? 1 + fraction : 1 - fraction;
    corners.push_back(CombinedOhms(c.form, values));
  }
  std::sort(corners.begin(), corners.end());
  corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
  return corners;
}

std::array<double, 3> PartWatts(const Combination& c, double watts) {
  const auto& v = c.values;
  const double whole = CombinedOhms(c.form, v);
  switch (c.form) {
    case CombinationForm::Single:
      return {watts, 0, 0};
    case CombinationForm::Series:
    case CombinationForm::Series3:
      return {watts * v[0] / whole, watts * v[1] / whole, c.count == 3 ? watts * v[2] / whole : 0};
    case CombinationForm::Parallel:
    case CombinationForm::Parallel3:
      return {watts * whole / v[0], watts * whole / v[1], c.count == 3 ? watts * whole / v[2] : 0};
    case CombinationForm::SeriesParallel: {
      // The branch a + b and c share the voltage; a and b the branch's current.
      const double branch = watts * whole / (v[0] + v[1]);
      return {branch * v[0] / (v[0] + v[1]), branch * v[1] / (v[0] + v[1]), watts * whole / v[2]};
    }
    case CombinationForm::ParallelSeries: {
      // a and b || c share the current; b and c the branch's voltage.
      const double branch = watts - watts * v[0] / whole;
      const double g = 1 / v[1] + 1 / v[2];
      return {watts * v[0] / whole, branch / v[1] / g, branch / v[2] / g};
    }
  }
  return {};
}

std::string ValueText(double ohms) {
  const char* prefix = ohms >= 1e6 ? "M" : ohms >= 1e3 ? "K" : "";
  // One division, correctly rounded: 1020 / 1000 is the double nearest 1.02.
  const double scaled = ohms >= 1e6 ? ohms / 1e6 : ohms >= 1e3 ? ohms / 1e3 : ohms;
  // The fewest decimals that read back as the same double, without the
  // locale (the web build's library has no std::to_chars for doubles).
  std::string text;
  for (int decimals = 0; decimals <= 17; ++decimals) {
    text = base::RealToText(scaled, 1, decimals);
    double back = 0;
    base::FromChars(text.data(), text.data() + text.size(), back);
    if (back == scaled) break;
  }
  return text + prefix;
}

std::string CombinationText(const Combination& c) {
  return CombinationText(
      c, [](double ohms, int) { return ValueText(ohms); }, 0);
}

std::string CombinationText(const Combination& c, ValueNamer name, int series) {
  const auto v = [&](int i) { return name(c.values[static_cast<std::size_t>(i)], series); };
  switch (c.form) {
    case CombinationForm::Single:
      return v(0);
    case CombinationForm::Series:
      return v(0) + " + " + v(1);
    case CombinationForm::Parallel:
      return v(0) + " || " + v(1);
    case CombinationForm::Series3:
      return v(0) + " + " + v(1) + " + " + v(2);
    case CombinationForm::Parallel3:
      return v(0) + " || " + v(1) + " || " + v(2);
    case CombinationForm::SeriesParallel:
      return "(" + v(0) + " + " + v(1) + ") || " + v(2);
    case CombinationForm::ParallelSeries:
      return v(0) + " + (" + v(1) + " || " + v(2) + ")";
  }
  return {};
}

}  // namespace values
