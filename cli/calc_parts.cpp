#include "cli/calc_parts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "cli/value_sets.h"
#include "core/networks/netlist.h"
#include "core/networks/parts_spread.h"
#include "core/networks/worst_case.h"
#include "core/values/resistor_combinations.h"

namespace cli {

namespace {

using worksheets::CornerLists;

// One physical resistor of a circuit: its number and its two nodes. A part
// of eachOutput stands once per output of the splitter, '#' in its node
// names the output's number.
struct CircuitPart {
  int resistor;
  std::string_view a, b;
  bool eachOutput = false;
};
struct Circuit {
  bool balanced = false;
  std::vector<CircuitPart> parts;
};

// The circuit of a request's network, part by part.
Circuit CircuitOf(int kind) {
  switch (kind) {
    case worksheets::KindPi:
      return {false, {{1, "in", "gnd"}, {3, "in", "out"}, {2, "out", "gnd"}}};
    case worksheets::KindT:
      return {false, {{1, "in", "mid"}, {3, "mid", "gnd"}, {2, "mid", "out"}}};
    case worksheets::KindMin:
    case worksheets::KindRdiv:
    case worksheets::KindVdiv:
      return {false, {{1, "in", "out"}, {3, "out", "gnd"}}};
    case worksheets::KindO:
      return {true,
              {{1, "in+", "in-"}, {3, "in+", "out+"}, {3, "in-", "out-"}, {2, "out+", "out-"}}};
    case worksheets::KindH:
      return {true,
              {{1, "in+", "mid+"},
               {1, "in-", "mid-"},
               {3, "mid+", "mid-"},
               {2, "mid+", "out+"},
               {2, "mid-", "out-"}}};
    case BridgedTKind:
      return {false, {{1, "in", "mid"}, {2, "mid", "out"}, {3, "in", "out"}, {4, "mid", "gnd"}}};
    case SplitterKind:
      return {false, {{1, "in", "node"}, {1, "node", "out#", true}}};
    default:
      return {};
  }
}

values::Combination SingleOf(double ohms, double exact) {
  values::Combination c;
  c.form = values::CombinationForm::Single;
  c.values = {ohms, 0, 0};
  c.count = 1;
  c.ohms = ohms;
  c.errorPct = (ohms - exact) / exact * 100;
  return c;
}

// The combination a resistor is built of: its own, or its one shown value.
values::Combination BuildOf(const ResistorAnswer& r) {
  return r.build ? *r.build : SingleOf(r.builtOhms, r.ohms);
}

double WattsOf(const worksheets::PadPowers& p, int number) {
  return number == 1 ? p.R1Watts : number == 2 ? p.R2Watts : p.R3Watts;
}

std::string Replaced(std::string_view node, int output) {
  std::string text(node);
  const std::size_t hash = text.find('#');
  if (hash != std::string::npos) text.replace(hash, 1, std::to_string(output));
  return text;
}

}  // namespace

void BuildResistor(const CalcRequest& request, ResistorAnswer& r) {
  RoundToSet(request, r);
  if (request.parts == 0 || !(r.ohms > 0) || !std::isfinite(r.ohms)) return;
  if (request.parts == 1) {
    r.build = SingleOf(r.builtOhms, r.ohms);
    return;
  }
  const values::Combination c = values::BestBuild(r.ohms, request.parts, BuildSet(request));
  r.build = c;
  r.builtOhms = c.ohms;
  // One word for the text output: the formula without its blanks.
  r.shown = values::CombinationText(c);
  r.shown.erase(std::remove(r.shown.begin(), r.shown.end(), ' '), r.shown.end());
}

void AddPartsFigures(CalcAnswer& answer, const worksheets::Worksheet* w) {
  const CalcRequest& request = answer.request;
  if (request.parts == 0 || answer.status != StatusResults) return;
  if (answer.padPowers)
    for (ResistorAnswer& r : answer.resistors)
      if (r.build) r.partWatts = values::PartWatts(*r.build, WattsOf(*answer.padPowers, r.number));
  const double fraction = !request.spread || request.toleranceClass == 0
                              ? 0
                              : worksheets::ToleranceFraction(request.toleranceText);
  if (fraction <= 0) return;
  CornerLists corners;
  for (const ResistorAnswer& r : answer.resistors)
    corners[static_cast<std::size_t>(r.number - 1)] = values::CornerValues(BuildOf(r), fraction);
  const int kind = request.kind;
  if (kind == BridgedTKind) {
    answer.padSpread = worksheets::BridgedTPartsWorstCase(corners, request.zOhms);
  } else if (kind == SplitterKind) {
    answer.padSpread =
        worksheets::SplitterPartsWorstCase(corners, static_cast<int>(request.ways), request.zOhms);
  } else if (w == nullptr) {
    return;
  } else if (kind == worksheets::KindRdiv) {
    answer.resistorDividerSpread = worksheets::ResistorDividerPartsWorstCase(corners);
  } else if (kind == worksheets::KindVdiv) {
    answer.voltageDividerSpread =
        worksheets::VoltageDividerPartsWorstCase(corners, w->Vplus, w->Vminus);
  } else {
    const bool min = kind == worksheets::KindMin;
    answer.padSpread = worksheets::PadPartsWorstCase(kind, corners, min ? w->PadRi : w->Ri,
                                                     min ? w->PadRo : w->Ro);
  }
}

void AddNetlist(CalcAnswer& answer) {
  const CalcRequest& request = answer.request;
  if (!request.netlist || answer.status != StatusResults) return;
  const Circuit circuit = CircuitOf(request.kind);
  const int ways = request.kind == SplitterKind ? static_cast<int>(request.ways) : 0;
  std::vector<std::string> ports;
  if (circuit.balanced) {
    ports = {"in+", "in-", "out+", "out-"};
  } else {
    ports = {"in"};
    if (ways > 0) {
      for (int k = 1; k <= ways; ++k) ports.push_back("out" + std::to_string(k));
    } else {
      ports.push_back("out");
    }
    ports.push_back("gnd");
  }
  std::vector<std::string> comments = {"velmor-calc " + request.words};
  // SPICE takes a node named gnd for its ground wherever it stands, so the
  // voltage divider's V- gets a name of its own: it need not be at 0 V.
  const bool vdiv = request.kind == worksheets::KindVdiv;
  if (vdiv) {
    ports.back() = "vminus";
    comments.push_back("in is V+, out is Vo, vminus is V-");
  }
  std::vector<worksheets::NetlistResistor> resistors;
  for (const CircuitPart& part : circuit.parts) {
    const auto r = std::find_if(answer.resistors.begin(), answer.resistors.end(),
                                [&](const ResistorAnswer& a) { return a.number == part.resistor; });
    if (r == answer.resistors.end()) continue;
    const int copies =
        std::count_if(circuit.parts.begin(), circuit.parts.end(),
                      [&](const CircuitPart& p) { return p.resistor == part.resistor; });
    const std::string name(r->name);
    for (int k = 1; k <= (part.eachOutput ? ways : 1); ++k) {
      std::string element = name;
      if (part.eachOutput) {
        element += "O" + std::to_string(k);
      } else if (ways > 0) {
        element += "I";  // the splitter's input arm, beside its output arms
      } else if (copies > 1) {
        element += part.a.back() == '-' ? "N" : "P";  // the arm of one line of a pair
      }
      const auto node = [&](std::string_view n) {
        return vdiv && n == "gnd" ? std::string("vminus") : Replaced(n, k);
      };
      resistors.push_back({element, node(part.a), node(part.b), BuildOf(*r)});
    }
  }
  answer.netlist = worksheets::SubcircuitText(request.network, ports, comments, resistors);
}

}  // namespace cli
