// The themed painter: the visual style's parts through the theme cache, the standard painter
// (or the base) for every theme type that does not open.
#include "lookandfeel/qvLookAndFeelPainters.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/ScopeGuard.h"

namespace {

using TStateMap = Integer[5];  // default, normal, hot, pressed, disabled
constexpr TStateMap PushButtonMap = {PBS_DEFAULTED, PBS_NORMAL, PBS_HOT, PBS_PRESSED, PBS_DISABLED};
constexpr TStateMap CommonMap = {1, 1, 2, 3, 4};
constexpr TStateMap HeaderMap = {1, 1, 2, 3, 1};
constexpr TStateMap CheckedMap = {5, 5, 6, 7, 8};
constexpr TStateMap CalendarButtonMap = {2, 2, 5, 3, 4};

HTHEME Theme(TzqThemeType AType) { return OpenThemeByType(AType); }

using TStandard = TqvStandardLookAndFeelPainter;
using TBase = TqvCustomLookAndFeelPainter;

void DrawPart(HTHEME ATheme, TqvCanvas* ACanvas, Integer APart, Integer AState, const TRect& R) {
  DrawThemeBackground(ATheme, ACanvas->GetDeviceContext(), APart, AState, &R, nullptr);
}

// The content rectangle of (0, 0, 100, 100): its offsets are the part's margins.
TRect ContentOf100(HTHEME ATheme, Integer APart, Integer AState) {
  const TRect bounds(0, 0, 100, 100);
  TRect content = bounds;
  GetThemeBackgroundContentRect(ATheme, nullptr, APart, AState, &bounds, &content);
  return content;
}

TSize TrueSize(HTHEME ATheme, Integer APart, Integer AState) {
  SIZE size{0, 0};
  GetThemePartSize(ATheme, nullptr, APart, AState, nullptr, TS_TRUE, &size);
  return TSize{size.cx, size.cy};
}

}  // namespace

TColor TqvWinXPLookAndFeelPainter::GetMarkColorA() const {
  COLORREF color = 0;
  if (const HTHEME theme = Theme(totComboBox)) GetThemeColor(theme, 1, 1, TMT_BORDERCOLOR, &color);
  return TColor(color);
}

void TqvWinXPLookAndFeelPainter::PaintArrowButton(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState,
                                                  TqvArrowDirection ADirection, bool APaintButton) const {
  const HTHEME theme = Theme(totScrollBar);
  if (!theme) return TBase::PaintArrowButton(ACanvas, R, AState, ADirection, APaintButton);
  const Integer state = (AState == qbsDefault || AState == qbsNormal) ? 1 : AState;
  DrawPart(theme, ACanvas, SBP_ARROWBTN, 4 * ADirection + state, R);
}

void TqvWinXPLookAndFeelPainter::PaintButtonFace(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState) const {
  const HTHEME theme = Theme(totButton);
  if (!theme) return TBase::PaintButtonFace(ACanvas, R, AState);
  DrawPart(theme, ACanvas, BP_PUSHBUTTON, PushButtonMap[AState], R);
}

Integer TqvWinXPLookAndFeelPainter::GetBorderWidth() const { return Theme(totListView) ? 1 : 2; }

void TqvWinXPLookAndFeelPainter::PaintBorder(TqvCanvas* ACanvas, const TRect& R) const {
  const HTHEME theme = Theme(totListView);
  if (!theme) return TStandard::PaintBorder(ACanvas, R);
  // Only the outer ring of the list's frame shows.
  const HDC dc = ACanvas->GetDeviceContext();
  const int saved = SaveDC(dc);
  auto restore = Finally([dc, saved] { RestoreDC(dc, saved); });
  TRect inner = R;
  InflateRect(inner, -1, -1);
  ACanvas->ExcludeFromClip(inner);
  DrawPart(theme, ACanvas, LVP_EMPTYTEXT, 0, R);
}

TRect TqvWinXPLookAndFeelPainter::GetGroupButtonRect(const TRect& R, Integer, Integer) const {
  TRect result = R;
  if (const HTHEME theme = Theme(totButton); theme && IsThemeBackgroundPartiallyTransparent(theme, BP_PUSHBUTTON, 1))
    InflateRect(result, 1, 1);
  return result;
}

