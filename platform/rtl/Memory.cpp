#include "platform/rtl/Memory.h"

#include <malloc.h>

void KeepFreedMemoryForReuse() {
  constexpr int kLargestFromHeap = 32 << 20, kKeptFree = 64 << 20;
  mallopt(M_MMAP_THRESHOLD, kLargestFromHeap);
  mallopt(M_TRIM_THRESHOLD, kKeptFree);
}
