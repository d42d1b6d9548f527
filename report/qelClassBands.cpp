#include <cmath>
#include <initializer_list>

#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassBands.h"
#include "report/qelClassPages.h"
#include "report/qelClassSubreport.h"
#include "report/qelDMPClass.h"
#include "report/qelRes.h"

VCL_IMPLEMENT_CLASS(TqelBand)
VCL_IMPLEMENT_CLASS(TqelDataBand)
VCL_IMPLEMENT_CLASS(TqelMasterData)
VCL_IMPLEMENT_CLASS(TqelDetailData)
VCL_IMPLEMENT_CLASS(TqelSubdetailData)
VCL_IMPLEMENT_CLASS(TqelDataBand4)
VCL_IMPLEMENT_CLASS(TqelDataBand5)
VCL_IMPLEMENT_CLASS(TqelDataBand6)
VCL_IMPLEMENT_CLASS(TqelHeader)
VCL_IMPLEMENT_CLASS(TqelFooter)
VCL_IMPLEMENT_CLASS(TqelPageHeader)
VCL_IMPLEMENT_CLASS(TqelPageFooter)
VCL_IMPLEMENT_CLASS(TqelColumnHeader)
VCL_IMPLEMENT_CLASS(TqelColumnFooter)
VCL_IMPLEMENT_CLASS(TqelGroupHeader)
VCL_IMPLEMENT_CLASS(TqelGroupFooter)
VCL_IMPLEMENT_CLASS(TqelReportTitle)
VCL_IMPLEMENT_CLASS(TqelReportSummary)
VCL_IMPLEMENT_CLASS(TqelChild)
VCL_IMPLEMENT_CLASS(TqelOverlay)
VCL_IMPLEMENT_CLASS(TqelNullBand)

namespace {

// The engine's band kinds, by their index.
TClass BandKind(Integer index) {
  static const TClass kinds[] = {
      TqelReportTitle::StaticClass(),  TqelReportSummary::StaticClass(), TqelPageHeader::StaticClass(),
      TqelPageFooter::StaticClass(),   TqelHeader::StaticClass(),        TqelFooter::StaticClass(),
      TqelMasterData::StaticClass(),   TqelDetailData::StaticClass(),    TqelSubdetailData::StaticClass(),
      TqelDataBand4::StaticClass(),    TqelDataBand5::StaticClass(),     TqelDataBand6::StaticClass(),
      TqelGroupHeader::StaticClass(),  TqelGroupFooter::StaticClass(),   TqelChild::StaticClass(),
      TqelColumnHeader::StaticClass(), TqelColumnFooter::StaticClass(),  TqelOverlay::StaticClass()};
  return index < static_cast<Integer>(std::size(kinds)) ? kinds[index] : nullptr;
}
constexpr Integer kBandKindCount = 18;

// The fields every band has, published by the kinds that use them, in the order given.
void DescribeBandFields(TPublishedInfo& P, std::initializer_list<const char*> names) {
  for (const String name : names) {
    if (name == "AllowSplit")
      P.Property("AllowSplit", &TqelBand::IsAllowSplit, &TqelBand::SetAllowSplit).Default(false);
    else if (name == "Child")
      P.Property("Child", &TqelBand::GetChild, &TqelBand::SetChild);
    else if (name == "KeepChild")
      P.Property("KeepChild", &TqelBand::IsKeepChild, &TqelBand::SetKeepChild).Default(false);
    else if (name == "OutlineText")
      P.Property("OutlineText", &TqelBand::GetOutlineText, &TqelBand::SetOutlineText);
    else if (name == "PrintChildIfInvisible")
      P.Property("PrintChildIfInvisible", &TqelBand::IsPrintChildIfInvisible, &TqelBand::SetPrintChildIfInvisible)
          .Default(false);
    else if (name == "StartNewPage")
      P.Property("StartNewPage", &TqelBand::IsStartNewPage, &TqelBand::SetStartNewPage).Default(false);
    else if (name == "Stretched")
      P.Property("Stretched", &TqelBand::IsStretched, &TqelBand::SetStretched).Default(false);
  }
}

// The report page a band lies on, when it lies directly on one.
const TqelReportPage* PageOf(const TqelComponent* band) { return ClassCast<TqelReportPage>(band->GetParent()); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// TqelBand

TqelBand::TqelBand(TComponent* AOwner) : TqelReportComponent(AOwner), subBands_(std::make_unique<TList>()) {}

TqelBand::~TqelBand() = default;

void TqelBand::DescribePublished(TPublishedInfo& P) {
  P.Property("Font", &TqelBand::GetFont, &TqelBand::SetFont).Stored([](TqelBand* b) { return !b->IsParentFont(); });
  P.Property("Height", &TqelBand::GetHeight, &TqelBand::SetHeight);
  P.Property("Left", &TqelBand::GetLeft, &TqelBand::SetLeft);
  P.Property("ParentFont", &TqelBand::IsParentFont, &TqelBand::SetParentFont).Default(true);
  P.Property("Restrictions", &TqelBand::GetRestrictions, &TqelBand::SetRestrictions).Default(TqelRestrictions{});
  P.Property("Top", &TqelBand::GetTop, &TqelBand::SetTop);
  P.Property("Vertical", &TqelBand::IsVertical, &TqelBand::SetVertical).Default(false);
  P.Property("Visible", &TqelBand::IsVisible, &TqelBand::SetVisible).Default(true);
  P.Property("Width", &TqelBand::GetWidth, &TqelBand::SetWidth);
  P.Property("OnAfterCalcHeight", &TqelBand::GetOnAfterCalcHeight, &TqelBand::SetOnAfterCalcHeight);
  P.Property("OnAfterPrint", &TqelBand::GetOnAfterPrint, &TqelBand::SetOnAfterPrint);
  P.Property("OnBeforePrint", &TqelBand::GetOnBeforePrint, &TqelBand::SetOnBeforePrint);
}

String TqelBand::GetDescription() { return Resources()->GetText("obBand"); }

Integer TqelBand::KindIndex() const {
  Integer index = 0;
  for (Integer i = 0; i < kBandKindCount; ++i)
    if (InheritsFrom(BandKind(i))) index = i;
  return index;
}

double TqelBand::Snapped(double Value, double Unit) const {
  const TqelReportPage* page = PageOf(this);
  return page && page->IsDotMatrix() ? Unit * std::nearbyint(Value / Unit) : Value;
}

void TqelBand::SetLeft(double Value) { inherited::SetLeft(Snapped(Value, qe1CharX)); }
void TqelBand::SetTop(double Value) { inherited::SetTop(Snapped(Value, qe1CharY)); }
void TqelBand::SetHeight(double Value) { inherited::SetHeight(Snapped(Value, qe1CharY)); }

void TqelBand::SetChild(TqelChild* Value) {
  for (TqelBand* band = Value; band; band = band->child_)
    if (band == this) throw EInvalidOperation("Circular child reference is not allowed");
  if (child_) child_->RemoveFreeNotification(this);
  child_ = Value;
  if (child_) child_->FreeNotification(this);
}

void TqelBand::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == child_) child_ = nullptr;
}

