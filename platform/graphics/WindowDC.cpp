// Device contexts over window pixels, and the hook through which GetDC reaches windows.

#include "platform/graphics/GdiInternal.h"
#include "platform/graphics/SurfaceDC.h"

namespace {
WindowDcProvider& Provider() {
  static WindowDcProvider provider;
  return provider;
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
  if (b->Unpainted && !IsRectEmpty(writing)) b->Cover(gdi::RegionData(writing), nullptr);
  b->Reveal(reading);
  return {b->Pixels.data(), b->Width, b->Height, b->Width, b->Mono};
}

HDC CreateSurfaceDC(HBITMAP bitmap, HRGN clip) {
  gdi::BitmapObj* b = gdi::AsBitmap(bitmap);
  if (!b) return nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  gdi::DcObj* d = gdi::LookupDc(dc);
  // Held counts the selection without claiming the bitmap for this DC alone.
  d->S.Bitmap = gdi::Held<gdi::BitmapObj>(b);
  if (clip) SelectClipRgn(dc, clip);
  return dc;
}
