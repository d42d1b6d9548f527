// Keyboard of the data grid: records move through the dataset and columns skip the hidden ones,
// Shift stretches a selection of records or a rectangle of cells, the edit shortcuts, inserting
// and appending records, check-box and image cells stepped by Space and emptied by Delete, and
// the rules that decide when typing edits a cell.

#include <algorithm>

#include "grid/base/ToolCtrlsWub.h"
#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubDataLink.h"
#include "grid/data/DBGridWubPanels.h"
#include "grid/data/DBGridWubSelection.h"
#include "grid/data/DBGridWubFilterEdit.h"
#include "grid/data/DBGridWubInternal.h"
#include "platform/classes/LifeWatch.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/ScopeGuard.h"

namespace {

bool IsShiftHeld() { return GetKeyState(VK_SHIFT) < 0; }

// A search started by typing ends this long after the last key.
constexpr Integer kFirstIncSearchInterval = 1500;

bool IsValueStepKind(TColumnKindWub Kind) { return Kind == ckImages || Kind == ckCheckBox; }

}  // namespace

// ==== Columns =====================================================================================

TColumnWub* TCustomDBGridWub::CurrentColumn() const {
  Integer index = GetSelectedIndex();
  return index >= 0 && index < columns_->GetCount() ? columns_->GetItem(index) : nullptr;
}

Integer TCustomDBGridWub::FirstVisibleIndex() const {
  return visibleColumns_.GetCount() > 0 ? visibleColumns_.GetItem(0)->GetIndex() : -1;
}

Integer TCustomDBGridWub::LastVisibleIndex() const {
  Integer count = visibleColumns_.GetCount();
  return count > 0 ? visibleColumns_.GetItem(count - 1)->GetIndex() : -1;
}

void TCustomDBGridWub::DoColEnter() {
  ApplyImeSettings();
  if (onColEnter_) onColEnter_(this);
}

void TCustomDBGridWub::DoColExit() {
  if (onColExit_) onColExit_(this);
}

bool TCustomDBGridWub::SelectDataColumn(Integer Index, Integer Step, bool ExtendSelection) {
  const bool extend = ExtendSelection && !options_.Contains(dgRowSelect) && SelectionTypeAllowed(gstRectangle);
  TDataSet* dataSet = dataLink_->GetActive() ? dataLink_->GetDataSet() : nullptr;
  if (extend && dataSet && selection_->GetSelectionType() != gstRectangle)
    selection_->GetRect()->SelectCell(GetSelectedIndex(), dataSet->GetBookmark(), false);
  if (dataLink_->GetActive() && !dataLink_->UpdateRecord()) return false;
  // Contra columns sit at the far edge and are never reached by stepping.
  const Integer last = columns_->GetCount() - GetContraColCount() - 1;
  if (last < 0) return true;
  Index = std::clamp<Integer>(Index, 0, last);
  if (Step != 0)
    while (!columns_->GetItem(Index)->GetVisible()) {
      Index += Step;
      if (Index < 0 || Index > last) return true;
    }
  if (Index != GetSelectedIndex()) {
    // The column handlers, and those of the view's move to the column, may free the grid.
    TComponentLife life(this);
    // A column chosen by the exit handler is entered without announcing the exit again, and
    // the column the handler went to stays.
    if (!inColExit_) {
      const Integer before = GetSelectedIndex();
      {
        inColExit_ = true;
        auto leave = Finally([&] {
          if (life.IsAlive()) inColExit_ = false;
        });
        DoColExit();
      }
      if (!life.IsAlive()) return false;
      if (GetSelectedIndex() != before) return true;
    }
    if (!options_.Contains(dgAlwaysShowEditor)) HideEditor();
    if (rowPanel_->GetActive())
      SetPanelColumn(Index);
    else if (!options_.Contains(dgRowSelect))
      SetCol(DataToRawColumn(Index));
    if (!life.IsAlive()) return false;
    if (!IsValueStepKind(columns_->GetItem(Index)->GetColumnKind()) && CanAlwaysShowEditor()) ShowEditor();
    DoColEnter();
    if (!life.IsAlive()) return false;
  }
  if (extend && dataSet) selection_->GetRect()->SelectCell(GetSelectedIndex(), dataSet->GetBookmark(), true);
  EndIncSearch();
  columns_->SetNavigationAnchor(CurrentColumn());
  return true;
}

