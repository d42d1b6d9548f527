// The data grid over a dataset that offers IMemTableWub: every record of the table has a row of
// its own, rows are addressed by record index, scrolled as rows, and follow the table's row
// notifications.

#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubDataLink.h"
#include "grid/data/DBGridWubScrollBars.h"
#include "grid/data/DBGridWubCenter.h"
#include "platform/rtl/ScopeGuard.h"

// ==== The table =====================================================================================

void TCustomDBGridWub::UpdateMemTableLink() {
  TDataSet* dataSet = dataLink_ && dataLink_->GetActive() ? dataLink_->GetDataSet() : nullptr;
  if (dataSet && dataSet->GetComponentState().Contains(csDestroying)) dataSet = nullptr;
  IMemTableWub* table = dataSet ? dynamic_cast<IMemTableWub*>(dataSet) : nullptr;
  if (table == memTable_) return;
  IMemTableWub* old = memTable_;
  TDataSet* oldDataSet = memTableDataSet_;
  memTable_ = table;
  memTableDataSet_ = table ? dataSet : nullptr;
  activeRowSaved_ = -1;
  if (table) table->RegisterGrid(this);
  // A table being destroyed forgets its grids itself.
  if (old && !oldDataSet->GetComponentState().Contains(csDestroying)) old->UnregisterGrid(this);
}

bool TCustomDBGridWub::IsRowScrollMode() const { return memTable_ && (!center_ || center_->GetRowScrollMode()); }

// ==== Row addressing ================================================================================

void TCustomDBGridWub::SetActiveDataRow(Integer DataRow) {
  if (activeRowSaved_ < 0) activeRowSaved_ = ActiveDataRow();
  if (HasGroupRows())
    SetActiveGroupRow(DataRow);
  else if (memTable_)
    memTable_->SetCurrentIndex(DataRow);
  else
    dataLink_->SetActiveRecord(DataRow);
}

void TCustomDBGridWub::RestoreActiveDataRow() {
  if (activeRowSaved_ < 0) return;
  if (memTable_)
    memTable_->RestoreCurrentIndex();
  else
    dataLink_->SetActiveRecord(activeRowSaved_);
  activeRowSaved_ = -1;
}

Integer TCustomDBGridWub::DataRowCount() {
  if (HasGroupRows()) return dataGrouping_->GetGroupDataTree()->GetFlatCount();
  return memTable_ ? memTable_->GetRecordCount() : dataLink_->GetRecordCount();
}

Integer TCustomDBGridWub::ActiveDataRow() {
  return memTable_ ? memTable_->GetCurrentIndex() : dataLink_->GetActiveRecord();
}

// Among group rows the current row is the grid's (the dataset stands on a group row's first record).
bool TCustomDBGridWub::IsActiveDataRow(Integer DataRow) {
  return HasGroupRows() ? DataRow + GetFixedRowCount() == GetRow() : DataRow == ActiveDataRow();
}

Integer TCustomDBGridWub::RecordNumberOfRow(Integer DataRow) {
  if (!dataLink_->GetActive()) return 0;
  if (HasGroupRows()) {
    TGroupDataTreeNodeWub* node = GroupNodeOfRow(DataRow);
    return node && !node->IsGroup() ? node->GetDataSetRecordIndex() + 1 : 0;
  }
  if (memTable_) return DataRow + 1;
  if (!sumList_->HasRecordNumbers()) return 0;
  return sumList_->GetRecordNumber() - dataLink_->GetActiveRecord() + DataRow;
}

Integer TCustomDBGridWub::DataRowOfBookmark(const TBookmark& Bookmark) {
  Integer index = memTable_ ? memTable_->IndexOfBookmark(Bookmark) : -1;
  if (index < 0 || !HasGroupRows()) return index;
  return dataGrouping_->GetGroupDataTree()->FlatIndexOfRecord(index);
}

// ==== Rows ==========================================================================================

