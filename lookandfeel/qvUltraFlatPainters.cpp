// The ultra-flat painter and its Office 2003 descendant.
#include <algorithm>

#include "lookandfeel/qvLookAndFeelPainters.h"
#include "lookandfeel/zqThemeManager.h"

namespace {

void Frame(TqvCanvas* ACanvas, const TRect& R, TColor AColor) { ACanvas->FrameBorders(R, AColor); }

const TzqOffice11Colors& Office() { return Office11Colors(); }

}  // namespace

// ---- Ultra-flat -------------------------------------------------------------------------------

void TqvUltraFlatLookAndFeelPainter::PaintBorder(TqvCanvas* ACanvas, const TRect& R) const {
  Frame(ACanvas, R, clBtnShadow);
}

TColor TqvUltraFlatLookAndFeelPainter::GetButtonFaceColor(TqvButtonState AState) const {
  if (AState == qbsHot) return GetHotTintColor();
  if (AState == qbsPressed) return GetPressedTintColor();
  return TqvCustomLookAndFeelPainter::GetButtonFaceColor(AState);
}

TRect TqvUltraFlatLookAndFeelPainter::GetButtonFocusRect(TqvCanvas*, const TRect& R) const {
  const TRect result = Deflated(R, 3);
  return IsRectEmpty(result) ? R : result;
}

TRect TqvUltraFlatLookAndFeelPainter::GetButtonGroupBorders(TqvCanvas*, Integer ACount, Integer AIndex) const {
  TRect borders(1, 2, 1, 2);
  if (AIndex == 0)
    borders.Left = 2;
  else if (AIndex == ACount - 1)
    borders.Right = 2;
  return borders;
}

TColor TqvUltraFlatLookAndFeelPainter::GetButtonGlyphColor(TqvButtonState AState, TColor AColor) const {
  if (AState == qbsPressed) return clHighlightText;
  return TqvCustomLookAndFeelPainter::GetButtonGlyphColor(AState, AColor);
}

void TqvUltraFlatLookAndFeelPainter::PaintPlainButton(TqvCanvas* ACanvas, TRect R, TColor AFrameColor, Integer AIndex,
                                                      Integer ACount, TqvButtonState AState) const {
  ++R.Top;
  --R.Bottom;
  if (AIndex == 0)
    ++R.Left;
  else if (AIndex == ACount - 1)
    --R.Right;
  if (AState == qbsNormal || AState == qbsDisabled) {
    Frame(ACanvas, R, AFrameColor);
    InflateRect(R, -1, -1);
  } else {
    ACanvas->SetBrushColor(GetFrameHotColor());
    if (AIndex > 0) ACanvas->FillArea(TRect(R.Left, R.Top, R.Left + 1, R.Bottom)), ++R.Left;
    if (AIndex < ACount - 1) ACanvas->FillArea(TRect(R.Right - 1, R.Top, R.Right, R.Bottom)), --R.Right;
  }
  FillSolid(ACanvas, R, GetButtonFaceColor(AState));
}

void TqvUltraFlatLookAndFeelPainter::PaintButtonBorder(TqvCanvas* ACanvas, const TRect& R,
                                                       TqvButtonState AState) const {
  switch (AState) {
    case qbsDefault:
      Frame(ACanvas, R, clWindowFrame);
      Frame(ACanvas, Deflated(R), clWindowFrame);
      break;
    case qbsNormal: Frame(ACanvas, R, clBtnText); break;
    case qbsDisabled: Frame(ACanvas, R, clBtnShadow); break;
    default: Frame(ACanvas, R, clHighlight); break;
  }
}

void TqvUltraFlatLookAndFeelPainter::PaintFlatButtonFrame(TqvCanvas* ACanvas, const TRect& R, bool ADown,
                                                          bool AHot) const {
  Frame(ACanvas, R, ADown ? clBtnText : AHot ? GetFrameHotColor() : clBtnShadow);
}

void TqvUltraFlatLookAndFeelPainter::PaintExpandBox(TqvCanvas* ACanvas, const TRect& R, TColor AFaceColor,
                                                    bool AExpanded) const {
  Frame(ACanvas, R, clBtnShadow);
  const TRect inner = Deflated(R);
  FillSolid(ACanvas, inner, AFaceColor == clDefault ? clBtnFace : AFaceColor);
  PaintExpandSign(ACanvas, inner, clBtnText, AExpanded);
  ACanvas->ExcludeFromClip(R);
}

void TqvUltraFlatLookAndFeelPainter::PaintCheckFrame(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState) const {
  Frame(ACanvas, R, clBtnText);
  Frame(ACanvas, Deflated(R), GetCheckFaceColor(AState));
}

