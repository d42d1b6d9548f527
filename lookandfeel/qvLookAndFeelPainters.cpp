#include "lookandfeel/qvLookAndFeelPainters.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "lookandfeel/qvClasses.h"
#include "lookandfeel/qvLookAndFeels.h"
#include "platform/graphics/ImgList.h"
#include "platform/rtl/Math.h"

TqvTextFormat CaptionTextFlags(const TqvCaption& Caption) {
  static constexpr TqvTextFormat Horz[] = {qv::tfLeft, qv::tfRight, qv::tfHorzCenter};
  static constexpr TqvTextFormat Vert[] = {qv::tfTop, qv::tfBottom, qv::tfVertCenter};
  TqvTextFormat flags = Horz[Caption.AlignHorz] | Vert[static_cast<size_t>(Caption.AlignVert)];
  flags |= Caption.MultiLine ? qv::tfWordBreak : qv::tfSingleLine;
  if (Caption.ShowEndEllipsis) flags |= qv::tfEndEllipsis;
  return flags;
}

TRect Deflated(const TRect& R, Integer D) {
  TRect result = R;
  InflateRect(result, -D, -D);
  return result;
}

TqvCaption CenteredOneLine(const TqvCaption& ACaption) {
  TqvCaption caption = ACaption;
  caption.AlignHorz = taCenter;
  caption.AlignVert = TqvAlignmentVert::vaCenter;
  caption.MultiLine = false;
  return caption;
}

void SplitterLines(TqvCanvas* ACanvas, TRect& R, bool AHorizontal, TColor AFirst, TColor ASecond) {
  if (AHorizontal) {
    FillSolid(ACanvas, TRect(R.Left, R.Top, R.Right, R.Top + 1), AFirst);
    FillSolid(ACanvas, TRect(R.Left, R.Bottom - 1, R.Right, R.Bottom), ASecond);
    InflateRect(R, 1, -1);
  } else {
    FillSolid(ACanvas, TRect(R.Left, R.Top, R.Left + 1, R.Bottom), AFirst);
    FillSolid(ACanvas, TRect(R.Right - 1, R.Top, R.Right, R.Bottom), ASecond);
    InflateRect(R, -1, 1);
  }
}

void FillSolid(TqvCanvas* ACanvas, const TRect& R, TColor AColor) {
  ACanvas->SetBrushColor(AColor);
  ACanvas->FillArea(R);
}

void DrawRing(TqvCanvas* ACanvas, const TRect& R, TColor ALeftTop, TColor ARightBottom, TqvBorders ABorders) {
  ACanvas->DrawTwoColorFrame(R, ALeftTop, ARightBottom, ABorders, 1);
}

TqvArrowDirection GetScrollBarArrowDirection(bool AHorizontal, TqvScrollBarPart APart) {
  return TqvArrowDirection(2 * Integer(AHorizontal) + (APart == sbpLineUp ? 0 : 1));
}

namespace {

bool IsVertical(TqvArrowDirection D) { return D == adUp || D == adDown; }

// The three corners of an arrow in R: proportioned arrows are first given a square rectangle.
std::vector<TPoint> ArrowPoints(TRect R, TqvArrowDirection ADirection, bool AProportional) {
  if (AProportional) {
    const Integer difference = R.GetWidth() - R.GetHeight();
    if (difference > 0)
      InflateRect(R, -difference / 2, 0);
    else
      InflateRect(R, 0, difference / 2);
  }
  const bool vertical = IsVertical(ADirection);
  const Integer side = vertical ? R.GetWidth() : R.GetHeight();
  Integer base = (side - 1) / 2;
  if (base % 2 == 0) ++base;
  const Integer height = base / 2 + 1;
  if (vertical) {
    const Integer x = R.Left + (R.GetWidth() - base) / 2;
    const Integer y = R.Top + MulDiv(R.GetHeight() - height, 1, 2);
    if (ADirection == adDown) return {{x, y}, {x + base - 1, y}, {x + base / 2, y + height - 1}};
    return {{x + base / 2, y}, {x, y + height - 1}, {x + base - 1, y + height - 1}};
  }
  const Integer y = R.Top + (R.GetHeight() - base) / 2;
  const Integer x = R.Left + MulDiv(R.GetWidth() - height, 1, 2);
  if (ADirection == adRight) return {{x, y}, {x, y + base - 1}, {x + height - 1, y + base / 2}};
  return {{x + height - 1, y}, {x + height - 1, y + base - 1}, {x, y + base / 2}};
}

void FillPolygon(TqvCanvas* ACanvas, const std::vector<TPoint>& Points, TColor AColor) {
  ACanvas->SetBrushColor(AColor);
  ACanvas->GetCurrentPen()->SetColor(AColor);
  ACanvas->Polygon(Points);
}

void Line(TqvCanvas* ACanvas, Integer X1, Integer Y1, Integer X2, Integer Y2) {
  ACanvas->MoveTo(X1, Y1);
  ACanvas->LineTo(X2, Y2);
}

}  // namespace

// ---- Base painter -----------------------------------------------------------------------------

void TqvCustomLookAndFeelPainter::PaintDropDownArrow(TqvCanvas* ACanvas, const TRect& R, TColor AColor) const {
  Integer w = R.GetWidth() / 2;
  if (w % 2 == 0) ++w;
  const Integer h = w / 2 + 1;
  const Integer left = (R.Left + R.Right - w) / 2, top = MulDiv(R.Top + R.Bottom - h, 1, 2);
  FillPolygon(ACanvas, {{left, top}, {left + w - 1, top}, {left + w / 2, top + h - 1}}, AColor);
}

