#pragma once
// One run of a full-screen program in a pseudo-terminal, and what it cost on
// the wire: time to its first full frame, bytes written per key, peak memory.
#include <string>
#include <vector>

namespace bench {

// What one run of velmor wrote for each key, in the order they are pressed.
enum KeyStep {
  StepFirstDigit,
  StepNextDigit,
  StepEnterChanged,
  StepEnterUnchanged,
  StepTab,
  StepF2,
  StepColourScheme,
  StepCount
};

struct ScreenRun {
  bool ok = false;
  std::string error;
  double first_frame_ms = 0;
  double first_frame_bytes = 0;
  double peak_kb = 0;
  double anon_kb = 0;  // of the resident set now, what is not pages of mapped files
  double key_bytes[StepCount] = {};
  std::string key_output[StepCount];  // the bytes themselves, for --show
  std::string first_frame;
};

const char* KeyStepName(KeyStep step);

// Without press_keys only the first frame and the memory after it are taken.
ScreenRun RunVelmor(const std::string& binary, bool press_keys);
// The baseline's memory is taken while it waits for its one key.
ScreenRun RunBaseline(const std::string& binary);

// Control bytes as \e, \r, \n or \xHH, so a key's output can be read.
std::string Escaped(const std::string& bytes);

}  // namespace bench
