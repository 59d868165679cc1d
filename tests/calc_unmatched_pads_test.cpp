// velmor-calc's lpad, series, shunt and reflection: their answers in both
// forms, the pads' refusals at the edges of Z and the loss, --power and
// --spread, and request lines that choose the arm or the terminations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/calc_cli.h"
#include "tests/calc_run.h"
#include "tests/json_reader.h"

namespace cli {
namespace {

using Args = std::vector<std::string>;

using CalcRun = testutil::CalcOutput;

// Leaves judging the run to the caller: status, both output texts and the output-failed flag come
// back unchecked. A run that could not get its in-memory files shows up as status -1, which no
// test here expects.
CalcRun Calc(const Args& args, const std::string& input = "") {
  return testutil::RunCalc(args, input);
}

// Takes args by value so that the --json added here stays out of the caller's list, which several
// tests go on to use for the text form. The status is a parameter because a refusal is also
// answered in JSON. The checks do not stop the test: after a parse failure the caller goes on with
// whatever value holds.
testjson::Value Json(Args args, int status = 0) {
  args.push_back("--json");
  const CalcRun run = Calc(args);
  EXPECT_EQ(run.status, status) << run.out;
  testjson::Value value;
  EXPECT_TRUE(testjson::ReadJson(run.out, value)) << run.out;
  return value;
}

// Joins the words with single blanks to name the failing case in a trace. Nothing is quoted, so
// the result is for reading, not for running again.
std::string Joined(const Args& args) {
  std::string text;
  for (const std::string& a : args) text += (text.empty() ? "" : " ") + a;
  return text;
}

// 20 log10(2): half the voltage of a matched load reaches it.
const std::string SixDb = "6.020599913279624";

// The loss stands for a voltage ratio of 2, so each answer can be worked by hand. In series, 100
// ohm before the 50 ohm load gives rin 150, and (150 - 50) / (150 + 50) = 0.5 is a return loss of
// 6.0206 dB. For lpad, 25 + (50 in parallel with 50) = 50 is matched at the input. From the
// output, 50 in parallel with 25 + 50 gives 30, and 20 / 80 = 0.25 is 12.0412 dB.
TEST(CalcUnmatchedPadsTest, TextAnswers) {
  struct Case {
    Args args;
    std::string answer;
  };
  // The last case leaves --tolerance out and so also holds the default of 1%, where 150 is shown
  // without the decimal that Exact gives it. Both reflection cases reach the same loss, since
  // 16.66667 and 150 ohm reflect half the voltage at 50 ohm with opposite signs.
  const std::vector<Case> cases = {
      {{"series", "--loss", SixDb, "--tolerance", "Exact"},
       "request network=series tolerance=Exact z_ohms=50 loss_db=6.0206\n"
       "R1 series ohms=100 eng=100.0 shown=100.0 shown_ohms=100\n"
       "achieved rin_ohms=150 rout_ohms=150 loss_db=6.0206 return_loss_in_db=6.0206 "
       "return_loss_out_db=6.0206\n"},
      {{"shunt", "--loss", SixDb, "--tolerance", "Exact"},
       "request network=shunt tolerance=Exact z_ohms=50 loss_db=6.0206\n"
       "R1 shunt ohms=25 eng=25.00 shown=25.00 shown_ohms=25\n"
       "achieved rin_ohms=16.66667 rout_ohms=16.66667 loss_db=6.0206 return_loss_in_db=6.0206 "
       "return_loss_out_db=6.0206\n"},
      {{"lpad", "--loss", SixDb, "--tolerance", "Exact"},
       "request network=lpad tolerance=Exact first=series z_ohms=50 loss_db=6.0206\n"
       "R1 series-source ohms=25 eng=25.00 shown=25.00 shown_ohms=25\n"
       "R2 shunt-load ohms=50 eng=50.00 shown=50.00 shown_ohms=50\n"
       "achieved rin_ohms=50 rout_ohms=30 loss_db=6.0206 return_loss_in_db=matched "
       "return_loss_out_db=12.0412\n"},
      {{"lpad", "--first", "shunt", "--loss", SixDb, "--tolerance", "Exact"},
       "request network=lpad tolerance=Exact first=shunt z_ohms=50 loss_db=6.0206\n"
       "R1 shunt-source ohms=50 eng=50.00 shown=50.00 shown_ohms=50\n"
       "R2 series-load ohms=25 eng=25.00 shown=25.00 shown_ohms=25\n"
       "achieved rin_ohms=30 rout_ohms=50 loss_db=6.0206 return_loss_in_db=12.0412 "
       "return_loss_out_db=matched\n"},
      {{"reflection", "--loss", SixDb, "--tolerance", "Exact"},
       "request network=reflection tolerance=Exact terminations=low z_ohms=50 loss_db=6.0206\n"
       "R1 termination-through ohms=16.66667 eng=16.67 shown=16.67 shown_ohms=16.66667\n"
       "R2 termination-coupled ohms=16.66667 eng=16.67 shown=16.67 shown_ohms=16.66667\n"
       "achieved rin_ohms=50 rout_ohms=50 loss_db=6.0206 return_loss_in_db=matched "
       "return_loss_out_db=matched\n"},
      {{"reflection", "--high", "--loss", SixDb},
       "request network=reflection tolerance=1% terminations=high z_ohms=50 loss_db=6.0206\n"
       "R1 termination-through ohms=150 eng=150.0 shown=150 shown_ohms=150\n"
       "R2 termination-coupled ohms=150 eng=150.0 shown=150 shown_ohms=150\n"
       "achieved rin_ohms=50 rout_ohms=50 loss_db=6.0206 return_loss_in_db=matched "
       "return_loss_out_db=matched\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const CalcRun run = Calc(c.args);
    EXPECT_EQ(run.status, 0);
    // The whole text is compared, so the order of the lines, the spacing and the number of digits
    // are all part of what is held.
    EXPECT_EQ(run.out, c.answer);
    EXPECT_EQ(run.err, "");
  }
}

// The requests carry no values, so the 50 ohm and 3 dB read back below are the defaults.
TEST(CalcUnmatchedPadsTest, JsonRolesAndInputs) {
  struct Case {
    Args args;
    std::vector<std::string> roles;
  };
  const std::vector<Case> cases = {
      {{"series"}, {"series"}},
      {{"shunt"}, {"shunt"}},
      {{"lpad"}, {"series, source side", "shunt, load side"}},
      {{"lpad", "--first", "shunt"}, {"shunt, source side", "series, load side"}},
      {{"reflection"}, {"termination, through port", "termination, coupled port"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const testjson::Value a = Json(c.args);
    // Stops the test on a wrong count, because the loop below indexes the resistors by the
    // expected roles.
    ASSERT_EQ(a["resistors"].items.size(), c.roles.size());
    for (std::size_t i = 0; i < c.roles.size(); ++i)
      EXPECT_EQ(a["resistors"][i]["role"].text, c.roles[i]);
    EXPECT_EQ(a["inputs"]["z_ohms"].number, 50);
    EXPECT_EQ(a["inputs"]["loss_db"].number, 3);
    // Without --power the keys are still read as null, both among the inputs and among the
    // achieved figures.
    EXPECT_TRUE(a["inputs"]["power_w"].IsNull());
    EXPECT_TRUE(a["achieved"]["power_w"].IsNull());
  }
  EXPECT_EQ(Json({"lpad"})["inputs"]["first"].text, "series");
  // The arm is accepted in capitals and answered in lower case.
  EXPECT_EQ(Json({"lpad", "--first", "SHUNT"})["inputs"]["first"].text, "shunt");
  EXPECT_EQ(Json({"reflection"})["inputs"]["terminations"].text, "low");
  EXPECT_EQ(Json({"reflection", "--high"})["inputs"]["terminations"].text, "high");
  // Naming the default must give the same pad as leaving it out, so the resistor value is compared
  // and not just the word.
  EXPECT_EQ(Json({"reflection", "--low"})["resistors"][0]["ohms"].number,
            Json({"reflection"})["resistors"][0]["ohms"].number);
}

// The pads' own checks and messages, with Z in place of Ri and Ro.
TEST(CalcUnmatchedPadsTest, OutsideTheRangesIsRefused) {
  struct Case {
    Args args;
    const char* message;
  };
  // The loss and Z values sit just outside their limits, apart from the zeros. In the last case
  // both inputs are wrong and only the message on Z comes out.
  const std::vector<Case> cases = {
      {{"--loss", "0.09"}, "*** Loss Range is 0.1 to 50 dB ***"},
      {{"--loss", "50.01"}, "*** Loss Range is 0.1 to 50 dB ***"},
      {{"--loss", "0"}, "*** Loss Range is 0.1 to 50 dB ***"},
      {{"--z", "0.99"}, "*** Z range is 1 to 1000 ***"},
      {{"--z", "1000.5"}, "*** Z range is 1 to 1000 ***"},
      {{"--z", "0", "--loss", "60"}, "*** Z range is 1 to 1000 ***"},  // the last check's
  };
  for (const char* network : {"lpad", "series", "shunt", "reflection"})
    for (const Case& c : cases) {
      Args args = c.args;
      // The network has to be the first word of the request, ahead of its options.
      args.insert(args.begin(), network);
      SCOPED_TRACE(Joined(args));
      const CalcRun run = Calc(args);
      // A value out of range ends with 1, while a request that cannot be understood ends with 2,
      // as in the request-line test further down.
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, std::string("velmor-calc: ") + c.message + "\n");
      // In text form the message goes to standard error and standard output stays empty. In JSON
      // the answer itself carries the message, without the program's name in front, and has no
      // resistors or achieved figures.
      const testjson::Value json = Json(args, 1);
      EXPECT_EQ(json["error"].text, c.message);
      EXPECT_TRUE(json["resistors"].items.empty());
      EXPECT_TRUE(json["achieved"].IsNull());
    }
}

// At the corners of what the calculation takes, the exact values give the
// asked loss, and every figure is a number.
TEST(CalcUnmatchedPadsTest, EdgesOfTheRanges) {
  // Six networks at two impedances and two losses make 24 requests. One of them writes its option
  // as --first=shunt, so the joined spelling is exercised too.
  const std::vector<Args> networks = {{"lpad"},       {"lpad", "--first=shunt"},
                                      {"series"},     {"shunt"},
                                      {"reflection"}, {"reflection", "--high"}};
  for (const Args& network : networks)
    for (const char* z : {"1", "1000"})
      for (const char* loss : {"0.1", "50"}) {
        Args args = network;
        args.insert(args.end(), {"--z", z, "--loss", loss, "--tolerance", "Exact", "--spread"});
        SCOPED_TRACE(Joined(args));
        const testjson::Value a = Json(args);
        // The margin is relative: 1e-13 dB at 0.1 dB and 5e-11 dB at 50 dB.
        EXPECT_NEAR(a["achieved"]["loss_db"].number, std::stod(loss), 1e-12 * std::stod(loss));
        for (const testjson::Value& r : a["resistors"].items) EXPECT_GT(r["ohms"].number, 0);
        EXPECT_TRUE(a["achieved"]["worst"].IsNull());  // Exact: no spread
      }
}

// Energy balance: what the resistors and the load take must equal what enters the pad. This holds
// for mismatched pads as well, because the sum is compared with the input figure of the answer and
// not with the number given to --power.
TEST(CalcUnmatchedPadsTest, PowerOfEachResistorAndTheLoadAddsUp) {
  struct Case {
    Args args;
    std::vector<const char*> keys;
  };
  // The last two powers are close to or at the largest double, where an intermediate product or
  // sum could overflow although each result fits.
  const std::vector<Case> cases = {
      {{"series", "--loss", "10", "--power", "5"}, {"R1"}},
      {{"shunt", "--loss", "10", "--power", "5"}, {"R1"}},
      {{"lpad", "--loss", "10", "--power", "5"}, {"R1", "R2"}},
      {{"lpad", "--first", "shunt", "--loss", "10", "--power", "5"}, {"R1", "R2"}},
      {{"reflection", "--loss", "10", "--power", "5"}, {"R1", "R2"}},
      {{"reflection", "--high", "--loss", "10", "--power", "1e307"}, {"R1", "R2"}},
      {{"series", "--loss", "50", "--power", "1.7976931348623157e308"}, {"R1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const testjson::Value p = Json(c.args)["achieved"]["power_w"];
    EXPECT_FALSE(p.Has("R3"));
    EXPECT_EQ(p.Has("R2"), c.keys.size() == 2);
    // Summed as long double, since parts that add up to nearly the largest double could round past
    // it in a double.
    long double sum = p["load"].number;
    for (const char* key : c.keys) sum += p[key].number;
    // The ratio is checked instead of the difference, so one margin serves 5 W and 1e308 W alike.
    EXPECT_NEAR(static_cast<double>(sum / p["input"].number), 1, 1e-14);
  }
  // The text line names the same resistors.
  EXPECT_NE(Calc({"series", "--power", "1"}).out.find("\npower input_w=1 R1_w="),
            std::string::npos);
  EXPECT_NE(Calc({"lpad", "--power", "1"}).out.find(" R2_w="), std::string::npos);
}

// Terminations shown as Z send nothing back and so pass nothing: no loss to give.
TEST(CalcUnmatchedPadsTest, AReflectionPadShownAsZIsRefused) {
  const Args args = {"reflection", "--z", "100", "--loss", "50"};  // 99.4 ohm, shown as 100
  const CalcRun run = Calc(args);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "velmor-calc: R1 and R2 are shown as Z itself: the built pad passes no power at all\n");
  EXPECT_TRUE(Json(args, 1)["resistors"].items.empty());
  // At 0.1% the same exact value is no longer shown as Z, so the request is answered. The refusal
  // depends on the shown value, not on the loss asked for.
  EXPECT_EQ(Calc({"reflection", "--z", "100", "--loss", "50", "--tolerance", "0.1%"}).status, 0);
}

// Where the tolerance reaches the pad that passes nothing, the loss has no
// upper bound: said as such, never as a number of the corners.
TEST(CalcUnmatchedPadsTest, AReflectionPadsLossWithoutBound) {
  // At 1% the 49.9 ohm terminations range from 49.401 to 50.399 and so take in Z = 50. The low end
  // gives 0.599 / 99.401 = 0.006026, which is the 44.39928 dB expected below, and at 50 ohm
  // nothing is reflected at all.
  const Args args = {"reflection", "--loss", "50", "--spread"};  // 49.9 ohm at 1%
  const CalcRun run = Calc(args);
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("\nworst loss_db=44.39928..unbounded rin_ohms="), std::string::npos)
      << run.out;
  const testjson::Value worst = Json(args)["achieved"]["worst"];
  EXPECT_EQ(worst["loss_db"][0].kind, testjson::Value::Number);
  // The text form writes "unbounded" for the upper end. JSON gives null there, so a reader must be
  // ready for a pair with only one number.
  EXPECT_TRUE(worst["loss_db"][1].IsNull());
  EXPECT_EQ(worst["rin_ohms"][1].kind, testjson::Value::Number);
  // At 20 dB the tolerance stays clear of Z: both ends are numbers.
  EXPECT_EQ(
      Json({"reflection", "--loss", "20", "--spread"})["achieved"]["worst"]["loss_db"][1].kind,
      testjson::Value::Number);
}

TEST(CalcUnmatchedPadsTest, RequestLinesChooseTheirOwnArmAndTerminations) {
  // Each input line is a request of its own, and the plain lpad and reflection lines follow ones
  // with options to show that no choice carries over.
  const CalcRun run = Calc({"--json", "-"},
                           "lpad --first shunt\nlpad\nreflection --high\nreflection\n"
                           "reflection --low --high\n");
  // One faulty line sets the status of the whole run, although the four before it are answered.
  EXPECT_EQ(run.status, 2);
  std::istringstream lines(run.out);
  std::vector<testjson::Value> answers;
  for (std::string line; std::getline(lines, line);) {
    // Each output line is a complete JSON value, so the lines are parsed one by one, straight into
    // the new last element.
    answers.emplace_back();
    ASSERT_TRUE(testjson::ReadJson(line, answers.back())) << line;
  }
  // The refused line gets an answer too, which keeps answers and requests in step and makes the
  // indexing below valid.
  ASSERT_EQ(answers.size(), 5u);
  EXPECT_EQ(answers[0]["inputs"]["first"].text, "shunt");
  EXPECT_EQ(answers[1]["inputs"]["first"].text, "series");  // not the line before's
  EXPECT_EQ(answers[2]["inputs"]["terminations"].text, "high");
  EXPECT_EQ(answers[3]["inputs"]["terminations"].text, "low");
  EXPECT_EQ(answers[4]["status"].number, 2);
  EXPECT_EQ(answers[4]["error"].text, "--low and --high exclude each other");
}

// --help shows an example of each of the four, and each example runs.
TEST(CalcUnmatchedPadsTest, HelpExamplesRun) {
  const CalcRun help = Calc({"--help"});
  std::istringstream lines(help.out);
  std::vector<std::string> networks;
  bool examples = false;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LT(line.size(), 80u) << line;
    if (line == "Examples:") examples = true;
    const std::string head = "  velmor-calc ";
    // Skips the usage text before the heading and the lines under it that are not commands.
    if (!examples || line.rfind(head, 0) != 0) continue;
    const std::string request = line.substr(head.size());
    // The views do not own their text. They are copied into words before the run, and request has
    // to live until then.
    std::vector<std::string_view> views;
    SplitRequestWords(request, views);
    const Args words(views.begin(), views.end());
    SCOPED_TRACE(line);
    EXPECT_EQ(Calc(words).status, 0);
    networks.push_back(words.at(0));
  }
  // Without this check an empty or renamed examples section would pass, as the loop above would
  // simply run nothing.
  for (const char* network : {"lpad", "series", "shunt", "reflection"})
    EXPECT_NE(std::find(networks.begin(), networks.end(), network), networks.end()) << network;
}

}  // namespace
}  // namespace cli
