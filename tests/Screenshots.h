#pragma once
// Screenshot tests compare with reference pictures kept with the sources:
// EXPECT_TRUE(MatchesReference(hwndOrBitmap, "name.png")) compares the picture pixel for pixel with
// tests/references/name.png. On a mismatch the test fails, and the picture taken and a difference
// picture (name-diff.png, differing pixels in red) are in the build tree's screenshot folder
// (VELMORA_SCREENSHOT_DIR, build-test/screenshots), so a test run never changes tracked files.
//
// To change a look on purpose, rewrite the references with the one command
//     VELMORA_UPDATE_REFERENCES=1 ctest --test-dir build-test -j4
// (tests then rewrite their references instead of comparing), look at each changed picture under
// tests/references/, and commit them with the change like code. The README shows the references
// themselves, so no copy of a picture can lag behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/graphics/Gdi.h"
#include "platform/rtl/System.h"
#include "platform/testing/TestReference.h"

inline String ScreenshotPath(const String& fileName) { return String(VELMORA_SCREENSHOT_DIR) + "/" + fileName; }

// What the screen shows inside `area` (screen coordinates): the visible top-level windows, bottom
// of the z-order first, over the desktop's colour; for pictures of a window together with the
// menus or tooltip it opened. The caller deletes the bitmap.
inline HBITMAP ScreenArea(const RECT& area) {
  std::vector<HWND> bottomFirst;
  for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT))
    if (IsWindowVisible(h)) bottomFirst.insert(bottomFirst.begin(), h);
  for (HWND h : bottomFirst) RedrawWindow(h, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  FlushWindowSurfaces();
  HBITMAP shot = CreateBitmap(area.Right - area.Left, area.Bottom - area.Top, 1, 32, nullptr);
  TPixelBuffer out = GetBitmapPixels(shot);
  for (int y = 0; y < out.Height; ++y) std::fill_n(out.Bits + size_t(y) * out.Stride, out.Width, 0x3A6EA5u);
  for (HWND h : bottomFirst) {
    RECT r;
    GetWindowRect(h, &r);
    TPixelBuffer src = GetBitmapPixels(GetWindowSurface(h));
    for (int y = 0; y < src.Height; ++y)
      for (int x = 0; x < src.Width; ++x) {
        int dx = r.Left - area.Left + x, dy = r.Top - area.Top + y;
        if (dx >= 0 && dy >= 0 && dx < out.Width && dy < out.Height)
          out.Bits[size_t(dy) * out.Stride + dx] = src.Bits[size_t(y) * src.Stride + x] & 0xFFFFFF;
      }
  }
  return shot;
}

inline TReferenceCheck ReferenceCheck(const String& fileName, std::vector<RECT> ignored) {
  const char* update = std::getenv("VELMORA_UPDATE_REFERENCES");
  return {String(VELMORA_REFERENCE_DIR) + "/" + fileName, VELMORA_SCREENSHOT_DIR,
          update && std::strcmp(update, "1") == 0, std::move(ignored)};
}

// A window (cut out of its top-level window's surface) or a picture the test composed itself;
// `ignored` (picture coordinates) as TReferenceCheck::Ignored.
template <class Picture>
::testing::AssertionResult MatchesReference(Picture picture, const String& fileName, std::vector<RECT> ignored = {}) {
  String difference = CompareWithReference(picture, ReferenceCheck(fileName, std::move(ignored)));
  if (difference.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << difference;
}
