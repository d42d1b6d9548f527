// Flood fills: the connected pixels found by scanning rows, painted with the DC's brush.

#include "platform/graphics/GdiInternal.h"

using namespace gdi;

BOOL ExtFloodFill(HDC dc, int x, int y, COLORREF color, UINT type) {
  DcObj* d = LookupDc(dc);
  if (!d) return FALSE;
  Target t = TargetOf(d);
  POINT start = ToDevice(d->S, {x, y});
  if (!t || !t.IsVisible(start.X, start.Y)) return FALSE;
  const uint32_t key = t.Pixel(ToPixel(color & 0xFFFFFF));
  auto qualifies = [&](int px, int py) {
    if (!t.IsVisible(px, py)) return false;
    bool same = (t.Row(py)[px] & kRgbMask) == key;
    return type == FLOODFILLSURFACE ? same : !same;
  };
  if (!qualifies(start.X, start.Y)) return FALSE;

  std::vector<bool> filled(size_t(t.Width) * size_t(t.Height));
  std::vector<std::vector<Span>> rows(size_t(t.Height));
  std::vector<POINT> pending{start};
  while (!pending.empty()) {
    POINT p = pending.back();
    pending.pop_back();
    if (filled[size_t(p.Y) * t.Width + p.X] || !qualifies(p.X, p.Y)) continue;
    int left = p.X, right = p.X + 1;
    while (left > 0 && !filled[size_t(p.Y) * t.Width + left - 1] && qualifies(left - 1, p.Y)) --left;
    while (right < t.Width && !filled[size_t(p.Y) * t.Width + right] && qualifies(right, p.Y)) ++right;
    for (int i = left; i < right; ++i) filled[size_t(p.Y) * t.Width + i] = true;
    rows[size_t(p.Y)].push_back({left, right});
    for (int ny : {p.Y - 1, p.Y + 1}) {
      if (ny < 0 || ny >= t.Height) continue;
      // One seed per run of qualifying pixels next to this one.
      bool inRun = false;
      for (int i = left; i < right; ++i) {
        bool open = !filled[size_t(ny) * t.Width + i] && qualifies(i, ny);
        if (open && !inRun) pending.push_back({i, ny});
        inRun = open;
      }
    }
  }
  for (auto& row : rows)
    std::sort(row.begin(), row.end(), [](const Span& a, const Span& b) { return a.Left < b.Left; });
  PaintArea(d, RegionData::FromRowSpans(0, rows), d->S.Brush.get(), R2_COPYPEN);
  return TRUE;
}

BOOL FloodFill(HDC dc, int x, int y, COLORREF border) { return ExtFloodFill(dc, x, y, border, FLOODFILLBORDER); }
