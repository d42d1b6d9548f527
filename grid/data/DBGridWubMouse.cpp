// Mouse of the data grid: a press on a title is a title-button click that changes the sort
// markers, the start of a column move (by more than 3 pixels, or with the right button) or of a
// column selection in its lower band; a press on the indicator selects records; a press on a data
// cell moves the current record and column, starts a rectangle selection or (where the grid drags
// automatically) a drag of the selected records, and steps check-box and image cells on release.
// Drags past the data area scroll on timer 1. Traced sizing applies a column's width while the
// mouse moves.

#include <algorithm>
#include <cstdlib>

#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubDataLink.h"
#include "grid/data/DBGridWubPanels.h"
#include "grid/data/DBGridWubInternal.h"
#include "grid/data/DBGridWubSelection.h"
#include "platform/classes/LifeWatch.h"
#include "platform/rtl/ScopeGuard.h"

namespace {

constexpr UINT_PTR kScrollTimer = 1;
constexpr Integer kFirstScrollInterval = 60;
// A press becomes a drag beyond this many pixels in either direction.
constexpr Integer kDragThreshold = 3;
// The lower band of a title in which a press selects the column.
constexpr Integer kColumnSelectBand = 7;

bool IsValueStepColumn(TColumnWub* Column) {
  TColumnKindWub kind = Column->GetColumnKind();
  return kind == ckImages || kind == ckCheckBox;
}

}  // namespace

// ==== Hit tests ===================================================================================

TColumnWub* TCustomDBGridWub::DataColumnAt(Integer ACol) const {
  Integer index = RawToDataColumn(ACol);
  return index >= 0 && index < columns_->GetCount() ? columns_->GetItem(index) : nullptr;
}

// With multi-level titles a title press counts in the leaf's own band, below its group cells.
bool TCustomDBGridWub::IsInTitleLeaf(Integer ACol, Integer Y) {
  if (!IsMultiTitleActive()) return true;
  THeadTreeNode* leaf = GetTitleLeaf(RawToDataColumn(ACol));
  if (!leaf) return true;
  TRect cell = CellRect(ACol, 0);
  return Y >= cell.Bottom - leaf->GetHeight() + 1;
}

// The lower band of a data column's title, where the mouse shows the column-selection cursor; not
// on the title's filter button, which a press there opens.
bool TCustomDBGridWub::IsColumnSelectionPoint(Integer X, Integer Y) {
  if (IsDesigning() || !dataLink_->GetActive() || !options_.Contains(dgMultiSelect) || options_.Contains(dgRowSelect) ||
      !SelectionTypeAllowed(gstColumns) || IsOverSizingBorder(X, Y))
    return false;
  TGridCoord cell = MouseToCell(X, Y);
  if (cell.Y != 0 || GetTitleRowCount() == 0) return false;
  TColumnWub* column = DataColumnAt(cell.X);
  if (!column || column->GetTitle()->GetTitleButton()) return false;
  TRect button, title;
  TColumnWub* filtered = nullptr;
  if (TitleFilterButtonHit(cell, TPoint(X, Y), button, filtered, title) == kTitleFilterButtonHitWub) return false;
  TRect rect = CellRect(cell.X, cell.Y);
  return Y >= std::max(rect.Top, rect.Bottom - kColumnSelectBand);
}

TRect TCustomDBGridWub::DataAreaRect() {
  TGridDrawGeometry g = CalcDrawInfo();
  return TRect(g.Horz.FixedEdge, g.Vert.FixedEdge, std::min(g.Horz.CellsEdge, g.Horz.ContraEdge),
               std::min(g.Vert.CellsEdge, g.Vert.ContraEdge));
}

// ==== Sizing ======================================================================================

// The base test, with the data grid's limits: a contra column's border sizes the last ordinary
// column, a first column wider than its room is the one sized, and rows are sized only from the
// indicator.
void TCustomDBGridWub::CalcSizingState(Integer X, Integer Y, TGridStateWub& State, Integer& Index, Integer& SizingPos,
                                       Integer& SizingOfs, const TGridDrawGeometry& G) {
  // The panel's one raw column is sized only through its columns' titles.
  if (rowPanel_->GetActive()) {
    RowPanelSizingState(X, Y, State, Index, SizingPos, SizingOfs, G);
    return;
  }
  TCustomGridWub::CalcSizingState(X, Y, State, Index, SizingPos, SizingOfs, G);
  if (State == gwsColSizing) {
    const TGridAxisGeometry& h = G.Horz;
    if (Index >= h.AllCount)
      Index = h.OrdinaryCount - 1;
    else if (h.FirstShown == h.LastWholeCell && h.CellSize(h.FirstShown) + h.FixedEdge > h.CellsEdge &&
             Index > h.FirstShown && h.ContraCount == 0)
      Index = h.FirstShown;
  } else if (State == gwsRowSizing) {
    Integer indicatorEdge = 0;
    for (Integer i = 0; i < indicatorOffset_; ++i) indicatorEdge += GetColWidths(i) + GetGridLineWidth();
    const Integer x = UseRightToLeftAlignment() ? G.Horz.ClientSize - 1 - X : X;
    if (x >= indicatorEdge) State = gwsNormal;
  }
}

