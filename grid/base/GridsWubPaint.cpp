// Painting of TCustomGridWub: the regions (fixed, frozen, scrollable and contra cells on both
// axes) in a fixed order, the cell loop with its draw states and default filling, and the grid
// lines, which are collected per colour and drawn with one PolyPolyline call per colour.

#include <algorithm>

#include "grid/base/GridsWub.h"
#include "grid/base/ToolCtrlsWub.h"
#include "platform/rtl/ScopeGuard.h"

namespace {

// One block of cells painted together: where it lies, the cell it starts at, how it is clipped
// and how its cells and lines look.
struct TRegion {
  TRect Area;        // X0, Y0 (start of the first cell), Right, Bottom
  Integer Col, Row;  // first cell
  bool Fixed;        // fixed look: gdFixed, FixedColor, fixed line options
  bool Clip;         // clipped to ClipRect (a partly scrolled-away first cell)
  TRect ClipRect;
};

}  // namespace

// ---- lines cache --------------------------------------------------------------------------------

TGridLinesWub& TGridLinesCacheWub::FindOrAddColor(TColor Color) {
  for (TGridLinesWub& b : batches_)
    if (b.Color == Color) return b;
  batches_.push_back(TGridLinesWub{Color, {}});
  return batches_.back();
}

// Lines along an axis, each continuing the one before it where that one ends (a line leaves out
// its last point), become one line: the same pixels, each painted once as before, in a fraction
// of the calls. The cells give one piece of every grid line per cell. Other lines stay as they
// are, after the joined ones.
static void JoinContinuedGridLines(TPointArray& Points) {
  struct TPiece {
    TPoint From, To;
  };
  std::vector<TPiece> vertical, horizontal, rest;
  for (size_t i = 0; i + 1 < Points.size(); i += 2) {
    const TPiece piece{Points[i], Points[i + 1]};
    if (piece.From.X == piece.To.X && piece.From.Y < piece.To.Y)
      vertical.push_back(piece);
    else if (piece.From.Y == piece.To.Y && piece.From.X < piece.To.X)
      horizontal.push_back(piece);
    else
      rest.push_back(piece);
  }
  Points.clear();
  auto join = [&](std::vector<TPiece>& Pieces, Integer TPoint::*Across, Integer TPoint::*Along) {
    std::sort(Pieces.begin(), Pieces.end(), [&](const TPiece& A, const TPiece& B) {
      return A.From.*Across != B.From.*Across ? A.From.*Across < B.From.*Across : A.From.*Along < B.From.*Along;
    });
    for (const TPiece& piece : Pieces) {
      const bool continues = !Points.empty() && Points.back().*Across == piece.From.*Across &&
                             Points.back().*Along == piece.From.*Along &&
                             Points[Points.size() - 2].*Across == piece.From.*Across;
      if (continues) {
        Points.back() = piece.To;
      } else {
        Points.push_back(piece.From);
        Points.push_back(piece.To);
      }
    }
  };
  join(vertical, &TPoint::X, &TPoint::Y);
  join(horizontal, &TPoint::Y, &TPoint::X);
  for (const TPiece& piece : rest) {
    Points.push_back(piece.From);
    Points.push_back(piece.To);
  }
}

void TGridLinesCacheWub::DrawAll(TCustomGridWub& Grid, TCanvas& Canvas) {
  // A pattern or a wide pen's ends depend on where a line begins: only solid thin lines join.
  const bool join = Canvas.GetPen()->GetStyle() == psSolid && Canvas.GetPen()->GetWidth() <= 1;
  size_t most = 0;
  for (TGridLinesWub& b : batches_) {
    if (join) JoinContinuedGridLines(b.Points);
    most = std::max(most, b.Points.size());
  }
  TDWORDArray counts(most / 2, 2);
  for (TGridLinesWub& b : batches_) {
    if (b.Points.empty()) continue;
    Canvas.GetPen()->SetColor(b.Color);
    Grid.DrawLinesBatch(b.Points.data(), counts.data(), Integer(b.Points.size()));
  }
}