// ==== Selection while moving ======================================================================

void TCustomDBGridWub::ClearSelection() {
  bool hadSelection = selection_->GetSelectionType() != gstNon;
  if (options_.Contains(dgMultiSelect) && selectedRows_->GetCount() > 0) selectedRows_->RemoveAll();
  hasExtendAnchor_ = false;
  if (selection_->GetSelectionType() != gstNon) selection_->Clear();
  if (!hadSelection) return;
  Invalidate();
  UpdateEdit();
}

void TCustomDBGridWub::ClearSelectionIfAsked() {
  if (optionsWub_.Contains(dghClearSelection)) ClearSelection();
  hasExtendAnchor_ = false;
}

// Whether the current row lies beyond the anchor on the side a step in Direction leaves.
bool TCustomDBGridWub::StepsBackTowardsAnchor(Integer Direction) {
  Integer order = selectedRows_->CompareItems(dataLink_->GetDataSet()->GetBookmark(), extendAnchor_);
  return order != 0 && (order < 0 ? 1 : -1) == Direction;
}

// A row passed over gets the anchor's opposite state while toggling, else it is selected; a row
// left on the way back to the anchor gets the anchor's state, or is deselected.
void TCustomDBGridWub::MarkExtendedRow(bool BackTowardsAnchor) {
  bool select =
      BackTowardsAnchor ? (extendToggles_ && extendAnchorSelected_) : (!extendToggles_ || !extendAnchorSelected_);
  selectedRows_->SelectCurrentRow(select);
}

void TCustomDBGridWub::MoveRecordsExtending(Integer Distance, bool ToEnd) {
  const Integer direction = Distance < 0 ? -1 : 1;
  Integer left = std::abs(Distance);
  while (ToEnd || left-- > 0) {
    bool markAfter = true;
    if (!hasExtendAnchor_) {
      extendAnchor_ = dataLink_->GetDataSet()->GetBookmark();
      extendAnchorSelected_ = selectedRows_->IsCurrentRowSelected();
      hasExtendAnchor_ = true;
      MarkExtendedRow(false);
    } else if (StepsBackTowardsAnchor(direction)) {
      MarkExtendedRow(true);
      markAfter = false;
    }
    if (GridMoveBy(direction) == 0) break;
    if (markAfter) MarkExtendedRow(false);
  }
}

void TCustomDBGridWub::MoveWithSelection(bool ExtendSelection, Integer Distance, bool RecordsOnly, bool ToEnd) {
  if (!dataLink_->GetActive()) return;
  TDataSet* dataSet = dataLink_->GetDataSet();
  auto jump = [&] {
    if (!ToEnd)
      GridMoveBy(Distance);
    else if (Distance > 0)
      dataSet->Last();
    else
      dataSet->First();
  };
  {
    TGridUpdateLock lock(this);  // a column's handler may free the grid as the cell is left
    const bool records = RecordsOnly || options_.Contains(dgRowSelect);
    if (records && ExtendSelection && options_.Contains(dgMultiSelect) && SelectionTypeAllowed(gstRecordBookmarks)) {
      MoveRecordsExtending(Distance, ToEnd);
    } else if (!records && ExtendSelection && SelectionTypeAllowed(gstRectangle)) {
      TDBGridWubSelectionRect* rect = selection_->GetRect();
      if (selection_->GetSelectionType() != gstRectangle)
        rect->SelectCell(GetSelectedIndex(), dataSet->GetBookmark(), false);
      jump();
      if (!lock.IsGridAlive()) return;
      rect->SelectCell(GetSelectedIndex(), dataSet->GetBookmark(), true);
    } else {
      // Without extension the rows between are not looked at: one jump gives the same result.
      if (options_.Contains(dgMultiSelect)) ClearSelectionIfAsked();
      jump();
    }
    if (!lock.IsGridAlive()) return;
  }
  if (updateLock_ == 0 && HandleAllocated()) Update();
}

// ==== KeyDown =====================================================================================

