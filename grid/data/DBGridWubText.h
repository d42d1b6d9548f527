#pragma once
// Text and images put into a cell rectangle on a canvas: single-line text with alignment, layout
// and end ellipsis, wrapped text through DrawTextEx, text on backgrounds the device can only
// dither (drawn solid in a shared bitmap and copied), text written upwards, images clipped to
// the cell. Nothing here knows about grids or datasets.

#include "platform/graphics/ImgList.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/StdCtrls.h"

// Text shortened by whole characters, "..." added, until it fits MaxWidth in the canvas's font:
// the first try drops two characters, the last leaves "..." alone.
String EllipsizeText(const String& Text, TCanvas* Canvas, Integer MaxWidth);

// The canvas's clip region as it was, to put back after drawing clipped to a rectangle.
struct TSavedClip {
  HRGN Region = nullptr;
  bool HadClip = false;
};
TSavedClip SaveAndClipRect(TCanvas* Canvas, const TRect& Rect);
void RestoreClip(TCanvas* Canvas, TSavedClip& Saved);

// Text in Rect: MarginX and MarginY inside its left and top; right-aligned single-line text ends
// 3 pixels from the right edge. FillRect fills the rectangle with the brush first, otherwise
// the background shows through.
void WriteTextInRect(TCanvas* Canvas, const TRect& Rect, bool FillRect, Integer MarginX, Integer MarginY,
                     const String& Text, TAlignment Alignment, TTextLayout Layout, bool WordWrap, bool EndEllipsis,
                     Integer LeftMargin, Integer RightMargin, bool RightToLeftReading);

// A font like Font turned by 90 degrees, for text written upwards; the caller deletes it.
HFONT CreateRotatedFont(TFont* Font);

// Text written upwards from the bottom of Rect; answers its length in pixels (with
// CalcTextExtent only that, drawing nothing).
Integer WriteRotatedText(TCanvas* Canvas, const TRect& Rect, bool FillRect, Integer MarginX, Integer MarginY,
                         const String& Text, TAlignment Alignment, TTextLayout Layout, bool EndEllipsis,
                         bool CalcTextExtent);

// An image of ImageList (or Bitmap, without a list) placed in Rect by Alignment, centred
// vertically, clipped to Rect when it does not fit.
void DrawImageClipped(TCustomImageList* ImageList, TBitmap* Bitmap, TCanvas* Canvas, const TRect& Rect,
                      Integer ImageIndex, Integer MarginX, TAlignment Alignment);
