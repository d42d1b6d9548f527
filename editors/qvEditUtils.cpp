#include "editors/qvEditUtils.h"

#include <algorithm>

#include "editors/qvEditPaintUtils.h"
#include "lookandfeel/qvLookAndFeels.h"
#include "lookandfeel/zqOffice11.h"
#include "lookandfeel/zqThemeManager.h"
#include "platform/graphics/ImgList.h"

namespace {

TqvEditResStringHook gEditResStringHook = nullptr;

// The theme a button is drawn with in the native style.
TzqThemeType ButtonThemeType(const TqvEditButtonViewInfoData& AData) {
  return AData.IsComboDown ? totComboBox : totButton;
}

bool IsButtonThemeAvailable(const TqvEditButtonViewInfoData& AData) {
  return AData.NativeStyle && IsThemeTypeAvailable(ButtonThemeType(AData));
}

// The content rectangle of a theme part inside (0, 0, 100, 100).
RECT ThemeContentOf100(TzqThemeType AType, int APart) {
  const RECT bounds{0, 0, 100, 100};
  RECT content = bounds;
  GetThemeBackgroundContentRect(OpenThemeByType(AType), nullptr, APart, 1, &bounds, &content);
  return content;
}

}  // namespace

void SetEditResStringHook(TqvEditResStringHook AHook) { gEditResStringHook = AHook; }
TqvEditResStringHook GetEditResStringHook() { return gEditResStringHook; }

void AssignEditResString(const String& Text, String& Dest) {
  if (gEditResStringHook)
    gEditResStringHook(Text, Dest);
  else
    Dest = Text;
}

String EditResString(const char* Text) {
  String result;
  AssignEditResString(Text, result);
  return result;
}

TqvCustomLookAndFeelPainterClass PainterClassFor(bool ANative, TqvLookAndFeelKind AKind) {
  if (ANative && AreThemesAvailable()) return PainterClass<TqvWinXPLookAndFeelPainter>();
  return PainterClassOfKind(AKind);
}

void PaintGlyph(TCanvas* ACanvas, Integer X, Integer Y, TBitmap* AGlyph, TColor ABackgroundColor, bool AEnabled,
                TBitmap* AWorkBitmap) {
  const Integer w = AGlyph->GetWidth(), h = AGlyph->GetHeight();
  if (AEnabled) {
    TCanvas* target = AWorkBitmap ? AWorkBitmap->GetCanvas() : ACanvas;
    const Integer at = AWorkBitmap ? 0 : 1;
    TBrush* brush = target->GetBrush();
    const TBrushStyle oldStyle = brush->GetStyle();
    if (AWorkBitmap || ABackgroundColor == clNone)
      brush->SetStyle(bsClear);
    else
      brush->SetColor(ABackgroundColor);
    target->BrushCopy(TRect(X * at, Y * at, X * at + w, Y * at + h), AGlyph, TRect(0, 0, w, h),
                      AGlyph->GetTransparentColor());
    brush->SetStyle(oldStyle);
    if (AWorkBitmap) ACanvas->Draw(X, Y, AWorkBitmap);
    return;
  }
  TImageList images(nullptr);
  images.SetWidth(w);
  images.SetHeight(h);
  images.AddMasked(AGlyph, AGlyph->GetTransparentColor());
  if (!AWorkBitmap && ABackgroundColor != clNone) {
    TBitmap background;
    background.SetSize(w, h);
    background.GetCanvas()->GetBrush()->SetColor(ABackgroundColor);
    background.GetCanvas()->FillRect(TRect(0, 0, w, h));
    images.Draw(background.GetCanvas(), 0, 0, 0, false);
    ACanvas->Draw(X, Y, &background);
  } else if (AWorkBitmap) {
    images.Draw(AWorkBitmap->GetCanvas(), 0, 0, 0, false);
    ACanvas->Draw(X, Y, AWorkBitmap);
  } else {
    images.Draw(ACanvas, X, Y, 0, false);
  }
}

