#include "grid/base/EditButtonControlWub.h"

#include <optional>

#include "grid/base/ThemeDataWub.h"
#include "platform/classes/LifeWatch.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/ScopeGuard.h"

VCL_IMPLEMENT_CLASS(TEditButtonControlWub)
VCL_IMPLEMENT_CLASS(TSpeedButtonWub)

namespace {

inline constexpr Cardinal kFirstRepeatDelay = 400;
inline constexpr Cardinal kRepeatInterval = 100;

}  // namespace

TEditButtonControlWub::TEditButtonControlWub(TComponent* AOwner) : TSpeedButton(AOwner) {}

void TEditButtonControlWub::SetActive(bool Value) {
  if (Value == active_) return;
  active_ = Value;
  Invalidate();
}

void TEditButtonControlWub::SetStyle(TEditButtonStyleWub Value) {
  if (Value == style_) return;
  style_ = Value;
  Invalidate();
}

void TEditButtonControlWub::SetLatchedDown(bool Value) {
  if (Value == latchedDown_) return;
  latchedDown_ = Value;
  if (Value) {
    SetGroupIndex(1);
    SetDown(true);
    SetAllowAllUp(false);
    pressedPart_ = 1;
  } else {
    SetAllowAllUp(true);
    SetDown(false);
    SetGroupIndex(0);
    pressedPart_ = 0;
  }
  Invalidate();
}

bool TEditButtonControlWub::IsHot() const { return AreThemesEnabled() ? GetMouseInControl() : active_; }

