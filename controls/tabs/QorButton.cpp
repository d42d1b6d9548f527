#include "controls/tabs/QorButton.h"

#include "controls/tabs/QorGrafx.h"
#include "platform/classes/LifeWatch.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/classes/Filer.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/MessageMap.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/windows/UxTheme.h"

VCL_IMPLEMENT_CLASS(TQorCustomButton)
VCL_IMPLEMENT_MESSAGES(TQorCustomButton)
VCL_IMPLEMENT_CLASS(TQorButton)
VCL_IMPLEMENT_MESSAGES(TQorButton)

// ==== TQorCustomButton ============================================================================

TQorCustomButton::TQorCustomButton(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle({csCaptureMouse, csSetCaption, csDoubleClicks, csReplicatable});
  SetBounds(0, 0, 115, 17);
  SetTabStop(true);
}

void TQorCustomButton::DescribePublished(TPublishedInfo& P) {
  using B = TQorCustomButton;
  P.Property("AlignmentVertical", &B::GetAlignmentVertical, &B::SetAlignmentVertical).Default(avCenter);
  P.Property("HighlightColor", &B::GetHighlightColor, &B::SetHighlightColor).Default(clHighlight);
  P.Property("HotTrack", &B::GetHotTrack, &B::SetHotTrack).Default(false);
  P.Property("HotTrackColor", &B::GetHotTrackColor, &B::SetHotTrackColor).Default(TColor(1350640));
  P.Property("HotTrackColorType", &B::GetHotTrackColorType, &B::SetHotTrackColorType).Default(htctActual);
  P.Property("LightTextStyle", &B::GetLightTextStyle, &B::SetLightTextStyle).Default(false);
  P.Property("TextHighlightColor", &B::GetTextHighlightColor, &B::SetTextHighlightColor).Default(clBtnHighlight);
  P.Property("TextShadowColor", &B::GetTextShadowColor, &B::SetTextShadowColor).Default(clBtnShadow);
  P.Property("TextShadowDepth", &B::GetTextShadowDepth, &B::SetTextShadowDepth).Default(2);
  P.Property("TextStyle", &B::GetTextStyle, &B::SetTextStyle).Default(tsNormal);
  P.Property("ThemeAware", &B::GetThemeAware, &B::SetThemeAware).Default(true);
  P.Event("OnMouseEnter", &B::GetOnMouseEnter, &B::SetOnMouseEnter);
  P.Event("OnMouseLeave", &B::GetOnMouseLeave, &B::SetOnMouseLeave);
}

void TQorCustomButton::DescribeMessages(TMessageMapBuilder<TQorCustomButton>& M) {
  M.On<&TQorCustomButton::CMMouseEnter>(CM_MOUSEENTER)
      .On<&TQorCustomButton::CMMouseLeave>(CM_MOUSELEAVE)
      .On<&TQorCustomButton::CMEnabledChanged>(CM_ENABLEDCHANGED)
      .On<&TQorCustomButton::CMTextChanged>(CM_TEXTCHANGED)
      .On<&TQorCustomButton::WMSetFocus>(WM_SETFOCUS)
      .On<&TQorCustomButton::WMKillFocus>(WM_KILLFOCUS)
      .On<&TQorCustomButton::WMEraseBkgnd>(WM_ERASEBKGND);
}

bool TQorCustomButton::IsUsingVisualStyle() {
  if (!themeAware_ || !IsThemeActive()) return false;
  HTHEME theme = OpenThemeData(GetHandle(), u"BUTTON");
  if (!theme) return false;
  CloseThemeData(theme);
  return true;
}

void TQorCustomButton::SetShowDownVersion(bool Value) {
  if (Value == showDownVersion_) return;
  showDownVersion_ = Value;
  UpdateDisplay();
  Invalidate();
}

void TQorCustomButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !GetEnabled()) return;
  SetFocus();
  if (!Focused()) return;
  SetShowDownVersion(true);
  tracking_ = true;
}

