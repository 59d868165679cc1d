// velmor-calc's additions: --spread, the bridged-T pad, the splitter and
// rcalc --pairs, through RunCalcOnFiles as the program runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "cli/calc_cli.h"
#include "core/values/resistor_combinations.h"
#include "tests/calc_run.h"
#include "tests/json_reader.h"

namespace cli {
namespace {

using Words = std::vector<std::string>;

// Two resistances in parallel.
double Par(double a, double b) {
  return a * b / (a + b);
}

// status, standard output, standard error.
struct Ran {
  // 0 when answered, 1 when the calculation refuses the values, 2 for a usage error.
  int status;
  std::string out, err;
};
Ran Calc(const Words& words) {
  const testutil::CalcOutput run = testutil::RunCalc(words);
  return {run.status, run.out, run.err};
}

// Runs the words with --json added and returns the object that was printed. The checks are
// EXPECTs, so after a failure the caller still gets a value back, possibly an empty one.
testjson::Value Answer(Words words, int status = 0) {
  words.emplace_back("--json");
  const Ran ran = Calc(words);
  EXPECT_EQ(ran.status, status) << ran.out << ran.err;
  testjson::Value answer;
  EXPECT_TRUE(testjson::ReadJson(ran.out, answer)) << ran.out;
  return answer;
}

std::vector<double> Numbers(const testjson::Value& list) {
  std::vector<double> numbers;
  for (const testjson::Value& item : list.items) numbers.push_back(item.number);
  return numbers;
}

// A figure of achieved against its worst range: inside it, and the range wide.
void ExpectInside(const testjson::Value& achieved, const std::string& key) {
  const std::vector<double> range = Numbers(achieved["worst"][key]);
  // Stops before the two indexed reads below. ASSERT leaves only this helper, and the calling test
  // goes on.
  ASSERT_EQ(range.size(), 2u) << key;
  // Strict on both sides, so a range that has shrunk to the figure itself fails.
  EXPECT_LT(range[0], achieved[key].number) << key;
  EXPECT_GT(range[1], achieved[key].number) << key;
}

TEST(CalcSpreadTest, TheAchievedFigureLiesInsideItsRange) {
  const std::vector<Words> padRequests = {
      {"pi", "--tolerance", "5%"},
      {"t", "--ri", "75", "--loss", "10", "--tolerance", "10%"},
      {"o", "--tolerance", "1%"},
      {"h", "--ro", "600", "--loss", "20", "--tolerance", "0.1%"},
      {"min", "--tolerance", "2%"},
      {"bt", "--z", "600", "--loss", "6", "--tolerance", "5%"},
      {"split", "--ways", "4", "--tolerance", "10%"},
  };
  // Copied, since --spread is added to each request.
  for (Words words : padRequests) {
    SCOPED_TRACE(words[0]);
    words.emplace_back("--spread");
    const testjson::Value achieved = Answer(words)["achieved"];
    for (const char* key : {"loss_db", "rin_ohms", "rout_ohms"}) ExpectInside(achieved, key);
  }
  // The dividers have no input and output resistance to report; their ranges are on loss and Rs,
  // or on output voltage and current.
  ExpectInside(Answer({"rdiv", "--spread", "--tolerance", "5%"})["achieved"], "loss_db");
  ExpectInside(Answer({"rdiv", "--spread", "--tolerance", "5%"})["achieved"], "rs_ohms");
  ExpectInside(Answer({"vdiv", "--spread", "--tolerance", "5%"})["achieved"], "vout_volts");
  ExpectInside(Answer({"vdiv", "--spread", "--tolerance", "5%"})["achieved"], "current_ma");
}

// The resistor divider at 10%, 1.5k over 3.3k, worked by hand: the most loss
// with R1 high and R3 low, the least the other way; Rs with both low or high.
TEST(CalcSpreadTest, HandWorkedResistorDivider) {
  const testjson::Value answer = Answer({"rdiv", "--tolerance", "10%", "--spread"});
  // The corner values below hold only for this pair, so any other rounding ends the test here.
  ASSERT_EQ(answer["resistors"][0]["shown_ohms"].number, 1500);
  ASSERT_EQ(answer["resistors"][1]["shown_ohms"].number, 3300);
  const testjson::Value& worst = answer["achieved"]["worst"];
  // 10% puts R1 in 1350 to 1650 and R3 in 2970 to 3630. The least loss is 4980 / 3630 = 1.3719, or
  // 2.746 dB; the most is 4620 / 2970 = 1.5556, or 3.838 dB.
  EXPECT_NEAR(worst["loss_db"][0].number, 20 * std::log10((1350.0 + 3630) / 3630), 1e-12);
  EXPECT_NEAR(worst["loss_db"][1].number, 20 * std::log10((1650.0 + 2970) / 2970), 1e-12);
  // 1350 * 2970 / 4320 = 928.125 and 1650 * 3630 / 5280 = 1134.375.
  EXPECT_NEAR(worst["rs_ohms"][0].number, Par(1350, 2970), 1e-9);
  EXPECT_NEAR(worst["rs_ohms"][1].number, Par(1650, 3630), 1e-9);
}

TEST(CalcSpreadTest, OnlyWhenAskedAndNoneAtExact) {
  // Two different answers: without --spread the key is absent, while at Exact, where parts have no
  // tolerance, it is present and null.
  EXPECT_FALSE(Answer({"pi"})["achieved"].Has("worst"));
  EXPECT_TRUE(Answer({"pi", "--spread", "--tolerance", "Exact"})["achieved"]["worst"].IsNull());
  EXPECT_TRUE(Answer({"vdiv", "--spread", "--tolerance", "Exact"})["achieved"]["worst"].IsNull());
  // A refused request has no achieved figures at all.
  EXPECT_TRUE(Answer({"pi", "--loss", "60", "--spread"}, 1)["achieved"].IsNull());
  const std::string text = Calc({"pi", "--tolerance", "Exact", "--spread"}).out;
  // The newlines on both sides make this a whole line of its own.
  EXPECT_NE(text.find("\nworst none\n"), std::string::npos) << text;
}

TEST(CalcSpreadTest, TextLineGivesEachRange) {
  const std::string text = Calc({"rdiv", "--tolerance", "10%", "--spread"}).out;
  const std::size_t at = text.find("worst loss_db=");
  ASSERT_NE(at, std::string::npos) << text;
  // Cut at the line end, so that the comparison covers the complete line and nothing after it. The
  // numbers are those of HandWorkedResistorDivider, in text form.
  const std::string line = text.substr(at, text.find('\n', at) - at);
  EXPECT_EQ(line, "worst loss_db=2.746454..3.837711 rs_ohms=928.125..1134.375");
}

TEST(CalcPeerNetworksTest, ExactValuesGiveTheAskedLossAndAPerfectMatch) {
  struct Case {
    Words words;
    double lossDb, z;
  };
  // A matched splitter with N ways loses 20 log10(N) dB: 6.02 for two, 9.54 for three, 24.08 for
  // sixteen. The first split row gives no --ways and so relies on the default of two.
  const std::vector<Case> cases = {
      {{"bt", "--z", "50", "--loss", "3"}, 3, 50},
      {{"bt", "--z", "600", "--loss", "20"}, 20, 600},
      {{"bt", "--z", "1", "--loss", "0.1"}, 0.1, 1},
      {{"bt", "--z", "1000", "--loss", "50"}, 50, 1000},
      {{"split", "--z", "75"}, 20 * std::log10(2), 75},
      {{"split", "--z", "50", "--ways", "3"}, 20 * std::log10(3), 50},
      {{"split", "--z", "50", "--ways", "16"}, 20 * std::log10(16), 50},
  };
  for (Case c : cases) {
    c.words.insert(c.words.end(), {"--tolerance", "Exact"});
    // The third word is the value of --z in every case, which the order of the words above must
    // keep.
    SCOPED_TRACE(c.words[0] + " " + c.words[2]);
    const testjson::Value achieved = Answer(c.words)["achieved"];
    EXPECT_NEAR(achieved["loss_db"].number, c.lossDb, 1e-9);
    // The tolerance scales with Z, because the cases run from 1 to 1000 ohms.
    EXPECT_NEAR(achieved["rin_ohms"].number, c.z, c.z * 1e-9);
    EXPECT_NEAR(achieved["rout_ohms"].number, c.z, c.z * 1e-9);
    // A perfect match has no finite return loss, and JSON has no infinity, so null stands for it.
    EXPECT_TRUE(achieved["return_loss_in_db"].IsNull());
    EXPECT_TRUE(achieved["return_loss_out_db"].IsNull());
  }
}

// Checked in one direction: what the T pad answers, these networks must answer too, but they may
// add keys of their own.
TEST(CalcPeerNetworksTest, TheSameKeysAsThePads) {
  const testjson::Value pad = Answer({"t"});
  for (const Words& words : {Words{"bt"}, Words{"split"}}) {
    SCOPED_TRACE(words[0]);
    const testjson::Value answer = Answer(words);
    for (const auto& [key, value] : pad.members) EXPECT_TRUE(answer.Has(key)) << key;
    for (const auto& [key, value] : pad["achieved"].members)
      EXPECT_TRUE(answer["achieved"].Has(key)) << key;
    // Without this an empty list would pass the loop below unchecked.
    ASSERT_FALSE(answer["resistors"].items.empty());
    for (const testjson::Value& r : answer["resistors"].items)
      for (const char* key : {"name", "role", "ohms", "eng", "shown", "shown_ohms"})
        EXPECT_TRUE(r.Has(key)) << key;
  }
  // Rounded like the pads: 50 ohm arms at 10% are 47, the 3 dB bridge 20.6 is 22.
  const testjson::Value bt = Answer({"bt", "--tolerance", "10%"});
  // At 3 dB the voltage ratio is 1.41254, so the bridge is 50 * 0.41254 = 20.63 ohms and the shunt
  // 50 / 0.41254 = 121.2, shown as 120.
  EXPECT_EQ(bt["resistors"][0]["shown"].text, "47");
  EXPECT_EQ(bt["resistors"][2]["shown"].text, "22");
  EXPECT_EQ(bt["resistors"][3]["shown"].text, "120");
  EXPECT_EQ(Answer({"split", "--ways", "2"})["resistors"][0]["shown"].text,
            "16.5");  // E96 for 16.67
}

TEST(CalcPeerNetworksTest, RefusalsAndUsageErrors) {
  struct Case {
    Words words;
    int status;
    const char* message;
  };
  // Two limits apply to one option: --z 1001 passes the option's own range of 0 to 100000 and is
  // refused by the calculation with status 1, while --z 200000 fails that first range with status
  // 2. Where both Z and the loss are wrong, the message is the one for Z.
  const std::vector<Case> cases = {
      {{"bt", "--z", "0.5"}, 1, "*** Z range is 1 to 1000 ***"},
      {{"bt", "--z", "1001"}, 1, "*** Z range is 1 to 1000 ***"},
      {{"bt", "--loss", "0"}, 1, "*** Loss Range is 0.1 to 50 dB ***"},
      {{"bt", "--loss", "60", "--z", "2000"}, 1, "*** Z range is 1 to 1000 ***"},
      {{"split", "--z", "0"}, 1, "*** Z range is 1 to 1000 ***"},
      {{"split", "--ways", "17"}, 2, "--ways 17 is outside 2 to 16"},
      {{"split", "--ways", "1"}, 2, "--ways 1 is outside 2 to 16"},
      {{"split", "--ways", "2.5"}, 2, "--ways takes a whole number, not '2.5'"},
      {{"split", "--loss", "3"}, 2, "--loss does not apply to split"},
      {{"bt", "--ri", "50"}, 2, "--ri does not apply to bt"},
      {{"bt", "--z", "200000"}, 2, "--z 200000 is outside 0 to 100000"},
      {{"rcalc", "1k", "--spread"}, 2, "--spread does not apply to rcalc"},
      {{"pi", "--spread=yes"}, 2, "--spread takes no value"},
      {{"pi", "--pairs"}, 2, "--pairs does not apply to pi"},
      {{"rcalc", "1k", "--series", "E24"}, 2, "--series goes with --pairs"},
      {{"rcalc", "1k", "--pairs", "--series", "E6"},
       2,
       "--series takes E12, E24, E48, E96 or E192, not 'E6'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Ran ran = Calc(c.words);
    EXPECT_EQ(ran.status, c.status);
    // Compares all of standard error, so a second line or a missing line end fails.
    EXPECT_EQ(ran.err, std::string("velmor-calc: ") + c.message + "\n");
  }
}

// Each combination against arithmetic done here, its values in the series.
void ExpectCombinationsHold(const testjson::Value& answer, const std::string& series) {
  // binary_search below needs these in ascending order.
  const std::vector<double>& values = values::SeriesValues(series);
  const double asked = answer["asked_ohms"].number;
  // The answer must list the forms in this order, one combination for each.
  const std::vector<std::string> forms = {
      "single", "series", "parallel", "series3", "parallel3", "series-parallel", "parallel-series"};
  ASSERT_EQ(answer["combinations"].items.size(), forms.size());
  for (std::size_t i = 0; i < forms.size(); ++i) {
    const testjson::Value& c = answer["combinations"][i];
    SCOPED_TRACE(forms[i]);
    EXPECT_EQ(c["form"].text, forms[i]);
    const std::vector<double> v = Numbers(c["values"]);
    // An exact match of doubles: a value must come through the JSON text unchanged to be found in
    // the series.
    for (double x : v) EXPECT_TRUE(std::binary_search(values.begin(), values.end(), x)) << x;
    double ohms = 0;
    // at() throws if a combination has too few values. The position matters in the two mixed
    // forms: series-parallel is the first two in series with the third across them,
    // parallel-series the first in series with the other two in parallel.
    if (forms[i] == "single") ohms = v.at(0);
    if (forms[i] == "series") ohms = v.at(0) + v.at(1);
    if (forms[i] == "parallel") ohms = Par(v.at(0), v.at(1));
    if (forms[i] == "series3") ohms = v.at(0) + v.at(1) + v.at(2);
    if (forms[i] == "parallel3") ohms = Par(Par(v.at(0), v.at(1)), v.at(2));
    if (forms[i] == "series-parallel") ohms = Par(v.at(0) + v.at(1), v.at(2));
    if (forms[i] == "parallel-series") ohms = v.at(0) + Par(v.at(1), v.at(2));
    EXPECT_NEAR(c["ohms"].number, ohms, ohms * 1e-12);
    // The error is signed and in percent of the asked value: 99.999 for 100 is about -0.001.
    EXPECT_NEAR(c["error_pct"].number, (ohms - asked) / asked * 100, 1e-9);
  }
}

TEST(CalcPairsTest, TheSeriesOfTheToleranceOrTheOneAsked) {
  // The request, the series searched and the value asked in ohms.
  const std::vector<std::tuple<Words, std::string, double>> cases = {
      {{"rcalc", "4.7k", "--pairs"}, "E96", 4700},
      {{"rcalc", "1234.5", "--pairs", "--tolerance", "Exact"}, "E192", 1234.5},
      {{"rcalc", "333", "--pairs", "--tolerance", "10%"}, "E12", 333},
      {{"rcalc", "2.2M", "--pairs", "--tolerance", "5%"}, "E24", 2.2e6},
      {{"rcalc", "1.5m", "--pairs", "--series", "e48"}, "E48", 1.5e6},
      {{"rcalc", "47k", "--pairs", "--tolerance", "1%", "--series", "E24"}, "E24", 47000},
      // The value typed, not 1.001 times 1000, which rounds to the double below.
      {{"rcalc", "1.001k", "--pairs", "--series", "E12"}, "E12", 1001},
      {{"rcalc", "1.001M", "--pairs", "--series", "E12"}, "E12", 1001000},
  };
  for (const auto& [words, series, asked] : cases) {
    SCOPED_TRACE(words[1]);
    const testjson::Value answer = Answer(words);
    EXPECT_EQ(answer["series"].text, series);
    // Compared exactly, since even the last bit of the asked value counts here.
    EXPECT_EQ(answer["asked_ohms"].number, asked);
    ExpectCombinationsHold(answer, series);
  }
  // The single nearest value is the calculator's own, in ohms.
  EXPECT_EQ(Answer({"rcalc", "4.7k", "--pairs"})["combinations"][0]["values"][0].number, 4750);
  // The key appears only with --pairs. A refused value keeps the key but makes it null.
  EXPECT_FALSE(Answer({"rcalc", "4.7k"}).Has("combinations"));
  const testjson::Value refused = Answer({"rcalc", "4k7", "--pairs"}, 1);
  EXPECT_TRUE(refused["combinations"].IsNull());
}

TEST(CalcPairsTest, TextLines) {
  // The four lines are matched as one piece, so their order counts as well. For the parallel pair,
  // 100 * 1e7 / (1e7 + 100) = 99.999.
  const std::string text = Calc({"rcalc", "100", "--pairs", "--tolerance", "10%"}).out;
  // 18 + 82 is the first exact E12 pair; 10 megohm across 100 the nearest parallel.
  EXPECT_NE(
      text.find("\ncombinations series=E12 asked_ohms=100\n"
                "combination form=single values=100 ohms=100 error_pct=0\n"
                "combination form=series values=18,82 ohms=100 error_pct=0\n"
                "combination form=parallel values=100,1e+07 ohms=99.999 error_pct=-0.00099999\n"),
      std::string::npos)
      << text;
}

}  // namespace
}  // namespace cli
