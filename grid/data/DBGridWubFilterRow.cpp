// The grid's filter row: which columns have a filter cell, how a filter cell is painted, the
// filter editor the grid hosts over it (started by the mouse or the Up key, moved between cells
// by the editor's navigation keys, ended by Down or by showing the cell editor), and applying
// the column filters to the dataset.

#include <algorithm>

#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubDataLink.h"
#include "grid/data/DBGridWubPanels.h"
#include "grid/data/DBGridWubInternal.h"
#include "grid/data/DBGridWubColumnFilter.h"
#include "grid/data/DBGridWubFilterEdit.h"
#include "platform/rtl/ScopeGuard.h"

namespace {

// The filter editor's and the filter cells' text colour.
constexpr TColor kFilterTextColor = TColor(0xFF0000);
// How far the filter cells' background moves from the window colour towards FixedColor (of 255).
constexpr double kFilterCellTint = 8;
constexpr Integer kDefaultFilterListWidth = 100;
constexpr Integer kDefaultFilterListRows = 17;

}  // namespace

// ==== Which cells =================================================================================

Integer TCustomDBGridWub::GetFilterRowCount() const {
  return stFilter_->GetVisible() && stFilter_->GetLocation() == stflUnderTitleFilterWub ? 1 : 0;
}

bool TCustomDBGridWub::CanFilterColumn(Integer DataCol) const {
  if (DataCol < 0 || DataCol >= columns_->GetCount()) return false;
  TColumnWub* column = columns_->GetItem(DataCol);
  return column->GetVisible() && column->GetSTFilter()->GetVisible() &&
         stFilter_->GetLocation() == stflUnderTitleFilterWub;
}

String TCustomDBGridWub::GetColumnFilterText(Integer DataCol) const {
  if (DataCol < 0 || DataCol >= columns_->GetCount()) return String();
  TColumnWub* column = columns_->GetItem(DataCol);
  return column->GetFieldName().empty() ? String() : column->GetSTFilter()->GetExpressionText();
}

bool TCustomDBGridWub::IsFilterRowCell(Integer, Integer ARow) const {
  return TCustomDBGridWub::GetFilterRowCount() > 0 && ARow == GetTitleRowCount();
}

// In the row panel the column's cell in the filter row's panel.
TRect TCustomDBGridWub::FilterCellRect(Integer DataCol) {
  if (rowPanel_->GetActive()) return PanelCellRect(columns_->GetItem(DataCol), GetTitleRowCount(), true);
  return CellRect(DataToRawColumn(DataCol), GetTitleRowCount());
}

TColor TCustomDBGridWub::FilterCellColor() { return ColorBlend(clWindow, GetFixedColor(), kFilterCellTint); }

// ==== Painting ====================================================================================

void TCustomDBGridWub::DrawFilterCell(Integer ACol, Integer ARow, Integer AreaCol, Integer, const TRect& ARect,
                                      TGridDrawState State, Word CellType) {
  TCanvas* canvas = GetCanvas();
  TCellPaintWub cell = PrepareCell(ACol, ARow, ARect, State, CellType);
  const bool dataColumn = (CellType & 0xFF) == kCellAreaDataColumn;
  const bool selected = dataColumn && IsCellSelected(ACol, ARow, AreaCol, TBookmark());
  if (!dataColumn || !CanFilterColumn(AreaCol)) {
    canvas->SetFont(GetTitleFont());
    FillFixedCell(cell, dataColumn ? columns_->GetItem(AreaCol)->GetTitle()->GetColor() : GetFixedColor(), selected,
                  false);
    FinishCellEdge(cell);
    return;
  }
  TColumnWub* column = columns_->GetItem(AreaCol);
  canvas->SetFont(GetFont());
  canvas->GetFont()->SetColor(kFilterTextColor);
  TColor background = FilterCellColor();
  GetFixedCellSelectedColors(canvas->GetFont(), background, selected, CellType);
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->GetBrush()->SetColor(background);
  canvas->FillRect(cell.Rect);
  TRect text = cell.Rect;
  TRect button;
  const bool dropDown = column->GetSTFilter()->ShowsDropDownButton();
  if (dropDown) {
    const Integer width = CellButtonWidth() + (GetFlat() ? 1 : 0);
    text.Right = std::max(text.Left, text.Right - width);
    button = TRect(cell.Rect.Right - CellButtonWidth(), cell.Rect.Top, cell.Rect.Right,
                   std::min(cell.Rect.Bottom, cell.Rect.Top + cellButtonHeight_));
  }
  WriteCellText(column, canvas, text, false, cell.MarginX, cell.MarginY, GetColumnFilterText(AreaCol),
                column->GetAlignment(), column->GetLayout(), false, false, 0, 0);
  if (dropDown) {
    const bool hot = State.Contains(gdHotTrack);
    const Integer transparency = IsDesigning() || hot ? 30 : filterEditing_ ? 0 : 80;
    DrawCellButton(column, canvas, ebsDropDownWub, button, cell.Rect, false, hot, GetFlat(), true, background, nullptr,
                   transparency);
  }
  FinishCellEdge(cell);
}

