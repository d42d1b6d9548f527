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
// with DeleteDC.
HDC CreateSurfaceDC(HBITMAP bitmap, HRGN clip);
