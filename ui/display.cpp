/*
 * Forwards screen flushes to one installed callback, and does nothing without one.
 */
#include "ui/display.h"

#include <utility>

namespace ui {

namespace {
FlushSink flushSink;
}

void SetFlushSink(FlushSink sink) {
  flushSink = std::move(sink);
}

void FlushScreen() {
  if (flushSink) flushSink();
}

}  // namespace ui
