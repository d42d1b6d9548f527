#include "controls/tabs/QorCommon.h"

#include <algorithm>
#include <cmath>

#include "controls/tabs/QorGrafx.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/Strings.h"

namespace {

// The 0..240 scale value of a fraction 0..1, rounded as the platform rounds (halves to even).
Byte ScaleByte(double Fraction) { return Byte(EnsureRange(Integer(Round(Fraction * 240)), 0, 240)); }

Byte ChannelByte(double Fraction) {
  return Byte(EnsureRange(Integer(Round(std::clamp(Fraction, 0.0, 1.0) * 255)), 0, 255));
}

}  // namespace

THslColor SplitColorToHsl(TColor Color) {
  COLORREF rgb = ColorToRGB(Color);
  double r = GetRValue(rgb) / 255.0, g = GetGValue(rgb) / 255.0, b = GetBValue(rgb) / 255.0;
  double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  double l = (mx + mn) / 2;
  if (mx == mn) return THslColor{0, 0, ScaleByte(l)};
  double d = mx - mn;
  double s = l < 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
  double h;
  if (r == mx)
    h = (g - b) / d;
  else if (g == mx)
    h = 2 + (b - r) / d;
  else
    h = 4 + (r - g) / d;
  h /= 6;
  if (h < 0) h += 1;
  return THslColor{ScaleByte(h), ScaleByte(s), ScaleByte(l)};
}

Byte HueOfColor(TColor Color) { return SplitColorToHsl(Color).Hue; }

TColor ComposeColorFromHsl(Integer Hue, Integer Saturation, Integer Luminance) {
  // The hue divides by 239: a full turn of 240 lands just past the last sextant.
  double h = Hue / 239.0, s = Saturation / 240.0, l = Luminance / 240.0;
  double m2 = l < 0.5 ? l * (1 + s) : l + s - l * s;
  if (m2 <= 0) return clBlack;
  double m1 = 2 * l - m2;
  double sv = (m2 - m1) / m2;
  double h6 = h * 6;
  int sextant = int(h6);
  double f = h6 - sextant;
  double v = m2 * sv * f;
  double mid1 = m1 + v, mid2 = m2 - v;
  double r, g, b;
  switch (sextant) {
    case 1: r = mid2, g = m2, b = m1; break;
    case 2: r = m1, g = m2, b = mid1; break;
    case 3: r = m1, g = mid2, b = m2; break;
    case 4: r = mid1, g = m1, b = m2; break;
    case 5: r = m2, g = m1, b = mid2; break;
    default: r = m2, g = mid1, b = m1; break;
  }
  // A saturation above the scale makes m1 negative: every channel stays within 0..255.
  return TColor(RGB(ChannelByte(r), ChannelByte(g), ChannelByte(b)));
}

TColor DarkenColor(TColor Color, Byte Amount) {
  THslColor hsl = SplitColorToHsl(Color);
  return ComposeColorFromHsl(hsl.Hue, hsl.Saturation, std::max(hsl.Luminance - Amount, 0));
}

TColor BrightenColor(TColor Color, Byte Amount) {
  THslColor hsl = SplitColorToHsl(Color);
  return ComposeColorFromHsl(hsl.Hue, hsl.Saturation, std::min(hsl.Luminance + Amount, 255));
}

TColor ShiftColorLuminance(TColor Color, Integer Adjustment) {
  if (Adjustment < 0) return DarkenColor(Color, Byte(std::min(-Adjustment, 255)));
  if (Adjustment > 0) return BrightenColor(Color, Byte(std::min(Adjustment, 255)));
  return Color;
}

TColor WeightedColorMix(TColor ForeColor, TColor BackColor, Byte Weight) {
  COLORREF fore = ColorToRGB(ForeColor), back = ColorToRGB(BackColor);
  float x = Weight / 255.0f;
  auto mix = [x](BYTE f, BYTE b) { return BYTE(EnsureRange(Integer(Round(double(f * x + b * (1 - x)))), 0, 255)); };
  return TColor(RGB(mix(GetRValue(fore), GetRValue(back)), mix(GetGValue(fore), GetGValue(back)),
                    mix(GetBValue(fore), GetBValue(back))));
}

