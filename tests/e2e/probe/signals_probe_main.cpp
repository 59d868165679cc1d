// Opens and closes the terminal twice under handlers and a mask of its own,
// then says whether Close gave back exactly what was there before Open.
#include <signal.h>

#include <array>
#include <cstdio>
#include <string>

#include "ui/terminal.h"

namespace {

void Marker(int) {}
void OtherMarker(int) {}

// The C library adds its return trampoline's flag to every action it sets, a
// default one put back included: not a difference the caller could see.
constexpr int RestorerFlag = 0x04000000;

constexpr std::array<int, 7> Watched{SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH, SIGTSTP, SIGCONT};

struct Snapshot {
  std::array<struct sigaction, Watched.size()> actions{};
  sigset_t mask;
};

Snapshot Take() {
  Snapshot s;
  for (std::size_t i = 0; i < Watched.size(); ++i) sigaction(Watched[i], nullptr, &s.actions[i]);
  sigprocmask(SIG_SETMASK, nullptr, &s.mask);
  return s;
}

void Set(int sig, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  sigaction(sig, &sa, nullptr);
}

}  // namespace

int main() {
  // A caller's own choices, some default (which curses replaces with its own).
  Set(SIGINT, Marker, 0);
  Set(SIGTERM, SIG_IGN, 0);
  Set(SIGQUIT, OtherMarker, SA_RESTART);
  Set(SIGWINCH, Marker, SA_RESTART);
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR1);
  sigaddset(&blocked, SIGHUP);
  sigprocmask(SIG_BLOCK, &blocked, nullptr);
  const Snapshot before = Take();

  for (int round = 0; round < 2; ++round) {
    std::string why;
    if (!ui::terminal::Open(why)) {
      std::printf("cannot open: %s\n", why.c_str());
      return 2;
    }
    ui::terminal::Close();
  }

  const Snapshot after = Take();
  std::string differ;
  for (std::size_t i = 0; i < Watched.size(); ++i)
    if (before.actions[i].sa_handler != after.actions[i].sa_handler ||
        (before.actions[i].sa_flags & ~RestorerFlag) != (after.actions[i].sa_flags & ~RestorerFlag))
      differ += std::string(" ") + std::to_string(Watched[i]);
  for (int sig = 1; sig < 32; ++sig)
    if (sigismember(&before.mask, sig) != sigismember(&after.mask, sig))
      differ += std::string(" mask:") + std::to_string(sig);
  std::printf(differ.empty() ? "signals as before\n" : "changed:%s\n", differ.c_str());
  return differ.empty() ? 0 : 1;
}
