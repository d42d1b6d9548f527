#include "editors/qvEditPaintUtils.h"

#include <algorithm>
#include <memory>

#include "lookandfeel/qvLookAndFeels.h"

namespace {

// The system colours with a system brush of their own (indexes 0 to 30).
constexpr Cardinal kFirstSystemColor = Cardinal(clSystemColor);
constexpr Cardinal kLastSystemColor = Cardinal(clSystemColor) + 30;

constinit TUnitObject<TqvSolidBrushCache> gSolidBrushCache;

}  // namespace

TqvSolidBrushCache::TqvSolidBrushCache(Integer AMaxSize)
    : maxSize_(AMaxSize), notifier_(std::make_unique<TqvSystemPaletteChangedNotifier>(false)) {
  notifier_->SetOnSystemPaletteChanged(TEvent<void()>::Bind<&TqvSolidBrushCache::PaletteChanged>(this));
}

TqvSolidBrushCache::~TqvSolidBrushCache() {
  // A brush still selected somewhere cannot go; it stays with the device context's owner.
  for (HBRUSH brush : brushes_) DeleteObject(brush);
}

size_t TqvSolidBrushCache::Find(Cardinal Key, bool& Found) const {
  auto at = std::lower_bound(colors_.begin(), colors_.end(), Key);
  Found = at != colors_.end() && *at == Key;
  return size_t(at - colors_.begin());
}

Integer TqvSolidBrushCache::GetUseCount(TColor AColor) const {
  bool found = false;
  size_t i = Find(Cardinal(AColor), found);
  return found ? uses_[i] : -1;
}

void TqvSolidBrushCache::Erase(size_t Index) {
  colors_.erase(colors_.begin() + std::ptrdiff_t(Index));
  brushes_.erase(brushes_.begin() + std::ptrdiff_t(Index));
  uses_.erase(uses_.begin() + std::ptrdiff_t(Index));
}

bool TqvSolidBrushCache::Evict() {
  std::vector<size_t> order(colors_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return uses_[a] < uses_[b]; });
  for (size_t i : order) {
    // The platform refuses to delete a brush selected into a device context: a caller may still
    // be drawing with it, so the next least-used one goes instead.
    if (DeleteObject(brushes_[i])) {
      Erase(i);
      return true;
    }
  }
  return false;
}

HBRUSH TqvSolidBrushCache::GetBrush(TColor AColor) {
  Cardinal key = Cardinal(AColor);
  if (key >= kFirstSystemColor && key <= kLastSystemColor) return GetSysColorBrush(int(key - kFirstSystemColor));
  bool found = false;
  size_t at = Find(key, found);
  if (found) {
    ++uses_[at];
    return brushes_[at];
  }
  if (Integer(colors_.size()) >= maxSize_ && Evict()) at = Find(key, found);
  HBRUSH brush = CreateSolidBrush(ColorToRGB(AColor));
  colors_.insert(colors_.begin() + std::ptrdiff_t(at), key);
  brushes_.insert(brushes_.begin() + std::ptrdiff_t(at), brush);
  uses_.insert(uses_.begin() + std::ptrdiff_t(at), 0);
  return brush;
}

void TqvSolidBrushCache::ReleaseAll() {
  for (size_t i = colors_.size(); i-- > 0;)
    if (DeleteObject(brushes_[i])) Erase(i);
}

constinit TUnit qvEditPaintUtilsUnit("qvEditPaintUtils", {&qvLookAndFeelsUnit}, MakeUnitObject<gSolidBrushCache>,
                                     FreeUnitObject<gSolidBrushCache>);

TqvSolidBrushCache& SolidBrushCache() { return gSolidBrushCache.In(qvEditPaintUtilsUnit); }

HBRUSH SolidBrushFor(TColor AColor) { return SolidBrushCache().GetBrush(AColor); }
HBRUSH SolidBrushFor(TCanvas*, TColor AColor) { return SolidBrushFor(AColor); }
HBRUSH SolidBrushFor(TqvCanvas*, TColor AColor) { return SolidBrushFor(AColor); }

