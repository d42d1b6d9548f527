// The standard and flat painters: the classic three-dimensional look with two rings or one.
#include "lookandfeel/qvLookAndFeelPainters.h"

namespace {

void RaisedButtonRings(TqvCanvas* ACanvas, const TRect& R) {
  DrawRing(ACanvas, R, clBtnHighlight, cl3DDkShadow);
  DrawRing(ACanvas, Deflated(R), cl3DLight, clBtnShadow);
}

// The drop-down box of a filter: a raised ring (sunken when pressed), the face, the arrow.
void ClassicFilterDropDownBox(const TqvCustomLookAndFeelPainter* APainter, TqvCanvas* ACanvas, TRect R, bool AActive,
                              TqvButtonState AState) {
  if (AState == qbsPressed)
    DrawRing(ACanvas, R, clBtnShadow, clBtnHighlight);
  else
    DrawRing(ACanvas, R, clBtnHighlight, clBtnShadow);
  InflateRect(R, -1, -1);
  FillSolid(ACanvas, R, clBtnFace);
  APainter->PaintDropDownArrow(ACanvas, R, AActive ? TColor(0xFF0000) : clBtnText);
}

void ClassicHeaderFrame(TqvCanvas* ACanvas, const TRect& R, TqvBorders ANeighbors) {
  DrawRing(ACanvas, R, clBtnHighlight, clBtnShadow);
  if (ANeighbors.Contains(bLeft)) {
    ACanvas->SetPixel(R.Left, R.Top + 1, clBtnFace);
    ACanvas->SetPixel(R.Left, R.Bottom - 2, clBtnFace);
  }
  if (ANeighbors.Contains(bRight)) {
    ACanvas->SetPixel(R.Right - 1, R.Top, clBtnHighlight);
    ACanvas->SetPixel(R.Right - 1, R.Top + 1, clBtnFace);
    ACanvas->SetPixel(R.Right - 1, R.Bottom - 2, clBtnFace);
  }
}

// One side's strip of a classic tab: shadow on the far side, highlight elsewhere.
void ClassicTabFrame(TqvCanvas* ACanvas, TRect R, bool AVertical, TqvBorders ABorders, TqvBorder ASide) {
  const bool far = AVertical ? ASide == bBottom : ASide == bRight;
  if (AVertical) {
    if (ASide == bLeft) {
      R.Top += ABorders.Contains(bTop) ? 2 : 1;
      R.Bottom -= ABorders.Contains(bBottom) ? 2 : 1;
      ACanvas->SetPixel(R.Left + 1, R.Top - 1, clBtnHighlight);
      ACanvas->SetPixel(R.Left + 1, R.Bottom, clBtnHighlight);
    } else if ((ASide == bTop || ASide == bBottom) && ABorders.Contains(bLeft)) {
      ++R.Left;
    }
  } else if (ASide == bLeft || ASide == bRight) {
    if (ABorders.Contains(bTop)) R.Top += 2;
    if (ABorders.Contains(bBottom)) R.Bottom -= 1;
  } else if (ASide == bTop) {
    ++R.Left;
    --R.Right;
    ACanvas->SetPixel(R.Left - 1, R.Top + 1, clBtnHighlight);
    ACanvas->SetPixel(R.Right, R.Top + 1, clBtnHighlight);
  }
  FillSolid(ACanvas, R, far ? clBtnShadow : clBtnHighlight);
}

}  // namespace

// ---- Standard ---------------------------------------------------------------------------------

void TqvStandardLookAndFeelPainter::PaintBorder(TqvCanvas* ACanvas, const TRect& R) const {
  DrawRing(ACanvas, R, clBtnShadow, clBtnHighlight);
  DrawRing(ACanvas, Deflated(R), cl3DDkShadow, cl3DLight);
}

void TqvStandardLookAndFeelPainter::PaintButtonBorder(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState) const {
  if (AState == qbsPressed) {
    ACanvas->FrameBorders(R, clBlack);
    DrawRing(ACanvas, Deflated(R), clBtnShadow, clBtnShadow);
  } else if (AState == qbsDefault) {
    ACanvas->FrameBorders(R, clBlack);
    RaisedButtonRings(ACanvas, Deflated(R));
  } else {
    RaisedButtonRings(ACanvas, R);
  }
}

