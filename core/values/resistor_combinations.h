#pragma once
// The best combinations of two or three standard resistors for a resistance:
// in series, in parallel and in the two mixed forms, beside the single
// nearest value. Pure arithmetic on the series tables.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace values {

// The series a combination can be made of, smallest first.
constexpr std::array<std::string_view, 5> SeriesNames = {"E12", "E24", "E48", "E96", "E192"};

// The values of a series of SeriesNames from 1 ohm up to and including 10
// megohm, ascending; empty for any other name.
const std::vector<double>& SeriesValues(std::string_view series);

enum class CombinationForm {
  Single,          // a
  Series,          // a + b
  Parallel,        // a || b
  Series3,         // a + b + c
  Parallel3,       // a || b || c
  SeriesParallel,  // (a + b) || c
  ParallelSeries,  // a + (b || c)
};
constexpr int CombinationFormCount = 7;

// "single", "series", "parallel", "series3", "parallel3", "series-parallel",
// "parallel-series".
std::string_view FormName(CombinationForm form);
// How many values the form joins.
int FormValueCount(CombinationForm form);

struct Combination {
  CombinationForm form = CombinationForm::Single;
  // Ascending where the form is symmetric in them; for (a + b) || c and
  // a + (b || c) the order of the formula, with a <= b or b <= c.
  std::array<double, 3> values{};
  int count = 0;
  double ohms = 0;      // the combined value
  double errorPct = 0;  // (ohms - asked) / asked, in percent
};

// The combined value of the first FormValueCount(form) values, in the order
// of the formula.
double CombinedOhms(CombinationForm form, const std::array<double, 3>& values);

// True when a is the better answer for asked: the smaller error, on equal
// errors the one below the asked value, then the smaller values in order.
bool BetterCombination(const Combination& a, const Combination& b, double asked);

// The best combination of a form over every combination of values of the
// series (repeats allowed). asked > 0 and the series not empty.
Combination BestOfForm(CombinationForm form, double asked, const std::vector<double>& series);

// BestOfForm of every form, in the order of CombinationForm; empty when asked
// is not above 0 or the series is empty.
std::vector<Combination> BestCombinations(double asked, const std::vector<double>& series);

// The best build of asked from at most parts values (1, 2 or 3): the best of
// every form of that many values or fewer. Within a form the rules of
// BetterCombination; between forms the smaller error, on equal errors the
// one below, then the form of fewer values (the earlier in CombinationForm).
Combination BestBuild(double asked, int parts, const std::vector<double>& series);

// The values the combination takes with each of its values at 1 - fraction
// or 1 + fraction of itself, apart from the others: every corner, each
// distinct value once, ascending.
std::vector<double> CornerValues(const Combination& c, double fraction);

// How the watts in the whole combination divide among its values, in the
// order of its values: in series by resistance, in parallel by conductance.
std::array<double, 3> PartWatts(const Combination& c, double watts);

// A value as rcalc --pairs writes it: its shortest digits with K or M, such
// as 95.3, 1.02K, 17.615, 10M.
std::string ValueText(double ohms);

// A combination's values in the shape of its formula: "95.3", "2.21 + 15.4",
// "17.8 || 1.69K", "(4.87 + 1.69K) || 17.8", "2.74 + (25.5 || 35.7)"; each
// value as name writes it.
using ValueNamer = std::string (*)(double ohms, int series);
std::string CombinationText(const Combination& c);
std::string CombinationText(const Combination& c, ValueNamer name, int series);

}  // namespace values
