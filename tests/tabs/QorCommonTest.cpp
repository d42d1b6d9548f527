// Colour maths, frames, glyphs, gradients and the display values of the tab controls' drawing
// routines, checked pixel by pixel on work bitmaps.

#include <gtest/gtest.h>

#include <memory>

#include "controls/tabs/QorCommon.h"
#include "controls/tabs/QorGrafx.h"
#include "platform/rtl/Registry.h"
#include "platform/testing/TempFolder.h"
#include "platform/vcl/Forms.h"
#include "tests/Screenshots.h"
#include "tests/tabs/TabsFixture.h"

namespace {

TColor Rgb(int r, int g, int b) { return TColor(RGB(BYTE(r), BYTE(g), BYTE(b))); }

std::unique_ptr<TBitmap> WhiteBitmap(int w, int h) {
  auto b = std::make_unique<TBitmap>();
  b->SetSize(w, h);
  b->GetCanvas()->GetBrush()->SetColor(clWhite);
  b->GetCanvas()->FillRect(TRect(0, 0, w, h));
  return b;
}

// One character per pixel of a row: '.' white, '#' anything else.
std::string Row(TCanvas* c, int y, int x0, int x1) {
  std::string s;
  for (int x = x0; x < x1; ++x) s += c->GetPixels(x, y) == clWhite ? '.' : '#';
  return s;
}

TEST(QorColorMaths, SplitsIntoHueSaturationLuminanceOnThe240Scale) {
  struct Case {
    TColor Color;
    int H, S, L;
  };
  for (Case c : {Case{clRed, 0, 240, 120}, Case{Rgb(0, 128, 0), 80, 240, 60}, Case{clSilver, 0, 0, 181},
                 Case{Rgb(240, 155, 20), 25, 211, 122}, Case{Rgb(10, 36, 106), 149, 199, 55}, Case{clWhite, 0, 0, 240},
                 Case{clBlack, 0, 0, 0},
                 // 152.5 and 157.5: halves go to the even neighbour, as the platform rounds
                 Case{Rgb(0, 15, 80), 152, 240, 38}, Case{Rgb(0, 5, 80), 158, 240, 38}}) {
    THslColor hsl = SplitColorToHsl(c.Color);
    EXPECT_EQ(hsl.Hue, c.H) << std::hex << int(c.Color);
    EXPECT_EQ(hsl.Saturation, c.S) << std::hex << int(c.Color);
    EXPECT_EQ(hsl.Luminance, c.L) << std::hex << int(c.Color);
    EXPECT_EQ(HueOfColor(c.Color), c.H);
  }
  THslColor face = SplitColorToHsl(clBtnFace);  // system colours are resolved first
  THslColor faceRgb = SplitColorToHsl(TColor(ColorToRGB(clBtnFace)));
  EXPECT_EQ(face.Luminance, faceRgb.Luminance);
  EXPECT_EQ(face.Hue, faceRgb.Hue);
}

TEST(QorColorMaths, ComposesWithTheHueOver239AndKeepsChannelsInRange) {
  EXPECT_EQ(ComposeColorFromHsl(0, 240, 120), clRed);
  EXPECT_EQ(ComposeColorFromHsl(80, 240, 120), Rgb(0, 255, 2)) << "239 as the full turn";
  EXPECT_EQ(ComposeColorFromHsl(160, 240, 120), Rgb(4, 0, 255));
  EXPECT_EQ(ComposeColorFromHsl(0, 0, 0), clBlack);
  EXPECT_EQ(ComposeColorFromHsl(0, 0, 240), clWhite);
  // Above the scale the lowest channel would go below zero and wrap to 255: it stays at 0.
  EXPECT_EQ(ComposeColorFromHsl(160, 250, 120), Rgb(0, 0, 255));
  EXPECT_EQ(ComposeColorFromHsl(160, 255, 200), Rgb(169, 167, 255));
}

TEST(QorColorMaths, DarkensBrightensShiftsAndMixes) {
  TColor face = Rgb(212, 208, 200);
  EXPECT_EQ(DarkenColor(face, 50), Rgb(165, 157, 141));
  EXPECT_EQ(BrightenColor(face, 100), clWhite);
  EXPECT_EQ(BrightenColor(clWhite, 200), clWhite);
  EXPECT_EQ(DarkenColor(Rgb(10, 36, 106), 100), clBlack) << "more than the luminance";
  EXPECT_EQ(ShiftColorLuminance(face, -50), DarkenColor(face, 50));
  EXPECT_EQ(ShiftColorLuminance(face, 30), BrightenColor(face, 30));
  EXPECT_EQ(ShiftColorLuminance(clBtnFace, 0), clBtnFace) << "unchanged, not resolved";
  EXPECT_EQ(ShiftColorLuminance(face, -1000), clBlack);
  EXPECT_EQ(WeightedColorMix(clRed, clBlue, 255), clRed);
  EXPECT_EQ(WeightedColorMix(clRed, clBlue, 0), clBlue);
  EXPECT_EQ(WeightedColorMix(clWhite, clBlack, 128), Rgb(128, 128, 128));
  EXPECT_EQ(WeightedColorMix(Rgb(200, 100, 0), Rgb(0, 100, 200), 51), Rgb(40, 100, 160));
}

TEST(QorColorMaths, NearColorsAndOppositeHues) {
  EXPECT_TRUE(ColorsAreNear(Rgb(240, 155, 20), Rgb(240, 155, 20)));
  EXPECT_FALSE(ColorsAreNear(clBlack, clWhite));
  EXPECT_TRUE(ColorsAreNear(Rgb(240, 155, 20), Rgb(250, 170, 40)));
  EXPECT_FALSE(ColorsAreNear(clRed, clLime));
  EXPECT_EQ(OppositeHueColor(clRed, 120), ComposeColorFromHsl(120, 240, 120));
  EXPECT_EQ(HueOfColor(OppositeHueColor(ComposeColorFromHsl(120, 240, 120), 120)), 0)
      << "a hue of exactly 120 turns to 0";
  EXPECT_EQ(OppositeHueColor(Rgb(10, 36, 106), 180), ComposeColorFromHsl(29, 240, 180));
}

class QorColorScheme : public TTempFolderTest {
protected:
  void SetUp() override { SetRegistryStoreFolder(Path("store")); }
  void TearDown() override { SetRegistryStoreFolder(""); }
};

TEST_F(QorColorScheme, ReadsTheThemeColourNameFromTheUsersSettings) {
  EXPECT_EQ(DetectColorScheme(), 0) << "no setting";
  TRegistryIniFile settings("\\Software\\Microsoft\\Windows\\CurrentVersion");
  struct Case {
    const char* Name;
    Integer Scheme;
  };
  for (Case c : {Case{"HomeStead", 1}, Case{"metallic", 2}, Case{"NormalColor", 0}, Case{"", 0}}) {
    settings.WriteString("ThemeManager", "ColorName", c.Name);
    EXPECT_EQ(DetectColorScheme(), c.Scheme) << c.Name;
  }
}

TEST(QorDisplay, ThisDisplayHasFullColourAndItsFontsAreTrueType) {
  EXPECT_TRUE(HasFullColorDisplay());
  EXPECT_EQ(GetFullColorDisplay(), HasFullColorDisplay());
  TFont font;
  font.SetName("Tahoma");
  EXPECT_TRUE(IsTrueTypeFont(&font));
}

TEST(QorFrames, SidesAreDrawnOnlyWhereAskedAndNoneStillMovesIn) {
  auto b = WhiteBitmap(8, 6);
  TCanvas* c = b->GetCanvas();
  TRect inner = DrawFrameSides(c, TRect(1, 1, 7, 5), clBlack, clNone, fsLeft | fsTop | fsRight);
  EXPECT_EQ(inner, TRect(2, 2, 6, 5));
  EXPECT_EQ(Row(c, 1, 0, 8), ".######.");
  EXPECT_EQ(Row(c, 2, 0, 8), ".#......") << "the right side's colour is clNone";
  EXPECT_EQ(Row(c, 4, 0, 8), ".#......") << "no bottom side";
  inner = DrawFrameRings(c, TRect(0, 0, 8, 6), clRed, clBlue, fsAllSides, 2);
  EXPECT_EQ(inner, TRect(2, 2, 6, 4));
  EXPECT_EQ(c->GetPixels(1, 1), clRed);
  EXPECT_EQ(c->GetPixels(6, 4), clBlue);
  EXPECT_EQ(c->GetPixels(7, 0), clBlue) << "the lower-right colour owns the top-right corner";
}

TEST(QorFrames, TwoRingFramesUseTheirTables) {
  auto b = WhiteBitmap(10, 10);
  TCanvas* c = b->GetCanvas();
  struct Case {
    std::function<TRect(TCanvas*, const TRect&)> Draw;
    TColor OuterUL, OuterLR, InnerUL, InnerLR;
  };
  std::vector<Case> cases = {
      {[](TCanvas* c, const TRect& r) { return Draw3DFrameSides(c, r, false, fsAllSides); }, cl3DLight, cl3DDkShadow,
       clBtnHighlight, clBtnShadow},
      {[](TCanvas* c, const TRect& r) { return DrawStyledFrame(c, r, fkSunken3D); }, clBtnShadow, clBtnHighlight,
       cl3DDkShadow, cl3DLight},
      {[](TCanvas* c, const TRect& r) { return DrawPushFrame(c, r, false); }, clBtnHighlight, cl3DDkShadow, cl3DLight,
       clBtnShadow},
      {[](TCanvas* c, const TRect& r) { return DrawStyledFrame(c, r, fkPushedButton); }, clBtnText, clBtnText,
       clBtnShadow, clBtnShadow},
      {[](TCanvas* c, const TRect& r) { return DrawTintedPushFrame(c, r, clSilver, true); }, DarkenColor(clSilver, 100),
       DarkenColor(clSilver, 100), DarkenColor(clSilver, 50), DarkenColor(clSilver, 50)},
      {[](TCanvas* c, const TRect& r) { return DrawTintedFrame(c, r, clSilver, fkRaised3D); },
       BrightenColor(clSilver, 50), DarkenColor(clSilver, 100), BrightenColor(clSilver, 100),
       DarkenColor(clSilver, 50)},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& k = cases[i];
    EXPECT_EQ(k.Draw(c, TRect(0, 0, 10, 10)), TRect(2, 2, 8, 8)) << i;
    EXPECT_EQ(c->GetPixels(0, 5), TColor(ColorToRGB(k.OuterUL))) << i;
    EXPECT_EQ(c->GetPixels(9, 5), TColor(ColorToRGB(k.OuterLR))) << i;
    EXPECT_EQ(c->GetPixels(5, 1), TColor(ColorToRGB(k.InnerUL))) << i;
    EXPECT_EQ(c->GetPixels(5, 8), TColor(ColorToRGB(k.InnerLR))) << i;
  }
}

TEST(QorFrames, EtchedFrameSetsItsCornersAndNoneLeavesTheRectangle) {
  auto b = WhiteBitmap(6, 6);
  TCanvas* c = b->GetCanvas();
  EXPECT_EQ(DrawStyledFrame(c, TRect(0, 0, 6, 6), fkNone), TRect(0, 0, 6, 6));
  EXPECT_EQ(Row(c, 0, 0, 6), "......");
  EXPECT_EQ(DrawStyledFrameSides(c, TRect(0, 0, 6, 6), fkEtchedIn, fsAllSides), TRect(2, 2, 4, 4));
  TColor ul = TColor(ColorToRGB(clBtnShadow)), lr = TColor(ColorToRGB(clBtnHighlight));
  EXPECT_EQ(c->GetPixels(0, 0), ul);
  EXPECT_EQ(c->GetPixels(1, 1), lr);
  EXPECT_EQ(c->GetPixels(5, 0), lr) << "the outer top-right corner";
  EXPECT_EQ(c->GetPixels(0, 5), lr) << "the outer bottom-left corner";
  EXPECT_EQ(c->GetPixels(4, 4), ul);
  EXPECT_EQ(c->GetPixels(5, 5), lr);
  // Left out sides keep their corners clean: top only.
  auto t = WhiteBitmap(6, 6);
  EXPECT_EQ(DrawStyledFrameSides(t->GetCanvas(), TRect(0, 0, 6, 6), fkEtchedOut, fsTop), TRect(0, 2, 6, 6));
  EXPECT_EQ(t->GetCanvas()->GetPixels(5, 0), TColor(ColorToRGB(clBtnHighlight)));
  EXPECT_EQ(t->GetCanvas()->GetPixels(0, 1), TColor(ColorToRGB(clBtnShadow)));
}

TEST(QorFrames, DottedFocusFrameBlackensEverySecondPixel) {
  auto b = WhiteBitmap(7, 5);
  TCanvas* c = b->GetCanvas();
  EXPECT_EQ(DrawDottedFocusFrame(c, TRect(0, 0, 7, 5)), TRect(1, 1, 6, 4));
  EXPECT_EQ(Row(c, 0, 0, 7), ".#.#.#.");
  EXPECT_EQ(Row(c, 1, 0, 7), "#.....#");
  EXPECT_EQ(Row(c, 2, 0, 7), ".......");
  EXPECT_EQ(Row(c, 3, 0, 7), "#.....#");
  EXPECT_EQ(Row(c, 4, 0, 7), ".#.#.#.");
}

TEST(QorGlyphs, ArrowsPointTheirWayAndPressedMovesThemByOne) {
  auto b = WhiteBitmap(15, 15);
  TCanvas* c = b->GetCanvas();
  c->GetBrush()->SetColor(clYellow);
  DrawDirectionArrow(c, TRect(0, 0, 15, 15), true, false, TQorArrowDirection::adUp);
  EXPECT_EQ(c->GetBrush()->GetColor(), clYellow) << "the brush colour comes back";
  EXPECT_EQ(c->GetPen()->GetStyle(), psSolid);
  // Base point (7, 9): the tip five rows above, the base four to each side.
  std::vector<std::string> up;
  for (int y = 3; y <= 9; ++y) up.push_back(Row(c, y, 0, 15));
  EXPECT_EQ(up, (std::vector<std::string>{"...............", "...............", ".......#.......", "......###......",
                                          ".....#####.....", "....#######....", "..............."}));
  auto pressed = WhiteBitmap(15, 15);
  DrawDirectionArrow(pressed->GetCanvas(), TRect(0, 0, 15, 15), true, true, TQorArrowDirection::adUp);
  for (int y = 4; y <= 9; ++y) EXPECT_EQ(Row(pressed->GetCanvas(), y + 1, 1, 15), up[y - 3].substr(0, 14)) << y;
  auto off = WhiteBitmap(15, 15);
  DrawDirectionArrow(off->GetCanvas(), TRect(0, 0, 15, 15), false, true, TQorArrowDirection::adRight);
  EXPECT_EQ(off->GetCanvas()->GetPixels(6, 7), TColor(ColorToRGB(clBtnShadow)))
      << "disabled: shadow colour and never pressed";
}

int Red(TCanvas* c, int x, int y) { return GetRValue(ColorToRGB(c->GetPixels(x, y))); }
int Blue(TCanvas* c, int x, int y) { return GetBValue(ColorToRGB(c->GetPixels(x, y))); }

// A run walks from the stop colour at the far end towards the start colour in as many steps as
// it has pixels, so its near end stops one step short of the start colour.
TEST(QorGradients, VerticalAndHorizontalRunFromStartToStop) {
  auto b = WhiteBitmap(20, 30);
  TCanvas* c = b->GetCanvas();
  DrawGradientFill(c, TRect(0, 0, 20, 30), gkVertical, clBlack, clWhite, 1);
  EXPECT_EQ(c->GetPixels(0, 29), clWhite);
  EXPECT_EQ(Red(c, 0, 0), 255 / 30) << "one step from black";
  int last = -1;
  for (int y = 0; y < 30; ++y) {
    EXPECT_GT(Red(c, 13, y), last) << y;
    EXPECT_EQ(c->GetPixels(0, y), c->GetPixels(19, y)) << "the column is replicated across";
    last = Red(c, 13, y);
  }
  DrawGradientFill(c, TRect(0, 0, 20, 30), gkHorizontalMirror, clRed, clBlue, 1);
  EXPECT_EQ(c->GetPixels(19, 0), clRed) << "the second run starts on the start colour";
  EXPECT_EQ(Blue(c, 11, 0), 255) << "the stop colour just past the middle";
  EXPECT_LE(Blue(c, 0, 0), 255 / 12);
  for (int x = 0; x < 20; ++x) EXPECT_EQ(c->GetPixels(x, 0), c->GetPixels(x, 29)) << x;
}

// Linear gradients are banded straight onto the canvas: the same pixels as their strip composed
// in a work bitmap 8 pixels across, replicated over it and drawn, inside a clipping region too.
TEST(QorGradients, LinearBandsOnTheCanvasMatchTheReplicatedStrip) {
  const POINT clipShape[4] = {{2, 0}, {47, 6}, {40, 29}, {0, 22}};
  auto clipped = [&] {
    auto b = WhiteBitmap(50, 30);
    HRGN clip = CreatePolygonRgn(clipShape, 4, ALTERNATE);
    SelectClipRgn(b->GetCanvas()->GetHandle(), clip);
    DeleteObject(clip);
    return b;
  };
  for (Byte kind : {gkVertical, gkVerticalMirror, gkHorizontal, gkHorizontalMirror})
    for (TRect bounds : {TRect(3, 2, 45, 27), TRect(30, 20, 3, 2), TRect(1, 1, 6, 4)})
      for (Byte steps : {1, 5}) {
        auto direct = clipped();
        DrawGradientFill(direct->GetCanvas(), bounds, kind, Rgb(20, 60, 160), Rgb(250, 230, 120), steps);
        int w = std::abs(bounds.GetWidth()), h = std::abs(bounds.GetHeight());
        bool vertical = kind == gkVertical || kind == gkVerticalMirror;
        int split = kind == gkVertical || kind == gkHorizontal ? -1 : vertical ? h / 2 : w / 2;
        TBitmap work;
        work.SetSize(w, h);
        HDC dc = work.GetCanvas()->GetHandle();
        FillLinearBands(dc, vertical, split, steps, Rgb(20, 60, 160), Rgb(250, 230, 120),
                        vertical ? TRect(0, 0, 8, h) : TRect(0, 0, w, 8));
        ReplicateStrip(dc, 0, 0, vertical ? 8 : w, vertical ? h : 8, w, h, SRCCOPY);
        auto expected = clipped();
        expected->GetCanvas()->Draw(bounds.Left, bounds.Top, &work);
        for (int y = 0; y < 30; ++y)
          for (int x = 0; x < 50; ++x)
            ASSERT_EQ(direct->GetCanvas()->GetPixels(x, y), expected->GetCanvas()->GetPixels(x, y))
                << int(kind) << " " << bounds.Left << "," << bounds.Top << " steps " << int(steps) << " at " << x << ","
                << y;
      }
}

TEST(QorGradients, BoxesMirrorTheirQuarterAndDiagonalsRunCornerToCorner) {
  auto b = WhiteBitmap(21, 15);
  TCanvas* c = b->GetCanvas();
  DrawGradientFill(c, TRect(0, 0, 21, 15), gkBox, clBlack, clWhite, 1);
  EXPECT_LE(Red(c, 0, 0), 255 / 11);
  EXPECT_EQ(c->GetPixels(10, 7), clWhite) << "the stop colour in the centre";
  EXPECT_GT(Red(c, 5, 7), Red(c, 2, 7));
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 21; ++x) {
      EXPECT_EQ(c->GetPixels(x, y), c->GetPixels(20 - x, y)) << x << "," << y;
      EXPECT_EQ(c->GetPixels(x, y), c->GetPixels(x, 14 - y)) << x << "," << y;
    }
  DrawGradientFill(c, TRect(0, 0, 21, 15), gkDiagonalUp, clBlack, clWhite, 1);
  EXPECT_LT(Red(c, 0, 14), 20) << "start bottom-left";
  EXPECT_GT(Red(c, 20, 0), 235) << "stop top-right";
  EXPECT_LT(Red(c, 3, 12), Red(c, 10, 7));
  DrawGradientFill(c, TRect(0, 0, 21, 15), gkDiagonalDown, clBlack, clWhite, 1);
  EXPECT_LT(Red(c, 0, 0), 20) << "start top-left";
  EXPECT_GT(Red(c, 20, 14), 235) << "stop bottom-right";
  DrawGradientFill(c, TRect(0, 0, 21, 15), gkDiagonalUp, clRed, clRed, 1);
  EXPECT_EQ(Row(c, 7, 0, 21), std::string(21, '#'));
  EXPECT_EQ(c->GetPixels(20, 14), clRed) << "equal colours fill solid";
  auto thin = WhiteBitmap(2, 9);
  DrawGradientFill(thin->GetCanvas(), TRect(0, 0, 2, 9), gkBoxInner, clRed, clBlue, 1);
  EXPECT_EQ(thin->GetCanvas()->GetPixels(1, 4), clRed) << "too thin for boxes: solid start";
}

