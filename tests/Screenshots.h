#pragma once
// Pictures the tests save go into the build tree (VELMORA_SCREENSHOT_DIR, made when the build is
// configured), so a test run never changes tracked files. The pictures the documentation shows are
// copied from there by hand when they should change.

#include "platform/rtl/System.h"

inline String ScreenshotPath(const String& fileName) {
  return String(VELMORA_SCREENSHOT_DIR) + "/" + fileName;
}
