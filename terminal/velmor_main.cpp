/*
 * Answers the command line alone when it can; otherwise opens the terminal, runs the program and
 * closes it.
 */
#include <cstdio>
#include <string>

#include "screens/main_screen.h"
#include "terminal/command_line.h"
#include "ui/terminal.h"

int main(int argc, char** argv) {
  // Before the terminal or the settings file is touched.
  const int answered = shell::AnswerCommandLine(argc - 1, argv + 1, stdout, stderr);
  if (answered >= 0) {
    // Buffered text may fail only here, as on a full disk.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      std::fputs("velmor: cannot write to standard output\n", stderr);
      return shell::StatusWriteFailed;
    }
    return answered;
  }
  std::string why;
  if (!ui::terminal::Open(why)) {
    std::fprintf(stderr, "%s\n", why.c_str());
    return 1;
  }
  ui::terminal::Session session;
  shell::RunVelmor();
  ui::terminal::Close();
  const int signal = ui::terminal::PendingSignal();
  // Shell convention for a signal: SIGTERM, 15, gives 143.
  return signal != 0 ? 128 + signal : 0;
}