void TQorCustomButton::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (!tracking_) return;
  SetShowDownVersion(X >= 0 && X < GetClientWidth() && Y >= 0 && Y < GetClientHeight());
}

void TQorCustomButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (!tracking_) return;
  tracking_ = false;
  bool inside = X >= 0 && X < GetClientWidth() && Y >= 0 && Y < GetClientHeight();
  SetShowDownVersion(false);
  if (inside && !Survives(this, [this] { ButtonClicked(); })) return;
  UpdateDisplay();
}

void TQorCustomButton::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  if (Key != VK_SPACE || Shift.Contains(ssAlt)) return;
  keyToggle_ = true;
  SetShowDownVersion(true);
}

void TQorCustomButton::KeyUp(Word& Key, TShiftState Shift) {
  TCustomControl::KeyUp(Key, Shift);
  if (Key != VK_SPACE) return;
  SetShowDownVersion(false);
  if (keyToggle_) {
    keyToggle_ = false;
    // A button its click freed leaves the key to no one.
    if (!Survives(this, [this] { ButtonClicked(); })) {
      Key = 0;
      return;
    }
  }
  UpdateDisplay();
}

void TQorCustomButton::CMMouseEnter(TMessage& Message) {
  InheritedMessage<TQorCustomButton>(Message);
  if (GetComponentState().Contains(csDesigning)) return;
  mouseOver_ = true;
  onMouseEnter_(this);
  if (hotTrack_ || IsUsingVisualStyle()) {
    TRect r = GetHotTrackRect();
    InvalidateRect(GetHandle(), &r, FALSE);
  }
}

void TQorCustomButton::CMMouseLeave(TMessage& Message) {
  InheritedMessage<TQorCustomButton>(Message);
  mouseOver_ = false;
  onMouseLeave_(this);
  if (hotTrack_ || IsUsingVisualStyle()) {
    TRect r = GetHotTrackRect();
    InvalidateRect(GetHandle(), &r, FALSE);
  }
}

// The inherited handling moves the form's focus off a disabled button and disables its window.
void TQorCustomButton::CMEnabledChanged(TMessage& Message) {
  InheritedMessage<TQorCustomButton>(Message);
  Invalidate();
}

void TQorCustomButton::CMTextChanged(TMessage& Message) {
  InheritedMessage<TQorCustomButton>(Message);
  RepaintDisplay();
}

void TQorCustomButton::WMSetFocus(TMessage& Message) {
  InheritedMessage<TQorCustomButton>(Message);
  Invalidate();
}

void TQorCustomButton::WMKillFocus(TMessage& Message) {
  InheritedMessage<TQorCustomButton>(Message);
  keyToggle_ = false;
  showDownVersion_ = false;
  tracking_ = false;
  Invalidate();
}

// A transparent button shows its parent under it; an opaque one its colour.
void TQorCustomButton::WMEraseBkgnd(TMessage& Message) {
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  if (transparent_) {
    PaintParentBackground(this, dc, true);
  } else {
    HBRUSH brush = CreateSolidBrush(ColorToRGB(GetColor()));
    TRect r = GetClientRect();
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  }
  Message.Result = 1;
}

void TQorCustomButton::DrawTextAt(TCanvas* Canvas, const TRect& Rect, Integer Dx, Integer Dy, TColor Color,
                                  UINT Flags) {
  TRect r = Rect;
  OffsetRect(r, Dx, Dy);
  // Straight onto the DC with its own colour and a clear background, whatever the canvas
  // selected last.
  HDC dc = Canvas->GetHandle();
  TSelectedObject font(dc, Canvas->GetFont()->GetHandle());
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColor = SetTextColor(dc, ColorToRGB(Color));
  DrawText(dc, GetCaption(), -1, &r, Flags);
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
}

