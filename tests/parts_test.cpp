// Networks built of parts (velmor-calc --parts): each resistor's build
// against every combination of a small set, the corners and the power of
// the parts, the worst case against every corner of every part, and the
// splitter's symmetry against its corners one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/networks/achieved.h"
#include "core/networks/bridged_t.h"
#include "core/networks/netlist.h"
#include "core/networks/network_table.h"
#include "core/networks/parts_spread.h"
#include "core/networks/splitter.h"
#include "core/networks/worksheet.h"
#include "core/values/resistor_combinations.h"
#include "tests/calc_run.h"
#include "tests/json_reader.h"

namespace {

using values::Combination;
using values::CombinationForm;

// Product over sum, so 10 and 10 give 5. Two zeros would divide 0 by 0, but the sets used below
// hold positive values alone.
double Par(double a, double b) {
  return a * b / (a + b);
}

// Every build of up to parts values of set: its ohms and how many values.
struct Candidate {
  double ohms;
  // Decides between builds that come equally near the asked value.
  int count;
};
// The loops take ordered picks with repeats, so a + b and b + a both appear. That does no harm, as
// the callers look just for minima and for whether a build exists. Seven values give 7 singles, 98
// pairs and 1372 triples at three parts.
std::vector<Candidate> EveryBuild(const std::vector<double>& set, int parts) {
  std::vector<Candidate> all;
  for (double a : set) {
    all.push_back({a, 1});
    if (parts < 2) continue;
    for (double b : set) {
      all.push_back({a + b, 2});
      all.push_back({Par(a, b), 2});
      if (parts < 3) continue;
      for (double c : set) {
        all.push_back({a + b + c, 3});
        all.push_back({1 / (1 / a + 1 / b + 1 / c), 3});
        // The two mixed shapes: a and b in a chain with c across it, then a in series with b and c
        // side by side.
        all.push_back({Par(a + b, c), 3});
        all.push_back({a + Par(b, c), 3});
      }
    }
  }
  return all;
}

TEST(PartsTest, BuildsAgainstEveryCombinationOfASmallSet) {
  const std::vector<double> set = {1, 2.2, 4.7, 10, 22, 47, 100};
  // 0.4 and 1000 test the ends of the range: with one part nothing lies below 0.4, and three 100s
  // in series still reach just 300.
  for (int parts = 1; parts <= 3; ++parts)
    for (double asked : {0.4, 1.0, 3.3, 6.8, 15.0, 33.3, 68.0, 150.0, 330.0, 1000.0}) {
      SCOPED_TRACE(std::to_string(parts) + " parts for " + std::to_string(asked));
      const Combination c = values::BestBuild(asked, parts, set);
      EXPECT_LE(c.count, parts);
      // Several builds can share the same ohms, so the chosen values are not compared with a list.
      // They must instead give back the ohms reported with them.
      EXPECT_DOUBLE_EQ(c.ohms, values::CombinedOhms(c.form, c.values));
      // The smallest error; on a tie the build below the asked value, then the
      // one of fewer values: one value where one is as good.
      double best = INFINITY;
      for (const Candidate& k : EveryBuild(set, parts))
        best = std::min(best, std::fabs(k.ohms - asked));
      // The same resistance reached through different sums and quotients can differ in its last
      // bits, so errors within 1e-12 of the asked value count as equal.
      const auto tied = [&](const Candidate& k) {
        return std::fabs(std::fabs(k.ohms - asked) - best) <= 1e-12 * asked;
      };
      // True when a build as good as the best lies under the asked value. The margin keeps an
      // exact hit out: for 1.0 the single 1 has no error and is not below.
      bool below = false;
      for (const Candidate& k : EveryBuild(set, parts))
        below = below || (tied(k) && k.ohms < asked - 1e-12 * asked);
      // Starts one above the largest possible count. When a tied build lies below, those above
      // drop out before the counts are compared, so the side goes before the number of parts.
      int fewest = 4;
      for (const Candidate& k : EveryBuild(set, parts))
        if (tied(k) && (!below || k.ohms < asked - 1e-12 * asked))
          fewest = std::min(fewest, k.count);
      EXPECT_NEAR(std::fabs(c.ohms - asked), best, 1e-12 * asked);
      EXPECT_EQ(c.ohms < asked - 1e-12 * asked, below);
      EXPECT_EQ(c.count, fewest);
    }
}

TEST(PartsTest, CornersAndPowerOfTheParts) {
  const double f = 0.05;
  // Walks the forms by number, which needs the enumerators to run from 0 without gaps.
  for (int form = 0; form < values::CombinationFormCount; ++form) {
    Combination c;
    c.form = static_cast<CombinationForm>(form);
    c.count = values::FormValueCount(c.form);
    // Three values are set even for forms that use one or two, so the checks also show that the
    // extra ones are left out.
    c.values = {10, 47, 220};
    c.ohms = values::CombinedOhms(c.form, c.values);
    SCOPED_TRACE(std::string(values::FormName(c.form)));
    // Every part at either end: the extremes are the whole at either end.
    const std::vector<double> corners = values::CornerValues(c, f);
    EXPECT_EQ(corners.size(), static_cast<std::size_t>(1) << c.count);
    // Scaling each part by the same factor scales the whole by it: 10 and 47 in series make 57,
    // with ends at 54.15 and 59.85. The list must begin with the corner of all parts low and end
    // with all high.
    EXPECT_NEAR(corners.front(), c.ohms * (1 - f), 1e-12 * c.ohms);
    EXPECT_NEAR(corners.back(), c.ohms * (1 + f), 1e-12 * c.ohms);
    // The parts' watts add up, and each is I^2 R of its own current.
    const std::array<double, 3> w = values::PartWatts(c, 2.0);
    EXPECT_NEAR(w[0] + w[1] + w[2], 2.0, 1e-12);
    // From P = V^2 / R, the voltage across the whole build when it takes 2 W.
    const double volts = std::sqrt(2.0 * c.ohms);
    const auto& v = c.values;
    std::array<double, 3> expected{};
    switch (c.form) {
      case CombinationForm::Single:
        expected = {2, 0, 0};
        break;
      case CombinationForm::Series:
      case CombinationForm::Series3: {
        // One current runs through the whole chain, so the larger value takes more: 10 and 47
        // share 2 W as 0.351 and 1.649.
        const double amps = volts / c.ohms;
        expected = {amps * amps * v[0], amps * amps * v[1], c.count == 3 ? amps * amps * v[2] : 0};
        break;
      }
      case CombinationForm::Parallel:
      case CombinationForm::Parallel3:
        // Each part has the full voltage across it, so the smaller value takes more: 10 and 47
        // share 2 W as 1.649 and 0.351.
        expected = {volts * volts / v[0], volts * volts / v[1],
                    c.count == 3 ? volts * volts / v[2] : 0};
        break;
      case CombinationForm::SeriesParallel: {
        // The chain of the first two and the third part both have the full voltage across them,
        // but the chain's current depends on its own two values alone.
        const double amps = volts / (v[0] + v[1]);
        expected = {amps * amps * v[0], amps * amps * v[1], volts * volts / v[2]};
        break;
      }
      case CombinationForm::ParallelSeries: {
        // The first part carries the whole current; the voltage it leaves over stands across the
        // other two.
        const double amps = volts / c.ohms, across = volts - amps * v[0];
        expected = {amps * amps * v[0], across * across / v[1], across * across / v[2]};
        break;
      }
    }
    // Compares unused slots too, which must be zero.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(w[k], expected[k], 1e-12) << k;
  }
}

// The parts of a Pi pad and of an O pad one by one, at either end each.
TEST(PartsTest, PadWorstCaseOverEveryCornerOfEveryPart) {
  const double f = 0.02;
  Combination pair;  // 47 + 47 || 470
  pair.form = CombinationForm::ParallelSeries;
  pair.count = 3;
  pair.values = {47, 100, 470};
  pair.ohms = values::CombinedOhms(pair.form, pair.values);
  Combination shunt;
  shunt.form = CombinationForm::Parallel;
  shunt.count = 2;
  shunt.values = {220, 330};
  shunt.ohms = values::CombinedOhms(shunt.form, shunt.values);
  for (const worksheets::NetworkKind kind :
       {worksheets::NetworkKind::Pi, worksheets::NetworkKind::O}) {
    SCOPED_TRACE(static_cast<int>(kind));
    worksheets::CornerLists lists;
    lists[0] = lists[1] = values::CornerValues(shunt, f);
    lists[2] = values::CornerValues(pair, f);
    worksheets::Worksheet w;
    // These must equal the 50 and 75 given to AnalysePad below, or the two ranges would describe
    // different terminations.
    w.Ri = 50;
    w.Ro = 75;
    const worksheets::PadSpread fast =
        worksheets::PartsWorstCase(worksheets::NetworkOf(kind), lists,
                                   {shunt.ohms, shunt.ohms, pair.ohms, 0}, w, f)
            .pad;
    // Brute force: 2 + 2 + 3 parts (O: 3 more for R3's second line).
    const int bits = kind == worksheets::NetworkKind::O ? 10 : 7;
    double lo = INFINITY, hi = -INFINITY, rinLo = INFINITY, rinHi = -INFINITY;
    // Each bit of corner places one part: 128 corners for Pi, 1024 for O.
    for (unsigned corner = 0; corner < (1u << bits); ++corner) {
      unsigned bit = 0;
      // Each call uses up the next bit: 0 gives 0.98 of the value, 1 gives 1.02. The counter
      // starts again with each corner.
      const auto end = [&](double v) { return v * (((corner >> bit++) & 1u) ? 1 + f : 1 - f); };
      // Works on a copy and moves just the parts in use. Calling it twice for the same combination
      // takes fresh bits, so R1 and R2 vary independently although they are built alike.
      const auto built = [&](const Combination& c) {
        std::array<double, 3> v = c.values;
        for (int k = 0; k < c.count; ++k)
          v[static_cast<std::size_t>(k)] = end(v[static_cast<std::size_t>(k)]);
        return values::CombinedOhms(c.form, v);
      };
      const double r1 = built(shunt), r2 = built(shunt);
      double r3 = built(pair);
      // The O pad's two lines vary separately, and AnalysePad gets their mean. One line all high
      // and the other all low give back the nominal R3.
      if (kind == worksheets::NetworkKind::O) r3 = (r3 + built(pair)) / 2;
      const worksheets::PadFigures p = worksheets::AnalysePad(kind, r1, r2, r3, 50, 75);
      lo = std::min(lo, p.LossDb), hi = std::max(hi, p.LossDb);
      rinLo = std::min(rinLo, p.RinOhms), rinHi = std::max(rinHi, p.RinOhms);
    }
    EXPECT_DOUBLE_EQ(fast.LossDb.lo, lo);
    EXPECT_DOUBLE_EQ(fast.LossDb.hi, hi);
    EXPECT_DOUBLE_EQ(fast.RinOhms.lo, rinLo);
    EXPECT_DOUBLE_EQ(fast.RinOhms.hi, rinHi);
  }
}

// The splitter's symmetry against all 2^(3 (ways + 1)) corners of triples.
TEST(PartsTest, SplitterSymmetryAgainstEveryCorner) {
  const double f = 0.05;
  Combination arm;
  arm.form = CombinationForm::SeriesParallel;
  arm.count = 3;
  arm.values = {10, 22, 100};
  arm.ohms = values::CombinedOhms(arm.form, arm.values);
  for (const int ways : {2, 3}) {
    SCOPED_TRACE(ways);
    worksheets::CornerLists lists;
    // One list serves every arm, since the arms are built alike.
    lists[0] = values::CornerValues(arm, f);
    const worksheets::PadSpread fast = worksheets::SplitterPartsWorstCase(lists, ways, 50);
    const int arms = ways + 1;
    worksheets::PadSpread slow;
    // Cleared after the first figures and not set again, because slow gathers its range over all
    // corners and outputs together.
    bool first = true;
    // One index per arm into its eight corners, the input arm first: 512 settings for two ways,
    // 4096 for three.
    std::vector<std::size_t> at(static_cast<std::size_t>(arms), 0);
    for (;;) {
      std::vector<double> values;
      for (std::size_t k : at) values.push_back(lists[0][k]);
      for (int output = 1; output <= ways; ++output) {
        worksheets::WidenSpread(slow, worksheets::AnalyseSplitter(values, 50, output), first);
        first = false;
      }
      // Counts like an odometer: an index that reaches 8 goes back to 0 and carries into the next,
      // so {7, 2, 0} becomes {0, 3, 0}. When the last one wraps too, k runs off the end and the
      // loop stops.
      std::size_t k = 0;
      while (k < at.size() && ++at[k] == lists[0].size()) at[k++] = 0;
      if (k == at.size()) break;
    }
    EXPECT_DOUBLE_EQ(fast.LossDb.lo, slow.LossDb.lo);
    EXPECT_DOUBLE_EQ(fast.LossDb.hi, slow.LossDb.hi);
    EXPECT_DOUBLE_EQ(fast.RinOhms.lo, slow.RinOhms.lo);
    EXPECT_DOUBLE_EQ(fast.RinOhms.hi, slow.RinOhms.hi);
    EXPECT_DOUBLE_EQ(fast.RoutOhms.lo, slow.RoutOhms.lo);
    EXPECT_DOUBLE_EQ(fast.RoutOhms.hi, slow.RoutOhms.hi);
  }
}

// Takes args by value because it appends to them. The checks are EXPECT, as ASSERT cannot be used
// in a function that returns a value, so a caller still gets an answer after a failure.
testjson::Value Json(std::vector<std::string> args, int status = 0) {
  args.push_back("--json");
  const testutil::CalcOutput run = testutil::RunCalc(args);
  EXPECT_EQ(run.status, status) << run.err;
  testjson::Value answer;
  EXPECT_TRUE(testjson::ReadJson(run.out, answer)) << run.out;
  return answer;
}

// The answer gives each resistor's parts, and the achieved figures are the
// built network's; single is the rounding without --parts.
TEST(PartsTest, AnswersGiveThePartsAndTheirFigures) {
  const testjson::Value pairs = Json({"pi", "--loss", "10", "--parts", "pairs", "--power", "2"});
  // Indexed by the digit in the resistor's name, so R1 goes to slot 1 and slot 0 stays empty.
  double built[4] = {};
  for (const testjson::Value& r : pairs["resistors"].items) {
    const testjson::Value& parts = r["parts"];
    ASSERT_FALSE(parts.IsNull());
    EXPECT_EQ(parts["ohms"].number, r["shown_ohms"].number);
    // Signed and relative to the exact value: 100 built as 99 is -1.
    EXPECT_NEAR(parts["error_pct"].number,
                (parts["ohms"].number - r["ohms"].number) / r["ohms"].number * 100, 1e-9);
    EXPECT_EQ(parts["power_w"].items.size(), parts["values"].items.size());
    built[r["name"].text[1] - '0'] = parts["ohms"].number;
  }
  const worksheets::PadFigures f =
      worksheets::AnalysePad(worksheets::NetworkKind::Pi, built[1], built[2], built[3], 50, 50);
  // Equality without a margin also requires the JSON to carry enough digits to read back as the
  // same double.
  EXPECT_EQ(pairs["achieved"]["loss_db"].number, f.LossDb);
  EXPECT_EQ(pairs["achieved"]["rin_ohms"].number, f.RinOhms);

  const testjson::Value single = Json({"t", "--loss", "12", "--parts", "single", "--spread"});
  const testjson::Value plain = Json({"t", "--loss", "12", "--spread"});
  // Entries 0 and 1 are the two ends of the worst-case loss.
  EXPECT_EQ(single["achieved"]["worst"]["loss_db"][0].number,
            plain["achieved"]["worst"]["loss_db"][0].number);
  EXPECT_EQ(single["achieved"]["worst"]["loss_db"][1].number,
            plain["achieved"]["worst"]["loss_db"][1].number);
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(single["resistors"][i]["shown_ohms"].number,
              plain["resistors"][i]["shown_ohms"].number);
}

// The netlist's comment is a request that builds the same network again,
// also when a batch gave the tolerance for every line.
TEST(PartsTest, NetlistCommentRepeatsTheRequest) {
  const struct {
    std::vector<std::string> args;
    // A batch tolerance is added at the end when the line has none, and a line's own 2% wins over
    // the batch's 5%. A batch tolerance of 1% adds nothing.
    std::string input, comment;
  } cases[] = {
      {{"pi", "--loss", "6", "--netlist"}, "", "* velmor-calc pi --loss 6 --netlist\n"},
      {{"--tolerance", "5%", "-"},
       "pi --loss 6 --netlist\n",
       "* velmor-calc pi --loss 6 --netlist --tolerance 5%\n"},
      {{"--tolerance", "5%", "-"},
       "pi --loss 6 --tolerance 2% --netlist\n",
       "* velmor-calc pi --loss 6 --tolerance 2% --netlist\n"},
      {{"--tolerance", "1%", "-"}, "t --netlist\n", "* velmor-calc t --netlist\n"},
  };
  for (const auto& c : cases) {
    const testutil::CalcOutput run = testutil::RunCalc(c.args, c.input);
    EXPECT_EQ(run.status, 0) << c.input;
    // The expected text ends in a line end, so an extra option after it would fail the search.
    EXPECT_NE(run.out.find(c.comment), std::string::npos) << c.input << run.out;
  }
}

TEST(PartsTest, UsageErrors) {
  // An unknown word, a missing value, options that rcalc does not take, and a value given to a
  // plain switch.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"pi", "--parts", "quads"},
                                             {"pi", "--parts"},
                                             {"rcalc", "1k", "--parts", "pairs"},
                                             {"rcalc", "1k", "--netlist"},
                                             {"pi", "--netlist=yes"}}) {
    EXPECT_EQ(testutil::RunCalc(args).status, 2) << args.back();
  }
}

// A comment is one line whatever the user typed: a line end in a stock
// file's name must not hand the simulator a line of its own.
TEST(PartsTest, NetlistCommentsStayComments) {
  const std::string text = worksheets::SubcircuitText(
      "pi", {"in", "out", "gnd"},
      {"velmor-calc pi --stock a\n.control\nshell touch x\n.endc\r\x7f.txt"}, {});
  // Each control character becomes one question mark, so the \r and \x7f side by side give two.
  // With no elements passed, the subcircuit is just its opening and closing lines.
  EXPECT_EQ(text,
            "* velmor-calc pi --stock a?.control?shell touch x?.endc??.txt\n"
            ".subckt pi in out gnd\n.ends\n");
}

}  // namespace
