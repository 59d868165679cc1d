// The program in a browser tab: the same start-up and command loop as the
// native one, on the web terminal module.
#include <emscripten.h>
#include <sys/stat.h>

#include <string>

#include "core/settings/settings_file.h"
#include "screens/app_settings.h"
#include "screens/main_screen.h"
#include "ui/terminal.h"

// clang-format off
EM_JS(void, velmor_host_ended, (int status), {
  Module.velmorHost.ended(status);
});
// clang-format on

// Leaving the page is this world's hang-up: the page calls this from its
// pagehide handler, while the program waits for a key, and keeps the file.
// Before the first-run question is answered there is nothing to keep: the
// question is asked again next time.
extern "C" EMSCRIPTEN_KEEPALIVE void velmor_hang_up() {
  if (shell::SettingsFileExists(shell::SettingsFileName)) shell::SaveSettings();
}

int main() {
  // Emscripten's C library starts with a umask of 0777, which would leave the
  // saved settings file with no permissions at all, unreadable on its next
  // reading. A login shell's umask instead.
  umask(022);
  std::string why;
  ui::terminal::Open(why);
  shell::RunVelmor();
  ui::terminal::Close();
  velmor_host_ended(0);
  return 0;
}
