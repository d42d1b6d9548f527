#pragma once
// Device contexts over window pixels, for the window manager (platform/windows). GetDC and
// ReleaseDC of Gdi.h hand a non-null window to the provider the window manager installs; without
// one, GetDC of a window is nullptr.

#include "platform/graphics/Gdi.h"

struct WindowDcProvider {
  HDC (*Get)(HWND window) = nullptr;
  int (*Release)(HWND window, HDC dc) = nullptr;
};
void SetWindowDcProvider(const WindowDcProvider& Value);
const WindowDcProvider& GetWindowDcProvider();

// A DC drawing into the bitmap, clipped to a copy of clip (device coordinates; nullptr: the whole
// bitmap). Unlike SelectObject, which lets a bitmap into one DC at a time, any number of surface
// DCs may draw into one bitmap at once (a window's paint DC and a GetDC inside its handler). The
// bitmap counts as selected, so it cannot be deleted while a surface DC holds it. Free the DC
// with DeleteDC. With an area (bitmap coordinates), the DC draws into that rectangle of the
// bitmap alone, as onto a bitmap of its size: its device (0, 0) is the area's top-left corner,
// and clip is in its device coordinates.
HDC CreateSurfaceDC(HBITMAP bitmap, HRGN clip, const RECT* area = nullptr);
// Points a surface DC, its saved states too, at the area of another bitmap (nullptr: all of it),
// its clip and the rest of its state kept: a window DC still open when the window's pixels move
// to another place goes on drawing where they are.
void RetargetSurfaceDC(HDC dc, HBITMAP bitmap, const RECT* area);

// A 32-bit bitmap for a window's pixels, made without clearing its memory: every reader and
// drawing of the graphics layer sees black where nothing has drawn, and the layer clears such
// pixels only as they are first read or partly drawn over, so a surface painted whole before it
// is shown is never cleared. Sizes below 1 are taken as 1.
HBITMAP CreateSurfaceBitmap(int width, int height);
// A window surface's pixels for a reader of part of them, who reads only inside `reading` and
// sets every pixel inside `writing` (bitmap coordinates): `writing` counts as drawn, then what
// nothing drew in `reading` is made black. GetBitmapPixels is the same with all of it read.
TPixelBuffer GetSurfacePixels(HBITMAP bitmap, const RECT& reading, const RECT& writing);
// Copies an area of one window surface onto another, its top-left corner at `at`: the pixels
// painted there, and what nothing painted yet as unpainted still (black to every reader, never
// cleared on the way). Parts outside either surface are left out.
void CopySurfaceArea(HBITMAP from, const RECT& area, HBITMAP to, POINT at);
// Copies width x height surface pixels (rows `stride` pixels apart) with the alpha byte set to
// `shown` (0xAA000000): what the desktop shows of a window's pixels. The areas must not overlap.
void CopyPixelsShown(uint32_t* to, int toStride, const uint32_t* from, int fromStride, int width, int height,
                     uint32_t shown);
