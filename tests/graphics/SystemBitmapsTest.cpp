// The system's built-in bitmaps: sizes, ownership, and images that match the frame controls the
// window layer draws.

#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics/Gdi.h"
#include "platform/testing/TestPixels.h"

namespace {

// The pixels DrawFrameControl gives on a button-face square of the given size.
std::vector<uint32_t> FrameControl(int size, UINT type, UINT state) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(size, size, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT r{0, 0, size, size};
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  DrawFrameControl(dc, &r, type, state);
  SelectObject(dc, old);
  DeleteDC(dc);
  std::vector<uint32_t> pixels = BitmapPixels(bitmap, RECT{0, 0, size, size});
  DeleteObject(bitmap);
  return pixels;
}

SIZE SizeOf(HBITMAP bitmap) {
  BITMAP info;
  EXPECT_EQ(GetObject(bitmap, sizeof info, &info), int(sizeof info));
  return SIZE{info.bmWidth, info.bmHeight};
}

TEST(SystemBitmapsTest, CheckBoxesHoldFourColumnsAndThreeRowsOfControls) {
  HBITMAP boxes = LoadBitmap(nullptr, MAKEINTRESOURCE(OBM_CHECKBOXES));
  ASSERT_NE(boxes, nullptr);
  EXPECT_EQ(SizeOf(boxes), (SIZE{4 * 13, 3 * 13}));
  const UINT rows[] = {DFCS_BUTTONCHECK, DFCS_BUTTONRADIO, DFCS_BUTTON3STATE};
  const UINT columns[] = {0, DFCS_CHECKED, DFCS_PUSHED, DFCS_PUSHED | DFCS_CHECKED};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col) {
      SCOPED_TRACE(testing::Message() << "row " << row << " column " << col);
      RECT cell{col * 13, row * 13, col * 13 + 13, row * 13 + 13};
      EXPECT_EQ(BitmapPixels(boxes, cell), FrameControl(13, DFC_BUTTON, rows[row] | columns[col]));
    }
  // A checked box differs from a clear one: the images are not all the same frame.
  EXPECT_NE(BitmapPixels(boxes, RECT{0, 0, 13, 13}), BitmapPixels(boxes, RECT{13, 0, 26, 13}));
  EXPECT_TRUE(DeleteObject(boxes));
}

// The grayed (three-state, checked) box shows a greyed mark on a button-face ground: it differs
// from both a checked and a clear box, and its mark is not the checked box's colour.
TEST(SystemBitmapsTest, AGrayedCheckBoxLooksNeitherCheckedNorClear) {
  std::vector<uint32_t> clear = FrameControl(13, DFC_BUTTON, DFCS_BUTTONCHECK);
  std::vector<uint32_t> checked = FrameControl(13, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
  std::vector<uint32_t> grayed = FrameControl(13, DFC_BUTTON, DFCS_BUTTON3STATE | DFCS_CHECKED);
  EXPECT_NE(grayed, checked);
  EXPECT_NE(grayed, clear);
  EXPECT_EQ(FrameControl(13, DFC_BUTTON, DFCS_BUTTON3STATE), clear) << "three-state but unchecked";
  // The middle pixel lies on the mark; a corner of the inside on the ground.
  EXPECT_EQ(grayed[6 * 13 + 6] & 0xFFFFFF, PixelOf(GetSysColor(COLOR_BTNSHADOW)));
  EXPECT_EQ(checked[6 * 13 + 6] & 0xFFFFFF, PixelOf(GetSysColor(COLOR_WINDOWTEXT)));
  EXPECT_EQ(grayed[2 * 13 + 2] & 0xFFFFFF, PixelOf(GetSysColor(COLOR_BTNFACE)));
}

TEST(SystemBitmapsTest, SingleImagesAreTheirFrameControls) {
  struct Case {
    int id;
    int size;
    UINT type, state;
  };
  const Case cases[] = {
      {OBM_CHECK, 13, DFC_MENU, DFCS_MENUCHECK},       {OBM_UPARROW, 16, DFC_SCROLL, DFCS_SCROLLUP},
      {OBM_DNARROW, 16, DFC_SCROLL, DFCS_SCROLLDOWN},  {OBM_LFARROW, 16, DFC_SCROLL, DFCS_SCROLLLEFT},
      {OBM_RGARROW, 16, DFC_SCROLL, DFCS_SCROLLRIGHT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    HBITMAP bitmap = LoadBitmap(nullptr, MAKEINTRESOURCE(c.id));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(SizeOf(bitmap), (SIZE{c.size, c.size}));
    EXPECT_EQ(BitmapPixels(bitmap, RECT{0, 0, c.size, c.size}), FrameControl(c.size, c.type, c.state));
    EXPECT_TRUE(DeleteObject(bitmap));
  }
}

TEST(SystemBitmapsTest, EveryLoadIsANewBitmapOfTheCaller) {
  HBITMAP first = LoadBitmap(nullptr, OBM_CHECK);
  HBITMAP second = LoadBitmap(nullptr, OBM_CHECK);
  EXPECT_NE(first, second);
  EXPECT_TRUE(DeleteObject(first));
  // The other copy is untouched by the first one's deletion.
  EXPECT_EQ(SizeOf(second), (SIZE{13, 13}));
  EXPECT_TRUE(DeleteObject(second));
}

TEST(SystemBitmapsTest, UnknownNumbersAndModulesGiveNothing) {
  EXPECT_EQ(LoadBitmap(nullptr, 1), nullptr);
  EXPECT_EQ(LoadBitmap(nullptr, 32767), nullptr);
  EXPECT_EQ(LoadBitmap(reinterpret_cast<HINSTANCE>(1), OBM_CHECK), nullptr);
}

}  // namespace
