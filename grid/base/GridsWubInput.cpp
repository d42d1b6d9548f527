// Keyboard and mouse of TCustomGridWub: navigation keys, the mouse gestures (selecting a block,
// sizing a column or row, moving a column or row) with their state machine, auto-scrolling while
// a gesture goes past the edge, cell clicks, hot tracking, the sizing cursor, and the floating
// marker window shown while a column is dragged.

#include <algorithm>
#include <cmath>

#include "grid/base/GridsWub.h"
#include "grid/base/GridsWubDrag.h"
#include "platform/classes/LifeWatch.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Forms.h"

namespace {

constexpr UINT_PTR kAutoScrollTimer = 1;
constexpr UINT kAutoScrollInterval = 60;

}  // namespace

void TCustomGridWub::DescribeMessages(TMessageMapBuilder<TCustomGridWub>& M) {
  M.On<&TCustomGridWub::WMGetDlgCode>(WM_GETDLGCODE)
      .On<&TCustomGridWub::WMHScroll>(WM_HSCROLL)
      .On<&TCustomGridWub::WMVScroll>(WM_VSCROLL)
      .On<&TCustomGridWub::WMSize>(WM_SIZE)
      .On<&TCustomGridWub::WMTimer>(WM_TIMER)
      .On<&TCustomGridWub::WMSetCursor>(WM_SETCURSOR)
      .On<&TCustomGridWub::WMSetFocus>(WM_SETFOCUS)
      .On<&TCustomGridWub::WMKillFocus>(WM_KILLFOCUS)
      .On<&TCustomGridWub::WMCancelMode>(WM_CANCELMODE)
      .On<&TCustomGridWub::WMCancelMode>(CM_CANCELMODE)
      .On<&TCustomGridWub::WMCommand>(WM_COMMAND)
      .On<&TCustomGridWub::WMChar>(WM_CHAR)
      .On<&TCustomGridWub::WMButtonDown>(WM_LBUTTONDOWN)
      .On<&TCustomGridWub::WMButtonDown>(WM_RBUTTONDOWN)
      .On<&TCustomGridWub::WMButtonDown>(WM_MBUTTONDOWN)
      .On<&TCustomGridWub::WMButtonUp>(WM_LBUTTONUP)
      .On<&TCustomGridWub::WMButtonUp>(WM_RBUTTONUP)
      .On<&TCustomGridWub::WMButtonUp>(WM_MBUTTONUP)
      .On<&TCustomGridWub::WMButtonUp>(WM_LBUTTONDBLCLK)
      .On<&TCustomGridWub::WMButtonUp>(WM_RBUTTONDBLCLK)
      .On<&TCustomGridWub::WMButtonUp>(WM_MBUTTONDBLCLK)
      .On<&TCustomGridWub::CMShowingChanged>(CM_SHOWINGCHANGED)
      .On<&TCustomGridWub::CMFontChanged>(CM_FONTCHANGED)
      .On<&TCustomGridWub::CMBiDiModeChanged>(CM_BIDIMODECHANGED)
      .On<&TCustomGridWub::CMMouseLeave>(CM_MOUSELEAVE)
      .On<&TCustomGridWub::CMWantSpecialKey>(CM_WANTSPECIALKEY)
      .On<&TCustomGridWub::CMDesignHitTest>(CM_DESIGNHITTEST)
      .On<&TCustomGridWub::CMCtl3DChanged>(CM_CTL3DCHANGED);
}

// ==== keys =======================================================================================

void TCustomGridWub::WMGetDlgCode(TMessage& Message) {
  Message.Result = DLGC_WANTARROWS;
  if (options_.Contains(gwoRowSelect)) return;
  if (options_.Contains(gwoTabs)) Message.Result |= DLGC_WANTTAB;
  if (options_.Contains(gwoEditing)) Message.Result |= DLGC_WANTCHARS;
}

// Enter opens and closes the editor, so an editing grid keeps it from the form's default button.
void TCustomGridWub::CMWantSpecialKey(TMessage& Message) {
  InheritedMessage<TCustomGridWub>(Message);
  if (Message.WParam == VK_RETURN && options_.Contains(gwoEditing)) Message.Result = 1;
}

