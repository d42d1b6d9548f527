// Records moved by dragging their indicator cells (dghRecordMoving): a dotted drop line follows
// the mouse between the rows (nested deeper in a tree as the mouse goes right), the grid scrolls
// when the mouse leaves the data rows, and the drop hands the selected records (or the dragged
// one) to OnMoveRecords or the table.

#include <algorithm>

#include "grid/base/ToolCtrlsWub.h"
#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubDataLink.h"
#include "grid/data/DBGridWubCenter.h"
#include "platform/rtl/ScopeGuard.h"

namespace {

constexpr UINT_PTR kMoveTimer = 1;
constexpr Integer kMoveTimerInterval = 60;
constexpr COLORREF kMoveLineColor = RGB(192, 192, 192);

}  // namespace

// ==== Starting ======================================================================================

bool TCustomDBGridWub::BeginRecordMoving(Integer X, Integer Y, bool CheckOnly) {
  if (!optionsWub_.Contains(dghRecordMoving) || !dataLink_->GetActive()) return false;
  TDataSet* dataSet = dataLink_->GetDataSet();
  if (dataSet->IsEmpty()) return false;
  const TGridCoord cell = MouseToCell(X, Y);
  if (cell.X < 0 || cell.Y < 0) return false;
  Integer areaCol = -1, areaRow = -1;
  const Word type = GetCellType(cell.X, cell.Y, areaCol, areaRow);
  if ((type & 0x00FF) != kCellAreaIndicator || (type & 0xFF00) != kCellAreaDataRow || areaRow >= DataRowCount())
    return false;
  TBookmark bookmark;
  Integer level = -1;
  bool selected = false;
  {
    SetActiveDataRow(areaRow);
    auto restore = Finally([&] { RestoreActiveDataRow(); });
    bookmark = dataSet->GetBookmark();
    if (IsTreeViewActive()) level = memTable_->GetNodeLevel();
    selected = selectedRows_->FindIndex(bookmark) >= 0;
  }
  if (options_.Contains(dgMultiSelect) && SelectionTypeAllowed(gstRecordBookmarks)) {
    const TShiftState keys = GetKeyboardShiftState();
    if (!selected || keys.Contains(ssShift) || keys.Contains(ssAlt) || keys.Contains(ssCtrl)) return false;
  }
  if (CheckOnly) return true;
  recordMove_.Origin = recordMove_.Destination = cell.Y;
  recordMove_.OriginLevel = recordMove_.DestinationLevel = level;
  recordMove_.Bookmark = bookmark;
  if (!CanBeginRecordMoving(recordMove_.Origin, recordMove_.Destination, TPoint(X, Y))) return false;
  gesture_ = kGestureRecordMoving;
  Invalidate();
  Update();
  Integer x = UseRightToLeftAlignment() ? GetClientWidth() - 1 - X : X;
  GetTreeNodeIndent(Y, x, recordMove_.DestinationLevel);
  DrawRecordMoveLine(x, DataAreaRect().Right - x);
  StartScrollTimer(kMoveTimerInterval);
  SetMouseCapture(true);
  return true;
}

// ==== The drop line =================================================================================

void TCustomDBGridWub::DrawRecordMoveLine(Integer X, Integer Width) {
  if (!IsMovingRecords() || !HandleAllocated()) return;
  // Below the destination row when the records go down (or deeper on their own row), else above.
  const bool below =
      recordMove_.Destination > recordMove_.Origin ||
      (recordMove_.Destination == recordMove_.Origin && recordMove_.DestinationLevel > recordMove_.OriginLevel);
  const TRect row = TCustomGridWub::CellRect(0, recordMove_.Destination);
  const Integer y = below ? row.Bottom : row.Top - 1;
  const Integer left = UseRightToLeftAlignment() ? GetClientWidth() - X - Width : X;
  TWindowDC window(GetHandle());
  HDC dc = window.GetDC();
  TSelectedObject pen(dc, CreatePen(PS_DOT, 1, kMoveLineColor), TSelectedObject::soOwned);
  const int oldRop = SetROP2(dc, R2_XORPEN);
  MoveToEx(dc, int(left), int(y), nullptr);
  LineTo(dc, int(left + Width), int(y));
  SetROP2(dc, oldRop);
  recordMove_.LineX = X;
  recordMove_.LineWidth = Width;
  recordMove_.LineDrawn = !recordMove_.LineDrawn;
}

void TCustomDBGridWub::HideRecordMoveLine() {
  if (recordMove_.LineDrawn) DrawRecordMoveLine(recordMove_.LineX, recordMove_.LineWidth);
}

// ==== Following the mouse ===========================================================================

// Only the height counts: right to left the cells do not start at the data area's left.
Integer TCustomDBGridWub::RecordMoveRowAt(Integer Y) {
  const Integer fixed = GetFixedRowCount();
  return std::clamp(CalcDrawInfo().Vert.CellAt(Y), fixed, fixed + std::max<Integer>(0, DataRowCount() - 1));
}

