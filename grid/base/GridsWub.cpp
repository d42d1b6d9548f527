#include "grid/base/GridsWub.h"

#include <algorithm>

#include "platform/classes/Filer.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Forms.h"

VCL_IMPLEMENT_CLASS(TGridLineColorsWub)
VCL_IMPLEMENT_CLASS(TGridOutBoundaryDataWub)
VCL_IMPLEMENT_CLASS(TCustomGridWub)
VCL_IMPLEMENT_MESSAGES(TCustomGridWub)

namespace {

constexpr Integer kMaxCountedEntries = 134217726;

[[noreturn]] void GridError(const char* Text) { throw EInvalidGridOperationWub(Text); }

}  // namespace

// ==== counted arrays =============================================================================

Integer CountedCount(const TIntegerArray& A) { return A.empty() ? 0 : A[0]; }

Integer CountedGet(const TIntegerArray& A, Integer Index) { return A[size_t(Index) + 1]; }

void CountedSet(TIntegerArray& A, Integer Index, Integer Value) { A[size_t(Index) + 1] = Value; }

void CountedResize(TIntegerArray& A, Integer N, Integer Default) {
  if (N < 0) GridError("Too many rows or columns deleted");
  if (N >= kMaxCountedEntries) GridError("Grid too large for operation");
  if (N == 0) {
    A.clear();
    return;
  }
  Integer old = CountedCount(A);
  A.resize(size_t(N) + 1, Default);
  if (old == 0) std::fill(A.begin() + 1, A.end(), Default);
  A[0] = N;
}

void CountedInsertDelete(TIntegerArray& A, Integer Index, Integer Amount, Integer Default) {
  Integer count = CountedCount(A);
  if (Index < 0 || Index > count) GridError("Grid index out of range");
  Integer n = count + Amount;
  if (n < 0 || (Amount < 0 && Index - Amount > count)) GridError("Too many rows or columns deleted");
  if (n >= kMaxCountedEntries) GridError("Grid too large for operation");
  if (Amount == 0) return;
  // The entries after the place keep their sizes: only the inserted ones are new.
  auto at = A.begin() + 1 + Index;
  if (Amount > 0)
    A.insert(at, size_t(Amount), Default);
  else
    A.erase(at, at - Amount);
  if (n == 0)
    A.clear();
  else
    A[0] = n;
}

// ==== axis =======================================================================================

Integer TGridAxisWub::Size(Integer Index) const {
  if (!Sizes.empty() && Index >= 0 && Index < CountedCount(Sizes)) return CountedGet(Sizes, Index);
  return DefaultSize;
}

Integer TGridAxisWub::Span(Integer From, Integer To, Integer LineWidth) const {
  if (To <= From) return 0;
  if (Sizes.empty()) return (To - From) * std::max<Integer>(0, DefaultSize + LineWidth);
  Integer sum = 0;
  for (Integer i = From; i < To; ++i) sum += std::max<Integer>(0, Size(i) + LineWidth);
  return sum;
}

Integer TGridAxisGeometry::Step(Integer Index) const { return std::max<Integer>(0, CellSize(Index) + LineWidthUsed); }

Integer TGridAxisGeometry::CellAt(Integer P) const {
  if (P < NearBand) return -1;
  Integer x, from, to;
  if (P < FixedEdge) {
    x = NearBand, from = 0, to = FixedCount;
  } else if (P <= ContraEdge) {
    x = FirstShownStart, from = FirstShown, to = OrdinaryCount;
  } else {
    x = ContraEdge + LineWidthUsed, from = OrdinaryCount, to = AllCount;
  }
  for (Integer i = from; i < to && x <= P; ++i) {
    x += Step(i);
    if (P < x) return i;
  }
  return -1;
}

Integer TGridAxisGeometry::StartOf(Integer Index) const {
  if (Index < FixedCount) return NearBand + Axis->Span(0, Index, LineWidthUsed);
  if (Index >= OrdinaryCount) return ContraEdge + LineWidthUsed + Axis->Span(OrdinaryCount, Index, LineWidthUsed);
  if (Index < FirstShown) return -1;
  Integer x = FirstShownStart;
  for (Integer i = FirstShown; i < Index; ++i) {
    x += Step(i);
    if (x > FarEdge) return -1;
  }
  return x;
}

// Cells are packed into the scrollable room as the layout places them: each takes its size and
// its line, and a cell is whole when its pixels end at or before ContraEdge (its trailing line may
// coincide with the contra separator or fall off the client edge). So the first cell found here
// makes T the last whole cell of the layout.
Integer TGridAxisGeometry::TopLeftEndingAt(Integer T) const {
  T = std::clamp(T, FixedCount, std::max(FixedCount, OrdinaryCount - 1));
  Integer room = ContraEdge - FixedEdge + LineWidthUsed, used = 0, result = T;
  for (Integer i = T; i >= FixedCount; --i) {
    used += Step(i);
    if (used > room) break;
    if (Step(i) > 0) result = i;
  }
  return result;
}

Integer TGridAxisGeometry::GetFurthestPixelPos() const {
  return std::max<Integer>(0, Axis->Span(FixedCount, OrdinaryCount, LineWidthUsed) - LineWidthUsed - GetScrollRoom());
}

Integer TGridAxisGeometry::TopLeftOffsetEndingAt(Integer T) const {
  Integer first = TopLeftEndingAt(T);
  Integer prev = first - 1;
  while (prev >= FixedCount && Step(prev) == 0) --prev;
  if (prev < FixedCount || first > T) return 0;
  // T's trailing line ends where the scrollable area does; the last cell's own pixels do, as
  // its line needs no room.
  Integer left = GetScrollRoom() - Axis->Span(first, T + 1, LineWidthUsed);
  if (Axis->Span(T + 1, OrdinaryCount, LineWidthUsed) == 0) left += LineWidthUsed;
  Integer overhang = Step(prev) - left;
  return std::max<Integer>(overhang, 0);
}