// Mirrored, a line at x lands one pixel left of the pixel a fill from x covers: lines are moved
// one pixel on, so that they meet the cells as they do left to right.
void TCustomGridWub::DrawLinesBatch(TPoint* Points, const DWORD* Counts, Integer N) {
  if (UseRightToLeftAlignment())
    for (Integer i = 0; i < N; ++i) ++Points[i].X;
  HDC dc = GetCanvas()->GetHandle();
  std::vector<POINT> pts(Points, Points + N);
  PolyPolyline(dc, pts.data(), Counts, DWORD(N / 2));
}

void TCustomGridWub::DrawPolyline(const TPointArray& Points) {
  TPointArray pts = Points;
  if (UseRightToLeftAlignment())
    for (TPoint& p : pts) ++p.X;
  GetCanvas()->Polyline(pts);
}

void TCustomGridWub::FillGradientMirrored(TCanvas* Canvas, const TRect& Rect, TColor TopColor, TColor BottomColor) {
  TRect r = Rect;
  if (UseRightToLeftAlignment()) OffsetRect(r, 1, 0);
  FillGradient(Canvas, r, TopColor, BottomColor);
}

void TCustomGridWub::SetMirroredMapping(bool On) {
  HDC dc = GetCanvas()->GetHandle();
  const int w = std::max(1, int(GetClientWidth())), h = std::max(1, int(GetClientHeight()));
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowOrgEx(dc, On ? w : 0, 0, nullptr);
  SetViewportExtEx(dc, w, h, nullptr);
  SetWindowExtEx(dc, On ? -w : w, h, nullptr);
  canvasMirrored_ = On;
}

// ---- regions ------------------------------------------------------------------------------------

// Only the clip region is saved and put back: restoring a whole saved device context would also
// bring back the pen, brush and font the canvas believes it has since selected, and the next line
// of a colour the canvas thinks its pen already has would come out in the old pen's colour.
template <class F>
void TCustomGridWub::Clipped(const TRect& R, bool When, F Body) {
  if (!When) {
    Body();
    return;
  }
  HDC dc = GetCanvas()->GetHandle();
  HRGN saved = CreateRectRgn(0, 0, 0, 0);
  const bool hadClip = GetClipRgn(dc, saved) == 1;
  auto restoreClip = Finally([&] {
    SelectClipRgn(dc, hadClip ? saved : nullptr);
    DeleteObject(saved);
  });
  IntersectClipRect(dc, int(R.Left), int(R.Top), int(R.Right), int(R.Bottom));
  Body();
}

void TCustomGridWub::CheckDrawCellBorder(Integer ACol, Integer ARow, Integer BorderKind, bool& IsDraw,
                                         TColor& BorderColor, bool& IsExtent) {
  const bool vertical = BorderKind == 1 || BorderKind == 3;
  IsDraw = options_.Contains(vertical ? gwoColLines : gwoRowLines);
  IsExtent = options_.Contains(vertical ? gwoRowLines : gwoColLines);
}