void TqvCustomLookAndFeelPainter::PaintCaptionCell(TqvCanvas* ACanvas, const TRect& R, const TRect& ATextRect,
                                                   TqvButtonState, const TqvCaption& ACaption, bool) const {
  if (!ACaption.OnDrawBackground || !ACaption.OnDrawBackground(ACanvas, R))
    FillSolid(ACanvas, R, ACaption.BackgroundColor);
  if (ACaption.Text.empty()) return;
  if (ACaption.Font) ACanvas->SetFont(ACaption.Font);
  ACanvas->GetCurrentFont()->SetColor(ACaption.TextColor);
  ACanvas->GetCurrentBrush()->SetStyle(bsClear);
  ACanvas->DrawStateText(ACaption.Text, ATextRect, CaptionTextFlags(ACaption), true);
  ACanvas->GetCurrentBrush()->SetStyle(bsSolid);
}

TRect TqvCustomLookAndFeelPainter::GetCellContentRect(const TRect& R) const {
  TRect result = R;
  InflateRect(result, -GetFooterCellFrameWidth(), -GetFooterCellFrameWidth());
  return result;
}

TRect TqvCustomLookAndFeelPainter::GetCellTextRect(const TRect& R) const {
  TRect result = GetCellContentRect(R);
  InflateRect(result, -2, -2);
  return result;
}

void TqvCustomLookAndFeelPainter::PaintFilledArrow(TqvCanvas* ACanvas, const TRect& R, TColor AColor,
                                                   TqvArrowDirection ADirection) const {
  FillPolygon(ACanvas, ArrowPoints(R, ADirection, true), AColor);
}

void TqvCustomLookAndFeelPainter::PaintArrowButton(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState,
                                                   TqvArrowDirection ADirection, bool APaintButton) const {
  if (APaintButton)
    PaintButtonFace(ACanvas, R, AState);
  else
    FillSolid(ACanvas, R, GetButtonFaceColor(AState));
  FillPolygon(ACanvas, ArrowPoints(R, ADirection, false), GetButtonGlyphColor(AState, clDefault));
}

void TqvCustomLookAndFeelPainter::PaintButtonFace(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState) const {
  FillSolid(ACanvas, R, GetButtonFaceColor(AState));
  PaintButtonBorder(ACanvas, R, AState);
}

void TqvCustomLookAndFeelPainter::PaintButtonArrowGlyph(TqvCanvas* ACanvas, const TRect& R,
                                                        TqvArrowDirection ADirection, TqvButtonState AState) const {
  std::vector<TPoint> points = ArrowPoints(R, ADirection, true);
  const auto shifted = [&](Integer d) {
    std::vector<TPoint> result = points;
    for (TPoint& p : result) p = TPoint(p.X + d, p.Y + d);
    return result;
  };
  if (AState == qbsPressed) {
    FillPolygon(ACanvas, shifted(GetButtonPressedShift()), GetButtonGlyphColor(AState, clDefault));
  } else if (AState == qbsDisabled) {
    FillPolygon(ACanvas, shifted(1), clBtnHighlight);
    FillPolygon(ACanvas, points, clBtnShadow);
  } else {
    FillPolygon(ACanvas, points, GetButtonGlyphColor(AState, clDefault));
  }
}

TRect TqvCustomLookAndFeelPainter::GetButtonFocusRect(TqvCanvas*, const TRect& R) const {
  TRect result = R;
  InflateRect(result, -4, -4);
  return IsRectEmpty(result) ? R : result;
}

TRect TqvCustomLookAndFeelPainter::GetButtonGroupBorders(TqvCanvas*, Integer, Integer) const {
  const Integer w = GetButtonBorderWidth(qbsNormal);
  return TRect(w, w, w, w);
}

TColor TqvCustomLookAndFeelPainter::GetButtonGlyphColor(TqvButtonState AState, TColor AColor) const {
  if (AState == qbsDisabled) return clBtnShadow;
  return AColor == clDefault ? clBtnText : AColor;
}

void TqvCustomLookAndFeelPainter::PaintButton(TqvCanvas* ACanvas, TRect R, const String& ACaption,
                                              TqvButtonState AState, bool ADrawBorder, TColor AFaceColor,
                                              TColor ATextColor) const {
  if (ADrawBorder) {
    PaintButtonBorder(ACanvas, R, AState);
    InflateRect(R, -GetButtonBorderWidth(AState), -GetButtonBorderWidth(AState));
  }
  FillSolid(ACanvas, R, AFaceColor == clDefault ? GetButtonFaceColor(AState) : AFaceColor);
  ACanvas->GetCurrentFont()->SetColor(ATextColor == clDefault ? GetButtonGlyphColor(AState, clDefault) : ATextColor);
  ACanvas->GetCurrentBrush()->SetStyle(bsClear);
  // An even height, and one more row above small buttons, centre the caption as the eye expects.
  if (R.GetHeight() % 2 != 0) --R.Bottom;
  if (R.GetHeight() < 18) --R.Top;
  if (AState == qbsPressed) OffsetRect(R, GetButtonPressedShift(), GetButtonPressedShift());
  ACanvas->DrawStateText(ACaption, R, qv::tfHorzCenter | qv::tfVertCenter | qv::tfSingleLine | qv::tfShowPrefix,
                         AState != qbsDisabled);
  ACanvas->GetCurrentBrush()->SetStyle(bsSolid);
}

void TqvCustomLookAndFeelPainter::PaintPlainButton(TqvCanvas* ACanvas, TRect R, TColor, Integer, Integer,
                                                   TqvButtonState AState) const {
  PaintButton(ACanvas, R, "", AState);
}

