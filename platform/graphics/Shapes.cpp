// Lines, filled shapes, regions and clipping.

#include <cmath>
#include <optional>

#include "platform/graphics/GdiInternal.h"

namespace gdi {

PenInfo PenOf(DcObj* d) {
  PenInfo p;
  const PenObj* pen = d->S.Pen.get();
  p.style = pen->Log.lopnStyle & PS_STYLE_MASK;
  p.null = p.style == PS_NULL;
  p.width = std::max(1, ScaleX(d->S, pen->Log.lopnWidth.X));
  COLORREF c = pen == GetStockObject(DC_PEN) ? d->S.DcPenColor : pen->Log.lopnColor;
  p.color = ToPixel(c & 0xFFFFFF);
  return p;
}

RegionData EllipseArea(const TRect& box) {
  // A pixel belongs to the ellipse when its centre does.
  double cx = (box.Left + box.Right) / 2.0, cy = (box.Top + box.Bottom) / 2.0;
  double rx = box.GetWidth() / 2.0, ry = box.GetHeight() / 2.0;
  std::vector<Span> rows;
  if (rx <= 0 || ry <= 0) return {};
  for (int y = box.Top; y < box.Bottom; ++y) {
    double dy = (y + 0.5 - cy) / ry;
    double dx = rx * std::sqrt(std::max(0.0, 1 - dy * dy));
    rows.push_back({int(std::ceil(cx - dx - 0.5)), int(std::floor(cx + dx - 0.5)) + 1});
  }
  return RegionData::FromRows(box.Top, rows);
}

RegionData RoundRectArea(const TRect& box, int cornerWidth, int cornerHeight) {
  double rx = std::min(std::abs(cornerWidth), box.GetWidth()) / 2.0;
  double ry = std::min(std::abs(cornerHeight), box.GetHeight()) / 2.0;
  if (rx <= 0 || ry <= 0) return RegionData(box);
  std::vector<Span> rows;
  for (int y = box.Top; y < box.Bottom; ++y) {
    double yc = y + 0.5;
    double dy = 0;
    if (yc < box.Top + ry)
      dy = (box.Top + ry - yc) / ry;
    else if (yc > box.Bottom - ry)
      dy = (yc - (box.Bottom - ry)) / ry;
    double inset = rx - rx * std::sqrt(std::max(0.0, 1 - dy * dy));
    rows.push_back({int(std::ceil(box.Left + inset - 0.5)), int(std::floor(box.Right - inset - 0.5)) + 1});
  }
  return RegionData::FromRows(box.Top, rows);
}

RegionData PolygonArea(const std::vector<POINT>& pts, const std::vector<int>& counts, int fillMode) {
  struct Edge {
    double x0, y0, x1, y1;
    int dir;
  };
  std::vector<Edge> edges;
  int top = INT32_MAX, bottom = INT32_MIN;
  size_t start = 0;
  for (int n : counts) {
    for (int i = 0; i < n; ++i) {
      POINT a = pts[start + size_t(i)], b = pts[start + size_t((i + 1) % n)];
      top = std::min({top, a.Y, b.Y});
      bottom = std::max({bottom, a.Y, b.Y});
      if (a.Y == b.Y) continue;
      if (a.Y < b.Y)
        edges.push_back({double(a.X), double(a.Y), double(b.X), double(b.Y), 1});
      else
        edges.push_back({double(b.X), double(b.Y), double(a.X), double(a.Y), -1});
    }
    start += size_t(n);
  }
  if (edges.empty()) return {};
  // A pixel is the point at its integer coordinates: it is inside when that point is, by the fill
  // rule, points on a left or top edge counting as inside and on a right or bottom one as outside.
  // The crossings and spans of a row are scratch lists kept across the rows.
  RegionData area;
  std::vector<std::pair<double, int>> xs;
  std::vector<Span> spans;
  xs.reserve(edges.size());
  for (int y = top; y < bottom; ++y) {
    const double yp = y;
    xs.clear();
    for (const Edge& e : edges)
      if (yp >= e.y0 && yp < e.y1) xs.push_back({e.x0 + (yp - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0), e.dir});
    std::sort(xs.begin(), xs.end());
    spans.clear();
    int winding = 0;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
      winding += xs[i].second;
      bool inside = fillMode == WINDING ? winding != 0 : (i % 2 == 0);
      if (!inside) continue;
      spans.push_back({int(std::ceil(xs[i].first)), int(std::ceil(xs[i + 1].first))});
    }
    area.AddRow(y, spans);
  }
  return area;
}

