// Which desktop drag and drop is installed, and where drags from other programs go.

#include "platform/windows/NativeDragDrop.h"

namespace {

TNativeDragDrop*& Installed() {
  static TNativeDragDrop* native = nullptr;
  return native;
}
TNativeDropSink*& Sink() {
  static TNativeDropSink* sink = nullptr;
  return sink;
}

}  // namespace

void SetNativeDragDrop(TNativeDragDrop* Value) { Installed() = Value; }

TNativeDragDrop& NativeDragDrop() {
  static TNativeDragDrop headless;
  return Installed() ? *Installed() : headless;
}

void SetNativeDropSink(TNativeDropSink* Value) { Sink() = Value; }
TNativeDropSink* NativeDropSink() { return Sink(); }