// One row per record (at least one), the current row on the table's current record.
void TCustomDBGridWub::UpdateMemTableRowCount() {
  const bool active = dataLink_->GetActive();
  {
    // The rows go back to the default height and come back to their own under one lock, so that
    // the bars are decided once, from the heights the rows end with. Decided between the two, a
    // bar hidden for rows of the default height and shown again for a taller row (one holding
    // its detail panel) resizes the grid, which lays its rows out anew, and so on without end.
    LockUpdates();
    auto unlock = Finally([&] { UnlockUpdates(); });
    SetDefaultRowHeight(defaultRowHeight_);
    if (options_.Contains(dgTitles)) SetRowHeights(0, titleRowHeight_);
    if (dataGrouping_->IsGroupingActive()) {
      UpdateGroupRowCount();
    } else {
      SetRowCount(std::max<Integer>(active ? memTable_->GetRecordCount() : 0, 1) + GetFixedRowCount());
      SetContraRowCount(footerRowCount_);
      UpdateAllRowHeights();
    }
  }
  UpdateScrollRange();
  if (HandleAllocated()) {
    // The link's window is a page, as the keys that page through it expect.
    if (active) dataLink_->SetBufferCount(std::max<Integer>(1, VisibleDataRows()));
    ClampTopRow();
    if (!FollowCurrentIndex()) return;
    RequestVisibleRows();
  }
  Invalidate();
}

bool TCustomDBGridWub::FollowCurrentIndex() {
  if (HasGroupRows()) return FollowCurrentGroupRecord();
  if (!dataLink_->GetActive() || !HandleAllocated() || IsLoading()) return true;
  Integer fixed = GetFixedRowCount();
  Integer target = memTable_->GetCurrentIndex() + fixed;
  if (target < fixed || target >= GetRowCount()) target = fixed;
  if (target == GetRow()) return true;
  InvalidateRow(GetRow());
  if (!options_.Contains(dgAlwaysShowEditor)) HideEditor();
  Integer oldTop = GetTopRow();
  if (!InternalMoveColRow(GetCol(), target, true, !treeClicking_, true)) return false;
  if (GetEditorMode()) InvalidateEditor();
  InvalidateRow(target);
  if (GetTopRow() != oldTop && AnyColumnHidesDuplicates()) {
    InvalidateRow(oldTop);
    InvalidateRow(GetTopRow());
  }
  return true;
}

Integer TCustomDBGridWub::ScrollToRow(Integer Row, bool CheckOnly) {
  Integer fixed = GetFixedRowCount();
  Row = std::clamp(Row, fixed, std::max(fixed, GetRowCount() - 1));
  Row = std::max(fixed, std::min(Row, GetMaxTopRow()));
  if (CheckOnly || Row == GetTopRow()) return Row;
  Integer oldTop = GetTopRow();
  SetTopRow(Row);
  UpdateVertScrollBar();
  if (AnyColumnHidesDuplicates()) {
    InvalidateRow(Row);
    InvalidateRow(oldTop);
  }
  return Row;
}

void TCustomDBGridWub::ClampTopRow() {
  Integer largest = std::max(GetFixedRowCount(), GetMaxTopRow());
  if (GetTopRow() > largest) SetTopRow(largest);
}

// The table is asked for as many more records as the empty space below the last row would show,
// or for one when the last row shows.
void TCustomDBGridWub::RequestVisibleRows() {
  if (!memTable_ || !HandleAllocated() || requestingRows_) return;
  auto busy = RaiseFlag(requestingRows_);
  Integer uncovered = GetClientHeight() - GetGridHeight();
  if (uncovered > 0)
    memTable_->FetchRows(uncovered / std::max<Integer>(1, defaultRowHeight_) + 1);
  else if (GetTopRow() + GetVisibleRowCount() >= GetRowCount())
    memTable_->FetchRows(1);
}

