#pragma once
// One scroll bar's state and its classic look: measuring the parts, finding the part under the
// mouse, mapping the thumb to a position, and drawing. The windows' own scroll bars (NonClient.cpp)
// and the SCROLLBAR control (ScrollBarCtl.cpp) both work through it.

#include <algorithm>

#include "platform/windows/Windows.h"

namespace sbar {

// A held arrow or page repeats after kFirstRepeat ms, then every kRepeat ms.
constexpr UINT kFirstRepeat = 250;
constexpr UINT kRepeat = 50;

// Parts along the bar, numbered as SCROLLBARINFO numbers them.
enum Part { kNone = 0, kArrowUp = 1, kPageUp = 2, kThumb = 3, kPageDown = 4, kArrowDown = 5 };

struct TState {
  int Min = 0;
  int Max = 100;
  UINT Page = 0;
  int Pos = 0;
  int TrackPos = 0;
  UINT Arrows = ESB_ENABLE_BOTH;  // ESB_DISABLE_* bits
  bool ThumbTracking = false;     // the thumb is held and shows TrackPos
  int Pressed = kNone;            // the part being held

  int GetMaxPos() const { return Max - std::max(int(Page) - 1, 0); }
  // Takes the range, page and position the mask names and keeps them consistent.
  void Apply(const SCROLLINFO& si);
  void Fill(SCROLLINFO& si) const;
};

// The parts' extents along the bar, from its start.
struct TGeometry {
  RECT Bar{};
  bool Vertical = false;
  int Length = 0;
  int Arrow = 0;
  bool Enabled = false;
  bool Thumb = false;
  int ThumbPos = 0;
  int ThumbLen = 0;

  // The piece of the bar between two offsets along it.
  RECT GetPiece(int from, int to) const;
};

// arrow: the arrow buttons' length; fixedThumb: the thumb's length when the bar has no page;
// enabled: whether the window is.
TGeometry Measure(const TState& s, const RECT& bar, bool vertical, int arrow, int fixedThumb, bool enabled);
// The part at an offset along the bar, kNone for none.
int PartAt(const TGeometry& g, int offset);
// The scroll code a click on an arrow or page part sends.
int CodeOf(int part);
// The position that puts the thumb's start at an offset along the bar.
int PosAtThumb(const TState& s, const TGeometry& g, int thumbStart);
void Draw(HDC dc, const TState& s, const TGeometry& g);

}  // namespace sbar