void TQorCustomButton::Draw3DText(TCanvas* Canvas, const TRect& Rect, UINT Flags) {
  Canvas->GetBrush()->SetStyle(bsClear);
  Canvas->SetFont(GetFont());
  TRect measure = Rect;
  {
    HDC dc = Canvas->GetHandle();
    TSelectedObject font(dc, Canvas->GetFont()->GetHandle());
    DrawText(dc, GetCaption(), -1, &measure, DT_CALCRECT | DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_EXPANDTABS);
  }
  Integer height = measure.Bottom - measure.Top;
  TRect r = Rect;
  switch (alignmentVertical_) {
    case avTop: r.Bottom = r.Top + height; break;
    case avCenter: r.Top = (Rect.Top + Rect.Bottom - height) >> 1, r.Bottom = r.Top + height; break;
    case avBottom: r.Bottom = Rect.Bottom - 1, r.Top = r.Bottom - height; break;
  }
  if (!GetEnabled()) {
    DrawTextAt(Canvas, r, 1, 1, clBtnHighlight, Flags);
    DrawTextAt(Canvas, r, 0, 0, clBtnShadow, Flags);
    return;
  }
  bool right = (Flags & DT_RIGHT) != 0;
  if (textStyle_ == tsRaised || textStyle_ == tsRecessed) {
    bool raised = textStyle_ == tsRaised;
    TColor a = raised ? textHighlightColor_ : textShadowColor_;
    TColor b = raised ? textShadowColor_ : textHighlightColor_;
    if (!(raised && lightTextStyle_)) DrawTextAt(Canvas, r, 1, 1, b, Flags);
    if (!(!raised && lightTextStyle_)) DrawTextAt(Canvas, r, -1, -1, a, Flags);
  } else if (textStyle_ == tsShadow) {
    DrawTextAt(Canvas, r, right ? 0 : textShadowDepth_, textShadowDepth_, textShadowColor_, Flags);
  }
  DrawTextAt(Canvas, r, right ? -textShadowDepth_ : 0, 0, GetFont()->GetColor(), Flags);
}

// ==== TQorButton ==================================================================================

TQorButton::TQorButton(TComponent* AOwner) : TQorCustomButton(AOwner) {
  SetBounds(0, 0, 75, 25);
  SetParentColor(false);
  SetColor(clBtnFace);
}

void TQorButton::DescribePublished(TPublishedInfo& P) {
  using B = TQorButton;
  P.Property("Alignment", &B::GetAlignment, &B::SetAlignment).Default(taCenter);
  P.Property("AllowAllUp", &B::GetAllowAllUp, &B::SetAllowAllUp).Default(false);
  P.Property("Cancel", &B::GetCancel, &B::SetCancel).Default(false);
  P.Property("Default", &B::GetDefault, &B::SetDefault).Default(false);
  P.Property("Down", &B::GetDown, &B::SetDown).Default(false);
  P.Property("DropDownOnEnter", &B::GetDropDownOnEnter, &B::SetDropDownOnEnter).Default(true);
  P.Property("FrameColor", &B::GetFrameColor, &B::SetFrameColor).Default(cl3DDkShadow);
  P.Property("GroupIndex", &B::GetGroupIndex, &B::SetGroupIndex).Default(0);
  P.Property("ModalResult", &B::GetModalResult, &B::SetModalResult).Default(0);
  P.Property("ShowDownPattern", &B::GetShowDownPattern, &B::SetShowDownPattern).Default(true);
  P.Property("ShowFocusRect", &B::GetShowFocusRect, &B::SetShowFocusRect).Default(true);
  P.Property("ParentColor", &B::GetParentColor, &B::SetParentColor).Default(false);
  P.Property("TabStop", &B::GetTabStop, &B::SetTabStop).Default(true);
}

void TQorButton::DescribeMessages(TMessageMapBuilder<TQorButton>& M) {
  M.On<&TQorButton::CMDialogKey>(CM_DIALOGKEY)
      .On<&TQorButton::CMDialogChar>(CM_DIALOGCHAR)
      .On<&TQorButton::CMFocusChanged>(CM_FOCUSCHANGED)
      .On<&TQorButton::CMButtonPressed>(CM_BUTTONPRESSED);
}

