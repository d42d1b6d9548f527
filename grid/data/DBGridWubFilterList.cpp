// The filter lists: what a column's list holds (the application's events, the centre's hook, else
// the column's distinct values under the sort and special entries), and the grid's own list that
// drops down under an in-title filter button or by Ctrl+T, with its mouse and keys.

#include <algorithm>
#include <utility>

#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubDataLink.h"
#include "grid/data/DBGridWubPanels.h"
#include "grid/data/DBGridWubInternal.h"
#include "grid/data/DbUtilsWub.h"
#include "grid/data/DBGridWubCenter.h"
#include "grid/data/DBGridWubColumnFilter.h"
#include "grid/data/DBGridWubFilterEdit.h"
#include "grid/base/ToolCtrlsWubDropDowns.h"
#include "platform/rtl/ScopeGuard.h"

namespace {

constexpr Integer kDefaultTitleListRows = 17;

// An entry the list shows as a plain value: no object, or the value item.
bool IsValueEntry(TObject* Object) { return !Object || Object == FilterDataItem(); }

// The values of the records the other columns' conditions select: the grid's filter text with
// this column's condition left out.
String OtherColumnsFilterText(TCustomDBGridWub* Grid, TColumnWub* Column) {
  TSTFilterExpressionWub& expression = Column->GetSTFilter()->GetExpressionForUpdate();
  const TSTFilterOperatorWub first = expression.FirstOperator, joiner = expression.Joiner;
  expression.FirstOperator = expression.Joiner = foNonWub;
  auto restore = Finally([&] {
    expression.FirstOperator = first;
    expression.Joiner = joiner;
  });
  String text;
  BuildGridFilterText(Grid, WriteFilterCondition, {}, text, true, false);
  return text;
}

}  // namespace

// ==== Filling =====================================================================================

void TCustomDBGridWub::FillFilterList(TSTColumnFilterWub* ColumnFilter, TStrings* Items, TWinControl* ListControl,
                                      Integer& Width) {
  TColumnWub* column = ColumnFilter->GetColumn();
  bool processed = false;
  if (onFillSTFilterListValues_) onFillSTFilterListValues_(this, column, Items, processed);
  if (column->GetOnFillSTFilterListValues()) column->GetOnFillSTFilterListValues()(this, column, Items, processed);
  if (center_ && center_->GetFillFilterListValuesHandler())
    center_->GetFillFilterListValuesHandler()(this, column, processed, Items);
  if (!processed) DefaultFillFilterList(column, Items);
  const Integer extra = GetCheckBoxWidth() + GetSystemMetrics(SM_CXVSCROLL) + 2 * 2 + 4;
  TFont* font = ListControl->GetFont();
  MeasureInFont(font, [&](HDC dc) {
    for (Integer i = 0; i < Items->GetCount(); ++i) {
      if (!IsValueEntry(Items->GetObject(i))) continue;
      const String text = Items->Get(i);
      SIZE size{};
      GetTextExtentPoint32(dc, text, Integer(text.size()), &size);
      Width = std::max<Integer>(Width, size.cx + extra);
    }
    return 0;
  });
  for (Integer i = 0; i < Items->GetCount(); ++i)
    if (!Items->GetObject(i)) Items->SetObjects(i, FilterDataItem());
  ColumnFilter->ResetCheckedItems(Items->GetCount());
}

void TCustomDBGridWub::DefaultFillFilterList(TColumnWub* Column, TStrings* Items) {
  if (!center_) return;
  center_->FillFilterDataItems(this, Column, Items);
  center_->FillFilterSpecialItems(this, Column, Items);
}

// ==== The title drop-down list ====================================================================

TPopupListboxWub* TCustomDBGridWub::FilterDropDownList() {
  if (filterList_) return filterList_;
  filterList_ = new TPopupListboxWub(this);
  filterList_->SetVisible(false);
  filterList_->SetCtl3D(true);
  filterList_->SetParent(this);
  filterList_->SetUseItemObjects(true);
  filterList_->SetOnMouseUp(TMouseEvent::Bind<&TCustomDBGridWub::FilterListMouseUp>(this));
  return filterList_;
}

