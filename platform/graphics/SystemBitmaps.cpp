// The system's built-in bitmaps, drawn with the frame-control painter so that they match the
// controls on screen.

#include "platform/graphics/Gdi.h"

namespace {

constexpr int kCheckCell = 13;
constexpr int kArrowCell = 16;

// A bitmap of the given size filled with the button face, then painted on.
template <class Paint>
HBITMAP PaintBitmap(int width, int height, Paint paint) {
  HBITMAP bitmap = CreateBitmap(width, height, 1, 32, nullptr);
  TBitmapDC dc(bitmap);
  RECT all{0, 0, width, height};
  FillRect(dc.GetHandle(), &all, GetSysColorBrush(COLOR_BTNFACE));
  paint(dc.GetHandle());
  return bitmap;
}

HBITMAP CheckBoxes() {
  constexpr UINT kRows[] = {DFCS_BUTTONCHECK, DFCS_BUTTONRADIO, DFCS_BUTTON3STATE};
  constexpr UINT kColumns[] = {0, DFCS_CHECKED, DFCS_PUSHED, DFCS_PUSHED | DFCS_CHECKED};
  return PaintBitmap(4 * kCheckCell, 3 * kCheckCell, [&](HDC dc) {
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 4; ++col) {
        RECT cell{col * kCheckCell, row * kCheckCell, (col + 1) * kCheckCell, (row + 1) * kCheckCell};
        DrawFrameControl(dc, &cell, DFC_BUTTON, kRows[row] | kColumns[col]);
      }
  });
}

HBITMAP Single(int size, UINT type, UINT state) {
  return PaintBitmap(size, size, [&](HDC dc) {
    RECT cell{0, 0, size, size};
    DrawFrameControl(dc, &cell, type, state);
  });
}

}  // namespace

HBITMAP LoadBitmap(HINSTANCE instance, int id) {
  if (instance) return nullptr;
  switch (id) {
    case OBM_CHECKBOXES: return CheckBoxes();
    case OBM_CHECK: return Single(kCheckCell, DFC_MENU, DFCS_MENUCHECK);
    case OBM_UPARROW: return Single(kArrowCell, DFC_SCROLL, DFCS_SCROLLUP);
    case OBM_DNARROW: return Single(kArrowCell, DFC_SCROLL, DFCS_SCROLLDOWN);
    case OBM_LFARROW: return Single(kArrowCell, DFC_SCROLL, DFCS_SCROLLLEFT);
    case OBM_RGARROW: return Single(kArrowCell, DFC_SCROLL, DFCS_SCROLLRIGHT);
    default: return nullptr;
  }
}