void TCustomGridWub::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  if (Key == 0) return;
  if (!CanGridAcceptKey(Key, Shift)) {
    Key = 0;
    return;
  }
  const TGridDrawGeometry g = CalcDrawInfo();
  TGridCoord cur = current_, topLeft{cols_.First, rows_.First};
  const Integer colPage = std::max<Integer>(1, g.Horz.LastWholeCell - cols_.First);
  const Integer rowPage = std::max<Integer>(1, g.Vert.LastWholeCell - rows_.First);
  const Integer dir = UseRightToLeftAlignment() ? -1 : 1;
  const bool rowSelect = options_.Contains(gwoRowSelect);
  bool moveAnchor = !Shift.Contains(ssShift);
  bool repaintAll = false;
  if (Shift.Contains(ssCtrl)) {
    switch (Key) {
      case VK_PRIOR: cur.Y = rows_.First; break;
      case VK_NEXT: cur.Y = g.Vert.LastWholeCell; break;
      case VK_HOME:
      case VK_END:
        cur = Key == VK_HOME ? TGridCoord{cols_.Fixed, rows_.Fixed} : TGridCoord{cols_.Count - 1, rows_.Count - 1};
        // A jump across the grid is repainted whole when mirrored, rather than scrolled.
        repaintAll = dir < 0;
        break;
      case VK_LEFT:
      case VK_RIGHT:
        if (!rowSelect) {
          const Integer d = (Key == VK_LEFT ? -1 : 1) * dir * colPage;
          cur.X += d;
          topLeft.X += d;
        }
        break;
      case VK_UP: topLeft.Y -= 1; break;
      case VK_DOWN: topLeft.Y += 1; break;
    }
  } else {
    switch (Key) {
      case VK_TAB:
        if (Shift.Contains(ssAlt)) break;
        {
          const bool back = Shift.Contains(ssShift);
          // The walk ends at the next tab stop or back in the starting column, a row on.
          const Integer startCol = cur.X;
          do {
            cur.X += back ? -1 : 1;
            if (cur.X >= cols_.Count) {
              cur.X = cols_.Fixed;
              if (++cur.Y >= rows_.Count) cur.Y = rows_.Fixed;
            } else if (cur.X < cols_.Fixed) {
              cur.X = cols_.Count - 1;
              if (--cur.Y < rows_.Fixed) cur.Y = rows_.Count - 1;
            }
          } while (!GetTabStops(cur.X) && cur.X != startCol);
          // Shift+Tab moves, it does not stretch the selection.
          moveAnchor = true;
        }
        break;
      case VK_PRIOR: cur.Y -= rowPage, topLeft.Y -= rowPage; break;
      case VK_NEXT: cur.Y += rowPage, topLeft.Y += rowPage; break;
      case VK_HOME:
        if (rowSelect)
          cur.Y = rows_.Fixed;
        else
          cur.X = cols_.Fixed;
        break;
      case VK_END:
        if (rowSelect)
          cur.Y = rows_.Count - 1;
        else
          cur.X = cols_.Count - 1;
        break;
      case VK_LEFT:
      case VK_RIGHT:
        if (rowSelect) {
          ScrollByPixels((Key == VK_LEFT ? -1 : 1) * GetHorzLineStep(), 0);
          return;
        }
        cur.X += (Key == VK_LEFT ? -1 : 1) * dir;
        break;
      case VK_UP: cur.Y -= 1; break;
      case VK_DOWN: cur.Y += 1; break;
      case VK_F2: SetEditorMode(true); break;
      case VK_ESCAPE:
        if (editorMode_) CancelEdit();
        break;
    }
  }
  topLeft.X = std::clamp(topLeft.X, cols_.Fixed, std::max(cols_.Fixed, g.Horz.TopLeftEndingAt(cols_.Count - 1)));
  topLeft.Y = std::clamp(topLeft.Y, rows_.Fixed, std::max(rows_.Fixed, g.Vert.TopLeftEndingAt(rows_.Count - 1)));
  if (!(topLeft == TGridCoord{cols_.First, rows_.First})) MoveTopLeft(topLeft.X, topLeft.Y);
  cur.X = std::clamp(cur.X, cols_.Fixed - g.Horz.FrozenCount, cols_.Count - 1);
  cur.Y = std::clamp(cur.Y, rows_.Fixed - g.Vert.FrozenCount, rows_.Count - 1);
  if (!(cur == current_)) FocusCell(cur.X, cur.Y, moveAnchor);
  if (repaintAll) Invalidate();
}

void TCustomGridWub::KeyPress(WideChar& Key) {
  TCustomControl::KeyPress(Key);
  if (Key == 0) return;
  if (Key == VK_RETURN && !options_.Contains(gwoAlwaysShowEditor)) {
    if (editorMode_)
      HideEditor();
    else
      ShowEditor();
    Key = 0;
  }
}

// ==== mouse ======================================================================================

void TCustomGridWub::StopTimer() {
  if (timerOn_ && HandleAllocated()) KillTimer(GetHandle(), kAutoScrollTimer);
  timerOn_ = false;
}

