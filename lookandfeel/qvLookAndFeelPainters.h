#pragma once
// The painters: everything the controls of the look-and-feel and editor families draw that depends
// on the look (buttons, borders, arrows, check boxes, radio buttons, headers, footers, filter
// boxes, tabs, scroll-bar parts, month headers, splitters) and every metric that depends on it.
//
// A painter is stateless and used only through a pointer to its one shared instance
// (TqvCustomLookAndFeelPainterClass): the look-and-feel picks one, a control calls its operations
// with a canvas and rectangles. Each operation calls the others virtually, so a descendant that
// overrides one slot changes every composite operation that uses it.
//
// Button state: 0 default, 1 normal, 2 hot, 3 pressed, 4 disabled. Check state: 0 unchecked,
// 1 checked, 2 grayed. Colours may be system colours; clDefault lets the painter choose.

#include <functional>

#include "lookandfeel/qvGraphics.h"
#include "lookandfeel/zqOffice11.h"
#include "lookandfeel/zqThemeManager.h"
#include "platform/classes/Classes.h"
#include "platform/rtl/Units.h"

// The unit holding the painters' shared bitmaps and image lists (scroll-bar patterns, indicator
// and radio-button images).
extern TUnit qvLookAndFeelPaintersUnit;

enum TqvButtonState { qbsDefault, qbsNormal, qbsHot, qbsPressed, qbsDisabled };
enum TqvCheckBoxState { qcsUnchecked, qcsChecked, qcsGrayed };
// Up and down take their size from the rectangle's width, left and right from its height.
enum TqvArrowDirection { adUp, adDown, adLeft, adRight };
enum TqvScrollBarPart { sbpNone, sbpLineUp, sbpLineDown, sbpThumbnail, sbpPageUp, sbpPageDown };
// Scoped: the tab controls and the report family name their vertical alignments alike.
enum class TqvAlignmentVert { vaTop, vaBottom, vaCenter };
enum TqvLookAndFeelKind { lfFlat, lfStandard, lfUltraFlat, lfOffice11 };

// Paints a cell's background itself; true when it did.
using TqvDrawBackgroundEvent = std::function<bool(TqvCanvas* ACanvas, const TRect& R)>;

// A caption: text, font, colours and placement.
struct TqvCaption {
  String Text;
  TFont* Font = nullptr;
  TColor TextColor = clDefault;
  TColor BackgroundColor = clDefault;
  TAlignment AlignHorz = taLeftJustify;
  TqvAlignmentVert AlignVert = TqvAlignmentVert::vaCenter;
  bool MultiLine = false;
  bool ShowEndEllipsis = false;
  TqvDrawBackgroundEvent OnDrawBackground;
};

// The canvas text flags of a caption's placement.
TqvTextFormat CaptionTextFlags(const TqvCaption& Caption);
// The caption centred both ways on one line.
TqvCaption CenteredOneLine(const TqvCaption& ACaption);

class TqvCustomLookAndFeelPainter;
using TqvCustomLookAndFeelPainterClass = const TqvCustomLookAndFeelPainter*;

// The one shared instance of a painter class.
template <class TPainter>
TqvCustomLookAndFeelPainterClass PainterClass() {
  static const TPainter painter;
  return &painter;
}

// The colour operations and their base values, in slot order.
// A table, one colour per slot: kept as laid out.
// clang-format off
#define QV_PAINTER_COLORS(X)                                                                                  \
  X(GetContentColor, clWindow) X(GetContentTextColor, clWindowText) X(GetShadowColorA, clBtnShadow)           \
  X(GetHighlightColorA, clBtnHighlight) X(GetTextColorA, clBtnText) X(GetFaceColorA, clBtnFace)               \
  X(GetTextColorB, clBtnText) X(GetFaceColorB, clBtnFace) X(GetTextColorC, clBtnText)                         \
  X(GetShadowColorC, clBtnShadow) X(GetFaceColorC, clBtnFace) X(GetFaceColorD, clBtnFace)                     \
  X(GetTextColorD, clBtnText) X(GetShadowColorD, clBtnShadow) X(GetFaceColorE, clBtnFace)                     \
  X(GetAccentColorA, TColor(0xFF0000)) X(GetFaceColorF, clBtnFace) X(GetTextColorE, clBtnText)                \
  X(GetAccentColorB, TColor(0xFF0000)) X(GetFaceColorG, clBtnFace) X(GetSelectionColor, clHighlight)          \
  X(GetSelectionTextColor, clHighlightText) X(GetContentColorB, clWindow)                                     \
  X(GetContentTextColorB, clWindowText) X(GetMarkColorA, TColor(0x0000FF)) X(GetFaceColorH, clBtnFace)        \
  X(GetPaleColorA, TColor(0xD5FFFF)) X(GetContentTextColorC, clWindowText)                                    \
  X(GetSelectionColorB, clHighlight) X(GetSelectionTextColorB, clHighlightText) X(GetFaceColorI, clBtnFace)   \
  X(GetFaceColorJ, clBtnFace) X(GetTextColorF, clBtnText) X(GetFaceColorK, clBtnFace)                         \
  X(GetWhiteColorA, TColor(0xFFFFFF)) X(GetBlackColorA, TColor(0)) X(GetFaceColorL, clBtnFace)                \
  X(GetTextColorG, clBtnText) X(GetWhiteColorB, TColor(0xFFFFFF)) X(GetBlackColorB, TColor(0))                \
  X(GetBlackColorC, TColor(0)) X(GetBlackColorD, TColor(0)) X(GetPaleColorB, TColor(0xCFCFCF))                \
  X(GetWhiteColorC, TColor(0xFFFFFF)) X(GetShadowColorF, clBtnShadow) X(GetPaleColorC, TColor(0xF0CAA6))      \
  X(GetAccentColorC, TColor(0x800000)) X(GetShadowColorG, clBtnShadow) X(GetShadowColorH, clBtnShadow)