// Older descriptions call the hot-tracking look "FrameFlat"; it is read, never written.
void TQorButton::DefineProperties(TFiler* Filer) {
  TQorCustomButton::DefineProperties(Filer);
  Filer->DefineProperty(
      "FrameFlat", [this](TReader* r) { SetHotTrack(r->ReadBoolean()); }, nullptr, false);
}

void TQorButton::SetHotTrack(bool Value) {
  TQorCustomButton::SetHotTrack(Value);
  SetTransparent(Value);
}

void TQorButton::CreateWnd() {
  TQorCustomButton::CreateWnd();
  active_ = default_;
}

void TQorButton::SetDefault(bool Value) {
  if (Value == default_) return;
  default_ = Value;
  if (!HandleAllocated()) return;
  if (TCustomForm* form = GetParentForm()) form->Perform(CM_FOCUSCHANGED, 0, LPARAM(form->GetActiveControl()));
}

void TQorButton::SetAllowAllUp(bool Value) {
  if (Value == allowAllUp_) return;
  allowAllUp_ = Value;
  BroadcastGroup();
}

void TQorButton::SetGroupIndex(Integer Value) {
  if (Value == groupIndex_) return;
  groupIndex_ = Value;
  BroadcastGroup();
}

void TQorButton::SetDown(bool Value) {
  if (!IsInGroup()) Value = false;
  if (Value == down_) return;
  if (down_ && !allowAllUp_ && IsInGroup()) return;  // only another button of the group lifts it
  down_ = Value;
  Invalidate();
  if (down_) BroadcastGroup();
}

void TQorButton::BroadcastGroup() {
  if (!IsInGroup() || !GetParent()) return;
  TMessage m{CM_BUTTONPRESSED, WPARAM(groupIndex_), LPARAM(static_cast<TObject*>(this)), 0};
  GetParent()->Broadcast(m);
}

void TQorButton::CMButtonPressed(TMessage& Message) {
  if (Message.WParam != WPARAM(groupIndex_)) return;
  auto* sender = dynamic_cast<TQorButton*>(reinterpret_cast<TObject*>(Message.LParam));
  if (!sender || sender == this) return;
  if (sender->down_ && down_) {
    down_ = false;
    Invalidate();
  }
  allowAllUp_ = sender->allowAllUp_;
}

void TQorButton::ButtonClicked() {
  if (IsInGroup())
    SetDown(!down_);
  else
    UpdateDisplay();
  // The click may free the button (one that removes the panel it sits on).
  const TComponentLife life(this);
  clicking_ = true;
  auto restoreClicking = Finally([&] {
    if (life.IsAlive()) clicking_ = false;
  });
  Click();
}

void TQorButton::Click() {
  if (TCustomForm* form = GetParentForm()) form->SetModalResult(modalResult_);
  TQorCustomButton::Click();
}

void TQorButton::CMDialogKey(TMessage& Message) {
  bool mine = (Message.WParam == VK_RETURN && active_) || (Message.WParam == VK_ESCAPE && cancel_);
  if (mine && KeyDataToShiftState(LONG(Message.LParam)).IsEmpty() && CanFocus()) {
    Click();
    Message.Result = 1;
    return;
  }
  InheritedMessage<TQorButton>(Message);
}

void TQorButton::CMDialogChar(TMessage& Message) {
  if (!IsAccel(WORD(Message.WParam), GetCaption()) || !CanFocus()) {
    InheritedMessage<TQorButton>(Message);
    return;
  }
  Click();
  Message.Result = 1;
}

void TQorButton::CMFocusChanged(TMessage& Message) {
  auto* sender = reinterpret_cast<TWinControl*>(Message.LParam);
  bool isButton = dynamic_cast<TQorButton*>(sender) || dynamic_cast<TButton*>(sender);
  bool active = isButton ? sender == this : default_;
  if (active != active_) {
    active_ = active;
    Invalidate();
  }
  InheritedMessage<TQorButton>(Message);
}

TRect TQorButton::GetTextRect() {
  TRect r = GetClientRect();
  InflateRect(r, -5, -5);
  if (!GetHotTrack() && !IsUsingVisualStyle() && Pressed()) OffsetRect(r, 1, 1);
  return r;
}