Integer TqvWinXPLookAndFeelPainter::GetButtonBorderWidth(TqvButtonState AState) const {
  const HTHEME theme = Theme(totButton);
  if (!theme) return TStandard::GetButtonBorderWidth(qbsNormal);
  return ContentOf100(theme, BP_PUSHBUTTON, PushButtonMap[AState]).Left;
}

TColor TqvWinXPLookAndFeelPainter::GetButtonFaceColor(TqvButtonState AState) const {
  const HTHEME theme = Theme(totButton);
  if (!theme) return TBase::GetButtonFaceColor(AState);
  // A style without a plain colour property gives its face (fill) colour, else the button face.
  COLORREF color = 0;
  if (GetThemeColor(theme, BP_PUSHBUTTON, PushButtonMap[AState], TMT_COLOR, &color) == S_OK ||
      GetThemeColor(theme, BP_PUSHBUTTON, PushButtonMap[AState], TMT_FILLCOLOR, &color) == S_OK)
    return TColor(color);
  return clBtnFace;
}

TRect TqvWinXPLookAndFeelPainter::GetButtonFocusRect(TqvCanvas* ACanvas, const TRect& R) const {
  const HTHEME theme = Theme(totButton);
  TRect content = R;
  if (!theme ||
      GetThemeBackgroundContentRect(theme, ACanvas->GetDeviceContext(), BP_PUSHBUTTON, 1, &R, &content) != S_OK)
    return TBase::GetButtonFocusRect(ACanvas, R);
  return content;
}

TRect TqvWinXPLookAndFeelPainter::GetButtonGroupBorders(TqvCanvas* ACanvas, Integer ACount, Integer AIndex) const {
  const HTHEME theme = Theme(totButton);
  if (!theme) return TStandard::GetButtonGroupBorders(ACanvas, ACount, AIndex);
  const TRect c = ContentOf100(theme, BP_PUSHBUTTON, 1);
  const Integer less = IsThemeBackgroundPartiallyTransparent(theme, BP_PUSHBUTTON, 1) ? 1 : 0;
  return TRect(c.Left - less, c.Top - less, 100 - c.Right - less, 100 - c.Bottom - less);
}

TColor TqvWinXPLookAndFeelPainter::GetButtonGlyphColor(TqvButtonState AState, TColor AColor) const {
  const HTHEME theme = Theme(totButton);
  COLORREF color = 0;
  if (!theme || GetThemeColor(theme, BP_PUSHBUTTON, PushButtonMap[AState], TMT_TEXTCOLOR, &color) != S_OK)
    return TBase::GetButtonGlyphColor(AState, AColor);
  return TColor(color);
}

void TqvWinXPLookAndFeelPainter::PaintButton(TqvCanvas* ACanvas, TRect R, const String& ACaption, TqvButtonState AState,
                                             bool ADrawBorder, TColor AFaceColor, TColor ATextColor) const {
  const HTHEME theme = Theme(totButton);
  if (!theme) return TBase::PaintButton(ACanvas, R, ACaption, AState, ADrawBorder, AFaceColor, ATextColor);
  DrawPart(theme, ACanvas, BP_PUSHBUTTON, PushButtonMap[AState], R);
  if (ACaption.empty()) return;
  const WideString text = Utf8ToWide(ACaption);
  DrawThemeText(theme, ACanvas->GetDeviceContext(), BP_PUSHBUTTON, PushButtonMap[AState], text.c_str(), -1,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0, &R);
}

void TqvWinXPLookAndFeelPainter::PaintExpandBox(TqvCanvas* ACanvas, const TRect& R, TColor AFaceColor,
                                                bool AExpanded) const {
  const HTHEME theme = Theme(totTreeView);
  if (!theme) return TStandard::PaintExpandBox(ACanvas, R, AFaceColor, AExpanded);
  DrawPart(theme, ACanvas, TVP_GLYPH, AExpanded ? 2 : 1, R);
  ACanvas->ExcludeFromClip(R);
}

void TqvWinXPLookAndFeelPainter::PaintGroupExpandBox(TqvCanvas* ACanvas, const TRect& R, bool AExpanded,
                                                     TqvButtonState AState) const {
  const HTHEME theme = Theme(totExplorerBar);
  if (!theme) return TStandard::PaintGroupExpandBox(ACanvas, R, AExpanded, AState);
  const Integer state = (AState == qbsHot || AState == qbsPressed) ? AState : 1;
  DrawPart(theme, ACanvas, AExpanded ? EBP_NORMALGROUPCOLLAPSE : EBP_NORMALGROUPEXPAND, state, R);
}

