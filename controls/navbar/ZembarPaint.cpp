// Layout and painting: every paint places the headers, their bodies and buttons anew and draws
// them into an off-screen 32-bit bitmap, copied to the window in one step.

#include "controls/navbar/Zembar.h"

#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/ExtCtrls.h"

namespace {

// Where a caption, or a caption's image or text, that has no room goes: far off every bitmap.
constexpr Integer kfepOutOfSight = -10000;

Integer CaptionHeight(const TZembar* Bar, const TfepHeader* H) {
  TfepBarSettings* s = H->GetActiveSettings();
  return s->GetHeight() + (Bar->GetViewStyle() == vsExplorerBar ? s->GetExplorerAddOn() : 0);
}

// The image list of a button for its state (Hot and Disabled lists do not fall back).
TCustomImageList* ButtonImages(TfepButton* B) {
  TfepButtonImages* im = B->GetHeader()->GetImages();
  bool small = B->GetActiveStyle() == bsSmall;
  Integer state = B->GetEnabled() ? B->GetHoverState() : 3;
  TCustomImageList* hot = im->GetList(small ? 4 : 2);
  TCustomImageList* disabled = im->GetList(small ? 6 : 5);
  if ((state == 1 || state == 2) && hot) return hot;
  if (state == 3 && disabled) return disabled;
  return im->GetList(small ? 3 : 1);
}

// Where a header's caption placed at Top ends: one without a caption takes no room, its
// rectangle ending a pixel above.
Integer CaptionBottom(const TZembar* Bar, const TfepHeader* H, Integer Top) {
  return H->GetOptions().Contains(hoNoCaption) ? Top - 1 : Top + CaptionHeight(Bar, H);
}

bool HasImage(TCustomImageList* List, Integer Index) { return List && Index >= 0 && Index < List->GetCount(); }

void Edge(TCanvas* C, TRect R, UINT Kind, UINT Flags = BF_RECT | BF_SOFT) {
  RECT r{R.Left, R.Top, R.Right, R.Bottom};
  DrawEdge(C->GetHandle(), &r, Kind, Flags);
}

// The canvas's device context with its font selected, in the font's colour, over a clear
// background: what DrawText with the platform's flags needs.
HDC TextDC(TCanvas* C) {
  C->TextExtent(String());  // selects the font
  HDC dc = C->GetHandle();
  SetTextColor(dc, ColorToRGB(C->GetFont()->GetColor()));
  SetBkMode(dc, TRANSPARENT);
  return dc;
}

Integer TextHeightIn(TCanvas* C, const String& Text, TRect R, UINT Flags) {
  RECT calc{R.Left, R.Top, R.Right, R.Top};
  DrawText(TextDC(C), Text, -1, &calc, Flags | DT_CALCRECT);
  return calc.Bottom - calc.Top;
}

// Text in a rectangle; disabled text is drawn embossed.
void DrawTextIn(TCanvas* C, TRect R, const String& Text, UINT Flags, bool Disabled) {
  TColor saved = C->GetFont()->GetColor();
  if (Disabled) {
    C->GetFont()->SetColor(clBtnHighlight);
    RECT r{R.Left + 1, R.Top + 1, R.Right + 1, R.Bottom + 1};
    DrawText(TextDC(C), Text, -1, &r, Flags);
    C->GetFont()->SetColor(clBtnShadow);
  }
  RECT q{R.Left, R.Top, R.Right, R.Bottom};
  DrawText(TextDC(C), Text, -1, &q, Flags);
  C->GetFont()->SetColor(saved);
}

// Takes Font into the canvas only when it differs: a font handle made again for every caption
// and button would cost more than the rest of the paint.
void UseFont(TCanvas* C, TFont* Font) {
  TFont* f = C->GetFont();
  if (f->GetName() != Font->GetName() || f->GetHeight() != Font->GetHeight() || f->GetStyle() != Font->GetStyle() ||
      f->GetColor() != Font->GetColor() || f->GetCharset() != Font->GetCharset() || f->GetPitch() != Font->GetPitch() ||
      f->GetOrientation() != Font->GetOrientation())
    f->Assign(Font);
}

UINT AlignmentFlag(TAlignment A) { return A == taCenter ? DT_CENTER : A == taRightJustify ? DT_RIGHT : DT_LEFT; }

// ---- buttons ----
void CalcButtonRects(TfepButton* B, TRect R) {
  TfepBarSettings* s = B->GetActiveSettings();
  TfepButtonView view = B->GetActiveView();
  R.Left += 1;
  R.Right -= 1;
  Integer w = R.GetWidth();
  B->SetCheckRect(kfepHidden);
  if (B->GetButtonKind() != bkButton) {
    Integer width = (B->GetWidth() > w || B->GetOptions().Contains(boAutoWidthLabel)) ? w : B->GetWidth();
    B->SetButtonRect(
        TRect(R.Left + B->GetMargin() + 1, R.Top, R.Left + width - B->GetMargin() + 1, R.Top + B->GetHeight()));
    B->SetLabelRect(B->GetButtonRect());
    B->SetImageRect(kfepHidden);
    B->SetFocusRect(kfepHidden);
    return;
  }
  R.Left += B->GetMargin();
  R.Right -= B->GetMargin();
  w = R.GetWidth();
  TCustomImageList* list = ButtonImages(B);
  bool imageViews = view == bvExplorer || view == bvNormal || view == bvWindowsXP;
  if (B->GetActiveStyle() == bsLarge) {
    Integer bw = B->GetAutoSize() ? s->GetSize(1) : std::min(w, Integer(B->GetWidth()));
    Integer bh = B->GetAutoSize() ? s->GetSize(2) : B->GetHeight();
    bool centred = view != bvToolBox && view != bvWindows2000;
    Integer left = centred ? R.Left + (w - bw) / 2 : R.Left;
    B->SetButtonRect(TRect(left, R.Top, centred ? left + bw : R.Right, R.Top + bh));
    if (bw > w) {
      B->HideRects();
      return;
    }
    const TRect& b = B->GetButtonRect();
    TRect img = kfepHidden;
    if (list && B->GetImageIndex() != -1) {
      Integer iw = list->GetWidth(), ih = list->GetHeight();
      Integer top = b.Top + s->GetGlyphTop() + (centred ? 0 : 2);
      img = Bounds(b.Left + (b.GetWidth() - iw) / 2, top, iw, ih);
      bool fits =
          imageViews ? !(iw >= b.GetWidth() && ih >= b.GetHeight()) : img.Bottom <= b.Bottom && iw <= b.GetWidth();
      if (!fits) img = kfepHidden;
    }
    B->SetImageRect(img);
    bool hasImage = img != kfepHidden;
    if (view == bvBig)
      B->SetFocusRect(TRect(b.Left - 1, b.Top - 1, b.Right + 1, b.Bottom + 1));
    else if (!centred)
      B->SetFocusRect(b);
    else if (hasImage)
      B->SetFocusRect(TRect(img.Left - 3, img.Top - 3, img.Right + 3, img.Bottom + 3));
    else
      B->SetFocusRect(TRect(b.Left - 1, b.Top - 1, b.Right + 1, b.Bottom + 1));
    B->SetLabelRect(TRect(b.Left + 1, (hasImage ? img.Bottom : b.Top) + s->GetPicLabDistance() + 1, b.Right, b.Bottom));
  } else {
    Integer bh = B->GetAutoSize() ? s->GetSize(3) : B->GetHeight();
    B->SetButtonRect(TRect(R.Left, R.Top, R.Right, R.Top + bh));
    const TRect& b = B->GetButtonRect();
    TRect img = kfepHidden;
    if (list && B->GetImageIndex() != -1) {
      Integer iw = list->GetWidth(), ih = list->GetHeight();
      img = Bounds(b.Left + 4, b.Top + (bh - ih) / 2, iw, ih);
      if (img.Right > b.Right || ih > bh) img = kfepHidden;
    }
    B->SetImageRect(img);
    bool hasImage = img != kfepHidden;
    bool plain = view == bvToolBox || view == bvWindows2000;
    if (hasImage && imageViews)
      B->SetFocusRect(TRect(img.Left - 2, img.Top - 2, img.Right + 2, img.Bottom + 2));
    else
      B->SetFocusRect(plain ? b : TRect(b.Left - 1, b.Top - 1, b.Right + 1, b.Bottom + 1));
    B->SetLabelRect(TRect((hasImage ? img.Right : b.Left) + s->GetPicLabDistance() + 1, b.Top + 1, b.Right, b.Bottom));
  }
}

void DrawEdgeFrame(TfepButton* B, TCanvas* C, Integer State) {
  if (B->GetButtonKind() != bkButton) return;
  if (!B->GetEnabled() && !B->GetHeader()->GetOptions().Contains(hoFocusDisabled)) return;
  if (State == 1)
    Edge(C, B->GetFocusRect(), BDR_SUNKENINNER, BF_RECT);
  else if (State == 2)
    Edge(C, B->GetFocusRect(), BDR_RAISEDOUTER, BF_RECT);
}

void DrawXPFrame(TfepButton* B, TCanvas* C, Integer State) {
  if (B->GetButtonKind() != bkButton || (State != 1 && State != 2)) return;
  if (!B->GetEnabled() && !B->GetHeader()->GetOptions().Contains(hoFocusDisabled)) return;
  TfepXPColors* xp = B->GetActiveSettings()->GetXPColors();
  C->GetBrush()->SetColor(xp->GetBorderColor());
  C->FrameRect(B->GetFocusRect());
  TRect inner = B->GetFocusRect();
  InflateRect(inner, -1, -1);
  C->GetBrush()->SetColor(State == 1 ? xp->GetPressedBackground() : xp->GetBackground());
  C->FillRect(inner);
}

// The image's shape in one colour: where the mask is opaque the canvas takes Color, elsewhere it
// keeps its pixels. The canvas's brush comes back as it was.
void DrawImageShadow(TCustomImageList* List, Integer Index, TCanvas* C, Integer X, Integer Y, TColor Color) {
  HBITMAP masks = List->GetMaskBitmap();
  if (!masks) return;
  TBitmapDC maskDC(masks);
  TColor brushColor = C->GetBrush()->GetColor();
  TBrushStyle brushStyle = C->GetBrush()->GetStyle();
  C->GetBrush()->SetColor(Color);
  C->GetBrush()->SetStyle(bsSolid);
  HDC dc = C->GetHandle();
  // A monochrome source reaches a colour canvas as text colour (0 bits) and background (1 bits).
  COLORREF text = SetTextColor(dc, RGB(0, 0, 0)), back = SetBkColor(dc, RGB(255, 255, 255));
  constexpr DWORD kBrushWhereSourceBlack = 0x00B8074A;
  BitBlt(dc, X, Y, List->GetWidth(), List->GetHeight(), maskDC.GetHandle(), Index * List->GetWidth(), 0,
         kBrushWhereSourceBlack);
  SetTextColor(dc, text);
  SetBkColor(dc, back);
  C->GetBrush()->SetColor(brushColor);
  C->GetBrush()->SetStyle(brushStyle);
}

void DrawImage(TfepButton* B, TCanvas* C, bool Shift, bool XP) {
  TCustomImageList* list = ButtonImages(B);
  if (!HasImage(list, B->GetImageIndex()) || B->GetImageRect() == kfepHidden) return;
  Integer d = Shift && B->GetEnabled() ? 1 : 0;
  TfepXPColors* xp = B->GetActiveSettings()->GetXPColors();
  if (XP && !Shift && xp->GetUseShadow())
    DrawImageShadow(list, B->GetImageIndex(), C, B->GetImageRect().Left + 1, B->GetImageRect().Top + 1,
                    xp->GetShadowColor());
  list->Draw(C, B->GetImageRect().Left + d, B->GetImageRect().Top + d, B->GetImageIndex(), B->GetEnabled());
}

// The 13 x 13 mark of a check, push or radio button beside its label; the label gives way.
void DrawCheckMark(TfepButton* B, TCanvas* C) {
  TfepButtonKind kind = B->GetButtonKind();
  if (kind != bkCheckBox && kind != bkPushButton && kind != bkRadioButton) return;
  TRect label = B->GetLabelRect();
  bool right = B->GetAlignment() == taRightJustify;
  Integer top = label.Top + (label.GetHeight() - 13) / 2;
  Integer left = right ? label.Right - 13 : label.Left;
  B->SetCheckRect(Bounds(left, top, 13, 13));
  if (right)
    label.Right -= 16;
  else
    label.Left += 16;
  B->SetLabelRect(label);
  bool checked = B->GetChecked(), pressed = B->GetVisualState() == 1;
  TCheckBoxState state = B->GetCheckState();
  UINT base = kind == bkCheckBox ? DFCS_BUTTONCHECK : kind == bkRadioButton ? DFCS_BUTTONRADIO : DFCS_BUTTONPUSH;
  UINT flags = base;
  if (kind == bkPushButton) {
    if (pressed)
      flags |= DFCS_INACTIVE | (checked ? DFCS_CHECKED : DFCS_FLAT);
    else if (state == cbChecked)
      flags |= DFCS_PUSHED;
    else if (state == cbGrayed)
      flags |= DFCS_CHECKED | DFCS_FLAT;
  } else {
    if (pressed)
      flags |= DFCS_INACTIVE | (checked ? DFCS_CHECKED : 0);
    else if (state == cbChecked)
      flags |= DFCS_CHECKED;
    else if (state == cbGrayed)
      flags |= DFCS_CHECKED | DFCS_INACTIVE;
  }
  RECT r{B->GetCheckRect().Left, B->GetCheckRect().Top, B->GetCheckRect().Right, B->GetCheckRect().Bottom};
  DrawFrameControl(C->GetHandle(), &r, DFC_BUTTON, flags);
}

void DrawCaption(TfepButton* B, TCanvas* C, bool Shift, bool Underline) {
  DrawCheckMark(B, C);
  bool plain = !B->GetEnabled() || B->GetButtonKind() != bkButton;
  if (plain) Shift = Underline = false;
  UseFont(C, B->ActiveFont(B->GetButtonKind() == bkButton));
  if (Underline) C->GetFont()->SetStyle(C->GetFont()->GetStyle() + TFontStyles{fsUnderline});
  UINT flags = DT_END_ELLIPSIS | DT_EXPANDTABS | (B->GetWordWrap() ? DT_WORDBREAK : 0);
  if (B->GetActiveStyle() == bsLarge || B->GetButtonKind() == bkLabel) flags |= AlignmentFlag(B->GetAlignment());
  if (!B->GetShowAccelChar()) flags |= DT_NOPREFIX;
  flags = fepBiDiFlags(flags, B->UseRightToLeftAlignment(), B->UseRightToLeftReading());
  String text = B->GetCaption();
  if (text.empty() || (text == "&" && B->GetShowAccelChar())) text += " ";
  TRect label = B->GetLabelRect();
  Integer h = TextHeightIn(C, text, label, flags);
  TRect r(label.Left, label.Top + (label.GetHeight() - h) / 2, label.Right,
          label.Top + (label.GetHeight() - h) / 2 + h);
  if (Shift) OffsetRect(r, 1, 1);
  DrawTextIn(C, r, text, flags, !B->GetEnabled());
  B->SetLabelRect(TRect(r.Left, r.Top - 4, r.Right, r.Bottom + 4));
}

void PaintButton(TZembar* Bar, TfepButton* B, TBitmap* Bitmap, TRect& R, Integer Limit) {
  if (!B->GetVisible() && !Bar->IsDesigning()) return;
  CalcButtonRects(B, R);
  TCanvas* C = Bitmap->GetCanvas();
  if (B->GetButtonRect().Bottom <= Limit) {
    if (!B->GetTransparent()) {
      C->GetBrush()->SetColor(B->GetColor());
      C->FillRect(B->GetButtonRect());
    }
    // The handler may move the button's parts before they are drawn.
    TRect button = B->GetButtonRect(), focus = B->GetFocusRect(), image = B->GetImageRect(), label = B->GetLabelRect();
    B->GetOnBeforeDrawButton()(B, C, button, focus, image, label);
    B->SetButtonRect(button);
    B->SetFocusRect(focus);
    B->SetImageRect(image);
    B->SetLabelRect(label);
    Integer state = B->GetVisualState();
    TfepButtonView view = B->GetActiveView();
    if (B->GetOnDrawButton()) {
      B->GetOnDrawButton()(B, C, view, TfepButtonState(state), B->GetImageRect(), B->GetLabelRect());
    } else {
      bool pressed = state == 1;
      bool xp = view == bvWindows2000 || view == bvWindowsXP;
      if (xp)
        DrawXPFrame(B, C, state);
      else if (view != bvExplorer)
        DrawEdgeFrame(B, C, state);
      DrawImage(B, C, pressed, xp);
      bool shift = pressed && (view == bvBig || view == bvToolBox || view == bvWindows2000);
      bool underline = view == bvExplorer && (state == 1 || state == 2);
      DrawCaption(B, C, shift, underline);
    }
    B->GetOnAfterDrawButton()(B, C, B->GetImageRect(), B->GetLabelRect());
    if (B->GetAlertPhase() && B->GetVisualState() == 0) fepBlend(Bitmap, B->GetButtonRect(), 50, Bar->GetAlertColor());
  }
  if (R.Top < B->GetButtonRect().Bottom) R.Top = B->GetButtonRect().Bottom + B->GetActiveSettings()->GetDistance();
}

// The scroll position at the header's end: the first button from which the last one still fits,
// measured the way the buttons are laid out (a button without room for its face takes none).
Integer EndScrollIndex(TZembar* Bar, TfepHeader* H, const TRect& B) {
  const Integer room = B.Bottom - B.Top - H->GetFirstButtonTop();
  Integer needed = 0;
  Integer first = H->GetButtonCount() - 1;
  for (Integer i = first; i >= 0; --i) {
    TfepButton* b = H->GetButton(i);
    if (b->GetVisible() || Bar->IsDesigning()) {
      CalcButtonRects(b, TRect(B.Left, 0, B.Right, room));
      Integer height = std::max(0, b->GetButtonRect().Bottom);
      Integer gap = needed > 0 && height > 0 ? b->GetActiveSettings()->GetDistance() : 0;
      if (needed + height + gap > room) break;
      needed += height + gap;
    }
    first = i;
  }
  return std::max(0, first);
}

void LayoutButtons(TZembar* Bar, TfepHeader* H, TBitmap* Bitmap, const TRect& B) {
  // Buttons deleted behind the scroll position would leave an empty body: back to the end.
  if (H->GetFirstVisibleIndex() >= H->GetButtonCount()) H->SetFirstVisibleIndex(EndScrollIndex(Bar, H, B));
  TRect R(B.Left, B.Top + H->GetFirstButtonTop(), B.Right, B.Bottom);
  H->SetLastFittingIndex(H->GetButtonCount() - 1);
  bool fitting = true;
  for (Integer i = 0; i < H->GetButtonCount(); ++i) {
    TfepButton* b = H->GetButton(i);
    if (i < H->GetFirstVisibleIndex() || !fitting || (!b->GetVisible() && !Bar->IsDesigning())) {
      b->HideRects();
      continue;
    }
    PaintButton(Bar, b, Bitmap, R, B.Bottom);
    if (b->GetButtonRect().Bottom > B.Bottom) {
      fitting = false;
      H->SetLastFittingIndex(i - 1);
      b->HideRects();
    }
  }
}

// ---- headers ----
void DrawStatusButton(TfepHeader* H, TCanvas* C) {
  if (H->GetOnDrawStatusButton()) return H->GetOnDrawStatusButton()(H, C, H->GetStatusRect(), H->GetHeaderState());
  TfepStatusButton* sb = H->GetActiveSettings()->GetStatusButton();
  TRect r = H->GetStatusRect();
  C->GetBrush()->SetColor(sb->GetColor(2));
  C->GetBrush()->SetStyle(sb->GetTransparent() ? bsClear : bsSolid);
  C->GetPen()->SetColor(sb->GetColor(3));
  C->GetPen()->SetWidth(2);
  C->Ellipse(r);
  C->GetPen()->SetColor(sb->GetColor(1));
  C->GetPen()->SetWidth(1);
  bool opened = H->GetHeaderState() == hsOpened;
  for (Integer k = 0; k < 2; ++k) {
    Integer apex = r.Top + (opened ? 4 : 8) + 5 * k, arm = r.Top + (opened ? 7 : 5) + 5 * k;
    C->MoveTo(r.Left + 6, arm);
    C->LineTo(r.Left + 9, apex);
    C->LineTo(r.Left + 13, arm + (opened ? 1 : -1));
  }
  C->GetBrush()->SetStyle(bsSolid);
}

void DrawCaptionContent(TZembar* Bar, TfepHeader* H, TCanvas* C, TRect R, Integer Offset) {
  TfepBarSettings* s = H->GetActiveSettings();
  Integer addOn = Bar->GetViewStyle() == vsExplorerBar ? s->GetExplorerAddOn() : 0;
  TRect P(R.Left, R.Top + addOn, R.Right, R.Bottom);
  Integer right = R.Right;
  H->SetStatusRect(kfepHidden);
  if (!Bar->IsSingleOpen() && H->GetOptions().Contains(hoShowStatusButton) && P.GetHeight() > 20 && P.GetWidth() > 22) {
    Integer y = P.Top + (P.GetHeight() - 18) / 2;
    H->SetStatusRect(TRect(P.Right - 22, y, P.Right - 4, y + 18));
    right = P.Right - 23;
  }
  Integer state = H->GetCaptionState();
  if (H->GetOptions().Contains(hoShowSelectedImage) && Bar->GetActiveHeader() == H) state = 2;
  TfepHeaderImages* hi = Bar->GetHeaderImages();
  TCustomImageList* list = (state == 1 || state == 2) && hi->GetList(2) ? hi->GetList(2) : hi->GetList(1);
  H->RebuildCaptionImage(list, state);
  TBitmap* cached = H->GetCaptionImage();
  // An image that does not fit the caption's height counts as absent.
  bool image = cached->GetWidth() > 0 && cached->GetHeight() <= R.GetHeight();
  TfepGlyphLayout layout = s->GetLayout();
  if (H->UseRightToLeftReading() && layout != glGlyphCenter)
    layout = layout == glGlyphLeft ? glGlyphRight : glGlyphLeft;
  UINT textFlags = fepBiDiFlags(DT_END_ELLIPSIS | DT_VCENTER | DT_CENTER | DT_SINGLELINE, H->UseRightToLeftAlignment(),
                                H->UseRightToLeftReading());
  Integer iw = image ? cached->GetWidth() : 0, spacing = image ? H->GetSpacing() : 0, margin = H->GetMargin();
  Integer w = right - R.Left, h = R.GetHeight();
  Integer ix = layout == glGlyphRight ? w - margin - iw : layout == glGlyphCenter ? (w - iw + 1) / 2 : margin;
  Integer textLeft = layout == glGlyphLeft ? margin + iw + spacing : 0;
  TAlignment alignment = s->GetAlignment();
  // Right-aligned text beside an image on the right ends before the image instead of over it.
  bool beforeImage = layout == glGlyphRight && alignment == taRightJustify;
  Integer textRight = beforeImage ? ix - spacing : w;
  RECT calc{0, 0, std::max(0, textRight - textLeft - margin - spacing), 0};
  DrawText(TextDC(C), H->GetCaption(), -1, &calc, textFlags | DT_CALCRECT);
  Integer tw = std::min(Integer(calc.Right), std::max(0, textRight - textLeft - margin)), th = calc.Bottom;
  Integer tx = alignment == taLeftJustify    ? (layout == glGlyphLeft ? ix + iw + spacing : margin)
               : alignment == taRightJustify ? (beforeImage ? textRight - tw : w - tw - margin)
                                             : (w - tw + 1) / 2;
  Integer ty = (h - th + 1) / 2 + addOn / 2;
  // An image or a text that does not fit the caption is put out of sight, not drawn over the
  // caption's frame and what lies beside it.
  auto fits = [w, h](Integer x, Integer y, Integer cx, Integer cy) {
    return x >= 0 && y >= 0 && x + cx <= w && y + cy <= h;
  };
  Integer iy = (h - cached->GetHeight() + 1) / 2;
  if (!fits(ix, iy, iw, cached->GetHeight())) ix = kfepOutOfSight;
  if (!fits(tx, ty, tw, th)) tx = kfepOutOfSight;
  if (image && ix != kfepOutOfSight)
    list->Draw(C, R.Left + ix + Offset, R.Top + iy + Offset, H->GetImageIndex(), state != 3);
  H->SetCaptionTextRect(Bounds(R.Left + tx + Offset, R.Top + ty + Offset, tw, th));
  DrawTextIn(C, H->GetCaptionTextRect(), H->GetCaption(), textFlags, state == 3);
  if (H->GetStatusRect() != kfepHidden) DrawStatusButton(H, C);
}

void DrawHeaderCaption(TZembar* Bar, TfepHeader* H, TBitmap* Bitmap, TRect R) {
  if (H->GetOptions().Contains(hoNoCaption)) {
    InflateRect(R, 1, 1);
    R.Bottom = CaptionBottom(Bar, H, R.Top + 1);
    H->SetCaptionRect(R);
    return;
  }
  H->SetCaptionRect(R);
  TCanvas* C = Bitmap->GetCanvas();
  TfepBarSettings* s = H->GetActiveSettings();
  TfepHeaderOptions o = H->GetOptions();
  Integer addOn = Bar->GetViewStyle() == vsExplorerBar ? s->GetExplorerAddOn() : 0;
  TRect P(R.Left, R.Top + addOn, R.Right, R.Bottom);
  C->GetBrush()->SetColor(s->GetColor());
  C->GetBrush()->SetStyle(bsSolid);
  C->GetPen()->SetColor(clBtnFace);
  if (H->GetOnDrawHeaderButton()) {
    H->GetOnDrawHeaderButton()(H, C, R);
  } else {
    if (!H->IsEnabled())
      H->SetCaptionState(3);
    else if (H->GetCaptionState() == 3)
      H->SetCaptionState(0);
    Integer state = H->GetCaptionState();
    UseFont(C, state == 2 && o.Contains(hoUseHighlightFont) ? s->GetHighlightFont() : s->GetFont());
    bool flat = (Bar->GetFlat() || o.Contains(hoAlwaysFlat)) && !(state == 2 && o.Contains(hoActivateOnSelect));
    bool down = state == 1 && o.Contains(hoButtonDown);
    // Rounded top corners: the region reaches far below, so only the top is rounded.
    bool rounded = o.Contains(hoRoundedHeader) && Bar->GetViewStyle() == vsExplorerBar;
    HRGN clip = rounded ? CreateRoundRectRgn(P.Left, P.Top, P.Right + 1, 2 * P.Bottom, 4, 4) : nullptr;
    if (clip) SelectClipRgn(C->GetHandle(), clip);
    if (s->GetCaptionStyle() == csButtonStyle) {
      if (!H->GetTransparent()) C->FillRect(P);
      Edge(C, P, flat ? (down ? BDR_SUNKENOUTER : BDR_RAISEDINNER) : (down ? EDGE_SUNKEN : EDGE_RAISED));
    } else {
      Integer index = state == 1 && o.Contains(hoDrawDownButton)       ? 2
                      : state == 2 && o.Contains(hoDrawFocusedButton)  ? 3
                      : state == 3 && o.Contains(hoDrawDisabledButton) ? 4
                                                                       : 1;
      s->GetButtonBackground(index)->Paint(Bitmap, P);
      TPen* pen = s->GetCaptionPen();
      if (o.Contains(hoDrawCaptionBorder) && pen->GetWidth() > 0) {
        C->GetPen()->Assign(pen);
        C->GetBrush()->SetStyle(bsClear);
        Integer in = pen->GetWidth() / 2, even = pen->GetWidth() % 2 == 0 ? 1 : 0;
        C->Rectangle(P.Left + in, P.Top + in, P.Right - in + even, P.Bottom - in + even);
        C->GetBrush()->SetStyle(bsSolid);
        if (rounded) {
          const TPoint corners[] = {{P.Left + 1, P.Top + 2},  {P.Left + 1, P.Top + 1},  {P.Left + 2, P.Top + 1},
                                    {P.Right - 3, P.Top + 1}, {P.Right - 2, P.Top + 1}, {P.Right - 2, P.Top + 2}};
          for (const TPoint& c : corners) C->SetPixels(c.X, c.Y, pen->GetColor());
        }
      }
    }
    if (clip) {
      SelectClipRgn(C->GetHandle(), nullptr);
      DeleteObject(clip);
    }
    TRect inner = R;
    InflateRect(inner, -1, -1);
    DrawCaptionContent(Bar, H, C, inner, down ? 1 : 0);
  }
  H->GetOnAfterDrawHeaderButton()(H, C, R);
}

void DrawHeaderBody(TZembar* Bar, TfepHeader* H, TBitmap* Bitmap, const TRect& R) {
  if (R.Bottom < R.Top || R.GetWidth() <= 0) return;
  if (!Bar->IsSliding()) H->SetBodyRect(R);
  TCanvas* C = Bitmap->GetCanvas();
  if (H->GetOnDrawHeaderBody())
    H->GetOnDrawHeaderBody()(H, C, R);
  else
    H->GetBackground()->Paint(Bitmap, R);
  H->GetGlyph()->Draw(C, R);
  TPen* pen = H->GetActiveSettings()->GetHeaderPen();
  bool frameAllowed = !Bar->GetOptions().Contains(boHeaderFrame) || Bar->GetViewStyle() == vsExplorerBar;
  if (H->GetOptions().Contains(hoDrawBorder) && pen->GetWidth() > 0 && frameAllowed) {
    C->GetPen()->Assign(pen);
    C->GetBrush()->SetStyle(bsClear);
    Integer in = pen->GetWidth() / 2, even = pen->GetWidth() % 2 == 0 ? 1 : 0;
    C->Rectangle(R.Left + in, R.Top + in, R.Right - in + even, R.Bottom - in + even);
    C->GetBrush()->SetStyle(bsSolid);
  }
  H->GetOnAfterDrawHeaderBody()(H, C, R);
  LayoutButtons(Bar, H, Bitmap, R);
  TfepButton* target = Bar->GetDropTargetButton();
  if (target && target->GetHeader() == H && target->GetButtonRect() != kfepHidden)
    Bar->DrawDropMark(C, TRect(R.Left, target->GetButtonRect().Top, R.Right, target->GetButtonRect().Bottom),
                      target->GetDropMarkKind());
}

Integer CalcBodyHeight(TZembar* Bar, TfepHeader* H) {
  if (!H->GetOpened() || H->GetButtonCount() == 0) return 0;
  TfepBarSettings* s = H->GetActiveSettings();
  TRect R(0, H->GetFirstButtonTop(), Bar->GetClientWidth(), 1 << 30);
  Integer start = R.Top;
  for (Integer i = 0; i < H->GetButtonCount(); ++i) {
    TfepButton* b = H->GetButton(i);
    if (!b->GetVisible()) continue;
    CalcButtonRects(b, R);
    R.Top = b->GetButtonRect().Bottom + s->GetDistance();
  }
  if (R.Top == start) return s->GetDistance();
  Integer pen = s->GetHeaderPen()->GetWidth();
  return R.Top + (pen < s->GetDistance() ? 2 * s->GetDistance() : 2 * pen + 2);
}

void DrawArrow(TCanvas* C, const TRect& R, bool Up, Integer State) {
  Integer x = R.Left + R.GetWidth() / 2 + (State == 1 ? 1 : 0) + (State == 3 ? 1 : 0);
  Integer y = R.Top + R.GetHeight() / 2;
  auto arrow = [&](Integer dx, Integer dy, TColor color) {
    C->GetPen()->SetColor(color);
    Integer s = Up ? 1 : -1;
    C->SetPixels(x + dx, y - s + dy, color);
    C->MoveTo(x - 1 + dx, y + dy);
    C->LineTo(x + 2 + dx, y + dy);
    C->MoveTo(x - 2 + dx, y + s + dy);
    C->LineTo(x + 3 + dx, y + s + dy);
  };
  if (State == 3) {
    arrow(0, 0, clBtnHighlight);
    arrow(-1, -1, clBtnShadow);
  } else {
    arrow(0, 0, clBlack);
  }
}

}  // namespace

