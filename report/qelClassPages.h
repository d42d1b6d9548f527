#pragma once
// Pages: the report's children. A report page is printed with its paper, margins and columns; the
// data page holds the non-visual data components.

#include "report/qelClassComponents.h"

enum TqelDuplexMode { dmNone, dmVertical, dmHorizontal, dmSimplex };
VCL_ENUM_TYPEINFO(TqelDuplexMode, "dmNone", "dmVertical", "dmHorizontal", "dmSimplex")

// Millimetres to report pixels.
constexpr double kqelMillimetre = 3.77953;

class TqelFrame;
class TqelSubreport;
class TqelView;
struct TqelMemoExpression;
struct TqelMemoTemplate;

class TqelPage : public TqelComponent {
  VCL_DECLARE_CLASS(TqelPage, TqelComponent)
public:
  using TqelComponent::TqelComponent;
  static void DescribePublished(TPublishedInfo& P);
};

class TqelReportPage : public TqelPage {
  VCL_DECLARE_CLASS(TqelReportPage, TqelPage)
public:
  // Portrait A4 (paper 9), bins 7, no margins.
  explicit TqelReportPage(TComponent* AOwner);
  ~TqelReportPage() override;
  static void DescribePublished(TPublishedInfo& P);
  String GetDescription() override;
  String GetBaseName() const override { return "Page"; }

  // Margins 10 mm; paper and orientation as the current printer has them.
  virtual void SetDefaults();
  // Whether bands snap to the character grid of a dot-matrix printer.
  virtual bool IsDotMatrix() const { return false; }
  // The bands sized to the printable area and their objects aligned in them.
  void AlignChildren() override;
  // The first child of that class, or nullptr.
  TqelComponent* FindBand(TClass BandClass) const;

  double GetPaperWidth() const { return paperWidth_; }
  // Rounded to 8 decimals; the paper becomes a custom size (256).
  virtual void SetPaperWidth(double Value);
  double GetPaperHeight() const { return paperHeight_; }
  virtual void SetPaperHeight(double Value);
  Integer GetPaperSize() const { return paperSize_; }
  // A paper the paper table knows gives its width and height (exchanged in landscape).
  virtual void SetPaperSize(Integer Value);
  TPrinterOrientation GetOrientation() const { return orientation_; }
  // A change exchanges the paper's width and height and rotates the margins with the paper.
  void SetOrientation(TPrinterOrientation Value);
  Integer GetBin() const { return bin_; }
  void SetBin(Integer Value) { bin_ = Value; }
  Integer GetBinOtherPages() const { return binOtherPages_; }
  void SetBinOtherPages(Integer Value) { binOtherPages_ = Value; }
  TqelDuplexMode GetDuplex() const { return duplex_; }
  void SetDuplex(TqelDuplexMode Value) { duplex_ = Value; }
  double GetLeftMargin() const { return leftMargin_; }
  void SetLeftMargin(double Value);
  double GetRightMargin() const { return rightMargin_; }
  void SetRightMargin(double Value);
  double GetTopMargin() const { return topMargin_; }
  void SetTopMargin(double Value);
  double GetBottomMargin() const { return bottomMargin_; }
  void SetBottomMargin(double Value);
  bool IsMirrorMargins() const { return mirrorMargins_; }
  void SetMirrorMargins(bool Value) { mirrorMargins_ = Value; }
  Integer GetColumns() const { return columns_; }
  // A positive count divides the printable width into equal columns and lists their left edges.
  void SetColumns(Integer Value);
  double GetColumnWidth() const { return columnWidth_; }
  void SetColumnWidth(double Value) { columnWidth_ = Value; }
  TStrings* GetColumnPositions() const { return columnPositions_.get(); }
  void SetColumnPositions(TStrings* Value) { columnPositions_->Assign(Value); }
  TqelDataSet* GetDataSet() const { return dataSet_.Get(); }
  void SetDataSet(TqelDataSet* Value) { dataSet_.Set(this, Value); }
  String GetDataSetName() const { return dataSet_.GetName(); }
  void SetDataSetName(const String& Value) { dataSet_.SetName(this, Value); }
  bool IsEndlessHeight() const { return endlessHeight_; }
  void SetEndlessHeight(bool Value) { endlessHeight_ = Value; }
  bool IsEndlessWidth() const { return endlessWidth_; }
  void SetEndlessWidth(bool Value) { endlessWidth_ = Value; }
  bool IsLargeDesignHeight() const { return largeDesignHeight_; }
  void SetLargeDesignHeight(bool Value) { largeDesignHeight_ = Value; }
  bool IsPrintIfEmpty() const { return printIfEmpty_; }
  void SetPrintIfEmpty(bool Value) { printIfEmpty_ = Value; }
  bool IsPrintOnPreviousPage() const { return printOnPreviousPage_; }
  void SetPrintOnPreviousPage(bool Value) { printOnPreviousPage_ = Value; }
  bool IsResetPageNumbers() const { return resetPageNumbers_; }
  void SetResetPageNumbers(bool Value) { resetPageNumbers_ = Value; }
  bool IsTitleBeforeHeader() const { return titleBeforeHeader_; }
  void SetTitleBeforeHeader(bool Value) { titleBeforeHeader_ = Value; }
  const String& GetOutlineText() const { return outlineText_; }
  void SetOutlineText(const String& Value) { outlineText_ = Value; }
  TStrings* GetHGuides() const { return hGuides_.get(); }
  void SetHGuides(TStrings* Value) { hGuides_->Assign(Value); }
  TStrings* GetVGuides() const { return vGuides_.get(); }
  void SetVGuides(TStrings* Value) { vGuides_->Assign(Value); }
  const TqelNotifyEvent& GetOnAfterPrint() const { return onAfterPrint_; }
  void SetOnAfterPrint(const TqelNotifyEvent& Value) { onAfterPrint_ = Value; }
  const TqelNotifyEvent& GetOnBeforePrint() const { return onBeforePrint_; }
  void SetOnBeforePrint(const TqelNotifyEvent& Value) { onBeforePrint_ = Value; }
  const TqelNotifyEvent& GetOnManualBuild() const { return onManualBuild_; }
  void SetOnManualBuild(const TqelNotifyEvent& Value) { onManualBuild_ = Value; }

