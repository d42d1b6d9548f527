#include "lookandfeel/qvGraphics.h"

#include <gtest/gtest.h>

namespace {

// A bitmap whose pixel (x, y) is a colour naming its position.
TColor PositionColor(Integer x, Integer y) { return TColor(RGB(BYTE(x * 20 + 1), BYTE(y * 20 + 1), 7)); }

std::unique_ptr<TBitmap> PositionBitmap(Integer w, Integer h) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(w, h);
  for (Integer y = 0; y < h; ++y)
    for (Integer x = 0; x < w; ++x) bitmap->GetCanvas()->SetPixels(x, y, PositionColor(x, y));
  return bitmap;
}

class QvCanvasTest : public ::testing::Test {
protected:
  QvCanvasTest() {
    target_.SetSize(40, 40);
    target_.GetCanvas()->GetBrush()->SetColor(clWhite);
    target_.GetCanvas()->FillRect(TRect(0, 0, 40, 40));
  }
  // Read with the clip removed: a pixel outside the clip reads as invalid.
  TColor Pixel(Integer x, Integer y) {
    SelectClipRgn(target_.GetCanvas()->GetHandle(), nullptr);
    return target_.GetCanvas()->GetPixels(x, y);
  }

  TBitmap target_;
  TqvCanvas canvas_{target_.GetCanvas()};
};

TEST(QvTextFlags, ConvertedToDrawTextFlags) {
  const struct {
    TqvTextFormat flags;
    UINT expected;
  } cases[] = {
      {qv::tfLeft | qv::tfTop, DT_NOPREFIX},
      {qv::tfRight | qv::tfBottom, DT_NOPREFIX | DT_RIGHT | DT_BOTTOM},
      {qv::tfHorzCenter | qv::tfVertCenter | qv::tfSingleLine, DT_NOPREFIX | DT_CENTER | DT_VCENTER | DT_SINGLELINE},
      {qv::tfShowPrefix, 0},
      {qv::tfWordBreak, DT_NOPREFIX | DT_WORDBREAK | DT_EDITCONTROL},
      {qv::tfWordBreak | qv::tfNoCharBreak, DT_NOPREFIX | DT_WORDBREAK},
      {qv::tfNoCharBreak, DT_NOPREFIX},
      {qv::tfNoClip | qv::tfExpandTabs | qv::tfEndEllipsis | qv::tfCalcRect | qv::tfPathEllipsis,
       DT_NOPREFIX | DT_NOCLIP | DT_EXPANDTABS | DT_END_ELLIPSIS | DT_CALCRECT | DT_PATH_ELLIPSIS},
  };
  for (const auto& c : cases) EXPECT_EQ(ConvertTextFlags(c.flags), c.expected) << std::hex << c.flags;
}

TEST(QvRectangles, ShrinkByMargins) {
  TRect r(10, 20, 100, 200);
  ShrinkRectByMargins(r, TRect(1, 2, 3, 4));
  EXPECT_EQ(r, TRect(11, 22, 97, 196));
}

TEST_F(QvCanvasTest, TilesAreAnchoredAtTheOrigin) {
  auto tile = PositionBitmap(10, 10);
  canvas_.FillArea(TRect(5, 5, 25, 25), tile.get());
  EXPECT_EQ(Pixel(5, 5), PositionColor(5, 5)) << "the first piece starts inside the tile";
  EXPECT_EQ(Pixel(10, 10), PositionColor(0, 0));
  EXPECT_EQ(Pixel(24, 24), PositionColor(4, 4));
  EXPECT_EQ(Pixel(25, 25), clWhite);
  EXPECT_EQ(Pixel(4, 4), clWhite);
}

TEST_F(QvCanvasTest, TilesCoverNegativeCoordinates) {
  auto tile = PositionBitmap(10, 10);
  SetWindowOrgEx(canvas_.GetDeviceContext(), -20, -20, nullptr);
  canvas_.FillArea(TRect(-15, -15, 5, 5), tile.get());
  SetWindowOrgEx(canvas_.GetDeviceContext(), 0, 0, nullptr);
  EXPECT_EQ(Pixel(5, 5), PositionColor(5, 5)) << "logical (-15, -15) lies at (5, 5) of its tile";
  EXPECT_EQ(Pixel(9, 9), PositionColor(9, 9));
  EXPECT_EQ(Pixel(10, 10), PositionColor(0, 0));
  EXPECT_EQ(Pixel(24, 24), PositionColor(4, 4));
}

