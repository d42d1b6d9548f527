#pragma once
// Painting helpers of the toolkit: the platform's theme data for one class while a face or glyph
// is painted (opened only when visual styles are on, empty otherwise, closed when it goes), and a
// device context's clip region saved for the length of a drawing.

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

// Saves a DC's clip region and puts it back when it goes.
class TSavedClip {
public:
  explicit TSavedClip(HDC DC) : dc_(DC), saved_(CreateRectRgn(0, 0, 0, 0)) { had_ = GetClipRgn(dc_, saved_) == 1; }
  ~TSavedClip() {
    SelectClipRgn(dc_, had_ ? saved_ : nullptr);
    DeleteObject(saved_);
  }
  TSavedClip(const TSavedClip&) = delete;
  TSavedClip& operator=(const TSavedClip&) = delete;

private:
  HDC dc_;
  HRGN saved_;
  bool had_ = false;
};