void PaintGlyph(TqvCanvas* ACanvas, Integer X, Integer Y, TBitmap* AGlyph, TColor ABackgroundColor, bool AEnabled,
                TBitmap* AWorkBitmap) {
  PaintGlyph(ACanvas->GetCanvas(), X, Y, AGlyph, ABackgroundColor, AEnabled, AWorkBitmap);
}

void CalculateEditButtonNativeState(TqvEditButtonViewInfo& AButton) {
  TqvEditButtonViewInfoData& data = AButton.GetData();
  // Both themes number their states alike: normal 1, hot 2, pressed 3, disabled 4.
  static constexpr Integer kStates[] = {PBS_DISABLED, PBS_NORMAL, PBS_PRESSED, PBS_HOT};
  const HTHEME theme = data.NativeStyle ? OpenThemeByType(ButtonThemeType(data)) : nullptr;
  data.NativePart = theme ? (data.IsComboDown ? CP_DROPDOWNBUTTON : BP_PUSHBUTTON) : 0;
  if (!data.NativePart) {
    data.NativePartiallyTransparent = false;
    data.NativeState = 0;
    return;
  }
  // Asked with the state to be drawn, so that the answer fits what is painted.
  data.NativeState = kStates[data.State];
  data.NativePartiallyTransparent = IsThemeBackgroundPartiallyTransparent(theme, data.NativePart, data.NativeState);
}

Integer GetEditButtonWidth(TqvCanvas* ACanvas, const TqvEditButtonViewInfo& AButton) {
  const TqvEditButtonViewInfoData& data = AButton.GetData();
  Integer margin = 4;
  if (IsButtonThemeAvailable(data)) {
    const RECT content = ThemeContentOf100(ButtonThemeType(data), data.IsComboDown ? CP_DROPDOWNBUTTON : BP_PUSHBUTTON);
    margin = content.Left + (100 - content.Right);
  }
  if (AButton.GetWidth() >= 1) return std::max(AButton.GetWidth(), margin);
  const Integer scrollBarHeight = GetSystemMetrics(SM_CYHSCROLL);
  switch (data.Kind) {
    case bkGlyph:
      if (IsGlyphUsable(data.Glyph)) return data.Glyph->GetWidth() + margin;
      return scrollBarHeight;
    case bkText: return std::max(ACanvas->TextWidth(data.Caption) + 3 + margin, scrollBarHeight);
    default: return scrollBarHeight;
  }
}

Integer GetEditButtonBorderWidth(TqvCanvas*, TqvEditButtonStyle AStyle, bool ANative) {
  if (ANative) {
    const RECT content = ThemeContentOf100(totButton, BP_PUSHBUTTON);
    return content.Top + (100 - content.Bottom);
  }
  switch (AStyle) {
    case btsDefault: return 0;
    case bts3D: return 4;
    default: return 2;
  }
}

Integer NativeContentHeightCorrection(TqvCustomEditProperties* AProperties, bool AInplace) {
  return AInplace && AProperties->GetButtons()->GetCount() > 0 ? 1 : 0;
}

TColor SelectedBorderColor(bool AOffice11) { return AOffice11 ? Office11Colors().SelectedFrameColor : clHighlight; }

TColor HotButtonFaceColor(bool APressed, bool AOffice11) {
  TqvCustomLookAndFeelPainterClass painter = PainterClassOfKind(AOffice11 ? lfOffice11 : lfUltraFlat);
  return painter->GetButtonFaceColor(APressed ? qbsPressed : qbsHot);
}

// ==== Editor background and buttons ================================================================

