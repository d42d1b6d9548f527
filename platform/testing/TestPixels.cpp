// Reading pixels of bitmaps, memory DCs and composed windows for tests (TestPixels.h).

#include "platform/testing/TestPixels.h"

#include <algorithm>

#include "platform/graphics/Gdi.h"

// ==== Bitmaps =======================================================================================
uint32_t BitmapPixel(HBITMAP bitmap, int x, int y) {
  TPixelBuffer p = GetBitmapPixels(bitmap);
  if (x < 0 || y < 0 || x >= p.Width || y >= p.Height)
    throw EInvalidOperation("The pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the bitmap");
  return p.Bits[size_t(y) * size_t(p.Stride) + size_t(x)] & 0xFFFFFF;
}

// Read through GetDIBits, which also reads the system's own bitmaps.
std::vector<uint32_t> BitmapPixels(HBITMAP bitmap, const RECT& area) {
  BITMAP info;
  GetObject(bitmap, sizeof info, &info);
  RECT bounds{0, 0, info.bmWidth, info.bmHeight}, inside;
  if (!IntersectRect(inside, area, bounds) || inside != area)
    throw EInvalidOperation("The area read is not inside the bitmap");
  BITMAPINFO bi;
  bi.bmiHeader.biWidth = info.bmWidth;
  bi.bmiHeader.biHeight = -info.bmHeight;
  std::vector<uint32_t> all(size_t(info.bmWidth) * size_t(info.bmHeight));
  GetDIBits(nullptr, bitmap, 0, UINT(info.bmHeight), all.data(), &bi, DIB_RGB_COLORS);
  std::vector<uint32_t> out;
  for (int y = area.Top; y < area.Bottom; ++y)
    for (int x = area.Left; x < area.Right; ++x)
      out.push_back(all[size_t(y) * size_t(info.bmWidth) + size_t(x)] & 0xFFFFFF);
  return out;
}

std::vector<uint32_t> BitmapPixels(HBITMAP bitmap) {
  BITMAP info;
  GetObject(bitmap, sizeof info, &info);
  return BitmapPixels(bitmap, RECT{0, 0, info.bmWidth, info.bmHeight});
}

int DifferentPixels(HBITMAP a, HBITMAP b) {
  std::vector<uint32_t> pa = BitmapPixels(a), pb = BitmapPixels(b);
  if (pa.size() != pb.size()) throw EInvalidOperation("The bitmaps compared differ in size");
  int n = 0;
  for (size_t i = 0; i < pa.size(); ++i) n += pa[i] != pb[i];
  return n;
}

int PixelsOtherThan(HBITMAP bitmap, COLORREF background) {
  int n = 0;
  for (uint32_t p : BitmapPixels(bitmap)) n += p != PixelOf(background);
  return n;
}

TMemoryDC::TMemoryDC(int width, int height)
    : width_(width), height_(height), dc_(CreateBitmap(width, height, 1, 32, nullptr), TSelectedObject::soOwned) {
  Clear();
}

TMemoryDC::~TMemoryDC() {
  if (font_) {
    SelectObject(GetHandle(), GetStockObject(SYSTEM_FONT));
    DeleteObject(font_);
  }
}

void TMemoryDC::Clear() {
  RECT all{0, 0, width_, height_};
  FillRect(GetHandle(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

void TMemoryDC::UseFont(const LOGFONT& font) {
  HFONT created = CreateFontIndirect(font);
  SelectObject(GetHandle(), created);
  if (font_) DeleteObject(font_);
  font_ = created;
}

// ==== Windows =======================================================================================
uint32_t SurfacePixel(HWND top, int x, int y) { return BitmapPixel(GetWindowSurface(top), x, y); }

uint32_t ComposedPixel(HWND top, int x, int y) {
  RedrawWindow(top, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  FlushWindowSurfaces();
  return SurfacePixel(top, x, y);
}

uint32_t ScreenPixel(HWND top, POINT screen) {
  RECT r{};
  GetWindowRect(top, &r);
  return ComposedPixel(top, screen.X - r.Left, screen.Y - r.Top);
}

uint32_t WindowPixel(HWND hwnd, int x, int y) {
  POINT p{x, y};
  ClientToScreen(hwnd, &p);
  return ScreenPixel(GetAncestor(hwnd, GA_ROOT), p);
}

COLORREF PaintedPixel(HWND hwnd, int x, int y) {
  RECT r{};
  GetClientRect(hwnd, &r);
  TMemoryDC memory(r.Right, r.Bottom);
  SendMessage(hwnd, WM_PAINT, reinterpret_cast<WPARAM>(memory.GetHandle()), 0);
  return memory.GetPixelColor(x, y);
}

std::vector<uint32_t> WindowPixels(HWND hwnd, const RECT& area) {
  HWND top = GetAncestor(hwnd, GA_ROOT);
  RedrawWindow(top, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  FlushWindowSurfaces();
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  RECT frame{};
  GetWindowRect(top, &frame);
  RECT onSurface = area;
  OffsetRect(onSurface, origin.X - frame.Left, origin.Y - frame.Top);
  return BitmapPixels(GetWindowSurface(top), onSurface);
}

int WindowPixelsOtherThan(HWND hwnd, const RECT& area, COLORREF background) {
  const std::vector<uint32_t> pixels = WindowPixels(hwnd, area);
  return int(std::count_if(pixels.begin(), pixels.end(), [&](uint32_t p) { return p != PixelOf(background); }));
}

TEXTMETRIC TextMetricsOf(HFONT font) {
  TWindowDC screen(nullptr);
  TSelectedObject selected(screen.GetDC(), font);
  TEXTMETRIC tm;
  GetTextMetrics(screen.GetDC(), &tm);
  return tm;
}
