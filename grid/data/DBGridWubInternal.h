#pragma once
// What the data grid's own files share.

#include "grid/data/DBGridWub.h"
#include "platform/classes/LifeWatch.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImgList.h"
#include "platform/windows/Windows.h"
#include "platform/rtl/ScopeGuard.h"

// Measure(dc) on a screen device context with Font selected: text is measured alike whether the
// grid has a window yet or not.
template <class F>
auto MeasureInFont(TFont* Font, F&& Measure) {
  TWindowDC screen(nullptr);
  TSelectedObject font(screen.GetDC(), Font->GetHandle());
  return Measure(screen.GetDC());
}

inline TEXTMETRIC FontMetrics(TFont* Font) {
  return MeasureInFont(Font, [](HDC dc) {
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    return metrics;
  });
}

inline SIZE TextExtentIn(TFont* Font, const String& Text) {
  return MeasureInFont(Font, [&](HDC dc) {
    SIZE size{};
    GetTextExtentPoint32(dc, Text, Integer(Text.size()), &size);
    return size;
  });
}

class TDBGridWubStyle;

// The room a sort marker takes at the right of a title's text.
constexpr Integer kSortMarkerRoom = 16;
// The side of the corner of a title beside its filter button that marks a filter in force.
constexpr Integer kFilterMarkSize = 6;

// The small font of the sort-index digits beside a sort marker.
TFont* SortIndexFont();
// The default style is being destroyed: the unit forgets it when it is Style.
void ForgetDefaultStyle(TDBGridWubStyle* Style);
class TDBGridWubCenter;
// The same for the unit's grid centre.
void ForgetCenter(TDBGridWubCenter* Center);
// Frees the indicator title's shared menu and its items, when they were made.
void FreeIndicatorTitleMenu();
// The work bitmap text on a dithered background is drawn in; it only grows.
TBitmap& SharedTextBitmap();
// The work bitmap a cell button is drawn in before it is blended into its cell; it only grows.
TBitmap& CellButtonBitmap();
// The indicator's glyphs (named apart from the look-and-feel painters' IndicatorImages, which a
// program may link beside them): 0 the current row, 1 editing, 2 inserting, 3 a selected row, 4
// the current row also selected, 5 that one outlined, 6 the current row during incremental search.
TCustomImageList* GridIndicatorImages();
// The sort markers: 0 down, 1 up, 2 the drop-down sign, 3 and 4 the markers on a dark title.
TCustomImageList* SortMarkerImages();
// The grid's own cursors: over a title's lower edge, and over the indicator (right to left: left).
enum TGridCursorWub { gcwDown, gcwRight, gcwLeft };
HCURSOR GridCursor(TGridCursorWub Cursor);
// The incremental search marks the text it found in this colour, in black.
constexpr TColor kIncSearchColor = clYellow;

// The grid's update lock over a scope whose handlers may free the grid (a column's handler
// closing the form as a cell is left): the lock is given back only while the grid lives.
class TGridUpdateLock {
public:
  explicit TGridUpdateLock(TCustomDBGridWub* Grid) : grid_(Grid), life_(Grid) { Grid->BeginUpdateLock(); }
  ~TGridUpdateLock() {
    if (life_.IsAlive()) grid_->EndUpdateLock();
  }
  TGridUpdateLock(const TGridUpdateLock&) = delete;
  TGridUpdateLock& operator=(const TGridUpdateLock&) = delete;
  bool IsGridAlive() const { return life_.IsAlive(); }

private:
  TCustomDBGridWub* grid_;
  TComponentLife life_;
};