// ==== The editor ==================================================================================

TInplaceFilterEditWub* TCustomDBGridWub::CreateFilterEditor() {
  auto* editor = new TInplaceFilterEditWub(this);
  editor->SetVisible(false);
  editor->SetAutoSize(false);
  editor->SetParent(this);
  IHostedEditorWub* hosted = editor;
  hosted->AttachHolder(this);
  hosted->SetEditorBorderStyle(bsNone);
  TFont font;
  font.Assign(GetFont());
  font.SetColor(kFilterTextColor);
  hosted->SetEditorFont(&font);
  hosted->SetEditorColor(FilterCellColor());
  hosted->SetEditorKeyPress(TKeyPressEvent::Bind<&TCustomDBGridWub::FilterEditorKeyPress>(this));
  hosted->SetEditorExit(TNotifyEvent::Bind<&TCustomDBGridWub::FilterEditorExit>(this));
  editor->SetFlat(GetFlat());
  return editor;
}

bool TCustomDBGridWub::InFilterEditMode() { return filterEditing_ && selection_->GetSelectionType() == gstNon; }

// A row-selecting grid has no current column: it scrolls until the column shows whole.
void TCustomDBGridWub::ScrollToFilterColumn(Integer DataCol) {
  if (rowPanel_->GetActive()) {
    ScrollToPanelColumn(DataCol);
    return;
  }
  const Integer raw = DataToRawColumn(DataCol);
  if (raw < GetLeftCol()) {
    SetLeftCol(raw);
    return;
  }
  while (raw > GetLeftCol() && CellRect(raw, 0).Right >= GetClientWidth()) SetLeftCol(GetLeftCol() + 1);
  if (IsRectEmpty(CellRect(raw, 0)) && raw > GetLeftCol()) SetLeftCol(raw);
}

bool TCustomDBGridWub::StartFilterEdit(Integer DataCol) {
  if (!stFilter_->GetVisible() || !CanFilterColumn(DataCol)) return true;
  // Posting the record the person typed in runs the columns' and the dataset's handlers, which
  // may free the grid (the program closing the form once a value is given).
  if (dataLink_->GetActive() && !Survives(this, [this] { dataLink_->GetDataSet()->CheckBrowseMode(); })) return false;
  if (!filterEditor_) filterEditor_ = CreateFilterEditor();
  if (filterEditing_ && filterEditor_->GetVisible()) HideFilterEditor();
  filterCol_ = DataCol;
  filterEditing_ = true;
  HideEditor();
  {
    BeginUpdateLock();
    auto unlock = Finally([&] { EndUpdateLock(); });
    if (options_.Contains(dgRowSelect))
      ScrollToFilterColumn(DataCol);
    else
      SelectDataColumn(DataCol, 0, false);
  }
  InvalidateRow(GetTitleRowCount());
  UpdateFilterEditor(true);
  return true;
}

void TCustomDBGridWub::SetFilterEditing(bool On) {
  if (On)
    StartFilterEdit(GetSelectedIndex());
  else
    EndFilterEdit();
}