void TCustomDBGridWub::KeyDown(Word& Key, TShiftState Shift) {
  // Esc ends a title's drag in the row panel where it began.
  if (Key == VK_ESCAPE && titleDrag_.Active) {
    EndDragColumnTitle(false);
    Key = 0;
    return;
  }
  extendToggles_ = Shift.Contains(ssCtrl) || !optionsWub_.Contains(dghClearSelection);
  TCustomControl::KeyDown(Key, Shift);
  if (Key == 0 || FilterRowKeyDown(Key, Shift)) return;
  if (UseRightToLeftAlignment()) {
    if (Key == VK_LEFT)
      Key = VK_RIGHT;
    else if (Key == VK_RIGHT)
      Key = VK_LEFT;
  }
  if (!dataLink_->GetActive() || !CanGridAcceptKey(Key, Shift)) return;
  if (IncSearchKeyDown(Key, Shift)) return;
  if (GroupRowKeyDown(Key, Shift)) return;
  if (TreeNodeKeyDown(Key, Shift)) return;
  if (RowDetailKeyDown(Key, Shift)) return;
  // A column's handler may free the grid as the key writes a cell: the key is then eaten, so that
  // nothing goes on with it through the freed grid.
  TComponentLife life(this);
  if (Shift.Contains(ssCtrl))
    CtrlKeyDown(Key, Shift);
  else
    PlainKeyDown(Key, Shift);
  if (!life.IsAlive()) {
    Key = 0;
    return;
  }
  if (Key == VK_DELETE && !Shift.Contains(ssCtrl) && !options_.Contains(dgRowSelect)) ClearCellFromKeyboard();
}

// Distance records, extending with Shift in a multi-select grid: records only where rectangles
// may not be selected.
void TCustomDBGridWub::MoveRecords(Integer Distance, bool ToEnd, TShiftState Shift) {
  MoveWithSelection(Shift.Contains(ssShift) && options_.Contains(dgMultiSelect), Distance,
                    !SelectionTypeAllowed(gstRectangle), ToEnd);
}

void TCustomDBGridWub::CtrlKeyDown(Word Key, TShiftState Shift) {
  const bool shift = Shift.Contains(ssShift);
  switch (Key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_UP:
    case VK_DOWN:
      if (!shift) ClearSelectionIfAsked();
      break;
    default: break;
  }
  switch (Key) {
    case VK_UP:
    case VK_PRIOR: MoveRecords(-dataLink_->GetActiveRecord(), false, Shift); break;
    case VK_DOWN:
    case VK_NEXT: MoveRecords(dataLink_->GetRecordCount() - 1 - dataLink_->GetActiveRecord(), false, Shift); break;
    case VK_HOME: MoveRecords(-1, true, Shift); break;
    case VK_END: MoveRecords(1, true, Shift); break;
    case VK_LEFT: SelectDataColumn(FirstVisibleIndex(), 0, false); break;
    case VK_RIGHT: SelectDataColumn(LastVisibleIndex(), 0, false); break;
    case VK_INSERT:
    case 'C': RunEditKey(geaCopyWub, 2); break;
    case VK_DELETE: DeleteFromKeyboard(); break;
    case 'A':
      if (CanSelectAll() && SelectionTypeAllowed(gstAll) && editActions_.Contains(geaSelectAllWub))
        selection_->SelectAll();
      break;
    case 'V': RunEditKey(geaPasteWub, 3); break;
    case 'X': RunEditKey(geaCutWub, 1); break;
    case VK_OEM_7:
      if (Shift == TShiftState{ssCtrl}) CopyValueFromAbove();
      break;
    default: break;
  }
}

