// Every row of the network table against the rest of the program: its tag
// and velmor-calc word read back to its kind, its resistors have a role and
// a place, a balanced pair is one resistor of two parts, and its circuit,
// solved node by node, gives what its analysis says, which for the exact
// values is what was asked.
#include "core/networks/network_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/calc_request.h"
#include "core/networks/calculation.h"
#include "core/networks/inputs.h"
#include "core/networks/network_tags.h"
#include "screens/layouts.h"

namespace worksheets {
namespace {

// Two sets of inputs: the start values, and others far from them.
std::vector<Worksheet> InputSets() {
  Worksheet other;
  other.Ri = 75;
  other.Ro = 300;
  other.LossDb = 20;
  other.PadRi = 300;
  other.PadRo = 75;
  other.Rs = 4.7;
  other.Vplus = 12;
  other.Vminus = -12;
  other.Vout = 3;
  other.Ibias = 2;
  other.Z = 600;
  other.Ways = 5;
  return {Worksheet{}, other};
}

TEST(NetworkTable, EachRowStandsAtItsKindAndItsNamesReadBack) {
  std::set<std::string> words;
  for (const NetworkInfo& row : Networks) {
    SCOPED_TRACE(std::string(row.title));
    EXPECT_EQ(&NetworkOf(row.kind), &row);
    EXPECT_EQ(FindNetwork(row.kind), &row);
    EXPECT_FALSE(row.title.empty());
    EXPECT_EQ(NetworkTagOf(row.kind), row.tag);
    if (HasWorksheet(row)) {
      EXPECT_EQ(NetworkKindOf(row.tag), row.kind);
      ASSERT_NE(LayoutOf(row.kind), nullptr);
      EXPECT_EQ(LayoutOf(row.kind)->kind, row.kind);
    } else {
      EXPECT_EQ(LayoutOf(row.kind), nullptr);
    }
    // velmor-calc's word names this network, in any letter case, with the
    // option that picks it among those of its word where it has one.
    const CalcChoice& choice = row.calc.choice;
    EXPECT_TRUE(words
                    .insert(std::string(row.calc.name) + " " + std::string(choice.option) + " " +
                            std::string(choice.value))
                    .second);
    EXPECT_EQ(choice.option.empty(), choice.key.empty());
    EXPECT_EQ(choice.option.empty(), choice.text.empty());
    for (std::string word : {std::string(row.calc.name), [&] {
                               std::string upper(row.calc.name);
                               for (char& c : upper) c = static_cast<char>(std::toupper(c));
                               return upper;
                             }()}) {
      cli::CalcRequest request;
      std::string error;
      std::vector<std::string_view> request_words = {word};
      if (!choice.option.empty() && !choice.byDefault) request_words.push_back(choice.option);
      if (!choice.value.empty() && !choice.byDefault) request_words.push_back(choice.value);
      cli::ParseRequest(request_words, cli::CalcRequest{}, request, error);
      EXPECT_EQ(error, "") << word;
      EXPECT_EQ(request.kind, cli::RequestKind::Network) << word;
      EXPECT_EQ(request.networkKind, row.kind) << word;
      EXPECT_EQ(request.network, row.calc.name) << word;
    }
  }
  EXPECT_EQ(FindNetwork(static_cast<NetworkKind>(NetworkCount)), nullptr);
  EXPECT_EQ(LayoutOf(static_cast<NetworkKind>(NetworkCount)), nullptr);
}

// velmor-calc's usage text lists every network with its options, and the
// splitter's line gives the range of its ways.
TEST(NetworkTable, TheUsageTextListsEveryNetworkAndItsOptions) {
  // The lines of the networks: "  pi, t, o, h  --ri OHMS (50)  ...".
  std::istringstream usage(cli::CalcUsageText());
  // A network's line and the lines that go on from it, indented further.
  std::map<std::string, std::string> lineOf;
  std::vector<std::string> named;
  bool listed = false;
  for (std::string line; std::getline(usage, line);) {
    if (line == "Networks and their options, with the defaults:") {
      listed = true;
    } else if (listed && line.empty()) {
      listed = false;
    } else if (listed && line.rfind("  ", 0) == 0 && line[2] != ' ') {
      named.clear();
      std::istringstream names(line.substr(2, line.find("  ", 2) - 2));
      for (std::string name; std::getline(names >> std::ws, name, ',');) {
        lineOf[name] = line;
        named.push_back(name);
      }
    } else if (listed && line.rfind(std::string(15, ' '), 0) == 0) {
      for (const std::string& name : named) lineOf[name] += "\n" + line;
    }
  }
  for (const NetworkInfo& row : Networks) {
    SCOPED_TRACE(std::string(row.title));
    const std::string& line = lineOf[std::string(row.calc.name)];
    ASSERT_NE(line, "");
    for (const NetworkOption& option : row.calc.options) {
      EXPECT_NE(line.find(std::string(option.option) + " " + std::string(option.metavar)),
                std::string::npos)
          << line;
    }
    if (!row.calc.help.empty()) {
      EXPECT_NE(line.find(row.calc.help), std::string::npos) << line;
    }
    // The option that picks it among the networks of its word, and its value.
    const CalcChoice& choice = row.calc.choice;
    EXPECT_NE(line.find(std::string(choice.option)), std::string::npos) << line;
    EXPECT_NE(line.find(std::string(choice.value)), std::string::npos) << line;
  }
  const std::string ways = std::to_string(MinWays) + " to " + std::to_string(MaxWays) + " ways";
  EXPECT_NE(NetworkOf(NetworkKind::Splitter).calc.help.find(ways), std::string::npos);
}

TEST(NetworkTable, F2StepsThroughTheWorksheetsOnly) {
  std::vector<NetworkKind> seen;
  NetworkKind kind = NetworkKind::Pi;
  do {
    seen.push_back(kind);
    kind = NextWorksheet(kind);
  } while (kind != NetworkKind::Pi && seen.size() <= NetworkCount);
  EXPECT_EQ(seen, (std::vector<NetworkKind>{NetworkKind::Pi, NetworkKind::T, NetworkKind::Min,
                                            NetworkKind::O, NetworkKind::H, NetworkKind::Rdiv,
                                            NetworkKind::Vdiv}));
}

TEST(NetworkTable, EveryOptionSetsAnInputOrThePower) {
  for (const NetworkInfo& row : Networks) {
    SCOPED_TRACE(std::string(row.title));
    std::set<std::string_view> keys;
    for (const NetworkOption& option : row.calc.options) {
      EXPECT_EQ(option.option.substr(0, 2), "--");
      EXPECT_FALSE(option.metavar.empty());
      EXPECT_TRUE(keys.insert(option.key).second) << option.key;
      if (option.input == nullptr) {
        EXPECT_EQ(option.option, "--power");
        EXPECT_NE(row.analysis.powers, nullptr);
        continue;
      }
      EXPECT_EQ(InputOf(option.input).member, option.input) << option.option;
      EXPECT_LT(InputOf(option.input).minimum, InputOf(option.input).maximum);
    }
  }
  for (double Worksheet::*const member : InputMembers) EXPECT_EQ(InputOf(member).member, member);
}

TEST(NetworkTable, EveryResistorHasARoleAPlaceAndItsParts) {
  for (const NetworkInfo& row : Networks) {
    SCOPED_TRACE(std::string(row.title));
    ASSERT_GT(row.design.resistors.size(), 0u);
    std::set<int> numbers;
    std::set<std::string_view> tags;
    const bool balanced = row.circuit.wiring == Wiring::Balanced;
    for (const ResistorInfo& r : row.design.resistors) {
      SCOPED_TRACE(r.number);
      // A pair is one resistor, listed once, of two parts.
      EXPECT_TRUE(numbers.insert(r.number).second);
      EXPECT_TRUE(tags.insert(r.roleTag).second);
      EXPECT_GE(r.number, 1);
      EXPECT_LE(r.number, static_cast<int>(ResultSlots.size()));
      EXPECT_FALSE(r.role.empty());
      EXPECT_EQ(r.roleTag.find(' '), std::string_view::npos);
      EXPECT_EQ(ResistorOf(row, r.number), &r);
      const int parts = PartCount(row, r.number, 3);
      EXPECT_GE(parts, 1);
      EXPECT_EQ(IsPair(row, r.number), balanced && parts == 2);
      // On a worksheet its text has a field of the layout, on the side the
      // row pads it for: a text right of its resistor does not grow left.
      if (HasWorksheet(row)) {
        const WorksheetLayout& layout = *LayoutOf(row.kind);
        bool shown = false;
        for (int i = 0; i < layout.resultCount; ++i) {
          const ResultSpec& result = layout.results[static_cast<std::size_t>(i)];
          if (result.text != SlotOf(r.number).field) continue;
          shown = true;
          EXPECT_EQ(result.growLeft, !r.textRight) << "result field " << i;
        }
        EXPECT_TRUE(shown);
      }
    }
    // Every part builds one of the resistors; the lines are those of the wiring.
    for (const PartInfo& part : row.circuit.parts) {
      EXPECT_NE(ResistorOf(row, part.resistor), nullptr) << part.a << "-" << part.b;
      EXPECT_NE(part.a, part.b);
      for (std::string_view node : {part.a, part.b}) {
        const bool signed_ = node.back() == '+' || node.back() == '-';
        EXPECT_EQ(signed_, balanced) << node;
      }
      // A part at each output names the output with '#'.
      const bool numbered =
          (std::string(part.a) + std::string(part.b)).find('#') != std::string::npos;
      EXPECT_EQ(numbered, part.eachOutput) << part.a << "-" << part.b;
    }
    EXPECT_EQ(PartCount(row, 5, 3), 0);
  }
}

// The circuit of a row solved node by node: conductances, the nodes of
// known voltage, and currents let into the others.
struct Element {
  std::string a, b;
  double ohms;
};

struct Nodal {
  std::vector<Element> elements;
  std::map<std::string, double> fixed;     // volts
  std::map<std::string, double> injected;  // amperes into the node

