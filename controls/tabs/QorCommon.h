#pragma once
// Colour arithmetic in the hue/saturation/luminance model (each on a 0..240 scale), frames and
// bevels, the dotted focus frame, direction arrows, the close cross, the gradient ring, the
// TrueType test and the two display values detected once per process. The tab strip, its child
// buttons, the push button and the separator draw with these.
//
// Every routine resolves a colour argument to RGB first (system colours included); clNone means
// "draw nothing there" where a routine accepts it. Rectangles have exclusive right and bottom.

#include "platform/graphics/Graphics.h"

// ==== Enumerations of the controls' published properties =========================================
enum TAlignmentVertical { avTop, avCenter, avBottom };
VCL_ENUM_TYPEINFO(TAlignmentVertical, "avTop", "avCenter", "avBottom")
enum TTextStyle { tsNormal, tsRaised, tsRecessed, tsShadow };
VCL_ENUM_TYPEINFO(TTextStyle, "tsNormal", "tsRaised", "tsRecessed", "tsShadow")
enum TOrientation { orHorizontal, orVertical };
VCL_ENUM_TYPEINFO(TOrientation, "orHorizontal", "orVertical")
enum TQorHotTrackColorType { htctComplement, htctActual };
VCL_ENUM_TYPEINFO(TQorHotTrackColorType, "htctComplement", "htctActual")

// ==== Colour maths ================================================================================
struct THslColor {
  Byte Hue = 0;
  Byte Saturation = 0;
  Byte Luminance = 0;
};

THslColor SplitColorToHsl(TColor Color);
Byte HueOfColor(TColor Color);
// Values above 240 are accepted; every channel is kept within 0..255.
TColor ComposeColorFromHsl(Integer Hue, Integer Saturation, Integer Luminance);
// Luminance moved by Amount units: down to 0 at least, up to 255 at most.
TColor DarkenColor(TColor Color, Byte Amount);
TColor BrightenColor(TColor Color, Byte Amount);
// Negative darkens by its magnitude, positive brightens, 0 gives Color unchanged (not resolved).
TColor ShiftColorLuminance(TColor Color, Integer Adjustment);
// Weight 255 gives ForeColor, 0 BackColor.
TColor WeightedColorMix(TColor ForeColor, TColor BackColor, Byte Weight);
// Hues less than 20 apart and luminances less than 60 apart.
bool ColorsAreNear(TColor Color1, TColor Color2);
// The hue a third of a turn away, fully saturated, at Luminance.
TColor OppositeHueColor(TColor Color, Byte Luminance);

// ==== Display values ==============================================================================
// 1 "HOMESTEAD", 2 "METALLIC", 0 otherwise: the user's theme colour name.
Integer DetectColorScheme();
bool HasFullColorDisplay();
// Detected on first use and kept for the life of the process.
bool GetFullColorDisplay();
Integer GetDesktopColorScheme();

// ==== Frames ======================================================================================
using TQorFrameSides = Byte;
inline constexpr TQorFrameSides fsLeft = 1, fsTop = 2, fsRight = 4, fsBottom = 8, fsAllSides = 15;

enum TQorFrameKind : Byte {
  fkNone,
  fkDarkLine,
  fkEtchedIn,
  fkEtchedOut,
  fkSunken3D,
  fkPushedButton,
  fkRaised3D,
  fkReleasedButton,
  fkSunkenLine,
  fkRaisedLine,
  fkDoubleShadowLine
};

// Each returns the rectangle inside what it drew; the forms without Sides draw all four sides.
TRect DrawFrameSides(TCanvas* Canvas, const TRect& Bounds, TColor UpperLeftColor, TColor LowerRightColor,
                     TQorFrameSides Sides);
TRect DrawFrameRings(TCanvas* Canvas, const TRect& Bounds, TColor UpperLeftColor, TColor LowerRightColor,
                     TQorFrameSides Sides, Integer Count);
TRect Draw3DFrameSides(TCanvas* Canvas, const TRect& Bounds, bool Sunken, TQorFrameSides Sides);
TRect DrawPushFrame(TCanvas* Canvas, const TRect& Bounds, bool Pushed);
TRect DrawPushFrameSides(TCanvas* Canvas, const TRect& Bounds, bool Pushed, TQorFrameSides Sides);
TRect DrawTintedPushFrame(TCanvas* Canvas, const TRect& Bounds, TColor FaceColor, bool Pushed);
TRect DrawTintedPushFrameSides(TCanvas* Canvas, const TRect& Bounds, TColor FaceColor, bool Pushed,
                               TQorFrameSides Sides);
TRect DrawStyledFrame(TCanvas* Canvas, const TRect& Bounds, Byte FrameKind);
TRect DrawStyledFrameSides(TCanvas* Canvas, const TRect& Bounds, Byte FrameKind, TQorFrameSides Sides);
TRect DrawTintedFrame(TCanvas* Canvas, const TRect& Bounds, TColor FaceColor, Byte FrameKind);
TRect DrawTintedFrameSides(TCanvas* Canvas, const TRect& Bounds, TColor FaceColor, Byte FrameKind,
                           TQorFrameSides Sides);
// Every second pixel of the outline turned black; Bounds shrunk by one.
TRect DrawDottedFocusFrame(TCanvas* Canvas, const TRect& Bounds);

// ==== Glyphs ======================================================================================
// Scoped: the look-and-feel family names its arrow directions alike, and a program may use both.
enum class TQorArrowDirection : Byte { adUp, adDown, adLeft, adRight };

void DrawDirectionArrow(TCanvas* Canvas, const TRect& Bounds, bool Enabled, bool Pressed, TQorArrowDirection Direction);
void DrawCloseCross(TCanvas* Canvas, const TRect& Bounds, bool Enabled, bool Pressed);
// A gradient two pixels wide around the inside of Bounds (only on a full-colour display).
void DrawGradientRing(TCanvas* Canvas, const TRect& Bounds, Byte Kind, TColor StartColor, TColor StopColor);

bool IsTrueTypeFont(TFont* Font);
