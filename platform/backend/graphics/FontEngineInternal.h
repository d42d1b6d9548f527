#pragma once
// What the graphics backend's painters share of the font engine: the Qt font behind an engine
// font, and texts placed character by character drawn as glyph runs.

#include <QFont>
#include <QGlyphRun>
#include <QPainter>
#include <string>
#include <vector>

#include "platform/backend/graphics/FontEngine.h"

namespace backend {

QFont QtFontOf(const Font& font);

// A text whose characters are placed along the baseline by the caller, ready to draw: each
// character as drawing it alone would draw it (the same glyphs, the same fallback faces), but as
// one glyph run for each face in turn. Underlined and struck-out fonts are drawn a character at a
// time: a glyph run would draw one line under the whole run, where each character draws its own.
class TPositionedText {
public:
  TPositionedText(const Font& font, const std::u32string& text, const int* positions);
  // The box the glyphs' ink covers, from the origin; empty when it is not known (a font drawn a
  // character at a time).
  const QRectF& GetInk() const { return ink_; }
  // Draws the text in the painter's pen with the baseline's origin at Origin.
  void Draw(QPainter& painter, QPointF origin) const;

private:
  const Font& font_;
  const std::u32string& text_;
  const int* positions_;
  std::vector<QGlyphRun> runs_;
  QRectF ink_;
};

// Whether the ink in the box falls inside the clip (non-overlapping rectangles), which then changes
// nothing of it. (The box is the pixels of the glyphs as the engine renders them.)
bool InsideClip(const QRectF& ink, const std::vector<TRect>& clip);

}  // namespace backend