// clang-format on

class TqvCustomLookAndFeelPainter {
public:
  virtual ~TqvCustomLookAndFeelPainter() = default;

  virtual void PaintDropDownArrow(TqvCanvas* ACanvas, const TRect& R, TColor AColor) const;
  // Fills R (unless the caption's background callback painted it) and draws the caption in
  // ATextRect.
  virtual void PaintCaptionCell(TqvCanvas* ACanvas, const TRect& R, const TRect& ATextRect, TqvButtonState AState,
                                const TqvCaption& ACaption, bool APlainFill) const;
  virtual TRect GetCellContentRect(const TRect& R) const;
  virtual TRect GetCellTextRect(const TRect& R) const;
  virtual Integer GetStyleIndex() const { return 1; }

#define QV_DECLARE_COLOR(Name, Base) \
  virtual TColor Name() const { return Base; }
  QV_PAINTER_COLORS(QV_DECLARE_COLOR)
#undef QV_DECLARE_COLOR
  // The two colour operations that take a state and a default colour.
  virtual TColor GetShadowColorB(TqvButtonState, TColor) const { return clBtnShadow; }
  virtual TColor GetShadowColorE(TqvButtonState AState, TColor ADefault) const {
    return GetShadowColorB(AState, ADefault);
  }

  virtual void PaintFilledArrow(TqvCanvas* ACanvas, const TRect& R, TColor AColor, TqvArrowDirection ADirection) const;
  virtual void PaintArrowButton(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState, TqvArrowDirection ADirection,
                                bool APaintButton) const;
  virtual void PaintButtonFace(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState) const;
  virtual void PaintButtonArrowGlyph(TqvCanvas* ACanvas, const TRect& R, TqvArrowDirection ADirection,
                                     TqvButtonState AState) const;
  virtual Integer GetBorderWidth() const { return 0; }
  virtual void PaintBorder(TqvCanvas*, const TRect&) const {}
  virtual TRect GetGroupButtonRect(const TRect& R, Integer, Integer) const { return R; }
  virtual Integer GetButtonBorderWidth(TqvButtonState) const { return 0; }
  virtual TColor GetButtonFaceColor(TqvButtonState) const { return clBtnFace; }
  virtual TRect GetButtonFocusRect(TqvCanvas* ACanvas, const TRect& R) const;
  // Left, top, right and bottom border widths of a button in a group of ACount.
  virtual TRect GetButtonGroupBorders(TqvCanvas* ACanvas, Integer ACount, Integer AIndex) const;
  virtual Integer GetButtonTextIndent() const { return 0; }
  virtual Integer GetButtonPressedShift() const { return 0; }
  virtual TColor GetButtonGlyphColor(TqvButtonState AState, TColor AColor) const;
  virtual TqvButtonState GetButtonGlyphState(TqvButtonState AState) const { return AState; }
  virtual void PaintButton(TqvCanvas* ACanvas, TRect R, const String& ACaption, TqvButtonState AState,
                           bool ADrawBorder = true, TColor AFaceColor = clDefault, TColor ATextColor = clDefault) const;
  virtual void PaintPlainButton(TqvCanvas* ACanvas, TRect R, TColor AFrameColor, Integer AIndex, Integer ACount,
                                TqvButtonState AState) const;
  virtual void PaintButtonBorder(TqvCanvas*, const TRect&, TqvButtonState) const {}
  virtual void PaintFlatButtonFrame(TqvCanvas*, const TRect&, bool, bool) const {}
  virtual void PaintExpandBox(TqvCanvas*, const TRect&, TColor, bool) const {}
  virtual bool IsExpandBoxPaintedFirst() const { return true; }
  virtual void PaintGroupExpandBox(TqvCanvas* ACanvas, const TRect& R, bool AExpanded, TqvButtonState AState) const;
  virtual void PaintSmallExpandBox(TqvCanvas* ACanvas, const TRect& R, TColor AFaceColor, TColor AFrameColor,
                                   bool AExpanded) const;
  virtual Integer GetExpandBoxSize() const { return 0; }
  virtual Integer GetGroupExpandBoxSize() const { return 15; }
  virtual bool IsHotTrackingButtons() const { return false; }
  virtual bool HitTestGroupExpandBox(const TRect& R, const TPoint& P) const;
  virtual Integer GetSmallExpandBoxSize() const { return 9; }
  virtual Integer GetCheckFrameWidth() const { return 2; }
  virtual TColor GetCheckFaceColor(TqvButtonState AState) const;
  virtual TSize GetCheckSize() const;
  virtual void PaintCheckFace(TqvCanvas* ACanvas, const TRect& R, TColor AMarkColor, TqvCheckBoxState ACheckState,
                              TqvButtonState AState) const;
  virtual void PaintCheckFrame(TqvCanvas*, const TRect&, TqvButtonState) const {}
  virtual void PaintCheckBox(TqvCanvas* ACanvas, TRect R, TqvCheckBoxState ACheckState, TqvButtonState AState) const;
  virtual void PaintRadioButton(TqvCanvas* ACanvas, Integer X, Integer Y, TqvButtonState AState, bool AEmphasis1,
                                bool AEmphasis2, TColor ABackgroundColor, bool AChecked) const;
  virtual TSize GetRadioButtonSize() const;
  virtual void PaintHeaderSection(TqvCanvas* ACanvas, const TRect& R, const TRect& ATextRect, TqvBorders ANeighbors,
                                  TqvBorders ABorders, TqvButtonState AState, const TqvCaption& ACaption,
                                  bool AIsLast = false) const;
  virtual void PaintHeaderSectionPlain(TqvCanvas* ACanvas, const TRect& R, const TRect& ATextRect, TqvBorders ABorders,
                                       TqvButtonState AState, const TqvCaption& ACaption) const;
  virtual void PaintHeaderFrame(TqvCanvas*, const TRect&, TqvBorders, TqvBorders) const {}
  virtual void PaintHeaderHighlight(TqvCanvas* ACanvas, const TRect& R) const { ACanvas->InvertRect(R); }
  virtual void PaintHeaderControlItem(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState, TqvBorders ABorders,
                                      const TqvCaption& ACaption) const;
  virtual void PaintHeaderControlItemFrame(TqvCanvas*, const TRect&, TqvButtonState, TqvBorders) const {}
  virtual void PaintHeaderControlItemContent(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState,
                                             const TqvCaption& ACaption) const;
  virtual void PaintHeaderControlItemText(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState,
                                          const TqvCaption& ACaption) const;
  virtual void PaintSortMark(TqvCanvas*, const TRect&, bool) const {}
  virtual TqvBorders GetHeaderBorderSides(TqvBorders) const { return qvAllBorders; }
  virtual Integer GetHeaderFrameWidth() const { return 0; }
  virtual TRect GetHeaderOuterRect(const TRect& R, TqvBorders ANeighbors, TqvBorders ABorders) const;
  virtual TRect GetHeaderInnerRect(const TRect& R, TqvBorders ABorders) const;
  virtual bool IsHeaderFlagA() const { return true; }
  virtual Integer GetHeaderHeightForText(Integer ATextHeight) const {
    return 2 * GetHeaderFrameWidth() + ATextHeight + 4;
  }
  virtual Integer GetHeaderControlItemFrameWidth(TqvButtonState) const { return 1; }
  virtual TRect GetHeaderControlItemTextRect(const TRect& R, TqvButtonState AState) const;
  virtual TRect GetHeaderControlItemContentRect(const TRect& R, TqvButtonState AState) const;
  virtual Integer GetHeaderWidthForText(TqvCanvas* ACanvas, TqvBorders ABorders, TFont* AFont,
                                        const String& AText) const;
  virtual bool IsHotTrackingHeaders() const { return false; }
  virtual TSize GetSortMarkAreaSize() const { return TSize{16, GetSortMarkSize().cy}; }
  virtual TSize GetSortMarkSize() const { return TSize{0, 0}; }
  virtual void PaintFooterCell(TqvCanvas* ACanvas, const TRect& R, const TqvCaption& ACaption) const;
  virtual TqvBorders GetFooterBorderSides() const { return qvAllBorders; }
  virtual Integer GetFooterFrameWidth() const { return 0; }
  virtual Integer GetFooterCellFrameWidth() const { return 0; }
  virtual Integer GetFooterCellIndent() const { return 0; }
  virtual bool IsFooterFlagA() const { return true; }
  virtual TColor GetFooterSeparatorColor() const { return clBtnShadow; }
  virtual Integer GetFooterSeparatorWidth() const { return 1; }
  virtual void PaintFooterFrame(TqvCanvas*, const TRect&) const {}
  virtual void PaintFooterCellFrame(TqvCanvas*, const TRect&) const {}
  virtual void PaintFooterSeparator(TqvCanvas* ACanvas, const TRect& R) const;
  virtual void PaintFilterActivationBox(TqvCanvas* ACanvas, const TRect& R, TqvCheckBoxState ACheckState,
                                        TqvButtonState AState) const;
  virtual void PaintFilterCloseBox(TqvCanvas* ACanvas, TRect R, TqvButtonState AState) const;
  virtual void PaintFilterDropDownBox(TqvCanvas*, TRect, bool, TqvButtonState) const {}
  virtual TSize GetFilterActivationBoxSize() const { return TSize{13, 13}; }
  virtual TSize GetFilterCloseBoxSize() const { return TSize{16, 14}; }
  virtual TSize GetFilterDropDownBoxSize() const { return TSize{15, 0}; }
  virtual bool IsFilterFlagA() const { return true; }
  // A tab in R: ABorders are the sides it has a border on, the selected tab is the pressed one.
  virtual void PaintTabItem(TqvCanvas*, const TRect&, TqvButtonState, TqvBorders, bool, const TqvCaption&) const {}
  // R is the border strip of one side (ASide) of a tab.
  virtual void PaintTabFrame(TqvCanvas*, TRect, bool, TqvBorders, TqvBorder) const {}
  virtual void PaintTabsArea(TqvCanvas*, const TRect&, bool, TqvBorders) const {}
  virtual Integer GetTabIndentA() const { return 0; }
  virtual Integer GetTabIndentB() const { return 0; }
  virtual Integer GetTabFrameWidth() const { return 0; }
  // The indicator kinds: 0 none, 1 arrow, 2 edit, 3 insert, 4 multi-dot, 5 multi-arrow, 6 filter.
  virtual void PaintIndicatorCell(TqvCanvas* ACanvas, const TRect& R, Integer AKind, TColor ABackgroundColor) const;
  virtual void PaintIndicatorCellPlain(TqvCanvas* ACanvas, const TRect& R, Integer AKind,
                                       TColor ABackgroundColor) const;
  virtual bool IsIndicatorFlagA() const { return true; }
  virtual void PaintScrollBarElement(TqvCanvas*, bool, const TRect&, TqvScrollBarPart, TqvButtonState) const {}
  // A month's header: AArrows 1 the left arrow, 2 the right one, 3 both, AArrowOffset from the
  // edge.
  virtual void PaintCalendarHeader(TqvCanvas* ACanvas, const TRect& R, TqvBorders ANeighbors, Integer AArrows,
                                   Integer AArrowOffset, const TqvCaption& ACaption) const;
  virtual void PaintCalendarFrame(TqvCanvas* ACanvas, const TRect& R) const { PaintBorder(ACanvas, R); }
  virtual void PaintCalendarButton(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState) const;
  virtual void PaintSplitterFrame(TqvCanvas*, TRect, bool, TColor) const {}
  virtual Integer GetSplitterFrameWidth() const { return 1; }

protected:
  // Shared drawing of the styles.
  void PaintExpandSign(TqvCanvas* ACanvas, const TRect& R, TColor AColor, bool AExpanded) const;
  void PaintGroupExpandMark(TqvCanvas* ACanvas, const TRect& R, bool AExpanded, TqvButtonState AState) const;
  void PaintSortTriangle(TqvCanvas* ACanvas, const TRect& R, bool AAscending, TColor ALight, TColor ADark) const;
  void PaintButtonCross(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState, TColor AColor) const;
  void PaintIndicatorImage(TqvCanvas* ACanvas, const TRect& R, Integer AKind) const;
  void PaintMonthArrows(TqvCanvas* ACanvas, TRect R, TColor AColor, Integer AOffset, Integer AArrows) const;
  // A header section without frame sides where neighbours touch, a black frame, the arrows.
  void PaintClassicCalendarHeader(TqvCanvas* ACanvas, const TRect& R, TqvBorders ANeighbors, Integer AArrows,
                                  Integer AArrowOffset, const TqvCaption& ACaption) const;
  // The scroll-bar page area: the first pattern, the second when pressed.
  void PaintScrollBarPageArea(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState) const;
  // The kind whose radio images this painter shows.
  virtual TqvLookAndFeelKind GetRadioImageKind() const { return lfStandard; }
};

