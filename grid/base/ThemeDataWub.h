#pragma once
// The platform's theme data for one class while a face or glyph is painted: opened only when
// visual styles are on (empty otherwise), closed when it goes.

#include "grid/base/ToolCtrlsWub.h"
#include "platform/windows/UxTheme.h"

class TThemeDataWub {
public:
  explicit TThemeDataWub(LPCWSTR ClassList)
      : theme_(AreThemesEnabled() ? OpenThemeData(nullptr, ClassList) : nullptr) {}
  ~TThemeDataWub() {
    if (theme_) CloseThemeData(theme_);
  }
  TThemeDataWub(const TThemeDataWub&) = delete;
  TThemeDataWub& operator=(const TThemeDataWub&) = delete;
  bool IsOpen() const { return theme_ != nullptr; }
  void Draw(HDC DC, int Part, int State, const TRect& Rect) const {
    if (theme_) DrawThemeBackground(theme_, DC, Part, State, &Rect, nullptr);
  }

private:
  HTHEME theme_;
};
