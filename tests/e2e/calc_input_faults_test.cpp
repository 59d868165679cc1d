// velmor-calc under hostile and broken input: a huge bad word costs a short
// error and little memory, input that cannot be read is no success, and a
// byte-order mark is no part of the first request.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/pty_session.h"
#include "tests/temp_dir.h"

extern char** environ;

namespace e2e {
namespace {

struct CalcRun {
  int status = -1;  // -1: no normal exit
  std::string out, err;
};

// Where standard input comes from: a file or folder by path, or nothing at all.
struct Input {
  std::string path;  // empty: standard input closed
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

class CalcInputTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir_.path.empty()); }

  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return dir_ / name;
  }

  CalcRun Calc(const std::vector<std::string>& args, const Input& input,
               const std::vector<std::string>& extraEnv = {}) const {
    const std::string out = dir_ / "out", err = dir_ / "err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input.path.empty()) {
      posix_spawn_file_actions_addclose(&actions, 0);
    } else {
      posix_spawn_file_actions_addopen(&actions, 0, input.path.c_str(), O_RDONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string binary = VelmorCalcBinary();
    std::vector<char*> argv = {const_cast<char*>(binary.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The test's environment, where extraEnv's names take their new values.
    std::vector<std::string> env = extraEnv;
    const auto replaced = [&](const std::string& entry) {
      const std::string name = entry.substr(0, entry.find('=') + 1);
      for (const std::string& extra : extraEnv)
        if (extra.compare(0, name.size(), name) == 0) return true;
      return false;
    };
    for (char** e = environ; *e != nullptr; ++e)
      if (!replaced(*e)) env.push_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(&e[0]);
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    CalcRun run;
    EXPECT_EQ(spawned, 0);
    if (spawned != 0) return run;
    int wstatus = 0;
    EXPECT_EQ(waitpid(pid, &wstatus, 0), pid);
    if (WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
    run.out = ReadAll(out);
    run.err = ReadAll(err);
    return run;
  }

  testutil::TempDir dir_{"velmor-calc-input"};
};

// Memory is measured in the plain build only: the sanitizers' own shadow
// memory would be counted too.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMeasureMemory = false;
#else
constexpr bool kMeasureMemory = true;
#endif

constexpr std::size_t kFiftyMegabytes = 50u << 20;

// The fault shim with no faults, reporting the program's peak resident size.
// The kernel's own count for a child (wait4) would include the test's memory,
// which the child shared until it started velmor-calc.
std::vector<std::string> ReportingPeak(const std::string& path) {
  return {std::string("LD_PRELOAD=") + VELMOR_FAULT_SHIM, "VELMOR_REPORT_PEAK=" + path};
}

// The VmHWM the shim wrote, in kB; -1 without one.
long PeakKb(const std::string& path) {
  std::istringstream line(ReadAll(path));
  std::string key;
  long kb = -1;
  line >> key >> kb;
  return key == "VmHWM:" ? kb : -1;
}

// The error of an object of --json: what its "error" holds.
std::string JsonError(const std::string& object) {
  const std::string key = "\"error\":\"";
  const std::size_t from = object.find(key);
  const std::size_t to = object.rfind("\"}");
  if (from == std::string::npos || to == std::string::npos || to < from) return object;
  return object.substr(from + key.size(), to - from - key.size());
}

TEST_F(CalcInputTest, AFiftyMegabyteBadWordCostsAShortErrorAndLittleMemory) {
  struct Case {
    const char* name;
    std::size_t bytes;
    const char* said;
  };
  // The first is refused as a line too long, the second by its word.
  const std::vector<Case> cases = {
      {"50 MB", kFiftyMegabytes, "line too long (52428800 bytes, at most 1048576)"},
      {"1,000,000 bytes", 1000000, "...' (1000000 bytes); see --help"},
  };
  const std::string peak = dir_ / "peak";
  for (const Case& c : cases) {
    const std::string input = Write("in", std::string(c.bytes, 'x') + "\npi\n");
    for (bool json : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (json ? ", --json" : ", text"));
      std::remove(peak.c_str());
      const CalcRun run =
          Calc(json ? std::vector<std::string>{"--json", "-"} : std::vector<std::string>{"-"},
               Input{input}, kMeasureMemory ? ReportingPeak(peak) : std::vector<std::string>{});
      EXPECT_EQ(run.status, 2);
      const std::size_t first = run.out.find('\n');
      // With --json the refusal is the first line's object, and the next line's follows.
      const std::string error = json ? JsonError(run.out.substr(0, first)) : run.err;
      const std::string answered =
          json && first != std::string::npos ? run.out.substr(first + 1) : run.out;
      if (json) {
        EXPECT_EQ(run.err, "");
      }
      EXPECT_LT(error.size(), 200u) << error.substr(0, 300);
      EXPECT_NE(error.find(c.said), std::string::npos) << error.substr(0, 300);
      EXPECT_EQ(answered.rfind(json ? "{\"network\":\"pi\"" : "request network=pi", 0), 0u)
          << answered.substr(0, 100);
      if (kMeasureMemory) {
        const long kb = PeakKb(peak);
        EXPECT_GT(kb, 0) << "no peak reported";
        EXPECT_LT(kb, 32 * 1024);
      }
    }
  }
}

TEST_F(CalcInputTest, InputThatCannotBeReadIsStatusThree) {
  struct Case {
    const char* name;
    Input input;
    std::vector<std::string> env;
    std::string reason;
  };
  const std::string requests = Write("requests", "pi\n");
  const std::vector<Case> cases = {
      {"a folder", Input{dir_.path}, {}, "Is a directory"},
      {"standard input closed", Input{}, {}, "Bad file descriptor"},
      {"a read that fails",
       Input{requests},
       {std::string("LD_PRELOAD=") + VELMOR_FAULT_SHIM, "VELMOR_FAULTS=read:requests:EIO",
        "ASAN_OPTIONS=verify_asan_link_order=0"},
       "Input/output error"},
  };
  for (const Case& c : cases) {
    for (bool json : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (json ? ", --json" : ", text"));
      const CalcRun run =
          Calc(json ? std::vector<std::string>{"--json", "-"} : std::vector<std::string>{"-"},
               c.input, c.env);
      EXPECT_EQ(run.status, 3);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, "velmor-calc: cannot read standard input: " + c.reason + "\n");
    }
  }
  // The same file without the fault is answered.
  const CalcRun ok = Calc({"-"}, Input{requests});
  EXPECT_EQ(ok.status, 0);
  EXPECT_EQ(ok.out.rfind("request network=pi ", 0), 0u);
}

TEST_F(CalcInputTest, AByteOrderMarkedFileIsAnswered) {
  const CalcRun run = Calc({"-"}, Input{Write("in", "\xEF\xBB\xBFpi\r\nt\r\n")});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out.rfind("request network=pi ", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("request network=t "), std::string::npos) << run.out;
}

}  // namespace
}  // namespace e2e
