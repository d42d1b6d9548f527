#pragma once
// A list of listeners told while listeners come and go. Telling walks the list as it was when the
// walk began and skips each listener removed meanwhile. A listener is known by the registration
// it got when it was added, never by its address alone: one added during the walk at the address
// of one removed during it (the allocator hands freed memory out again) is a new listener and
// hears the next walk, not this one.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace velmora::detail {
// Registrations are numbered across the process, so none of one list matches one of another.
uint64_t NextListenerRegistration();
}  // namespace velmora::detail

template <class T> class TListenerList {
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
  template <class F> void ForEach(F&& Tell) const { Walk(Snapshot(), Tell); }
  template <class F> void ForEachReversed(F&& Tell) const {
    std::vector<TEntry> snapshot = Snapshot();
    std::reverse(snapshot.begin(), snapshot.end());
    Walk(snapshot, Tell);
  }

private:
  template <class F> void Walk(const std::vector<TEntry>& Snapshot, F& Tell) const {
    for (const TEntry& entry : Snapshot)
      if (IsListed(entry)) Tell(entry.Listener);
  }

  std::vector<TEntry> entries_;
};
