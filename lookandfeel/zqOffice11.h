#pragma once
// The Office 2003 colours: a fixed set per colour variant of the standard "Luna" visual style, or
// colours derived from the system colours when that style is not active; the colour mixes and the
// two-colour gradient fill the Office 2003 look paints with.

#include "platform/graphics/Graphics.h"

enum TzqOffice11Scheme { osNone, osBlue, osOlive, osSilver };

struct TzqOffice11Colors {
  TColor GradientLightColor, GradientDarkColor, FaceColor, FaceLightColor, SeparatorDarkColor, SeparatorLightColor,
      ShadowColor, HighlightColor, SelectedFrameColor, HotFaceColor, HotFaceColor2, PressedFaceColor, PressedFaceColor2,
      GlyphColor, DisabledColor, FaceColorB, SelectionColor, FaceColorH, MarkColor, BorderColor, ShadowColorC;
};

// The scheme of the current visual style: the "Luna" style's colour variant, osNone otherwise.
TzqOffice11Scheme DetectOffice11Scheme();
bool IsOffice11SchemeActive();
TzqOffice11Scheme CurrentOffice11Scheme();
// The colour set; built by the first user (or the first reader) and rebuilt on every
// system-colour change.
const TzqOffice11Colors& Office11Colors();
void AcquireOffice11Colors();
void RebuildOffice11Colors();
void ReleaseOffice11ColorSet();

// C1's share is Percent; every channel is clamped to 0..255; the nearest screen colour.
TColor BlendColorPercent(TColor C1, TColor C2, Integer Percent);
TColor Office11LightColor(Integer FaceWeight, Integer HighlightWeight, Integer WindowWeight);
TColor Office11RealColor(TColor C);

// Bands of C1 to C2 across R (at most 256); equal colours give one solid fill.
void FillGradientRect(HDC DC, const TRect& R, TColor C1, bool Horizontal, TColor C2);
void FillRectSolid(HDC DC, const TRect& R, TColor C);

// The 11 x 11 expand box of the Office 2003 look, minus when expanded and plus otherwise; its
// corner pixels are blended with the background when painted, from these two colours.
TBitmap* Office11ExpandButtonBitmap(bool AExpanded);
inline constexpr TColor Office11ExpandBoxLightCorner = TColor(0xBFAE9E);  // RGB(158, 174, 191)
inline constexpr TColor Office11ExpandBoxDarkCorner = TColor(0x5F462E);   // RGB(46, 70, 95)
