// The data grid's selection: the selection object with its column and rectangle parts, the
// selected-records list's part in it, and what the grid does with it (which kinds may start,
// which cells are selected, what is repainted, stepping past the records shown).

#include <algorithm>
#include <utility>

#include "grid/base/WubLibVCL.h"
#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubDataLink.h"
#include "grid/data/DBGridWubSelection.h"
#include "platform/rtl/ScopeGuard.h"

namespace {

// The bookmarks of the records the grid's data link holds, first shown first; the link's active
// record is put back however the walk ends.
std::vector<TBookmark> BufferedBookmarks(TCustomDBGridWub* Grid) {
  std::vector<TBookmark> bookmarks;
  TGridDataLinkWub* link = Grid->GetDataLink();
  if (!link->GetActive()) return bookmarks;
  Integer saved = link->GetActiveRecord();
  auto restore = Finally([&] { link->SetActiveRecord(saved); });
  for (Integer i = 0; i < link->GetRecordCount(); ++i) {
    link->SetActiveRecord(i);
    bookmarks.push_back(link->GetDataSet()->GetBookmark());
  }
  return bookmarks;
}

// The data rows and bookmarks of the records the grid shows: over a table the rows from the top
// row to the last one in view (a group row has no record of its own), otherwise the records the
// data link holds. The fields show their own record again however the walk ends.
std::vector<std::pair<Integer, TBookmark>> ShownRecords(TCustomDBGridWub* Grid) {
  std::vector<std::pair<Integer, TBookmark>> shown;
  if (!Grid->HasMemTable()) {
    std::vector<TBookmark> buffered = BufferedBookmarks(Grid);
    for (size_t i = 0; i < buffered.size(); ++i) shown.emplace_back(Integer(i), buffered[i]);
    return shown;
  }
  const Integer top = Grid->GetTopRow() - Grid->GetFixedRowCount();
  // The row after the last whole one shows in part.
  const Integer last = std::min(Grid->DataRowCount() - 1, top + Grid->GetVisibleRowCount());
  auto restore = Finally([&] { Grid->RestoreActiveDataRow(); });
  for (Integer row = top; row <= last; ++row) {
    if (Grid->IsGroupRow(row)) continue;
    Grid->SetActiveDataRow(row);
    shown.emplace_back(row, Grid->GetDataLink()->GetDataSet()->GetBookmark());
  }
  return shown;
}

const TGridCellBlock kNoCells{-1, -1, -1, -1};

}  // namespace

// ==== The selection object ========================================================================

TDBGridWubSelection::TDBGridWubSelection(TCustomDBGridWub* Grid) : grid_(Grid), columns_(Grid), rect_(Grid) {}

void TDBGridWubSelection::SetSelectionType(TDBGridWubSelectionType Value) {
  if (Value == kind_) return;
  kind_ = Value;
  grid_->RefreshCurrentCellAndEditor();
}

bool TDBGridWubSelection::IsDataCellSelected(Integer DataCol, const TBookmark& Bookmark) {
  switch (kind_) {
    case gstRecordBookmarks: {
      Integer index = 0;
      return GetRows()->Locate(Bookmark, index);
    }
    case gstRectangle: return DataCol >= 0 && rect_.CellSelected(DataCol, Bookmark);
    case gstColumns:
      return DataCol >= 0 && DataCol < grid_->GetColumns()->GetCount() &&
             columns_.IndexOf(grid_->GetColumns()->GetItem(DataCol)) >= 0;
    case gstAll: return true;
    case gstNon: return false;
  }
  return false;
}

void TDBGridWubSelection::Clear() {
  const TDBGridWubSelectionType was = kind_;
  {
    auto none = Finally([&] { kind_ = gstNon; });
    switch (kind_) {
      case gstRecordBookmarks: GetRows()->RemoveAll(); break;
      case gstRectangle: rect_.Reset(); break;
      case gstColumns: columns_.Clear(); break;
      case gstAll: grid_->Invalidate(); break;
      case gstNon: break;
    }
  }
  if (was != gstNon) grid_->RefreshCurrentCellAndEditor();
  // An editor always shown comes back once nothing is selected.
  if (!grid_->IsDestroying() && grid_->CanAlwaysShowEditor()) grid_->ShowEditor();
}

void TDBGridWubSelection::SelectAll() {
  if (kind_ == gstAll) return;
  if (kind_ != gstNon) Clear();
  SetSelectionType(gstAll);
  grid_->Invalidate();
  NotifyChanged();
}

