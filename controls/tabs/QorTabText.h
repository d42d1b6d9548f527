#pragma once
// Measuring a tab: its caption (lines split at CR LF, accelerator marks left out) and its
// content from the caption and the image beside, above, below or behind it.

#include <vector>

#include "platform/graphics/Graphics.h"

enum TQorImagePosition { ipLeft, ipTop, ipRight, ipBottom, ipBack, ipStretch };
VCL_ENUM_TYPEINFO(TQorImagePosition, "ipLeft", "ipTop", "ipRight", "ipBottom", "ipBack", "ipStretch")

// The caption's lines, split at each CR LF.
std::vector<String> SplitCaptionLines(const String& Caption);
// A caption line in the three pieces it is drawn in: the text before the accelerator mark, the
// accelerator character (underlined) and the rest; a doubled "&" stands for one "&" and marks
// nothing.
struct TQorCaptionPieces {
  String Before, Key, After;
};
TQorCaptionPieces SplitAcceleratorLine(const String& Line);
// The extent of each caption line with the canvas's font, its accelerator mark left out.
std::vector<TSize> MeasureCaptionLines(TCanvas* Canvas, const std::vector<String>& Lines);
// The caption's size from its lines' extents: horizontal text stacks its lines (widest by the sum
// of heights), vertical text sets them side by side (sum of heights by the widest).
TSize CaptionSize(const std::vector<TSize>& LineSizes, bool VerticalText);
// The caption measured with the canvas's font, as CaptionSize gives it.
TSize MeasureCaption(TCanvas* Canvas, const String& Caption, bool VerticalText);
// The content of a tab: the image and the text placed by Position, ImageMargin between them
// (added for the four side positions even without an image).
TSize TabContentSize(TQorImagePosition Position, Integer ImageMargin, TSize Image, TSize Text);
