#pragma once
// Where on a month calendar a person presses to hit one of its parts (a given day, a title
// button, the day names), found through the calendar's own hit test.

#include <gtest/gtest.h>

#include "grid/base/ToolCtrlsWubDropDowns.h"

// A client point of Calendar whose hit test gives Hit (and Day, when given).
inline TPoint CalendarPointOf(TPopupMonthCalendarWub* Calendar, UINT Hit, int Day = 0) {
  TRect client = Calendar->GetClientRect();
  for (int y = 0; y < client.Bottom; ++y)
    for (int x = 0; x < client.Right; ++x) {
      MCHITTESTINFO info;
      info.pt = POINT{x, y};
      SendMessage(Calendar->GetHandle(), MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
      if (info.uHit == Hit && (Day == 0 || info.st.wDay == Day)) return TPoint(x + 2, y + 2);
    }
  ADD_FAILURE() << "no point with hit code " << Hit;
  return {};
}
