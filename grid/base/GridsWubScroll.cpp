// Scrolling of TCustomGridWub: moving the first shown column and row, scrolling the window
// contents region by region, pixel scrolling on axes that scroll by pixels, the pixel ranges and
// the window's scroll bars (cell axes on a 0..127 thumb scale, pixel axes in true pixels).

#include <algorithm>
#include <tuple>

#include "grid/base/GridsWub.h"
#include "platform/classes/LifeWatch.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/ScopeGuard.h"

namespace {

constexpr Integer kThumbScale = 127;

Integer TrackPos(HWND Handle, int Bar) {
  SCROLLINFO si{};
  si.fMask = SIF_TRACKPOS;
  GetScrollInfo(Handle, Bar, &si);
  return si.nTrackPos;
}

}  // namespace

// With nothing to scroll the thumb stays at the start: no division by an empty span.
Integer CellThumbPosition(Integer First, Integer Fixed, Integer MaxFirst) {
  return MaxFirst > Fixed ? MulDiv(First - Fixed, kThumbScale, MaxFirst - Fixed) : 0;
}

bool TCustomGridWub::MoveTopLeft(Integer NewLeft, Integer NewTop) {
  if (NewLeft == cols_.First && NewTop == rows_.First) return true;
  Update();
  TGridCoord old{cols_.First, rows_.First};
  TPoint oldOffsets{cols_.PixelOffset, rows_.PixelOffset};
  if (NewLeft != cols_.First) cols_.PixelOffset = 0;
  if (NewTop != rows_.First) rows_.PixelOffset = 0;
  cols_.First = NewLeft;
  rows_.First = NewTop;
  return TopLeftMoved(old, oldOffsets);
}

bool TCustomGridWub::TopLeftMoved(TGridCoord OldTopLeft, TPoint OldOffsets) {
  UpdateScrollPos();
  if (HandleAllocated()) {
    TGridDrawGeometry g = CalcDrawInfo();
    // Signed distance the scrollable content moved: positive moves it right (down).
    auto distance = [](const TGridAxisGeometry& ag, Integer oldFirst, Integer oldOffset) {
      const TGridAxisWub& a = *ag.Axis;
      Integer oldPos = a.Span(a.Fixed, oldFirst, ag.LineWidthUsed) + oldOffset;
      Integer newPos = a.ScrolledPixels(ag.LineWidthUsed);
      return oldPos - newPos;
    };
    Integer dx = distance(g.Horz, OldTopLeft.X, OldOffsets.X);
    Integer dy = distance(g.Vert, OldTopLeft.Y, OldOffsets.Y);
    if (std::abs(dx) > g.Horz.CellsEdge - g.Horz.FixedEdge || std::abs(dy) > g.Vert.CellsEdge - g.Vert.FixedEdge)
      Invalidate();
    else if (dx != 0 || dy != 0)
      ScrollData(dx, dy);
  }
  return Survives(this, [this] { TopLeftChanged(); });
}

void TCustomGridWub::ScrollData(Integer DeltaX, Integer DeltaY) {
  if (!HandleAllocated()) return;
  TGridDrawGeometry g = CalcDrawInfo();
  const TGridAxisGeometry &h = g.Horz, &v = g.Vert;
  const UINT flags = SW_INVALIDATE | (defaultDrawing_ ? 0 : SW_ERASE);
  // Right to left every band lies mirrored and moves the other way.
  const bool mirrored = UseRightToLeftAlignment();
  auto scroll = [&](Integer l, Integer t, Integer r, Integer b, Integer dx, Integer dy) {
    if (mirrored) std::tie(l, r, dx) = std::tuple{h.ClientSize - r, h.ClientSize - l, -dx};
    RECT rc{LONG(l), LONG(t), LONG(r), LONG(b)};
    if (r > l && b > t) ScrollWindowEx(GetHandle(), int(dx), int(dy), &rc, &rc, nullptr, nullptr, flags);
  };
  if (DeltaX != 0 && DeltaY != 0) {
    scroll(h.FixedEdge, v.NearBand, h.ContraEdge, v.FixedEdge, DeltaX, 0);
    scroll(h.NearBand, v.FixedEdge, h.FixedEdge, v.ContraEdge, 0, DeltaY);
    scroll(h.FixedEdge, v.FixedEdge, h.ContraEdge, v.ContraEdge, DeltaX, DeltaY);
    scroll(h.FixedEdge, v.ContraEdge, h.ContraEdge, v.FarEdge, DeltaX, 0);
    scroll(h.ContraEdge, v.FixedEdge, h.FarEdge, v.ContraEdge, 0, DeltaY);
  } else if (DeltaY != 0) {
    scroll(h.NearBand, v.FixedEdge, h.FarEdge, v.ContraEdge, 0, DeltaY);
  } else if (DeltaX != 0) {
    scroll(h.FixedEdge, v.NearBand, h.ContraEdge, v.FarEdge, DeltaX, 0);
  }
  if (options_.Contains(gwoRowSelect)) InvalidateBlock(GetSelection());
}