// ==== line colours and bands =====================================================================

TColor TGridLineColorsWub::GetDarkLineColor() { return Or(darkColor_, clGray); }

TColor TGridLineColorsWub::GetBrightLineColor() {
  if (brightColor_ != clDefault) return brightColor_;
  return ColorToRGB(grid_->GetColor()) == ColorToRGB(clSilver) ? clGray : clSilver;
}

TColor TGridLineColorsWub::GetCellLinesColor(Integer ACol, Integer ARow) {
  const Integer cols = grid_->GetColCount(), rows = grid_->GetRowCount();
  if (ACol < grid_->GetFixedCols() - grid_->GetFrozenColCount() ||
      ARow < grid_->GetFixedRows() - grid_->GetFrozenRowCount())
    return GetDarkLineColor();
  if (ACol < cols && ARow < rows) return GetBrightLineColor();
  if (ACol >= cols && ARow < rows) return GetContraColsLineColor();
  return GetContraRowsLineColor();
}

TColor TGridLineColorsWub::GetVertLineColor(Integer ACol, Integer ARow) {
  return ACol == grid_->GetColCount() ? GetContraColSeparatorColor() : GetBrightLineColor();
}

TColor TGridLineColorsWub::GetHorzLineColor(Integer ACol, Integer ARow) {
  return ARow == grid_->GetRowCount() ? GetContraRowSeparatorColor() : GetBrightLineColor();
}

TColor TGridLineColorsWub::GetFrozenVertLineColor(Integer ACol, Integer ARow) {
  if (grid_->GetFrozenColCount() > 0 && ACol == grid_->GetFixedCols() - 1) return GetFrozenLineColor();
  return GetBrightLineColor();
}

TColor TGridLineColorsWub::GetFixedHorzLineColor(Integer ACol, Integer ARow) {
  if (grid_->GetFrozenRowCount() > 0 && ARow == grid_->GetFixedRows() - 1) return GetDarkLineColor();
  return GetBrightLineColor();
}

TColor TGridLineColorsWub::GetTitleVertLineColor() { return Or(titleVertColor_, GetDarkLineColor()); }
TColor TGridLineColorsWub::GetFrozenLineColor() { return Or(frozenColor_, GetDarkLineColor()); }
TColor TGridLineColorsWub::GetContraRowsLineColor() { return Or(contraRowsColor_, GetBrightLineColor()); }
TColor TGridLineColorsWub::GetContraColsLineColor() { return Or(contraColsColor_, GetBrightLineColor()); }
TColor TGridLineColorsWub::GetContraColSeparatorColor() { return Or(contraColSeparatorColor_, GetDarkLineColor()); }
TColor TGridLineColorsWub::GetContraRowSeparatorColor() { return Or(contraRowSeparatorColor_, GetDarkLineColor()); }

void TGridOutBoundaryDataWub::SetTopExtent(Integer Value) {
  if (Value == topExtent_) return;
  topExtent_ = Value;
  grid_->OutBoundaryChanged();
}

bool TGridOutBoundaryDataWub::GetAreaRect(TRect& Rect, Integer Area) {
  const Integer w = grid_->HandleAllocated() ? grid_->GetClientWidth() : grid_->GetWidth();
  const Integer h = grid_->HandleAllocated() ? grid_->GetClientHeight() : grid_->GetHeight();
  const Integer extents[] = {topExtent_, leftExtent_, bottomExtent_, rightExtent_};
  if (Area < 0 || Area > 3 || extents[Area] <= 0) return false;
  switch (Area) {
    case 0:
      Rect = TRect{leftOwnsTopCorner_ ? leftExtent_ : 0, 0, rightOwnsTopCorner_ ? w - rightExtent_ : w, topExtent_};
      break;
    case 2:
      Rect = TRect{leftOwnsBottomCorner_ ? leftExtent_ : 0, h - bottomExtent_,
                   rightOwnsBottomCorner_ ? w - rightExtent_ : w, h};
      break;
    case 1:
      Rect = TRect{0, leftOwnsTopCorner_ ? 0 : topExtent_, leftExtent_, leftOwnsBottomCorner_ ? h : h - bottomExtent_};
      break;
    default:
      Rect = TRect{w - rightExtent_, rightOwnsTopCorner_ ? 0 : topExtent_, w,
                   rightOwnsBottomCorner_ ? h : h - bottomExtent_};
  }
  return true;
}

void TGridOutBoundaryDataWub::InvalidateArea(Integer Area) {
  TRect r;
  if (grid_->HandleAllocated() && GetAreaRect(r, Area)) {
    RECT rc = r;
    InvalidateRect(grid_->GetHandle(), &rc, FALSE);
  }
}

// ==== construction ===============================================================================

TCustomGridWub::TCustomGridWub(TComponent* AOwner) : TCustomControl(AOwner) {
  // The grid raises its click and double click itself, from its own mouse handling.
  SetControlStyle({csCaptureMouse, csOpaque, csDoubleClicks, csNeedsBorderPaint});
  SetColor(clWindow);
  SetParentColor(false);
  SetTabStop(true);
  SetBounds(GetLeft(), GetTop(), cols_.Count * cols_.DefaultSize, rows_.Count * rows_.DefaultSize);
  lineColors_.reset(CreateGridLineColors());
  outBoundary_ = std::make_unique<TGridOutBoundaryDataWub>(this);
  CalcHorzScrollRange();
  CalcVertScrollRange();
}

// The editor is owned by the grid and goes first, with the grid's other components.
TCustomGridWub::~TCustomGridWub() = default;

void TCustomGridWub::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == inplaceEdit_) inplaceEdit_ = nullptr;
}

