#include "platform/data/RowArena.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {
// The largest blocks arenas gave back, for the next arenas. It lives as long as the program (an
// arena may go while the program's statics are destroyed).
class KeptBlocks {
public:
  static KeptBlocks& Get() {
    static auto* kept = new KeptBlocks;
    return *kept;
  }
  char* Take() {
    std::lock_guard lock(mutex_);
    if (blocks_.empty()) return nullptr;
    char* block = blocks_.back();
    blocks_.pop_back();
    return block;
  }
  bool Keep(char* block) {
    std::lock_guard lock(mutex_);
    if (blocks_.size() >= TRowArena::kKeptBlocks) return false;
    blocks_.push_back(block);
    return true;
  }

private:
  std::mutex mutex_;
  std::vector<char*> blocks_;
};
}  // namespace

void TRowArena::BlockDeleter::operator()(char* block) const {
  if (size != kLargestBlock || !KeptBlocks::Get().Keep(block)) delete[] block;
}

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
  char* kept = size == kLargestBlock ? KeptBlocks::Get().Take() : nullptr;
  blocks_.emplace_back(kept ? kept : new char[size], BlockDeleter{size});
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