  // ---- the background: a picture, colour and frame over the printable area ----
  TPicture* GetBackPicture() const { return backPicture_.get(); }
  void SetBackPicture(TPicture* Value) { backPicture_->Assign(Value); }
  TColor GetColor() const;
  void SetColor(TColor Value);
  TqelFrame* GetFrame() const;
  void SetFrame(TqelFrame* Value);
  // Draws the background over the printable area, inside the margins, at the scales given.
  void DrawBackground(TCanvas* Canvas, double ScaleX, double ScaleY, double OffsetX, double OffsetY);
  // The subreport whose page this is (a subreport page), or nullptr.
  TqelSubreport* GetSubReport() const { return subReport_; }
  void SetSubReport(TqelSubreport* Value) { subReport_ = Value; }
  // The top-level master data bands the engine runs, horizontal and vertical (run time).
  TList* GetMasterBands() const { return masterBands_.get(); }
  TList* GetVMasterBands() const { return vMasterBands_.get(); }

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // The paper's size in millimetres, keeping its number.
  void SetPaperDimensions(double Width, double Height);

private:
  // Width and Height follow the paper.
  void UpdateSize();
  // The printable area in report units.
  double PrintableWidth() const;
  double PrintableHeight() const;

  double paperWidth_ = 0, paperHeight_ = 0;
  Integer paperSize_ = 0;
  TPrinterOrientation orientation_ = poPortrait;
  Integer bin_, binOtherPages_;
  TqelDuplexMode duplex_ = dmNone;
  double leftMargin_ = 0, rightMargin_ = 0, topMargin_ = 0, bottomMargin_ = 0;
  bool mirrorMargins_ = false;
  Integer columns_ = 0;
  double columnWidth_ = 0;
  std::unique_ptr<TStringList> columnPositions_;
  TqelDataSetRef dataSet_;
  bool endlessHeight_ = false;
  bool endlessWidth_ = false;
  bool largeDesignHeight_ = false;
  bool printIfEmpty_ = true;
  bool printOnPreviousPage_ = false;
  bool resetPageNumbers_ = false;
  bool titleBeforeHeader_ = true;
  String outlineText_;
  std::unique_ptr<TStringList> hGuides_, vGuides_;
  TqelNotifyEvent onAfterPrint_, onBeforePrint_, onManualBuild_;
  // Holds the colour and frame of the background; drawn with the picture between its fill and
  // its frame.
  std::unique_ptr<TqelView> background_;
  std::unique_ptr<TPicture> backPicture_;
  TqelSubreport* subReport_ = nullptr;
  std::unique_ptr<TList> masterBands_ = std::make_unique<TList>();
  std::unique_ptr<TList> vMasterBands_ = std::make_unique<TList>();
};

// The page of the report's non-visual data components (datasets, databases), 1000 x 1000.
class TqelDataPage : public TqelPage {
  VCL_DECLARE_CLASS(TqelDataPage, TqelPage)
public:
  explicit TqelDataPage(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);
  String GetDescription() override;
  String GetBaseName() const override { return "Data"; }
};