void TZembar::Paint() {
  if (updating_ || painting_) return;
  painting_ = true;
  auto done = Finally([&] { painting_ = false; });
  // A paint that fails mid-slide ends the slide, and one that fails while a button blinks ends the
  // blink: its failure is reported once, not at every frame or blink; the change itself is made
  // already.
  auto endMotion = OnFailure([&] {
    StopSlide();
    SetAlertButton(nullptr);
  });
  // The off-screen bitmap is kept between paints: every paint covers all of it again.
  if (!offscreen_) {
    offscreen_ = std::make_unique<TBitmap>();
    offscreen_->SetPixelFormat(pf32bit);
  }
  if (offscreen_->GetWidth() != GetWidth() || offscreen_->GetHeight() != GetHeight())
    offscreen_->SetSize(GetWidth(), GetHeight());
  PaintBar(offscreen_.get());
  BitBlt(GetCanvas()->GetHandle(), 0, 0, GetWidth(), GetHeight(), offscreen_->GetCanvas()->GetHandle(), 0, 0, SRCCOPY);
}

void TZembar::PaintBar(TBitmap* Bitmap) {
  paintTarget_ = Bitmap;
  TCanvas* C = Bitmap->GetCanvas();
  TRect R(0, 0, GetClientWidth(), GetClientHeight());
  TRect A = R;
  for (TBevelCut cut : {bevelOuter_, bevelInner_})
    if (cut != bvNone) InflateRect(A, -bevelWidth_, -bevelWidth_);
  const TRect inner = A;
  TfepHeader* close = closeButton_->GetHeader();
  if (closeButton_->GetVisible()) {
    close->SetCaptionRect(TRect(A.Left, A.Top, A.Right, A.Top + CaptionHeight(this, close)));
    A.Top = close->GetCaptionRect().Bottom;
  }
  scrollRects_[0] =
      !IsSingleOpen() && explorerScrollOffset_ > 0 ? TRect(A.Left, A.Top, A.Right, A.Top + 14) : kfepHidden;
  Integer S = 0;
  if (viewStyle_ == vsExplorerBar || options_.Contains(boExplorerBorder)) {
    A = TRect(A.Left + border_->GetWidth(3), A.Top + border_->GetWidth(1), A.Right - border_->GetWidth(4),
              A.Bottom - border_->GetWidth(2));
    S = border_->GetWidth(5);
  }
  if (S == 0) S = 1;
  PaintBackground(Bitmap, inner, OpaqueOpenBody(A, S));
  PlaceHeaders(C, A, S);
  PaintScrollBoxes(C, A);
  if (!IsSingleOpen()) PaintExplorerArrows(C, inner);
  // A close header that is hidden has no box a press could close.
  if (closeButton_->GetVisible())
    PaintCloseHeader(C);
  else
    closeButton_->SetBoxRect(kfepHidden);
  PaintAlert(Bitmap);
  PaintBevels(C, R);
  if (Focused() && options_.Contains(hoShowFocusRect)) {
    TRect f = R;
    InflateRect(f, -1, -1);
    C->DrawFocusRect(f);
  }
}