void TCustomDBGridWub::ShowFilterDropDown(TColumnWub* Column, const TRect& Rect) {
  TPopupListboxWub* list = FilterDropDownList();
  TSTColumnFilterWub* filter = Column->GetSTFilter();
  filterListColumn_ = Column;
  list->GetItems()->Clear();
  Integer width = filter->GetDropDownWidth();
  FillFilterList(filter, list->GetItems(), list, width);
  filter->MarkCheckedItems(list->GetItems());
  list->SetColor(GetColor());
  list->GetFont()->Assign(GetFont());
  list->SetItemHeight(list->GetTextHeight());
  list->SetWidth(std::max(Column->GetWidth(), width));
  const Integer rows = filter->GetDropDownRows() > 0 ? filter->GetDropDownRows() : kDefaultTitleListRows;
  list->SetRowCount(std::min(rows, std::max<Integer>(1, list->GetItems()->GetCount())));
  const TPoint topLeft = ClientToScreen(TPoint(Rect.Left, Rect.Top));
  const TRect master(topLeft.X, topLeft.Y, topLeft.X + Rect.GetWidth(), topLeft.Y + Rect.GetHeight());
  const TPoint at = PositionDropDownForRect(master, list, taLeftJustify);
  list->SetBounds(at.X, at.Y, list->GetWidth(), list->GetHeight());
  list->SetItemIndex(-1);
  list->SetVisible(true);
  if (TSizeGripWub* grip = list->GetSizeGrip()) grip->SetVisible(true);
  filterListOpen_ = true;
  list->SetSizeChanged(false);
}

void TCustomDBGridWub::ShowTitleFilterDropDown(TColumnWub* Column) {
  CloseFilterDropDown(false);
  TRect cell;
  if (rowPanel_->GetActive()) {
    // The column's title in the title panel with the lines right of and below it.
    cell = PanelCellRect(Column, 0, true);
    cell.Right += GetGridLineWidth();
    cell.Bottom += GetGridLineWidth();
  } else {
    cell = CellRect(DataToRawColumn(Column->GetIndex()), 0);
  }
  if (IsRectEmpty(cell)) return;
  ShowFilterDropDown(Column, cell);
  InvalidateFixedRows();
}

void TCustomDBGridWub::CloseFilterDropDown(bool Accept) {
  if (!filterListOpen_ || filterListColumn_->GetSTFilter()->IsExecutingItem()) return;
  filterListOpen_ = false;
  filterListButton_ = TRect();
  TPopupListboxWub* list = filterList_;
  if (HWND capture = GetCapture(); capture && capture != GetHandle()) SendMessage(capture, WM_CANCELMODE, 0, 0);
  const bool hadFocus = list->HandleAllocated() && ::GetFocus() == list->GetHandle();
  HideDropDown(list);
  TSTColumnFilterWub* filter = filterListColumn_->GetSTFilter();
  if (list->GetSizeChanged()) {
    filter->SetDropDownRows(list->GetRowCount());
    filter->SetDropDownWidth(list->GetWidth());
  }
  if (hadFocus) SetFocus();
  InvalidateFixedRows();
  const Integer index = list->GetItemIndex();
  if (TPopupListboxItemWub* item = Accept ? list->ItemObject(index) : nullptr) {
    // The entry asks the grid for its column, and the list counts as closed by now. The entry may
    // apply the filter, whose handler may free the grid.
    TComponentLife life(this);
    TColumnWub* chosenBefore = std::exchange(filterListChosenFor_, filterListColumn_);
    auto restore = Finally([&] {
      if (life.IsAlive()) filterListChosenFor_ = chosenBefore;
    });
    item->Execute(list, index, TShiftState(), TPoint(-1, -1));
    if (!life.IsAlive()) return;
  }
  if (std::exchange(filterListLevel_, nullptr)) GetOutBoundaryData()->InvalidateArea(0);
}

void TCustomDBGridWub::FilterListMouseUp(TObject*, TMouseButton Button, TShiftState, Integer X, Integer Y) {
  if (Button != mbLeft || !filterList_->GetCloseOnMouseUp()) return;
  const TRect focused = filterList_->ItemRect(filterList_->GetItemIndex());
  CloseFilterDropDown(PtInRect(focused, TPoint(X, Y)));
}

// An entry that closes the list closes it accepting; any other runs with the list kept open.
void TCustomDBGridWub::RunFilterListItem(TPopupListboxWub* List, TSTColumnFilterWub* Filter, bool CloseAccepting) {
  const Integer index = List->GetItemIndex();
  TPopupListboxItemWub* item = List->ItemObject(index);
  if (!item) return;
  if (item->ClosesOnExecute(List, index)) {
    if (CloseAccepting) CloseFilterDropDown(true);
    return;
  }
  Filter->SetExecutingItem(true);
  // Applied at once, the filter's handler may free the grid, the filter and the list with it.
  TComponentLife life(this);
  auto done = Finally([&] {
    if (life.IsAlive()) Filter->SetExecutingItem(false);
  });
  item->Execute(List, index, GetKeyboardShiftState(), TPoint(-1, -1));
  if (life.IsAlive()) List->SetItemIndex(index);
}