TEST(QorGradients, EmptyBoundsPaintNothingAndReversedBoundsPaintAtLeftTop) {
  auto b = WhiteBitmap(30, 30);
  TCanvas* c = b->GetCanvas();
  DrawGradientFill(c, TRect(5, 5, 5, 25), gkVertical, clRed, clRed, 1);
  DrawGradientFill(c, TRect(5, 5, 25, 5), gkVertical, clRed, clRed, 1);
  EXPECT_EQ(Row(c, 5, 0, 30), std::string(30, '.'));
  DrawGradientFill(c, TRect(10, 10, 0, 0), gkVertical, clRed, clRed, 1);
  EXPECT_EQ(Row(c, 9, 0, 30), std::string(30, '.'));
  EXPECT_EQ(Row(c, 10, 0, 30), std::string(10, '.') + std::string(10, '#') + std::string(10, '.'));
  EXPECT_EQ(Row(c, 19, 0, 30), Row(c, 10, 0, 30));
  EXPECT_EQ(Row(c, 20, 0, 30), std::string(30, '.'));
  DrawGradientFill(c, TRect(0, 0, 30, 30), 42, clBlue, clBlue, 1);  // unknown kind: the unpainted
  EXPECT_NE(c->GetPixels(12, 12), clBlue);                          // work bitmap is drawn
}

