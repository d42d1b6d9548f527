#pragma once
// The memory of a record store's rows. Rows are cut from blocks the arena owns (growing from
// 1 KB to 64 KB as the store fills) and all go at once with the arena, so a dataset of many rows
// costs neither an allocation nor a free per row. A row given back leaves its slot to the next
// row of the same size (sizes are rounded up to 8 bytes); a row larger than a quarter of the
// largest block gets memory of its own, freed as soon as it is given back. The arena counts what
// lies free, so that its owner can move the live rows into a fresh arena when too much of what it
// holds is waste.
//
// Memory of kKeptSize bytes or more that an arena gives back is kept (up to kKeptBytes in all,
// for the whole program) for the next one that asks for the same size: a screen opens and closes
// its queries again and again, and memory given back to the system would have to be faulted in
// anew each time.

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

inline constexpr size_t kKeptSize = 64 * 1024;
inline constexpr size_t kKeptBytes = 8 * 1024 * 1024;
char* AllocateKept(size_t Size);
void FreeKept(char* Memory, size_t Size);

class TRowArena {
public:
  TRowArena() = default;
  TRowArena(TRowArena&&) noexcept = default;
  TRowArena& operator=(TRowArena&&) noexcept = default;
  TRowArena(const TRowArena&) = delete;
  TRowArena& operator=(const TRowArena&) = delete;

  // Memory for a row of Size bytes (more than 0), aligned to 8 bytes, valid until it is given
  // back or the arena goes.
  char* Allocate(size_t Size);
  // Gives back a row's memory, with the size it was allocated with.
  void Release(char* Row, size_t Size);

  // The bytes the arena holds from the system, and the bytes of the slots in them that lie free
  // (given back or too small for the rows that came next).
  size_t GetHeldBytes() const { return held_; }
  size_t GetFreeBytes() const { return free_; }

  static constexpr size_t kAlignment = 8;
  static constexpr size_t kFirstBlock = 1024;
  static constexpr size_t kLargestBlock = 64 * 1024;
  static constexpr size_t kLargestSlot = kLargestBlock / 4;

private:
  struct BlockDeleter {
    size_t size = 0;
    void operator()(char* block) const;
  };
  using Block = std::unique_ptr<char[], BlockDeleter>;

  static size_t SlotSize(size_t size) { return (size + kAlignment - 1) / kAlignment * kAlignment; }
  void StartBlock(size_t atLeast);
  void FreeSlot(char* slot, size_t size);

  std::vector<Block> blocks_;
  std::unordered_map<char*, std::unique_ptr<char[]>> large_;
  // Per slot size (in units of kAlignment), the first free slot; each free slot holds the next.
  std::vector<char*> freeSlots_;
  char* next_ = nullptr;  // the unused rest of the newest block
  size_t left_ = 0;
  size_t nextBlock_ = kFirstBlock;
  size_t held_ = 0;
  size_t free_ = 0;
};