// The bar's background, but where the open body will be painted whole over it: the body takes
// most of the bar, and filling it twice was a tenth of a paint.
void TZembar::PaintBackground(TBitmap* Bitmap, const TRect& Inner, const TRect& CoveredLater) {
  TCanvas* C = Bitmap->GetCanvas();
  HDC dc = C->GetHandle();
  int saved = SaveDC(dc);
  auto restore = Finally([dc, saved] { RestoreDC(dc, saved); });
  if (!IsRectEmpty(CoveredLater))
    ExcludeClipRect(dc, CoveredLater.Left, CoveredLater.Top, CoveredLater.Right, CoveredLater.Bottom);
  SetColor(background_->GetColor());
  background_->Paint(Bitmap, Inner);
  if (background_->GetStyle() == btTransparent) PaintParentLook(C);
}

// In the one-open layout the captions down to the open header's stack from the top, those after
// it from the bottom, and the open header's body fills the room between (PlaceHeaders). Only a
// body its background paints whole, whatever is under it, is given; and none while a slide or
// the application's handlers draw the headers.
TRect TZembar::OpaqueOpenBody(const TRect& A, Integer S) const {
  TfepHeader* open = activeHeader_;
  if (!IsSingleOpen() || IsSliding() || !open || !open->GetVisible() || onDrawHeaderButtons_ ||
      open->GetOnDrawHeaderBody() || !open->GetBackground()->IsOpaque())
    return TRect();
  Integer top = A.Top, captionBottom = top, placed = 0;
  for (Integer i = 0; i <= open->GetIndex(); ++i) {
    TfepHeader* h = GetHeader(i);
    if (!h) return TRect();  // PlaceHeaders reports it
    if (!h->GetVisible()) continue;
    captionBottom = CaptionBottom(this, h, top);
    top = captionBottom + S;
    ++placed;
  }
  Integer next = NextVisibleHeaderIndex(open->GetIndex());
  TRect body(A.Left, captionBottom + 1, A.Right, next < 0 ? A.Bottom : BottomStackTop(next, A, S, placed) - S + 1);
  return body.Bottom < body.Top || body.GetWidth() <= 0 ? TRect() : body;
}

