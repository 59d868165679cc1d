#include "core/networks/unmatched_pads.h"

#include <cmath>

#include "core/networks/formulas.h"

namespace worksheets {

namespace {

// 10^(dB/20) = e^a, a the loss in nepers as the pads take it.
double Nepers(double lossDb) {
  return (lossDb / 20) * std::log(10.0);
}

void SetLPad(Worksheet& w, LPadFirst first) {
  const LPadValues r = DesignLPad(first, w.Z, w.LossDb);
  w.R1 = r[0];
  w.R2 = r[1];
}

}  // namespace

double DesignSeriesPad(double z, double lossDb) {
  return 2 * z * std::expm1(Nepers(lossDb));
}

double DesignShuntPad(double z, double lossDb) {
  return z / (2 * std::expm1(Nepers(lossDb)));
}

LPadValues DesignLPad(LPadFirst first, double z, double lossDb) {
  const double a = Nepers(lossDb);
  // 1 - g and 1 / g - 1 from expm1, which keeps their digits near 0.1 dB.
  const double series = z * -std::expm1(-a);
  const double shunt = z / std::expm1(a);
  return first == LPadFirst::Series ? LPadValues{series, shunt} : LPadValues{shunt, series};
}

void LPadSeriesFirst(Worksheet& w, CalcContext&) {
  SetLPad(w, LPadFirst::Series);
}

void LPadShuntFirst(Worksheet& w, CalcContext&) {
  SetLPad(w, LPadFirst::Shunt);
}

void SeriesResistorPad(Worksheet& w, CalcContext&) {
  w.R1 = DesignSeriesPad(w.Z, w.LossDb);
}

void ShuntResistorPad(Worksheet& w, CalcContext&) {
  w.R1 = DesignShuntPad(w.Z, w.LossDb);
}

}  // namespace worksheets
