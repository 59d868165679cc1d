// The twelve screens docs/screens.md draws, against the screen model after the
// keys that show each one, so that the page cannot drift from the program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "screen_script.h"
#include "screens/main_screen.h"
#include "tests/temp_dir.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "velmor_screen.h"

namespace {

using Rows = std::vector<std::string>;

// Trailing blanks of each row and blank rows at the end dropped, as the page
// writes a screen.
Rows Trimmed(Rows rows) {
  for (std::string& row : rows) row.erase(row.find_last_not_of(' ') + 1);
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

// The page's fenced blocks without a language that hold a screen of the
// program, told from other plain blocks by their frames.
std::vector<Rows> PageScreens() {
  std::ifstream in(std::string(VELMOR_SOURCE_DIR) + "/docs/screens.md");
  std::vector<Rows> screens;
  Rows block;
  bool inside = false, plain = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("```", 0) == 0) {
      if (inside && plain) {
        bool framed = false;
        for (const std::string& row : block) framed = framed || row.find("┌") != std::string::npos;
        if (framed) screens.push_back(Trimmed(block));
      }
      plain = !inside && line == "```";
      inside = !inside;
      block.clear();
    } else if (inside) {
      block.push_back(line);
    }
  }
  return screens;
}

// The model as a UTF-8 terminal shows it.
Rows ShownRows() {
  Rows rows;
  for (int row = 1; row <= ui::ScreenRows; ++row)
    rows.push_back(screen_script::Utf8Row(row, 1, ui::ScreenCols));
  return Trimmed(rows);
}

std::string Joined(const Rows& rows) {
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

// The first run: the question, in a folder without a settings file.
Rows FirstRunScreen() {
  screen_script::ResetToolkitTest();
  Rows shown;
  const testutil::TempDir dir("velmor_readme");
  char old[4096];
  if (dir.path.empty() || ::getcwd(old, sizeof old) == nullptr || ::chdir(dir.path.c_str()) != 0)
    return {"no scratch folder"};
  screen_script::Probe([&] { shown = ShownRows(); });
  screen_script::Type("y");
  shell::StartUp();
  if (::chdir(old) != 0) return {"no way back"};
  return shown;
}

// The main screen with the Pi worksheet, after keys.
Rows ScreenAfter(const std::vector<ui::Key>& keys) {
  if (!velmor_screen::StartWithSettings(velmor_screen::SchemeSettings("Yel", "1%", "Pi")))
    return {"no start"};
  Rows shown;
  screen_script::Keys(keys);
  screen_script::Probe([&] { shown = ShownRows(); });
  shell::CommandLoop();
  return shown;
}

TEST(ScreensPage, EachScreenOfThePageIsWhatTheProgramDraws) {
  const ui::Key F2 = ui::KeyF2, F3 = ui::KeyF3;
  const std::vector<std::pair<const char*, std::vector<ui::Key>>> keysOfScreen = {
      {"Pi", {}},
      {"F2: T", {F2}},
      {"F2 twice: Min", {F2, F2}},
      {"F2 three times: O", {F2, F2, F2}},
      {"F2 four times: H", {F2, F2, F2, F2}},
      {"F2 five times: Rdiv", {F2, F2, F2, F2, F2}},
      {"F2 six times: Vdiv", {F2, F2, F2, F2, F2, F2}},
      {"F3", {F3}},
      {"F3 t", {F3, 't'}},
      {"F3 c", {F3, 'c'}},
      {"F3 r 4.7k Enter", {F3, 'r', '4', '.', '7', 'k', ui::KeyEnter}},
  };
  std::vector<std::pair<std::string, Rows>> shown = {{"the first run", FirstRunScreen()}};
  for (const auto& [name, keys] : keysOfScreen) shown.emplace_back(name, ScreenAfter(keys));

  const std::vector<Rows> page = PageScreens();
  ASSERT_EQ(page.size(), shown.size()) << "screens in docs/screens.md";
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (page[i] == shown[i].second) continue;
    // The rows as text, not escaped, so that the program's can be pasted in.
    ADD_FAILURE() << "docs/screens.md's screen " << i + 1 << " (" << shown[i].first
                  << ") differs from the program's; the page has:\n"
                  << Joined(page[i]) << "the program draws:\n"
                  << Joined(shown[i].second);
  }
}

}  // namespace
