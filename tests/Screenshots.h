#pragma once
// Pictures the tests save go into the build tree (VELMORA_SCREENSHOT_DIR, made when the build is
// configured), so a test run never changes tracked files. The pictures the documentation shows are
// copied from there by hand when they should change.
//
// Reference pictures: EXPECT_TRUE(MatchesReference(hwnd, "name.png")) compares the window's
// picture pixel for pixel with tests/references/name.png. On a mismatch the test fails and the
// picture taken and a difference picture (name-diff.png, differing pixels in red) are in the
// screenshot folder. When a change of the look is intended, run the tests with
// VELMORA_UPDATE_REFERENCES=1: they then rewrite their references in the sources instead of
// comparing, and the new pictures are reviewed and committed like code.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/rtl/System.h"
#include "platform/testing/TestReference.h"

inline String ScreenshotPath(const String& fileName) {
  return String(VELMORA_SCREENSHOT_DIR) + "/" + fileName;
}

inline ::testing::AssertionResult MatchesReference(HWND hwnd, const String& fileName) {
  const char* update = std::getenv("VELMORA_UPDATE_REFERENCES");
  TReferenceCheck check{String(VELMORA_REFERENCE_DIR) + "/" + fileName, VELMORA_SCREENSHOT_DIR,
                        update && std::strcmp(update, "1") == 0};
  String difference = CompareWithReference(hwnd, check);
  if (difference.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << difference;
}