// Where the captions from header First on start when they stack from the bottom of A, Placed
// headers having been placed above them.
Integer TZembar::BottomStackTop(Integer First, const TRect& A, Integer S, Integer Placed) const {
  Integer heights = 0;
  for (Integer j = First; j < GetHeaderCount(); ++j) {
    TfepHeader* o = GetHeader(j);
    if (o->GetVisible() && !o->GetOptions().Contains(hoNoCaption)) heights += CaptionHeight(this, o);
  }
  return A.Bottom - heights - (GetVisibleHeaderCount() - Placed) * (S - 1);
}

// Behind a transparent bar: the parent's background and paint, then the windowless controls of
// the parent that the bar overlaps.
void TZembar::PaintParentLook(TCanvas* C) {
  TWinControl* parent = GetParent();
  if (!parent) return;
  HDC dc = C->GetHandle();
  Integer border = GetBorderWidth();
  {
    int saved = SaveDC(dc);
    auto restore = Finally([dc, saved] { RestoreDC(dc, saved); });
    SetViewportOrgEx(dc, -GetLeft() - border, -GetTop() - border, nullptr);
    IntersectClipRect(dc, 0, 0, parent->GetClientWidth(), parent->GetClientHeight());
    parent->Perform(WM_ERASEBKGND, WPARAM(dc), 0);
    parent->Perform(WM_PAINT, WPARAM(dc), 0);
  }
  if (IsDesigning()) return;
  TRect mine = GetBoundsRect();
  for (Integer i = 0; i < parent->GetControlCount(); ++i) {
    TControl* c = parent->GetControl(i);
    TRect overlap;
    if (c == this || dynamic_cast<TWinControl*>(c) || !c->GetVisible() ||
        !IntersectRect(overlap, mine, c->GetBoundsRect()))
      continue;
    int saved = SaveDC(dc);
    auto restore = Finally([dc, saved] { RestoreDC(dc, saved); });
    SetViewportOrgEx(dc, c->GetLeft() - GetLeft() - border, c->GetTop() - GetTop() - border, nullptr);
    IntersectClipRect(dc, 0, 0, c->GetWidth(), c->GetHeight());
    c->Perform(WM_PAINT, WPARAM(dc), 0);
  }
}

