#include <cmath>

#include "core/base/text.h"
#include "core/networks/formulas.h"

namespace worksheets {

namespace {
void Fail(Worksheet& w, CalcContext& ctx, const char* message) {
  ctx.CalcError = true;
  w.PadLossText.clear();
  ReportStatus(ctx, message);
}
}  // namespace

void MinLossPad(Worksheet& w, CalcContext& ctx) {
  bool failed = false;
  if (w.PadRi <= 0 || w.PadRo <= 0) {
    Fail(w, ctx,
         w.PadRi > 0 ? "*** Ro must be greater than 0 ***" : "*** Ri must be greater than 0 ***");
    failed = true;
  }
  // Made even after a failed first check, so both messages are heard.
  if (w.PadRi > 1000 || w.PadRo > 1000) {
    Fail(w, ctx,
         w.PadRi > 1000 ? "*** maximum allowed value of R1 is 1000 ***"
                        : "*** maximum allowed value of R2 is 1000 ***");
    failed = true;
  }
  if (failed) return;
  // Only now is the ratio safe to form: both inputs are positive.
  if (w.PadRo / w.PadRi >= 1) {
    Fail(w, ctx, "*** Ri must be greater than Ro ***");
    return;
  }
  ReportStatus(ctx, "");
  const double root = std::sqrt(1 - w.PadRo / w.PadRi);
  w.R1 = root * w.PadRi;
  w.R3 = w.PadRo / root;
  w.PadLossDb = MinLossDb(w.PadRi, w.PadRo);
  w.PadLossText = base::Cut(base::RealToText(w.PadLossDb, 1, 2), ResultTextMax);
}

}  // namespace worksheets