void TQorButton::DrawCaption(TCanvas* Canvas) {
  TAlignment alignment = alignment_;
  if (UseRightToLeftReading() && alignment != taCenter)
    alignment = alignment == taLeftJustify ? taRightJustify : taLeftJustify;
  UINT flags = DT_WORDBREAK | DT_EXPANDTABS |
               (alignment == taCenter         ? DT_CENTER
                : alignment == taRightJustify ? DT_RIGHT
                                              : DT_LEFT);
  if (UseRightToLeftReading()) flags |= DT_RTLREADING;
  Draw3DText(Canvas, GetTextRect(), flags);
}

void TQorButton::MakeDownPattern(TBitmap* Bitmap) {
  Bitmap->SetSize(8, 8);
  TCanvas* c = Bitmap->GetCanvas();
  c->GetBrush()->SetColor(GetColor());
  c->FillRect(TRect(0, 0, 8, 8));
  TColor dot = ColorToRGB(GetColor()) == RGB(192, 192, 192) ? TColor(RGB(128, 128, 128)) : TColor(RGB(192, 192, 192));
  for (Integer y = 0; y < 8; ++y)
    for (Integer x = y % 2; x < 8; x += 2) c->SetPixels(x, y, dot);
}

void TQorButton::PaintDownPattern(TCanvas* Canvas, const TRect& Face) {
  TBitmap pattern;
  MakeDownPattern(&pattern);
  HBRUSH brush = CreatePatternBrush(pattern.GetHandle());
  FillRect(Canvas->GetHandle(), &Face, brush);
  DeleteObject(brush);
}

void TQorButton::PaintVisualStyle(TCanvas* Canvas) {
  PaintParentBackground(this, Canvas, false);
  int state = !GetEnabled()                                                      ? PBS_DISABLED
              : Pressed()                                                        ? PBS_PRESSED
              : GetMouseOver()                                                   ? PBS_HOT
              : (IsInGroup() || !(active_ || Focused()) || GetShowDownVersion()) ? PBS_NORMAL
                                                                                 : PBS_DEFAULTED;
  HTHEME theme = OpenThemeData(GetHandle(), u"BUTTON");
  TRect r = GetClientRect();
  DrawThemeBackground(theme, Canvas->GetHandle(), BP_PUSHBUTTON, state, &r, nullptr);
  CloseThemeData(theme);
}

