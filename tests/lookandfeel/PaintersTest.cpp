#include "lookandfeel/qvLookAndFeelPainters.h"

#include <gtest/gtest.h>

#include "lookandfeel/zqThemeManager.h"
#include "platform/testing/TestFixtures.h"
#include "platform/testing/TestPixels.h"

namespace {

class PaintersTest : public THeadlessTest {
protected:
  void SetUp() override {
    THeadlessTest::SetUp();
    EnableTheming(TRUE);
    RebuildOffice11Colors();
  }
  void TearDown() override {
    SetThemeEngine(nullptr);
    EnableTheming(TRUE);
    RebuildOffice11Colors();
    THeadlessTest::TearDown();
  }
  void Clear(Integer w, Integer h, TColor color = clWhite) {
    bitmap_.SetSize(w, h);
    bitmap_.GetCanvas()->GetBrush()->SetColor(color);
    bitmap_.GetCanvas()->FillRect(TRect(0, 0, w, h));
  }
  COLORREF Pixel(Integer x, Integer y) {
    SelectClipRgn(bitmap_.GetCanvas()->GetHandle(), nullptr);
    return ColorToRGB(bitmap_.GetCanvas()->GetPixels(x, y));
  }
  // Everything drawn, as one value per pixel.
  std::vector<COLORREF> Pixels() {
    std::vector<COLORREF> result;
    for (Integer y = 0; y < bitmap_.GetHeight(); ++y)
      for (Integer x = 0; x < bitmap_.GetWidth(); ++x) result.push_back(Pixel(x, y));
    return result;
  }