void TqvWinXPLookAndFeelPainter::PaintSmallExpandBox(TqvCanvas* ACanvas, const TRect& R, TColor, TColor AFrameColor,
                                                     bool AExpanded) const {
  if (Theme(totTreeView))
    PaintExpandBox(ACanvas, R, clDefault, AExpanded);
  else
    TBase::PaintSmallExpandBox(ACanvas, R, clDefault, AFrameColor, AExpanded);
}

Integer TqvWinXPLookAndFeelPainter::GetExpandBoxSize() const {
  const HTHEME theme = Theme(totTreeView);
  return theme ? TrueSize(theme, TVP_GLYPH, 2).cx : TStandard::GetExpandBoxSize();
}

Integer TqvWinXPLookAndFeelPainter::GetGroupExpandBoxSize() const {
  const HTHEME theme = Theme(totExplorerBar);
  return theme ? TrueSize(theme, EBP_NORMALGROUPEXPAND, 1).cx : TBase::GetGroupExpandBoxSize();
}

bool TqvWinXPLookAndFeelPainter::HitTestGroupExpandBox(const TRect& R, const TPoint& P) const {
  const HTHEME theme = Theme(totExplorerBar);
  HRGN region = nullptr;
  if (!theme || GetThemeBackgroundRegion(theme, nullptr, EBP_NORMALGROUPEXPAND, 1, &R, &region) != S_OK)
    return TBase::HitTestGroupExpandBox(R, P);
  const bool inside = PtInRegion(region, P.X, P.Y);
  DeleteObject(region);
  return inside;
}

Integer TqvWinXPLookAndFeelPainter::GetSmallExpandBoxSize() const {
  return Theme(totTreeView) ? GetExpandBoxSize() : TBase::GetSmallExpandBoxSize();
}

Integer TqvWinXPLookAndFeelPainter::GetCheckFrameWidth() const { return Theme(totButton) ? 0 : 2; }

TSize TqvWinXPLookAndFeelPainter::GetCheckSize() const {
  const HTHEME theme = Theme(totButton);
  return theme ? TrueSize(theme, BP_CHECKBOX, CBS_CHECKEDNORMAL) : TBase::GetCheckSize();
}

void TqvWinXPLookAndFeelPainter::PaintCheckFace(TqvCanvas* ACanvas, const TRect& R, TColor AMarkColor,
                                                TqvCheckBoxState ACheckState, TqvButtonState AState) const {
  const HTHEME theme = Theme(totButton);
  if (!theme) return TBase::PaintCheckFace(ACanvas, R, AMarkColor, ACheckState, AState);
  // A grayed box shows the unchecked images.
  DrawPart(theme, ACanvas, BP_CHECKBOX, ACheckState == qcsChecked ? CheckedMap[AState] : CommonMap[AState], R);
}

void TqvWinXPLookAndFeelPainter::PaintCheckFrame(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState) const {
  if (!Theme(totButton)) TStandard::PaintCheckFrame(ACanvas, R, AState);
}

void TqvWinXPLookAndFeelPainter::PaintRadioButton(TqvCanvas* ACanvas, Integer X, Integer Y, TqvButtonState AState,
                                                  bool AEmphasis1, bool AEmphasis2, TColor ABackgroundColor,
                                                  bool AChecked) const {
  const HTHEME theme = Theme(totButton);
  if (!theme) return TBase::PaintRadioButton(ACanvas, X, Y, AState, AEmphasis1, AEmphasis2, ABackgroundColor, AChecked);
  const TSize size = GetRadioButtonSize();
  DrawPart(theme, ACanvas, BP_RADIOBUTTON, AChecked ? CheckedMap[AState] : CommonMap[AState],
           Bounds(X, Y, size.cx, size.cy));
}

TSize TqvWinXPLookAndFeelPainter::GetRadioButtonSize() const {
  const HTHEME theme = Theme(totButton);
  return theme ? TrueSize(theme, BP_RADIOBUTTON, 1) : TBase::GetRadioButtonSize();
}

