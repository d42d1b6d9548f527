#pragma once
// Image lists for the toolkit's drawing tests: 8 x 8 images, each filled with one colour, so that
// a pixel tells which image was drawn where.

#include <initializer_list>

#include "platform/graphics/ImgList.h"

inline void AddSolidImages(TCustomImageList& Images, std::initializer_list<TColor> Colors) {
  Images.SetWidth(8);
  Images.SetHeight(8);
  TBitmap strip;
  strip.SetSize(8 * Integer(Colors.size()), 8);
  Integer left = 0;
  for (TColor color : Colors) {
    strip.GetCanvas()->GetBrush()->SetColor(color);
    strip.GetCanvas()->FillRect(TRect(left, 0, left + 8, 8));
    left += 8;
  }
  Images.Add(&strip, nullptr);
}
