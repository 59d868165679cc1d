#include "core/settings/settings_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
// is just a character. A read error ends the input and is kept in `failed`:
// a file that could not be read is no file of bad content.
struct ByteSource {
  std::streambuf* buf = nullptr;
  int fd = -1;
  char chunk[4096];
  std::size_t pos = 0, len = 0;
  bool finished = false;
  bool failed = false;

  int Peek() { return PeekAt(0); }
  // The byte `ahead` places after the next one, without taking either.
  int PeekAt(std::size_t ahead) {
    if (!Have(ahead + 1)) return EndOfFile;
    return static_cast<unsigned char>(chunk[pos + ahead]);
  }
  int Take() {
    const int c = Peek();
    if (c != EndOfFile) ++pos;
    return c;
  }
  // A line end at the next byte, taken whole: LF, CR LF, a lone CR, or CR CR
  // LF (one end, as a file passed twice through a CR LF conversion has it).
  // False when the next byte ends no line.
  bool TakeLineEnd() {
    const int c = Peek();
    if (c == '\n') {
      ++pos;
      return true;
    }
    if (c != '\r') return false;
    if (PeekAt(1) == '\n') {
      pos += 2;
    } else if (PeekAt(1) == '\r' && PeekAt(2) == '\n') {
      pos += 3;
    } else {
      pos += 1;
    }
    return true;
  }
  // Up to and including the next line end.
  void SkipLine() {
    while (Have(1)) {
      for (; pos < len; ++pos) {
        if (chunk[pos] == '\n' || chunk[pos] == '\r') {
          TakeLineEnd();
          return;
        }
      }
    }
  }

 private:
  // At least count bytes from pos in the chunk, as far as the input has them.
  bool Have(std::size_t count) {
    while (len - pos < count) {
      if (finished) return false;
      std::memmove(chunk, chunk + pos, len - pos);
      len -= pos;
      pos = 0;
      const std::streamsize n = ReadInto(chunk + len, sizeof chunk - len);
      if (n <= 0) {
        finished = true;
        failed = n < 0;
        return false;
      }
      len += static_cast<std::size_t>(n);
    }
    return true;
  }

