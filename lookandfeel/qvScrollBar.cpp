// The painter-drawn scroll bar (qvScrollBar.h).

#include "lookandfeel/qvScrollBar.h"

#include <algorithm>

#include "platform/classes/LifeWatch.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/graphics/Gdi.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/windows/UxTheme.h"

namespace {

constexpr Cardinal kFirstRepeatDelay = 400;
constexpr Cardinal kRepeatInterval = 60;
constexpr Integer kMinThumbSize = 8;
// How far the cursor may stray from the bar while dragging the thumb before it snaps back.
constexpr Integer kTrackingSlackAlong = 34;
constexpr Integer kTrackingSlackAcross = 136;

// a * b / c rounded to the nearest, halves away from zero, in 64 bits: ranges span the whole
// 32-bit integer (Max - Min + 1 does not fit one), and pixel counts keep the product small.
Int64 MulDivRound(Int64 a, Int64 b, Int64 c) {
  const Int64 product = a * b;
  Int64 quotient = product / c;
  const Int64 remainder = product % c;
  if (2 * (remainder < 0 ? -remainder : remainder) >= (c < 0 ? -c : c)) quotient += ((product < 0) != (c < 0)) ? -1 : 1;
  return quotient;
}

Integer ClampTo(Int64 AValue, Integer AMin, Integer AMax) {
  return static_cast<Integer>(std::clamp<Int64>(AValue, AMin, AMax));
}

}  // namespace

TSize GetScrollBarMetrics() { return TSize{GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL)}; }

VCL_IMPLEMENT_CLASS(TqvScrollBar)

TqvScrollBar::TqvScrollBar(TComponent* AOwner)
    : TCustomControl(AOwner),
      bitmap_(std::make_unique<TBitmap>()),
      timer_(std::make_unique<TqvTimer>(nullptr)),
      canvas_(std::make_unique<TqvCanvas>(bitmap_->GetCanvas())),
      lookAndFeel_(std::make_unique<TqvLookAndFeel>(this)),
      themeListener_(std::make_unique<TzqThemeChangedNotificator>()) {
  bitmap_->SetPixelFormat(pfDevice);
  lookAndFeel_->SetOnChanged(TqvLookAndFeelChangedEvent(this, &TqvScrollBar::LookAndFeelChanged));
  SetControlStyle(TControlStyle{csCaptureMouse, csFramed, csOpaque});
  SetBounds(GetLeft(), GetTop(), 121, GetScrollBarMetrics().cy);
  themeListener_->SetOnThemeChanged(TNotifyEvent(this, &TqvScrollBar::ThemeChanged));
  timer_->SetEnabled(false);
  timer_->SetInterval(kFirstRepeatDelay);
  timer_->SetOnTimer(TNotifyEvent(this, &TqvScrollBar::TimerTick));
  CalculateMinThumbSize();
  CalculateLayout();
}

TqvScrollBar::~TqvScrollBar() {
  timer_.reset();
  themeListener_.reset();
  lookAndFeel_.reset();
  canvas_.reset();
  bitmap_.reset();
}

void TqvScrollBar::DescribePublished(TPublishedInfo& P) {
  P.Property("Kind", &TqvScrollBar::GetKind, &TqvScrollBar::SetKind).Default(sbHorizontal);
  P.Property("LargeChange", &TqvScrollBar::GetLargeChange, &TqvScrollBar::SetLargeChange).Default(TScrollBarInc(1));
  P.Property("LookAndFeel", &TqvScrollBar::GetLookAndFeel, &TqvScrollBar::SetLookAndFeel);
  P.Property("Max", &TqvScrollBar::GetMax, &TqvScrollBar::SetMax).Default(100);
  P.Property("Min", &TqvScrollBar::GetMin, &TqvScrollBar::SetMin).Default(0);
  P.Property("PageSize", &TqvScrollBar::GetPageSize, &TqvScrollBar::SetPageSize);
  P.Property("Position", &TqvScrollBar::GetPosition, &TqvScrollBar::SetPosition).Default(0);
  P.Property("SmallChange", &TqvScrollBar::GetSmallChange, &TqvScrollBar::SetSmallChange).Default(TScrollBarInc(1));
  P.Property("UnlimitedTracking", &TqvScrollBar::GetUnlimitedTracking, &TqvScrollBar::SetUnlimitedTracking)
      .Default(false);
  P.Event("OnChange", &TqvScrollBar::GetOnChange, &TqvScrollBar::SetOnChange);
  P.Event("OnScroll", &TqvScrollBar::GetOnScroll, &TqvScrollBar::SetOnScroll);
}

