#include <gtest/gtest.h>

#include "grid/base/ToolCtrlsWub.h"
#include "platform/windows/UxTheme.h"
#include "tests/Screenshots.h"

namespace {

// Runs each test in the classic look or the themed one, with an empty face cache.
class ButtonFacesTest : public ::testing::Test {
protected:
  void SetUp() override {
    wasThemed_ = IsThemeActive();
    Look(false);
  }
  void TearDown() override {
    UseButtonsBitmapCache = true;
    EnableTheming(wasThemed_);
    FlushButtonBitmapCache();
  }
  void Look(bool themed) {
    EnableTheming(themed);
    FlushButtonBitmapCache();
  }
  // A sheet in a parent colour to paint faces on.
  std::unique_ptr<TBitmap> Sheet(int w, int h, TColor parent) {
    auto b = std::make_unique<TBitmap>();
    b->SetSize(w, h);
    b->GetCanvas()->GetBrush()->SetColor(parent);
    b->GetCanvas()->FillRect(TRect(0, 0, w, h));
    return b;
  }

private:
  BOOL wasThemed_ = TRUE;
};

struct TFaceState {
  Integer PressedPart;
  bool Flat, Active, Enabled;
};
// Columns of the reference sheets: normal, hot, pressed, lower half pressed, disabled, then flat
// normal, hot, pressed and disabled.
const TFaceState kStates[] = {
    {0, false, false, true}, {0, false, true, true},   {1, false, true, true},
    {2, false, true, true},  {0, false, false, false}, {0, true, false, true},
    {0, true, true, true},   {1, true, true, true},    {0, true, false, false},
};
struct TFaceRow {
  TEditButtonFaceKindWub Kind;
  TCheckBoxState Check;
};
const TFaceRow kRows[] = {
    {efkDropDownWub, cbUnchecked},  {efkEllipsisWub, cbUnchecked}, {efkUpDownWub, cbUnchecked},
    {efkPlusWub, cbUnchecked},      {efkMinusWub, cbUnchecked},    {efkAltDropDownWub, cbUnchecked},
    {efkAltUpDownWub, cbUnchecked}, {efkCheckBoxWub, cbUnchecked}, {efkCheckBoxWub, cbChecked},
    {efkCheckBoxWub, cbGrayed},
};

// Every face kind in every state, in two sizes (17 x 21 and 13 x 15), 4 pixels apart.
std::unique_ptr<TBitmap> FaceSheet(std::unique_ptr<TBitmap> sheet) {
  const int cols = std::size(kStates);
  for (int r = 0; r < int(std::size(kRows)); ++r)
    for (int c = 0; c < cols; ++c) {
      const TFaceState& s = kStates[c];
      TRect big(4 + c * 21, 4 + r * 25, 4 + c * 21 + 17, 4 + r * 25 + 21);
      TRect small(4 + (cols + c) * 21, 4 + r * 25, 4 + (cols + c) * 21 + 13, 4 + r * 25 + 15);
      for (const TRect& at : {big, small})
        PaintEditButtonFace(sheet->GetCanvas(), at, clBtnFace, kRows[r].Kind, s.PressedPart, s.Flat, s.Active,
                            s.Enabled, kRows[r].Check);
    }
  return sheet;
}

TEST_F(ButtonFacesTest, EveryGlyphInTheClassicLook) {
  auto sheet = FaceSheet(Sheet(4 + 18 * 21, 4 + 10 * 25, clBtnFace));
  EXPECT_TRUE(MatchesReference(sheet->GetHandle(), "gridbase-button-faces-classic.png"));
}

TEST_F(ButtonFacesTest, EveryGlyphInTheThemedLook) {
  Look(true);
  auto sheet = FaceSheet(Sheet(4 + 18 * 21, 4 + 10 * 25, clWindow));
  EXPECT_TRUE(MatchesReference(sheet->GetHandle(), "gridbase-button-faces-themed.png"));
}

TEST_F(ButtonFacesTest, CachedFacesAreThoseThePainterDrawsDirectly) {
  for (bool themed : {false, true}) {
    Look(themed);
    // On the window colour, which cached faces show where they leave pixels unpainted.
    auto cached = FaceSheet(Sheet(4 + 18 * 21, 4 + 10 * 25, clWindow));
    int painted = ButtonBitmapCacheCount();
    auto again = FaceSheet(Sheet(4 + 18 * 21, 4 + 10 * 25, clWindow));
    EXPECT_EQ(ButtonBitmapCacheCount(), painted) << "each face painted once";
    UseButtonsBitmapCache = false;
    auto direct = FaceSheet(Sheet(4 + 18 * 21, 4 + 10 * 25, clWindow));
    UseButtonsBitmapCache = true;
    for (int y = 0; y < cached->GetHeight(); ++y)
      for (int x = 0; x < cached->GetWidth(); ++x) {
        ASSERT_EQ(cached->GetCanvas()->GetPixels(x, y), direct->GetCanvas()->GetPixels(x, y))
            << x << "," << y << (themed ? " themed" : " classic");
        ASSERT_EQ(cached->GetCanvas()->GetPixels(x, y), again->GetCanvas()->GetPixels(x, y));
      }
  }
}

TEST_F(ButtonFacesTest, AThemeChangeFlushesTheOldFaces) {
  auto classic = Sheet(17, 21, clBtnFace);
  PaintEditButtonFace(classic->GetCanvas(), TRect(0, 0, 17, 21), clBtnFace, efkDropDownWub, 0, false, false, true,
                      cbUnchecked);
  EXPECT_EQ(ButtonBitmapCacheCount(), 1);
  EnableTheming(TRUE);  // no flush by the test: the cache must notice by itself
  auto themed = Sheet(17, 21, clBtnFace);
  PaintEditButtonFace(themed->GetCanvas(), TRect(0, 0, 17, 21), clBtnFace, efkDropDownWub, 0, false, false, true,
                      cbUnchecked);
  EXPECT_EQ(ButtonBitmapCacheCount(), 1) << "the classic face was dropped";
  UseButtonsBitmapCache = false;
  auto direct = Sheet(17, 21, clBtnFace);
  PaintEditButtonFace(direct->GetCanvas(), TRect(0, 0, 17, 21), clBtnFace, efkDropDownWub, 0, false, false, true,
                      cbUnchecked);
  int differences = 0;
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 17; ++x) {
      EXPECT_EQ(themed->GetCanvas()->GetPixels(x, y), direct->GetCanvas()->GetPixels(x, y)) << x << "," << y;
      differences += themed->GetCanvas()->GetPixels(x, y) != classic->GetCanvas()->GetPixels(x, y);
    }
  EXPECT_GT(differences, 0) << "the looks differ";
}