void TDBGridWubSelection::LinkActiveChanged(bool Active) {
  GetRows()->SetLinkActive(Active);
  Clear();
}

void TDBGridWubSelection::UpdateState() {
  if ((kind_ == gstRecordBookmarks && GetRows()->GetCount() == 0) ||
      (kind_ == gstColumns && columns_.GetCount() == 0)) {
    SetSelectionType(gstNon);
    grid_->Invalidate();
  }
}

void TDBGridWubSelection::DropRectangleWithoutCorner() {
  if (kind_ != gstRectangle) return;
  TDataSet* dataSet = grid_->GetDataLink()->GetDataSet();
  if (!dataSet) return;
  if (dataSet->BookmarkValid(rect_.GetAnchorCell().Row) && dataSet->BookmarkValid(rect_.GetRangeEndCell().Row)) return;
  Clear();
}

TGridCellBlock TDBGridWubSelection::SelectionBounds() {
  switch (kind_) {
    case gstRecordBookmarks: return GetRows()->SelectedRecordsRect();
    case gstRectangle: return rect_.GetGridRect();
    case gstColumns: return columns_.GetGridRect();
    case gstAll: return {0, 0, grid_->GetColCount(), grid_->GetRowCount()};
    case gstNon: break;
  }
  return kNoCells;
}

void TDBGridWubSelection::NotifyChanged() {
  if (grid_->IsDestroying()) return;
  grid_->SelectionChanged();
  if (grid_->GetOnSelectionChanged()) grid_->GetOnSelectionChanged()(grid_);
}

// ==== Selected columns ============================================================================

void TDBGridWubSelectionCols::RepaintColumn(TColumnWub* Column) {
  grid_->InvalidateCol(grid_->DataToRawColumn(Column->GetIndex()));
}

void TDBGridWubSelectionCols::AddSorted(TColumnWub* Column) {
  Integer at = 0;
  while (at < GetCount() && GetItem(at)->GetIndex() <= Column->GetIndex()) ++at;
  SetCount(GetCount() + 1);
  for (Integer i = GetCount() - 1; i > at; --i) SetItem(i, GetItem(i - 1));
  SetItem(at, Column);
}

void TDBGridWubSelectionCols::ClearOtherKinds() {
  if (grid_->GetSelection()->GetSelectionType() != gstColumns) grid_->GetSelection()->Clear();
}

void TDBGridWubSelectionCols::SetKindByContents() {
  grid_->GetSelection()->SetSelectionType(GetCount() > 0 ? gstColumns : gstNon);
}

void TDBGridWubSelectionCols::Clear() {
  for (Integer i = 0; i < GetCount(); ++i) RepaintColumn(GetItem(i));
  TColumnsWubList::Clear();
  anchor_ = nullptr;
  grid_->GetSelection()->NotifyChanged();
}

void TDBGridWubSelectionCols::SelectColumn(TColumnWub* Column, bool AddToSelection) {
  ClearOtherKinds();
  if (!AddToSelection) Clear();
  if (IndexOf(Column) < 0) AddSorted(Column);
  anchor_ = rangeEnd_ = Column;
  grid_->GetSelection()->SetSelectionType(gstColumns);
  rangeTouched_.Clear();
  RepaintColumn(Column);
  grid_->GetSelection()->NotifyChanged();
}

void TDBGridWubSelectionCols::Toggle(TColumnWub* Column) {
  ClearOtherKinds();
  if (IndexOf(Column) >= 0)
    Remove(Column);
  else
    AddSorted(Column);
  anchor_ = rangeEnd_ = Column;
  SetKindByContents();
  rangeTouched_.Clear();
  RepaintColumn(Column);
  grid_->GetSelection()->NotifyChanged();
}

// One step of a range extension at column Index; answers whether it changed the column.
bool TDBGridWubSelectionCols::VisitInRange(TColumnWub* Column, bool SelectMode, bool AnchorListed, Integer Index) {
  bool listed = IndexOf(Column) >= 0;
  bool isAnchor = Index == anchor_->GetIndex();
  bool touched = rangeTouched_.IndexOf(Column) >= 0;
  if (SelectMode && AnchorListed && !listed && Column->GetVisible()) {
    AddSorted(Column);
    rangeTouched_.Add(Column);
  } else if (SelectMode && !AnchorListed && listed && !isAnchor) {
    Remove(Column);
    rangeTouched_.Add(Column);
  } else if (!SelectMode && AnchorListed && listed && !isAnchor) {
    if (!touched) return true;  // passed the test, kept: the user selected it before the range
    Remove(Column);
    rangeTouched_.Remove(Column);
  } else if (!SelectMode && !AnchorListed && !listed && Column->GetVisible()) {
    if (!touched) return true;
    AddSorted(Column);
    rangeTouched_.Remove(Column);
  } else {
    return false;
  }
  return true;
}