TqvCustomLookAndFeelPainterClass TqvScrollBar::GetPainter() const {
  return lookAndFeel_->GetPainterForType(totScrollBar);
}

void TqvScrollBar::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  const bool changed = ALeft != GetLeft() || ATop != GetTop() || AWidth != GetWidth() || AHeight != GetHeight();
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (!changed || AWidth <= 0 || AHeight <= 0 || !bitmap_) return;
  bitmap_->SetWidth(AWidth);
  bitmap_->SetHeight(AHeight);
  CalculateLayout();
}

void TqvScrollBar::SetKind(TScrollBarKind Value) {
  if (Value == kind_) return;
  kind_ = Value;
  if (GetComponentState().Contains(csLoading))
    CalculateLayout();
  else
    SetBounds(GetLeft(), GetTop(), GetHeight(), GetWidth());
  Invalidate();
}

// ---- Geometry --------------------------------------------------------------------------------------

TRect TqvScrollBar::Span(Integer AStart, Integer AEnd) const {
  return IsHorizontal() ? TRect(AStart, 0, AEnd, GetHeight()) : TRect(0, AStart, GetWidth(), AEnd);
}

void TqvScrollBar::CalculateMinThumbSize() {
  Integer size = kMinThumbSize;
  if (GetPainter() == PainterClass<TqvWinXPLookAndFeelPainter>()) {
    if (HTHEME theme = OpenThemeByType(totScrollBar)) {
      // The gripper the native painter draws on the thumb sets how short the thumb may get.
      const int gripper = IsHorizontal() ? SBP_GRIPPERHORZ : SBP_GRIPPERVERT;
      SIZE least{}, natural{};
      if (GetThemePartSize(theme, nullptr, gripper, 1, nullptr, TS_MIN, &least) == S_OK) {
        const Integer leastAlong = IsHorizontal() ? least.cx : least.cy;
        if (GetThemePartSize(theme, nullptr, gripper, 1, nullptr, TS_TRUE, &natural) == S_OK)
          size = std::max(leastAlong, (IsHorizontal() ? natural.cx : natural.cy) + 4);
        else
          size = leastAlong;
      }
    }
  }
  minThumbSize_ = std::max(size, kMinThumbSize);
}

void TqvScrollBar::CalculateLayout() {
  const TSize metrics = GetScrollBarMetrics();
  const Integer length = IsHorizontal() ? GetWidth() : GetHeight();
  const Integer arrow = std::min(IsHorizontal() ? metrics.cy : metrics.cx, length / 2);
  rects_[0] = Span(0, arrow);
  rects_[1] = Span(length - arrow, length);
  CalculateThumb();
}

void TqvScrollBar::CalculateThumb() {
  SetThumb(TRect());
  CalculatePageAreas();
  if (!GetEnabled()) return;
  const Integer trackStart = End(rects_[0]);
  const Int64 track = Start(rects_[1]) - trackStart;
  const Int64 range = Int64(max_) - min_;
  Int64 length = 0, start = trackStart;
  if (pageSize_ != 0) {
    length = std::min(track, MulDivRound(pageSize_, track, range + 1));
    if (track < minThumbSize_ || range == 0) return;
    length = std::max<Int64>(length, minThumbSize_);
    // A page as large as the range or larger leaves the thumb nowhere to go but the start.
    const Int64 room = range - (pageSize_ - 1);
    if (room > 0) start += MulDivRound(track - length, std::min<Int64>(Int64(position_) - min_, room), room);
  } else {
    length = IsHorizontal() ? GetSystemMetrics(SM_CXHTHUMB) : GetSystemMetrics(SM_CYVTHUMB);
    if (track < length) return;
    if (track != length && range != 0) start += MulDivRound(track - length, Int64(position_) - min_, range);
  }
  SetThumb(Span(static_cast<Integer>(start), static_cast<Integer>(start + length)));
  CalculatePageAreas();
}