TEST_F(QvCanvasTest, AnEmptyFillLeavesTheClipAlone) {
  canvas_.FillArea(TRect(5, 5, 5, 20), nullptr, true);
  canvas_.SetBrushColor(clBlack);
  canvas_.FillArea(TRect(0, 0, 40, 40));
  EXPECT_EQ(Pixel(5, 10), clBlack);
}

TEST_F(QvCanvasTest, AnExcludedFillIsProtectedFromLaterDrawing) {
  canvas_.SetBrushColor(clRed);
  canvas_.FillArea(TRect(5, 5, 10, 10), nullptr, true);
  canvas_.SetBrushColor(clBlack);
  canvas_.FillArea(TRect(0, 0, 40, 40));
  EXPECT_EQ(Pixel(7, 7), clRed);
  EXPECT_EQ(Pixel(12, 12), clBlack);
}

TEST_F(QvCanvasTest, FrameStripsAreCutToTheRectangle) {
  canvas_.SetBrushColor(clBlue);
  canvas_.FrameBorders(TRect(2, 2, 6, 6), clDefault, 10, TqvBorders{bLeft});
  EXPECT_EQ(Pixel(5, 5), clBlue) << "clDefault keeps the current brush";
  EXPECT_EQ(Pixel(6, 5), clWhite) << "a strip wider than the rectangle stops at its edge";
  canvas_.FrameBorders(TRect(10, 10, 20, 20), clRed, 2, TqvBorders{bTop, bBottom});
  EXPECT_EQ(Pixel(15, 11), clRed);
  EXPECT_EQ(Pixel(15, 12), clWhite);
  EXPECT_EQ(Pixel(15, 18), clRed);
  EXPECT_EQ(Pixel(10, 15), clWhite);
}

TEST_F(QvCanvasTest, TwoColourFrameCornersTakeTheSecondColour) {
  canvas_.DrawTwoColorFrame(TRect(10, 10, 20, 20), clRed, clBlue);
  EXPECT_EQ(Pixel(10, 10), clRed);
  EXPECT_EQ(Pixel(19, 10), clBlue) << "top-right";
  EXPECT_EQ(Pixel(10, 19), clBlue) << "bottom-left";
  EXPECT_EQ(Pixel(15, 15), clWhite);
}

TEST_F(QvCanvasTest, EdgeColours) {
  canvas_.DrawEdge3D(TRect(0, 0, 10, 10), true, true);
  EXPECT_EQ(ColorToRGB(Pixel(0, 5)), ColorToRGB(clBtnShadow));
  EXPECT_EQ(ColorToRGB(Pixel(9, 5)), ColorToRGB(clBtnHighlight));
  canvas_.DrawEdge3D(TRect(20, 0, 30, 10), false, true);
  EXPECT_EQ(ColorToRGB(Pixel(20, 5)), ColorToRGB(cl3DLight));
  EXPECT_EQ(ColorToRGB(Pixel(29, 5)), ColorToRGB(cl3DDkShadow));
}

TEST_F(QvCanvasTest, ClipWithoutARegionIsTheWholeSurface) {
  auto clip = canvas_.ReadClipRegion();
  TRect box;
  GetRgnBox(clip->GetHandle(), &box);
  EXPECT_EQ(box, TRect(0, 0, 40, 40)) << "the real clip, not an invented 30000 square";
}

