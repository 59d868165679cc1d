#include "core/networks/achieved.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string_view>

#include "core/base/text.h"
#include "core/networks/network_table.h"
#include "core/networks/precise.h"

namespace worksheets {

namespace {

// Below this relative mismatch a port counts as matched: the difference is
// then rounding error of the arithmetic, not of the network.
constexpr double MatchedRelative = 1e-9;

// One resistor of a pad as an element of a ladder from input to output,
// carried with its rounding error where it is itself a result (the bridged-T
// pad's equivalent Pi).
struct Element {
  bool shunt = false;
  Precise ohms;
  int resistor = 0;  // 1, 2 or 3
  double share = 1;  // of the element's power that one physical resistor takes
};

struct Ladder {
  std::array<Element, MaxLadderSteps> parts{};
  int count = 0;
};

Element Shunt(double ohms, int resistor, double share = 1) {
  return {true, PreciseOf(ohms), resistor, share};
}

Element Series(double ohms, int resistor, double share = 1) {
  return {false, PreciseOf(ohms), resistor, share};
}

// A pad's ladder from its row, with the resistors' values: a balanced pair,
// one resistor in each line, is one element of twice the value, each
// resistor taking half its power.
Ladder LadderOf(NetworkKind kind, double r1, double r2, double r3) {
  const std::array<double, 3> ohms{r1, r2, r3};
  const NetworkInfo& row = NetworkOf(kind);
  Ladder ladder;
  for (const LadderStep& step : row.analysis.ladder) {
    const double parts = PartCount(row, step.resistor, 1);
    const double value = parts * ohms[static_cast<std::size_t>(step.resistor - 1)];
    ladder.parts[static_cast<std::size_t>(ladder.count++)] =
        step.shunt ? Shunt(value, step.resistor, 1 / parts)
                   : Series(value, step.resistor, 1 / parts);
  }
  return ladder;
}

// a parallel b as the smaller over 1 + smaller / larger: nothing overflows
// or underflows before the result itself would.
double Parallel(double a, double b) {
  const double lo = a < b ? a : b;
  const double hi = a < b ? b : a;
  return lo / (1 + lo / hi);
}

Precise Join(const Element& e, const Precise& beyond) {
  return e.shunt ? Parallel(e.ohms, beyond) : Add(e.ohms, beyond);
}

// Resistance looking into element k and everything after it, towards the load.
std::array<Precise, MaxLadderSteps + 1> ResistanceTowardsLoad(const Ladder& ladder, double ro) {
  std::array<Precise, MaxLadderSteps + 1> beyond{};
  beyond[static_cast<std::size_t>(ladder.count)] = PreciseOf(ro);
  for (int k = ladder.count - 1; k >= 0; --k) {
    const auto i = static_cast<std::size_t>(k);
    beyond[i] = Join(ladder.parts[i], beyond[i + 1]);
  }
  return beyond;
}

// How the power entering element k divides: mine / (mine + rest) of it goes
// into the element, rest / (mine + rest) on towards the load, shares of two
// positive resistances, so neither is a difference that could cancel. A
// series element and the rest share one current: by resistance. A shunt
// element and the rest share one voltage: by conductance.
struct Split {
  double mine = 0, rest = 0;
};

Split SplitAt(const Element& e, const Precise& next) {
  return e.shunt ? Split{next.hi, e.ohms.hi} : Split{e.ohms.hi, next.hi};
}

// ln(1 + y / x) for x, y > 0, also where y / x overflows.
double LogOnePlusRatio(double x, double y) {
  const double ratio = y / x;
  return std::isfinite(ratio) ? std::log1p(ratio) : std::log(y) - std::log(x);
}

// x * 2^e as std::ldexp gives it, without the library call. Where 2^e is a
// normal double the product is x * 2^e rounded once, as ldexp rounds it,
// subnormal and overflowing results included.
double ScaledByTwoTo(double x, int e) {
  if (e < -1022 || e > 1023) return std::ldexp(x, e);
  const std::uint64_t bits = static_cast<std::uint64_t>(e + 1023) << 52;
  double power = 0;
  std::memcpy(&power, &bits, sizeof power);
  return x * power;
}

std::uint64_t BitsOf(double x) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

// The exponent field: 0 for zero and subnormals, 0x7ff for inf and NaN.
int BiasedExponent(std::uint64_t bits) {
  return static_cast<int>((bits >> 52) & 0x7ff);
}

bool Normal(int biased) {
  return biased != 0 && biased != 0x7ff;
}

// As std::ilogb, read off the bits where x is normal.
int BinaryExponent(double x) {
  const int biased = BiasedExponent(BitsOf(x));
  return Normal(biased) ? biased - 1023 : std::ilogb(x);
}

// Every figure of a network is unchanged when all its resistances are
// multiplied by one power of two (the resistances by it, the rest not at
// all), and that product is exact. Centred on 1 by it, a load of 1e-320 ohm
// beside 1000 ohm meets no subnormal number, where a double has lost digits,
// on the way to the figures.
struct Span {
  double lo = std::numeric_limits<double>::max(), hi = 0;