// The classic three-dimensional look: two-ring sunken borders, raised buttons.
class TqvStandardLookAndFeelPainter : public TqvCustomLookAndFeelPainter {
public:
  Integer GetStyleIndex() const override { return 1; }
  TColor GetPaleColorA() const override { return clWindow; }
  Integer GetBorderWidth() const override { return 2; }
  void PaintBorder(TqvCanvas* ACanvas, const TRect& R) const override;
  Integer GetButtonBorderWidth(TqvButtonState AState) const override { return AState == qbsDefault ? 3 : 2; }
  Integer GetButtonTextIndent() const override { return 1; }
  Integer GetButtonPressedShift() const override { return 1; }
  void PaintButtonBorder(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState) const override;
  void PaintExpandBox(TqvCanvas* ACanvas, const TRect& R, TColor AFaceColor, bool AExpanded) const override;
  void PaintGroupExpandBox(TqvCanvas* ACanvas, const TRect& R, bool AExpanded, TqvButtonState AState) const override;
  Integer GetExpandBoxSize() const override { return 12; }
  void PaintCheckFrame(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState) const override;
  void PaintHeaderFrame(TqvCanvas* ACanvas, const TRect& R, TqvBorders ANeighbors, TqvBorders ABorders) const override;
  void PaintHeaderControlItemFrame(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState,
                                   TqvBorders ABorders) const override;
  void PaintSortMark(TqvCanvas* ACanvas, const TRect& R, bool AAscending) const override;
  Integer GetHeaderFrameWidth() const override { return 1; }
  Integer GetHeaderControlItemFrameWidth(TqvButtonState AState) const override { return AState == qbsPressed ? 1 : 2; }
  TSize GetSortMarkSize() const override { return TSize{8, 7}; }
  Integer GetFooterFrameWidth() const override { return 1; }
  Integer GetFooterCellFrameWidth() const override { return 1; }
  Integer GetFooterCellIndent() const override { return 1; }
  void PaintFooterFrame(TqvCanvas* ACanvas, const TRect& R) const override;
  void PaintFooterCellFrame(TqvCanvas* ACanvas, const TRect& R) const override;
  void PaintFilterDropDownBox(TqvCanvas* ACanvas, TRect R, bool AActive, TqvButtonState AState) const override;
  void PaintTabFrame(TqvCanvas* ACanvas, TRect R, bool AVertical, TqvBorders ABorders, TqvBorder ASide) const override;
  void PaintTabsArea(TqvCanvas* ACanvas, const TRect& R, bool AVertical, TqvBorders ABorders) const override;
  Integer GetTabFrameWidth() const override { return 1; }
  void PaintScrollBarElement(TqvCanvas* ACanvas, bool AHorizontal, const TRect& R, TqvScrollBarPart APart,
                             TqvButtonState AState) const override;
  void PaintCalendarHeader(TqvCanvas* ACanvas, const TRect& R, TqvBorders ANeighbors, Integer AArrows,
                           Integer AArrowOffset, const TqvCaption& ACaption) const override;
  void PaintSplitterFrame(TqvCanvas* ACanvas, TRect R, bool AHorizontal, TColor ABackground) const override;
};