void TCustomGridWub::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.Style |= WS_TABSTOP;
  if (scrollBars_ == ssVertical || scrollBars_ == ssBoth) Params.Style |= WS_VSCROLL;
  if (scrollBars_ == ssHorizontal || scrollBars_ == ssBoth) Params.Style |= WS_HSCROLL;
  Params.WindowClass.style = CS_DBLCLKS;
  if (borderStyle_ == bsSingle) {
    if (GetCtl3D()) {
      Params.Style &= ~WS_BORDER;
      Params.ExStyle |= WS_EX_CLIENTEDGE;
    } else {
      Params.Style |= WS_BORDER;
    }
  }
}

void TCustomGridWub::CreateWnd() {
  TCustomControl::CreateWnd();
  UpdateScrollRange();
}

// The gesture's capture and timer go with the window: a gesture left running would follow the
// mouse after its release.
void TCustomGridWub::DestroyWnd() {
  CancelGridState();
  TCustomControl::DestroyWnd();
}

// ==== geometry ===================================================================================

Integer TCustomGridWub::LineWidthOf(const TGridAxisWub& A) const {
  bool on = IsHorz(A) ? options_.Contains(gwoFixedColLines) || options_.Contains(gwoColLines)
                      : options_.Contains(gwoFixedRowLines) || options_.Contains(gwoRowLines);
  return on ? gridLineWidth_ : 0;
}

TGridAxisGeometry TCustomGridWub::CalcAxis(const TGridAxisWub& A, Integer ClientSize, Integer NearBand,
                                           Integer FarBand) const {
  TGridAxisGeometry g;
  g.Axis = &A;
  const Integer L = g.LineWidthUsed = LineWidthOf(A);
  g.ClientSize = ClientSize;
  g.ContraCount = A.Contra;
  g.HiddenPart = A.PixelOffset;
  g.ContraEdge = ClientSize - A.Span(A.Count, A.GetFullCount(), L) - (A.Contra > 0 ? L : 0);
  g.NearBand = NearBand;
  g.FarBand = FarBand;
  g.FixedCount = A.Fixed;
  g.FixedEdge = NearBand + A.Span(0, A.Fixed, L);
  g.FirstShown = A.First;
  g.OrdinaryCount = A.Count;
  g.AllCount = A.GetFullCount();
  g.FrozenCount = std::min(A.Frozen, A.Fixed);
  g.FrozenEdge = g.FixedEdge - A.Span(A.Fixed - g.FrozenCount, A.Fixed, L);
  g.FarEdge = ClientSize - FarBand;
  g.FirstShownStart = g.FixedEdge - g.HiddenPart;
  g.LastWholeCell = g.FirstShown;
  g.LastWholeEdge = g.FixedEdge;
  Integer x = g.FirstShownStart;
  // A cell is whole when it fits with its trailing line.
  for (Integer i = g.FirstShown; i < A.Count && x < g.ContraEdge; ++i) {
    Integer step = g.Step(i);
    if (x + step > g.ContraEdge) {
      x = g.ContraEdge;
      break;
    }
    x += step;
    // A hidden cell never becomes the last whole one on its own account.
    if (step > 0) g.LastWholeCell = i;
    g.LastWholeEdge = x;
  }
  g.CellsEdge = std::min(x, g.ContraEdge);
  g.DrawnEdge = A.Contra > 0 ? g.FarEdge : g.CellsEdge;
  return g;
}

TGridAxisGeometry TCustomGridWub::AxisGeometryFor(const TGridAxisWub& A, Integer ClientSize) const {
  const TGridOutBoundaryDataWub& b = *outBoundary_;
  return IsHorz(A) ? CalcAxis(A, ClientSize, b.GetLeftExtent(), b.GetRightExtent())
                   : CalcAxis(A, ClientSize, b.GetTopExtent(), b.GetBottomExtent());
}

TGridDrawGeometry TCustomGridWub::CalcDrawInfo() {
  const bool real = HandleAllocated();
  const Integer w = real ? GetClientWidth() : GetWidth();
  const Integer h = real ? GetClientHeight() : GetHeight();
  return {AxisGeometryFor(cols_, w), AxisGeometryFor(rows_, h)};
}

// Mirrored, the pixel x of the client area shows what pixel ClientSize - 1 - x shows left to
// right; the bands and the contra columns are mirrored with the cells.
TGridCoord TCustomGridWub::CellAtPoint(const TGridDrawGeometry& G, Integer X, Integer Y) {
  if (UseRightToLeftAlignment()) X = G.Horz.ClientSize - 1 - X;
  return {G.Horz.CellAt(X), G.Vert.CellAt(Y)};
}

TGridCoord TCustomGridWub::MouseToCell(Integer X, Integer Y) {
  TGridCoord c = CellAtPoint(CalcDrawInfo(), X, Y);
  if (c.X < 0 || c.Y < 0) return {-1, -1};
  return c;
}

TRect TCustomGridWub::CellRect(Integer ACol, Integer ARow) { return BoxRect(ACol, ARow, ACol, ARow); }

TRect TCustomGridWub::BoxRect(Integer ALeft, Integer ATop, Integer ARight, Integer ABottom) {
  return BoxRectEx(CalcDrawInfo(), TGridCellBlock{ALeft, ATop, ARight, ABottom}, false);
}