void TDBGridWubSelectionCols::ExtendTo(TColumnWub* Column) {
  ClearOtherKinds();
  if (!anchor_) {
    SelectColumn(Column, true);
  } else {
    Integer a = anchor_->GetIndex(), s = rangeEnd_ ? rangeEnd_->GetIndex() : a, t = Column->GetIndex();
    Integer start = s, end = t, switchAt = -1;
    bool selectMode = true;
    if (a == s) {
      start = a;
    } else if ((a < s && t < s) || (a > s && t > s)) {
      // Back towards the anchor: undo what the last extension added, then select past the anchor.
      selectMode = false;
      bool crossesAnchor = a < s ? t < a : t > a;
      if (crossesAnchor)
        switchAt = a;
      else
        end = a < s ? t + 1 : t - 1;
    } else if (t == s) {
      start = end = t;
    }
    Integer step = end < start ? -1 : 1;
    bool anchorListed = IndexOf(anchor_) >= 0;
    for (Integer i = start;; i += step) {
      if (i == switchAt) selectMode = true;
      TColumnWub* column = grid_->GetColumns()->GetItem(i);
      if (VisitInRange(column, selectMode, anchorListed, i)) {
        RepaintColumn(column);
        grid_->GetSelection()->NotifyChanged();
      }
      if (i == end) break;
    }
  }
  rangeEnd_ = Column;
  SetKindByContents();
}

void TDBGridWubSelectionCols::SyncWithColumns() {
  TDBGridColumnsWub* columns = grid_->GetColumns();
  auto inGrid = [&](TColumnWub* Column) {
    for (Integer i = 0; i < columns->GetCount(); ++i)
      if (columns->GetItem(i) == Column) return true;
    return false;
  };
  std::vector<TColumnWub*> kept;
  for (Integer i = 0; i < GetCount(); ++i)
    if (inGrid(GetItem(i))) kept.push_back(GetItem(i));
  std::sort(kept.begin(), kept.end(), [](TColumnWub* x, TColumnWub* y) { return x->GetIndex() < y->GetIndex(); });
  TColumnsWubList::Clear();
  for (TColumnWub* column : kept) Add(column);
  // A range is never extended from a column that is gone.
  if (anchor_ && !inGrid(anchor_)) anchor_ = nullptr;
  if (rangeEnd_ && !inGrid(rangeEnd_)) rangeEnd_ = anchor_;
  for (Integer i = rangeTouched_.GetCount() - 1; i >= 0; --i)
    if (!inGrid(rangeTouched_.GetItem(i))) rangeTouched_.Remove(rangeTouched_.GetItem(i));
}

TGridCellBlock TDBGridWubSelectionCols::GetGridRect() const {
  Integer left = -1, right = -1;
  if (GetCount() > 0) {
    left = GetItem(0)->GetIndex();
    right = GetItem(GetCount() - 1)->GetIndex();
  }
  return {grid_->DataToRawColumn(left), 0, grid_->DataToRawColumn(right), grid_->GetRowCount()};
}

// ==== The selected rectangle ======================================================================

bool TDBGridWubSelectionRect::HasActiveData() const {
  TDataSource* source = grid_->GetDataSource();
  return source && source->GetDataSet() && grid_->GetDataLink()->GetActive();
}

void TDBGridWubSelectionRect::RequireActiveData(const char* Operation) const {
  if (!HasActiveData()) throw EInvalidGridOperationWub(String("Error in ") + Operation);
}

Integer TDBGridWubSelectionRect::Compare(const TBookmark& A, const TBookmark& B) const {
  return DataSetCompareBookmarks(grid_->GetDataLink()->GetDataSet(), A, B);
}

void TDBGridWubSelectionRect::Reset() {
  anchor_ = rangeEnd_ = TDBCell();
  grid_->Invalidate();
  grid_->GetSelection()->NotifyChanged();
}