bool ColorsAreNear(TColor Color1, TColor Color2) {
  THslColor a = SplitColorToHsl(Color1), b = SplitColorToHsl(Color2);
  return std::abs(a.Hue - b.Hue) < 20 && std::abs(a.Luminance - b.Luminance) < 60;
}

TColor OppositeHueColor(TColor Color, Byte Luminance) {
  Integer hue = HueOfColor(Color);
  return ComposeColorFromHsl(hue < 120 ? hue + 120 : hue - 120, 240, Luminance);
}

Integer DetectColorScheme() {
  TRegistryIniFile settings("\\Software\\Microsoft\\Windows\\CurrentVersion");
  String name = UpperCase(settings.ReadString("ThemeManager", "ColorName", ""));
  if (name == "HOMESTEAD") return 1;
  if (name == "METALLIC") return 2;
  return 0;
}

bool HasFullColorDisplay() {
  TWindowDC screen(nullptr);
  return GetDeviceCaps(screen.GetDC(), NUMCOLORS) == -1;
}

bool GetFullColorDisplay() {
  static const bool full = HasFullColorDisplay();
  return full;
}

Integer GetDesktopColorScheme() {
  static const Integer scheme = DetectColorScheme();
  return scheme;
}

// ==== Frames ======================================================================================
namespace {

void Line(TCanvas* Canvas, Integer X1, Integer Y1, Integer X2, Integer Y2) {
  Canvas->MoveTo(X1, Y1);
  Canvas->LineTo(X2, Y2);
}

struct TRingColors {
  TColor OuterUpperLeft, OuterLowerRight, InnerUpperLeft, InnerLowerRight;
};

TRect DrawTwoRings(TCanvas* Canvas, const TRect& Bounds, const TRingColors& Colors, TQorFrameSides Sides) {
  TRect r = DrawFrameSides(Canvas, Bounds, Colors.OuterUpperLeft, Colors.OuterLowerRight, Sides);
  return DrawFrameSides(Canvas, r, Colors.InnerUpperLeft, Colors.InnerLowerRight, Sides);
}

TRect ShrinkSides(const TRect& Bounds, TQorFrameSides Sides, Integer By) {
  TRect r = Bounds;
  if (Sides & fsLeft) r.Left += By;
  if (Sides & fsTop) r.Top += By;
  if (Sides & fsRight) r.Right -= By;
  if (Sides & fsBottom) r.Bottom -= By;
  return r;
}

// Two one-pixel rings offset by one, LR inside and UL over it, with the corners set so that the
// edges meet cleanly where a side is left out.
TRect DrawEtchedFrame(TCanvas* Canvas, const TRect& B, TColor UL, TColor LR, TQorFrameSides Sides) {
  bool left = Sides & fsLeft, top = Sides & fsTop, right = Sides & fsRight, bottom = Sides & fsBottom;
  if (right) Canvas->SetPixels(B.Right - 1, B.Top, LR);
  if (top && !right) Canvas->SetPixels(B.Right - 1, B.Top, UL);
  if (bottom) Canvas->SetPixels(B.Left, B.Bottom - 1, LR);
  if (left && !bottom) Canvas->SetPixels(B.Left, B.Bottom - 1, UL);
  if (top && !left) Canvas->SetPixels(B.Left, B.Top + 1, LR);
  if (left && !top) Canvas->SetPixels(B.Left + 1, B.Top, LR);
  if (bottom && !right) Canvas->SetPixels(B.Right - 1, B.Bottom - 2, UL);
  if (right && !bottom) Canvas->SetPixels(B.Right - 2, B.Bottom - 1, UL);
  TRect inner(B.Left + 1, B.Top + 1, B.Right, B.Bottom);
  DrawFrameSides(Canvas, inner, LR, LR, Sides);
  DrawFrameSides(Canvas, TRect(B.Left, B.Top, B.Right - 1, B.Bottom - 1), UL, UL, Sides);
  return ShrinkSides(B, Sides, 2);
}

}  // namespace

