#pragma once
// Bands: the strips of a report page that the engine repeats and places; the class alone decides
// a band's role. A band holds printable objects as its children.

#include "report/qelClassComponents.h"

class TqelDataSet;
class TqelUserDataSet;

class TqelBand;
class TqelChild;

class TqelBand : public TqelReportComponent {
  VCL_DECLARE_CLASS(TqelBand, TqelReportComponent)
public:
  explicit TqelBand(TComponent* AOwner);
  ~TqelBand() override;
  static void DescribePublished(TPublishedInfo& P);
  String GetDescription() override;

  // The position of the band's class in the engine's table of 18 band kinds (0 for a kind the
  // table does not hold, such as a plain data band).
  Integer KindIndex() const;

  // On a dot-matrix page, Left snaps to whole characters (9.6 pixels), Top and Height to whole
  // lines (17 pixels), ties to even.
  void SetLeft(double Value) override;
  void SetTop(double Value) override;
  void SetHeight(double Value) override;

  // The band printed after this one. A chain that leads back to this band raises "Circular
  // child reference is not allowed" and changes nothing.
  TqelChild* GetChild() const { return child_; }
  void SetChild(TqelChild* Value);
  bool IsAllowSplit() const { return allowSplit_; }
  void SetAllowSplit(bool Value) { allowSplit_ = Value; }
  bool IsKeepChild() const { return keepChild_; }
  void SetKeepChild(bool Value) { keepChild_ = Value; }
  const String& GetOutlineText() const { return outlineText_; }
  void SetOutlineText(const String& Value) { outlineText_ = Value; }
  bool IsPrintChildIfInvisible() const { return printChildIfInvisible_; }
  void SetPrintChildIfInvisible(bool Value) { printChildIfInvisible_ = Value; }
  bool IsStartNewPage() const { return startNewPage_; }
  void SetStartNewPage(bool Value) { startNewPage_ = Value; }
  bool IsStretched() const { return stretched_; }
  void SetStretched(bool Value) { stretched_ = Value; }
  bool IsVertical() const { return vertical_; }
  void SetVertical(bool Value) { vertical_ = Value; }
  const TqelNotifyEvent& GetOnAfterCalcHeight() const { return onAfterCalcHeight_; }
  void SetOnAfterCalcHeight(const TqelNotifyEvent& Value) { onAfterCalcHeight_ = Value; }
  const TqelNotifyEvent& GetOnAfterPrint() const { return onAfterPrint_; }
  void SetOnAfterPrint(const TqelNotifyEvent& Value) { onAfterPrint_ = Value; }
  const TqelNotifyEvent& GetOnBeforePrint() const { return onBeforePrint_; }
  void SetOnBeforePrint(const TqelNotifyEvent& Value) { onBeforePrint_ = Value; }
  const String& GetPrintEvent(bool After) override { return After ? onAfterPrint_ : onBeforePrint_; }

