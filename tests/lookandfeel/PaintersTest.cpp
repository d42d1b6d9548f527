#include "lookandfeel/qvLookAndFeelPainters.h"

#include <gtest/gtest.h>

#include "lookandfeel/zqThemeManager.h"
#include "platform/graphics/ImgList.h"
#include "platform/testing/TestFixtures.h"
#include "platform/testing/TestPixels.h"
#include "tests/Screenshots.h"

namespace {

// The built-in look without some theme classes.
class TPartialEngine : public TThemeEngine {
public:
  explicit TPartialEngine(std::vector<String> missing) : missing_(std::move(missing)) {}
  std::shared_ptr<const TThemeClass> OpenClass(const String& className) const override {
    for (const String& m : missing_)
      if (m == className) return nullptr;
    return DefaultThemeEngine()->OpenClass(className);
  }
  TThemeNames GetNames() const override { return DefaultThemeEngine()->GetNames(); }

private:
  std::vector<String> missing_;
};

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
  EXPECT_EQ(P<TqvFlatLookAndFeelPainter>()->GetStyleIndex(), 0);
  EXPECT_EQ(P<TqvCustomLookAndFeelPainter>()->GetStyleIndex(), 1);
  EXPECT_EQ(P<TqvStandardLookAndFeelPainter>()->GetStyleIndex(), 1);
  EXPECT_EQ(P<TqvUltraFlatLookAndFeelPainter>()->GetStyleIndex(), 2);
  EXPECT_EQ(P<TqvWinXPLookAndFeelPainter>()->GetStyleIndex(), 3);
  EXPECT_EQ(P<TqvOffice11LookAndFeelPainter>()->GetStyleIndex(), 4);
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
      {qbsNormal, false, lfFlat, false, false, 0},      {qbsDisabled, true, lfFlat, false, false, 7},
      {qbsDefault, false, lfStandard, false, false, 8},  // would be the flat kind's last image
      {qbsHot, true, lfOffice11, false, false, 29},     {qbsPressed, false, lfUltraFlat, true, false, 50},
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
  EXPECT_EQ(
      P<TqvUltraFlatLookAndFeelPainter>()->GetHeaderOuterRect(TRect(5, 5, 50, 20), TqvBorders{bLeft}, qvAllBorders),
      TRect(4, 5, 50, 20));
  EXPECT_EQ(P<TqvStandardLookAndFeelPainter>()->GetHeaderInnerRect(TRect(0, 0, 40, 20), TqvBorders{bLeft, bBottom}),
            TRect(1, 0, 40, 19));
  EXPECT_EQ(P<TqvStandardLookAndFeelPainter>()->GetHeaderHeightForText(13), 19);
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
  EXPECT_EQ(standard->GetHeaderWidthForText(&canvas_, TqvBorders{bLeft, bRight}, &font, "Order"), text + 6);
  EXPECT_EQ(standard->GetHeaderWidthForText(&canvas_, TqvBorders{bTop}, &font, "Order"), text + 4);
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

// The mark keeps to the size the painter gives for it, also where it is taller than wide.
TEST_F(PaintersTest, SortMarksKeepToTheirSize) {
  for (const auto painter :
       {P<TqvStandardLookAndFeelPainter>(), P<TqvFlatLookAndFeelPainter>(), P<TqvUltraFlatLookAndFeelPainter>(),
        P<TqvOffice11LookAndFeelPainter>(), P<TqvWinXPLookAndFeelPainter>()})
    for (bool ascending : {false, true}) {
      Clear(20, 16, clLime);
      painter->PaintSortMark(&canvas_, TRect(2, 2, 18, 14), ascending);
      TRect ink(20, 16, 0, 0);
      for (Integer y = 0; y < 16; ++y)
        for (Integer x = 0; x < 20; ++x)
          if (Pixel(x, y) != ColorToRGB(clLime))
            ink = TRect(std::min(ink.Left, x), std::min(ink.Top, y), std::max(ink.Right, x + 1),
                        std::max(ink.Bottom, y + 1));
      const TSize size = painter->GetSortMarkSize();
      EXPECT_EQ(ink.GetWidth(), size.cx) << painter->GetStyleIndex() << " ascending " << ascending;
      EXPECT_EQ(ink.GetHeight(), size.cy) << painter->GetStyleIndex() << " ascending " << ascending;
    }
}

// The two chevrons with the row between them stand in the middle of the box.
TEST_F(PaintersTest, GroupExpandMarkIsCentred) {
  const COLORREF glyph = ColorToRGB(clBtnText);
  for (Integer size : {13, 15, 16})
    for (bool expanded : {false, true}) {
      Clear(size, size);
      P<TqvFlatLookAndFeelPainter>()->PaintGroupExpandBox(&canvas_, TRect(0, 0, size, size), expanded, qbsNormal);
      Integer first = -1, last = -1;
      for (Integer y = 0; y < size; ++y)
        for (Integer x = 0; x < size; ++x)
          if (Pixel(x, y) == glyph) {
            if (first < 0) first = y;
            last = y;
          }
      EXPECT_EQ(last - first + 1, 7) << size;
      EXPECT_EQ(first, (size - 7) / 2) << size << " expanded " << expanded;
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
  EXPECT_EQ(standard->GetButtonBorderWidth(qbsDefault), 3);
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
  for (auto painter :
       {P<TqvStandardLookAndFeelPainter>(), P<TqvFlatLookAndFeelPainter>(), P<TqvUltraFlatLookAndFeelPainter>()}) {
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
    EXPECT_EQ(Pixels(), normal) << "a hot arrow looks normal in style " << painter->GetStyleIndex();
  }
  // The ultra-flat look tracks the hot state.
  const auto ultra = P<TqvUltraFlatLookAndFeelPainter>();
  Clear(17, 17);
  ultra->PaintScrollBarElement(&canvas_, false, TRect(0, 0, 17, 17), sbpLineUp, qbsHot);
  EXPECT_EQ(Pixel(0, 0), ColorToRGB(clHighlight));
}

TEST_F(PaintersTest, ExpandBoxesLeaveTheirRectangleOutOfTheClip) {
  for (auto painter : {P<TqvStandardLookAndFeelPainter>(), P<TqvFlatLookAndFeelPainter>(),
                       P<TqvUltraFlatLookAndFeelPainter>(), P<TqvWinXPLookAndFeelPainter>()}) {
    Clear(30, 30);
    SelectClipRgn(bitmap_.GetCanvas()->GetHandle(), nullptr);
    painter->PaintExpandBox(&canvas_, TRect(5, 5, 16, 16), clDefault, false);
    // Tree lines drawn later stop at the box.
    bitmap_.GetCanvas()->GetBrush()->SetColor(clRed);
    bitmap_.GetCanvas()->FillRect(TRect(0, 10, 30, 11));
    EXPECT_EQ(Pixel(2, 10), 0x0000FFu) << painter->GetStyleIndex();
    EXPECT_NE(Pixel(10, 10), 0x0000FFu) << painter->GetStyleIndex();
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
  for (TqvButtonState s : {qbsNormal, qbsHot, qbsDisabled}) EXPECT_EQ(ultra->GetButtonGlyphState(s), qbsNormal);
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

TEST_F(PaintersTest, IndicatorImagesAreCentredAndKindZeroDrawsNothing) {
  const auto base = P<TqvCustomLookAndFeelPainter>();
  Clear(20, 20);
  base->PaintIndicatorCell(&canvas_, TRect(0, 0, 20, 20), 0, clWhite);
  EXPECT_EQ(PixelsOtherThan(bitmap_.GetHandle(), clWhite), 0);
  base->PaintIndicatorCell(&canvas_, TRect(0, 0, 20, 20), 1, clWhite);
  // The arrow's image is 8 x 9 at (6, 5): its left column is blank, its widest row 4 pixels.
  EXPECT_EQ(Pixel(8, 9), 0u);
  EXPECT_EQ(Pixel(11, 9), 0u);
  EXPECT_EQ(Pixel(12, 9), 0xFFFFFFu);
  EXPECT_EQ(Pixel(8, 4), 0xFFFFFFu);
  EXPECT_EQ(IndicatorImages()->GetCount(), 6);
}

TEST_F(PaintersTest, CalendarButtons) {
  // Ultra-flat: a frame only while hot or pressed.
  const auto ultra = P<TqvUltraFlatLookAndFeelPainter>();
  Clear(20, 20);
  ultra->PaintCalendarButton(&canvas_, TRect(0, 0, 20, 20), qbsNormal);
  EXPECT_EQ(Pixel(0, 0), ColorToRGB(clBtnFace));
  ultra->PaintCalendarButton(&canvas_, TRect(0, 0, 20, 20), qbsHot);
  EXPECT_EQ(Pixel(0, 0), ColorToRGB(clHighlight));
  // Themed: the normal state shows the tool bar's hot image.
  Clear(20, 20);
  P<TqvWinXPLookAndFeelPainter>()->PaintCalendarButton(&canvas_, TRect(0, 0, 20, 20), qbsNormal);
  const auto drawn = Pixels();
  Clear(20, 20);
  const TRect r(0, 0, 20, 20);
  DrawThemeBackground(OpenThemeByType(totToolBar), bitmap_.GetCanvas()->GetHandle(), TP_BUTTON, TS_HOT, &r, nullptr);
  EXPECT_EQ(Pixels(), drawn);
}

TEST_F(PaintersTest, ThemedVerticalTabIsTheHorizontalOneTurned) {
  const auto themed = P<TqvWinXPLookAndFeelPainter>();
  for (TqvButtonState state : {qbsNormal, qbsPressed}) {
    Clear(40, 40);
    themed->PaintTabItem(&canvas_, TRect(0, 0, 30, 16), state, TqvBorders{bLeft, bTop, bRight}, false, {});
    std::vector<COLORREF> lying;
    for (Integer x = 0; x < 30; ++x)
      for (Integer y = 0; y < 16; ++y) lying.push_back(Pixel(x, y));
    Clear(40, 40);
    themed->PaintTabItem(&canvas_, TRect(0, 0, 16, 30), state, TqvBorders{bLeft, bTop, bBottom}, true, {});
    std::vector<COLORREF> standing;
    for (Integer y = 0; y < 30; ++y)
      for (Integer x = 0; x < 16; ++x) standing.push_back(Pixel(x, y));
    for (size_t i = 0; i < lying.size(); ++i)
      if (standing[i] != lying[i]) {
        ADD_FAILURE() << "first difference at x " << i % 16 << " y " << i / 16 << ": " << std::hex << standing[i] << " "
                      << lying[i];
        break;
      }
    EXPECT_EQ(Pixel(20, 20), 0xFFFFFFu) << "nothing outside the tab";
  }
}

TEST_F(PaintersTest, Office11ExpandBoxIgnoresTheFaceColour) {
  const auto office = P<TqvOffice11LookAndFeelPainter>();
  Clear(11, 11);
  office->PaintExpandBox(&canvas_, TRect(0, 0, 11, 11), clRed, false);
  const auto red = Pixels();
  Clear(11, 11);
  office->PaintExpandBox(&canvas_, TRect(0, 0, 11, 11), clLime, false);
  EXPECT_EQ(Pixels(), red);
  EXPECT_EQ(std::count(red.begin(), red.end(), 0x0000FFu), 0);
}

// The side lines of an Office 2003 header section run between corner pixels of their own, which
// stay visible whether or not a neighbour touches that side.
TEST_F(PaintersTest, Office11HeaderFrameKeepsItsCornerPixels) {
  const auto* office = static_cast<const TqvOffice11LookAndFeelPainter*>(P<TqvOffice11LookAndFeelPainter>());
  const COLORREF m = ColorToRGB(office->GetOfficeMiddleColor()), a = ColorToRGB(office->GetOfficeColorA()),
                 b = ColorToRGB(office->GetOfficeColorB()), c = ColorToRGB(office->GetOfficeColorC());
  const COLORREF ma = ColorToRGB(BlendColorPercent(TColor(m), TColor(a), 25)),
                 mb = ColorToRGB(BlendColorPercent(TColor(m), TColor(b), 50)),
                 ab = ColorToRGB(BlendColorPercent(TColor(a), TColor(b), 50));
  const TRect r(0, 0, 30, 20);  // left 0, right - 1 = 29, bottom - 2 = 18, bottom - 3 = 17
  const struct {
    TqvBorders neighbours;
    Integer x, y;
    COLORREF expected;
  } cases[] = {
      {{}, 5, 0, m},        {{}, 5, 19, b},       {{}, 0, 1, m},          {{}, 0, 2, c},         {{}, 0, 17, c},
      {{}, 0, 18, a},       {{}, 29, 0, mb},      {{}, 29, 1, b},         {{}, 29, 18, ab},      {{bLeft}, 0, 1, m},
      {{bLeft}, 0, 2, m},   {{bLeft}, 0, 3, c},   {{bLeft}, 0, 17, ma},   {{bLeft}, 0, 18, a},   {{bRight}, 29, 1, m},
      {{bRight}, 29, 2, m}, {{bRight}, 29, 3, b}, {{bRight}, 29, 17, ma}, {{bRight}, 29, 18, a},
  };
  for (const auto& test : cases) {
    Clear(30, 20);
    office->PaintHeaderFrame(&canvas_, r, test.neighbours, qvAllBorders);
    EXPECT_EQ(Pixel(test.x, test.y), test.expected)
        << "neighbours " << test.neighbours.Bits() << " at (" << test.x << ", " << test.y << ")";
  }
}

TEST_F(PaintersTest, Office11ColoursFollowTheSystemWithoutVisualStyles) {
  EnableTheming(FALSE);
  RebuildOffice11Colors();
  const auto office = P<TqvOffice11LookAndFeelPainter>();
  EXPECT_EQ(ColorToRGB(office->GetFaceColorA()), ColorToRGB(clBtnFace));
  EXPECT_EQ(ColorToRGB(office->GetButtonFaceColor(qbsNormal)), ColorToRGB(clBtnFace));
  EXPECT_EQ(office->GetButtonGlyphColor(qbsPressed, clDefault), clHighlightText);
  // Its scroll bars are the standard ones.
  Clear(17, 17);
  office->PaintScrollBarElement(&canvas_, false, TRect(0, 0, 17, 17), sbpLineDown, qbsNormal);
  const auto drawn = Pixels();
  Clear(17, 17);
  P<TqvStandardLookAndFeelPainter>()->PaintScrollBarElement(&canvas_, false, TRect(0, 0, 17, 17), sbpLineDown,
                                                            qbsNormal);
  EXPECT_EQ(Pixels(), drawn);
}

TEST_F(PaintersTest, ThemedPainterFallsBackPerThemeClass) {
  const auto themed = P<TqvWinXPLookAndFeelPainter>();
  EXPECT_EQ(themed->GetBorderWidth(), 1);
  EXPECT_EQ(themed->GetCheckFrameWidth(), 0);
  SetThemeEngine(std::make_shared<TPartialEngine>(std::vector<String>{"ListView"}));
  EXPECT_EQ(themed->GetBorderWidth(), 2) << "decided at every call";
  Clear(20, 20);
  themed->PaintBorder(&canvas_, TRect(0, 0, 20, 20));
  EXPECT_EQ(Pixel(0, 0), ColorToRGB(clBtnShadow)) << "the standard two-ring border";
  EXPECT_EQ(Pixel(1, 1), ColorToRGB(cl3DDkShadow));
  EXPECT_EQ(themed->GetCheckFrameWidth(), 0) << "buttons stay themed";
  EnableTheming(FALSE);
  EXPECT_EQ(themed->GetCheckFrameWidth(), 2);
  EXPECT_EQ(themed->GetExpandBoxSize(), 12);
}

TEST_F(PaintersTest, ThemedGrayedCheckAndDisabledHeaderUseOtherStates) {
  const auto themed = P<TqvWinXPLookAndFeelPainter>();
  const auto draw = [&](auto paint) {
    Clear(40, 20);
    paint();
    return Pixels();
  };
  const TRect box(0, 0, 13, 13);
  EXPECT_EQ(draw([&] { themed->PaintCheckBox(&canvas_, box, qcsGrayed, qbsHot); }),
            draw([&] { themed->PaintCheckBox(&canvas_, box, qcsUnchecked, qbsHot); }));
  EXPECT_NE(draw([&] { themed->PaintCheckBox(&canvas_, box, qcsChecked, qbsHot); }),
            draw([&] { themed->PaintCheckBox(&canvas_, box, qcsUnchecked, qbsHot); }));
  TqvCaption caption;
  caption.Text = "No";
  const TRect r(0, 0, 40, 20);
  EXPECT_EQ(draw([&] { themed->PaintHeaderSection(&canvas_, r, r, {}, qvAllBorders, qbsDisabled, caption); }),
            draw([&] { themed->PaintHeaderSection(&canvas_, r, r, {}, qvAllBorders, qbsNormal, caption); }));
}

// ---- Reference sheets ----------------------------------------------------------------------------

const TqvButtonState AllStates[] = {qbsDefault, qbsNormal, qbsHot, qbsPressed, qbsDisabled};

// Every slot of a painter that draws, in every state, on one picture.
void DrawSheet(TqvCustomLookAndFeelPainterClass painter, TBitmap& bitmap) {
  bitmap.SetSize(420, 346);
  TCanvas* c = bitmap.GetCanvas();
  c->GetBrush()->SetColor(clBtnFace);
  c->FillRect(TRect(0, 0, 420, 346));
  TqvCanvas canvas(c);
  const auto reset = [&] { SelectClipRgn(c->GetHandle(), nullptr); };
  // Buttons with captions, and plain group buttons.
  for (Integer s = 0; s < 5; ++s) {
    painter->PaintButton(&canvas, Bounds(4 + s * 56, 4, 52, 22), "&Save", AllStates[s]);
    painter->PaintPlainButton(&canvas, Bounds(290 + s * 24, 4, 24, 22), clBtnShadow, s, 5, AllStates[s]);
  }
  // Check boxes (unchecked, checked, grayed) and radio buttons (unchecked, checked) per state.
  const TSize check = painter->GetCheckSize(), radio = painter->GetRadioButtonSize();
  for (Integer s = 0; s < 5; ++s) {
    for (Integer k = 0; k < 3; ++k)
      painter->PaintCheckBox(&canvas, Bounds(4 + s * 80 + k * 16, 32, check.cx, check.cy), TqvCheckBoxState(k),
                             AllStates[s]);
    for (Integer k = 0; k < 2; ++k)
      painter->PaintRadioButton(&canvas, 4 + s * 80 + k * 16, 50, AllStates[s], false, false, clDefault, k == 1);
  }
  for (Integer k = 0; k < 2; ++k)
    painter->PaintRadioButton(&canvas, 404, 32 + k * 18, qbsNormal, k == 0, k == 1, clWindow, true);
  (void)radio;
  // Border, header sections with sort marks, header control items, footer.
  painter->PaintBorder(&canvas, Bounds(4, 70, 40, 30));
  TqvCaption caption;
  caption.Text = "Part";
  caption.BackgroundColor = painter->GetFaceColorA();
  caption.TextColor = painter->GetTextColorA();
  for (Integer s = 0; s < 5; ++s) {
    const TRect r = Bounds(50 + s * 60, 70, 60, 20);
    TqvBorders neighbours;
    if (s > 0) neighbours << bLeft;
    if (s < 4) neighbours << bRight;
    painter->PaintHeaderSection(&canvas, r, Deflated(r, 2), neighbours, painter->GetHeaderBorderSides(neighbours),
                                AllStates[s], caption, s == 4);
    painter->PaintSortMark(&canvas, Bounds(r.Right - 16, 70, 14, 20), s % 2 == 0);
    painter->PaintHeaderControlItem(&canvas, Bounds(50 + s * 60, 92, 58, 18), AllStates[s], qvAllBorders, caption);
  }
  painter->PaintHeaderSectionPlain(&canvas, Bounds(350, 70, 60, 20), Bounds(352, 72, 56, 16), qvAllBorders, qbsNormal,
                                   caption);
  painter->PaintFooterFrame(&canvas, Bounds(4, 116, 200, 24));
  caption.Text = "12,500";
  caption.AlignHorz = taRightJustify;
  painter->PaintFooterCell(&canvas, Bounds(8, 119, 90, 18), caption);
  painter->PaintFooterCell(&canvas, Bounds(104, 119, 96, 18), caption);
  painter->PaintFooterSeparator(&canvas, Bounds(4, 144, 200, painter->GetFooterSeparatorWidth()));
  // Scroll bars: a vertical and a horizontal one per state.
  for (Integer s = 1; s < 5; ++s) {
    const Integer x = 210 + (s - 1) * 20;
    const TqvButtonState st = AllStates[s];
    painter->PaintScrollBarElement(&canvas, false, Bounds(x, 116, 17, 17), sbpLineUp, st);
    painter->PaintScrollBarElement(&canvas, false, Bounds(x, 133, 17, 12), sbpPageUp, st);
    painter->PaintScrollBarElement(&canvas, false, Bounds(x, 145, 17, 24), sbpThumbnail, st);
    painter->PaintScrollBarElement(&canvas, false, Bounds(x, 169, 17, 12), sbpPageDown, st);
    painter->PaintScrollBarElement(&canvas, false, Bounds(x, 181, 17, 17), sbpLineDown, st);
    const Integer y = 204 + (s - 1) * 19;
    painter->PaintScrollBarElement(&canvas, true, Bounds(4, y, 17, 17), sbpLineUp, st);
    painter->PaintScrollBarElement(&canvas, true, Bounds(21, y, 20, 17), sbpPageUp, st);
    painter->PaintScrollBarElement(&canvas, true, Bounds(41, y, 30, 17), sbpThumbnail, st);
    painter->PaintScrollBarElement(&canvas, true, Bounds(71, y, 20, 17), sbpPageDown, st);
    painter->PaintScrollBarElement(&canvas, true, Bounds(91, y, 17, 17), sbpLineDown, st);
  }
  // Group expand boxes per state, expand boxes and small ones.
  const Integer group = painter->GetGroupExpandBoxSize(), expand = std::max<Integer>(painter->GetExpandBoxSize(), 9),
                small = painter->GetSmallExpandBoxSize();
  for (Integer s = 0; s < 5; ++s)
    for (Integer e = 0; e < 2; ++e)
      painter->PaintGroupExpandBox(&canvas, Bounds(300 + s * 22, 116 + e * 22, group, group), e == 1, AllStates[s]);
  for (Integer e = 0; e < 2; ++e) {
    painter->PaintExpandBox(&canvas, Bounds(300 + e * 20, 164, expand, expand), clDefault, e == 1);
    reset();
    painter->PaintSmallExpandBox(&canvas, Bounds(340 + e * 16, 164, small, small), clWindow, clBtnShadow, e == 1);
  }
  // Arrows: filled, on buttons, as glyphs, the drop-down arrow.
  for (Integer d = 0; d < 4; ++d) {
    painter->PaintFilledArrow(&canvas, Bounds(120 + d * 18, 204, 15, 15), clBtnText, TqvArrowDirection(d));
    painter->PaintArrowButton(&canvas, Bounds(120 + d * 18, 222, 16, 16), qbsNormal, TqvArrowDirection(d), true);
    painter->PaintButtonArrowGlyph(&canvas, Bounds(120 + d * 18, 241, 15, 15), TqvArrowDirection(d),
                                   d == 3 ? qbsDisabled : qbsNormal);
  }
  painter->PaintDropDownArrow(&canvas, Bounds(194, 204, 15, 15), clBtnText);
  // Filter boxes: activation per check state, close box per state, drop-down box active or not.
  const TSize activation = painter->GetFilterActivationBoxSize(), close = painter->GetFilterCloseBoxSize();
  for (Integer k = 0; k < 3; ++k)
    painter->PaintFilterActivationBox(&canvas, Bounds(200 + k * 18, 222, activation.cx, activation.cy),
                                      TqvCheckBoxState(k), qbsNormal);
  for (Integer s = 0; s < 5; ++s) {
    painter->PaintFilterCloseBox(&canvas, Bounds(200 + s * 20, 262, close.cx, close.cy), AllStates[s]);
    painter->PaintFilterDropDownBox(&canvas, Bounds(300 + s * 20, 262, 15, 18), s == 0, AllStates[s]);
  }
  // Splitters and tabs' frames.
  painter->PaintSplitterFrame(&canvas, Bounds(260, 204, 60, 6), true, clBtnFace);
  painter->PaintSplitterFrame(&canvas, Bounds(330, 196, 6, 50), false, clBtnFace);
  painter->PaintTabsArea(&canvas, Bounds(350, 200, 60, 50), false, qvAllBorders);
  caption.Text = "Tab";
  caption.AlignHorz = taCenter;
  painter->PaintTabItem(&canvas, Bounds(350, 182, 30, 18), qbsPressed, TqvBorders{bLeft, bTop, bRight}, false, caption);
  painter->PaintTabItem(&canvas, Bounds(380, 184, 30, 16), qbsHot, TqvBorders{bTop, bRight}, false, caption);
  reset();
  // Indicator cells of every kind, plain and in a column; a month's header, frame and buttons.
  for (Integer kind = 0; kind <= 6; ++kind) {
    painter->PaintIndicatorCell(&canvas, Bounds(4 + kind * 14, 284, 12, 14), kind, painter->GetFaceColorA());
    painter->PaintIndicatorCellPlain(&canvas, Bounds(104 + kind * 14, 284, 12, 14), kind, painter->GetFaceColorA());
  }
  caption.Text = "May 2026";
  caption.AlignHorz = taLeftJustify;
  painter->PaintCalendarFrame(&canvas, Bounds(4, 302, 202, 40));
  painter->PaintCalendarHeader(&canvas, Bounds(5, 303, 100, 18), TqvBorders{bRight}, 1, 4, caption);
  painter->PaintCalendarHeader(&canvas, Bounds(105, 303, 100, 18), TqvBorders{bLeft}, 2, 4, caption);
  for (Integer s = 0; s < 5; ++s) painter->PaintCalendarButton(&canvas, Bounds(10 + s * 38, 322, 34, 18), AllStates[s]);
}

class LookAndFeelSheets : public PaintersTest, public ::testing::WithParamInterface<int> {};

TEST_P(LookAndFeelSheets, MatchTheirReferences) {
  static const struct {
    const char* name;
    TqvCustomLookAndFeelPainterClass painter;
  } looks[] = {{"flat", P<TqvFlatLookAndFeelPainter>()},
               {"standard", P<TqvStandardLookAndFeelPainter>()},
               {"ultraflat", P<TqvUltraFlatLookAndFeelPainter>()},
               {"themed", P<TqvWinXPLookAndFeelPainter>()},
               {"office2003", P<TqvOffice11LookAndFeelPainter>()}};
  const auto& look = looks[GetParam()];
  DrawSheet(look.painter, bitmap_);
  EXPECT_TRUE(MatchesReference(bitmap_.GetHandle(), String("lookandfeel-") + look.name + ".png"));
}

INSTANTIATE_TEST_SUITE_P(EveryLook, LookAndFeelSheets, ::testing::Range(0, 5));

}  // namespace
