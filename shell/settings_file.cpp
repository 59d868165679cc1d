#include "shell/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <streambuf>
#include <string_view>

namespace shell {

namespace {

constexpr int EndOfFile = std::char_traits<char>::eof();

// Read through a small buffer, from a stream buffer or a file descriptor: a
// stray 10 MB line is skipped without ever being held, and a NUL or 0xFF byte
// is just a character. A read error ends the input like the end of the file,
// since reading the settings never fails.
struct ByteSource {
  std::streambuf* buf = nullptr;
  int fd = -1;
  char chunk[4096];
  std::size_t pos = 0, len = 0;
  bool finished = false;

  int Peek() {
    if (pos == len && !Fill()) return EndOfFile;
    return static_cast<unsigned char>(chunk[pos]);
  }
  int Take() {
    const int c = Peek();
    if (c != EndOfFile) ++pos;
    return c;
  }
  // Up to and including the next line feed.
  void SkipLine() {
    while (pos < len || Fill()) {
      const void* lf = std::memchr(chunk + pos, '\n', len - pos);
      if (lf != nullptr) {
        pos = static_cast<std::size_t>(static_cast<const char*>(lf) - chunk) + 1;
        return;
      }
      pos = len;
    }
  }

 private:
  bool Fill() {
    if (finished) return false;
    std::streamsize n = 0;
    if (buf != nullptr) {
      // A file stream throws from a failed read (of a folder, say).
      try {
        n = buf->sgetn(chunk, sizeof chunk);
      } catch (...) {
        n = 0;
      }
    } else {
      do {
        n = ::read(fd, chunk, sizeof chunk);
      } while (n < 0 && errno == EINTR);
    }
    if (n <= 0) {
      finished = true;
      return false;
    }
    pos = 0;
    len = static_cast<std::size_t>(n);
    return true;
  }
};

bool IsBlank(int c) {
  return c == ' ' || c == '\t';
}
bool IsLineEndByte(int c) {
  return c == '\r' || c == '\n';
}
bool EndsWord(int c) {
  return c == EndOfFile || IsBlank(c) || IsLineEndByte(c);
}

// False when the word found is not a decimal integer. A value missing at the
// end of the file reads as 0 and is not an error.
bool ReadAttr(ByteSource& src, std::uint8_t& attr) {
  attr = 0;
  int c = src.Peek();
  while (IsBlank(c) || IsLineEndByte(c)) {
    src.Take();
    c = src.Peek();
  }
  if (c == EndOfFile) return true;

  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    src.Take();
    c = src.Peek();
  }
  // Only the low eight bits are kept, so a number of any length cannot overflow.
  unsigned low = 0;
  bool anyDigit = false;
  while (c >= '0' && c <= '9') {
    low = (low * 10 + static_cast<unsigned>(c - '0')) & 0xFFu;
    anyDigit = true;
    src.Take();
    c = src.Peek();
  }
  if (!anyDigit || !EndsWord(c)) return false;
  if (negative) low = (256u - low) & 0xFFu;
  attr = static_cast<std::uint8_t>(low);
  src.SkipLine();
  return true;
}

// One character beyond the maximum is looked at, which is enough to tell a CR
// that ends the line (dropped) from one inside it (kept).
std::string ReadTag(ByteSource& src, std::size_t maxLength, bool skipRest) {
  std::string tag;
  bool lineEnded = false;
  while (tag.size() <= maxLength) {
    const int c = src.Take();
    if (c == EndOfFile || c == '\n') {
      lineEnded = true;
      break;
    }
    tag.push_back(static_cast<char>(c));
  }
  if (lineEnded && !tag.empty() && tag.back() == '\r') tag.pop_back();
  if (tag.size() > maxLength) tag.resize(maxLength);
  if (!lineEnded && skipRest) src.SkipLine();
  return tag;
}

std::string_view OneLineTag(std::string_view tag, std::size_t maxLength) {
  tag = tag.substr(0, maxLength);
  return tag.substr(0, tag.find('\n'));
}

bool WriteAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The rename is already done, so the new file is in place whatever this
// returns; some file systems refuse fsync on a folder.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

Settings ReadAll(ByteSource& src) {
  Settings s;
  for (std::uint8_t* attr : {&s.WorksheetAttr, &s.InputAttr, &s.ScreenAttr, &s.ResultAttr}) {
    if (!ReadAttr(src, *attr)) return s;
  }
  s.SchemeTag = ReadTag(src, SchemeTagMax, true);
  s.ToleranceText = ReadTag(src, ToleranceTextMax, true);
  s.NetworkTag = ReadTag(src, NetworkTagMax, false);
  return s;
}

}  // namespace

Settings ReadSettings(std::istream& in) {
  ByteSource src;
  if (!in || in.rdbuf() == nullptr) return Settings{};
  src.buf = in.rdbuf();
  return ReadAll(src);
}

std::string FormatSettings(const Settings& s) {
  std::string out;
  for (std::uint8_t attr : {s.WorksheetAttr, s.InputAttr, s.ScreenAttr, s.ResultAttr}) {
    out += std::to_string(static_cast<unsigned>(attr));
    out += "\r\n";
  }
  out += OneLineTag(s.SchemeTag, SchemeTagMax);
  out += "\r\n";
  out += OneLineTag(s.ToleranceText, ToleranceTextMax);
  out += "\r\n";
  out += OneLineTag(s.NetworkTag, NetworkTagMax);
  out += "\r\n";
  return out;
}

bool SettingsFileExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

Settings LoadSettingsFile(const std::string& path) {
  if (path.empty()) return Settings{};
  // Non-blocking so a FIFO planted under the name cannot hang the start.
  ByteSource src;
  src.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (src.fd < 0) return Settings{};
  struct stat st {};
  Settings s;
  if (::fstat(src.fd, &st) == 0 && S_ISREG(st.st_mode)) s = ReadAll(src);
  ::close(src.fd);
  return s;
}

bool SaveSettingsFile(const std::string& path, const Settings& s) {
  if (path.empty()) return false;
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  // Beside the target, so the rename stays within one file system.
  std::string temp = folder + "." + base + ".XXXXXX";

  const int fd = ::mkstemp(&temp[0]);
  if (fd < 0) return false;
  // mkstemp makes the file private; a settings file is as readable as any
  // file the user creates. Failing to widen it is no reason not to save.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0644 & ~mask);

  bool ok = WriteAll(fd, FormatSettings(s)) && ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolder(folder.empty() ? std::string(".") : folder);
  return true;
}

}  // namespace shell
