#pragma once
// Plain routines editors paint with: a process-wide cache of solid brushes, so that the many small
// fills of editor painting do not create and destroy brushes all the time, and small drawing
// helpers (strips around a rectangle, sided lines, one-pixel polylines, centring, flag
// conversion).

#include <memory>
#include <vector>

#include "lookandfeel/qvGraphics.h"
#include "platform/graphics/Graphics.h"

class TqvSystemPaletteChangedNotifier;

// Solid brushes by colour, at most a fixed number of them; system colours answer the system's own
// brushes and never enter the cache. The brushes belong to the cache: users never free them. A
// change of the system colours releases them (they are made again as they are asked for).
class TqvSolidBrushCache {
public:
  explicit TqvSolidBrushCache(Integer AMaxSize = 128);
  virtual ~TqvSolidBrushCache();
  TqvSolidBrushCache(const TqvSolidBrushCache&) = delete;
  TqvSolidBrushCache& operator=(const TqvSolidBrushCache&) = delete;

  HBRUSH GetBrush(TColor AColor);
  // Deletes every cached brush that is not selected into a device context at the moment; those
  // stay cached, so nothing draws with a freed brush and nothing leaks.
  void ReleaseAll();
  // The system palette changed: the cached brushes are made again as they are asked for.
  virtual void PaletteChanged() { ReleaseAll(); }

  Integer GetCount() const { return Integer(colors_.size()); }
  Integer GetMaxSize() const { return maxSize_; }
  // The use count of a cached colour; -1 when it is not cached.
  Integer GetUseCount(TColor AColor) const;

private:
  size_t Find(Cardinal Key, bool& Found) const;
  // Drops the least-used entry whose brush can be deleted now (not selected anywhere); false
  // when every brush is in use.
  bool Evict();
  void Erase(size_t Index);

  Integer maxSize_;
  std::vector<Cardinal> colors_;  // sorted as unsigned values
  std::vector<HBRUSH> brushes_;
  std::vector<Integer> uses_;
  std::unique_ptr<TqvSystemPaletteChangedNotifier> notifier_;
};

// The unit holding the process-wide brush cache.
extern TUnit qvEditPaintUtilsUnit;
TqvSolidBrushCache& SolidBrushCache();
HBRUSH SolidBrushFor(TColor AColor);
HBRUSH SolidBrushFor(TCanvas* ACanvas, TColor AColor);
HBRUSH SolidBrushFor(TqvCanvas* ACanvas, TColor AColor);

// Fills R around Inner: all of R when Inner is empty, nothing when R is empty or equals Inner,
// otherwise the four strips (left and right full height, top and bottom between Inner's sides).
void FillRectAround(TqvCanvas* ACanvas, const TRect& R, const TRect& Inner, HBRUSH ABrush);

// Sides of DrawSidedLines.
enum : Integer { sdLeft = 1, sdTop = 2, sdRight = 4, sdBottom = 8 };
// One-pixel lines in AColor just inside R on the chosen sides (left, right, top, bottom, each
// over the whole R passed in); each drawn side of R moves inwards by one.
void DrawSidedLines(TqvCanvas* ACanvas, TRect& R, Integer ASides, TColor AColor);
// A polyline through the first ASegmentCount + 1 points and the last point's pixel; with
// AUseBrush its horizontal and vertical segments are filled with the cached brush instead.
void DrawPolylineEx(TqvCanvas* ACanvas, const std::vector<TPoint>& APoints, Integer ASegmentCount, bool AUseBrush,
                    TColor AColor);
// The top left of a size centred in R; a pressed item moves one pixel right and down when it
// still ends inside R.
void CenterSizeInRect(const TRect& R, const TSize& ASize, bool APressed, Integer& X, Integer& Y);
bool IsGlyphUsable(TBitmap* AGlyph);
// The layout flags of text output ($1 vertical centre, $2 right, $10 single line, $20 word break,
// $100 measure, $200 expand tabs) as DrawText flags.
UINT TextOutFlagsToDrawTextFlags(UINT AFlags);
