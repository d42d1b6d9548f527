// The bar's settings objects: ramps, change reports, copying, blends.

#include "controls/navbar/ZembarSettings.h"

namespace {
// Counts the change reports of a settings object.
struct ChangeCounter {
  int Count = 0;
  TNotifyEvent Event() {
    return TNotifyEvent::FromFunction([this](TObject*) { ++Count; });
  }
};

uint32_t Channel(TColor c, int shift) { return (uint32_t(c) >> shift) & 0xFF; }
}  // namespace

TEST(NavbarSettings, GradientRampStepsShortOfTheEndColour) {
  TfepGradient g;
  g.SetBeginColor(TColor(0));
  g.SetEndColor(TColor(0xFFFFFF));
  EXPECT_EQ(g.GetRamp(0), g.GetRamp(1));
  for (int shift : {0, 8, 16}) EXPECT_EQ(Channel(g.GetRamp(255), shift), 254u);
  g.SetDrawStyle(gtVerticalToCenter);
  EXPECT_EQ(uint32_t(g.GetRamp(128)), 0xFFFFFFu);
  EXPECT_EQ(uint32_t(g.GetRamp(255)), 0u);
}

TEST(NavbarSettings, GradientRampTakesASystemColourRaw) {
  TfepGradient g;  // clBtnFace: its index byte counts as red
  EXPECT_EQ(uint32_t(g.GetRamp(0)), 15u);
}

TEST(NavbarSettings, GradientRendersOnlyWhenTheSizeChanges) {
  TfepGradient g;
  TBitmap target;
  target.SetPixelFormat(pf32bit);
  target.SetSize(100, 50);
  g.Draw(target.GetCanvas(), TRect(0, 0, 40, 20));
  g.Draw(target.GetCanvas(), TRect(10, 10, 50, 30));
  EXPECT_EQ(g.GetRenderCount(), 1);
  g.Draw(target.GetCanvas(), TRect(0, 0, 41, 20));
  EXPECT_EQ(g.GetRenderCount(), 2);
}

TEST(NavbarSettings, ChangeReportsFollowTheirRules) {
  ChangeCounter c;
  TfepBorder border;
  border.SetOnChangeParameter(c.Event());
  border.SetWidth(3, border.GetWidth(3));  // the same value still reports
  EXPECT_EQ(c.Count, 1);
  EXPECT_EQ(border.GetWidth(0), 0);
  TfepXPColors xp;
  xp.SetOnChangeParameter(c.Event());
  xp.SetPressedBackground(clRed);  // stored silently
  EXPECT_EQ(c.Count, 1);
  TfepXPColors other;
  other.SetBorderColor(clRed);
  xp.Assign(&other);  // PressedBackground is not copied
  EXPECT_EQ(xp.GetPressedBackground(), clRed);
  EXPECT_EQ(xp.GetBorderColor(), clRed);
}

TEST(NavbarSettings, BarSettingsCopyKeepsKeySupportAndReportsOnce) {
  ChangeCounter c;
  TfepBarSettings a, b;
  b.SetKeySupport(false);
  b.SetOnChangeParameter(c.Event());
  a.SetHeight(30);
  a.GetFont()->SetColor(clRed);
  b.Assign(&a);
  EXPECT_EQ(c.Count, 1);
  EXPECT_FALSE(b.GetKeySupport());
  EXPECT_EQ(b.GetHeight(), 30);
  EXPECT_EQ(b.GetFont()->GetColor(), clRed);
  b.SetSize(0, 99);
  b.SetSize(4, 99);
  EXPECT_EQ(b.GetSize(0), -1);
  EXPECT_EQ(b.GetSize(4), -1);
  EXPECT_EQ(b.GetSize(1), 60);
}

TEST(NavbarSettings, BlendAndGreyFollowTheirFormulas) {
  TBitmap bmp;
  bmp.SetPixelFormat(pf32bit);
  bmp.SetSize(4, 1);
  auto* row = static_cast<uint32_t*>(bmp.GetScanLine(0));
  row[0] = 0x000000;
  row[1] = 0xFF0000;
  fepBlend(&bmp, TRect(0, 0, 2, 1), 255, TColor(0x0000FF));  // red
  EXPECT_EQ(row[0] & 0xFFFFFF, 0xFE0000u);                   // (255 * 255) / 256
  EXPECT_EQ(row[1] & 0xFFFFFF, 0xFF0000u);                   // equal to the colour: kept
  fepBlend(&bmp, TRect(5, 0, 9, 1), 255, clBlue);            // beyond the bitmap: nothing
  TfepBackground bg;
  bg.SetStyle(btTransparent);
  bg.SetGrayscale(true);
  row[2] = 0x00646464;
  bg.Paint(&bmp, TRect(2, 0, 3, 1));
  EXPECT_EQ(row[2], 0x4B4B4B4Bu);
}
