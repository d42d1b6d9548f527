// Vertical bands: bands that run across the page from left to right. The objects of a horizontal
// band that lie inside a vertical band are that vertical band's cells; when the horizontal band
// prints, the vertical bands run over their datasets and each one shown adds a copy of its cells
// to the horizontal band, one column after the other, like a cross table. A row wider than the
// page goes on at the same height on the following pages, the vertical headers shown again at
// their left.

#include <algorithm>

#include "platform/rtl/ScopeGuard.h"
#include "report/qelEngine.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassBands.h"
#include "report/qelClassPages.h"
#include "report/qelClassViews.h"

namespace {

// How far an object may reach past a vertical band's edge and still lie inside it.
constexpr double kCellTolerance = 0.0001;

bool LiesInside(const TqelComponent* Object, const TqelBand* Vertical) {
  return Object->GetLeft() >= Vertical->GetLeft() - kCellTolerance &&
         Object->GetLeft() + Object->GetWidth() <= Vertical->GetLeft() + Vertical->GetWidth() + kCellTolerance;
}

bool IsFooterBand(const TqelBand* Band) {
  return Band->InheritsFrom(TqelFooter::StaticClass()) || Band->InheritsFrom(TqelGroupFooter::StaticClass());
}

// The vertical bands a page or a vertical data band runs: its top-level ones or its details.
std::vector<TqelBand*> VerticalBandsOf(TqelComponent* Owner) {
  auto* page = ClassCast<TqelReportPage>(Owner);
  TList* list = page ? page->GetVMasterBands() : static_cast<TqelBand*>(Owner)->GetSubBands();
  std::vector<TqelBand*> bands;
  for (Integer i = 0; i < list->GetCount(); ++i) bands.push_back(static_cast<TqelBand*>(list->GetItems(i)));
  return bands;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Cells

void TqelEngine::CollectVerticalCells() {
  std::vector<TqelBand*> verticals, horizontals;
  for (TqelComponent* object : curPage_->GetObjects())
    if (auto* band = ClassCast<TqelBand>(object)) (band->IsVertical() ? verticals : horizontals).push_back(band);
  if (verticals.empty()) return;
  for (TqelBand* band : horizontals) {
    if (band->InheritsFrom(TqelOverlay::StaticClass())) continue;
    for (TqelComponent* object : std::vector<TqelComponent*>(band->GetObjects())) {
      auto* cell = ClassCast<TqelReportComponent>(object);
      auto inside = std::find_if(verticals.begin(), verticals.end(),
                                 [cell](TqelBand* vertical) { return cell && LiesInside(cell, vertical); });
      if (inside == verticals.end()) continue;
      cell->SetParent(*inside);
      cell->SetCellSourceBand(band);
      cell->SetLeft(cell->GetLeft() - (*inside)->GetLeft());
    }
  }
  // Marked from the cells, so that a design built again (whose cells moved before) is marked too.
  for (TqelBand* vertical : verticals)
    for (TqelComponent* object : vertical->GetObjects())
      if (auto* cell = ClassCast<TqelReportComponent>(object); cell && cell->GetCellSourceBand())
        cell->GetCellSourceBand()->SetHoldingVerticalCells(true);
}

void TqelEngine::AddCellsOf(TqelBand* Band) {
  TqelReport* report = GetReport();
  for (TqelComponent* object : std::vector<TqelComponent*>(Band->GetObjects())) {
    auto* cell = ClassCast<TqelReportComponent>(object);
    if (!cell || cell->GetCellSourceBand() != cellsBand_) continue;
    report->SetCurrentObjectName(cell->GetName());
    cell->SaveState();
    auto restore = Finally([cell] { cell->RestoreState(); });
    report->DoBeforePrint(cell);
    // Hidden or not, a cell reads its data and runs its OnAfterData: a hidden cell may gather what
    // the row's visible cells show.
    cell->FetchData();
    if (auto* view = ClassCast<TqelView>(cell)) report->DoNotifyEvent(view, view->GetOnAfterData());
    // The copy is stored in the prepared pages against the cell's source copy.
    auto* copy = As<TqelReportComponent>(cell->ClassType()->Create(cellsBand_));
    copy->Assign(cell);
    copy->SetPreparedAlias(cell->GetPreparedAlias());
    copy->SetSourceObject(cell->GetSourceObject());
    copy->SetLeft(copy->GetLeft() + GetCurX());
  }
}

// ---------------------------------------------------------------------------------------------
// A row of cells

void TqelEngine::StartRowOfCells(TqelBand* Band) {
  TqelReport* report = GetReport();
  report->SetCurrentObjectName(Band->GetName());
  Band->SaveState();
  // A row that fails while its cells are made leaves the band as it was designed: the next build
  // of a design that is not reloaded must not find the copies made so far among its objects.
  auto undo = OnFailure([&] {
    DeleteTemporaryObjects(Band);
    Band->RestoreState();
  });
  report->DoBeforePrint(Band);
  PrepareVerticalBands(Band);
  SetCurX(0);
  // A page the row does not fit on is a new one, after the pages earlier rows went on to.
  GetPreviewPages()->SetPageAddMode(pamAppend);
}

void TqelEngine::PrepareVerticalBands(TqelBand* Band) {
  cellsBand_ = Band;
  // The cells added from here on are deleted once the band is output; the shift tree the band
  // prints with is built from this row's cells.
  Band->SetSavedObjectCount(Integer(Band->GetObjects().size()));
  Band->GetShiftChildren().clear();
  Band->SetAllowSplit(false);
  vHeaderList_.clear();
  vPageBreaks_ = {0};
  SetCurVColumn(0);
  auto* page = ClassCast<TqelReportPage>(Band->GetParent());
  RunVerticalBands(page ? page : curPage_);
  vPageBreaks_.push_back(Integer(Band->GetObjects().size()));
  // The band's own row counts outside the columns it was taken in as its cells were made.
  SetCurVColumn(0);
}

void TqelEngine::RunVerticalBands(TqelComponent* Owner) {
  for (TqelBand* band : VerticalBandsOf(Owner)) {
    if (!DataSetOf(band)) continue;
    RunVerticalBand(static_cast<TqelDataBand*>(band));
    if (GetReport()->IsTerminated()) return;
  }
}

void TqelEngine::RunVerticalBand(TqelDataBand* Band) {
  TqelHeldRows rows([Band] { return DataSetOf(Band); });
  const bool grouped = Band->GetFirstGroup() != nullptr;
  rows.First();
  Band->SetRowNo(1);
  Band->SetRowNoTotal(1);
  // Its columns are those of the row: the band never moves for a column of its own.
  Band->SetCurColumnNo(1);
  ResetSuppressedValues(Band);
  TqelDataRowState state;
  while (!rows.Eof()) {
    if (!state.Printed) {
      ShowBand(Band->GetHeaderBand());
      AddToHeaderList(Band->GetHeaderBand());
    }
    if (grouped && !state.Printed)
      InitGroups(Band, 0, true);
    else if (grouped)
      CheckGroups(Band, state, rows);
    SetLine(Band->GetRowNo(), Band->GetRowNoTotal());
    ShowBand(Band);
    Band->SetRowNo(Band->GetRowNo() + 1);
    Band->SetRowNoTotal(Band->GetRowNoTotal() + 1);
    state.Printed = true;
    RunVerticalBands(Band);
    if (Band->IsFooterAfterEach()) ShowBand(Band->GetFooterBand());
    rows.Next();
    if ((Band->GetRowCount() > 0 && Band->GetRowCount() < Band->GetRowNo()) || GetReport()->IsTerminated()) break;
  }
  if (grouped) ShowGroupFooters(Band, 0);
  if (!state.Printed) return;
  RemoveFromHeaderList(Band->GetHeaderBand());
  if (!Band->IsFooterAfterEach()) ShowBand(Band->GetFooterBand());
}

void TqelEngine::ShowVerticalBand(TqelBand* Band) {
  TqelReport* report = GetReport();
  auto* dataBand = ClassCast<TqelDataBand>(Band);
  const bool footer = IsFooterBand(Band);
  if (dataBand) SetCurVColumn(GetCurVColumn() + 1);
  // The totals a footer's cell shows are its own, unless the row shows its own totals.
  curBand_ = footer && cellsBand_ && !IsTotalsBand(cellsBand_) ? Band : cellsBand_;
  report->SetCurrentObjectName(Band->GetName());
  Band->SaveState();
  // A column that fails is as designed for the next build of a design that is not reloaded.
  auto undo = OnFailure([Band] { Band->RestoreState(); });
  {
    auto shown = Finally([this, previous = curVBand_] { curVBand_ = previous; });
    curVBand_ = Band;
    report->DoBeforePrint(Band);
    // Outside a row of cells (a script showing the band) there is nothing to add to.
    if (Band->IsVisible() && cellsBand_) {
      MakeRoomFor(Band);
      AddCellsOf(Band);
      SetCurX(GetCurX() + Band->GetWidth());
    }
  }
  report->SetCurrentObjectName(Band->GetName());
  report->DoAfterPrint(Band);
  Band->RestoreState();
  if (auto* rows = ClassCast<TqelDataBand>(cellsBand_); dataBand && rows) aggregates_.AddValue(rows, GetCurVColumn());
  if (footer) aggregates_.Reset(Band);
}

void TqelEngine::MakeRoomFor(TqelBand* Band) {
  if (GetCurX() + Band->GetWidth() <= GetPageWidth()) return;
  if (curPage_->IsEndlessWidth()) {
    SetPageWidth(GetPageWidth() + Band->GetWidth());
    return;
  }
  // A header shown again never starts a page (one wider than the page would start pages for
  // ever), nor does a band at the left of a page that holds nothing of the row yet.
  if (inVHeaderReprint_ || GetCurX() <= 0) return;
  SetCurX(0);
  vPageBreaks_.push_back(Integer(cellsBand_->GetObjects().size()));
  auto reprint = RaiseFlag(inVHeaderReprint_);
  for (TqelBand* header : std::vector<TqelBand*>(vHeaderList_)) ShowBand(header);
}

void TqelEngine::AddToVerticalHeaderList(TqelBand* Band) { vHeaderList_.push_back(Band); }

void TqelEngine::RemoveFromVerticalHeaderList(TqelBand* Band) {
  auto it = std::find(vHeaderList_.begin(), vHeaderList_.end(), Band);
  if (it != vHeaderList_.end()) vHeaderList_.erase(it);
}

// ---------------------------------------------------------------------------------------------
// Output over pages

void TqelEngine::OutputAcrossPages(TqelBand* Band) {
  TqelCustomPreviewPages* pages = GetPreviewPages();
  const std::vector<Integer> breaks = vPageBreaks_;
  const std::vector<TqelComponent*> all = Band->GetObjects();
  // A row of cells printed while another row goes on over pages (a page header with cells
  // reprinted on a page that row went on to) stays on its page.
  const size_t parts = outputAcrossPages_ ? 1 : breaks.size() - 1;
  const Integer page = pages->GetOutputPage();
  const double y = GetCurY();
  pages->SetPageAddMode(pamReuse);
  auto restore = Finally([&] {
    RestoreObjects(Band, all);
    pages->SetOutputPage(page);
    SetCurY(y);
    pages->SetPageAddMode(pamAppend);
  });
  auto across = RaiseFlag(outputAcrossPages_);
  for (TqelComponent* object : all) object->SetParent(nullptr);
  for (size_t part = 0; part < parts; ++part) {
    // Objects merged into the band after the cells were made go with the last part.
    const size_t end = part + 2 == breaks.size() ? all.size() : size_t(breaks[part + 1]);
    for (size_t i = size_t(breaks[part]); i < end; ++i) all[i]->SetParent(Band);
    pages->AppendObject(Band);
    for (size_t i = size_t(breaks[part]); i < end; ++i) all[i]->SetParent(nullptr);
    if (part + 1 < parts)
      ContinueOnNextPage();
    else if (parts > 1)
      FinishPage();
  }
}

void TqelEngine::ContinueOnNextPage() {
  // The data band's header is not shown again on the pages a row goes on to; page headers and
  // group headers are. An open keep block stays where it is: it belongs to the page left.
  auto noHeaders = RaiseFlag(noHeaderReprint_);
  FinishPage();
  StartPage();
}