void TEditButtonControlWub::Paint() {
  TWinControl* parent = GetParent();
  TColor parentColor = parent ? parent->GetColor() : clBtnFace;
  if (style_ != ebsGlyphWub) {
    PaintEditButtonFace(GetCanvas(), GetClientRect(), parentColor, EditButtonFaceKind(style_),
                        IsPressed() ? pressedPart_ : 0, GetFlat(), IsHot(), GetEnabled(), cbUnchecked);
    return;
  }
  bool themed = AreThemesEnabled(), flat = GetFlat();
  // A classic flat glyph button draws its face inside the frame it gets below.
  std::optional<TSavedClip> clip;
  TRect r = GetClientRect();
  if (!themed && flat) {
    HDC dc = GetCanvas()->GetHandle();
    clip.emplace(dc);
    IntersectClipRect(dc, r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
  }
  if (themed && flat && !IsHot() && GetEnabled() && !IsPressed() && GetGlyph()->GetEmpty()) {
    // At rest a themed flat button without a glyph is its caption in a group-box frame.
    GetCanvas()->GetBrush()->SetColor(parentColor);
    GetCanvas()->FillRect(r);
    TThemeDataWub(u"Button").Draw(GetCanvas()->GetHandle(), BP_GROUPBOX, GBS_NORMAL, r);
    DrawFlatCaption();
  } else {
    // Themed and flat, the speed button's face shows as hot.
    bool wasInControl = mouseInControl_;
    if (themed && flat) mouseInControl_ = true;
    TSpeedButton::Paint();
    mouseInControl_ = wasInControl;
  }
  if (themed || !flat) return;
  clip.reset();
  if (active_) {
    DrawEdge(GetCanvas()->GetHandle(), &r, IsPressed() ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
  } else {
    GetCanvas()->GetBrush()->SetColor(parentColor);
    GetCanvas()->FrameRect(r);
  }
}

// The caption centred; a disabled one engraved: in the highlight colour one pixel right and down,
// then in the shadow colour.
void TEditButtonControlWub::DrawFlatCaption() {
  TCanvas* canvas = GetCanvas();
  canvas->SetFont(GetFont());
  canvas->GetBrush()->SetStyle(bsClear);
  TRect r = GetClientRect();
  auto draw = [&](TRect at, TColor color) {
    canvas->GetFont()->SetColor(color);
    RECT rect = at;
    DrawText(canvas->GetHandle(), GetCaption().c_str(), -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  };
  if (GetEnabled()) {
    draw(r, GetFont()->GetColor());
  } else {
    TRect shifted = r;
    OffsetRect(shifted, 1, 1);
    draw(shifted, clBtnHighlight);
    draw(r, clBtnShadow);
  }
  canvas->GetBrush()->SetStyle(bsSolid);
}

void TEditButtonControlWub::UpdatePressedPart(Integer Y) {
  Integer part = 0;
  if (IsPressed()) {
    Integer half = GetHeight() / 2;
    // Between the halves lie one row (even height) or two (odd height) that press neither.
    part = !IsTwoPart() ? 1 : Y < half ? 1 : Y > GetHeight() - half ? 2 : 0;
  }
  if (part == pressedPart_) return;
  pressedPart_ = part;
  Invalidate();
}

void TEditButtonControlWub::DoDown(bool TopButton, bool& AutoRepeat) {
  bool handled = false;
  if (onDown_) onDown_(this, TopButton, AutoRepeat, handled);
}

void TEditButtonControlWub::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  bool autoRepeat = IsTwoPart();
  TSpeedButton::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  UpdatePressedPart(Y);
  if (pressedPart_ == 0) return;
  // The handler may free the button (its column button or column removed).
  TComponentLife life(this);
  DoDown(pressedPart_ == 1, autoRepeat);
  if (!life.IsAlive() || !autoRepeat) return;
  if (!repeatTimer_) {
    repeatTimer_ = new TTimer(this);
    repeatTimer_->SetEnabled(false);
    repeatTimer_->SetOnTimer(TNotifyEvent(this, &TEditButtonControlWub::RepeatTick));
  }
  repeatTimer_->SetInterval(kFirstRepeatDelay);
  repeatTimer_->SetEnabled(true);
}

void TEditButtonControlWub::RepeatTick(TObject*) {
  if (state_ == bsDown && !CanRepeat()) {
    LetGo();
    StopRepeat();
  }
  if (state_ != bsDown) return;
  if (repeatTimer_->GetInterval() == kFirstRepeatDelay) repeatTimer_->SetInterval(kRepeatInterval);
  bool autoRepeat = IsTwoPart();
  TComponentLife life(this);
  DoDown(pressedPart_ == 1, autoRepeat);
  if (life.IsAlive() && !autoRepeat) StopRepeat();
}

// A button disabled or taken off the screen while held (an up-down its editor disables at a limit)
// must not go on stepping what the user can no longer see or use.
bool TEditButtonControlWub::CanRepeat() const {
  // A hidden form leaves its children's showing as it was: only its window knows it is gone.
  TWinControl* parent = GetParent();
  if (!GetVisible() || !parent || !parent->HandleAllocated() || !IsWindowVisible(parent->GetHandle())) return false;
  for (const TControl* c = this; c; c = c->GetParent())
    if (!c->GetEnabled()) return false;
  return true;
}

// The press ends as when the mouse leaves for the other half: the release clicks nothing.
void TEditButtonControlWub::LetGo() {
  state_ = bsUp;
  Invalidate();
}

void TEditButtonControlWub::StopRepeat() {
  if (repeatTimer_) repeatTimer_->SetEnabled(false);
}

void TEditButtonControlWub::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TSpeedButton::MouseMove(Shift, X, Y);
  if (!GetMouseCapture() || !IsTwoPart() || state_ != bsDown) return;
  Integer half = GetHeight() / 2;
  bool left = (pressedPart_ == 2 && Y < half) || (pressedPart_ == 1 && Y > GetHeight() - half);
  if (left) LetGo();
}

void TEditButtonControlWub::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  // The press ends also when the click's handler raises: a repeat left running would go on
  // stepping at the next press, even one whose handler refuses repeating. A handler that freed
  // the button leaves nothing to end.
  TComponentLife life(this);
  const bool suppressed = suppressClick_;
  suppressClick_ = IsTwoPart() && state_ != bsDown;
  auto endPress = Finally([&] {
    if (!life.IsAlive()) return;
    suppressClick_ = suppressed;
    UpdatePressedPart(Y);
    StopRepeat();
  });
  TSpeedButton::MouseUp(Button, Shift, X, Y);
}

void TEditButtonControlWub::Click() {
  if (!suppressClick_) TSpeedButton::Click();
}

TEditButtonControlWub* TEditButtonWub::MakeButtonControl() {
  auto* control = new TEditButtonControlWub(GetEditControl());
  control->SetControlStyle(control->GetControlStyle() << csReplicatable);
  control->SetBounds(0, 0, 10, 17);
  control->SetVisible(true);
  control->SetTransparent(false);
  control->SetParent(GetEditControl());
  return control;
}

void TSpeedButtonWub::DescribePublished(TPublishedInfo& P) {
  P.Property("Active", &TSpeedButtonWub::GetActive, &TSpeedButtonWub::SetActive);
  P.Property("Style", &TSpeedButtonWub::GetStyle, &TSpeedButtonWub::SetStyle).Default(ebsDropDownWub);
}