  void Take(double ohms) {
    if (!(ohms > 0) || std::isinf(ohms)) return;
    lo = std::min(lo, ohms);
    hi = std::max(hi, ohms);
  }
  int CentringExponent() const {
    return hi == 0 ? 0 : -(BinaryExponent(lo) + BinaryExponent(hi)) / 2;
  }
};

// The ladder centred on 1, and the exponent it took.
int Centre(Ladder& ladder, std::initializer_list<double> more) {
  Span span;
  for (int k = 0; k < ladder.count; ++k)
    span.Take(ladder.parts[static_cast<std::size_t>(k)].ohms.hi);
  for (const double ohms : more) span.Take(ohms);
  const int exponent = span.CentringExponent();
  for (Element& e : ladder.parts)
    e.ohms = {ScaledByTwoTo(e.ohms.hi, exponent), ScaledByTwoTo(e.ohms.lo, exponent)};
  return exponent;
}

// A positive number as m * 2^e, with m from frexp: a product of power shares
// that underflows on the way (a load of 1e-323 ohm passes on 1e-325 of the
// power) keeps its digits until the one rounding at the end.
struct Wide {
  double m = 0;
  int e = 0;
};

// As std::frexp, read off the bits where x is normal (the library call for
// the rest): the mantissa with the exponent of [0.5, 1), and the exponent.
Wide WideOf(double x) {
  std::uint64_t bits = BitsOf(x);
  const int biased = BiasedExponent(bits);
  Wide w;
  if (!Normal(biased)) {
    w.m = std::frexp(x, &w.e);
    return w;
  }
  bits = (bits & ~(std::uint64_t{0x7ff} << 52)) | (std::uint64_t{1022} << 52);
  std::memcpy(&w.m, &bits, sizeof w.m);
  w.e = biased - 1022;
  return w;
}

Wide Times(const Wide& a, const Wide& b) {
  Wide w = WideOf(a.m * b.m);
  w.e += a.e + b.e;
  return w;
}

Wide Over(const Wide& a, const Wide& b) {
  Wide w = WideOf(a.m / b.m);
  w.e += a.e - b.e;
  return w;
}

double ValueOf(const Wide& w) {
  return ScaledByTwoTo(w.m, w.e);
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
    } else if (base::IsDigit(c)) {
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

std::optional<double> ReturnLossDb(const Precise& z, double r) {
  // z carries its rounding error, so that z - r, all that is left of a port
  // near its match, keeps its digits.
  const double mismatch = Add(z, PreciseOf(-r)).hi;
  if (std::fabs(mismatch) <= MatchedRelative * std::fabs(r)) return std::nullopt;
  return 20 * std::log10(std::fabs((z.hi + r) / mismatch));
}

std::optional<double> ReturnLossDb(double z, double r) {
  return ReturnLossDb(PreciseOf(z), r);
}

namespace {

PadFigures AnalyseLadder(Ladder ladder, double ri, double ro) {
  const int scale = Centre(ladder, {ri, ro});
  ri = ScaledByTwoTo(ri, scale);
  ro = ScaledByTwoTo(ro, scale);
  const std::array<Precise, MaxLadderSteps + 1> beyond = ResistanceTowardsLoad(ladder, ro);

  // From the output the source side is seen: the elements nearest the source
  // join it first.
  Precise towardsSource = PreciseOf(ri);
  for (int k = 0; k < ladder.count; ++k)
    towardsSource = Join(ladder.parts[static_cast<std::size_t>(k)], towardsSource);

  PadFigures figures;
  figures.RinOhms = ScaledByTwoTo(beyond[0].hi, -scale);
  figures.RoutOhms = ScaledByTwoTo(towardsSource.hi, -scale);
  // The power reaching the load over the power entering is the product of
  // what each element passes on; its logarithm is a sum of terms >= 0, each
  // ln(1 + mine / rest), kept apart from the share, which can underflow.
  double logLoss = 0;
  for (int k = 0; k < ladder.count; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const Split split = SplitAt(ladder.parts[i], beyond[i + 1]);
    logLoss += LogOnePlusRatio(split.rest, split.mine);
  }
  figures.LossDb = 10 * logLoss / std::log(10.0);
  figures.ReturnLossInDb = ReturnLossDb(beyond[0], ri);
  figures.ReturnLossOutDb = ReturnLossDb(towardsSource, ro);
  return figures;
}

}  // namespace

PadFigures AnalysePad(NetworkKind kind, double r1, double r2, double r3, double ri, double ro) {
  return AnalyseLadder(LadderOf(kind, r1, r2, r3), ri, ro);
}

PadFigures AnalyseThreeArms(bool pi, const Precise& first, const Precise& middle,
                            const Precise& last, double ri, double ro) {
  Ladder ladder{{{{pi, first, 1, 1}, {!pi, middle, 3, 1}, {pi, last, 2, 1}}}, 3};
  return AnalyseLadder(ladder, ri, ro);
}

PadPowers PadPowersAt(NetworkKind kind, double r1, double r2, double r3, double ro,
                      double inputWatts) {
  Ladder ladder = LadderOf(kind, r1, r2, r3);
  const int scale = Centre(ladder, {ro});
  const std::array<Precise, MaxLadderSteps + 1> beyond =
      ResistanceTowardsLoad(ladder, ScaledByTwoTo(ro, scale));
  PadPowers powers;
  powers.InputWatts = inputWatts;
  // Shares of the input power, each at most 1: no power figure overflows
  // where the input power does not, and none underflows where it does not.
  Wide entering = WideOf(inputWatts);
  for (int k = 0; k < ladder.count; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const Element& e = ladder.parts[i];
    const Split split = SplitAt(e, beyond[i + 1]);
    const Wide mine = WideOf(split.mine), rest = WideOf(split.rest);
    const Wide both = WideOf(split.mine + split.rest);
    double& slot = e.resistor == 1   ? powers.R1Watts
                   : e.resistor == 2 ? powers.R2Watts
                                     : powers.R3Watts;
    slot = ValueOf(Times(Times(entering, Over(mine, both)), WideOf(e.share)));
    entering = Times(entering, Over(rest, both));
  }
  powers.LoadWatts = ValueOf(entering);
  return powers;
}

double InsertionLossDb(const PadFigures& f) {
  if (!f.ReturnLossInDb) return f.LossDb;  // |G| below 5e-10: less than 1e-18 dB
  // 1 - |G|^2 = 1 - 10^(-RL / 10), without the cancellation near a return
  // loss of 0 dB, where nearly all the power is sent back.
  const double delivered = -std::expm1(-*f.ReturnLossInDb * std::log(10.0) / 10);
  return f.LossDb - 10 * std::log10(delivered);
}

ResistorDividerFigures AnalyseResistorDivider(double r1, double r3) {
  ResistorDividerFigures figures;
  figures.LossDb = 20 * LogOnePlusRatio(r3, r1) / std::log(10.0);
  figures.RsOhms = Parallel(r1, r3);
  return figures;
}

VoltageDividerFigures AnalyseVoltageDivider(double r1, double r3, double vplus, double vminus) {
  VoltageDividerFigures figures;
  // Vo = (V+ r3 + V- r1) / (r1 + r3): an output near 0 V between two large
  // supplies is a small difference of the two products, which keep their
  // rounding errors. The resistances centred on 1 keep the products out of
  // the subnormal numbers as far as the output allows.
  Span span;
  span.Take(r1);
  span.Take(r3);
  const int scale = span.CentringExponent();
  const double a = ScaledByTwoTo(r1, scale), b = ScaledByTwoTo(r3, scale);
  const Precise sum = Add(TwoProduct(vplus, b), TwoProduct(vminus, a));
  figures.VoutVolts = Over(sum, TwoSum(a, b)).hi;
  const double volts = vplus - vminus;
  const double amperes = volts / (r1 + r3);
  figures.CurrentMa = amperes * 1000;
  // I^2 R: the current squared can underflow where the power does not.
  const Wide squared = Times(WideOf(amperes), WideOf(amperes));
  figures.R1Watts = ValueOf(Times(squared, WideOf(r1)));
  figures.R3Watts = ValueOf(Times(squared, WideOf(r3)));
  return figures;
}

}  // namespace worksheets