  // What the engine keeps in a band while it runs (never stored).
  // Set while the engine moves the band, which did not fit, to the next column or page: the
  // scripts that run meanwhile (a page footer's, the next page header's) can tell.
  bool IsOverflow() const { return overflow_; }
  void SetOverflow(bool Value) { overflow_ = Value; }
  TList* GetSubBands() const { return subBands_.get(); }
  // The subreports among Objects, visible or not, in their order: looked for again only after
  // Objects changed, so that the rows of a band without any ask nothing.
  const std::vector<TqelSubreport*>& GetSubreports();
  // The group header or data band's header and footer, and a data band's first group header.
  TqelBand* GetHeaderBand() const { return headerBand_; }
  void SetHeaderBand(TqelBand* Value) { headerBand_ = Value; }
  TqelBand* GetFooterBand() const { return footerBand_; }
  void SetFooterBand(TqelBand* Value) { footerBand_ = Value; }
  TqelBand* GetFirstGroup() const { return firstGroup_; }
  void SetFirstGroup(TqelBand* Value) { firstGroup_ = Value; }
  // The row's number within its group, and within the whole run.
  Integer GetRowNo() const { return rowNo_; }
  void SetRowNo(Integer Value) { rowNo_ = Value; }
  Integer GetRowNoTotal() const { return rowNoTotal_; }
  void SetRowNoTotal(Integer Value) { rowNoTotal_ = Value; }
  // How many objects the band had before the engine added any for a row (-1: not counted yet).
  Integer GetSavedObjectCount() const { return savedObjectCount_; }
  void SetSavedObjectCount(Integer Value) { savedObjectCount_ = Value; }
  // Whether cells of vertical bands are laid out in the band.
  bool IsHoldingVerticalCells() const { return holdingVerticalCells_; }
  void SetHoldingVerticalCells(bool Value) { holdingVerticalCells_ = Value; }
  // The height the band took when it was last printed (stretched bands).
  double GetPrintedHeight() const { return printedHeight_; }
  void SetPrintedHeight(double Value) { printedHeight_ = Value; }
  // Set while a copy of the band is laid out without its texts read: nothing of its objects
  // changes, so nothing is saved or given back.
  bool IsLaidOutUnread() const { return laidOutUnread_; }
  void SetLaidOutUnread(bool Value) { laidOutUnread_ = Value; }

protected:
  bool IsTopAlwaysDiffed() const override { return true; }
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Value snapped to the dot-matrix grid Unit when the band lies on a dot-matrix page.
  double Snapped(double Value, double Unit) const;

private:
  std::unique_ptr<TList> subBands_;
  TqelBand* headerBand_ = nullptr;
  TqelBand* footerBand_ = nullptr;
  TqelBand* firstGroup_ = nullptr;
  Integer rowNo_ = 0;
  Integer rowNoTotal_ = 0;
  Integer savedObjectCount_ = -1;
  bool holdingVerticalCells_ = false;
  double printedHeight_ = 0;
  bool laidOutUnread_ = false;
  TqelChild* child_ = nullptr;
  bool allowSplit_ = false;
  bool keepChild_ = false;
  String outlineText_;
  bool printChildIfInvisible_ = false;
  bool startNewPage_ = false;
  bool stretched_ = false;
  bool vertical_ = false;
  bool overflow_ = false;
  TqelNotifyEvent onAfterCalcHeight_, onAfterPrint_, onBeforePrint_;
  std::vector<TqelSubreport*> subreports_;
  std::optional<uint64_t> subreportsAt_;
};

// A band repeated for every row of its dataset, or RowCount times without one.
class TqelDataBand : public TqelBand {
  VCL_DECLARE_CLASS(TqelDataBand, TqelBand)
public:
  explicit TqelDataBand(TComponent* AOwner);
  ~TqelDataBand() override;
  static void DescribePublished(TPublishedInfo& P);
  String GetDescription() override;

  Integer GetColumns() const { return columns_; }
  void SetColumns(Integer Value) { columns_ = Value; }
  double GetColumnWidth() const { return columnWidth_; }
  void SetColumnWidth(double Value) { columnWidth_ = Value; }
  double GetColumnGap() const { return columnGap_; }
  void SetColumnGap(double Value) { columnGap_ = Value; }
  TqelDataSet* GetDataSet() const { return dataSet_.Get(); }
  void SetDataSet(TqelDataSet* Value) { dataSet_.Set(this, Value); }
  String GetDataSetName() const { return dataSet_.GetName(); }
  void SetDataSetName(const String& Value) { dataSet_.SetName(this, Value); }
  bool IsFooterAfterEach() const { return footerAfterEach_; }
  void SetFooterAfterEach(bool Value) { footerAfterEach_ = Value; }
  bool IsKeepFooter() const { return keepFooter_; }
  void SetKeepFooter(bool Value) { keepFooter_ = Value; }
  bool IsKeepHeader() const { return keepHeader_; }
  void SetKeepHeader(bool Value) { keepHeader_ = Value; }
  bool IsKeepTogether() const { return keepTogether_; }
  void SetKeepTogether(bool Value) { keepTogether_ = Value; }
  bool IsPrintIfDetailEmpty() const { return printIfDetailEmpty_; }
  void SetPrintIfDetailEmpty(bool Value) { printIfDetailEmpty_ = Value; }
  Integer GetRowCount() const { return rowCount_; }
  // Also the number of rows the band's own row-count dataset yields.
  void SetRowCount(Integer Value);
  const TqelNotifyEvent& GetOnMasterDetail() const { return onMasterDetail_; }
  void SetOnMasterDetail(const TqelNotifyEvent& Value) { onMasterDetail_ = Value; }