const std::vector<TqelSubreport*>& TqelBand::GetSubreports() {
  if (subreportsAt_ == GetObjectsChangeCount()) return subreports_;
  subreports_.clear();
  for (TqelComponent* object : GetObjects())
    if (auto* subreport = ClassCast<TqelSubreport>(object)) subreports_.push_back(subreport);
  subreportsAt_ = GetObjectsChangeCount();
  return subreports_;
}

// ---------------------------------------------------------------------------------------------
// TqelDataBand

TqelDataBand::TqelDataBand(TComponent* AOwner) : TqelBand(AOwner), rowCountDataSet_(new TqelUserDataSet(nullptr)) {
  rowCountDataSet_->SetRangeEnd(reCount);
}

TqelDataBand::~TqelDataBand() { delete rowCountDataSet_; }

void TqelDataBand::DescribePublished(TPublishedInfo& P) {
  DescribeBandFields(P, {"AllowSplit", "Child"});
  P.Property("Columns", &TqelDataBand::GetColumns, &TqelDataBand::SetColumns).Default(0);
  P.Property("ColumnWidth", &TqelDataBand::GetColumnWidth, &TqelDataBand::SetColumnWidth);
  P.Property("ColumnGap", &TqelDataBand::GetColumnGap, &TqelDataBand::SetColumnGap);
  P.Property("DataSet", &TqelDataBand::GetDataSet, &TqelDataBand::SetDataSet);
  P.Property("DataSetName", &TqelDataBand::GetDataSetName, &TqelDataBand::SetDataSetName);
  P.Property("FooterAfterEach", &TqelDataBand::IsFooterAfterEach, &TqelDataBand::SetFooterAfterEach).Default(false);
  DescribeBandFields(P, {"KeepChild"});
  P.Property("KeepFooter", &TqelDataBand::IsKeepFooter, &TqelDataBand::SetKeepFooter).Default(false);
  P.Property("KeepHeader", &TqelDataBand::IsKeepHeader, &TqelDataBand::SetKeepHeader).Default(false);
  P.Property("KeepTogether", &TqelDataBand::IsKeepTogether, &TqelDataBand::SetKeepTogether).Default(false);
  DescribeBandFields(P, {"OutlineText", "PrintChildIfInvisible"});
  P.Property("PrintIfDetailEmpty", &TqelDataBand::IsPrintIfDetailEmpty, &TqelDataBand::SetPrintIfDetailEmpty)
      .Default(false);
  P.Property("RowCount", &TqelDataBand::GetRowCount, &TqelDataBand::SetRowCount).Default(0);
  DescribeBandFields(P, {"StartNewPage", "Stretched"});
  P.Property("OnMasterDetail", &TqelDataBand::GetOnMasterDetail, &TqelDataBand::SetOnMasterDetail);
}

