// velmor-calc --netlist through ngspice: every network built of single
// values, of pairs and of a stock list, simulated with its source and load,
// must give the loss and Rin (Vo and the current of the voltage divider,
// loss and Rs of the resistor divider) that velmor-calc's achieved figures
// state, to 1e-9 relative. The reflection pad's netlist holds only its
// terminations, not its hybrid, and is left out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/networks/network_table.h"
#include "tests/calc_run.h"
#include "tests/json_reader.h"
#include "tests/temp_dir.h"

namespace {

using Args = std::vector<std::string>;

// Takes its own copy of the arguments to append to. The checks are EXPECT because ASSERT cannot be
// used in a function that returns a value; after a failed run the caller stops at its empty
// netlist check.
testjson::Value Answer(Args args) {
  args.insert(args.end(), {"--netlist", "--json"});
  const testutil::CalcOutput run = testutil::RunCalc(args);
  EXPECT_EQ(run.status, 0) << run.err;
  testjson::Value answer;
  EXPECT_TRUE(testjson::ReadJson(run.out, answer)) << run.out;
  return answer;
}

// Runs the deck in ngspice's batch mode; the printed "name = value" lines.
std::map<std::string, double> Simulate(const testutil::TempDir& dir, const std::string& deck) {
  const std::string path = dir / "deck.cir";
  // The temporary stream closes at the end of this statement, so the deck is completely written
  // before ngspice opens it. Each call overwrites the previous deck.
  std::ofstream(path) << deck;
  std::map<std::string, double> values;
  FILE* pipe = popen(("ngspice -b " + path + " 2>/dev/null").c_str(), "r");
  // An empty map makes the caller's check on the number of values fail.
  if (pipe == nullptr) return values;
  char line[512];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::istringstream words(line);
    std::string name, equals;
    double value = 0;
    // Keeps lines such as "v(b) = 7.07e-01" and drops the rest of ngspice's output, which does not
    // have this form.
    if (words >> name >> equals >> value && equals == "=") values[name] = value;
  }
  pclose(pipe);
  return values;
}

std::string Deck(const std::string& netlist, const std::string& circuit,
                 const std::string& prints) {
  // SPICE takes the first line of a deck as its title, so one is put before the netlist. Fifteen
  // digits are printed because the default would be too coarse for a comparison to 1e-9.
  return "velmor-calc netlist\n" + netlist + circuit + ".control\nset numdgt=15\nop\nprint " +
         prints + "\n.endc\n.end\n";
}

// The tolerance scales with the stated figure: 50 ohm may differ by 5e-8.
void ExpectClose(double simulated, double stated, const std::string& what) {
  EXPECT_NEAR(simulated, stated, 1e-9 * std::fabs(stated)) << what;
}

double LossDb(double pin, double pload) {
  return 10 * std::log10(pin / pload);
}