void TCustomDBGridWub::TraceColumnWidth(Integer X) {
  const Integer x = UseRightToLeftAlignment() ? GetClientWidth() - 1 - X : X;
  // A column gone during the gesture (the dataset closed under grid-made columns) is not sized.
  if (tracedSizing_.Start < 0 || tracedSizing_.Index >= GetFullColCount()) return;
  TGridDrawGeometry g = CalcDrawInfo();
  const Integer pos = x + tracedSizing_.Offset;
  if (autoFitColWidths_ && !IsDesigning()) {
    const Integer limit = g.Horz.DrawnEdge - (GetGridLineWidth() + 1) * (GetColCount() - tracedSizing_.Index);
    if (pos >= limit) return;
  }
  const Integer width = std::max<Integer>(1, pos - tracedSizing_.Start);
  if (width == tracedSizing_.Width) return;
  tracedSizing_.Width = width;
  RestorePressWidths();
  if (width != GetColWidths(tracedSizing_.Index)) SetColWidths(tracedSizing_.Index, width);
}

// Puts the columns back as they were at the press and lays them out again; a column added or
// removed during the gesture leaves nothing to go back to.
void TCustomDBGridWub::RestorePressWidths() {
  const auto& press = tracedSizing_.PressWidths;
  if (press.empty() || Integer(press.size()) != columns_->GetCount()) return;
  BeginLayout();
  auto endLayout = Finally([&] { EndLayout(); });
  for (Integer i = 0; i < columns_->GetCount(); ++i) {
    TColumnWub* column = columns_->GetItem(i);
    if (column->GetWidth() != press[size_t(i)].first) column->SetWidth(press[size_t(i)].first);
    column->SetAutoFitBaseWidth(press[size_t(i)].second);
  }
}

// ==== Title presses ===============================================================================

void TCustomDBGridWub::DoCheckButton(Integer ACol, bool& Enabled) {
  if (ACol < 0 || ACol >= columns_->GetCount()) {
    Enabled = false;
    return;
  }
  if (onCheckButton_) onCheckButton_(this, ACol, columns_->GetItem(ACol), Enabled);
}

void TCustomDBGridWub::DoTitleBtnClick(Integer ACol, TColumnWub* Column) {
  if (onTitleBtnClick_) onTitleBtnClick_(this, ACol, Column);
}

void TCustomDBGridWub::DoTitleClick(TColumnWub* Column) {
  if (onTitleClick_) onTitleClick_(Column);
}

void TCustomDBGridWub::DoCellClick(TColumnWub* Column) {
  if (onCellClick_) onCellClick_(Column);
}

// In the row panel the pressed title is the one under the mouse, not just its raw cell.
bool TCustomDBGridWub::IsOverPressedTitle(Integer X, Integer Y) {
  if (pressedTitleRaw_ < 0 || X < 0 || Y < 0 || !PtInRect(GetClientRect(), TPoint(X, Y))) return false;
  TGridCoord cell = MouseToCell(X, Y);
  if (cell.Y != 0 || cell.X != pressedTitleRaw_ || !IsInTitleLeaf(cell.X, Y)) return false;
  return !rowPanel_->GetActive() || IsIndicatorTitleHeld() ||
         PanelTitleColumnAt(X, Y) == columns_->GetItem(pressedTitleData_);
}

void TCustomDBGridWub::TrackPressedButton(Integer X, Integer Y) {
  const bool over = IsOverPressedTitle(X, Y);
  if (IsIndicatorTitleHeld())
    SetIndicatorTitleDown(over);
  else
    SetPressedTitle(over ? pressedTitleData_ : -1);
}

void TCustomDBGridWub::EndTitlePress() {
  TrackPressedButton(-1, -1);
  titlePressTracked_ = false;
  pressedTitleRaw_ = pressedTitleData_ = -1;
}

// A click on a title button: its event, then, with automatic sort marking, the marker's next
// step; with Ctrl the sorting waits until Ctrl is released.
void TCustomDBGridWub::TitleButtonClicked(TColumnWub* Column, TShiftState Shift) {
  const Integer id = Column->GetID();
  DoTitleBtnClick(Column->GetIndex(), Column);
  const bool ctrl = Shift.Contains(ssCtrl);
  deferredSort_ = ctrl;
  Column = ColumnByID(id);
  if (Column && optionsWub_.Contains(dghAutoSortMarking)) Column->GetTitle()->ToggleSortMarker(ctrl);
  if (!ctrl) DoSortMarkingChanged();
}

// A click handler may delete or rebuild the columns; the clicked one is found again by its ID.
TColumnWub* TCustomDBGridWub::ColumnByID(Integer ID) const {
  return static_cast<TColumnWub*>(columns_->FindItemID(ID));
}

void TCustomDBGridWub::KeyUp(Word& Key, TShiftState Shift) {
  if (deferredSort_ && Key == VK_CONTROL) {
    deferredSort_ = false;
    DoSortMarkingChanged();
  }
  TCustomGridWub::KeyUp(Key, Shift);
}

