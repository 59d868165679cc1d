/*
 * Runs a program on a pseudo-terminal, keeps a libvterm screen of what it prints and sends it keys
 * as a terminal would. Start forks the child and makes the screen; after that nothing moves unless
 * a method pumps. Output goes from the pty master to both the raw log and libvterm, while keys and
 * libvterm's own replies gather in pending_ until the pty takes them. The waiting methods repeat
 * short pumps until a condition or a deadline, and the settled check also reads /proc to see
 * whether the child is blocked on input. Shutdown hangs up, kills what stays, reaps the group and
 * then removes the directory.
 */
#include "tests/e2e/pty_session.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include "core/base/utf8.h"
#include "tests/temp_dir.h"

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Longest single sleep inside a waiting loop, so a condition or an exit is looked at again at
// least this often.
constexpr int kSliceMs = 10;
constexpr int kSendTimeoutMs = 2000;
constexpr int kExecReportTimeoutMs = 5000;
// How long Shutdown lets the child act on the hangup before SIGKILL.
constexpr int kHangupGraceMs = 500;
// Output the program wrote just before it blocked can take a moment to pass
// the pty; this long without any is taken as all of it.
constexpr int kSettleGapMs = 5;
// Bounds one round of reading: a program that prints without pause would otherwise hold ReadMaster
// or Pump past the caller's deadline. What is left waits for the next call.
constexpr size_t kDrainCap = 1 << 20;

// Never negative, because poll takes a negative timeout as endless. Part milliseconds are cut off:
// 0.9 ms left gives 0.
int MsUntil(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

Clock::time_point After(int ms) {
  return Clock::now() + std::chrono::milliseconds(ms);
}

// Malformed bytes come out as U+FFFD so a bad test string is visible, not lost.
std::vector<char32_t> DecodeUtf8(const std::string& s) {
  std::vector<char32_t> out;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    size_t extra = 0;
    char32_t c = b;
    if ((b & 0xE0) == 0xC0) {
      extra = 1;
      c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2;
      c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3;
      c = b & 0x07;
    } else if (b >= 0x80) {
      // Too long to fit from any position, so the length test below fails and the byte becomes one
      // U+FFFD.
      extra = s.size();  // a stray continuation or invalid lead byte
    }
    bool ok = i + extra < s.size();
    for (size_t k = 1; ok && k <= extra; ++k) {
      unsigned char cont = static_cast<unsigned char>(s[i + k]);
      ok = (cont & 0xC0) == 0x80;
      // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes (0x03 << 6) | 0x29
      // = 0xE9.
      c = (c << 6) | (cont & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Skips one byte only, so a good character after a broken sequence is kept: C3 41 gives
      // U+FFFD and then 'A'.
      ++i;
      continue;
    }
    out.push_back(c);
    i += extra + 1;
  }
  return out;
}

std::string JoinPath(const std::string& dir, const std::string& name) {
  if (!name.empty() && name[0] == '/') return name;
  return dir + "/" + name;
}

bool WriteWholeFile(const std::string& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  return static_cast<bool>(out);
}

// execve does not search PATH, and execvpe would search the test's own PATH.
std::string ResolveProgram(const std::string& name, const std::string& path_var) {
  if (name.find('/') != std::string::npos) return name;
  std::stringstream dirs(path_var);
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  // Not found: execve takes the bare name relative to the child's working directory, and if that
  // fails too its errno comes back to Start.
  return name;
}

// The -1 left behind marks the descriptor as closed, which the reading and sending methods test,
// and makes a second call do nothing.
void CloseFd(int* fd) {
  if (*fd >= 0) close(*fd);
  *fd = -1;
}

// Non-blocking lets the read loops drain until EAGAIN. Close-on-exec keeps the descriptor out of
// programs started later: a copy of the master held there would prevent the hangup when this one
// closes.
void SetNonBlocking(int fd) {
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  fcntl(fd, F_SETFD, FD_CLOEXEC);
}

// Runs in the forked child: async-signal-safe calls only. Never returns.
[[noreturn]] void ExecChild(const char* path, char* const* argv, char* const* envp, const char* dir,
                            int stderr_fd, int report_fd) {
  // The copy made by dup2 has no close-on-exec flag, so it outlives the exec while the pipe's
  // original descriptors close. Without a pipe, stderr stays on the pty.
  if (stderr_fd >= 0) dup2(stderr_fd, STDERR_FILENO);
  int err = 0;
  if (chdir(dir) != 0) err = errno;
  if (err == 0) {
    // Dispositions set to SIG_IGN (SIGPIPE here, SIGHUP under nohup) survive exec.
    struct sigaction dfl;
    memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    // SIGKILL and SIGSTOP cannot be changed; those calls fail and the result is not needed.
    for (int sig = 1; sig < NSIG; ++sig) sigaction(sig, &dfl, nullptr);
    sigset_t none;
    // The signal mask survives exec too, so one blocked in the test would stay blocked in the
    // program.
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(path, argv, envp);
    err = errno;
  }
  ssize_t ignored = write(report_fd, &err, sizeof err);
  (void)ignored;
  // Not exit, which would run the test's atexit handlers and flush its copied stdio buffers a
  // second time.
  _exit(127);
}

// The child leads its own process group, and this process is a subreaper, so
// helpers it left behind are our children: end them rather than leave strays.
void ReapGroup(pid_t pgid) {
  // Each round first collects a member that has already ended. A result of 0 means some still
  // live: the group is killed, one is waited for, and the loop goes round until waitpid finds no
  // child left.
  for (;;) {
    int status = 0;
    pid_t r = waitpid(-pgid, &status, WNOHANG);
    if (r > 0 || (r < 0 && errno == EINTR)) continue;
    if (r < 0) return;
    kill(-pgid, SIGKILL);
    while (waitpid(-pgid, &status, 0) < 0 && errno == EINTR) {
    }
  }
}

}  // namespace