// The classic look with single rings; the frames without rings of their own are the standard
// look's.
class TqvFlatLookAndFeelPainter : public TqvCustomLookAndFeelPainter {
public:
  Integer GetStyleIndex() const override { return 0; }
  Integer GetBorderWidth() const override { return 1; }
  void PaintBorder(TqvCanvas* ACanvas, const TRect& R) const override;
  Integer GetButtonBorderWidth(TqvButtonState AState) const override { return AState == qbsDefault ? 2 : 1; }
  Integer GetButtonTextIndent() const override { return 1; }
  Integer GetButtonPressedShift() const override { return 1; }
  void PaintButtonBorder(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState) const override;
  void PaintExpandBox(TqvCanvas* ACanvas, const TRect& R, TColor AFaceColor, bool AExpanded) const override;
  Integer GetExpandBoxSize() const override { return 11; }
  void PaintCheckFrame(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState) const override;
  void PaintHeaderFrame(TqvCanvas* ACanvas, const TRect& R, TqvBorders ANeighbors, TqvBorders ABorders) const override {
    Standard()->PaintHeaderFrame(ACanvas, R, ANeighbors, ABorders);
  }
  void PaintHeaderControlItemFrame(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState,
                                   TqvBorders ABorders) const override;
  void PaintSortMark(TqvCanvas* ACanvas, const TRect& R, bool AAscending) const override {
    Standard()->PaintSortMark(ACanvas, R, AAscending);
  }
  Integer GetHeaderFrameWidth() const override { return 1; }
  TSize GetSortMarkSize() const override { return TSize{8, 7}; }
  Integer GetFooterFrameWidth() const override { return 1; }
  Integer GetFooterCellFrameWidth() const override { return 1; }
  Integer GetFooterCellIndent() const override { return 1; }
  void PaintFooterFrame(TqvCanvas* ACanvas, const TRect& R) const override { Standard()->PaintFooterFrame(ACanvas, R); }
  void PaintFooterCellFrame(TqvCanvas* ACanvas, const TRect& R) const override {
    Standard()->PaintFooterCellFrame(ACanvas, R);
  }
  void PaintFilterDropDownBox(TqvCanvas* ACanvas, TRect R, bool AActive, TqvButtonState AState) const override {
    Standard()->PaintFilterDropDownBox(ACanvas, R, AActive, AState);
  }
  void PaintTabFrame(TqvCanvas* ACanvas, TRect R, bool AVertical, TqvBorders ABorders, TqvBorder ASide) const override {
    Standard()->PaintTabFrame(ACanvas, R, AVertical, ABorders, ASide);
  }
  void PaintTabsArea(TqvCanvas* ACanvas, const TRect& R, bool AVertical, TqvBorders ABorders) const override {
    Standard()->PaintTabsArea(ACanvas, R, AVertical, ABorders);
  }
  Integer GetTabFrameWidth() const override { return 1; }
  void PaintScrollBarElement(TqvCanvas* ACanvas, bool AHorizontal, const TRect& R, TqvScrollBarPart APart,
                             TqvButtonState AState) const override;
  void PaintSplitterFrame(TqvCanvas* ACanvas, TRect R, bool AHorizontal, TColor ABackground) const override;

protected:
  TqvLookAndFeelKind GetRadioImageKind() const override { return lfFlat; }

private:
  // The frames both classic looks draw alike are the standard painter's.
  static TqvCustomLookAndFeelPainterClass Standard() { return PainterClass<TqvStandardLookAndFeelPainter>(); }
};