namespace {

void FillWithBrush(TqvCanvas* ACanvas, const TRect& R, HBRUSH ABrush) {
  RECT r = R;
  FillRect(ACanvas->GetDeviceContext(), &r, ABrush);
}

void DrawEditBackgroundThemed(TqvCanvas* ACanvas, TqvCustomEditViewInfo* AViewInfo, bool APaintBackground,
                              Integer AContentMode, HBRUSH ABrush) {
  const TRect& bounds = AViewInfo->GetBounds();
  if (AViewInfo->IsInplace() || AViewInfo->GetEditBorderStyle() == ebsNone) {
    if (!AViewInfo->IsTransparent()) FillWithBrush(ACanvas, bounds, ABrush);
    return;
  }
  HTHEME theme = OpenThemeByType(totEdit);
  RECT content = bounds;
  if (AContentMode == 0) {
    GetThemeBackgroundContentRect(theme, ACanvas->GetDeviceContext(), 1, AViewInfo->GetNativeState(), &bounds,
                                  &content);
  } else if (AContentMode == 1) {
    content = TRect(bounds.Left + 3, bounds.Top + 3, AViewInfo->GetClientRect().Right - 1, bounds.Bottom - 3);
  } else {
    content = AViewInfo->GetClientRect();
  }
  std::unique_ptr<TqvRegion> saved = ACanvas->ReadClipRegion();
  ACanvas->ExcludeFromClip(content);
  DrawThemeBackground(theme, ACanvas->GetDeviceContext(), 1, AViewInfo->GetNativeState(), &bounds, nullptr);
  ACanvas->ApplyClipRegion(saved.get(), rgoCopy, true, false);
  if (AViewInfo->IsTransparent()) return;
  if (!APaintBackground && AContentMode != 2)
    FillRectAround(ACanvas, content, AViewInfo->GetBorderRect(), ABrush);
  else if (APaintBackground)
    FillWithBrush(ACanvas, content, ABrush);
}

void DrawEditBackgroundClassic(TqvCanvas* ACanvas, TqvCustomEditViewInfo* AViewInfo, bool APaintBackground,
                               HBRUSH ABrush) {
  const Integer w = GetContainerBorderWidth(TqvContainerBorderStyle(AViewInfo->GetEditBorderStyle()));
  const TqvBorders edges = AViewInfo->GetEdges();
  TRect r = AViewInfo->GetBorderRect();
  r.Left -= w;
  r.Top -= w;
  if (edges.Contains(bRight)) r.Right += w;
  if (edges.Contains(bBottom)) r.Bottom += w;
  if (AViewInfo->HasShadow()) DrawContainerShadow(ACanvas, r);
  if (!edges.Contains(bRight)) r.Right += w;
  if (!edges.Contains(bBottom)) r.Bottom += w;
  switch (AViewInfo->GetEditBorderStyle()) {
    case ebsSingle:
    case ebsThick: ACanvas->FrameBorders(r, AViewInfo->GetBorderColor(), w); break;
    case ebsFlat:
      ACanvas->DrawEdge3D(r, true, true, edges);
      InflateRect(r, -1, -1);
      ACanvas->FrameBorders(r, clBtnFace);
      break;
    case ebs3D:
      ACanvas->DrawEdge3D(r, true, true, edges);
      InflateRect(r, -1, -1);
      ACanvas->DrawTwoColorFrame(r, cl3DDkShadow, cl3DLight, edges);
      break;
    default: break;
  }
  if (AViewInfo->IsInplace()) {
    if (AViewInfo->IsTransparent()) return;
    if (APaintBackground)
      FillWithBrush(ACanvas, AViewInfo->GetBounds(), ABrush);
    else if (AViewInfo->IsInnerEditVisible())
      FillRectAround(ACanvas, AViewInfo->GetBounds(), AViewInfo->GetBorderRect(), ABrush);
  } else if (APaintBackground && !AViewInfo->IsTransparent()) {
    FillWithBrush(ACanvas, AViewInfo->GetBorderRect(), ABrush);
  }
}

}  // namespace

