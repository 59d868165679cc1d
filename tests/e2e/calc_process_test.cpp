// velmor-calc, and velmor's own command line, as processes: the arguments
// reach them, the answers reach standard output and error, and the exit
// status is what a shell sees.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/pty_session.h"
#include "tests/temp_dir.h"

// Handed to posix_spawn as it is, so the programs run with the test's own environment.
extern char** environ;

namespace e2e {
namespace {

std::string CalcBinary() {
  return VelmorCalcBinary();
}

// out stays empty when the caller chose another target for standard output.
struct Outcome {
  int status = -1;  // the exit status, or -1 when the process did not exit normally
  std::string out;
  std::string err;
};

// A file that cannot be opened reads as an empty string, so an empty result does not prove that
// the file exists.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs a program to its end with its three standard streams tied to files in a temporary folder
// that belongs to the test. A second run in the same test overwrites in, out and err, while other
// files left in the folder stay for it.
class CalcProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path.empty());
    struct stat st;
    // Without this check a binary that was not built would show up as a failed spawn in each test;
    // a fatal failure here keeps the test body from running.
    ASSERT_EQ(stat(CalcBinary().c_str(), &st), 0) << "no " << CalcBinary();
  }

  // Runs velmor-calc with args, input on its standard input; outPath replaces
  // the file that catches standard output.
  Outcome Spawn(const std::vector<std::string>& args, const std::string& input = "",
                const std::string& outPath = "") {
    return SpawnProgram(CalcBinary(), args, input, outPath);
  }

  // The same for any program, run in the test's own folder.
  Outcome SpawnProgram(const std::string& binary, const std::vector<std::string>& args,
                       const std::string& input = "", const std::string& outPath = "") {
    const std::string in = dir_ / "in", out = outPath.empty() ? dir_ / "out" : outPath,
                      err = dir_ / "err";
    // The temporary stream closes at the end of this statement, so the input is complete on disk
    // before the child opens it.
    std::ofstream(in, std::ios::binary) << input;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries out these actions in the order they were added. Files rather than pipes
    // mean that long output cannot block the child while the test waits for it to end.
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Comes after the opens, so a relative outPath is taken from the test's folder, but names the
    // program opens itself are looked up in dir_. A relative path to the binary would be looked up
    // there as well.
    posix_spawn_file_actions_addchdir_np(&actions, dir_.path.c_str());
    // The pointers lead into binary and args, which must stay unchanged until posix_spawn has
    // returned; the list has to end in a null pointer.
    std::vector<char*> argv = {const_cast<char*>(binary.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns the error number itself, so 0 means success.
    const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    Outcome outcome;
    EXPECT_EQ(spawned, 0);
    if (spawned != 0) return outcome;
    int wstatus = 0;
    // The wait has to come before the files are read, or they might still be incomplete.
    EXPECT_EQ(waitpid(pid, &wstatus, 0), pid);
    // A program ended by a signal keeps the status -1, which no expected status matches.
    if (WIFEXITED(wstatus)) outcome.status = WEXITSTATUS(wstatus);
    // A chosen target is not read back: /dev/full, for one, delivers zero bytes without end.
    if (outPath.empty()) outcome.out = ReadFile(out);
    outcome.err = ReadFile(err);
    return outcome;
  }

  testutil::TempDir dir_{"velmor-calc-test"};
};

TEST_F(CalcProcessTest, AnswersWithJsonOnOneLine) {
  const Outcome o = Spawn({"t", "--ri", "75", "--ro", "50", "--loss", "10", "--json"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, "");
  // rfind with position 0 can match only at the start, which makes it a prefix test.
  EXPECT_EQ(o.out.rfind("{\"network\":\"t\",", 0), 0u) << o.out;
  // The first line end must also be the last character, so there is exactly one line.
  EXPECT_EQ(o.out.find('\n'), o.out.size() - 1) << o.out;
  // For 10 dB the shunt arm is 2 * sqrt(10 * 75 * 50) / 9 = 43.03 ohms, and the arm on the 75 ohm
  // side is 75 * 11 / 9 - 43.03 = 48.63. Further digits are left open.
  EXPECT_NE(o.out.find("\"ohms\":48.63"), std::string::npos) << o.out;
}

TEST_F(CalcProcessTest, StatusOfEachOutcome) {
  struct Case {
    std::vector<std::string> args;
    int status;
    bool stdoutEmpty;
    const char* err;
  };
  // Status 1 stands for values the calculation refuses and 2 for a command line that cannot be
  // understood. Error texts are compared whole, so an extra line on standard error fails the case.
  const std::vector<Case> cases = {
      {{"vdiv"}, 0, false, ""},
      {{"--version"}, 0, false, ""},
      {{"pi", "--loss", "60"}, 1, true, "velmor-calc: *** Loss Range is 0.1 to 50 dB ***\n"},
      {{"rcalc", "10M"}, 1, true, "velmor-calc: Values between 1 ohm and 10 Mohm Only\n"},
      {{"pi", "--ri", "x"}, 2, true, "velmor-calc: --ri takes a number, not 'x'\n"},
      {{},
       2,
       true,
       "velmor-calc: no network given; use pi, t, o, h, min, rdiv, vdiv, bt, split, lpad, series, "
       "shunt, reflection, rcalc or -\n"},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const std::string& a : c.args) trace += a + " ";
    SCOPED_TRACE(trace);
    const Outcome o = Spawn(c.args);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.out.empty(), c.stdoutEmpty) << o.out;
    EXPECT_EQ(o.err, c.err);
  }
}