TEST(QorGradients, RingPaintsOnlyTwoPixelsInside) {
  auto b = WhiteBitmap(12, 12);
  TCanvas* c = b->GetCanvas();
  DrawGradientRing(c, TRect(0, 0, 12, 12), gkVertical, clRed, clRed);
  EXPECT_EQ(Row(c, 0, 0, 12), std::string(12, '#'));
  EXPECT_EQ(Row(c, 5, 0, 12), "##........##");
  c->GetBrush()->SetColor(clBlue);
  c->FillRect(TRect(0, 0, 12, 12));
  EXPECT_EQ(c->GetPixels(6, 6), clBlue) << "the clipping is gone afterwards";
}

// Every frame kind, plain and tinted, the arrows, the close cross and the ten gradients.
TEST(QorDrawingSheet, MatchesTheReference) {
  auto b = WhiteBitmap(330, 150);
  TCanvas* c = b->GetCanvas();
  for (Byte kind = 0; kind <= 10; ++kind) {
    DrawStyledFrame(c, TRect(4 + kind * 28, 4, 28 + kind * 28, 28), kind);
    DrawTintedFrame(c, TRect(4 + kind * 28, 32, 28 + kind * 28, 56), Rgb(120, 160, 220), kind);
  }
  for (int d = 0; d < 4; ++d) {
    DrawDirectionArrow(c, TRect(4 + d * 20, 60, 20 + d * 20, 76), true, false, TQorArrowDirection(d));
    DrawDirectionArrow(c, TRect(84 + d * 20, 60, 100 + d * 20, 76), true, true, TQorArrowDirection(d));
    DrawDirectionArrow(c, TRect(164 + d * 20, 60, 180 + d * 20, 76), false, false, TQorArrowDirection(d));
  }
  DrawCloseCross(c, TRect(250, 60, 266, 76), true, false);
  DrawCloseCross(c, TRect(270, 60, 286, 76), true, true);
  DrawCloseCross(c, TRect(290, 60, 306, 76), false, false);
  DrawDottedFocusFrame(c, TRect(310, 60, 326, 76));
  for (Byte kind = 0; kind < 10; ++kind)
    DrawGradientFill(c, TRect(4 + kind * 32, 82, 34 + kind * 32, 112), kind, Rgb(20, 60, 160), Rgb(250, 230, 120), 1);
  DrawGradientRing(c, TRect(4, 116, 64, 146), gkHorizontal, clWhite, Rgb(240, 155, 20));
  EXPECT_TRUE(MatchesReference(b->GetHandle(), "tabs-drawing-routines.png"));
}

class QorParentPainting : public TabsTest {};

// A windowed control with nothing of its own to paint.
TEST_F(QorParentPainting, TheParentPaintsUnderTheControlAtItsPlace) {
  TForm* form = TForm::CreateNew(App.get());
  form->SetBounds(0, 0, 200, 120);
  form->SetColor(clLime);
  auto* child = new TCustomControl(form);
  child->SetBounds(30, 20, 40, 30);
  child->SetParent(form);
  auto b = WhiteBitmap(40, 30);
  PaintParentBackground(child, b->GetCanvas(), false);
  EXPECT_EQ(b->GetCanvas()->GetPixels(0, 0), clLime);
  EXPECT_EQ(b->GetCanvas()->GetPixels(39, 29), clLime);
  auto orphan = WhiteBitmap(4, 4);
  auto* alone = new TCustomControl(form);
  PaintParentBackground(alone, orphan->GetCanvas(), true);
  EXPECT_EQ(orphan->GetCanvas()->GetPixels(1, 1), clWhite) << "no parent: nothing painted";
}

}  // namespace