void TCustomDBGridWub::UpdateFilterEditor(bool Reload) {
  if (stFilter_->IsLocked()) return;
  // The filter column is an index: moving columns or taking one out changes the index of the
  // column being edited, whose typed text belongs to it and not to the one now at the old index.
  if (filterEditing_ && filterEditor_ && filterEditor_->GetColumn())
    filterCol_ = filterEditor_->GetColumn()->GetIndex();
  if (!stFilter_->GetVisible() || !CanFilterColumn(filterCol_) || !filterEditing_ || !filterEditor_) {
    EndGoneFilterEdit();
    return;
  }
  TRect rect = FilterCellRect(filterCol_);
  if (columns_->GetItem(filterCol_)->GetSTFilter()->IsExecutingItem()) {
    filterEditor_->MoveTo(rect);
    return;
  }
  ++rect.Left;
  if (!InFilterEditMode() || IsRectEmpty(rect)) {
    filterEditor_->SetVisible(false);
    return;
  }
  if (Reload) PrepareFilterEditor(filterCol_);
  filterEditor_->SetVisible(true);
  filterEditor_->MoveTo(rect);
  if (Reload) {
    if (CanFocus()) filterEditor_->SetFocus();
    filterEditor_->SelectAll();
  }
  SendMessage(filterEditor_->GetHandle(), EM_SCROLLCARET, 0, 0);
}

void TCustomDBGridWub::PrepareFilterEditor(Integer DataCol) {
  TColumnWub* column = columns_->GetItem(DataCol);
  TSTColumnFilterWub* filter = column->GetSTFilter();
  filterEditor_->SetColumn(column);
  filterEditor_->GetItems()->Clear();
  filterEditor_->SetOnCloseUp(TCloseUpEventWub::Bind<&TCustomDBGridWub::FilterEditorCloseUp>(this));
  filterEditor_->SetOnBeforeCloseUp(TBeforeCloseUpEventWub::Bind<&TCustomDBGridWub::FilterEditorBeforeCloseUp>(this));
  filterEditor_->SetOnDropDown(TNotifyEvent::Bind<&TCustomDBGridWub::FilterEditorDropDown>(this));
  filterEditor_->SetValueAndText(Null(), String());
  filterEditor_->GetEditButton()->SetOnClick(nullptr);
  filterEditor_->GetEditButton()->SetVisible(true);
  filterEditor_->GetDropDownBox()->SetSizable(true);
  if (!VarIsNull(filter->GetKeyValue()) && !VarIsEmpty(filter->GetKeyValue()))
    filterEditor_->SetValueAndText(filter->GetKeyValue(), filter->GetExpressionText());
  else
    filterEditor_->SetText(filter->GetExpressionText());
  const Integer width = filter->GetDropDownWidth();
  const Integer rows = filter->GetDropDownRows();
  filterEditor_->GetDropDownBox()->SetWidth(width > 0 ? width : kDefaultFilterListWidth);
  filterEditor_->GetDropDownBox()->SetRows(rows > 0 ? rows : kDefaultFilterListRows);
}

// Typed text that does not parse stays in the editor: the text is applied before the editor goes.
void TCustomDBGridWub::HideFilterEditor() {
  if (!filterEditor_ || !filterEditor_->GetVisible()) return;
  if (filterCol_ >= 0 && filterCol_ < columns_->GetCount()) ApplyFilterEditText(filterCol_);
  CloseFilterEditor();
}

void TCustomDBGridWub::CloseFilterEditor() {
  if (!filterEditor_ || !filterEditor_->GetVisible()) return;
  const bool validColumn = filterCol_ >= 0 && filterCol_ < columns_->GetCount();
  if (GetVisible() && CanFocus() && filterEditor_->Focused()) ::SetFocus(GetHandle());
  filterEditor_->SetVisible(false);
  filterEditor_->SetColumn(nullptr);
  if (validColumn) InvalidateCell(rowPanel_->GetActive() ? GetCol() : DataToRawColumn(filterCol_), GetTitleRowCount());
}

// No editor may stay over a cell that is no filter cell any more, so a text that does not read
// cannot keep it open here: the error is reported once and the column keeps its former filter.
void TCustomDBGridWub::EndGoneFilterEdit() {
  if (!HandleExceptionsOf(this, [this] { HideFilterEditor(); })) CloseFilterEditor();
  EndFilterEdit();
}

void TCustomDBGridWub::EndFilterEdit() {
  if (stFilter_->IsLocked()) return;
  HideFilterEditor();
  if (filterEditing_) {
    filterEditing_ = false;
    if (GetFilterRowCount() > 0) InvalidateRow(GetTitleRowCount());
  }
  if (CanAlwaysShowEditor())
    ShowEditor();
  else
    HideEditor();
}

