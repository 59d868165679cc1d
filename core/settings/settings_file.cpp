#include "core/settings/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <streambuf>
#include <string_view>
#include <vector>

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

// A file descriptor closed when it goes out of scope.
struct Fd {
  int fd = -1;
  Fd() = default;
  explicit Fd(int f) : fd(f) {}
  Fd(Fd&& o) noexcept : fd(o.fd) { o.fd = -1; }
  Fd& operator=(Fd&& o) noexcept {
    if (this != &o) {
      Reset();
      fd = o.fd;
      o.fd = -1;
    }
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { Reset(); }
  void Reset() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  bool Valid() const { return fd >= 0; }
};

// Followed the way the kernel follows them, at most this many links.
constexpr int MaxLinks = 40;

// Never through a link: a folder checked as no link and swapped for one
// before it is opened fails here rather than being followed.
Fd OpenFolder(int at, const char* name) {
  return Fd(::openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// A link the user may have made: their own, or root's (as a system's links are).
bool TrustedLink(const struct stat& link) {
  return link.st_uid == ::geteuid() || link.st_uid == 0;
}

// Where the file is to be replaced: a folder and a name in it.
struct Place {
  Fd folder;
  std::string name;
};

enum class Resolved { Place, Planted, Failed };

// Follows the settings name through the links the user owns, component by
// component on open folders, so that what was checked is what is written.
// Planted: a link on the way belongs to someone else, and is not followed.
// Failed: a loop, a folder on the way missing, or a final name that is no
// plain file (a link to a device or folder is never written through).
Resolved Resolve(const Fd& start, const std::string& name, Place& place) {
  Fd folder(::fcntl(start.fd, F_DUPFD_CLOEXEC, 0));
  if (!folder.Valid()) return Resolved::Failed;
  std::vector<std::string> parts{name};  // the components still to walk, the next one last
  int links = 0;
  bool linked = false;
  while (!parts.empty()) {
    const std::string part = std::move(parts.back());
    parts.pop_back();
    if (part.empty() || part == ".") continue;
    const bool last = parts.empty();
    struct stat st {};
    const bool exists = ::fstatat(folder.fd, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && (errno != ENOENT || !last)) return Resolved::Failed;
    if (exists && S_ISLNK(st.st_mode)) {
      if (!TrustedLink(st)) return Resolved::Planted;
      if (++links > MaxLinks) return Resolved::Failed;
      // One byte more than the link says it holds tells a target cut short.
      std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
      const ssize_t n = ::readlinkat(folder.fd, part.c_str(), &target[0], target.size());
      if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return Resolved::Failed;
      target.resize(static_cast<std::size_t>(n));
      if (target[0] == '/') folder = OpenFolder(AT_FDCWD, "/");
      if (!folder.Valid()) return Resolved::Failed;
      for (std::size_t end = target.size(), slash; end != std::string::npos && end > 0;
           end = slash) {
        slash = target.rfind('/', end - 1);
        const std::size_t from = slash == std::string::npos ? 0 : slash + 1;
        parts.push_back(target.substr(from, end - from));
        if (slash == std::string::npos) break;
      }
      linked = true;
      continue;
    }
    if (last) {
      if (linked && exists && !S_ISREG(st.st_mode)) return Resolved::Failed;
      place.folder = std::move(folder);
      place.name = part;
      return Resolved::Place;
    }
    folder = OpenFolder(folder.fd, part.c_str());
    if (!folder.Valid()) return Resolved::Failed;
  }
  return Resolved::Failed;  // a link to "" or "/"
}

// A name no other writer picks: the temporary file's, beside the target.
std::string TemporaryName(const std::string& name) {
  static std::mt19937 random(std::random_device{}());
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string temp = "." + name + ".";
  for (int i = 0; i < 8; ++i) temp += digits[random() % 36];
  return temp;
}

// The new file as the old one was: its permission bits, and its owner and
// group as far as this process may give them. No old file: as readable as
// any file the user creates.
void TakeOldModeAndOwner(int fd, const Place& place) {
  struct stat old {};
  if (::fstatat(place.folder.fd, place.name.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(old.st_mode)) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0644 & ~mask);
    return;
  }
  // An owner not ours to give: the group may still be one of ours, else the
  // new file stays ours.
  const bool owned = ::fchown(fd, old.st_uid, old.st_gid) == 0 ||
                     ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
  static_cast<void>(owned);
  // After the owner, since a change of owner may clear mode bits.
  ::fchmod(fd, old.st_mode & 0777);
}

// The rename is already done, so the new file is in place whatever this
// returns; some file systems refuse fsync on a folder.
void SyncFolder(const Fd& folder) {
  const int fd = ::openat(folder.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Writes the whole text to a temporary file in the place's folder, syncs it,
// and renames it over the name, which replaces the name and never follows it.
bool ReplaceAt(const Place& place, const std::string& text) {
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temp = TemporaryName(place.name);
    fd = ::openat(place.folder.fd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  TakeOldModeAndOwner(fd, place);
  bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (ok && ::renameat(place.folder.fd, temp.c_str(), place.folder.fd, place.name.c_str()) != 0)
    ok = false;
  if (!ok) {
    ::unlinkat(place.folder.fd, temp.c_str(), 0);
    return false;
  }
  SyncFolder(place.folder);
  return true;
}

// The UTF-8 byte-order mark some editors put at the start of a text file.
void SkipByteOrderMark(ByteSource& src) {
  static constexpr unsigned char Mark[] = {0xEF, 0xBB, 0xBF};
  if (src.Peek() != Mark[0] || src.len - src.pos < sizeof Mark ||
      std::memcmp(src.chunk + src.pos, Mark, sizeof Mark) != 0)
    return;
  src.pos += sizeof Mark;
}

Settings ReadAll(ByteSource& src) {
  SkipByteOrderMark(src);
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
  if (path.empty() || path.back() == '/') return false;
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  Place named;
  named.folder = OpenFolder(AT_FDCWD, folder.c_str());
  named.name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (!named.folder.Valid()) return false;
  Place place;
  switch (Resolve(named.folder, named.name, place)) {
    case Resolved::Place:
      return ReplaceAt(place, FormatSettings(s));
    case Resolved::Planted:
      return ReplaceAt(named, FormatSettings(s));
    case Resolved::Failed:
      break;
  }
  return false;
}

}  // namespace shell
