/*
 * Answers any command-line arguments and exits, or else opens the terminal, runs the full-screen
 * program and turns a pending signal into the exit status.
 */
#include <cstdio>
#include <iostream>
#include <string>

#include "shell/command_line.h"
#include "shell/main_screen.h"
#include "ui/terminal.h"

int main(int argc, char** argv) {
  // Before the terminal or the settings file is touched.
  const int answered = shell::AnswerCommandLine(argc - 1, argv + 1, std::cout, std::cerr);
  if (answered >= 0) {
    std::cout.flush();
    if (!std::cout) {
      std::cerr << "velmor: cannot write to standard output\n";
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
  // Read after Close, which still collects ending signals held back until then; SIGTERM, 15, gives
  // 143.
  const int signal = ui::terminal::PendingSignal();
  return signal != 0 ? 128 + signal : 0;
}
