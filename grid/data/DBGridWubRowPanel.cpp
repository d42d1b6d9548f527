// The row panel: each record laid out as a panel of lines, every column on its line at its place.
// The columns' places and the panel's size, stretching the panel, the columns' order by place,
// finding a column in the panel, the current column inside it and the searches that move it.

#include <algorithm>
#include <vector>

#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubPanels.h"
#include "grid/data/DBGridWubInternal.h"

// ==== The columns' places =========================================================================

// Columns are laid left to right on their lines; a column spanning several lines starts right of
// the longest of them, and every line it spans continues after it.
void TDBGridColumnsWub::LayoutPanel() {
  const Integer lineHeight = grid_->CalcTitleRowHeight(), lineWidth = grid_->GetGridLineWidth();
  const Integer step = lineWidth + lineHeight, indent = grid_->GetGroupIndent();
  std::vector<Integer> freeX(1, 0);
  for (Integer i = 0; i < GetCount(); ++i) {
    TColumnWub* column = GetItem(i);
    const Integer line = column->GetPanelLine(), lines = column->GetPanelLineCount();
    if (freeX.size() < size_t(line + lines)) freeX.resize(size_t(line + lines), 0);
    auto first = freeX.begin() + line, last = first + lines;
    TRowPanelPlaceWub& place = column->panelPlace_;
    place.X = *std::max_element(first, last);
    place.Y = line * step;
    place.Width = column->GetVisible() ? column->GetWidth() : 0;
    place.Height = lines * step - 1;
    place.ContentX = place.X;
    place.ContentWidth = place.Width;
    if (place.X == 0) {
      place.Width += indent;
      place.ContentX += indent;
    }
    const Integer next = column->GetVisible() ? place.X + place.Width + lineWidth : place.X;
    std::fill(first, last, next);
  }
  Integer width = 0, height = lineHeight;
  for (Integer i = 0; i < GetCount(); ++i) {
    TColumnWub* column = GetItem(i);
    if (!column->GetVisible()) continue;
    const TRowPanelPlaceWub& place = column->GetRowPanelPlace();
    width = std::max(width, place.X + column->GetWidth());
    height = std::max(height, place.Y + place.Height);
  }
  grid_->SetRowPanelSize(width, height);
}

namespace {

// Edge × NewWidth / OldWidth to the nearest whole pixel, an exact half to the even neighbour. The
// quotient is taken exactly: a ratio worked out first in floating point could put an exact half a
// hair above or below itself.
Integer ScaleEdge(Integer Edge, Integer OldWidth, Integer NewWidth) {
  Int64 num = Int64(Edge) * NewWidth, den = OldWidth;
  if (den < 0) num = -num, den = -den;
  Int64 quotient = num / den, rest = num % den;
  if (rest < 0) --quotient, rest += den;
  if (2 * rest > den || (2 * rest == den && quotient % 2 != 0)) ++quotient;
  return Integer(quotient);
}

}  // namespace

// Both edges of every column move in proportion; a panel that had no width (every column hidden)
// has no proportion and keeps its widths.
void TDBGridColumnsWub::ScalePanelWidths(Integer OldWidth, Integer NewWidth) {
  if (OldWidth != 0) {
    const Integer lineWidth = grid_->GetGridLineWidth();
    BeginUpdate();
    auto endUpdate = Finally([&] { EndUpdate(); });
    for (Integer i = 0; i < GetCount(); ++i) {
      TColumnWub* column = GetItem(i);
      const Integer x = column->GetRowPanelPlace().X;
      const Integer right = ScaleEdge(column->GetWidth() + x + lineWidth, OldWidth, NewWidth);
      const Integer width = right - ScaleEdge(x, OldWidth, NewWidth) - lineWidth;
      if (width != column->GetWidth()) column->SetWidth(width);
    }
  }
  LayoutPanel();
}

// ==== Searching the panel =========================================================================

bool TDBGridColumnsWub::IsLeftToRightPanel() const {
  return grid_->GetRowPanel()->GetActive() &&
         grid_->GetRowPanel()->GetTabNavigationType() == rpntLeftToRightPriorityWub;
}