void TqvScrollBar::CalculatePageAreas() {
  if (IsRectEmpty(GetThumb())) {
    rects_[3] = rects_[4] = TRect();
    return;
  }
  rects_[3] = Span(End(rects_[0]), Start(GetThumb()));
  rects_[4] = Span(End(GetThumb()), Start(rects_[1]));
}

Integer TqvScrollBar::GetPositionFromThumb() const {
  Int64 range = Int64(max_) - min_;
  if (pageSize_ > 0) range += 1 - pageSize_;
  const Int64 room = Int64(Start(rects_[1])) - End(rects_[0]) - (End(GetThumb()) - Start(GetThumb()));
  // A thumb that cannot move, or a page that covers the range, can only mean the start.
  if (room <= 0 || range <= 0) return min_;
  return ClampTo(min_ + MulDivRound(range, Start(GetThumb()) - End(rects_[0]), room), min_, max_);
}

// A thumb back at the place it was pressed stands for the position it had then, which rounding
// through pixels need not give back (a position past the last whole page, for one).
Integer TqvScrollBar::GetDragPosition() const {
  const TPoint origin = GetThumb().GetTopLeft();
  return origin.X == savedThumbOrigin_.X && origin.Y == savedThumbOrigin_.Y ? savedPosition_ : GetPositionFromThumb();
}

TqvScrollBarPart TqvScrollBar::HitTest(const TPoint& P) {
  if (!PtInRect(GetClientRect(), P)) return sbpNone;
  if (PtInRect(rects_[0], P)) return sbpLineUp;
  if (PtInRect(rects_[1], P)) return sbpLineDown;
  if (IsRectEmpty(GetThumb())) return sbpNone;
  if (PtInRect(GetThumb(), P)) return sbpThumbnail;
  if (PtInRect(rects_[3], P)) return sbpPageUp;
  if (PtInRect(rects_[4], P)) return sbpPageDown;
  return sbpNone;
}

// ---- Range and scrolling ---------------------------------------------------------------------------

void TqvScrollBar::SetParams(Integer AMin, Integer AMax, Integer APosition, Integer APageSize, bool ARedraw) {
  if (AMax < AMin || AMax < APageSize) throw EInvalidOperation("Scrollbar property out of range");
  bool redraw = ARedraw && HandleAllocated();
  const Integer position = std::clamp(APosition, AMin, AMax);
  if (min_ == AMin && max_ == AMax && pageSize_ == APageSize && position_ == position) redraw = false;
  min_ = AMin;
  max_ = AMax;
  pageSize_ = APageSize;
  if (position == position_) {
    CalculateThumb();
    if (redraw) Repaint();
    return;
  }
  SetEnabled(true);  // a position change enables the bar
  position_ = position;
  CalculateThumb();
  if (redraw) Repaint();
  NotifyChange();
}

void TqvScrollBar::PerformScroll(TScrollCode ScrollCode) { Scroll(ScrollCode); }

