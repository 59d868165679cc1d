// The terminal module of the web build: the screen model goes to xterm.js as
// escape sequences, xterm.js's input bytes come through the shared key reader,
// tones go to Web Audio, and the page hears what the program waits for, the
// sentences for screen readers and the worksheet as text and as a link. The
// page supplies Module.velmorHost (web/page/).
#include <emscripten.h>

#include <string>
#include <vector>

#include "screens/main_screen.h"
#include "ui/announce.h"
#include "ui/display.h"
#include "ui/key_reader.h"
#include "ui/keyboard.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/sound.h"
#include "ui/terminal.h"
#include "web/frame_bytes.h"

// clang-format off
EM_JS(void, velmor_host_write, (const char* bytes, int length), {
  Module.velmorHost.write(HEAPU8.slice(bytes, bytes + length));
});
// Waits up to timeout ms (-1: for ever) for input; the number of bytes put
// into the buffer, 0 when the time ran out. The page going away is no input:
// it saves through velmor_hang_up, as it cannot wait for this to unwind.
EM_ASYNC_JS(int, velmor_host_read, (char* buffer, int capacity, int timeout), {
  const bytes = await Module.velmorHost.read(capacity, timeout);
  HEAPU8.set(bytes, buffer);
  return bytes.length;
});
EM_JS(void, velmor_host_tone, (int hertz, int milliseconds), {
  Module.velmorHost.tone(hertz, milliseconds);
});
// Texts go as UTF-8 bytes, read by the page's own decoder.
EM_JS(void, velmor_host_announce, (const char* text, int length), {
  Module.velmorHost.announce(HEAPU8.slice(text, text + length));
});
EM_JS(void, velmor_host_waiting, (int what, int signedField), {
  Module.velmorHost.waiting(what, signedField !== 0);
});
EM_JS(void, velmor_host_design, (const char* text, int textLength, const char* link,
                                  int linkLength), {
  Module.velmorHost.design(HEAPU8.slice(text, text + textLength),
                           HEAPU8.slice(link, link + linkLength));
});
// clang-format on

namespace ui::terminal {

namespace {

constexpr Key RepaintKey = 0x0C;  // Ctrl-L
constexpr int ReadChunk = 256;

bool open = false;
web::Shown shown;

void Flush() {
  if (!open) return;
  std::string out;
  AppendFrame(Screen, shown, out);
  if (!out.empty()) velmor_host_write(out.data(), static_cast<int>(out.size()));
}

// Takes what input there is, waiting up to timeout ms (-1: until some
// comes): the number of bytes fed to the key reader.
int TakeInput(int timeout) {
  char buffer[ReadChunk];
  const int n = velmor_host_read(buffer, ReadChunk, timeout);
  if (n > 0) keyreader::Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
  return n;
}

Key ReadWebKey() {
  for (;;) {
    Key key = 0;
    while (keyreader::Next(key)) {
      if (key == RepaintKey) {
        shown.known = false;
        Flush();
      } else if (key != 0) {
        if (key == KeyPaste) SetPaste(keyreader::LastPaste());
        return key;
      }
    }
    const int wait = keyreader::PendingWaitMs();
    // Nothing came within the wait for the rest of a sequence.
    if (TakeInput(wait) == 0 && wait >= 0) keyreader::Expire();
  }
}

void WebAnnounce(const std::string& sentence) {
  if (open) velmor_host_announce(sentence.data(), static_cast<int>(sentence.size()));
}

// With each wait on a worksheet the page gets the design as it stands, for
// its Copy and Link buttons and its printout.
void WebWaiting(Waiting what, bool signedField) {
  if (!open) return;
  velmor_host_waiting(static_cast<int>(what), signedField ? 1 : 0);
  if (what != Waiting::Worksheet) return;
  const std::string text = shell::ShownText();
  const std::string link = shell::ShownLink();
  velmor_host_design(text.data(), static_cast<int>(text.size()), link.data(),
                     static_cast<int>(link.size()));
}

void WebTone(int hertz, int milliseconds) {
  if (!open) return;
  velmor_host_tone(hertz, milliseconds);
  // A key already typed, or one typed meanwhile, ends the pause (and the
  // page cuts the sound short).
  if (!keyreader::HasKey()) TakeInput(milliseconds);
}

}  // namespace

bool Open(std::string&) {
  keyreader::Reset();
  keyreader::SetUtf8(true);
  shown = web::Shown{};
  open = true;
  SetKeySource(ReadWebKey);
  SetFlushSink(Flush);
  SetToneSink(WebTone);
  SetAnnounceSink(WebAnnounce);
  SetWaitingSink(WebWaiting);
  // Pasted text arrives marked, so the key reader takes it as typed
  // characters and a pasted line end cannot run a command.
  // Taps and clicks arrive as the terminal's mouse reports, presses only.
  const std::string paste = "\x1b[?2004h\x1b[?1000h\x1b[?1006h";
  velmor_host_write(paste.data(), static_cast<int>(paste.size()));
  return true;
}

void Close() {
  if (!open) return;
  SetKeySource(nullptr);
  SetFlushSink(nullptr);
  SetToneSink(nullptr);
  SetAnnounceSink(nullptr);
  SetWaitingSink(nullptr);
  // The page shows its own text once the program has ended.
  const std::string out = "\x1b[?2004l\x1b[?1006l\x1b[?1000l\x1b[0m\x1b[2J\x1b[H\x1b[?25h";
  velmor_host_write(out.data(), static_cast<int>(out.size()));
  open = false;
}

int PendingSignal() {
  return 0;
}

// The settings live in the browser, and velmor-calc is not in the page.
std::vector<std::string> HelpLines(const std::string& settingsFileName) {
  return {"Settings     " + settingsFileName + " in this browser's storage (localStorage)",
          "velmor-calc  the same calculations from a shell, in the native build",
          "Copy         the worksheet as text; Link: a link that opens it again"};
}

}  // namespace ui::terminal
