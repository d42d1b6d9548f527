#include "controls/tabs/QorOutline.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "controls/tabs/QorCommon.h"

void TQorOutlineCommands::AddOutline(const std::vector<TPoint>& Points) {
  if (Points.empty()) return;
  AddPen();
  AddMoveTo(Points.front());
  for (size_t i = 1; i < Points.size(); ++i) AddLineTo(Points[i]);
}

bool TQorOutlineCommands::HasShadow() const {
  for (size_t i = 0; i < list_.size(); i += list_[i] == ckPen ? 1 : 3)
    if (list_[i] == ckShadow30 || list_[i] == ckShadow15) return true;
  return false;
}

namespace {

// Every pixel from From to To, both included: a column when x stays, else a row at the lower
// end's height.
TRect ShadowLineRect(const TPoint& From, const TPoint& To) {
  if (From.X == To.X) return TRect(From.X, std::min(From.Y, To.Y), From.X + 1, std::max(From.Y, To.Y) + 1);
  return TRect(std::min(From.X, To.X), std::max(From.Y, To.Y), std::max(From.X, To.X) + 1, std::max(From.Y, To.Y) + 1);
}

// Black mixed into a scan-line pixel (0xAARRGGBB) by Weight, as a drawn pixel is written (no alpha).
std::uint32_t DarkenedPixel(std::uint32_t Pixel, Byte Weight) {
  COLORREF mixed =
      ColorToRGB(WeightedColorMix(clBlack, TColor(RGB(BYTE(Pixel >> 16), BYTE(Pixel >> 8), BYTE(Pixel))), Weight));
  return std::uint32_t(GetRValue(mixed)) << 16 | std::uint32_t(GetGValue(mixed)) << 8 | GetBValue(mixed);
}

// The first scan line of Rows in Bitmap and the distance from one to the next, so that a column
// as tall as the strip (a card's side) is walked without looking each of its rows up.
struct TScanLines {
  std::uint32_t* First;
  std::ptrdiff_t Step;
};
TScanLines ScanLines(TBitmap* Bitmap, const TRect& Rows) {
  auto* first = static_cast<std::uint32_t*>(Bitmap->GetScanLine(Rows.Top));
  std::ptrdiff_t step =
      Rows.GetHeight() > 1 ? static_cast<std::uint32_t*>(Bitmap->GetScanLine(Rows.Top + 1)) - first : 0;
  return {first, step};
}

// The parent's pixels under the line, darkened, are written straight into the target's, rather
// than darkened in place, copied through the canvases and put back.
void ShadowLine(TBitmap* Target, TBitmap* Parent, const TPoint& From, const TPoint& To, Byte Weight) {
  TRect line = ShadowLineRect(From, To);
  TRect both(0, 0, std::min(Parent->GetWidth(), Target->GetWidth()),
             std::min(Parent->GetHeight(), Target->GetHeight()));
  if (!IntersectRect(line, line, both)) return;
  TScanLines from = ScanLines(Parent, line), to = ScanLines(Target, line);
  // A background is mostly one colour: the last blend is reused while the pixels repeat.
  std::uint32_t lastPixel = 0, lastDarkened = DarkenedPixel(0, Weight);
  for (Integer y = line.Top; y < line.Bottom; ++y, from.First += from.Step, to.First += to.Step) {
    for (Integer x = line.Left; x < line.Right; ++x) {
      if (from.First[x] != lastPixel) lastPixel = from.First[x], lastDarkened = DarkenedPixel(lastPixel, Weight);
      to.First[x] = lastDarkened;
    }
  }
}

}  // namespace

template <class F>
void TQorOutlineCommands::Walk(F&& Step) const {
  TPoint pen{0, 0};
  for (size_t i = 0; i < list_.size();) {
    Integer kind = list_[i];
    if (kind == ckPen) {
      Step(kind, pen, pen);
      ++i;
      continue;
    }
    TPoint target{list_[i + 1], list_[i + 2]};
    i += 3;
    Step(kind, pen, target);
    if (kind != ckColor) pen = target;
  }
}

std::vector<TRect> TQorOutlineCommands::ShadowRects() const {
  std::vector<TRect> rects;
  Walk([&](Integer kind, const TPoint& pen, const TPoint& target) {
    if (kind == ckShadow30 || kind == ckShadow15) rects.push_back(ShadowLineRect(pen, target));
  });
  return rects;
}

void TQorOutlineCommands::Replay(TBitmap* Target, TColor OutlineColor, TBitmap* ParentImage) {
  TCanvas* Canvas = Target->GetCanvas();
  Walk([&](Integer kind, const TPoint& pen, const TPoint& target) {
    switch (kind) {
      case ckPen: Canvas->GetPen()->SetColor(OutlineColor); break;
      case ckMoveTo: Canvas->MoveTo(target.X, target.Y); break;
      case ckLineTo: Canvas->LineTo(target.X, target.Y); break;
      case ckShadow30:
      case ckShadow15:
        if (ParentImage) ShadowLine(Target, ParentImage, pen, target, kind == ckShadow30 ? 30 : 15);
        Canvas->MoveTo(target.X, target.Y);
        break;
      default: break;  // the colour is computed once by the caller
    }
  });
}
