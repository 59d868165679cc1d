/*
 * Designs two dividers from the inputs in the record, writing R1 and R3 in ohms and a filler R2.
 * Both functions run their checks before any arithmetic, through one helper that shares the
 * context's error flag. A flag already set on entry silences the checks and leaves the resistors
 * untouched.
 */
#include <cmath>

#include "core/networks/formulas.h"

namespace worksheets {

namespace {
constexpr double MilliToUnit = 0.001;
constexpr double MinIbias = 0.001;  // mA
constexpr double MaxIbias = 10000;  // mA
constexpr double MinLoss = 0.1;     // dB
constexpr double MaxLoss = 50;      // dB
constexpr double MinRs = 0.001;     // kilohm
constexpr double MaxRs = 1000;      // kilohm
constexpr double KiloToUnit = 1000;
// Neither divider worksheet shows R2; it still gets a harmless value to format.
constexpr double UnusedR2 = 10;

// Only the first failing check of a divider is reported.
void Check(CalcContext& ctx, bool bad, const char* message) {
  if (ctx.CalcError || !bad) return;
  ctx.CalcError = true;
  ReportStatus(ctx, message);
}
}  // namespace

void VoltageDivider(Worksheet& w, CalcContext& ctx) {
  Check(ctx, !(w.Vplus > w.Vminus), "*** V+ Must Be Greater Than V- ***");
  Check(ctx, !(w.Vout > w.Vminus), "*** Vo Must Be Greater Than V- ***");
  Check(ctx, !(w.Vplus > w.Vout), "*** V+ Must Be Greater Than Vo ***");
  // Comes before the minimum, which a negative current would fail too, so that the sign gets its
  // own message.
  Check(ctx, w.Ibias < 0, "*** The Sign of Ibias Must Be Positive ***");
  Check(ctx, w.Ibias < MinIbias, "*** Ibias Must Be Greater Than .001 mA ***");
  Check(ctx, w.Ibias > MaxIbias, "*** Ibias Must Be 10 Amperes Or Less ***");
  if (ctx.CalcError) return;
  const double amperes = w.Ibias * MilliToUnit;
  const double total = (w.Vplus - w.Vminus) / amperes;
  w.R3 = (w.Vout - w.Vminus) / amperes;
  // With V+ 12, V- 0, Vo 5 and 1 mA, the total is 12000 ohms, R3 5000 and R1 7000.
  w.R1 = total - w.R3;
  w.R2 = UnusedR2;
}

void ResistorDivider(Worksheet& w, CalcContext& ctx) {
  Check(ctx, w.LossDb < MinLoss, "*** Loss Must Be At Least 0.1 dB ***");
  Check(ctx, w.LossDb > MaxLoss, "*** Loss Must Be Less Than 50 dB ***");
  Check(ctx, w.Rs > MaxRs, "*** Rs Must Be Less Than 1 MOhm ***");
  Check(ctx, w.Rs < MinRs, "*** Rs Must Be At Least 1 Ohm ***");
  if (ctx.CalcError) return;
  const double ratio = std::exp(std::log(10.0) * w.LossDb / 20);
  const double rsOhm = w.Rs * KiloToUnit;
  w.R1 = rsOhm * ratio;
  // Makes R1 and R3 in parallel equal Rs: 1 kilohm at 20 dB gives R1 10000 and R3 about 1111 ohms.
  // The minimum loss keeps R1 above Rs, so the divisor stays positive.
  w.R3 = (rsOhm * w.R1) / (w.R1 - rsOhm);
  w.R2 = UnusedR2;
}

}  // namespace worksheets
