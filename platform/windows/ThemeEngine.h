#pragma once
// The built-in look, inside: every part in every state is described by one TPartLook, and the
// drawing, the background region, the transparency and the colours answered are all read from
// that description, so what GetThemeColor says is what DrawThemeBackground paints.
//
// Drawing is pixel code without anti-aliasing: the part is composed on a 32-bit bitmap (the face
// gradient by GradientFill, shape, outline, accents and glyph pixel by pixel) and blended onto
// the target DC with per-pixel alpha that is only ever 0 (outside the shape, left untouched) or
// 255 (painted exactly).

#include <cstdint>
#include <vector>

#include "platform/windows/UxTheme.h"

namespace theme {

constexpr HRESULT kInvalidArg = static_cast<HRESULT>(0x80070057u);   // E_INVALIDARG
constexpr HRESULT kNullPointer = static_cast<HRESULT>(0x80004003u);  // E_POINTER

enum class TShape {
  None,  // nothing but the glyph is painted
  Rect,
  Round,     // rounded corners of Radius
  TopRound,  // rounded top corners, open at the bottom (tabs, captions, group heads)
  Circle     // the ellipse of the rectangle
};
enum class TAccentPlace { None, Ring, Top, Bottom };
enum class TGlyph {
  None,
  ArrowUp,
  ArrowDown,
  ArrowLeft,
  ArrowRight,
  SortUp,
  SortDown,
  DropArrow,
  Check,
  Mixed,
  Dot,
  Plus,
  Minus,
  Cross,
  MinBar,
  MaxBox,
  Restore,
  ChevronsUp,
  ChevronsDown,
  GripLinesHorz,
  GripLinesVert,
  SizeDotsRight,
  SizeDotsLeft,
  LineVert,
  LineHorz
};

struct TPartLook {
  TShape Shape = TShape::Rect;
  int Radius = 0;               // Round and TopRound: 1 to 3
  COLORREF Border = CLR_NONE;   // the one-pixel outline of the shape
  COLORREF FillTop = CLR_NONE;  // the face, a vertical gradient; CLR_NONE: the face stays clear
  COLORREF FillBottom = CLR_NONE;
  COLORREF Behind = CLR_NONE;  // outside the shape; CLR_NONE: left clear
  TAccentPlace AccentAt = TAccentPlace::None;
  int AccentWidth = 0;
  COLORREF Accent = CLR_NONE;
  COLORREF RightLine = CLR_NONE;  // the last column inside the shape (header separators)
  TGlyph Glyph = TGlyph::None;
  COLORREF GlyphColor = CLR_NONE;
  COLORREF Text = CLR_NONE;
  bool operator==(const TPartLook&) const = default;
};

struct TPartMetrics {
  SIZE True;
  SIZE Min;
  MARGINS Content;
  bool Fixed = false;  // drawn at its true size, centred
};

struct TPartDef {
  int Part = 0;
  int MaxState = 1;  // states 1..MaxState, and 0 meaning 1
  TPartMetrics Metrics;
  TPartLook (*Look)(int state) = nullptr;
};

struct TClassDef {
  String Name;
  std::vector<TPartDef> Parts;
  // Colours that describe the control as a whole, answered for every part that does not have
  // the property itself (the combo box's frame colour, ...).
  std::vector<std::pair<int, COLORREF>> Colors;
};

// ---- ThemeEngineParts.cpp ----------------------------------------------------------------------
const std::vector<TClassDef>& LookClasses();
// Colours of the whole look (3-D edge colours, the default text colour, the accent hint).
const std::vector<std::pair<int, COLORREF>>& LookColors();

// ---- ThemeEngineRaster.cpp ---------------------------------------------------------------------
// 1 for the pixels of a width x height rectangle inside the shape, row by row.
std::vector<uint8_t> ShapeMask(TShape shape, int radius, int width, int height);
void PaintLook(HDC dc, const RECT& rect, const TPartLook& look);
// The pixels the look covers in rect (the whole rect when it paints behind its shape).
HRGN LookRegion(const TPartLook& look, const RECT& rect);
bool IsLookPartiallyTransparent(const TPartLook& look);

}  // namespace theme