void TqvCustomLookAndFeelPainter::PaintGroupExpandBox(TqvCanvas* ACanvas, const TRect& R, bool AExpanded,
                                                      TqvButtonState AState) const {
  PaintButton(ACanvas, R, "", AState);
  PaintGroupExpandMark(ACanvas, R, AExpanded, AState);
}

void TqvCustomLookAndFeelPainter::PaintSmallExpandBox(TqvCanvas* ACanvas, const TRect& R, TColor AFaceColor,
                                                      TColor AFrameColor, bool AExpanded) const {
  ACanvas->FrameBorders(R, AFrameColor);
  TRect inner = R;
  InflateRect(inner, -1, -1);
  if (AFaceColor != clDefault) FillSolid(ACanvas, inner, AFaceColor);
  PaintExpandSign(ACanvas, R, clBtnText, AExpanded);
}

bool TqvCustomLookAndFeelPainter::HitTestGroupExpandBox(const TRect& R, const TPoint& P) const {
  return PtInRect(R, P);
}

TColor TqvCustomLookAndFeelPainter::GetCheckFaceColor(TqvButtonState AState) const {
  return (AState == qbsPressed || AState == qbsDisabled) ? clBtnFace : clWindow;
}

TSize TqvCustomLookAndFeelPainter::GetCheckSize() const {
  static const TSize size = [] {
    TBitmap sheet;
    sheet.SetHandle(LoadBitmap(nullptr, OBM_CHECKBOXES));
    return TSize{sheet.GetWidth() / 4, sheet.GetHeight() / 3};
  }();
  return size;
}

void TqvCustomLookAndFeelPainter::PaintCheckFace(TqvCanvas* ACanvas, const TRect& R, TColor AMarkColor,
                                                 TqvCheckBoxState ACheckState, TqvButtonState AState) const {
  FillSolid(ACanvas, R, GetCheckFaceColor(AState));
  if (ACheckState == qcsUnchecked) return;
  const Integer w = R.GetWidth() - 2, h = R.GetHeight() - 4, x0 = (R.Left + R.Right) / 2 - 1;
  ACanvas->GetCurrentPen()->SetColor(AMarkColor);
  for (Integer d = 0; d <= 2; ++d) {
    const Integer y = (R.Top + R.Bottom + h) / 2 - 2 + d;
    ACanvas->Polyline({{x0 - w / 2 + 1, y - h / 2}, {x0, y}, {x0 + w / 2 + 2, y - h}});
  }
}

void TqvCustomLookAndFeelPainter::PaintCheckBox(TqvCanvas* ACanvas, TRect R, TqvCheckBoxState ACheckState,
                                                TqvButtonState AState) const {
  PaintCheckFrame(ACanvas, R, AState);
  InflateRect(R, -GetCheckFrameWidth(), -GetCheckFrameWidth());
  PaintCheckFace(ACanvas, R, AState == qbsDisabled ? clGrayText : clBtnText, ACheckState, AState);
}

void TqvCustomLookAndFeelPainter::PaintHeaderSection(TqvCanvas* ACanvas, const TRect& R, const TRect& ATextRect,
                                                     TqvBorders ANeighbors, TqvBorders ABorders, TqvButtonState AState,
                                                     const TqvCaption& ACaption, bool) const {
  PaintHeaderFrame(ACanvas, R, ANeighbors, ABorders);
  PaintCaptionCell(ACanvas, GetHeaderInnerRect(R, ABorders), ATextRect, AState, ACaption, false);
}

void TqvCustomLookAndFeelPainter::PaintHeaderSectionPlain(TqvCanvas* ACanvas, const TRect& R, const TRect& ATextRect,
                                                          TqvBorders ABorders, TqvButtonState AState,
                                                          const TqvCaption& ACaption) const {
  PaintHeaderSection(ACanvas, R, ATextRect, {}, ABorders, AState, ACaption);
}

void TqvCustomLookAndFeelPainter::PaintHeaderControlItem(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState,
                                                         TqvBorders ABorders, const TqvCaption& ACaption) const {
  PaintHeaderControlItemFrame(ACanvas, R, AState, ABorders);
  PaintHeaderControlItemContent(ACanvas, GetHeaderControlItemContentRect(R, AState), AState, ACaption);
}

void TqvCustomLookAndFeelPainter::PaintHeaderControlItemContent(TqvCanvas* ACanvas, const TRect& R,
                                                                TqvButtonState AState,
                                                                const TqvCaption& ACaption) const {
  FillSolid(ACanvas, R, ACaption.BackgroundColor);
  PaintHeaderControlItemText(ACanvas, GetHeaderControlItemTextRect(R, AState), AState, ACaption);
}

void TqvCustomLookAndFeelPainter::PaintHeaderControlItemText(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState,
                                                             const TqvCaption& ACaption) const {
  if (ACaption.Font) ACanvas->SetFont(ACaption.Font);
  ACanvas->GetCurrentFont()->SetColor(ACaption.TextColor);
  ACanvas->GetCurrentBrush()->SetStyle(bsClear);
  ACanvas->DrawStateText(ACaption.Text, R, CaptionTextFlags(ACaption), AState != qbsDisabled);
  ACanvas->GetCurrentBrush()->SetStyle(bsSolid);
}

TRect TqvCustomLookAndFeelPainter::GetHeaderOuterRect(const TRect& R, TqvBorders ANeighbors,
                                                      TqvBorders ABorders) const {
  const TqvBorders widened = ABorders - GetHeaderBorderSides(ANeighbors);
  const Integer w = GetHeaderFrameWidth();
  TRect result = R;
  if (widened.Contains(bLeft)) result.Left -= w;
  if (widened.Contains(bTop)) result.Top -= w;
  if (widened.Contains(bRight)) result.Right += w;
  if (widened.Contains(bBottom)) result.Bottom += w;
  return result;
}