void TCustomDBGridWub::WMKillFocusData(TMessage& Message) {
  const HWND to = HWND(Message.WParam);
  TInplaceEdit* editor = GetInplaceEditor();
  bool toEditor = editor && editor->HandleAllocated() && to == editor->GetHandle();
  if (deferredSort_ && !toEditor) {
    deferredSort_ = false;
    DoSortMarkingChanged();
  }
  // The cell editor takes the focus back after a press on an in-title filter button; the list
  // stays open until the focus leaves the editor too.
  if (!toEditor) CloseFilterDropDown(false);
  WMKillFocus(Message);
  GridFocusChanged();
}

// ==== MouseDown ===================================================================================

// The platform would begin an automatic drag at every left press; the grid drags only the
// records that are selected, so it sees the press first and arms the drag itself.
void TCustomDBGridWub::WndProc(TMessage& Message) {
  const bool press = Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK;
  if (!press || GetDragMode() != dmAutomatic || IsDesigning()) {
    TCustomGridWub::WndProc(Message);
    return;
  }
  SetDragMode(dmManual);
  auto restoreMode = Finally([this] { SetDragMode(dmAutomatic); });
  auto deferred = RaiseFlag(dragDeferred_);
  TCustomGridWub::WndProc(Message);
}

void TCustomDBGridWub::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  recordDragArmed_ = false;
  pressedCell_ = {-1, -1};
  pressedTitleRaw_ = pressedTitleData_ = -1;
  pressPoint_ = TPoint(X, Y);
  pressShift_ = Shift;
  if (!TakeFocus()) {
    if (GetMouseCapture()) ReleaseCapture();
    return;
  }
  if (Y < GetGroupPanelHeight()) {
    GroupingPanelMouseDown(Button, Shift, X, Y);
    TCustomControl::MouseDown(Button, Shift, X, Y);
    return;
  }
  TGridCoord cell = MouseToCell(X, Y);
  pressedCell_ = cell;
  Integer areaCol = -1, areaRow = -1;
  Word type = cell.X >= 0 && cell.Y >= 0 ? GetCellType(cell.X, cell.Y, areaCol, areaRow) : Word(0xFFFF);
  const bool dataColumn = cell.X >= 0 && (type & 0x00FF) == kCellAreaDataColumn;
  const Word rowArea = type & 0xFF00;
  if (type != 0xFFFF && FilterCellPress(Button, cell, X, Y)) return;
  // The press is a client point; the cells are shown from the right edge when reading right to left.
  if (filterEditing_ && PtInRect(MirrorForReading(DataAreaRect()), TPoint(X, Y))) EndFilterEdit();
  // Every press on a group row counts, the second of a double click too.
  if (rowArea == kCellAreaDataRow && dataColumn && IsGroupRow(areaRow) && Button == mbLeft) {
    ClickGroupRow(cell, Shift, X);
    if (Shift.Contains(ssDouble)) DblClick();
    TCustomControl::MouseDown(Button, Shift, X, Y);
    return;
  }
  // A panel's titles take every press, the second of a double click and one on their edges too.
  if (rowPanel_->GetActive() && dataColumn && rowArea == kCellAreaTitleRow) {
    if (!RowPanelTitlePress(Button, Shift, cell, X, Y)) TCustomControl::MouseDown(Button, Shift, X, Y);
    return;
  }
  if (Button == mbLeft && Shift.Contains(ssDouble)) {
    if (!FitColumnAtBorder(X, Y) && !DoubleClickPress(cell, dataColumn && rowArea == kCellAreaDataRow, Shift)) return;
    TCustomControl::MouseDown(Button, Shift, X, Y);
    return;
  }
  if (IsOverSizingBorder(X, Y)) {
    SizingPress(Button, Shift, X, Y);
    return;
  }
  if (type == 0xFFFF) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    return;
  }
  if (rowPanel_->GetActive() && dataColumn) {
    // The press leaves the edited cell, whose column's handler may free the grid.
    if (rowArea == kCellAreaDataRow && dataLink_->GetActive() &&
        !Survives(this, [&] { RowPanelCellPress(Button, Shift, cell, X, Y); }))
      return;
    TCustomControl::MouseDown(Button, Shift, X, Y);
    return;
  }
  if (rowArea == kCellAreaTitleRow && dataColumn && !IsDesigning() && IsInTitleLeaf(cell.X, Y)) {
    if (IsColumnSelectionPoint(X, Y)) {
      ColumnSelectionPress(columns_->GetItem(areaCol), Shift);
      return;
    }
    if (TitleFilterButtonPress(cell, X, Y)) return;
    if (optionsWub_.Contains(dghColumnMove) && Button == mbRight) {
      rightButtonMove_ = true;
      Button = mbLeft;
    } else if (Button == mbLeft) {
      bool enabled = columns_->GetItem(areaCol)->GetTitle()->GetTitleButton();
      DoCheckButton(areaCol, enabled);
      if (enabled && GetMouseCapture()) {
        pressedTitleRaw_ = cell.X;
        pressedTitleData_ = areaCol;
        titlePressTracked_ = true;
        TrackPressedButton(X, Y);
        return;
      }
    }
  }
  if (rowArea == kCellAreaTitleRow || rowArea == kCellAreaFilterRow) {
    if (!dataColumn && rowArea == kCellAreaTitleRow) {
      if (center_)
        center_->IndicatorTitleMouseDown(this, cell, Button, Shift, X, Y);
      else
        IndicatorTitleMouseDown(cell, Button, Shift, X, Y);
      UpdateEdit();
      return;
    }
    if (dataLink_->GetActive() && !dataLink_->UpdateRecord()) return;  // a column's handler freed the grid
    TCustomGridWub::MouseDown(Button, Shift, X, Y);
    return;
  }
  if (rowArea == kCellAreaDataRow && dataLink_->GetActive() && !BeginRecordMoving(X, Y, false) &&
      !ClickTreeNodeButton(X, Y, false) &&
      !Survives(this, [&] { DataCellPress(Button, Shift, cell, areaCol, dataColumn); }))
    return;
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