namespace {

// The pixels cells S..E take along one axis, as far as they are shown: [Lo, Hi). A cell of no
// width has an empty extent at its place; false when none of them shows or the block ends before
// it starts (a hidden cell alone), so a rectangle never ends before it starts.
bool AxisExtent(const TGridAxisGeometry& g, Integer S, Integer E, bool IncludeLines, Integer& Lo, Integer& Hi) {
  if (E < S || E < 0 || S >= g.AllCount) return false;
  Integer lastShown = g.FirstShown;
  for (Integer x = g.FirstShownStart; lastShown < g.OrdinaryCount; ++lastShown) {
    if (x >= g.ContraEdge) break;
    x += g.Step(lastShown);
  }
  --lastShown;  // the last scrollable cell that starts before the contra part
  auto firstVisible = [&](Integer i) -> Integer {
    i = std::max<Integer>(i, 0);
    if (i < g.FixedCount) return i;
    if (i < g.OrdinaryCount) {
      i = std::max(i, g.FirstShown);
      if (i <= lastShown) return i;
      i = g.OrdinaryCount;
    }
    return i < g.AllCount ? i : -1;
  };
  auto lastVisible = [&](Integer e) -> Integer {
    e = std::min(e, g.AllCount - 1);
    if (e >= g.OrdinaryCount) return e;
    if (e >= g.FirstShown && lastShown >= g.FirstShown) return std::min(e, lastShown);
    return std::min(e, g.FixedCount - 1);
  };
  Integer a = firstVisible(S), b = lastVisible(E);
  if (a < 0 || b < 0 || b < a) return false;
  // A first shown cell scrolled by more than the fixed cells' width starts left of the client
  // area: it is cut at the fixed edge below, as every cell shown in part is.
  Lo = g.StartOf(a);
  Hi = g.StartOf(b) + g.CellSize(b);
  if (g.IsScrollable(a)) Lo = std::max(Lo, g.FixedEdge);
  Hi = std::min(Hi, b < g.OrdinaryCount ? g.ContraEdge : g.FarEdge);
  if (Hi < Lo) return false;
  if (IncludeLines) Hi += g.LineWidthUsed;
  return true;
}

}  // namespace

TRect TCustomGridWub::BoxRectEx(const TGridDrawGeometry& G, const TGridCellBlock& Block, bool IncludeLines) {
  TRect r{0, 0, 0, 0};
  Integer l, rt, t, b;
  if (!AxisExtent(G.Horz, Block.Left, Block.Right, IncludeLines, l, rt) ||
      !AxisExtent(G.Vert, Block.Top, Block.Bottom, IncludeLines, t, b))
    return r;
  if (IsMirroring()) return TRect{G.Horz.ClientSize - rt, t, G.Horz.ClientSize - l, b};
  return TRect{l, t, rt, b};
}

Integer TCustomGridWub::GetMaxLeftCol() { return CalcDrawInfo().Horz.TopLeftEndingAt(cols_.Count - 1); }
Integer TCustomGridWub::GetMaxTopRow() { return CalcDrawInfo().Vert.TopLeftEndingAt(rows_.Count - 1); }

Integer TCustomGridWub::GetVisibleColCount() { return CalcDrawInfo().Horz.LastWholeCell - cols_.First + 1; }
Integer TCustomGridWub::GetVisibleRowCount() { return CalcDrawInfo().Vert.LastWholeCell - rows_.First + 1; }
Integer TCustomGridWub::GetGridWidth() { return CalcDrawInfo().Horz.CellsEdge; }
Integer TCustomGridWub::GetGridHeight() { return CalcDrawInfo().Vert.CellsEdge; }

TGridCellBlock TCustomGridWub::GetSelection() const {
  return TGridCellBlock{std::min(current_.X, anchor_.X), std::min(current_.Y, anchor_.Y),
                        std::max(current_.X, anchor_.X), std::max(current_.Y, anchor_.Y)};
}

// ==== invalidation ===============================================================================

void TCustomGridWub::InvalidateBlock(const TGridCellBlock& Block) {
  if (!HandleAllocated()) return;
  TRect r = BoxRectEx(CalcDrawInfo(), Block, true);
  if (IsRectEmpty(r)) return;
  RECT rc = r;
  InvalidateRect(GetHandle(), &rc, FALSE);
}

void TCustomGridWub::InvalidateCell(Integer ACol, Integer ARow) { InvalidateBlock({ACol, ARow, ACol, ARow}); }
// The block reaches into the contra cells; BoxRectEx keeps what is shown of it.
void TCustomGridWub::InvalidateCol(Integer ACol) { InvalidateBlock({ACol, 0, ACol, rows_.GetFullCount() - 1}); }
void TCustomGridWub::InvalidateRow(Integer ARow) { InvalidateBlock({0, ARow, cols_.GetFullCount() - 1, ARow}); }

void TCustomGridWub::InvalidateSelectionChange(const TGridCellBlock& Old) {
  if (!HandleAllocated()) return;
  TGridDrawGeometry g = CalcDrawInfo();
  TRect a = BoxRectEx(g, Old, true), b = BoxRectEx(g, GetSelection(), true);
  auto invalidate = [this](const TRect& r) {
    if (IsRectEmpty(r)) return;
    RECT rc = r;
    InvalidateRect(GetHandle(), &rc, FALSE);
  };
  TRect both;
  if (!IntersectRect(both, a, b)) {
    invalidate(a);
    invalidate(b);
    return;
  }
  // The strips of each rectangle outside the other: only they change.
  for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
    invalidate(TRect{x.Left, x.Top, x.Right, std::min(x.Bottom, y.Top)});
    invalidate(TRect{x.Left, std::max(x.Top, y.Bottom), x.Right, x.Bottom});
    invalidate(TRect{x.Left, both.Top, std::min(x.Right, y.Left), both.Bottom});
    invalidate(TRect{std::max(x.Left, y.Right), both.Top, x.Right, both.Bottom});
  }
  // Selecting rows, one focus rectangle surrounds the whole selection: the old one runs through
  // cells that stay selected and the new one along them, so both outlines are repainted too (a
  // pixel wider each way, for the mirrored drawing of a right-to-left grid).
  if (!options_.Contains(gwoRowSelect)) return;
  for (const TGridCellBlock& block : {Old, GetSelection()}) {
    const TRect r = BoxRectEx(g, block, false);
    if (IsRectEmpty(r)) continue;
    invalidate(TRect{r.Left - 1, r.Top - 1, r.Right + 1, r.Top + 1});
    invalidate(TRect{r.Left - 1, r.Bottom - 1, r.Right + 1, r.Bottom + 1});
    invalidate(TRect{r.Left - 1, r.Top - 1, r.Left + 1, r.Bottom + 1});
    invalidate(TRect{r.Right - 1, r.Top - 1, r.Right + 1, r.Bottom + 1});
  }
}