void TqvUltraFlatLookAndFeelPainter::PaintHeaderSectionPlain(TqvCanvas* ACanvas, const TRect& R, const TRect& ATextRect,
                                                             TqvBorders ABorders, TqvButtonState AState,
                                                             const TqvCaption& ACaption) const {
  PaintCaptionCell(ACanvas, R, Deflated(ATextRect), AState, ACaption, false);
  PaintHeaderFrame(ACanvas, Deflated(R), {}, ABorders);
}

void TqvUltraFlatLookAndFeelPainter::PaintHeaderFrame(TqvCanvas* ACanvas, const TRect& R, TqvBorders,
                                                      TqvBorders ABorders) const {
  TqvBorders sides{bRight, bBottom};
  if (ABorders.Contains(bLeft)) sides << bLeft;
  if (ABorders.Contains(bTop)) sides << bTop;
  ACanvas->FrameBorders(R, clBtnText, 1, sides);
}

void TqvUltraFlatLookAndFeelPainter::PaintHeaderControlItemFrame(TqvCanvas* ACanvas, const TRect& R,
                                                                 TqvButtonState AState, TqvBorders ABorders) const {
  ACanvas->FrameBorders(R, AState == qbsDisabled ? clBtnShadow : clBlack, 1, ABorders);
}

void TqvUltraFlatLookAndFeelPainter::PaintHeaderControlItemContent(TqvCanvas* ACanvas, const TRect& R,
                                                                   TqvButtonState AState,
                                                                   const TqvCaption& ACaption) const {
  TqvCaption caption = ACaption;
  if (AState > qbsNormal) caption.BackgroundColor = GetButtonFaceColor(AState);
  TqvCustomLookAndFeelPainter::PaintHeaderControlItemContent(ACanvas, R, AState, caption);
}

void TqvUltraFlatLookAndFeelPainter::PaintSortMark(TqvCanvas* ACanvas, const TRect& R, bool AAscending) const {
  PaintSortTriangle(ACanvas, R, AAscending, clBtnShadow, clBtnShadow);
}

TqvBorders TqvUltraFlatLookAndFeelPainter::GetHeaderBorderSides(TqvBorders ANeighbors) const {
  TqvBorders sides = qvAllBorders;
  if (ANeighbors.Contains(bLeft)) sides >> bLeft;
  if (ANeighbors.Contains(bTop)) sides >> bTop;
  return sides;
}

void TqvUltraFlatLookAndFeelPainter::PaintFooterFrame(TqvCanvas* ACanvas, const TRect& R) const {
  ACanvas->FrameBorders(R, GetFooterSeparatorColor(), 1, TqvBorders{bRight, bBottom});
}

void TqvUltraFlatLookAndFeelPainter::PaintFooterCellFrame(TqvCanvas* ACanvas, const TRect& R) const {
  Frame(ACanvas, R, GetFooterSeparatorColor());
}

void TqvUltraFlatLookAndFeelPainter::PaintFilterDropDownBox(TqvCanvas* ACanvas, TRect R, bool AActive,
                                                            TqvButtonState AState) const {
  Frame(ACanvas, R, GetFrameColorForState(AState));
  InflateRect(R, -1, -1);
  FillSolid(ACanvas, R, GetButtonFaceColor(AState));
  PaintDropDownArrow(ACanvas, R, AActive ? TColor(0xFF0000) : GetButtonGlyphColor(AState, clDefault));
}

void TqvUltraFlatLookAndFeelPainter::PaintTabFrame(TqvCanvas* ACanvas, TRect R, bool AVertical, TqvBorders,
                                                   TqvBorder ASide) const {
  const bool far = AVertical ? ASide == bBottom : ASide == bRight;
  if (far && !AVertical) R.Bottom -= GetTabFrameWidth();
  FillSolid(ACanvas, R, far ? GetFrameGlyphColor() : GetFrameColor());
}

void TqvUltraFlatLookAndFeelPainter::PaintTabsArea(TqvCanvas* ACanvas, const TRect& R, bool,
                                                   TqvBorders ABorders) const {
  ACanvas->FrameBorders(R, GetFrameColor(), GetTabFrameWidth(), ABorders);
}