TRect TqvCustomLookAndFeelPainter::GetHeaderInnerRect(const TRect& R, TqvBorders ABorders) const {
  const Integer w = GetHeaderFrameWidth();
  TRect result = R;
  if (ABorders.Contains(bLeft)) result.Left += w;
  if (ABorders.Contains(bTop)) result.Top += w;
  if (ABorders.Contains(bRight)) result.Right -= w;
  if (ABorders.Contains(bBottom)) result.Bottom -= w;
  return result;
}

TRect TqvCustomLookAndFeelPainter::GetHeaderControlItemTextRect(const TRect& R, TqvButtonState AState) const {
  TRect result = R;
  if (AState == qbsPressed) OffsetRect(result, 1, 1);
  return result;
}

TRect TqvCustomLookAndFeelPainter::GetHeaderControlItemContentRect(const TRect& R, TqvButtonState AState) const {
  TRect result = R;
  InflateRect(result, -GetHeaderControlItemFrameWidth(AState), -GetHeaderControlItemFrameWidth(AState));
  return result;
}

Integer TqvCustomLookAndFeelPainter::GetHeaderWidthForText(TqvCanvas* ACanvas, TqvBorders ABorders, TFont* AFont,
                                                           const String& AText) const {
  ACanvas->SetFont(AFont);
  Integer result = ACanvas->TextWidth(AText) + 4;
  if (ABorders.Contains(bLeft)) result += GetHeaderFrameWidth();
  if (ABorders.Contains(bRight)) result += GetHeaderFrameWidth();
  return result;
}

void TqvCustomLookAndFeelPainter::PaintFooterCell(TqvCanvas* ACanvas, const TRect& R,
                                                  const TqvCaption& ACaption) const {
  PaintFooterCellFrame(ACanvas, R);
  TqvCaption caption = ACaption;
  caption.ShowEndEllipsis = false;
  PaintCaptionCell(ACanvas, GetCellContentRect(R), GetCellTextRect(R), qbsDefault, caption, true);
}

void TqvCustomLookAndFeelPainter::PaintFooterSeparator(TqvCanvas* ACanvas, const TRect& R) const {
  FillSolid(ACanvas, R, GetFooterSeparatorColor());
}

void TqvCustomLookAndFeelPainter::PaintFilterActivationBox(TqvCanvas* ACanvas, const TRect& R,
                                                           TqvCheckBoxState ACheckState, TqvButtonState AState) const {
  PaintCheckBox(ACanvas, R, ACheckState, AState);
}

void TqvCustomLookAndFeelPainter::PaintFilterCloseBox(TqvCanvas* ACanvas, TRect R, TqvButtonState AState) const {
  PaintButtonBorder(ACanvas, R, AState);
  InflateRect(R, -GetButtonBorderWidth(qbsNormal), -GetButtonBorderWidth(qbsNormal));
  FillSolid(ACanvas, R, GetButtonFaceColor(AState));
  PaintButtonCross(ACanvas, R, GetButtonGlyphState(AState), GetButtonGlyphColor(AState, clDefault));
}

void TqvCustomLookAndFeelPainter::PaintIndicatorCell(TqvCanvas* ACanvas, const TRect& R, Integer AKind,
                                                     TColor ABackgroundColor) const {
  TqvCaption caption;
  caption.TextColor = clNone;
  caption.BackgroundColor = ABackgroundColor;
  const TqvBorders neighbours{bTop, bBottom};
  PaintHeaderSection(ACanvas, R, R, neighbours, GetHeaderBorderSides(neighbours), qbsNormal, caption);
  PaintIndicatorImage(ACanvas, R, AKind);
}

void TqvCustomLookAndFeelPainter::PaintIndicatorCellPlain(TqvCanvas* ACanvas, const TRect& R, Integer AKind,
                                                          TColor ABackgroundColor) const {
  TqvCaption caption;
  caption.TextColor = clNone;
  caption.BackgroundColor = ABackgroundColor;
  PaintHeaderSectionPlain(ACanvas, R, R, qvAllBorders, qbsNormal, caption);
  PaintIndicatorImage(ACanvas, R, AKind);
}

void TqvCustomLookAndFeelPainter::PaintCalendarHeader(TqvCanvas* ACanvas, const TRect& R, TqvBorders ANeighbors,
                                                      Integer AArrows, Integer AArrowOffset,
                                                      const TqvCaption& ACaption) const {
  PaintHeaderSection(ACanvas, R, R, ANeighbors, GetHeaderBorderSides(ANeighbors), qbsNormal, CenteredOneLine(ACaption));
  PaintMonthArrows(ACanvas, R, clWindowText, AArrowOffset, AArrows);
}

void TqvCustomLookAndFeelPainter::PaintClassicCalendarHeader(TqvCanvas* ACanvas, const TRect& R, TqvBorders ANeighbors,
                                                             Integer AArrows, Integer AArrowOffset,
                                                             const TqvCaption& ACaption) const {
  TqvBorders sides = qvAllBorders;
  if (ANeighbors.Contains(bLeft)) sides >> bLeft;
  if (ANeighbors.Contains(bRight)) sides >> bRight;
  ACanvas->FrameBorders(R, clBlack, 1, sides);
  const TRect inner = GetHeaderInnerRect(R, sides);
  PaintHeaderSection(ACanvas, inner, inner, {}, qvAllBorders, qbsNormal, CenteredOneLine(ACaption));
  PaintMonthArrows(ACanvas, R, clWindowText, AArrowOffset, AArrows);
}

