#include "controls/tabs/QorOutline.h"

#include <algorithm>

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
// end's height; in increasing order.
void ShadowLine(TCanvas* Canvas, TCanvas* Parent, const TPoint& From, const TPoint& To,
                Byte Weight) {
  auto blend = [&](Integer x, Integer y) {
    Canvas->SetPixels(x, y, WeightedColorMix(clBlack, Parent->GetPixels(x, y), Weight));
  };
  if (From.X == To.X) {
    for (Integer y = std::min(From.Y, To.Y); y <= std::max(From.Y, To.Y); ++y) blend(From.X, y);
    return;
  }
  Integer y = std::max(From.Y, To.Y);
  for (Integer x = std::min(From.X, To.X); x <= std::max(From.X, To.X); ++x) blend(x, y);
}

}  // namespace

void TQorOutlineCommands::Replay(TCanvas* Canvas, TColor OutlineColor, TBitmap* ParentImage) const {
  TPoint pen{0, 0};
  for (size_t i = 0; i < list_.size();) {
    Integer kind = list_[i];
    if (kind == ckPen) {
      Canvas->GetPen()->SetColor(OutlineColor);
      ++i;
      continue;
    }
    TPoint target{list_[i + 1], list_[i + 2]};
    i += 3;
    switch (kind) {
      case ckMoveTo: Canvas->MoveTo(target.X, target.Y); break;
      case ckLineTo: Canvas->LineTo(target.X, target.Y); break;
      case ckShadow30:
      case ckShadow15:
        if (ParentImage)
          ShadowLine(Canvas, ParentImage->GetCanvas(), pen, target, kind == ckShadow30 ? 30 : 15);
        Canvas->MoveTo(target.X, target.Y);
        break;
      default: break;  // the colour is computed once by the caller
    }
    if (kind != ckColor) pen = target;
  }
}
