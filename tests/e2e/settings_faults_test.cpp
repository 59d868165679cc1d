// The settings file under faults of the disk and of permissions: a file that
// cannot be read, or has no write bit for the user, is left byte for byte
// however the program ends; what a killed save left behind is cleaned at the
// next start. Calls are made to fail by the fault shim; another user is
// played by running the program under another uid.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/fault_checks.h"
#include "tests/e2e/pty_session.h"
#include "tests/e2e/velmor_session.h"

namespace e2e {
namespace {

constexpr uid_t kOtherUser = 65534;
constexpr int kToleranceRow = 19, kToleranceCol = 29;
const std::string kTSettings = testutil::SchemeSettings("Yel", "5%", "T");
// What a first run answered N writes, and so what an unreadable file gives.
const std::string kMonSettings = testutil::SchemeSettings("Mon", "1%", "Pi");

bool IsRoot() {
  return geteuid() == 0;
}

bool HaveSetpriv() {
  return access("/usr/bin/setpriv", X_OK) == 0;
}

// The program with the fault shim preloaded and these rules. Under the
// sanitizers the shim stands before their runtime, which is told to allow it.
SessionOptions WithFaults(const std::string& rules) {
  SessionOptions options;
  options.env = {{"LD_PRELOAD", VELMOR_FAULT_SHIM},
                 {"VELMOR_FAULTS", rules},
                 {"ASAN_OPTIONS", "verify_asan_link_order=0"}};
  return options;
}

// The program as another user, with no groups of root's.
std::vector<std::string> AsOtherUser() {
  return {"/usr/bin/setpriv", "--reuid=" + std::to_string(kOtherUser),
          "--regid=" + std::to_string(kOtherUser), "--clear-groups", VelmorBinary()};
}

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct FileState {
  std::string bytes;
  mode_t mode = 0;
  uid_t owner = 0;
  ino_t inode = 0;
  bool operator==(const FileState& o) const {
    return bytes == o.bytes && mode == o.mode && owner == o.owner && inode == o.inode;
  }
};

FileState StateOf(const std::string& path) {
  FileState state;
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return state;
  state.bytes = Contents(path);
  state.mode = st.st_mode;
  state.owner = st.st_uid;
  state.inode = st.st_ino;
  return state;
}

// A folder others may write in too, holding the settings file as given.
bool MakeSharedFolder(const ScratchDir& dir, const std::string& contents, mode_t mode,
                      uid_t owner) {
  const std::string file = dir / "velmor33.opt";
  std::ofstream(file, std::ios::binary) << contents;
  return chmod(dir.path.c_str(), 0777) == 0 && chown(file.c_str(), owner, owner) == 0 &&
         chmod(file.c_str(), mode) == 0;
}

// Starts the program in the folder, as another user when asked.
bool StartIn(PtySession& s, const ScratchDir& dir, bool otherUser, SessionOptions options) {
  options.working_dir = dir.path;
  return s.Start(otherUser ? AsOtherUser() : std::vector<std::string>{VelmorBinary()}, options);
}

// The settings file as it was before, byte for byte, mode, owner and inode,
// and nothing beside it.
void ExpectLeftAsItWas(const ScratchDir& dir, const FileState& before) {
  EXPECT_TRUE(StateOf(dir / "velmor33.opt") == before)
      << "the file is now " << testing::PrintToString(Contents(dir / "velmor33.opt"));
  EXPECT_EQ(Entries(dir.path), std::set<std::string>{"velmor33.opt"});
}

// How the run ends: F5, or the terminal hung up (which saves as F5 does).
enum class Ending { F5, HangUp };

void End(PtySession& s, Ending ending) {
  if (ending == Ending::F5) {
    s.SendFunctionKey(5);
    EXPECT_EQ(ExitCode(s), 0);
  } else {
    s.CloseMaster();
    EXPECT_TRUE(s.WaitExit(kDeadlineMs).has_value());
  }
}

// The screen of a first run answered N: the reference the unreadable cases
// must match cell for cell.
std::string MonochromeScreen() {
  PtySession s;
  if (!StartOnWorksheet(s, WithSettings(kMonSettings))) return "no start: " + s.ScreenText();
  const std::string screen = Snapshot(s);
  End(s, Ending::F5);
  return screen;
}

TEST(SettingsFaults, AFileThatCannotBeReadIsNeverWritten) {
  struct Case {
    const char* name;
    std::string faults;  // for the shim; empty: none
    bool otherUser;      // the file is root's, 0600; the program runs as another user
  };
  const std::vector<Case> cases = {
      {"open fails with EACCES", "open:velmor33.opt:EACCES", false},
      {"open fails with EIO", "open:velmor33.opt:EIO", false},
      {"read fails with EIO", "read:velmor33.opt:EIO", false},
      {"another user's 0600 file in a shared folder", "", true},
  };
  const std::string reference = MonochromeScreen();
  std::string skipped;
  for (const Case& c : cases) {
    if (c.otherUser && (!IsRoot() || !HaveSetpriv())) {
      skipped += std::string(skipped.empty() ? "" : ", ") + c.name;
      continue;
    }
    for (Ending ending : {Ending::F5, Ending::HangUp}) {
      SCOPED_TRACE(std::string(c.name) + (ending == Ending::F5 ? ", F5" : ", hang-up"));
      ScratchDir dir;
      ASSERT_FALSE(dir.path.empty());
      ASSERT_TRUE(MakeSharedFolder(dir, kTSettings, c.otherUser ? 0600 : 0644,
                                   c.otherUser ? 0 : geteuid()));
      const FileState before = StateOf(dir / "velmor33.opt");
      PtySession s;
      ASSERT_TRUE(
          StartIn(s, dir, c.otherUser, c.faults.empty() ? SessionOptions{} : WithFaults(c.faults)))
          << s.Error();
      // No question, no message: the screen of a first run answered N.
      ASSERT_TRUE(WaitShownAndSettled(s, "Tolerance:")) << s.ScreenText();
      EXPECT_EQ(s.ScreenText().find("(Y/N)"), std::string::npos);
      EXPECT_EQ(s.Text(kToleranceRow, kToleranceCol, 2), "1%");
      EXPECT_EQ(Snapshot(s), reference);
      EXPECT_EQ(s.BellCount(), 0);
      // A change that F5 would save.
      s.SendFunctionKey(2);
      ASSERT_TRUE(WaitShownAndSettled(s, " T Attenuator ")) << s.ScreenText();
      End(s, ending);
      ExpectLeftAsItWas(dir, before);
    }
  }
  if (!skipped.empty())
    GTEST_SKIP() << "not run as root with setpriv: no other user to be (" << skipped << ")";
}

// The user's link to a file in a folder the user may not enter: the name
// cannot even be looked up, yet the file is there, so it is unreadable, not
// a first run. Nothing is asked, and neither the link nor the file is touched.
TEST(SettingsFaults, AFileBehindAFolderTheUserMayNotEnterIsNeverWritten) {
  if (!IsRoot() || !HaveSetpriv()) GTEST_SKIP() << "not run as root with setpriv";
  const std::string reference = MonochromeScreen();
  for (Ending ending : {Ending::F5, Ending::HangUp}) {
    SCOPED_TRACE(ending == Ending::F5 ? "F5" : "hang-up");
    ScratchDir dir;
    ASSERT_FALSE(dir.path.empty());
    ASSERT_EQ(chmod(dir.path.c_str(), 0777), 0);
    ASSERT_EQ(mkdir((dir / "locked").c_str(), 0700), 0);
    std::ofstream(dir / "locked/velmor33.opt", std::ios::binary) << kTSettings;
    ASSERT_EQ(symlink("locked/velmor33.opt", (dir / "velmor33.opt").c_str()), 0);
    ASSERT_EQ(lchown((dir / "velmor33.opt").c_str(), kOtherUser, kOtherUser), 0);
    const FileState link = StateOf(dir / "velmor33.opt");
    const FileState file = StateOf(dir / "locked/velmor33.opt");
    PtySession s;
    ASSERT_TRUE(StartIn(s, dir, true, SessionOptions{})) << s.Error();
    ASSERT_TRUE(WaitShownAndSettled(s, "Tolerance:")) << s.ScreenText();
    EXPECT_EQ(s.ScreenText().find("(Y/N)"), std::string::npos);
    EXPECT_EQ(Snapshot(s), reference);
    s.SendFunctionKey(2);
    ASSERT_TRUE(WaitShownAndSettled(s, " T Attenuator ")) << s.ScreenText();
    End(s, ending);
    EXPECT_TRUE(StateOf(dir / "velmor33.opt") == link);
    EXPECT_TRUE(StateOf(dir / "locked/velmor33.opt") == file);
    EXPECT_EQ(Entries(dir.path), (std::set<std::string>{"locked", "velmor33.opt"}));
  }
}

// A read failure is no bad content, and bad content is no read failure: a
// file that was read, however little it held, is saved as always.
TEST(SettingsFaults, AReadableFileOfBadContentIsStillSaved) {
  PtySession s;
  SessionOptions options = WithFaults("read:other.opt:EIO");
  options.files = {{"velmor33.opt", "no colours\r\n"}};
  ASSERT_TRUE(s.Start({VelmorBinary()}, options)) << s.Error();
  ASSERT_TRUE(WaitShownAndSettled(s, " Pi Attenuator ")) << s.ScreenText();
  s.SendFunctionKey(2);
  ASSERT_TRUE(WaitShownAndSettled(s, " T Attenuator "));
  End(s, Ending::F5);
  EXPECT_TRUE(IsWholeSettingsFile(s.ReadFile("velmor33.opt")));
  EXPECT_EQ(SettingsLines(s.ReadFile("velmor33.opt").value_or("")).back(), "T");
}

// No write bit for the user's class: the file is read and shown, and left as
// it is at F5 and at a hang-up, where the rename used to replace it.
TEST(SettingsFaults, AFileWithoutTheUsersWriteBitIsLeftAsItIs) {
  struct Case {
    const char* name;
    mode_t mode;
    bool otherUser;    // the file is root's; the program runs as another user
    bool shownAsRead;  // false: unreadable for this user, so the first-run N screen
  };
  // Root reads a file of mode 000; anyone else cannot.
  const std::vector<Case> cases = {
      {"own file after chmod a-w", 0444, false, true},
      {"own file of mode 000", 0000, false, IsRoot()},
      {"another user's 0644 file in a shared folder", 0644, true, true},
  };
  std::string skipped;
  for (const Case& c : cases) {
    if (c.otherUser && (!IsRoot() || !HaveSetpriv())) {
      skipped += std::string(skipped.empty() ? "" : ", ") + c.name;
      continue;
    }
    for (Ending ending : {Ending::F5, Ending::HangUp}) {
      SCOPED_TRACE(std::string(c.name) + (ending == Ending::F5 ? ", F5" : ", hang-up"));
      ScratchDir dir;
      ASSERT_FALSE(dir.path.empty());
      ASSERT_TRUE(MakeSharedFolder(dir, kTSettings, c.mode, c.otherUser ? 0 : geteuid()));
      const FileState before = StateOf(dir / "velmor33.opt");
      PtySession s;
      ASSERT_TRUE(StartIn(s, dir, c.otherUser, SessionOptions{})) << s.Error();
      ASSERT_TRUE(WaitShownAndSettled(s, c.shownAsRead ? " T Attenuator " : " Pi Attenuator "))
          << s.ScreenText();
      EXPECT_EQ(s.Text(kToleranceRow, kToleranceCol, 2), c.shownAsRead ? "5%" : "1%");
      s.SendFunctionKey(2);
      ASSERT_TRUE(WaitShownAndSettled(s, c.shownAsRead ? " Minimum Loss Pad " : " T Attenuator "));
      End(s, ending);
      ExpectLeftAsItWas(dir, before);
    }
  }
  if (!skipped.empty())
    GTEST_SKIP() << "not run as root with setpriv: no other user to be (" << skipped << ")";
}

// A save that fails half-way (the disk full, the rename refused) keeps the
// old file and leaves no temporary file.
TEST(SettingsFaults, AFailedSaveKeepsTheOldFile) {
  for (const char* faults :
       {"write:.velmor33.opt.*:ENOSPC", "fsync:.velmor33.opt.*:EIO", "rename:velmor33.opt:EROFS"}) {
    SCOPED_TRACE(faults);
    SessionOptions options = WithFaults(faults);
    options.files = {{"velmor33.opt", kTSettings}};
    PtySession s;
    ASSERT_TRUE(s.Start({VelmorBinary()}, options)) << s.Error();
    ASSERT_TRUE(WaitShownAndSettled(s, " T Attenuator ")) << s.ScreenText();
    s.SendFunctionKey(2);
    ASSERT_TRUE(WaitShownAndSettled(s, " Minimum Loss Pad "));
    End(s, Ending::F5);
    EXPECT_EQ(s.ReadFile("velmor33.opt").value_or(""), kTSettings);
    EXPECT_EQ(Entries(s.WorkDir()), std::set<std::string>{"velmor33.opt"});
  }
}

// What a save killed half-way leaves is gone after the next start; a file of
// that name that is another user's, a link, or too fresh to be a leftover
// stays, and nothing is written through the link.
TEST(SettingsFaults, LeftoverTemporaryFilesAreCleanedAtStart) {
  ScratchDir dir;
  ASSERT_FALSE(dir.path.empty());
  std::ofstream(dir / "velmor33.opt", std::ios::binary) << kTSettings;
  std::ofstream(dir / "victim.opt", std::ios::binary) << "keep me\n";
  const std::time_t now = std::time(nullptr);
  const auto age = [&](const std::string& name, std::time_t seconds) {
    const struct timespec times[2] = {{now - seconds, 0}, {now - seconds, 0}};
    return utimensat(AT_FDCWD, (dir / name).c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
  };
  const auto plant = [&](const std::string& name) {
    std::ofstream(dir / name, std::ios::binary) << "30\r\n126\r\n";
    return age(name, 300);
  };
  ASSERT_TRUE(plant(".velmor33.opt.k1ll3d00"));
  ASSERT_TRUE(plant(".velmor33.opt.0ld0ne00"));
  ASSERT_TRUE(plant(".velmor33.opt.fresh000") && age(".velmor33.opt.fresh000", 5));
  ASSERT_EQ(symlink("victim.opt", (dir / ".velmor33.opt.l1nk0000").c_str()), 0);
  ASSERT_TRUE(age(".velmor33.opt.l1nk0000", 300));
  std::set<std::string> kept = {"velmor33.opt", "victim.opt", ".velmor33.opt.fresh000",
                                ".velmor33.opt.l1nk0000"};
  if (IsRoot()) {
    ASSERT_TRUE(plant(".velmor33.opt.0thers00"));
    ASSERT_EQ(chown((dir / ".velmor33.opt.0thers00").c_str(), kOtherUser, kOtherUser), 0);
    ASSERT_TRUE(age(".velmor33.opt.0thers00", 300));
    kept.insert(".velmor33.opt.0thers00");
  }
  SessionOptions options;
  options.working_dir = dir.path;
  PtySession s;
  ASSERT_TRUE(s.Start({VelmorBinary()}, options)) << s.Error();
  ASSERT_TRUE(WaitShownAndSettled(s, " T Attenuator ")) << s.ScreenText();
  EXPECT_EQ(Entries(dir.path), kept);
  End(s, Ending::F5);
  EXPECT_EQ(Contents(dir / "velmor33.opt"), kTSettings);
  EXPECT_EQ(Contents(dir / "victim.opt"), "keep me\n");
  EXPECT_EQ(Entries(dir.path), kept);
  if (!IsRoot()) GTEST_SKIP() << "not run as root: no file of another user's could be planted";
}

}  // namespace
}  // namespace e2e