void TCustomGridWub::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  HideEdit();
  if (!GetComponentState().Contains(csDesigning)) {
    if (CanFocus() || !::GetParentForm(this)) SetFocus();
    if (!IsFocusedControl()) {
      ReleaseCapture();
      return;
    }
  }
  if (Button == mbLeft && Shift.Contains(ssDouble)) {
    DblClick();
  } else if (Button == mbLeft) {
    const TGridDrawGeometry g = CalcDrawInfo();
    CalcSizingState(X, Y, gridState_, sizingIndex_, sizingPos_, sizingOfs_, g);
    if (gridState_ != gwsNormal) {
      // The sizing line is drawn where the screen shows the border.
      if (gridState_ == gwsColSizing && UseRightToLeftAlignment()) {
        sizingPos_ = g.Horz.ClientSize - 1 - sizingPos_;
        sizingOfs_ = -sizingOfs_;
      }
      DrawSizingLine(g);
    } else {
      const TGridCoord cell = CellAtPoint(g, X, Y);
      const bool outside = cell.X < cols_.Fixed - g.Horz.FrozenCount || cell.Y < rows_.Fixed - g.Vert.FrozenCount;
      const TPoint pt{X, Y};
      if (outside || cell.X < 0 || cell.Y < 0) {
        if (options_.Contains(gwoRowMoving) && cell.X >= 0 && cell.X < cols_.Fixed && cell.Y >= rows_.Fixed &&
            cell.Y < rows_.Count) {
          moveIndex_ = movePos_ = cell.Y;
          if (BeginRowDrag(moveIndex_, movePos_, pt)) gridState_ = gwsRowMoving;
        } else if (options_.Contains(gwoColMoving) && cell.Y >= 0 && cell.Y < rows_.Fixed && cell.X >= cols_.Fixed &&
                   cell.X < cols_.Count) {
          moveIndex_ = movePos_ = cell.X;
          moveAfter_ = false;
          if (BeginColumnDrag(moveIndex_, movePos_, pt)) gridState_ = gwsColMoving;
        }
        if (gridState_ != gwsNormal) {
          Update();
          DrawMoveMarker(CalcDrawInfo());
          timerOn_ = SetTimer(GetHandle(), kAutoScrollTimer, kAutoScrollInterval, nullptr) != 0;
        }
      } else if (options_.Contains(gwoEditing)) {
        if (cell == current_) {
          ShowEditor();
        } else {
          InternalMoveColRow(cell.X, cell.Y, true, true, true);
          UpdateEdit();
        }
        Click();
      } else {
        gridState_ = gwsSelecting;
        timerOn_ = SetTimer(GetHandle(), kAutoScrollTimer, kAutoScrollInterval, nullptr) != 0;
        if (Shift.Contains(ssShift))
          MoveAnchor(cell, true);
        else
          InternalMoveColRow(cell.X, cell.Y, true, true, true);
      }
    }
  }
  // A handler's error reaches the application like any other; the gesture it interrupted is
  // ended first, so the grid does not keep following a mouse whose button is up.
  auto cancelGridState = OnFailure([&] { CancelGridState(); });
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomGridWub::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  const TGridDrawGeometry g = CalcDrawInfo();
  switch (gridState_) {
    case gwsRowSizing:
    case gwsColSizing:
      DrawSizingLine(g);
      sizingPos_ = (gridState_ == gwsRowSizing ? Y : X) + sizingOfs_;
      DrawSizingLine(g);
      break;
    case gwsNormal: UpdateHotTrackCell(X, Y); break;
    default: {
      // A cell counts when it lies among the data cells shown (and the one after them). A move
      // looks only along its own axis: a column is dragged by its title, over the fixed rows.
      const bool designing = GetComponentState().Contains(csDesigning);
      auto inRange = [&](Integer i, const TGridAxisGeometry& ag) {
        const TGridAxisWub& a = *ag.Axis;
        return designing || (i >= a.Fixed - ag.FrozenCount && i <= std::min(ag.LastWholeCell + 1, a.Count - 1));
      };
      const TGridCoord cell = CellAtPoint(g, X, Y);
      const bool colOk = inRange(cell.X, g.Horz), rowOk = inRange(cell.Y, g.Vert);
      if (gridState_ == gwsRowMoving)
        FollowMoveTarget(Y, rowOk ? cell.Y : -1, {X, Y}, true);
      else if (gridState_ == gwsColMoving)
        FollowMoveTarget(X, colOk ? cell.X : -1, {X, Y}, false);
      else if (colOk && rowOk && !(cell == anchor_))
        MoveAnchor(cell, true);
    }
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomGridWub::FinishGesture(Integer X, Integer Y) {
  const TGridDrawGeometry g = CalcDrawInfo();
  const TPoint pt{X, Y};
  switch (gridState_) {
    case gwsSelecting:
      MouseMove({}, X, Y);
      StopTimer();
      UpdateEdit();
      Click();
      break;
    case gwsRowSizing:
    case gwsColSizing: {
      DrawSizingLine(g);
      const bool rows = gridState_ == gwsRowSizing;
      if (!rows && UseRightToLeftAlignment()) sizingPos_ = g.Horz.ClientSize - 1 - sizingPos_;
      Integer size = CalcSizingSize(rows ? g.Vert : g.Horz);
      // A border dragged onto its cell's start is a slip, not a wish to hide the cell; a cell gone
      // during the gesture (its columns rebuilt with fewer) has nothing left to size.
      if (size > 1 && sizingIndex_ < (rows ? GetFullRowCount() : GetFullColCount())) {
        if (rows)
          SetRowHeights(sizingIndex_, size);
        else
          SetColWidths(sizingIndex_, size);
      }
      break;
    }
    case gwsRowMoving:
      DrawMoveMarker(g);
      StopTimer();
      if (EndRowDrag(moveIndex_, movePos_, pt) && moveIndex_ != movePos_) MoveRow(moveIndex_, movePos_);
      UpdateEdit();
      break;
    case gwsColMoving:
      HideMoveMarker();
      StopTimer();
      if (EndColumnDrag(moveIndex_, movePos_, pt) && moveIndex_ != movePos_) MoveColumn(moveIndex_, movePos_);
      UpdateEdit();
      break;
    default: UpdateEdit();
  }
}

void TCustomGridWub::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  {
    auto cancelState = OnFailure([&] {
      gridState_ = gwsNormal;
      StopTimer();
    });
    FinishGesture(X, Y);
  }
  gridState_ = gwsNormal;
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

bool TCustomGridWub::EndColumnDrag(Integer& Origin, Integer& Destination, const TPoint& MousePt) {
  if (Origin < Destination && !moveAfter_) --Destination;
  return true;
}

void TCustomGridWub::CancelGridState() {
  switch (gridState_) {
    case gwsSelecting: StopTimer(); break;
    case gwsRowSizing:
    case gwsColSizing: DrawSizingLine(CalcDrawInfo()); break;
    case gwsRowMoving:
    case gwsColMoving:
      HideMoveMarker();
      StopTimer();
      break;
    default: break;
  }
  gridState_ = gwsNormal;
}

// The gesture is cancelled before the platform's handling, which reports the lost capture as a
// release: finished by that release, a cancelled column move or record drag would drop.
void TCustomGridWub::WMCancelMode(TMessage& Message) {
  if (Message.Msg == CM_CANCELMODE && inplaceEdit_)
    inplaceEdit_->Perform(CM_CANCELMODE, Message.WParam, Message.LParam);
  CancelGridState();
  InheritedMessage<TCustomGridWub>(Message);
}

// ---- sizing -------------------------------------------------------------------------------------

void TCustomGridWub::CalcSizingState(Integer X, Integer Y, TGridStateWub& State, Integer& Index, Integer& SizingPos,
                                     Integer& SizingOfs, const TGridDrawGeometry& G) {
  State = gwsNormal;
  Index = -1;
  TGridOptionsWub opts = options_;
  if (GetComponentState().Contains(csDesigning)) opts += DesignOptionsBoost;
  const TGridAxisGeometry &h = G.Horz, &v = G.Vert;
  const TGridAxisGeometry* axis = nullptr;
  Integer p = 0;
  const Integer colX = UseRightToLeftAlignment() ? h.ClientSize - 1 - X : X;
  if (opts.Contains(gwoColSizing) && colX > h.FrozenEdge && Y >= v.NearBand && Y < v.FrozenEdge) {
    axis = &h, p = colX, State = gwsColSizing;
  } else if (opts.Contains(gwoRowSizing) && Y > v.FrozenEdge && colX < h.FrozenEdge) {
    axis = &v, p = Y, State = gwsRowSizing;
  }
  if (!axis) {
    State = gwsNormal;
    return;
  }
  const TGridAxisGeometry& a = *axis;
  const Integer L = a.LineWidthUsed, W = L <= 6 ? 7 : L, D = L <= 6 ? (7 - L) / 2 : 0;
  auto inZone = [&](Integer border) { return p >= border - D && p <= border - D + W; };
  auto hit = [&](Integer i, Integer border) {
    Index = i;
    SizingPos = border;
    SizingOfs = border - p;
  };
  // Trailing borders of the frozen cells, then of the scrollable ones as far as they show.
  Integer x = a.FrozenEdge;
  for (Integer i = a.FixedCount - a.FrozenCount; i < a.FixedCount; x += a.Step(i++))
    if (a.Step(i) > 0 && inZone(x + a.CellSize(i))) return hit(i, x + a.CellSize(i));
  x = a.FirstShownStart;
  for (Integer i = a.FirstShown; i < a.OrdinaryCount; x += a.Step(i++)) {
    const Integer border = x + a.CellSize(i);
    if (border > a.CellsEdge) break;
    // On the contra separator the left half sizes the ordinary cell, the right half the contra one.
    if (a.Step(i) > 0 && inZone(border) && (border < a.ContraEdge || p <= border)) return hit(i, border);
  }
  // Contra cells are sized at their leading border.
  x = a.ContraEdge;
  for (Integer i = a.OrdinaryCount; i < a.AllCount && x < a.DrawnEdge; x += a.Step(i++))
    if (a.Step(i) > 0 && inZone(x)) return hit(i, x);
  State = gwsNormal;
}

Integer TCustomGridWub::CalcSizingSize(const TGridAxisGeometry& G) {
  const Integer i = sizingIndex_;
  if (i >= G.OrdinaryCount) return G.StartOf(i) + G.CellSize(i) - G.LineWidthUsed - sizingPos_;
  Integer start =
      i < G.FixedCount ? G.FrozenEdge + G.Axis->Span(G.FixedCount - G.FrozenCount, i, G.LineWidthUsed) : G.StartOf(i);
  return sizingPos_ - start;
}

bool TCustomGridWub::IsOverSizingBorder(Integer X, Integer Y) {
  if (gridState_ != gwsNormal) return true;
  TGridStateWub state;
  Integer index, pos, ofs;
  CalcSizingState(X, Y, state, index, pos, ofs, CalcDrawInfo());
  return state != gwsNormal;
}

void TCustomGridWub::CalcSizingLineBounds(const TGridDrawGeometry& G, Integer& LineStart, Integer& LineEnd) {
  const TGridAxisGeometry& across = gridState_ == gwsColSizing ? G.Vert : G.Horz;
  LineStart = across.NearBand;
  LineEnd = across.DrawnEdge;
  if (gridState_ == gwsRowSizing && UseRightToLeftAlignment()) {
    LineStart = across.ClientSize - across.DrawnEdge;
    LineEnd = across.ClientSize - across.NearBand;
  }
}

void TCustomGridWub::DrawSizingLine(const TGridDrawGeometry& G) {
  if (!HandleAllocated()) return;
  Integer from = 0, to = 0;
  CalcSizingLineBounds(G, from, to);
  TWindowDC window(GetHandle());
  HDC dc = window.GetDC();
  TSelectedObject pen(dc, CreatePen(PS_DOT, 1, RGB(255, 255, 255)), TSelectedObject::soOwned);
  int oldRop = SetROP2(dc, R2_XORPEN);
  if (gridState_ == gwsColSizing) {
    MoveToEx(dc, int(sizingPos_), int(from), nullptr);
    LineTo(dc, int(sizingPos_), int(to));
  } else {
    MoveToEx(dc, int(from), int(sizingPos_), nullptr);
    LineTo(dc, int(to), int(sizingPos_));
  }
  SetROP2(dc, oldRop);
}

// ---- moving -------------------------------------------------------------------------------------

void TCustomGridWub::HideMoveMarker() {
  if (TGridMoveLineWub* line = TGridMoveLineWub::Existing()) line->SetVisible(false);
}

void TCustomGridWub::DrawMoveMarker(const TGridDrawGeometry& G) {
  if (!HandleAllocated()) return;
  if (gridState_ == gwsRowMoving) {
    TRect r = CellRect(0, movePos_);
    const Integer y = moveIndex_ < movePos_ ? r.Bottom : r.Top;
    TWindowDC window(GetHandle());
    HDC dc = window.GetDC();
    TSelectedObject pen(dc, CreatePen(PS_DOT, 5, RGB(255, 255, 255)), TSelectedObject::soOwned);
    int oldRop = SetROP2(dc, R2_XORPEN);
    MoveToEx(dc, 0, int(y), nullptr);
    LineTo(dc, GetClientWidth(), int(y));
    SetROP2(dc, oldRop);
  } else if (gridState_ == gwsColMoving) {
    // At the line after the target or before it, as the screen shows them.
    const TRect r = CellRect(movePos_, 0);
    const bool mirrored = UseRightToLeftAlignment();
    const Integer x = moveAfter_ ? (mirrored ? r.Left - 1 : r.Right) : (mirrored ? r.Right : r.Left - 1);
    TGridMoveLineWub* line = TGridMoveLineWub::Shared();
    if (line->IsShown())
      line->MoveTo(this, TPoint{x, G.Vert.NearBand});
    else
      line->ShowMarker(this, TPoint{x, G.Vert.NearBand}, G.Vert.DrawnEdge - G.Vert.NearBand, true);
  }
}

void TCustomGridWub::StartColumnMove(Integer Origin, Integer X, const TGridDrawGeometry& G, Integer Y) {
  moveIndex_ = Origin;
  movePos_ = std::max(CellAtPoint(G, X, Y).X, G.Horz.FirstShown);
  moveAfter_ = MoveAfterFor(UseRightToLeftAlignment() ? G.Horz.ClientSize - 1 - X : X, movePos_, G.Horz, false);
  if (!BeginColumnDrag(moveIndex_, movePos_, TPoint{X, Y})) return;
  gridState_ = gwsColMoving;
  Update();
  DrawMoveMarker(CalcDrawInfo());
  timerOn_ = SetTimer(GetHandle(), kAutoScrollTimer, kAutoScrollInterval, nullptr) != 0;
}

bool TCustomGridWub::MoveAfterFor(Integer Pos, Integer CellIndex, const TGridAxisGeometry& G, bool IsRow) {
  if (!(moveIndex_ < CellIndex)) return false;
  if (IsRow || cols_.Size(moveIndex_) >= 1) return true;
  // A hidden column dragged onto the next shown one lands before it while the mouse is in its
  // left half.
  Integer next = moveIndex_ + 1;
  while (next < cols_.Count && cols_.Size(next) < 1) ++next;
  if (CellIndex != next) return true;
  const Integer start = G.StartOf(CellIndex);
  return !(start >= 0 && Pos < start + cols_.Size(CellIndex) / 2);
}

void TCustomGridWub::FollowMoveTarget(Integer Pos, Integer CellIndex, const TPoint& Point, bool IsRow) {
  TGridDrawGeometry g = CalcDrawInfo();
  const TGridAxisGeometry* ag = IsRow ? &g.Vert : &g.Horz;
  const TGridAxisWub& a = IsRow ? rows_ : cols_;
  if (!IsRow && UseRightToLeftAlignment()) Pos = ag->ClientSize - 1 - Pos;
  const bool after = MoveAfterFor(Pos, CellIndex, *ag, IsRow);
  if (CellIndex == movePos_ && after == moveAfter_) return;
  // Before the first cell the view scrolls back while anything is left to scroll back to.
  const bool atStart = ag->HiddenPart == 0 && ag->FirstShown == ag->FixedCount;
  if (atStart && movePos_ == ag->FirstShown && Pos < ag->FixedEdge) return;
  if (movePos_ == a.Count - 1 && Pos > ag->CellsEdge) return;
  DrawMoveMarker(g);
  auto rescan = [&] {
    Update();
    g = CalcDrawInfo();
    ag = IsRow ? &g.Vert : &g.Horz;
  };
  if (Pos < ag->FixedEdge) {
    if (!atStart) {
      HandleScrollCode(!IsRow, SB_LINEUP, 0);
      rescan();
    }
    CellIndex = ag->FirstShown;
  } else if (Pos >= ag->LastWholeEdge) {
    if (movePos_ == ag->LastWholeCell && movePos_ < a.Count - 1) {
      HandleScrollCode(!IsRow, SB_LINEDOWN, 0);
      rescan();
    }
    CellIndex = ag->LastWholeCell;
  } else if (CellIndex < 0) {
    CellIndex = movePos_;
  }
  Integer origin = moveIndex_;
  if (IsRow ? CheckRowDrag(origin, CellIndex, Point) : CheckColumnDrag(origin, CellIndex, Point)) {
    movePos_ = CellIndex;
    moveAfter_ = after;
  }
  DrawMoveMarker(g);
}

// ---- auto-scroll --------------------------------------------------------------------------------

// Past the scrollable area the view steps sooner the further the mouse is beyond its boundary,
// measured against the screen's room beyond it (at most 200 pixels).
Integer TCustomGridWub::ColumnMoveInterval(const TGridDrawGeometry& G, const TPoint& Mouse) {
  const TGridAxisGeometry& h = G.Horz;
  if (movePos_ < cols_.Fixed) return kAutoScrollInterval;
  const bool mirrored = UseRightToLeftAlignment();
  const Integer mouse = ClientToScreen(Mouse).X, x = mirrored ? h.ClientSize - 1 - Mouse.X : Mouse.X;
  auto interval = [&](Integer boundary, bool backwards) {
    const Integer edge = ClientToScreen(TPoint{mirrored ? h.ClientSize - 1 - boundary : boundary, 0}).X;
    const bool leftwards = backwards != mirrored;
    const Integer room = leftwards ? edge : GetSystemMetrics(SM_CXSCREEN) - edge;
    const Integer c = std::min<Integer>(room, 200), d = std::min(leftwards ? edge - mouse : mouse - edge, c);
    return Integer(kAutoScrollInterval) + Integer(std::lround(double(c) / (d > 10 ? d - 10 : 1) * 1.5));
  };
  if (x < h.FixedEdge) return interval(h.FixedEdge, true);
  if (x > h.ContraEdge) return interval(h.ContraEdge, false);
  return kAutoScrollInterval;
}

void TCustomGridWub::WMTimer(TMessage& Message) {
  if (Message.WParam != kAutoScrollTimer || gridState_ == gwsNormal) return;
  POINT sp;
  ::GetCursorPos(&sp);
  const TPoint p = ScreenToClient(sp);
  const TGridDrawGeometry g = CalcDrawInfo();
  const TGridAxisGeometry &h = g.Horz, &v = g.Vert;
  // Along the columns as laid out (mirrored right to left).
  const Integer x = UseRightToLeftAlignment() ? h.ClientSize - 1 - p.X : p.X;
  switch (gridState_) {
    case gwsSelecting: {
      Integer flags = 0;
      if (x < h.FixedEdge) flags |= 1;
      if (x > h.LastWholeEdge) flags |= 2;
      if (p.Y < v.FixedEdge) flags |= 4;
      if (p.Y > v.LastWholeEdge) flags |= 8;
      if (flags) ExtendSelectionStep(flags);
      break;
    }
    case gwsRowMoving: FollowMoveTarget(p.Y, v.CellAt(p.Y), p, true); break;
    case gwsColMoving: {
      // Where the view stands, in pixels: on a pixel axis a step may leave the first column.
      auto viewPos = [this] { return cols_.ScrolledPixels(LineWidthOf(cols_)); };
      const Integer oldPos = viewPos();
      FollowMoveTarget(p.X, h.CellAt(x), p, false);
      const TGridDrawGeometry now = CalcDrawInfo();
      Integer ms = ColumnMoveInterval(now, p);
      // Once the view stepped on with the mouse inside, wait before the next step.
      if (viewPos() > oldPos && x >= now.Horz.FixedEdge && x <= now.Horz.ContraEdge) ms = 360;
      SetTimer(GetHandle(), kAutoScrollTimer, UINT(ms), nullptr);
      break;
    }
    default: break;
  }
}

void TCustomGridWub::ExtendSelectionStep(Integer Directions) {
  TGridCoord a = anchor_;
  if ((Directions & 1) && a.X > cols_.Fixed) --a.X;
  if ((Directions & 2) && a.X < cols_.Count - 1) ++a.X;
  if ((Directions & 4) && a.Y > rows_.Fixed) --a.Y;
  if ((Directions & 8) && a.Y < rows_.Count - 1) ++a.Y;
  if (!(a == anchor_)) MoveAnchor(a, true);
}

// ---- clicks, hot tracking, cursor, wheel, focus -------------------------------------------------

void TCustomGridWub::CellMouseClick(const TGridCoord& Cell, TMouseButton Button, TShiftState Shift, Integer X,
                                    Integer Y) {
  if (onCellMouseClick_)
    onCellMouseClick_(this, Cell, Button, Shift, X, Y);
  else
    DefaultCellMouseClick(Cell, Button, Shift, X, Y);
}

bool TCustomGridWub::AllowCellMouseClick(const TMessage& Message) {
  return gridState_ == gwsNormal && SHORT(LOWORD(Message.LParam)) >= 0 && SHORT(HIWORD(Message.LParam)) >= 0;
}

void TCustomGridWub::WMButtonDown(TMessage& Message) {
  // The press may leave a cell whose handlers free the grid (the program closing the form).
  if (!Survives(this, [&] { InheritedMessage<TCustomGridWub>(Message); })) return;
  if (inplaceEdit_) inplaceEdit_->clickTime_ = DWORD(GetMessageTime());
  const TGridDrawGeometry g = CalcDrawInfo();
  const Integer x = SHORT(LOWORD(Message.LParam)), y = SHORT(HIWORD(Message.LParam));
  pressedCell_ = CellAtPoint(g, x, y);
  if (pressedCell_.X < 0 && pressedCell_.Y < 0) pressedCell_ = {-1, -1};
}

void TCustomGridWub::WMButtonUp(TMessage& Message) {
  const Integer x = SHORT(LOWORD(Message.LParam)), y = SHORT(HIWORD(Message.LParam));
  // Asked before the platform's handling ends a gesture the press began.
  const bool allowed = AllowCellMouseClick(Message);
  // The release's handlers may free the grid (a column's handler as a check box is stepped).
  if (!Survives(this, [&] { InheritedMessage<TCustomGridWub>(Message); }) || !allowed) return;
  const TGridDrawGeometry g = CalcDrawInfo();
  const TGridCoord cell = CellAtPoint(g, x, y);
  if (cell.X < 0 || cell.Y < 0 || !(cell == pressedCell_)) return;
  TMouseButton button = mbLeft;
  bool dbl = false;
  switch (Message.Msg) {
    case WM_RBUTTONDBLCLK: dbl = true; [[fallthrough]];
    case WM_RBUTTONUP: button = mbRight; break;
    case WM_MBUTTONDBLCLK: dbl = true; [[fallthrough]];
    case WM_MBUTTONUP: button = mbMiddle; break;
    case WM_LBUTTONDBLCLK: dbl = true; break;
    default: break;
  }
  TShiftState shift = KeysToShiftState(Word(Message.WParam));
  if (dbl) shift << ssDouble;
  const TRect r = CellRect(cell.X, cell.Y);
  CellMouseClick(cell, button, shift, x - r.Left, y - r.Top);
}

void TCustomGridWub::UpdateHotTrackCell(Integer X, Integer Y) {
  if (GetComponentState().Contains(csDesigning)) return;
  const TGridCoord cell = MouseToCell(X, Y);
  const bool valid = hotTrackCell_.X >= 0 && hotTrackCell_.Y >= 0;
  if (cell.X >= 0 && IsHotTrackCell(cell.X, cell.Y)) {
    if (!(cell == hotTrackCell_)) {
      if (valid) InvalidateCell(hotTrackCell_.X, hotTrackCell_.Y);
      hotTrackCell_ = cell;
      InvalidateCell(cell.X, cell.Y);
    }
  } else if (valid) {
    InvalidateCell(hotTrackCell_.X, hotTrackCell_.Y);
    hotTrackCell_ = {-1, -1};
  }
  if (hotTrackCell_.X >= 0) {
    const TRect r = CellRect(hotTrackCell_.X, hotTrackCell_.Y);
    hotTrackOffset_ = {X - r.Left, Y - r.Top};
  }
}

void TCustomGridWub::WMSetCursor(TMessage& Message) {
  if (LOWORD(Message.LParam) == HTCLIENT) {
    POINT sp;
    ::GetCursorPos(&sp);
    const TPoint p = ScreenToClient(sp);
    TGridStateWub state = gridState_;
    if (state == gwsNormal) {
      Integer index, pos, ofs;
      CalcSizingState(p.X, p.Y, state, index, pos, ofs, CalcDrawInfo());
    }
    if (state == gwsRowSizing || state == gwsColSizing) {
      ::SetCursor(Screen->GetCursors(state == gwsRowSizing ? crVSplit : crHSplit));
      Message.Result = 1;
      return;
    }
  }
  InheritedMessage<TCustomGridWub>(Message);
}

void TCustomGridWub::CMMouseLeave(TMessage& Message) {
  InheritedMessage<TCustomGridWub>(Message);
  POINT sp;
  ::GetCursorPos(&sp);
  const TPoint p = ScreenToClient(sp);
  UpdateHotTrackCell(p.X, p.Y);
}

bool TCustomGridWub::DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) {
  if (TCustomControl::DoMouseWheelDown(Shift, MousePos)) return true;
  if (IsVertPixelScrolling())
    ScrollByPixels(0, GetVertLineStep());
  else if (current_.Y < rows_.Count - 1)
    SetRow(current_.Y + 1);
  return true;
}