void TCustomGridWub::CollectRegionLines(const TGridDrawGeometry& G, bool HorzLinesOn, TColor OffColor, TColor OnColor,
                                        const TRect& Rect, Integer StartRow, Integer StartCol, bool VertLinesOn) {
  linesCache_.ClearBatches();
  const Integer colLimit = StartCol >= cols_.Count ? cols_.GetFullCount() : cols_.Count;
  const Integer rowLimit = StartRow >= rows_.Count ? rows_.GetFullCount() : rows_.Count;
  Integer x = Rect.Left;
  for (Integer c = StartCol; c < colLimit && x < Rect.Right - 1; x += G.Horz.Step(c++)) {
    if (G.Horz.Step(c) == 0) continue;
    const Integer w = cols_.Size(c);
    Integer y = Rect.Top;
    for (Integer r = StartRow; r < rowLimit && y < Rect.Bottom - 1; y += G.Vert.Step(r++)) {
      if (G.Vert.Step(r) == 0) continue;
      const Integer h = rows_.Size(r);
      bool draw = false, extent = true;
      TColor color = VertLinesOn ? OnColor : OffColor;
      CheckDrawCellBorder(c, r, 3, draw, color, extent);
      if (draw) linesCache_.AddLine(color, {x + w, y}, {x + w, extent ? y + h + 1 : y + h});
      draw = false, extent = true;
      color = HorzLinesOn ? OnColor : OffColor;
      CheckDrawCellBorder(c, r, 2, draw, color, extent);
      if (draw) linesCache_.AddLine(color, {x, y + h}, {extent ? x + w + 1 : x + w, y + h});
    }
  }
  linesCache_.DrawAll(*this, *GetCanvas());
}

void TCustomGridWub::DrawCellsRegion(const TGridDrawGeometry& G, Integer StartCol, Integer StartRow, Integer X0,
                                     Integer Y0, Integer Right, Integer Bottom, TGridDrawState BaseState,
                                     TColor FillColor, bool Contra) {
  TCanvas* canvas = GetCanvas();
  const TRect clip = canvas->GetClipRect();
  const Integer colLimit = StartCol >= cols_.Count ? cols_.GetFullCount() : cols_.Count;
  const Integer rowLimit = StartRow >= rows_.Count ? rows_.GetFullCount() : rows_.Count;
  const TGridCellBlock sel = GetSelection();
  const bool focused = !Contra && IsFocusedControl();
  const bool rowSelect = options_.Contains(gwoRowSelect);
  Integer y = Y0;
  for (Integer r = StartRow; r < rowLimit && y < Bottom; y += G.Vert.Step(r++)) {
    Integer x = X0;
    for (Integer c = StartCol; c < colLimit && x < Right; x += G.Horz.Step(c++)) {
      const Integer w = cols_.Size(c), h = rows_.Size(r);
      if (w <= 0) continue;
      TRect rect{x, y, x + w, y + h};
      RECT rc = rect;
      if (Contra && !RectVisible(canvas->GetHandle(), &rc)) continue;
      TGridDrawState state = BaseState;
      if (!Contra) {
        if (c == hotTrackCell_.X && r == hotTrackCell_.Y) state << gdHotTrack;
        bool current = r == current_.Y && (rowSelect ? c >= cols_.Fixed - cols_.Frozen : c == current_.X);
        if (current) state << gdCurrent;
        if (current && focused) state << gdFocused;
        if (sel.Contains(c, r)) state << gdSelected;
        bool draw = false, extent = false;
        TColor unused = clNone;
        CheckDrawCellBorder(c, r, 3, draw, unused, extent);
        if (!draw) rect.Right += G.Horz.LineWidthUsed;
        draw = false;
        CheckDrawCellBorder(c, r, 2, draw, unused, extent);
        if (!draw) rect.Bottom += G.Vert.LineWidthUsed;
      }
      if (defaultDrawing_) {
        canvas->SetFont(GetFont());
        canvas->GetBrush()->SetStyle(bsSolid);
        const bool highlight = state.Contains(gdSelected) &&
                               (!state.Contains(gdFocused) || options_.Contains(gwoDrawFocusSelected) || rowSelect);
        canvas->GetBrush()->SetColor(highlight ? clHighlight : FillColor);
        if (highlight) canvas->GetFont()->SetColor(clHighlightText);
        canvas->FillRect(rect);
      }
      TRect common;
      if (IntersectRect(common, rect, clip)) DrawCell(c, r, rect, state);
      if (!defaultDrawing_) continue;
      if (state.Contains(gdFixed) && GetCtl3D() &&
          (options_.Contains(gwoFixedColLines) || options_.Contains(gwoFixedRowLines))) {
        TRect edge = rect;
        if (!options_.Contains(gwoFixedColLines))
          edge.Right += G.Horz.LineWidthUsed;
        else if (!options_.Contains(gwoFixedRowLines))
          edge.Bottom += G.Vert.LineWidthUsed;
        Draw3DCellEdge(edge);
      }
      if (state.Contains(gdFocused) && !GetComponentState().Contains(csDesigning) && !rowSelect &&
          !(options_.Contains(gwoEditing) && options_.Contains(gwoAlwaysShowEditor)))
        canvas->DrawFocusRect(rect);
    }
  }
}

