// Keys and the mouse in the row panel: moving between a panel's columns along its lines and up
// and down its bands, a press choosing the record and the column under it, and the in-place
// editor laid over the current column's part of the panel.

#include "grid/data/DBGridWub.h"
#include "platform/rtl/ScopeGuard.h"

// ==== Keys ========================================================================================

bool TCustomDBGridWub::IsCellToCellPanel() const {
  return rowPanel_->GetActive() && rowPanel_->GetNavKeysNavigationType() == rpntCellToCellWub;
}

// The neighbouring column on the current column's line; it becomes the band up and down keep to.
bool TCustomDBGridWub::RowPanelHorzKey(Integer Step) {
  TColumnWub* current = CurrentColumn();
  if (!IsCellToCellPanel() || !current) return false;
  TColumnWub* next = columns_->FindRowPanelColumn(current, Step > 0, false, false);
  columns_->SetNavigationAnchor(next);
  SelectDataColumn(next->GetIndex(), 0, false);
  return true;
}

// The column above or below in the band; past the panel's edge the neighbouring record, entered
// at the band's far end (where there is no record to go to, the column stays where it was).
bool TCustomDBGridWub::RowPanelVertKey(bool Down, bool Extend) {
  TColumnWub* current = CurrentColumn();
  if (!IsCellToCellPanel() || !current) return false;
  TColumnWub* next = columns_->FindVerticalNeighbour(current, Down);
  if (next != current) {
    SelectDataColumn(next->GetIndex(), 0, false);
    return true;
  }
  TDataSet* dataSet = dataLink_->GetDataSet();
  if (Down ? dataSet->GetEof() : dataSet->GetBof()) return true;
  TColumnWub* entry = Down ? columns_->TopColumnInBand(current) : columns_->BottomColumnInBand(current);
  SelectDataColumn(entry->GetIndex(), 0, false);
  if (Down) NextRecord(Extend);
  else PriorRecord(Extend);
  if (Down ? dataSet->GetEof() : dataSet->GetBof()) SelectDataColumn(current->GetIndex(), 0, false);
  return true;
}

// ==== The mouse ===================================================================================

// A client point as a point of the panel in raw row ARow, as it shows (scrolled; right to left
// the panel ends where a left-to-right one starts).
TPoint TCustomDBGridWub::ClientToPanel(Integer X, Integer Y, Integer ARow) {
  const TGridAxisGeometry horz = CalcDrawInfo().Horz;
  const Integer start = horz.FirstShownStart;
  const Integer left = UseRightToLeftAlignment() ? horz.ClientSize - start - rowPanelWidth_ : start;
  return TPoint(X - left, Y - CellRect(GetCol(), ARow).Top);
}

void TCustomDBGridWub::RowPanelCellPress(TMouseButton Button, TShiftState Shift, TGridCoord Cell, Integer X,
                                         Integer Y) {
  TColumnWub* column = PanelColumnAt(ClientToPanel(X, Y, Cell.Y), true);
  const bool sameCell = Cell.Y == GetRow() && column && column->GetIndex() == panelColumn_;
  BeginUpdateLock();
  auto unlock = Finally([&] { EndUpdateLock(); });
  dataLink_->UpdateRecord();
  HideEditor();
  if (Cell.Y != GetRow()) GridMoveBy(Cell.Y - GetRow());
  if (!column) return;
  columns_->SetNavigationAnchor(column);
  SelectDataColumn(column->GetIndex(), 0, false);
  if (Button == mbLeft && options_.Contains(dgMultiSelect) && options_.Contains(dgRowSelect)) {
    if (Shift.Contains(ssCtrl)) {
      selectedRows_->SelectCurrentRow(!selectedRows_->IsCurrentRowSelected());
    } else {
      ClearSelection();
      selectedRows_->SelectCurrentRow(true);
    }
  }
  if (Button == mbLeft && options_.Contains(dgEditing) && (sameCell || CanAlwaysShowEditor())) ShowEditor();
  else UpdateEdit();
  const TColumnKindWub kind = column->GetColumnKind();
  if (Button == mbLeft && (kind == ckImages || kind == ckCheckBox)) checkPressCell_ = Cell;
}

// ==== The editor ==================================================================================

TRect TCustomDBGridWub::PanelCellRect(TColumnWub* Column, Integer ARow, bool Layout) {
  const TGridAxisGeometry horz = CalcDrawInfo().Horz;
  const TRowPanelPlaceWub& place = Column->GetRowPanelPlace();
  const Integer x = Layout ? place.X : place.ContentX, width = Layout ? place.Width : place.ContentWidth;
  const Integer left = horz.FirstShownStart + x, top = CellRect(GetCol(), ARow).Top + place.Y;
  TRect rect(left, top, left + width, top + place.Height);
  if (!UseRightToLeftAlignment()) return rect;
  return TRect(horz.ClientSize - rect.Right, rect.Top, horz.ClientSize - rect.Left, rect.Bottom);
}

// The current column's content area in the current record's panel.
TRect TCustomDBGridWub::GetEditorRect() {
  TColumnWub* column = CurrentColumn();
  if (!rowPanel_->GetActive() || !column) return TCustomGridWub::GetEditorRect();
  return PanelCellRect(column, GetRow(), false);
}

// Moving to another column of the panel, or another record, loads the editor again: the raw cell
// stays the same.
void TCustomDBGridWub::UpdateEdit() {
  if (rowPanel_->GetActive() && CanEditShow() && (panelEditCell_.X != panelColumn_ || panelEditCell_.Y != GetRow())) {
    HideEdit();
    panelEditCell_ = {panelColumn_, GetRow()};
  }
  TCustomGridWub::UpdateEdit();
}

void TCustomDBGridWub::HideEditor() {
  TCustomGridWub::HideEditor();
  if (!rowPanel_->GetActive()) return;
  InvalidateCell(GetCol(), GetRow());
  panelEditCell_ = {-1, -1};
}
