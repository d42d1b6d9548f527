#include "platform/rtl/StackRoom.h"

#include <pthread.h>

#include <cstdint>

namespace {

// The bounds of this thread's stack, asked once per thread: [Low, High).
struct TStackBounds {
  uintptr_t Low = 0;
  uintptr_t High = 0;
};

TStackBounds ReadBounds() {
  TStackBounds bounds;
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return bounds;
  void* addr = nullptr;
  size_t size = 0;
  if (pthread_attr_getstack(&attr, &addr, &size) == 0 && addr && size) {
    bounds.Low = reinterpret_cast<uintptr_t>(addr);
    bounds.High = bounds.Low + size;
  }
  pthread_attr_destroy(&attr);
  return bounds;
}

const TStackBounds& Bounds() {
  thread_local const TStackBounds bounds = ReadBounds();
  return bounds;
}

}  // namespace

size_t StackRoomLeft() {
  const TStackBounds& bounds = Bounds();
  const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  // A frame outside the thread's stack (a sanitizer's fake stack) tells nothing of the room left.
  if (here <= bounds.Low || here >= bounds.High) return SIZE_MAX;
  return here - bounds.Low;
}

size_t StackSize() { return Bounds().High - Bounds().Low; }
