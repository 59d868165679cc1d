#include "cli/calc_parts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "cli/calc_checks.h"
#include "cli/value_sets.h"
#include "core/networks/netlist.h"
#include "core/networks/parts_spread.h"
#include "core/networks/tolerances.h"
#include "core/networks/worst_case.h"
#include "core/values/resistor_combinations.h"

namespace cli {

namespace {

using worksheets::CornerLists;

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

void AddPartsFigures(CalcAnswer& answer, const worksheets::NetworkInfo& row,
                     const worksheets::BuiltValues& built, const worksheets::Worksheet& w) {
  const CalcRequest& request = answer.request;
  if (request.parts == 0 || answer.status != StatusResults) return;
  if (answer.padPowers)
    for (ResistorAnswer& r : answer.resistors)
      if (r.build) r.partWatts = values::PartWatts(*r.build, WattsOf(*answer.padPowers, r.number));
  const double fraction = SpreadFraction(answer);
  if (fraction <= 0) return;
  CornerLists corners;
  for (const ResistorAnswer& r : answer.resistors)
    corners[static_cast<std::size_t>(r.number - 1)] = values::CornerValues(BuildOf(r), fraction);
  SetSpread(answer, row, worksheets::PartsWorstCase(row, corners, built, w, fraction));
}

void AddNetlist(CalcAnswer& answer, const worksheets::NetworkInfo& row,
                const worksheets::Worksheet& w) {
  const CalcRequest& request = answer.request;
  if (!request.netlist || answer.status != StatusResults) return;
  const bool outputs = std::any_of(row.circuit.parts.begin(), row.circuit.parts.end(),
                                   [](const worksheets::PartInfo& p) { return p.eachOutput; });
  const int ways = outputs ? static_cast<int>(w.Ways) : 0;
  // The nodes the parts join, each once in the order they come.
  std::vector<std::string> nodes;
  for (const worksheets::PartInfo& part : row.circuit.parts)
    for (int k = 1; k <= (part.eachOutput ? ways : 1); ++k)
      for (const std::string_view n : {part.a, part.b}) {
        const std::string node = Replaced(n, k);
        if (std::find(nodes.begin(), nodes.end(), node) == nodes.end()) nodes.push_back(node);
      }
  const auto joined = [&](const std::string& node) {
    return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
  };
  std::vector<std::string> ports;
  std::vector<std::string> notes;
  if (row.circuit.wiring == worksheets::Wiring::Balanced) {
    ports = {"in+", "in-", "out+", "out-"};
  } else if (row.circuit.hybrid || !joined("in")) {
    // The reflection pad's hybrid joins its terminations to the input and the
    // output and is no resistor: only the parts, on the nodes they stand on.
    for (const std::string& node : nodes)
      if (node != "gnd") ports.push_back(node);
    ports.push_back("gnd");
    notes.push_back("only the two terminations: the 3 dB hybrid that joins them to the input");
    notes.push_back("and the output is not a part, so this alone does not simulate the pad");
  } else {
    ports = {"in"};
    if (ways > 0) {
      for (int k = 1; k <= ways; ++k) ports.push_back("out" + std::to_string(k));
    } else if (joined("out")) {
      ports.push_back("out");
    } else {
      notes.push_back("the output is the input's node");
    }
    ports.push_back("gnd");
  }
  // A batch's --tolerance holds for lines that give none: the comment names
  // it, so that the request it shows builds this network again.
  std::string words = "velmor-calc " + request.words;
  if (request.toleranceText != worksheets::DefaultTolerance.text &&
      (" " + request.words + " ").find(" --tolerance ") == std::string::npos)
    words += " --tolerance " + request.toleranceText;
  std::vector<std::string> comments = {words};
  comments.insert(comments.end(), notes.begin(), notes.end());
  // SPICE takes a node named gnd for its ground wherever it stands, so the
  // voltage divider's V- gets a name of its own: it need not be at 0 V.
  const bool vdiv = row.analysis.family == worksheets::FigureFamily::VoltageDivider;
  if (vdiv) {
    ports.back() = "vminus";
    comments.push_back("in is V+, out is Vo, vminus is V-");
  }
  std::vector<worksheets::NetlistResistor> resistors;
  for (const worksheets::PartInfo& part : row.circuit.parts) {
    const auto r = std::find_if(answer.resistors.begin(), answer.resistors.end(),
                                [&](const ResistorAnswer& a) { return a.number == part.resistor; });
    if (r == answer.resistors.end()) continue;
    const int copies = worksheets::PartCount(row, part.resistor, 1);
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
