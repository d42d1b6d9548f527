// The editors' painting utilities: the brush cache (system brushes, reuse, eviction of the least
// used, never a brush still selected for drawing) and the small drawing helpers, read back from
// the pixels they leave.

#include <gtest/gtest.h>

#include "editors/qvEditPaintUtils.h"
#include "platform/testing/TestPixels.h"

namespace {

TEST(TEditPaintUtilsTest, SystemColoursAnswerTheSystemsBrushesAndPlainOnesAreReused) {
  TqvSolidBrushCache cache;
  EXPECT_EQ(cache.GetBrush(clBtnFace), GetSysColorBrush(COLOR_BTNFACE));
  EXPECT_EQ(cache.GetCount(), 0);
  HBRUSH red = cache.GetBrush(TColor(0x0000FF));
  EXPECT_EQ(cache.GetUseCount(TColor(0x0000FF)), 0);
  EXPECT_EQ(cache.GetBrush(TColor(0x0000FF)), red);
  EXPECT_EQ(cache.GetUseCount(TColor(0x0000FF)), 1);
  EXPECT_EQ(SolidBrushFor(clWindow), GetSysColorBrush(COLOR_WINDOW));
  EXPECT_EQ(SolidBrushFor(TColor(0x123456)), SolidBrushFor(TColor(0x123456)));
}

TEST(TEditPaintUtilsTest, AFullCacheEvictsTheLeastUsedLowestColour) {
  TqvSolidBrushCache cache(4);
  for (int c : {0x40, 0x10, 0x30, 0x20}) cache.GetBrush(TColor(c));
  cache.GetBrush(TColor(0x10));  // used again: stays
  cache.GetBrush(TColor(0x50));
  EXPECT_EQ(cache.GetCount(), 4);
  EXPECT_EQ(cache.GetUseCount(TColor(0x20)), -1);  // the lowest among those never reused
  EXPECT_EQ(cache.GetUseCount(TColor(0x10)), 1);
  EXPECT_NE(cache.GetUseCount(TColor(0x50)), -1);
}

TEST(TEditPaintUtilsTest, ABrushSelectedForDrawingIsNeverEvictedOrReleased) {
  TqvSolidBrushCache cache(2);
  TMemoryDC dc(4, 4);
  HBRUSH selected = cache.GetBrush(TColor(0x0000FF));
  HGDIOBJ old = SelectObject(dc.GetHandle(), selected);
  cache.GetBrush(TColor(0x00FF00));
  cache.GetBrush(TColor(0xFF0000));  // would evict the red one, which is still selected
  EXPECT_EQ(cache.GetUseCount(TColor(0x0000FF)), 0);
  EXPECT_EQ(cache.GetUseCount(TColor(0x00FF00)), -1);
  EXPECT_EQ(GetObjectType(selected), DWORD(OBJ_BRUSH));
  EXPECT_TRUE(PatBlt(dc.GetHandle(), 0, 0, 4, 4, PATCOPY));
  EXPECT_EQ(dc.GetPixelColor(1, 1), COLORREF(0x0000FF));
  cache.PaletteChanged();
  EXPECT_EQ(cache.GetCount(), 1);  // the selected one stays, the others went
  SelectObject(dc.GetHandle(), old);
  cache.ReleaseAll();
  EXPECT_EQ(cache.GetCount(), 0);
  EXPECT_EQ(GetObjectType(selected), 0u);
}

class TCanvasFixture : public ::testing::Test {
protected:
  void SetUp() override {
    Bitmap.SetSize(12, 10);
    Bitmap.GetCanvas()->GetBrush()->SetColor(clWhite);
    Bitmap.GetCanvas()->FillRect(TRect(0, 0, 12, 10));
  }
  uint32_t Pixel(int x, int y) { return BitmapPixel(Bitmap.GetHandle(), x, y); }
  TBitmap Bitmap;
};

TEST_F(TCanvasFixture, StripsAroundAnInnerRectangleLeaveItUntouched) {
  TqvCanvas canvas(Bitmap.GetCanvas());
  FillRectAround(&canvas, TRect(0, 0, 12, 10), TRect(3, 2, 9, 7), SolidBrushFor(TColor(0x0000FF)));
  for (auto [x, y] : {std::pair{0, 0}, {2, 9}, {3, 1}, {8, 7}, {11, 5}})
    EXPECT_EQ(Pixel(x, y), 0xFF0000u) << x << "," << y;
  for (auto [x, y] : {std::pair{3, 2}, {8, 6}, {5, 4}}) EXPECT_EQ(Pixel(x, y), 0xFFFFFFu) << x << "," << y;
  FillRectAround(&canvas, TRect(0, 0, 12, 10), TRect(0, 0, 12, 10), SolidBrushFor(TColor(0x00FF00)));
  EXPECT_EQ(Pixel(5, 4), 0xFFFFFFu);
  FillRectAround(&canvas, TRect(0, 0, 12, 10), TRect(), SolidBrushFor(TColor(0x00FF00)));
  EXPECT_EQ(Pixel(5, 4), 0x00FF00u);
}

// An inner rectangle reaching past R, or lying beside it, leaves every pixel outside R alone: the
// strips are R's own.
TEST_F(TCanvasFixture, StripsAroundAnInnerRectangleStayInsideTheOuterOne) {
  const TRect outer(3, 3, 9, 8);
  struct Case {
    const char* name;
    TRect inner;
  };
  const Case cases[] = {
      {"past the left side", TRect(1, 4, 6, 6)},
      {"past the top and right sides", TRect(5, 1, 11, 5)},
      {"around the whole", TRect(0, 0, 12, 10)},
      {"beside it", TRect(10, 1, 11, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    TqvCanvas canvas(Bitmap.GetCanvas());
    FillRectAround(&canvas, outer, c.inner, SolidBrushFor(TColor(0x0000FF)));
    TRect kept;
    IntersectRect(kept, outer, c.inner);
    int wrong = 0;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 12; ++x) {
        const bool filled = PtInRect(outer, TPoint(x, y)) && !PtInRect(kept, TPoint(x, y));
        if (Pixel(x, y) != (filled ? 0xFF0000u : 0xFFFFFFu)) ++wrong;
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(TCanvasFixture, SidedLinesIncludeTheLastPixelAndShrinkTheRectangle) {
  TqvCanvas canvas(Bitmap.GetCanvas());
  TRect r(1, 1, 11, 9);
  DrawSidedLines(&canvas, r, sdLeft | sdBottom, TColor(0xFF0000));
  EXPECT_EQ(r, TRect(2, 1, 11, 8));
  EXPECT_EQ(Pixel(1, 1), 0x0000FFu);
  EXPECT_EQ(Pixel(1, 8), 0x0000FFu);
  EXPECT_EQ(Pixel(10, 8), 0x0000FFu);
  EXPECT_EQ(Pixel(10, 1), 0xFFFFFFu);
  EXPECT_EQ(Pixel(2, 2), 0xFFFFFFu);
}

TEST_F(TCanvasFixture, PolylinesWithPenOrBrushCoverTheSamePixels) {
  const std::vector<TPoint> points{{1, 1}, {8, 1}, {8, 6}, {3, 6}};
  TqvCanvas canvas(Bitmap.GetCanvas());
  DrawPolylineEx(&canvas, points, 3, false, TColor(0x0000FF));
  std::vector<uint32_t> byPen = BitmapPixels(Bitmap.GetHandle());
  SetUp();
  DrawPolylineEx(&canvas, points, 3, true, TColor(0x0000FF));
  EXPECT_EQ(BitmapPixels(Bitmap.GetHandle()), byPen);
  EXPECT_EQ(Pixel(3, 6), 0xFF0000u);
  EXPECT_EQ(Pixel(2, 6), 0xFFFFFFu);
}

TEST(TEditPaintUtilsTest, CentringAndFlagConversion) {
  Integer x = 0, y = 0;
  CenterSizeInRect(TRect(0, 0, 16, 16), TSize{7, 4}, true, x, y);
  EXPECT_EQ(x, 5);  // 4, then nudged
  EXPECT_EQ(y, 7);
  CenterSizeInRect(TRect(0, 0, 8, 4), TSize{7, 4}, true, x, y);
  EXPECT_EQ(x, 1);  // 0, nudged since it still fits
  EXPECT_EQ(y, 0);  // no room below
  EXPECT_EQ(TextOutFlagsToDrawTextFlags(0x1 | 0x2 | 0x10 | 0x20 | 0x100 | 0x200 | 0x4 | 0x800),
            UINT(DT_VCENTER | DT_RIGHT | DT_SINGLELINE | DT_WORDBREAK | DT_CALCRECT | DT_EXPANDTABS));
  TBitmap glyph;
  EXPECT_FALSE(IsGlyphUsable(nullptr));
  EXPECT_FALSE(IsGlyphUsable(&glyph));
  glyph.SetSize(3, 2);
  EXPECT_TRUE(IsGlyphUsable(&glyph));
}

}  // namespace
