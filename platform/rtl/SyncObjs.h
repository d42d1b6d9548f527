#pragma once
// Thread synchronisation and the millisecond tick counter.

#include <mutex>

#include "platform/rtl/Object.h"

// A lock that the thread holding it may enter again (each Enter needs its Leave), as the
// platform's critical sections are.
class TCriticalSection : public TObject {
  VCL_DECLARE_CLASS(TCriticalSection, TObject)
public:
  void Enter() { mutex_.lock(); }
  void Leave() { mutex_.unlock(); }
  bool TryEnter() { return mutex_.try_lock(); }
  void Acquire() { Enter(); }
  void Release() { Leave(); }

private:
  std::recursive_mutex mutex_;
};

// Milliseconds since an arbitrary fixed point, from a clock that never goes back; 32 bits wide,
// so it wraps after about 49.7 days: compare two ticks by their unsigned difference.
Cardinal GetTickCount();