void TqvWinXPLookAndFeelPainter::PaintHeaderSection(TqvCanvas* ACanvas, const TRect& R, const TRect& ATextRect,
                                                    TqvBorders ANeighbors, TqvBorders ABorders, TqvButtonState AState,
                                                    const TqvCaption& ACaption, bool AIsLast) const {
  const HTHEME theme = Theme(totHeader);
  if (!theme) return TBase::PaintHeaderSection(ACanvas, R, ATextRect, ANeighbors, ABorders, AState, ACaption, AIsLast);
  const TzqOffice11Scheme scheme = CurrentOffice11Scheme();
  const Integer part =
      (AIsLast && AState == qbsNormal && (scheme == osBlue || scheme == osOlive)) ? HP_HEADERITEMRIGHT : HP_HEADERITEM;
  DrawPart(theme, ACanvas, part, HeaderMap[AState], R);
  TRect text = ATextRect;
  if (AState == qbsPressed) OffsetRect(text, 1, 1);
  PaintThemedText(ACanvas, theme, ACaption, false, text, part, HeaderMap[AState]);
}

void TqvWinXPLookAndFeelPainter::PaintHeaderControlItem(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState,
                                                        TqvBorders ABorders, const TqvCaption& ACaption) const {
  FillSolid(ACanvas, R, clBtnFace);
  PaintHeaderSection(ACanvas, R, R, {}, ABorders, AState, ACaption);
}

void TqvWinXPLookAndFeelPainter::PaintSortMark(TqvCanvas* ACanvas, const TRect& R, bool AAscending) const {
  PaintSortTriangle(ACanvas, R, AAscending, clBtnShadow, clBtnShadow);
}

Integer TqvWinXPLookAndFeelPainter::GetHeaderFrameWidth() const {
  const HTHEME theme = Theme(totHeader);
  if (!theme) return TStandard::GetHeaderFrameWidth();
  const TRect c = ContentOf100(theme, HP_HEADERITEM, 1);
  return (c.Left + c.Top) / 2;
}

TRect TqvWinXPLookAndFeelPainter::GetHeaderControlItemContentRect(const TRect& R, TqvButtonState AState) const {
  if (!Theme(totHeader)) return TBase::GetHeaderControlItemContentRect(R, AState);
  TRect result = R;
  InflateRect(result, -GetHeaderFrameWidth(), -GetHeaderFrameWidth());
  return result;
}

void TqvWinXPLookAndFeelPainter::PaintFooterCell(TqvCanvas* ACanvas, const TRect& R, const TqvCaption& ACaption) const {
  const HTHEME theme = Theme(totTrackBar);
  if (!theme) return TBase::PaintFooterCell(ACanvas, R, ACaption);
  DrawPart(theme, ACanvas, TKP_TRACK, 1, R);
  PaintThemedText(ACanvas, theme, ACaption, false, GetCellTextRect(R), TKP_TRACK, 1);
}

Integer TqvWinXPLookAndFeelPainter::GetFooterCellFrameWidth() const {
  const HTHEME theme = Theme(totTrackBar);
  return theme ? ContentOf100(theme, TKP_TRACK, 1).Left : TStandard::GetFooterCellFrameWidth();
}

void TqvWinXPLookAndFeelPainter::PaintFooterFrame(TqvCanvas* ACanvas, const TRect& R) const {
  const HTHEME theme = Theme(totEdit);
  if (!theme) return TStandard::PaintFooterFrame(ACanvas, R);
  DrawThemeEdge(theme, ACanvas->GetDeviceContext(), 0, 0, &R, BDR_RAISEDINNER, BF_RECT, nullptr);
}

void TqvWinXPLookAndFeelPainter::PaintFilterCloseBox(TqvCanvas* ACanvas, TRect R, TqvButtonState AState) const {
  const HTHEME theme = Theme(totWindow);
  if (!theme) return TBase::PaintFilterCloseBox(ACanvas, R, AState);
  DrawPart(theme, ACanvas, WP_SMALLCLOSEBUTTON, CommonMap[AState], R);
}

void TqvWinXPLookAndFeelPainter::PaintFilterDropDownBox(TqvCanvas* ACanvas, TRect R, bool AActive,
                                                        TqvButtonState AState) const {
  const HTHEME theme = Theme(totComboBox);
  if (!theme) return TStandard::PaintFilterDropDownBox(ACanvas, R, AActive, AState);
  DrawPart(theme, ACanvas, CP_DROPDOWNBUTTON, CommonMap[AState], R);
}