void TqvCustomLookAndFeelPainter::PaintCalendarButton(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState) const {
  PaintButton(ACanvas, R, "", AState);
}

// ---- Shared routines --------------------------------------------------------------------------

void TqvCustomLookAndFeelPainter::PaintExpandSign(TqvCanvas* ACanvas, const TRect& R, TColor AColor,
                                                  bool AExpanded) const {
  const Integer x0 = MidValue(R.Left, R.Right), y0 = MidValue(R.Top, R.Bottom);
  const Integer half = (R.GetWidth() - 4) / 2;
  FillSolid(ACanvas, TRect(x0 - half, y0, x0 + half + 1, y0 + 1), AColor);
  if (!AExpanded) FillSolid(ACanvas, TRect(x0, y0 - half, x0 + 1, y0 + half + 1), AColor);
}

void TqvCustomLookAndFeelPainter::PaintGroupExpandMark(TqvCanvas* ACanvas, const TRect& R, bool AExpanded,
                                                       TqvButtonState AState) const {
  // Two chevrons of 7 x 3 pixels, each arm two pixels thick, one empty row between them: the mark
  // is centred as a whole.
  constexpr Integer Width = 7, Height = 3, Size = Height + 1, Total = Size + Height;
  const Integer x0 = R.Left + (R.GetWidth() - Width) / 2, y0 = R.Top + (R.GetHeight() - Total) / 2;
  ACanvas->SetBrushColor(GetButtonGlyphColor(AState, clDefault));
  for (Integer chevron = 0; chevron < 2; ++chevron)
    for (Integer row = 0; row < Height; ++row) {
      const Integer y = y0 + chevron * Size + (AExpanded ? Height - 1 - row : row);
      ACanvas->FillArea(TRect(x0 + row, y, x0 + row + 2, y + 1));
      ACanvas->FillArea(TRect(x0 + Width - 2 - row, y, x0 + Width - row, y + 1));
    }
}

void TqvCustomLookAndFeelPainter::PaintSortTriangle(TqvCanvas* ACanvas, const TRect& R, bool AAscending, TColor ALight,
                                                    TColor ADark) const {
  const TSize size = GetSortMarkSize();
  const Integer x0 = R.Left + (R.GetWidth() - size.cx) / 2 - (size.cx % 2 == 0 ? 1 : 0);
  const Integer y0 = R.Top + (R.GetHeight() - size.cy) / 2;
  const Integer apexX = x0 + size.cx / 2, right = x0 + size.cx - 1;
  const Integer apexY = AAscending ? y0 : y0 + size.cy - 1, baseY = AAscending ? y0 + size.cy - 1 : y0;
  // The slanted edges aim one pixel past their corners (a line leaves out its last point); on a
  // mark taller than wide that overshoot would land beside the base, outside the mark's size.
  const HDC dc = ACanvas->GetDeviceContext();
  const HRGN clip = PushClipRect(dc, Bounds(x0, y0, size.cx, size.cy));
  TPen* pen = ACanvas->GetCurrentPen();
  pen->SetColor(ALight);
  Line(ACanvas, apexX, apexY, right + 1, baseY + (AAscending ? 1 : -1));
  pen->SetColor(ADark);
  Line(ACanvas, apexX, apexY, x0 - 1, baseY + (AAscending ? 1 : -1));
  Line(ACanvas, apexX - 1, apexY, x0, baseY);
  pen->SetColor(AAscending ? ALight : ADark);
  Line(ACanvas, x0, baseY, right + 1, baseY);
  PopClipRegion(dc, clip);
}

void TqvCustomLookAndFeelPainter::PaintButtonCross(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState,
                                                   TColor AColor) const {
  Integer arm = GetFilterCloseBoxSize().cx / 2;
  if (arm % 2 == 0) --arm;
  Integer x = R.Left + (R.GetWidth() - arm) / 2, y = R.Top + (R.GetHeight() - arm) / 2;
  if (AState == qbsPressed) ++x, ++y;
  ACanvas->GetCurrentPen()->SetColor(AColor);
  for (Integer thickness = 0; thickness < 2; ++thickness) {
    Line(ACanvas, x + thickness, y, x + arm, y + arm - thickness);
    Line(ACanvas, x + arm - 1 - thickness, y, x - 1, y + arm - thickness);
  }
}

void TqvCustomLookAndFeelPainter::PaintIndicatorImage(TqvCanvas* ACanvas, const TRect& R, Integer AKind) const {
  TImageList* images = IndicatorImages();
  if (AKind <= 0 || AKind > images->GetCount()) return;
  images->Draw(ACanvas->GetCanvas(), (R.Left + R.Right - images->GetWidth()) / 2,
               (R.Top + R.Bottom - images->GetHeight()) / 2, AKind - 1);
}

void TqvCustomLookAndFeelPainter::PaintMonthArrows(TqvCanvas* ACanvas, TRect R, TColor AColor, Integer AOffset,
                                                   Integer AArrows) const {
  R.Top += GetBorderWidth();
  InflateRect(R, 0, -1);
  Integer c = (R.Bottom - R.Top) / 2;
  if (c % 2 == 0) ++c;
  const auto arrow = [&](Integer dir, Integer x0) {
    const Integer y0 = (R.Top + R.Bottom - c) / 2 - 1;
    FillPolygon(ACanvas, {{x0, y0}, {x0, y0 + c + 1}, {x0 - dir * (c / 2 + 1), y0 + c / 2 + 1}}, AColor);
  };
  if (AArrows == 1 || AArrows == 3) arrow(+1, R.Left + (AOffset - 1));
  if (AArrows == 2 || AArrows == 3) arrow(-1, R.Right - (AOffset - 1));
}