void TZembar::PlaceHeaders(TCanvas* C, TRect& A, Integer S) {
  TBitmap* bitmap = paintTarget_;
  Integer T = A.Top, L = -100, placed = 0;
  downNeeded_ = false;
  Integer activeBodyBottom = A.Bottom;
  Integer next = activeHeader_ ? NextVisibleHeaderIndex(activeHeader_->GetIndex()) : -1;
  bool single = IsSingleOpen(), sliding = IsSliding();
  bool first = true;
  for (Integer i = 0; i < GetHeaderCount(); ++i) {
    TfepHeader* h = GetHeader(i);
    if (!h) throw Exception("Invalid Header");
    if (!h->GetVisible()) {
      h->SetCaptionRect(TRect());
      h->SetBodyRect(TRect());
      continue;
    }
    if (single && i == next) {
      T = BottomStackTop(i, A, S, placed);
      activeBodyBottom = T - S + 1;
    }
    if (!single && first) T -= explorerScrollOffset_;
    first = false;
    TRect caption(A.Left, T, A.Right, T + CaptionHeight(this, h));
    if (caption.Right < caption.Left) caption.Left = caption.Right = kfepOutOfSight;
    if (sliding) caption = h->GetCaptionRect();
    if (caption.Top > L) {
      if (onDrawHeaderButtons_)
        onDrawHeaderButtons_(this, C, caption, GetActiveIndex());
      else
        DrawHeaderCaption(this, h, bitmap, caption);
      onAfterDrawHeaderButtons_(this, C, caption, GetActiveIndex());
    } else {
      h->SetCaptionRect(caption);
    }
    if (sliding && i == slidingIndex_) DrawHeaderBody(this, h, bitmap, h->GetBodyRect());
    // Only the open header has a body: one closed without a slide (an instant change, a header
    // moved) must not keep catching the presses meant for the open header's buttons.
    if (single && !sliding && h != activeHeader_) h->SetBodyRect(TRect());
    ++placed;
    if (single) {
      if (h == activeHeader_) L = h->GetCaptionRect().Bottom;
      T = h->GetCaptionRect().Bottom + S;
    } else {
      Integer D = h->GetActiveSettings()->GetDistance();
      TRect body(A.Left, h->GetCaptionRect().Bottom + 1, A.Right,
                 h->GetCaptionRect().Bottom + 1 + CalcBodyHeight(this, h) - D);
      L = h->GetCaptionRect().Bottom - D;
      T = body.Bottom + S;
      if (h->GetOpened()) {
        h->SetBodyRect(body);
        DrawHeaderBody(this, h, bitmap, body);
        downNeeded_ = A.Bottom < body.Bottom + 5;
      } else {
        h->SetBodyRect(TRect());
        downNeeded_ = A.Bottom < h->GetCaptionRect().Bottom + 5;
      }
    }
  }
  if (sliding) {
    DrawHeaderBody(this, slide_->Old, bitmap, slide_->Old->GetBodyRect());
  } else if (single && activeHeader_) {
    DrawHeaderBody(this, activeHeader_, bitmap,
                   TRect(A.Left, activeHeader_->GetCaptionRect().Bottom + 1, A.Right, activeBodyBottom));
  }
}

