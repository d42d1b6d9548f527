#pragma once
// The drawing surface of every painter and control of the look-and-feel and editor families:
// TqvCanvas over the platform's canvas, with frames, 3-D edges, tiled fills, embossed text, text
// measuring with the families' own text-format flags, clip-region arithmetic in device-origin
// coordinates and bitmap rotation; TqvRegion owning a region; colour and rectangle helpers.

#include <memory>
#include <vector>

#include "platform/graphics/Gdi.h"
#include "platform/classes/TypInfo.h"
#include "platform/graphics/Graphics.h"
#include "platform/rtl/Set.h"
#include "platform/rtl/Types.h"
#include "platform/rtl/Units.h"
#include "platform/windows/WinBase.h"

// The text-format flags shared by all painting of the families (ConvertTextFlags turns them into
// DrawText flags). They live in namespace qv because the platform's TCanvas::TextRect formats
// (TTextFormats) already use several of the same names for other values.
using TqvTextFormat = Word;
namespace qv {
inline constexpr TqvTextFormat tfLeft = 0x0001;
inline constexpr TqvTextFormat tfRight = 0x0002;
inline constexpr TqvTextFormat tfHorzCenter = 0x0004;
inline constexpr TqvTextFormat tfTop = 0x0008;
inline constexpr TqvTextFormat tfBottom = 0x0010;
inline constexpr TqvTextFormat tfVertCenter = 0x0020;
inline constexpr TqvTextFormat tfSingleLine = 0x0040;
inline constexpr TqvTextFormat tfNoClip = 0x0080;
inline constexpr TqvTextFormat tfExpandTabs = 0x0100;
inline constexpr TqvTextFormat tfShowPrefix = 0x0200;
inline constexpr TqvTextFormat tfWordBreak = 0x0400;
inline constexpr TqvTextFormat tfEndEllipsis = 0x0800;
inline constexpr TqvTextFormat tfCalcRect = 0x1000;
inline constexpr TqvTextFormat tfPathEllipsis = 0x2000;
inline constexpr TqvTextFormat tfNoCharBreak = 0x4000;
}  // namespace qv

enum TqvBorder { bLeft, bTop, bRight, bBottom };
VCL_ENUM_TYPEINFO(TqvBorder, "bLeft", "bTop", "bRight", "bBottom")
using TqvBorders = Set<TqvBorder>;
inline constexpr TqvBorders qvAllBorders{bLeft, bTop, bRight, bBottom};

enum TqvRegionOperation { rgoCopy, rgoUnion, rgoDifference, rgoIntersection };

// Multi-line text placement for TqvCanvas::AlignMultiLineText.
enum TqvTextPlacement { tpNone, tpBottom, tpCenter };

// Pixels as 32-bit blue, green, red, reserved; rows from the top.
using TRGBColors = std::vector<DWORD>;

// Owns one region handle.
class TqvRegion {
public:
  explicit TqvRegion(HRGN AHandle) : handle_(AHandle) {}
  explicit TqvRegion(const TRect& R);
  TqvRegion(Integer Left, Integer Top, Integer Right, Integer Bottom);
  TqvRegion() : TqvRegion(0, 0, 0, 0) {}
  TqvRegion(const TqvRegion&) = delete;
  TqvRegion& operator=(const TqvRegion&) = delete;
  ~TqvRegion() { ReleaseHandle(); }

  HRGN GetHandle() const { return handle_; }
  // rgoCopy makes this a copy of ARegion; the others combine in place. FreeRegion deletes
  // ARegion afterwards.
  void Combine(TqvRegion* ARegion, TqvRegionOperation Operation, bool FreeRegion = true);
  void Offset(Integer DX, Integer DY);

private:
  void ReleaseHandle();
  HRGN handle_;
};

class TqvCanvas {
public:
  explicit TqvCanvas(TCanvas* ACanvas) : canvas_(ACanvas) {}
  virtual ~TqvCanvas() = default;
  TqvCanvas(const TqvCanvas&) = delete;
  TqvCanvas& operator=(const TqvCanvas&) = delete;

  TCanvas* GetCanvas() const { return canvas_; }
  TBrush* GetCurrentBrush() const { return canvas_->GetBrush(); }
  TFont* GetCurrentFont() const { return canvas_->GetFont(); }
  TPen* GetCurrentPen() const { return canvas_->GetPen(); }
  HDC GetDeviceContext() const { return canvas_->GetHandle(); }
  TPoint GetViewportOrigin() const;
  TPoint GetWindowOrigin() const;
  // The viewport origin minus the window origin: logical plus this is device.
  TPoint GetDCOrigin() const;

  void SetFont(TFont* AFont) { canvas_->SetFont(AFont); }
  // Skips an unchanged colour (a change rebuilds the platform's brush).
  void SetBrushColor(TColor Value);
  void SetPixel(Integer X, Integer Y, TColor Color) { canvas_->SetPixels(X, Y, Color); }
  void MoveTo(Integer X, Integer Y) { canvas_->MoveTo(X, Y); }
  void LineTo(Integer X, Integer Y) { canvas_->LineTo(X, Y); }
  void Polygon(const std::vector<TPoint>& Points) { canvas_->Polygon(Points); }
  void Polyline(const std::vector<TPoint>& Points) { canvas_->Polyline(Points); }
  void CopyRect(const TRect& Dest, TCanvas* ACanvas, const TRect& Source) { canvas_->CopyRect(Dest, ACanvas, Source); }
  void DrawGraphic(Integer X, Integer Y, TGraphic* AGraphic) { canvas_->Draw(X, Y, AGraphic); }
  void InvertRect(const TRect& R);