void TqvCustomLookAndFeelPainter::PaintScrollBarPageArea(TqvCanvas* ACanvas, const TRect& R,
                                                         TqvButtonState AState) const {
  ACanvas->FillArea(R, ScrollBarPatternBitmap(AState == qbsPressed));
  ACanvas->GetCurrentBrush()->SetStyle(bsSolid);
}

// ---- Process-wide images ------------------------------------------------------------------------

namespace {

std::unique_ptr<TBitmap> CheckerBitmap(TColor AOdd, TColor AEven) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(8, 8);
  for (Integer y = 0; y < 8; ++y)
    for (Integer x = 0; x < 8; ++x) bitmap->GetCanvas()->SetPixels(x, y, (x % 2 != y % 2) ? AOdd : AEven);
  return bitmap;
}

struct TScrollBarPatterns {
  std::array<std::unique_ptr<TBitmap>, 2> Bitmaps{CheckerBitmap(clBtnHighlight, clBtnFace),
                                                  CheckerBitmap(cl3DDkShadow, clBlack)};
};
constinit TUnitObject<TScrollBarPatterns> gScrollBarPatterns;

std::array<std::unique_ptr<TBitmap>, 2>& ScrollBarPatterns() {
  return gScrollBarPatterns.In(qvLookAndFeelPaintersUnit).Bitmaps;
}

}  // namespace

namespace {

// The six 8 x 9 indicator images (arrow, edit, insert, multi-dot, multi-arrow, filter) in black
// on white, white being transparent. Each row is 8 pixels, '#' drawn.
constexpr const char* IndicatorShapes[6][9] = {
    {"........", "..#.....", "..##....", "..###...", "..####..", "..###...", "..##....", "..#.....", "........"},
    {"........", ".##.##..", "...#....", "...#....", "...#....", "...#....", "...#....", ".##.##..", "........"},
    {"........", "...#....", ".#.#.#..", "..###...", ".#####..", "..###...", ".#.#.#..", "...#....", "........"},
    {"........", "........", "........", "...##...", "..####..", "..####..", "...##...", "........", "........"},
    {"#.......", "##......", "###.....", "##......", "#.......", "....##..", "...####.", "...####.", "....##.."},
    {"........", "########", ".######.", "..####..", "...##...", "...##...", "...##...", "...#....", "........"},
};

std::unique_ptr<TImageList> MakeIndicatorImages() {
  auto list = std::make_unique<TImageList>(nullptr);
  list->SetWidth(8);
  list->SetHeight(9);
  TBitmap image;
  image.SetSize(8, 9);
  for (const auto& shape : IndicatorShapes) {
    for (Integer y = 0; y < 9; ++y)
      for (Integer x = 0; x < 8; ++x) image.GetCanvas()->SetPixels(x, y, shape[y][x] == '#' ? clBlack : clWhite);
    list->AddMasked(&image, clWhite);
  }
  return list;
}

struct TIndicatorImages {
  std::unique_ptr<TImageList> List = MakeIndicatorImages();
};
constinit TUnitObject<TIndicatorImages> gIndicatorImages;

}  // namespace

TImageList* IndicatorImages() { return gIndicatorImages.In(qvLookAndFeelPaintersUnit).List.get(); }

TBitmap* ScrollBarPatternBitmap(bool APressed) { return ScrollBarPatterns()[APressed ? 1 : 0].get(); }

void RepaintScrollBarPattern() { ScrollBarPatterns()[0] = CheckerBitmap(clBtnHighlight, clBtnFace); }

Integer RadioImageIndex(TqvButtonState AState, bool AChecked, TqvLookAndFeelKind AKind, bool AEmphasis1,
                        bool AEmphasis2) {
  // The default state has no image of its own: it looks like the normal state.
  const Integer state = AState == qbsDefault ? qbsNormal : AState;
  return (state - 1) + 4 * Integer(AChecked) + 8 * Integer(AKind) + 32 * Integer(AEmphasis1) + 64 * Integer(AEmphasis2);
}

// ---- Radio-button images ----------------------------------------------------------------------
//
// One pattern of codes per pixel of the system's radio circle, coloured per state, kind and
// emphasis: 0 outside, 1 and 2 the outer ring (above and below the anti-diagonal), 3 and 4 the
// inner ring (upper-left and lower-right), 5 the body, 6 the check dot.

namespace {

enum TRadioCode : Byte { rcOutside, rcOuterLight, rcOuterDark, rcInnerLight, rcInnerDark, rcBody, rcDot };

struct TRadioImages {
  TRect Circle;               // the circle's box within one system image
  TRect Dot;                  // the dot's box, same coordinates
  std::vector<Byte> Pattern;  // Circle-sized
  std::unique_ptr<TImageList> List;
  // Rebuilds the list from the new colours before the look-and-feels hear of a system-colour change.
  std::unique_ptr<TqvSystemPaletteChangedNotifier> Notifier;
};
constinit TUnitObject<TRadioImages> gRadioImages;

std::unique_ptr<TBitmap> WhiteBitmap(Integer W, Integer H) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(W, H);
  bitmap->GetCanvas()->GetBrush()->SetColor(clWhite);
  bitmap->GetCanvas()->FillRect(TRect(0, 0, W, H));
  return bitmap;
}