TRect DrawFrameSides(TCanvas* Canvas, const TRect& Bounds, TColor UpperLeftColor, TColor LowerRightColor,
                     TQorFrameSides Sides) {
  const TRect& b = Bounds;
  if (UpperLeftColor != clNone) {
    Canvas->GetPen()->SetColor(UpperLeftColor);
    if (Sides & fsLeft) Line(Canvas, b.Left, b.Top, b.Left, b.Bottom);
    if (Sides & fsTop) Line(Canvas, b.Left, b.Top, b.Right, b.Top);
  }
  if (LowerRightColor != clNone) {
    Canvas->GetPen()->SetColor(LowerRightColor);
    if (Sides & fsRight) Line(Canvas, b.Right - 1, b.Top, b.Right - 1, b.Bottom);
    if (Sides & fsBottom) Line(Canvas, b.Left, b.Bottom - 1, b.Right, b.Bottom - 1);
  }
  return ShrinkSides(b, Sides, 1);
}

TRect DrawFrameRings(TCanvas* Canvas, const TRect& Bounds, TColor UpperLeftColor, TColor LowerRightColor,
                     TQorFrameSides Sides, Integer Count) {
  Canvas->GetPen()->SetWidth(1);
  TRect r = Bounds;
  for (Integer i = 0; i < Count; ++i) r = DrawFrameSides(Canvas, r, UpperLeftColor, LowerRightColor, Sides);
  return r;
}

TRect Draw3DFrameSides(TCanvas* Canvas, const TRect& Bounds, bool Sunken, TQorFrameSides Sides) {
  static constexpr TRingColors raised{cl3DLight, cl3DDkShadow, clBtnHighlight, clBtnShadow};
  static constexpr TRingColors sunken{clBtnShadow, clBtnHighlight, cl3DDkShadow, cl3DLight};
  return DrawTwoRings(Canvas, Bounds, Sunken ? sunken : raised, Sides);
}

TRect DrawPushFrame(TCanvas* Canvas, const TRect& Bounds, bool Pushed) {
  return DrawPushFrameSides(Canvas, Bounds, Pushed, fsAllSides);
}

TRect DrawPushFrameSides(TCanvas* Canvas, const TRect& Bounds, bool Pushed, TQorFrameSides Sides) {
  static constexpr TRingColors released{clBtnHighlight, cl3DDkShadow, cl3DLight, clBtnShadow};
  static constexpr TRingColors pushed{clBtnText, clBtnText, clBtnShadow, clBtnShadow};
  return DrawTwoRings(Canvas, Bounds, Pushed ? pushed : released, Sides);
}

TRect DrawTintedPushFrame(TCanvas* Canvas, const TRect& Bounds, TColor FaceColor, bool Pushed) {
  return DrawTintedPushFrameSides(Canvas, Bounds, FaceColor, Pushed, fsAllSides);
}

TRect DrawTintedPushFrameSides(TCanvas* Canvas, const TRect& Bounds, TColor FaceColor, bool Pushed,
                               TQorFrameSides Sides) {
  TColor dark100 = DarkenColor(FaceColor, 100), dark50 = DarkenColor(FaceColor, 50);
  TRingColors colors = Pushed
                           ? TRingColors{dark100, dark100, dark50, dark50}
                           : TRingColors{BrightenColor(FaceColor, 100), dark100, BrightenColor(FaceColor, 40), dark50};
  return DrawTwoRings(Canvas, Bounds, colors, Sides);
}

TRect DrawStyledFrame(TCanvas* Canvas, const TRect& Bounds, Byte FrameKind) {
  return DrawStyledFrameSides(Canvas, Bounds, FrameKind, fsAllSides);
}