  TBitmap bitmap_;
  TqvCanvas canvas_{bitmap_.GetCanvas()};
};

template <class T>
TqvCustomLookAndFeelPainterClass P() {
  return PainterClass<T>();
}

TEST(QvPainterContract, StyleNumbersAndKinds) {
  EXPECT_EQ(P<TqvFlatLookAndFeelPainter>()->StyleIndex(), 0);
  EXPECT_EQ(P<TqvCustomLookAndFeelPainter>()->StyleIndex(), 1);
  EXPECT_EQ(P<TqvStandardLookAndFeelPainter>()->StyleIndex(), 1);
  EXPECT_EQ(P<TqvUltraFlatLookAndFeelPainter>()->StyleIndex(), 2);
  EXPECT_EQ(P<TqvOffice11LookAndFeelPainter>()->StyleIndex(), 4);
}

TEST(QvPainterContract, RadioImageIndexGivesTheDefaultStateTheNormalImage) {
  const struct {
    TqvButtonState state;
    bool checked;
    TqvLookAndFeelKind kind;
    bool e1, e2;
    Integer index;
  } cases[] = {
      {qbsDefault, false, lfFlat, false, false, 0},  // would be -1: before the first image
      {qbsNormal, false, lfFlat, false, false, 0},
      {qbsDisabled, true, lfFlat, false, false, 7},
      {qbsDefault, false, lfStandard, false, false, 8},  // would be the flat kind's last image
      {qbsHot, true, lfOffice11, false, false, 29},
      {qbsPressed, false, lfUltraFlat, true, false, 50},
      {qbsDisabled, true, lfOffice11, true, true, 127},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RadioImageIndex(c.state, c.checked, c.kind, c.e1, c.e2), c.index) << c.state << " " << c.kind;
}

TEST(QvPainterContract, RectangleMetrics) {
  const auto base = P<TqvCustomLookAndFeelPainter>();
  EXPECT_EQ(base->GetButtonFocusRect(nullptr, TRect(0, 0, 6, 20)), TRect(0, 0, 6, 20));
  EXPECT_EQ(base->GetButtonFocusRect(nullptr, TRect(0, 0, 20, 20)), TRect(4, 4, 16, 16));
  EXPECT_EQ(P<TqvUltraFlatLookAndFeelPainter>()->GetButtonFocusRect(nullptr, TRect(0, 0, 20, 20)), TRect(3, 3, 17, 17));
  EXPECT_EQ(base->GetHeaderOuterRect(TRect(5, 5, 50, 20), TqvBorders{bLeft}, qvAllBorders), TRect(5, 5, 50, 20));
  // Ultra-flat leaves out the side a neighbour draws, so that side is widened.
  EXPECT_EQ(P<TqvUltraFlatLookAndFeelPainter>()->GetHeaderOuterRect(TRect(5, 5, 50, 20), TqvBorders{bLeft},
                                                                    qvAllBorders),
            TRect(4, 5, 50, 20));
  EXPECT_EQ(P<TqvStandardLookAndFeelPainter>()->GetHeaderInnerRect(TRect(0, 0, 40, 20), TqvBorders{bLeft, bBottom}),
            TRect(1, 0, 40, 19));
  EXPECT_EQ(P<TqvStandardLookAndFeelPainter>()->HeaderHeightForText(13), 19);
  EXPECT_EQ(P<TqvUltraFlatLookAndFeelPainter>()->GetButtonGroupBorders(nullptr, 3, 0), TRect(2, 2, 1, 2));
  EXPECT_EQ(P<TqvUltraFlatLookAndFeelPainter>()->GetButtonGroupBorders(nullptr, 3, 2), TRect(1, 2, 2, 2));
  EXPECT_EQ(P<TqvStandardLookAndFeelPainter>()->GetButtonGroupBorders(nullptr, 3, 1), TRect(2, 2, 2, 2));
  EXPECT_EQ(P<TqvStandardLookAndFeelPainter>()->GetCellTextRect(TRect(0, 0, 40, 20)), TRect(3, 3, 37, 17));
}

TEST_F(PaintersTest, HeaderWidthCountsTheFrameOfEachSideBorder) {
  TFont font;
  canvas_.SetFont(&font);
  const Integer text = canvas_.TextWidth("Order");
  const auto standard = P<TqvStandardLookAndFeelPainter>();
  EXPECT_EQ(standard->HeaderWidthForText(&canvas_, TqvBorders{bLeft, bRight}, &font, "Order"), text + 6);
  EXPECT_EQ(standard->HeaderWidthForText(&canvas_, TqvBorders{bTop}, &font, "Order"), text + 4);
}

TEST_F(PaintersTest, SmallExpandBoxDrawsAPlusOrAMinusOfFivePixels) {
  const auto base = P<TqvCustomLookAndFeelPainter>();
  const COLORREF text = ColorToRGB(clBtnText), face = ColorToRGB(clWindow);
  for (bool expanded : {false, true}) {
    Clear(9, 9);
    base->PaintSmallExpandBox(&canvas_, TRect(0, 0, 9, 9), clWindow, clBtnShadow, expanded);
    EXPECT_EQ(Pixel(0, 0), ColorToRGB(clBtnShadow));
    EXPECT_EQ(Pixel(1, 4), face);
    for (Integer x = 2; x <= 6; ++x) EXPECT_EQ(Pixel(x, 4), text) << x;
    EXPECT_EQ(Pixel(7, 4), face);
    for (Integer y = 2; y <= 6; ++y) EXPECT_EQ(Pixel(4, y), y == 4 || !expanded ? text : face) << y;
  }
}

TEST_F(PaintersTest, StandardButtonBorders) {
  const auto standard = P<TqvStandardLookAndFeelPainter>();
  Clear(30, 20);
  standard->PaintButton(&canvas_, TRect(0, 0, 30, 20), "", qbsPressed);
  EXPECT_EQ(Pixel(0, 0), 0u) << "black outer frame";
  EXPECT_EQ(Pixel(29, 19), 0u);
  EXPECT_EQ(Pixel(1, 1), ColorToRGB(clBtnShadow)) << "flat shadow ring";
  EXPECT_EQ(Pixel(28, 18), ColorToRGB(clBtnShadow));
  EXPECT_EQ(Pixel(2, 2), ColorToRGB(clBtnFace));
  EXPECT_EQ(standard->ButtonBorderWidth(qbsDefault), 3);
  Clear(30, 20);
  standard->PaintButton(&canvas_, TRect(0, 0, 30, 20), "", qbsDefault);
  EXPECT_EQ(Pixel(0, 0), 0u);
  EXPECT_EQ(Pixel(1, 1), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(Pixel(2, 2), ColorToRGB(cl3DLight));
  EXPECT_EQ(Pixel(27, 17), ColorToRGB(clBtnShadow));
  EXPECT_EQ(Pixel(28, 18), ColorToRGB(cl3DDkShadow));
  EXPECT_EQ(Pixel(3, 3), ColorToRGB(clBtnFace));
}

TEST_F(PaintersTest, ScrollBarThumbsAndHotArrows) {
  for (auto painter : {P<TqvStandardLookAndFeelPainter>(), P<TqvFlatLookAndFeelPainter>(),
                       P<TqvUltraFlatLookAndFeelPainter>()}) {
    Clear(17, 17);
    painter->PaintScrollBarElement(&canvas_, false, TRect(0, 0, 17, 17), sbpThumbnail, qbsDisabled);
    EXPECT_EQ(PixelsOtherThan(bitmap_.GetHandle(), clWhite), 0) << "a disabled thumb is not drawn";
  }
  for (auto painter : {P<TqvStandardLookAndFeelPainter>(), P<TqvFlatLookAndFeelPainter>()}) {
    Clear(17, 17);
    painter->PaintScrollBarElement(&canvas_, false, TRect(0, 0, 17, 17), sbpLineUp, qbsNormal);
    const auto normal = Pixels();
    Clear(17, 17);
    painter->PaintScrollBarElement(&canvas_, false, TRect(0, 0, 17, 17), sbpLineUp, qbsHot);
    EXPECT_EQ(Pixels(), normal) << "a hot arrow looks normal in style " << painter->StyleIndex();
  }
  // The ultra-flat look tracks the hot state.
  const auto ultra = P<TqvUltraFlatLookAndFeelPainter>();
  Clear(17, 17);
  ultra->PaintScrollBarElement(&canvas_, false, TRect(0, 0, 17, 17), sbpLineUp, qbsHot);
  EXPECT_EQ(Pixel(0, 0), ColorToRGB(clHighlight));
}

TEST_F(PaintersTest, ExpandBoxesLeaveTheirRectangleOutOfTheClip) {
  for (auto painter : {P<TqvStandardLookAndFeelPainter>(), P<TqvFlatLookAndFeelPainter>(),
                       P<TqvUltraFlatLookAndFeelPainter>()}) {
    Clear(30, 30);
    SelectClipRgn(bitmap_.GetCanvas()->GetHandle(), nullptr);
    painter->PaintExpandBox(&canvas_, TRect(5, 5, 16, 16), clDefault, false);
    // Tree lines drawn later stop at the box.
    bitmap_.GetCanvas()->GetBrush()->SetColor(clRed);
    bitmap_.GetCanvas()->FillRect(TRect(0, 10, 30, 11));
    EXPECT_EQ(Pixel(2, 10), 0x0000FFu) << painter->StyleIndex();
    EXPECT_NE(Pixel(10, 10), 0x0000FFu) << painter->StyleIndex();
  }
}

TEST_F(PaintersTest, UltraFlatButtonFramesAndFaces) {
  const auto ultra = P<TqvUltraFlatLookAndFeelPainter>();
  const struct {
    TqvButtonState state;
    TColor frame, face;
  } cases[] = {
      {qbsNormal, clBtnText, clBtnFace},
      {qbsHot, clHighlight, GetHotTintColor()},
      {qbsPressed, clHighlight, GetPressedTintColor()},
      {qbsDisabled, clBtnShadow, clBtnFace},
  };
  for (const auto& c : cases) {
    Clear(30, 20);
    ultra->PaintButton(&canvas_, TRect(0, 0, 30, 20), "", c.state);
    EXPECT_EQ(Pixel(0, 0), ColorToRGB(c.frame)) << c.state;
    EXPECT_EQ(Pixel(5, 5), ColorToRGB(c.face)) << c.state;
  }
  for (TqvButtonState s : {qbsNormal, qbsHot, qbsDisabled}) EXPECT_EQ(ultra->ButtonGlyphState(s), qbsNormal);
}

TEST_F(PaintersTest, UltraFlatGroupButtonsLoseTheirOuterPixels) {
  const auto ultra = P<TqvUltraFlatLookAndFeelPainter>();
  const struct {
    Integer index, count;
    Integer left, right;  // first and last column painted
  } cases[] = {{0, 1, 1, 19}, {0, 3, 1, 19}, {1, 3, 0, 19}, {2, 3, 0, 18}};
  for (const auto& c : cases) {
    Clear(20, 10);
    ultra->PaintPlainButton(&canvas_, TRect(0, 0, 20, 10), clBlue, c.index, c.count, qbsNormal);
    EXPECT_EQ(Pixel(c.left, 5), 0xFF0000u) << c.index << "/" << c.count;
    EXPECT_EQ(Pixel(c.right, 5), 0xFF0000u) << c.index << "/" << c.count;
    if (c.left > 0) {
      EXPECT_EQ(Pixel(c.left - 1, 5), 0xFFFFFFu);
    }
    if (c.right < 19) {
      EXPECT_EQ(Pixel(c.right + 1, 5), 0xFFFFFFu);
    }
    EXPECT_EQ(Pixel(10, 0), 0xFFFFFFu) << "the top row stays";
  }
}

}  // namespace