// The edge is lit from the top left as the screen shows it, also on a mirrored canvas: there it
// is drawn in client coordinates with the plain mapping, and the flat look lights the top and
// the right side, the one that starts the cell right to left.
void TCustomGridWub::Draw3DCellEdge(const TRect& Rect) {
  TCanvas* canvas = GetCanvas();
  const bool mirrored = canvasMirrored_;
  const Integer w = GetClientWidth();
  const TRect box = mirrored ? TRect{w - Rect.Right, Rect.Top, w - Rect.Left, Rect.Bottom} : Rect;
  RECT r = box;
  if (mirrored) SetMirroredMapping(false);
  if (!flat_) {
    DrawEdge(canvas->GetHandle(), &r, BDR_RAISEDINNER, BF_RECT);
  } else {
    // The bottom and the far side are erased in the fill colour.
    const Integer nearX = mirrored ? box.Right - 1 : box.Left, farX = mirrored ? box.Left : box.Right - 1;
    canvas->GetPen()->SetColor(canvas->GetBrush()->GetColor());
    canvas->Polyline({{nearX, box.Bottom - 1}, {farX, box.Bottom - 1}, {farX, box.Top - 1}});
    DrawEdge(canvas->GetHandle(), &r, BDR_RAISEDINNER, BF_TOP | (mirrored ? BF_RIGHT : BF_LEFT));
  }
  if (mirrored) SetMirroredMapping(true);
}

// The regions of the ordinary cells in painting order. Frozen cells look like data cells.
static std::vector<TRegion> OrdinaryRegions(const TGridDrawGeometry& G, Integer FixedCols, Integer Frozen,
                                            Integer LeftCol, Integer TopRow) {
  const TGridAxisGeometry &h = G.Horz, &v = G.Vert;
  const bool hOff = h.HiddenPart != 0, vOff = v.HiddenPart != 0;
  const TRect none{};
  return {
      {{h.NearBand, v.NearBand, h.FixedEdge, v.FixedEdge}, 0, 0, true, false, none},
      {{h.FirstShownStart, v.NearBand, h.CellsEdge, v.FixedEdge},
       LeftCol,
       0,
       true,
       hOff,
       {h.FixedEdge, 0, h.CellsEdge, v.FixedEdge}},
      {{h.NearBand, v.FirstShownStart, h.FrozenEdge, v.CellsEdge},
       0,
       TopRow,
       true,
       vOff,
       {0, v.FixedEdge, h.FixedEdge, v.CellsEdge}},
      {{h.FrozenEdge, v.FirstShownStart, h.FixedEdge, v.CellsEdge},
       FixedCols - Frozen,
       TopRow,
       false,
       vOff,
       {0, v.FixedEdge, h.FixedEdge, v.CellsEdge}},
      {{h.FirstShownStart, v.FirstShownStart, h.CellsEdge, v.CellsEdge},
       LeftCol,
       TopRow,
       false,
       hOff || vOff,
       {h.FixedEdge, v.FixedEdge, h.CellsEdge, v.CellsEdge}},
  };
}