// Only R's own pixels: an inner rectangle reaching past R counts for its part inside R.
void FillRectAround(TqvCanvas* ACanvas, const TRect& R, const TRect& Inner, HBRUSH ABrush) {
  TRect inner;
  IntersectRect(inner, Inner, R);
  if (IsRectEmpty(R) || R == inner) return;
  HDC dc = ACanvas->GetDeviceContext();
  auto fill = [&](Integer l, Integer t, Integer r, Integer b) {
    RECT strip{l, t, r, b};
    FillRect(dc, &strip, ABrush);
  };
  if (IsRectEmpty(inner)) return fill(R.Left, R.Top, R.Right, R.Bottom);
  fill(R.Left, R.Top, inner.Left, R.Bottom);
  fill(inner.Left, R.Top, inner.Right, inner.Top);
  fill(inner.Left, inner.Bottom, inner.Right, R.Bottom);
  fill(inner.Right, R.Top, R.Right, R.Bottom);
}

void DrawSidedLines(TqvCanvas* ACanvas, TRect& R, Integer ASides, TColor AColor) {
  const TRect whole = R;
  ACanvas->GetCurrentPen()->SetColor(AColor);
  auto line = [&](Integer x1, Integer y1, Integer x2, Integer y2) {
    ACanvas->MoveTo(x1, y1);
    ACanvas->LineTo(x2, y2);
    ACanvas->SetPixel(x2, y2, AColor);  // the last pixel, which a line leaves out
  };
  if (ASides & sdLeft) line(whole.Left, whole.Top, whole.Left, whole.Bottom - 1), ++R.Left;
  if (ASides & sdRight) line(whole.Right - 1, whole.Top, whole.Right - 1, whole.Bottom - 1), --R.Right;
  if (ASides & sdTop) line(whole.Left, whole.Top, whole.Right - 1, whole.Top), ++R.Top;
  if (ASides & sdBottom) line(whole.Left, whole.Bottom - 1, whole.Right - 1, whole.Bottom - 1), --R.Bottom;
}

void DrawPolylineEx(TqvCanvas* ACanvas, const std::vector<TPoint>& APoints, Integer ASegmentCount, bool AUseBrush,
                    TColor AColor) {
  size_t count = std::min(APoints.size(), size_t(std::max(ASegmentCount, 0)) + 1);
  if (count == 0) return;
  const TPoint last = APoints[count - 1];
  if (!AUseBrush) {
    ACanvas->GetCurrentPen()->SetColor(AColor);
    ACanvas->Polyline(std::vector<TPoint>(APoints.begin(), APoints.begin() + std::ptrdiff_t(count)));
    ACanvas->SetPixel(last.X, last.Y, AColor);
    return;
  }
  HBRUSH brush = SolidBrushFor(ACanvas, AColor);
  HDC dc = ACanvas->GetDeviceContext();
  auto fillSpan = [&](const TPoint& a, const TPoint& b) {
    RECT r{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X) + 1, std::max(a.Y, b.Y) + 1};
    FillRect(dc, &r, brush);
  };
  for (size_t i = 0; i + 1 < count; ++i) fillSpan(APoints[i], APoints[i + 1]);
  fillSpan(last, last);
}

void CenterSizeInRect(const TRect& R, const TSize& ASize, bool APressed, Integer& X, Integer& Y) {
  X = R.Left + (R.Right - R.Left - ASize.cx) / 2;
  Y = R.Top + (R.Bottom - R.Top - ASize.cy) / 2;
  if (!APressed) return;
  if (X + 1 + ASize.cx <= R.Right) ++X;
  if (Y + 1 + ASize.cy <= R.Bottom) ++Y;
}

bool IsGlyphUsable(TBitmap* AGlyph) {
  return AGlyph && !AGlyph->GetEmpty() && AGlyph->GetWidth() > 0 && AGlyph->GetHeight() > 0;
}

UINT TextOutFlagsToDrawTextFlags(UINT AFlags) {
  static const std::pair<UINT, UINT> kMap[] = {{0x1, DT_VCENTER},    {0x2, DT_RIGHT},      {0x10, DT_SINGLELINE},
                                               {0x20, DT_WORDBREAK}, {0x100, DT_CALCRECT}, {0x200, DT_EXPANDTABS}};
  UINT result = 0;
  for (auto [from, to] : kMap)
    if (AFlags & from) result |= to;
  return result;
}
