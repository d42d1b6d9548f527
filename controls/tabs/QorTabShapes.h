#pragma once
// The geometry of one tab: its outer size from its content, the outline of each of the five
// shapes in the strip's layout space, the mapping of layout space onto the control for the four
// sides and two sequences, and the region an outline encloses.
//
// Layout space: x runs along the strip, y across it from the outer edge (0) toward the card.

#include <vector>

#include "platform/graphics/Graphics.h"

enum TQorTabStyle { tsSingleSlant, tsDoubleSlant, tsCutCorner, tsRoundCorners, tsBackSlant };
VCL_ENUM_TYPEINFO(TQorTabStyle, "tsSingleSlant", "tsDoubleSlant", "tsCutCorner", "tsRoundCorners", "tsBackSlant")
enum TQorTabOrientation { toTop, toLeft, toBottom, toRight };
VCL_ENUM_TYPEINFO(TQorTabOrientation, "toTop", "toLeft", "toBottom", "toRight")
enum TQorTabSequence { tsStandard, tsReverse };
VCL_ENUM_TYPEINFO(TQorTabSequence, "tsStandard", "tsReverse")

// What the shapes are measured with.
struct TQorTabShapeMetrics {
  TQorTabStyle Style = tsSingleSlant;
  TQorTabOrientation Orientation = toTop;
  bool VerticalText = false;
  Integer CutCornerSize = 6;
  Integer TabOverlap = -1;
  Integer TabHeight = 0;
};

// How far neighbouring tabs of a row thickness (or extent) N overlap.
Integer TabOverlapFor(const TQorTabShapeMetrics& M, Integer N);
// The tab's outer size (cx along x of the control, cy along y) from its content size.
TSize TabOuterSize(const TQorTabShapeMetrics& M, TSize Content);

// The outline of a tab whose drawn rectangle (layout space) is Rect, from its bottom-left corner
// round to its bottom-right one, which is always last.
std::vector<TPoint> TabShapePoints(TQorTabStyle Style, bool SoftCorners, const TRect& Rect, Integer CutCornerSize);
// Raises EInvalidOperation "Incorrect number of points in tab shape" unless Count is the
// number of points Style (with or without soft corners) has.
void CheckTabShapePoints(TQorTabStyle Style, bool SoftCorners, size_t Count);

// A point of layout space on the control, given the tab area rectangle and the scroll offset.
TPoint MapTabPoint(TQorTabOrientation Orientation, TQorTabSequence Sequence, const TRect& Area, Integer Offset,
                   const TPoint& Point);

// The region the mapped outline encloses (alternate filling); raises EInvalidOperation "Error
// creating region" for fewer than three points or when the region cannot be made.
HRGN CreateTabRegion(const std::vector<TPoint>& Points);