bool TCustomGridWub::DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) {
  if (TCustomControl::DoMouseWheelUp(Shift, MousePos)) return true;
  if (IsVertPixelScrolling())
    ScrollByPixels(0, -GetVertLineStep());
  else if (current_.Y > rows_.Fixed)
    SetRow(current_.Y - 1);
  return true;
}

void TCustomGridWub::WMSetFocus(TMessage& Message) {
  InheritedMessage<TCustomGridWub>(Message);
  const HWND from = HWND(Message.WParam);
  if (inplaceEdit_ && inplaceEdit_->HandleAllocated() && from == inplaceEdit_->GetHandle()) return;
  InvalidateBlock(GetSelection());
  UpdateEdit();
}

void TCustomGridWub::WMKillFocus(TMessage& Message) {
  InheritedMessage<TCustomGridWub>(Message);
  InvalidateBlock(GetSelection());
  const HWND to = HWND(Message.WParam);
  if (inplaceEdit_ && !(inplaceEdit_->HandleAllocated() && to == inplaceEdit_->GetHandle())) HideEdit();
}

// The designer leaves the mouse to the grid over a border that sizes a column or row.
void TCustomGridWub::CMDesignHitTest(TMessage& Message) {
  Message.Result = IsOverSizingBorder(SHORT(LOWORD(Message.LParam)), SHORT(HIWORD(Message.LParam))) ? -1 : 0;
}

// The border is part of the window's style, which the 3D look decides.
void TCustomGridWub::CMCtl3DChanged(TMessage& Message) {
  InheritedMessage<TCustomGridWub>(Message);
  RecreateWnd();
}

// A right-to-left grid lays its cells out from the right: the open editor goes where its cell now is.
void TCustomGridWub::CMBiDiModeChanged(TMessage& Message) {
  InheritedMessage<TCustomGridWub>(Message);
  if (editorMode_) UpdateEdit();
}

void TCustomGridWub::CMFontChanged(TMessage& Message) {
  if (inplaceEdit_) inplaceEdit_->SetFont(GetFont());
  InheritedMessage<TCustomGridWub>(Message);
}