// The regions of the contra rows (under the fixed, frozen and scrollable columns), the contra
// columns (beside the fixed and scrollable rows) and their corner. A partly shown last column
// reaches past the start of the contra columns, and a partly shown last row past the start of the
// contra rows: while the other axis has contra cells, the contra rows are clipped to the end of
// the ordinary columns and the contra columns to the end of the ordinary rows, so that such a
// cell does not cover the corner's separators.
static std::vector<TRegion> ContraRegions(const TGridDrawGeometry& G, Integer FixedCols, Integer Frozen,
                                          Integer LeftCol, Integer TopRow) {
  const TGridAxisGeometry &h = G.Horz, &v = G.Vert;
  const Integer cols = h.OrdinaryCount, rows = v.OrdinaryCount, L = h.LineWidthUsed, LV = v.LineWidthUsed;
  auto clipped = [](TRegion Region, bool When, const TRect& Clip) {
    if (!When) return Region;
    Region.ClipRect =
        Region.Clip ? TRect{std::max(Region.ClipRect.Left, Clip.Left), std::max(Region.ClipRect.Top, Clip.Top),
                            std::min(Region.ClipRect.Right, Clip.Right), std::min(Region.ClipRect.Bottom, Clip.Bottom)}
                    : Clip;
    Region.Clip = true;
    return Region;
  };
  const TRect none{};
  std::vector<TRegion> out;
  if (v.ContraCount > 0) {
    const Integer top = v.ContraEdge + LV;
    const bool beside = h.ContraCount > 0;
    const TRect rowsClip{0, v.ContraEdge, h.CellsEdge, v.FarEdge};
    out.push_back(clipped({{h.NearBand, top, h.FrozenEdge, v.FarEdge}, 0, rows, true, false, none}, beside, rowsClip));
    out.push_back(clipped({{h.FrozenEdge, top, h.FixedEdge, v.FarEdge}, FixedCols - Frozen, rows, false, false, none},
                          beside, rowsClip));
    out.push_back(clipped({{h.FirstShownStart, top, h.CellsEdge, v.FarEdge},
                           LeftCol,
                           rows,
                           false,
                           h.HiddenPart != 0,
                           {h.FixedEdge, v.ContraEdge, h.CellsEdge, v.FarEdge}},
                          beside, rowsClip));
  }
  if (h.ContraCount > 0) {
    const Integer left = h.ContraEdge + L;
    const bool below = v.ContraCount > 0;
    const TRect colsClip{h.ContraEdge, 0, h.FarEdge, v.CellsEdge};
    out.push_back(clipped({{left, v.NearBand, h.FarEdge, v.FixedEdge}, cols, 0, true, false, none}, below, colsClip));
    out.push_back(clipped({{left, v.FirstShownStart, h.FarEdge, v.CellsEdge},
                           cols,
                           TopRow,
                           false,
                           v.HiddenPart != 0,
                           {h.ContraEdge, v.FixedEdge, h.FarEdge, v.CellsEdge}},
                          below, colsClip));
  }
  if (h.ContraCount > 0 && v.ContraCount > 0)
    out.push_back({{h.ContraEdge + L, v.ContraEdge + LV, h.FarEdge, v.FarEdge}, cols, rows, false, false, none});
  return out;
}