void TCustomDBGridWub::ApplyFilterEditText(Integer DataCol) {
  if (!filterEditor_ || DataCol < 0 || DataCol >= columns_->GetCount()) return;
  TColumnWub* column = columns_->GetItem(DataCol);
  if (!column->GetFieldName().empty()) column->GetSTFilter()->SetExpressionText(filterEditor_->GetText());
}

void TCustomDBGridWub::ShowColumnFilterText(TColumnWub* Column) {
  if (filterEditor_ && filterEditor_->GetVisible() && filterEditor_->GetColumn() == Column)
    filterEditor_->SetText(Column->GetSTFilter()->GetExpressionText());
}

// ==== The editor's events =========================================================================

void TCustomDBGridWub::FilterEditorCloseUp(TObject*, bool Accept) {
  if (Accept && center_ && center_->IsApplyFilterOnChoice()) ApplyFilter();
}

// The size the user gave the list is kept by the column; an item chosen with Enter or a click runs
// instead of becoming the editor's text.
void TCustomDBGridWub::FilterEditorBeforeCloseUp(TObject*, bool& Accept) {
  TColumnWub* column = filterEditor_->GetColumn();
  if (!column) return;
  TSTColumnFilterWub* filter = column->GetSTFilter();
  if (filterEditor_->GetVisible()) {
    filter->SetDropDownWidth(filterEditor_->GetDropDownBox()->GetWidth());
    filter->SetDropDownRows(filterEditor_->GetDropDownBox()->GetRows());
  }
  TPopupListboxWub* list = filterEditor_->GetPopupList();
  const Integer index = list ? list->GetItemIndex() : -1;
  if (Accept && index >= 0) {
    if (auto* item = dynamic_cast<TPopupListboxItemWub*>(list->GetItems()->GetObject(index))) {
      Accept = false;
      // The item may apply the filter, whose handler may free the grid.
      if (!Survives(this, [&] { item->Execute(list, index, TShiftState(), TPoint(-1, -1)); })) return;
    }
  }
  filter->SetExecutingItem(false);
}

// Every opening lists the values afresh, as the title drop-down list does: the list of an earlier
// opening in the same cell would otherwise be listed again after itself.
void TCustomDBGridWub::FilterEditorDropDown(TObject*) {
  if (filterCol_ < 0 || filterCol_ >= columns_->GetCount()) return;
  TSTColumnFilterWub* filter = columns_->GetItem(filterCol_)->GetSTFilter();
  Integer width = filterEditor_->GetDropDownBox()->GetWidth();
  filterEditor_->GetItems()->Clear();
  FillFilterList(filter, filterEditor_->GetItems(), filterEditor_, width);
  filterEditor_->GetDropDownBox()->SetWidth(width);
  filter->MarkCheckedItems(filterEditor_->GetItems());
}

void TCustomDBGridWub::FilterEditorKeyPress(TObject*, WideChar& Key) {
  if (Key == VK_RETURN) {
    Key = 0;
    ApplyFilter();
    return;
  }
  if (Key != ' ' || GetKeyState(VK_CONTROL) >= 0 || !filterEditor_->GetListShown()) return;
  TPopupListboxWub* list = filterEditor_->GetPopupList();
  const Integer index = list->GetItemIndex();
  TPopupListboxItemWub* item = list->ItemObject(index);
  if (!item) return;
  // An entry applied at once runs the filter's handler, which may free the grid and the list.
  if (item->ClosesOnExecute(list, index))
    filterEditor_->CloseDropDown(true);
  else if (Survives(this, [&] { item->Execute(list, index, GetKeyboardShiftState(), TPoint(-1, -1)); }))
    list->SetItemIndex(index);
  Key = 0;
}

// ==== The editor's navigation keys ================================================================