// OnScroll and OnChange may free the bar (a scroll that closes the screen it is on): the answer
// says whether it is still there, and nothing of it is touched once it is gone.
bool TqvScrollBar::Scroll(TScrollCode ScrollCode) {
  Int64 next = position_;
  switch (ScrollCode) {
    case scLineUp: next -= smallChange_; break;
    case scLineDown: next += smallChange_; break;
    case scPageUp: next -= largeChange_; break;
    case scPageDown: next += largeChange_; break;
    case scTop: next = min_; break;
    case scBottom: next = max_; break;
    default: break;
  }
  Integer scrollPos = ClampTo(next, min_, max_);
  TComponentLife life(this);
  NotifyScroll(ScrollCode, scrollPos);
  if (!life.IsAlive()) return false;
  scrollPos = std::clamp(scrollPos, min_, max_);
  if (scrollPos == position_) return true;
  if (ScrollCode == scTrack) {
    // The thumb stays where the user drags it.
    position_ = scrollPos;
    Repaint();
    return true;
  }
  SetParams(min_, max_, scrollPos, pageSize_);
  return life.IsAlive();
}

bool TqvScrollBar::ScrollForPart(TqvScrollBarPart APart) {
  static constexpr TScrollCode kCodes[] = {scEndScroll, scLineUp, scLineDown, scTrack, scPageUp, scPageDown};
  return APart == sbpNone || Scroll(kCodes[APart]);
}

void TqvScrollBar::NotifyChange() {
  Perform(CM_CHANGED, 0, reinterpret_cast<LPARAM>(this));
  if (onChange_) onChange_(this);
}

void TqvScrollBar::NotifyScroll(TScrollCode ScrollCode, Integer& ScrollPos) {
  if (onScroll_) onScroll_(this, ScrollCode, ScrollPos);
}

// ---- Mouse -----------------------------------------------------------------------------------------

void TqvScrollBar::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  const TqvScrollBarPart part = HitTest(TPoint(X, Y));
  if (part == sbpNone) return;
  if (part == sbpThumbnail) {
    pressPoint_ = TPoint(X, Y);
    savedPosition_ = position_;
    savedThumbOrigin_ = GetThumb().GetTopLeft();
    if (!Scroll(scTrack)) return;
  }
  pressedPart_ = hotPart_ = part;
  if (RepeatsPart(part)) {
    if (!ScrollForPart(part)) return;
    timer_->SetInterval(kFirstRepeatDelay);
    timer_->SetEnabled(true);
  }
  Repaint();
}

void TqvScrollBar::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  const TPoint point(X, Y);
  const TqvScrollBarPart part = HitTest(point);
  if (pressedPart_ == sbpThumbnail) {
    DragThumb(point);
    return;
  }
  // Auto-repeat pauses while the cursor is off the pressed part and resumes on its return.
  if (pressedPart_ != sbpNone) timer_->SetEnabled(part == pressedPart_);
  if (part == hotPart_) return;
  hotPart_ = part;
  if (GetPainter()->IsHotTrackingButtons()) Repaint();
}

void TqvScrollBar::DragThumb(const TPoint& P) {
  TRect area = GetClientRect();
  if (IsHorizontal())
    InflateRect(area, kTrackingSlackAlong, kTrackingSlackAcross);
  else
    InflateRect(area, kTrackingSlackAcross, kTrackingSlackAlong);
  if (!unlimitedTracking_ && !PtInRect(area, P)) {
    TComponentLife life(this);
    if (savedPosition_ != position_) SetParams(min_, max_, savedPosition_, pageSize_);
    if (life.IsAlive()) PerformScroll(scTrack);
    return;
  }
  const Integer savedStart = IsHorizontal() ? savedThumbOrigin_.X : savedThumbOrigin_.Y;
  const Integer length = End(GetThumb()) - Start(GetThumb());
  Integer offset = Along(P) - Along(pressPoint_);
  if (offset < 0 && savedStart + offset < End(rects_[0])) offset = End(rects_[0]) - savedStart;
  if (offset > 0 && savedStart + length + offset > Start(rects_[1])) offset = Start(rects_[1]) - (savedStart + length);
  MoveThumb(savedStart + offset);
  const Integer next = GetDragPosition();
  if (next != position_) {
    position_ = next;
    PerformScroll(scTrack);
  }
}

