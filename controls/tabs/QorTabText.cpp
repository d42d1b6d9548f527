#include "controls/tabs/QorTabText.h"

#include <algorithm>

#include "platform/vcl/Menus.h"

std::vector<String> SplitCaptionLines(const String& Caption) {
  std::vector<String> lines;
  size_t start = 0;
  for (size_t at; (at = Caption.find("\r\n", start)) != String::npos; start = at + 2)
    lines.push_back(Caption.substr(start, at - start));
  lines.push_back(Caption.substr(start));
  return lines;
}

TQorCaptionPieces SplitAcceleratorLine(const String& Line) {
  TQorCaptionPieces pieces;
  size_t i = 0;
  for (; i < Line.size(); ++i) {
    if (Line[i] != '&' || i + 1 == Line.size()) {
      pieces.Before += Line[i];
      continue;
    }
    if (Line[i + 1] == '&') {
      pieces.Before += '&';
      ++i;
      continue;
    }
    // The marked character, with the continuation bytes of its UTF-8 sequence.
    size_t length = 1;
    while (i + 1 + length < Line.size() && (Byte(Line[i + 1 + length]) & 0xC0) == 0x80) ++length;
    pieces.Key = Line.substr(i + 1, length);
    pieces.After = StripHotkey(Line.substr(i + 1 + length));
    return pieces;
  }
  return pieces;
}

std::vector<TSize> MeasureCaptionLines(TCanvas* Canvas, const std::vector<String>& Lines) {
  std::vector<TSize> sizes;
  for (const String& line : Lines) sizes.push_back(Canvas->TextExtent(StripHotkey(line)));
  return sizes;
}

TSize CaptionSize(const std::vector<TSize>& LineSizes, bool VerticalText) {
  Integer widest = 0, heights = 0;
  for (TSize size : LineSizes) {
    widest = std::max(widest, size.cx);
    heights += size.cy;
  }
  return VerticalText ? TSize{heights, widest} : TSize{widest, heights};
}

TSize MeasureCaption(TCanvas* Canvas, const String& Caption, bool VerticalText) {
  return CaptionSize(MeasureCaptionLines(Canvas, SplitCaptionLines(Caption)), VerticalText);
}

TSize TabContentSize(TQorImagePosition Position, Integer ImageMargin, TSize Image, TSize Text) {
  switch (Position) {
    case ipLeft:
    case ipRight: return {ImageMargin + Image.cx + Text.cx, std::max(Image.cy, Text.cy)};
    case ipTop:
    case ipBottom: return {std::max(Image.cx, Text.cx), ImageMargin + Image.cy + Text.cy};
    case ipBack: return {std::max(Image.cx, Text.cx), std::max(Image.cy, Text.cy)};
    case ipStretch: return Text;
  }
  return Text;
}