TEST_F(QvCanvasTest, ACallersClipRegionKeepsItsCoordinates) {
  SetWindowOrgEx(canvas_.GetDeviceContext(), -5, -5, nullptr);
  TqvRegion region(TRect(0, 0, 10, 10));
  canvas_.ApplyClipRegion(&region, rgoCopy, true, false);
  TRect box;
  GetRgnBox(region.GetHandle(), &box);
  EXPECT_EQ(box, TRect(0, 0, 10, 10));
  canvas_.SetBrushColor(clBlack);
  canvas_.FillArea(TRect(-5, -5, 35, 35));
  SetWindowOrgEx(canvas_.GetDeviceContext(), 0, 0, nullptr);
  EXPECT_EQ(Pixel(5, 5), clBlack) << "logical (0, 0) is device (5, 5)";
  EXPECT_EQ(Pixel(14, 14), clBlack);
  EXPECT_EQ(Pixel(15, 15), clWhite);
  EXPECT_EQ(Pixel(4, 4), clWhite);
}

TEST(QvRegionTest, CombineOperations) {
  const struct {
    TqvRegionOperation operation;
    TRect box;
  } cases[] = {{rgoCopy, TRect(5, 0, 15, 10)},
               {rgoUnion, TRect(0, 0, 15, 10)},
               {rgoDifference, TRect(0, 0, 5, 10)},
               {rgoIntersection, TRect(5, 0, 10, 10)}};
  for (const auto& c : cases) {
    TqvRegion region(TRect(0, 0, 10, 10));
    region.Combine(new TqvRegion(TRect(5, 0, 15, 10)), c.operation);
    TRect box;
    GetRgnBox(region.GetHandle(), &box);
    EXPECT_EQ(box, c.box) << c.operation;
  }
}

TEST(QvRotateBitmap, TableOfTurns) {
  // Source 3 x 2; each case names where source pixel (x, y) lands.
  const struct {
    Integer rotation;
    bool flip;
    Integer width, height;
    TPoint (*to)(Integer x, Integer y);
  } cases[] = {
      {0, true, 3, 2, [](Integer x, Integer y) { return TPoint(x, 1 - y); }},
      {1, false, 2, 3, [](Integer x, Integer y) { return TPoint(y, 2 - x); }},
      {1, true, 2, 3, [](Integer x, Integer y) { return TPoint(y, x); }},
      {2, false, 2, 3, [](Integer x, Integer y) { return TPoint(1 - y, x); }},
      {2, true, 2, 3, [](Integer x, Integer y) { return TPoint(1 - y, 2 - x); }},
      {3, false, 3, 2, [](Integer x, Integer y) { return TPoint(2 - x, 1 - y); }},
      {3, true, 3, 2, [](Integer x, Integer y) { return TPoint(2 - x, y); }},
  };
  for (const auto& c : cases) {
    auto bitmap = PositionBitmap(3, 2);
    TqvCanvas::RotateBitmap(bitmap.get(), c.rotation, c.flip);
    ASSERT_EQ(bitmap->GetWidth(), c.width) << c.rotation << c.flip;
    ASSERT_EQ(bitmap->GetHeight(), c.height);
    for (Integer y = 0; y < 2; ++y)
      for (Integer x = 0; x < 3; ++x) {
        const TPoint p = c.to(x, y);
        EXPECT_EQ(bitmap->GetCanvas()->GetPixels(p.X, p.Y), PositionColor(x, y))
            << "rotation " << c.rotation << " flip " << c.flip << " from " << x << "," << y;
      }
  }
}

TEST_F(QvCanvasTest, DisabledTextIsEmbossedAndTheCanvasRestored) {
  TFont* font = canvas_.GetCurrentFont();
  font->SetColor(clRed);
  canvas_.GetCurrentBrush()->SetStyle(bsSolid);
  canvas_.DrawStateText("WW", TRect(0, 0, 40, 40), qv::tfSingleLine, false);
  EXPECT_EQ(font->GetColor(), clRed);
  EXPECT_EQ(canvas_.GetCurrentBrush()->GetStyle(), bsSolid);
  bool shadow = false, red = false;
  for (Integer y = 0; y < 40; ++y)
    for (Integer x = 0; x < 40; ++x) {
      shadow |= ColorToRGB(Pixel(x, y)) == ColorToRGB(clBtnShadow);
      red |= Pixel(x, y) == clRed;
    }
  EXPECT_TRUE(shadow);
  EXPECT_FALSE(red);
}