RegionData Erode(const RegionData& area, int n) {
  // A pixel stays while everything within n steps of it is inside: nothing does once n reaches
  // half the smaller side of the area's box, and a pen that wide need not be walked in.
  const TRect box = area.GetBox();
  if (2LL * n >= std::min(box.GetWidth(), box.GetHeight())) return {};
  RegionData r = area;
  for (int i = 0; i < n && !r.IsEmpty(); ++i) {
    RegionData next = r;
    const int moves[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& m : moves) {
      RegionData shifted = r;
      shifted.Offset(m[0], m[1]);
      next = RegionData::Combine(next, shifted, RegionData::Op::And);
    }
    r = std::move(next);
  }
  return r;
}

}  // namespace gdi

using namespace gdi;

namespace {

// Dash patterns of one-pixel pens, as on/off run lengths.
const std::vector<int>& DashPattern(UINT style) {
  static const std::vector<int> kSolid{}, kDash{18, 6}, kDot{3, 3}, kDashDot{9, 6, 3, 6}, kDashDotDot{9, 3, 3, 3, 3, 3},
      kAlternate{1, 1};
  switch (style & PS_STYLE_MASK) {
    case PS_DASH: return kDash;
    case PS_DOT: return kDot;
    case PS_DASHDOT: return kDashDot;
    case PS_DASHDOTDOT: return kDashDotDot;
    case PS_ALTERNATE: return kAlternate;
    default: return kSolid;
  }
}

// Draws a run of device-space segments with the DC's pen: each segment leaves out its end point.
// One-pixel pens follow the dash pattern across the segments; wider pens are solid squares
// stamped along the path (along an axis, the rectangle they make) and painted once, so that XOR
// modes do not cancel at overlaps.
class LinePainter {
public:
  explicit LinePainter(DcObj* d) : d_(d), t_(TargetOf(d)), pen_(PenOf(d)), dash_(DashPattern(pen_.style)) {}

  void Segment(POINT a, POINT b, bool includeEnd = false) {
    if (pen_.null || !t_) return;
    // A solid one-pixel line along an axis (a grid's lines) is a one-pixel-wide rectangle, filled
    // span by span through the clip instead of pixel by pixel.
    if (pen_.width <= 1 && dash_.empty() && (a.X == b.X || a.Y == b.Y) && (a.X != b.X || a.Y != b.Y)) {
      PaintSolid(d_, RegionData(AxisLine(a, b, includeEnd)), pen_.color, d_->S.Rop2);
      return;
    }
    // A wide pen along an axis stamps one rectangle: it joins the painted area whole, so that it
    // costs what the clip shows of it, not its width times its length.
    if (pen_.width > 1 && (a.X == b.X || a.Y == b.Y) && (a.X != b.X || a.Y != b.Y)) {
      wideArea_ = RegionData::Combine(wideArea_, RegionData(Stamped(AxisLine(a, b, includeEnd))), RegionData::Op::Or);
      return;
    }
    int dx = std::abs(b.X - a.X), dy = -std::abs(b.Y - a.Y);
    int sx = a.X < b.X ? 1 : -1, sy = a.Y < b.Y ? 1 : -1;
    int err = dx + dy;
    int x = a.X, y = a.Y;
    while (true) {
      bool atEnd = x == b.X && y == b.Y;
      if (atEnd && !includeEnd) break;
      Plot(x, y);
      if (atEnd) break;
      int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y += sy;
      }
    }
  }

  ~LinePainter() {
    if (!wide_.empty())
      wideArea_ = RegionData::Combine(wideArea_, RegionData::FromRowSpans(wideTop_, wide_), RegionData::Op::Or);
    if (!wideArea_.IsEmpty()) PaintSolid(d_, wideArea_, pen_.color, d_->S.Rop2);
  }

private:
  // The pixels from a to b along one axis, b left out unless IncludeEnd.
  static TRect AxisLine(POINT a, POINT b, bool IncludeEnd) {
    const int end = IncludeEnd ? 1 : 0;
    if (a.Y == b.Y)
      return a.X < b.X ? TRect{a.X, a.Y, b.X + end, a.Y + 1} : TRect{b.X + 1 - end, a.Y, a.X + 1, a.Y + 1};
    return a.Y < b.Y ? TRect{a.X, a.Y, a.X + 1, b.Y + end} : TRect{a.X, b.Y + 1 - end, a.X + 1, a.Y + 1};
  }

