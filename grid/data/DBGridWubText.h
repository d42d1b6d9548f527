#pragma once
// Text and images put into a cell rectangle on a canvas: single-line text with alignment, layout
// and end ellipsis, wrapped text through DrawTextEx, text on backgrounds the device can only
// dither (drawn solid in a shared bitmap and copied), text written upwards, images clipped to
// the cell. Nothing here knows about grids or datasets.

#include <cstdint>
#include <string>
#include <unordered_map>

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

// Pictures of single-line texts written on a solid background, kept to be copied in place of
// writing them again. A grid repaints the same cells over and over (a record that goes into edit
// state repaints the whole grid right after the post repainted it), and copying a cell's
// picture costs a fraction of laying out and blending its glyphs. A text is kept from the second
// time it is written in the same look; everything is dropped when more texts or pixels than a
// few screens' worth are kept.
class TTextPicturesWub {
public:
  TTextPicturesWub() = default;
  TTextPicturesWub(const TTextPicturesWub&) = delete;
  TTextPicturesWub& operator=(const TTextPicturesWub&) = delete;
  ~TTextPicturesWub();

  // What Canvas->TextRect(Rect, X, Y, Text) writes with a solid brush, from a kept picture when
  // the device context draws plainly (a raster device, no mapping, default text alignment and
  // spacing); other texts are written directly.
  void TextRect(TCanvas* Canvas, const TRect& Rect, Integer X, Integer Y, const String& Text);
  void Clear();
  Integer GetCount() const { return Integer(pictures_.size()); }

private:
  struct TPicture {
    HBITMAP Bitmap = nullptr;  // nullptr after the first time the text was written
  };
  HBITMAP Draw(HDC DC, const TRect& Rect, Integer X, Integer Y, const String& Text, UINT Options);
  // The device context the pictures are drawn in and copied from, with Bitmap selected.
  HDC SelectPicture(HDC DC, HBITMAP Bitmap);
  std::unordered_map<std::string, TPicture> pictures_;
  int64_t pixels_ = 0;
  HDC memory_ = nullptr;
  HGDIOBJ memoryBitmap_ = nullptr;  // the one it was made with
  HBITMAP selected_ = nullptr;
};

// Text in Rect: MarginX and MarginY inside its left and top; right-aligned single-line text ends
// 3 pixels from the right edge. FillRect fills the rectangle with the brush first, otherwise
// the background shows through. Pictures, when given, keep single-line text written on the
// brush.
void WriteTextInRect(TCanvas* Canvas, const TRect& Rect, bool FillRect, Integer MarginX, Integer MarginY,
                     const String& Text, TAlignment Alignment, TTextLayout Layout, bool WordWrap, bool EndEllipsis,
                     Integer LeftMargin, Integer RightMargin, bool RightToLeftReading,
                     TTextPicturesWub* Pictures = nullptr);

// Text drawn by DrawTextEx in Rect less the margins (one pixel taller with a horizontal margin),
// placed by Layout and clipped to that when it is taller, on the canvas's brush as it is: a solid
// brush paints its colour behind the letters, a clear one leaves the background.
void DrawTextBlock(TCanvas* Canvas, const TRect& Rect, Integer MarginX, Integer MarginY, const String& Text,
                   TAlignment Alignment, TTextLayout Layout, bool WordWrap, bool EndEllipsis, Integer LeftMargin,
                   Integer RightMargin, bool RightToLeftReading);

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
