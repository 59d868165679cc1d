/*
 * Checks the value set options from two sides: direct calls to the stock file reader and the value
 * texts, and whole calculator runs judged by exit status, error text, plain output or JSON. A test
 * that needs a stock list writes it into its own temporary folder and passes on the path, so the
 * folder object has to live until the last run that reads the file. The rounding test works out
 * the expected resistor itself from the same set and compares it with what the program reports.
 */
#include "cli/value_sets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/values/resistor_combinations.h"
#include "tests/calc_run.h"
#include "tests/json_reader.h"
#include "tests/temp_dir.h"

namespace cli {
namespace {

using Args = std::vector<std::string>;

testutil::CalcOutput Calc(const Args& args) {
  return testutil::RunCalc(args);
}

// The stream is a temporary, so the file is flushed and closed at the end of that statement,
// before a reader gets the path. Binary mode keeps the \r\n endings and the byte order mark
// exactly as the cases spell them.
std::string Write(const testutil::TempDir& dir, const std::string& name, const std::string& text) {
  const std::string path = dir / name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

TEST(StockFileTest, GoodAndBadFiles) {
  testutil::TempDir dir;
  struct Case {
    const char* text;
    std::vector<double> values;  // empty: refused
    const char* reason;          // in the error
  };
  const Case cases[] = {
      {"100\n4.7k\n1M\n", {100, 4700, 1e6}, ""},
      {"# drawer 3\n\n  470  # spare\r\n1k\n470\n1.0k\n", {470, 1000}, ""},  // duplicates once
      {"1\n10M\n10m\n", {1, 1e7}, ""},                                       // both ends, m is mega
      {"\xEF\xBB\xBF"
       "470\r\n1k\r\n",
       {470, 1000},
       ""},  // saved by a Windows editor
      {"100\n4.7x\n", {}, "line 2: '4.7x' is no resistance"},
      {"100\n\n0.5\n", {}, "line 3: '0.5'"},  // below 1 ohm
      {"10.01M\n", {}, "line 1: '10.01M'"},   // above 10 Mohm
      {"1.2.3\n", {}, "line 1"},
      {"-47\n", {}, "line 1"},
      {"", {}, "holds no values"},
      {"# nothing\n\n", {}, "holds no values"},
  };
  // Numbers the files stock0, stock1 and so on, so the path looked for in an error belongs to the
  // case at hand.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string path = Write(dir, "stock" + std::to_string(n++), c.text);
    std::vector<double> values;
    std::string error;
    const bool ok = ReadStockFile(path, values, error);
    // An empty list stands for refusal, which works because a file without values is itself
    // refused.
    EXPECT_EQ(ok, !c.values.empty()) << error;
    if (ok) {
      EXPECT_EQ(values, c.values);
    } else {
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
      EXPECT_NE(error.find(path), std::string::npos) << error;
    }
  }
  std::vector<double> values;
  std::string error;
  EXPECT_FALSE(ReadStockFile(dir / "missing", values, error));
  EXPECT_NE(error.find("cannot read it"), std::string::npos) << error;
}

TEST(StockFileTest, UsageErrorsHaveStatusTwo) {
  testutil::TempDir dir;
  const std::string good = Write(dir, "good", "100\n1k\n");
  const std::string bad = Write(dir, "bad", "100\nten\n");
  const std::string empty = Write(dir, "empty", "");
  // Where the options are at fault the stock file is a good one, so the error can't come from
  // reading it.
  const std::vector<std::pair<Args, std::string>> cases = {
      {{"pi", "--stock", bad}, bad + " line 2"},
      {{"pi", "--stock", empty}, "holds no values"},
      {{"pi", "--stock", dir / "none"}, "cannot read it"},
      {{"pi", "--stock", good, "--series", "E24"}, "do not go together"},
      {{"rcalc", "1k", "--stock", good}, "--stock goes with --pairs"},
      {{"pi", "--series", "E6"}, "--series takes"},
  };
  for (const auto& [args, reason] : cases) {
    const testutil::CalcOutput run = Calc(args);
    EXPECT_EQ(run.status, 2) << reason;
    EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
  }
}

// Every network with --series or --stock: each resistor built is the set's
// nearest value (the lower on a tie), and the achieved figures use it.
TEST(ValueSetTest, EveryNetworkRoundsToTheNearestValueOfTheSet) {
  testutil::TempDir dir;
  const std::string stock = Write(dir, "stock", "1\n22\n47\n100\n330\n1k\n4.7k\n");
  // The same values as the text above, lowest first; the tie rule in the search below depends on
  // that order.
  const std::vector<double> stockValues = {1, 22, 47, 100, 330, 1000, 4700};
  const std::vector<Args> networks = {{"pi", "--loss", "10"},
                                      {"t", "--ri", "75", "--loss", "12"},
                                      {"o"},
                                      {"h", "--loss", "20"},
                                      {"min"},
                                      {"rdiv"},
                                      {"vdiv"},
                                      {"bt", "--z", "600"},
                                      {"split", "--ways", "5"}};
  for (const auto& [option, name] : std::vector<std::pair<std::string, std::string>>{
           {"--series", "E12"}, {"--series", "E48"}, {"--stock", stock}}) {
    const std::vector<double>& set = option == "--stock" ? stockValues : values::SeriesValues(name);
    // Taken by copy: the options appended for one set must not remain for the next.
    for (Args args : networks) {
      args.insert(args.end(), {option, name, "--json"});
      SCOPED_TRACE(args[0] + " " + name);
      const testutil::CalcOutput run = Calc(args);
      ASSERT_EQ(run.status, 0) << run.err;
      testjson::Value answer;
      ASSERT_TRUE(testjson::ReadJson(run.out, answer));
      EXPECT_EQ(answer[option == "--stock" ? "stock" : "series"].text, name);
      for (const testjson::Value& r : answer["resistors"].items) {
        const double ohms = r["ohms"].number, built = r["shown_ohms"].number;
        // Outside 1 ohm up to, but not including, 10 Mohm the exact value is kept: 0.5 stays 0.5
        // and is not raised to 1.
        if (ohms < 1 || ohms >= 1e7) {
          EXPECT_EQ(built, ohms);
          continue;
        }
        // The strict comparison keeps the earlier value on a tie: 34.5 lies 12.5 from both 22 and
        // 47, and 22 stays.
        double nearest = set.front();
        for (double v : set)
          if (std::fabs(v - ohms) < std::fabs(nearest - ohms)) nearest = v;
        EXPECT_EQ(built, nearest) << r["name"].text << " " << ohms;
        // The printed text must parse to the very same double, so display rounding may lose
        // nothing.
        EXPECT_EQ(OhmsOfText(r["shown"].text), built) << r["shown"].text;
      }
    }
  }
}

TEST(ValueSetTest, SetValueTextsReadBack) {
  // Compared exactly: 17615 needs all five digits, and a text cut to four would fail.
  for (double ohms : {1.0, 95.3, 1020.0, 4700.0, 17615.0, 999000.0, 1e6, 1e7}) {
    const std::string text = SetValueText(ohms);
    EXPECT_EQ(OhmsOfText(text), ohms) << text;
  }
  EXPECT_EQ(SetValueText(1020), "1.02K");
  EXPECT_EQ(SetValueText(1e7), "10M");
}

TEST(ValueSetTest, RcalcPairsOverAStockList) {
  testutil::TempDir dir;
  const std::string stock = Write(dir, "stock", "100\n1k\n4.7k\n");
  const testutil::CalcOutput run = Calc({"rcalc", "2k", "--pairs", "--stock", stock});
  ASSERT_EQ(run.status, 0) << run.err;
  // Plain output gives the word stock as the series, where the JSON answer gives the file's path.
  EXPECT_NE(run.out.find("combinations series=stock asked_ohms=2000"), std::string::npos);
  // 1k is listed once yet may fill both places: 1000 + 1000 = 2000, hence no error.
  EXPECT_NE(run.out.find("combination form=series values=1000,1000 ohms=2000 error_pct=0"),
            std::string::npos)
      << run.out;
}

}  // namespace
}  // namespace cli
