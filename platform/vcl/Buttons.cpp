#include "platform/classes/PublishedDescription.h"
#include "platform/vcl/Buttons.h"

#include <algorithm>

#include "platform/rtl/ScopeGuard.h"
#include "platform/windows/UxTheme.h"

// ==== TButtonGlyph ========================================================================================

TButtonGlyph::TButtonGlyph() : glyph_(std::make_unique<TBitmap>()) {
  glyph_->SetOnChange(TNotifyEvent(this, &TButtonGlyph::GlyphChanged));
}

TButtonGlyph::~TButtonGlyph() { glyph_->SetOnChange(nullptr); }

void TButtonGlyph::GlyphChanged(TObject*) {
  if (onChange_) onChange_(nullptr);
}

// A strip whose width is a whole number (up to 4) of its height holds that many square glyphs.
void TButtonGlyph::SetGlyph(TBitmap* Value) {
  glyph_->Assign(Value);
  Integer w = glyph_->GetWidth(), h = glyph_->GetHeight();
  if (h > 0 && w % h == 0 && w / h <= 4) SetNumGlyphs(w / h);
}

void TButtonGlyph::SetNumGlyphs(TNumGlyphs Value) {
  Value = std::clamp(Value, 1, 4);
  if (Value == numGlyphs_) return;
  numGlyphs_ = Value;
  GlyphChanged(nullptr);
}

TSize TButtonGlyph::GetGlyphSize() const {
  if (glyph_->GetEmpty()) return TSize{0, 0};
  return TSize{glyph_->GetWidth() / numGlyphs_, glyph_->GetHeight()};
}

