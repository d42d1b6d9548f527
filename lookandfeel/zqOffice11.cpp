#include "lookandfeel/zqOffice11.h"

#include <algorithm>
#include <memory>

#include "lookandfeel/qvGraphics.h"
#include "lookandfeel/zqThemeManager.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

namespace {

constexpr TColor Bgr(UInt64 Value) { return TColor(static_cast<int32_t>(Value)); }

// The colours the standard visual style uses for its bars and buttons, per colour variant
// (0xBBGGRR); the two ends ShadowColorC is mixed from follow.
struct TSchemeRow {
  TzqOffice11Colors Colors;
  TColor ShadowC1, ShadowC2;
};
constexpr TSchemeRow SchemeRows[3] = {
    {{Bgr(0xFEECDD), Bgr(0xE2A981), Bgr(0xF5BE9E), Bgr(0xF9DAC3), Bgr(0xCB8C6A), Bgr(0xFFF9F1), Bgr(0xC9662A),
      Bgr(0xFFFFFF), Bgr(0x800000), Bgr(0xCCF4FF), Bgr(0x91D0FF), Bgr(0x8ED3FF), Bgr(0x4E91FE), Bgr(0x000000),
      Bgr(0x8D8D8D), Bgr(0xFBDABE), Bgr(0x94E6FB), Bgr(0xFADAC4), Bgr(0x962D00), Bgr(0x962D00), Bgr(0)},
     Bgr(0x913500),
     Bgr(0xE0A47B)},
    {{Bgr(0xDEF7F4), Bgr(0x91C6B7), Bgr(0xA7D9D9), Bgr(0xE4F0F2), Bgr(0x588060), Bgr(0xDEF7F4), Bgr(0x5E8674),
      Bgr(0xFFFFFF), Bgr(0x385D3F), Bgr(0xCCF4FF), Bgr(0x91D0FF), Bgr(0x8ED3FF), Bgr(0x4E91FE), Bgr(0x000000),
      Bgr(0x8D8D8D), Bgr(0x91BAAF), Bgr(0x94E6FB), Bgr(0xE4F1F2), Bgr(0x588060), Bgr(0x5E8D75), Bgr(0)},
     Bgr(0x6B7760),
     Bgr(0x8FC4B5)},
    {{Bgr(0xFAF4F3), Bgr(0xB59799), Bgr(0xE5D7D7), Bgr(0xF7F3F3), Bgr(0x8F6D6E), Bgr(0xFFFFFF), Bgr(0x99797A),
      Bgr(0xFFFFFF), Bgr(0x6F4B4B), Bgr(0xCCF4FF), Bgr(0x91D0FF), Bgr(0x8ED3FF), Bgr(0x4E91FE), Bgr(0x000000),
      Bgr(0x8D8D8D), Bgr(0xEBE5E5), Bgr(0x94E6FB), Bgr(0xF7F3F3), Bgr(0x947C7C), Bgr(0x947C7C), Bgr(0)},
     Bgr(0x927476),
     Bgr(0xB09193)},
};

struct TColorSet {
  TzqOffice11Colors Colors{};
  TzqOffice11Scheme Scheme = osNone;
  bool SchemeActive = false;
  bool Built = false;
  Integer Users = 0;
};

TColorSet& ColorSet() {
  static TColorSet set;
  return set;
}

TColor Rgb(TColor C) { return TColor(static_cast<int32_t>(ColorToRGB(C))); }

TzqOffice11Colors SystemDerivedColors() {
  TzqOffice11Colors c{};
  c.GradientLightColor = BlendColorPercent(clBtnFace, clWindow, 22);
  c.GradientDarkColor = BlendColorPercent(clBtnFace, clWindow, 96);
  c.FaceColor = Rgb(clBtnFace);
  c.FaceLightColor = BlendColorPercent(clBtnFace, clWindow, 20);
  c.SeparatorDarkColor = BlendColorPercent(clBtnShadow, clWindow, 70);
  c.SeparatorLightColor = Bgr(0xFFFFFF);
  c.ShadowColor = Rgb(clBtnShadow);
  c.HighlightColor = Rgb(clBtnHighlight);
  c.SelectedFrameColor = Rgb(clHighlight);
  c.HotFaceColor = c.HotFaceColor2 = GetHotTintColor();
  c.PressedFaceColor = c.PressedFaceColor2 = GetPressedTintColor();
  c.GlyphColor = Rgb(clBtnText);
  c.DisabledColor = Rgb(clGrayText);
  c.FaceColorB = Rgb(clBtnFace);
  c.SelectionColor = Office11LightColor(41, 11, 48);
  c.FaceColorH = c.FaceColor;
  c.MarkColor = c.BorderColor = Rgb(clBtnShadow);
  c.ShadowColorC = BlendColorPercent(clBtnShadow, clBtnFace, 50);
  return c;
}

void BuildColors() {
  TColorSet& set = ColorSet();
  set.Built = true;
  set.Scheme = DetectOffice11Scheme();
  set.SchemeActive = AreThemesAvailable() && set.Scheme != osNone;
  if (!set.SchemeActive) {
    set.Colors = SystemDerivedColors();
    return;
  }
  const TSchemeRow& row = SchemeRows[set.Scheme - 1];
  set.Colors = row.Colors;
  set.Colors.ShadowColorC = BlendColorPercent(row.ShadowC1, row.ShadowC2, 50);
}

// The upper-cased file name part of a theme path.
String ThemeFileName(const char16_t* Path) {
  const String path = WideToUtf8(Path);
  return AnsiUpperCase(path.substr(path.find_last_of("\\/") + 1));
}

}  // namespace

