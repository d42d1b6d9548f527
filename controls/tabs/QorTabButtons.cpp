#include "controls/tabs/QorTabButtons.h"

#include <utility>

#include "controls/tabs/QorGrafx.h"
#include "controls/tabs/QorTabs.h"
#include "platform/classes/LifeWatch.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/MessageMap.h"
#include "platform/windows/UxTheme.h"

VCL_IMPLEMENT_CLASS(TQorTabChildButton)
VCL_IMPLEMENT_MESSAGES(TQorTabChildButton)
VCL_IMPLEMENT_CLASS(TQorTabScroller)
VCL_IMPLEMENT_MESSAGES(TQorTabScroller)
VCL_IMPLEMENT_CLASS(TQorTabPushChild)
VCL_IMPLEMENT_MESSAGES(TQorTabPushChild)
VCL_IMPLEMENT_CLASS(TQorTabCloseButton)
VCL_IMPLEMENT_CLASS(TQorTabMenuButton)

void DrawChildButtonFace(TCanvas* Canvas, const TRect& Rect, TQorCustomTabControl* Strip, TColor FrameColor,
                         bool Pressed) {
  TColor light = Strip->GetTabColors()->GetUnselected(), shade = Strip->GetTabColors()->GetShadow();
  if (!Strip->GetUseGradients()) {
    Canvas->GetPen()->SetColor(FrameColor);
    Canvas->GetBrush()->SetColor(light);
    Canvas->Rectangle(Rect);
    return;
  }
  TRect inner = Rect;
  InflateRect(inner, -1, -1);
  DrawGradientFill(Canvas, inner, gkVertical, Pressed ? shade : light, Pressed ? light : shade, 1);
  Canvas->GetPen()->SetColor(FrameColor);
  Canvas->GetBrush()->SetStyle(bsClear);
  Canvas->Rectangle(Rect);
  Canvas->GetBrush()->SetStyle(bsSolid);
}

// ==== TQorTabChildButton ==========================================================================

TQorTabChildButton::TQorTabChildButton(TComponent* AOwner, TQorCustomTabControl* Strip)
    : TCustomControl(AOwner), strip_(Strip) {
  SetControlStyle({csCaptureMouse, csOpaque, csNoDesignVisible});
}

void TQorTabChildButton::DescribeMessages(TMessageMapBuilder<TQorTabChildButton>& M) {
  M.On<&TQorTabChildButton::WMEraseBkgnd>(WM_ERASEBKGND).On<&TQorTabChildButton::CMDesignHitTest>(CM_DESIGNHITTEST);
}

void TQorTabChildButton::SetFrameColor(TColor Value) {
  if (Value == frameColor_) return;
  frameColor_ = Value;
  Invalidate();
}

bool TQorTabChildButton::IsUsingVisualStyle() { return IsThemeActive(); }

// ==== TQorTabScroller =============================================================================

void TQorTabScroller::DescribePublished(TPublishedInfo& P) {
  using S = TQorTabScroller;
  P.Property("FrameColor", &S::GetFrameColor, &S::SetFrameColor).Default(clBtnShadow);
  P.Property("Orientation", &S::GetOrientation, &S::SetOrientation).Stored(false);
  P.Event("OnUpRightClick", &S::GetOnUpRightClick, &S::SetOnUpRightClick);
  P.Event("OnDownLeftClick", &S::GetOnDownLeftClick, &S::SetOnDownLeftClick);
}

void TQorTabScroller::SetOrientation(TOrientation Value) {
  if (Value == orientation_) return;
  orientation_ = Value;
  Invalidate();
}

void TQorTabScroller::DescribeMessages(TMessageMapBuilder<TQorTabScroller>& M) {
  M.On<&TQorTabScroller::WMCancelMode>(WM_CANCELMODE);
}

bool TQorTabScroller::DownLeftMeansBack() const {
  TQorCustomTabControl* s = GetStrip();
  bool right = s->GetTabOrientation() == toRight;
  return s->GetTabSequence() == tsStandard ? !right : right;
}

