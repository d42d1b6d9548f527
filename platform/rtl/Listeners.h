#pragma once
// A list of listeners told while listeners come and go. Telling walks the list as it was when the
// walk began and skips each listener removed meanwhile. A listener is known by the registration
// it got when it was added, never by its address alone: one added during the walk at the address
// of one removed during it (the allocator hands freed memory out again) is a new listener and
// hears the next walk, not this one.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace velmora::detail {
// Registrations are numbered across the process, so none of one list matches one of another.
uint64_t NextListenerRegistration();
}  // namespace velmora::detail

template <class T>
class TListenerList {
public:
  struct TEntry {
    T* Listener;
    uint64_t Registration;
    friend bool operator==(const TEntry&, const TEntry&) = default;
  };

  // Adds the listener at the end, unless it is listed.
  void Add(T* Listener) {
    if (!Contains(Listener)) entries_.push_back({Listener, velmora::detail::NextListenerRegistration()});
  }
  void Remove(T* Listener) {
    std::erase_if(entries_, [&](const TEntry& e) { return e.Listener == Listener; });
  }
  bool Contains(const T* Listener) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const TEntry& e) { return e.Listener == Listener; });
  }
  bool IsEmpty() const { return entries_.empty(); }
  size_t GetCount() const { return entries_.size(); }
  void Clear() { entries_.clear(); }

  // The list as it is now, to walk while it changes; IsListed tells whether an entry still is.
  std::vector<TEntry> Snapshot() const { return entries_; }
  bool IsListed(const TEntry& Entry) const {
    return std::find(entries_.begin(), entries_.end(), Entry) != entries_.end();
  }

  // Calls Tell for each listener listed now that is still listed when its turn comes, first to last
  // (or last to first). The list must outlive the walk.
  template <class F>
  void ForEach(F&& Tell) const {
    WalkCopy(Tell, false);
  }
  template <class F>
  void ForEachReversed(F&& Tell) const {
    WalkCopy(Tell, true);
  }

private:
  // Most lists hold a listener or two and are told on every record a dataset moves to: their copy
  // for the walk stays on the stack.
  static constexpr size_t kCopiedInPlace = 4;

  template <class F>
  void WalkCopy(F& Tell, bool Reversed) const {
    if (entries_.size() <= kCopiedInPlace) {
      std::array<TEntry, kCopiedInPlace> copy{};
      const auto end = std::copy(entries_.begin(), entries_.end(), copy.begin());
      Walk(std::span<TEntry>(copy.begin(), end), Tell, Reversed);
    } else {
      std::vector<TEntry> copy = entries_;
      Walk(std::span<TEntry>(copy), Tell, Reversed);
    }
  }
  template <class F>
  void Walk(std::span<TEntry> Copy, F& Tell, bool Reversed) const {
    if (Reversed) std::reverse(Copy.begin(), Copy.end());
    for (const TEntry& entry : Copy)
      if (IsListed(entry)) Tell(entry.Listener);
  }

  std::vector<TEntry> entries_;
};