TSize TqvWinXPLookAndFeelPainter::GetFilterActivationBoxSize() const {
  const HTHEME theme = Theme(totButton);
  return theme ? TrueSize(theme, BP_CHECKBOX, CBS_CHECKEDNORMAL) : TBase::GetFilterActivationBoxSize();
}

TSize TqvWinXPLookAndFeelPainter::GetFilterCloseBoxSize() const {
  const HTHEME theme = Theme(totWindow);
  if (!theme) return TBase::GetFilterCloseBoxSize();
  const TSize size = TrueSize(theme, WP_SMALLCLOSEBUTTON, 1);
  return TSize{size.cx + 4, size.cy + 4};
}

void TqvWinXPLookAndFeelPainter::PaintTabFrame(TqvCanvas* ACanvas, TRect R, bool AVertical, TqvBorders ABorders,
                                               TqvBorder ASide) const {
  if (!Theme(totTab)) TStandard::PaintTabFrame(ACanvas, R, AVertical, ABorders, ASide);
}

void TqvWinXPLookAndFeelPainter::PaintTabItem(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState,
                                              TqvBorders ABorders, bool AVertical, const TqvCaption& ACaption) const {
  const HTHEME theme = Theme(totTab);
  if (!theme) return TStandard::PaintTabItem(ACanvas, R, AState, ABorders, AVertical, ACaption);
  const bool selected = AState == qbsPressed;
  const Integer state = CommonMap[AState];
  // The body reaches under its neighbours where it has no border, the selected one stands a
  // pixel lower, the others end a pixel higher. A vertical tab is drawn lying and turned.
  TRect body = AVertical ? TRect(0, 0, R.GetHeight(), R.GetWidth()) : TRect(0, 0, R.GetWidth(), R.GetHeight());
  // Lying, the vertical tab's top and bottom are the left and right.
  if (!ABorders.Contains(AVertical ? bTop : bLeft)) body.Left -= 2;
  if (!ABorders.Contains(AVertical ? bBottom : bRight)) body.Right += 2;
  if (selected)
    OffsetRect(body, 0, 1);
  else
    --body.Bottom;
  TBitmap tab;
  tab.SetSize(R.GetWidth(), R.GetHeight());
  tab.GetCanvas()->CopyRect(TRect(0, 0, R.GetWidth(), R.GetHeight()), ACanvas->GetCanvas(), R);
  if (AVertical) TqvCanvas::RotateBitmap(&tab, 1, true);
  DrawThemeBackground(theme, tab.GetCanvas()->GetHandle(), TABP_TABITEM, state, &body, nullptr);
  if (AVertical) TqvCanvas::RotateBitmap(&tab, 1, true);
  ACanvas->DrawGraphic(R.Left, R.Top, &tab);
  TRect text = R;
  if (selected) (AVertical ? text.Right : text.Bottom) -= 2;
  PaintThemedText(ACanvas, theme, CenteredOneLine(ACaption), false, text, TABP_TABITEM, state);
}

void TqvWinXPLookAndFeelPainter::PaintTabsArea(TqvCanvas* ACanvas, const TRect& R, bool AVertical,
                                               TqvBorders ABorders) const {
  const HTHEME theme = Theme(totTab);
  if (!theme) return TStandard::PaintTabsArea(ACanvas, R, AVertical, ABorders);
  // The pane's edge shows only inside R: it is drawn past R on the far side and by its margins
  // across.
  MARGINS margins;
  GetThemeMargins(theme, nullptr, TABP_PANE, 0, TMT_CONTENTMARGINS, nullptr, &margins);
  TRect pane = R;
  if (AVertical) {
    pane.Right += 10;
    pane.Top -= margins.cyTopHeight;
    pane.Bottom += margins.cyBottomHeight;
  } else {
    pane.Bottom += 10;
    pane.Left -= margins.cxLeftWidth;
    pane.Right += margins.cxRightWidth;
  }
  DrawThemeBackground(theme, ACanvas->GetDeviceContext(), TABP_PANE, 0, &pane, &R);
}

Integer TqvWinXPLookAndFeelPainter::GetTabIndentA() const { return Theme(totTab) ? 1 : 0; }