  void Plot(int x, int y) {
    if (pen_.width > 1) {
      Stamp(x, y);
      return;
    }
    bool on = true;
    if (!dash_.empty()) {
      int period = 0;
      for (int v : dash_) period += v;
      int pos = step_++ % period, i = 0;
      while (pos >= dash_[size_t(i)]) pos -= dash_[size_t(i++)];
      on = i % 2 == 0;
    }
    if (!t_.IsVisible(x, y)) return;
    uint32_t& px = t_.Row(y)[x];
    if (on)
      px = t_.Pixel(ApplyRop2(d_->S.Rop2, t_.Pixel(pen_.color), px));
    else if (d_->S.BkMode == OPAQUE)
      px = t_.Pixel(ApplyRop2(d_->S.Rop2, t_.Pixel(ToPixel(d_->S.BkColor & 0xFFFFFF)), px));
  }

  // The pixels the pen's squares cover when stamped on each pixel of Pixels.
  TRect Stamped(const TRect& Pixels) const {
    const int before = (pen_.width - 1) / 2, after = pen_.width - 1 - before;
    return {Pixels.Left - before, Pixels.Top - before, Pixels.Right + after, Pixels.Bottom + after};
  }

  void Stamp(int x, int y) {
    int w = pen_.width, x0 = x - (w - 1) / 2, y0 = y - (w - 1) / 2;
    if (wide_.empty()) wideTop_ = y0;
    if (y0 < wideTop_) {
      wide_.insert(wide_.begin(), size_t(wideTop_ - y0), {});
      wideTop_ = y0;
    }
    if (size_t(y0 - wideTop_ + w) > wide_.size()) wide_.resize(size_t(y0 - wideTop_ + w));
    for (int i = 0; i < w; ++i) wide_[size_t(y0 - wideTop_ + i)].push_back({x0, x0 + w});
  }

  DcObj* d_;
  Target t_;
  PenInfo pen_;
  const std::vector<int>& dash_;
  int step_ = 0;
  int wideTop_ = 0;
  std::vector<std::vector<Span>> wide_;
  RegionData wideArea_;
};

// Fills a shape's interior with the brush and its outline with the pen. A missing pen leaves the
// shape one pixel smaller on the right and bottom, as the platform draws it.
template <class MakeArea>
BOOL DrawShape(HDC dc, DWORD type, const TRect& logical, MakeArea makeArea, const std::vector<POINT>& extra = {}) {
  DcObj* d = LookupDc(dc);
  if (!d) return FALSE;
  TRect box = ToDeviceRect(d->S, logical);
  if (Recorded(d, [&] {
        ENHMETARECORD r{type};
        r.Points = {box.GetTopLeft(), box.GetBottomRight()};
        r.Points.insert(r.Points.end(), extra.begin(), extra.end());
        return r;
      }))
    return TRUE;
  PenInfo pen = PenOf(d);
  if (pen.null) {
    box.Right -= 1;
    box.Bottom -= 1;
    PaintArea(d, makeArea(box), d->S.Brush.get(), d->S.Rop2);
    return TRUE;
  }
  if (pen.width > 1 && pen.style != PS_INSIDEFRAME) {
    // A wide pen is centred on the outline of the one-pixel shape.
    box = {box.Left - (pen.width - 1) / 2, box.Top - (pen.width - 1) / 2, box.Right + pen.width / 2,
           box.Bottom + pen.width / 2};
  }
  RegionData area = makeArea(box);
  RegionData inner = Erode(area, pen.width);
  PaintArea(d, inner, d->S.Brush.get(), d->S.Rop2);
  PaintSolid(d, RegionData::Combine(area, inner, RegionData::Op::Diff), pen.color, d->S.Rop2);
  return TRUE;
}

std::vector<POINT> ToDevicePoints(const DcState& s, const POINT* pts, int n) {
  std::vector<POINT> out(size_t(std::max(n, 0)));
  for (int i = 0; i < n; ++i) out[size_t(i)] = ToDevice(s, pts[i]);
  return out;
}

ENHMETARECORD PointsRecord(DWORD type, std::vector<POINT> points) {
  ENHMETARECORD r{type};
  r.Points = std::move(points);
  return r;
}

}  // namespace

