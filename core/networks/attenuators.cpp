#include <cmath>
#include <string>

#include "core/base/text.h"
#include "core/networks/formulas.h"

namespace worksheets {

double Cosh(double x) {
  return (std::exp(x) + std::exp(-x)) / 2;
}

double Sinh(double x) {
  return (std::exp(x) - std::exp(-x)) / 2;
}

double Tanh(double x) {
  return Sinh(x) / Cosh(x);
}

double MinLossDb(double ri, double ro) {
  const double hi = ri > ro ? ri : ro;
  const double lo = ri > ro ? ro : ri;
  // K - 1 from hi - lo, which is exact where the two are close: formed as
  // hi / lo - 1 it would be all rounding there. With x = sqrt(K - 1),
  // ln(sqrt(K) + sqrt(K - 1)) = asinh(x), which keeps the digits of a small x.
  const double excess = (hi - lo) / lo;
  // Where the ratio overflows (a load of a few 1e-308 ohm) sqrt(K) + sqrt(K - 1)
  // is 2 sqrt(K) to the last digit: taken in logarithms, it stays finite.
  if (std::isinf(excess))
    return (10 * (std::log(hi) - std::log(lo)) + 20 * std::log(2.0)) / std::log(10.0);
  return 20 * std::asinh(std::sqrt(excess)) / std::log(10.0);
}

namespace {

// The same report for all four pads: the loss asked for is not above what
// this pair of resistances allows.
void FailBelowMinimum(const Worksheet& w, CalcContext& ctx) {
  ctx.CalcError = true;
  ReportStatus(ctx, "*** For Ri, Ro Loss = " + base::RealToText(MinLossDb(w.Ri, w.Ro), 3, 2) +
                        " dB min ***");
}

// Pi and O differ only in how the series arm is split.
void ShuntPad(Worksheet& w, CalcContext& ctx, double seriesShare) {
  const double a = ctx.LossNepers;
  w.R3 = seriesShare * std::sqrt(w.Ri * w.Ro) * Sinh(a);
  const double g1 = 1 / (w.Ri * Tanh(a)) - seriesShare / w.R3;
  const double g2 = 1 / (w.Ro * Tanh(a)) - seriesShare / w.R3;
  if (g1 > 0 && g2 > 0) {
    ReportStatus(ctx, "");
    w.R1 = 1 / g1;
    w.R2 = 1 / g2;
  } else {
    FailBelowMinimum(w, ctx);
  }
}

// T and H differ only in how each series arm is split.
void SeriesPad(Worksheet& w, CalcContext& ctx, double armShare) {
  const double a = ctx.LossNepers;
  w.R3 = std::sqrt(w.Ri * w.Ro) / Sinh(a);
  w.R1 = (w.Ri / Tanh(a) - w.R3) * armShare;
  w.R2 = (w.Ro / Tanh(a) - w.R3) * armShare;
  if (w.R1 > 0 && w.R2 > 0) {
    ReportStatus(ctx, "");
  } else {
    FailBelowMinimum(w, ctx);
  }
}

}  // namespace

void PiPad(Worksheet& w, CalcContext& ctx) {
  ShuntPad(w, ctx, 1.0);
}

void OPad(Worksheet& w, CalcContext& ctx) {
  ShuntPad(w, ctx, 0.5);
}

void TPad(Worksheet& w, CalcContext& ctx) {
  SeriesPad(w, ctx, 1.0);
}

void HPad(Worksheet& w, CalcContext& ctx) {
  SeriesPad(w, ctx, 0.5);
}

}  // namespace worksheets