// Single one-pixel frames, hot tracking and tinted faces: the default look.
class TqvUltraFlatLookAndFeelPainter : public TqvCustomLookAndFeelPainter {
public:
  Integer GetStyleIndex() const override { return 2; }
  TColor GetMarkColorA() const override { return clBtnShadow; }
  Integer GetBorderWidth() const override { return 1; }
  void PaintBorder(TqvCanvas* ACanvas, const TRect& R) const override;
  Integer GetButtonBorderWidth(TqvButtonState AState) const override { return AState == qbsDefault ? 2 : 1; }
  TColor GetButtonFaceColor(TqvButtonState AState) const override;
  TRect GetButtonFocusRect(TqvCanvas* ACanvas, const TRect& R) const override;
  TRect GetButtonGroupBorders(TqvCanvas* ACanvas, Integer ACount, Integer AIndex) const override;
  Integer GetButtonTextIndent() const override { return 2; }
  TColor GetButtonGlyphColor(TqvButtonState AState, TColor AColor) const override;
  TqvButtonState GetButtonGlyphState(TqvButtonState) const override { return qbsNormal; }
  void PaintPlainButton(TqvCanvas* ACanvas, TRect R, TColor AFrameColor, Integer AIndex, Integer ACount,
                        TqvButtonState AState) const override;
  void PaintButtonBorder(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState) const override;
  void PaintFlatButtonFrame(TqvCanvas* ACanvas, const TRect& R, bool ADown, bool AHot) const override;
  void PaintExpandBox(TqvCanvas* ACanvas, const TRect& R, TColor AFaceColor, bool AExpanded) const override;
  Integer GetExpandBoxSize() const override { return 11; }
  bool IsHotTrackingButtons() const override { return true; }
  void PaintCheckFrame(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState) const override;
  void PaintHeaderSectionPlain(TqvCanvas* ACanvas, const TRect& R, const TRect& ATextRect, TqvBorders ABorders,
                               TqvButtonState AState, const TqvCaption& ACaption) const override;
  void PaintHeaderFrame(TqvCanvas* ACanvas, const TRect& R, TqvBorders ANeighbors, TqvBorders ABorders) const override;
  void PaintHeaderControlItemFrame(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState,
                                   TqvBorders ABorders) const override;
  void PaintHeaderControlItemContent(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState,
                                     const TqvCaption& ACaption) const override;
  void PaintSortMark(TqvCanvas* ACanvas, const TRect& R, bool AAscending) const override;
  TqvBorders GetHeaderBorderSides(TqvBorders ANeighbors) const override;
  Integer GetHeaderFrameWidth() const override { return 1; }
  TSize GetSortMarkSize() const override { return TSize{7, 8}; }
  TqvBorders GetFooterBorderSides() const override { return TqvBorders{bRight, bBottom}; }
  Integer GetFooterFrameWidth() const override { return 1; }
  Integer GetFooterCellFrameWidth() const override { return 1; }
  Integer GetFooterCellIndent() const override { return 2; }
  void PaintFooterFrame(TqvCanvas* ACanvas, const TRect& R) const override;
  void PaintFooterCellFrame(TqvCanvas* ACanvas, const TRect& R) const override;
  void PaintFilterDropDownBox(TqvCanvas* ACanvas, TRect R, bool AActive, TqvButtonState AState) const override;
  TSize GetFilterCloseBoxSize() const override { return TSize{16, 15}; }
  void PaintTabFrame(TqvCanvas* ACanvas, TRect R, bool AVertical, TqvBorders ABorders, TqvBorder ASide) const override;
  void PaintTabsArea(TqvCanvas* ACanvas, const TRect& R, bool AVertical, TqvBorders ABorders) const override;
  Integer GetTabFrameWidth() const override { return 1; }
  void PaintScrollBarElement(TqvCanvas* ACanvas, bool AHorizontal, const TRect& R, TqvScrollBarPart APart,
                             TqvButtonState AState) const override;
  void PaintCalendarButton(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState) const override;
  void PaintSplitterFrame(TqvCanvas* ACanvas, TRect R, bool AHorizontal, TColor ABackground) const override;

