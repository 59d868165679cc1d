/*
 * Runs the calculator as a child process and measures it, either answering a piped batch or
 * starting once for a single request. The batch path makes three pipes, spawns the child,
 * exchanges all data, reaps it and only then counts the answers, so counting stays outside the
 * measured time. Failures come back as text in the result's error with ok left false.
 */
#include "bench/calc_runs.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstring>
#include <vector>

extern char** environ;

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

// Each a request the calculation accepts, so that every line costs a full answer.
constexpr std::array<const char*, 12> Requests{
    "pi --ri 50 --ro 50 --loss %d",
    "t --ri 75 --ro 50 --loss 1%d --tolerance Exact",
    "o --ri 600 --ro 600 --loss %d --tolerance 5%%",
    "h --ri 50 --ro 75 --loss 1%d --tolerance 0.1%% --json",
    "min --ri %d00 --ro 50",
    "min --ri 600 --ro %d --json",
    "rdiv --loss %d --rs 10",
    "vdiv --vplus 12 --vminus -12 --vout %d --ibias 1",
    "vdiv --vplus 15 --vminus -5 --vout 2.%d --ibias 0.5 --json",
    "rcalc %d.7k",
    "rcalc %d.5M --tolerance 10%%",
    "pi --ri 50 --ro 600 --loss 3%d --tolerance 2%%",
};

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Setting the descriptor to -1 makes a second call harmless and marks the stream as finished for
// Exchange.
void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Lines that begin an answer: a text answer's first line or a JSON object.
int CountAnswers(const std::string& out) {
  int answers = 0;
  std::size_t at = 0;
  while (at < out.size()) {
    // Only the start of a line is tested, so braces further along a line add nothing. A last line
    // without a newline still counts.
    if (out.compare(at, 8, "request ") == 0 || out[at] == '{') ++answers;
    const std::size_t end = out.find('\n', at);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return answers;
}

bool Spawn(const std::vector<std::string>& args, int in_fd, int out_fd, int err_fd, pid_t* pid,
           std::string* error) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in_fd, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out_fd, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err_fd, STDERR_FILENO);
  // argv needs writable char pointers. They point into these copies, so the vector must not change
  // until the spawn is done.
  std::vector<std::string> copies = args;
  std::vector<char*> argv;
  for (auto& a : copies) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  // posix_spawn returns the error number itself instead of setting errno, so strerror is given rc.
  const int rc = posix_spawn(pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) *error = "cannot run " + args[0] + ": " + std::strerror(rc);
  return rc == 0;
}

bool Reap(pid_t pid, int* status, double* cpuMs = nullptr) {
  struct rusage usage {};
  // A signal can interrupt the wait; giving up then would leave the child unreaped and its status
  // unset.
  while (wait4(pid, status, 0, &usage) < 0) {
    if (errno != EINTR) return false;
  }
  // 1 s and 500000 us give 1500 ms.
  const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  if (cpuMs != nullptr) *cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
  return true;
}

// Close-on-exec keeps the child from inheriting the parent's ends. Holding the write end of its
// own stdin, it would never see end of input. The copies dup2 makes in Spawn do not carry the
// flag.
bool Pipe(int fds[2]) {
  return pipe2(fds, O_CLOEXEC) == 0;
}

