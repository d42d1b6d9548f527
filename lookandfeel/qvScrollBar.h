#pragma once
// A windowed scroll bar that draws its arrows, thumb and page areas through the painter of its own
// look-and-feel, so it matches the controls around it, and does all scrolling itself: auto-repeat
// on arrows and page areas, thumb dragging with snap-back, hot tracking and the scroll events.

#include <memory>

#include "lookandfeel/qvControls.h"
#include "lookandfeel/qvGraphics.h"
#include "lookandfeel/qvLookAndFeelPainters.h"
#include "lookandfeel/qvLookAndFeels.h"
#include "lookandfeel/zqThemeManager.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/StdCtrls.h"

// The system scroll-bar thickness: width of a vertical bar, height of a horizontal one.
TSize GetScrollBarMetrics();

class TqvScrollBar : public TCustomControl {
  VCL_DECLARE_CLASS(TqvScrollBar, TCustomControl)
public:
  explicit TqvScrollBar(TComponent* AOwner);
  ~TqvScrollBar() override;
  static void DescribePublished(TPublishedInfo& P);

  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;

  // The one routine that changes the range; Max below Min or below APageSize raises
  // EInvalidOperation and changes nothing. The position is clamped to [AMin, AMax].
  void SetParams(Integer AMin, Integer AMax, Integer APosition, Integer APageSize, bool ARedraw = true);
  void PerformScroll(TScrollCode ScrollCode);

  TScrollBarKind GetKind() const { return kind_; }
  void SetKind(TScrollBarKind Value);
  Integer GetMin() const { return min_; }
  void SetMin(Integer Value) { SetParams(Value, max_, position_, pageSize_); }
  Integer GetMax() const { return max_; }
  void SetMax(Integer Value) { SetParams(min_, Value, position_, pageSize_); }
  Integer GetPosition() const { return position_; }
  void SetPosition(Integer Value) { SetParams(min_, max_, Value, pageSize_); }
  Integer GetPageSize() const { return pageSize_; }
  void SetPageSize(Integer Value) { SetParams(min_, max_, position_, Value); }
  TScrollBarInc GetSmallChange() const { return smallChange_; }
  void SetSmallChange(TScrollBarInc Value) { smallChange_ = Value; }
  TScrollBarInc GetLargeChange() const { return largeChange_; }
  void SetLargeChange(TScrollBarInc Value) { largeChange_ = Value; }
  bool GetUnlimitedTracking() const { return unlimitedTracking_; }
  void SetUnlimitedTracking(bool Value) { unlimitedTracking_ = Value; }
  TqvLookAndFeel* GetLookAndFeel() const { return lookAndFeel_.get(); }
  void SetLookAndFeel(TqvLookAndFeel* Value) { lookAndFeel_->Assign(Value); }
  TqvCustomLookAndFeelPainterClass GetPainter() const;

  // The elements in client coordinates; an empty thumb means there is none.
  const TRect& GetFirstArrow() const { return rects_[0]; }
  const TRect& GetSecondArrow() const { return rects_[1]; }
  const TRect& GetThumb() const { return rects_[2]; }
  const TRect& GetFirstPageArea() const { return rects_[3]; }
  const TRect& GetSecondPageArea() const { return rects_[4]; }
  Integer GetMinThumbSize() const { return minThumbSize_; }
  TqvScrollBarPart HitTest(const TPoint& P);
  TqvScrollBarPart GetPressedPart() const { return pressedPart_; }
  TqvScrollBarPart GetHotPart() const { return hotPart_; }
  TqvButtonState GetPartState(TqvScrollBarPart APart) const;

  TNotifyEvent GetOnChange() const { return onChange_; }
  void SetOnChange(const TNotifyEvent& Value) { onChange_ = Value; }
  TScrollEvent GetOnScroll() const { return onScroll_; }
  void SetOnScroll(const TScrollEvent& Value) { onScroll_ = Value; }

protected:
  void WndProc(TMessage& Message) override;
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  virtual void NotifyChange();
  virtual void NotifyScroll(TScrollCode ScrollCode, Integer& ScrollPos);
  virtual void MouseEnter(TControl* AControl);
  virtual void MouseLeave(TControl* AControl);

private:
  TNotifyEvent onChange_;
  TScrollEvent onScroll_;
  bool IsHorizontal() const { return kind_ == sbHorizontal; }
  // Coordinate along the bar: x for a horizontal bar, y for a vertical one.
  Integer Along(const TPoint& P) const { return IsHorizontal() ? P.X : P.Y; }
  Integer Start(const TRect& R) const { return IsHorizontal() ? R.Left : R.Top; }
  Integer End(const TRect& R) const { return IsHorizontal() ? R.Right : R.Bottom; }
  TRect Span(Integer AStart, Integer AEnd) const;
  void SetThumb(const TRect& Value) { rects_[2] = Value; }
  void CalculateMinThumbSize();
  void CalculateLayout();
  void CalculateThumb();
  void CalculatePageAreas();
  Integer GetPositionFromThumb() const;
  Integer GetDragPosition() const;
  void MoveThumb(Integer AOffset);
  void DragThumb(const TPoint& P);
  bool Scroll(TScrollCode ScrollCode);
  bool ScrollForPart(TqvScrollBarPart APart);
  bool StopScrolling();
  void ReleasePress();
  void TimerTick(TObject* Sender);
  void LookAndFeelChanged(TqvLookAndFeel* Sender, TqvLookAndFeelValues AChangedValues);
  void ThemeChanged(TObject* Sender);
  bool RepeatsPart(TqvScrollBarPart APart) const { return APart != sbpNone && APart != sbpThumbnail; }

  std::unique_ptr<TBitmap> bitmap_;
  TqvScrollBarPart pressedPart_ = sbpNone;
  TqvScrollBarPart hotPart_ = sbpNone;
  std::unique_ptr<TqvTimer> timer_;
  std::unique_ptr<TqvCanvas> canvas_;
  std::unique_ptr<TqvLookAndFeel> lookAndFeel_;
  std::unique_ptr<TzqThemeChangedNotificator> themeListener_;
  Integer minThumbSize_ = 8;
  TRect rects_[5];
  TScrollBarKind kind_ = sbHorizontal;
  Integer position_ = 0;
  Integer savedPosition_ = 0;
  TPoint savedThumbOrigin_;
  TPoint pressPoint_;
  Integer min_ = 0;
  Integer max_ = 100;
  Integer pageSize_ = 0;
  TScrollBarInc smallChange_ = 1;
  TScrollBarInc largeChange_ = 1;
  bool unlimitedTracking_ = false;
};

// One of the two bars a custom control keeps inside its client area, following the control's
// look-and-feel; it fills itself from the data record the control computes.
class TqvControlScrollBar : public TqvScrollBar {
  VCL_DECLARE_CLASS(TqvControlScrollBar, TqvScrollBar)
public:
  explicit TqvControlScrollBar(TqvControl* AControl);
  // What the control wants of the bar, filled field by field while its layout is worked out.
  TqvControlScrollBarData& GetData() { return data_; }
  const TqvControlScrollBarData& GetData() const { return data_; }
  // The range and the visibility of the data record.
  void ApplyData();
  // A click on the bar focuses its parent when the parent allows it.
  virtual void FocusParent();

protected:
  void WndProc(TMessage& Message) override;

private:
  TqvControlScrollBarData data_;
};

// Fills the corner between the two bars of a custom control.
class TqvSizeGrip : public TCustomControl {
  VCL_DECLARE_CLASS(TqvSizeGrip, TCustomControl)
public:
  explicit TqvSizeGrip(TComponent* AOwner);

protected:
  void Paint() override;
};