TEST_F(ButtonFacesTest, UpDownHalvesAreSeparatedByARowOnlyWhenTheHeightIsOdd) {
  const TColor parent = clFuchsia;
  struct Case {
    int height;
    bool flat;
    std::vector<int> parentRows;  // rows of the middle column in the parent's colour
  } cases[] = {
      {21, false, {10}},
      {20, false, {}},
      {21, true, {0, 9, 10, 11, 20}},  // the flat frame, and the band widened by a row each way
      {20, true, {0, 9, 10, 19}},
  };
  for (const Case& c : cases) {
    auto sheet = Sheet(15, c.height, clWhite);
    PaintEditButtonFace(sheet->GetCanvas(), TRect(0, 0, 15, c.height), parent, efkUpDownWub, 0, c.flat, false, true,
                        cbUnchecked);
    std::vector<int> rows;
    for (int y = 0; y < c.height; ++y)
      if (sheet->GetCanvas()->GetPixels(7, y) == parent) rows.push_back(y);
    EXPECT_EQ(rows, c.parentRows) << c.height << (c.flat ? " flat" : "");
  }
}

TEST_F(ButtonFacesTest, ANegativeSizeIsCachedAsEmpty) {
  auto sheet = Sheet(10, 10, clWhite);
  PaintEditButtonFace(sheet->GetCanvas(), TRect(5, 5, 2, 1), clWhite, efkEllipsisWub, 0, false, false, true,
                      cbUnchecked);
  PaintEditButtonFace(sheet->GetCanvas(), TRect(6, 6, 0, 0), clWhite, efkEllipsisWub, 0, false, false, true,
                      cbUnchecked);
  EXPECT_EQ(ButtonBitmapCacheCount(), 1);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(sheet->GetCanvas()->GetPixels(x, y), clWhite);
}

