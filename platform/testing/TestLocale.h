#pragma once
// A test that needs the system locale to write right to left, or not, sets it for as long as a
// TSystemLocaleDirection lives; the locale's direction is put back as it was when it goes, also
// when the test fails midway.

#include "platform/rtl/FormatSettings.h"

class TSystemLocaleDirection {
public:
  explicit TSystemLocaleDirection(bool RightToLeft) { SysLocale.MiddleEast = RightToLeft; }
  ~TSystemLocaleDirection() { SysLocale.MiddleEast = saved_; }
  TSystemLocaleDirection(const TSystemLocaleDirection&) = delete;
  TSystemLocaleDirection& operator=(const TSystemLocaleDirection&) = delete;

private:
  bool saved_ = SysLocale.MiddleEast;
};