// The box of the pixels of AColor (or of every pixel but white when AOther).
TRect PixelBox(TBitmap* ABitmap, COLORREF AColor) {
  TRect box(ABitmap->GetWidth(), ABitmap->GetHeight(), 0, 0);
  for (Integer y = 0; y < ABitmap->GetHeight(); ++y)
    for (Integer x = 0; x < ABitmap->GetWidth(); ++x)
      if (ColorToRGB(ABitmap->GetCanvas()->GetPixels(x, y)) == AColor) {
        box.Left = std::min(box.Left, x);
        box.Top = std::min(box.Top, y);
        box.Right = std::max(box.Right, x + 1);
        box.Bottom = std::max(box.Bottom, y + 1);
      }
  return box;
}

// The circle from the system's flat radio mask, the dot from its checked flat radio image; a
// platform without them gets a circle filling the image and a dot a third of its size.
void MeasureRadio(TRadioImages& AImages, TSize ASize) {
  auto mask = WhiteBitmap(ASize.cx, ASize.cy);
  TRect r(0, 0, ASize.cx, ASize.cy);
  DrawFrameControl(mask->GetCanvas()->GetHandle(), &r, DFC_BUTTON, DFCS_BUTTONRADIOMASK | DFCS_FLAT);
  AImages.Circle = PixelBox(mask.get(), 0);
  if (IsRectEmpty(AImages.Circle)) AImages.Circle = TRect(0, 0, ASize.cx - 1, ASize.cy - 1);
  auto checked = WhiteBitmap(ASize.cx, ASize.cy);
  DrawFrameControl(checked->GetCanvas()->GetHandle(), &r, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED | DFCS_FLAT);
  const COLORREF dot = ColorToRGB(clWindowText);
  const Integer cx = MidValue(AImages.Circle.Left, AImages.Circle.Right);
  const Integer cy = MidValue(AImages.Circle.Top, AImages.Circle.Bottom);
  const auto isDot = [&](Integer x, Integer y) { return ColorToRGB(checked->GetCanvas()->GetPixels(x, y)) == dot; };
  if (!isDot(cx, cy)) {
    const Integer third = std::max<Integer>(AImages.Circle.GetWidth() / 3, 2);
    AImages.Dot = Bounds(cx - third / 2, cy - third / 2, third, third);
    return;
  }
  TRect d(cx, cy, cx + 1, cy + 1);
  while (d.Top > 0 && isDot(cx, d.Top - 1)) --d.Top;
  while (d.Bottom < ASize.cy && isDot(cx, d.Bottom)) ++d.Bottom;
  while (d.Left > 0 && isDot(d.Left - 1, cy)) --d.Left;
  while (d.Right < ASize.cx && isDot(d.Right, cy)) ++d.Right;
  AImages.Dot = d;
}

void BuildPattern(TRadioImages& AImages) {
  const TRect& box = AImages.Circle;
  const Integer w = box.GetWidth(), h = box.GetHeight();
  auto ring = WhiteBitmap(w, h);
  TCanvas* c = ring->GetCanvas();
  c->GetPen()->SetColor(clBlack);
  c->GetBrush()->SetStyle(bsClear);
  c->Ellipse(0, 0, w, h);
  auto dot = WhiteBitmap(w, h);
  dot->GetCanvas()->GetPen()->SetColor(clBlack);
  dot->GetCanvas()->GetBrush()->SetColor(clBlack);
  dot->GetCanvas()->Ellipse(AImages.Dot.Left - box.Left, AImages.Dot.Top - box.Top, AImages.Dot.Right - box.Left,
                            AImages.Dot.Bottom - box.Top);
  std::vector<Byte>& p = AImages.Pattern;
  p.assign(size_t(w * h), rcOutside);
  const auto at = [&](Integer x, Integer y) -> Byte& { return p[size_t(y * w + x)]; };
  for (Integer y = 0; y < h; ++y)
    for (Integer x = 0; x < w; ++x)
      if (ColorToRGB(c->GetPixels(x, y)) == 0) at(x, y) = (x + y < w - 1) ? rcOuterLight : rcOuterDark;
  // The body: the pixels between a row's first and last ring pixel (the circle is convex).
  for (Integer y = 0; y < h; ++y) {
    Integer first = -1, last = -1;
    for (Integer x = 0; x < w; ++x)
      if (at(x, y) != rcOutside) {
        if (first < 0) first = x;
        last = x;
      }
    for (Integer x = first + 1; x < last; ++x)
      if (at(x, y) == rcOutside) at(x, y) = rcBody;
  }
  // The inner ring: the first body pixel of each row and column seen from the ring.
  const Integer cx = (w - 1) / 2, cy = (h - 1) / 2;
  const auto inner = [&](Integer x, Integer y) {
    const Integer side = (x - cx) + (y - cy);
    at(x, y) = (side < 0 || (side == 0 && x <= cx)) ? rcInnerLight : rcInnerDark;
  };
  const auto firstBody = [&](Integer x, Integer y, Integer dx, Integer dy) {
    for (; x >= 0 && y >= 0 && x < w && y < h; x += dx, y += dy)
      if (at(x, y) == rcBody || at(x, y) == rcInnerLight || at(x, y) == rcInnerDark) {
        inner(x, y);
        return;
      }
  };
  for (Integer y = 0; y < h; ++y) firstBody(0, y, 1, 0), firstBody(w - 1, y, -1, 0);
  for (Integer x = 0; x < w; ++x) firstBody(x, 0, 0, 1), firstBody(x, h - 1, 0, -1);
  for (Integer y = 0; y < h; ++y)
    for (Integer x = 0; x < w; ++x)
      if (ColorToRGB(dot->GetCanvas()->GetPixels(x, y)) == 0) at(x, y) = rcDot;
}

