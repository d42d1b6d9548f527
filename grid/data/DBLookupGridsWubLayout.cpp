// The lookup grid's size and looks: heights snapped to whole rows, the row count, list columns
// fitted to the client width, the special row painted in the filter row's place, the highlighted
// key record, and the vertical scroll bar over the list's records.

#include <algorithm>
#include <vector>

#include "grid/data/DBLookupGridsWub.h"
#include "platform/rtl/ScopeGuard.h"
#include "grid/data/DBGridWubScrollBars.h"
#include "grid/data/DBGridWubDataLink.h"

// ==== Heights =====================================================================================

Integer TDBLookupGridWub::LineWidthUsed() const { return GetOptions().Contains(dgRowLines) ? GetGridLineWidth() : 0; }

Integer TDBLookupGridWub::BorderSize() {
  if (!HandleAllocated()) return 0;
  RECT window{}, client{};
  ::GetWindowRect(GetHandle(), &window);
  ::GetClientRect(GetHandle(), &client);
  return (window.Bottom - window.Top) - (client.Bottom - client.Top);
}

// The grid's data row height (measured from the font until the grid laid itself out) and its line.
Integer TDBLookupGridWub::ListRowHeight() {
  const Integer height = GetDefaultDataRowHeight();
  return (height > 0 ? height : CalcDefaultRowHeight()) + LineWidthUsed();
}

Integer TDBLookupGridWub::SpecRowHeight() { return ListRowHeight(); }

// The title row and the line the grid counts under it.
Integer TDBLookupGridWub::TitleHeight() {
  if (!GetShowTitles()) return 0;
  if (GetTitleRowHeight() == 0) LayoutChanged();
  return GetTitleRowHeight() + GetGridLineWidth();
}

Integer TDBLookupGridWub::GetFilterRowCount() const {
  return TCustomDBGridWub::GetFilterRowCount() + (specRow_ && specRow_->GetVisible() ? 1 : 0);
}

// The height holds whole rows of records, at least one, under the titles and the special row.
void TDBLookupGridWub::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  if (IsLoading() || updatingRowCount_) {
    TCustomDBGridWub::SetBounds(ALeft, ATop, AWidth, AHeight);
    return;
  }
  specRowHeight_ = specRow_->GetVisible() ? SpecRowHeight() : 0;
  const Integer step = std::max<Integer>(1, ListRowHeight()), border = BorderSize(), titles = TitleHeight();
  rowCount_ = std::clamp<Integer>((AHeight - border - titles - specRowHeight_) / step, MinRows, MaxRows);
  TCustomDBGridWub::SetBounds(ALeft, ATop, AWidth,
                              titles + border + rowCount_ * step + specRowHeight_ + LineWidthUsed());
}

void TDBLookupGridWub::SetRowCount(Integer Value) {
  rowCount_ = std::clamp(Value, MinRows, MaxRows);
  ApplyRowCount();
}

void TDBLookupGridWub::ApplyRowCount() {
  if (IsLoading() || updatingRowCount_) return;
  auto guard = RaiseFlag(updatingRowCount_);
  specRowHeight_ = specRow_->GetVisible() ? SpecRowHeight() : 0;
  const Integer height = TitleHeight() + LineWidthUsed() + rowCount_ * ListRowHeight() + BorderSize() + specRowHeight_;
  TCustomDBGridWub::SetBounds(GetLeft(), GetTop(), GetWidth(), height);
}

void TDBLookupGridWub::SetShowTitles(bool Value) {
  if (Value == GetShowTitles()) return;
  SetOptions(Value ? GetOptions() + TDBGridOptions{dgTitles} : GetOptions() - TDBGridOptions{dgTitles});
  ApplyRowCount();
}

void TDBLookupGridWub::SetUseMultiTitle(bool Value) {
  TCustomDBGridWub::SetUseMultiTitle(Value);
  ApplyRowCount();
}

void TDBLookupGridWub::CreateWnd() {
  TCustomDBGridWub::CreateWnd();
  ApplyRowCount();
}

void TDBLookupGridWub::LayoutChanged() {
  TCustomDBGridWub::LayoutChanged();
  if (!IsLoading()) UpdateListState();
}

// ==== Column widths ===============================================================================

Integer TDBLookupGridWub::TotalColumnsWidth() {
  Integer total = 0;
  const bool lines = GetOptions().Contains(dgColLines);
  for (Integer i = 0; i < GetVisibleColumns().GetCount(); ++i) {
    TColumnWub* column = GetVisibleColumns().GetItem(i);
    total += (autoFit_ ? column->GetAutoFitBaseWidth() : column->GetWidth()) + (lines ? GetGridLineWidth() : 0);
  }
  return total;
}