  // The dataset the engine runs the band over when it has no DataSet and a positive RowCount.
  TqelUserDataSet* GetRowCountDataSet() const { return rowCountDataSet_; }
  // While printing: the column the band prints in (from 1), and the lowest bottom of the
  // columns printed in the current row.
  Integer GetCurColumnNo() const { return curColumnNo_; }
  void SetCurColumnNo(Integer Value) { curColumnNo_ = Value; }
  double GetColumnsMaxY() const { return columnsMaxY_; }
  void SetColumnsMaxY(double Value) { columnsMaxY_ = Value; }

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  Integer columns_ = 0;
  double columnWidth_ = 0, columnGap_ = 0;
  TqelDataSetRef dataSet_;
  bool footerAfterEach_ = false;
  bool keepFooter_ = false;
  bool keepHeader_ = false;
  bool keepTogether_ = false;
  bool printIfDetailEmpty_ = false;
  Integer rowCount_ = 0;
  TqelNotifyEvent onMasterDetail_;
  TqelUserDataSet* rowCountDataSet_;
  Integer curColumnNo_ = 0;
  double columnsMaxY_ = 0;
};

// Band kinds that add nothing but their role; those of the second group publish more of the
// fields every band has.
#define QEL_BAND_CLASS(Name, Parent) \
  class Name : public Parent {       \
    VCL_DECLARE_CLASS(Name, Parent)  \
  public:                            \
    using Parent::Parent;            \
  };
#define QEL_PUBLISHING_BAND_CLASS(Name, Parent)       \
  class Name : public Parent {                        \
    VCL_DECLARE_CLASS(Name, Parent)                   \
  public:                                             \
    using Parent::Parent;                             \
    static void DescribePublished(TPublishedInfo& P); \
  };

QEL_BAND_CLASS(TqelMasterData, TqelDataBand)
QEL_BAND_CLASS(TqelDetailData, TqelDataBand)
QEL_BAND_CLASS(TqelSubdetailData, TqelDataBand)
QEL_BAND_CLASS(TqelDataBand4, TqelDataBand)
QEL_BAND_CLASS(TqelDataBand5, TqelDataBand)
QEL_BAND_CLASS(TqelDataBand6, TqelDataBand)
QEL_BAND_CLASS(TqelColumnFooter, TqelBand)
// The engine's invisible carrier of objects placed directly on a page; never placed itself.
QEL_BAND_CLASS(TqelNullBand, TqelBand)
QEL_PUBLISHING_BAND_CLASS(TqelFooter, TqelBand)
QEL_PUBLISHING_BAND_CLASS(TqelColumnHeader, TqelBand)
QEL_PUBLISHING_BAND_CLASS(TqelReportTitle, TqelBand)
QEL_PUBLISHING_BAND_CLASS(TqelReportSummary, TqelBand)
QEL_PUBLISHING_BAND_CLASS(TqelChild, TqelBand)
#undef QEL_BAND_CLASS
#undef QEL_PUBLISHING_BAND_CLASS

class TqelHeader : public TqelBand {
  VCL_DECLARE_CLASS(TqelHeader, TqelBand)
public:
  using TqelBand::TqelBand;
  static void DescribePublished(TPublishedInfo& P);
  bool IsReprintOnNewPage() const { return reprintOnNewPage_; }
  void SetReprintOnNewPage(bool Value) { reprintOnNewPage_ = Value; }

private:
  bool reprintOnNewPage_ = false;
};