void DrawEditBackground(TqvCanvas* ACanvas, TqvCustomEditViewInfo* AViewInfo, bool APaintBackground,
                        Integer AContentMode) {
  HBRUSH brush = SolidBrushFor(ACanvas, AViewInfo->GetBackgroundColor());
  const bool clipButtons =
      AViewInfo->GetButtonCount() > 0 && !AViewInfo->GetButton(0)->GetData().NativePartiallyTransparent;
  std::unique_ptr<TqvRegion> saved;
  if (clipButtons) {
    saved = ACanvas->ReadClipRegion();
    for (auto& button : AViewInfo->GetButtons()) ACanvas->ExcludeFromClip(button->GetBounds());
  }
  bool handled = false;
  AViewInfo->GetOnPaintBackground()(AViewInfo, ACanvas, handled);
  if (!handled) {
    if (AViewInfo->IsNativeStyle())
      DrawEditBackgroundThemed(ACanvas, AViewInfo, APaintBackground, AContentMode, brush);
    else
      DrawEditBackgroundClassic(ACanvas, AViewInfo, APaintBackground, brush);
  }
  if (saved) ACanvas->ApplyClipRegion(saved.get(), rgoCopy, true, false);
  AViewInfo->DrawButtons(ACanvas);
}

void DrawEditButtonFrame(TqvCanvas* ACanvas, TqvCustomEditViewInfo* AViewInfo, Integer AIndex, TRect R,
                         TqvEditButtonStyle AStyle) {
  TqvEditButtonViewInfo* button = AViewInfo->GetButton(AIndex);
  const TqvEditButtonViewInfoData& data = button->GetData();
  const bool pressed = data.State == ebstPressed, hot = data.State == ebstHot;
  TColor face = data.Transparent ? data.BackgroundColor : clBtnFace;
  TColor textColor = clBtnText;
  if (data.NativePart) {
    const TzqThemeType type = data.IsComboDown ? totComboBox : totButton;
    DrawThemeBackground(OpenThemeByType(type), ACanvas->GetDeviceContext(), data.NativePart, data.NativeState,
                        &button->GetBounds(), nullptr);
    if (data.IsComboDown) return;
    RECT content = button->GetBounds();
    GetThemeBackgroundContentRect(OpenThemeByType(type), ACanvas->GetDeviceContext(), data.NativePart, data.NativeState,
                                  &button->GetBounds(), &content);
    AViewInfo->DrawButtonContent(ACanvas, AIndex, TColor(0), clBtnText, content, content);
    return;
  }
  TRect faceRect;
  switch (AStyle) {
    case bts3D:
      if (pressed) {
        ACanvas->FrameBorders(R, clBtnShadow);
        InflateRect(R, -1, -1);
        ACanvas->FrameBorders(R, face);
      } else {
        ACanvas->DrawTwoColorFrame(R, cl3DLight, cl3DDkShadow);
        InflateRect(R, -1, -1);
        ACanvas->DrawTwoColorFrame(R, clBtnHighlight, clBtnShadow);
      }
      InflateRect(R, -1, -1);
      break;
    case btsFlat:
      DrawSidedLines(ACanvas, R, sdLeft, face);
      ACanvas->DrawTwoColorFrame(R, pressed ? clBtnShadow : clBtnHighlight, pressed ? clBtnHighlight : clBtnShadow);
      InflateRect(R, -1, -1);
      DrawSidedLines(ACanvas, R, sdRight, face);
      break;
    case btsSimple:
      if (!AViewInfo->IsTransparent()) ACanvas->FrameBorders(R, data.BackgroundColor);
      InflateRect(R, -1, -1);
      DrawSidedLines(ACanvas, R, sdLeft | sdRight, face);
      break;
    case btsHotFlat: {
      static constexpr TColor kFaces[] = {clBtnFace, clBtnFace, clBtnText, clBtnShadow};
      face = data.Transparent && hot ? data.BackgroundColor : kFaces[data.State];
      const bool atRowEnd = data.LeftAlignment ? data.RightEdge : data.LeftEdge;
      if (atRowEnd) {
        ACanvas->FrameBorders(R, clBtnShadow);
      } else {
        const TqvBorders outer =
            data.LeftAlignment ? TqvBorders{bLeft, bTop, bBottom} : TqvBorders{bTop, bRight, bBottom};
        ACanvas->FrameBorders(R, clBtnShadow, 1, outer);
        ACanvas->FrameBorders(R, face, 1, data.LeftAlignment ? TqvBorders{bRight} : TqvBorders{bLeft});
      }
      InflateRect(R, -1, -1);
      DrawSidedLines(ACanvas, R, sdLeft | sdRight, face);
      textColor = data.State <= ebstNormal ? clBtnText : (hot && data.Transparent) ? clBtnShadow : clWindow;
      break;
    }
    case btsUltraFlat:
    case btsOffice11: {
      const bool office = AStyle == btsOffice11;
      if (data.Transparent)
        face = data.BackgroundColor;
      else if (pressed || hot)
        face = HotButtonFaceColor(pressed, office);
      else
        face = office && data.State == ebstNormal ? Office11Colors().FaceColor : clBtnFace;
      const TColor selected = SelectedBorderColor(office);
      const bool framed = data.State <= ebstNormal || (data.IsInplace && !(AViewInfo->GetDrawOptions() & 4));
      if (framed) {
        if (pressed || hot)
          ACanvas->FrameBorders(R, selected);
        else if (!AViewInfo->IsTransparent())
          ACanvas->FrameBorders(R, data.BackgroundColor);
        InflateRect(R, -1, -1);
        faceRect = R;
        R.Left += 1;
        R.Right -= 1;
      } else {
        faceRect = R;
        const bool atRowEnd = data.LeftAlignment ? data.LeftEdge : data.RightEdge;
        const Integer rowEndSide = data.LeftAlignment ? sdLeft : sdRight;
        const Integer otherSide = data.LeftAlignment ? sdRight : sdLeft;
        if (!atRowEnd) DrawSidedLines(ACanvas, faceRect, rowEndSide, selected);
        const Integer otherX = data.LeftAlignment ? R.Right : R.Left;
        if (otherX != (data.LeftAlignment ? AViewInfo->GetBorderRect().Right : AViewInfo->GetBorderRect().Left))
          DrawSidedLines(ACanvas, faceRect, otherSide, selected);
        InflateRect(R, -1, -1);
      }
      AViewInfo->DrawButtonContent(ACanvas, AIndex, face, textColor, R, faceRect);
      return;
    }
    default: break;
  }
  AViewInfo->DrawButtonContent(ACanvas, AIndex, face, textColor, R, R);
}

