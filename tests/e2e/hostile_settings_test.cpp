// Settings files no user would write: the program starts as if they held
// nothing usable, shows what it read without obeying it, and F5 leaves a
// whole file behind. A link someone else planted is never followed; one the
// user made is.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/fault_checks.h"
#include "tests/e2e/pty_session.h"
#include "tests/e2e/velmor_session.h"

namespace e2e {
namespace {

using namespace std::string_literals;

constexpr int kToleranceRow = 19, kToleranceCol = 29;
const std::string kColours = testutil::SchemeColourLines("Yel");
// A scheme tag that would reset the terminal, if it ever reached it.
const std::string kSchemeLine = "\033c\033\r\n";
constexpr std::size_t kTenMegabytes = 10u << 20;
// After the first colour: colours read as 0 (black on black) are saved as they
// were applied, the monochrome scheme's, and the tags as read.
const std::string kUnreadableSaved = "\r\n112\r\n112\r\n7\r\n\r\n\r\nPi\r\n";

std::string RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
  return bytes;
}

// The attribute a run of one digit gives: its value modulo 256.
unsigned DigitsModulo256(char digit, std::size_t count) {
  unsigned low = 0;
  for (std::size_t i = 0; i < count; ++i)
    low = (low * 10 + static_cast<unsigned>(digit - '0')) % 256;
  return low;
}

// Bytes the program has read through read(2), terminal and libraries included.
long BytesRead(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/io");
  std::string key;
  long value = -1;
  while (in >> key >> value)
    if (key == "rchar:") return value;
  return -1;
}

bool Quit(PtySession& s) {
  return s.SendFunctionKey(5) && ExitCode(s) == 0;
}

TEST(HostileSettings, StartsNormallyAndF5WritesAWholeFile) {
  struct Case {
    const char* name;
    std::string contents;
    const char* title;
    std::string saved;  // empty: any whole file
    bool readsLittle;   // the program must not read the whole file
  };
  const std::string digits(200000, '7');
  const std::string rest = "\r\n126\r\n112\r\n30\r\nYel\r\n1%\r\nT\r\n";
  const std::vector<Case> cases = {
      {"random bytes", RandomBytes(4096, 5), "", "", false},
      {"random bytes after good colours", kColours + RandomBytes(4096, 7), "", "", false},
      {"200,000 digits", digits + rest, " T Attenuator ",
       std::to_string(DigitsModulo256('7', digits.size())) + rest, false},
      {"10 MB of digits, no line end", std::string(kTenMegabytes, '1'), " Pi Attenuator ",
       std::to_string(DigitsModulo256('1', kTenMegabytes)) + kUnreadableSaved, false},
      {"10 MB tolerance line, no line end",
       kColours + std::string("Yel\r\n10%") + std::string(kTenMegabytes, 'x'), " Pi Attenuator ",
       kColours + std::string("Yel\r\n10%xx\r\nPi\r\n"), false},
      {"10 MB network line, no line end",
       kColours + std::string("Yel\r\n5%\r\nVdiv") + std::string(kTenMegabytes, 'x'),
       " Pi Attenuator ", kColours + std::string("Yel\r\n5%\r\nPi\r\n"), true},
      {"NUL bytes in the tags", kColours + "Ye\0\r\n1\0%\r\nT\0\r\n"s, " Pi Attenuator ",
       kColours + "Ye\0\r\n1\0%\r\nPi\r\n"s, false},
      {"nothing but NUL bytes", std::string(1000, '\0'), " Pi Attenuator ", "7" + kUnreadableSaved,
       false},
      {"NUL inside a colour", "30\0\r\n126\r\n"s, " Pi Attenuator ", "7" + kUnreadableSaved, false},
      {"line ends of CR alone", "30\r126\r112\r30\rYel\r1%\rT\r", " T Attenuator ", "30" + rest,
       false},
      {"one CR line inside CR LF", "30\r\n126\r\n112\r\n30\rYel\r\n1%\r\nT\r\n", " T Attenuator ",
       "30" + rest, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtySession s;
    ASSERT_TRUE(StartOnWorksheet(s, WithSettings(c.contents))) << s.Error() << s.ScreenText();
    if (*c.title != '\0') {
      EXPECT_NE(s.ScreenText().find(c.title), std::string::npos);
    }
    if (c.readsLittle) {
      const long read = BytesRead(s.Pid());
      EXPECT_GE(read, 0);
      EXPECT_LT(read, 1 << 20) << "read the whole of a line it needs five characters of";
    }
    EXPECT_EQ(s.BellCount(), 0);
    ASSERT_TRUE(Quit(s));
    const auto saved = s.ReadFile("velmor33.opt");
    EXPECT_TRUE(IsWholeSettingsFile(saved));
    if (!c.saved.empty()) {
      EXPECT_EQ(saved.value_or(""), c.saved);
    }
  }
}

// Control codes in the tag lines are characters like any other: the tolerance
// field shows their code-page-437 glyphs and the terminal never sees them.
// What the C locale shows for the bytes of a tag: ASCII, or "?".
std::string AsciiShown(const std::string& bytes) {
  std::string shown;
  for (unsigned char b : bytes) shown.push_back(b >= 32 && b < 127 ? static_cast<char>(b) : '?');
  return shown + std::string(5 - bytes.size(), ' ');
}

TEST(HostileSettings, ControlCodesInTagsShowAsGlyphsAndNeverReachTheTerminal) {
  struct Case {
    std::string tolerance;  // as read: at most five bytes
    std::string shown;      // the five cells of the field, in a UTF-8 locale
  };
  const std::vector<Case> cases = {
      {"\033c", "\u2190c   "},                      // ESC c resets a terminal
      {"\033[2J", "\u2190[2J "},                    // and this one clears it
      {"\033]0;x", "\u2190]0;x"},                   // sets the window title
      {"\2332J", "\u00a22J  "},                     // CSI as one byte
      {"\a\b\t\016", "\u2022\u25d8\u25cb\u266b "},  // BEL BS TAB SO
      {"\377\376\200", "\u00a0\u25a0\u00c7  "},     // no UTF-8 at all
  };
  for (const char* locale : {"C.UTF-8", "C"}) {
    SCOPED_TRACE(locale);
    const bool utf8 = std::string(locale) == "C.UTF-8";
    SessionOptions options = WithSettings(testutil::SchemeSettings("Yel", "Exact", "Pi"));
    options.env.push_back({"LC_ALL", locale});
    PtySession reference;
    ASSERT_TRUE(StartOnWorksheet(reference, options));
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::PrintToString(c.tolerance));
      options.files = {{"velmor33.opt", kColours + kSchemeLine + c.tolerance + "\r\n\033[2J\r\n"}};
      PtySession s;
      ASSERT_TRUE(StartOnWorksheet(s, options)) << s.ScreenText();
      EXPECT_EQ(s.Text(kToleranceRow, kToleranceCol, 5), utf8 ? c.shown : AsciiShown(c.tolerance));
      for (int row = 0; row < s.Rows(); ++row) {
        if (row == kToleranceRow) continue;
        EXPECT_EQ(s.Row(row), reference.Row(row)) << "row " << row;
        for (int col = 0; col < s.Cols(); ++col) {
          EXPECT_EQ(s.CellFg(row, col), reference.CellFg(row, col)) << row << "," << col;
          EXPECT_EQ(s.CellBg(row, col), reference.CellBg(row, col)) << row << "," << col;
        }
      }
      EXPECT_TRUE(s.AltScreen());
      EXPECT_EQ(s.BellCount(), 0);
      EXPECT_EQ(s.Received().find("\033c"), std::string::npos);
      EXPECT_EQ(s.Received().find("\033]"), std::string::npos);
      ASSERT_TRUE(Quit(s));
      EXPECT_EQ(s.ReadFile("velmor33.opt").value_or(""),
                kColours + kSchemeLine + c.tolerance + "\r\nPi\r\n");
    }
  }
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A link as someone else leaves it: owned by another user. Only root can
// give a link away, so without root there is no planted link to try.
constexpr uid_t kOtherUser = 65534;
bool PlantLink(const std::string& target, const std::string& link) {
  return symlink(target.c_str(), link.c_str()) == 0 &&
         lchown(link.c_str(), kOtherUser, kOtherUser) == 0;
}
constexpr const char* kNotRoot =
    "not run as root: a link cannot be given to another user, so no planted link could be made";

// Something other than a plain file under the name: the program never writes
// through it, and replaces it when it can.
TEST(HostileSettings, ANameThatIsNoPlainFile) {
  const std::string tSettings = testutil::SchemeSettings("Yel", "1%", "T");
  struct Case {
    const char* name;
    std::function<bool(const ScratchDir&)> plant;
    bool planted;                   // plants a link of another user's
    bool asks;                      // no settings to read: the first-run question
    const char* title;              // the worksheet it starts on
    std::string saved;              // what velmor33.opt holds after F5; empty: it is still a folder
    std::set<std::string> entries;  // the folder's names afterwards
  };
  const std::vector<Case> cases = {
      {"a folder",
       [](const ScratchDir& d) { return mkdir((d / "velmor33.opt").c_str(), 0755) == 0; },
       false,
       true,
       " Pi Attenuator ",
       "",
       {"velmor33.opt"}},
      {"a link to a file",
       [&](const ScratchDir& d) {
         std::ofstream(d / "target.opt", std::ios::binary) << tSettings;
         return PlantLink("target.opt", d / "velmor33.opt");
       },
       true,
       false,
       " T Attenuator ",
       testutil::SchemeSettings("Yel", "1%", "Min"),
       {"target.opt", "velmor33.opt"}},
      {"a link to nowhere",
       [](const ScratchDir& d) { return PlantLink("victim.opt", d / "velmor33.opt"); },
       true,
       true,
       " Pi Attenuator ",
       tSettings,
       {"velmor33.opt"}},
      {"a link to a folder",
       [](const ScratchDir& d) {
         return mkdir((d / "elsewhere").c_str(), 0755) == 0 &&
                PlantLink("elsewhere", d / "velmor33.opt");
       },
       true,
       true,
       " Pi Attenuator ",
       tSettings,
       {"elsewhere", "velmor33.opt"}},
      {"a link to itself",
       [](const ScratchDir& d) { return PlantLink("velmor33.opt", d / "velmor33.opt"); },
       true,
       true,
       " Pi Attenuator ",
       tSettings,
       {"velmor33.opt"}},
      {"a FIFO",
       [](const ScratchDir& d) { return mkfifo((d / "velmor33.opt").c_str(), 0644) == 0; },
       false,
       true,
       " Pi Attenuator ",
       tSettings,
       {"velmor33.opt"}},
  };
  std::string skipped;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.planted && geteuid() != 0) {
      skipped += std::string(skipped.empty() ? "" : ", ") + c.name;
      continue;
    }
    ScratchDir dir;
    ASSERT_FALSE(dir.path.empty());
    ASSERT_TRUE(c.plant(dir));
    SessionOptions options;
    options.working_dir = dir.path;
    PtySession s;
    ASSERT_TRUE(s.Start({VelmorBinary()}, options)) << s.Error();
    if (c.asks) {
      ASSERT_TRUE(s.WaitForText("(Y/N)?", kDeadlineMs)) << s.ScreenText();
      s.SendChar('y');
    }
    ASSERT_TRUE(WaitShownAndSettled(s, c.title)) << s.ScreenText();
    s.SendFunctionKey(2);
    ASSERT_TRUE(WaitShownAndSettled(s, "Tolerance:"));
    ASSERT_TRUE(Quit(s));
    if (c.saved.empty()) {
      struct stat st {};
      EXPECT_TRUE(lstat((dir / "velmor33.opt").c_str(), &st) == 0 && S_ISDIR(st.st_mode));
      EXPECT_TRUE(Entries(dir / "velmor33.opt").empty());
    } else {
      EXPECT_TRUE(IsRegularFile(dir / "velmor33.opt"));
      EXPECT_EQ(s.ReadFile("velmor33.opt").value_or(""), c.saved);
    }
    // No temporary file is left behind, and nothing was written through a link.
    EXPECT_EQ(Entries(dir.path), c.entries);
    if (c.entries.count("target.opt") != 0) {
      EXPECT_EQ(s.ReadFile("target.opt").value_or(""), tSettings);
    }
    if (c.entries.count("elsewhere") != 0) {
      EXPECT_TRUE(Entries(dir / "elsewhere").empty());
    }
  }
  if (!skipped.empty()) GTEST_SKIP() << kNotRoot << " (" << skipped << ")";
}