void TDBLookupGridWub::SetAutoFitColWidths(bool Value) {
  if (Value == autoFit_) return;
  autoFit_ = Value;
  // Columns that fit need no horizontal bar; the bar's own setting comes back afterwards.
  TDBGridWubScrollBar* bar = GetHorzScrollBar();
  if (Value) {
    horzModeBeforeFit_ = bar->GetVisibleMode();
    bar->SetVisibleMode(sbNeverShowWub);
  } else {
    bar->SetVisibleMode(horzModeBeforeFit_);
  }
  ApplyRowCount();
  UpdateVertScrollBar();
  UpdateColumnsWidth();
}

// The columns fitted to the client width once; what they got is kept as their widths.
void TDBLookupGridWub::UpdateColumnsWidth() {
  if (syncingWidths_) return;
  if (autoFit_) SyncWidthsToClient(true);
  ApplyRowCount();
}

// The visible columns share the client width in proportion to their base widths (the last one
// takes what rounding leaves); with KeepAsBase the widths they get become their base widths.
void TDBLookupGridWub::SyncWidthsToClient(bool KeepAsBase) {
  if (!HandleAllocated() || syncingWidths_) return;
  auto guard = RaiseFlag(syncingWidths_);
  const TColumnsWubList& visible = GetVisibleColumns();
  const Integer count = visible.GetCount();
  if (count == 0) return;
  auto baseOf = [](TColumnWub* Column) {
    return std::max<Integer>(1, Column->GetAutoFitBaseWidth() > 0 ? Column->GetAutoFitBaseWidth() : Column->GetWidth());
  };
  Integer baseSum = 0;
  for (Integer i = 0; i < count; ++i) baseSum += baseOf(visible.GetItem(i));
  const Integer lines = GetOptions().Contains(dgColLines) ? count * GetGridLineWidth() : 0;
  const Integer room = std::max<Integer>(count, GetClientWidth() - lines);
  Integer given = 0;
  std::vector<Integer> widths(static_cast<size_t>(count));
  for (Integer i = 0; i < count; ++i) {
    widths[size_t(i)] =
        i + 1 < count ? std::max<Integer>(1, baseOf(visible.GetItem(i)) * room / baseSum) : room - given;
    given += widths[size_t(i)];
  }
  for (Integer i = 0; i < count; ++i) {
    TColumnWub* column = visible.GetItem(i);
    column->SetWidth(widths[size_t(i)]);
    if (KeepAsBase) column->SetAutoFitBaseWidth(widths[size_t(i)]);
  }
}

// A column the user sized makes the client as wide as the columns, which keep their widths.
void TDBLookupGridWub::ColWidthsChanged() {
  TCustomDBGridWub::ColWidthsChanged();
  if (syncingWidths_ || !autoFit_ || !IsSizingColumn()) return;
  auto guard = RaiseFlag(syncingWidths_);
  const bool lines = GetOptions().Contains(dgColLines);
  Integer total = 0;
  for (Integer i = 0; i < GetVisibleColumns().GetCount(); ++i) {
    TColumnWub* column = GetVisibleColumns().GetItem(i);
    total += column->GetWidth() + (lines ? GetGridLineWidth() : 0);
    column->SetAutoFitBaseWidth(column->GetWidth());
  }
  SetClientWidth(total);
}

void TDBLookupGridWub::WMSize(TMessage& Message) {
  InheritedMessage<TDBLookupGridWub>(Message);
  // The base widths stay: a grid made narrow and wide again gives its columns their shares back.
  if (autoFit_ && !GetControlState().Contains(csCreating)) SyncWidthsToClient(false);
}

// ==== Painting ====================================================================================

void TDBLookupGridWub::DrawTitleCell(Integer ACol, Integer ARow, Integer AreaCol, Integer AreaRow, const TRect& ARect,
                                     TGridDrawState State, Word CellType) {
  if ((CellType & 0xFF00) == kCellAreaFilterRow && specRow_->GetVisible())
    DrawFilterCell(ACol, ARow, AreaCol, AreaRow, ARect, State, CellType);
  else
    TCustomDBGridWub::DrawTitleCell(ACol, ARow, AreaCol, AreaRow, ARect, State, CellType);
}

// The column's cell of the special row, highlighted while the special row is the selection, which
// is then outlined by a focus rectangle over the whole row.
void TDBLookupGridWub::DrawFilterCell(Integer ACol, Integer ARow, Integer AreaCol, Integer, const TRect& ARect,
                                      TGridDrawState, Word) {
  TCanvas* canvas = GetCanvas();
  TColumnWub* column = GetColumns()->GetItem(AreaCol);
  auto* lookupColumn = dynamic_cast<TDBLookupGridColumnWub*>(column);
  TGridColumnSpecCellWub* cell = lookupColumn ? lookupColumn->GetSpecCell() : nullptr;
  canvas->SetFont(cell ? cell->GetFont() : specRow_->GetFont());
  TColor background = cell ? cell->GetColor() : specRow_->GetColor();
  const bool selected = specRow_->GetSelected();
  if (selected) {
    background = clHighlight;
    canvas->GetFont()->SetColor(clHighlightText);
  }
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->GetBrush()->SetColor(background);
  String text = cell ? cell->GetText() : specRow_->CellTextByIndex(AreaCol);
  WriteCellText(column, canvas, ARect, true, 2, 2, text, column->GetAlignment(), tlTop, false, false, 0, 0);
  if (!selected || ACol != DataToRawColumn(GetVisibleColumns().GetCount() - 1)) return;
  TRect row = BoxRect(GetFixedCols(), ARow, ACol, ARow);
  row.Left = 0;
  canvas->GetPen()->SetColor(clWindowText);
  canvas->GetBrush()->SetColor(clWindow);
  canvas->DrawFocusRect(row);
}