TColumnWub* TDBGridColumnsWub::FindRowPanelColumn(TColumnWub* Column, bool Forward, bool OnlyInput, bool Wrap) const {
  const TRowPanelPlaceWub& from = Column->GetRowPanelPlace();
  TColumnWub* found = nullptr;
  auto candidate = [&](TColumnWub* c) { return c->GetVisible() && (!OnlyInput || c->AcceptsInput()); };
  for (Integer i = 0; i < GetCount(); ++i) {
    TColumnWub* c = GetItem(i);
    const TRowPanelPlaceWub& p = c->GetRowPanelPlace();
    if (!candidate(c) || p.Y != from.Y) continue;
    const Integer best = found ? found->GetRowPanelPlace().ContentX : 0;
    if (Forward && p.ContentX > from.ContentX && (!found || p.ContentX < best)) found = c;
    if (!Forward && p.ContentX < from.ContentX && (!found || p.ContentX > best)) found = c;
  }
  if (found || !Wrap) return found ? found : Column;
  for (Integer i = 0; i < GetCount(); ++i) {
    TColumnWub* c = GetItem(i);
    const TRowPanelPlaceWub& p = c->GetRowPanelPlace();
    if (!candidate(c) || (Forward ? p.Y <= from.Y : p.Y >= from.Y)) continue;
    if (!found) {
      found = c;
      continue;
    }
    const TRowPanelPlaceWub& b = found->GetRowPanelPlace();
    if (Forward ? p.Y <= b.Y && p.X <= b.X : p.Y >= b.Y && p.X >= b.X) found = c;
  }
  return found ? found : Column;
}

TColumnWub* TDBGridColumnsWub::FindVerticalNeighbour(TColumnWub* Column, bool Down) const {
  const TRowPanelPlaceWub& from = Column->GetRowPanelPlace();
  const TRowPanelPlaceWub& band = (navigationAnchor_ ? navigationAnchor_ : Column)->GetRowPanelPlace();
  const Integer a = band.X, b = band.X + band.Width;
  TColumnWub* found = nullptr;
  for (Integer i = 0; i < GetCount(); ++i) {
    TColumnWub* c = GetItem(i);
    const TRowPanelPlaceWub& p = c->GetRowPanelPlace();
    const Integer left = p.X, right = p.X + p.Width;
    const bool overlaps = (left <= a && a <= right) || (a <= left && left <= b);
    if (!c->GetVisible() || !overlaps || c == Column) continue;
    if (Down ? p.Y < from.Y + from.Height : p.Y >= from.Y) continue;
    if (!found) {
      found = c;
      continue;
    }
    const TRowPanelPlaceWub& f = found->GetRowPanelPlace();
    const bool nearer = Down ? p.Y < f.Y : p.Y > f.Y;
    if (nearer || (p.Y == f.Y && p.X < f.X)) found = c;
  }
  return found ? found : Column;
}

TColumnWub* TDBGridColumnsWub::TopColumnInBand(TColumnWub* Column) const {
  for (TColumnWub* up = FindVerticalNeighbour(Column, false); up != Column;) {
    Column = up;
    up = FindVerticalNeighbour(Column, false);
  }
  return Column;
}

TColumnWub* TDBGridColumnsWub::BottomColumnInBand(TColumnWub* Column) const {
  for (TColumnWub* down = FindVerticalNeighbour(Column, true); down != Column;) {
    Column = down;
    down = FindVerticalNeighbour(Column, true);
  }
  return Column;
}

void TDBGridColumnsWub::Notify(TCollectionItem* Item, TCollectionNotification Action) {
  if (Action == cnAdded) return;
  if (Action == cnExtracting) ++removedCount_;
  if (Item == navigationAnchor_) navigationAnchor_ = nullptr;
  if (grid_) {
    // A column on its way out is laid out no more: the row heights the grouping recomputes below
    // must not ask it. Compared by address only, as its destructor may be running.
    TColumnsWubList& visible = grid_->visibleColumns_;
    Integer kept = 0;
    for (Integer i = 0; i < visible.GetCount(); ++i)
      if (static_cast<const void*>(visible.GetItem(i)) != static_cast<const void*>(Item))
        visible.SetItem(kept++, visible.GetItem(i));
    visible.SetCount(kept);
  }
  if (grid_ && grid_->GetDataGrouping()) grid_->GetDataGrouping()->ColumnRemoved(Item);
}

// ==== The grid ====================================================================================

Integer TCustomDBGridWub::CalcTitleRowHeight() {
  return TextExtentIn(titleFont_.get(), "Wg").cy + 4 + (GetFlat() ? 0 : 1);
}

void TCustomDBGridWub::SortColumnsByPanelPosition() {
  if (!rowPanel_->GetActive()) return;
  std::vector<TColumnWub*> order;
  for (Integer i = 0; i < columns_->GetCount(); ++i) order.push_back(columns_->GetItem(i));
  std::stable_sort(order.begin(), order.end(), [](TColumnWub* a, TColumnWub* b) {
    const TRowPanelPlaceWub &p = a->GetRowPanelPlace(), &q = b->GetRowPanelPlace();
    if (p.X != q.X) return p.X < q.X;
    if (p.Y != q.Y) return p.Y < q.Y;
    return !a->GetVisible() && b->GetVisible();
  });
  // The current column stays the same column at its new index.
  TColumnWub* current = CurrentColumn();
  columns_->BeginUpdate();
  auto endUpdate = Finally([&] { columns_->EndUpdate(); });
  for (Integer i = 0; i < Integer(order.size()); ++i)
    if (order[size_t(i)]->GetIndex() != i) order[size_t(i)]->SetIndex(i);
  if (current) panelColumn_ = current->GetIndex();
}