TRect DrawStyledFrameSides(TCanvas* Canvas, const TRect& Bounds, Byte FrameKind, TQorFrameSides Sides) {
  switch (FrameKind) {
    case fkNone: return Bounds;
    case fkDarkLine: return DrawFrameRings(Canvas, Bounds, cl3DDkShadow, cl3DDkShadow, Sides, 1);
    case fkSunken3D: return Draw3DFrameSides(Canvas, Bounds, true, Sides);
    case fkRaised3D: return Draw3DFrameSides(Canvas, Bounds, false, Sides);
    case fkPushedButton: return DrawPushFrameSides(Canvas, Bounds, true, Sides);
    case fkReleasedButton: return DrawPushFrameSides(Canvas, Bounds, false, Sides);
    case fkSunkenLine: return DrawFrameRings(Canvas, Bounds, clBtnShadow, clBtnHighlight, Sides, 1);
    case fkRaisedLine: return DrawFrameRings(Canvas, Bounds, clBtnHighlight, clBtnShadow, Sides, 1);
    case fkDoubleShadowLine: return DrawFrameRings(Canvas, Bounds, clBtnShadow, clBtnShadow, Sides, 2);
    case fkEtchedIn: return DrawEtchedFrame(Canvas, Bounds, clBtnShadow, clBtnHighlight, Sides);
    default: return DrawEtchedFrame(Canvas, Bounds, clBtnHighlight, clBtnShadow, Sides);
  }
}

TRect DrawTintedFrame(TCanvas* Canvas, const TRect& Bounds, TColor FaceColor, Byte FrameKind) {
  return DrawTintedFrameSides(Canvas, Bounds, FaceColor, FrameKind, fsAllSides);
}

TRect DrawTintedFrameSides(TCanvas* Canvas, const TRect& Bounds, TColor FaceColor, Byte FrameKind,
                           TQorFrameSides Sides) {
  TColor dark50 = DarkenColor(FaceColor, 50), dark100 = DarkenColor(FaceColor, 100);
  TColor light50 = BrightenColor(FaceColor, 50), light100 = BrightenColor(FaceColor, 100);
  switch (FrameKind) {
    case fkNone: return Bounds;
    case fkDarkLine: return DrawFrameRings(Canvas, Bounds, dark50, dark50, Sides, 1);
    case fkEtchedIn: return DrawEtchedFrame(Canvas, Bounds, dark50, light100, Sides);
    case fkSunken3D: return DrawTwoRings(Canvas, Bounds, {dark50, light100, dark100, light50}, Sides);
    case fkRaised3D: return DrawTwoRings(Canvas, Bounds, {light50, dark100, light100, dark50}, Sides);
    case fkPushedButton: return DrawTintedPushFrameSides(Canvas, Bounds, FaceColor, true, Sides);
    case fkReleasedButton: return DrawTintedPushFrameSides(Canvas, Bounds, FaceColor, false, Sides);
    case fkSunkenLine: return DrawFrameRings(Canvas, Bounds, dark50, light100, Sides, 1);
    case fkRaisedLine: return DrawFrameRings(Canvas, Bounds, light100, dark50, Sides, 1);
    case fkDoubleShadowLine: return DrawFrameRings(Canvas, Bounds, dark50, dark50, Sides, 2);
    default: return DrawEtchedFrame(Canvas, Bounds, light100, dark50, Sides);
  }
}

TRect DrawDottedFocusFrame(TCanvas* Canvas, const TRect& Bounds) {
  const TRect& b = Bounds;
  for (Integer y = b.Top + 1; y < b.Bottom; y += 2) {
    Canvas->SetPixels(b.Left, y, clBlack);
    Canvas->SetPixels(b.Right - 1, y, clBlack);
  }
  for (Integer x = b.Left + 1; x < b.Right; x += 2) {
    Canvas->SetPixels(x, b.Top, clBlack);
    Canvas->SetPixels(x, b.Bottom - 1, clBlack);
  }
  return TRect(b.Left + 1, b.Top + 1, b.Right - 1, b.Bottom - 1);
}

