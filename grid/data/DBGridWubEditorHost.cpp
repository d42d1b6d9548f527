// The grid's side of editing in place: the edit text the editor hands over and how it reaches the
// field (pick lists, key lists, lookup fields), what leaving the grid does to a pending edit, the
// grid as the holder of a hosted editor, copying the value of the record above, the input method
// of the current column, and a composition that opens the editor.

#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubDataLink.h"
#include "grid/data/DBGridWubInplaceEdit.h"
#include "grid/data/DBGridWubPanels.h"
#include "platform/classes/LifeWatch.h"
#include "platform/rtl/ScopeGuard.h"

// ==== The edit text into the field ================================================================

void TCustomDBGridWub::SetEditText(Integer, Integer, const String& Value) { SetEditorValueText(Value); }

bool TCustomDBGridWub::UpdateEditorData() {
  TColumnWub* column = CurrentColumn();
  if (!column) return true;
  TComponentLife life(this);
  const String text = GetEditorValueText();
  TField* field = GetSelectedField();
  if (field && column->GetColumnKind() == ckPickList) {
    UpdatePickListData(column, text);
  } else if (field && column->GetColumnKind() == ckKeyPickList) {
    UpdateKeyPickListData(column, text);
  } else if (field && field->GetFieldKind() == fkLookup && !field->GetKeyFields().empty()) {
    UpdateLookupData(column, field, text);
  } else {
    column->UpdateDataValues(text, text, true);
  }
  return life.IsAlive();
}

bool TCustomDBGridWub::WriteBackEditTextOf(TColumnWub* Column) {
  return !GetEditorMode() || CurrentColumn() != Column || !dataLink_->GetActive() || !dataLink_->IsModified() ||
         dataLink_->UpdateRecord();
}

// The handler's Recheck only matters where the caller searches again. The handler may free the
// grid (the program closing the form): the answer is then false.
bool TCustomDBGridWub::AskNotInList(TColumnWub* Column, const String& Text, bool& Recheck) {
  Recheck = false;
  return Survives(this, [&] { Column->GetOnNotInList()(Column, Text, Recheck); });
}

// A text outside the list is still the cell's text; the handler may add it to the list.
void TCustomDBGridWub::UpdatePickListData(TColumnWub* Column, const String& Text) {
  bool recheck = false;
  if (Column->GetOnNotInList() && Column->GetPickList()->IndexOf(Text) < 0 && !AskNotInList(Column, Text, recheck))
    return;
  Column->UpdateDataValues(Text, Text, true);
}

// The key is the KeyList line of the text's PickList line. A text found beyond the key list has
// no key: it is written as Null, never with a key left from another cell.
void TCustomDBGridWub::UpdateKeyPickListData(TColumnWub* Column, const String& Text) {
  TStrings* keys = Column->GetKeyList();
  auto keyOf = [&]() -> Variant {
    const Integer index = Column->GetPickList()->IndexOf(Text);
    return index >= 0 && index < keys->GetCount() ? Variant(keys->Get(index)) : Null();
  };
  Variant key = keyOf();
  if (VarIsNull(key) && !Text.empty() && Column->GetOnNotInList() && Column->GetPickList()->IndexOf(Text) < 0) {
    bool recheck = false;
    if (!AskNotInList(Column, Text, recheck)) return;
    if (recheck) key = keyOf();
  }
  SetEditorValue(key);
  Column->UpdateDataValues(Text, key, false);
}

// Finds Text among the lookup dataset's results (case ignored) and makes its keys the edit value.
bool TCustomDBGridWub::LocateLookupText(TColumnWub* Column, TField* Field, const String& Text) {
  TDataSet* lookup = Column->LookupDataSet();
  if (!lookup || !lookup->GetActive() ||
      !lookup->Locate(Field->GetLookupResultField(), Text, TLocateOptions{loCaseInsensitive}))
    return false;
  SetEditorValue(lookup->GetFieldValues(Field->GetLookupKeyFields()));
  return true;
}

// A typed text without a chosen key is looked up by its result text; the handler of a text not in
// the list may add it. The key fields take the keys; the lookup field itself follows them, as the
// dataset looks its value up from them.
void TCustomDBGridWub::UpdateLookupData(TColumnWub* Column, TField* Field, const String& Text) {
  if ((VarIsNull(GetEditorValue()) || VarIsEmpty(GetEditorValue())) && !Text.empty() && Column->GetOnNotInList() &&
      !LocateLookupText(Column, Field, Text)) {
    bool recheck = false;
    if (!AskNotInList(Column, Text, recheck)) return;
    if (recheck) LocateLookupText(Column, Field, Text);
  }
  TDataSet* dataSet = Field->GetDataSet();
  std::vector<TField*> keys;
  dataSet->GetFieldList(keys, Field->GetKeyFields());
  for (TField* key : keys)
    if (!key->CanModify()) return;
  dataSet->Edit();
  Column->UpdateDataValues(Text, GetEditorValue(), false);
}

// ==== Leaving the grid ============================================================================

void TCustomDBGridWub::DoExit() {
  if (dataLink_->GetActive()) {
    TDataSet* dataSet = dataLink_->GetDataSet();
    // A write that fails keeps the person in the grid, where the error can be mended.
    auto refocus = OnFailure([&] { SetFocus(); });
    if (options_.Contains(dgCancelOnExit) && dataSet->GetState() == dsInsert && !dataSet->GetModified() &&
        !dataLink_->IsModified())
      dataSet->Cancel();
    else if (!dataLink_->UpdateRecord())
      return;  // a column's handler freed the grid
  }
  TCustomGridWub::DoExit();
}

