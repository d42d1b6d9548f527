#pragma once
// The font engine and raster helpers the graphics layer draws text and writes images with. The
// interface is free of Qt; the implementation uses QFont, QFontMetrics and QPainter on QImage
// views of the caller's pixel memory, and creates the GUI application object on first use.

#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/System.h"
#include "platform/rtl/Types.h"

namespace backend {

// A view of 32-bit pixel memory (0xAARRGGBB words, top-down rows).
struct PixelView {
  uint32_t* Bits = nullptr;
  int Width = 0;
  int Height = 0;
  int Stride = 0;  // pixels per row
};

struct FontRequest {
  String Face;         // already mapped to an installed family
  int PixelSize = 13;  // the em height in pixels
  int Weight = 400;    // 100..900
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  bool FixedPitch = false;
  bool Antialias = true;
  bool operator==(const FontRequest&) const = default;
};

struct FontMetrics {
  int Ascent = 0;
  int Descent = 0;
  int Leading = 0;  // external leading
  int AveCharWidth = 0;
  int MaxCharWidth = 0;
  int XHeight = 0;
  int CapHeight = 0;     // height of a capital H above the baseline
  int LineWidth = 0;     // of underline and strike-out strokes
  int UnderlinePos = 0;  // rows from the baseline down to the underline's first row
  int StrikeOutPos = 0;  // above the baseline
};

class Font {
public:
  explicit Font(const FontRequest& request);
  // The font of a request, made once and shared by everyone who asks for the same: the controls
  // of a form mostly ask for one font, and each would otherwise measure its characters anew.
  // Never freed (its Qt font must not outlive the GUI application, which a program may destroy
  // before its statics go).
  static const Font& Shared(const FontRequest& request);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const FontRequest& GetRequest() const;
  const FontMetrics& GetMetrics() const;
  // The family the engine really uses for Latin text.
  String GetActualFamily() const;
  // Integer advance of each character (code point) of the text, without kerning, so that the width
  // of a text is the sum of its characters' advances.
  void Advances(const std::u32string& text, std::vector<int>& out) const;
  int GetAdvance(char32_t c) const;

  struct Impl;
  const Impl& impl() const { return *impl_; }

private:
  std::unique_ptr<Impl> impl_;
};

struct TextRun {
  const std::u32string* Text = nullptr;
  const int* Positions = nullptr;  // x offset of each character from the origin; nullptr: natural
  int X = 0;                       // the reference point, in device pixels
  int Y = 0;
  TPoint Shift;             // left end of the baseline from the reference point, before rotation
  uint32_t Color = 0;       // 0x00RRGGBB
  double AngleDegrees = 0;  // counter-clockwise around the origin
};

// Draws the glyphs of a run (foreground only) into the pixels, limited to the clip rectangles.
void DrawText(const PixelView& target, const Font& font, const TextRun& run, const std::vector<TRect>& clip);

// Writes the pixels as an opaque PNG file; false when the file cannot be written.
bool SavePng(const PixelView& pixels, const String& fileName);
// Reads a PNG file as opaque 0xFFRRGGBB pixels, rows top-down without gaps; false when the file
// cannot be read or is no image.
bool LoadPng(const String& fileName, std::vector<uint32_t>* pixels, int* width, int* height);

// The installed family that stands for a requested face name: a face whose widths an installed
// family reproduces (Arial) maps to that family, other known Windows faces to the closest
// installed family, Chinese faces and charsets to the CJK family, unknown names to the
// default sans-serif family.
String SubstituteFace(const String& face, int charset, bool fixedPitch);

// The families of the installed fonts, sorted.
std::vector<String> FontFamilies();

}  // namespace backend