  // Fills R with the current brush, or tiles ABitmap on a grid anchored at the canvas origin;
  // Exclude then removes R from the clip. An empty R does nothing at all.
  void FillArea(const TRect& R, TBitmap* ABitmap = nullptr, bool Exclude = false);
  // One-colour strips along the chosen sides, each cut to R; clDefault keeps the brush colour.
  void FrameBorders(const TRect& R, TColor Color, Integer Width = 1, TqvBorders Borders = qvAllBorders,
                    bool Exclude = false);
  void FillFramed(const TRect& R, TBitmap* BackgroundBitmap, TColor BackgroundColor, TqvBorders Borders,
                  TColor BorderColor, Integer BorderWidth = 1, bool Exclude = false);
  // Left and top in the first colour, right and bottom (drawn last) in the second.
  void DrawTwoColorFrame(const TRect& R, TColor LeftTopColor, TColor RightBottomColor,
                         TqvBorders Borders = qvAllBorders, Integer Width = 1);
  void DrawEdge3D(const TRect& R, bool Sunken, bool Outer, TqvBorders Borders = qvAllBorders);

  // Text in R, embossed (highlight one pixel down-right, then shadow) when disabled.
  void DrawStateText(const String& Text, TRect R, TqvTextFormat Flags, bool Enabled);
  void AlignMultiLineText(TRect& R, const String& Text, bool NoCharBreak, bool Enabled, bool ShowPrefix, bool WordBreak,
                          TqvTextPlacement Placement);
  // Measures Text and aligns the needed rectangle inside R's former size.
  void CalcTextRect(const String& Text, TRect& R, TqvTextFormat Flags);
  TSize GetTextExtent(const String& Text);
  Integer TextWidth(const String& Text) { return GetTextExtent(Text).cx; }
  Integer TextHeight(const String& Text) { return GetTextExtent(Text).cy; }
  Integer FontHeight(TFont* AFont);

  void ExcludeFromClip(const TRect& R);
  void IntersectClip(const TRect& R);
  // The current clip (the whole clip box when the context has no clip region); ConsiderOrigin
  // gives it in logical coordinates.
  std::unique_ptr<TqvRegion> ReadClipRegion(bool ConsiderOrigin = true);
  // Sets (rgoCopy) or combines the clip. Without FreeRegion the caller's region keeps its
  // coordinates.
  void ApplyClipRegion(TqvRegion* ARegion, TqvRegionOperation Operation, bool ConsiderOrigin = true,
                       bool FreeRegion = true);

  // Rotation 0 none, 1 a quarter turn counter-clockwise, 2 a quarter turn clockwise, 3 a half
  // turn; Flip mirrors vertically after the rotation.
  static void RotateBitmap(TBitmap* ABitmap, Integer Rotation, bool Flip);

private:
  TCanvas* canvas_;
};

// A canvas on the whole screen; the context is taken on first drawing and kept until the
// canvas is destroyed.
class TScreenCanvas : public TCanvas {
public:
  ~TScreenCanvas() override { FreeHandle(); }
  void FreeHandle();

protected:
  void CreateHandle() override;

private:
  HDC dc_ = nullptr;
};

class TqvScreenCanvas : public TqvCanvas {
public:
  TqvScreenCanvas() : TqvCanvas(&screen_) {}

private:
  TScreenCanvas screen_;
};

// The unit holding the shared screen canvas.
extern TUnit qvGraphicsUnit;
TqvScreenCanvas* SharedScreenCanvas();

// Saves the clip (none when the context has none) and intersects it with R; PopClipRegion puts
// the saved one back and deletes it.
HRGN PushClipRect(HDC ADC, const TRect& R);
void PopClipRegion(HDC ADC, HRGN ASaved);
UINT ConvertTextFlags(TqvTextFormat Flags);
// Left and Top grow by the margins' Left and Top, Right and Bottom shrink by theirs.
void ShrinkRectByMargins(TRect& R, const TRect& Margins);
TColor GetNearestScreenColor(TColor Color);
// Signed percentages of the button face, highlight and window colours, each channel clamped to
// 0..255; a black or white button face gives the highlight colour.
TColor MixSystemColors(Integer ButtonFacePart, Integer HighlightPart, Integer WindowPart);
TColor GetHotTintColor();
TColor GetPressedTintColor();
void GetBitmapPixels(TBitmap* ABitmap, bool TopDown, TRGBColors& Colors);
// Writes the pixels back and empties the array.
void SetBitmapPixels(TBitmap* ABitmap, TRGBColors& Colors, bool TopDown);
// Text in the simplified or traditional Chinese or the Arabic character set (DEFAULT_CHARSET
// stands for the system's), unless it starts with a character below 128.
bool IsFarEastCharsetText(Byte Charset, const String& Text);

// The shared brushes offered to painting code, made on first use and never freed by their users:
// one solid brush per system colour (COLOR_SCROLLBAR .. COLOR_MENUBAR, 31 in all; nullptr for
// another index) and the checkerboard of alternate pixels (0 bits in the text colour, 1 bits in
// the background colour).
HBRUSH GetSystemColorBrush(Integer AIndex);
HBRUSH GetCheckerboardBrush();
// An entry point of a system library bound by name, as the function type F; nullptr when the
// library or the function is missing (the caller then takes the classic path). The library stays
// loaded.
template <class F>
F BindEntryPoint(const char* ALibrary, const char* AName) {
  const HMODULE library = LoadLibrary(ALibrary);
  // Through void(*)(), the type that stands for any function.
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(library ? GetProcAddress(library, AName) : nullptr));
}

// The AlphaBlend entry point of "msimg32.dll", bound by name; nullptr when the library or the
// function is missing.
using TAlphaBlendProc = BOOL (*)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);
TAlphaBlendProc GetAlphaBlendProc();