void TqvScrollBar::MoveThumb(Integer AStart) {
  SetThumb(Span(AStart, AStart + End(GetThumb()) - Start(GetThumb())));
  CalculatePageAreas();
  Repaint();
}

void TqvScrollBar::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (StopScrolling()) hotPart_ = HitTest(TPoint(X, Y));
}

// Tells whether the bar is still there once its handlers have heard of the end.
bool TqvScrollBar::StopScrolling() {
  if (pressedPart_ == sbpNone) return true;
  TComponentLife life(this);
  // A scroll handler that raises ends the press all the same: the bar must not go on dragging or
  // repeating for a button that is up.
  auto settle = Finally([this, &life] {
    if (!life.IsAlive()) return;
    CalculateThumb();
    Invalidate();
  });
  if (pressedPart_ == sbpThumbnail) {
    auto release = OnFailure([this, &life] {
      if (life.IsAlive()) ReleasePress();
    });
    // A bare click on the thumb moved nothing, so it must not move the position either.
    position_ = GetDragPosition();
    if (!Scroll(scPosition)) return false;
  }
  ReleasePress();
  return Scroll(scEndScroll);
}

void TqvScrollBar::ReleasePress() {
  timer_->SetEnabled(false);
  pressedPart_ = hotPart_ = sbpNone;
}

// A bar no longer on the screen (its form hidden under a held arrow) stops: it must not go on
// scrolling what nobody sees.
void TqvScrollBar::TimerTick(TObject*) {
  if (!GetMouseCapture() || !RepeatsPart(pressedPart_) || !IsWindowVisible(GetHandle())) {
    StopScrolling();
    return;
  }
  if (timer_->GetInterval() == kFirstRepeatDelay) timer_->SetInterval(kRepeatInterval);
  if (!ScrollForPart(pressedPart_)) return;
  timer_->SetEnabled(HitTest(ScreenToClient(Mouse->GetCursorPos())) == pressedPart_);
}

void TqvScrollBar::MouseEnter(TControl*) {
  if (GetPainter()->IsHotTrackingButtons() || RepeatsPart(pressedPart_)) Repaint();
}

void TqvScrollBar::MouseLeave(TControl*) {
  if (pressedPart_ != sbpThumbnail) hotPart_ = sbpNone;
  if (GetPainter()->IsHotTrackingButtons() || RepeatsPart(pressedPart_)) Invalidate();
}

// ---- Painting and notifications --------------------------------------------------------------------

TqvButtonState TqvScrollBar::GetPartState(TqvScrollBarPart APart) const {
  if (!GetEnabled()) return qbsDisabled;
  if (APart == sbpThumbnail && !GetPainter()->IsHotTrackingButtons()) return qbsNormal;
  if (pressedPart_ != sbpNone) return APart == pressedPart_ && APart == hotPart_ ? qbsPressed : qbsNormal;
  return APart == hotPart_ && !GetComponentState().Contains(csDesigning) ? qbsHot : qbsNormal;
}

void TqvScrollBar::Paint() {
  const TqvCustomLookAndFeelPainterClass painter = GetPainter();
  const bool horizontal = IsHorizontal();
  auto paint = [&](const TRect& R, TqvScrollBarPart APart, TqvButtonState AState) {
    painter->PaintScrollBarElement(canvas_.get(), horizontal, R, APart, AState);
  };
  if (IsRectEmpty(GetThumb()))
    paint(GetClientRect(), sbpPageUp, qbsNormal);
  else
    paint(GetThumb(), sbpThumbnail, GetPartState(sbpThumbnail));
  paint(rects_[0], sbpLineUp, GetPartState(sbpLineUp));
  paint(rects_[1], sbpLineDown, GetPartState(sbpLineDown));
  if (!IsRectEmpty(GetThumb())) {
    if (!IsRectEmpty(rects_[3])) paint(rects_[3], sbpPageUp, GetPartState(sbpPageUp));
    if (!IsRectEmpty(rects_[4])) paint(rects_[4], sbpPageDown, GetPartState(sbpPageDown));
  }
  BitBlt(GetCanvas()->GetHandle(), 0, 0, GetWidth(), GetHeight(), bitmap_->GetCanvas()->GetHandle(), 0, 0, SRCCOPY);
}

