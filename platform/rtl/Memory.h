#pragma once
// The process's use of memory.

#include <cstddef>

// Keeps the memory the process frees for its next allocations rather than giving it back to the
// system at once: a window's pixels, a query's rows and a screen's controls are freed and made
// again at the same sizes, and memory taken anew costs the system's clearing of every page of it.
// The C library moves its own thresholds there only after large blocks were freed, giving back
// what exceeds twice the largest; these are the highest it would reach, set from the start.
void KeepFreedMemoryForReuse();

// Blocks for objects a thread makes and frees by the thousand, again and again at the same sizes
// (a report's XML elements, a compiled script's statements and expressions): a freed block is
// kept by the thread that freed it, with others of its size class, and is the next block of that
// class the thread asks for, without the general allocator's search and bookkeeping. Sizes are
// rounded up to classes of kSpareBlockStep bytes; sizes above kLargestSpareBlock are not kept.
// Up to kSpareBlockLimit blocks of a class are kept; the rest go back to the general allocator,
// and so do all of them when the thread ends. A block may be freed by another thread than the
// one that made it.
constexpr size_t kSpareBlockStep = 16;
constexpr size_t kLargestSpareBlock = 512;
constexpr size_t kSpareBlockLimit = 65536;
// A block of at least Size bytes: a kept one of its class, or a new one.
void* NewSpareBlock(size_t Size);
// Frees a block NewSpareBlock gave for the same Size: kept for the next of its class, or given
// back.
void DeleteSpareBlock(void* Block, size_t Size) noexcept;

// An allocator of spare blocks for the containers of such objects: their storage, grown and freed
// with them, is kept for reuse too.
template <class T>
struct TSpareAllocator {
  using value_type = T;
  TSpareAllocator() = default;
  template <class U>
  TSpareAllocator(const TSpareAllocator<U>&) {}
  T* allocate(size_t Count) { return static_cast<T*>(NewSpareBlock(Count * sizeof(T))); }
  void deallocate(T* Block, size_t Count) noexcept { DeleteSpareBlock(Block, Count * sizeof(T)); }
  friend bool operator==(const TSpareAllocator&, const TSpareAllocator&) { return true; }
};