// ==== current cell and selection =================================================================

bool TCustomGridWub::InternalMoveColRow(Integer ACol, Integer ARow, bool MoveAnchor, bool ScrollHorz, bool ScrollVert) {
  if (ACol < 0 || ARow < 0 || ACol >= cols_.Count || ARow >= rows_.Count) GridError("Grid index out of range");
  if (!SelectCell(ACol, ARow)) return true;
  // The editor is written back before anything moves: a cell that refuses its text keeps the
  // current cell and the editor where they are.
  if (!options_.Contains(gwoAlwaysShowEditor)) HideEditor();
  TGridCellBlock oldSel = GetSelection();
  TGridCoord oldCur = current_;
  current_ = {ACol, ARow};
  if (MoveAnchor || !options_.Contains(gwoRangeSelect)) {
    anchor_ = current_;
    if (options_.Contains(gwoRowSelect)) anchor_.X = cols_.Count - 1;
  }
  if (options_.Contains(gwoRowSelect)) current_.X = cols_.First;
  if ((ScrollHorz || ScrollVert) &&
      !ScrollCellIntoView(current_, ScrollHorz && !options_.Contains(gwoRowSelect), ScrollVert))
    return false;
  InvalidateSelectionChange(oldSel);
  InvalidateCell(oldCur.X, oldCur.Y);
  InvalidateCell(current_.X, current_.Y);
  return true;
}

void TCustomGridWub::MoveAnchor(TGridCoord NewAnchor, bool Scroll) {
  if (!options_.Contains(gwoRangeSelect) || options_.Contains(gwoEditing)) {
    InternalMoveColRow(NewAnchor.X, NewAnchor.Y, true, Scroll, Scroll);
    return;
  }
  TGridCellBlock old = GetSelection();
  anchor_ = NewAnchor;
  if (options_.Contains(gwoRowSelect)) anchor_.X = cols_.Count - 1;
  if (ScrollCellIntoView(NewAnchor, true, true)) InvalidateSelectionChange(old);
}

void TCustomGridWub::FocusCell(Integer ACol, Integer ARow, bool MoveAnchor) {
  if (!InternalMoveColRow(ACol, ARow, MoveAnchor, true, true)) return;
  UpdateEdit();
  Click();
}

void TCustomGridWub::SetCol(Integer Value) {
  if (Value != current_.X) FocusCell(Value, current_.Y, true);
}

void TCustomGridWub::SetRow(Integer Value) {
  if (Value != current_.Y) FocusCell(current_.X, Value, true);
}

void TCustomGridWub::SetLeftCol(Integer Value) {
  Value = std::clamp(Value, cols_.Fixed, std::max(cols_.Fixed, cols_.Count - 1));
  if (Value != cols_.First) MoveTopLeft(Value, rows_.First);
}

void TCustomGridWub::SetTopRow(Integer Value) {
  Value = std::clamp(Value, rows_.Fixed, std::max(rows_.Fixed, rows_.Count - 1));
  if (Value != rows_.First) MoveTopLeft(cols_.First, Value);
}

bool TCustomGridWub::ScrollCellIntoView(TGridCoord Cell, bool Horz, bool Vert) {
  if (!HandleAllocated()) return true;
  TGridDrawGeometry g = CalcDrawInfo();
  TGridCoord oldTopLeft{cols_.First, rows_.First};
  TPoint oldOffsets{cols_.PixelOffset, rows_.PixelOffset};
  bool changed = false;
  for (TGridAxisWub* a : {&cols_, &rows_}) {
    const bool horz = IsHorz(*a);
    if (!(horz ? Horz : Vert)) continue;
    const TGridAxisGeometry& ag = horz ? g.Horz : g.Vert;
    Integer c = horz ? Cell.X : Cell.Y, first = a->First, offset = a->PixelOffset;
    if (c < a->Fixed || c >= a->Count) continue;
    if (c == first && offset != 0) {
      offset = 0;
    } else if (c < first) {
      first = c, offset = 0;
    } else if (c > ag.LastWholeCell) {
      first = ag.TopLeftEndingAt(c), offset = 0;
      Integer overhang = IsPixelAxis(*a) && first > a->Fixed ? ag.TopLeftOffsetEndingAt(c) : 0;
      if (overhang > 0) {
        --first;
        while (first > a->Fixed && ag.Step(first) == 0) --first;
        offset = overhang;
        // Short of room by no more than T's own line, the overhang reaches into the next cell.
        while (first < c && offset >= ag.Step(first)) offset -= ag.Step(first++);
      }
    }
    if (first != a->First || offset != a->PixelOffset) {
      if (!changed) Update();
      changed = true;
      a->First = first;
      a->PixelOffset = offset;
    }
  }
  return !changed || TopLeftMoved(oldTopLeft, oldOffsets);
}

// ==== counts and sizes ===========================================================================

void TCustomGridWub::ResizeStoredArrays() {
  if (!cols_.Sizes.empty()) CountedResize(cols_.Sizes, cols_.GetFullCount(), cols_.DefaultSize);
  if (!tabStops_.empty()) CountedResize(tabStops_, cols_.GetFullCount(), 1);
  if (!rows_.Sizes.empty()) CountedResize(rows_.Sizes, rows_.GetFullCount(), rows_.DefaultSize);
}