bool TQorTabScroller::IsBackBlocked() const { return GetStrip()->GetFirstShownIndex() == 0; }

bool TQorTabScroller::IsForwardBlocked() const {
  Integer last = GetStrip()->GetLastVisibleTabIndex();
  return last < 0 || GetStrip()->IsTabFullyShown(last);
}

void TQorTabScroller::PaintHalf(TCanvas* Canvas, const TRect& Rect, Integer Half, TQorArrowDirection Direction) {
  bool back = (Half == 0) == DownLeftMeansBack();
  bool blocked = back ? IsBackBlocked() : IsForwardBlocked();
  bool pressed = inside_ && pressedHalf_ == Half;
  if (IsUsingVisualStyle()) {
    if (HTHEME theme = OpenThemeData(GetHandle(), u"SPIN")) {
      int part =
          orientation_ == orVertical ? (Half == 0 ? SPNP_DOWN : SPNP_UP) : (Half == 0 ? SPNP_DOWNHORZ : SPNP_UPHORZ);
      int state = blocked ? 4 : pressed ? 3 : 1;  // the four spin parts number their states alike
      DrawThemeBackground(theme, Canvas->GetHandle(), part, state, &Rect, nullptr);
      CloseThemeData(theme);
      return;
    }
  }
  DrawChildButtonFace(Canvas, Rect, GetStrip(), GetFrameColor(), pressed);
  DrawDirectionArrow(Canvas, Rect, !blocked, pressed, Direction);
}

void TQorTabScroller::Paint() {
  TCanvas* c = GetCanvas();
  Integer w = GetWidth(), h = GetHeight();
  bool themed = IsUsingVisualStyle();
  if (orientation_ == orVertical) {
    // The classic halves overlap by one pixel so that they share their frame line.
    Integer half = themed ? h / 2 : h / 2 + 1;
    PaintHalf(c, TRect(0, h - half, w, h), 0, TQorArrowDirection::adDown);
    PaintHalf(c, TRect(0, 0, w, themed ? h - half : half), 1, TQorArrowDirection::adUp);
  } else {
    Integer half = themed ? w / 2 : w / 2 + 1;
    PaintHalf(c, TRect(0, 0, half, h), 0, TQorArrowDirection::adLeft);
    PaintHalf(c, TRect(themed ? half : w - half, 0, w, h), 1, TQorArrowDirection::adRight);
  }
}

Integer TQorTabScroller::HalfAt(Integer X, Integer Y) {
  if (orientation_ == orVertical) return Y <= GetHeight() / 2 ? 1 : 0;
  return X >= GetWidth() / 2 ? 1 : 0;
}

void TQorTabScroller::RaisePressed() {
  if (pressedHalf_ == 1)
    onUpRightClick_(this);
  else
    onDownLeftClick_(this);
}

void TQorTabScroller::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TQorTabChildButton::MouseDown(Button, Shift, X, Y);
  pressedHalf_ = HalfAt(X, Y);
  tracking_ = inside_ = true;
  repeatFailed_ = false;
  Invalidate();
  SetMouseCapture(true);
  if (!timer_) {
    timer_ = std::make_unique<TTimer>(nullptr);
    timer_->SetEnabled(false);
    timer_->SetOnTimer(TNotifyEvent(this, &TQorTabScroller::RepeatStep));
  }
  timer_->SetInterval(InitialRepeatDelay);
  timer_->SetEnabled(true);
}

void TQorTabScroller::RepeatStep(TObject*) {
  timer_->SetInterval(RepeatInterval);
  if (!IsWindowVisible(GetHandle())) return LetGo();
  if (!inside_ || !GetMouseCapture()) return;
  // A failed scroll ends the repeating and is reported once; the press lasts until the release.
  auto stopTimer = OnFailure([&] {
    timer_->SetEnabled(false);
    repeatFailed_ = true;
  });
  RaisePressed();
}