TEST(NetlistSpiceTest, BuiltNetworksSimulateToTheirAchievedFigures) {
  // Stops here with a clear reason; otherwise every case would fail on missing values.
  ASSERT_EQ(std::system("ngspice --version >/dev/null 2>&1"), 0) << "ngspice is not installed";
  testutil::TempDir dir;
  const std::string stock = dir / "stock";
  std::ofstream(stock) << "1\n2.2\n4.7\n10\n22\n47\n100\n220\n470\n1k\n2.2k\n4.7k\n10k\n";
  struct Case {
    Args args;
    // 0 means that the load is the ro_ohms of the answer's inputs; the two dividers never use it.
    double load;  // the pads' load
  };
  std::vector<Case> cases;
  // Five ways of choosing parts, each applied to the same thirteen networks, make 65 cases.
  for (const Args& build : {Args{"--tolerance", "1%"}, Args{"--parts", "pairs"},
                            Args{"--parts", "triples", "--stock", stock}, Args{"--stock", stock},
                            Args{"--tolerance", "Exact"}}) {
    // Appends the current build options to a copy of a network's own arguments.
    const auto with = [&](Args args) {
      args.insert(args.end(), build.begin(), build.end());
      return args;
    };
    for (const Args& pad : {Args{"pi", "--loss", "10"}, Args{"t", "--ri", "75", "--loss", "15"},
                            Args{"o", "--loss", "6"}, Args{"h", "--ro", "600", "--loss", "20"},
                            Args{"min", "--ri", "600", "--ro", "50"}})
      cases.push_back({with(pad), 0});
    cases.push_back({with({"bt", "--z", "600", "--loss", "12"}), 600});
    cases.push_back({with({"lpad", "--z", "75", "--loss", "10"}), 75});
    cases.push_back({with({"lpad", "--first", "shunt", "--loss", "6"}), 50});
    cases.push_back({with({"series", "--z", "600", "--loss", "3"}), 600});
    cases.push_back({with({"shunt", "--loss", "20"}), 50});
    cases.push_back({with({"split", "--ways", "4", "--z", "75"}), 75});
    cases.push_back({with({"rdiv", "--loss", "20", "--rs", "2"}), 0});
    cases.push_back({with({"vdiv", "--vplus", "12", "--vminus", "-5", "--vout", "3.3"}), 0});
  }
  for (const Case& c : cases) {
    std::string what;
    for (const std::string& word : c.args) what += word + " ";
    SCOPED_TRACE(what);
    const testjson::Value answer = Answer(c.args);
    const std::string network = answer["network"].text, netlist = answer["netlist"].text;
    const testjson::Value& achieved = answer["achieved"];
    ASSERT_FALSE(netlist.empty());
    // Two copies of the divider are simulated at once. The first has 1 V at its input and no load,
    // so v(b) is the voltage ratio. The second has its input grounded and 1 A fed into its output,
    // so v(c) in volts equals Rs in ohms.
    if (network == "rdiv") {
      const auto v = Simulate(
          dir, Deck(netlist, "V1 a 0 1\nX1 a b 0 rdiv\nI1 0 c 1\nX2 0 c 0 rdiv\n", "v(b) v(c)"));
      ASSERT_EQ(v.size(), 2u);
      ExpectClose(20 * std::log10(1 / v.at("v(b)")), achieved["loss_db"].number, "loss");
      ExpectClose(v.at("v(c)"), achieved["rs_ohms"].number, "Rs");
      continue;
    }
    if (network == "vdiv") {
      const auto v =
          Simulate(dir, Deck(netlist, "V1 a 0 12\nV2 g 0 -5\nX1 a b g vdiv\n", "v(b) i(v1)"));
      ASSERT_EQ(v.size(), 2u);
      ExpectClose(v.at("v(b)"), achieved["vout_volts"].number, "Vo");
      // SPICE counts current into a source's positive terminal as positive, so a source that
      // delivers current reads negative; the factor turns amperes into milliamperes.
      ExpectClose(-v.at("i(v1)") * 1000, achieved["current_ma"].number, "current");
      continue;
    }
    double load = c.load;
    if (load == 0) load = answer["inputs"]["ro_ohms"].number;
    const worksheets::NetworkInfo* row = nullptr;
    // Finds the table row, which tells how this network's loss is defined; the check below keeps a
    // missing name from being dereferenced.
    for (const worksheets::NetworkInfo& r : worksheets::Networks)
      if (r.calc.name == network) row = &r;
    ASSERT_NE(row, nullptr);
    if (row->analysis.insertionLoss) {
      // Between a source and a load of Z: |S21| is 2 V2 / Es, and Es is 2 V.
      const std::string z = std::to_string(load);
      // A subcircuit with only "in" and "gnd" has no output node of its own: source and load then
      // meet at node a.
      const bool oneNode = netlist.find(".subckt " + network + " in gnd") != std::string::npos;
      const std::string to = oneNode ? "a" : "b";
      const auto v =
          Simulate(dir, Deck(netlist,
                             "V1 s 0 2\nRS s a " + z + "\nX1 a " + (oneNode ? "" : "b ") + "0 " +
                                 network + "\nRL " + to + " 0 " + z + "\n",
                             "v(a) v(" + to + ") i(v1)"));
      // With one node v(a) is printed twice under the same name, so the map holds two entries
      // instead of three.
      ASSERT_EQ(v.size(), oneNode ? 2u : 3u) << netlist;
      // Measured at node a, behind RS, so the source resistance is not part of Rin.
      ExpectClose(v.at("v(a)") / -v.at("i(v1)"), achieved["rin_ohms"].number, "Rin");
      ExpectClose(-20 * std::log10(v.at("v(" + to + ")")), achieved["loss_db"].number, "loss");
      continue;
    }
    std::string circuit, output;
    // These two have no common ground line: the load floats between b and d, and the output is the
    // difference of the two voltages.
    if (network == "o" || network == "h") {
      circuit = "V1 a 0 1\nX1 a 0 b d " + network + "\nRL b d " + std::to_string(load) + "\n";
      output = "v(b,d)";
    } else if (network == "split") {
      circuit = "V1 a 0 1\nX1 a o1 o2 o3 o4 0 split\n";
      // All four outputs are terminated, since an open one would change both Rin and the loss.
      // Loads and count match the split case above; the loss is that to one output.
      for (int k = 1; k <= 4; ++k)
        circuit += "RL" + std::to_string(k) + " o" + std::to_string(k) + " 0 75\n";
      output = "v(o1)";
    } else {
      circuit = "V1 a 0 1\nX1 a b 0 " + network + "\nRL b 0 " + std::to_string(load) + "\n";
      output = "v(b)";
    }
    const auto v = Simulate(dir, Deck(netlist, circuit, output + " i(v1)"));
    ASSERT_EQ(v.size(), 2u) << netlist;
    // The source is 1 V, so its current is also the input power in watts, and 1 / current is Rin:
    // 0.02 A means 50 ohm and 0.02 W.
    const double current = -v.at("i(v1)"), out = v.at(output);
    ExpectClose(1 / current, achieved["rin_ohms"].number, "Rin");
    ExpectClose(LossDb(current, out * out / load), achieved["loss_db"].number, "loss");
  }
}

}  // namespace