void TCustomGridWub::DrawExtendedVertLines(const TGridDrawGeometry& G, Integer FromX, Integer ToX) {
  if (!options_.Contains(gwoColLines)) return;
  const TGridAxisGeometry &h = G.Horz, &v = G.Vert;
  if (v.CellsEdge >= v.ContraEdge) return;
  TCanvas* canvas = GetCanvas();
  auto strip = [&](Integer x, TColor color) {
    FillGradientMirrored(canvas, TRect{x, v.CellsEdge, x + 1, v.ContraEdge}, color, GetColor());
  };
  const TColor dark = lineColors_->GetDarkLineColor(), bright = lineColors_->GetBrightLineColor();
  if (h.FixedEdge >= FromX) {
    Integer x = h.NearBand;
    for (Integer c = 0; c < cols_.Fixed; ++c) {
      x += h.Step(c);
      const bool frozen = c >= cols_.Fixed - h.FrozenCount && c < cols_.Fixed - 1;
      strip(x - h.LineWidthUsed, frozen ? bright : dark);
    }
  }
  if (h.FixedEdge < ToX) {
    Integer x = h.FirstShownStart;
    for (Integer c = cols_.First; c <= h.LastWholeCell && c < cols_.Count; ++c) {
      x += h.Step(c);
      strip(x - h.LineWidthUsed, bright);
    }
  }
  if (ToX >= h.ContraEdge && h.ContraCount > 0) {
    strip(h.ContraEdge, dark);
    Integer x = h.ContraEdge + h.LineWidthUsed;
    for (Integer c = cols_.Count; c < cols_.GetFullCount(); ++c) {
      x += h.Step(c);
      strip(x - h.LineWidthUsed, bright);
    }
  }
}

void TCustomGridWub::DrawOutBoundaryAreas() {
  for (Integer area = 0; area < 4; ++area) {
    TRect r;
    if (outBoundary_->GetAreaRect(r, area)) DrawOutBoundaryArea(r);
  }
}

void TCustomGridWub::DrawOutBoundaryArea(const TRect& ARect) {
  GetCanvas()->GetBrush()->SetColor(fixedColor_);
  GetCanvas()->GetBrush()->SetStyle(bsSolid);
  GetCanvas()->FillRect(ARect);
}

void TCustomGridWub::Paint() {
  if (IsLockedForUpdates()) return;
  if (!UseRightToLeftAlignment()) return PaintCells();
  // Right to left the cells are painted as left to right through a mirrored canvas.
  SetMirroredMapping(true);
  auto resetMirroredMapping = Finally([&] { SetMirroredMapping(false); });
  PaintCells();
}