// An arrow no longer on the screen (its strip or form hidden under the held arrow) lets go as when
// the mouse leaves its half, for good: it must not go on scrolling tabs nobody sees, and the
// release scrolls nothing.
void TQorTabScroller::LetGo() {
  timer_->SetEnabled(false);
  tracking_ = false;
  if (std::exchange(inside_, false)) Invalidate();
}

// Any other cancel ends the press with a release the person did not make: it scrolls nothing.
void TQorTabScroller::WMCancelMode(TMessage& Message) {
  if (std::exchange(repeatFailed_, false) && tracking_) return;
  if (std::exchange(inside_, false)) Invalidate();
  InheritedMessage<TQorTabScroller>(Message);
}

void TQorTabScroller::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TQorTabChildButton::MouseMove(Shift, X, Y);
  if (!tracking_) return;
  bool now = InsideClient(X, Y) && HalfAt(X, Y) == pressedHalf_;
  if (now == inside_) return;
  inside_ = now;
  Invalidate();
}

void TQorTabScroller::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TQorTabChildButton::MouseUp(Button, Shift, X, Y);
  if (timer_) timer_->SetEnabled(false);
  SetMouseCapture(false);
  tracking_ = repeatFailed_ = false;
  if (!inside_) return;
  inside_ = false;
  RaisePressed();
  Invalidate();
}

// ==== TQorTabPushChild ============================================================================

void TQorTabPushChild::DescribeMessages(TMessageMapBuilder<TQorTabPushChild>& M) {
  M.On<&TQorTabPushChild::WMCancelMode>(WM_CANCELMODE);
}

// A cancelled press (an error reported while it is held, the strip disabled) ends with a release
// the person did not make: it closes nothing and shows no menu.
void TQorTabPushChild::WMCancelMode(TMessage& Message) {
  if (std::exchange(pressed_, false)) Invalidate();
  InheritedMessage<TQorTabPushChild>(Message);
}

void TQorTabPushChild::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TQorTabChildButton::MouseDown(Button, Shift, X, Y);
  tracking_ = pressed_ = true;
  Invalidate();
  SetMouseCapture(true);
}

void TQorTabPushChild::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TQorTabChildButton::MouseMove(Shift, X, Y);
  if (!tracking_ || InsideClient(X, Y) == pressed_) return;
  pressed_ = !pressed_;
  Invalidate();
}

void TQorTabPushChild::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TQorTabChildButton::MouseUp(Button, Shift, X, Y);
  SetMouseCapture(false);
  tracking_ = false;
  if (!pressed_) return;
  pressed_ = false;
  // The click's handlers may free the strip, and the button with it.
  if (Survives(this, [this] { Clicked(); })) Invalidate();
}

// ==== TQorTabCloseButton ==========================================================================

void TQorTabCloseButton::Paint() {
  TCanvas* c = GetCanvas();
  TRect r = GetClientRect();
  if (IsUsingVisualStyle()) {
    if (HTHEME theme = OpenThemeData(GetHandle(), u"WINDOW")) {
      int state = GetStrip()->GetTabIndex() == -1 ? CBS_DISABLED : GetPressed() ? CBS_PUSHED : CBS_NORMAL;
      DrawThemeBackground(theme, c->GetHandle(), WP_SMALLCLOSEBUTTON, state, &r, nullptr);
      CloseThemeData(theme);
      return;
    }
  }
  DrawChildButtonFace(c, r, GetStrip(), GetFrameColor(), GetPressed());
  DrawCloseCross(c, r, true, GetPressed());
}

// ==== TQorTabMenuButton ===========================================================================

TQorTabMenuButton::TQorTabMenuButton(TComponent* AOwner, TQorCustomTabControl* Strip)
    : TQorTabPushChild(AOwner, Strip), menu_(std::make_unique<TPopupMenu>(nullptr)) {}

void TQorTabMenuButton::DescribePublished(TPublishedInfo& P) {
  P.Event("OnDisplayMenu", &TQorTabMenuButton::GetOnDisplayMenu, &TQorTabMenuButton::SetOnDisplayMenu);
}

