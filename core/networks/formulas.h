#pragma once
// The network formulas. Each reads its inputs from the record, writes its
// resistors, and reports through the context.
#include "core/networks/calculation.h"
#include "core/networks/worksheet.h"

namespace worksheets {

double Cosh(double x);
double Sinh(double x);
double Tanh(double x);
// The least loss of a pad matching ri to ro, in dB.
double MinLossDb(double ri, double ro);

void PiPad(Worksheet& w, CalcContext& ctx);
void OPad(Worksheet& w, CalcContext& ctx);
void TPad(Worksheet& w, CalcContext& ctx);
void HPad(Worksheet& w, CalcContext& ctx);
void MinLossPad(Worksheet& w, CalcContext& ctx);
void ResistorDivider(Worksheet& w, CalcContext& ctx);
void VoltageDivider(Worksheet& w, CalcContext& ctx);
// velmor-calc's own networks, which no worksheet has.
void BridgedTPad(Worksheet& w, CalcContext& ctx);
void StarSplitter(Worksheet& w, CalcContext& ctx);
void LPadSeriesFirst(Worksheet& w, CalcContext& ctx);
void LPadShuntFirst(Worksheet& w, CalcContext& ctx);
void SeriesResistorPad(Worksheet& w, CalcContext& ctx);
void ShuntResistorPad(Worksheet& w, CalcContext& ctx);
void ReflectionPadLow(Worksheet& w, CalcContext& ctx);
void ReflectionPadHigh(Worksheet& w, CalcContext& ctx);

}  // namespace worksheets