namespace {
bool IsDark(COLORREF c) { return (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100 < 0xC0; }
}  // namespace

std::unique_ptr<TBitmap> TButtonGlyph::StateImage(TButtonState State) {
  TSize size = GetGlyphSize();
  if (size.cx <= 0 || size.cy <= 0) return nullptr;
  Integer index = State;
  if (index >= numGlyphs_) index = State == bsExclusive && numGlyphs_ >= 3 ? bsDown : bsUp;
  TColor transparent = glyph_->GetTransparentColor();
  auto image = std::make_unique<TBitmap>();
  image->SetSize(size.cx, size.cy);
  image->GetCanvas()->CopyRect(TRect{0, 0, size.cx, size.cy}, glyph_->GetCanvas(),
                               TRect{index * size.cx, 0, (index + 1) * size.cx, size.cy});
  image->SetTransparentColor(transparent);
  if (State != bsDisabled || index == bsDisabled) return image;
  // No disabled image of its own: the dark pixels of the up image, embossed.
  auto disabled = std::make_unique<TBitmap>();
  disabled->SetSize(size.cx, size.cy);
  TCanvas* c = disabled->GetCanvas();
  c->GetBrush()->SetColor(transparent);
  c->FillRect(TRect{0, 0, size.cx, size.cy});
  COLORREF key = ColorToRGB(transparent);
  TCanvas* from = image->GetCanvas();
  auto shape = [&](Integer x, Integer y) {
    COLORREF p = ColorToRGB(from->GetPixels(x, y));
    return p != key && IsDark(p);
  };
  for (Integer y = 0; y < size.cy; ++y)
    for (Integer x = 0; x < size.cx; ++x)
      if (shape(x, y) && x + 1 < size.cx && y + 1 < size.cy) c->SetPixels(x + 1, y + 1, clBtnHighlight);
  for (Integer y = 0; y < size.cy; ++y)
    for (Integer x = 0; x < size.cx; ++x)
      if (shape(x, y)) c->SetPixels(x, y, clBtnShadow);
  disabled->SetTransparentColor(transparent);
  return disabled;
}

TRect TButtonGlyph::Draw(TCanvas* Canvas, const TRect& Client, const TPoint& Offset, const String& Caption,
                         TButtonLayout Layout, Integer Margin, Integer Spacing, TButtonState State,
                         bool BiDiRightToLeft) {
  if (BiDiRightToLeft && (Layout == blGlyphLeft || Layout == blGlyphRight))
    Layout = Layout == blGlyphLeft ? blGlyphRight : blGlyphLeft;
  TSize glyph = GetGlyphSize();
  TSize text{0, 0};
  if (!Caption.empty()) {
    TRect measure{0, 0, Client.GetWidth(), 0};
    Canvas->TextRect(measure, Caption, TTextFormat{tfCalcRect, tfSingleLine});
    text = TSize{measure.GetWidth(), measure.GetHeight()};
  }
  bool horizontal = Layout == blGlyphLeft || Layout == blGlyphRight;
  Integer avail = horizontal ? Client.GetWidth() : Client.GetHeight();
  Integer glyphLen = horizontal ? glyph.cx : glyph.cy;
  Integer textLen = horizontal ? text.cx : text.cy;
  bool both = glyphLen > 0 && textLen > 0;
  Integer spacing = both ? Spacing : 0, margin = Margin;
  if (margin == -1) {
    if (spacing == -1) {
      margin = (avail - glyphLen - textLen) / (both ? 3 : 2);
      spacing = both ? margin : 0;
    } else {
      margin = (avail - glyphLen - spacing - textLen) / 2;
    }
  } else if (spacing == -1) {
    spacing = both ? (avail - margin - glyphLen - textLen) / 2 : 0;
  }
  // Positions along the layout's axis, from the near edge (right and bottom mirror them).
  bool fromFar = Layout == blGlyphRight || Layout == blGlyphBottom;
  Integer glyphAt = fromFar ? avail - margin - glyphLen : margin;
  Integer textAt = fromFar ? glyphAt - spacing - textLen : margin + glyphLen + spacing;
  Integer cross = horizontal ? Client.GetHeight() : Client.GetWidth();
  auto place = [&](Integer along, TSize size) {
    Integer across = (cross - (horizontal ? size.cy : size.cx)) / 2;
    TPoint p = horizontal ? TPoint{along, across} : TPoint{across, along};
    return Bounds(Client.Left + p.X + Offset.X, Client.Top + p.Y + Offset.Y, size.cx, size.cy);
  };
  if (glyph.cx > 0) {
    TRect g = place(glyphAt, glyph);
    std::unique_ptr<TBitmap> image = StateImage(State);
    TransparentBlt(Canvas->GetHandle(), g.Left, g.Top, glyph.cx, glyph.cy, image->GetCanvas()->GetHandle(), 0, 0,
                   glyph.cx, glyph.cy, ColorToRGB(image->GetTransparentColor()));
  }
  TRect textRect = place(textAt, text);
  if (Caption.empty()) return textRect;
  Canvas->GetBrush()->SetStyle(bsClear);
  TTextFormat format{tfCenter, tfVerticalCenter, tfSingleLine};
  if (State == bsDisabled) {
    TColor saved = Canvas->GetFont()->GetColor();
    TRect shadow = textRect;
    OffsetRect(shadow, 1, 1);
    Canvas->GetFont()->SetColor(clBtnHighlight);
    Canvas->TextRect(shadow, Caption, format);
    Canvas->GetFont()->SetColor(clBtnShadow);
    Canvas->TextRect(textRect, Caption, format);
    Canvas->GetFont()->SetColor(saved);
  } else {
    Canvas->TextRect(textRect, Caption, format);
  }
  return textRect;
}

// ==== TSpeedButton ========================================================================================

VCL_IMPLEMENT_CLASS(TSpeedButton)
VCL_IMPLEMENT_MESSAGES(TSpeedButton)

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGlyphLayoutControl(AOwner) {
  SetBounds(0, 0, 23, 22);
  SetControlStyle({csCaptureMouse, csDoubleClicks});
  glyph_.SetOnChange(TNotifyEvent(this, &TSpeedButton::GlyphChanged));
}

TSpeedButton::~TSpeedButton() { glyph_.SetOnChange(nullptr); }

void TSpeedButton::DescribePublished(TPublishedInfo& P) {
  P.Property("AllowAllUp", &TSpeedButton::GetAllowAllUp, &TSpeedButton::SetAllowAllUp).Default(false);
  P.Property("GroupIndex", &TSpeedButton::GetGroupIndex, &TSpeedButton::SetGroupIndex).Default(0);
  P.Property("Down", &TSpeedButton::GetDown, &TSpeedButton::SetDown).Default(false);
  P.Property("Flat", &TSpeedButton::GetFlat, &TSpeedButton::SetFlat).Default(false);
  P.Property("Glyph", &TSpeedButton::GetGlyph, &TSpeedButton::SetGlyph);
  P.Property("Layout", &TSpeedButton::GetLayout, &TSpeedButton::SetLayout).Default(blGlyphLeft);
  P.Property("Margin", &TSpeedButton::GetMargin, &TSpeedButton::SetMargin).Default(-1);
  P.Property("NumGlyphs", &TSpeedButton::GetNumGlyphs, &TSpeedButton::SetNumGlyphs).Default(1);
  P.Property("Spacing", &TSpeedButton::GetSpacing, &TSpeedButton::SetSpacing).Default(4);
  P.Property("Transparent", &TSpeedButton::GetTransparent, &TSpeedButton::SetTransparent).Default(true);
}

void TSpeedButton::DescribeMessages(TMessageMapBuilder<TSpeedButton>& M) {
  M.On<&TSpeedButton::CMButtonPressed>(CM_BUTTONPRESSED)
      .On<&TSpeedButton::CMMouseEnter>(CM_MOUSEENTER)
      .On<&TSpeedButton::CMMouseLeave>(CM_MOUSELEAVE)
      .On<&TSpeedButton::CMEnabledChanged>(CM_ENABLEDCHANGED)
      .On<&TSpeedButton::CMTextChanged>(CM_TEXTCHANGED)
      .On<&TSpeedButton::CMFontChanged>(CM_FONTCHANGED)
      .On<&TSpeedButton::CMDialogChar>(CM_DIALOGCHAR)
      .On<&TSpeedButton::CMSysColorChange>(CM_SYSCOLORCHANGE);
}

void TSpeedButton::SetAllowAllUp(bool Value) {
  allowAllUp_ = Value;
  UpdateExclusive();
}

void TSpeedButton::SetGroupIndex(Integer Value) {
  groupIndex_ = Value;
  UpdateExclusive();
}

void TSpeedButton::SetDown(bool Value) {
  if (groupIndex_ == 0) Value = false;
  if (Value == down_) return;
  if (down_ && !allowAllUp_) return;  // the group keeps one button down
  down_ = Value;
  if (state_ != bsDisabled) state_ = down_ ? bsExclusive : bsUp;
  Invalidate();
  if (down_) UpdateExclusive();
}

void TSpeedButton::SetFlat(bool Value) {
  flat_ = Value;
  Invalidate();
}

void TSpeedButton::SetTransparent(bool Value) {
  transparent_ = Value;
  if (Value)
    SetControlStyle(GetControlStyle() >> csOpaque);
  else
    SetControlStyle(GetControlStyle() << csOpaque);
  Invalidate();
}

void TSpeedButton::UpdateExclusive() {
  if (groupIndex_ == 0 || !GetParent()) return;
  TMessage m{CM_BUTTONPRESSED, WPARAM(groupIndex_), LPARAM(static_cast<TObject*>(this)), 0};
  GetParent()->Broadcast(m);
}

void TSpeedButton::CMButtonPressed(TMessage& Message) {
  if (Message.WParam != WPARAM(groupIndex_)) return;
  auto* sender = dynamic_cast<TSpeedButton*>(reinterpret_cast<TObject*>(Message.LParam));
  if (!sender || sender == this) return;
  if (sender->down_ && down_) {
    down_ = false;
    if (state_ != bsDisabled) state_ = bsUp;
    Invalidate();
  }
  allowAllUp_ = sender->allowAllUp_;
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !GetEnabled()) return;
  if (!down_) {
    state_ = bsDown;
    Invalidate();
  }
  dragging_ = true;
}