// A double click steps a check-box or image cell whose column steps on double clicks, and tells
// the application.
bool TCustomDBGridWub::DoubleClickPress(TGridCoord Cell, bool DataCell, TShiftState Shift) {
  TComponentLife life(this);
  doubleClickPress_ = true;
  TColumnWub* column = DataCell ? DataColumnAt(Cell.X) : nullptr;
  if (column && IsValueStepColumn(column) && column->GetDblClickNextVal() && dataLink_->GetActive()) {
    column->StepValue(Shift.Contains(ssShift) ? -1 : 1);
    if (!life.IsAlive()) return false;
  }
  DblClick();
  return life.IsAlive();
}

// With dghDblClickOptimizeColWidth a double click on a column's sizing border fits that column (and
// the other selected columns) to its content; answers whether it did.
bool TCustomDBGridWub::FitColumnAtBorder(Integer X, Integer Y) {
  if (!optionsWub_.Contains(dghDblClickOptimizeColWidth)) return false;
  TGridStateWub state = gwsNormal;
  Integer index = -1, pos = 0, ofs = 0;
  CalcSizingState(X, Y, state, index, pos, ofs, CalcDrawInfo());
  TColumnWub* column = state == gwsColSizing ? DataColumnAt(index) : nullptr;
  if (!column) return false;
  OptimizeWidthForSelection(column);
  return true;
}

void TCustomDBGridWub::SizingPress(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (dataLink_->GetActive() && !dataLink_->UpdateRecord()) return;  // a column's handler freed the grid
  if (optionsWub_.Contains(dghTraceColSizing) && Button == mbLeft && !rowPanel_->GetActive()) {
    TGridStateWub state = gwsNormal;
    Integer index = -1, pos = 0, ofs = 0;
    const TGridDrawGeometry g = CalcDrawInfo();
    CalcSizingState(X, Y, state, index, pos, ofs, g);
    if (state == gwsColSizing) {
      tracedSizing_ = {true, index, ofs, g.Horz.StartOf(index), GetColWidths(index), {}};
      if (autoFitColWidths_ && !IsDesigning())
        for (Integer i = 0; i < columns_->GetCount(); ++i)
          tracedSizing_.PressWidths.emplace_back(columns_->GetItem(i)->GetWidth(),
                                                 columns_->GetItem(i)->GetAutoFitBaseWidth());
      TCustomControl::MouseDown(Button, Shift, X, Y);
      return;
    }
  }
  TCustomGridWub::MouseDown(Button, Shift, X, Y);
}

void TCustomDBGridWub::ColumnSelectionPress(TColumnWub* Column, TShiftState Shift) {
  gesture_ = kGestureColumnSelect;
  StartScrollTimer(kFirstScrollInterval);
  TDBGridWubSelectionCols* columns = selection_->GetColumns();
  if (Shift.Contains(ssShift)) {
    columns->ExtendTo(Column);
  } else if (Shift.Contains(ssCtrl)) {
    columns->Toggle(Column);
  } else {
    Invalidate();
    columns->SelectColumn(Column, false);
  }
}

