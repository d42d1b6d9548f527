#pragma once
// A list of listeners told while listeners come and go. Telling walks the list as it was when the
// walk began and skips each listener removed meanwhile. A listener is known by the registration
// it got when it was added, never by its address alone: one added during the walk at the address
// of one removed during it (the allocator hands freed memory out again) is a new listener and
// hears the next walk, not this one.
// A listener told may free the list's owner and so the list: the walk then ends there, and
// ForEach answers false so that the owner's code that started it does not go on either.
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

  TListenerList() = default;
  // A list belongs to its owner, and so do the walks under way.
  TListenerList(const TListenerList&) = delete;
  TListenerList& operator=(const TListenerList&) = delete;
  ~TListenerList() {
    for (TWalk* walk = walk_; walk; walk = walk->Outer) walk->ListAlive = false;
  }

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
  // (or last to first). Answers whether the list outlived the walk.
  template <class F>
  bool ForEach(F&& Tell) const {
    return WalkCopy(Tell, false);
  }
  template <class F>
  bool ForEachReversed(F&& Tell) const {
    return WalkCopy(Tell, true);
  }

private:
  // Most lists hold a listener or two and are told on every record a dataset moves to: their copy
  // for the walk stays on the stack.
  static constexpr size_t kCopiedInPlace = 4;

  // A walk under way; walks started by listeners told nest. The list's destructor marks them all.
  struct TWalk {
    explicit TWalk(const TListenerList* AList) : List(AList), Outer(AList->walk_) { AList->walk_ = this; }
    ~TWalk() {
      if (ListAlive) List->walk_ = Outer;
    }
    TWalk(const TWalk&) = delete;
    TWalk& operator=(const TWalk&) = delete;
    const TListenerList* List;
    TWalk* Outer;
    bool ListAlive = true;
  };

  template <class F>
  bool WalkCopy(F& Tell, bool Reversed) const {
    if (entries_.size() <= kCopiedInPlace) {
      std::array<TEntry, kCopiedInPlace> copy{};
      const auto end = std::copy(entries_.begin(), entries_.end(), copy.begin());
      return Walk(std::span<TEntry>(copy.begin(), end), Tell, Reversed);
    }
    std::vector<TEntry> copy = entries_;
    return Walk(std::span<TEntry>(copy), Tell, Reversed);
  }
  // Once the list is gone nothing of it is read: only the copy and the walk's own mark.
  template <class F>
  bool Walk(std::span<TEntry> Copy, F& Tell, bool Reversed) const {
    if (Reversed) std::reverse(Copy.begin(), Copy.end());
    TWalk walk(this);
    for (const TEntry& entry : Copy) {
      if (!walk.ListAlive) return false;
      if (IsListed(entry)) Tell(entry.Listener);
    }
    return walk.ListAlive;
  }

  std::vector<TEntry> entries_;
  mutable TWalk* walk_ = nullptr;
};
