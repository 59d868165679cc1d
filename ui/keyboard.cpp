/*
 * Holds the one key source, the last paste and a latch: ReadKey flushes the screen, asks the
 * source, and after a KeyAbort or with no source set answers KeyAbort without asking again.
 */
#include "ui/keyboard.h"

#include <utility>

#include "ui/display.h"
#include "ui/toolkit_testing.h"

namespace ui {

namespace {
KeySource keySource;
bool aborted = false;
Paste lastPaste;
}  // namespace

void SetKeySource(KeySource source) {
  keySource = std::move(source);
}

Key ReadKey() {
  if (aborted) return KeyAbort;
  FlushScreen();
  const Key key = keySource ? keySource() : KeyAbort;
  if (key == KeyAbort) aborted = true;
  return key;
}

void SetPaste(Paste paste) {
  lastPaste = std::move(paste);
}
const Paste& LastPaste() {
  return lastPaste;
}

bool InputAborted() {
  return aborted;
}
void testing::ResetInputAbort() {
  aborted = false;
}

}  // namespace ui