// The multi-open layout's arrows: the up arrow while the column is scrolled, the down arrow while
// the last header reaches below the bottom.
void TZembar::PaintExplorerArrows(TCanvas* C, const TRect& Inner) {
  scrollRects_[1] = downNeeded_ ? TRect(Inner.Left, Inner.Bottom - 14, Inner.Right, Inner.Bottom) : kfepHidden;
  if (!downNeeded_ && scrollStates_[1] == 1 && HandleAllocated()) KillTimer(GetHandle(), kExplorerScrollTimer);
  for (size_t k = 0; k < 2; ++k) {
    if (!GetEnabled())
      scrollStates_[k] = 3;
    else if (scrollStates_[k] == 3)
      scrollStates_[k] = 0;
    if (scrollRects_[k] == kfepHidden) continue;
    Integer state = scrollStates_[k];
    C->GetBrush()->SetColor(clBtnFace);
    C->FillRect(scrollRects_[k]);
    bool flat = (flat_ || options_.Contains(boAlwaysFlatScroller)) && state != 2;
    Edge(C, scrollRects_[k],
         flat ? (state == 1 ? BDR_SUNKENOUTER : BDR_RAISEDINNER) : (state == 1 ? EDGE_SUNKEN : EDGE_RAISED));
    DrawArrow(C, scrollRects_[k], k == 0, state == 1 ? 1 : 0);
  }
}