String TqelDataBand::GetDescription() { return Resources()->GetText("obDataBand"); }

void TqelDataBand::SetRowCount(Integer Value) {
  rowCount_ = Value;
  rowCountDataSet_->SetRangeEndCount(Value);
}

void TqelDataBand::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove) dataSet_.Removed(AComponent);
}

// ---------------------------------------------------------------------------------------------
// The other kinds

void TqelHeader::DescribePublished(TPublishedInfo& P) {
  DescribeBandFields(P, {"AllowSplit", "Child", "KeepChild", "PrintChildIfInvisible"});
  P.Property("ReprintOnNewPage", &TqelHeader::IsReprintOnNewPage, &TqelHeader::SetReprintOnNewPage).Default(false);
  DescribeBandFields(P, {"StartNewPage", "Stretched"});
}

void TqelFooter::DescribePublished(TPublishedInfo& P) {
  DescribeBandFields(P, {"AllowSplit", "Child", "KeepChild", "PrintChildIfInvisible", "Stretched"});
}

void TqelPageHeader::DescribePublished(TPublishedInfo& P) {
  DescribeBandFields(P, {"Child", "PrintChildIfInvisible"});
  P.Property("PrintOnFirstPage", &TqelPageHeader::IsPrintOnFirstPage, &TqelPageHeader::SetPrintOnFirstPage)
      .Default(true);
  DescribeBandFields(P, {"Stretched"});
}

void TqelPageFooter::DescribePublished(TPublishedInfo& P) {
  P.Property("PrintOnFirstPage", &TqelPageFooter::IsPrintOnFirstPage, &TqelPageFooter::SetPrintOnFirstPage)
      .Default(true);
  P.Property("PrintOnLastPage", &TqelPageFooter::IsPrintOnLastPage, &TqelPageFooter::SetPrintOnLastPage).Default(true);
}

void TqelColumnHeader::DescribePublished(TPublishedInfo& P) { DescribeBandFields(P, {"Child", "Stretched"}); }

void TqelGroupHeader::DescribePublished(TPublishedInfo& P) {
  DescribeBandFields(P, {"AllowSplit", "Child"});
  P.Property("Condition", &TqelGroupHeader::GetCondition, &TqelGroupHeader::SetCondition);
  P.Property("DrillDown", &TqelGroupHeader::IsDrillDown, &TqelGroupHeader::SetDrillDown).Default(false);
  P.Property("ExpandDrillDown", &TqelGroupHeader::IsExpandDrillDown, &TqelGroupHeader::SetExpandDrillDown)
      .Default(false);
  DescribeBandFields(P, {"KeepChild"});
  P.Property("KeepTogether", &TqelGroupHeader::IsKeepTogether, &TqelGroupHeader::SetKeepTogether).Default(false);
  P.Property("ReprintOnNewPage", &TqelGroupHeader::IsReprintOnNewPage, &TqelGroupHeader::SetReprintOnNewPage)
      .Default(false);
  DescribeBandFields(P, {"OutlineText", "PrintChildIfInvisible"});
  P.Property("ResetPageNumbers", &TqelGroupHeader::IsResetPageNumbers, &TqelGroupHeader::SetResetPageNumbers)
      .Default(false);
  P.Property("ShowFooterIfDrillDown", &TqelGroupHeader::IsShowFooterIfDrillDown,
             &TqelGroupHeader::SetShowFooterIfDrillDown)
      .Default(false);
  DescribeBandFields(P, {"StartNewPage", "Stretched"});
}

String TqelGroupHeader::DiffText(TqelComponent* Reference) {
  String text = inherited::DiffText(Reference);
  if (drillDown_) text += " Tag=\"" + IntToStr(GetRowNoTotal()) + "\"";
  return text;
}

void TqelGroupFooter::DescribePublished(TPublishedInfo& P) {
  DescribeBandFields(P, {"AllowSplit", "Child"});
  P.Property("HideIfSingleDataRecord", &TqelGroupFooter::IsHideIfSingleDataRecord,
             &TqelGroupFooter::SetHideIfSingleDataRecord)
      .Default(false);
  DescribeBandFields(P, {"KeepChild", "PrintChildIfInvisible", "Stretched"});
}

namespace {
const auto kTitleFields = {"AllowSplit", "Child", "KeepChild", "PrintChildIfInvisible", "StartNewPage", "Stretched"};
}  // namespace

void TqelReportTitle::DescribePublished(TPublishedInfo& P) { DescribeBandFields(P, kTitleFields); }
void TqelReportSummary::DescribePublished(TPublishedInfo& P) { DescribeBandFields(P, kTitleFields); }
void TqelChild::DescribePublished(TPublishedInfo& P) { DescribeBandFields(P, kTitleFields); }

void TqelOverlay::DescribePublished(TPublishedInfo& P) {
  P.Property("PrintOnTop", &TqelOverlay::IsPrintOnTop, &TqelOverlay::SetPrintOnTop).Default(false);
}