void TqvWinXPLookAndFeelPainter::PaintScrollBarElement(TqvCanvas* ACanvas, bool AHorizontal, const TRect& R,
                                                       TqvScrollBarPart APart, TqvButtonState AState) const {
  const HTHEME theme = Theme(totScrollBar);
  if (!theme) return TStandard::PaintScrollBarElement(ACanvas, AHorizontal, R, APart, AState);
  if (IsRectEmpty(R)) return;
  switch (APart) {
    case sbpLineUp:
    case sbpLineDown: PaintArrowButton(ACanvas, R, AState, GetScrollBarArrowDirection(AHorizontal, APart), true); break;
    case sbpThumbnail:
      DrawPart(theme, ACanvas, AHorizontal ? SBP_THUMBBTNHORZ : SBP_THUMBBTNVERT, CommonMap[AState], R);
      DrawPart(theme, ACanvas, AHorizontal ? SBP_GRIPPERHORZ : SBP_GRIPPERVERT, 0, R);
      break;
    case sbpPageUp:
    case sbpPageDown: {
      const Integer first = AHorizontal ? SBP_LOWERTRACKHORZ : SBP_LOWERTRACKVERT;
      DrawPart(theme, ACanvas, first + (APart == sbpPageDown ? 1 : 0), CommonMap[AState], R);
      break;
    }
    default: break;
  }
}

void TqvWinXPLookAndFeelPainter::PaintIndicatorCell(TqvCanvas* ACanvas, const TRect& R, Integer AKind,
                                                    TColor ABackgroundColor) const {
  PainterClass<TqvFlatLookAndFeelPainter>()->PaintIndicatorCell(ACanvas, R, AKind, ABackgroundColor);
}

void TqvWinXPLookAndFeelPainter::PaintCalendarHeader(TqvCanvas* ACanvas, const TRect& R, TqvBorders, Integer AArrows,
                                                     Integer AArrowOffset, const TqvCaption& ACaption) const {
  PaintHeaderSection(ACanvas, R, R, {}, qvAllBorders, qbsNormal, CenteredOneLine(ACaption));
  PaintMonthArrows(ACanvas, R, clWindowText, AArrowOffset, AArrows);
}

void TqvWinXPLookAndFeelPainter::PaintCalendarButton(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState) const {
  const HTHEME theme = Theme(totToolBar);
  if (!theme) return TBase::PaintCalendarButton(ACanvas, R, AState);
  DrawPart(theme, ACanvas, TP_BUTTON, CalendarButtonMap[AState], R);
}

void TqvWinXPLookAndFeelPainter::PaintSplitterFrame(TqvCanvas* ACanvas, TRect R, bool AHorizontal,
                                                    TColor ABackground) const {
  const HTHEME combo = Theme(totComboBox);
  if (!combo || !Theme(totListView)) return TStandard::PaintSplitterFrame(ACanvas, R, AHorizontal, ABackground);
  COLORREF border = 0;
  GetThemeColor(combo, 1, 1, TMT_BORDERCOLOR, &border);
  SplitterLines(ACanvas, R, AHorizontal, TColor(border), TColor(border));
  FillSolid(ACanvas, R, ABackground);
}

void TqvWinXPLookAndFeelPainter::PaintThemedText(TqvCanvas* ACanvas, HTHEME ATheme, const TqvCaption& ACaption,
                                                 bool AShowPrefix, TRect R, Integer APart, Integer AState) const {
  if (ACaption.Text.empty()) return;
  if (ACaption.Font) ACanvas->SetFont(ACaption.Font);
  ACanvas->GetCurrentFont()->SetColor(ACaption.TextColor);
  if (ACaption.MultiLine && ACaption.AlignVert != TqvAlignmentVert::vaTop)
    ACanvas->AlignMultiLineText(R, ACaption.Text, false, true, AShowPrefix, true,
                                ACaption.AlignVert == TqvAlignmentVert::vaBottom ? tpBottom : tpCenter);
  static constexpr DWORD Horz[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  static constexpr DWORD Vert[] = {DT_TOP, DT_BOTTOM, DT_VCENTER};
  DWORD flags = Horz[ACaption.AlignHorz] | Vert[static_cast<size_t>(ACaption.AlignVert)] | DT_EDITCONTROL;
  flags |= ACaption.MultiLine ? DT_WORDBREAK : DT_SINGLELINE;
  if (ACaption.ShowEndEllipsis) flags |= DT_END_ELLIPSIS;
  if (!AShowPrefix) flags |= DT_NOPREFIX;
  const WideString text = Utf8ToWide(ACaption.Text);
  DrawThemeText(ATheme, ACanvas->GetDeviceContext(), APart, AState, text.c_str(), -1, flags, 0, &R);
}