TBookmark TDBGridWubSelectionRect::GetFirstRow() {
  RequireActiveData("TDBGridWubSelectionRect.GetFirstRow");
  return Compare(anchor_.Row, rangeEnd_.Row) <= 0 ? anchor_.Row : rangeEnd_.Row;
}

TBookmark TDBGridWubSelectionRect::GetBottomRow() {
  RequireActiveData("TDBGridWubSelectionRect.GetBottomRow");
  return Compare(anchor_.Row, rangeEnd_.Row) < 0 ? rangeEnd_.Row : anchor_.Row;
}

Integer TDBGridWubSelectionRect::GetLeftmostCol() {
  RequireActiveData("TDBGridWubSelectionRect.GetLeftmostCol");
  return std::min(anchor_.Col, rangeEnd_.Col);
}

Integer TDBGridWubSelectionRect::GetRightmostCol() {
  RequireActiveData("TDBGridWubSelectionRect.GetRightmostCol");
  return std::max(anchor_.Col, rangeEnd_.Col);
}

bool TDBGridWubSelectionRect::CellSelected(Integer DataCol, const TBookmark& Bookmark) {
  RequireActiveData("function TDBGridWubSelectionRect.CellSelected");
  if (Compare(GetFirstRow(), Bookmark) > 0) return false;
  return Compare(GetBottomRow(), Bookmark) >= 0 && DataCol >= GetLeftmostCol() && DataCol <= GetRightmostCol();
}

void TDBGridWubSelectionRect::SelectCell(Integer DataCol, const TBookmark& Bookmark, bool Extend) {
  TDBGridWubSelection* selection = grid_->GetSelection();
  if (selection->GetSelectionType() != gstRectangle) selection->Clear();
  TDBCell oldAnchor = anchor_, oldEnd = rangeEnd_;
  if (anchor_.Col == -1 || !Extend) anchor_ = {DataCol, Bookmark};
  rangeEnd_ = {DataCol, Bookmark};
  bool singleCell = anchor_.Col == rangeEnd_.Col && Compare(anchor_.Row, rangeEnd_.Row) == 0;
  selection->SetSelectionType(singleCell ? gstNon : gstRectangle);
  InvalidateChange(oldAnchor, oldEnd);
}

// Repaints what changed between the old and the new rectangle: where they overlap, the strips of
// their union outside the overlap; otherwise both.
void TDBGridWubSelectionRect::InvalidateChange(const TDBCell& OldAnchor, const TDBCell& OldEnd) {
  if (!grid_->HandleAllocated()) return;
  auto oneRow = [](const TDBCell& A, const TDBCell& B) { return A.Row == B.Row; };
  auto oneCell = [&](const TDBCell& A, const TDBCell& B) { return A.Col == B.Col && oneRow(A, B); };
  Integer oldLeft = std::min(OldAnchor.Col, OldEnd.Col), oldRight = std::max(OldAnchor.Col, OldEnd.Col);
  // A single cell turning into a row of cells, or back: the whole row changes its look.
  if ((oneCell(OldAnchor, OldEnd) && oneRow(anchor_, rangeEnd_) && anchor_.Col != rangeEnd_.Col) ||
      (oneRow(OldAnchor, OldEnd) && OldAnchor.Col != OldEnd.Col && oneCell(anchor_, rangeEnd_))) {
    oldLeft = 0;
    oldRight = grid_->GetColCount();
  }
  TRect now = CellsRect(anchor_.Col, anchor_.Row, rangeEnd_.Col, rangeEnd_.Row);
  std::vector<TRect> changed;
  if (OldAnchor.Col == -1) {
    changed.push_back(now);
  } else {
    TRect before = CellsRect(oldLeft, OldAnchor.Row, oldRight, OldEnd.Row);
    TRect overlap;
    if (IntersectRect(overlap, before, now)) {
      TRect all;
      UnionRect(all, before, now);
      changed = {TRect(all.Left, all.Top, overlap.Left, all.Bottom),
                 TRect(overlap.Left, all.Top, overlap.Right, overlap.Top),
                 TRect(overlap.Right, all.Top, all.Right, all.Bottom),
                 TRect(overlap.Left, overlap.Bottom, overlap.Right, all.Bottom)};
    } else {
      changed = {before, now};
    }
  }
  for (const TRect& rect : changed)
    if (!IsRectEmpty(rect)) InvalidateRect(grid_->GetHandle(), &rect, FALSE);
  grid_->GetSelection()->NotifyChanged();
}