// Feeds stdin and drains stdout and stderr together, so neither side blocks.
void Exchange(int in_fd, int out_fd, int err_fd, const std::string& input, std::string* out,
              std::string* err) {
  std::size_t sent = 0;
  // A blocking write of a large batch would wait for the child to read it all, while the child
  // could be stuck on a full stdout pipe.
  fcntl(in_fd, F_SETFL, O_NONBLOCK);
  if (input.empty()) CloseFd(in_fd);
  char buf[65536];
  // Ends when both outputs are closed, even if some input was never taken.
  while (out_fd >= 0 || err_fd >= 0) {
    struct pollfd fds[3];
    nfds_t n = 0;
    int in_slot = -1, out_slot = -1, err_slot = -1;
    if (in_fd >= 0) {
      in_slot = static_cast<int>(n);
      fds[n++] = {in_fd, POLLOUT, 0};
    }
    if (out_fd >= 0) {
      out_slot = static_cast<int>(n);
      fds[n++] = {out_fd, POLLIN, 0};
    }
    if (err_fd >= 0) {
      err_slot = static_cast<int>(n);
      fds[n++] = {err_fd, POLLIN, 0};
    }
    if (poll(fds, n, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // Any event counts, errors too: if the child has closed its stdin, the write fails and the
    // descriptor is closed below.
    if (in_slot >= 0 && fds[in_slot].revents != 0) {
      const ssize_t w = write(in_fd, input.data() + sent, input.size() - sent);
      if (w > 0) sent += static_cast<std::size_t>(w);
      // Closing after the last byte is what gives the child its end of input. EAGAIN and EINTR
      // just mean another round.
      if ((w < 0 && errno != EAGAIN && errno != EINTR) || sent == input.size()) CloseFd(in_fd);
    }
    int* readers[2] = {&out_fd, &err_fd};
    std::string* sinks[2] = {out, err};
    const int slots[2] = {out_slot, err_slot};
    for (int k = 0; k < 2; ++k) {
      // A hang-up also arrives as an event; the read then returns what is left and finally 0,
      // which closes the stream.
      if (slots[k] < 0 || fds[slots[k]].revents == 0) continue;
      const ssize_t r = read(*readers[k], buf, sizeof buf);
      if (r > 0) {
        sinks[k]->append(buf, static_cast<std::size_t>(r));
      } else if (r == 0 || errno != EINTR) {
        CloseFd(*readers[k]);
      }
    }
  }
  CloseFd(in_fd);
  CloseFd(out_fd);
  CloseFd(err_fd);
}

}  // namespace

std::string MixedRequests(int count) {
  std::string all;
  char line[128];
  for (int i = 0; i < count; ++i) {
    std::snprintf(line, sizeof line, Requests[static_cast<std::size_t>(i) % Requests.size()],
                  1 + (i / static_cast<int>(Requests.size())) % 9);
    all += line;
    all += '\n';
  }
  return all;
}

CalcRun TimeRequests(const std::string& binary, const std::string& requests, int count) {
  CalcRun run;
  // Writing to a child that has already exited would otherwise kill this process; ignored, it
  // shows up as a failed write in Exchange.
  signal(SIGPIPE, SIG_IGN);
  int in[2], out[2], err[2];
  if (!Pipe(in) || !Pipe(out) || !Pipe(err)) {
    run.error = std::string("pipe: ") + std::strerror(errno);
    return run;
  }
  const auto start = Clock::now();
  pid_t pid = -1;
  const bool spawned = Spawn({binary, "-"}, in[0], out[1], err[1], &pid, &run.error);
  // The parent must drop the child's ends before reading: while it holds a write end of out or
  // err, Exchange would never see end of file.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  if (!spawned) {
    close(in[1]);
    close(out[0]);
    close(err[0]);
    return run;
  }
  std::string answers, errors;
  Exchange(in[1], out[0], err[0], requests, &answers, &errors);
  int status = 0;
  // Comes after Exchange, since a child blocked on a full pipe would never exit.
  const bool reaped = Reap(pid, &status, &run.cpuMs);
  run.ms = MsSince(start);
  const int got = CountAnswers(answers);
  if (!reaped || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    run.error = "velmor-calc - did not exit 0: " + errors.substr(0, 300);
  } else if (got != count || !errors.empty()) {
    // Any text on stderr fails the run, even with exit status 0 and the right number of answers.
    run.error = "velmor-calc - answered " + std::to_string(got) + " of " + std::to_string(count) +
                " requests: " + errors.substr(0, 300);
  } else {
    run.ok = true;
  }
  return run;
}

CalcRun TimeOneStart(const std::string& binary) {
  CalcRun run;
  // Opened for reading and writing because one descriptor serves as stdin, stdout and stderr.
  const int null_fd = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null_fd < 0) {
    run.error = std::string("/dev/null: ") + std::strerror(errno);
    return run;
  }
  const auto start = Clock::now();
  pid_t pid = -1;
  const bool spawned = Spawn({binary, "pi"}, null_fd, null_fd, null_fd, &pid, &run.error);
  int status = 0;
  // Reap is skipped after a failed spawn: pid could still be -1, which makes wait4 wait for any
  // child.
  const bool reaped = spawned && Reap(pid, &status);
  run.ms = MsSince(start);
  close(null_fd);
  if (!spawned) return run;
  if (!reaped || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    run.error = "velmor-calc pi did not exit 0";
    return run;
  }
  run.ok = true;
  return run;
}

}  // namespace bench