void TCustomDBGridWub::DataCellPress(TMouseButton Button, TShiftState Shift, TGridCoord Cell, Integer AreaCol,
                                     bool DataColumn) {
  const bool shift = Shift.Contains(ssShift), ctrl = Shift.Contains(ssCtrl);
  const bool multi = options_.Contains(dgMultiSelect), rowSelect = options_.Contains(dgRowSelect);
  TDataSet* dataSet = dataLink_->GetDataSet();
  TGridUpdateLock lock(this);
  if (!dataLink_->UpdateRecord()) return;  // a column's handler freed the grid as the cell was left
  HideEditor();
  // A move that fails (the record cannot be posted) leaves the person on the record they edit, in
  // the editor that is always shown.
  auto editorBack = OnFailure([&] {
    if (CanAlwaysShowEditor()) ShowEditor();
  });
  const TGridCoord oldCell{GetCol(), GetRow()};
  const Integer oldDataCol = GetSelectedIndex();
  const TBookmark oldBookmark = dataSet->GetBookmark();
  const bool expander = rowDetailPanel_->GetActive() && RowDetailMouseDown(Button, Shift, pressPoint_.X, pressPoint_.Y);
  if (Cell.Y != oldCell.Y && (!shift || !multi || (DataColumn && !rowSelect))) GridMoveBy(Cell.Y - oldCell.Y);
  if (expander) return ToggleRowDetailOf(Cell.Y);
  if (DataColumn && !SelectDataColumn(AreaCol, 0, false)) return;
  const bool captured = GetMouseCapture();
  if (Button == mbLeft && !captured) return;
  if (ArmRecordDrag(Button, Shift, DataColumn)) return;
  if ((!multi || !rowSelect) && captured) {
    dataTracking_ = true;
    bool keepForRight = Button == mbRight && IsCellSelected(Cell.X, Cell.Y, AreaCol, dataSet->GetBookmark());
    if (!ctrl && !shift && optionsWub_.Contains(dghClearSelection) && !keepForRight) ClearSelection();
    if (DataColumn && SelectionTypeAllowed(gstRectangle) && Button == mbLeft && !dataSet->IsEmpty()) {
      TDBGridWubSelectionRect* rect = selection_->GetRect();
      if (shift) {
        if (selection_->GetSelectionType() != gstRectangle) rect->SelectCell(oldDataCol, oldBookmark, false);
        rect->SelectCell(AreaCol, dataSet->GetBookmark(), true);
      } else {
        rect->SelectCell(AreaCol, dataSet->GetBookmark(), false);
      }
      gesture_ = kGestureRectangleSelect;
    }
  }
  const bool onIndicator = !DataColumn;
  if (SelectionTypeAllowed(gstRecordBookmarks) && (rowSelect || onIndicator || !SelectionTypeAllowed(gstRectangle))) {
    RecordSelectionPress(Button, Shift, Cell.Y - oldCell.Y);
    if (captured) {
      gesture_ = kGestureIndicatorSelect;
      extendAnchor_ = dataSet->GetBookmark();
      extendAnchorSelected_ = selectedRows_->IsCurrentRowSelected();
      hasExtendAnchor_ = true;
      extendToggles_ = ctrl || !optionsWub_.Contains(dghClearSelection);
    }
  }
  const bool onStrip =
      DataColumn && IsOnButtonStrip(columns_->GetItem(AreaCol), CellRect(Cell.X, Cell.Y), pressPoint_.X);
  if (Button == mbLeft && DataColumn && options_.Contains(dgEditing) &&
      (Cell == oldCell || onStrip || CanAlwaysShowEditor()))
    ShowEditor();
  else if (Button == mbRight || onIndicator)
    UpdateEdit();
  if (Button == mbLeft && DataColumn && PressEditorButton(pressPoint_)) return;
  if (DataColumn && Button == mbLeft && IsValueStepColumn(columns_->GetItem(AreaCol))) {
    checkPressCell_ = Cell;
    checkPressColumn_ = AreaCol;
  }
}

bool TCustomDBGridWub::ArmRecordDrag(TMouseButton Button, TShiftState Shift, bool DataColumn) {
  const bool automatic = GetDragMode() == dmAutomatic || dragDeferred_;
  recordDragArmed_ =
      automatic && Button == mbLeft && !Shift.Contains(ssShift) && DataColumn && selectedRows_->IsCurrentRowSelected();
  return recordDragArmed_;
}

void TCustomDBGridWub::ReleaseArmedRecordDrag(TShiftState Shift) {
  if (Shift.Contains(ssCtrl) && options_.Contains(dgRowSelect))
    selectedRows_->SelectCurrentRow(!selectedRows_->IsCurrentRowSelected());
  else
    ClearSelectionIfAsked();
}

bool TCustomDBGridWub::IsOnButtonStrip(TColumnWub* Column, const TRect& Cell, Integer X) {
  const Integer width = Column->EditButtonsWidth();
  if (width <= 0) return false;
  return Column->IsRightToLeftAligned() ? X >= Cell.Left && X < Cell.Left + width
                                        : X >= Cell.Right - width && X < Cell.Right;
}

bool TCustomDBGridWub::PressEditorButton(TPoint Point) {
  TInplaceEdit* editor = GetInplaceEditor();
  if (!editor || !editor->IsShown()) return false;
  const TPoint screen = ClientToScreen(Point);
  TControl* button = FindDragTarget(screen, false);
  if (!button || button->GetParent() != editor) return false;
  EndMouseGesture();
  const TPoint at = button->ScreenToClient(screen);
  button->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.X, at.Y));
  return true;
}