// ---- pixel scrolling ----------------------------------------------------------------------------

Integer TCustomGridWub::ClampPixelDelta(const TGridAxisWub& A, const TGridAxisGeometry& G, Integer Delta) {
  Integer pos = A.ScrolledPixels(G.LineWidthUsed);
  if (Delta > 0) return std::max<Integer>(0, std::min(Delta, G.GetFurthestPixelPos() - pos));
  return std::max(Delta, -pos);
}

bool TCustomGridWub::ScrollByPixels(Integer DeltaX, Integer DeltaY) {
  TGridDrawGeometry g = CalcDrawInfo();
  DeltaX = IsHorzPixelScrolling() ? ClampPixelDelta(cols_, g.Horz, DeltaX) : 0;
  DeltaY = IsVertPixelScrolling() ? ClampPixelDelta(rows_, g.Vert, DeltaY) : 0;
  if (DeltaX == 0 && DeltaY == 0) return true;
  TGridCoord old{cols_.First, rows_.First};
  TPoint oldOffsets{cols_.PixelOffset, rows_.PixelOffset};
  ShiftTopLeftByPixels(DeltaX, DeltaY);
  return TopLeftMoved(old, oldOffsets);
}

void TCustomGridWub::ShiftTopLeftByPixels(Integer DeltaX, Integer DeltaY) {
  for (TGridAxisWub* a : {&cols_, &rows_}) {
    const Integer L = LineWidthOf(*a);
    Integer off = a->PixelOffset + (IsHorz(*a) ? DeltaX : DeltaY);
    auto step = [&](Integer i) { return std::max<Integer>(0, a->Size(i) + L); };
    while (off > 0 && a->First < a->Count - 1 && off >= step(a->First)) off -= step(a->First++);
    while (off < 0 && a->First > a->Fixed) off += step(--a->First);
    a->PixelOffset = std::max<Integer>(0, off);
  }
}

// ---- ranges and bars ----------------------------------------------------------------------------

// Writes a bar's values only when one of them differs, so unchanged bars do not flicker.
void TCustomGridWub::SetScrollInfoIfChanged(int Bar, Integer Min, Integer Pos, Integer Page, Integer Max) {
  SCROLLINFO si{};
  si.fMask = SIF_ALL;
  GetScrollInfo(GetHandle(), Bar, &si);
  if (si.nMin == Min && si.nMax == Max && Integer(si.nPage) == Page && si.nPos == Pos) return;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = int(Min);
  si.nMax = int(Max);
  si.nPage = UINT(std::max<Integer>(0, Page));
  si.nPos = int(Pos);
  SetScrollInfo(GetHandle(), Bar, &si, TRUE);
}

void TCustomGridWub::CalcScrollRange(TGridAxisWub& A) {
  // Lines count only when they are drawn: a grid without lines has no line pixels to scroll.
  const Integer L = LineWidthOf(A);
  A.Range = A.Span(A.Fixed, A.Count, L);
  A.Pos = A.ScrolledPixels(L);
  TGridDrawGeometry g = CalcDrawInfo();
  A.Page = GeometryOf(g, A).GetScrollRoom();
}

void TCustomGridWub::AdjustRange(TGridAxisWub& A, Integer Index, Integer OldSize, Integer NewSize) {
  Invalidate();
  if (!IsPixelAxis(A)) return;
  const Integer L = LineWidthOf(A);
  if (Index >= A.Fixed && Index < A.Count) {
    A.Range += std::max<Integer>(0, NewSize + L) - std::max<Integer>(0, OldSize + L);
  } else {
    TGridDrawGeometry g = CalcDrawInfo();
    A.Page = GeometryOf(g, A).GetScrollRoom();
  }
}