void TqvStandardLookAndFeelPainter::PaintExpandBox(TqvCanvas* ACanvas, const TRect& R, TColor AFaceColor,
                                                   bool AExpanded) const {
  DrawRing(ACanvas, R, clBtnHighlight, cl3DDkShadow);
  DrawRing(ACanvas, Deflated(R), clBtnHighlight, clBtnShadow, TqvBorders{bRight, bBottom});
  const TRect inner(R.Left + 1, R.Top + 1, R.Right - 2, R.Bottom - 2);
  FillSolid(ACanvas, inner, AFaceColor == clDefault ? clBtnFace : AFaceColor);
  PaintExpandSign(ACanvas, inner, clBtnText, AExpanded);
  ACanvas->ExcludeFromClip(R);
}

void TqvStandardLookAndFeelPainter::PaintGroupExpandBox(TqvCanvas* ACanvas, const TRect& R, bool AExpanded,
                                                        TqvButtonState AState) const {
  PainterClass<TqvFlatLookAndFeelPainter>()->PaintGroupExpandBox(ACanvas, R, AExpanded, AState);
}

void TqvStandardLookAndFeelPainter::PaintCheckFrame(TqvCanvas* ACanvas, const TRect& R, TqvButtonState) const {
  DrawRing(ACanvas, R, cl3DDkShadow, cl3DLight);
  DrawRing(ACanvas, Deflated(R), clBtnShadow, clBtnHighlight);
}

void TqvStandardLookAndFeelPainter::PaintHeaderFrame(TqvCanvas* ACanvas, const TRect& R, TqvBorders ANeighbors,
                                                     TqvBorders) const {
  ClassicHeaderFrame(ACanvas, R, ANeighbors);
}

void TqvStandardLookAndFeelPainter::PaintHeaderControlItemFrame(TqvCanvas* ACanvas, const TRect& R,
                                                                TqvButtonState AState, TqvBorders ABorders) const {
  if (AState == qbsPressed) {
    DrawRing(ACanvas, R, clBtnShadow, clBtnShadow, ABorders);
    return;
  }
  DrawRing(ACanvas, R, clBtnHighlight, cl3DDkShadow, ABorders);
  DrawRing(ACanvas, Deflated(R), cl3DLight, clBtnShadow, ABorders);
}

void TqvStandardLookAndFeelPainter::PaintSortMark(TqvCanvas* ACanvas, const TRect& R, bool AAscending) const {
  PaintSortTriangle(ACanvas, R, AAscending, clBtnHighlight, clBtnShadow);
}

void TqvStandardLookAndFeelPainter::PaintFooterFrame(TqvCanvas* ACanvas, const TRect& R) const {
  DrawRing(ACanvas, R, clBtnHighlight, clBtnShadow);
}

void TqvStandardLookAndFeelPainter::PaintFooterCellFrame(TqvCanvas* ACanvas, const TRect& R) const {
  DrawRing(ACanvas, R, clBtnShadow, clBtnHighlight);
}

void TqvStandardLookAndFeelPainter::PaintFilterDropDownBox(TqvCanvas* ACanvas, TRect R, bool AActive,
                                                           TqvButtonState AState) const {
  ClassicFilterDropDownBox(this, ACanvas, R, AActive, AState);
}

void TqvStandardLookAndFeelPainter::PaintTabFrame(TqvCanvas* ACanvas, TRect R, bool AVertical, TqvBorders ABorders,
                                                  TqvBorder ASide) const {
  ClassicTabFrame(ACanvas, R, AVertical, ABorders, ASide);
}

void TqvStandardLookAndFeelPainter::PaintTabsArea(TqvCanvas* ACanvas, const TRect& R, bool, TqvBorders ABorders) const {
  DrawRing(ACanvas, R, clBtnHighlight, clBtnShadow, ABorders);
}

void TqvStandardLookAndFeelPainter::PaintScrollBarElement(TqvCanvas* ACanvas, bool AHorizontal, const TRect& R,
                                                          TqvScrollBarPart APart, TqvButtonState AState) const {
  if (IsRectEmpty(R) || (APart == sbpThumbnail && AState == qbsDisabled)) return;
  if (APart == sbpPageUp || APart == sbpPageDown) {
    PaintScrollBarPageArea(ACanvas, R, AState);
    return;
  }
  const bool pressed = AState == qbsPressed;
  if (APart == sbpThumbnail) {
    DrawRing(ACanvas, R, clBtnFace, cl3DDkShadow);
    DrawRing(ACanvas, Deflated(R), clBtnHighlight, clBtnShadow);
    FillSolid(ACanvas, Deflated(R, GetButtonBorderWidth(qbsNormal)), clBtnFace);
    return;
  }
  static constexpr UINT Arrows[] = {DFCS_SCROLLUP, DFCS_SCROLLDOWN, DFCS_SCROLLLEFT, DFCS_SCROLLRIGHT};
  UINT flags = Arrows[GetScrollBarArrowDirection(AHorizontal, APart)];
  if (AState == qbsDisabled) flags |= DFCS_INACTIVE;
  if (pressed) flags |= DFCS_FLAT;
  TRect arrow = R;
  if (pressed) OffsetRect(arrow, 1, 1);
  DrawFrameControl(ACanvas->GetDeviceContext(), &arrow, DFC_SCROLL, flags);
  if (pressed) {
    DrawRing(ACanvas, R, clBtnShadow, clBtnShadow);
    DrawRing(ACanvas, Deflated(R), clBtnFace, clBtnFace);
  } else {
    DrawRing(ACanvas, R, clBtnFace, cl3DDkShadow);
    DrawRing(ACanvas, Deflated(R), clBtnHighlight, clBtnShadow);
  }
}