  virtual TColor GetFrameColorForState(TqvButtonState AState) const;
  virtual TColor GetFrameColor() const { return clBtnShadow; }
  virtual TColor GetFrameGlyphColor() const { return clBtnText; }
  virtual TColor GetFrameHotColor() const { return clHighlight; }

protected:
  TqvLookAndFeelKind GetRadioImageKind() const override { return lfUltraFlat; }
};

// The ultra-flat look in the Office 2003 colours, with gradients and bitmap expand boxes.
class TqvOffice11LookAndFeelPainter : public TqvUltraFlatLookAndFeelPainter {
public:
  void PaintCaptionCell(TqvCanvas* ACanvas, const TRect& R, const TRect& ATextRect, TqvButtonState AState,
                        const TqvCaption& ACaption, bool APlainFill) const override;
  Integer GetStyleIndex() const override { return 4; }
  TColor GetShadowColorA() const override;
  TColor GetHighlightColorA() const override;
  TColor GetFaceColorA() const override;
  TColor GetFaceColorG() const override { return GetFaceColorA(); }
  TColor GetFaceColorL() const override { return GetFaceColorA(); }
  TColor GetTextColorB() const override { return GetTextColorD(); }
  TColor GetFaceColorB() const override;
  TColor GetShadowColorC() const override;
  TColor GetFaceColorC() const override;
  TColor GetFaceColorD() const override { return GetOfficeMiddleColor(); }
  TColor GetShadowColorD() const override { return GetShadowColorC(); }
  TColor GetSelectionColor() const override;
  TColor GetSelectionTextColor() const override { return clWindowText; }
  TColor GetMarkColorA() const override;
  TColor GetFaceColorH() const override;
  TColor GetFaceColorJ() const override;
  TColor GetFaceColorK() const override { return GetFaceColorJ(); }
  TColor GetWhiteColorB() const override { return GetFaceColorH(); }
  void PaintBorder(TqvCanvas* ACanvas, const TRect& R) const override;
  TColor GetButtonFaceColor(TqvButtonState AState) const override;
  TColor GetButtonGlyphColor(TqvButtonState AState, TColor AColor) const override;
  void PaintButtonBorder(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState) const override;
  void PaintExpandBox(TqvCanvas* ACanvas, const TRect& R, TColor AFaceColor, bool AExpanded) const override;
  bool IsExpandBoxPaintedFirst() const override { return false; }
  void PaintSmallExpandBox(TqvCanvas* ACanvas, const TRect& R, TColor AFaceColor, TColor AFrameColor,
                           bool AExpanded) const override;
  Integer GetExpandBoxSize() const override { return 11; }
  Integer GetSmallExpandBoxSize() const override { return GetExpandBoxSize(); }
  TColor GetCheckFaceColor(TqvButtonState AState) const override;
  void PaintHeaderSection(TqvCanvas* ACanvas, const TRect& R, const TRect& ATextRect, TqvBorders ANeighbors,
                          TqvBorders ABorders, TqvButtonState AState, const TqvCaption& ACaption,
                          bool AIsLast = false) const override;
  void PaintHeaderFrame(TqvCanvas* ACanvas, const TRect& R, TqvBorders ANeighbors, TqvBorders ABorders) const override;
  void PaintHeaderControlItem(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState, TqvBorders ABorders,
                              const TqvCaption& ACaption) const override;
  void PaintSortMark(TqvCanvas* ACanvas, const TRect& R, bool AAscending) const override;
  TqvBorders GetHeaderBorderSides(TqvBorders) const override { return qvAllBorders; }
  bool IsHotTrackingHeaders() const override { return true; }
  TColor GetFooterSeparatorColor() const override { return GetOfficeColorB(); }
  void PaintScrollBarElement(TqvCanvas* ACanvas, bool AHorizontal, const TRect& R, TqvScrollBarPart APart,
                             TqvButtonState AState) const override;
  void PaintCalendarHeader(TqvCanvas* ACanvas, const TRect& R, TqvBorders ANeighbors, Integer AArrows,
                           Integer AArrowOffset, const TqvCaption& ACaption) const override;
  void PaintCalendarFrame(TqvCanvas* ACanvas, const TRect& R) const override;
  void PaintCalendarButton(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState) const override;
  TColor GetFrameColorForState(TqvButtonState AState) const override;
  TColor GetFrameColor() const override { return GetOfficeColorB(); }
  TColor GetFrameHotColor() const override;

