// A library the fault tests preload into the program (LD_PRELOAD) to make
// chosen calls fail as a broken disk or a denied file would. VELMOR_FAULTS
// holds rules "call:name:ERRNO" separated by commas, for example
// "open:velmor33.opt:EACCES,read:in:EIO". The call is open (also openat and
// their 64-bit forms), read, write, fsync or rename (also renameat and
// renameat2, matched by the new name); name is the last component of the
// path, or of what the descriptor is open on, where a final "*" matches any
// rest. Every other call goes through. With VELMOR_REPORT_PEAK set to a
// path, the program's peak resident size (the VmHWM line of its status) is
// written there as it exits, which a parent cannot read once it has.
// Plain C library calls only: this runs inside read and open.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace {

enum Call { Open, Read, Write, Fsync, Rename, CallCount };
constexpr const char* CallNames[CallCount] = {"open", "read", "write", "fsync", "rename"};

struct ErrnoName {
  const char* name;
  int value;
};
constexpr ErrnoName Errnos[] = {{"EACCES", EACCES}, {"EPERM", EPERM},   {"EIO", EIO},
                                {"ENOSPC", ENOSPC}, {"EROFS", EROFS},   {"EDQUOT", EDQUOT},
                                {"EISDIR", EISDIR}, {"ENOENT", ENOENT}, {"EBADF", EBADF}};

struct Rule {
  Call call;
  char name[256];
  int error;
};

constexpr int MaxRules = 16;
Rule rules[MaxRules];
int ruleCount = -1;  // -1: VELMOR_FAULTS not read yet

void ReadRules() {
  ruleCount = 0;
  const char* spec = getenv("VELMOR_FAULTS");
  if (spec == nullptr) return;
  char copy[4096];
  snprintf(copy, sizeof copy, "%s", spec);
  char* saveRule = nullptr;
  for (char* text = strtok_r(copy, ",", &saveRule); text != nullptr && ruleCount < MaxRules;
       text = strtok_r(nullptr, ",", &saveRule)) {
    char* firstColon = strchr(text, ':');
    char* lastColon = strrchr(text, ':');
    if (firstColon == nullptr || lastColon == firstColon) continue;
    *firstColon = *lastColon = '\0';
    Rule rule{};
    int call = 0;
    while (call < CallCount && strcmp(CallNames[call], text) != 0) ++call;
    int error = 0;
    for (const ErrnoName& e : Errnos)
      if (strcmp(e.name, lastColon + 1) == 0) error = e.value;
    if (call == CallCount || error == 0) continue;
    rule.call = static_cast<Call>(call);
    rule.error = error;
    snprintf(rule.name, sizeof rule.name, "%s", firstColon + 1);
    rules[ruleCount++] = rule;
  }
}

bool AnyRuleFor(Call call) {
  if (ruleCount < 0) ReadRules();
  for (int i = 0; i < ruleCount; ++i)
    if (rules[i].call == call) return true;
  return false;
}

// The errno a rule gives this call on this path, or 0.
int FaultForPath(Call call, const char* path) {
  if (path == nullptr || !AnyRuleFor(call)) return 0;
  const char* slash = strrchr(path, '/');
  const char* last = slash != nullptr ? slash + 1 : path;
  for (int i = 0; i < ruleCount; ++i) {
    if (rules[i].call != call) continue;
    const char* name = rules[i].name;
    const size_t length = strlen(name);
    // A final "*" stands for any rest: the random end of a temporary file's name.
    const bool matches = length > 0 && name[length - 1] == '*'
                             ? strncmp(name, last, length - 1) == 0
                             : strcmp(name, last) == 0;
    if (matches) return rules[i].error;
  }
  return 0;
}

int FaultForFd(Call call, int fd) {
  if (!AnyRuleFor(call)) return 0;
  char link[64], target[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, target, sizeof target - 1);
  if (n <= 0) return 0;
  target[n] = '\0';
  return FaultForPath(call, target);
}

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

int Fail(int error) {
  errno = error;
  return -1;
}

mode_t ModeOf(int flags, va_list args) {
  return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

// At exit, while the program's memory is still its own.
__attribute__((destructor)) void ReportPeak() {
  const char* path = getenv("VELMOR_REPORT_PEAK");
  if (path == nullptr || *path == '\0') return;
  FILE* status = fopen("/proc/self/status", "r");
  if (status == nullptr) return;
  char line[256];
  while (fgets(line, sizeof line, status) != nullptr) {
    if (strncmp(line, "VmHWM:", 6) != 0) continue;
    if (FILE* out = fopen(path, "w")) {
      fputs(line, out);
      fclose(out);
    }
  }
  fclose(status);
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  if (const int e = FaultForPath(Open, path)) return Fail(e);
  static const auto next = Next<int (*)(const char*, int, ...)>("open");
  return next(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  if (const int e = FaultForPath(Open, path)) return Fail(e);
  static const auto next = Next<int (*)(const char*, int, ...)>("open64");
  return next(path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  if (const int e = FaultForPath(Open, path)) return Fail(e);
  static const auto next = Next<int (*)(int, const char*, int, ...)>("openat");
  return next(dir, path, flags, mode);
}

int openat64(int dir, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  if (const int e = FaultForPath(Open, path)) return Fail(e);
  static const auto next = Next<int (*)(int, const char*, int, ...)>("openat64");
  return next(dir, path, flags, mode);
}

ssize_t read(int fd, void* buf, size_t count) {
  if (const int e = FaultForFd(Read, fd)) return Fail(e);
  static const auto next = Next<ssize_t (*)(int, void*, size_t)>("read");
  return next(fd, buf, count);
}

ssize_t __read_chk(int fd, void* buf, size_t count, size_t) {
  return read(fd, buf, count);
}

ssize_t write(int fd, const void* buf, size_t count) {
  if (const int e = FaultForFd(Write, fd)) return Fail(e);
  static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
  return next(fd, buf, count);
}

int fsync(int fd) {
  if (const int e = FaultForFd(Fsync, fd)) return Fail(e);
  static const auto next = Next<int (*)(int)>("fsync");
  return next(fd);
}

int rename(const char* from, const char* to) {
  if (const int e = FaultForPath(Rename, to)) return Fail(e);
  static const auto next = Next<int (*)(const char*, const char*)>("rename");
  return next(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
  if (const int e = FaultForPath(Rename, to)) return Fail(e);
  static const auto next = Next<int (*)(int, const char*, int, const char*)>("renameat");
  return next(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
  if (const int e = FaultForPath(Rename, to)) return Fail(e);
  static const auto next = Next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
  return next(fromDir, from, toDir, to, flags);
}

}  // extern "C"
