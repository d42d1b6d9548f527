#pragma once
// Reading what was drawn: pixels of bitmaps, of memory device contexts and of windows as the
// window manager composed them, and comparing areas. Pixels are given as the surfaces and 32-bit
// bitmaps hold them, 0xRRGGBB with the top byte left out; PixelOf and ColorOf convert from and to
// COLORREF.

#include <cstdint>
#include <vector>

#include "platform/windows/Windows.h"

constexpr uint32_t PixelOf(COLORREF color) {
  return uint32_t(GetRValue(color)) << 16 | uint32_t(GetGValue(color)) << 8 | GetBValue(color);
}
constexpr COLORREF ColorOf(uint32_t pixel) { return RGB(BYTE(pixel >> 16), BYTE(pixel >> 8), BYTE(pixel)); }

// ==== Bitmaps =======================================================================================
uint32_t BitmapPixel(HBITMAP bitmap, int x, int y);
// The pixels of an area of a bitmap, row by row.
std::vector<uint32_t> BitmapPixels(HBITMAP bitmap, const RECT& area);
// The pixels of the whole bitmap, row by row.
std::vector<uint32_t> BitmapPixels(HBITMAP bitmap);
// How many pixels of two bitmaps of one size differ.
int DifferentPixels(HBITMAP a, HBITMAP b);
// How many pixels of the bitmap are not of the colour (the ink drawn on a plain background).
int PixelsOtherThan(HBITMAP bitmap, COLORREF background);

// A memory device context with a 32-bit bitmap of its own selected, filled white: somewhere to
// draw and read back. Deselects and frees the bitmap (and the font it was given) when it goes.
class TMemoryDC {
public:
  TMemoryDC(int width, int height);
  ~TMemoryDC();
  TMemoryDC(const TMemoryDC&) = delete;
  TMemoryDC& operator=(const TMemoryDC&) = delete;

  HDC GetHandle() const { return dc_.GetHandle(); }
  HBITMAP GetBitmap() const { return dc_.GetBitmap(); }
  COLORREF GetPixelColor(int x, int y) const { return GetPixel(GetHandle(), x, y); }
  // Fills the whole bitmap white again.
  void Clear();
  // Creates the font and selects it, deleting the one selected by the last call.
  void UseFont(const LOGFONT& font);

private:
  int width_, height_;
  TBitmapDC dc_;
  HFONT font_ = nullptr;
};

// ==== Windows =======================================================================================
// A pixel of a top-level window's surface as it holds it now (window coordinates), without
// painting or composing.
uint32_t SurfacePixel(HWND top, int x, int y);
// A pixel of a top-level window (window coordinates: its frame too) after painting what is due in
// it and its children and composing them on its surface.
uint32_t ComposedPixel(HWND top, int x, int y);
// A pixel of the window at a point of its client area, as composed on its top-level window's
// surface after painting what is due (the top-level window and all its children).
uint32_t WindowPixel(HWND hwnd, int x, int y);
// ComposedPixel at a point of the screen inside the top-level window, for windowless controls.
uint32_t ScreenPixel(HWND top, POINT screen);
// The pixel a window's WM_PAINT draws at a client point when it paints alone into a memory DC
// of its client size (handed as WPARAM, as controls accept it).
COLORREF PaintedPixel(HWND hwnd, int x, int y);
// The pixels of an area of the window's client area, row by row, as composed on its top-level
// window's surface after painting what is due: one composition for the whole area.
std::vector<uint32_t> WindowPixels(HWND hwnd, const RECT& area);
// How many pixels of an area of the window's client area are not of the colour, as composed on
// its top-level window's surface after painting what is due (the ink drawn there).
int WindowPixelsOtherThan(HWND hwnd, const RECT& area, COLORREF background);
// The metrics of a font as a screen DC gives them (tmAscent is the baseline below the top of
// a line drawn with it).
TEXTMETRIC TextMetricsOf(HFONT font);