void TCustomDBGridWub::GetTreeNodeIndent(Integer Y, Integer& X, Integer& Level) {
  const TRect area = DataAreaRect();
  const Integer fixed = GetFixedRowCount();
  const Integer row = RecordMoveRowAt(std::clamp(Y, area.Top, area.Bottom - 1));
  const Integer given = X;
  X = area.Left;
  Level = -1;
  if (!IsTreeViewActive()) return;
  Integer prior = 0;
  {
    SetActiveDataRow(row - fixed);
    auto restore = Finally([&] { RestoreActiveDataRow(); });
    Level = memTable_->GetNodeLevel();
    prior = memTable_->GetPriorNodeLevel();
    // Below the dragged record the records land after the row: beside the node that follows.
    if (row > recordMove_.Origin) {
      prior = Level;
      Level = std::max<Integer>(1, memTable_->GetNextNodeLevel());
    }
  }
  X = area.Left + Level * kTreeLevelWidth;
  if (given > X) {
    Level = std::min((given - area.Left) / kTreeLevelWidth, prior + 1);
    X = area.Left + Level * kTreeLevelWidth;
  }
}

void TCustomDBGridWub::GetRecordMovePosition(Integer X, Integer Y) {
  if (!IsMovingRecords()) return;
  const TRect area = DataAreaRect();
  if (Y < area.Top || Y >= area.Bottom) ScrollRecordMove(Y < area.Top ? -1 : 1);
  const Integer fixed = GetFixedRowCount();
  const Integer y = std::clamp(Y, area.Top, area.Bottom - 1);
  const Integer row = RecordMoveRowAt(y);
  Integer x = UseRightToLeftAlignment() ? GetClientWidth() - 1 - X : X, level = -1;
  GetTreeNodeIndent(y, x, level);
  if (row == recordMove_.Destination && level == recordMove_.DestinationLevel) return;
  if (!MoveSelectedRecords(row - fixed, level, true)) return;
  HideRecordMoveLine();
  recordMove_.Destination = row;
  recordMove_.DestinationLevel = level;
  DrawRecordMoveLine(x, area.Right - x);
}

void TCustomDBGridWub::ScrollRecordMove(Integer Direction) {
  HideRecordMoveLine();
  if (IsRowScrollMode()) {
    ScrollToRow(GetTopRow() + Direction, false);
  } else {
    // One record beyond the window comes in; the rows keep their places on the screen.
    const Integer active = dataLink_->GetActiveRecord();
    const Integer distance = Direction < 0 ? -(active + 1) : dataLink_->GetRecordCount() - active;
    const Integer moved = dataLink_->MoveBy(distance);
    recordMove_.Origin -= moved == distance ? Direction : 0;
  }
  Update();
  DrawRecordMoveLine(recordMove_.LineX, recordMove_.LineWidth);
}

// ==== Dropping ======================================================================================

void TCustomDBGridWub::EndRecordMoving(Integer X, Integer Y, bool Drop) {
  StopScrollTimer();
  HideRecordMoveLine();
  gesture_ = kGestureNone;
  if (HandleAllocated() && GetMouseCapture()) ReleaseCapture();
  Integer origin = recordMove_.Origin, destination = recordMove_.Destination;
  if (!Drop || !EndRowDrag(origin, destination, TPoint(X, Y))) return;
  if (destination == origin && recordMove_.DestinationLevel == recordMove_.OriginLevel) return;
  MoveSelectedRecords(destination - GetFixedRowCount(), recordMove_.DestinationLevel, false);
  Invalidate();
}

bool TCustomDBGridWub::MoveSelectedRecords(Integer ToRow, Integer TreeLevel, bool CheckOnly) {
  if (selectedRows_->GetCount() > 0) return DoMoveRecords(selectedRows_.get(), ToRow, TreeLevel, CheckOnly);
  TBMListWub dragged;
  dragged.AppendItem(recordMove_.Bookmark);
  return DoMoveRecords(&dragged, ToRow, TreeLevel, CheckOnly);
}

bool TCustomDBGridWub::DoMoveRecords(TBMListWub* BookmarkList, Integer ToRow, Integer TreeLevel, bool CheckOnly) {
  const Integer toRecNo = RecordNumberOfRow(ToRow);
  if (!onMoveRecords_) return DefaultMoveRecords(BookmarkList, toRecNo, TreeLevel, CheckOnly);
  bool moved = false;
  onMoveRecords_(this, BookmarkList, toRecNo, TreeLevel, CheckOnly, moved);
  return moved;
}

bool TCustomDBGridWub::DefaultMoveRecords(TBMListWub* BookmarkList, Integer ToRecNo, Integer TreeLevel,
                                          bool CheckOnly) {
  if (memTable_) return memTable_->MoveRecords(BookmarkList, ToRecNo, TreeLevel, CheckOnly);
  TDataSet* dataSet = dataLink_->GetDataSet();
  if (!dataSet || !center_) return false;
  const Integer show = center_->MoveRecords(this, BookmarkList, ToRecNo, TreeLevel, CheckOnly);
  if (show > 0 && !CheckOnly) dataSet->SetRecNo(show);
  return show > 0;
}