namespace {

// The character the caret stands before, -1 when the edit cannot tell. The selection alone does
// not say it: a selection made with Shift+Home has the caret at its start, one made with
// Shift+Left at its end's left.
Integer CaretCharIndex(TCustomEdit* Edit) {
  POINT caret{};
  GetCaretPos(&caret);
  const LRESULT pos = SendMessage(Edit->GetHandle(), EM_CHARFROMPOS, 0, MAKELPARAM(caret.X, caret.Y));
  return pos == -1 ? -1 : Integer(LOWORD(pos));
}

Integer TextLength(TCustomEdit* Edit) { return Integer(Utf8ToWide(Edit->GetText()).size()); }

// The caret at the start, with nothing selected or the whole text.
bool IsCaretAtTextStart(TCustomEdit* Edit) {
  const Integer caret = CaretCharIndex(Edit);
  return caret == -1 || (caret == 0 && Edit->GetSelStart() == 0 &&
                         (Edit->GetSelLength() == 0 || Edit->GetSelLength() == TextLength(Edit)));
}

// The caret at the end, with nothing selected or a selection that reaches the end.
bool IsCaretAtTextEnd(TCustomEdit* Edit) {
  const Integer length = TextLength(Edit);
  return CaretCharIndex(Edit) == length &&
         (Edit->GetSelLength() == 0 || Edit->GetSelStart() + Edit->GetSelLength() == length);
}

}  // namespace

// From the filter column one step in Direction (wrapping round), or from the edge column on that
// side inwards, to the next column that has a filter cell.
void TCustomDBGridWub::StepFilterColumn(Integer Direction, bool FromEdge) {
  const Integer count = columns_->GetCount();
  if (count == 0) return;
  Integer index = 0, step = Direction;
  if (FromEdge) {
    index = Direction < 0 ? 0 : count - 1;
    step = -Direction;
  } else {
    index = (filterCol_ + Direction + count) % count;
  }
  if (index == filterCol_) return;
  while (!CanFilterColumn(index)) {
    index += step;
    if (index < 0 || index >= count) return;
  }
  StartFilterEdit(index);
}

void TCustomDBGridWub::FilterEditorKeyDown(Word& Key, TShiftState Shift) {
  if (filterEditor_->GetListShown()) return;
  const bool ctrl = Shift.Contains(ssCtrl);
  switch (Key) {
    case VK_TAB:
      if (options_.Contains(dgTabs)) StepFilterColumn(Shift.Contains(ssShift) ? -1 : 1, false);
      Key = 0;
      break;
    case VK_HOME:
      if (ctrl || IsCaretAtTextStart(filterEditor_)) StepFilterColumn(-1, true);
      break;
    case VK_END:
      if (ctrl || IsCaretAtTextEnd(filterEditor_)) StepFilterColumn(1, true);
      break;
    case VK_LEFT:
      if (ctrl || IsCaretAtTextStart(filterEditor_)) StepFilterColumn(-1, ctrl);
      break;
    case VK_RIGHT:
      if (ctrl || IsCaretAtTextEnd(filterEditor_)) StepFilterColumn(1, ctrl);
      break;
    case VK_UP:
      if (Shift.IsEmpty()) Key = 0;
      break;
    case VK_DOWN:
      if ((Shift.IsEmpty() || Shift == TShiftState{ssCtrl}) && dataLink_->GetActive()) {
        SelectDataColumn(filterCol_, 0, false);
        if (Shift.IsEmpty()) GridMoveBy(-dataLink_->GetActiveRecord());
        EndFilterEdit();
        Key = 0;
      }
      break;
    case VK_F2:
      filterEditor_->SetSelStart(TextLength(filterEditor_));
      filterEditor_->SetSelLength(0);
      Key = 0;
      break;
    default: break;
  }
}

// ==== Applying ====================================================================================

void TCustomDBGridWub::ApplyFilter() {
  if (filterEditing_ && filterEditor_ && filterEditor_->GetVisible()) ApplyFilterEditText(filterCol_);
  const Integer leftCol = GetLeftCol();
  // The handler may free the grid (the program closing the form once the filter is applied).
  TComponentLife life(this);
  auto after = Finally([&] {
    if (!life.IsAlive()) return;
    if (leftCol < GetColCount()) SetLeftCol(leftCol);
    if (filterEditing_) UpdateFilterEditor(true);
    if (sumList_->GetActive()) sumList_->RecalculateAll();
    Invalidate();
  });
  if (onApplyFilter_)
    onApplyFilter_(this);
  else
    DefaultApplyFilter();
}

void TCustomDBGridWub::ClearFilter() {
  EndFilterEdit();
  for (Integer i = 0; i < columns_->GetCount(); ++i) columns_->GetItem(i)->GetSTFilter()->ClearFilter();
  Invalidate();
}
