// The program in a browser tab: the same start-up and command loop as the
// native one, on the web terminal module.
#include <emscripten.h>
#include <sys/stat.h>

#include <array>
#include <string>

#include "core/settings/settings_file.h"
#include "screens/app_settings.h"
#include "screens/main_screen.h"
#include "ui/terminal.h"

// clang-format off
EM_JS(void, velmor_host_ended, (int status), {
  Module.velmorHost.ended(status);
});
// The fragment of the page's address (a shared design), at most capacity
// bytes; -1 when it is longer.
EM_JS(int, velmor_host_link, (char* buffer, int capacity), {
  const bytes = new TextEncoder().encode(Module.velmorHost.link || "");
  if (bytes.length > capacity) return -1;
  HEAPU8.set(bytes, buffer);
  return bytes.length;
});
EM_JS(void, velmor_host_link_refused, (const char* why, int length), {
  Module.velmorHost.linkRefused(HEAPU8.slice(why, why + length));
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
  // A shared design opens as if typed, once the settings are read; a link
  // that fails its checks opens nothing of itself, and the page says why.
  shell::RunVelmor([] {
    std::array<char, 512> buffer{};
    const int length = velmor_host_link(buffer.data(), static_cast<int>(buffer.size()));
    if (length == 0) return;
    std::string why = "too long";
    if (length > 0 &&
        shell::OpenLink(std::string(buffer.data(), static_cast<std::size_t>(length)), why))
      return;
    velmor_host_link_refused(why.data(), static_cast<int>(why.size()));
  });
  ui::terminal::Close();
  velmor_host_ended(0);
  return 0;
}