void TSpeedButton::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (!dragging_) return;
  bool inside = X >= 0 && X < GetWidth() && Y >= 0 && Y < GetHeight();
  TButtonState s = down_ ? bsExclusive : inside ? bsDown : bsUp;
  if (s == state_) return;
  state_ = s;
  Invalidate();
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (!dragging_) return;
  dragging_ = false;
  bool inside = X >= 0 && X < GetWidth() && Y >= 0 && Y < GetHeight();
  if (groupIndex_ != 0 && inside) SetDown(!down_);
  state_ = down_ ? bsExclusive : bsUp;
  if (!inside) mouseInControl_ = false;
  Invalidate();
  if (inside) Click();
}

void TSpeedButton::CMMouseEnter(TMessage& Message) {
  InheritedMessage<TSpeedButton>(Message);
  if (Message.LParam != 0 || mouseInControl_ || !GetEnabled()) return;
  mouseInControl_ = true;
  Invalidate();
}

void TSpeedButton::CMMouseLeave(TMessage& Message) {
  InheritedMessage<TSpeedButton>(Message);
  if (Message.LParam != 0 || !mouseInControl_) return;
  mouseInControl_ = false;
  Invalidate();
}

void TSpeedButton::CMEnabledChanged(TMessage& Message) {
  InheritedMessage<TSpeedButton>(Message);
  if (!GetEnabled()) mouseInControl_ = false;
  Invalidate();
}

