#pragma once
// The clock Now, Date and Time read: the system's, unless a clock was set in its place (a test
// on a chosen day).

#include "platform/rtl/DateTime.h"

class TLocalClock {
public:
  virtual ~TLocalClock() = default;
  virtual TDateTime Now() = 0;
};

// nullptr gives the system's clock back. The clock set must outlive its use.
void SetLocalClock(TLocalClock* clock);
TLocalClock* GetLocalClock();