  virtual TColor GetOfficeColorA() const;
  virtual TColor GetOfficeColorB() const;
  virtual TColor GetOfficeColorC() const;
  virtual TColor GetOfficeMiddleColor() const;

protected:
  TqvLookAndFeelKind GetRadioImageKind() const override { return lfOffice11; }
};

// The operating system's visual style, through the theme cache; every operation whose theme
// type does not open falls back to the standard painter (or the base). The choice is made on
// every call, so a theme change shows at the next paint.
class TqvWinXPLookAndFeelPainter : public TqvStandardLookAndFeelPainter {
public:
  Integer GetStyleIndex() const override { return 3; }
  TColor GetMarkColorA() const override;
  TColor GetPaleColorA() const override { return TColor(0xD5FFFF); }
  void PaintArrowButton(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState, TqvArrowDirection ADirection,
                        bool APaintButton) const override;
  void PaintButtonFace(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState) const override;
  Integer GetBorderWidth() const override;
  void PaintBorder(TqvCanvas* ACanvas, const TRect& R) const override;
  TRect GetGroupButtonRect(const TRect& R, Integer ACount, Integer AIndex) const override;
  Integer GetButtonBorderWidth(TqvButtonState AState) const override;
  TColor GetButtonFaceColor(TqvButtonState AState) const override;
  TRect GetButtonFocusRect(TqvCanvas* ACanvas, const TRect& R) const override;
  TRect GetButtonGroupBorders(TqvCanvas* ACanvas, Integer ACount, Integer AIndex) const override;
  Integer GetButtonTextIndent() const override { return 2; }
  Integer GetButtonPressedShift() const override { return 0; }
  TColor GetButtonGlyphColor(TqvButtonState AState, TColor AColor) const override;
  void PaintButton(TqvCanvas* ACanvas, TRect R, const String& ACaption, TqvButtonState AState, bool ADrawBorder = true,
                   TColor AFaceColor = clDefault, TColor ATextColor = clDefault) const override;
  void PaintExpandBox(TqvCanvas* ACanvas, const TRect& R, TColor AFaceColor, bool AExpanded) const override;
  bool IsExpandBoxPaintedFirst() const override { return false; }
  void PaintGroupExpandBox(TqvCanvas* ACanvas, const TRect& R, bool AExpanded, TqvButtonState AState) const override;
  void PaintSmallExpandBox(TqvCanvas* ACanvas, const TRect& R, TColor AFaceColor, TColor AFrameColor,
                           bool AExpanded) const override;
  Integer GetExpandBoxSize() const override;
  Integer GetGroupExpandBoxSize() const override;
  bool IsHotTrackingButtons() const override { return true; }
  bool HitTestGroupExpandBox(const TRect& R, const TPoint& P) const override;
  Integer GetSmallExpandBoxSize() const override;
  Integer GetCheckFrameWidth() const override;
  TSize GetCheckSize() const override;
  void PaintCheckFace(TqvCanvas* ACanvas, const TRect& R, TColor AMarkColor, TqvCheckBoxState ACheckState,
                      TqvButtonState AState) const override;
  void PaintCheckFrame(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState) const override;
  void PaintRadioButton(TqvCanvas* ACanvas, Integer X, Integer Y, TqvButtonState AState, bool AEmphasis1,
                        bool AEmphasis2, TColor ABackgroundColor, bool AChecked) const override;
  TSize GetRadioButtonSize() const override;
  void PaintHeaderSection(TqvCanvas* ACanvas, const TRect& R, const TRect& ATextRect, TqvBorders ANeighbors,
                          TqvBorders ABorders, TqvButtonState AState, const TqvCaption& ACaption,
                          bool AIsLast = false) const override;
  void PaintHeaderHighlight(TqvCanvas*, const TRect&) const override {}
  void PaintHeaderControlItem(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState, TqvBorders ABorders,
                              const TqvCaption& ACaption) const override;
  void PaintSortMark(TqvCanvas* ACanvas, const TRect& R, bool AAscending) const override;
  TSize GetSortMarkSize() const override { return TSize{7, 8}; }
  Integer GetHeaderFrameWidth() const override;
  bool IsHeaderFlagA() const override { return false; }
  Integer GetHeaderControlItemFrameWidth(TqvButtonState) const override { return GetHeaderFrameWidth(); }
  TRect GetHeaderControlItemContentRect(const TRect& R, TqvButtonState AState) const override;
  bool IsHotTrackingHeaders() const override { return true; }
  void PaintFooterCell(TqvCanvas* ACanvas, const TRect& R, const TqvCaption& ACaption) const override;
  Integer GetFooterFrameWidth() const override { return 1; }
  Integer GetFooterCellFrameWidth() const override;
  Integer GetFooterCellIndent() const override { return 1; }
  bool IsFooterFlagA() const override { return false; }
  void PaintFooterFrame(TqvCanvas* ACanvas, const TRect& R) const override;
  void PaintFilterCloseBox(TqvCanvas* ACanvas, TRect R, TqvButtonState AState) const override;
  void PaintFilterDropDownBox(TqvCanvas* ACanvas, TRect R, bool AActive, TqvButtonState AState) const override;
  TSize GetFilterActivationBoxSize() const override;
  TSize GetFilterCloseBoxSize() const override;
  void PaintTabItem(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState, TqvBorders ABorders, bool AVertical,
                    const TqvCaption& ACaption) const override;
  void PaintTabFrame(TqvCanvas* ACanvas, TRect R, bool AVertical, TqvBorders ABorders, TqvBorder ASide) const override;
  void PaintTabsArea(TqvCanvas* ACanvas, const TRect& R, bool AVertical, TqvBorders ABorders) const override;
  Integer GetTabIndentA() const override;
  Integer GetTabIndentB() const override { return GetTabIndentA(); }
  void PaintScrollBarElement(TqvCanvas* ACanvas, bool AHorizontal, const TRect& R, TqvScrollBarPart APart,
                             TqvButtonState AState) const override;
  void PaintIndicatorCell(TqvCanvas* ACanvas, const TRect& R, Integer AKind, TColor ABackgroundColor) const override;
  void PaintCalendarHeader(TqvCanvas* ACanvas, const TRect& R, TqvBorders ANeighbors, Integer AArrows,
                           Integer AArrowOffset, const TqvCaption& ACaption) const override;
  void PaintCalendarButton(TqvCanvas* ACanvas, const TRect& R, TqvButtonState AState) const override;
  void PaintSplitterFrame(TqvCanvas* ACanvas, TRect R, bool AHorizontal, TColor ABackground) const override;

