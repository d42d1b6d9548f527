#pragma once
// Dot-matrix objects: a report laid out on a grid of character cells, as a text-mode printer
// prints it. The page's paper and margins, the text objects' positions and sizes, lines and raw
// printer commands snap to whole cells; text is set in a fixed-pitch font whose dot-matrix
// attributes (condensed, wide, pitch, super- and subscript) are kept for the printer.

#include "report/qelClassGraphicViews.h"
#include "report/qelClassMemo.h"
#include "report/qelClassPages.h"

// One cell: its width and height in report pixels.
constexpr Extended qe1CharX = 9.6;
constexpr Integer qe1CharY = 17;

enum TqelDMPFontStyle {
  fsxBold,
  fsxItalic,
  fsxUnderline,
  fsxSuperScript,
  fsxSubScript,
  fsxCondensed,
  fsxWide,
  fsx12cpi,
  fsx15cpi
};
VCL_ENUM_TYPEINFO(TqelDMPFontStyle, "fsxBold", "fsxItalic", "fsxUnderline", "fsxSuperScript", "fsxSubScript",
                  "fsxCondensed", "fsxWide", "fsx12cpi", "fsx15cpi")
using TqelDMPFontStyles = Set<TqelDMPFontStyle>;

class TqelDMPPage;

class TqelDMPMemoView : public TqelCustomMemoView {
  VCL_DECLARE_CLASS(TqelDMPMemoView, TqelCustomMemoView)
public:
  // "Courier New" 12 in the style of the dot-matrix page it is made on, no spacing between
  // characters or lines, no gaps.
  explicit TqelDMPMemoView(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);
  String GetDescription() override;

  TqelDMPFontStyles GetFontStyle() const { return fontStyle_; }
  // The object's own style from now on: ParentFont goes off and the font follows.
  void SetFontStyle(TqelDMPFontStyles Value);
  // On again, the object takes the style of its dot-matrix page.
  void SetParentFont(bool Value) override;

  // Left (by its right edge when aligned right) and Width to whole characters, Top and Height to
  // whole lines.
  void SetLeft(double Value) override;
  void SetTop(double Value) override;
  void SetWidth(double Value) override;
  void SetHeight(double Value) override;
  Extended CalcHeight() override;
  Extended CalcWidth() override;
  // The frame runs between the cells, half a cell outside the text.
  void DrawBorder() override;
  // The text object's differences and the style.
  String DiffText(TqelComponent* Reference) override;

private:
  TqelDMPFontStyles fontStyle_;
};

class TqelDMPLineView : public TqelCustomLineView {
  VCL_DECLARE_CLASS(TqelDMPLineView, TqelCustomLineView)
public:
  // Made on a dot-matrix page, the line takes the page's style.
  explicit TqelDMPLineView(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);
  String GetDescription() override;

  TqelDMPFontStyles GetFontStyle() const { return fontStyle_; }
  void SetFontStyle(TqelDMPFontStyles Value);
  void SetParentFont(bool Value) override;
  // Through the middle of a cell row or column.
  void SetLeft(double Value) override;
  void SetTop(double Value) override;
  void SetWidth(double Value) override;
  String DiffText(TqelComponent* Reference) override;

private:
  TqelDMPFontStyles fontStyle_;
};

// A raw printer command placed on a cell; prepared pages keep its whole attribute text.
class TqelDMPCommand : public TqelView {
  VCL_DECLARE_CLASS(TqelDMPCommand, TqelView)
public:
  using TqelView::TqelView;
  static void DescribePublished(TPublishedInfo& P);
  String GetDescription() override;

  const String& GetCommand() const { return command_; }
  void SetCommand(const String& Value) { command_ = Value; }
  void SetLeft(double Value) override;
  void SetTop(double Value) override;
  String DiffText(TqelComponent* Reference) override;

private:
  String command_;
};

class TqelDMPPage : public TqelReportPage {
  VCL_DECLARE_CLASS(TqelDMPPage, TqelReportPage)
public:
  // "Courier New" 12.
  explicit TqelDMPPage(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);

  // The report page's defaults, then margins of one cell and the paper cut to whole cells.
  void SetDefaults() override;
  bool IsDotMatrix() const override { return true; }
  // Each rounded to whole cells.
  void SetPaperWidth(double Value) override;
  void SetPaperHeight(double Value) override;
  void SetPaperSize(Integer Value) override;

  TqelDMPFontStyles GetFontStyle() const { return fontStyle_; }
  // The page's font follows, and every object on the page that keeps its parent's font takes
  // the style again.
  void SetFontStyle(TqelDMPFontStyles Value);

private:
  TqelDMPFontStyles fontStyle_;
};

// The dot-matrix unit: registers the page for streaming and the three objects with the report's
// object registry.
extern TUnit qelDMPClassUnit;