// One settings file shared between folders through the user's own links: F5
// writes the shared file, keeps its mode, and leaves every link in place.
const std::string kTSettings = testutil::SchemeSettings("Yel", "1%", "T");
const std::string kMinSettings = testutil::SchemeSettings("Yel", "1%", "Min");

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

std::string LinkTarget(const std::string& path) {
  char buf[4096];
  const ssize_t n = readlink(path.c_str(), buf, sizeof buf);
  return n < 0 ? std::string() : std::string(buf, static_cast<std::size_t>(n));
}

// Starts velmor in the folder and waits for the worksheet with this title.
bool StartIn(PtySession& s, const std::string& folder, const std::string& title) {
  SessionOptions options;
  options.working_dir = folder;
  return s.Start({VelmorBinary()}, options) && WaitShownAndSettled(s, title);
}

TEST(HostileSettings, TheUsersOwnLinkIsFollowedAndStays) {
  ScratchDir dir;
  ASSERT_FALSE(dir.path.empty());
  ASSERT_EQ(mkdir((dir / "shared").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((dir / "one").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((dir / "two").c_str(), 0755), 0);
  const std::string shared = dir / "shared/velmor33.opt";
  std::ofstream(shared, std::ios::binary) << kTSettings;
  ASSERT_EQ(chmod(shared.c_str(), 0600), 0);
  for (const char* folder : {"one", "two"})
    ASSERT_EQ(symlink("../shared/velmor33.opt", (dir / folder + "/velmor33.opt").c_str()), 0);

  PtySession first;
  ASSERT_TRUE(StartIn(first, dir / "one", " T Attenuator ")) << first.ScreenText();
  first.SendFunctionKey(2);
  ASSERT_TRUE(WaitShownAndSettled(first, " Minimum Loss Pad ")) << first.ScreenText();
  ASSERT_TRUE(first.SendFunctionKey(5));
  ASSERT_EQ(ExitCode(first), 0);

  EXPECT_EQ(Contents(shared), kMinSettings);
  struct stat st {};
  ASSERT_EQ(lstat(shared.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(LinkTarget(dir / "one/velmor33.opt"), "../shared/velmor33.opt");
  // No temporary file is left in either folder.
  EXPECT_EQ(Entries(dir / "one"), std::set<std::string>{"velmor33.opt"});
  EXPECT_EQ(Entries(dir / "shared"), std::set<std::string>{"velmor33.opt"});

  // The other folder's link sees what the first run saved.
  PtySession second;
  ASSERT_TRUE(StartIn(second, dir / "two", " Minimum Loss Pad ")) << second.ScreenText();
  ASSERT_TRUE(second.SendFunctionKey(5));
  ASSERT_EQ(ExitCode(second), 0);
  EXPECT_EQ(LinkTarget(dir / "two/velmor33.opt"), "../shared/velmor33.opt");
  EXPECT_EQ(Contents(shared), kMinSettings);
}

}  // namespace
}  // namespace e2e