class TqelPageHeader : public TqelBand {
  VCL_DECLARE_CLASS(TqelPageHeader, TqelBand)
public:
  using TqelBand::TqelBand;
  static void DescribePublished(TPublishedInfo& P);
  bool IsPrintOnFirstPage() const { return printOnFirstPage_; }
  void SetPrintOnFirstPage(bool Value) { printOnFirstPage_ = Value; }

private:
  bool printOnFirstPage_ = true;
};

class TqelPageFooter : public TqelBand {
  VCL_DECLARE_CLASS(TqelPageFooter, TqelBand)
public:
  using TqelBand::TqelBand;
  static void DescribePublished(TPublishedInfo& P);
  bool IsPrintOnFirstPage() const { return printOnFirstPage_; }
  void SetPrintOnFirstPage(bool Value) { printOnFirstPage_ = Value; }
  bool IsPrintOnLastPage() const { return printOnLastPage_; }
  void SetPrintOnLastPage(bool Value) { printOnLastPage_ = Value; }

private:
  bool printOnFirstPage_ = true;
  bool printOnLastPage_ = true;
};

class TqelGroupHeader : public TqelBand {
  VCL_DECLARE_CLASS(TqelGroupHeader, TqelBand)
public:
  using TqelBand::TqelBand;
  static void DescribePublished(TPublishedInfo& P);
  // With DrillDown, the group's number travels as the Tag of its copy in the prepared pages.
  String DiffText(TqelComponent* Reference) override;

  const String& GetCondition() const { return condition_; }
  void SetCondition(const String& Value) { condition_ = Value; }
  bool IsDrillDown() const { return drillDown_; }
  void SetDrillDown(bool Value) { drillDown_ = Value; }
  bool IsExpandDrillDown() const { return expandDrillDown_; }
  void SetExpandDrillDown(bool Value) { expandDrillDown_ = Value; }
  bool IsKeepTogether() const { return keepTogether_; }
  void SetKeepTogether(bool Value) { keepTogether_ = Value; }
  bool IsReprintOnNewPage() const { return reprintOnNewPage_; }
  void SetReprintOnNewPage(bool Value) { reprintOnNewPage_ = Value; }
  bool IsResetPageNumbers() const { return resetPageNumbers_; }
  void SetResetPageNumbers(bool Value) { resetPageNumbers_ = Value; }
  bool IsShowFooterIfDrillDown() const { return showFooterIfDrillDown_; }
  void SetShowFooterIfDrillDown(bool Value) { showFooterIfDrillDown_ = Value; }
  // The condition's value for the group being printed (run time).
  const Variant& GetConditionValue() const { return conditionValue_; }
  void SetConditionValue(const Variant& Value) { conditionValue_ = Value; }

private:
  String condition_;
  bool drillDown_ = false;
  bool expandDrillDown_ = false;
  bool keepTogether_ = false;
  bool reprintOnNewPage_ = false;
  bool resetPageNumbers_ = false;
  bool showFooterIfDrillDown_ = false;
  Variant conditionValue_;
};

class TqelGroupFooter : public TqelBand {
  VCL_DECLARE_CLASS(TqelGroupFooter, TqelBand)
public:
  using TqelBand::TqelBand;
  static void DescribePublished(TPublishedInfo& P);
  bool IsHideIfSingleDataRecord() const { return hideIfSingleDataRecord_; }
  void SetHideIfSingleDataRecord(bool Value) { hideIfSingleDataRecord_ = Value; }

private:
  bool hideIfSingleDataRecord_ = false;
};

class TqelOverlay : public TqelBand {
  VCL_DECLARE_CLASS(TqelOverlay, TqelBand)
public:
  using TqelBand::TqelBand;
  static void DescribePublished(TPublishedInfo& P);
  bool IsPrintOnTop() const { return printOnTop_; }
  void SetPrintOnTop(bool Value) { printOnTop_ = Value; }

private:
  bool printOnTop_ = false;
};