void TSpeedButton::CMDialogChar(TMessage& Message) {
  TWinControl* parent = GetParent();
  if (IsAccel(WORD(Message.WParam), GetCaption()) && GetEnabled() && GetVisible() && parent && parent->GetShowing()) {
    Click();
    Message.Result = 1;
    return;
  }
  InheritedMessage<TSpeedButton>(Message);
}

namespace {
// The look of a button held down: a checker of the face and highlight colours.
void FillExclusive(TCanvas* Canvas, const TRect& Rect) {
  TBitmap pattern;
  pattern.SetSize(8, 8);
  for (Integer y = 0; y < 8; ++y)
    for (Integer x = 0; x < 8; ++x) pattern.GetCanvas()->SetPixels(x, y, (x + y) % 2 ? clBtnFace : clBtnHighlight);
  Canvas->GetBrush()->SetBitmap(&pattern);
  Canvas->FillRect(Rect);
  Canvas->GetBrush()->SetBitmap(nullptr);
}
}  // namespace

// The themed face: a tool-bar button when flat (nothing while it rests), a push button otherwise.
bool TSpeedButton::PaintThemedFace(TCanvas* Canvas, const TRect& Face) {
  TWinControl* parent = GetParent();
  HTHEME theme = OpenThemeData(parent ? parent->GetHandle() : nullptr, flat_ ? u"Toolbar" : u"Button");
  if (!theme) return false;
  if (!transparent_) {
    Canvas->GetBrush()->SetColor(GetColor());
    Canvas->FillRect(Face);
  }
  int part = flat_ ? int(TP_BUTTON) : int(BP_PUSHBUTTON), state = 0;
  if (flat_) {
    switch (state_) {
      case bsDisabled: state = TS_DISABLED; break;
      case bsDown: state = TS_PRESSED; break;
      case bsExclusive: state = mouseInControl_ ? TS_HOTCHECKED : TS_CHECKED; break;
      case bsUp: state = mouseInControl_ ? TS_HOT : 0; break;
    }
  } else {
    switch (state_) {
      case bsDisabled: state = PBS_DISABLED; break;
      case bsDown:
      case bsExclusive: state = PBS_PRESSED; break;
      case bsUp: state = mouseInControl_ ? PBS_HOT : PBS_NORMAL; break;
    }
  }
  if (state) DrawThemeBackground(theme, Canvas->GetHandle(), part, state, &Face, nullptr);
  CloseThemeData(theme);
  return true;
}