void TqvScrollBar::LookAndFeelChanged(TqvLookAndFeel*, TqvLookAndFeelValues) {
  CalculateMinThumbSize();
  CalculateLayout();
  Invalidate();
}

void TqvScrollBar::ThemeChanged(TObject*) {
  CalculateMinThumbSize();
  CalculateLayout();
  RepaintScrollBarPattern();
  Invalidate();
  if (GetParent()) GetParent()->Realign();
}

void TqvScrollBar::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_ERASEBKGND: Message.Result = 1; return;
    case WM_CANCELMODE:
    case CM_VISIBLECHANGED:
      if (!StopScrolling()) return;
      break;
    case CM_SYSCOLORCHANGE: RepaintScrollBarPattern(); break;
    case CN_CTLCOLORSCROLLBAR:
      RepaintScrollBarPattern();
      Message.Result = DefWindowProc(GetHandle(), Message.Msg, Message.WParam, Message.LParam);
      return;
    case CN_HSCROLL:
    case CN_VSCROLL: PerformScroll(static_cast<TScrollCode>(LOBYTE(LOWORD(Message.WParam)))); return;
    default: break;
  }
  TCustomControl::WndProc(Message);
  switch (Message.Msg) {
    case CM_ENABLEDCHANGED:
      CalculateLayout();
      if (!GetEnabled() && !StopScrolling()) return;
      Invalidate();
      break;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      DispatchMouseEnterLeave(this, Message,
                              [this](bool entered, TControl* c) { entered ? MouseEnter(c) : MouseLeave(c); });
      break;
    default: break;
  }
}

// ---- The bars of a custom control ------------------------------------------------------------------

VCL_IMPLEMENT_CLASS(TqvControlScrollBar)
VCL_IMPLEMENT_CLASS(TqvSizeGrip)

TqvControlScrollBar::TqvControlScrollBar(TqvControl* AControl) : TqvScrollBar(nullptr) {
  SetColor(clBtnFace);
  SetControlStyle(GetControlStyle() >> csFramed);
  SetControlStyle(GetControlStyle() << csNoDesignVisible);
  SetTabStop(false);
  SetVisible(false);
  GetLookAndFeel()->SetMaster(AControl->GetLookAndFeel());
}

void TqvControlScrollBar::ApplyData() {
  if (data_.Visible) {
    SetParams(data_.Min, data_.Max, data_.Position, data_.PageSize, true);
    SetSmallChange(data_.SmallChange);
    SetLargeChange(data_.LargeChange);
  }
  SetEnabled(data_.Enabled);
  SetVisible(data_.Visible);
}

void TqvControlScrollBar::FocusParent() {
  TWinControl* parent = GetParent();
  if (!parent) return;
  auto* control = dynamic_cast<TqvControl*>(parent);
  if (control ? control->CanFocusOnScrollBarClick(this) : parent->CanFocus()) parent->SetFocus();
}

void TqvControlScrollBar::WndProc(TMessage& Message) {
  if (Message.Msg == CM_DESIGNHITTEST) {
    Message.Result = 1;
    return;
  }
  if (Message.Msg == WM_LBUTTONDOWN) FocusParent();
  TqvScrollBar::WndProc(Message);
}

TqvSizeGrip::TqvSizeGrip(TComponent* AOwner) : TCustomControl(AOwner) {
  SetColor(clBtnFace);
  SetControlStyle(GetControlStyle() << csNoDesignVisible);
  SetVisible(false);
}

void TqvSizeGrip::Paint() {
  GetCanvas()->GetBrush()->SetColor(GetColor());
  GetCanvas()->FillRect(GetClientRect());
}