void TCustomGridWub::SetCount(TGridAxisWub& A, Integer Value) {
  if (Value == A.Count) return;
  if (Value <= 0) Value = 1;
  const bool horz = IsHorz(A);
  const Integer oldFixed = A.Fixed;
  if (A.Fixed >= Value) A.Fixed = Value - 1;
  {
    auto restoreFixed = OnFailure([&] { A.Fixed = oldFixed; });
    if (A.Contra > 0)
      InsertDeleteCells(std::min(A.Count, Value), Value - A.Count, !horz);
    else if (horz)
      ChangeSize(Value, rows_.Count);
    else
      ChangeSize(cols_.Count, Value);
  }
  if (horz && options_.Contains(gwoRowSelect)) {
    anchor_.X = cols_.Count - 1;
    Invalidate();
  }
  CalcScrollRange(A);
  UpdateScrollRange();
}

void TCustomGridWub::ChangeSize(Integer NewColCount, Integer NewRowCount) {
  const bool real = HandleAllocated();
  TGridDrawGeometry oldG = CalcDrawInfo();
  const Integer oldCols = cols_.Count, oldRows = rows_.Count;
  const Integer oldFixedCols = cols_.Fixed, oldFixedRows = rows_.Fixed;
  const TGridCoord oldTopLeft{cols_.First, rows_.First};
  const TIntegerArray oldColSizes = cols_.Sizes, oldRowSizes = rows_.Sizes, oldTabs = tabStops_;
  const Integer oldHorz[] = {cols_.Range, cols_.Page, cols_.Pos}, oldVert[] = {rows_.Range, rows_.Page, rows_.Pos};
  {
    auto restoreLayout = OnFailure([&] {
      cols_.Count = oldCols, rows_.Count = oldRows;
      cols_.Fixed = oldFixedCols, rows_.Fixed = oldFixedRows;
      cols_.First = oldTopLeft.X, rows_.First = oldTopLeft.Y;
      cols_.Sizes = oldColSizes, rows_.Sizes = oldRowSizes, tabStops_ = oldTabs;
      cols_.Range = oldHorz[0], cols_.Page = oldHorz[1], cols_.Pos = oldHorz[2];
      rows_.Range = oldVert[0], rows_.Page = oldVert[1], rows_.Pos = oldVert[2];
      current_ = {std::min(current_.X, oldCols - 1), std::min(current_.Y, oldRows - 1)};
      anchor_ = {std::min(anchor_.X, oldCols - 1), std::min(anchor_.Y, oldRows - 1)};
      Invalidate();
    });
    cols_.Count = NewColCount;
    rows_.Count = NewRowCount;
    for (TGridAxisWub* a : {&cols_, &rows_}) {
      if (a->Fixed > a->Count - 1) a->Fixed = std::max<Integer>(0, a->Count - 1);
      a->First = std::clamp(a->First, a->Fixed, std::max(a->Fixed, a->Count - 1));
      if (a->First != (IsHorz(*a) ? oldTopLeft.X : oldTopLeft.Y)) a->PixelOffset = 0;
    }
    ResizeStoredArrays();
    TGridCoord cur{std::min(current_.X, cols_.Count - 1), std::min(current_.Y, rows_.Count - 1)};
    if (!(cur == current_)) InternalMoveColRow(cur.X, cur.Y, true, true, true);
    TGridCoord anchor{std::min(anchor_.X, cols_.Count - 1), std::min(anchor_.Y, rows_.Count - 1)};
    if (!(anchor == current_)) MoveAnchor(anchor, false);
  }
  if (real) {
    if (repaintOnSizeChange_ || !(oldTopLeft == TGridCoord{cols_.First, rows_.First})) {
      Invalidate();
    } else {
      // Only cells from the first one whose visibility may have changed onwards.
      TGridDrawGeometry g = CalcDrawInfo();
      Integer col = std::min(oldG.Horz.LastWholeCell, g.Horz.LastWholeCell);
      Integer row = std::min(oldG.Vert.LastWholeCell, g.Vert.LastWholeCell);
      Integer x = std::max<Integer>(0, g.Horz.StartOf(col)), y = std::max<Integer>(0, g.Vert.StartOf(row));
      RECT right{LONG(x), 0, LONG(GetClientWidth()), LONG(GetClientHeight())};
      if (UseRightToLeftAlignment()) right = {0, 0, LONG(GetClientWidth() - x), LONG(GetClientHeight())};
      RECT below{0, LONG(y), LONG(GetClientWidth()), LONG(GetClientHeight())};
      InvalidateRect(GetHandle(), &right, FALSE);
      InvalidateRect(GetHandle(), &below, FALSE);
    }
  }
  UpdateScrollRange();
  SizeChanged(oldCols, oldRows);
}

void TCustomGridWub::InsertDeleteCells(Integer Index, Integer Amount, bool IsRows) {
  if (Amount == 0) return;
  TGridAxisWub& a = IsRows ? rows_ : cols_;
  if (a.Count + Amount < Index || a.Count + Amount < 1) GridError("Too many rows or columns deleted");
  // Work on copies: a refused change leaves the grid as it was.
  TIntegerArray sizes = a.Sizes, tabs = tabStops_;
  if (!sizes.empty()) CountedInsertDelete(sizes, Index, Amount, a.DefaultSize);
  if (!IsRows && !tabs.empty()) CountedInsertDelete(tabs, Index, Amount, 1);
  const Integer oldCols = cols_.Count, oldRows = rows_.Count;
  {
    // Moving the current cell can fail (a cell refusing the editor's text): the grid keeps its
    // cells then, so the current cell is never left beyond them.
    auto restore = OnFailure([&, before = a, oldTabs = tabStops_, oldCurrent = current_, oldAnchor = anchor_] {
      a = before;
      tabStops_ = oldTabs;
      current_ = oldCurrent, anchor_ = oldAnchor;
      Invalidate();
    });
    a.Sizes = std::move(sizes);
    if (!IsRows) tabStops_ = std::move(tabs);
    a.Count += Amount;
    if (a.Fixed > a.Count - 1) a.Fixed = a.Count - 1;
    a.First = std::clamp(a.First, a.Fixed, std::max(a.Fixed, a.Count - 1));
    auto follow = [&](Integer v) {
      if (v >= Index) v = Amount >= 0 || v >= Index - Amount ? v + Amount : Index;
      return std::clamp(v, 0, a.Count - 1);
    };
    TGridCoord cur = current_;
    Along(cur, !IsRows) = follow(Along(cur, !IsRows));
    Along(anchor_, !IsRows) = follow(Along(anchor_, !IsRows));
    Invalidate();
    if (!(cur == current_)) InternalMoveColRow(cur.X, cur.Y, true, true, true);
  }
  SizeChanged(oldCols, oldRows);
  UpdateScrollRange();
}