TEST_F(CalcProcessTest, ReadsRequestsFromStandardInput) {
  // The middle request fails and the third is still answered; the exit status 1 keeps the failure
  // although a success follows it. With --json the refusal goes into its own object on standard
  // output, which leaves standard error empty.
  const Outcome o = Spawn({"--json", "-"}, "pi\nmin --ri 40\nrcalc 4.7k\n");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "");
  std::istringstream lines(o.out);
  std::vector<std::string> answers;
  for (std::string line; std::getline(lines, line);) answers.push_back(line);
  ASSERT_EQ(answers.size(), 3u) << o.out;
  EXPECT_NE(answers[0].find("\"status\":0"), std::string::npos);
  EXPECT_NE(answers[1].find("\"error\":\"*** Ri must be greater than Ro ***\""), std::string::npos);
  EXPECT_NE(answers[2].find("\"e96\":\"4.75k\""), std::string::npos);
}

TEST_F(CalcProcessTest, AnAnswerThatCannotBeWrittenIsNoSuccess) {
  struct stat st;
  // On Linux each write to /dev/full fails as if the disk were full. Systems without the device
  // skip the test.
  if (stat("/dev/full", &st) != 0) GTEST_SKIP() << "no /dev/full";
  for (const char* arg : {"pi", "--help", "--version"}) {
    SCOPED_TRACE(arg);
    const Outcome o = Spawn({arg}, "", "/dev/full");
    EXPECT_EQ(o.status, 3);
    EXPECT_EQ(o.err, "velmor-calc: cannot write to standard output\n");
  }
}

TEST_F(CalcProcessTest, JsonUsageErrorOnTheCommandLineIsAnObjectOnStdout) {
  // The answer to the same mistake read from standard input is the reference: both places of
  // --json on the command line must produce the same bytes.
  const Outcome request = Spawn({"--json", "-"}, "pi --ri x\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--json", "pi", "--ri", "x"}, {"pi", "--ri", "x", "--json"}}) {
    const Outcome o = Spawn(args);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.out, request.out);
    EXPECT_NE(o.out.find("\"status\":2,"), std::string::npos) << o.out;
  }
}

// velmor answers these before it looks at the terminal or the settings file:
// plain text, not a byte of terminal control, and no velmor33.opt.
TEST_F(CalcProcessTest, VelmorAnswersHelpAndVersionWithoutATerminal) {
  struct Case {
    std::vector<std::string> args;
    int status;
    bool usageOnStdout, usageOnStderr;
    // A null pointer means the exact text is not compared; an empty string demands that nothing
    // was written.
    const char* out;
  };
  const std::vector<Case> cases = {
      {{"--help"}, 0, true, false, nullptr},  {{"--version"}, 0, false, false, "velmor 3.3.2\n"},
      {{"-h"}, 2, false, true, ""},           {{"--help", "--version"}, 2, false, true, ""},
      {{"velmor33.opt"}, 2, false, true, ""}, {{""}, 2, false, true, ""},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const std::string& a : c.args) trace += "'" + a + "' ";
    SCOPED_TRACE(trace);
    const Outcome o = SpawnProgram(VelmorBinary(), c.args);
    EXPECT_EQ(o.status, c.status);
    if (c.out != nullptr) {
      EXPECT_EQ(o.out, c.out);
    }
    EXPECT_EQ(o.out.rfind("Usage: velmor\n", 0) == 0, c.usageOnStdout) << o.out;
    EXPECT_EQ(o.err.rfind("Usage: velmor\n", 0) == 0, c.usageOnStderr) << o.err;
    // The stream that does not carry the answer must stay empty: standard output after a usage
    // error, standard error otherwise.
    EXPECT_EQ(c.usageOnStderr ? o.out : o.err, "");
    EXPECT_EQ((o.out + o.err).find('\x1b'), std::string::npos);
    // SpawnProgram runs velmor inside dir_, so a settings file written to the current folder would
    // appear here.
    struct stat st;
    EXPECT_NE(stat((dir_ / "velmor33.opt").c_str(), &st), 0) << "velmor33.opt written";
  }
}

TEST_F(CalcProcessTest, VelmorUsageThatCannotBeWrittenIsNoSuccess) {
  struct stat st;
  if (stat("/dev/full", &st) != 0) GTEST_SKIP() << "no /dev/full";
  for (const char* arg : {"--help", "--version"}) {
    SCOPED_TRACE(arg);
    const Outcome o = SpawnProgram(VelmorBinary(), {arg}, "", "/dev/full");
    EXPECT_EQ(o.status, 3);
    EXPECT_EQ(o.err, "velmor: cannot write to standard output\n");
  }
}