void TqvStandardLookAndFeelPainter::PaintCalendarHeader(TqvCanvas* ACanvas, const TRect& R, TqvBorders ANeighbors,
                                                        Integer AArrows, Integer AArrowOffset,
                                                        const TqvCaption& ACaption) const {
  PaintClassicCalendarHeader(ACanvas, R, ANeighbors, AArrows, AArrowOffset, ACaption);
}

void TqvStandardLookAndFeelPainter::PaintSplitterFrame(TqvCanvas* ACanvas, TRect R, bool AHorizontal,
                                                       TColor ABackground) const {
  SplitterLines(ACanvas, R, AHorizontal, clBtnFace, cl3DDkShadow);
  SplitterLines(ACanvas, R, AHorizontal, clBtnHighlight, clBtnShadow);
  FillSolid(ACanvas, R, ABackground);
}

// ---- Flat -------------------------------------------------------------------------------------

void TqvFlatLookAndFeelPainter::PaintBorder(TqvCanvas* ACanvas, const TRect& R) const {
  DrawRing(ACanvas, R, clBtnShadow, clBtnHighlight);
}

void TqvFlatLookAndFeelPainter::PaintButtonBorder(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState) const {
  if (AState == qbsPressed) {
    DrawRing(ACanvas, R, clBtnShadow, clBtnHighlight);
  } else if (AState == qbsDefault) {
    ACanvas->FrameBorders(R, clBlack);
    DrawRing(ACanvas, Deflated(R), clBtnHighlight, clBtnShadow);
  } else {
    DrawRing(ACanvas, R, clBtnHighlight, clBtnShadow);
  }
}

void TqvFlatLookAndFeelPainter::PaintExpandBox(TqvCanvas* ACanvas, const TRect& R, TColor AFaceColor,
                                               bool AExpanded) const {
  PaintButton(ACanvas, R, "", qbsNormal, true, AFaceColor, clDefault);
  PaintExpandSign(ACanvas, Deflated(R), clBtnText, AExpanded);
  ACanvas->ExcludeFromClip(R);
}

void TqvFlatLookAndFeelPainter::PaintCheckFrame(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState) const {
  DrawRing(ACanvas, R, clBtnShadow, clBtnHighlight);
  ACanvas->FrameBorders(Deflated(R), GetCheckFaceColor(AState));
}

void TqvFlatLookAndFeelPainter::PaintHeaderControlItemFrame(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState,
                                                            TqvBorders ABorders) const {
  if (AState == qbsPressed)
    DrawRing(ACanvas, R, clBtnShadow, clBtnHighlight, ABorders);
  else
    DrawRing(ACanvas, R, clBtnHighlight, clBtnShadow, ABorders);
}

void TqvFlatLookAndFeelPainter::PaintScrollBarElement(TqvCanvas* ACanvas, bool AHorizontal, const TRect& R,
                                                      TqvScrollBarPart APart, TqvButtonState AState) const {
  if (IsRectEmpty(R) || (APart == sbpThumbnail && AState == qbsDisabled)) return;
  if (APart == sbpPageUp || APart == sbpPageDown) {
    PaintScrollBarPageArea(ACanvas, R, AState);
    return;
  }
  const TqvButtonState state = AState == qbsHot ? qbsNormal : AState;
  PaintButton(ACanvas, R, "", state);
  if (APart != sbpThumbnail)
    PaintButtonArrowGlyph(ACanvas, Deflated(R, GetButtonBorderWidth(qbsNormal)),
                          GetScrollBarArrowDirection(AHorizontal, APart), state);
}

void TqvFlatLookAndFeelPainter::PaintSplitterFrame(TqvCanvas* ACanvas, TRect R, bool AHorizontal,
                                                   TColor ABackground) const {
  SplitterLines(ACanvas, R, AHorizontal, clBtnHighlight, clBtnShadow);
  FillSolid(ACanvas, R, ABackground);
}
