#include "lookandfeel/zqOffice11.h"

#include <gtest/gtest.h>

#include <set>

#include "lookandfeel/qvGraphics.h"
#include "lookandfeel/zqThemeManager.h"
#include "platform/testing/TestFixtures.h"

namespace {

// The built-in look under other names.
class TNamedEngine : public TThemeEngine {
public:
  TNamedEngine(String file, String colour) : names_{std::move(file), std::move(colour), "NormalSize"} {}
  std::shared_ptr<const TThemeClass> OpenClass(const String& className) const override {
    return DefaultThemeEngine()->OpenClass(className);
  }
  TThemeNames GetNames() const override { return names_; }

private:
  TThemeNames names_;
};

class Office11Test : public THeadlessTest {
protected:
  void SetUp() override {
    THeadlessTest::SetUp();
    EnableTheming(TRUE);
  }
  void TearDown() override {
    SetThemeEngine(nullptr);
    EnableTheming(TRUE);
    THeadlessTest::TearDown();
  }
  void UseNames(const char* file, const char* colour) { SetThemeEngine(std::make_shared<TNamedEngine>(file, colour)); }
};

TEST_F(Office11Test, SchemeFollowsTheThemeNames) {
  const struct {
    const char* file;
    const char* colour;
    TzqOffice11Scheme scheme;
  } cases[] = {
      {"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", "NormalColor", osBlue},
      {"luna.msstyles", "homestead", osOlive},
      {"Luna.msstyles", "Metallic", osSilver},
      {"Luna.msstyles", "Royale", osNone},
      {"Royale.msstyles", "NormalColor", osNone},
  };
  for (const auto& c : cases) {
    UseNames(c.file, c.colour);
    EXPECT_EQ(DetectOffice11Scheme(), c.scheme) << c.file << " " << c.colour;
  }
  UseNames("Luna.msstyles", "NormalColor");
  EnableTheming(FALSE);
  EXPECT_EQ(DetectOffice11Scheme(), osNone) << "visual styles off";
}

TEST_F(Office11Test, ColoursComeFromTheSchemeOrTheSystem) {
  AcquireOffice11Colors();
  RebuildOffice11Colors();
  ASSERT_TRUE(IsOffice11SchemeActive());
  EXPECT_EQ(CurrentOffice11Scheme(), osBlue);
  EXPECT_EQ(Office11Colors().GradientLightColor, TColor(0xFEECDD));
  EXPECT_EQ(Office11Colors().SelectedFrameColor, TColor(0x800000));
  EXPECT_EQ(Office11Colors().ShadowColorC, BlendColorPercent(TColor(0x913500), TColor(0xE0A47B), 50));

  EnableTheming(FALSE);
  RebuildOffice11Colors();
  EXPECT_FALSE(IsOffice11SchemeActive());
  EXPECT_EQ(Office11Colors().FaceColor, TColor(static_cast<int32_t>(ColorToRGB(clBtnFace))));
  EXPECT_EQ(Office11Colors().HotFaceColor, GetHotTintColor());
  EXPECT_EQ(Office11Colors().GradientDarkColor, BlendColorPercent(clBtnFace, clWindow, 96));
  ReleaseOffice11ColorSet();
}

TEST(Office11Blend, SharesAndClamping) {
  const TColor black = TColor(0), white = TColor(0xFFFFFF);
  const struct {
    TColor c1, c2;
    Integer percent;
    COLORREF expected;
  } cases[] = {
      {TColor(0x102030), TColor(0x405060), 100, 0x102030},
      {TColor(0x102030), TColor(0x405060), 0, 0x405060},
      {black, white, 50, 0x808080},
      {black, white, 150, 0x000000},  // C2's share is negative: clamped, not wrapped
      {white, black, 150, 0xFFFFFF},
      {white, black, -50, 0x000000},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ColorToRGB(BlendColorPercent(c.c1, c.c2, c.percent)), ColorToRGB(Office11RealColor(TColor(c.expected))))
        << std::hex << c.c1 << " " << c.c2 << " " << std::dec << c.percent;
}

std::set<COLORREF> RowColours(TBitmap& bitmap, Integer width) {
  std::set<COLORREF> colours;
  for (Integer x = 0; x < width; ++x) colours.insert(ColorToRGB(bitmap.GetCanvas()->GetPixels(x, 0)));
  return colours;
}

TEST(Office11Gradient, BandsAtMost256) {
  TBitmap bitmap;
  bitmap.SetSize(1000, 2);
  HDC dc = bitmap.GetCanvas()->GetHandle();
  FillGradientRect(dc, TRect(0, 0, 1000, 2), TColor(0), true, TColor(0xFFFFFF));
  EXPECT_EQ(RowColours(bitmap, 1000).size(), 256u);
  EXPECT_EQ(ColorToRGB(bitmap.GetCanvas()->GetPixels(0, 0)), 0u);
  EXPECT_EQ(ColorToRGB(bitmap.GetCanvas()->GetPixels(999, 1)), 0xFFFFFFu);

  FillGradientRect(dc, TRect(0, 0, 10, 2), TColor(0), true, TColor(RGB(90, 0, 0)));
  for (Integer x = 0; x < 10; ++x) EXPECT_EQ(bitmap.GetCanvas()->GetPixels(x, 0), TColor(RGB(BYTE(10 * x), 0, 0)));

  FillGradientRect(dc, TRect(0, 0, 10, 1), TColor(0x00FF00), false, TColor(0));
  EXPECT_EQ(bitmap.GetCanvas()->GetPixels(5, 0), TColor(0x00FF00)) << "one pixel high: one band in C1";
  EXPECT_EQ(bitmap.GetCanvas()->GetPixels(5, 1), TColor(RGB(50, 0, 0))) << "the band stops at R";
}

TEST(Office11ExpandBox, PlusAndMinusOfElevenPixels) {
  TBitmap* plus = Office11ExpandButtonBitmap(false);
  TBitmap* minus = Office11ExpandButtonBitmap(true);
  ASSERT_EQ(plus->GetWidth(), 11);
  ASSERT_EQ(minus->GetHeight(), 11);
  const COLORREF sign = ColorToRGB(plus->GetCanvas()->GetPixels(5, 5));
  EXPECT_EQ(ColorToRGB(minus->GetCanvas()->GetPixels(5, 5)), sign) << "both have the bar";
  EXPECT_EQ(ColorToRGB(plus->GetCanvas()->GetPixels(5, 3)), sign) << "the plus stands up";
  EXPECT_NE(ColorToRGB(minus->GetCanvas()->GetPixels(5, 3)), sign);
  EXPECT_NE(ColorToRGB(plus->GetCanvas()->GetPixels(0, 5)), ColorToRGB(plus->GetCanvas()->GetPixels(2, 5)))
      << "a frame around a face";
}

}  // namespace