void TCustomDBGridWub::PlainKeyDown(Word Key, TShiftState Shift) {
  const bool shift = Shift.Contains(ssShift), extend = shift && options_.Contains(dgMultiSelect);
  const Integer current = GetSelectedIndex();
  switch (Key) {
    case VK_TAB:
      if (!Shift.Contains(ssAlt)) TabToInputColumn(!shift);
      break;
    case VK_RETURN:
      if (optionsWub_.Contains(dghEnterAsTab)) TabToInputColumn(!shift);
      break;
    case VK_ESCAPE: CancelFromKeyboard(); break;
    case VK_PRIOR: MoveRecords(-VisibleDataRows(), false, Shift); break;
    case VK_NEXT: MoveRecords(VisibleDataRows(), false, Shift); break;
    case VK_HOME:
    case VK_END: {
      const bool toEnd = Key == VK_END;
      if (GetColCount() - indicatorOffset_ == 1 || options_.Contains(dgRowSelect))
        MoveRecords(toEnd ? 1 : -1, true, Shift);
      else
        SelectDataColumn(toEnd ? LastVisibleIndex() : FirstVisibleIndex(), 0, extend);
      break;
    }
    case VK_LEFT:
    case VK_RIGHT: {
      const Integer step = Key == VK_LEFT ? -1 : 1;
      if (options_.Contains(dgRowSelect)) {
        ScrollByPixels(step * GetHorzLineStep(), 0);
      } else {
        if (!extend) ClearSelectionIfAsked();
        if (extend || !RowPanelHorzKey(step)) SelectDataColumn(current + step, step, extend);
      }
      break;
    }
    case VK_UP:
      if (!RowPanelVertKey(false, shift)) PriorRecord(shift);
      break;
    case VK_DOWN:
      if (rowDetailPanel_->IsExpanded() && rowDetailControl_ && rowDetailControl_->GetVisible())
        FocusRowDetailPanel();
      else if (!RowPanelVertKey(true, shift))
        NextRecord(shift);
      break;
    case VK_INSERT:
      if (shift)
        RunEditKey(geaPasteWub, 3);
      else
        InsertFromKeyboard();
      break;
    case VK_DELETE:
      if (shift) RunEditKey(geaCutWub, 1);
      break;
    case VK_F2: SetEditorMode(true); break;
    default: break;
  }
}

// Down: a new record nobody has typed into yet is dropped rather than left; from the last record a
// writable grid appends one.
void TCustomDBGridWub::NextRecord(bool Extend) {
  TDataSet* dataSet = dataLink_->GetDataSet();
  if (dataSet->GetState() == dsInsert && !dataSet->GetModified() && !dataLink_->IsModified()) {
    if (dataSet->GetEof()) return;
    dataSet->Cancel();
  } else {
    const bool extend = Extend && options_.Contains(dgMultiSelect);
    // A handler of the move may free the grid, or the dataset.
    if (!Survives(this, [&] { MoveWithSelection(extend, 1, !SelectionTypeAllowed(gstRectangle), false); }) ||
        !dataLink_->GetActive())
      return;
  }
  if (dataSet->GetEof() && dataSet->GetCanModify() && !readOnly_ && options_.Contains(dgEditing) &&
      allowedOperations_.Contains(alopAppendWub))
    dataSet->Append();
}

void TCustomDBGridWub::PriorRecord(bool Extend) {
  TDataSet* dataSet = dataLink_->GetDataSet();
  if (dataSet->GetState() == dsInsert && !dataSet->GetModified() && !dataLink_->IsModified() && dataSet->GetEof())
    dataSet->Cancel();
  else
    MoveWithSelection(Extend && options_.Contains(dgMultiSelect), -1, !SelectionTypeAllowed(gstRectangle), false);
}

// Tab goes to the next column that takes input; past the last one, to the first of the next record.
void TCustomDBGridWub::TabToInputColumn(bool Forward) {
  ClearSelectionIfAsked();
  TColumnWub* current = CurrentColumn();
  if (!current) return;
  TGridUpdateLock lock(this);  // a column's handler may free the grid as the cell is left
  TColumnWub* next = columns_->FindNextInputColumn(current, Forward);
  if (next == current) {
    if (Forward)
      NextRecord(false);
    else
      PriorRecord(false);
    if (!lock.IsGridAlive()) return;
    next = Forward ? columns_->FirstInputColumn() : columns_->LastInputColumn();
  }
  if (next) SelectDataColumn(next->GetIndex(), 0, false);
}

void TCustomDBGridWub::CancelFromKeyboard() {
  dataLink_->CancelRecordEdit();
  ClearSelection();
  if (!options_.Contains(dgAlwaysShowEditor)) HideEditor();
  // A traced column sizing is the grid's own and leaves the base grid's state normal.
  const bool running = GetGridState() != gwsNormal || gesture_ != kGestureNone || tracedSizing_.Active;
  if (running && HandleAllocated()) SendMessage(GetHandle(), WM_CANCELMODE, 0, 0);
}

