#pragma once
// Placing the visible tabs of a strip into rows, in layout space (x along the strip, y across it
// from the outer edge): how many rows they need, where each tab goes, stretching the rows to the
// full length and bringing the selected tab's row next to the card.

#include <vector>

#include "platform/rtl/Types.h"

struct TQorRowSettings {
  bool MultiLine = false;
  bool Reverse = false;        // tsReverse: tabs run from the end of the strip
  Integer Margin = 0;          // before the first tab of a row
  Integer Available = 0;       // the length tabs may take on one row (for one row of tabs)
  Integer RowIndent = 5;       // each further row is this much shorter
  Integer RowOverlap = 5;      // rows overlap by this much across the strip
  Integer FixedDimension = 0;  // the thickness of one row
  Integer Overlap = 0;         // how far neighbouring tabs overlap along the row
  Integer AreaThickness = 0;   // the tab area's extent across the strip
  Integer ControlLength = 0;   // the control's length along the strip (reverse, multi-line)
};

struct TQorPlacedTab {
  TRect TabRect;
  Integer Row = 0;
};

// The rows the tabs of these lengths need (1 when not multi-line).
Integer CountTabRows(const TQorRowSettings& S, const std::vector<Integer>& Lengths);
// Places the tabs row by row, row 0 next to the card; the walk of a reverse strip runs leftward
// and is then shifted right by the control's length (multi-line) or the length walked.
std::vector<TQorPlacedTab> PlaceTabs(const TQorRowSettings& S, Integer RowCount, const std::vector<Integer>& Lengths);
// Stretches every row to fill AreaLength - 2 Margin - (RowCount - 1) RowIndent (less Extra),
// giving the first (free mod n) tabs of a row one pixel more.
void AlignTabRows(const TQorRowSettings& S, Integer RowCount, Integer AreaLength, Integer Extra,
                  std::vector<TQorPlacedTab>& Tabs);
// Rotates the rows so that the row of tab Selected lies next to the card, each tab taking the
// place across the strip of the row it moves to.
void BringRowToCard(std::vector<TQorPlacedTab>& Tabs, Integer Selected);