// The colours of the codes for one image.
std::array<TColor, 7> RadioColors(TqvButtonState AState, bool AChecked, TqvLookAndFeelKind AKind, bool AEmphasis1,
                                  bool AEmphasis2) {
  const bool disabled = AState == qbsDisabled, hot = AState == qbsHot, pressed = AState == qbsPressed;
  const TzqOffice11Colors& office = Office11Colors();
  TColor body = clWindow;
  switch (AKind) {
    case lfOffice11:
      if (AState != qbsNormal) body = PainterClass<TqvOffice11LookAndFeelPainter>()->GetButtonFaceColor(AState);
      break;
    case lfUltraFlat:
      if (hot)
        body = GetHotTintColor();
      else if (pressed)
        body = GetPressedTintColor();
      else if (disabled)
        body = clBtnFace;
      break;
    default:
      if (pressed || disabled) body = clBtnFace;
      break;
  }
  std::array<TColor, 7> map{clBlack, clBtnShadow, clBtnHighlight, cl3DLight, cl3DLight, body, body};
  switch (AKind) {
    case lfStandard: map[rcInnerLight] = cl3DDkShadow; break;
    case lfUltraFlat:
      map[rcOuterLight] = map[rcOuterDark] =
          (AEmphasis2 || hot || pressed || (AEmphasis1 && !disabled)) ? clHighlight : clBtnShadow;
      map[rcInnerLight] = map[rcInnerDark] = body;
      break;
    case lfOffice11:
      map[rcOuterLight] = map[rcOuterDark] = disabled                                       ? office.DisabledColor
                                             : (AEmphasis2 || AEmphasis1 || hot || pressed) ? office.SelectedFrameColor
                                                                                            : clBtnText;
      map[rcInnerLight] = map[rcInnerDark] = body;
      break;
    default: break;
  }
  if (AChecked) map[rcDot] = !disabled ? clWindowText : AKind == lfOffice11 ? office.DisabledColor : clBtnShadow;
  return map;
}

TRadioImages& RadioImages() {
  TRadioImages& images = gRadioImages.In(qvLookAndFeelPaintersUnit);
  if (images.List) return images;
  if (!images.Notifier) {
    images.Notifier = std::make_unique<TqvSystemPaletteChangedNotifier>(true);
    images.Notifier->SetOnSystemPaletteChanged(TEvent<void()>::FromFunction(RebuildRadioButtonImages));
  }
  const TSize size = PainterClass<TqvCustomLookAndFeelPainter>()->GetCheckSize();
  MeasureRadio(images, size);
  BuildPattern(images);
  const Integer w = images.Circle.GetWidth(), h = images.Circle.GetHeight();
  images.List = std::make_unique<TImageList>(nullptr);
  images.List->SetWidth(w);
  images.List->SetHeight(h);
  TBitmap mask;
  mask.SetMonochrome(true);
  mask.SetSize(w, h);
  for (Integer y = 0; y < h; ++y)
    for (Integer x = 0; x < w; ++x)
      mask.GetCanvas()->SetPixels(x, y, images.Pattern[size_t(y * w + x)] == rcOutside ? clWhite : clBlack);
  TBitmap image;
  image.SetSize(w, h);
  for (Integer index = 0; index < 128; ++index) {
    const auto colors = RadioColors(TqvButtonState(index % 4 + 1), (index / 4) % 2 != 0,
                                    TqvLookAndFeelKind((index / 8) % 4), (index / 32) % 2 != 0, index / 64 != 0);
    for (Integer y = 0; y < h; ++y)
      for (Integer x = 0; x < w; ++x)
        image.GetCanvas()->SetPixels(x, y, TColor(ColorToRGB(colors[images.Pattern[size_t(y * w + x)]])));
    images.List->Add(&image, &mask);
  }
  return images;
}

}  // namespace

void RebuildRadioButtonImages() {
  TRadioImages& images = RadioImages();
  images.List.reset();
  RadioImages();
}

TSize TqvCustomLookAndFeelPainter::GetRadioButtonSize() const {
  const TRect& circle = RadioImages().Circle;
  return TSize{circle.GetWidth(), circle.GetHeight()};
}

void TqvCustomLookAndFeelPainter::PaintRadioButton(TqvCanvas* ACanvas, Integer X, Integer Y, TqvButtonState AState,
                                                   bool AEmphasis1, bool AEmphasis2, TColor ABackgroundColor,
                                                   bool AChecked) const {
  TImageList* list = RadioImages().List.get();
  const Integer index = RadioImageIndex(AState, AChecked, GetRadioImageKind(), AEmphasis1, AEmphasis2);
  if (ABackgroundColor == clDefault) {
    list->Draw(ACanvas->GetCanvas(), X, Y, index);
    return;
  }
  auto composed = WhiteBitmap(list->GetWidth(), list->GetHeight());
  composed->GetCanvas()->GetBrush()->SetColor(ABackgroundColor);
  composed->GetCanvas()->FillRect(TRect(0, 0, list->GetWidth(), list->GetHeight()));
  list->Draw(composed->GetCanvas(), 0, 0, index);
  ACanvas->DrawGraphic(X, Y, composed.get());
}

constinit TUnit qvLookAndFeelPaintersUnit(
    "qvLookAndFeelPainters", {},
    [] {
      gScrollBarPatterns.Make();
      gIndicatorImages.Make();
      gRadioImages.Make();
    },
    [] {
      gRadioImages.Free();
      gIndicatorImages.Free();
      gScrollBarPatterns.Free();
    });
