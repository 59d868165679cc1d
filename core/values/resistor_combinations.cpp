#include "core/values/resistor_combinations.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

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

// The running best of one form.
class Search {
 public:
  Search(double asked, const std::vector<double>& values) : asked_(asked), v_(values) {}

  // What a candidate must come within to be offered: the best distance so
  // far and the margin of a tie, so that no tie is pruned unseen.
  double BestDistance() const {
    return found_ ? std::fabs(best_.ohms - asked_) + 2 * TieShare * asked_ : Infinity;
  }
  const std::vector<double>& Values() const { return v_; }
  double Asked() const { return asked_; }

  void Offer(CombinationForm form, double a, double b = 0, double c = 0) {
    Combination candidate;
    candidate.form = form;
    candidate.values = {a, b, c};
    candidate.count = FormValueCount(form);
    candidate.ohms = CombinedOhms(form, candidate.values);
    if (found_ && !BetterCombination(candidate, best_, asked_)) return;
    best_ = candidate;
    found_ = true;
  }

  // Offers make(value) for the values of the series on either side of x,
  // counting from index from on; x beyond the last value offers the last.
  // The loops ask for x moving one way for long runs, so the place is found
  // by walking from where the last call left it.
  template <typename Make>
  void OfferNear(double x, std::size_t from, Make make) {
    if (from >= v_.size()) return;
    std::size_t i = std::max(at_, from);
    while (i > from && v_[i - 1] >= x) --i;
    while (i < v_.size() && v_[i] < x) ++i;
    at_ = i;
    if (i < v_.size()) make(v_[i]);
    if (i > from) make(v_[i - 1]);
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
  std::size_t at_ = 0;  // where OfferNear last found its place
};

// The value that joined to `have` in parallel gives `want`; infinity when
// even an open circuit is not enough.
double ParallelPartner(double want, double have) {
  const double g = 1 / want - 1 / have;
  return g > 0 ? 1 / g : Infinity;
}

Combination BestSingle(Search& s) {
  s.OfferNear(s.Asked(), 0, [&](double a) { s.Offer(CombinationForm::Single, a); });
  return s.Result();
}

Combination BestSeries(Search& s) {
  const std::vector<double>& v = s.Values();
  const double t = s.Asked();
  for (std::size_t i = 0; i < v.size(); ++i) {
    const double a = v[i];
    if (2 * a - t > s.BestDistance()) break;  // a <= b, so a + b >= 2a
    s.OfferNear(t - a, i, [&](double b) { s.Offer(CombinationForm::Series, a, b); });
  }
  return s.Result();
}

Combination BestParallel(Search& s) {
  const std::vector<double>& v = s.Values();
  const double t = s.Asked();
  for (std::size_t i = 0; i < v.size(); ++i) {
    const double a = v[i];
    if (a < t - s.BestDistance()) continue;   // a || b < a
    if (a / 2 - t > s.BestDistance()) break;  // a <= b, so a || b >= a / 2
    s.OfferNear(ParallelPartner(t, a), i,
                [&](double b) { s.Offer(CombinationForm::Parallel, a, b); });
  }
  return s.Result();
}

Combination BestSeries3(Search& s) {
  const std::vector<double>& v = s.Values();
  const double t = s.Asked();
  for (std::size_t i = 0; i < v.size(); ++i) {
    const double a = v[i];
    if (3 * a - t > s.BestDistance()) break;
    for (std::size_t j = i; j < v.size(); ++j) {
      const double b = v[j];
      if (a + 2 * b - t > s.BestDistance()) break;
      s.OfferNear(t - a - b, j, [&](double c) { s.Offer(CombinationForm::Series3, a, b, c); });
    }
  }
  return s.Result();
}

Combination BestParallel3(Search& s) {
  const std::vector<double>& v = s.Values();
  const double t = s.Asked();
  for (std::size_t i = 0; i < v.size(); ++i) {
    const double a = v[i];
    if (a < t - s.BestDistance()) continue;   // the whole lies below a
    if (a / 3 - t > s.BestDistance()) break;  // and above a / 3
    for (std::size_t j = i; j < v.size(); ++j) {
      const double b = v[j];
      if (Par(a, b) < t - s.BestDistance()) continue;         // below a || b
      if (1 / (1 / a + 2 / b) - t > s.BestDistance()) break;  // above a || b || b
      s.OfferNear(ParallelPartner(t, Par(a, b)), j,
                  [&](double c) { s.Offer(CombinationForm::Parallel3, a, b, c); });
    }
  }
  return s.Result();
}

Combination BestSeriesParallel(Search& s) {
  const std::vector<double>& v = s.Values();
  const double t = s.Asked();
  for (std::size_t i = 0; i < v.size(); ++i) {
    for (std::size_t j = i; j < v.size(); ++j) {
      const double a = v[i], b = v[j];
      if (a + b < t - s.BestDistance()) continue;  // the whole lies below a + b
      s.OfferNear(ParallelPartner(t, a + b), 0,
                  [&](double c) { s.Offer(CombinationForm::SeriesParallel, a, b, c); });
    }
  }
  return s.Result();
}

Combination BestParallelSeries(Search& s) {
  const std::vector<double>& v = s.Values();
  const double t = s.Asked();
  const double smallest = v.front();
  for (std::size_t i = 0; i < v.size(); ++i) {
    const double b = v[i];
    if (smallest + b / 2 - t > s.BestDistance()) break;  // b <= c, so b || c >= b / 2
    for (std::size_t j = i; j < v.size(); ++j) {
      const double c = v[j];
      const double p = Par(b, c);
      if (smallest + p - t > s.BestDistance()) break;  // b || c grows with c
      s.OfferNear(t - p, 0, [&](double a) { s.Offer(CombinationForm::ParallelSeries, a, b, c); });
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

}  // namespace values
