#include "platform/rtl/Memory.h"

#include <malloc.h>
#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <new>
#include <vector>

void KeepFreedMemoryForReuse() {
  constexpr int kLargestFromHeap = 32 << 20, kKeptFree = 64 << 20;
  mallopt(M_MMAP_THRESHOLD, kLargestFromHeap);
  mallopt(M_TRIM_THRESHOLD, kKeptFree);
}

// ---------------------------------------------------------------------------------------------
// Spare blocks

namespace {

constexpr size_t kSpareClasses = kLargestSpareBlock / kSpareBlockStep;

// The class of a size, 0 for the smallest; kSpareClasses for sizes that are not kept.
size_t SpareClass(size_t Size) { return Size == 0 ? 0 : std::min((Size - 1) / kSpareBlockStep, kSpareClasses); }
size_t ClassSize(size_t Class) { return (Class + 1) * kSpareBlockStep; }

// Kept blocks are poisoned for the address sanitizer, so that an object used after it was freed
// is still caught. The lists of kept blocks lie outside them: the leak checker ignores pointers
// in poisoned memory, and would take every kept block that only another kept block pointed to
// for a leak. Trivially destructible, so that blocks freed while the thread ends still find it.
struct TSpareBlocks {
  std::vector<void*>* Classes[kSpareClasses] = {};
  bool Closed = false;
};
thread_local TSpareBlocks tSpareBlocks;

void* TakeSpareBlock(size_t Class) {
  std::vector<void*>* blocks = tSpareBlocks.Classes[Class];
  if (!blocks || blocks->empty()) return nullptr;
  void* block = blocks->back();
  blocks->pop_back();
  ASAN_UNPOISON_MEMORY_REGION(block, ClassSize(Class));
  return block;
}

// Gives the thread's kept blocks back when it ends; from then on freed blocks are not kept.
struct TSpareBlocksCloser {
  ~TSpareBlocksCloser() {
    tSpareBlocks.Closed = true;
    for (size_t c = 0; c < kSpareClasses; ++c) {
      while (void* block = TakeSpareBlock(c)) ::operator delete(block);
      delete tSpareBlocks.Classes[c];
      tSpareBlocks.Classes[c] = nullptr;
    }
  }
  void Open() {}
};
thread_local TSpareBlocksCloser tSpareBlocksCloser;

bool KeepSpareBlock(void* Block, size_t Class) noexcept {
  if (tSpareBlocks.Closed) return false;
  std::vector<void*>*& blocks = tSpareBlocks.Classes[Class];
  try {
    if (!blocks) {
      blocks = new std::vector<void*>();
      // Its first use in a thread makes sure the kept blocks are given back when the thread ends.
      tSpareBlocksCloser.Open();
    }
    if (blocks->size() >= kSpareBlockLimit) return false;
    blocks->push_back(Block);
  } catch (const std::bad_alloc&) {
    // Without room to note it, the block goes back to the general allocator.
    return false;
  }
  ASAN_POISON_MEMORY_REGION(Block, ClassSize(Class));
  return true;
}

}  // namespace

void* NewSpareBlock(size_t Size) {
  const size_t c = SpareClass(Size);
  if (c == kSpareClasses) return ::operator new(Size);
  if (void* block = TakeSpareBlock(c)) return block;
  return ::operator new(ClassSize(c));
}

void DeleteSpareBlock(void* Block, size_t Size) noexcept {
  if (!Block) return;
  const size_t c = SpareClass(Size);
  if (c == kSpareClasses || !KeepSpareBlock(Block, c)) ::operator delete(Block);
}
