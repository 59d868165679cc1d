#include "ui/sound.h"

#include <utility>

#include "ui/display.h"

namespace ui {

namespace {
ToneSink toneSink;
}

void SetToneSink(ToneSink sink) {
  toneSink = std::move(sink);
}

void Tone(int hertz, int milliseconds) {
  // What the tone comments on must be on the screen before it sounds.
  FlushScreen();
  if (hertz < 19 || !toneSink) return;
  toneSink(hertz, milliseconds);
}

}  // namespace ui