void TZembar::PaintScrollBoxes(TCanvas* C, const TRect& A) {
  bool toolBox = scrollView_ == ssToolBox && viewStyle_ == vsOutlook;
  if (IsSliding()) {
    // The slide moves the tool box's boxes with their captions and hides the others.
    for (size_t k = 2; k <= 3; ++k)
      if (!IsRectEmpty(scrollRects_[k])) PaintScrollBox(C, k);
    return;
  }
  if (!IsSingleOpen() || !activeHeader_) {
    if (IsSingleOpen()) scrollRects_[2] = scrollRects_[3] = TRect();
    return;
  }
  TfepHeader* h = activeHeader_;
  Integer size = scrollBoxSize_;
  // The tool box puts its boxes at the right end of the captions around the body.
  auto captionBox = [](TfepHeader* on) {
    TRect cap = on->GetCaptionRect();
    TRect box(cap.Right - cap.GetHeight() - 2, cap.Top, cap.Right, cap.Bottom);
    cap.Right = box.Left;
    on->SetCaptionRect(cap);
    return box;
  };
  if (toolBox) {
    scrollRects_[2] = captionBox(h);
    Integer next = NextVisibleHeaderIndex(h->GetIndex());
    if (next == h->GetIndex() + 1) {
      scrollRects_[3] = captionBox(GetHeader(next));
    } else {
      TRect up = scrollRects_[2];
      scrollRects_[3] = TRect(up.Left, A.Bottom - (up.GetWidth() - 2), up.Right, A.Bottom);
    }
  } else if (scrollView_ == ssExpress) {
    scrollRects_[2] = TRect(A.Left, h->GetCaptionRect().Bottom, A.Right, h->GetCaptionRect().Bottom + size);
    scrollRects_[3] = TRect(A.Left, h->GetBodyRect().Bottom - size, A.Right, h->GetBodyRect().Bottom);
  } else {
    Integer right = h->GetCaptionRect().Right - 2;
    scrollRects_[2] = TRect(right - size, h->GetCaptionRect().Bottom + 2, right, h->GetCaptionRect().Bottom + 2 + size);
    scrollRects_[3] = TRect(right - size, h->GetBodyRect().Bottom - 2 - size, right, h->GetBodyRect().Bottom - 2);
  }
  for (size_t k = 2; k <= 3; ++k) {
    bool can = k == 2 ? h->CanScrollUp() : h->CanScrollDown();
    if (!GetEnabled() || !can)
      scrollStates_[k] = 3;
    else if (scrollStates_[k] == 3)
      scrollStates_[k] = 0;
    bool show = (can || toolBox) && (k == 2 || scrollRects_[3].Top > scrollRects_[2].Bottom - 1);
    if (show)
      PaintScrollBox(C, k);
    else
      scrollRects_[k] = TRect();
  }
}