void TqvUltraFlatLookAndFeelPainter::PaintScrollBarElement(TqvCanvas* ACanvas, bool AHorizontal, const TRect& R,
                                                           TqvScrollBarPart APart, TqvButtonState AState) const {
  if (IsRectEmpty(R) || (APart == sbpThumbnail && AState == qbsDisabled)) return;
  if (APart == sbpPageUp || APart == sbpPageDown) {
    PaintScrollBarPageArea(ACanvas, R, AState);
    return;
  }
  PaintButton(ACanvas, R, "", AState);
  if (APart != sbpThumbnail) PaintButtonArrowGlyph(ACanvas, R, GetScrollBarArrowDirection(AHorizontal, APart), AState);
}

void TqvUltraFlatLookAndFeelPainter::PaintCalendarButton(TqvCanvas* ACanvas, const TRect& R,
                                                         TqvButtonState AState) const {
  PaintButton(ACanvas, R, "", AState, AState == qbsHot || AState == qbsPressed);
}

void TqvUltraFlatLookAndFeelPainter::PaintSplitterFrame(TqvCanvas* ACanvas, TRect R, bool AHorizontal,
                                                        TColor ABackground) const {
  SplitterLines(ACanvas, R, AHorizontal, GetMarkColorA(), GetMarkColorA());
  FillSolid(ACanvas, R, ABackground);
}

TColor TqvUltraFlatLookAndFeelPainter::GetFrameColorForState(TqvButtonState AState) const {
  return AState == qbsNormal ? clBtnShadow : clHighlight;
}

// ---- Office 2003 ------------------------------------------------------------------------------

TColor TqvOffice11LookAndFeelPainter::GetShadowColorA() const { return Office().ShadowColor; }
TColor TqvOffice11LookAndFeelPainter::GetHighlightColorA() const { return Office().HighlightColor; }
TColor TqvOffice11LookAndFeelPainter::GetFaceColorA() const { return Office().FaceColor; }
TColor TqvOffice11LookAndFeelPainter::GetFaceColorB() const { return Office().FaceColorB; }
TColor TqvOffice11LookAndFeelPainter::GetShadowColorC() const { return Office().ShadowColorC; }
TColor TqvOffice11LookAndFeelPainter::GetFaceColorC() const { return Office().GradientLightColor; }
TColor TqvOffice11LookAndFeelPainter::GetSelectionColor() const { return Office().SelectionColor; }
TColor TqvOffice11LookAndFeelPainter::GetMarkColorA() const { return Office().MarkColor; }
TColor TqvOffice11LookAndFeelPainter::GetFaceColorH() const { return Office().FaceColorH; }
TColor TqvOffice11LookAndFeelPainter::GetFaceColorJ() const { return Office().FaceLightColor; }
TColor TqvOffice11LookAndFeelPainter::GetOfficeColorA() const { return Office().GradientDarkColor; }
TColor TqvOffice11LookAndFeelPainter::GetOfficeColorB() const { return Office().SeparatorDarkColor; }
TColor TqvOffice11LookAndFeelPainter::GetOfficeColorC() const { return Office().SeparatorLightColor; }
TColor TqvOffice11LookAndFeelPainter::GetOfficeMiddleColor() const {
  return BlendColorPercent(Office().GradientLightColor, Office().GradientDarkColor, 50);
}
TColor TqvOffice11LookAndFeelPainter::GetFrameHotColor() const { return Office().SelectedFrameColor; }

TColor TqvOffice11LookAndFeelPainter::GetFrameColorForState(TqvButtonState AState) const {
  return AState == qbsNormal ? GetOfficeColorB() : Office().SelectedFrameColor;
}

void TqvOffice11LookAndFeelPainter::PaintCaptionCell(TqvCanvas* ACanvas, const TRect& R, const TRect& ATextRect,
                                                     TqvButtonState AState, const TqvCaption& ACaption,
                                                     bool APlainFill) const {
  const HDC dc = ACanvas->GetDeviceContext();
  if (!ACaption.OnDrawBackground || !ACaption.OnDrawBackground(ACanvas, R)) {
    const bool hot = AState == qbsHot;
    const TColor top = hot ? Office().GradientLightColor : GetOfficeMiddleColor();
    const TColor bottom = hot ? Office().GradientLightColor : GetOfficeColorA();
    if (APlainFill) {
      FillRectSolid(dc, R, top);
    } else {
      FillRectSolid(dc, TRect(R.Left, R.Top, R.Right, R.Bottom - 3), top);
      FillGradientRect(dc, TRect(R.Left, R.Bottom - 4, R.Right, R.Bottom), top, false, bottom);
    }
  }
  TqvCaption text = ACaption;
  text.OnDrawBackground = [](TqvCanvas*, const TRect&) { return true; };
  TqvCustomLookAndFeelPainter::PaintCaptionCell(ACanvas, R, ATextRect, AState, text, APlainFill);
  if (AState == qbsHot)
    FillGradientRect(ACanvas->GetDeviceContext(), TRect(R.Left - 1, R.Bottom - 2, R.Right, R.Bottom + 1),
                     Office().HotFaceColor, false, Office().HotFaceColor2);
}