// ==== The holder of a hosted editor ===============================================================

void TCustomDBGridWub::SetLastMouseDown(const TPoint& ClientPos, Integer Time) {
  lastMouseDownPos_ = ClientPos;
  lastMouseDownTime_ = Time;
}

bool TCustomDBGridWub::TakeLastMouseDown(TPoint& Pos, Integer& Time) {
  Pos = ClientToScreen(lastMouseDownPos_);
  Time = lastMouseDownTime_;
  lastMouseDownTime_ = 0;
  return false;
}

// Right to left, the arrows change places as they do in the grid; the filter editor's navigation
// keys move between filter cells.
void TCustomDBGridWub::EditorKeyDown(TWinControl* Editor, Word& Key, TShiftState Shift) {
  if (UseRightToLeftAlignment()) {
    if (Key == VK_LEFT)
      Key = VK_RIGHT;
    else if (Key == VK_RIGHT)
      Key = VK_LEFT;
  }
  if (filterEditor_ && Editor == filterEditor_) FilterEditorKeyDown(Key, Shift);
}

void TCustomDBGridWub::ShowEditor() {
  if (filterEditing_) EndFilterEdit();
  if (rowPanel_->GetActive()) ScrollToPanelColumn(panelColumn_);
  TCustomGridWub::ShowEditor();
}

void TCustomDBGridWub::EditorKeyPress(TWinControl*, WideChar& Key) {
  if (Key == VK_TAB) Key = 0;
}

bool TCustomDBGridWub::IsEditorShown() { return GetInplaceEditor() && GetInplaceEditor()->IsShown(); }

std::optional<bool> TCustomDBGridWub::EditorReadOnlyByCellParams() {
  auto* editor = dynamic_cast<TDBGridInplaceEdit*>(GetInplaceEditor());
  if (!editor || !editor->IsReadOnlySet() || GetInplaceCol() != GetCol() || GetInplaceRow() != GetRow())
    return std::nullopt;
  return editor->GetReadOnly();
}

// ==== Copying the value of the record above =======================================================

// Among group rows the rows are the tree's, not record indexes: the row above the current one must
// show a record (a group's first record has only its group's row above it).
void TCustomDBGridWub::CopyValueFromAbove() {
  if (!dataLink_->GetActive()) return;
  const bool grouped = HasGroupRows();
  const Integer active = grouped ? GetRow() - GetFixedRowCount() : ActiveDataRow();
  TColumnWub* column = CurrentColumn();
  TField* field = column ? column->GetField() : nullptr;
  if (active <= 0 || (grouped && (IsGroupRow(active) || IsGroupRow(active - 1)))) return;
  if (!field || !column->CanModify(true)) return;
  Variant value;
  String text;
  {
    SetActiveDataRow(active - 1);
    auto restoreActive = Finally([&] { RestoreActiveDataRow(); });
    const bool lookup = field->GetFieldKind() == fkLookup;
    value = lookup ? field->GetDataSet()->GetFieldValues(field->GetKeyFields()) : field->GetAsVariant();
    text = field->GetText();
  }
  selection_->Clear();
  if (!column->UpdateDataValues(text, value, false)) return;  // the column's handler freed the grid
  ShowEditor();
  if (IsEditorShown()) GetInplaceEditor()->SelectAllText();
}

// ==== Finding a field's column ====================================================================

void TCustomDBGridWub::SelectFieldColumn(TField* Field) {
  if (!Field) return;
  for (Integer i = 0; i < columns_->GetCount(); ++i)
    if (columns_->GetItem(i)->GetField() == Field) SelectDataColumn(i, 0, false);
}

// ==== The input method ============================================================================

void TCustomDBGridWub::UpdateImeSettings() {
  if (columns_->GetCount() > 0) {
    appliedImeName_ = GetImeName();
    appliedImeMode_ = GetImeMode();
    if (TColumnWub* column = CurrentColumn()) {
      if (column->IsAssigned(cvwImeName)) appliedImeName_ = column->GetImeName();
      if (column->IsAssigned(cvwImeMode)) appliedImeMode_ = column->GetImeMode();
    }
  }
  if (TInplaceEdit* editor = GetInplaceEditor()) {
    editor->SetImeName(appliedImeName_);
    editor->SetImeMode(appliedImeMode_);
  }
}

void TCustomDBGridWub::ApplyImeSettings() {
  UpdateImeSettings();
  if (!HandleAllocated()) return;
  ::SetImeName(appliedImeName_);
  ::SetImeMode(GetHandle(), appliedImeMode_);
}

void TCustomDBGridWub::WMSetFocusData(TMessage& Message) {
  TInplaceEdit* editor = GetInplaceEditor();
  const bool fromEditor = editor && editor->HandleAllocated() && HWND(Message.WParam) == editor->GetHandle();
  WMSetFocus(Message);
  if (!fromEditor) ApplyImeSettings();
  // While a filter cell is edited its editor has the keyboard (a modal dialog closing gives the
  // focus back to the grid, the form's active control).
  if (filterEditing_ && filterEditor_ && filterEditor_->GetVisible() && filterEditor_->CanFocus() &&
      HWND(Message.WParam) != filterEditor_->GetHandle())
    filterEditor_->SetFocus();
  GridFocusChanged();
}

// Composed characters go into the editor, which is shown before they arrive; characters that
// search the column go to the incremental search as typed ones do.
void TCustomDBGridWub::WMImeStartComposition(TMessage& Message) {
  InheritedMessage<TCustomDBGridWub>(Message);
  TColumnWub* column = CurrentColumn();
  if (!IsIncSearchTyping(column && IsColumnEditable(column))) ShowEditor();
}
