#pragma once
#include <functional>

#include "ui/keys.h"
#include "ui/paste.h"

namespace ui {

// Where keys come from: the terminal in the program, a script in tests.
using KeySource = std::function<Key()>;
void SetKeySource(KeySource source);

// Waits for the next key. Hands the screen to the terminal first, so that what
// the user sees is current whenever the program waits.
Key ReadKey();

// The paste the last KeyPaste stands for: set by whoever delivers the key.
void SetPaste(Paste paste);
const Paste& LastPaste();

// True once KeyAbort has been read; every later ReadKey returns KeyAbort.
bool InputAborted();

}  // namespace ui
