#pragma once
// Checks shared by the tests that put the program under faults: what a whole
// settings file looks like, a comparable picture of the screen, a scratch
// folder the test prepares itself, the program's CPU time while it runs and
// the program a shell started.
#include <dirent.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/pty_session.h"
#include "tests/temp_dir.h"

namespace e2e {

// The lines of a file, each without its CR LF; a last line without one is
// left out.
inline std::vector<std::string> SettingsLines(const std::string& file) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t end; (end = file.find("\r\n", from)) != std::string::npos; from = end + 2)
    lines.push_back(file.substr(from, end - from));
  return lines;
}

// Seven lines ended by CR LF: four attributes in plain decimal 0-255, then
// the scheme tag (at most 3 characters), the tolerance and the network tag
// (at most 5 each).
inline testing::AssertionResult IsWholeSettingsFile(const std::optional<std::string>& file) {
  if (!file) return testing::AssertionFailure() << "no settings file";
  const std::vector<std::string> lines = SettingsLines(*file);
  std::size_t length = 0;
  for (const std::string& line : lines) length += line.size() + 2;
  if (length != file->size() || lines.size() != 7)
    return testing::AssertionFailure()
           << "not seven CR LF lines: " << testing::PrintToString(*file);
  for (std::size_t i = 0; i < 4; ++i) {
    const std::string& n = lines[i];
    const bool plain = !n.empty() && n.size() <= 3 && (n == "0" || n[0] != '0') &&
                       n.find_first_not_of("0123456789") == std::string::npos;
    if (!plain || std::stoi(n) > 255)
      return testing::AssertionFailure() << "line " << i + 1 << " is no attribute: " << n;
  }
  const std::size_t longest[] = {3, 5, 5};
  for (std::size_t i = 4; i < 7; ++i) {
    if (lines[i].size() > longest[i - 4] || lines[i].find('\n') != std::string::npos)
      return testing::AssertionFailure()
             << "line " << i + 1 << " is no tag: " << testing::PrintToString(lines[i]);
  }
  return testing::AssertionSuccess();
}

// Every character with its colours, so that a redraw can be compared whole.
inline std::string Snapshot(const PtySession& s) {
  std::ostringstream out;
  for (int row = 0; row < s.Rows(); ++row) {
    out << s.Row(row) << '\n';
    for (int col = 0; col < s.Cols(); ++col)
      out << s.CellFg(row, col) << ',' << s.CellBg(row, col) << ' ';
    out << '\n';
  }
  // Where a hidden cursor stands is nobody's business.
  if (s.CursorVisible()) out << "cursor " << s.CursorRow() << ',' << s.CursorCol();
  return out.str();
}

// The screen's words in reading order, one blank between rows, so that a
// message wrapped on a narrow terminal can be found whole.
inline std::string Flattened(const PtySession& s) {
  std::string out;
  for (int row = 0; row < s.Rows(); ++row) {
    std::string line = s.Row(row);
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) continue;
    if (!out.empty()) out += ' ';
    out += line.substr(start);
  }
  return out;
}

// The names in a folder, "." and ".." left out.
inline std::set<std::string> Entries(const std::string& dir) {
  std::set<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.insert(name);
    }
    closedir(d);
  }
  return names;
}

// A folder the test fills before the program starts; removed at the end.
struct ScratchDir : testutil::TempDir {
  ScratchDir() : TempDir("velmor-fault") {}
};

// User plus system time of a running process, -1 once it is gone.
inline double RunningCpuMs(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t paren = stat.rfind(')');
  if (paren == std::string::npos) return -1;
  std::istringstream fields(stat.substr(paren + 2));
  std::string field;
  double utime = 0, stime = 0;
  // After the name: state is field 3 of the line, utime 14 and stime 15.
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stod(field);
    if (i == 15) stime = std::stod(field);
  }
  return (utime + stime) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A child of the process (the program a shell started), or -1.
inline pid_t ChildOf(pid_t parent) {
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return -1;
  pid_t found = -1;
  while (const dirent* e = readdir(proc)) {
    const pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
    if (pid <= 0) continue;
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t paren = stat.rfind(')');
    if (paren == std::string::npos) continue;
    std::istringstream fields(stat.substr(paren + 2));
    std::string state;
    long ppid = 0;
    if (fields >> state >> ppid && ppid == parent) {
      found = pid;
      break;
    }
  }
  closedir(proc);
  return found;
}

}  // namespace e2e