void TqvOffice11LookAndFeelPainter::PaintBorder(TqvCanvas* ACanvas, const TRect& R) const {
  Frame(ACanvas, R, Office().BorderColor);
}

TColor TqvOffice11LookAndFeelPainter::GetButtonFaceColor(TqvButtonState AState) const {
  switch (AState) {
    case qbsHot: return Office().HotFaceColor;
    case qbsPressed: return Office().PressedFaceColor;
    case qbsDisabled: return clBtnFace;
    default: return Office().FaceColor;
  }
}

TColor TqvOffice11LookAndFeelPainter::GetButtonGlyphColor(TqvButtonState AState, TColor) const {
  if (AState == qbsPressed && !IsOffice11SchemeActive()) return clHighlightText;
  if (AState == qbsDisabled) return Office().DisabledColor;
  return Office().GlyphColor;
}

void TqvOffice11LookAndFeelPainter::PaintButtonBorder(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState) const {
  switch (AState) {
    case qbsDefault: TqvUltraFlatLookAndFeelPainter::PaintButtonBorder(ACanvas, R, AState); break;
    case qbsNormal: Frame(ACanvas, R, clBtnText); break;
    case qbsDisabled: Frame(ACanvas, R, Office().DisabledColor); break;
    default: Frame(ACanvas, R, Office().SelectedFrameColor); break;
  }
}

void TqvOffice11LookAndFeelPainter::PaintExpandBox(TqvCanvas* ACanvas, const TRect& R, TColor, bool AExpanded) const {
  TBitmap* source = Office11ExpandButtonBitmap(AExpanded);
  TBitmap box;
  box.Assign(source);
  // The corners blend into whatever lies under the box.
  const TColor topLeft = ACanvas->GetCanvas()->GetPixels(R.Left, R.Top);
  const TColor bottomRight = ACanvas->GetCanvas()->GetPixels(R.Right - 1, R.Bottom - 1);
  const Integer last = box.GetWidth() - 1;
  TCanvas* c = box.GetCanvas();
  c->SetPixels(0, 0, BlendColorPercent(Office11ExpandBoxLightCorner, topLeft, 25));
  const TColor dark = BlendColorPercent(Office11ExpandBoxDarkCorner, bottomRight, 25);
  c->SetPixels(last, last, dark);
  c->SetPixels(0, last, dark);
  c->SetPixels(last, 0, dark);
  ACanvas->DrawGraphic(R.Left, R.Top, &box);
}

void TqvOffice11LookAndFeelPainter::PaintSmallExpandBox(TqvCanvas* ACanvas, const TRect& R, TColor AFaceColor, TColor,
                                                        bool AExpanded) const {
  PaintExpandBox(ACanvas, R, AFaceColor, AExpanded);
}

TColor TqvOffice11LookAndFeelPainter::GetCheckFaceColor(TqvButtonState AState) const {
  if (AState == qbsHot || AState == qbsPressed || AState == qbsDisabled) return GetButtonFaceColor(AState);
  return TqvCustomLookAndFeelPainter::GetCheckFaceColor(AState);
}

void TqvOffice11LookAndFeelPainter::PaintHeaderSection(TqvCanvas* ACanvas, const TRect& R, const TRect& ATextRect,
                                                       TqvBorders ANeighbors, TqvBorders ABorders,
                                                       TqvButtonState AState, const TqvCaption& ACaption,
                                                       bool AIsLast) const {
  TqvCaption caption = ACaption;
  caption.OnDrawBackground = nullptr;
  TqvUltraFlatLookAndFeelPainter::PaintHeaderSection(ACanvas, R, ATextRect, ANeighbors, ABorders, AState, caption,
                                                     AIsLast);
}