void TCustomGridWub::ChangeContraSize(Integer ContraCols, Integer ContraRows) {
  const Integer oldCols = cols_.Contra, oldRows = rows_.Contra;
  const TIntegerArray c = cols_.Sizes, r = rows_.Sizes, t = tabStops_;
  cols_.Contra = ContraCols;
  rows_.Contra = ContraRows;
  try {
    ResizeStoredArrays();
  } catch (const EInvalidGridOperationWub&) {
    cols_.Contra = oldCols, rows_.Contra = oldRows;
    cols_.Sizes = c, rows_.Sizes = r, tabStops_ = t;
  }
  Invalidate();
  UpdateScrollRange();
}

void TCustomGridWub::SetContra(TGridAxisWub& A, Integer Value) {
  if (Value == A.Contra) return;
  const bool horz = IsHorz(A);
  if (Value < 0) GridError(horz ? "FContraColCount can not be negative." : "FContraRowCount can not be negative.");
  if (horz)
    ChangeContraSize(Value, rows_.Contra);
  else
    ChangeContraSize(cols_.Contra, Value);
  CalcScrollRange(A);
  UpdateScrollRange();
}

void TCustomGridWub::ResetView() {
  cols_.First = cols_.Fixed, rows_.First = rows_.Fixed;
  cols_.PixelOffset = rows_.PixelOffset = 0;
  current_ = anchor_ = {cols_.Fixed, rows_.Fixed};
  if (options_.Contains(gwoRowSelect)) anchor_.X = cols_.Count - 1;
}

void TCustomGridWub::SetFixed(TGridAxisWub& A, Integer Value) {
  if (Value == A.Fixed) return;
  const bool horz = IsHorz(A);
  if (Value < 0) GridError("Grid index out of range");
  if (Value >= A.Count)
    GridError(horz ? "Fixed column count must be less than column count"
                   : "Fixed row count must be less than row count");
  A.Fixed = Value;
  // The view goes back to the first cells before the ranges and bars are worked out, so that the
  // bars show where the view now is.
  ResetView();
  CalcScrollRange(A);
  UpdateScrollRange();
  Invalidate();
}

void TCustomGridWub::SetFrozenColCount(Integer Value) {
  cols_.Frozen = Value;
  Invalidate();
}

void TCustomGridWub::SetSize(TGridAxisWub& A, Integer Index, Integer Value) {
  if (Index < 0 || Index >= A.GetFullCount()) GridError("Grid index out of range");
  if (A.Sizes.empty()) CountedResize(A.Sizes, A.GetFullCount(), A.DefaultSize);
  Integer old = CountedGet(A.Sizes, Index);
  if (old == Value) return;
  // The range is adjusted from the new size: a fixed or contra cell's page is the room it leaves.
  CountedSet(A.Sizes, Index, Value);
  AdjustRange(A, Index, old, Value);
  if (IsHorz(A))
    ColWidthsChanged();
  else
    RowHeightsChanged();
}

bool TCustomGridWub::GetTabStops(Integer Index) const {
  if (tabStops_.empty() || Index < 0 || Index >= CountedCount(tabStops_)) return true;
  return CountedGet(tabStops_, Index) != 0;
}

void TCustomGridWub::SetTabStops(Integer Index, bool Value) {
  if (Index < 0 || Index >= cols_.GetFullCount()) GridError("Grid index out of range");
  if (tabStops_.empty()) CountedResize(tabStops_, cols_.GetFullCount(), 1);
  CountedSet(tabStops_, Index, Value ? 1 : 0);
}

void TCustomGridWub::SetDefaultRowHeight(Integer Value) {
  rows_.Sizes.clear();
  rows_.DefaultSize = Value;
  CalcVertScrollRange();
  RowHeightsChanged();
  Invalidate();
}

bool TCustomGridWub::RowHeightsAre(Integer Default, Integer First) const {
  if (rows_.DefaultSize != Default) return false;
  for (Integer r = 0; r < rows_.GetFullCount(); ++r)
    if (rows_.Size(r) != (r == 0 ? First : Default)) return false;
  return true;
}

void TCustomGridWub::ColWidthsChanged() {
  UpdateScrollRange();
  UpdateEdit();
}

void TCustomGridWub::RowHeightsChanged() {
  UpdateScrollRange();
  UpdateEdit();
}

// The column goes to the end of the ordinary columns before the count shrinks: with contra
// columns after it, moving it further would leave its width in a contra column's place.
void TCustomGridWub::DeleteColumn(Integer ACol) {
  MoveColumn(ACol, cols_.Count - 1);
  SetColCount(cols_.Count - 1);
}

