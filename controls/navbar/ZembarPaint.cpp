// Painting: the bar's background, drawn off screen and copied to the window in one step.

#include "controls/navbar/Zembar.h"

void TZembar::Paint() {
  if (updating_ || painting_) return;
  painting_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{painting_};
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(GetWidth(), GetHeight());
  background_->Paint(&bitmap, TRect(0, 0, GetClientWidth(), GetClientHeight()));
  BitBlt(GetCanvas()->GetHandle(), 0, 0, GetWidth(), GetHeight(), bitmap.GetCanvas()->GetHandle(), 0, 0, SRCCOPY);
}
