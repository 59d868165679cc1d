// Thousands of random keys through every screen: the program keeps up, stays
// whole and still quits cleanly.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/e2e/fault_checks.h"
#include "tests/e2e/pty_session.h"
#include "tests/e2e/velmor_session.h"

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

struct StormKey {
  enum Kind { Special, Function, Char } kind;
  int code;
  VTermModifier mod = VTERM_MOD_NONE;
};

// Never F5, Ctrl-C, Ctrl-\ or Ctrl-Z, which end or stop the program, nor
// Ctrl-S, which stops the terminal's output.
std::vector<StormKey> KeyPool() {
  std::vector<StormKey> pool;
  for (int f : {1, 2, 3, 4, 6, 7, 8, 9, 10}) pool.push_back({StormKey::Function, f});
  // F2 cycles worksheets and F3 opens the menus: give them more weight.
  for (int i = 0; i < 3; ++i) {
    pool.push_back({StormKey::Function, 2});
    pool.push_back({StormKey::Function, 3});
  }
  for (VTermKey k :
       {VTERM_KEY_UP, VTERM_KEY_DOWN, VTERM_KEY_LEFT, VTERM_KEY_RIGHT, VTERM_KEY_HOME,
        VTERM_KEY_END, VTERM_KEY_PAGEUP, VTERM_KEY_PAGEDOWN, VTERM_KEY_ESCAPE, VTERM_KEY_ENTER,
        VTERM_KEY_ENTER, VTERM_KEY_TAB, VTERM_KEY_BACKSPACE, VTERM_KEY_DEL, VTERM_KEY_INS})
    pool.push_back({StormKey::Special, k});
  pool.push_back({StormKey::Special, VTERM_KEY_TAB, VTERM_MOD_SHIFT});
  pool.push_back({StormKey::Function, 2, VTERM_MOD_SHIFT});
  for (int control : {0x00, 0x01, 0x04, 0x05, 0x0B, 0x10, 0x18})
    pool.push_back({StormKey::Char, control});
  for (char32_t c : {U'\u00e9', U'\u2591', U'\u03a9', U'\u00a0'})
    pool.push_back({StormKey::Char, static_cast<int>(c)});
  for (char c : std::string("0123456789.-  RTCrtcEWGBY"))
    pool.push_back({StormKey::Char, static_cast<unsigned char>(c)});
  for (char c = 'a'; c <= 'z'; ++c) pool.push_back({StormKey::Char, c});
  return pool;
}

bool Send(PtySession& s, const StormKey& key) {
  switch (key.kind) {
    case StormKey::Function:
      return s.SendFunctionKey(key.code, key.mod);
    case StormKey::Special:
      return s.SendKey(static_cast<VTermKey>(key.code), key.mod);
    case StormKey::Char:
      break;
  }
  // Control codes go as they are; libvterm would encode them as keys.
  if (key.code < 0x20) return s.WriteRaw(std::string(1, static_cast<char>(key.code)));
  return s.SendChar(static_cast<char32_t>(key.code));
}

const std::vector<std::string> kWindows = {" Options ", " Tolerance ", " Colors ",
                                           " Standard Resistor Value Calculator "};

const std::vector<std::string>& WorksheetTitles() {
  static const std::vector<std::string> titles = {
      " Pi Attenuator ", " T Attenuator ",     " Minimum Loss Pad ", " O Attenuator ",
      " H Attenuator ",  " Resistor Divider ", " Voltage Divider "};
  return titles;
}

TEST(KeyStorm, ThousandsOfRandomKeysLeaveTheProgramAliveAndWhole) {
  constexpr int kKeys = 4000;
  constexpr int kBatch = 25;
  const auto deadline = Clock::now() + std::chrono::milliseconds(Scaled(20000));
  PtySession s;
  ASSERT_TRUE(StartOnWorksheet(s)) << s.ScreenText();
  const std::vector<StormKey> pool = KeyPool();
  std::mt19937 random(20260101);
  std::map<std::string, int> seen;  // how often each screen was met between batches
  for (int sent = 0; sent < kKeys; sent += kBatch) {
    // Out of any window and on to the next worksheet, so that every screen
    // gets its share of the storm.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(s.SendKey(VTERM_KEY_ESCAPE));
    ASSERT_TRUE(s.SendFunctionKey(2));
    for (int i = 0; i < kBatch; ++i)
      ASSERT_TRUE(Send(s, pool[random() % pool.size()])) << "after " << sent + i << " keys";
    // Let it catch up a little, so the screen looked at is the one the keys led to.
    s.WaitForQuiet(10, kDeadlineMs);
    const std::string screen = s.ScreenText();
    for (const std::string& mark : kWindows)
      if (screen.find(mark) != std::string::npos) ++seen[mark];
    for (const std::string& title : WorksheetTitles())
      if (screen.find(title) != std::string::npos) ++seen[title];
    ASSERT_LT(Clock::now(), deadline) << "fell behind after " << sent << " keys";
    ASSERT_FALSE(s.Exited()) << "ended after " << sent << " keys";
  }
  // Catch up, then step back out of whatever window is open.
  const int left = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
  ASSERT_TRUE(s.WaitForSettled(std::max(left, 1), 300)) << "still busy at the deadline";
  for (int i = 0; i < 4; ++i) s.SendKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(s.WaitForSettled(kDeadlineMs, 300));
  ASSERT_FALSE(s.Exited());

  const std::string screen = s.ScreenText();
  EXPECT_NE(screen.find("F2-Style    F3-Options    F5-Quit"), std::string::npos) << screen;
  std::string shown;
  for (const std::string& title : WorksheetTitles())
    if (screen.find(title) != std::string::npos) shown = title;
  EXPECT_FALSE(shown.empty()) << screen;
  const std::string tolerance = s.Text(19, 29, 5);

  s.SendFunctionKey(5);
  EXPECT_EQ(ExitCode(s), 0);
  const auto saved = s.ReadFile("velmor33.opt");
  ASSERT_TRUE(IsWholeSettingsFile(saved));
  // The file holds what the screen showed last, and colours only ever came
  // from a scheme.
  const std::vector<std::string> lines = SettingsLines(*saved);
  const std::map<std::string, std::string> schemes = {{"Yel", "30 126 112 30"},
                                                      {"Whi", "63 113 113 63"},
                                                      {"Gry", "23 113 113 23"},
                                                      {"Mon", "7 112 112 7"}};
  ASSERT_EQ(schemes.count(lines[4]), 1u) << lines[4];
  EXPECT_EQ(lines[0] + " " + lines[1] + " " + lines[2] + " " + lines[3], schemes.at(lines[4]));
  EXPECT_EQ(lines[5], tolerance.substr(0, tolerance.find(' ')));
  const std::vector<std::string> tags = {"Pi", "T", "Min", "O", "H", "Rdiv", "Vdiv"};
  for (std::size_t i = 0; i < tags.size(); ++i)
    if (WorksheetTitles()[i] == shown) {
      EXPECT_EQ(lines[6], tags[i]);
    }

  // Every screen was reached: the storm did go through them.
  for (const std::string& mark : kWindows) EXPECT_GT(seen[mark], 0) << mark;
  for (const std::string& title : WorksheetTitles()) EXPECT_GT(seen[title], 0) << title;
}

}  // namespace
}  // namespace e2e