void TQorButton::PaintHotTrack(TCanvas* Canvas) {
  TRect r = GetClientRect();
  TColor dark = DarkenColor(clBtnFace, 20), light = BrightenColor(clBtnFace, 20);
  TPen* pen = Canvas->GetPen();
  auto line = [&](TColor color, Integer x1, Integer y1, Integer x2, Integer y2) {
    pen->SetColor(color);
    Canvas->MoveTo(x1, y1);
    Canvas->LineTo(x2, y2);
  };
  // The rounded outer frame: the corners cut, one pixel set inside each.
  line(dark, r.Left, r.Top + 2, r.Left, r.Bottom - 2);
  line(dark, r.Left + 2, r.Top, r.Right - 2, r.Top);
  line(light, r.Right - 1, r.Top + 2, r.Right - 1, r.Bottom - 2);
  line(light, r.Left + 2, r.Bottom - 1, r.Right - 2, r.Bottom - 1);
  Canvas->SetPixels(r.Left + 1, r.Top + 1, dark);
  Canvas->SetPixels(r.Right - 2, r.Top + 1, dark);
  Canvas->SetPixels(r.Left + 1, r.Bottom - 2, dark);
  Canvas->SetPixels(r.Right - 2, r.Bottom - 2, light);
  InflateRect(r, -1, -1);
  line(frameColor_, r.Left, r.Top + 1, r.Left, r.Bottom - 1);
  line(frameColor_, r.Left + 1, r.Top, r.Right - 1, r.Top);
  line(frameColor_, r.Right - 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
  line(frameColor_, r.Left + 1, r.Bottom - 1, r.Right - 1, r.Bottom - 1);
  InflateRect(r, -1, -1);
  TColor color = GetColor();
  if (Pressed()) {
    Canvas->GetBrush()->SetColor(DarkenColor(color, 10));
    Canvas->FillRect(r);
  } else {
    DrawGradientFill(Canvas, TRect(r.Left, r.Top, r.Right, r.Bottom - 2), gkVertical, BrightenColor(color, 30),
                     DarkenColor(color, 10), 1);
    line(DarkenColor(color, 20), r.Left, r.Bottom - 2, r.Right, r.Bottom - 2);
    line(DarkenColor(color, 30), r.Left, r.Bottom - 1, r.Right, r.Bottom - 1);
  }
  if (GetMouseOver()) {
    TColor hot = GetHotTrackColor();
    if (GetHotTrackColorType() == htctActual) {
      DrawGradientRing(Canvas, r, gkVertical, WeightedColorMix(clWhite, hot, 190), hot);
    } else {
      TColor o = OppositeHueColor(hot, 180);
      DrawGradientRing(Canvas, r, gkVertical, o, DarkenColor(o, 30));
    }
  } else if (!IsInGroup() && (active_ || Focused()) && !GetShowDownVersion()) {
    TColor h =
        ColorsAreNear(GetHighlightColor(), clBtnFace) ? DarkenColor(GetHighlightColor(), 30) : GetHighlightColor();
    TColor b = BrightenColor(color, 30);
    DrawGradientRing(Canvas, r, gkVertical, WeightedColorMix(h, b, 60), WeightedColorMix(h, b, 160));
  }
}

void TQorButton::PaintHotTrackDisabled(TCanvas* Canvas) {
  TRect r = GetClientRect();
  InflateRect(r, -1, -1);
  TColor frame = GetColor() == clBtnFace ? BrightenColor(clBtnShadow, 30) : DarkenColor(GetColor(), 80);
  Canvas->GetBrush()->SetColor(frame);
  Canvas->FrameRect(r);
  InflateRect(r, -1, -1);
  Canvas->GetBrush()->SetColor(GetColor());
  Canvas->FillRect(r);
}

void TQorButton::PaintClassic(TCanvas* Canvas) {
  TRect r = GetClientRect();
  if (!IsInGroup() && (((active_ || Focused()) && !GetShowDownVersion()) || clicking_)) {
    r = DrawFrameSides(Canvas, r, clWindowFrame, clWindowFrame, fsAllSides);
  }
  bool pressed = Pressed();
  if (GetColor() == clBtnFace) {
    if (IsInGroup())
      DrawStyledFrame(Canvas, r, pressed ? fkSunken3D : fkReleasedButton);
    else
      DrawPushFrame(Canvas, r, GetShowDownVersion());
  } else if (!IsInGroup()) {
    DrawTintedPushFrame(Canvas, r, GetColor(), GetShowDownVersion());
  } else if (pressed) {
    DrawTintedFrame(Canvas, r, GetColor(), fkSunken3D);
  } else {
    DrawTintedPushFrame(Canvas, r, GetColor(), false);
  }
}

void TQorButton::Paint() {
  TCanvas* canvas = GetCanvas();
  bool visualStyle = IsUsingVisualStyle();
  TRect focus = GetClientRect();
  InflateRect(focus, GetHotTrack() || visualStyle ? -3 : -4, GetHotTrack() || visualStyle ? -3 : -4);
  if (IsInGroup() && Pressed()) OffsetRect(focus, 1, 1);
  if (visualStyle)
    PaintVisualStyle(canvas);
  else if (GetHotTrack() && GetEnabled())
    PaintHotTrack(canvas);
  else if (GetHotTrack())
    PaintHotTrackDisabled(canvas);
  else
    PaintClassic(canvas);
  if (IsInGroup() && down_ && showDownPattern_) {
    TRect face = GetClientRect();
    InflateRect(face, -2, -2);
    PaintDownPattern(canvas, face);
  }
  DrawCaption(canvas);
  if (Focused() && showFocusRect_) DrawDottedFocusFrame(canvas, focus);
}
