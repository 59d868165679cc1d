#include "worksheets/achieved.h"

#include <array>
#include <cmath>
#include <string_view>

#include "worksheets/worksheet.h"

namespace worksheets {

namespace {

// Below this relative mismatch a port counts as matched: the difference is
// then rounding error of the arithmetic, not of the network.
constexpr double MatchedRelative = 1e-9;

// One resistor of a pad as an element of a ladder from input to output.
struct Element {
  bool shunt = false;
  double ohms = 0;
  int resistor = 0;  // 1, 2 or 3
  double share = 1;  // of the element's power that one physical resistor takes
};

struct Ladder {
  std::array<Element, 3> parts{};
  int count = 0;
};

// The balanced pads as their unbalanced equivalents: the two resistors of a
// pair, one in each line, carry the same current and add up in series.
Ladder LadderOf(int kind, double r1, double r2, double r3) {
  switch (kind) {
    case KindPi:
      return {{{{true, r1, 1, 1}, {false, r3, 3, 1}, {true, r2, 2, 1}}}, 3};
    case KindO:
      return {{{{true, r1, 1, 1}, {false, 2 * r3, 3, 0.5}, {true, r2, 2, 1}}}, 3};
    case KindT:
      return {{{{false, r1, 1, 1}, {true, r3, 3, 1}, {false, r2, 2, 1}}}, 3};
    case KindH:
      return {{{{false, 2 * r1, 1, 0.5}, {true, r3, 3, 1}, {false, 2 * r2, 2, 0.5}}}, 3};
    case KindMin:
      return {{{{false, r1, 1, 1}, {true, r3, 3, 1}}}, 2};
    default:
      return {};
  }
}

// a parallel b as the smaller over 1 + smaller / larger: nothing overflows
// or underflows before the result itself would.
double Parallel(double a, double b) {
  const double lo = a < b ? a : b;
  const double hi = a < b ? b : a;
  return lo / (1 + lo / hi);
}

double Join(const Element& e, double beyond) {
  return e.shunt ? Parallel(e.ohms, beyond) : e.ohms + beyond;
}

// Resistance looking into element k and everything after it, towards the load.
std::array<double, 4> ResistanceTowardsLoad(const Ladder& ladder, double ro) {
  std::array<double, 4> beyond{};
  beyond[static_cast<std::size_t>(ladder.count)] = ro;
  for (int k = ladder.count - 1; k >= 0; --k) {
    const auto i = static_cast<std::size_t>(k);
    beyond[i] = Join(ladder.parts[i], beyond[i + 1]);
  }
  return beyond;
}

// How the power entering element k divides: `taken` goes into the element,
// `passed` on towards the load, as x / (x + y) shares of two positive
// resistances, so neither is a difference that could cancel.
struct Split {
  double taken = 0;
  double passed = 1;
  // ln(1 / passed) = ln(1 + y / x), kept apart from passed, which can underflow.
  double logLoss = 0;
};

// ln(1 + y / x) for x, y > 0, also where y / x overflows.
double LogOnePlusRatio(double x, double y) {
  const double ratio = y / x;
  return std::isfinite(ratio) ? std::log1p(ratio) : std::log(y) - std::log(x);
}

Split SplitAt(const Element& e, double next) {
  // A series element and the rest share one current: by resistance. A shunt
  // element and the rest share one voltage: by conductance.
  const double mine = e.shunt ? next : e.ohms;
  const double rest = e.shunt ? e.ohms : next;
  Split split;
  split.taken = mine / (mine + rest);
  split.passed = rest / (mine + rest);
  split.logLoss = LogOnePlusRatio(rest, mine);
  return split;
}

}  // namespace

std::optional<double> ParseShownOhms(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::string_view number = text;
  double scale = 1;
  const char last = number.back();
  if (last == 'k' || last == 'K') {
    scale = 1e3;
    number.remove_suffix(1);
  } else if (last == 'M') {
    scale = 1e6;
    number.remove_suffix(1);
  }
  // Digits and decimals kept as whole numbers, so that one correctly rounded
  // division gives the nearest double to the text ("95.3" is 953 / 10).
  double digits = 0;
  double divisor = 1;
  bool point = false;
  bool anyDigit = false;
  for (const char c : number) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digits = digits * 10 + (c - '0');
      if (point) divisor *= 10;
      anyDigit = true;
    } else {
      return std::nullopt;
    }
  }
  if (!anyDigit) return std::nullopt;
  return digits * scale / divisor;
}