void TqvOffice11LookAndFeelPainter::PaintHeaderFrame(TqvCanvas* ACanvas, const TRect& R, TqvBorders ANeighbors,
                                                     TqvBorders ABorders) const {
  const TColor m = GetOfficeMiddleColor(), a = GetOfficeColorA(), b = GetOfficeColorB(), c = GetOfficeColorC();
  const TColor mixMA = BlendColorPercent(m, a, 25);
  const auto vertical = [&](Integer x, Integer from, Integer to, TColor color) {
    FillSolid(ACanvas, TRect(x, from, x + 1, to + 1), color);
  };
  if (ABorders.Contains(bTop)) FillSolid(ACanvas, TRect(R.Left, R.Top, R.Right, R.Top + 1), m);
  if (ABorders.Contains(bBottom)) FillSolid(ACanvas, TRect(R.Left, R.Bottom - 1, R.Right, R.Bottom), b);
  // Each side line runs between corner pixels of its own, set after it.
  if (ABorders.Contains(bLeft)) {
    if (ANeighbors.Contains(bLeft)) {
      vertical(R.Left, R.Top + 2, R.Bottom - 3, c);
      ACanvas->SetPixel(R.Left, R.Top + 2, m);
      ACanvas->SetPixel(R.Left, R.Bottom - 3, mixMA);
    } else {
      vertical(R.Left, R.Top + 1, R.Bottom - 2, c);
    }
    ACanvas->SetPixel(R.Left, R.Top + 1, m);
    ACanvas->SetPixel(R.Left, R.Bottom - 2, a);
  }
  if (ABorders.Contains(bRight)) {
    const Integer x = R.Right - 1;
    if (ANeighbors.Contains(bRight)) {
      vertical(x, R.Top + 2, R.Bottom - 3, b);
      ACanvas->SetPixel(x, R.Top + 1, m);
      ACanvas->SetPixel(x, R.Top + 2, m);
      ACanvas->SetPixel(x, R.Bottom - 3, mixMA);
      ACanvas->SetPixel(x, R.Bottom - 2, a);
    } else {
      vertical(x, R.Top + 1, R.Bottom - 2, b);
      ACanvas->SetPixel(x, R.Top, BlendColorPercent(m, b, 50));
      ACanvas->SetPixel(x, R.Bottom - 2, BlendColorPercent(a, b, 50));
    }
  }
}

void TqvOffice11LookAndFeelPainter::PaintHeaderControlItem(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState,
                                                           TqvBorders ABorders, const TqvCaption& ACaption) const {
  PaintHeaderSection(ACanvas, R, R, {}, ABorders, AState, ACaption);
  if (AState == qbsPressed) PaintHeaderHighlight(ACanvas, R);
}

void TqvOffice11LookAndFeelPainter::PaintSortMark(TqvCanvas* ACanvas, const TRect& R, bool AAscending) const {
  PaintSortTriangle(ACanvas, R, AAscending, GetOfficeColorC(), GetOfficeColorB());
}

void TqvOffice11LookAndFeelPainter::PaintCalendarHeader(TqvCanvas* ACanvas, const TRect& R, TqvBorders, Integer AArrows,
                                                        Integer AArrowOffset, const TqvCaption& ACaption) const {
  const TRect inner = Deflated(R);
  if (!ACaption.OnDrawBackground || !ACaption.OnDrawBackground(ACanvas, inner))
    FillSolid(ACanvas, inner, ACaption.BackgroundColor);
  if (!ACaption.Text.empty()) {
    if (ACaption.Font) ACanvas->SetFont(ACaption.Font);
    ACanvas->GetCurrentFont()->SetColor(ACaption.TextColor);
    ACanvas->GetCurrentBrush()->SetStyle(bsClear);
    ACanvas->DrawStateText(ACaption.Text, inner, CaptionTextFlags(CenteredOneLine(ACaption)), true);
    ACanvas->GetCurrentBrush()->SetStyle(bsSolid);
  }
  PaintMonthArrows(ACanvas, R, clWindowText, AArrowOffset, AArrows);
}

void TqvOffice11LookAndFeelPainter::PaintCalendarFrame(TqvCanvas* ACanvas, const TRect& R) const {
  Frame(ACanvas, R, GetMarkColorA());
}

void TqvOffice11LookAndFeelPainter::PaintCalendarButton(TqvCanvas* ACanvas, const TRect& R,
                                                        TqvButtonState AState) const {
  PainterClass<TqvWinXPLookAndFeelPainter>()->PaintCalendarButton(ACanvas, R, AState);
}

void TqvOffice11LookAndFeelPainter::PaintScrollBarElement(TqvCanvas* ACanvas, bool AHorizontal, const TRect& R,
                                                          TqvScrollBarPart APart, TqvButtonState AState) const {
  const TqvCustomLookAndFeelPainterClass painter = AreThemesAvailable(1u << totScrollBar)
                                                       ? PainterClass<TqvWinXPLookAndFeelPainter>()
                                                       : PainterClass<TqvStandardLookAndFeelPainter>();
  painter->PaintScrollBarElement(ACanvas, AHorizontal, R, APart, AState);
}
