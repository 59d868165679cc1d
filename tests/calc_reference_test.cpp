// A fixed mixed batch answered byte for byte as the reference files hold it:
// a change to the writers or the arithmetic that alters any answer shows here.
// The batch runs in tests/data, beside its stock lists. After a change meant
// to alter answers, `make calc-references` rewrites them; say in the commit
// which answers changed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/calc_cli.h"
#include "core/networks/network_table.h"
#include "tests/calc_run.h"

namespace cli {
namespace {

std::string DataFile(const std::string& name) {
  std::ifstream in(std::string(VELMOR_SOURCE_DIR) + "/tests/data/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The first line where two texts part, for a readable failure.
std::string FirstDifference(const std::string& got, const std::string& want) {
  std::istringstream a(got), b(want);
  std::string x, y;
  for (int line = 1;; ++line) {
    const bool more = static_cast<bool>(std::getline(a, x));
    const bool wanted = static_cast<bool>(std::getline(b, y));
    if (!more && !wanted) return "no line differs";
    if (x != y || more != wanted)
      return "line " + std::to_string(line) + ":\n  got  " + x + "\n  want " + y;
  }
}

// In the folder of the batch's own files for as long as it lives.
class InDataFolder {
 public:
  InDataFolder() {
    char here[4096];
    if (getcwd(here, sizeof here) != nullptr) before_ = here;
    EXPECT_EQ(chdir((std::string(VELMOR_SOURCE_DIR) + "/tests/data").c_str()), 0);
  }
  ~InDataFolder() {
    if (!before_.empty()) {
      EXPECT_EQ(chdir(before_.c_str()), 0);
    }
  }
  InDataFolder(const InDataFolder&) = delete;
  InDataFolder& operator=(const InDataFolder&) = delete;

 private:
  std::string before_;
};

TEST(CalcReferenceTest, MixedBatchAnswersByteForByte) {
  struct Case {
    std::vector<std::string> args;
    const char* out;
    const char* err;  // nullptr: nothing on standard error
  };
  const std::vector<Case> cases = {
      {{"-"}, "calc_batch.text.out", "calc_batch.text.err"},
      {{"--json", "-"}, "calc_batch.json.out", nullptr},
  };
  const std::string batch = DataFile("calc_batch.txt");
  const InDataFolder inData;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    const testutil::CalcOutput run = testutil::RunCalc(c.args, batch);
    EXPECT_EQ(run.status, 2);  // the batch holds usage errors
    const std::string wantOut = DataFile(c.out);
    const std::string wantErr = c.err ? DataFile(c.err) : "";
    EXPECT_TRUE(run.out == wantOut) << FirstDifference(run.out, wantOut);
    EXPECT_TRUE(run.err == wantErr) << FirstDifference(run.err, wantErr);
  }
}

// The batch asks for every network of the table, so that a new one has its
// answers held here too.
TEST(CalcReferenceTest, TheBatchAsksForEveryNetwork) {
  std::istringstream batch(DataFile("calc_batch.txt"));
  std::set<std::string> asked;
  for (std::string line; std::getline(batch, line);) {
    std::istringstream words(line);
    std::string word;
    if (words >> word) asked.insert(word);
  }
  for (const worksheets::NetworkInfo& row : worksheets::Networks)
    EXPECT_EQ(asked.count(std::string(row.calc.name)), 1u) << row.calc.name;
  EXPECT_EQ(asked.count("rcalc"), 1u);
}

}  // namespace
}  // namespace cli