// Callbacks with libvterm's signatures; user is the PtySession given to
// vterm_screen_set_callbacks. They run inside vterm_input_write, so these fields change only while
// output is pumped or the screen is reset. Returning 1 tells libvterm the event was handled.
struct SessionCallbacks {
  static int Bell(void* user) {
    ++static_cast<PtySession*>(user)->bells_;
    return 1;
  }
  static int SetTermProp(VTermProp prop, VTermValue* val, void* user) {
    auto* s = static_cast<PtySession*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) s->cursor_visible_ = val->boolean != 0;
    if (prop == VTERM_PROP_ALTSCREEN) s->alt_screen_ = val->boolean != 0;
    return 1;
  }
};

namespace {
// Filled by position, in the order libvterm declares the members. Damage and cursor moves need no
// callback, as cells and cursor are read from libvterm on demand.
const VTermScreenCallbacks kScreenCallbacks = {
    nullptr, nullptr, nullptr, &SessionCallbacks::SetTermProp, &SessionCallbacks::Bell,
    nullptr, nullptr, nullptr,
};
}  // namespace

std::string VelmorBinary() {
#ifdef VELMOR_BINARY
  return VELMOR_BINARY;
#else
  const char* env = getenv("VELMOR_BINARY");
  return env != nullptr ? env : "";
#endif
}

std::string VelmorCalcBinary() {
#ifdef VELMOR_CALC_BINARY
  return VELMOR_CALC_BINARY;
#else
  const char* env = getenv("VELMOR_CALC_BINARY");
  if (env != nullptr && *env != '\0') return env;
  // Looks beside the main program: "/build/velmor" gives "/build/velmor-calc", and a name without
  // a slash gives "./velmor-calc".
  const std::string velmor = VelmorBinary();
  const std::size_t slash = velmor.rfind('/');
  return (slash == std::string::npos ? std::string(".") : velmor.substr(0, slash)) + "/velmor-calc";
#endif
}

#ifndef VELMOR_TEST_TIME_FACTOR_DEFAULT
#define VELMOR_TEST_TIME_FACTOR_DEFAULT 1
#endif

double TimeFactor() {
  // Read once and kept for the whole run. The variable must parse to its last character and lie
  // above 0 and below 1000; "2x", "-1" or an empty value fall back to the default.
  static const double factor = [] {
    const char* env = getenv("VELMOR_TEST_TIME_FACTOR");
    char* end = nullptr;
    const double value = env != nullptr ? strtod(env, &end) : 0;
    if (env != nullptr && end != env && *end == '\0' && value > 0 && value < 1000) return value;
    return static_cast<double>(VELMOR_TEST_TIME_FACTOR_DEFAULT);
  }();
  return factor;
}

