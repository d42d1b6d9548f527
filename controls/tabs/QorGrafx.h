#pragma once
// Gradient fills (linear ones banded straight onto the canvas, the others composed in a work
// bitmap), the blits that replicate and mirror a painted strip,
// and painting a control's parent under it (for controls that look transparent).

#include "platform/graphics/Graphics.h"

class TControl;

enum TQorGradientKind : Byte {
  gkDiagonalUp,
  gkDiagonalDown,
  gkVertical,
  gkVerticalMirror,
  gkBoxWide,
  gkHorizontal,
  gkHorizontalMirror,
  gkBoxTall,
  gkBox,
  gkBoxInner
};

// Kind is a TQorGradientKind; any other value leaves the work bitmap unpainted (it is still
// drawn, white). Steps sets the least number of pixels one band of colour covers (1: every pixel).
// Bounds given right to left or bottom to top are painted with their extents at (left, top).
void DrawGradientFill(TCanvas* Canvas, const TRect& Bounds, Byte Kind, TColor StartColor, TColor StopColor, Byte Steps);

// The band painters behind DrawGradientFill.
// Area in bands running down (Vertical) or across it, each spanning its breadth, from StartColor
// at its top or left edge to StopColor at the far one; with Split >= 0 the stop colour sits at
// Split + 1 and the start colour at both ends.
void FillLinearBands(HDC DC, bool Vertical, Integer Split, Byte Steps, TColor StartColor, TColor StopColor,
                     const TRect& Area);
// The top-left quarter of nested rectangles: StopColor in the centre, StartColor at the edges.
void FillNestedBoxes(HDC DC, Integer Width, Integer Height, Byte Steps, TColor StartColor, TColor StopColor,
                     Integer VertInset, Integer HorzInset);
// Diagonal bands from the bottom-left corner (SignedWidth > 0, StartColor there) or from the
// bottom-right corner (SignedWidth < 0, StopColor there).
void FillDiagonalBands(HDC DC, Integer SignedWidth, Integer Height, Byte Steps, TColor StartColor, TColor StopColor);

// Copies the filled top-left area next to itself until it covers the total area.
void ReplicateStrip(HDC DC, Integer X, Integer Y, Integer FilledWidth, Integer FilledHeight, Integer TotalWidth,
                    Integer TotalHeight, DWORD Rop);
// Mirrors the top-left quarter into the bottom-left, then the left half into the right.
void MirrorQuarterBlit(HDC DC, Integer X, Integer Y, Integer Width, Integer Height, DWORD Rop);

// Has the parent erase and paint its client area into DC, shifted so that the control's place
// lands at DC's origin.
void PaintParentBackground(TControl* Control, HDC DC, bool InvalidateParent);
void PaintParentBackground(TControl* Control, TCanvas* Canvas, bool InvalidateParent);
