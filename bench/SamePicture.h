#pragma once
// The check that both sides of a paint pair draw the same picture: a plain loop that drew fewer
// pixels, or other ones, would flatter the control. Run once before the timing.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "platform/graphics/Graphics.h"

namespace bench {

// How many pixels of two 32-bit bitmaps of one size differ (the unused top byte left out).
inline int DifferentPixels(TBitmap& A, TBitmap& B) {
  int differ = 0;
  for (Integer y = 0; y < A.GetHeight(); ++y) {
    const auto* a = static_cast<const std::uint32_t*>(A.GetScanLine(y));
    const auto* b = static_cast<const std::uint32_t*>(B.GetScanLine(y));
    for (Integer x = 0; x < A.GetWidth(); ++x) differ += ((a[x] ^ b[x]) & 0xFFFFFF) != 0;
  }
  return differ;
}

// Skips the benchmark with the count when the two pictures differ.
inline void RequireSamePicture(benchmark::State& State, TBitmap& Control, TBitmap& Plain) {
  int differ = Control.GetWidth() == Plain.GetWidth() && Control.GetHeight() == Plain.GetHeight()
                   ? DifferentPixels(Control, Plain)
                   : -1;
  if (differ != 0)
    State.SkipWithError(("the plain loop drew another picture (" + std::to_string(differ) + " pixels differ)").c_str());
}

}  // namespace bench
