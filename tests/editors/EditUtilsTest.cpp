// What editors draw their buttons with: the painter for a look, glyphs without their transparent
// colour (greyed when disabled), a button's theme state and width, border widths by button style,
// hot and selected colours, and the brush cache following a change of the system colours.

#include <gtest/gtest.h>

#include "editors/qvEditPaintUtils.h"
#include "editors/qvEditUtils.h"
#include "lookandfeel/qvLookAndFeels.h"
#include "lookandfeel/zqOffice11.h"
#include "lookandfeel/zqThemeManager.h"
#include "platform/testing/TestFixtures.h"
#include "platform/testing/TestPixels.h"
#include "platform/testing/vcl/TestControls.h"

namespace {

class TEditUtilsPaintTest : public THeadlessTest {};

TEST_F(TEditUtilsPaintTest, TheBrushCacheLetsGoOfItsBrushesWhenTheSystemColoursChange) {
  TqvSolidBrushCache cache;
  cache.GetBrush(TColor(0x102030));
  cache.GetBrush(TColor(0x405060));
  ASSERT_EQ(cache.GetCount(), 2);
  NotifySystemPaletteChanged();
  EXPECT_EQ(cache.GetCount(), 0);
  EXPECT_EQ(cache.GetBrush(clBtnFace), GetSysColorBrush(COLOR_BTNFACE));  // system brushes stay the system's
}

TEST_F(TEditUtilsPaintTest, PaintersFollowTheKindUnlessTheNativeStyleIsAvailable) {
  const std::pair<TqvLookAndFeelKind, TqvCustomLookAndFeelPainterClass> kinds[] = {
      {lfFlat, PainterClass<TqvFlatLookAndFeelPainter>()},
      {lfStandard, PainterClass<TqvStandardLookAndFeelPainter>()},
      {lfUltraFlat, PainterClass<TqvUltraFlatLookAndFeelPainter>()},
      {lfOffice11, PainterClass<TqvOffice11LookAndFeelPainter>()}};
  for (auto [kind, painter] : kinds) {
    EXPECT_EQ(PainterClassFor(false, kind), painter) << kind;
    EXPECT_EQ(PainterClassFor(true, kind), PainterClass<TqvWinXPLookAndFeelPainter>()) << kind;
  }
  EnableTheming(FALSE);
  EXPECT_EQ(PainterClassFor(true, lfFlat), PainterClass<TqvFlatLookAndFeelPainter>());
  EnableTheming(TRUE);
}

TEST_F(TEditUtilsPaintTest, ColoursOfSelectedAndHotButtons) {
  EXPECT_EQ(SelectedBorderColor(false), clHighlight);
  EXPECT_EQ(SelectedBorderColor(true), Office11Colors().SelectedFrameColor);
  EXPECT_EQ(HotButtonFaceColor(true, true),
            PainterClass<TqvOffice11LookAndFeelPainter>()->GetButtonFaceColor(qbsPressed));
  EXPECT_EQ(HotButtonFaceColor(false, false),
            PainterClass<TqvUltraFlatLookAndFeelPainter>()->GetButtonFaceColor(qbsHot));
  EXPECT_NE(HotButtonFaceColor(true, false), HotButtonFaceColor(false, false));
}

TEST_F(TEditUtilsPaintTest, ButtonWidthsAreTheirOwnOrWhatTheirContentNeeds) {
  TMemoryDC dc(10, 10);
  TCanvas canvas;
  canvas.SetHandle(dc.GetHandle());
  TqvCanvas qvCanvas(&canvas);
  const Integer scrollBarHeight = GetSystemMetrics(SM_CYHSCROLL);
  auto width = [&](TqvEditButtonKind kind, Integer own, const String& caption = {}, TBitmap* glyph = nullptr) {
    TqvEditButtonViewInfo button;
    button.GetData().Kind = kind;
    button.GetData().Caption = caption;
    button.GetData().Glyph = glyph;
    button.SetWidth(own);
    return GetEditButtonWidth(&qvCanvas, button);
  };
  TBitmap glyph;
  glyph.SetSize(16, 8);
  EXPECT_EQ(width(bkDown, 5), 5);
  EXPECT_EQ(width(bkDown, 2), 4) << "never narrower than the margins";
  EXPECT_EQ(width(bkEllipsis, 0), scrollBarHeight);
  EXPECT_EQ(width(bkGlyph, 0, {}, &glyph), 20);
  EXPECT_EQ(width(bkGlyph, 0), scrollBarHeight) << "no usable glyph";
  EXPECT_GE(width(bkText, 0, "OK"), scrollBarHeight);
  const String wide = "A rather long caption";
  EXPECT_EQ(width(bkText, 0, wide), canvas.TextWidth(wide) + 3 + 4);
  canvas.SetHandle(nullptr);
}

TEST_F(TEditUtilsPaintTest, BorderWidthsByButtonStyle) {
  const std::pair<TqvEditButtonStyle, Integer> cases[] = {
      {btsDefault, 0}, {bts3D, 4}, {btsFlat, 2}, {btsSimple, 2}, {btsHotFlat, 2}, {btsUltraFlat, 2}, {btsOffice11, 2}};
  for (auto [style, expected] : cases) EXPECT_EQ(GetEditButtonBorderWidth(nullptr, style, false), expected) << style;
  EXPECT_GE(GetEditButtonBorderWidth(nullptr, btsDefault, true), 0);
}

TEST_F(TEditUtilsPaintTest, InPlaceEditorsWithButtonsCorrectTheirNativeContentHeight) {
  TqvCustomEditProperties properties(nullptr);
  EXPECT_EQ(NativeContentHeightCorrection(&properties, true), 0);
  properties.GetButtons()->Add();
  EXPECT_EQ(NativeContentHeightCorrection(&properties, false), 0);
  EXPECT_EQ(NativeContentHeightCorrection(&properties, true), 1);
}

TEST_F(TEditUtilsPaintTest, NativeButtonsTakeTheThemePartAndTheStateOfTheirLook) {
  const std::pair<TqvEditButtonState, Integer> states[] = {
      {ebstDisabled, 4}, {ebstNormal, 1}, {ebstPressed, 3}, {ebstHot, 2}};
  for (bool combo : {false, true})
    for (auto [state, native] : states) {
      TqvEditButtonViewInfo button;
      button.GetData().NativeStyle = true;
      button.GetData().IsComboDown = combo;
      button.GetData().State = state;
      CalculateEditButtonNativeState(button);
      EXPECT_EQ(button.GetData().NativePart, 1);
      EXPECT_EQ(button.GetData().NativeState, native) << state;
    }
  TqvEditButtonViewInfo classic;
  classic.GetData().NativeState = 3;
  CalculateEditButtonNativeState(classic);
  EXPECT_EQ(classic.GetData().NativePart, 0);
  EXPECT_EQ(classic.GetData().NativeState, 0);
  EnableTheming(FALSE);
  TqvEditButtonViewInfo unthemed;
  unthemed.GetData().NativeStyle = true;
  CalculateEditButtonNativeState(unthemed);
  EXPECT_EQ(unthemed.GetData().NativePart, 0);
  EnableTheming(TRUE);
}

// A 4 x 4 glyph: blue with a fuchsia (transparent) left column.
std::unique_ptr<TBitmap> MakeGlyph() {
  auto glyph = std::make_unique<TBitmap>();
  glyph->SetSize(4, 4);
  glyph->GetCanvas()->GetBrush()->SetColor(TColor(0xFF0000));
  glyph->GetCanvas()->FillRect(TRect(0, 0, 4, 4));
  glyph->GetCanvas()->GetBrush()->SetColor(TColor(0xFF00FF));
  glyph->GetCanvas()->FillRect(TRect(0, 0, 1, 4));
  glyph->SetTransparentColor(TColor(0xFF00FF));
  return glyph;
}

TEST_F(TEditUtilsPaintTest, GlyphsAreDrawnWithoutTheirTransparentColourAndGreyedWhenDisabled) {
  auto glyph = MakeGlyph();
  struct TCase {
    const char* Name;
    TColor Background;
    bool Enabled;
    bool WithWorkBitmap;
    uint32_t Transparent;  // what the transparent column shows
  };
  const TCase cases[] = {
      {"on what is there", clNone, true, false, 0xFFFFFF},
      {"on a colour", TColor(0x00FF00), true, false, 0x00FF00},
      {"through a work bitmap", TColor(0x00FF00), true, true, 0x000000},
      {"disabled on a colour", TColor(0x00FF00), false, false, 0x00FF00},
      {"disabled on what is there", clNone, false, false, 0xFFFFFF},
  };
  for (const TCase& c : cases) {
    TBitmap target;
    target.SetSize(8, 8);
    target.GetCanvas()->GetBrush()->SetColor(clWhite);
    target.GetCanvas()->FillRect(TRect(0, 0, 8, 8));
    TBitmap work;
    work.SetSize(4, 4);
    work.GetCanvas()->GetBrush()->SetColor(clBlack);
    work.GetCanvas()->FillRect(TRect(0, 0, 4, 4));
    PaintGlyph(target.GetCanvas(), 2, 2, glyph.get(), c.Background, c.Enabled, c.WithWorkBitmap ? &work : nullptr);
    EXPECT_EQ(BitmapPixel(target.GetHandle(), 2, 3), c.Transparent) << c.Name;
    const uint32_t body = BitmapPixel(target.GetHandle(), 4, 3);
    if (c.Enabled)
      EXPECT_EQ(body, ColorPixel(TColor(0xFF0000))) << c.Name;
    else
      EXPECT_NE(body, ColorPixel(TColor(0xFF0000))) << c.Name << ": greyed";
    EXPECT_EQ(BitmapPixel(target.GetHandle(), 1, 1), 0xFFFFFFu) << c.Name << ": nothing outside";
  }
}

}  // namespace