// The grid keeps the focus while its list is open: Esc and Enter close it, Space runs the focused
// entry, the moving keys move in the list.
bool TCustomDBGridWub::FilterRowKeyDown(Word& Key, TShiftState Shift) {
  if (filterListOpen_) {
    switch (Key) {
      case VK_ESCAPE: CloseFilterDropDown(false); break;
      case VK_RETURN: CloseFilterDropDown(true); break;
      case VK_SPACE: RunFilterListItem(filterList_, filterListColumn_->GetSTFilter(), true); break;
      case VK_UP:
      case VK_DOWN:
      case VK_PRIOR:
      case VK_NEXT:
      case VK_HOME:
      case VK_END: filterList_->Perform(WM_KEYDOWN, Key, 0); break;
      default: return false;
    }
    Key = 0;
    return true;
  }
  TColumnWub* current = CurrentColumn();
  if (Key == 'T' && Shift == TShiftState{ssCtrl} && stFilter_->GetVisible() &&
      stFilter_->GetLocation() == stflInTitleFilterWub && current && current->GetSTFilter()->GetVisible() &&
      current->GetSTFilter()->ShowsDropDownButton()) {
    ShowTitleFilterDropDown(current);
    Key = 0;
    return true;
  }
  if (Key != VK_UP || GetFilterRowCount() == 0 || !dataLink_->GetActive() ||
      !(dataLink_->GetDataSet()->GetBof() || Shift.Contains(ssCtrl)))
    return false;
  Integer column = GetSelectedIndex();
  if (options_.Contains(dgRowSelect)) {
    auto firstFilterable = [&](Integer From) {
      for (Integer i = std::max<Integer>(From, 0); i < columns_->GetCount(); ++i)
        if (CanFilterColumn(i)) return i;
      return Integer(-1);
    };
    column = firstFilterable(filterCol_);
    const Integer raw = column >= 0 ? DataToRawColumn(column) : -1;
    if (column < 0 || raw < GetLeftCol() || IsRectEmpty(CellRect(raw, 0)))
      column = firstFilterable(RawToDataColumn(GetLeftCol()));
  }
  StartFilterEdit(column);
  Key = 0;
  return true;
}

// A press on an in-title filter button opens its list, or closes it when it is open.
bool TCustomDBGridWub::TitleFilterButtonPress(TGridCoord Cell, Integer X, Integer Y) {
  TRect button, cell;
  TColumnWub* column = nullptr;
  if (TitleFilterButtonHit(Cell, TPoint(X, Y), button, column, cell) != kTitleFilterButtonHitWub) return false;
  if (GetMouseCapture()) ReleaseCapture();
  if (filterListOpen_ && filterListColumn_ == column) {
    CloseFilterDropDown(false);
  } else {
    ShowTitleFilterDropDown(column);
    if (filterListOpen_) filterListButton_ = button;
  }
  InvalidateCell(Cell.X, Cell.Y);
  return true;
}

// The list closes when the user turns elsewhere: a press anywhere but in the list, or on the grid
// away from the button that opened it (a press on that button closes the list itself).
void TCustomDBGridWub::WMCancelModeData(TMessage& Message) {
  InheritedMessage<TCustomDBGridWub>(Message);
  if (Message.Msg == CM_CANCELMODE) {
    if (filterEditor_) filterEditor_->Perform(CM_CANCELMODE, Message.WParam, Message.LParam);
    if (IsFilterListOwnPress(reinterpret_cast<TControl*>(Message.LParam))) return;
  }
  CloseFilterDropDown(false);
}

bool TCustomDBGridWub::IsFilterListOwnPress(TControl* Sender) {
  if (!filterListOpen_ || !Sender) return false;
  for (TControl* c = Sender; c; c = c->GetParent())
    if (c == filterList_) return true;
  if (Sender != this || IsRectEmpty(filterListButton_)) return false;
  POINT mouse{};
  ::GetCursorPos(&mouse);
  return PtInRect(filterListButton_, ScreenToClient(mouse));
}