// ==== Lines ===================================================================================
BOOL MoveToEx(HDC dc, int x, int y, POINT* old) {
  DcObj* d = LookupDc(dc);
  if (!d) return FALSE;
  if (old) *old = d->S.Current;
  d->S.Current = {x, y};
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC dc, POINT* pos) {
  DcObj* d = LookupDc(dc);
  if (!d || !pos) return FALSE;
  *pos = d->S.Current;
  return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
  DcObj* d = LookupDc(dc);
  if (!d) return FALSE;
  const POINT from = ToDevice(d->S, d->S.Current), to = ToDevice(d->S, {x, y});
  if (!Recorded(d, [&] { return PointsRecord(EMR_LINETO, {from, to}); })) {
    LinePainter lines(d);
    lines.Segment(from, to);
  }
  d->S.Current = {x, y};
  return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
  DcObj* d = LookupDc(dc);
  if (!d || !points || count < 2) return FALSE;
  std::vector<POINT> p = ToDevicePoints(d->S, points, count);
  if (Recorded(d, [&] { return PointsRecord(EMR_POLYLINE, p); })) return TRUE;
  LinePainter lines(d);
  for (int i = 0; i + 1 < count; ++i) lines.Segment(p[size_t(i)], p[size_t(i + 1)]);
  return TRUE;
}

BOOL PolyPolyline(HDC dc, const POINT* points, const DWORD* counts, DWORD polylines) {
  if (!points || !counts) return FALSE;
  size_t start = 0;
  for (DWORD i = 0; i < polylines; ++i) {
    if (!Polyline(dc, points + start, int(counts[i]))) return FALSE;
    start += counts[i];
  }
  return TRUE;
}

// ==== Shapes ==================================================================================
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  return DrawShape(dc, EMR_RECTANGLE, {left, top, right, bottom}, [](const TRect& r) { return RegionData(r); });
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
  return DrawShape(dc, EMR_ELLIPSE, {left, top, right, bottom}, EllipseArea);
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height) {
  DcObj* d = LookupDc(dc);
  if (!d) return FALSE;
  int w = ScaleX(d->S, width), h = ScaleY(d->S, height);
  return DrawShape(dc, EMR_ROUNDRECT, {left, top, right, bottom},
                   [w, h](const TRect& r) { return RoundRectArea(r, w, h); }, {{w, h}});
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
  DcObj* d = LookupDc(dc);
  if (!d || !points || count < 2) return FALSE;
  std::vector<POINT> p = ToDevicePoints(d->S, points, count);
  if (Recorded(d, [&] { return PointsRecord(EMR_POLYGON, p); })) return TRUE;
  PaintArea(d, PolygonArea(p, {count}, d->S.PolyFillMode), d->S.Brush.get(), d->S.Rop2);
  LinePainter lines(d);
  for (int i = 0; i < count; ++i) lines.Segment(p[size_t(i)], p[size_t((i + 1) % count)]);
  return TRUE;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  DcObj* d = LookupDc(dc);
  if (!d || !rect || !AsBrush(brush)) return 0;
  TRect r = ToDeviceRect(d->S, *rect);
  if (IsRectEmpty(r)) return 1;
  TRect inner{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
  RegionData frame = RegionData::Combine(RegionData(r), RegionData(inner), RegionData::Op::Diff);
  PaintArea(d, frame, AsBrush(brush), R2_COPYPEN);
  return 1;
}

// ==== Regions =================================================================================
namespace {
HRGN NewRegion(RegionData data) {
  auto* r = Register(new RegionObj());
  r->Data = std::move(data);
  return r;
}
TRect Ordered(int l, int t, int r, int b) { return {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)}; }
}  // namespace

HRGN CreateRectRgn(int l, int t, int r, int b) { return NewRegion(RegionData(Ordered(l, t, r, b))); }
HRGN CreateRectRgnIndirect(const RECT* r) { return r ? CreateRectRgn(r->Left, r->Top, r->Right, r->Bottom) : nullptr; }
HRGN CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) {
  return NewRegion(RoundRectArea(Ordered(l, t, r, b), w, h));
}
HRGN CreateEllipticRgn(int l, int t, int r, int b) { return NewRegion(EllipseArea(Ordered(l, t, r, b))); }
HRGN CreateEllipticRgnIndirect(const RECT* r) {
  return r ? CreateEllipticRgn(r->Left, r->Top, r->Right, r->Bottom) : nullptr;
}
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  if (!points || count < 2 || (fillMode != ALTERNATE && fillMode != WINDING)) return nullptr;
  return NewRegion(PolygonArea(std::vector<POINT>(points, points + count), {count}, fillMode));
}