double BuiltOhms(double exactOhms, const std::string& shown, int toleranceClass) {
  if (toleranceClass == 0) return exactOhms;
  const std::optional<double> parsed = ParseShownOhms(shown);
  return parsed ? *parsed : exactOhms;
}

std::optional<double> ReturnLossDb(double z, double r) {
  const double mismatch = std::fabs(z - r);
  if (mismatch <= MatchedRelative * std::fabs(r)) return std::nullopt;
  return 20 * std::log10(std::fabs((z + r) / (z - r)));
}

PadFigures AnalysePad(int kind, double r1, double r2, double r3, double ri, double ro) {
  const Ladder ladder = LadderOf(kind, r1, r2, r3);
  const std::array<double, 4> beyond = ResistanceTowardsLoad(ladder, ro);

  // From the output the source side is seen: the elements nearest the source
  // join it first.
  double towardsSource = ri;
  for (int k = 0; k < ladder.count; ++k)
    towardsSource = Join(ladder.parts[static_cast<std::size_t>(k)], towardsSource);

  PadFigures figures;
  figures.RinOhms = beyond[0];
  figures.RoutOhms = towardsSource;
  // The power reaching the load over the power entering is the product of
  // what each element passes on; its logarithm is a sum of terms >= 0.
  double logLoss = 0;
  for (int k = 0; k < ladder.count; ++k) {
    const auto i = static_cast<std::size_t>(k);
    logLoss += SplitAt(ladder.parts[i], beyond[i + 1]).logLoss;
  }
  figures.LossDb = 10 * logLoss / std::log(10.0);
  figures.ReturnLossInDb = ReturnLossDb(figures.RinOhms, ri);
  figures.ReturnLossOutDb = ReturnLossDb(figures.RoutOhms, ro);
  return figures;
}

PadPowers PadPowersAt(int kind, double r1, double r2, double r3, double ro, double inputWatts) {
  const Ladder ladder = LadderOf(kind, r1, r2, r3);
  const std::array<double, 4> beyond = ResistanceTowardsLoad(ladder, ro);
  PadPowers powers;
  powers.InputWatts = inputWatts;
  // Shares of the input power, each at most 1: no power figure overflows
  // where the input power does not.
  double entering = inputWatts;
  for (int k = 0; k < ladder.count; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const Element& e = ladder.parts[i];
    const Split split = SplitAt(e, beyond[i + 1]);
    double& slot = e.resistor == 1   ? powers.R1Watts
                   : e.resistor == 2 ? powers.R2Watts
                                     : powers.R3Watts;
    slot = entering * split.taken * e.share;
    entering *= split.passed;
  }
  powers.LoadWatts = entering;
  return powers;
}

ResistorDividerFigures AnalyseResistorDivider(double r1, double r3) {
  ResistorDividerFigures figures;
  figures.LossDb = 20 * LogOnePlusRatio(r3, r1) / std::log(10.0);
  figures.RsOhms = Parallel(r1, r3);
  return figures;
}

VoltageDividerFigures AnalyseVoltageDivider(double r1, double r3, double vplus, double vminus) {
  VoltageDividerFigures figures;
  const double volts = vplus - vminus;
  const double total = r1 + r3;
  const double amperes = volts / total;
  // From the nearer supply, so that the smaller share is the one rounded.
  figures.VoutVolts = r3 <= r1 ? vminus + volts * (r3 / total) : vplus - volts * (r1 / total);
  figures.CurrentMa = amperes * 1000;
  // I (I R): the current squared can underflow where the power does not.
  figures.R1Watts = amperes * (amperes * r1);
  figures.R3Watts = amperes * (amperes * r3);
  return figures;
}

}  // namespace worksheets
