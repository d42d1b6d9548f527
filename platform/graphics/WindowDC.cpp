// Device contexts over window pixels, and the hook through which GetDC reaches windows.

#include "platform/graphics/GdiInternal.h"
#include "platform/graphics/SurfaceDC.h"
#include "platform/rtl/Assert.h"

namespace {
WindowDcProvider& Provider() {
  static WindowDcProvider provider;
  return provider;
}

// Checked by the assertions only, which the users' build compiles out.
[[maybe_unused]] bool IsInside(const RECT& r, const gdi::BitmapObj& b) {
  return IsRectEmpty(r) || (r.Left >= 0 && r.Top >= 0 && r.Right <= b.Width && r.Bottom <= b.Height);
}
}  // namespace

void SetWindowDcProvider(const WindowDcProvider& Value) { Provider() = Value; }
const WindowDcProvider& GetWindowDcProvider() { return Provider(); }

HBITMAP CreateSurfaceBitmap(int width, int height) {
  return gdi::Register(new gdi::BitmapObj(std::max(width, 1), std::max(height, 1), gdi::BitmapObj::TSurface{}));
}

TPixelBuffer GetSurfacePixels(HBITMAP bitmap, const RECT& reading, const RECT& writing) {
  gdi::BitmapObj* b = gdi::AsBitmap(bitmap);
  if (!b || b->Stock) return {};
  // What a window draws into its top-level surface is clipped to it by the caller.
  VELMORA_ASSERT(IsInside(reading, *b) && IsInside(writing, *b));
  if (b->Unpainted && !IsRectEmpty(writing)) b->Cover(gdi::RegionData(writing), nullptr);
  b->Reveal(reading);
  return {b->Pixels.data(), b->Width, b->Height, b->Width, b->Mono};
}

HDC CreateSurfaceDC(HBITMAP bitmap, HRGN clip, const RECT* area) {
  gdi::BitmapObj* b = gdi::AsBitmap(bitmap);
  if (!b) return nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  RetargetSurfaceDC(dc, bitmap, area);
  if (clip) SelectClipRgn(dc, clip);
  return dc;
}

void RetargetSurfaceDC(HDC dc, HBITMAP bitmap, const RECT* area) {
  gdi::DcObj* d = gdi::LookupDc(dc);
  gdi::BitmapObj* b = gdi::AsBitmap(bitmap);
  if (!d || !b) return;
  // Held counts the selection without claiming the bitmap for this DC alone.
  const gdi::BitmapObj* old = d->S.Bitmap.get();
  d->S.Bitmap = gdi::Held<gdi::BitmapObj>(b);
  for (gdi::DcState& saved : d->Saved)
    if (saved.Bitmap.get() == old) saved.Bitmap = d->S.Bitmap;
  d->Area.reset();
  if (area) IntersectRect(d->Area.emplace(), *area, RECT{0, 0, b->Width, b->Height});
}

void CopySurfaceArea(HBITMAP from, const RECT& area, HBITMAP to, POINT at) {
  gdi::BitmapObj* a = gdi::AsBitmap(from);
  gdi::BitmapObj* b = gdi::AsBitmap(to);
  if (!a || !b || a == b || a->Stock || b->Stock || a->Mono || b->Mono) return;
  const int dx = at.X - area.Left, dy = at.Y - area.Top;
  RECT target = area;
  OffsetRect(target, dx, dy);
  RECT source;
  if (!IntersectRect(source, area, RECT{0, 0, a->Width, a->Height}) ||
      !IntersectRect(target, target, RECT{source.Left + dx, source.Top + dy, source.Right + dx, source.Bottom + dy}) ||
      !IntersectRect(target, target, RECT{0, 0, b->Width, b->Height}))
    return;
  source = {target.Left - dx, target.Top - dy, target.Right - dx, target.Bottom - dy};
  gdi::RegionData unpainted = a->Unpainted ? a->Unpainted->ClippedTo(source) : gdi::RegionData();
  const gdi::RegionData painted =
      gdi::RegionData::Combine(gdi::RegionData(source), unpainted, gdi::RegionData::Op::Diff);
  for (const gdi::Band& band : painted.GetBands())
    for (int y = band.Top; y < band.Bottom; ++y)
      for (const gdi::Span& span : band.Spans)
        std::copy(&a->Pixels[size_t(y) * a->Width + size_t(span.Left)],
                  &a->Pixels[size_t(y) * a->Width + size_t(span.Right)],
                  &b->Pixels[size_t(y + dy) * b->Width + size_t(span.Left + dx)]);
  if (!b->Unpainted && unpainted.IsEmpty()) return;
  unpainted.Offset(dx, dy);
  gdi::RegionData kept = b->Unpainted ? *b->Unpainted : gdi::RegionData();
  kept.Subtract(target);
  kept = gdi::RegionData::Combine(kept, unpainted, gdi::RegionData::Op::Or);
  if (kept.IsEmpty())
    b->Unpainted.reset();
  else
    b->Unpainted = std::move(kept);
}

// Loops that vectorise, eight pixels a step where the processor can; a window's frame is copied
// as hundreds of short rows, so the rows are walked here too. Clang names the chooser of the
// clones apart from the function, so callers in other files would find nothing: GCC only.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__)
__attribute__((target_clones("avx2", "default")))
#endif
void CopyPixelsShown(uint32_t* __restrict to, int toStride, const uint32_t* __restrict from, int fromStride,
                     int width, int height, uint32_t shown) {
  for (int y = 0; y < height; ++y, to += toStride, from += fromStride)
    for (int x = 0; x < width; ++x) to[x] = (from[x] & 0xFFFFFF) | shown;
}
