#pragma once
#include <functional>

namespace ui {

// Whoever shows the screen model: the terminal in the program, nobody in tests.
using FlushSink = std::function<void()>;
void SetFlushSink(FlushSink sink);

// Hands the changed cells of the screen model to the display.
void FlushScreen();

}  // namespace ui