void TCustomGridWub::PaintCells() {
  TCanvas* canvas = GetCanvas();
  const TGridDrawGeometry g = CalcDrawInfo();
  const TGridAxisGeometry &h = g.Horz, &v = g.Vert;
  const bool hasContra = h.ContraCount > 0 || v.ContraCount > 0;
  const Integer fixedCols = cols_.Fixed, frozen = h.FrozenCount;
  const std::vector<TRegion> regions = OrdinaryRegions(g, fixedCols, frozen, cols_.First, rows_.First);
  auto paintRegions = [&](const std::vector<TRegion>& list, bool contra) {
    if (h.LineWidthUsed > 0 || v.LineWidthUsed > 0) {
      for (const TRegion& r : list) {
        Clipped(r.ClipRect, r.Clip, [&] {
          const TColor on = lineColors_->GetCellLinesColor(r.Col, r.Row);
          if (r.Fixed)
            CollectRegionLines(g, options_.Contains(gwoFixedRowLines), fixedColor_, on, r.Area, r.Row, r.Col,
                               options_.Contains(gwoFixedColLines));
          else
            CollectRegionLines(g, options_.Contains(gwoRowLines), GetColor(), on, r.Area, r.Row, r.Col,
                               options_.Contains(gwoColLines));
        });
      }
      // The line after the last fixed column, when frozen columns lead into the data: beside the
      // scrollable rows, and beside the contra rows.
      if (frozen > 0 && (!contra || v.ContraCount > 0)) {
        canvas->GetPen()->SetColor(
            lineColors_->GetFrozenVertLineColor(fixedCols - 1, contra ? rows_.Count : rows_.First));
        const Integer top = contra ? v.ContraEdge + v.LineWidthUsed : v.FirstShownStart;
        TPoint line[] = {{h.FixedEdge - 1, top}, {h.FixedEdge - 1, contra ? v.FarEdge : v.CellsEdge}};
        DWORD two = 2;
        Clipped(TRect{0, v.FixedEdge, h.FixedEdge, v.FarEdge}, true, [&] { DrawLinesBatch(line, &two, 2); });
      }
    }
    for (const TRegion& r : list) {
      Clipped(r.ClipRect, r.Clip, [&] {
        DrawCellsRegion(g, r.Col, r.Row, r.Area.Left, r.Area.Top, r.Area.Right, r.Area.Bottom,
                        r.Fixed ? TGridDrawState{gdFixed} : TGridDrawState{}, r.Fixed ? fixedColor_ : GetColor(),
                        contra);
      });
    }
  };
  // Ordinary painting must not reach the contra cells.
  Clipped(TRect{0, 0, h.ContraEdge, v.ContraEdge}, hasContra, [&] {
    DrawOutBoundaryAreas();
    paintRegions(regions, false);
    if (!GetComponentState().Contains(csDesigning) && options_.Contains(gwoRowSelect) && defaultDrawing_ &&
        IsFocusedControl())
      canvas->DrawFocusRect(
          BoxRect(GetSelection().Left, GetSelection().Top, GetSelection().Right, GetSelection().Bottom));
    canvas->GetBrush()->SetColor(GetColor());
    canvas->GetBrush()->SetStyle(bsSolid);
    if (h.CellsEdge < h.ContraEdge) canvas->FillRect(TRect{h.CellsEdge, v.NearBand, h.ContraEdge, v.CellsEdge});
    if (v.CellsEdge < v.ContraEdge) {
      canvas->FillRect(TRect{h.NearBand, v.CellsEdge, h.FixedEdge + 1, v.ContraEdge});
      canvas->FillRect(TRect{h.FixedEdge + 1, v.CellsEdge, h.ContraEdge, v.ContraEdge});
    }
    if (options_.Contains(gwoExtendVertLines)) DrawExtendedVertLines(g, 0, h.CellsEdge);
  });
  if (!hasContra) return;
  // The contra part: separators, then its regions like the ordinary ones (without selection,
  // focus or current states), then the background beside them.
  linesCache_.ClearBatches();
  if (v.ContraCount > 0 && v.LineWidthUsed > 0)
    linesCache_.AddLine(lineColors_->GetHorzLineColor(0, rows_.Count), {0, v.ContraEdge}, {h.CellsEdge, v.ContraEdge});
  if (h.ContraCount > 0 && h.LineWidthUsed > 0)
    linesCache_.AddLine(lineColors_->GetVertLineColor(cols_.Count, 0), {h.ContraEdge, 0}, {h.ContraEdge, v.CellsEdge});
  if (h.ContraCount > 0 && v.ContraCount > 0) {
    if (h.LineWidthUsed > 0)
      linesCache_.AddLine(lineColors_->GetVertLineColor(cols_.Count, rows_.Count), {h.ContraEdge, v.ContraEdge},
                          {h.ContraEdge, v.FarEdge});
    if (v.LineWidthUsed > 0)
      linesCache_.AddLine(lineColors_->GetHorzLineColor(cols_.Count, rows_.Count), {h.ContraEdge, v.ContraEdge},
                          {h.FarEdge, v.ContraEdge});
  }
  linesCache_.DrawAll(*this, *canvas);
  paintRegions(ContraRegions(g, fixedCols, frozen, cols_.First, rows_.First), true);
  canvas->GetBrush()->SetColor(GetColor());
  if (h.ContraCount > 0 && v.CellsEdge < v.ContraEdge)
    canvas->FillRect(TRect{h.ContraEdge, v.CellsEdge, h.FarEdge, v.ContraEdge});
  if (v.ContraCount > 0 && h.CellsEdge < h.ContraEdge)
    canvas->FillRect(TRect{h.CellsEdge, v.ContraEdge, h.ContraEdge, v.FarEdge});
  if (options_.Contains(gwoExtendVertLines)) DrawExtendedVertLines(g, h.ContraEdge, h.FarEdge);
}