void TCustomDBGridWub::InsertFromKeyboard() {
  TDataSet* dataSet = dataLink_->GetDataSet();
  if (!dataSet->GetCanModify() || readOnly_ || !options_.Contains(dgEditing)) return;
  ClearSelectionIfAsked();
  if (allowedOperations_.Contains(alopInsertWub))
    InsertInGroup();
  else if (allowedOperations_.Contains(alopAppendWub))
    dataSet->Append();
}

// Ctrl+Delete: the selection through the edit actions when they offer deleting and something is
// selected; otherwise, after the question, the selected records or the current one.
void TCustomDBGridWub::DeleteFromKeyboard() {
  if (editActions_.Contains(geaDeleteWub) && selection_->GetSelectionType() != gstNon) {
    RunEditKey(geaDeleteWub, 4);
    return;
  }
  TDataSet* dataSet = dataLink_->GetDataSet();
  if (readOnly_ || dataSet->IsEmpty() || !dataSet->GetCanModify() || !allowedOperations_.Contains(alopDeleteWub))
    return;
  if (!ConfirmDeleteRecords()) return;
  if (selectedRows_->GetCount() > 0)
    selectedRows_->DeleteRecords();
  else
    dataSet->Delete();
}

// Delete empties a check-box or image cell whose field may be empty.
void TCustomDBGridWub::ClearCellFromKeyboard() {
  TColumnWub* column = CurrentColumn();
  if (!column || !IsValueStepKind(column->GetColumnKind())) return;
  TField* field = column->GetField();
  if (!field || field->GetRequired()) return;
  if (column->CanModify(true)) field->Clear();
}

void TCustomDBGridWub::RunEditKey(TDBGridWubEditAction Action, Integer Command) {
  if (editActions_.Contains(Action) && CanRunEditCommand(Action)) RunEditCommand(Command);
}

bool TCustomDBGridWub::CanDelete() {
  if (!dataLink_->GetActive() || readOnly_) return false;
  TDataSet* dataSet = dataLink_->GetDataSet();
  if (dataSet->IsEmpty() || !dataSet->GetCanModify()) return false;
  switch (selection_->GetSelectionType()) {
    case gstRecordBookmarks:
    case gstAll: return allowedOperations_.Contains(alopDeleteWub);
    case gstRectangle:
    case gstColumns: return allowedOperations_.Contains(alopUpdateWub);
    case gstNon: break;
  }
  return false;
}

// ==== Characters ==================================================================================

void TCustomDBGridWub::KeyPress(WideChar& Key) {
  if (optionsWub_.Contains(dghEnterAsTab) && Key == VK_RETURN) Key = VK_TAB;
  // A column's handler may free the grid as Enter writes the cell.
  if (!options_.Contains(dgAlwaysShowEditor) && Key == VK_RETURN && dataLink_->GetActive() &&
      !dataLink_->UpdateRecord()) {
    Key = 0;
    return;
  }
  TCustomGridWub::KeyPress(Key);
  if (Key >= 32 && IsIncSearchTyping(true)) {
    IncSearch(typedText_.empty() ? WideToUtf8(WideString(1, Key)) : typedText_,
              incSearchRunning_ ? incSearchInterval_ : kFirstIncSearchInterval, ldAllWub);
    Key = 0;
  }
}