void TCustomDBGridWub::MemTableRowChanged(Integer Index, Integer Kind, Integer OtherIndex) {
  if (!memTable_ || memTable_->GetTreeViewActive()) return;
  if (dataGrouping_->IsGroupingActive()) return GroupedRowChanged(Index, Kind);
  Integer fixed = GetFixedRowCount();
  Integer records = memTable_->GetRecordCount();
  switch (Kind) {
    case mtrInsertedWub:
      if (records > 1) {
        SetRowCount(GetRowCount() + 1);
        MoveRow(GetRowCount() - 1, Index + fixed);
      }
      UpdateRowHeight(Index);
      break;
    case mtrChangedWub:
      UpdateRowHeight(Index);
      InvalidateRow(Index + fixed);
      break;
    case mtrDeletedWub:
      if (records > 0 && Index + fixed < GetRowCount()) DeleteRow(Index + fixed);
      break;
    case mtrMovedWub: MoveRow(OtherIndex + fixed, Index + fixed); break;
    case mtrResetWub:
      SetRowCount(records + fixed + (records == 0 ? 1 : 0));
      RefreshGroups();  // every record may need another height
      break;
    default: return;
  }
  if (!HandleAllocated()) return;
  ClampTopRow();
  UpdateVertScrollBar();
  Invalidate();
}

// ==== Row heights ===================================================================================

Integer TCustomDBGridWub::CalcRowHeight() {
  Integer height = defaultRowHeight_;
  const TColumnsWubList& visible = GetVisibleColumns();
  for (Integer i = 0; i < visible.GetCount(); ++i) height = std::max(height, visible.GetItem(i)->CalcCellHeight());
  if (onGetRowHeight_) onGetRowHeight_(this, height);
  return height;
}

Integer TCustomDBGridWub::GetDataRowHeight(Integer DataRow) {
  if (!dataLink_->GetActive()) return defaultRowHeight_;
  SetActiveDataRow(DataRow);
  auto restore = Finally([this] { RestoreActiveDataRow(); });
  TGroupDataTreeNodeWub* node = GroupNodeOfRow(DataRow);
  return node && node->IsGroup() ? GroupRowHeight(node) : CalcRowHeight();
}

void TCustomDBGridWub::UpdateRowHeight(Integer DataRow) {
  const Integer row = DataRow + GetFixedRowCount();
  if (DataRow < 0 || row >= GetRowCount()) return;
  const Integer height = GetDataRowHeight(DataRow) + (row == GetRow() ? OpenDetailPanelHeight() : 0);
  if (GetRowHeights(row) != height) SetRowHeights(row, height);
}

Integer TCustomDBGridWub::RecordRowsOfOwnHeight() {
  return memTable_ && !memTable_->GetTreeViewActive() ? DataRowCount() : 0;
}

// Set while the grid is locked; the scroll range is computed once.
void TCustomDBGridWub::UpdateAllRowHeights() {
  const Integer fixed = GetFixedRowCount();
  const Integer records = RecordRowsOfOwnHeight();
  {
    LockUpdates();
    auto unlock = Finally([&] { UnlockUpdates(); });
    for (Integer row = fixed; row < GetRowCount(); ++row) {
      if (row - fixed < records) {
        UpdateRowHeight(row - fixed);
        continue;
      }
      const Integer height = defaultRowHeight_ + (row == GetRow() ? OpenDetailPanelHeight() : 0);
      if (GetRowHeights(row) != height) SetRowHeights(row, height);
    }
  }
  UpdateScrollRange();
}

// ==== The vertical bar and the wheel ================================================================

SCROLLINFO TCustomDBGridWub::RowModeVertBar() {
  SCROLLINFO bar{};
  bar.cbSize = sizeof(bar);
  bar.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  Integer fixed = GetFixedRowCount();
  bar.nMin = 1;
  bar.nPos = GetTopRow() - fixed + 1;
  if (optionsWub_.Contains(dghAutoFitRowHeight)) {
    bar.nPage = 0;
    bar.nMax = GetMaxTopRow() - fixed + 1;
  } else {
    bar.nPage = UINT(std::max<Integer>(0, GetVisibleRowCount()));
    bar.nMax = GetRowCount() - fixed;
  }
  return bar;
}

