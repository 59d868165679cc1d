#pragma once
#include <functional>

namespace ui {

// Where tones go: the terminal in the program, a recorder in tests.
using ToneSink = std::function<void(int hertz, int milliseconds)>;
void SetToneSink(ToneSink sink);

// Sound, wait, silence; below 19 Hz nothing sounds.
void Tone(int hertz, int milliseconds);

// The toolkit's tone for typed input it refuses: 700 Hz for 100 ms.
constexpr int RefusalHertz = 700, RefusalMs = 100;
void RefusalTone();

}  // namespace ui