// The classic face: a push button frame, or for a flat button a thin raised edge while the mouse
// is over it and a sunken one while it is down.
void TSpeedButton::PaintFace(TCanvas* Canvas, TRect& Face) {
  bool pressed = state_ == bsDown || state_ == bsExclusive;
  HDC dc = Canvas->GetHandle();
  if (!flat_) {
    DrawFrameControl(dc, &Face, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (pressed ? UINT(DFCS_PUSHED) : 0u));
  } else {
    if (!transparent_) {
      Canvas->GetBrush()->SetColor(GetColor());
      Canvas->FillRect(Face);
    }
    if (pressed)
      DrawEdge(dc, &Face, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    else if (mouseInControl_ && state_ != bsDisabled)
      DrawEdge(dc, &Face, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
  }
  if (state_ == bsExclusive && (!flat_ || !mouseInControl_)) FillExclusive(Canvas, Face);
}

void TSpeedButton::Paint() {
  if (!GetEnabled()) {
    state_ = bsDisabled;
    dragging_ = false;
  } else if (state_ == bsDisabled) {
    state_ = down_ ? bsExclusive : bsUp;
  }
  TCanvas* c = GetCanvas();
  c->GetFont()->Assign(GetFont());
  TRect face = GetClientRect();
  if (!PaintThemedFace(c, face)) PaintFace(c, face);
  TPoint offset = state_ == bsDown || state_ == bsExclusive ? TPoint{1, 1} : TPoint{0, 0};
  glyph_.Draw(c, GetClientRect(), offset, GetCaption(), GetLayout(), GetMargin(), GetSpacing(), state_,
              UseRightToLeftAlignment());
}

// ==== TBitBtn ================================================================================================

VCL_IMPLEMENT_CLASS(TBitBtn)
VCL_IMPLEMENT_MESSAGES(TBitBtn)

namespace {
struct TKindInfo {
  const char* Caption;
  TModalResult Result;
};
constexpr TKindInfo kKinds[] = {{"", mrNone},        {"OK", mrOk},          {"Cancel", mrCancel}, {"&Help", mrNone},
                                {"&Yes", mrYes},     {"&No", mrNo},         {"&Close", mrNone},   {"Abort", mrAbort},
                                {"&Retry", mrRetry}, {"&Ignore", mrIgnore}, {"&All", mrAll}};
bool KindIsDefault(TBitBtnKind k) { return k == bkOK || k == bkYes; }
bool KindIsCancel(TBitBtnKind k) { return k == bkCancel || k == bkNo; }

// The glyph of a kind: a 16 x 16 picture on an olive background (the transparent colour).
void DrawKindGlyph(TBitBtnKind Kind, TBitmap* Glyph) {
  Glyph->SetSize(16, 16);
  TCanvas* c = Glyph->GetCanvas();
  c->GetBrush()->SetColor(clOlive);
  c->FillRect(TRect{0, 0, 16, 16});
  c->GetPen()->SetWidth(2);
  c->GetBrush()->SetStyle(bsClear);
  auto pen = [c](TColor color) { c->GetPen()->SetColor(color); };
  auto check = [&](Integer dx) { c->Polyline({{2 + dx, 8}, {5 + dx, 11}, {11 + dx, 3}}); };
  switch (Kind) {
    case bkOK:
    case bkYes:
      pen(clGreen);
      check(1);
      break;
    case bkAll:
      pen(clGreen);
      check(-1);
      check(3);
      break;
    case bkCancel:
    case bkAbort:
      pen(Kind == bkCancel ? clRed : clMaroon);
      c->MoveTo(4, 4);
      c->LineTo(12, 12);
      c->MoveTo(12, 4);
      c->LineTo(4, 12);
      break;
    case bkNo:
      pen(clRed);
      c->Ellipse(2, 2, 14, 14);
      c->MoveTo(4, 4);
      c->LineTo(12, 12);
      break;
    case bkHelp:
      c->GetFont()->SetColor(clBlue);
      c->GetFont()->SetStyle(TFontStyles{fsBold});
      c->TextOut(4, 1, "?");
      break;
    case bkClose:
      pen(clNavy);
      c->Rectangle(4, 2, 12, 15);
      c->GetPen()->SetWidth(1);
      c->MoveTo(9, 8);
      c->LineTo(10, 8);
      break;
    case bkRetry:
      pen(clGreen);
      c->Arc(3, 3, 13, 13, 13, 8, 8, 3);
      c->Polyline({{6, 1}, {8, 3}, {6, 5}});
      break;
    case bkIgnore:
      pen(clNavy);
      c->MoveTo(2, 8);
      c->LineTo(13, 8);
      c->Polyline({{10, 5}, {13, 8}, {10, 11}});
      break;
    case bkCustom: break;
  }
}
}  // namespace

TBitBtn::TBitBtn(TComponent* AOwner) : TGlyphLayoutControl(AOwner), canvas_(std::make_unique<TCanvas>()) {
  glyph_.SetOnChange(TNotifyEvent(this, &TBitBtn::GlyphChanged));
}

TBitBtn::~TBitBtn() { glyph_.SetOnChange(nullptr); }

void TBitBtn::DescribePublished(TPublishedInfo& P) {
  auto custom = [](TBitBtn* b) { return b->IsCustom(); };
  P.Property("Cancel", &TBitBtn::GetCancel, &TBitBtn::SetCancel).Default(false).Stored(custom);
  P.Property("Caption", &TBitBtn::GetCaption, &TBitBtn::SetCaption).Stored([](TBitBtn* b) {
    return b->GetCaption() != kKinds[b->kind_].Caption;
  });
  P.Property("Default", &TBitBtn::GetDefault, &TBitBtn::SetDefault).Default(false).Stored(custom);
  P.Property("Glyph", &TBitBtn::GetGlyph, &TBitBtn::SetGlyph).Stored(custom);
  P.Property("Kind", &TBitBtn::GetKind, &TBitBtn::SetKind).Default(bkCustom);
  P.Property("Layout", &TBitBtn::GetLayout, &TBitBtn::SetLayout).Default(blGlyphLeft);
  P.Property("Margin", &TBitBtn::GetMargin, &TBitBtn::SetMargin).Default(-1);
  P.Property("ModalResult", &TBitBtn::GetModalResult, &TBitBtn::SetModalResult).Default(mrNone).Stored(custom);
  P.Property("NumGlyphs", &TBitBtn::GetNumGlyphs, &TBitBtn::SetNumGlyphs).Default(1).Stored(custom);
  P.Property("Spacing", &TBitBtn::GetSpacing, &TBitBtn::SetSpacing).Default(4);
  P.Property("Style", &TBitBtn::GetStyle, &TBitBtn::SetStyle).Default(bsAutoDetect);
}

void TBitBtn::DescribeMessages(TMessageMapBuilder<TBitBtn>& M) {
  M.On<&TBitBtn::CNDrawItem>(CN_DRAWITEM)
      .On<&TBitBtn::CMMouseEnter>(CM_MOUSEENTER)
      .On<&TBitBtn::CMMouseLeave>(CM_MOUSELEAVE)
      .On<&TBitBtn::CMEnabledChanged>(CM_ENABLEDCHANGED)
      .On<&TBitBtn::CMFontChanged>(CM_FONTCHANGED)
      .On<&TBitBtn::CMTextChanged>(CM_TEXTCHANGED);
}

void TBitBtn::SetGlyph(TBitmap* Value) {
  glyph_.SetGlyph(Value);
  glyphModified_ = true;
}

// While the description is read a caption that came first stays (a translated "OK" button).
void TBitBtn::SetKind(TBitBtnKind Value) {
  if (Value == kind_) return;
  if (Value != bkCustom) {
    SetDefault(KindIsDefault(Value));
    SetCancel(KindIsCancel(Value));
    if (!GetComponentState().Contains(csLoading) || GetCaption().empty()) SetCaption(kKinds[Value].Caption);
    SetModalResult(kKinds[Value].Result);
    TBitmap glyph;
    DrawKindGlyph(Value, &glyph);
    glyph_.SetGlyph(&glyph);
    glyph_.SetNumGlyphs(1);
    glyphModified_ = false;
  }
  kind_ = Value;
  Invalidate();
}

TBitBtnKind TBitBtn::GetKind() {
  if (kind_ == bkCustom) return bkCustom;
  bool changed = glyphModified_ || GetDefault() != KindIsDefault(kind_) || GetCancel() != KindIsCancel(kind_) ||
                 GetModalResult() != kKinds[kind_].Result;
  return changed ? bkCustom : kind_;
}

bool TBitBtn::IsCustom() { return GetKind() == bkCustom; }

void TBitBtn::Click() {
  if (GetKind() == bkClose) {
    if (TCustomForm* form = GetParentForm()) {
      form->Close();
      return;
    }
  }
  TButton::Click();
}

void TBitBtn::CreateParams(TCreateParams& Params) {
  TButton::CreateParams(Params);
  Params.Style = (Params.Style & ~DWORD(BS_TYPEMASK)) | BS_OWNERDRAW;
}

// The button draws itself: whether it acts as the default one only changes its frame.
void TBitBtn::SetButtonStyle(bool ADefault) {
  if (ADefault == isFocused_) return;
  isFocused_ = ADefault;
  Invalidate();
}

void TBitBtn::CNDrawItem(TMessage& Message) {
  DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam));
  Message.Result = TRUE;
}