void TZembar::PaintScrollBox(TCanvas* C, size_t K) {
  Integer state = scrollStates_[K];
  C->GetBrush()->SetColor(clBtnFace);
  C->FillRect(scrollRects_[K]);
  bool flat = flat_ && !(state == 2 && options_.Contains(boActivateToolBoxScroller));
  Edge(C, scrollRects_[K],
       flat ? (state == 1 ? BDR_SUNKENOUTER : BDR_RAISEDINNER) : (state == 1 ? EDGE_SUNKEN : EDGE_RAISED));
  DrawArrow(C, scrollRects_[K], K == 2, state);
}

void TZembar::PaintCloseHeader(TCanvas* C) {
  TfepHeader* close = closeButton_->GetHeader();
  DrawHeaderCaption(this, close, paintTarget_, close->GetCaptionRect());
  TRect c = close->GetCaptionRect();
  Integer right = c.Right - 2, top = c.Top + 2, bottom = c.Bottom - 2;
  TRect box(right - (bottom - top), top, right, bottom);
  if (close->GetCaptionTextRect().Right >= box.Left) {
    closeButton_->SetBoxRect(kfepHidden);
    return;
  }
  closeButton_->SetBoxRect(box);
  Integer state = closeButton_->GetState();
  if (onDrawCloseButton_) return onDrawCloseButton_(this, C, box, TfepButtonState(state));
  if (state != 0) Edge(C, box, state == 2 ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
  C->GetPen()->SetColor(clBlack);
  C->GetPen()->SetWidth(2);
  C->MoveTo(box.Left + 5, box.Top + 5);
  C->LineTo(box.Right - 5, box.Bottom - 5);
  C->MoveTo(box.Left + 5, box.Bottom - 5);
  C->LineTo(box.Right - 5, box.Top + 5);
  C->GetPen()->SetWidth(1);
}

void TZembar::PaintAlert(TBitmap* Bitmap) {
  TfepButton* b = alertButton_;
  if (!b || !b->GetAlertPhase() || b->GetHoverState() != 0) return;
  TfepHeader* h = b->GetHeader();
  bool bodyHidden = IsSingleOpen() ? h != activeHeader_ : !h->GetOpened();
  if (!h->GetVisible() || !bodyHidden) return;
  TRect r = h->GetCaptionRect();
  if (viewStyle_ == vsExplorerBar) r.Top += h->GetActiveSettings()->GetExplorerAddOn();
  fepBlend(Bitmap, r, 50, alertColor_);
}

void TZembar::PaintBevels(TCanvas* C, TRect R) {
  for (TBevelCut cut : {bevelOuter_, bevelInner_}) {
    if (cut == bvNone) continue;
    TColor tl = cut == bvLowered ? clBtnShadow : clBtnHighlight;
    TColor br = cut == bvLowered ? clBtnHighlight : clBtnShadow;
    Frame3D(C, R, tl, br, bevelWidth_);
  }
}
