// What the window layer draws again and again the same way (a themed look at a size, a scroll
// bar's arrows and track, a caption's region) made once and kept: making one costs more than
// finding it.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/graphics/Gdi.h"

namespace wm {

// A bitmap of its own, kept selected into a memory device context of its own, to copy from.
class TPictureDC : public TBitmapDC {
public:
  TPictureDC(int Width, int Height)
      : TBitmapDC(CreateBitmap(Width, Height, 1, 32, nullptr), TSelectedObject::soOwned) {}
};

// The last few values made for their keys. A value is found or made, and used, under one lock:
// drawing may go on in more than one thread, and a kept device context draws one thing at a time.
template <class Key, class Value, size_t Kept>
class TKeptFew {
public:
  // Use(value) with the value kept for key, made by Make() first when none is.
  template <class Make, class Use>
  void With(const Key& key, Make&& make, Use&& use) {
    std::lock_guard<std::mutex> held(lock_);
    use(Find(key, make));
  }

private:
  template <class Make>
  Value& Find(const Key& key, Make& make) {
    for (auto& [k, v] : entries_)
      if (k == key) return *v;
    if (entries_.size() >= Kept) entries_.pop_front();
    entries_.emplace_back(key, make());
    return *entries_.back().second;
  }
  std::mutex lock_;
  std::deque<std::pair<Key, std::unique_ptr<Value>>> entries_;
};

}  // namespace wm