void TBitBtn::DrawItem(const DRAWITEMSTRUCT& Item) {
  TRect r = Item.rcItem;
  bool down = Item.itemState & ODS_SELECTED;
  bool enabled = !(Item.itemState & ODS_DISABLED);
  canvas_->SetHandle(Item.hDC);
  auto release = Finally([c = canvas_.get()] { c->SetHandle(nullptr); });
  canvas_->GetFont()->Assign(GetFont());
  HDC dc = canvas_->GetHandle();
  TRect content = r;
  if (HTHEME theme = OpenThemeData(GetHandle(), u"Button")) {
    int state = !enabled          ? PBS_DISABLED
                : down            ? PBS_PRESSED
                : mouseInControl_ ? PBS_HOT
                : isFocused_      ? PBS_DEFAULTED
                                  : PBS_NORMAL;
    DrawThemeBackground(theme, dc, BP_PUSHBUTTON, state, &r, nullptr);
    RECT inner;
    if (SUCCEEDED(GetThemeBackgroundContentRect(theme, dc, BP_PUSHBUTTON, state, &r, &inner))) content = inner;
    CloseThemeData(theme);
  } else {
    if (isFocused_) {  // the default button's black frame
      canvas_->GetBrush()->SetColor(clWindowFrame);
      canvas_->FrameRect(r);
      InflateRect(r, -1, -1);
    }
    DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (down ? UINT(DFCS_PUSHED) : 0u));
    content = r;
    InflateRect(content, -3, -3);
  }
  TPoint offset = down ? TPoint{1, 1} : TPoint{0, 0};
  TButtonState state = !enabled ? bsDisabled : down ? bsDown : bsUp;
  glyph_.Draw(canvas_.get(), Item.rcItem, offset, GetCaption(), GetLayout(), GetMargin(), GetSpacing(), state,
              UseRightToLeftAlignment());
  if (Item.itemState & ODS_FOCUS) {
    TRect focus = content;
    InflateRect(focus, -1, -1);
    canvas_->GetPen()->SetColor(clWindowFrame);
    canvas_->GetBrush()->SetColor(clBtnFace);
    DrawFocusRect(dc, &focus);
  }
}

void TBitBtn::CMMouseEnter(TMessage& Message) {
  InheritedMessage<TBitBtn>(Message);
  if (Message.LParam == 0 && !mouseInControl_) {
    mouseInControl_ = true;
    Invalidate();
  }
}

void TBitBtn::CMMouseLeave(TMessage& Message) {
  InheritedMessage<TBitBtn>(Message);
  if (Message.LParam == 0 && mouseInControl_) {
    mouseInControl_ = false;
    Invalidate();
  }
}

void TBitBtn::CMEnabledChanged(TMessage& Message) {
  InheritedMessage<TBitBtn>(Message);
  Invalidate();
}

void TBitBtn::CMFontChanged(TMessage& Message) {
  InheritedMessage<TBitBtn>(Message);
  Invalidate();
}

void TBitBtn::CMTextChanged(TMessage& Message) {
  InheritedMessage<TBitBtn>(Message);
  Invalidate();
}

void RegisterButtonsClasses() { RegisterClasses({TSpeedButton::StaticClass(), TBitBtn::StaticClass()}); }