TEST_F(QvCanvasTest, MeasuringInAZeroWidthBreaksEveryCharacter) {
  TRect r(0, 0, 0, 0);
  canvas_.CalcTextRect("abc", r, qv::tfWordBreak);
  const Integer lineHeight = canvas_.TextHeight("a");
  EXPECT_EQ(r.GetHeight(), 3 * lineHeight);
  TRect centred(0, 0, 100, 100);
  canvas_.CalcTextRect("a", centred, qv::tfHorzCenter | qv::tfVertCenter | qv::tfSingleLine);
  EXPECT_EQ(centred.Left, (100 - canvas_.TextWidth("a")) / 2);
  EXPECT_EQ(centred.Top, (100 - lineHeight) / 2);
}

TEST(QvColours, MixedChannelsStayInRange) {
  const COLORREF mixed = ColorToRGB(MixSystemColors(300, 300, 300));
  const COLORREF face = ColorToRGB(clBtnFace);
  if (face == 0 || face == 0xFFFFFF) GTEST_SKIP() << "the button face is black or white here";
  EXPECT_EQ(mixed, RGB(255, 255, 255)) << "clamped above";
  EXPECT_EQ(ColorToRGB(MixSystemColors(-300, -300, -300)), RGB(0, 0, 0)) << "clamped below";
  EXPECT_EQ(ColorToRGB(MixSystemColors(100, 0, 0)), face);
  EXPECT_EQ(GetHotTintColor(), GetNearestScreenColor(MixSystemColors(-2, 30, 72)));
}

TEST(QvColours, FarEastText) {
  EXPECT_FALSE(IsFarEastCharsetText(GB2312_CHARSET, "A\xE4\xB8\xAD"));
  EXPECT_TRUE(IsFarEastCharsetText(GB2312_CHARSET, "\xE4\xB8\xAD"));
  EXPECT_TRUE(IsFarEastCharsetText(CHINESEBIG5_CHARSET, "\xE4\xB8\xAD"));
  EXPECT_TRUE(IsFarEastCharsetText(ARABIC_CHARSET, ""));
  EXPECT_FALSE(IsFarEastCharsetText(HEBREW_CHARSET, "\xD7\x90")) << "Hebrew is no such set";
  EXPECT_FALSE(IsFarEastCharsetText(ANSI_CHARSET, "\xE4\xB8\xAD"));
}

}  // namespace

namespace {

TEST(QvSharedBrushes, OneBrushPerSystemColourMadeOnce) {
  for (int i = 0; i <= COLOR_MENUBAR; ++i) {
    HBRUSH brush = GetSystemColorBrush(i);
    ASSERT_NE(brush, nullptr) << i;
    EXPECT_EQ(GetSystemColorBrush(i), brush) << "shared, not made again";
    LOGBRUSH info;
    ASSERT_EQ(GetObject(brush, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.lbColor, GetSysColor(i)) << i;
  }
  EXPECT_EQ(GetSystemColorBrush(-1), nullptr);
  EXPECT_EQ(GetSystemColorBrush(COLOR_MENUBAR + 1), nullptr);
}

TEST_F(QvCanvasTest, TheCheckerboardAlternatesTheTextAndBackgroundColours) {
  HDC dc = target_.GetCanvas()->GetHandle();
  SetTextColor(dc, RGB(200, 0, 0));
  SetBkColor(dc, RGB(0, 0, 200));
  const TRect area(0, 0, 8, 8);
  FillRect(dc, &area, GetCheckerboardBrush());
  for (Integer y = 0; y < 8; ++y)
    for (Integer x = 0; x < 8; ++x)
      EXPECT_EQ(Pixel(x, y), (x + y) % 2 ? TColor(RGB(200, 0, 0)) : TColor(RGB(0, 0, 200))) << x << "," << y;
}

TEST(QvAlphaBlendEntry, BoundByNameFromTheSystemLibrary) {
  EXPECT_EQ(GetAlphaBlendProc(), &AlphaBlend);
  EXPECT_EQ(BindEntryPoint<TAlphaBlendProc>("msimg32.dll", "NoSuchFunction"), nullptr);
  EXPECT_EQ(BindEntryPoint<TAlphaBlendProc>("nosuchlibrary.dll", "AlphaBlend"), nullptr);
}

}  // namespace
