#pragma once
// What the graphics backend's painters share of the font engine: the Qt font behind an engine
// font, and positioned runs drawn as glyph runs.

#include <QFont>
#include <QPainter>
#include <string>

#include "platform/backend/graphics/FontEngine.h"

namespace backend {

QFont QtFontOf(const Font& font);

// Draws each character of the text with its baseline origin at Origin plus its position along
// the baseline, in the painter's current pen, as drawing each character alone would draw it
// (the same glyphs, the same fallback faces) but as one glyph run for each face in turn.
// Underlined and struck-out fonts are drawn a character at a time: a glyph run would draw one
// line under the whole run, where each character draws its own.
void DrawPositioned(QPainter& painter, const Font& font, QPointF origin, const std::u32string& text,
                    const int* positions);

}  // namespace backend