// Space steps a check-box or image cell (Shift: backwards) instead of opening the editor.
void TCustomDBGridWub::WMCharData(TMessage& Message) {
  WideChar key = WideChar(Message.WParam);
  // The title filter list took the key that typed this.
  if (IsFilterDropDownOpen()) return;
  // While the filter row is edited, what is typed belongs to the filter editor.
  if (filterEditing_ && filterEditor_ && (key >= 32 || key == VK_BACK)) {
    UpdateFilterEditor(false);
    if (filterEditor_->GetVisible() && filterEditor_->HandleAllocated())
      PostMessage(filterEditor_->GetHandle(), WM_CHAR, Message.WParam, Message.LParam);
    return;
  }
  // A character beyond the basic plane comes as two messages: the second half is read with the
  // first and taken from the queue when the grid keeps the character.
  MSG trail{};
  const bool pair = HandleAllocated() && PeekSurrogateTrail(GetHandle(), key, trail);
  if (pair) Utf8Append(typedText_, JoinSurrogates(key, char32_t(trail.wParam)));
  // A column's handler may free the grid as a typed space steps its cell.
  TComponentLife life(this);
  auto forget = Finally([&] {
    if (life.IsAlive()) typedText_.clear();
  });
  auto keyPress = [&] {
    KeyPress(key);
    if (key == 0 && pair) PeekSurrogateTrail(GetHandle(), WideChar(Message.WParam), trail, PM_REMOVE);
  };
  TColumnWub* column = CurrentColumn();
  if (key == ' ' && !options_.Contains(dgRowSelect) && column && dataLink_->GetActive() &&
      IsValueStepKind(column->GetColumnKind())) {
    keyPress();
    if (key == ' ') column->StepValue(IsShiftHeld() ? -1 : 1);
    return;
  }
  if ((key >= 32 || key == VK_BACK) && IsIncSearchTyping(column && IsColumnEditable(column))) {
    keyPress();
    return;
  }
  // In a tree and with a row detail panel, *, + and - are the keypad's keys for the node or the
  // panel: they open no editor.
  if ((IsTreeViewActive() || rowDetailPanel_->GetActive()) && (key == '*' || key == '+' || key == '-')) {
    keyPress();
    return;
  }
  TCustomGridWub::WMChar(Message);
}

// ==== When typing edits a cell ====================================================================

// Cell parameters that set the editor's read-only state decide over the column's.
bool TCustomDBGridWub::CanEditAcceptKey(WideChar Key) {
  TColumnWub* column = CurrentColumn();
  const std::optional<bool> readOnly = EditorReadOnlyByCellParams();
  if (!dataLink_->GetActive() || !column || !column->GetField()) return readOnly == false;
  return readOnly != true && column->IsValidChar(Key);
}

bool TCustomDBGridWub::CanEditModify() {
  TColumnWub* column = CurrentColumn();
  if (!column || column->GetColumnKind() == ckCheckBox || incSearchRunning_) return false;
  bool answer = false;
  if (const std::optional<bool> readOnly = EditorReadOnlyByCellParams()) {
    if (*readOnly) return false;
    // The dataset's handlers may free the grid as it starts editing.
    if (!Survives(this, [this] { dataLink_->Edit(); })) return false;
    dataLink_->MarkModified();
    answer = true;
  }
  if (options_.Contains(dgEditing) && column->CanModify(true)) answer = dataLink_->GetEditing();
  return answer;
}

bool TCustomDBGridWub::IsColumnEditable(TColumnWub* Column) {
  return options_.Contains(dgEditing) && Column->CanModify(false);
}

bool TCustomDBGridWub::CanEditShow() {
  bool show = layoutLock_ == 0 && TCustomGridWub::CanEditShow();
  TColumnWub* column = CurrentColumn();
  show = show && column && column->AllowsTextEditing() && !incSearchRunning_;
  // A group row has no cells to edit.
  show = show && !IsGroupRow(GetRow() - GetFixedRowCount());
  show = show && !(selection_->GetSelectionType() != gstNon && optionsWub_.Contains(dghClearSelection) &&
                   SelectionTypeAllowed(gstRectangle));
  if (!show && GetInplaceEditor() && GetInplaceEditor()->IsShown()) HideEdit();
  return show;
}

Integer TCustomDBGridWub::GetEditLimit() {
  TColumnWub* column = CurrentColumn();
  if (!column || column->GetKeyList()->GetCount() > 0) return 0;
  TField* field = column->GetField();
  // Text columns of the database are read as wide strings; they are limited alike.
  const bool text = field && (field->GetDataType() == ftString || field->GetDataType() == ftWideString);
  return text ? field->GetSize() : 0;
}

String TCustomDBGridWub::GetEditMask(Integer ACol, Integer) {
  Integer index = EditedDataColumn(ACol);
  return index >= 0 && index < columns_->GetCount() ? columns_->GetItem(index)->GetCellEditMask() : String();
}

String TCustomDBGridWub::GetEditText(Integer ACol, Integer) {
  Integer index = EditedDataColumn(ACol);
  if (!dataLink_->GetActive() || index < 0 || index >= columns_->GetCount()) return String();
  return columns_->GetItem(index)->GetEditorText();
}