int Scaled(int ms) {
  // Adding 0.5 rounds to the nearest: 5 ms at a factor of 1.5 is 7.5 and becomes 8.
  return static_cast<int>(ms * TimeFactor() + 0.5);
}

// True when the process sleeps in a call that only input or a signal can end, false when it is
// busy or will wake by itself, and nullopt when /proc does not tell, so the caller can fall back
// on silence.
std::optional<bool> WaitingForInput(pid_t pid) {
  std::ifstream stat_file("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(stat_file)), std::istreambuf_iterator<char>());
  // The command name stands in parentheses and may hold spaces or a ')' itself, so the last one is
  // the end of it. In "12 (sh) S" the state letter is two places further on.
  const std::size_t paren = stat.rfind(')');
  if (paren == std::string::npos || paren + 2 >= stat.size()) return std::nullopt;
  if (stat[paren + 2] != 'S') return false;  // running, stopped or gone
  // "number arg1 ... arg6 sp pc", or "running" while it runs.
  std::ifstream syscall_file("/proc/" + std::to_string(pid) + "/syscall");
  std::string number;
  unsigned long long args[6] = {};
  if (!(syscall_file >> number)) return std::nullopt;
  if (number == "running") return false;
  for (unsigned long long& arg : args) {
    std::string hex;
    if (!(syscall_file >> hex)) return std::nullopt;
    arg = strtoull(hex.c_str(), nullptr, 16);
  }
  bool waits_for_child = false;
  switch (strtol(number.c_str(), nullptr, 10)) {
#if defined(__x86_64__)
    case 0:  // read
      // Only a read of standard input counts; blocked on another descriptor, the program is still
      // at work.
      return args[0] == STDIN_FILENO;
    case 7:  // poll: an endless wait is a negative timeout
      // The register is shown as an unsigned number, so the cast to int brings back the sign:
      // 0xffffffff becomes -1.
      return static_cast<int>(args[2]) < 0;
    case 23:   // select
    case 270:  // pselect6
      // The fifth argument points to the timeout, and null means none. With a timeout the program
      // would wake by itself and could still draw.
      return args[4] == 0;
    case 271:  // ppoll
      return args[2] == 0;
    case 61:   // wait4
    case 247:  // waitid
      waits_for_child = true;
      break;
#elif defined(__aarch64__)
    case 63:  // read
      return args[0] == STDIN_FILENO;
    case 72:  // pselect6
      return args[4] == 0;
    case 73:  // ppoll
      return args[2] == 0;
    case 260:  // wait4
    case 95:   // waitid
      waits_for_child = true;
      break;
#endif
    default:
      return false;
  }
  if (!waits_for_child) return false;
  // A shell waiting for the program it started: as settled as that program.
  std::ifstream children_file("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                              "/children");
  if (!children_file) return std::nullopt;
  bool any = false;
  for (long child; children_file >> child; any = true) {
    // Recursion follows a chain of shells down to the program. The first child that is busy or
    // unreadable decides for all.
    const std::optional<bool> waiting = WaitingForInput(static_cast<pid_t>(child));
    if (!waiting || !*waiting) return waiting;
  }
  // With no child listed, the one waited for has just gone and the shell is about to go on, so
  // this is not settled.
  return any;
}

// Sums the voluntary context switches of the process and its descendants. One is counted when a
// task blocks, so a sum that differs from an earlier one shows that something ran and blocked
// again, or that a child came or went. Gives -1 if the process cannot be read.
long WakeCount(pid_t pid) {
  const std::string task = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid);
  std::ifstream status(task + "/status");
  std::string key;
  long count = -1;
  while (status >> key) {
    if (key == "voluntary_ctxt_switches:") {
      status >> count;
      break;
    }
  }
  if (count < 0) return -1;
  std::ifstream children(task + "/children");
  for (long child; children >> child;) {
    const long more = WakeCount(static_cast<pid_t>(child));
    // A child that ended between the listing and the reading gives -1, which must not lower the
    // sum.
    if (more > 0) count += more;
  }
  return count;
}

PtySession::~PtySession() {
  Shutdown();
}

// Everything that allocates is done before the fork, since the child may only make
// async-signal-safe calls. On failure error_ says why. Once a child was forked pid_ stays set,
// even after Shutdown, so the object cannot be started again.
bool PtySession::Start(const std::vector<std::string>& argv, const SessionOptions& options) {
  if (pid_ > 0 || vt_ != nullptr) {
    error_ = "session already started";
    return false;
  }
  if (argv.empty()) {
    error_ = "empty argv";
    return false;
  }
  // A hung-up pty or a dead stderr pipe must fail a write, not kill the test.
  signal(SIGPIPE, SIG_IGN);
  prctl(PR_SET_CHILD_SUBREAPER, 1);

  if (options.working_dir.empty()) {
    work_dir_ = testutil::MakeTempDir("velmor-e2e");
    if (work_dir_.empty()) {
      error_ = std::string("mkdtemp: ") + strerror(errno);
      return false;
    }
    // Only a directory made here is ever removed, never one the caller named.
    remove_work_dir_ = !options.keep_working_dir;
  } else {
    work_dir_ = options.working_dir;
  }
  for (const auto& file : options.files) {
    if (!WriteWholeFile(JoinPath(work_dir_, file.first), file.second)) {
      error_ = "cannot write " + file.first;
      return false;
    }
  }

  // The child's whole environment: nothing is inherited from the test, so results do not depend on
  // the caller's TERM or locale. An entry in options.env replaces the default of the same name.
  std::vector<std::pair<std::string, std::string>> env = {
      {"TERM", "xterm-256color"},
      {"LC_ALL", "C.UTF-8"},
      {"HOME", work_dir_},
      {"PATH", "/usr/bin:/bin"},
  };
  for (const auto& extra : options.env) {
    auto same =
        std::find_if(env.begin(), env.end(), [&](const auto& e) { return e.first == extra.first; });
    if (same != env.end()) {
      same->second = extra.second;
    } else {
      env.push_back(extra);
    }
  }
  std::string path_var;
  std::vector<std::string> env_strings;
  for (const auto& e : env) {
    if (e.first == "PATH") path_var = e.second;
    env_strings.push_back(e.first + "=" + e.second);
  }
  std::vector<char*> envp;
  // Pointers are taken only once the vector is complete, because growing it could move the
  // strings.
  for (auto& e : env_strings) envp.push_back(&e[0]);
  envp.push_back(nullptr);
  std::vector<std::string> args = argv;
  std::vector<char*> argp;
  for (auto& a : args) argp.push_back(&a[0]);
  argp.push_back(nullptr);
  std::string program = ResolveProgram(argv[0], path_var);

  int report[2];
  // O_CLOEXEC is what closes the child's end on a successful exec.
  if (pipe2(report, O_CLOEXEC) != 0) {
    error_ = std::string("pipe: ") + strerror(errno);
    return false;
  }
  int err_pipe[2] = {-1, -1};
  if (options.stderr_to_pipe && pipe2(err_pipe, O_CLOEXEC) != 0) {
    error_ = std::string("pipe: ") + strerror(errno);
    CloseFd(&report[0]);
    CloseFd(&report[1]);
    return false;
  }

  rows_ = options.rows;
  cols_ = options.cols;
  struct winsize ws;
  memset(&ws, 0, sizeof ws);
  ws.ws_row = static_cast<unsigned short>(rows_);
  ws.ws_col = static_cast<unsigned short>(cols_);
  int master = -1;
  // The size is set before the child runs, so its first query sees it. The child becomes a session
  // leader with the pty as controlling terminal, which is why its pid also serves as the group id
  // in ReapGroup.
  pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid == 0) {
    ExecChild(program.c_str(), argp.data(), envp.data(), work_dir_.c_str(), err_pipe[1], report[1]);
  }
  // The parent's copies of the write ends must go, or the reads would never see end of file and
  // Start would wait out its deadline after a good exec.
  CloseFd(&report[1]);
  CloseFd(&err_pipe[1]);
  if (pid < 0) {
    error_ = std::string("forkpty: ") + strerror(errno);
    CloseFd(&report[0]);
    CloseFd(&err_pipe[0]);
    return false;
  }
  pid_ = pid;
  master_ = master;
  SetNonBlocking(master_);
  stderr_fd_ = err_pipe[0];
  if (stderr_fd_ >= 0) SetNonBlocking(stderr_fd_);

  vt_ = vterm_new(rows_, cols_);
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  // Until this is enabled libvterm keeps no alternate screen for programs that switch to one.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
  // Comes after the callbacks are set, so the properties a reset sets reach SetTermProp.
  vterm_screen_reset(screen_, 1);

  // The report pipe closes on a successful exec; an errno arrives if it failed.
  int exec_errno = 0;
  auto deadline = After(Scaled(kExecReportTimeoutMs));
  for (;;) {
    struct pollfd p = {report[0], POLLIN, 0};
    int ready = poll(&p, 1, MsUntil(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    ssize_t n = read(report[0], &exec_errno, sizeof exec_errno);
    if (n < 0 && errno == EINTR) continue;
    // End of file reads 0 bytes and counts as success. So does running out of time above: no error
    // was reported.
    if (n != static_cast<ssize_t>(sizeof exec_errno)) exec_errno = 0;
    break;
  }
  CloseFd(&report[0]);
  if (exec_errno != 0) {
    error_ = "cannot run " + program + ": " + strerror(exec_errno);
    WaitExit(Scaled(kExecReportTimeoutMs));
    return false;
  }
  return true;
}

// The order matters: closing the master hangs up the terminal and lets the program end in its own
// way, SIGKILL follows only after the grace time, and the directory goes last, when the child's
// group can no longer write to it.
void PtySession::Shutdown() {
  if (pid_ > 0 && !exit_status_) {
    CloseMaster();
    auto deadline = After(Scaled(kHangupGraceMs));
    while (!Reap(false) && MsUntil(deadline) > 0) poll(nullptr, 0, kSliceMs);
    if (!exit_status_) {
      kill(pid_, SIGKILL);
      Reap(true);
    }
  }
  if (pid_ > 0) ReapGroup(pid_);
  CloseFd(&master_);
  CloseFd(&stderr_fd_);
  if (vt_ != nullptr) vterm_free(vt_);
  vt_ = nullptr;
  screen_ = nullptr;
  if (remove_work_dir_) testutil::RemoveTree(work_dir_);
  remove_work_dir_ = false;
}

bool PtySession::Reap(bool block) {
  if (pid_ <= 0) return false;
  // A child can be collected only once, so the stored status answers from then on.
  if (exit_status_) return true;
  for (;;) {
    int status = 0;
    struct rusage ru;
    memset(&ru, 0, sizeof ru);
    pid_t r = wait4(pid_, &status, block ? 0 : WNOHANG, &ru);
    if (r < 0 && errno == EINTR) continue;
    if (r != pid_) return false;
    exit_status_ = status;
    // User and system time together: 1.25 s and 0.5 s give 1 * 1000 + 750000 / 1000 = 1750 ms.
    cpu_ms_ = (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1000.0 +
              (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1000.0;
    return true;
  }
}

size_t PtySession::ReadMaster() {
  size_t total = 0;
  char buf[4096];
  while (master_ >= 0 && !master_eof_ && total < kDrainCap) {
    ssize_t n = read(master_, buf, sizeof buf);
    if (n > 0) {
      received_.append(buf, static_cast<size_t>(n));
      vterm_input_write(vt_, buf, static_cast<size_t>(n));
      total += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    // EIO once every holder of the slave has gone: the normal end on Linux.
    master_eof_ = true;
    // Nobody is left to read these bytes, and keeping them would make the senders wait for
    // nothing.
    pending_.clear();
  }
  // Output may hold queries, such as one for the cursor position, that libvterm answers; the
  // program may be waiting for that reply.
  if (total > 0) CollectVtermOutput();
  return total;
}

void PtySession::ReadStderr() {
  char buf[4096];
  while (stderr_fd_ >= 0) {
    ssize_t n = read(stderr_fd_, buf, sizeof buf);
    if (n > 0) {
      stderr_text_.append(buf, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    // At end of file the descriptor would be ready at every poll, turning the waits into a busy
    // loop.
    CloseFd(&stderr_fd_);
  }
}

void PtySession::CollectVtermOutput() {
  if (vt_ == nullptr) return;
  char buf[1024];
  size_t n;
  while ((n = vterm_output_read(vt_, buf, sizeof buf)) > 0) pending_.append(buf, n);
  FlushPending();
}

void PtySession::FlushPending() {
  // Taken before the bytes go, so that the wake they cause is seen.
  if (pid_ > 0 && !pending_.empty() && master_ >= 0 && !master_eof_)
    wakes_at_send_ = WakeCount(pid_);
  while (!pending_.empty() && master_ >= 0 && !master_eof_) {
    ssize_t n = write(master_, pending_.data(), pending_.size());
    if (n > 0) {
      pending_.erase(0, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // The pty's input buffer is full. The rest stays in pending_, and PumpOnce then polls for
    // room.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    pending_.clear();
    return;
  }
  if (master_ < 0 || master_eof_) pending_.clear();
}

size_t PtySession::PumpOnce(int timeout_ms) {
  struct pollfd fds[2];
  int nfds = 0;
  int master_slot = -1;
  int stderr_slot = -1;
  if (master_ >= 0 && !master_eof_) {
    master_slot = nfds;
    // POLLOUT is asked for only with bytes to send: the master is nearly always writable, so poll
    // would return at once and never wait.
    fds[nfds++] = {master_, static_cast<short>(POLLIN | (pending_.empty() ? 0 : POLLOUT)), 0};
  }
  if (stderr_fd_ >= 0) {
    stderr_slot = nfds;
    fds[nfds++] = {stderr_fd_, POLLIN, 0};
  }
  // With no descriptor left this is a plain sleep, so callers still wait out their time.
  int ready = poll(nfds > 0 ? fds : nullptr, static_cast<nfds_t>(nfds), timeout_ms);
  if (ready <= 0) return 0;  // timeout or EINTR: callers loop to their deadline
  size_t got = 0;
  if (master_slot >= 0 && fds[master_slot].revents != 0) {
    got = ReadMaster();
    FlushPending();
  }
  if (stderr_slot >= 0 && fds[stderr_slot].revents != 0) ReadStderr();
  return got;
}

size_t PtySession::Pump(int timeout_ms) {
  if (vt_ == nullptr) return 0;
  // Only the first round may wait; the rest take what is already there. The clamp keeps a negative
  // timeout from waiting for ever.
  size_t total = PumpOnce(std::max(0, timeout_ms));
  if (total == 0) return 0;
  size_t more;
  while (total < kDrainCap && (more = PumpOnce(0)) > 0) total += more;
  return total;
}

bool PtySession::WaitFor(const Predicate& predicate, int timeout_ms) {
  auto deadline = After(timeout_ms);
  Pump(0);
  for (;;) {
    if (predicate(*this)) return true;
    int left = MsUntil(deadline);
    // Reached after the predicate has seen the last output, so even a timeout of 0 tests it once.
    if (left <= 0) return false;
    Pump(std::min(left, kSliceMs));
  }
}

bool PtySession::WaitForText(const std::string& text, int timeout_ms) {
  return WaitFor(
      [&text](const PtySession& s) { return s.ScreenText().find(text) != std::string::npos; },
      timeout_ms);
}

bool PtySession::WaitForQuiet(int quiet_ms, int timeout_ms) {
  auto deadline = After(timeout_ms);
  auto quiet_since = Clock::now();
  for (;;) {
    if (Pump(0) > 0) quiet_since = Clock::now();
    auto quiet_until = quiet_since + std::chrono::milliseconds(quiet_ms);
    if (Clock::now() >= quiet_until) return true;
    int left = MsUntil(deadline);
    if (left <= 0) return false;
    // MsUntil rounds down, so 0.6 ms to go would give 0 and spin; one more millisecond sleeps past
    // the moment.
    int wait = std::min({left, MsUntil(quiet_until) + 1, kSliceMs});
    if (Pump(wait) > 0) quiet_since = Clock::now();
  }
}

bool PtySession::WaitForSettled(int timeout_ms, int fallback_quiet_ms) {
  auto deadline = After(timeout_ms);
  for (;;) {
    Pump(0);
    if (Exited() || Reap(false)) return false;
    const std::optional<bool> waiting = WaitingForInput(pid_);
    if (!waiting) return WaitForQuiet(fallback_quiet_ms, std::max(MsUntil(deadline), 1));
    // Blocked since it last woke for what was sent, nothing more came
    // meanwhile, and still blocked.
    const bool woke = wakes_at_send_ < 0 || WakeCount(pid_) != wakes_at_send_;
    if (*waiting && woke && Pump(kSettleGapMs) == 0 && WaitingForInput(pid_).value_or(false) &&
        Pump(0) == 0)
      return true;
    const int left = MsUntil(deadline);
    if (left <= 0) return false;
    Pump(std::min(left, 1));
  }
}

bool PtySession::WaitForTextSettled(const std::string& text, int timeout_ms) {
  auto deadline = After(timeout_ms);
  // Both waits share one deadline, with at least 1 ms kept for the second.
  return WaitForText(text, timeout_ms) && WaitForSettled(std::max(MsUntil(deadline), 1));
}

bool PtySession::CellAt(int row, int col, VTermScreenCell* cell) const {
  if (screen_ == nullptr || row < 0 || col < 0 || row >= rows_ || col >= cols_) return false;
  VTermPos pos;
  pos.row = row;
  pos.col = col;
  return vterm_screen_get_cell(screen_, pos, cell) != 0;
}

std::string PtySession::Text(int row, int col, int count) const {
  std::string out;
  VTermScreenCell cell;
  for (int c = col; c < col + count && c < cols_; ++c) {
    if (!CellAt(row, c, &cell)) break;
    // The right half of a double-width character, already written with its left half. Such text
    // has fewer characters than columns.
    if (cell.chars[0] == static_cast<uint32_t>(-1)) continue;
    // A cell nothing was written to counts as a space, so what follows keeps its column.
    if (cell.chars[0] == 0) {
      out.push_back(' ');
      continue;
    }
    for (int k = 0; k < VTERM_MAX_CHARS_PER_CELL && cell.chars[k] != 0; ++k) {
      base::AppendUtf8(out, cell.chars[k]);
    }
  }
  return out;
}

std::string PtySession::Row(int row) const {
  std::string out = Text(row, 0, cols_);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string PtySession::ScreenText() const {
  std::string out;
  for (int r = 0; r < rows_; ++r) {
    if (r > 0) out.push_back('\n');
    out += Row(r);
  }
  return out;
}

// Gives 0 outside the screen and for the right half of a wide character; combining marks are left
// out.
char32_t PtySession::CellChar(int row, int col) const {
  VTermScreenCell cell;
  if (!CellAt(row, col, &cell)) return 0;
  if (cell.chars[0] == static_cast<uint32_t>(-1)) return 0;
  if (cell.chars[0] == 0) return U' ';
  return cell.chars[0];
}

// Brings a colour back to a palette number: -1 for the default, the index itself if the cell has
// one, else the nearest of the first 16 by squared RGB distance. On a tie the lower index stays,
// as only a smaller distance replaces it.
int PtySession::PaletteIndex(VTermColor color, bool is_default) const {
  if (is_default) return -1;
  if (VTERM_COLOR_IS_INDEXED(&color)) return color.indexed.idx;
  VTermState* state = vterm_obtain_state(vt_);
  int best = 0;
  long best_distance = -1;
  for (int i = 0; i < 16; ++i) {
    VTermColor entry;
    vterm_state_get_palette_color(state, i, &entry);
    vterm_screen_convert_color_to_rgb(screen_, &entry);
    long dr = static_cast<long>(entry.rgb.red) - color.rgb.red;
    long dg = static_cast<long>(entry.rgb.green) - color.rgb.green;
    long db = static_cast<long>(entry.rgb.blue) - color.rgb.blue;
    long distance = dr * dr + dg * dg + db * db;
    if (best_distance < 0 || distance < best_distance) {
      best = i;
      best_distance = distance;
    }
  }
  return best;
}

int PtySession::CellFg(int row, int col) const {
  VTermScreenCell cell;
  if (!CellAt(row, col, &cell)) return -1;
  return PaletteIndex(cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg));
}

int PtySession::CellBg(int row, int col) const {
  VTermScreenCell cell;
  if (!CellAt(row, col, &cell)) return -1;
  return PaletteIndex(cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
}

bool PtySession::CellBold(int row, int col) const {
  VTermScreenCell cell;
  return CellAt(row, col, &cell) && cell.attrs.bold;
}

bool PtySession::CellReverse(int row, int col) const {
  VTermScreenCell cell;
  return CellAt(row, col, &cell) && cell.attrs.reverse;
}

bool PtySession::CellBlink(int row, int col) const {
  VTermScreenCell cell;
  return CellAt(row, col, &cell) && cell.attrs.blink;
}

bool PtySession::CellUnderline(int row, int col) const {
  VTermScreenCell cell;
  return CellAt(row, col, &cell) && cell.attrs.underline != 0;
}

int PtySession::CursorRow() const {
  if (vt_ == nullptr) return -1;
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row;
}

int PtySession::CursorCol() const {
  if (vt_ == nullptr) return -1;
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col;
}

// True means the pty took every byte, not that the program has read them; WaitForSettled is for
// that.
bool PtySession::SendPending() {
  FlushPending();
  auto deadline = After(Scaled(kSendTimeoutMs));
  while (!pending_.empty() && master_ >= 0 && !master_eof_ && MsUntil(deadline) > 0) {
    // Keep reading while we wait, or a program blocked on its own output never drains ours.
    PumpOnce(std::min(MsUntil(deadline), kSliceMs));
    FlushPending();
  }
  return pending_.empty() && master_ >= 0 && !master_eof_;
}

bool PtySession::SendKey(VTermKey key, VTermModifier mod) {
  if (vt_ == nullptr || master_ < 0) return false;
  // libvterm encodes the key by the modes the program has set: Up is ESC [ A, or ESC O A with
  // application cursor keys. Output not yet pumped is not counted in that.
  vterm_keyboard_key(vt_, key, mod);
  CollectVtermOutput();
  return SendPending();
}

bool PtySession::SendFunctionKey(int n, VTermModifier mod) {
  return SendKey(static_cast<VTermKey>(VTERM_KEY_FUNCTION(n)), mod);
}

bool PtySession::SendChar(char32_t c, VTermModifier mod) {
  if (vt_ == nullptr || master_ < 0) return false;
  vterm_keyboard_unichar(vt_, c, mod);
  CollectVtermOutput();
  return SendPending();
}

bool PtySession::SendText(const std::string& utf8) {
  if (vt_ == nullptr || master_ < 0) return false;
  for (char32_t c : DecodeUtf8(utf8)) vterm_keyboard_unichar(vt_, c, VTERM_MOD_NONE);
  CollectVtermOutput();
  return SendPending();
}

bool PtySession::WriteRaw(const std::string& bytes) {
  if (master_ < 0) return false;
  // Joins the end of the queue, so the bytes stay behind keys sent earlier.
  pending_ += bytes;
  return SendPending();
}

// Writes to the slave side, as another process on the same terminal would. The bytes come out at
// the master as output and reach the screen at the next pump; the program does not get them as
// input.
bool PtySession::WriteToTerminal(const std::string& bytes) {
  if (master_ < 0) return false;
  char name[128];
  if (ptsname_r(master_, name, sizeof name) != 0) return false;
  const int fd = open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
  return done == bytes.size();
}

bool PtySession::Resize(int rows, int cols) {
  if (vt_ == nullptr || master_ < 0 || rows <= 0 || cols <= 0) return false;
  struct winsize ws;
  memset(&ws, 0, sizeof ws);
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  // Resize our screen first so whatever the program redraws lands on the new size.
  vterm_set_size(vt_, rows, cols);
  // Counted before the ioctl, whose SIGWINCH wakes the program, so WaitForSettled can tell that it
  // did.
  wakes_at_send_ = WakeCount(pid_);
  rows_ = rows;
  cols_ = cols;
  return ioctl(master_, TIOCSWINSZ, &ws) == 0;
}

bool PtySession::Signal(int sig) {
  // Once the child is collected its number may belong to another process.
  if (pid_ <= 0 || exit_status_) return false;
  wakes_at_send_ = WakeCount(pid_);
  return kill(pid_, sig) == 0;
}

void PtySession::CloseMaster() {
  CloseFd(&master_);
  pending_.clear();
}

// Gives the raw wait status, to be read with WIFEXITED and its like, or nullopt if time runs out,
// with the child left running. It pumps while waiting, because a program blocked on a full pty
// could not exit.
std::optional<int> PtySession::WaitExit(int timeout_ms) {
  if (pid_ <= 0) return std::nullopt;
  auto deadline = After(timeout_ms);
  while (!Reap(false)) {
    int left = MsUntil(deadline);
    if (left <= 0) return std::nullopt;
    Pump(std::min(left, kSliceMs));
  }
  // Whatever it wrote just before exiting is still in the pty buffer.
  while (Pump(0) > 0) {
  }
  return exit_status_;
}

std::optional<std::string> PtySession::ReadFile(const std::string& name) const {
  std::ifstream in(JoinPath(work_dir_, name), std::ios::binary);
  // Tells a file that cannot be opened from an empty one, which gives an empty string.
  if (!in) return std::nullopt;
  std::stringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

bool PtySession::WriteFile(const std::string& name, const std::string& contents) const {
  return WriteWholeFile(JoinPath(work_dir_, name), contents);
}

}  // namespace e2e