// Shift on another row stretches the records from the current one (toggling them, as the keys
// do, with Ctrl or without dghClearSelection); Ctrl (or a press without dghClearSelection)
// toggles the record pressed; a plain press selects it alone.
void TCustomDBGridWub::RecordSelectionPress(TMouseButton Button, TShiftState Shift, Integer RowDistance) {
  hasExtendAnchor_ = false;
  if (Shift.Contains(ssShift) && RowDistance != 0) {
    extendToggles_ = Shift.Contains(ssCtrl) || !optionsWub_.Contains(dghClearSelection);
    MoveWithSelection(true, RowDistance, true, false);
  } else if (Shift.Contains(ssCtrl) || (Button == mbLeft && !optionsWub_.Contains(dghClearSelection))) {
    selectedRows_->SelectCurrentRow(!selectedRows_->IsCurrentRowSelected());
  } else if (Button == mbLeft) {
    ClearSelectionIfAsked();
    selectedRows_->SelectCurrentRow(true);
  }
}

// ==== MouseMove ===================================================================================

void TCustomDBGridWub::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  if (std::exchange(recordDragArmed_, false)) {
    mousePoint_ = TPoint(X, Y);
    BeginDrag(false);
    return;
  }
  if (gesture_ == kGestureGroupLevelPress) TrackGroupLevelPress(X, Y);
  if (gesture_ == kGestureGroupLevelDrag || FollowColumnIntoGroupPanel(X, Y)) {
    GroupLevelDragMove(Shift, X, Y);
    TCustomControl::MouseMove(Shift, X, Y);
    mousePoint_ = TPoint(X, Y);
    return;
  }
  if (PanelTitleDragStarts(X, Y)) BeginDragColumnTitle(columns_->GetItem(pressedTitleData_));
  if (titleDrag_.Active)
    MoveDragBox(Shift, X, Y);
  else if (titlePressTracked_) {
    TrackPressedButton(X, Y);
    const bool dragged = std::abs(X - pressPoint_.X) > kDragThreshold || std::abs(Y - pressPoint_.Y) > kDragThreshold;
    if (dragged && !IsIndicatorTitleHeld() && optionsWub_.Contains(dghColumnMove)) {
      EndTitlePress();
      TCustomGridWub::MouseDown(mbLeft, pressShift_, pressPoint_.X, pressPoint_.Y);
    }
  }
  if (gesture_ == kGestureIndicatorSelect || gesture_ == kGestureRectangleSelect || dataTracking_)
    FollowSelectionDrag(Shift, X, Y);
  else if (gesture_ == kGestureColumnSelect)
    FollowColumnSelection(X, Y);
  else if (gesture_ == kGestureRecordMoving)
    GetRecordMovePosition(X, Y);
  if (tracedSizing_.Active) TraceColumnWidth(X);
  TCustomGridWub::MouseMove(Shift, X, Y);
  mousePoint_ = TPoint(X, Y);
}

void TCustomDBGridWub::FollowSelectionDrag(TShiftState Shift, Integer X, Integer Y) {
  // The mouse is clamped among the cells where the client shows them, from the right edge leftwards
  // when reading right to left.
  const TRect area = MirrorForReading(DataAreaRect());
  if (IsRectEmpty(area)) return;
  const TPoint point(std::clamp<Integer>(X, area.Left, area.Right - 1),
                     std::clamp<Integer>(Y, area.Top, area.Bottom - 1));
  TGridCoord cell = MouseToCell(point.X, point.Y);
  const bool moved = TPoint(X, Y) != mousePoint_;
  if (cell.Y >= GetFixedRowCount() && cell.Y < GetRowCount() && cell.Y != GetRow())
    MoveWithSelection(moved && Shift.Contains(ssLeft), cell.Y - GetRow(), gesture_ != kGestureRectangleSelect, false);
  if (dataTracking_) {
    TColumnWub* column = DataColumnAt(cell.X);
    if (column && column->GetIndex() != GetSelectedIndex()) {
      const Integer step = column->GetIndex() > GetSelectedIndex() ? 1 : -1;
      SelectDataColumn(GetSelectedIndex() + step, step, false);
      if (gesture_ == kGestureRectangleSelect)
        selection_->GetRect()->SelectCell(GetSelectedIndex(), dataLink_->GetDataSet()->GetBookmark(), true);
    }
  }
  if (!PtInRect(area, TPoint(X, Y))) StartScrollTimer(kFirstScrollInterval);
}

void TCustomDBGridWub::FollowColumnSelection(Integer X, Integer Y) {
  const TRect area = DataAreaRect();
  const Integer x = UseRightToLeftAlignment() ? GetClientWidth() - 1 - X : X;
  if (x < area.Left || x >= area.Right) {
    StartScrollTimer(kFirstScrollInterval);
    return;
  }
  TGridCoord cell = MouseToCell(X, std::max<Integer>(Y, area.Top));
  if (TColumnWub* column = DataColumnAt(cell.X)) selection_->GetColumns()->ExtendTo(column);
}

// ==== MouseUp =====================================================================================

