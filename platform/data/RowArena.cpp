#include "platform/data/RowArena.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {
// The memory kept for the next arena or list, by size. It lives as long as the program (an
// arena may go while the program's statics are destroyed).
class KeptMemory {
public:
  static KeptMemory& Get() {
    static auto* kept = new KeptMemory;
    return *kept;
  }
  char* Take(size_t size) {
    std::lock_guard lock(mutex_);
    auto it = bySize_.find(size);
    if (it == bySize_.end() || it->second.empty()) return nullptr;
    char* memory = it->second.back();
    it->second.pop_back();
    bytes_ -= size;
    return memory;
  }
  bool Keep(char* memory, size_t size) {
    std::lock_guard lock(mutex_);
    if (bytes_ + size > kKeptBytes) return false;
    bySize_[size].push_back(memory);
    bytes_ += size;
    return true;
  }

private:
  std::mutex mutex_;
  std::unordered_map<size_t, std::vector<char*>> bySize_;
  size_t bytes_ = 0;
};
}  // namespace

char* AllocateKept(size_t Size) {
  char* kept = Size >= kKeptSize ? KeptMemory::Get().Take(Size) : nullptr;
  return kept ? kept : new char[Size];
}

void FreeKept(char* Memory, size_t Size) {
  if (Size < kKeptSize || !KeptMemory::Get().Keep(Memory, Size)) delete[] Memory;
}

void TRowArena::BlockDeleter::operator()(char* block) const { FreeKept(block, size); }

char* TRowArena::Allocate(size_t Size) {
  size_t size = SlotSize(Size);
  if (size > kLargestSlot) {
    auto memory = std::make_unique_for_overwrite<char[]>(size);
    char* row = memory.get();
    large_.emplace(row, std::move(memory));
    held_ += size;
    return row;
  }
  size_t sizeClass = size / kAlignment;
  if (sizeClass < freeSlots_.size() && freeSlots_[sizeClass]) {
    char* row = freeSlots_[sizeClass];
    std::memcpy(&freeSlots_[sizeClass], row, sizeof(char*));
    free_ -= size;
    return row;
  }
  if (left_ < size) StartBlock(size);
  char* row = next_;
  next_ += size;
  left_ -= size;
  return row;
}

void TRowArena::Release(char* Row, size_t Size) {
  size_t size = SlotSize(Size);
  if (size > kLargestSlot) {
    large_.erase(Row);
    held_ -= size;
    return;
  }
  FreeSlot(Row, size);
}

// The rest of the newest block becomes a free slot; the new block is twice as large as the last,
// up to the largest.
void TRowArena::StartBlock(size_t atLeast) {
  if (left_ >= kAlignment) FreeSlot(next_, left_);
  size_t size = nextBlock_;
  while (size < atLeast) size *= 2;
  blocks_.emplace_back(AllocateKept(size), BlockDeleter{size});
  next_ = blocks_.back().get();
  left_ = size;
  held_ += size;
  nextBlock_ = std::min(size * 2, kLargestBlock);
}

void TRowArena::FreeSlot(char* slot, size_t size) {
  size_t sizeClass = size / kAlignment;
  if (sizeClass >= freeSlots_.size()) freeSlots_.resize(sizeClass + 1, nullptr);
  std::memcpy(slot, &freeSlots_[sizeClass], sizeof(char*));
  freeSlots_[sizeClass] = slot;
  free_ += size;
}
