// Elliptic arcs, pies and chords. The sweep runs counter-clockwise (as seen on the screen) from the
// radial through the start point to the radial through the end point; equal radials sweep the
// whole ellipse. Outlines are drawn like the other closed shapes: the pen paints the band of its
// width inside the shape's edge, the brush what lies within.

#include <cmath>

#include "platform/graphics/GdiInternal.h"

using namespace gdi;

namespace {

class Sweep {
public:
  // The radial points are taken at their pixels' centres, as the pixels tested are.
  Sweep(const TRect& box, POINT start, POINT end)
      : cx_((box.Left + box.Right) / 2.0),
        cy_((box.Top + box.Bottom) / 2.0),
        rx_(box.GetWidth() / 2.0),
        ry_(box.GetHeight() / 2.0),
        start_(Angle(start.X + 0.5, start.Y + 0.5)) {
    span_ = std::fmod(Angle(end.X + 0.5, end.Y + 0.5) - start_ + kTwoPi, kTwoPi);
    if (span_ == 0) span_ = kTwoPi;
  }
  // The direction of a point from the centre, counter-clockwise from the positive x axis.
  double Angle(double x, double y) const {
    double a = std::atan2(cy_ - y, x - cx_);
    return a < 0 ? a + kTwoPi : a;
  }
  bool Contains(double x, double y) const { return std::fmod(Angle(x, y) - start_ + kTwoPi, kTwoPi) <= span_; }
  // Where the radial of the angle meets the ellipse.
  std::pair<double, double> OnEllipse(double angle) const {
    double dx = std::cos(angle), dy = -std::sin(angle);
    double k = 1 / std::sqrt((dx / rx_) * (dx / rx_) + (dy / ry_) * (dy / ry_));
    return {cx_ + k * dx, cy_ + k * dy};
  }
  double Start() const { return start_; }
  double End() const { return start_ + span_; }
  double Span() const { return span_; }

private:
  double cx_, cy_, rx_, ry_, start_, span_ = 0;
};

// The pixels of the area whose centres pass the test.
template <class Test>
RegionData Filter(const RegionData& area, Test test) {
  if (area.IsEmpty()) return {};
  TRect box = area.GetBox();
  std::vector<std::vector<Span>> rows(size_t(box.GetHeight()));
  for (const Band& b : area.GetBands())
    for (int y = b.Top; y < b.Bottom; ++y)
      for (const Span& s : b.Spans)
        for (int x = s.Left; x < s.Right; ++x) {
          if (!test(x + 0.5, y + 0.5)) continue;
          auto& row = rows[size_t(y - box.Top)];
          if (!row.empty() && row.back().Right == x)
            ++row.back().Right;
          else
            row.push_back({x, x + 1});
        }
  return RegionData::FromRowSpans(box.Top, rows);
}

// The device box of the shape as the pen widens or drops it, as for the other closed shapes.
TRect ShapeBox(DcObj* d, const TRect& logical, const PenInfo& pen) {
  TRect box = ToDeviceRect(d->S, logical);
  if (pen.null) return {box.Left, box.Top, box.Right - 1, box.Bottom - 1};
  if (pen.width > 1)
    return {box.Left - (pen.width - 1) / 2, box.Top - (pen.width - 1) / 2, box.Right + pen.width / 2,
            box.Bottom + pen.width / 2};
  return box;
}

void PaintShape(DcObj* d, const RegionData& area, const PenInfo& pen) {
  if (pen.null) {
    PaintArea(d, area, d->S.Brush.get(), d->S.Rop2);
    return;
  }
  RegionData inner = Erode(area, pen.width);
  PaintArea(d, inner, d->S.Brush.get(), d->S.Rop2);
  PaintSolid(d, RegionData::Combine(area, inner, RegionData::Op::Diff), pen.color, d->S.Rop2);
}

enum class Kind { Arc, Pie, Chord };

BOOL DrawArc(Kind kind, HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  DcObj* d = LookupDc(dc);
  if (!d) return FALSE;
  if (Recorded(d, [&] {
        const TRect box = ToDeviceRect(d->S, {l, t, r, b});
        ENHMETARECORD rec{kind == Kind::Arc ? EMR_ARC : kind == Kind::Pie ? EMR_PIE : EMR_CHORD};
        rec.Points = {box.GetTopLeft(), box.GetBottomRight(), ToDevice(d->S, {xs, ys}), ToDevice(d->S, {xe, ye})};
        return rec;
      }))
    return TRUE;
  PenInfo pen = PenOf(d);
  TRect box = ShapeBox(d, {l, t, r, b}, pen);
  if (IsRectEmpty(box)) return TRUE;
  Sweep sweep(box, ToDevice(d->S, {xs, ys}), ToDevice(d->S, {xe, ye}));
  RegionData ellipse = EllipseArea(box);
  if (kind == Kind::Arc) {
    if (pen.null) return TRUE;
    RegionData ring = RegionData::Combine(ellipse, Erode(ellipse, pen.width), RegionData::Op::Diff);
    PaintSolid(d, Filter(ring, [&](double x, double y) { return sweep.Contains(x, y); }), pen.color, d->S.Rop2);
    return TRUE;
  }
  if (kind == Kind::Pie) {
    PaintShape(d, Filter(ellipse, [&](double x, double y) { return sweep.Contains(x, y); }), pen);
    return TRUE;
  }
  // A chord keeps the side of the line between the arc's ends on which the arc lies.
  const auto p0 = sweep.OnEllipse(sweep.Start());
  const auto p1 = sweep.OnEllipse(sweep.End());
  const auto pm = sweep.OnEllipse(sweep.Start() + sweep.Span() / 2);
  auto side = [&](double x, double y) {
    return (p1.first - p0.first) * (y - p0.second) - (p1.second - p0.second) * (x - p0.first);
  };
  const bool arcPositive = side(pm.first, pm.second) >= 0;
  const bool whole = sweep.Span() >= kTwoPi;
  PaintShape(d, Filter(ellipse, [&](double x, double y) { return whole || (side(x, y) >= 0) == arcPositive; }), pen);
  return TRUE;
}

}  // namespace

BOOL Arc(HDC dc, int l, int t, int r, int b, int xStart, int yStart, int xEnd, int yEnd) {
  return DrawArc(Kind::Arc, dc, l, t, r, b, xStart, yStart, xEnd, yEnd);
}

BOOL Pie(HDC dc, int l, int t, int r, int b, int xStart, int yStart, int xEnd, int yEnd) {
  return DrawArc(Kind::Pie, dc, l, t, r, b, xStart, yStart, xEnd, yEnd);
}

BOOL Chord(HDC dc, int l, int t, int r, int b, int xStart, int yStart, int xEnd, int yEnd) {
  return DrawArc(Kind::Chord, dc, l, t, r, b, xStart, yStart, xEnd, yEnd);
}
