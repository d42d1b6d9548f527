#pragma once
// The current row of a screen's grid as the screen shows it after a person's input, against the
// same row once the whole grid is painted anew: a cell that changed without being repainted shows
// as pixels that differ.

#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "grid/data/DBGridWub.h"
#include "platform/testing/TestInput.h"
#include "platform/testing/TestPixels.h"

// How many pixels of the grid's current row differ from a full repaint of the grid.
inline int StaleRowPixels(TCustomDBGridWub* Grid) {
  const HWND handle = Grid->GetHandle();
  const TRect cell = Grid->CellRect(0, Grid->GetRow());
  const RECT row{0, cell.Top, Grid->GetClientWidth(), cell.Bottom};
  const std::vector<uint32_t> shown = WindowPixels(handle, row);
  InvalidateRect(handle, nullptr, TRUE);
  const std::vector<uint32_t> painted = WindowPixels(handle, row);
  int stale = 0;
  for (size_t i = 0; i < shown.size(); ++i) stale += shown[i] != painted[i];
  return stale;
}

// A key a person presses, named for the failure's trace.
using TNamedKey = std::pair<const char*, std::function<void()>>;

// Presses the keys in turn and expects the grid's current row to show, after each, what a full
// repaint draws.
inline void ExpectRowShownAtOnceAfterEach(TCustomDBGridWub* Grid, const std::vector<TNamedKey>& Keys) {
  for (const auto& [name, press] : Keys) {
    SCOPED_TRACE(name);
    press();
    PumpMessages();
    EXPECT_EQ(StaleRowPixels(Grid), 0);
  }
}
