#pragma once
// velmor-calc --parts and --netlist: each resistor built of one, two or
// three values of the set, the worst case over every corner of every part,
// the power in each part, and a SPICE subcircuit of the network as built.
#include "cli/calc_answer.h"
#include "core/networks/network_table.h"
#include "core/networks/worksheet.h"

namespace cli {

// Rounds one resistor to the request's set (--series, --stock) and, with
// --parts, builds it of the best combination of the set: the same rules and
// ties as rcalc --pairs, and between forms the one of fewer values on a tie.
void BuildResistor(const CalcRequest& request, ResistorAnswer& resistor);

// With --parts, for an answer with results: the power in each part (with
// --power) and, with --spread, the worst case over every corner of every
// part in place of the resistors' own. built holds the resistors' built
// values, w the inputs.
void AddPartsFigures(CalcAnswer& answer, const worksheets::NetworkInfo& row,
                     const worksheets::BuiltValues& built, const worksheets::Worksheet& w);

// With --netlist, for an answer with results: a SPICE subcircuit read from
// the row's circuit, part by part, each part as its resistor is built.
void AddNetlist(CalcAnswer& answer, const worksheets::NetworkInfo& row,
                const worksheets::Worksheet& w);

}  // namespace cli