namespace {
// The operation of a combining mode other than RGN_COPY; none for an unknown mode.
std::optional<RegionData::Op> CombineOp(int mode) {
  switch (mode) {
    case RGN_AND: return RegionData::Op::And;
    case RGN_OR: return RegionData::Op::Or;
    case RGN_XOR: return RegionData::Op::Xor;
    case RGN_DIFF: return RegionData::Op::Diff;
    default: return std::nullopt;
  }
}
}  // namespace

int CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode) {
  RegionObj* d = AsRegion(dst);
  RegionObj* a = AsRegion(src1);
  if (!d || !a) return ERROR;
  if (mode == RGN_COPY) {
    d->Data = a->Data;
    return d->Data.GetComplexity();
  }
  RegionObj* b = AsRegion(src2);
  if (!b) return ERROR;
  std::optional<RegionData::Op> op = CombineOp(mode);
  if (!op) return ERROR;
  d->Data = RegionData::Combine(a->Data, b->Data, *op);
  return d->Data.GetComplexity();
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
  RegionObj* r = AsRegion(rgn);
  if (!r) return ERROR;
  r->Data.Offset(dx, dy);
  return r->Data.GetComplexity();
}

BOOL EqualRgn(HRGN a, HRGN b) {
  RegionObj* ra = AsRegion(a);
  RegionObj* rb = AsRegion(b);
  return ra && rb && ra->Data == rb->Data;
}

int GetRgnBox(HRGN rgn, RECT* box) {
  RegionObj* r = AsRegion(rgn);
  if (!r || !box) return ERROR;
  *box = r->Data.GetBox();
  return r->Data.GetComplexity();
}

BOOL SetRectRgn(HRGN rgn, int l, int t, int r, int b) {
  RegionObj* o = AsRegion(rgn);
  if (!o) return FALSE;
  o->Data = RegionData(Ordered(l, t, r, b));
  return TRUE;
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
  RegionObj* r = AsRegion(rgn);
  return r && r->Data.Contains(x, y);
}

BOOL RectInRegion(HRGN rgn, const RECT* rect) {
  RegionObj* r = AsRegion(rgn);
  return r && rect && r->Data.Intersects(*rect);
}

std::vector<RECT> GetRegionRects(HRGN rgn) {
  RegionObj* r = AsRegion(rgn);
  return r ? r->Data.GetRects() : std::vector<RECT>{};
}

namespace {
// Regions are given in logical units for drawing: move them by the mapping's offset.
RegionData RegionToDevice(const DcState& s, const RegionData& data) {
  RegionData out = data;
  POINT o = ToDevice(s, {0, 0});
  out.Offset(o.X, o.Y);
  return out;
}
}  // namespace

BOOL FillRgn(HDC dc, HRGN rgn, HBRUSH brush) {
  DcObj* d = LookupDc(dc);
  RegionObj* r = AsRegion(rgn);
  if (!d || !r || !AsBrush(brush)) return FALSE;
  PaintArea(d, RegionToDevice(d->S, r->Data), AsBrush(brush), R2_COPYPEN);
  return TRUE;
}

BOOL PaintRgn(HDC dc, HRGN rgn) {
  DcObj* d = LookupDc(dc);
  return d && FillRgn(dc, rgn, d->S.Brush.get());
}

BOOL InvertRgn(HDC dc, HRGN rgn) {
  DcObj* d = LookupDc(dc);
  RegionObj* r = AsRegion(rgn);
  if (!d || !r) return FALSE;
  PaintSolid(d, RegionToDevice(d->S, r->Data), 0, R2_NOT);
  return TRUE;
}

BOOL FrameRgn(HDC dc, HRGN rgn, HBRUSH brush, int width, int height) {
  DcObj* d = LookupDc(dc);
  RegionObj* r = AsRegion(rgn);
  if (!d || !r || !AsBrush(brush) || width < 1 || height < 1) return FALSE;
  // The frame is the part of the region within width/height of its outside.
  RegionData inner = r->Data;
  for (int dx = -width; dx <= width; dx += width)
    for (int dy = -height; dy <= height; dy += height) {
      RegionData shifted = r->Data;
      shifted.Offset(dx, dy);
      inner = RegionData::Combine(inner, shifted, RegionData::Op::And);
    }
  RegionData frame = RegionData::Combine(r->Data, inner, RegionData::Op::Diff);
  PaintArea(d, RegionToDevice(d->S, frame), AsBrush(brush), R2_COPYPEN);
  return TRUE;
}

