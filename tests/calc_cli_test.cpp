/*
 * Runs the calculator's command line through testutil::RunCalc and checks its status, standard
 * output and standard error. Most tests go through Calc, or through Json, which adds --json and
 * insists on one valid object on one line; Resistor then finds a part in that object by name.
 * Status 0 means answered, 1 that the calculation refused the values, and 2 a usage error.
 * Requests come as arguments or, with "-", as lines of standard input, and a batch ends with the
 * highest status of its lines. The last tests call the request splitter and the JSON writers
 * directly.
 */
#include "cli/calc_cli.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "cli/calc_output.h"
#include "cli/calc_output_testing.h"
#include "cli/calc_request.h"
#include "tests/calc_run.h"
#include "tests/json_reader.h"

namespace cli {
namespace {

using Args = std::vector<std::string>;

// The status starts at -1, which no test expects, so a run that was never filled in cannot pass.
struct CalcRun {
  int status = -1;
  std::string out;
  std::string err;
};

// input is what the calculator reads as standard input; it matters for the "-" requests.
CalcRun Calc(const Args& args, const std::string& input = "") {
  const testutil::CalcOutput ran = testutil::RunCalc(args, input);
  CalcRun run;
  run.status = ran.status;
  run.out = ran.out;
  run.err = ran.err;
  return run;
}

// The words of a request line, as the batch splits them.
Args RequestWords(const std::string& line) {
  std::vector<std::string_view> words;
  SplitRequestWords(line, words);
  // Copies the views into strings, so that the result owns its text.
  return Args(words.begin(), words.end());
}

// For trace messages only: an empty argument or one with blanks in it cannot be told apart here.
std::string Joined(const Args& args) {
  std::string text;
  for (const std::string& a : args) text += (text.empty() ? "" : " ") + a;
  return text;
}

// getline drops the line ends and also returns a last line that has none, so a missing final line
// end does not change the count.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Runs args with --json; the output must be one valid JSON object on one line.
testjson::Value Json(Args args, int expectedStatus = 0) {
  // args is the function's own copy, so the caller's list stays as it was.
  args.push_back("--json");
  const CalcRun run = Calc(args);
  EXPECT_EQ(run.status, expectedStatus);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(Lines(run.out).size(), 1u) << run.out;
  // Checked by itself, because Lines counts an unfinished last line too.
  EXPECT_EQ(run.out.back(), '\n');
  testjson::Value value;
  EXPECT_TRUE(testjson::ReadJson(run.out, value)) << run.out;
  EXPECT_EQ(value.kind, testjson::Value::Object);
  return value;
}

// Returns a reference into answer, so answer must be a named value that outlives the result. A
// missing name records a failure and gives an empty value, which lets the test go on to its other
// checks.
const testjson::Value& Resistor(const testjson::Value& answer, const std::string& name) {
  for (const testjson::Value& r : answer["resistors"].items)
    if (r["name"].text == name) return r;
  // Static, because it is returned by reference.
  static const testjson::Value none;
  ADD_FAILURE() << "no " << name;
  return none;
}

// Five significant digits, as the worksheets' tables give them.
void ExpectFiveDigits(double actual, double expected) {
  // The relative 5e-5 is half a unit in the fifth digit of a number starting with 1, and looser
  // for the others: 292.40 may be off by 0.0146. The 1e-12 keeps the tolerance above zero when
  // zero is expected.
  EXPECT_NEAR(actual, expected, std::fabs(expected) * 5e-5 + 1e-12);
}

// The full path from the option texts to the JSON numbers, with one or more rows for each of the
// four pads, from the lowest loss of 0.1 dB to the highest of 50.
TEST(CalcJsonTest, AttenuatorTableRows) {
  struct Case {
    const char* network;
    const char* ri;
    const char* ro;
    const char* loss;
    double r1, r2, r3;
  };
  const std::vector<Case> cases = {
      {"pi", "50", "50", "3", 292.40, 292.40, 17.615},
      {"o", "600", "600", "20", 733.33, 733.33, 1485.0},
      {"t", "75", "50", "10", 48.634, 18.078, 43.033},
      {"h", "50", "75", "10", 9.0390, 24.317, 43.033},
      {"o", "50", "50", "0.1", 8686.0, 8686.0, 0.28783},
      {"h", "50", "50", "50", 24.842, 24.842, 0.31623},
      {"t", "75", "50", "5.8", 43.305, 0.45986, 85.230},
      {"pi", "1000", "1", "36.1", 106980, 1.0005, 1008.9},
  };
  for (const Case& c : cases) {
    const Args args = {c.network, "--ri", c.ri, "--ro", c.ro, "--loss", c.loss};
    SCOPED_TRACE(Joined(args));
    const testjson::Value answer = Json(args);
    EXPECT_EQ(answer["network"].text, c.network);
    EXPECT_TRUE(answer["error"].IsNull());
    ASSERT_EQ(answer["resistors"].items.size(), 3u);
    ExpectFiveDigits(Resistor(answer, "R1")["ohms"].number, c.r1);
    ExpectFiveDigits(Resistor(answer, "R2")["ohms"].number, c.r2);
    ExpectFiveDigits(Resistor(answer, "R3")["ohms"].number, c.r3);
    // Exact, since atof and the program must read the same text as the same double.
    EXPECT_EQ(answer["inputs"]["ri_ohms"].number, std::atof(c.ri));
    EXPECT_EQ(answer["inputs"]["loss_db"].number, std::atof(c.loss));
  }
}

TEST(CalcJsonTest, MinimumLossPadTableRows) {
  struct Case {
    const char* ri;
    const char* ro;
    double r1, r3;
    const char* lossText;
  };
  // For 75 and 50 ohms, R1 = sqrt(75 * 25) = 43.301 and R3 = 50 * sqrt(75 / 25) = 86.603. Ri is
  // above Ro in each row, as this pad demands.
  const std::vector<Case> cases = {
      {"75", "50", 43.301, 86.603, "5.72"},
      {"600", "150", 519.62, 173.21, "11.44"},
      {"51", "50", 7.1414, 357.07, "1.22"},
      {"1000", "1", 999.50, 1.0005, "36.02"},
  };
  for (const Case& c : cases) {
    const Args args = {"min", "--ri", c.ri, "--ro", c.ro};
    SCOPED_TRACE(Joined(args));
    const testjson::Value answer = Json(args);
    ASSERT_EQ(answer["resistors"].items.size(), 2u);  // no R2 on this worksheet
    ExpectFiveDigits(Resistor(answer, "R1")["ohms"].number, c.r1);
    ExpectFiveDigits(Resistor(answer, "R3")["ohms"].number, c.r3);
    EXPECT_EQ(answer["pad_loss_text"].text, c.lossText);
    // lossText has two decimals, so the full figure may differ from it by half a unit of the
    // second: 5.719475 is shown as 5.72.
    EXPECT_NEAR(answer["loss_db"].number, std::atof(c.lossText), 0.005);
  }
}

TEST(CalcJsonTest, DividerTableRows) {
  struct Case {
    Args args;
    double r1, r3;
  };
  // The default voltage divider takes 15 V down to 5 V at 10 mA: 10 V / 10 mA = 1000 ohms over 5 V
  // / 10 mA = 500. In the resistor divider --rs is in kilohms: at 20 dB the voltage ratio is 10,
  // so 0.5 gives R1 = 10 * 500 = 5000 and R3 = 5000 / 9 = 555.56.
  const std::vector<Case> cases = {
      {{"vdiv"}, 1000, 500},
      {{"vdiv", "--vplus", "3.3", "--vout", "1.8", "--ibias", "0.5"}, 3000, 3600},
      {{"vdiv", "--vplus", "12", "--vminus", "-12", "--vout", "0", "--ibias", "1"}, 12000, 12000},
      {{"vdiv", "--ibias", "10000"}, 1, 0.5},
      {{"rdiv"}, 1412.5375, 3424.0218},
      {{"rdiv", "--loss", "6", "--rs", "10"}, 19952.623, 20047.602},
      {{"rdiv", "--loss", "20", "--rs", "0.5"}, 5000, 555.5556},
      {{"rdiv", "--loss", "50"}, 316227.77, 1003.1723},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const testjson::Value answer = Json(c.args);
    ASSERT_EQ(answer["resistors"].items.size(), 2u);
    ExpectFiveDigits(Resistor(answer, "R1")["ohms"].number, c.r1);
    ExpectFiveDigits(Resistor(answer, "R3")["ohms"].number, c.r3);
  }
}

TEST(CalcJsonTest, EngineeringAndShownTexts) {
  struct Case {
    Args args;
    const char* name;
    const char* eng;
    const char* shown;
  };
  // eng is the calculated value and shown the one to use at the tolerance, so only shown changes
  // from row to row for the same part. The last row is marked at the high end: 50 dB is a ratio of
  // 316.2, and times 1 megohm that gives 316.2M.
  const std::vector<Case> cases = {
      {{"pi"}, "R1", "292.4", "294"},
      {{"pi", "--tolerance", "Exact"}, "R1", "292.4", "292.4"},
      {{"pi", "--tolerance", "10%"}, "R1", "292.4", "270"},
      {{"pi", "--tolerance", "0.1%"}, "R3", "17.61", "17.6"},
      // Below 1 ohm there is no standard value: shown exact, marked.
      {{"t", "--loss", "0.1"}, "R1", "0.29", "0.29*"},
      {{"t", "--loss", "0.1", "--tolerance", "Exact"}, "R1", "0.29", "0.29"},
      {{"vdiv", "--ibias", "10000"}, "R3", "0.50", "0.50*"},
      {{"rdiv", "--tolerance", "5%"}, "R1", "1.41K", "1.5k"},
      {{"rdiv", "--loss", "50", "--rs", "1000"}, "R1", "316.2M", "316.2M*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const testjson::Value answer = Json(c.args);
    const testjson::Value& r = Resistor(answer, c.name);
    EXPECT_EQ(r["eng"].text, c.eng);
    EXPECT_EQ(r["shown"].text, c.shown);
  }
}

TEST(CalcJsonTest, ResistorCalculatorRows) {
  struct Case {
    const char* value;
    const char *e192, *e96, *e24, *e12, *noise;
  };
  // The rounded texts keep the digits of their series, three for E192 and E96 and two for E24 and
  // E12, so 1 ohm is "1.00" in one and "1.0" in the other.
  const std::vector<Case> cases = {
      {"4.7k", "4.70k", "4.75k", "4.7k", "4.7k", "8.67nV"},
      {"1", "1.00", "1.00", "1.0", "1.0", "126.5pV"},
      {"22k", "22.1k", "22.1k", "22k", "22k", "18.77nV"},
      {"9.1M", "9.09M", "9.09M", "9.1M", "8.2M", "381.6nV"},
      {"4.75k", "4.75k", "4.75k", "4.7k", "4.7k", "8.72nV"},
      // Longer than the window's field takes: scripts get what the rounding reads.
      {"4.706k", "4.70k", "4.75k", "4.7k", "4.7k", "8.68nV"},
      {"0.047k", "47.0", "47.5", "47", "47", "867.4pV"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const testjson::Value answer = Json({"rcalc", c.value});
    EXPECT_EQ(answer["value"].text, c.value);
    EXPECT_EQ(answer["e192"].text, c.e192);
    EXPECT_EQ(answer["e96"].text, c.e96);
    EXPECT_EQ(answer["e24"].text, c.e24);
    EXPECT_EQ(answer["e12"].text, c.e12);
    EXPECT_EQ(answer["noise"].text, c.noise);
    EXPECT_EQ(answer["shown"].text, c.e96);  // the default tolerance is 1 %
    EXPECT_GT(answer["noise_volts"].number, 0);
  }
  // sqrt(1000 * 1.6008e-20) is about 4.0 nV, so the allowed 1e-20 is a few parts in 10^12 of it.
  EXPECT_NEAR(Json({"rcalc", "1k"})["noise_volts"].number, std::sqrt(1000 * 1.6008e-20), 1e-20);
}

TEST(CalcJsonTest, EveryNetworkAnswersWithTheSameKeys) {
  for (const char* network : {"pi", "t", "o", "h", "min", "rdiv", "vdiv"}) {
    SCOPED_TRACE(network);
    const testjson::Value answer = Json({network});
    for (const char* key :
         {"network", "tolerance", "status", "inputs", "resistors", "achieved", "error"})
      EXPECT_TRUE(answer.Has(key)) << key;
    EXPECT_EQ(answer["tolerance"].text, "1%");
    EXPECT_EQ(answer["status"].number, 0);
    EXPECT_EQ(answer["achieved"].kind, testjson::Value::Object);
    // Holds for the parts of each network, whatever their number: a role is always named, and the
    // shown value is there as a number beside its text.
    for (const testjson::Value& r : answer["resistors"].items) {
      EXPECT_FALSE(r["role"].text.empty());
      EXPECT_EQ(r["shown_ohms"].kind, testjson::Value::Number);
    }
  }
  // Asked apart from the loop, because rcalc needs a value on the line.
  const testjson::Value rcalc = Json({"rcalc", "100"});
  for (const char* key : {"network", "tolerance", "inputs", "resistors", "achieved", "error"})
    EXPECT_TRUE(rcalc.Has(key)) << key;
}

TEST(CalcJsonTest, AchievedFiguresOfTheShownValues) {
  // Exact values give back the design.
  const testjson::Value exact =
      Json({"t", "--ri", "75", "--ro", "50", "--loss", "10", "--tolerance", "Exact"});
  // With unrounded resistors the analysis must return what the design started from, which checks
  // the two calculations against each other.
  EXPECT_NEAR(exact["achieved"]["rin_ohms"].number, 75, 1e-9);
  EXPECT_NEAR(exact["achieved"]["rout_ohms"].number, 50, 1e-9);
  EXPECT_NEAR(exact["achieved"]["loss_db"].number, 10, 1e-9);
  EXPECT_TRUE(exact["achieved"]["return_loss_in_db"].IsNull());
  EXPECT_TRUE(exact["achieved"]["return_loss_out_db"].IsNull());
  // A pad has a power breakdown only when --power gives the input.
  EXPECT_TRUE(exact["achieved"]["power_w"].IsNull());

  // The E12 Pi pad worked by hand in the tests of the analysis: 100, 100, 68.
  const testjson::Value e12 = Json({"pi", "--loss", "10", "--tolerance", "10%", "--power", "1"});
  EXPECT_EQ(Resistor(e12, "R3")["shown_ohms"].number, 68);
  // From the load back: 50 across 100 is 33.333, plus 68 is 101.333, and 100 across that is 50.331
  // ohms.
  EXPECT_NEAR(e12["achieved"]["rin_ohms"].number, 50.331, 5e-4);
  EXPECT_NEAR(e12["achieved"]["loss_db"].number, 9.6288, 5e-4);
  // The mismatch is 0.331 / 100.331 = 0.0033, and -20 log10 of that is 49.63 dB.
  EXPECT_NEAR(e12["achieved"]["return_loss_in_db"].number, 49.63, 5e-3);
  const testjson::Value& power = e12["achieved"]["power_w"];
  EXPECT_EQ(power["input"].number, 1);
  // Power is conserved: what the three resistors and the load take must add up to the 1 W put in.
  EXPECT_NEAR(power["R1"].number + power["R2"].number + power["R3"].number + power["load"].number,
              1, 1e-12);

  // The minimum-loss pad has no R2 to dissipate anything.
  const testjson::Value min = Json({"min", "--power", "1"});
  EXPECT_FALSE(min["achieved"]["power_w"].Has("R2"));
  EXPECT_TRUE(min["achieved"]["power_w"].Has("R3"));

  const testjson::Value rdiv = Json({"rdiv", "--tolerance", "10%"});
  // The parts are 1.5k and 3.3k: 4800 / 3300 = 1.4545 is 3.2545 dB, and the two in parallel are
  // 1031.25 ohms.
  EXPECT_NEAR(rdiv["achieved"]["loss_db"].number, 3.2545, 5e-5);
  EXPECT_DOUBLE_EQ(rdiv["achieved"]["rs_ohms"].number, 1031.25);

  // The voltage divider always gives its dissipation.
  const testjson::Value vdiv = Json({"vdiv", "--tolerance", "10%"});
  // At 10% the 500 ohm resistor becomes 470, so 15 V now stand across 1470 ohms and the output
  // drops to 4.796 V.
  EXPECT_NEAR(vdiv["achieved"]["vout_volts"].number, 15.0 * 470 / 1470, 1e-12);
  EXPECT_NEAR(vdiv["achieved"]["current_ma"].number, 15.0 / 1470 * 1000, 1e-12);
  EXPECT_NEAR(vdiv["achieved"]["power_w"]["R3"].number, std::pow(15.0 / 1470, 2) * 470, 1e-12);
}

TEST(CalcJsonTest, FullPrecisionSurvivesTheText) {
  // 3000 ohm comes out of the arithmetic as 2999.999999999999.
  const testjson::Value answer =
      Json({"vdiv", "--vplus", "3.3", "--vout", "1.8", "--ibias", "0.5"});
  const double r1 = Resistor(answer, "R1")["ohms"].number;
  // A writer that rounded to fewer digits would print 3000, and this check would fail.
  EXPECT_NE(r1, 3000);
  EXPECT_NEAR(r1, 3000, 1e-9);
}

// message is the text without the "velmor-calc: " prefix, which text mode adds and JSON leaves
// out.
struct RefusalCase {
  Args args;
  const char* message;
};

// One list for both output modes, so that a message cannot differ between them. It is built at the
// first call and kept.
const std::vector<RefusalCase>& Refusals() {
  static const std::vector<RefusalCase> cases = {
      {{"pi", "--loss", "60"}, "*** Loss Range is 0.1 to 50 dB ***"},
      {{"o", "--loss", "0"}, "*** Loss Range is 0.1 to 50 dB ***"},
      // Both checks fail; the resistance message is the one left standing.
      {{"pi", "--loss", "60", "--ri", "5000"}, "*** Ri range is 1 to 1000 ***"},
      {{"h", "--ro", "1001"}, "*** Ro range is 1 to 1000 ***"},
      // The largest value the field takes is still refused by the calculation.
      {{"t", "--ri", "100000"}, "*** Ri range is 1 to 1000 ***"},
      {{"t", "--ri", "75", "--ro", "50", "--loss", "5.7"}, "*** For Ri, Ro Loss = 5.72 dB min ***"},
      {{"min", "--ri", "50", "--ro", "50"}, "*** Ri must be greater than Ro ***"},
      {{"min", "--ri", "0", "--ro", "2000"}, "*** maximum allowed value of R2 is 1000 ***"},
      {{"vdiv", "--vplus", "5"}, "*** V+ Must Be Greater Than Vo ***"},
      {{"vdiv", "--ibias", "-1000000"}, "*** The Sign of Ibias Must Be Positive ***"},
      {{"vdiv", "--ibias", "0"}, "*** Ibias Must Be Greater Than .001 mA ***"},
      {{"rdiv", "--loss", "100"}, "*** Loss Must Be Less Than 50 dB ***"},
      {{"rdiv", "--rs", "0"}, "*** Rs Must Be At Least 1 Ohm ***"},
      {{"rcalc", "10M"}, "Values between 1 ohm and 10 Mohm Only"},
      {{"rcalc", "4k7"}, "Values between 1 ohm and 10 Mohm Only"},
      {{"rcalc", "12345678"}, "Values between 1 ohm and 10 Mohm Only"},
      {{"rcalc", ""}, "Values between 1 ohm and 10 Mohm Only"},
  };
  return cases;
}

TEST(CalcRefusalTest, TextModeGivesTheWorksheetMessageOnStderr) {
  for (const RefusalCase& c : Refusals()) {
    SCOPED_TRACE(Joined(c.args));
    const CalcRun run = Calc(c.args);
    EXPECT_EQ(run.status, 1);
    // A refused request prints no part of an answer, so a script reading standard output gets
    // nothing by mistake.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, std::string("velmor-calc: ") + c.message + "\n");
  }
}

TEST(CalcRefusalTest, JsonGivesTheMessageInError) {
  for (const RefusalCase& c : Refusals()) {
    SCOPED_TRACE(Joined(c.args));
    const testjson::Value answer = Json(c.args, 1);
    EXPECT_EQ(answer["error"].text, c.message);
    EXPECT_EQ(answer["status"].number, 1);
    // The keys stay in place on a refusal, with an empty list and a null, so a reader need not
    // test for them first.
    EXPECT_TRUE(answer["resistors"].items.empty());
    EXPECT_TRUE(answer["achieved"].IsNull());
  }
  // 40 is below the default Ro of 50, which this pad refuses. Its own two fields then follow the
  // same rule and become null.
  const testjson::Value min = Json({"min", "--ri", "40"}, 1);
  EXPECT_TRUE(min["loss_db"].IsNull());
  EXPECT_TRUE(min["pad_loss_text"].IsNull());
  EXPECT_TRUE(Json({"rcalc", "0.5"}, 1)["e96"].IsNull());
}

TEST(CalcUsageTest, BadArgumentsGiveOneLineAndStatus2) {
  struct Case {
    Args args;
    const char* message;
  };
  // Several rows differ by little. "--ri --loss" leaves --ri without a value, since an option name
  // is not taken as one, yet "-1" is read as a number. "1e999" is refused as no number because it
  // is beyond a double. The --high and --low message names the options in the order they were
  // typed.
  const std::vector<Case> cases = {
      {{"pi", "--ri", "x"}, "--ri takes a number, not 'x'"},
      {{"pi", "--ri", "50x"}, "--ri takes a number, not '50x'"},
      {{"pi", "--ri", ""}, "--ri takes a number, not ''"},
      {{"pi", "--ri", " 50"}, "--ri takes a number, not ' 50'"},
      {{"pi", "--loss", "nan"}, "--loss takes a number, not 'nan'"},
      {{"pi", "--loss", "-NAN"}, "--loss takes a number, not '-NAN'"},
      {{"pi", "--loss", "inf"}, "--loss takes a number, not 'inf'"},
      {{"pi", "--loss", "1e999"}, "--loss takes a number, not '1e999'"},
      {{"pi", "--ri", "100001"}, "--ri 100001 is outside 0 to 100000"},
      {{"pi", "--ri", "-1"}, "--ri -1 is outside 0 to 100000"},
      {{"pi", "--loss", "100.01"}, "--loss 100.01 is outside 0 to 100"},
      {{"rdiv", "--rs", "10001"}, "--rs 10001 is outside 0 to 10000"},
      {{"vdiv", "--vplus", "1000.5"}, "--vplus 1000.5 is outside -1000 to 1000"},
      {{"vdiv", "--ibias", "-1000001"}, "--ibias -1000001 is outside -1e+06 to 1e+06"},
      {{"pi", "--power", "-1"}, "--power -1 is below 0"},
      {{"pi", "--ri"}, "--ri needs a value"},
      {{"pi", "--tolerance"}, "--tolerance needs a value"},
      {{"pi", "--ri", "--loss", "3"}, "--ri needs a value"},
      {{"rcalc"}, "rcalc needs a VALUE"},
      {{"q"},
       "unknown network 'q'; use pi, t, o, h, min, rdiv, vdiv, bt, split, lpad, series, shunt, "
       "reflection or rcalc"},
      {{},
       "no network given; use pi, t, o, h, min, rdiv, vdiv, bt, split, lpad, series, shunt, "
       "reflection, rcalc or -"},
      {{"pi", "t"}, "unexpected argument 't'"},
      {{"rcalc", "1k", "2k"}, "unexpected argument '2k'"},
      {{"pi", "--rs", "1"}, "--rs does not apply to pi"},
      {{"vdiv", "--power", "1"}, "--power does not apply to vdiv"},
      {{"rcalc", "1k", "--ri", "5"}, "--ri does not apply to rcalc"},
      {{"pi", "--bogus", "1"}, "unknown option '--bogus'"},
      {{"pi", "--json=yes"}, "--json takes no value"},
      {{"pi", "--tolerance", "3%"},
       "--tolerance takes Exact, 0.1%, 0.2%, 0.5%, 1%, 2%, 5% or 10%, not '3%'"},
      {{"-", "pi"},
       "- reads the requests from standard input and takes only --json and --tolerance"},
      {{"reflection", "--high", "--low"}, "--high and --low exclude each other"},
      {{"--low", "reflection", "--high", "--loss", "6"}, "--low and --high exclude each other"},
      {{"reflection", "--high=1"}, "--high takes no value"},
      {{"series", "--low"}, "--low does not apply to series"},
      {{"pi", "--first", "series"}, "--first does not apply to pi"},
      {{"lpad", "--first", "x"}, "--first takes series or shunt, not 'x'"},
      {{"lpad", "--first", "parallel"}, "--first takes series or shunt, not 'parallel'"},
      {{"lpad", "--first"}, "--first needs a value"},
      {{"lpad", "--ways", "2"}, "--ways does not apply to lpad"},
      {{"shunt", "--z", "100001"}, "--z 100001 is outside 0 to 100000"},
      {{"-", "--first", "shunt"},
       "- reads the requests from standard input and takes only --json and --tolerance"},
      {{"-", "--high"},
       "- reads the requests from standard input and takes only --json and --tolerance"},
      // The user's text is shown, but never breaks the one line.
      {{"pi\nt"},
       "unknown network 'pi?t'; use pi, t, o, h, min, rdiv, vdiv, bt, split, lpad, series, shunt, "
       "reflection or rcalc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const CalcRun run = Calc(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, std::string("velmor-calc: ") + c.message + "\n");
    // With --json, first or last, the error is the one object on stdout.
    Args last = c.args, first = c.args;
    last.push_back("--json");
    // With --json in front the error comes after it, and with --json at the end before it; both
    // must be answered as JSON.
    first.insert(first.begin(), "--json");
    for (const Args& args : {last, first}) {
      const CalcRun json = Calc(args);
      EXPECT_EQ(json.status, 2);
      EXPECT_EQ(json.err, "");
      EXPECT_EQ(Lines(json.out).size(), 1u) << json.out;
      testjson::Value value;
      ASSERT_TRUE(testjson::ReadJson(json.out, value)) << json.out;
      EXPECT_EQ(value["status"].number, 2);
      EXPECT_EQ(value["error"].text, c.message);
      // Null even when the network word itself was good, as in "pi --ri x".
      EXPECT_TRUE(value["network"].IsNull());
    }
  }
}

// A script reading the objects cannot tell the command line from a request line.
TEST(CalcUsageTest, JsonUsageErrorIsTheObjectOfARequestLine) {
  // Some of these already hold --json, so the command line below also shows that giving it twice
  // does no harm.
  const std::vector<std::string> lines = {
      "pi --ri x", "--json q", "rcalc", "pi --tolerance 3% --json", "pi --bogus 1 --json",
  };
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    const CalcRun command = Calc(RequestWords(line + " --json"));
    const CalcRun request = Calc({"--json", "-"}, line + "\n");
    EXPECT_EQ(command.status, 2);
    EXPECT_EQ(request.status, 2);
    // Compared as raw text, not as parsed values, so key order and spacing must agree too.
    EXPECT_EQ(command.out, request.out);
    EXPECT_EQ(command.err, "");
  }
}

TEST(CalcUsageTest, NumbersAsStrtodReadsThem) {
  struct Case {
    Args args;
    const char* key;
    double value;
  };
  // 0x4B is hexadecimal for 75. Rows with --ri 75 also give a loss of 10, because 75 into the
  // default 50 ohms needs at least 5.72 dB and the default 3 would be refused. The last row has
  // more digits than a double holds and must round to the same double as 0.1.
  const std::vector<Case> cases = {
      {{"pi", "--ri", "5e1"}, "ri_ohms", 50},
      {{"pi", "--ri", "0x4B", "--loss", "10"}, "ri_ohms", 75},
      {{"pi", "--ri=75", "--loss=10"}, "ri_ohms", 75},
      {{"pi", "--loss", ".5e1"}, "loss_db", 5},
      {{"pi", "--loss", "+12.25"}, "loss_db", 12.25},
      {{"vdiv", "--vminus", "-5"}, "vminus_volts", -5},
      {{"vdiv", "--vminus=-1e-3"}, "vminus_volts", -0.001},
      {{"rdiv", "--rs", "0.001"}, "rs_kohm", 0.001},
      {{"pi", "--loss", "007.50"}, "loss_db", 7.5},
      {{"pi", "--loss", "5."}, "loss_db", 5},
      {{"vdiv", "--vout", "1.2345678901234567"}, "vout_volts", 1.2345678901234567},
      {{"vdiv", "--vout", "0.1000000000000000000000001"}, "vout_volts", 0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    // Exact, so a number that was read and printed again must not lose a bit.
    EXPECT_EQ(Json(c.args)["inputs"][c.key].number, c.value);
  }
}

TEST(CalcUsageTest, LaterOptionsWinAndNetworkWordsIgnoreCase) {
  // Options may stand before the network word. Ro is set to 60 as well, since equal resistances
  // have no minimum loss and the default 3 dB is then accepted.
  EXPECT_EQ(Json({"--ri", "75", "PI", "--ri", "60", "--ro", "60"})["inputs"]["ri_ohms"].number, 60);
  // More number options than the first reading keeps: all of them still count, in order.
  Args many = {"pi"};
  // Gives --ro twelve times, as 4, 8 and so on up to 48, and the last must win.
  for (int i = 1; i <= 12; ++i) many.insert(many.end(), {"--ro", std::to_string(i * 4)});
  EXPECT_EQ(Json(many)["inputs"]["ro_ohms"].number, 48);
  // A bad value in the thirteenth option must still be found and reported.
  many.insert(many.end(), {"--ri", "x"});
  EXPECT_EQ(Calc(many).err, "velmor-calc: --ri takes a number, not 'x'\n");
  EXPECT_EQ(Json({"Vdiv"})["network"].text, "vdiv");
  EXPECT_EQ(Json({"pi", "--tolerance", "exact"})["tolerance"].text, "Exact");
}

TEST(CalcUsageTest, HelpAndVersion) {
  const CalcRun help = Calc({"--help"});
  EXPECT_EQ(help.status, 0);
  // rfind with position 0 looks only at the start of the text, so this asks whether it begins with
  // these words. Later tests use the same form.
  EXPECT_EQ(help.out.rfind("Usage: velmor-calc", 0), 0u);
  EXPECT_EQ(help.err, "");
  // Help wins over everything else on the line.
  EXPECT_EQ(Calc({"q", "--ri", "x", "--help"}).out, help.out);
  const CalcRun version = Calc({"pi", "--version"});
  EXPECT_EQ(version.status, 0);
  // Names the version in full, so it has to be changed together with the program's.
  EXPECT_EQ(version.out, "velmor-calc 3.3.2\n");
}

TEST(CalcTextTest, LinesForPeopleAndGrep) {
  // The request line repeats the defaults that were used, so an answer can be read without the
  // command that gave it.
  EXPECT_EQ(Calc({"pi"}).out,
            "request network=pi tolerance=1% ri_ohms=50 ro_ohms=50 loss_db=3\n"
            "R1 shunt-source ohms=292.4022 eng=292.4 shown=294 shown_ohms=294\n"
            "R2 shunt-load ohms=292.4022 eng=292.4 shown=294 shown_ohms=294\n"
            "R3 series ohms=17.61479 eng=17.61 shown=17.4 shown_ohms=17.4\n"
            "achieved rin_ohms=49.92191 rout_ohms=49.92191 loss_db=2.973804 "
            "return_loss_in_db=62.1408 return_loss_out_db=62.1408\n");
  // Worked from the load: 50 across 82 is 31.06, plus 47 is 78.06 ohms. The three powers on the
  // last line add up to the 1 W of input.
  EXPECT_EQ(Calc({"min", "--tolerance", "10%", "--power", "1"}).out,
            "request network=min tolerance=10% ri_ohms=75 ro_ohms=50 power_w=1\n"
            "pad_loss db=5.719475 text=5.72\n"
            "R1 series-source ohms=43.30127 eng=43.30 shown=47 shown_ohms=47\n"
            "R3 shunt-load ohms=86.60254 eng=86.60 shown=82 shown_ohms=82\n"
            "achieved rin_ohms=78.06061 rout_ohms=49.03922 loss_db=6.069821 "
            "return_loss_in_db=33.98112 return_loss_out_db=40.26363\n"
            "power input_w=1 R1_w=0.6020963 R3_w=0.1507211 load_w=0.2471826\n");
  // The power line comes without --power: 10 mA through 1000 ohms is 0.1 W, and through 500 ohms
  // 0.05 W.
  EXPECT_EQ(Calc({"vdiv", "--tolerance", "Exact"}).out,
            "request network=vdiv tolerance=Exact vplus_volts=15 vminus_volts=0 vout_volts=5 "
            "ibias_ma=10\n"
            "R1 upper ohms=1000 eng=1000. shown=1000. shown_ohms=1000\n"
            "R3 lower ohms=500 eng=500.0 shown=500.0 shown_ohms=500\n"
            "achieved vout_volts=5 current_ma=10\n"
            "power R1_w=0.1 R3_w=0.05\n");
  // The noise belongs to the value asked, not the one shown: sqrt(9.1e6 * 1.6008e-20) is 381.7 nV,
  // while 8.2M would give 362.
  EXPECT_EQ(Calc({"rcalc", "9.1M", "--tolerance", "10%"}).out,
            "request network=rcalc tolerance=10% value=9.1M\n"
            "series e192=9.09M e96=9.09M e24=9.1M e12=8.2M shown=8.2M\n"
            "noise text=381.6nV volts=3.816711e-07\n");
  const std::string exact = Calc({"o", "--tolerance", "Exact"}).out;
  // Text says "matched" where the JSON has null.
  EXPECT_NE(exact.find(" return_loss_in_db=matched return_loss_out_db=matched\n"),
            std::string::npos)
      << exact;
  EXPECT_NE(exact.find("\nR3 series-each-line "), std::string::npos) << exact;
}

TEST(CalcStdinTest, EachLineAnsweredInTurnWithJson) {
  // Nine lines but seven answers, as the blank line and the comment give none. The rest cover a CR
  // LF end, a tab between words, and "-" and --version, which are errors inside a batch.
  const std::string input =
      "pi\n"
      "\n"
      "# a comment\n"
      "pi --ri x\n"
      "min --ri 50\r\n"
      "rcalc 4.7k --tolerance 10%\n"
      "  vdiv   --vout\t4  \n"
      "-\n"
      "--version\n";
  // The tolerance given here is the default for each line; the rcalc line overrides it with its
  // own 10%.
  const CalcRun run = Calc({"--json", "--tolerance", "Exact", "-"}, input);
  EXPECT_EQ(run.status, 2);  // the highest of the lines
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> lines = Lines(run.out);
  // Also keeps the loop below within expected, which has one entry per answer.
  ASSERT_EQ(lines.size(), 7u) << run.out;
  struct Expected {
    int status;
    const char* network;  // nullptr for a usage error
    const char* tolerance;
  };
  const std::vector<Expected> expected = {
      {0, "pi", "Exact"},   {2, nullptr, nullptr}, {1, "min", "Exact"},   {0, "rcalc", "10%"},
      {0, "vdiv", "Exact"}, {2, nullptr, nullptr}, {2, nullptr, nullptr},
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    testjson::Value answer;
    ASSERT_TRUE(testjson::ReadJson(lines[i], answer));
    EXPECT_EQ(answer["status"].number, expected[i].status);
    if (expected[i].network == nullptr) {
      EXPECT_TRUE(answer["network"].IsNull());
      EXPECT_FALSE(answer["error"].text.empty());
    } else {
      EXPECT_EQ(answer["network"].text, expected[i].network);
      EXPECT_EQ(answer["tolerance"].text, expected[i].tolerance);
    }
  }
  // The fifth answer is the vdiv line, where a tab stands between the option and its value.
  testjson::Value vdiv;
  ASSERT_TRUE(testjson::ReadJson(lines[4], vdiv));
  EXPECT_EQ(vdiv["inputs"]["vout_volts"].number, 4);
}

TEST(CalcStdinTest, TextModeNamesTheLineOfEachError) {
  const CalcRun run = Calc({"-"}, "rcalc 1k\npi --loss 99\n\nt --ri\nrdiv --rs 1\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            "velmor-calc: line 2: *** Loss Range is 0.1 to 50 dB ***\n"
            "velmor-calc: line 4: --ri needs a value\n");
  const std::vector<std::string> lines = Lines(run.out);
  std::vector<std::string> requests;
  // Each answered request opens with such a line, so collecting them shows which lines were
  // answered and in what order.
  for (const std::string& line : lines)
    if (line.rfind("request ", 0) == 0) requests.push_back(line);
  ASSERT_EQ(requests.size(), 2u) << run.out;
  EXPECT_EQ(requests[0].rfind("request network=rcalc ", 0), 0u);
  EXPECT_EQ(requests[1].rfind("request network=rdiv ", 0), 0u);
}

TEST(CalcStdinTest, StatusIsTheHighestOfTheLines) {
  struct Case {
    const char* input;
    int status;
  };
  // The worst line stands first in one case and last in another, so neither the last status nor
  // the first can pass for the highest. Input without any request is a success.
  const std::vector<Case> cases = {
      {"", 0},
      {"\n# nothing\n", 0},
      {"pi\nt\n", 0},
      {"pi\nrcalc 0.5\nt\n", 1},
      {"pi --loss 0\nq\n", 2},
      {"q\npi --loss 0\n", 2},
      {"pi\nt", 0},  // a last line without its line end is still read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(Calc({"--json", "-"}, c.input).status, c.status);
  }
  // The unfinished last line must give an answer of its own, not just leave the status at 0.
  EXPECT_EQ(Lines(Calc({"--json", "-"}, "pi\nt").out).size(), 2u);
}

// A bad word of any length is quoted by its first 64 characters and its
// length, so that the error stays one short line.
TEST(CalcUsageTest, ALongBadWordIsQuotedByItsStart) {
  const std::string start64(64, 'x');
  struct Case {
    const char* name;
    std::string word;
    std::string quoted;
  };
  // The limit counts characters and the length in brackets counts bytes: 63 x and two 2-byte
  // characters are 67 bytes, cut after the 64th character, which is byte 65. An empty quoted text
  // means that the word appears whole.
  const std::vector<Case> cases = {
      {"64 characters, whole", start64, "'" + start64 + "'"},
      {"65 characters", start64 + "y", "'" + start64 + "...' (65 bytes)"},
      {"100,000 characters", std::string(100000, 'x'), "'" + start64 + "...' (100000 bytes)"},
      {"never cut inside a character", std::string(63, 'x') + "\xC3\xA9\xC3\xA9",
       "'" + std::string(63, 'x') + "\xC3\xA9...' (67 bytes)"},
      {"64 two-byte characters, whole",
       std::string() +
           [] {
             std::string s;
             for (int i = 0; i < 64; ++i) s += "\xC3\xA9";
             return s;
           }(),
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CalcRun run = Calc({c.word});
    EXPECT_EQ(run.status, 2);
    const std::string quoted = c.quoted.empty() ? "'" + c.word + "'" : c.quoted;
    // A word quoted whole may be a misspelt network, and the error lists them;
    // a cut one is not, and the error stays short.
    const std::string hint =
        c.quoted.empty() || c.quoted == "'" + start64 + "'" ? "; use " : "; see --help\n";
    // Compares only the start, since the list of networks may follow the hint.
    EXPECT_EQ(run.err.rfind("velmor-calc: unknown network " + quoted + hint, 0), 0u) << run.err;
    if (hint != "; use ") {
      // Only for cut words: the list of networks makes the other message longer.
      EXPECT_LT(run.err.size(), 200u) << run.err;
    }
    // The value of an option must be quoted by the same rule as a network word.
    const CalcRun option = Calc({"pi", "--tolerance", c.word});
    EXPECT_EQ(option.status, 2);
    EXPECT_NE(option.err.find(", not " + quoted + "\n"), std::string::npos) << option.err;
  }
}

// Whether text is well-formed UTF-8 (no overlong forms, surrogates or code
// points past U+10FFFF), so that a terminal and a JSON reader take it whole.
bool IsUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The first byte gives the length. 0x80 to 0xC1 get 0, which the next line rejects: they are
    // continuation bytes, or leads that could only begin an overlong two-byte form.
    std::size_t length = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // Leads above 0xF4 would go past U+10FFFF. The length test comes before the loop, so the loop
    // cannot read beyond the end of the text.
    if (lead > 0xF4 || length == 0 || i + length > text.size()) return false;
    // The shift leaves the lead's payload bits: 0x1F for two bytes, 0x0F for three and 0x07 for
    // four.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      // Each further byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
      code = (code << 6) | (next & 0x3F);
    }
    // The smallest code that needs each length, indexed by length. E0 80 80 decodes to 0, below
    // 0x800, and is refused as overlong.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    // The loop header has no step of its own, since characters differ in length.
    i += length;
  }
  return true;
}

// A word that is no UTF-8, or a number of any length outside its range, is
// quoted as briefly as any other bad word: the error stays short, and is
// UTF-8 in text and in JSON, each broken byte shown as "?".
TEST(CalcUsageTest, ABrokenOrHugeWordIsQuotedShortAndAsUtf8) {
  const std::string start64(64, 'x');
  struct Case {
    const char* name;
    std::string word;
    std::string quoted;  // as it stands after ", not "
  };
  // In the second case C3 takes the first 0x80 as its continuation and makes one whole character,
  // so 63 question marks fill up the 64. A surrogate or an overlong form counts as broken in each
  // byte, hence three marks for ED A0 80 and two for C0 AF.
  const std::vector<Case> cases = {
      {"a million continuation bytes", std::string(1000000, '\x80'),
       "'" + std::string(64, '?') + "...' (1000000 bytes)"},
      {"a lead byte and a million continuation bytes", "\xC3" + std::string(1000000, '\x80'),
       "'\xC3\x80" + std::string(63, '?') + "...' (1000001 bytes)"},
      {"bytes that are never UTF-8", std::string(100, '\xFF'),
       "'" + std::string(64, '?') + "...' (100 bytes)"},
      {"a character cut short at the end", start64.substr(2) + "\xE2\x82",
       "'" + start64.substr(2) + std::string(2, '?') + "'"},
      {"a surrogate, each byte broken", "a\xED\xA0\x80", "'a" + std::string(3, '?') + "'"},
      {"an overlong slash", "\xC0\xAF", "'" + std::string(2, '?') + "'"},
      {"whole characters kept", "\xE2\x82\xAC\xF0\x9F\x98\x80\x80",
       "'\xE2\x82\xAC\xF0\x9F\x98\x80?'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CalcRun run = Calc({"pi", "--tolerance", c.word});
    EXPECT_EQ(run.status, 2);
    // Only the first 300 bytes go into the failure message, or a word quoted in full would flood
    // the log.
    EXPECT_NE(run.err.find(", not " + c.quoted + "\n"), std::string::npos)
        << run.err.substr(0, 300);
    EXPECT_LT(run.err.size(), 300u);
    EXPECT_TRUE(IsUtf8(run.err));
    // Json also checks that the broken bytes leave the output a valid object.
    const testjson::Value answer = Json({"pi", "--tolerance", c.word}, 2);
    EXPECT_NE(answer["error"].text.find(", not " + c.quoted), std::string::npos);
  }
  // A number that reads, but is out of range, is shown by its start too.
  const std::string huge = std::string(1000000, '0') + "5000";
  const CalcRun run = Calc({"pi", "--loss", huge});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "velmor-calc: --loss " + std::string(64, '0') +
                         "... (1000004 bytes) is outside 0 to 100\n");
  // Short enough to show whole, and with its zeros as typed, not as the number 5000.
  EXPECT_EQ(Calc({"pi", "--loss", "0005000"}).err,
            "velmor-calc: --loss 0005000 is outside 0 to 100\n");
}

// A line over 1 MB is refused by its length, with status 2, and the next
// line is answered; up to 1 MB a line is read as any other.
TEST(CalcStdinTest, ALineOverAMegabyteIsRefusedAsTooLong) {
  const std::size_t limit = 1 << 20;
  // Two short of the limit, so that "pi" and the blanks make a line of exactly 1048576 bytes. The
  // third line adds two more blanks to "t" and is one byte over.
  const std::string blanks(limit - 2, ' ');
  const CalcRun run = Calc({"-"}, std::string(limit + 1, 'x') + "\npi" + blanks + "\n" + "t" +
                                      blanks + "  \n" + std::string(3 * limit, 'y'));
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            "velmor-calc: line 1: line too long (1048577 bytes, at most 1048576)\n"
            "velmor-calc: line 3: line too long (1048577 bytes, at most 1048576)\n"
            "velmor-calc: line 4: line too long (3145728 bytes, at most 1048576)\n");
  // The line at the limit is answered although the line before it was refused.
  EXPECT_EQ(run.out.rfind("request network=pi ", 0), 0u) << run.out.substr(0, 100);
  const CalcRun json = Calc({"--json", "-"}, std::string(limit + 1, 'x') + "\npi\n");
  EXPECT_EQ(json.status, 2);
  const std::vector<std::string> lines = Lines(json.out);
  ASSERT_EQ(lines.size(), 2u);
  testjson::Value refused;
  ASSERT_TRUE(testjson::ReadJson(lines[0], refused));
  EXPECT_EQ(refused["status"].number, 2);
  // The JSON error has no line number, unlike the text one.
  EXPECT_EQ(refused["error"].text, "line too long (1048577 bytes, at most 1048576)");
}

// The line end is no part of a line's length, a CR LF's CR neither: a line
// of exactly 1 MB is answered however it ends, one byte more is refused.
TEST(CalcStdinTest, TheLimitCountsNoPartOfTheLineEnd) {
  const std::size_t limit = 1 << 20;
  // full is exactly at the limit and over is one byte beyond it.
  const std::string full = "pi" + std::string(limit - 2, ' ');
  const std::string over = "pi" + std::string(limit - 1, ' ');
  const std::string tooLong =
      "velmor-calc: line 1: line too long (1048577 bytes, at most 1048576)\n";
  struct Case {
    const char* name;
    std::string input;
    std::string err;
  };
  // In the last case one of the 3145728 CRs belongs to the line end, so 3145727 are counted. A CR
  // that ends the input without an LF is also left out of the length.
  const std::vector<Case> cases = {
      {"1 MB and LF", full + "\n", ""},
      {"1 MB and CR LF", full + "\r\n", ""},
      {"1 MB and CR LF, then a line", full + "\r\npi\r\n", ""},
      {"1 MB and a CR at the end of the input", full + "\r", ""},
      {"1 MB and a byte, CR LF", over + "\r\n", tooLong},
      {"1 MB and a byte, LF", over + "\n", tooLong},
      {"3 MB of CR", std::string(3 * limit, '\r') + "\n",
       "velmor-calc: line 1: line too long (3145727 bytes, at most 1048576)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty text here means that the line was accepted, since any refusal writes to standard
    // error.
    EXPECT_EQ(Calc({"-"}, c.input).err, c.err);
  }
}

// The mark some editors put at the start of a text file is no part of the
// first request; anywhere else it is what it is.
TEST(CalcStdinTest, AByteOrderMarkAtTheStartIsSkipped) {
  // The second mark stays part of its word, which is then no known network, so that line gives
  // status 2.
  const CalcRun run = Calc({"--json", "-"}, "\xEF\xBB\xBFpi\n\xEF\xBB\xBFt\n");
  EXPECT_EQ(run.status, 2);
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 2u);
  testjson::Value first, second;
  ASSERT_TRUE(testjson::ReadJson(lines[0], first));
  ASSERT_TRUE(testjson::ReadJson(lines[1], second));
  EXPECT_EQ(first["network"].text, "pi");
  EXPECT_EQ(second["status"].number, 2);
  // The mark must be gone before the line is looked at, or "#" would not be its first character
  // and the line not a comment.
  EXPECT_EQ(Calc({"-"}, "\xEF\xBB\xBF# a comment\npi\n").status, 0);
  EXPECT_EQ(Calc({"-"}, "\xEF\xBB\xBF\n").status, 0);
}

TEST(RequestWordsTest, SplitsAtBlanksAndSkipsComments) {
  // The CR at the end counts as a blank, so CR LF input leaves no stray character in the last
  // word.
  EXPECT_EQ(RequestWords(" pi\t--ri  75\r"), (Args{"pi", "--ri", "75"}));
  EXPECT_TRUE(RequestWords("   ").empty());
  EXPECT_TRUE(RequestWords("#pi").empty());
  EXPECT_TRUE(RequestWords("  # pi").empty());
  // "#" starts a comment only at the first word; later it is ordinary text.
  EXPECT_EQ(RequestWords("rcalc #1"), (Args{"rcalc", "#1"}));
}

TEST(JsonOutputTest, StringsAlwaysReadBackAsValidJson) {
  struct Case {
    std::string text;
    std::string readBack;
  };
  // The length is given for the text with a NUL, as a plain literal would end there. Each byte
  // that is not valid UTF-8 is replaced by U+FFFD, EF BF BD in bytes, so the three bytes of a
  // surrogate give three of them.
  const std::vector<Case> cases = {
      {"plain", "plain"},
      {"a \"quote\" and \\", "a \"quote\" and \\"},
      {"line\nend\ttab", "line\nend\ttab"},
      {std::string("nul\0x", 5), std::string("nul\0x", 5)},
      {"\x01\x1f\x7f", "\x01\x1f\x7f"},
      {"ohm \xce\xa9 and \xe2\x82\xac", "ohm \xce\xa9 and \xe2\x82\xac"},
      {"bad \xff byte", "bad \xef\xbf\xbd byte"},
      {"cut \xe2\x82", "cut \xef\xbf\xbd\xef\xbf\xbd"},
      {"overlong \xc0\xaf", "overlong \xef\xbf\xbd\xef\xbf\xbd"},
      {"surrogate \xed\xa0\x80", "surrogate \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string json = cli::testing::JsonString(c.text);
    testjson::Value value;
    ASSERT_TRUE(testjson::ReadJson(json, value)) << json;
    EXPECT_EQ(value.text, c.readBack);
  }
}

TEST(JsonOutputTest, NumbersReadBackExactly) {
  // Includes the smallest and the largest finite double, and 2999.999999999999, which needs 16
  // digits to read back the same.
  for (const double value : {0.0, -0.0, 0.1, 1.0 / 3, 292.40217964026914, 2999.999999999999, 1e-300,
                             5e-324, 1.7976931348623157e308, -12.5, 1e21}) {
    SCOPED_TRACE(value);
    const std::string text = cli::testing::JsonNumber(value);
    testjson::Value read;
    ASSERT_TRUE(testjson::ReadJson(text, read)) << text;
    EXPECT_EQ(read.number, value);
  }
  // Reading back exactly must not cost needless digits: 0.1 is not written as 0.10000000000000001.
  EXPECT_EQ(cli::testing::JsonNumber(0.1), "0.1");
  // JSON has no way to write NaN or infinity, so these become null, as an absent value does.
  EXPECT_EQ(cli::testing::JsonNumber(std::numeric_limits<double>::quiet_NaN()), "null");
  EXPECT_EQ(cli::testing::JsonNumber(std::numeric_limits<double>::infinity()), "null");
  EXPECT_EQ(cli::testing::JsonNumber(std::optional<double>()), "null");
}

TEST(JsonOutputTest, UserTextInTheAnswerStaysValid) {
  // A value the rounding refuses is echoed back as the user wrote it.
  const testjson::Value answer = Json({"rcalc", "4\"7\\k"}, 1);
  // The quote and the backslash must be escaped in the output, or the object would end early or
  // not parse at all.
  EXPECT_EQ(answer["value"].text, "4\"7\\k");
}

// --series naming the series a tolerance rounds to shows what that tolerance
// shows, value and text, on every network: one rounding, not two.
TEST(CalcSeriesTest, ATolerancesOwnSeriesShowsWhatTheToleranceShows) {
  // One request for each network except rcalc, which takes --series only together with --pairs.
  const std::vector<std::vector<std::string>> requests = {
      {"pi", "--loss", "40"},
      {"t", "--loss", "3"},
      {"o", "--loss", "17"},
      {"h", "--loss", "0.7"},
      {"min", "--ri", "600"},
      {"rdiv", "--loss", "6", "--rs", "2.2"},
      {"vdiv"},
      {"bt", "--loss", "12"},
      {"split", "--ways", "3"},
      {"lpad", "--loss", "9"},
      {"series", "--loss", "40"},
      {"shunt", "--z", "270.7", "--loss", "34.19"},
      {"reflection", "--high"},
  };
  // The series that each tolerance rounds to when none is named.
  const std::vector<std::pair<std::string, std::string>> tolerances = {
      {"0.1%", "E192"}, {"1%", "E96"}, {"5%", "E24"}, {"10%", "E12"}};
  for (const auto& request : requests) {
    for (const auto& [tolerance, series] : tolerances) {
      Args plain(request.begin(), request.end());
      plain.insert(plain.end(), {"--tolerance", tolerance});
      // Keeps the tolerance and adds the series, so --series is the only difference between the
      // two runs.
      Args named = plain;
      named.insert(named.end(), {"--series", series});
      SCOPED_TRACE(request[0] + " " + tolerance);
      const CalcRun a = Calc(plain);
      const CalcRun b = Calc(named);
      // Stops on a failed run, whose empty output has no line end: substr would then be given npos
      // and throw.
      ASSERT_EQ(a.status, 0) << a.err;
      ASSERT_EQ(b.status, 0) << b.err;
      // Past the request line, which names the series.
      EXPECT_EQ(a.out.substr(a.out.find('\n')), b.out.substr(b.out.find('\n')));
    }
  }
}

}  // namespace
}  // namespace cli