// ==== Glyphs ======================================================================================
namespace {

// Fills Points with a black (or, disabled, shadow) brush and no outline, then restores the
// brush colour and a solid pen.
void FillGlyph(TCanvas* Canvas, bool Enabled, const std::vector<TPoint>& Points) {
  TColor saved = Canvas->GetBrush()->GetColor();
  Canvas->GetBrush()->SetColor(Enabled ? clBlack : clBtnShadow);
  Canvas->GetPen()->SetStyle(psClear);
  Canvas->Polygon(Points);
  Canvas->GetPen()->SetStyle(psSolid);
  Canvas->GetBrush()->SetColor(saved);
}

}  // namespace

void DrawDirectionArrow(TCanvas* Canvas, const TRect& Bounds, bool Enabled, bool Pressed,
                        TQorArrowDirection Direction) {
  Integer height = Bounds.Bottom - Bounds.Top;
  Integer xm = Bounds.Left + (Bounds.Right - Bounds.Left) / 2;
  Integer ym = Bounds.Top + height / 2 - (height % 2 == 0 ? 1 : 0);
  bool vertical = Direction == TQorArrowDirection::adUp || Direction == TQorArrowDirection::adDown;
  Integer x = vertical ? xm : xm - 2, y = vertical ? ym + 2 : ym;
  if (Enabled && Pressed) ++x, ++y;
  switch (Direction) {
    case TQorArrowDirection::adUp: FillGlyph(Canvas, Enabled, {{x, y - 5}, {x + 4, y}, {x - 4, y}}); break;
    case TQorArrowDirection::adDown: FillGlyph(Canvas, Enabled, {{x, y + 1}, {x - 3, y - 3}, {x + 4, y - 3}}); break;
    case TQorArrowDirection::adLeft: FillGlyph(Canvas, Enabled, {{x, y}, {x + 4, y - 4}, {x + 4, y + 4}}); break;
    case TQorArrowDirection::adRight: FillGlyph(Canvas, Enabled, {{x + 4, y}, {x, y + 4}, {x, y - 4}}); break;
  }
}

void DrawCloseCross(TCanvas* Canvas, const TRect& Bounds, bool Enabled, bool Pressed) {
  Integer height = Bounds.Bottom - Bounds.Top;
  Integer xm = Bounds.Left + (Bounds.Right - Bounds.Left) / 2;
  Integer ym = Bounds.Top + height / 2;
  if (Enabled && Pressed) {
    if (height % 2 != 0) ++ym;
    ++xm;
  } else if (height % 2 == 0) {
    --ym;
  }
  FillGlyph(Canvas, Enabled,
            {{xm, ym - 1},
             {xm + 3, ym - 4},
             {xm + 5, ym - 4},
             {xm + 5, ym - 3},
             {xm + 2, ym},
             {xm + 5, ym + 4},
             {xm + 5, ym + 5},
             {xm + 3, ym + 5},
             {xm, ym + 1},
             {xm - 3, ym + 5},
             {xm - 4, ym + 5},
             {xm - 4, ym + 3},
             {xm - 1, ym},
             {xm - 4, ym - 3},
             {xm - 4, ym - 4},
             {xm - 3, ym - 5}});
}

void DrawGradientRing(TCanvas* Canvas, const TRect& Bounds, Byte Kind, TColor StartColor, TColor StopColor) {
  if (!GetFullColorDisplay()) return;
  HDC dc = Canvas->GetHandle();
  ExcludeClipRect(dc, Bounds.Left + 2, Bounds.Top + 2, Bounds.Right - 2, Bounds.Bottom - 2);
  DrawGradientFill(Canvas, Bounds, Kind, StartColor, StopColor, 1);
  SelectClipRgn(dc, nullptr);
}

bool IsTrueTypeFont(TFont* Font) {
  TWindowDC screen(nullptr);
  TSelectedObject font(screen.GetDC(), Font->GetHandle());
  TEXTMETRIC tm;
  return GetTextMetrics(screen.GetDC(), &tm) && (tm.tmPitchAndFamily & TMPF_TRUETYPE) != 0;
}