// ==== Clipping ================================================================================
namespace {
int ClipComplexity(const DcObj* d) {
  if (!d->S.Clip) return SIMPLEREGION;
  return d->S.Clip->GetComplexity();
}
// The area of the surface: the clip when none is set.
TRect SurfaceRect(DcObj* d) {
  const Target t = TargetAsIs(d);
  if (t.Width > 0) return TRect{0, 0, t.Width, t.Height};
  return TRect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}
RegionData SurfaceArea(DcObj* d) { return RegionData(SurfaceRect(d)); }
}  // namespace

int ExtSelectClipRgn(HDC dc, HRGN rgn, int mode) {
  DcObj* d = LookupDc(dc);
  if (!d) return ERROR;
  if (!rgn) {
    if (mode != RGN_COPY) return ERROR;
    d->S.Clip.reset();
    return SIMPLEREGION;
  }
  RegionObj* r = AsRegion(rgn);
  if (!r) return ERROR;
  if (mode == RGN_COPY) {
    d->S.Clip = r->Data;
    return ClipComplexity(d);
  }
  RegionData current = d->S.Clip ? *d->S.Clip : SurfaceArea(d);
  std::optional<RegionData::Op> op = CombineOp(mode);
  if (!op) return ERROR;
  d->S.Clip = RegionData::Combine(current, r->Data, *op);
  return ClipComplexity(d);
}

int SelectClipRgn(HDC dc, HRGN rgn) { return ExtSelectClipRgn(dc, rgn, RGN_COPY); }

namespace {
int ClipWithRect(HDC dc, int l, int t, int r, int b, RegionData::Op op) {
  DcObj* d = LookupDc(dc);
  if (!d) return ERROR;
  TRect dev = ToDeviceRect(d->S, Ordered(l, t, r, b));
  RegionData current = d->S.Clip ? *d->S.Clip : SurfaceArea(d);
  d->S.Clip = RegionData::Combine(current, RegionData(dev), op);
  return ClipComplexity(d);
}
}  // namespace

int IntersectClipRect(HDC dc, int l, int t, int r, int b) { return ClipWithRect(dc, l, t, r, b, RegionData::Op::And); }
int ExcludeClipRect(HDC dc, int l, int t, int r, int b) { return ClipWithRect(dc, l, t, r, b, RegionData::Op::Diff); }

int OffsetClipRgn(HDC dc, int dx, int dy) {
  DcObj* d = LookupDc(dc);
  if (!d) return ERROR;
  if (!d->S.Clip) return SIMPLEREGION;
  d->S.Clip->Offset(ScaleX(d->S, dx) * (dx < 0 ? -1 : 1), ScaleY(d->S, dy) * (dy < 0 ? -1 : 1));
  return ClipComplexity(d);
}

int GetClipBox(HDC dc, RECT* rect) {
  DcObj* d = LookupDc(dc);
  if (!d || !rect) return ERROR;
  RegionData visible = SurfaceArea(d);
  if (d->S.Clip) visible = RegionData::Combine(visible, *d->S.Clip, RegionData::Op::And);
  *rect = visible.IsEmpty() ? TRect{} : ToLogicalRect(d->S, visible.GetBox());
  return visible.GetComplexity();
}

int GetClipRgn(HDC dc, HRGN rgn) {
  DcObj* d = LookupDc(dc);
  RegionObj* r = AsRegion(rgn);
  if (!d || !r) return -1;
  if (!d->S.Clip) return 0;
  r->Data = *d->S.Clip;
  return 1;
}

BOOL PtVisible(HDC dc, int x, int y) {
  DcObj* d = LookupDc(dc);
  if (!d) return FALSE;
  POINT p = ToDevice(d->S, {x, y});
  return SurfaceArea(d).Contains(p.X, p.Y) && (!d->S.Clip || d->S.Clip->Contains(p.X, p.Y));
}

BOOL RectVisible(HDC dc, const RECT* rect) {
  DcObj* d = LookupDc(dc);
  if (!d || !rect) return FALSE;
  // Every view a report draws asks first: the surface is a rectangle, so only a clip needs a
  // region made.
  TRect box;
  if (!IntersectRect(box, SurfaceRect(d), ToDeviceRect(d->S, *rect))) return FALSE;
  return !d->S.Clip || !RegionData::Combine(RegionData(box), *d->S.Clip, RegionData::Op::And).IsEmpty();
}