  // The bytes read, 0 at the end, -1 when the read failed.
  std::streamsize ReadInto(char* to, std::size_t room) {
    const auto size = static_cast<std::streamsize>(room);
    if (buf != nullptr) {
      // A file stream throws from a failed read (of a folder, say).
      try {
        return buf->sgetn(to, size);
      } catch (...) {
        return -1;
      }
    }
    ssize_t n = 0;
    do {
      n = ::read(fd, to, room);
    } while (n < 0 && errno == EINTR);
    return n < 0 ? -1 : static_cast<std::streamsize>(n);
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

// At most maxLength characters, up to the line end (which is taken); with
// skipRest the rest of a longer line is skipped too.
std::string ReadTag(ByteSource& src, std::size_t maxLength, bool skipRest) {
  std::string tag;
  while (tag.size() < maxLength) {
    const int c = src.Peek();
    if (c == EndOfFile || src.TakeLineEnd()) return tag;
    tag.push_back(static_cast<char>(src.Take()));
  }
  if (skipRest) src.SkipLine();
  return tag;
}

std::string_view OneLineTag(std::string_view tag, std::size_t maxLength) {
  tag = tag.substr(0, maxLength);
  return tag.substr(0, tag.find_first_of("\r\n"));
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

// The temporary file's name beside the target: "." name "." and eight
// characters of TemporaryDigits, which no other writer picks. A kill during
// a save can leave one behind; the next start removes it by this pattern.
constexpr char TemporaryDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::size_t TemporarySuffixLength = 8;

std::string TemporaryName(const std::string& name) {
  static std::mt19937 random(std::random_device{}());
  std::string temp = "." + name + ".";
  for (std::size_t i = 0; i < TemporarySuffixLength; ++i)
    temp += TemporaryDigits[random() % (sizeof TemporaryDigits - 1)];
  return temp;
}

bool IsTemporaryName(std::string_view entry, const std::string& name) {
  const std::size_t head = name.size() + 2;
  if (entry.size() != head + TemporarySuffixLength || entry[0] != '.' ||
      entry.substr(1, name.size()) != name || entry[head - 1] != '.')
    return false;
  return entry.substr(head).find_first_not_of(TemporaryDigits) == std::string_view::npos;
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
  for (std::size_t i = 0; i < sizeof Mark; ++i)
    if (src.PeekAt(i) != Mark[i]) return;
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

LoadedSettings LoadSettingsFile(const std::string& path) {
  LoadedSettings loaded;
  if (path.empty()) return loaded;
  // Non-blocking so a FIFO planted under the name cannot hang the start.
  ByteSource src;
  src.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (src.fd < 0) {
    // No file at the end of the name (none, or a link in a loop or through
    // what is no folder) is no file to keep; a file that is there but denied
    // or failing is, also where only the way to it is denied.
    loaded.unreadable = errno != ENOENT && errno != ELOOP && errno != ENOTDIR;
    return loaded;
  }
  struct stat st {};
  if (::fstat(src.fd, &st) == 0 && S_ISREG(st.st_mode)) {
    loaded.settings = ReadAll(src);
    if (src.failed) {
      loaded.settings = Settings{};
      loaded.unreadable = true;
    }
  }
  ::close(src.fd);
  return loaded;
}

namespace {

bool InOurGroups(gid_t gid) {
  if (gid == ::getegid()) return true;
  const int count = ::getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  const int got = ::getgroups(count, groups.data());
  return got > 0 && std::find(groups.begin(), groups.begin() + got, gid) != groups.begin() + got;
}

// The write bit of the class the user falls in, owner, group or other, as
// the mode shows it: root is asked too, as an editor asks before it writes
// over a read-only file.
bool HasOurWriteBit(const struct stat& st) {
  if (st.st_uid == ::geteuid()) return (st.st_mode & S_IWUSR) != 0;
  if (InOurGroups(st.st_gid)) return (st.st_mode & S_IWGRP) != 0;
  return (st.st_mode & S_IWOTH) != 0;
}

// The folder and name a save writes to; false when there is none.
bool WritePlace(const std::string& path, Place& place) {
  if (path.empty() || path.back() == '/') return false;
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  Place named;
  named.folder = OpenFolder(AT_FDCWD, folder.c_str());
  named.name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (!named.folder.Valid()) return false;
  switch (Resolve(named.folder, named.name, place)) {
    case Resolved::Place:
      return true;
    case Resolved::Planted:
      place = std::move(named);
      return true;
    case Resolved::Failed:
      break;
  }
  return false;
}

}  // namespace

bool SaveSettingsFile(const std::string& path, const Settings& s) {
  Place place;
  if (!WritePlace(path, place)) return false;
  struct stat old {};
  if (::fstatat(place.folder.fd, place.name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISREG(old.st_mode) && !HasOurWriteBit(old))
    return false;
  return ReplaceAt(place, FormatSettings(s));
}

void RemoveLeftoverTemporaries(const std::string& path, std::time_t now) {
  Place place;
  if (!WritePlace(path, place)) return;
  const int listed = ::openat(place.folder.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) return;
  DIR* folder = ::fdopendir(listed);
  if (folder == nullptr) {
    ::close(listed);
    return;
  }
  // Another run's save in progress writes to its file all the time; a minute
  // without a write is a file nobody will rename any more.
  constexpr std::time_t Stale = 60;
  const uid_t user = ::geteuid();
  while (const dirent* entry = ::readdir(folder)) {
    if (!IsTemporaryName(entry->d_name, place.name)) continue;
    struct stat st {};
    if (::fstatat(place.folder.fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) || st.st_uid != user || now - st.st_mtime <= Stale) continue;
    ::unlinkat(place.folder.fd, entry->d_name, 0);
  }
  ::closedir(folder);
}

}  // namespace shell
