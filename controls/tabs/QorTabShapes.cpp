#include "controls/tabs/QorTabShapes.h"

Integer TabOverlapFor(const TQorTabShapeMetrics& M, Integer N) {
  switch (M.Style) {
    case tsSingleSlant:
    case tsBackSlant: return N / 2;
    case tsDoubleSlant: return N;
    default: return M.TabOverlap;
  }
}

TSize TabOuterSize(const TQorTabShapeMetrics& M, TSize Content) {
  Integer w = Content.cx, h = Content.cy, th = M.TabHeight, cut = M.CutCornerSize;
  bool across = M.Orientation == toTop || M.Orientation == toBottom;  // tabs side by side in x
  switch (M.Style) {
    case tsSingleSlant:
    case tsBackSlant:
      return across ? TSize{2 * TabOverlapFor(M, h + 6) + w + 6 + th / 2, h + 6}
                    : TSize{w + 6, 2 * TabOverlapFor(M, w + 6) + h + 6 + th / 2};
    case tsDoubleSlant:
      return across ? TSize{2 * TabOverlapFor(M, h + 2) + w + 6 + th, h + 6}
                    : TSize{w + 6, 2 * TabOverlapFor(M, w + 2) + h + 6 + th};
    case tsCutCorner:
      if (!M.VerticalText) return across ? TSize{w + 2 * cut + 8, h + 7} : TSize{w + cut + 7, h + 10};
      return across ? TSize{w + 10, h + cut + 7} : TSize{w + 7, h + 2 * cut + 8};
    case tsRoundCorners: return M.VerticalText ? TSize{w + 6, h + 16} : TSize{w + 16, h + 6};
  }
  return Content;
}

std::vector<TPoint> TabShapePoints(TQorTabStyle Style, bool SoftCorners, const TRect& Rect, Integer CutCornerSize) {
  Integer L = Rect.Left, T = Rect.Top, R = Rect.Right, B = Rect.Bottom, H = B - T;
  switch (Style) {
    case tsSingleSlant:
      if (SoftCorners) return {{L, B}, {L, T + 2}, {L + 2, T}, {R - H - 4, T}, {R - H + 2, T + 2}, {R, B}};
      return {{L, B}, {L, T + 2}, {L + 2, T}, {R - H, T}, {R, B}};
    case tsDoubleSlant:
      if (SoftCorners) return {{L, B}, {L + H - 2, T + 2}, {L + H + 4, T}, {R - H - 4, T}, {R - H + 2, T + 2}, {R, B}};
      return {{L, B}, {L + H, T}, {R - H, T}, {R, B}};
    case tsCutCorner: return {{L, B}, {L, T}, {R - CutCornerSize, T}, {R, T + CutCornerSize}, {R, B}};
    case tsRoundCorners: return {{L, B}, {L, T + 2}, {L + 2, T}, {R - 2, T}, {R, T + 2}, {R, B}};
    case tsBackSlant:
      if (SoftCorners) return {{L, B}, {L + H - 2, T + 2}, {L + H + 4, T}, {R - 2, T}, {R, T + 2}, {R, B}};
      return {{L, B}, {L + H, T}, {R - 2, T}, {R, T + 2}, {R, B}};
  }
  return {};
}

void CheckTabShapePoints(TQorTabStyle Style, bool SoftCorners, size_t Count) {
  size_t expected = 0;
  switch (Style) {
    case tsSingleSlant:
    case tsBackSlant: expected = SoftCorners ? 6 : 5; break;
    case tsDoubleSlant: expected = SoftCorners ? 6 : 4; break;
    case tsCutCorner: expected = 5; break;
    case tsRoundCorners: expected = 6; break;
  }
  if (Count != expected) throw EInvalidOperation("Incorrect number of points in tab shape");
}

TPoint MapTabPoint(TQorTabOrientation Orientation, TQorTabSequence Sequence, const TRect& Area, Integer Offset,
                   const TPoint& Point) {
  bool standard = Sequence == tsStandard;
  Integer x = Point.X, y = Point.Y;
  switch (Orientation) {
    case toTop: return {(standard ? Area.Left : Area.Right) + x - Offset, Area.Top + y};
    case toBottom: return {(standard ? Area.Left : Area.Right) + x - Offset, Area.Bottom - y};
    case toLeft: return {Area.Left + y, (standard ? Area.Bottom : Area.Top) + Offset - x};
    case toRight: return {Area.Right - y, (standard ? Area.Top : Area.Bottom) + x - Offset};
  }
  return Point;
}

HRGN CreateTabRegion(const std::vector<TPoint>& Points) {
  HRGN region = nullptr;
  if (Points.size() >= 3) region = CreatePolygonRgn(Points.data(), int(Points.size()), ALTERNATE);
  if (!region) throw EInvalidOperation("Error creating region");
  return region;
}