void TCustomDBGridWub::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (gesture_ == kGestureGroupLevelPress || gesture_ == kGestureGroupLevelDrag) {
    if (gesture_ == kGestureGroupLevelPress)
      EndGroupLevelPress();
    else
      EndGroupLevelDrag(true, X, Y);
    if (GetMouseCapture()) ReleaseCapture();
    TCustomControl::MouseUp(Button, Shift, X, Y);
    return;
  }
  const bool wasDoubleClick = std::exchange(doubleClickPress_, false);
  const TGridCoord pressedCheck = std::exchange(checkPressCell_, TGridCoord{-1, -1});
  const Integer pressedCheckColumn = std::exchange(checkPressColumn_, -1);
  if (titleDrag_.Active) {
    EndDragColumnTitle(true);
    TCustomControl::MouseUp(Button, Shift, X, Y);
    return;
  }
  if (rowPanel_->GetActive() && (GetGridState() == gwsColSizing || GetGridState() == gwsRowSizing)) {
    RowPanelSizingRelease(Button, Shift, X, Y);
    return;
  }
  if (tracedSizing_.Active) {
    tracedSizing_.Active = false;
    TCustomControl::MouseUp(Button, Shift, X, Y);
    return;
  }
  if (IsMovingRecords()) EndRecordMoving(X, Y, true);
  if (std::exchange(recordDragArmed_, false)) ReleaseArmedRecordDrag(Shift);
  const Byte ended = gesture_;
  const bool tracking = std::exchange(dataTracking_, false);
  gesture_ = kGestureNone;
  hasExtendAnchor_ = false;
  if (titlePressTracked_) {
    const Integer pressed = pressedTitleData_;
    const bool click = IsOverPressedTitle(X, Y);
    EndTitlePress();
    if (GetMouseCapture()) ReleaseCapture();
    if (click && pressed >= 0 && pressed < columns_->GetCount()) TitleButtonClicked(columns_->GetItem(pressed), Shift);
  }
  if (rightButtonMove_) {
    rightButtonMove_ = false;
    ReleaseCapture();
    Button = mbLeft;
  }
  if (ended != kGestureNone || tracking) {
    EndMouseGesture();
    StopScrollTimer();
  }
  const TGridStateWub baseState = GetGridState();
  // A data row sized by the user sets the height of every data row.
  if (baseState == gwsRowSizing) dataRowSized_ = true;
  TCustomGridWub::MouseUp(Button, Shift, X, Y);
  if (baseState == gwsColSizing || baseState == gwsRowSizing) return;
  TInplaceEdit* editor = GetInplaceEditor();
  if (editor && editor->IsShown()) {
    TRect bounds = editor->GetBoundsRect();
    if (PtInRect(bounds, TPoint(X, Y))) return;
  }
  TGridCoord cell = MouseToCell(X, Y);
  if (cell.X < 0 || cell.Y < 0) return;
  Integer areaCol = -1, areaRow = -1;
  Word type = GetCellType(cell.X, cell.Y, areaCol, areaRow);
  TColumnWub* column = (type & 0x00FF) == kCellAreaDataColumn ? DataColumnAt(cell.X) : nullptr;
  if (column && rowPanel_->GetActive()) column = PanelColumnAt(ClientToPanel(X, Y, cell.Y), true);
  if (!column) return;
  if (Button == mbLeft) {
    const Integer id = column->GetID();
    if ((type & 0xFF00) == kCellAreaTitleRow)
      DoTitleClick(column);
    else if ((type & 0xFF00) == kCellAreaDataRow && !ClickTreeNodeButton(X, Y, true))
      DoCellClick(column);
    column = ColumnByID(id);
    if (!column) return;
  }
  // Only a release over the pressed column's box steps it (in a row panel, one cell holds many).
  if (cell != pressedCheck || column->GetIndex() != pressedCheckColumn || !IsValueStepColumn(column)) return;
  // A release over the row detail expander is the expander's, even in the pressed cell.
  if (rowDetailPanel_->GetActive() && RowDetailMouseDown(Button, Shift, X, Y)) return;
  if (!wasDoubleClick && !column->GetDblClickNextVal() && dataLink_->GetActive() && column->CanModify(false))
    column->StepValue(Shift.Contains(ssShift) ? -1 : 1);
}

// ==== Ending gestures =============================================================================

void TCustomDBGridWub::EndMouseGesture() {
  if (IsMovingRecords()) EndRecordMoving(0, 0, false);
  StopScrollTimer();
  hasExtendAnchor_ = false;
  dataTracking_ = false;
  TrackPressedButton(-1, -1);
  if (HandleAllocated() && GetMouseCapture()) ReleaseCapture();
  pressedTitleRaw_ = pressedTitleData_ = -1;
  titlePressTracked_ = false;
  gesture_ = kGestureNone;
  indicatorTitlePressed_ = false;
  recordDragArmed_ = false;
}

void TCustomDBGridWub::CancelGridState() {
  EndDragColumnTitle(false);
  if (gesture_ == kGestureGroupLevelDrag) EndGroupLevelDrag(false, 0, 0);
  pressedGroupLevel_ = -1;
  groupLevelDown_ = false;
  levelDraggedOut_ = nullptr;
  TCustomGridWub::CancelGridState();
  tracedSizing_.Active = false;
  EndMouseGesture();
}

// ==== Auto-scrolling ==============================================================================

void TCustomDBGridWub::StartScrollTimer(Integer Interval) {
  if (!HandleAllocated() || Interval == scrollTimerInterval_) return;
  SetTimer(GetHandle(), kScrollTimer, UINT(Interval), nullptr);
  scrollTimerInterval_ = Interval;
}