// A press on a filter cell starts editing it and goes on into the editor.
bool TCustomDBGridWub::FilterCellPress(TMouseButton Button, TGridCoord Cell, Integer X, Integer Y) {
  if (IsDesigning() || (Button != mbLeft && Button != mbRight) || GetFilterRowCount() == 0 ||
      !IsFilterRowCell(Cell.X, Cell.Y) || Cell.X < indicatorOffset_)
    return false;
  Integer dataCol = RawToDataColumn(Cell.X);
  if (rowPanel_->GetActive()) {
    TColumnWub* column = PanelColumnAt(ClientToPanel(X, Y, Cell.Y), true);
    dataCol = column ? column->GetIndex() : -1;
  }
  if (!CanFilterColumn(dataCol)) return false;
  if (optionsWub_.Contains(dghClearSelection)) ClearSelection();
  if (GetMouseCapture()) ReleaseCapture();
  if (!StartFilterEdit(dataCol)) return true;
  SetLastMouseDown(TPoint(X, Y), GetMessageTime());
  if (Button == mbLeft && filterEditor_ && filterEditor_->GetVisible()) {
    const TPoint at = filterEditor_->ScreenToClient(ClientToScreen(TPoint(X, Y)));
    filterEditor_->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.X, at.Y));
  }
  return true;
}

// ==== The column's values =========================================================================

IMemTableDataFieldValueListWub* TCustomDBGridWub::FilterValueListOf(TColumnWub* Column) {
  if (!Column->GetFilterValueList()) {
    TComPtr<IMemTableDataFieldValueListWub> list = Column->GetSTFilter()->CreateValueList();
    if (!list && !Column->GetFieldName().empty()) {
      TComPtr<TDatasetFieldValueListWub> values(new TDatasetFieldValueListWub());
      values->SetFieldName(Column->GetFieldName());
      values->SetDataSource(GetDataSource());
      list = values.Get();
    }
    Column->SetFilterValueList(list);
  }
  return Column->GetFilterValueList().Get();
}

// ==== The centre's entries ========================================================================

void TDBGridWubCenter::FillFilterSpecialItems(TCustomDBGridWub* Grid, TColumnWub* Column, TStrings* Items) {
  Items->BeginUpdate();
  auto end = Finally([&] { Items->EndUpdate(); });
  Integer at = 0;
  auto insert = [&](const char* Text, TObject* Item) { Items->InsertObject(at++, Text, Item); };
  if (Grid->GetOptionsWub().Contains(dghAutoSortMarking) && Column->GetTitle()->GetTitleButton()) {
    insert("(降序)", FilterSortItem(2));
    insert("(升序)", FilterSortItem(1));
    insert("-", FilterLineItem());
  }
  insert("(取消过滤)", FilterSpecItem(kFilterSpecClearAll));
  if (!Grid->GetSTFilter()->GetInstantApply()) insert("(Apply filter)", FilterSpecItem(kFilterSpecApply));
  insert("(Custom...)", FilterSpecItem(kFilterSpecCustom));
  insert("(全部)", FilterSpecItem(kFilterSpecAll));
  insert("(非空)", FilterSpecItem(kFilterSpecNotEmpty));
  insert("(空)", FilterSpecItem(kFilterSpecEmpty));
}

// No dataset of this system offers its own value list: the default list serves every grid.
void TDBGridWubCenter::FillFilterDataItems(TCustomDBGridWub* Grid, TColumnWub* Column, TStrings* Items) {
  DefaultFillFilterDataItems(Grid, Column, Items);
}

void TDBGridWubCenter::DefaultFillFilterDataItems(TCustomDBGridWub* Grid, TColumnWub* Column, TStrings* Items) {
  IMemTableDataFieldValueListWub* list = Grid->FilterValueListOf(Column);
  if (!list) return;
  // A list source's dataset has fields of its own, which the grid's conditions do not name.
  if (!Column->GetSTFilter()->GetListSource()) list->SetFilter(OtherColumnsFilterText(Grid, Column));
  TStringList* values = list->GetValues();
  TStrings* keys = Column->GetKeyList();
  TStrings* picks = Column->GetPickList();
  const bool keyPick = keys->GetCount() > 0 && picks->GetCount() > 0;
  Items->BeginUpdate();
  auto end = Finally([&] { Items->EndUpdate(); });
  for (Integer i = 0; i < values->GetCount(); ++i) {
    String text = values->Get(i);
    if (keyPick) {
      const Integer key = keys->IndexOf(text);
      if (key >= 0 && key < picks->GetCount()) text = picks->Get(key);
    }
    Items->AddObject(text, FilterDataItem());
  }
}