bool TDBLookupGridWub::IsCell3D(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState State) {
  Integer areaCol = 0, areaRow = 0;
  if ((GetCellType(ACol, ARow, areaCol, areaRow) & 0xFF00) == kCellAreaFilterRow) return false;
  return TCustomDBGridWub::IsCell3D(ACol, ARow, ARect, State);
}

// ==== The vertical scroll bar =====================================================================

void TDBLookupGridWub::UpdateVertScrollBar() {
  if (HasMemTable()) return TCustomDBGridWub::UpdateVertScrollBar();
  if (!HandleAllocated() || !GetDataLink()) return;
  SCROLLINFO bar{};
  bar.cbSize = sizeof(bar);
  bar.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  bar.nMin = 0, bar.nMax = 2, bar.nPage = 0, bar.nPos = 0;
  TDataSet* list = ListDataSet();
  if (listActive_ && list && list->GetActive()) {
    const Integer window = GetDataLink()->GetRecordCount(), active = GetDataLink()->GetActiveRecord();
    if (list->IsSequenced()) {
      bar.nMax = std::max<Integer>(0, list->GetRecordCount() - 1);
      bar.nPage = UINT(rowCount_);
      const bool browsing = list->GetState() == dsBrowse || list->GetState() == dsEdit;
      bar.nPos = browsing ? std::max<Integer>(0, list->GetRecNo() - active - 1) : 0;
    } else if (window < rowCount_) {
      bar.nMax = 0;
    } else {
      bar.nMax = 4;
      bar.nPos = list->GetBof() ? 0 : list->GetEof() ? 4 : 2;
    }
  }
  SCROLLINFO old{};
  old.cbSize = sizeof(old);
  old.fMask = SIF_ALL;
  GetScrollInfo(GetHandle(), SB_VERT, &old);
  if (old.nMin != bar.nMin || old.nMax != bar.nMax || old.nPage != bar.nPage || old.nPos != bar.nPos)
    SetScrollInfo(GetHandle(), SB_VERT, &bar, TRUE);
}

// The record numbered Top + 1 becomes the first shown: the list moves to the last record of that
// window going down, or to its first going up, and the window follows as far as it must.
void TDBLookupGridWub::ScrollListTopTo(Integer Top) {
  TDataSet* list = ListDataSet();
  TGridDataLinkWub* link = GetDataLink();
  const Integer current = list->GetRecNo(), top = current - link->GetActiveRecord() - 1;
  if (Top > top)
    link->MoveBy(Top + link->GetBufferCount() - current);
  else if (Top < top)
    link->MoveBy(Top + 1 - current);
}

// The bar moves the list through its records: by lines, pages, to the ends, or with the thumb.
void TDBLookupGridWub::WMVScroll(TMessage& Message) {
  // The rows of an in-memory table scroll as the data grid's do.
  if (HasMemTable()) return InheritedMessage<TDBLookupGridWub>(Message);
  TGridDataLinkWub* link = GetDataLink();
  TDataSet* list = ListDataSet();
  if (!listActive_ || !list || !list->GetActive()) return;
  const Integer active = link->GetActiveRecord(), count = link->GetRecordCount();
  const Integer pos = HIWORD(Message.WParam);
  switch (LOWORD(Message.WParam)) {
    case SB_LINEUP: link->MoveBy(-active - 1); break;
    case SB_LINEDOWN: link->MoveBy(count - active); break;
    case SB_PAGEUP: link->MoveBy(1 - active - count); break;
    case SB_PAGEDOWN: link->MoveBy(2 * count - active - 2); break;
    case SB_THUMBPOSITION:
      if (list->IsSequenced())
        ScrollListTopTo(pos);
      else if (pos == 0)
        list->First();
      else if (pos == 1)
        link->MoveBy(1 - active - count);
      else if (pos == 3)
        link->MoveBy(2 * count - active - 2);
      else if (pos == 4)
        list->Last();
      break;
    case SB_THUMBTRACK:
      if (list->IsSequenced()) ScrollListTopTo(pos);
      break;
    case SB_TOP: list->First(); break;
    case SB_BOTTOM: list->Last(); break;
    default: break;
  }
}
