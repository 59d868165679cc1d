#pragma once
// A fresh folder for one test, removed with all it holds when the test ends:
// the unit tests, the end-to-end tests and the pty harness all take theirs here.
#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <string>
#include <vector>

namespace testutil {

// A new folder prefix-XXXXXX under $TMPDIR (else /tmp); "" when none could be made.
inline std::string MakeTempDir(const std::string& prefix) {
  const char* tmp = getenv("TMPDIR");
  const std::string templ =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
  std::vector<char> name(templ.begin(), templ.end());
  name.push_back('\0');
  return mkdtemp(name.data()) != nullptr ? std::string(name.data()) : std::string();
}

// Removes a folder and everything under it; links are removed, not followed.
inline void RemoveTree(const std::string& path) {
  if (path.empty()) return;
  nftw(
      path.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return remove(p); },
      16, FTW_DEPTH | FTW_PHYS);
}

class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "velmor-test") : path(MakeTempDir(prefix)) {}
  ~TempDir() { RemoveTree(path); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string operator/(const std::string& name) const { return path + "/" + name; }

  // Empty when the folder could not be made.
  const std::string path;
};

}  // namespace testutil