namespace {

bool PanelRectHolds(const TPoint& P, Integer X, Integer Y, Integer Width, Integer Height, Integer Right,
                    Integer Bottom) {
  return P.X >= X && P.X < X + Width + Right && P.Y >= Y && P.Y < Y + Height + Bottom;
}

}  // namespace

TColumnWub* TCustomDBGridWub::PanelColumnAt(TPoint Point, bool UseLayout) {
  if (UseRightToLeftAlignment()) Point.X = rowPanelWidth_ - 1 - Point.X;
  const Integer line = GetGridLineWidth();
  const Integer right = options_.Contains(dgColLines) ? line : 0, bottom = options_.Contains(dgRowLines) ? line : 0;
  for (Integer i = 0; i < columns_->GetCount(); ++i) {
    TColumnWub* column = columns_->GetItem(i);
    const TRowPanelPlaceWub& p = column->GetRowPanelPlace();
    const Integer x = UseLayout ? p.X : p.ContentX, width = UseLayout ? p.Width : p.ContentWidth;
    if (PanelRectHolds(Point, x, p.Y, width, p.Height, right, bottom)) return column;
  }
  return nullptr;
}

TColumnWub* TCustomDBGridWub::PanelColumnAtPoint(TPoint Point, TRect& Rect, bool WithLines) {
  const Integer line = WithLines ? GetGridLineWidth() : 0;
  for (Integer i = 0; i < columns_->GetCount(); ++i) {
    TColumnWub* column = columns_->GetItem(i);
    const TRowPanelPlaceWub& p = column->GetRowPanelPlace();
    if (!PanelRectHolds(Point, p.X, p.Y, p.Width, p.Height, line, line)) continue;
    Rect = TRect(p.X, p.Y, p.X + p.Width, p.Y + p.Height);
    return column;
  }
  Rect = TRect();
  return nullptr;
}

TGridOptionsWub TCustomDBGridWub::GetDesignOptions() {
  if (!IsDesigning()) return TCustomGridWub::GetOptions();
  TGridOptionsWub options{gwoColSizing};
  if (columns_->GetState() == csCustomized) options << gwoColMoving;
  if (rowPanel_->GetActive()) options << gwoRowSizing;
  return options;
}

// ==== The current column inside the panel =========================================================

void TCustomDBGridWub::SetPanelColumn(Integer DataCol) {
  if (DataCol == panelColumn_) return;
  ScrollToPanelColumn(DataCol);
  panelColumn_ = DataCol;
  UpdateEdit();
  InvalidateRow(GetRow());
}

void TCustomDBGridWub::ScrollToPanelColumn(Integer DataCol) {
  if (!HandleAllocated() || DataCol < 0 || DataCol >= columns_->GetCount()) return;
  const TRowPanelPlaceWub& place = columns_->GetItem(DataCol)->GetRowPanelPlace();
  const Integer left = place.ContentX, right = place.ContentX + place.ContentWidth;
  const Integer room = CalcDrawInfo().Horz.GetScrollRoom();
  Integer shown = GetHorzPixelOffset();
  if (right > shown + room) {
    const Integer lines = options_.Contains(dgColLines) ? GetGridLineWidth() : 0;
    ScrollByPixels(place.ContentWidth > room ? left - shown : right + lines - (shown + room), 0);
    shown = GetHorzPixelOffset();
  }
  if (left < shown) ScrollByPixels(left - shown, 0);
}

void TCustomDBGridWub::FocusCell(Integer ACol, Integer ARow, bool MoveAnchor) {
  if (!rowPanel_->GetActive()) {
    TCustomGridWub::FocusCell(ACol, ARow, MoveAnchor);
    return;
  }
  MoveColRow(ACol, ARow, true, false, MoveAnchor);
  ScrollToPanelColumn(panelColumn_);
  UpdateEdit();
  Click();
}

void TCustomDBGridWub::SetRowPanel(TGridRowPanelWub* Value) {
  if (Value)
    rowPanel_->Assign(Value);
  else if (IsLoading())
    rowPanel_->SetActive(true);
}

void TCustomDBGridWub::TakePanelColumn(Integer DataCol) {
  panelColumn_ = std::max<Integer>(0, DataCol);
  if (indicatorOffset_ < GetColCount()) SetCol(indicatorOffset_);
}

// The panel fills the raw column after the indicator; the others take no room.
void TCustomDBGridWub::ApplyRowPanelWidths() {
  const Integer hidden = options_.Contains(dgColLines) ? -1 : 0;
  for (Integer raw = indicatorOffset_; raw < GetFullColCount(); ++raw) {
    const Integer width = raw == indicatorOffset_ ? rowPanelWidth_ : hidden;
    SetTabStops(raw, raw == indicatorOffset_);
    if (GetColWidths(raw) != width) SetColWidths(raw, width);
  }
}