void TQorTabMenuButton::Paint() {
  TCanvas* c = GetCanvas();
  TRect r = GetClientRect();
  TQorTabOrientation side = GetStrip()->GetTabOrientation();
  bool sideways = side == toLeft || side == toRight;
  if (IsUsingVisualStyle()) {
    if (HTHEME theme = OpenThemeData(GetHandle(), u"SPIN")) {
      // The spin part is drawn one pixel larger across and shifted so that its outer frame line
      // falls outside the button, which then lines up with the tabs.
      TBitmap work;
      work.SetSize(GetWidth() + (sideways ? 1 : 2), GetHeight() + (sideways ? 2 : 1));
      int part = side == toLeft     ? SPNP_DOWNHORZ
                 : side == toRight  ? SPNP_UPHORZ
                 : side == toBottom ? SPNP_UP
                                    : SPNP_DOWN;
      TRect all(0, 0, work.GetWidth(), work.GetHeight());
      DrawThemeBackground(theme, work.GetCanvas()->GetHandle(), part, GetPressed() ? 3 : 1, &all, nullptr);
      CloseThemeData(theme);
      Integer dx = sideways ? 0 : 1, dy = sideways ? 1 : 0;
      c->CopyRect(r, work.GetCanvas(), TRect(dx, dy, dx + r.Right, dy + r.Bottom));
      TColor corner = c->GetPixels(0, 0);
      c->SetPixels(0, r.Bottom - 1, corner);
      c->SetPixels(r.Right - 1, r.Bottom - 1, corner);
      return;
    }
  }
  DrawChildButtonFace(c, r, GetStrip(), GetFrameColor(), GetPressed());
  TQorArrowDirection d = side == toLeft     ? TQorArrowDirection::adRight
                         : side == toBottom ? TQorArrowDirection::adUp
                         : side == toRight  ? TQorArrowDirection::adLeft
                                            : TQorArrowDirection::adDown;
  DrawDirectionArrow(c, r, true, GetPressed(), d);
}

void TQorTabMenuButton::BuildMenu() {
  TQorCustomTabControl* s = GetStrip();
  menu_->GetItems()->Clear();
  menu_->SetImages(s->GetImages());
  TQorTabDataList* tabs = s->GetTabs();
  for (Integer i = 0; i < tabs->GetCount(); ++i) {
    TQorTabData* t = tabs->GetItem(i);
    if (!t->GetVisible()) continue;
    auto* item = new TMenuItem(s->GetOwner());
    item->SetCaption(t->GetCaption());
    item->SetEnabled(t->GetEnabled());
    item->SetChecked(i == s->GetTabIndex());
    item->SetImageIndex(!t->GetEnabled() && t->GetDisabledIndex() != -1 ? t->GetDisabledIndex() : t->GetImageIndex());
    item->SetTag(i);
    item->SetOnClick(TNotifyEvent(this, &TQorTabMenuButton::ItemClick));
    menu_->GetItems()->Add(item);
  }
}

void TQorTabMenuButton::ItemClick(TObject* Sender) {
  GetStrip()->SetTabIndex(static_cast<TMenuItem*>(Sender)->GetTag());
}

void TQorTabMenuButton::Clicked() {
  BuildMenu();
  TQorCustomTabControl* s = GetStrip();
  bool reverse = s->GetTabSequence() == tsReverse;
  Integer w = GetWidth(), h = GetHeight();
  TPoint at{0, 0};
  TPopupAlignment align = paLeft;
  switch (s->GetTabOrientation()) {
    case toTop:
      at = reverse ? TPoint{0, h} : TPoint{w, h};
      align = reverse ? paLeft : paRight;
      break;
    case toLeft: at = {w, 0}; break;
    case toBottom:
      at = reverse ? TPoint{0, 0} : TPoint{w, 0};
      align = reverse ? paLeft : paRight;
      break;
    case toRight: align = paRight; break;
  }
  menu_->SetAlignment(align);
  at = ClientToScreen(at);
  menu_->Popup(at.X, at.Y);
}