  std::map<std::string, double> Solve() const {
    std::vector<std::string> unknown;
    std::map<std::string, std::size_t> index;
    for (const Element& e : elements)
      for (const std::string& node : {e.a, e.b})
        if (!fixed.count(node) && !index.count(node)) {
          index[node] = unknown.size();
          unknown.push_back(node);
        }
    const std::size_t n = unknown.size();
    std::vector<std::vector<double>> g(n, std::vector<double>(n + 1, 0));
    for (const auto& [node, amperes] : injected)
      if (!fixed.count(node)) g[index.at(node)][n] += amperes;
    for (const Element& e : elements) {
      const double c = 1 / e.ohms;
      for (const auto& [self, other] : {std::pair{e.a, e.b}, std::pair{e.b, e.a}}) {
        if (fixed.count(self)) continue;
        const std::size_t i = index.at(self);
        g[i][i] += c;
        if (fixed.count(other)) {
          g[i][n] += c * fixed.at(other);
        } else {
          g[i][index.at(other)] -= c;
        }
      }
    }
    for (std::size_t col = 0; col < n; ++col) {
      std::size_t pivot = col;
      for (std::size_t r = col + 1; r < n; ++r)
        if (std::fabs(g[r][col]) > std::fabs(g[pivot][col])) pivot = r;
      std::swap(g[col], g[pivot]);
      for (std::size_t r = 0; r < n; ++r) {
        if (r == col) continue;
        const double f = g[r][col] / g[col][col];
        for (std::size_t k = col; k <= n; ++k) g[r][k] -= f * g[col][k];
      }
    }
    std::map<std::string, double> volts = fixed;
    for (std::size_t i = 0; i < n; ++i) volts[unknown[i]] = g[i][n] / g[i][i];
    return volts;
  }
};

// The parts of a row with the values of built, '#' read as each output.
std::vector<Element> PartsOf(const NetworkInfo& row, const BuiltValues& built, int ways) {
  std::vector<Element> elements;
  for (const PartInfo& part : row.circuit.parts) {
    const double ohms = built[static_cast<std::size_t>(part.resistor - 1)];
    for (int k = 1; k <= (part.eachOutput ? ways : 1); ++k) {
      auto name = [&](std::string_view node) {
        std::string text(node);
        const std::size_t hash = text.find('#');
        if (hash != std::string::npos) text.replace(hash, 1, std::to_string(k));
        return text;
      };
      elements.push_back({name(part.a), name(part.b), ohms});
    }
  }
  return elements;
}

// The ports of a pad: input and output, each a pair of nodes.
struct Port {
  std::string plus, minus;
};

PadFigures SolvePad(const NetworkInfo& row, const BuiltValues& built, const Worksheet& w) {
  const bool balanced = row.circuit.wiring == Wiring::Balanced;
  const int ways = row.kind == NetworkKind::Splitter ? static_cast<int>(w.Ways) : 1;
  const Port in = balanced ? Port{"in+", "in-"} : Port{"in", "gnd"};
  // Where no part reaches "out" (the shunt pad) input and output are one node.
  const bool ownOutput =
      std::any_of(row.circuit.parts.begin(), row.circuit.parts.end(),
                  [](const PartInfo& p) { return p.a == "out" || p.b == "out"; });
  const Port out = balanced                            ? Port{"out+", "out-"}
                   : row.kind == NetworkKind::Splitter ? Port{"out1", "gnd"}
                   : ownOutput                         ? Port{"out", "gnd"}
                                                       : in;
  const double ri = w.*row.analysis.source, ro = w.*row.analysis.load;
  Nodal base;
  base.elements = PartsOf(row, built, ways);
  base.fixed[in.minus] = 0;
  // Every output but the one measured is loaded too.
  for (int k = 2; k <= ways; ++k) base.elements.push_back({"out" + std::to_string(k), "gnd", ro});

  Nodal forward = base;  // 1 A into the input, the load on the output
  forward.elements.push_back({out.plus, out.minus, ro});
  forward.injected[in.plus] = 1;
  std::map<std::string, double> v = forward.Solve();
  PadFigures f;
  f.RinOhms = v[in.plus] - v[in.minus];
  const double vout = v[out.plus] - v[out.minus];
  f.LossDb = 10 * std::log10(f.RinOhms / (vout * vout / ro));

  Nodal backward = base;  // 1 A into the output, the source on the input
  backward.elements.push_back({in.plus, in.minus, ri});
  backward.injected[out.plus] = 1;
  backward.injected[out.minus] = -1;
  v = backward.Solve();
  f.RoutOhms = v[out.plus] - v[out.minus];
  return f;
}

void ExpectClose(double achieved, double expected, const char* what) {
  EXPECT_NEAR(achieved, expected, 1e-9 * std::fabs(expected) + 1e-12) << what;
}

TEST(NetworkTable, TheCircuitGivesTheAnalysisAndTheExactValuesTheAskedFigures) {
  for (const NetworkInfo& row : Networks) {
    for (const Worksheet& inputs : InputSets()) {
      SCOPED_TRACE(std::string(row.title) + " Z " + std::to_string(inputs.Z));
      Worksheet w = inputs;
      CalcContext ctx;
      CalculateResults(w, row.kind, 0, ctx);
      ASSERT_FALSE(ctx.CalcError) << (ctx.Messages.empty() ? "" : ctx.Messages.back());
      BuiltValues exact{};
      for (const ResistorInfo& r : row.design.resistors)
        exact[static_cast<std::size_t>(r.number - 1)] = w.*SlotOf(r.number).ohms;
      const Achieved a = row.analysis.analyse(row, exact, w);
      switch (row.analysis.family) {
        case FigureFamily::Pad: {
          // The hybrid of the reflection pad is no part: its model has tests of its own.
          if (!row.circuit.hybrid) {
            PadFigures solved = SolvePad(row, exact, w);
            // The insertion loss adds the mismatch at the input to the loss after it.
            const double ri = w.*row.analysis.source;
            if (row.analysis.insertionLoss)
              solved.LossDb += 10 * std::log10((ri + solved.RinOhms) * (ri + solved.RinOhms) /
                                               (4 * ri * solved.RinOhms));
            ExpectClose(a.pad.RinOhms, solved.RinOhms, "Rin, solved");
            ExpectClose(a.pad.RoutOhms, solved.RoutOhms, "Rout, solved");
            ExpectClose(a.pad.LossDb, solved.LossDb, "loss, solved");
          }
          const Matched matched = row.analysis.matched;
          if (matched == Matched::Both || matched == Matched::Input)
            ExpectClose(a.pad.RinOhms, w.*row.analysis.source, "Rin, asked");
          if (matched == Matched::Both || matched == Matched::Output)
            ExpectClose(a.pad.RoutOhms, w.*row.analysis.load, "Rout, asked");
          // A side said to be unmatched is not.
          if (matched == Matched::Neither || matched == Matched::Output) {
            EXPECT_GT(std::fabs(a.pad.RinOhms - w.*row.analysis.source), 1e-6 * a.pad.RinOhms);
          }
          if (matched == Matched::Neither || matched == Matched::Input) {
            EXPECT_GT(std::fabs(a.pad.RoutOhms - w.*row.analysis.load), 1e-6 * a.pad.RoutOhms);
          }
          const double asked = row.analysis.askedLoss != nullptr
                                   ? w.*row.analysis.askedLoss
                                   : 20 * std::log10(w.Ways);  // the splitter's
          ExpectClose(a.pad.LossDb, asked, "loss, asked");
          break;
        }
        case FigureFamily::ResistorDivider: {
          Nodal divide{PartsOf(row, exact, 1), {{"in", 1}, {"gnd", 0}}, {}};
          const double vout = divide.Solve()["out"];
          Nodal rs{PartsOf(row, exact, 1), {{"in", 0}, {"gnd", 0}}, {{"out", 1}}};
          ExpectClose(a.resistorDivider.LossDb, -20 * std::log10(vout), "loss, solved");
          ExpectClose(a.resistorDivider.RsOhms, rs.Solve()["out"], "Rs, solved");
          ExpectClose(a.resistorDivider.LossDb, w.LossDb, "loss, asked");
          ExpectClose(a.resistorDivider.RsOhms, w.Rs * 1000, "Rs, asked");
          break;
        }
        case FigureFamily::VoltageDivider: {
          Nodal divide{PartsOf(row, exact, 1), {{"in", w.Vplus}, {"gnd", w.Vminus}}, {}};
          const double vout = divide.Solve()["out"];
          ExpectClose(a.voltageDivider.VoutVolts, vout, "Vo, solved");
          ExpectClose(a.voltageDivider.CurrentMa, (w.Vplus - vout) / exact[0] * 1000,
                      "current, solved");
          ExpectClose(a.voltageDivider.VoutVolts, w.Vout, "Vo, asked");
          ExpectClose(a.voltageDivider.CurrentMa, w.Ibias, "current, asked");
          break;
        }
      }
    }
  }
}

// The worst case of every row holds the nominal figures, and at no
// tolerance it is the nominal figures.
TEST(NetworkTable, TheWorstCaseHoldsTheNominalFigures) {
  for (const NetworkInfo& row : Networks) {
    SCOPED_TRACE(std::string(row.title));
    Worksheet w;
    CalcContext ctx;
    CalculateResults(w, row.kind, 0, ctx);
    ASSERT_FALSE(ctx.CalcError);
    BuiltValues exact{};
    for (const ResistorInfo& r : row.design.resistors)
      exact[static_cast<std::size_t>(r.number - 1)] = w.*SlotOf(r.number).ohms;
    const Achieved a = row.analysis.analyse(row, exact, w);
    const Spread s = row.analysis.worstCase(row, exact, w, 0.05);
    const Spread none = row.analysis.worstCase(row, exact, w, 0);
    auto inside = [](const Range& r, double x) { return r.lo <= x && x <= r.hi && r.lo < r.hi; };
    auto at = [](const Range& r, double x) {
      return std::fabs(r.lo - x) <= 1e-12 * std::fabs(x) &&
             std::fabs(r.hi - x) <= 1e-12 * std::fabs(x);
    };
    switch (row.analysis.family) {
      case FigureFamily::Pad:
        EXPECT_TRUE(inside(s.pad.LossDb, a.pad.LossDb));
        EXPECT_TRUE(inside(s.pad.RinOhms, a.pad.RinOhms));
        EXPECT_TRUE(inside(s.pad.RoutOhms, a.pad.RoutOhms));
        EXPECT_TRUE(at(none.pad.LossDb, a.pad.LossDb));
        break;
      case FigureFamily::ResistorDivider:
        EXPECT_TRUE(inside(s.resistorDivider.LossDb, a.resistorDivider.LossDb));
        EXPECT_TRUE(inside(s.resistorDivider.RsOhms, a.resistorDivider.RsOhms));
        EXPECT_TRUE(at(none.resistorDivider.RsOhms, a.resistorDivider.RsOhms));
        break;
      case FigureFamily::VoltageDivider:
        EXPECT_TRUE(inside(s.voltageDivider.VoutVolts, a.voltageDivider.VoutVolts));
        EXPECT_TRUE(inside(s.voltageDivider.CurrentMa, a.voltageDivider.CurrentMa));
        EXPECT_TRUE(at(none.voltageDivider.VoutVolts, a.voltageDivider.VoutVolts));
        break;
    }
  }
}

}  // namespace
}  // namespace worksheets
