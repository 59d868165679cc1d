#pragma once
// velmor-calc run in the test's own process on the file-descriptor path the
// program runs: its standard input, output and error are in-memory files.
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "cli/calc_cli.h"

namespace testutil {

struct CalcOutput {
  int status = -1;
  std::string out, err;
  bool outputFailed = false;
};

// A file in memory, closed when it goes.
class MemoryFile {
 public:
  explicit MemoryFile(const char* name) : fd_(memfd_create(name, MFD_CLOEXEC)) {}
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  ~MemoryFile() {
    if (fd_ >= 0) close(fd_);
  }
  int fd() const { return fd_; }

  bool Write(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t put = write(fd_, text.data() + done, text.size() - done);
      if (put <= 0) return false;
      done += static_cast<std::size_t>(put);
    }
    return lseek(fd_, 0, SEEK_SET) == 0;
  }
  std::string ReadAll() {
    std::string text;
    if (lseek(fd_, 0, SEEK_SET) != 0) return text;
    char block[1 << 14];
    for (ssize_t got; (got = read(fd_, block, sizeof block)) > 0;)
      text.append(block, static_cast<std::size_t>(got));
    return text;
  }

 private:
  int fd_;
};

// Runs velmor-calc with args (the program name left out) and input as its
// standard input.
inline CalcOutput RunCalc(const std::vector<std::string>& args, const std::string& input = "") {
  MemoryFile in("velmor-calc-in"), out("velmor-calc-out"), err("velmor-calc-err");
  CalcOutput run;
  if (in.fd() < 0 || out.fd() < 0 || err.fd() < 0 || !in.Write(input)) return run;
  run.status = cli::RunCalcOnFiles(args, in.fd(), out.fd(), err.fd(), run.outputFailed);
  run.out = out.ReadAll();
  run.err = err.ReadAll();
  return run;
}

}  // namespace testutil
