// velmor-calc at the edges of what its options take: the achieved figures
// against long-double arithmetic on closed forms, and a sweep of extreme
// inputs in which every answer with results holds finite numbers only.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli/calc_cli.h"
#include "core/networks/inputs.h"
#include "core/networks/network_table.h"
#include "tests/calc_run.h"
#include "tests/json_reader.h"

namespace cli {
namespace {

using Args = std::vector<std::string>;

struct CalcRun {
  int status = -1;
  std::string out, err;
  testjson::Value json;
};

CalcRun Calc(Args args, bool json) {
  if (json) args.push_back("--json");
  const testutil::CalcOutput ran = testutil::RunCalc(args);
  CalcRun run;
  run.status = ran.status;
  run.out = ran.out;
  run.err = ran.err;
  // A usage error on the command line goes to standard error, also with --json.
  if (json && run.status != 2) {
    EXPECT_TRUE(testjson::ReadJson(run.out, run.json)) << run.out;
  }
  return run;
}

std::string Joined(const Args& args) {
  std::string text;
  for (const std::string& a : args) text += a + " ";
  return text;
}

using Real = long double;

Real Par(Real a, Real b) {
  return a * b / (a + b);
}

// The figures of a built pad by its own closed forms: input resistance with
// the load, output resistance with the source, and the voltage ratio V2/V1
// as a product of dividers, none of them a difference.
struct Closed {
  Real rin, rout, loss;
};

Closed MinPad(Real r1, Real r3, Real ri, Real ro) {
  const Real loadSide = Par(r3, ro);
  const Real rin = r1 + loadSide;
  const Real gain = loadSide / rin;
  return {rin, Par(r3, r1 + ri), 10 * std::log10(ro / (rin * gain * gain))};
}

Closed PiPad(Real r1, Real r2, Real r3, Real ri, Real ro) {
  const Real loadSide = Par(r2, ro);
  const Real gain = loadSide / (r3 + loadSide);
  const Real rin = Par(r1, r3 + loadSide);
  return {rin, Par(r2, r3 + Par(r1, ri)), 10 * std::log10(ro / (rin * gain * gain))};
}

Closed TPad(Real r1, Real r2, Real r3, Real ri, Real ro) {
  const Real middle = Par(r3, r2 + ro);
  const Real rin = r1 + middle;
  const Real gain = (middle / rin) * (ro / (r2 + ro));
  return {rin, r2 + Par(r3, r1 + ri), 10 * std::log10(ro / (rin * gain * gain))};
}

Real Shown(const testjson::Value& answer, const char* name) {
  for (const testjson::Value& r : answer["resistors"].items)
    if (r["name"].text == name) return r["shown_ohms"].number;
  ADD_FAILURE() << "no " << name;
  return 0;
}

void ExpectClose(double got, Real want, double relative, const char* what) {
  EXPECT_LE(std::fabs(static_cast<Real>(got) - want), std::fabs(want) * relative)
      << what << ": " << got << " against " << static_cast<double>(want);
}

TEST(CalcEdgesTest, AchievedFiguresAgainstLongDoubleClosedForms) {
  enum Form { Min, Pi, T };
  struct Case {
    Args args;
    Form form;
    double ri, ro;
  };
  const std::vector<Case> cases = {
      {{"min", "--ri", "1000", "--ro", "9.99e-06"}, Min, 1000, 9.99e-06},
      {{"min", "--ri", "50", "--ro", "5e-11", "--tolerance", "Exact"}, Min, 50, 5e-11},
      {{"min", "--ri", "50", "--ro", "1e-30", "--tolerance", "Exact"}, Min, 50, 1e-30},
      {{"min", "--ri", "50", "--ro", "1e-40", "--tolerance", "Exact"}, Min, 50, 1e-40},
      {{"min", "--ri", "75", "--ro", "1e-300"}, Min, 75, 1e-300},
      {{"min", "--ri", "1000", "--ro", "999.9999999", "--tolerance", "Exact"},
       Min,
       1000,
       999.9999999},
      {{"pi", "--ri", "1000", "--ro", "1", "--loss", "36.1"}, Pi, 1000, 1},
      {{"pi", "--ri", "50", "--ro", "50", "--loss", "0.1", "--tolerance", "Exact"}, Pi, 50, 50},
      {{"t", "--ri", "1", "--ro", "1000", "--loss", "36.1", "--tolerance", "10%"}, T, 1, 1000},
      {{"t", "--ri", "600", "--ro", "600", "--loss", "20", "--tolerance", "Exact"}, T, 600, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const CalcRun run = Calc(c.args, true);
    ASSERT_EQ(run.status, 0) << run.out;
    const testjson::Value& a = run.json["achieved"];
    Closed want{};
    if (c.form == Min) {
      want = MinPad(Shown(run.json, "R1"), Shown(run.json, "R3"), c.ri, c.ro);
    } else if (c.form == Pi) {
      want = PiPad(Shown(run.json, "R1"), Shown(run.json, "R2"), Shown(run.json, "R3"), c.ri, c.ro);
    } else {
      want = TPad(Shown(run.json, "R1"), Shown(run.json, "R2"), Shown(run.json, "R3"), c.ri, c.ro);
    }
    ExpectClose(a["rin_ohms"].number, want.rin, 1e-14, "rin_ohms");
    ExpectClose(a["rout_ohms"].number, want.rout, 1e-14, "rout_ohms");
    ExpectClose(a["loss_db"].number, want.loss, 1e-13, "loss_db");
  }
}

// The pads between Z and Z that match one side or none, built from the shown
// values: their insertion loss from |S21| = 2 V2 / Vs by dividers, the
// reflection pad's from the reflections of its terminations.
TEST(CalcEdgesTest, UnmatchedPadsAgainstLongDoubleClosedForms) {
  enum Form { Series, Shunt, LSeries, LShunt, Reflection };
  struct Case {
    Args args;
    Form form;
    Real z;
  };
  const std::vector<Case> cases = {
      {{"series", "--z", "75", "--loss", "10"}, Series, 75},
      {{"shunt", "--z", "600", "--loss", "20", "--tolerance", "5%"}, Shunt, 600},
      {{"lpad", "--loss", "3"}, LSeries, 50},
      {{"lpad", "--first", "shunt", "--z", "1", "--loss", "0.1", "--tolerance", "10%"}, LShunt, 1},
      {{"reflection", "--z", "1000", "--loss", "0.1"}, Reflection, 1000},
      {{"reflection", "--high", "--loss", "30", "--tolerance", "2%"}, Reflection, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const CalcRun run = Calc(c.args, true);
    ASSERT_EQ(run.status, 0) << run.out;
    const testjson::Value& a = run.json["achieved"];
    const Real z = c.z, r1 = Shown(run.json, "R1");
    const Real r2 = c.form == Series || c.form == Shunt ? 0 : Shown(run.json, "R2");
    Real rin = 0, rout = 0, s21 = 0;
    switch (c.form) {
      case Series:
        rin = rout = r1 + z;
        s21 = 2 * z / (2 * z + r1);
        break;
      case Shunt:
        rin = rout = Par(r1, z);
        s21 = 2 * r1 / (2 * r1 + z);
        break;
      case LSeries:
        rin = r1 + Par(r2, z);
        rout = Par(r2, r1 + z);
        s21 = 2 * Par(r2, z) / (z + r1 + Par(r2, z));
        break;
      case LShunt:
        rin = Par(r1, r2 + z);
        rout = r2 + Par(r1, z);
        s21 = 2 * Par(r1, z) / (z + r2 + Par(r1, z));
        break;
      case Reflection: {
        const Real g1 = (r1 - z) / (r1 + z), g2 = (r2 - z) / (r2 + z);
        const Real s11 = (g2 - g1) / 2;
        rin = z * (1 + s11) / (1 - s11);
        rout = z * (1 - s11) / (1 + s11);
        s21 = std::fabs(g1 + g2) / 2;
        break;
      }
    }
    ExpectClose(a["rin_ohms"].number, rin, 1e-14, "rin_ohms");
    ExpectClose(a["rout_ohms"].number, rout, 1e-14, "rout_ohms");
    ExpectClose(a["loss_db"].number, -20 * std::log10(s21), 1e-13, "loss_db");
  }
}

TEST(CalcEdgesTest, PowersStayFiniteAndAddUpWhereTheInputPowerIsHuge) {
  struct Case {
    Args args;
    std::vector<const char*> resistors;
  };
  const std::vector<Case> cases = {
      {{"pi", "--loss", "10", "--power", "1e307"}, {"R1", "R2", "R3"}},
      {{"t", "--loss", "10", "--power", "1.7976931348623157e308"}, {"R1", "R2", "R3"}},
      {{"min", "--ri", "75", "--ro", "50", "--power", "1e307"}, {"R1", "R3"}},
      {{"min", "--ri", "50", "--ro", "1e-300", "--power", "1e300"}, {"R1", "R3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const CalcRun run = Calc(c.args, true);
    ASSERT_EQ(run.status, 0) << run.out;
    const testjson::Value& p = run.json["achieved"]["power_w"];
    Real sum = p["load"].number;
    for (const char* r : c.resistors) {
      ASSERT_EQ(p[r].kind, testjson::Value::Number) << r;
      sum += p[r].number;
    }
    ExpectClose(p["input"].number, sum, 1e-13, "the powers' sum");
  }
}

TEST(CalcEdgesTest, ATinyResistorsEngTextSaysWhatItIs) {
  const CalcRun run = Calc({"min", "--ri", "50", "--ro", "4.9e-322"}, true);
  ASSERT_EQ(run.status, 0) << run.out;
  const testjson::Value& r3 = run.json["resistors"][1];
  EXPECT_EQ(r3["eng"].text, "4.89e-322");
  EXPECT_EQ(r3["shown"].text, "0.00f*");  // as the worksheet shows it
  EXPECT_EQ(r3["shown_ohms"].number, r3["ohms"].number);
}

TEST(CalcEdgesTest, AResistorThatRoundsToNothingIsRefused) {
  struct Case {
    Args args;
    const char* message;
  };
  const std::vector<Case> cases = {
      // V+ - Vo is lost in the rounding of V+ - V-: the two quotients are equal.
      {{"vdiv", "--vplus", "2e-299", "--vminus", "-518", "--vout", "0", "--ibias", "39"},
       "R1 comes out at 0 ohm or less: the inputs lie within the rounding of the arithmetic"},
      // Vo - V- over 10 A underflows.
      {{"vdiv", "--vplus", "1", "--vminus", "0", "--vout", "5e-324", "--ibias", "10000"},
       "R3 comes out at 0 ohm or less: the inputs lie within the rounding of the arithmetic"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const CalcRun text = Calc(c.args, false);
    EXPECT_EQ(text.status, 1);
    EXPECT_EQ(text.out, "");
    EXPECT_EQ(text.err, std::string("velmor-calc: ") + c.message + "\n");
    const CalcRun json = Calc(c.args, true);
    EXPECT_EQ(json.json["error"].text, c.message);
    EXPECT_TRUE(json.json["resistors"].items.empty());
  }
}

// An option's values: mostly spread over the decades the calculation takes,
// from 1e-300 to 1e300 where it takes them; sometimes its edges, or anything
// the option takes (0 and the smallest doubles too), which may be refused.
// What the option takes is its input's range in the network table.
struct Sweep {
  const char* name;
  double min, max;         // what the option takes
  double lowest, highest;  // magnitudes the calculation takes
  bool bothSigns = false;
  bool whole = false;  // whole numbers only
};

// The magnitudes each network's options are drawn from, by velmor-calc's
// words of the networks.
struct Magnitudes {
  const char* networks;
  const char* option;
  double lowest, highest;
  bool bothSigns = false;
};
constexpr double Huge = 1.7976931348623157e308;
const Magnitudes kMagnitudes[] = {
    {"pi t o h", "--ri", 1, 1000},
    {"pi t o h", "--ro", 1, 1000},
    {"pi t o h", "--loss", 0.1, 50},
    {"pi t o h", "--power", 1e-300, 1e300},
    {"min", "--ri", 1e-300, 1000},
    {"min", "--ro", 1e-300, 1000},
    {"min", "--power", 1e-300, 1e300},
    {"rdiv", "--loss", 0.1, 50},
    {"rdiv", "--rs", 0.001, 1000},
    {"vdiv", "--vplus", 1e-300, 1000, true},
    {"vdiv", "--vminus", 1e-300, 1000, true},
    {"vdiv", "--vout", 1e-300, 1000, true},
    {"vdiv", "--ibias", 0.001, 10000},
    {"bt", "--z", 1, 1000},
    {"bt", "--loss", 0.1, 50},
    {"split", "--z", 1, 1000},
    {"split", "--ways", 2, 16},
    {"lpad series shunt reflection", "--z", 1, 1000},
    {"lpad series shunt reflection", "--loss", 0.1, 50},
    {"lpad series shunt reflection", "--power", 1e-300, 1e300},
};

// The sweep of an option of a network of the table.
Sweep SweepOf(const worksheets::NetworkInfo& row, const worksheets::NetworkOption& option) {
  Sweep s{option.option.data(), 0, Huge, 0, 0};
  if (option.input != nullptr) {
    const worksheets::InputInfo& input = worksheets::InputOf(option.input);
    s.min = input.minimum;
    s.max = input.maximum;
    s.whole = input.whole;
  }
  for (const Magnitudes& m : kMagnitudes) {
    std::istringstream words(m.networks);
    for (std::string word; words >> word;)
      if (word == row.calc.name && option.option == m.option) {
        s.lowest = m.lowest;
        s.highest = m.highest;
        s.bothSigns = m.bothSigns;
        return s;
      }
  }
  ADD_FAILURE() << "no magnitudes for " << row.calc.name << " " << option.option;
  return s;
}

double Draw(std::mt19937_64& random, const Sweep& s) {
  std::uniform_real_distribution<double> unit(0, 1);
  const double choice = unit(random);
  double value = 0;
  if (choice < 0.7) {
    const double lo = std::log10(s.lowest), hi = std::log10(s.highest);
    value = std::pow(10.0, lo + (hi - lo) * unit(random));
  } else if (choice < 0.85) {
    const double edges[] = {s.lowest, s.highest, 5e-324, 2.2250738585072014e-308, 0};
    value = edges[std::uniform_int_distribution<int>(0, 4)(random)];
  } else {
    value = s.max * unit(random);
  }
  if (s.bothSigns && unit(random) < 0.3) value = -value;
  if (s.whole) value = std::round(value);
  return std::fmin(std::fmax(value, s.min), s.max);
}

// The reflection pad's loss alone can have no upper bound over its tolerance.
bool NullAllowed(const std::string& path, bool unboundedLoss) {
  for (const char* allowed :
       {"/inputs/power_w", "/achieved/return_loss_in_db", "/achieved/return_loss_out_db",
        "/achieved/power_w", "/error", "/achieved/worst"})  // at Exact
    if (path == allowed) return true;
  return unboundedLoss && path == "/achieved/worst/loss_db[1]";
}

void ExpectNoNullFigures(const testjson::Value& v, const std::string& path,
                         bool unboundedLoss = false) {
  if (v.IsNull()) {
    EXPECT_TRUE(NullAllowed(path, unboundedLoss)) << path << " is null";
  }
  for (const auto& [key, member] : v.members)
    ExpectNoNullFigures(member, path + "/" + key, unboundedLoss);
  for (std::size_t i = 0; i < v.items.size(); ++i)
    ExpectNoNullFigures(v.items[i], path + "[" + std::to_string(i) + "]", unboundedLoss);
}

// Every network of the table, in the order of the usage text.
TEST(CalcEdgesTest, EveryAnswerWithResultsHasFiniteFiguresAndAPositiveLoss) {
  struct Network {
    std::string word;
    std::vector<Sweep> options;
    std::vector<std::string> choice;  // the words that pick the row among those of its word
    bool unboundedLoss = false;       // the reflection pad's worst case can be without bound
  };
  std::vector<Network> networks(worksheets::NetworkCount);
  for (const worksheets::NetworkInfo& row : worksheets::Networks) {
    Network& n = networks[static_cast<std::size_t>(row.calc.position)];
    n.word = std::string(row.calc.name);
    if (!row.calc.choice.option.empty()) n.choice.emplace_back(row.calc.choice.option);
    if (!row.calc.choice.value.empty()) n.choice.emplace_back(row.calc.choice.value);
    n.unboundedLoss = row.analysis.worstCase == worksheets::rows::ReflectionSpread;
    for (const worksheets::NetworkOption& option : row.calc.options)
      n.options.push_back(SweepOf(row, option));
  }
  const char* tolerances[] = {"Exact", "0.1%", "1%", "5%", "10%"};
  std::mt19937_64 random(2026);
  int results = 0;
  for (const Network& n : networks) {
    for (int i = 0; i < 1500; ++i) {
      Args args = {n.word, "--tolerance", tolerances[i % 5]};
      args.insert(args.end(), n.choice.begin(), n.choice.end());
      if (i % 3 == 0) args.push_back("--spread");
      for (const Sweep& option : n.options) {
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", Draw(random, option));
        args.push_back(option.name);
        args.push_back(text);
      }
      const CalcRun json = Calc(args, true);
      ASSERT_LE(json.status, 2);
      if (json.status != 0) continue;
      ++results;
      SCOPED_TRACE(Joined(args));
      ExpectNoNullFigures(json.json, "", n.unboundedLoss);
      const CalcRun text = Calc(args, false);
      EXPECT_EQ(text.out.find("inf"), std::string::npos) << text.out;
      EXPECT_EQ(text.out.find("nan"), std::string::npos) << text.out;
      for (const testjson::Value& r : json.json["resistors"].items) {
        EXPECT_GT(r["ohms"].number, 0) << r["name"].text;
        EXPECT_GT(r["shown_ohms"].number, 0) << r["name"].text;
      }
      const testjson::Value& loss = json.json["achieved"]["loss_db"];
      if (!loss.IsNull()) {
        EXPECT_GT(loss.number, 0);
      }
      if (json.json.Has("loss_db")) {
        EXPECT_GT(json.json["loss_db"].number, 0);
      }
      if (HasFailure()) return;
    }
  }
  EXPECT_GT(results, 1000);  // the sweep reaches the calculation, not just its checks
}

}  // namespace
}  // namespace cli
