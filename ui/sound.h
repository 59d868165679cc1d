#pragma once
#include <functional>

namespace ui {

// Where tones go: the terminal in the program, a recorder in tests.
using ToneSink = std::function<void(int hertz, int milliseconds)>;
void SetToneSink(ToneSink sink);

// Sound, wait, silence; below 19 Hz nothing sounds.
void Tone(int hertz, int milliseconds);

}  // namespace ui