TzqOffice11Scheme DetectOffice11Scheme() {
  if (!AreThemesAvailable()) return osNone;
  char16_t fileName[1024], colorName[1024], sizeName[1024];
  if (GetCurrentThemeName(fileName, 1024, colorName, 1024, sizeName, 1024) != S_OK) return osNone;
  if (ThemeFileName(fileName) != "LUNA.MSSTYLES") return osNone;
  const String colour = AnsiUpperCase(WideToUtf8(colorName));
  if (colour == "NORMALCOLOR") return osBlue;
  if (colour == "HOMESTEAD") return osOlive;
  if (colour == "METALLIC") return osSilver;
  return osNone;
}

bool IsOffice11SchemeActive() { return ColorSet().SchemeActive; }
TzqOffice11Scheme CurrentOffice11Scheme() { return ColorSet().Scheme; }
const TzqOffice11Colors& Office11Colors() {
  // A painter may draw before any system-colour listener exists: it gets the current colours
  // rather than an unset (black) set.
  if (!ColorSet().Built) BuildColors();
  return ColorSet().Colors;
}

void AcquireOffice11Colors() {
  if (ColorSet().Users++ == 0) BuildColors();
}

void RebuildOffice11Colors() { BuildColors(); }

void ReleaseOffice11ColorSet() {
  if (ColorSet().Users > 0) --ColorSet().Users;
}

TColor BlendColorPercent(TColor C1, TColor C2, Integer Percent) {
  const COLORREF a = ColorToRGB(C1), b = ColorToRGB(C2);
  const auto channel = [&](BYTE (*part)(COLORREF)) {
    return static_cast<BYTE>(std::clamp(MulDiv(part(b), 100 - Percent, 100) + MulDiv(part(a), Percent, 100), 0, 255));
  };
  return Office11RealColor(
      TColor(static_cast<int32_t>(RGB(channel(GetRValue), channel(GetGValue), channel(GetBValue)))));
}

TColor Office11LightColor(Integer FaceWeight, Integer HighlightWeight, Integer WindowWeight) {
  return MixSystemColors(FaceWeight, HighlightWeight, WindowWeight);
}

TColor Office11RealColor(TColor C) { return GetNearestScreenColor(C); }

void FillRectSolid(HDC DC, const TRect& R, TColor C) {
  const HBRUSH brush = CreateSolidBrush(ColorToRGB(C));
  FillRect(DC, &R, brush);
  DeleteObject(brush);
}

void FillGradientRect(HDC DC, const TRect& R, TColor C1, bool Horizontal, TColor C2) {
  const COLORREF a = ColorToRGB(C1), b = ColorToRGB(C2);
  if (a == b) {
    FillRectSolid(DC, R, C1);
    return;
  }
  const Integer extent = Horizontal ? R.GetWidth() : R.GetHeight();
  if (extent <= 0) return;
  const Integer bands = std::min(extent, 256);
  const auto channel = [&](BYTE (*part)(COLORREF), Integer band) {
    const Integer from = part(a);
    return static_cast<BYTE>(bands == 1 ? from : from + MulDiv(band, part(b) - from, bands - 1));
  };
  const Integer start = Horizontal ? R.Left : R.Top;
  Integer previousEnd = start;
  for (Integer band = 0; band < bands; ++band) {
    const Integer end = start + MulDiv(band + 1, extent, bands);
    if (end > previousEnd) {
      const TRect piece =
          Horizontal ? TRect(previousEnd, R.Top, end, R.Bottom) : TRect(R.Left, previousEnd, R.Right, end);
      FillRectSolid(DC, piece,
                    TColor(static_cast<int32_t>(
                        RGB(channel(GetRValue, band), channel(GetGValue, band), channel(GetBValue, band)))));
    }
    previousEnd = end;
  }
}

namespace {

// A rounded grey-blue frame around a face that pales from white at the top, with the sign in
// dark blue.
std::unique_ptr<TBitmap> ExpandButtonBitmap(bool AExpanded) {
  constexpr Integer Size = 11;
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(Size, Size);
  TCanvas* c = bitmap->GetCanvas();
  FillGradientRect(c->GetHandle(), TRect(0, 0, Size, Size), clWhite, false, TColor(0xE0D2C8));
  c->GetBrush()->SetColor(TColor(0x8C7361));
  c->FrameRect(TRect(0, 0, Size, Size));
  c->GetBrush()->SetColor(TColor(0x4B2D1E));
  c->FillRect(TRect(3, 5, 8, 6));
  if (!AExpanded) c->FillRect(TRect(5, 3, 6, 8));
  return bitmap;
}

}  // namespace

TBitmap* Office11ExpandButtonBitmap(bool AExpanded) {
  static const std::unique_ptr<TBitmap> Minus = ExpandButtonBitmap(true), Plus = ExpandButtonBitmap(false);
  return AExpanded ? Minus.get() : Plus.get();
}