TEST_F(CalcProcessTest, MixedBatchAnswersByteForByte) {
  // The program's own input and output path, beside the unit test of the same
  // batch through streams.
  const std::string data = std::string(VELMOR_SOURCE_DIR) + "/tests/data/";
  const std::string batch = ReadFile(data + "calc_batch.txt");
  // The batch names its stock lists as they stand beside it.
  for (const char* stock : {"stock_drawer.txt", "stock_bad.txt"})
    std::ofstream(dir_ / stock, std::ios::binary) << ReadFile(data + stock);
  // The requests find the stock lists by bare name because the child runs in dir_, where the
  // copies were just placed.
  const Outcome text = Spawn({"-"}, batch);
  EXPECT_EQ(text.status, 2);
  // Unlike EXPECT_EQ, a mismatch here does not print the two long texts.
  EXPECT_TRUE(text.out == ReadFile(data + "calc_batch.text.out"));
  EXPECT_TRUE(text.err == ReadFile(data + "calc_batch.text.err"));
  const Outcome json = Spawn({"--json", "-"}, batch);
  EXPECT_EQ(json.status, 2);
  EXPECT_TRUE(json.out == ReadFile(data + "calc_batch.json.out"));
  EXPECT_EQ(json.err, "");
}

// velmor-calc - as a co-process: each request written to its pipe is answered
// before the next is written, although answers to a file go out in blocks.
class CalcCoProcess {
 public:
  CalcCoProcess() {
    int in[2], out[2];
    // O_CLOEXEC keeps the test's pipe ends out of the child, while the copies made by dup2 on 0
    // and 1 stay open. If the child inherited the write end of its own input, closing it in the
    // test would never give an end of input.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    const std::string binary = CalcBinary();
    char* argv[] = {const_cast<char*>(binary.c_str()), const_cast<char*>("-"), nullptr};
    spawned_ = posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The test must drop the child's ends too: with out[1] still open here, reading from_ would
    // not report the end when the child exits.
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
  }
  ~CalcCoProcess() {
    // The input is closed first so that the child sees its end and can finish. Waiting before both
    // pipes are closed could hang, on a child still expecting requests or one blocked on a full
    // output pipe.
    Close();
    if (from_ >= 0) close(from_);
    if (spawned_) waitpid(pid_, nullptr, 0);
  }
  bool spawned() const { return spawned_; }
  void Write(const std::string& line) {
    // The requests are short enough for the pipe to take in one write, so a partial write counts
    // as a failure. The assertion leaves only this method, not the calling test.
    ASSERT_EQ(write(to_, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  }
  void Close() {
    if (to_ >= 0) close(to_);
    // The -1 makes a second call harmless, which matters because the destructor calls Close again
    // after a test has done so.
    to_ = -1;
  }
  // What has come out once it holds `lines` line ends, or by the deadline.
  std::string ReadLines(int lines, int deadlineMs) {
    // The deadline covers the whole call: the time left is worked out anew on each round, so
    // output arriving in small pieces does not extend it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
    while (std::count(got_.begin(), got_.end(), '\n') < lines) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            end - std::chrono::steady_clock::now())
                            .count();
      if (left <= 0) break;
      struct pollfd p = {from_, POLLIN, 0};
      // A timeout or an interrupted poll goes back to the loop, where the deadline decides.
      if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      char buffer[4096];
      const ssize_t n = read(from_, buffer, sizeof buffer);
      // At the end of the output or on an error, what has arrived so far is returned, and the
      // caller's checks show what is lacking.
      if (n <= 0) break;
      got_.append(buffer, static_cast<std::size_t>(n));
    }
    return got_;
  }
  // ReadLines counts line ends in everything kept so far, so an earlier answer must be dropped
  // before the next is awaited, or its lines would satisfy the count at once.
  void Forget() { got_.clear(); }

 private:
  pid_t pid_ = -1;
  bool spawned_ = false;
  int to_ = -1, from_ = -1;
  std::string got_;
};

TEST(CalcCoProcessTest, EachLineIsAnsweredBeforeTheNextIsWritten) {
  constexpr int DeadlineMs = 5000;
  CalcCoProcess calc;
  ASSERT_TRUE(calc.spawned());
  // The input stays open while the answer is awaited, so a program that held its output back until
  // the end of input would run into the deadline here.
  calc.Write("pi\n");
  const std::string pi = calc.ReadLines(5, DeadlineMs);  // request, R1 to R3, achieved
  EXPECT_EQ(pi.rfind("request network=pi ", 0), 0u) << pi;
  EXPECT_NE(pi.find("\nachieved "), std::string::npos) << pi;
  calc.Forget();
  calc.Write("rcalc 4.7k --json\n");
  const std::string rcalc = calc.ReadLines(1, DeadlineMs);
  EXPECT_EQ(rcalc.rfind("{\"network\":\"rcalc\",", 0), 0u) << rcalc;
  calc.Forget();
  // Half a line waits for the rest of it.
  calc.Write("vdiv --vout");
  calc.Write(" 4\n");
  EXPECT_NE(calc.ReadLines(4, DeadlineMs).find("vout_volts=4"), std::string::npos);
  calc.Close();
}

}  // namespace
}  // namespace e2e