TRect TDBGridWubSelectionRect::CellsRect(Integer LeftCol, const TBookmark& First, Integer RightCol,
                                         const TBookmark& Last) {
  if (LeftCol > RightCol) std::swap(LeftCol, RightCol);
  TBookmark first = First, last = Last;
  if (Compare(first, last) > 0) std::swap(first, last);
  Integer top = 0, bottom = -1;
  if (grid_->HasMemTable()) {
    // Every record of a table has a row of its own.
    top = grid_->DataRowOfBookmark(first);
    bottom = grid_->DataRowOfBookmark(last);
    // A record without a row (in a closed group) leaves the extent unknown: all of it repaints.
    if (top < 0 || bottom < 0) return grid_->GetClientRect();
  } else {
    std::vector<TBookmark> shown = BufferedBookmarks(grid_);
    if (shown.empty()) return TRect();
    auto indexOf = [&](const TBookmark& Bookmark, Integer Missing) {
      for (size_t i = 0; i < shown.size(); ++i)
        if (Compare(shown[i], Bookmark) == 0) return Integer(i);
      return Missing;
    };
    Integer count = Integer(shown.size());
    top = Compare(first, shown.front()) < 0 ? 0 : indexOf(first, count);
    bottom = Compare(last, shown.back()) <= 0 ? indexOf(last, -1) : count;
  }
  if (top > bottom) return TRect();
  Integer offset = grid_->GetFixedRowCount();
  return grid_->BoxRect(grid_->DataToRawColumn(LeftCol), top + offset, grid_->DataToRawColumn(RightCol),
                        bottom + offset);
}

TGridCellBlock TDBGridWubSelectionRect::GetGridRect() {
  TGridCellBlock block = kNoCells;
  block.Left = grid_->DataToRawColumn(std::min(anchor_.Col, rangeEnd_.Col));
  block.Right = grid_->DataToRawColumn(std::max(anchor_.Col, rangeEnd_.Col));
  if (!HasActiveData()) return block;
  TBookmark first = GetFirstRow(), bottom = GetBottomRow();
  Integer top = -1, last = -1;
  if (grid_->HasMemTable()) {
    top = grid_->DataRowOfBookmark(first);
    last = grid_->DataRowOfBookmark(bottom);
  } else {
    std::vector<TBookmark> shown = BufferedBookmarks(grid_);
    for (size_t i = 0; i < shown.size(); ++i) {
      if (top < 0 && Compare(shown[i], first) >= 0) top = Integer(i);
      if (Compare(shown[i], bottom) <= 0) last = Integer(i);
    }
  }
  if (top >= 0 && last >= 0) {
    block.Top = top + grid_->GetFixedRowCount();
    block.Bottom = last + grid_->GetFixedRowCount();
  }
  return block;
}

// ==== The selected records ========================================================================

void TBookmarkListWub::SelectCurrentRow(bool Select) {
  TDataSet* dataSet = GetDataSet();
  if (Select && (!dataSet || dataSet->IsEmpty())) return;
  TBMListWub::SelectCurrentRow(Select);
  grid_->InvalidateRow(grid_->GetRow());
  TDBGridWubSelection* selection = grid_->GetSelection();
  if (selection->GetSelectionType() != gstRecordBookmarks && GetCount() > 0) {
    selection->Clear();
    selection->SetSelectionType(gstRecordBookmarks);
  }
}

// The entry is found by its text: a record taken out of the dataset no longer sorts where it was
// listed.
void TBookmarkListWub::FollowInsert() {
  TDataSet* dataSet = GetDataSet();
  if (dataSet && dataSet->GetState() == dsInsert) {
    inserted_ = dataSet->GetBookmark();
    return;
  }
  const TBookmark inserted = std::exchange(inserted_, TBookmark());
  if (inserted.empty() || !dataSet || dataSet->BookmarkValid(inserted)) return;
  for (Integer i = 0; i < GetCount(); ++i) {
    if (GetBookmark(i) != inserted) continue;
    DeleteItem(i);
    return;
  }
}

void TBookmarkListWub::RemoveAll() {
  TBMListWub::RemoveAll();
  grid_->GetSelection()->NotifyChanged();
}

void TBookmarkListWub::ListChanged(TObject* Sender) {
  TBMListWub::ListChanged(Sender);
  grid_->GetSelection()->UpdateState();
  grid_->GetSelection()->NotifyChanged();
}

