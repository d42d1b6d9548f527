#pragma once
// PDF documents drawn as vectors: paths, text in embedded fonts and images. The interface is free
// of Qt; the implementation paints with QPainter on a QPdfWriter. Coordinates are device pixels
// at the document's resolution, from the sheet's top-left corner.

#include <memory>
#include <vector>

#include "platform/backend/graphics/FontEngine.h"

namespace backend {

struct PointF {
  double X = 0;
  double Y = 0;
};

struct VectorPen {
  uint32_t Color = 0;  // 0x00RRGGBB
  double Width = 1;
  int Style = 0;  // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot
  bool operator==(const VectorPen&) const = default;
};

struct VectorBrush {
  uint32_t Color = 0;             // solid colour, hatch lines
  int Hatch = -1;                 // 0..5: horizontal, vertical, forward and backward diagonal, cross,
                                  // diagonal cross; -1: none
  bool OpaqueBackground = false;  // hatches: fill between the lines with Background
  uint32_t Background = 0;
  std::vector<uint32_t> Pattern;  // a tiled pattern when not empty
  int PatternWidth = 0;
  int PatternHeight = 0;
};

class PdfDocument {
public:
  // Starts writing the file; EInOutError when it cannot be created.
  PdfDocument(const String& fileName, const String& title, int dpi);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  int GetResolution() const;
  // Starts the first or the next page with the sheet's size.
  void BeginPage(double widthMm, double heightMm);
  int GetPageCount() const;
  // Limits what follows to the rectangles; an empty list removes the limit. Setting the limit in
  // force changes nothing.
  void SetClip(const std::vector<TRect>& Value);
  // Figures filled by the brush (nonzero winding or even-odd) and stroked by the pen; either may
  // be nullptr.
  void DrawPath(const std::vector<std::vector<PointF>>& figures, bool closed, bool winding, const VectorPen* pen,
                const VectorBrush* brush);
  // A run of text in the font (sized in device pixels), shown only inside the rectangles of Clip
  // (empty: anywhere). A run placed by its advances whose ink lies inside Clip and inside the
  // limit in force leaves the limit as it is: a change of the limit writes the page's whole
  // graphics state again.
  void DrawText(const Font& font, const TextRun& run, const std::vector<TRect>& Clip);
  // An image stretched into the box; premultiplied alpha when alpha is set, times opacity.
  void DrawImage(const PixelView& pixels, bool alpha, double opacity, double x, double y, double width, double height);
  // Ends the document; EInOutError when it could not be written.
  void Finish();

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace backend