void TCustomGridWub::UpdateScrollBar(TGridAxisWub& A, const TGridAxisGeometry& G, Integer ClientSize) {
  const bool horz = IsHorz(A);
  const int bar = horz ? SB_HORZ : SB_VERT;
  if (IsPixelAxis(A)) {
    // The page is the room the scrollable cells have; the contra cells are not part of it, so a
    // position reached by paging is one the next range update keeps.
    A.Page = G.GetScrollRoom();
    // Measured afresh: after a count change the stored position is still the one from before, and
    // scrolling back by its excess would overshoot to the first cell.
    A.Pos = A.ScrolledPixels(G.LineWidthUsed);
    Integer furthest = G.GetFurthestPixelPos();
    if (A.Pos > furthest) {
      Integer back = furthest - A.Pos;
      ScrollByPixels(horz ? back : 0, horz ? 0 : back);
    }
    SetScrollInfoIfChanged(bar, 0, A.Pos, A.Page, A.Range - 1);
  } else if (horz && A.Count == 1) {
    SetScrollInfoIfChanged(bar, 0, GetColOffset(), 0, std::max<Integer>(0, A.Size(0) - ClientSize));
  } else {
    Integer maxFirst = G.TopLeftEndingAt(A.Count - 1);
    SetScrollInfoIfChanged(bar, 0, 0, 0, A.Fixed < maxFirst ? kThumbScale : 0);
    // The view is moved (and its contents scrolled) once, when both bars are set.
    if (maxFirst < A.First) {
      Update();
      A.First = maxFirst;
    }
  }
}

void TCustomGridWub::UpdateScrollRange() {
  if (scrollBars_ == ssNone || settingScrollBars_ || !HandleAllocated() || !GetShowing() || IsLockedForUpdates())
    return;
  const TGridCoord oldTopLeft{cols_.First, rows_.First};
  const TScrollStyle bars = scrollBars_;
  const bool hasHorz = bars == ssHorizontal || bars == ssBoth, hasVert = bars == ssVertical || bars == ssBoth;
  // While the bars are set, changes they cause (a bar appearing resizes the client area) must not
  // come back here; the style stays as it is, for a descendant that reads it meanwhile.
  {
    auto busy = RaiseFlag(settingScrollBars_);
    // The horizontal bar is decided from the room the grid has without bars, so two bars that
    // would each be needed only for the room the other takes do not keep each other shown.
    const LONG style = GetWindowLong(GetHandle(), GWL_STYLE);
    const Integer width = GetClientWidth() + (style & WS_VSCROLL ? GetSystemMetrics(SM_CXVSCROLL) : 0);
    if (hasHorz) UpdateScrollBar(cols_, AxisGeometryFor(cols_, width), width);
    const Integer height = GetClientHeight();
    if (hasVert) UpdateScrollBar(rows_, AxisGeometryFor(rows_, height), height);
    // The vertical bar came or went: the horizontal one again, for the width now left.
    if (hasHorz && GetClientWidth() != width) UpdateScrollBar(cols_, CalcDrawInfo().Horz, GetClientWidth());
  }
  UpdateScrollPos();
  // A pixel axis scrolled back by itself; only what the cell axes moved is still to be shown.
  TGridCoord old = oldTopLeft;
  if (IsPixelAxis(cols_)) old.X = cols_.First;
  if (IsPixelAxis(rows_)) old.Y = rows_.First;
  if (!(old == TGridCoord{cols_.First, rows_.First})) TopLeftMoved(old, {cols_.PixelOffset, rows_.PixelOffset});
}

void TCustomGridWub::UpdateAxisScrollPos(TGridAxisWub& A) {
  const bool horz = IsHorz(A);
  const int bar = horz ? SB_HORZ : SB_VERT;
  const bool rtl = horz && UseRightToLeftAlignment();
  if (IsPixelAxis(A)) {
    Integer pos = rtl ? A.Range - A.Pos - A.Page : A.Pos;
    SetScrollInfoIfChanged(bar, 0, pos, A.Page, A.Range - 1);
    return;
  }
  if (horz && A.Count == 1) return;
  TGridDrawGeometry g = CalcDrawInfo();
  Integer maxFirst = GeometryOf(g, A).TopLeftEndingAt(A.Count - 1);
  Integer pos = CellThumbPosition(A.First, A.Fixed, maxFirst);
  if (rtl) pos = kThumbScale - pos;
  SCROLLINFO si{};
  si.fMask = SIF_ALL;
  GetScrollInfo(GetHandle(), bar, &si);
  if (si.nPos != pos) SetScrollInfoIfChanged(bar, si.nMin, pos, Integer(si.nPage), si.nMax);
}

void TCustomGridWub::UpdateScrollPos() {
  // A pixel axis keeps its position whether or not a bar shows it: scroll codes step from it.
  for (TGridAxisWub* a : {&cols_, &rows_})
    if (IsPixelAxis(*a)) a->Pos = a->ScrolledPixels(LineWidthOf(*a));
  if (!HandleAllocated() || scrollBars_ == ssNone || settingScrollBars_) return;
  if (scrollBars_ == ssHorizontal || scrollBars_ == ssBoth) UpdateAxisScrollPos(cols_);
  if (scrollBars_ == ssVertical || scrollBars_ == ssBoth) UpdateAxisScrollPos(rows_);
}