TEST_F(ButtonFacesTest, Metrics) {
  EXPECT_EQ(GetCheckBoxWidth(), 13);
  EXPECT_EQ(GetCheckBoxHeight(), 13);
  struct Case {
    TRect rect;
    TAlignment alignment;
    TTextLayout layout;
    TRect box;
  } cases[] = {
      {{0, 0, 40, 20}, taLeftJustify, tlTop, {0, 0, 13, 13}},
      {{0, 0, 40, 20}, taRightJustify, tlBottom, {27, 7, 40, 20}},
      {{10, 10, 41, 31}, taCenter, tlCenter, {19, 14, 32, 27}},
      {{0, 0, 8, 6}, taCenter, tlBottom, {0, 0, 8, 6}},  // smaller than a box: the rect itself
  };
  for (const Case& c : cases) EXPECT_EQ(AlignCheckBoxRect(c.rect, c.alignment, c.layout), c.box);
  EXPECT_EQ(EditButtonHeightForWidth(11, true), 17);
  EXPECT_EQ(EditButtonHeightForWidth(12, true), 18);
  EXPECT_EQ(EditButtonHeightForWidth(11, false), 11);
  for (bool themed : {false, true}) {
    EnableTheming(themed);
    Integer width = ComputeFlatButtonWidth();
    EXPECT_LE(width, GetSystemMetrics(SM_CXVSCROLL));
    if (width < GetSystemMetrics(SM_CXVSCROLL)) {
      EXPECT_EQ(width % 2, themed ? 0 : 1) << themed;
    }
    EXPECT_EQ(GetFlatButtonWidth(), width) << "the buttons' width follows the themes: " << themed;
  }
}

TEST(WubColours, MixColors) {
  struct Case {
    TColor first, second;
    Integer percent;
    COLORREF mixed;
  } cases[] = {
      {clBlack, clWhite, 0, RGB(0, 0, 0)},
      {clBlack, clWhite, 100, RGB(255, 255, 255)},
      {clBlack, clWhite, 30, RGB(77, 77, 77)},  // 76.5 rounds up
      {TColor(RGB(200, 100, 0)), TColor(RGB(0, 100, 200)), 50, RGB(100, 100, 100)},
  };
  for (const Case& c : cases) EXPECT_EQ(ColorToRGB(MixColors(c.first, c.second, c.percent)), c.mixed);
  COLORREF face = ColorToRGB(clBtnFace);
  EXPECT_EQ(ColorToRGB(MixColors(clBtnFace, clBtnFace, 42)), face) << "system colours resolved";
}

TEST(WubColours, GradientGlyphLinesRunFromTheFirstColourToTheLast) {
  TBitmap sheet;
  sheet.SetSize(6, 4);
  std::vector<std::pair<TPoint, TPoint>> rows;
  for (int y = 0; y < 3; ++y) rows.push_back({TPoint(0, y), TPoint(4, y)});
  DrawGradientGlyphLines(sheet.GetCanvas(), TPoint(1, 1), rows, TColor(RGB(0, 0, 200)), TColor(RGB(200, 0, 0)));
  EXPECT_EQ(ColorToRGB(sheet.GetCanvas()->GetPixels(1, 1)), RGB(200, 0, 0));
  EXPECT_EQ(ColorToRGB(sheet.GetCanvas()->GetPixels(4, 2)), RGB(100, 0, 100));
  EXPECT_EQ(ColorToRGB(sheet.GetCanvas()->GetPixels(2, 3)), RGB(0, 0, 200));
  EXPECT_EQ(ColorToRGB(sheet.GetCanvas()->GetPixels(5, 1)), ColorToRGB(clWhite)) << "the end point is not drawn";
}

}  // namespace
