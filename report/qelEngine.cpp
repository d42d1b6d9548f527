// The engine's run: its start and end, the passes, the loops over the report's and the pages'
// datasets, pages and columns, and the preparation of the bands.

#include "report/qelEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/data/DBCommon.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/vcl/Forms.h"
#include "report/qelPreviewPages.h"
#include "report/qelRes.h"
#include "report/qelUtils.h"
#include "report/qelWindows.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassBands.h"
#include "report/qelClassPages.h"
#include "report/qelClassDialogPage.h"

VCL_IMPLEMENT_CLASS(TqelEngine)

namespace {

constexpr double kEndlessFreeSpace = 1000000;

// The report's pages that the engine runs, in page order.
std::vector<TqelReportPage*> ReportPagesOf(TqelReport* report) {
  std::vector<TqelReportPage*> pages;
  for (Integer i = 0; i < report->PagesCount(); ++i)
    if (auto* page = ClassCast<TqelReportPage>(report->Pages(i))) pages.push_back(page);
  return pages;
}

// A position as the band and object orders key it.
String PositionKey(double position) {
  char text[64];
  std::snprintf(text, sizeof text, "%9.2f", position);
  return text;
}

// The bands PrepareBands connects: headers, footers, data bands, group headers and footers.
bool IsConnectedKind(const TqelBand* band) {
  return band->InheritsFrom(TqelHeader::StaticClass()) || band->InheritsFrom(TqelFooter::StaticClass()) ||
         band->InheritsFrom(TqelDataBand::StaticClass()) || band->InheritsFrom(TqelGroupHeader::StaticClass()) ||
         band->InheritsFrom(TqelGroupFooter::StaticClass());
}

// Whether one of the data bands runs over DataSet (never for a nil one).
bool AnyBandOver(const std::vector<TqelBand*>& bands, const TqelDataSet* dataSet) {
  return dataSet && std::any_of(bands.begin(), bands.end(), [dataSet](TqelBand* band) {
           return static_cast<TqelDataBand*>(band)->GetDataSet() == dataSet;
         });
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TqelHeaderList

void TqelHeaderList::Add(TqelBand* Band, bool AddedInKeep, double X) { items_.push_back({Band, X, AddedInKeep}); }

void TqelHeaderList::Remove(TqelBand* Band) {
  auto it = std::find_if(items_.begin(), items_.end(),
                         [Band](const TqelHeaderListItem& item) { return item.ReprintBand == Band; });
  if (it != items_.end()) items_.erase(it);
}

void TqelHeaderList::KeepClosed() {
  for (TqelHeaderListItem& item : items_) item.AddedInKeep = false;
}

// ---------------------------------------------------------------------------------------------
// TqelHeldRows

TqelHeldRows::TqelHeldRows(std::function<TqelDataSet*()> ReadHolder)
    : readHolder_(std::move(ReadHolder)), dataSet_(readHolder_()) {
  if (dataSet_) name_ = dataSet_->GetName();
}

TqelDataSet* TqelHeldRows::Rows() const {
  if (readHolder_() != dataSet_) throw EDatabaseError(Format(Resources()->GetText("dbNotConn"), {name_}));
  return dataSet_;
}

void TqelHeldRows::First() { Rows()->First(); }
bool TqelHeldRows::Eof() {
  const bool eof = Rows()->Eof();
  // The dataset's own check of its end may have freed it: its answer then tells of no rows.
  Rows();
  return eof;
}
void TqelHeldRows::Next() { Rows()->Next(); }
bool TqelHeldRows::TryPrior() {
  TqelDataSet* rows = Rows();
  try {
    rows->Prior();
  } catch (const Exception&) {
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// TqelEngine: life

TqelEngine::TqelEngine(TqelReport* AReport) : TqelCustomEngine(AReport), aggregates_(AReport) {}

TqelEngine::~TqelEngine() = default;

TqelDataSet* TqelEngine::DataSetOf(TqelBand* Band) {
  auto* dataBand = ClassCast<TqelDataBand>(Band);
  if (!dataBand) return nullptr;
  if (TqelDataSet* dataSet = dataBand->GetDataSet()) return dataSet;
  return dataBand->GetRowCount() > 0 ? dataBand->GetRowCountDataSet() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// The run

bool TqelEngine::Run() {
  TqelReport* report = GetReport();
  auto finalize = Finally([this] { FinalizeRun(); });
  if (!InitializeRun()) return false;
  auto stopReport = Finally([report] { report->DoNotifyEvent(report, report->GetOnStopReport()); });
  report->GetDataSets()->Initialize();
  report->DoNotifyEvent(report, report->GetOnStartReport());
  if (!RunDialogs()) return false;
  for (TqelReportPage* page : ReportPagesOf(report)) {
    GetPreviewPages()->RegisterSourcePage(page);
    aggregates_.AddAggregates(page);
  }
  SetFinalPass(!IsDoublePass());
  if (IsDoublePass()) CollectNamedTexts();
  SetTotalPages(0);
  GetPreviewPages()->MarkPassStart();
  if (IsDoublePass()) {
    // The first pass only measures its pages. One that fails or is stopped ends the build without
    // them: pages without their texts, or a second pass started with the stop set and showing the
    // summary of no rows, would pass for the report.
    {
      auto dropPass = OnFailure([this] { GetPreviewPages()->DropPassOutput(false); });
      RunReportPages();
    }
    SetTotalPages(GetPreviewPages()->Count());
    const bool stopped = report->IsTerminated();
    GetPreviewPages()->DropPassOutput(!stopped);
    if (stopped) return true;
    aggregates_.ResetAll();
    SetFinalPass(true);
  }
  RunReportPages();
  return true;
}

bool TqelEngine::InitializeRun() {
  TqelReport* report = GetReport();
  GetPreviewPages()->PrepareBuild();
  SetStartDate(Date());
  SetStartTime(Time());
  SetRunning(true);
  inKeep_ = false;
  keepBand_ = nullptr;
  SetCurVColumn(0);
  aggregates_.Clear();
  for (TqelReportPage* page : ReportPagesOf(report)) {
    curPage_ = page;
    PrepareBands(false);
    PrepareBands(true);
  }
  CheckDataSets();
  return report->GetErrors()->GetCount() == 0;
}

void TqelEngine::FinalizeRun() {
  auto finish = Finally([this] {
    // The run is over even when the prepared pages fail to finish it.
    auto ended = Finally([this] {
      SetRunning(false);
      // The build may reload the design after the run: a script asking for the free space
      // before the next run must not reach the pages and bands of this one.
      curPage_ = nullptr;
      curBand_ = nullptr;
      // An expression error after the run (the application's Calc, the next build's main
      // block) is no object's, least of all the one the run ended on.
      GetReport()->SetCurrentObjectName(String());
    });
    GetPreviewPages()->FinishBuild();
  });
  GetReport()->GetDataSets()->Finalize();
}

void TqelEngine::CheckDataSets() {
  TqelReport* report = GetReport();
  TqelDataSet* reportDataSet = report->GetDataSet();
  for (TqelReportPage* page : ReportPagesOf(report)) {
    TqelDataSet* pageDataSet = page->GetDataSet();
    if (reportDataSet && reportDataSet == pageDataSet) {
      report->GetErrors()->Add("Cannot use the same dataset for Report.DataSet and Page.DataSet");
      return;
    }
    // One message a page: a band over the report's dataset is told before one over the page's.
    const std::vector<TqelBand*> bands = BandsToRun(page);
    if (AnyBandOver(bands, reportDataSet))
      report->GetErrors()->Add("Cannot use the same dataset for Report.DataSet and Band.DataSet");
    else if (AnyBandOver(bands, pageDataSet))
      report->GetErrors()->Add("Cannot use the same dataset for Page.DataSet and Band.DataSet");
  }
}

bool TqelEngine::RunDialogs() {
  TqelReport* report = GetReport();
  if (!Trim(report->GetOnRunDialogs()).empty()) {
    Variant params = VarArrayOf({Variant(true)});
    report->DoParamEvent(report->GetOnRunDialogs(), params);
    return params.GetElement({0}).AsBoolean();
  }
  for (Integer i = 0; i < report->PagesCount(); ++i) {
    auto* page = ClassCast<TqelDialogPage>(report->Pages(i));
    if (!page || !page->IsVisible() || page->GetForm()->GetControlCount() == 0) continue;
    page->GetForm()->SetBorderStyle(page->GetBorderStyle());
    if (GetOnShowDialogPage())
      GetOnShowDialogPage()(page);
    else
      page->ShowDialog();
    if (page->GetForm()->GetModalResult() == mrCancel) return false;
  }
  return true;
}

void TqelEngine::RunReportPages() {
  TqelReport* report = GetReport();
  firstPageOfPass_ = true;
  TqelHeldRows rows([report] { return report->GetDataSet(); });
  if (!rows) {
    RunAllPages();
    return;
  }
  for (rows.First(); !rows.Eof() && !report->IsTerminated(); rows.Next()) RunAllPages();
}

void TqelEngine::RunAllPages() {
  for (TqelReportPage* page : ReportPagesOf(GetReport())) {
    curPage_ = page;
    if (!page->GetSubReport() && page->IsVisible()) RunPage();
    if (GetReport()->IsTerminated()) return;
    firstPageOfPass_ = false;
  }
}

void TqelEngine::RunPage() {
  TqelReport* report = GetReport();
  firstRowOfPage_ = true;
  report->DoNotifyEvent(curPage_, curPage_->GetOnBeforePrint());
  if (TqelHeldRows rows([page = curPage_] { return page->GetDataSet(); }); rows) {
    for (rows.First(); !rows.Eof() && !report->IsTerminated(); rows.Next()) RunPageBody();
  } else {
    RunPageBody();
  }
  report->DoNotifyEvent(curPage_, curPage_->GetOnAfterPrint());
}

void TqelEngine::RunPageBody() {
  TqelReport* report = GetReport();
  if (!HasDetailData(curPage_, report->GetEngineOptions()->IsPrintIfEmpty())) return;
  InitPage();
  ShowPageObjects();
  if (report->GetOnManualBuild())
    report->GetOnManualBuild()(curPage_);
  else if (!Trim(curPage_->GetOnManualBuild()).empty())
    report->DoNotifyEvent(curPage_, curPage_->GetOnManualBuild());
  else
    RunDataBands(curPage_);
  isLastPage_ = true;
  SetEndlessPageSize();
  FinishPage();
  isLastPage_ = false;
}

void TqelEngine::ShowPageObjects() {
  std::vector<TqelComponent*> objects;
  for (TqelComponent* object : curPage_->GetObjects())
    if (!ClassCast<TqelBand>(object)) objects.push_back(object);
  if (objects.empty()) return;
  std::unique_ptr<TqelNullBand> band(New<TqelNullBand>(curPage_));
  band->SetBounds(0, 0, GetPageWidth(), GetPageHeight());
  std::vector<Integer> orders;
  for (TqelComponent* object : objects) {
    const auto& siblings = curPage_->GetObjects();
    orders.push_back(Integer(std::find(siblings.begin(), siblings.end(), object) - siblings.begin()));
  }
  // The objects go back to their places in the page, in their order, however printing ends.
  auto giveBack = Finally([&] {
    for (size_t i = 0; i < objects.size(); ++i) {
      objects[i]->SetParent(curPage_);
      objects[i]->SetOrder(orders[i]);
    }
  });
  for (TqelComponent* object : objects) object->SetParent(band.get());
  StretchBand(band.get());
  auto unstretch = Finally([&] { UnstretchBand(band.get()); });
  GetPreviewPages()->AppendObject(band.get());
}

void TqelEngine::SetEndlessPageSize() {
  if (!curPage_->IsEndlessHeight() && !curPage_->IsEndlessWidth()) return;
  const double width = curPage_->IsEndlessWidth() ? curPage_->GetLeftMargin() * kqelMillimetre + GetPageWidth() +
                                                        curPage_->GetRightMargin() * kqelMillimetre
                                                  : curPage_->GetPaperWidth() * kqelMillimetre;
  double height = curPage_->GetPaperHeight() * kqelMillimetre;
  if (curPage_->IsEndlessHeight()) {
    SetPageHeight(PageFootersHeight() + GetCurY());
    height = curPage_->GetTopMargin() * kqelMillimetre + GetPageHeight() + curPage_->GetBottomMargin() * kqelMillimetre;
  }
  GetPreviewPages()->SetSourcePageSize(curPage_, width, height);
}

// ---------------------------------------------------------------------------------------------
// Pages and columns

TqelBand* TqelEngine::FindBand(TClass BandClass) const {
  return curPage_ ? static_cast<TqelBand*>(curPage_->FindBand(BandClass)) : nullptr;
}

void TqelEngine::InitPage() {
  TqelCustomPreviewPages* pages = GetPreviewPages();
  TqelBand* title = FindBand(TqelReportTitle::StaticClass());
  TqelBand* pageHeader = FindBand(TqelPageHeader::StaticClass());
  headerList_.Clear();
  headerList_.Add(curPage_->IsTitleBeforeHeader() ? title : pageHeader, false, 0);
  headerList_.Add(curPage_->IsTitleBeforeHeader() ? pageHeader : title, false, 0);
  SetPageHeight((curPage_->GetPaperHeight() - curPage_->GetTopMargin() - curPage_->GetBottomMargin()) * kqelMillimetre);
  SetPageWidth((curPage_->GetPaperWidth() - curPage_->GetLeftMargin() - curPage_->GetRightMargin()) * kqelMillimetre);
  SetCurX(0);
  SetCurY(0);
  SetCurColumn(1);
  baseX_ = 0;
  isFirstPage_ = true;
  isLastPage_ = false;
  columnFooterShown_ = false;
  if (curPage_->IsResetPageNumbers()) pages->CloseLogicalGroup();
  if (pages->Count() > 0 && curPage_->IsPrintOnPreviousPage()) {
    pages->SetOutputPage(pages->Count() - 1);
    SetCurY(pages->BottomOfBands());
    headerList_.Remove(title);
    ShowBandOfClass(TqelReportTitle::StaticClass());
  } else {
    StartPage();
  }
  // The pass's pages count from where its first report page began, not from each row of that
  // page's own dataset.
  if (firstPageOfPass_) {
    pages->SetNumberingStart(pages->GetOutputPage());
    firstPageOfPass_ = false;
  }
  columnTopY_ = GetCurY();
  ShowBandOfClass(TqelColumnHeader::StaticClass());
  headerList_.Add(FindBand(TqelColumnHeader::StaticClass()), false, 0);
  headerList_.Remove(title);
  AddPageOutline();
}

void TqelEngine::AddPageOutline() {
  TqelCustomOutline* outline = GetPreviewPages()->GetOutline();
  outline->LevelRoot();
  if (curPage_->GetOutlineText().empty()) return;
  outline->AddItem(VarToStr(CalcFor(curPage_, curPage_->GetOutlineText())), 0);
}

void TqelEngine::StartPage() {
  GetPreviewPages()->AppendPage(curPage_);
  columnFooterShown_ = false;
  SetCurY(0);
  auto* overlay = static_cast<TqelOverlay*>(FindBand(TqelOverlay::StaticClass()));
  // A page a row of cells goes on to again holds its overlay already.
  if (overlay && !overlay->IsPrintOnTop() && !GetPreviewPages()->HasBandOnPage(overlay)) ShowBand(overlay);
  SetCurY(0);
  columnTopY_ = 0;
  ReprintHeaders();
}

void TqelEngine::ReprintHeaders() {
  // By index: printing may clear an item's band, never add or remove items.
  for (Integer i = 0; i < headerList_.GetCount(); ++i) {
    TqelHeaderListItem& item = headerList_.GetItems(i);
    TqelBand* band = item.ReprintBand;
    if (!band || band == newPageBand_ || (inKeep_ && item.AddedInKeep)) continue;
    if (noHeaderReprint_ && band->InheritsFrom(TqelHeader::StaticClass())) continue;
    ReprintHeader(item);
  }
}

void TqelEngine::ReprintHeader(TqelHeaderListItem& Item) {
  TqelBand* band = Item.ReprintBand;
  if (auto* pageHeader = ClassCast<TqelPageHeader>(band);
      pageHeader && isFirstPage_ && !pageHeader->IsPrintOnFirstPage()) {
    if (!pageHeader->IsPrintChildIfInvisible()) return;
    band = pageHeader->GetChild();
    if (!band) return;
  }
  const double x = GetCurX();
  const Integer line = GetCurLine(), lineThrough = GetCurLineThrough();
  auto restore = Finally([&] {
    SetCurX(x);
    SetLine(line, lineThrough);
  });
  SetCurX(Item.ReprintX);
  SetLine(band->GetRowNo(), band->GetRowNoTotal());
  auto reprint = RaiseFlag(inHeaderReprint_);
  if (band->InheritsFrom(TqelReportTitle::StaticClass())) Item.ReprintBand = nullptr;
  ShowBand(band);
  // The page's columns start below the page header as it printed: grown, and with its child bands.
  if (band->InheritsFrom(TqelPageHeader::StaticClass())) columnTopY_ = GetCurY();
}

void TqelEngine::FinishPage() {
  ShowColumnFooter();
  if (!isLastPage_) {
    SetCurX(baseX_);
    SetCurColumn(1);
  }
  if (isLastPage_ && !inSummary_) {
    auto summary = RaiseFlag(inSummary_);
    ShowBandOfClass(TqelReportSummary::StaticClass());
    // A summary that moved on to a new page closes that page's column too.
    ShowColumnFooter();
  }
  if (TqelBand* pageFooter = FindBand(TqelPageFooter::StaticClass())) {
    SetCurY(GetPageHeight() - pageFooter->GetHeight());
    ShowFooterBand(pageFooter);
  }
  auto* overlay = static_cast<TqelOverlay*>(FindBand(TqelOverlay::StaticClass()));
  if (overlay && overlay->IsPrintOnTop()) {
    SetCurY(0);
    ShowFooterBand(overlay);
  }
  isFirstPage_ = false;
}

void TqelEngine::ShowColumnFooter() {
  TqelBand* footer = FindBand(TqelColumnFooter::StaticClass());
  if (!footer || columnFooterShown_) return;
  columnFooterShown_ = true;
  OutputBand(footer, GetCurX() - baseX_, true);
  aggregates_.Reset(footer);
}

void TqelEngine::ShowFooterBand(TqelBand* Band) {
  bool omitted = false;
  if (auto* pageFooter = ClassCast<TqelPageFooter>(Band))
    omitted = (isFirstPage_ && !pageFooter->IsPrintOnFirstPage()) || (isLastPage_ && !pageFooter->IsPrintOnLastPage());
  OutputBand(Band, 0, !omitted && !GetPreviewPages()->HasBandOnPage(Band));
  aggregates_.Reset(Band);
}

void TqelEngine::NewPage() {
  // The page closed here is never the run's last one, even when the summary or a band after the
  // rows moves on: the page it moves to is.
  const bool lastPage = std::exchange(isLastPage_, false);
  auto restoreLast = Finally([&] { isLastPage_ = lastPage; });
  if (inKeep_) {
    MoveKeepToNewPage();
  } else {
    FinishPage();
    StartPage();
  }
  if (!curPage_->GetOutlineText().empty()) AddPageOutline();
}

void TqelEngine::NewColumn() {
  if (GetCurColumn() >= curPage_->GetColumns()) {
    NewPage();
    return;
  }
  ShowColumnFooter();
  StartColumn();
}

void TqelEngine::StartColumn() {
  SetCurColumn(GetCurColumn() + 1);
  columnFooterShown_ = false;
  const double offset = ColumnOffset(GetCurColumn());
  SetCurY(columnTopY_);
  for (Integer i = 0; i < headerList_.GetCount(); ++i) {
    TqelBand* band = headerList_.GetItems(i).ReprintBand;
    if (!band || band->InheritsFrom(TqelPageHeader::StaticClass())) continue;
    SetCurX(headerList_.GetItems(i).ReprintX + offset);
    for (bool shown = true; band && shown; band = band->GetChild())
      shown = OutputBand(band, GetCurX(), true) || band->IsPrintChildIfInvisible();
  }
  SetCurX(baseX_ + offset);
}

double TqelEngine::ColumnOffset(Integer Column) const {
  // The column's stored left edge; where the stored list lacks it, the edge the page's column
  // width gives.
  const TStrings* positions = curPage_->GetColumnPositions();
  if (Column - 1 < positions->GetCount()) return StrToFloatAny(positions->GetStrings(Column - 1)) * kqelMillimetre;
  return (Column - 1) * curPage_->GetColumnWidth() * kqelMillimetre;
}

bool TqelEngine::OutputBand(TqelBand* Band, double X, bool Append) {
  StretchBand(Band);
  auto unstretch = Finally([&] { UnstretchBand(Band); });
  if (!Band->IsVisible()) return false;
  if (Append) {
    Band->SetLeft(X);
    Band->SetTop(GetCurY());
    GetPreviewPages()->AppendObject(Band);
    SetCurY(GetCurY() + Band->GetHeight());
  }
  return true;
}

void TqelEngine::ShowBandOfClass(TClass BandClass) { ShowBand(FindBand(BandClass)); }

double TqelEngine::ChainHeight(TqelBand* Band) const {
  double height = 0;
  for (; Band; Band = Band->GetChild()) height += Band->GetHeight();
  return height;
}

double TqelEngine::PageHeadersHeight() {
  return ChainHeight(FindBand(TqelColumnHeader::StaticClass())) + ChainHeight(FindBand(TqelPageHeader::StaticClass()));
}

double TqelEngine::PageFootersHeight() {
  const uint64_t now = TqelComponent::GetParentChangeCount();
  if (pageFooters_.Page != curPage_ || pageFooters_.FoundAt != now)
    pageFooters_ = {
        curPage_, now, {FindBand(TqelColumnFooter::StaticClass()), FindBand(TqelPageFooter::StaticClass())}};
  double height = 0;
  for (TqelBand* band : pageFooters_.Bands)
    if (band) height += band->GetHeight();
  return height;
}

Variant TqelEngine::GetAggregateValue(const String& Name, const String& Expression, TqelBand* Band, Integer Flags) {
  // A vertical footer's cells show totals along their row, not those of a column.
  const bool alongRow = curVBand_ && !curVBand_->InheritsFrom(TqelDataBand::StaticClass());
  return aggregates_.GetValue(curBand_, alongRow ? 0 : GetCurVColumn(), Name, Expression, Band, Flags);
}

double TqelEngine::FreeSpace() {
  if (curPage_ && curPage_->IsEndlessHeight()) return kEndlessFreeSpace;
  return GetPageHeight() - PageFootersHeight() - GetCurY();
}

// ---------------------------------------------------------------------------------------------
// Preparing the bands

void TqelEngine::PrepareBands(bool Vertical) {
  curPage_->AlignChildren();
  TList* topLevel = Vertical ? curPage_->GetVMasterBands() : curPage_->GetMasterBands();
  topLevel->Clear();
  std::vector<TqelBand*> bands;
  for (TqelComponent* object : curPage_->GetObjects())
    if (auto* band = ClassCast<TqelBand>(object); band && band->IsVertical() == Vertical) bands.push_back(band);
  for (TqelBand* band : bands) {
    band->GetSubBands()->Clear();
    band->SetHeaderBand(nullptr);
    band->SetFooterBand(nullptr);
    band->SetFirstGroup(nullptr);
    band->SetHoldingVerticalCells(false);
    auto* dataBand = ClassCast<TqelDataBand>(band);
    if (dataBand && !dataBand->GetDataSet() && dataBand->GetRowCount() > 0)
      dataBand->GetRowCountDataSet()->Initialize();
  }
  // The shift trees leave out the objects that became cells of vertical bands.
  if (!Vertical) CollectVerticalCells();
  // Built again for every run: objects may have been moved, added or deleted since the last.
  for (TqelBand* band : bands) {
    band->GetShiftChildren().clear();
    BuildShiftTree(band);
  }
  std::vector<TqelBand*> list = SortedBands(Vertical);
  ConnectGroups(list);
  ConnectHeadersFooters(list);
  ConnectMasterDetail(list, topLevel);
  for (TqelBand* band : list) ReportBand("enBandPos", band);
}

std::vector<TqelBand*> TqelEngine::SortedBands(bool Vertical) {
  // Of several bands at one position, only the first in the page's order takes part.
  std::map<String, TqelBand*> byPosition;
  for (TqelComponent* object : curPage_->GetObjects()) {
    auto* band = ClassCast<TqelBand>(object);
    if (!band || band->IsVertical() != Vertical || !IsConnectedKind(band)) continue;
    byPosition.emplace(PositionKey(Vertical ? band->GetLeft() : band->GetTop()), band);
  }
  std::vector<TqelBand*> list;
  for (const auto& [key, band] : byPosition) list.push_back(band);
  return list;
}

void TqelEngine::ReportBand(const char* TextKey, TqelBand* Band) {
  GetReport()->GetErrors()->Add(Resources()->GetText(TextKey) + " " + Band->GetName());
}

Variant TqelEngine::CalcFor(TqelComponent* Object, const String& Expression) {
  GetReport()->SetCurrentObjectName(Object->GetName());
  return GetReport()->Calc(Expression);
}

void TqelEngine::SetLine(Integer Line, Integer LineThrough) {
  SetCurLine(Line);
  SetCurLineThrough(LineThrough);
}

// ---------------------------------------------------------------------------------------------
// The unit

namespace {

// Every report gets the engine and the prepared pages it writes into.
void StartEngine() {
  SetReportEngineFactory([](TqelReport* report) { return new TqelEngine(report); });
  SetPreviewPagesFactory([](TqelReport* report) { return new TqelPreviewPages(report); });
}

}  // namespace

constinit TUnit qelEngineUnit("qelEngine", {&qelClassUnit}, StartEngine);

namespace {
// Reports made before anyone asked for the engine get one too.
[[maybe_unused]] const TUnitAtStartUp gEngineAtStartUp(qelEngineUnit);
}  // namespace