void TCustomDBGridWub::RowModeVScroll(WORD Code, Integer TrackPos) {
  Integer fixed = GetFixedRowCount(), top = GetTopRow(), target = top;
  switch (Code) {
    case SB_LINEUP: target = top - 1; break;
    case SB_LINEDOWN: target = top + 1; break;
    case SB_PAGEUP: target = top - std::max<Integer>(1, top - CalcDrawInfo().Vert.TopLeftEndingAt(top)); break;
    case SB_PAGEDOWN: target = top + std::max<Integer>(1, GetVisibleRowCount() - 1); break;
    case SB_TOP: target = fixed; break;
    case SB_BOTTOM: target = GetRowCount(); break;
    case SB_THUMBPOSITION: target = fixed + TrackPos - 1; break;
    case SB_THUMBTRACK:
      if (vertScrollBar_->GetTracking()) target = fixed + TrackPos - 1;
      break;
    default: break;
  }
  ScrollToRow(target, false);
  UpdateVertScrollBar();
}

// The application's handler of the wheel first; then Shift moves the record (a page with Ctrl
// too), Ctrl scrolls a page, no modifier a row (a line of pixels when the rows scroll by pixels).
void TCustomDBGridWub::RowModeWheel(TShiftState Shift, const TPoint& MousePos, Integer Direction) {
  const bool handled = Direction > 0 ? TCustomControl::DoMouseWheelDown(Shift, MousePos)
                                     : TCustomControl::DoMouseWheelUp(Shift, MousePos);
  if (handled) return;
  Integer visible = VisibleDataRows();
  if (Shift.Contains(ssShift)) {
    GridMoveBy(Shift.Contains(ssCtrl) ? Direction * visible : Direction);
  } else if (Shift.Contains(ssCtrl)) {
    Integer below = GetRowCount() - (GetTopRow() + visible);
    if (Direction > 0 && below < visible) memTable_->FetchRows(visible + GetTopRow() + visible - GetRowCount());
    ScrollToRow(GetTopRow() + Direction * visible, false);
  } else if (IsVertPixelScrolling()) {
    ScrollByPixels(0, Direction * GetVertLineStep());
  } else {
    ScrollToRow(GetTopRow() + Direction, false);
  }
}

// ==== Data grouping ================================================================================

void TCustomDBGridWub::RefreshGroups() {
  if (!dataGrouping_ || IsLoading()) return;
  if (dataGrouping_->IsGroupingActive()) {
    dataGrouping_->GetGroupDataTree()->RebuildTree(memTable_);
    FollowCurrentGroupRecord();
  }
  UpdateAllRowHeights();
}

void TCustomDBGridWub::GroupedRowChanged(Integer Index, Integer Kind) {
  TGridGroupDataTreeWub* tree = dataGrouping_->GetGroupDataTree();
  switch (Kind) {
    case mtrInsertedWub: tree->RecordInserted(Index); break;
    case mtrChangedWub: tree->RecordKeysChanged(Index); break;
    case mtrDeletedWub: tree->RecordDeleted(Index); break;
    default: tree->RebuildTree(memTable_);  // moved or reset
  }
  FollowCurrentGroupRecord();
  Invalidate();
}

// ==== The saved position ============================================================================

// Over a table the record is kept by its bookmark. Otherwise the window's first record is kept
// with the record's offset from it: going back to that record and on by a window's length less one
// lays the window out from it again, so the same records show in the same rows.
void TCustomDBGridWub::SavePosition() {
  TDataSet* dataSet = dataLink_->GetDataSet();
  if (!dataLink_->GetActive() || !dataSet) return;
  if (memTable_) {
    savedPosition_ = {dataSet->GetBookmark(), 0};
    return;
  }
  const Integer offset = dataLink_->GetActiveRecord();
  dataSet->MoveBy(-offset);
  savedPosition_ = {dataSet->GetBookmark(), offset};
  dataSet->MoveBy(offset);
}

void TCustomDBGridWub::RestorePosition() {
  TDataSet* dataSet = dataLink_->GetDataSet();
  if (!dataLink_->GetActive() || !dataSet || !dataSet->BookmarkValid(savedPosition_.Bookmark)) return;
  dataSet->GotoBookmark(savedPosition_.Bookmark);
  if (memTable_) return;
  const Integer laidOut = dataSet->MoveBy(std::max<Integer>(0, dataLink_->GetBufferCount() - 1));
  dataSet->MoveBy(savedPosition_.Offset - laidOut);
}