void TCustomGridWub::HandleScrollCode(bool Horz, Integer Code, Integer Pos) {
  if (GetVisible() && CanFocus() && GetTabStop() && !GetComponentState().Contains(csDesigning)) SetFocus();
  TGridAxisWub& a = Horz ? cols_ : rows_;
  const Integer dir = Horz && UseRightToLeftAlignment() ? -1 : 1;
  TGridDrawGeometry g = CalcDrawInfo();
  const TGridAxisGeometry& ag = GeometryOf(g, a);
  if (IsPixelAxis(a) || (Horz && a.Count == 1)) {
    Integer delta = 0;
    const Integer line = Horz ? GetHorzLineStep() : GetVertLineStep();
    switch (Code) {
      case SB_LINEUP: delta = -line * dir; break;
      case SB_LINEDOWN: delta = line * dir; break;
      case SB_PAGEUP: delta = -a.Page * dir; break;
      case SB_PAGEDOWN: delta = a.Page * dir; break;
      case SB_THUMBTRACK:
        if (!options_.Contains(gwoThumbTracking)) return;
        [[fallthrough]];
      case SB_THUMBPOSITION: delta = (dir < 0 ? a.Range - a.Page - Pos : Pos) - a.Pos; break;
      case SB_TOP: delta = -a.Pos; break;
      case SB_BOTTOM: delta = a.Range - a.Pos; break;
      default: return;
    }
    ScrollByPixels(Horz ? delta : 0, Horz ? 0 : delta);
    return;
  }
  const Integer maxFirst = ag.TopLeftEndingAt(a.Count - 1);
  Integer first = a.First, step = 0;
  switch (Code) {
    case SB_LINEUP: step = -dir; break;
    case SB_LINEDOWN: step = dir; break;
    case SB_PAGEUP: step = -dir * std::max<Integer>(1, first - ag.TopLeftEndingAt(first)); break;
    case SB_PAGEDOWN: step = dir * std::max<Integer>(1, ag.LastWholeCell - first); break;
    case SB_THUMBTRACK:
      if (!options_.Contains(gwoThumbTracking)) return;
      [[fallthrough]];
    case SB_THUMBPOSITION: {
      Integer span = MulDiv(Pos, maxFirst - a.Fixed, kThumbScale);
      first = dir < 0 ? maxFirst - span : a.Fixed + span;
      break;
    }
    case SB_TOP: first = a.Fixed; break;
    case SB_BOTTOM: first = maxFirst; break;
    default: return;
  }
  if (step != 0) {
    first += step;
    // Cells without extent are stepped over, even where their line still shows.
    const Integer unit = step > 0 ? 1 : -1;
    while (first > a.Fixed && first < maxFirst && ag.CellSize(first) <= 0) first += unit;
  }
  first = std::clamp(first, a.Fixed, std::max(a.Fixed, maxFirst));
  if (first == a.First) return;
  if (Horz)
    MoveTopLeft(first, rows_.First);
  else
    MoveTopLeft(cols_.First, first);
}

void TCustomGridWub::WMHScroll(TMessage& Message) {
  TWMScroll m(Message);
  if (m.GetScrollBar()) return InheritedMessage<TCustomGridWub>(Message);
  HandleScrollCode(true, m.GetScrollCode(), m.GetPos());
}

void TCustomGridWub::WMVScroll(TMessage& Message) {
  TWMScroll m(Message);
  if (m.GetScrollBar()) return InheritedMessage<TCustomGridWub>(Message);
  Integer code = m.GetScrollCode();
  HandleScrollCode(false, code, code == SB_THUMBPOSITION || code == SB_THUMBTRACK ? TrackPos(GetHandle(), SB_VERT) : 0);
}

void TCustomGridWub::WMSize(TMessage& Message) {
  InheritedMessage<TCustomGridWub>(Message);
  UpdateScrollRange();
  if (UseRightToLeftAlignment() || cols_.Contra > 0 || rows_.Contra > 0) Invalidate();
}

// A grid taken off the screen ends its gesture: it would go on scrolling what nobody sees.
void TCustomGridWub::CMShowingChanged(TMessage& Message) {
  InheritedMessage<TCustomGridWub>(Message);
  if (GetShowing())
    UpdateScrollRange();
  else
    CancelGridState();
}

void TCustomGridWub::TopLeftChanged() {
  if (editorMode_ && inplaceEdit_) inplaceEdit_->MoveTo(GetEditorRect());
  POINT p;
  if (HandleAllocated() && ::GetCursorPos(&p)) {
    TPoint c = ScreenToClient(p);
    UpdateHotTrackCell(c.X, c.Y);
  }
}
