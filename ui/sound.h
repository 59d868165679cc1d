#pragma once
#include <functional>

namespace ui {

// Where tones go: the terminal in the program, a recorder in tests.
using ToneSink = std::function<void(int hertz, int milliseconds)>;
void SetToneSink(ToneSink sink);

// Sound, wait, silence; below 19 Hz nothing sounds.
void Tone(int hertz, int milliseconds);

struct ToneSpec {
  int hertz;
  int milliseconds;
};

// Every tone the program sounds, named for what it tells.
namespace tones {
constexpr ToneSpec Refusal{700, 100};   // typed input the toolkit refuses
constexpr ToneSpec Status{330, 200};    // a worksheet's status line shows a message
constexpr ToneSpec Rejected{220, 200};  // the calculator rejects the typed value
}  // namespace tones

inline void Tone(ToneSpec spec) {
  Tone(spec.hertz, spec.milliseconds);
}

}  // namespace ui