void TCustomDBGridWub::StopScrollTimer() {
  if (scrollTimerInterval_ >= 0 && HandleAllocated()) KillTimer(GetHandle(), kScrollTimer);
  scrollTimerInterval_ = -1;
}

void TCustomDBGridWub::MouseTimer(TMessage& Message) {
  // A hidden form leaves its grid's showing as it was: only the window knows it is off the screen,
  // where a gesture would go on scrolling and selecting what nobody sees.
  if (Message.WParam == kScrollTimer && !IsWindowVisible(GetHandle())) {
    CancelGridState();
    return;
  }
  const bool ours = gesture_ == kGestureIndicatorSelect || gesture_ == kGestureRectangleSelect ||
                    gesture_ == kGestureColumnSelect || dataTracking_;
  if (Message.WParam == kScrollTimer && ours) {
    TimerScroll();
  } else if (Message.WParam == kScrollTimer && titleDrag_.Active) {
    POINT mouse;
    ::GetCursorPos(&mouse);
    const TPoint p = ScreenToClient(mouse);
    MoveDragBox(GetKeyboardShiftState(), p.X, p.Y);
  } else if (Message.WParam == kScrollTimer && IsMovingRecords()) {
    POINT mouse;
    ::GetCursorPos(&mouse);
    const TPoint p = ScreenToClient(mouse);
    GetRecordMovePosition(p.X, p.Y);
  } else {
    WMTimer(Message);
  }
}

// Beyond the data area the grid scrolls towards the mouse, faster the further it is.
void TCustomDBGridWub::TimerScroll() {
  POINT sp;
  ::GetCursorPos(&sp);
  TPoint p = ScreenToClient(sp);
  if (UseRightToLeftAlignment()) p.X = GetClientWidth() - 1 - p.X;
  const TRect area = DataAreaRect();
  auto beyond = [](Integer V, Integer Low, Integer High) { return V < Low ? V - Low : V >= High ? V - High + 1 : 0; };
  const Integer dx = beyond(p.X, area.Left, area.Right), dy = beyond(p.Y, area.Top, area.Bottom);
  if (gesture_ == kGestureColumnSelect) {
    if (dx == 0) {
      StopScrollTimer();
      return;
    }
    ScrollColumnSelection(dx > 0 ? 1 : -1);
    StartScrollTimer(std::max<Integer>(0, 200 - 10 * std::abs(dx)));
    return;
  }
  if (dx == 0 && dy == 0) {
    StopScrollTimer();
    return;
  }
  const Integer distance = std::max(std::abs(dx), std::abs(dy));
  {
    BeginUpdateLock();
    auto unlock = Finally([&] { EndUpdateLock(); });
    const Integer rows = (dy > 0 ? 1 : -1) * std::min<Integer>(std::abs(dy) / 6, 8);
    if (dy != 0 && gesture_ != kGestureRectangleSelect)
      MoveWithSelection(gesture_ == kGestureIndicatorSelect, rows, true, false);
    if (dx != 0 && dataTracking_) {
      const Integer step = dx > 0 ? 1 : -1;
      const Integer left = GetLeftCol() + step;
      if (left >= GetFixedCols() && left <= GetMaxLeftCol()) SetLeftCol(left);
      if (gesture_ != kGestureIndicatorSelect) SelectDataColumn(GetSelectedIndex() + step, step, false);
    }
    if (gesture_ == kGestureRectangleSelect) {
      if (dy != 0) GridMoveBy(rows);
      const Integer corner = GetLeftCol() == GetFixedCols() && dx < 0 ? FirstVisibleIndex() : GetSelectedIndex();
      selection_->GetRect()->SelectCell(corner, dataLink_->GetDataSet()->GetBookmark(), true);
    }
  }
  if (!IsLockedForUpdates()) Update();
  StartScrollTimer(std::max<Integer>(0, 200 - 15 * distance));
}

// Column selection past the data area: one column scrolls in, and the selection reaches the
// column shown at that edge.
void TCustomDBGridWub::ScrollColumnSelection(Integer Direction) {
  const Integer left = GetLeftCol() + Direction;
  if (left >= GetFixedCols() && left <= GetMaxLeftCol()) SetLeftCol(left);
  TGridDrawGeometry g = CalcDrawInfo();
  TColumnWub* edge = DataColumnAt(Direction > 0 ? g.Horz.LastWholeCell : g.Horz.FirstShown);
  if (edge) selection_->GetColumns()->ExtendTo(edge);
}

// ==== Moving columns ==============================================================================

void TCustomDBGridWub::ColumnMoved(Integer FromIndex, Integer ToIndex) {
  const Integer from = RawToDataColumn(FromIndex), to = RawToDataColumn(ToIndex);
  if (from < 0 || to < 0 || from >= columns_->GetCount() || to >= columns_->GetCount()) return;
  columns_->GetItem(from)->SetIndex(to);
  if (onColumnMoved_) onColumnMoved_(this, from, to);
}
