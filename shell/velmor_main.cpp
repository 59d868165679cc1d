#include <cstdio>
#include <string>

#include "shell/main_screen.h"
#include "ui/terminal.h"

int main() {
  std::string why;
  if (!ui::terminal::Open(why)) {
    std::fprintf(stderr, "%s\n", why.c_str());
    return 1;
  }
  ui::terminal::Session session;
  shell::RunVelmor();
  ui::terminal::Close();
  const int signal = ui::terminal::PendingSignal();
  return signal != 0 ? 128 + signal : 0;
}