void TBookmarkListWub::NotifyChanged() { grid_->GetSelection()->UpdateState(); }

TGridCellBlock TBookmarkListWub::SelectedRecordsRect() {
  Integer first = -1, last = -1;
  for (const auto& [row, bookmark] : ShownRecords(grid_)) {
    if (FindIndex(bookmark) < 0) continue;
    if (first < 0) first = row;
    last = row;
  }
  if (first < 0) return kNoCells;
  Integer offset = grid_->GetFixedRowCount();
  return {0, first + offset, grid_->GetColCount() - 1, last + offset};
}

// ==== The grid's selection ========================================================================

void TCustomDBGridWub::SetAllowedSelections(TDBGridWubAllowedSelections Value) {
  if (Value == allowedSelections_) return;
  allowedSelections_ = Value;
  TDBGridWubSelectionType kind = selection_->GetSelectionType();
  if (kind != gstNon && !Value.Contains(kind)) selection_->Clear();
}

bool TCustomDBGridWub::SelectionTypeAllowed(TDBGridWubSelectionType Type) const {
  if (Type == gstNon) return true;
  if (!options_.Contains(dgMultiSelect) || !allowedSelections_.Contains(Type)) return false;
  return !(options_.Contains(dgRowSelect) && (Type == gstRectangle || Type == gstColumns));
}

bool TCustomDBGridWub::IsCellSelected(Integer ACol, Integer ARow, Integer DataCol, const TBookmark& Bookmark) {
  TDBGridWubSelectionType kind = selection_->GetSelectionType();
  if (kind == gstAll) return true;
  bool dataRow = ARow >= GetFixedRowCount() && ARow < GetRowCount();
  if (ACol < indicatorOffset_) {
    Integer index = 0;
    return dataRow && kind == gstRecordBookmarks && selectedRows_->Locate(Bookmark, index);
  }
  if (dataRow) return selection_->IsDataCellSelected(DataCol, Bookmark);
  return kind == gstColumns && DataCol >= 0 && DataCol < columns_->GetCount() &&
         selection_->GetColumns()->IndexOf(columns_->GetItem(DataCol)) >= 0;
}

void TCustomDBGridWub::SelectionChanged() {
  if (!HandleAllocated()) return;
  TDBGridWubSelectionType kind = selection_->GetSelectionType();
  if (kind == gstAll)
    Invalidate();
  else if (kind != gstNon)
    InvalidateGridRect(selection_->SelectionBounds());
  InvalidateRow(GetRow());
  gridFocused_ = IsGridFocused();
}

void TCustomDBGridWub::RefreshCurrentCellAndEditor() {
  if (IsDestroying() || !HandleAllocated()) return;
  InvalidateCell(GetCol(), GetRow());
  if (GetEditorMode()) UpdateEdit();
}

// The grid (with its editor) took or lost the focus: the selection's colours change, and edit
// buttons shown only while the grid is active come or go in every row.
void TCustomDBGridWub::GridFocusChanged() {
  if (gridFocused_ == IsGridFocused()) return;
  SelectionChanged();
  const TEditButtonsShowOptionsWub& only = editButtonsShowOptions_;
  if (only.Contains(sebShowOnlyWhenGridActiveWub) && !only.Contains(sebShowOnlyForCurCellWub) &&
      !only.Contains(sebShowOnlyForCurRowWub))
    Invalidate();
}

void TCustomDBGridWub::InvalidateGridRect(const TGridCellBlock& Rect) {
  if (!HandleAllocated() || Rect.Left < 0 || Rect.Top < 0) return;
  TRect rect = BoxRect(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
  InvalidateRect(GetHandle(), &rect, FALSE);
}

bool TCustomDBGridWub::CanSelectAll() {
  return dataLink_->GetActive() && !dataLink_->GetDataSet()->IsEmpty() && allowedSelections_.Contains(gstAll);
}

void TCustomDBGridWub::ExtendSelectionStep(Integer Directions) {
  if (!dataLink_->GetActive()) return;
  if (Directions & 4) {
    dataLink_->MoveBy(-dataLink_->GetActiveRecord() - 1);
    Directions &= ~4;
  }
  if (Directions & 8) {
    dataLink_->MoveBy(dataLink_->GetRecordCount() - dataLink_->GetActiveRecord());
    Directions &= ~8;
  }
  if (Directions) TCustomGridWub::ExtendSelectionStep(Directions);
}