void TCustomGridWub::DeleteRow(Integer ARow) {
  LockUpdates();
  auto unlockUpdates = Finally([&] { UnlockUpdates(); });
  if (ARow == current_.Y && ARow > 0) SetRow(ARow - 1);
  MoveRow(ARow, rows_.Count - 1);
  SetRowCount(rows_.Count - 1);
}

void TCustomGridWub::MoveCell(TGridAxisWub& A, Integer FromIndex, Integer ToIndex) {
  if (FromIndex == ToIndex) return;
  if (FromIndex < 0 || ToIndex < 0 || FromIndex >= A.GetFullCount() || ToIndex >= A.GetFullCount())
    GridError("Grid index out of range");
  const bool horz = IsHorz(A);
  auto moveEntry = [&](TIntegerArray& arr) {
    if (arr.empty()) return;
    Integer v = CountedGet(arr, FromIndex);
    arr.erase(arr.begin() + 1 + FromIndex);
    arr.insert(arr.begin() + 1 + ToIndex, v);
  };
  const bool stored = !A.Sizes.empty();
  moveEntry(A.Sizes);
  if (horz) moveEntry(tabStops_);
  auto follow = [&](Integer& v) {
    if (v == FromIndex)
      v = ToIndex;
    else if (FromIndex < ToIndex && v > FromIndex && v <= ToIndex)
      --v;
    else if (FromIndex > ToIndex && v >= ToIndex && v < FromIndex)
      ++v;
  };
  follow(Along(current_, horz));
  follow(Along(anchor_, horz));
  follow(horz ? inplaceCol_ : inplaceRow_);
  const Integer lo = std::min(FromIndex, ToIndex), hi = std::max(FromIndex, ToIndex);
  if (horz)
    InvalidateBlock({lo, 0, hi, rows_.GetFullCount() - 1});
  else
    InvalidateBlock({0, lo, cols_.GetFullCount() - 1, hi});
  if (horz)
    ColumnMoved(FromIndex, ToIndex);
  else
    RowMoved(FromIndex, ToIndex);
  if (stored) {
    if (horz)
      ColWidthsChanged();
    else
      RowHeightsChanged();
  }
  UpdateEdit();
}

// ==== options and look ===========================================================================

void TCustomGridWub::SetOptions(TGridOptionsWub Value) {
  if (Value.Contains(gwoRowSelect)) Value >> gwoAlwaysShowEditor;
  if (Value == options_) return;
  options_ = Value;
  if (!editorMode_) {
    if (options_.Contains(gwoAlwaysShowEditor))
      ShowEditor();
    else
      HideEditor();
  }
  if (options_.Contains(gwoRowSelect)) {
    InternalMoveColRow(current_.X, current_.Y, true, false, false);
    CalcHorzScrollRange();
    CalcVertScrollRange();
  }
  UpdateScrollRange();
  Invalidate();
}

void TCustomGridWub::SetScrollBars(TScrollStyle Value) {
  if (Value == scrollBars_) return;
  scrollBars_ = Value;
  RecreateWnd();
}

void TCustomGridWub::SetBorderStyle(TBorderStyle Value) {
  if (Value == borderStyle_) return;
  borderStyle_ = Value;
  RecreateWnd();
}

void TCustomGridWub::SetDefaultDrawing(bool Value) {
  if (Value == defaultDrawing_) return;
  defaultDrawing_ = Value;
  Invalidate();
}

void TCustomGridWub::SetFixedColor(TColor Value) {
  if (Value == fixedColor_) return;
  fixedColor_ = Value;
  Invalidate();
}

void TCustomGridWub::SetFlat(bool Value) {
  if (Value == flat_) return;
  flat_ = Value;
  UpdateFlatColors();
  FlatChanged();
  Invalidate();
}

bool TCustomGridWub::IsFocusedControl() {
  if (TCustomForm* form = ::GetParentForm(this)) return form->GetActiveControl() == this;
  HWND focus = GetFocus();
  return HandleAllocated() && focus && (focus == GetHandle() || IsChild(GetHandle(), focus));
}

// ==== streaming ==================================================================================

void TCustomGridWub::WriteSizes(TWriter* Writer, const TGridAxisWub& A) {
  Writer->WriteListBegin();
  for (Integer i = 0; i < A.Count; ++i) Writer->WriteInteger(A.Size(i));
  Writer->WriteListEnd();
}

void TCustomGridWub::ReadSizes(TReader* Reader, TGridAxisWub& A) {
  // Read whole before anything is applied: a list longer than the grid changes nothing.
  std::vector<Integer> sizes;
  Reader->ReadListBegin();
  while (!Reader->EndOfList()) sizes.push_back(Integer(Reader->ReadInteger()));
  Reader->ReadListEnd();
  if (Integer(sizes.size()) > A.GetFullCount()) GridError("Grid index out of range");
  for (size_t i = 0; i < sizes.size(); ++i) SetSize(A, Integer(i), sizes[i]);
}

void TCustomGridWub::DefineProperties(TFiler* Filer) {
  TCustomControl::DefineProperties(Filer);
  if (!storeSizes_) return;
  auto* ancestor = dynamic_cast<TCustomGridWub*>(Filer->GetAncestor());
  auto hasData = [&](const TGridAxisWub& A, const TIntegerArray& ancestorSizes) {
    if (A.Sizes.empty()) return false;
    return !ancestor || A.Sizes != ancestorSizes;
  };
  Filer->DefineProperty(
      "ColWidths", [this](TReader* r) { ReadSizes(r, cols_); }, [this](TWriter* w) { WriteSizes(w, cols_); },
      hasData(cols_, ancestor ? ancestor->cols_.Sizes : TIntegerArray{}));
  Filer->DefineProperty(
      "RowHeights", [this](TReader* r) { ReadSizes(r, rows_); }, [this](TWriter* w) { WriteSizes(w, rows_); },
      hasData(rows_, ancestor ? ancestor->rows_.Sizes : TIntegerArray{}));
}