  // Text in the theme's part and state, in the caption's placement.
  virtual void PaintThemedText(TqvCanvas* ACanvas, HTHEME ATheme, const TqvCaption& ACaption, bool AShowPrefix, TRect R,
                               Integer APart, Integer AState) const;
};

// One-pixel ring: the first colour left and top, the second right and bottom.
void DrawRing(TqvCanvas* ACanvas, const TRect& R, TColor ALeftTop, TColor ARightBottom,
              TqvBorders ABorders = qvAllBorders);
void FillSolid(TqvCanvas* ACanvas, const TRect& R, TColor AColor);
// The two outer lines of a splitter (top and bottom of a horizontal one, left and right of a
// vertical one); R then loses them.
void SplitterLines(TqvCanvas* ACanvas, TRect& R, bool AHorizontal, TColor AFirst, TColor ASecond);
// R shrunk by D on every side.
TRect Deflated(const TRect& R, Integer D = 1);
// Up, down, left or right for the first or second arrow button of a scroll bar.
TqvArrowDirection GetScrollBarArrowDirection(bool AHorizontal, TqvScrollBarPart APart);

class TImageList;
// The six indicator images of PaintIndicatorCell (kind k is image k - 1).
TImageList* IndicatorImages();
// The two 8 x 8 scroll-bar patterns: highlight and face, and dark shadow and black; the first is
// repainted from the current system colours when asked.
TBitmap* ScrollBarPatternBitmap(bool APressed);
void RepaintScrollBarPattern();
// Index of a radio image: state (default drawn as normal), checked, kind and the emphasis flags.
Integer RadioImageIndex(TqvButtonState AState, bool AChecked, TqvLookAndFeelKind AKind, bool AEmphasis1,
                        bool AEmphasis2);
// Builds the radio images again from the current colours (on a system-colour change).
void RebuildRadioButtonImages();