void DrawEditButtonContent(TqvCanvas* ACanvas, TqvCustomEditViewInfo* AViewInfo, Integer AIndex, TColor AGlyphColor,
                           TColor ATextColor, const TRect& AContentRect, const TRect& AFaceRect) {
  TqvEditButtonViewInfo* button = AViewInfo->GetButton(AIndex);
  const TqvEditButtonViewInfoData& data = button->GetData();
  const bool themed = data.NativePart != 0;
  const bool pressed = data.State == ebstPressed, disabled = data.State == ebstDisabled;
  const bool glyph = data.Kind == bkGlyph && IsGlyphUsable(data.Glyph);
  // The face is filled in the face colour; the marks (dots, arrow) are drawn in the text colour,
  // which stands out from the face in every button style.
  if (!themed && !glyph) AViewInfo->DrawButtonBackground(ACanvas, AIndex, AGlyphColor, AFaceRect);
  const TRect& r = AContentRect;
  switch (data.Kind) {
    case bkEllipsis: {
      const Integer s = r.Right - r.Left > 11 ? 2 : 1;
      Integer x, y;
      CenterSizeInRect(r, TSize{3 * s + 4, s}, pressed, x, y);
      auto dots = [&](Integer dx, TColor c) {
        HBRUSH brush = SolidBrushFor(ACanvas, c);
        for (Integer i = 0; i < 3; ++i)
          FillWithBrush(ACanvas, TRect(x + dx + i * (s + 2), y + dx, x + dx + i * (s + 2) + s, y + dx + s), brush);
      };
      if (disabled) {
        dots(1, clBtnHighlight);
        dots(0, clBtnShadow);
      } else {
        dots(0, ATextColor);
      }
      break;
    }
    case bkDown: {
      TRect arrow = r;
      const Integer buttonWidth = button->GetBounds().Right - button->GetBounds().Left;
      const Integer diff = buttonWidth - (arrow.Right - arrow.Left);
      arrow.Left -= pressed ? diff / 2 : diff - diff / 2;
      arrow.Right += pressed ? diff - diff / 2 : diff / 2;
      if (data.IsInplace) {
        const Integer dh = (button->GetBounds().Bottom - button->GetBounds().Top) - (arrow.Bottom - arrow.Top);
        arrow.Top -= dh / 2;
        arrow.Bottom += dh - dh / 2;
      }
      if (pressed) OffsetRect(arrow, 1, 1);
      TqvCustomLookAndFeelPainterClass painter = PainterClassOfKind(lfStandard);
      if (disabled) {
        TRect light = arrow;
        OffsetRect(light, 1, 1);
        painter->PaintFilledArrow(ACanvas, light, clBtnHighlight, adDown);
        painter->PaintFilledArrow(ACanvas, arrow, clBtnShadow, adDown);
      } else {
        painter->PaintFilledArrow(ACanvas, arrow, ATextColor, adDown);
      }
      break;
    }
    case bkGlyph: {
      if (!glyph) break;
      const Integer w = std::min(data.Glyph->GetWidth(), Integer(r.Right - r.Left));
      const Integer h = std::min(data.Glyph->GetHeight(), Integer(r.Bottom - r.Top));
      if (w <= 0 || h <= 0) break;
      Integer x, y;
      CenterSizeInRect(r, TSize{w, h}, pressed, x, y);
      const TRect face = themed ? button->GetBounds() : AFaceRect;
      TBitmap work;
      work.SetSize(face.Right - face.Left, face.Bottom - face.Top);
      TqvCanvas workCanvas(work.GetCanvas());
      const TPoint origin(face.Left, face.Top);
      SetWindowOrgEx(work.GetCanvas()->GetHandle(), origin.X, origin.Y, nullptr);
      if (themed)
        DrawThemeBackground(OpenThemeByType(data.IsComboDown ? totComboBox : totButton), work.GetCanvas()->GetHandle(),
                            data.NativePart, data.NativeState, &button->GetBounds(), nullptr);
      else
        AViewInfo->DrawButtonBackground(&workCanvas, AIndex, AGlyphColor, face);
      SetWindowOrgEx(work.GetCanvas()->GetHandle(), 0, 0, nullptr);
      TBitmap clipped;
      clipped.SetSize(w, h);
      clipped.GetCanvas()->CopyRect(TRect(0, 0, w, h), data.Glyph->GetCanvas(), TRect(0, 0, w, h));
      clipped.SetTransparentColor(data.Glyph->GetTransparentColor());
      PaintGlyph(work.GetCanvas(), x - face.Left, y - face.Top, &clipped, clNone, !disabled);
      ACanvas->DrawGraphic(face.Left, face.Top, &work);
      break;
    }
    case bkText: {
      TCanvas* canvas = ACanvas->GetCanvas();
      canvas->GetBrush()->SetStyle(bsClear);
      if (AViewInfo->GetFont()) ACanvas->SetFont(AViewInfo->GetFont());
      TRect t = r;
      InflateRect(t, -1, data.IsInplace ? 0 : -1);
      constexpr TqvTextFormat kFlags =
          qv::tfHorzCenter | qv::tfVertCenter | qv::tfSingleLine | qv::tfShowPrefix | qv::tfEndEllipsis;
      if (disabled) {
        ACanvas->DrawStateText(data.Caption, t, kFlags, false);
      } else {
        TColor color = data.CaptionColor;
        if (data.ButtonStyle == btsHotFlat && (pressed || data.State == ebstHot))
          color = ATextColor;
        else if (color == clDefault)
          color = AViewInfo->GetTextColor();
        canvas->GetFont()->SetColor(color);
        if (pressed) OffsetRect(t, 1, 1);
        ACanvas->DrawStateText(data.Caption, t, kFlags, true);
      }
      canvas->GetBrush()->SetStyle(bsSolid);
      break;
    }
  }
}

bool EditHasShadow(TqvCustomEditViewData* AViewData) {
  TqvCustomEditStyle* style = AViewData->GetCurrentStyle();
  return style->GetShadow() && !AViewData->IsNativeStyle(style->GetLookAndFeel());
}
