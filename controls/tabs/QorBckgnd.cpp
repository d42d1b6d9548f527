#include "controls/tabs/QorBckgnd.h"

#include <algorithm>

#include "platform/classes/PublishedDescription.h"
#include "platform/vcl/MessageMap.h"

VCL_IMPLEMENT_CLASS(TQorSeparator)
VCL_IMPLEMENT_MESSAGES(TQorSeparator)

TQorSeparator::TQorSeparator(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 200, 2);
  SetColor(clBtnFace);
  SetParentColor(true);
  ChooseGradient();
}

void TQorSeparator::DescribePublished(TPublishedInfo& P) {
  P.Property("HighlightColor", &TQorSeparator::GetHighlightColor, &TQorSeparator::SetHighlightColor)
      .Default(clHighlight);
  P.Property("HighlightLocation", &TQorSeparator::GetHighlightLocation, &TQorSeparator::SetHighlightLocation)
      .Default(hlCenter);
  P.Property("Orientation", &TQorSeparator::GetOrientation, &TQorSeparator::SetOrientation).Default(orHorizontal);
  P.Property("ShowGradient", &TQorSeparator::GetShowGradient, &TQorSeparator::SetShowGradient).NoDefault();
  P.Property("Height", &TQorSeparator::GetHeight, &TQorSeparator::SetHeight).Default(2);
  P.Property("Width", &TQorSeparator::GetWidth, &TQorSeparator::SetWidth).Default(200);
  P.Property("ParentColor", &TQorSeparator::GetParentColor, &TQorSeparator::SetParentColor).Default(true);
}

void TQorSeparator::DescribeMessages(TMessageMapBuilder<TQorSeparator>& M) {
  M.On<&TQorSeparator::CMColorChanged>(CM_COLORCHANGED);
}

void TQorSeparator::SetHighlightColor(TColor Value) {
  if (Value == highlightColor_) return;
  highlightColor_ = Value;
  ChooseGradient();
  Invalidate();
}

void TQorSeparator::SetHighlightLocation(TQorHighlightLocation Value) {
  if (Value == highlightLocation_) return;
  highlightLocation_ = Value;
  ChooseGradient();
  Invalidate();
}

void TQorSeparator::SetShowGradient(bool Value) {
  if (Value == showGradient_) return;
  showGradient_ = Value;
  Invalidate();
}

void TQorSeparator::SetOrientation(TOrientation Value) {
  if (Value == orientation_) return;
  orientation_ = Value;
  if (!GetComponentState().Contains(csLoading)) SetBounds(GetLeft(), GetTop(), GetHeight(), GetWidth());
  ChooseGradient();
  Invalidate();
}

void TQorSeparator::Loaded() {
  TGraphicControl::Loaded();
  ChooseGradient();
}

void TQorSeparator::CMColorChanged(TMessage& Message) {
  ChooseGradient();
  InheritedMessage<TQorSeparator>(Message);
}

// The highlight in the middle mirrors the gradient; at one end it runs from or to that end.
void TQorSeparator::ChooseGradient() {
  bool horizontal = orientation_ == orHorizontal;
  TColor color = GetColor();
  switch (highlightLocation_) {
    case hlCenter:
      gradientKind_ = horizontal ? gkHorizontalMirror : gkVerticalMirror;
      startColor_ = color, stopColor_ = highlightColor_;
      break;
    case hlUpperLeft:
      gradientKind_ = horizontal ? gkHorizontal : gkVertical;
      startColor_ = highlightColor_, stopColor_ = color;
      break;
    case hlLowerRight:
      gradientKind_ = horizontal ? gkHorizontal : gkVertical;
      startColor_ = color, stopColor_ = highlightColor_;
      break;
  }
}

void TQorSeparator::Paint() {
  TCanvas* canvas = GetCanvas();
  if (!showGradient_ || !GetFullColorDisplay()) {
    canvas->GetBrush()->SetColor(showGradient_ ? stopColor_ : GetColor());
    canvas->FillRect(GetClientRect());
    return;
  }
  if (GetWidth() < 1 || GetHeight() < 1)
    SetBounds(GetLeft(), GetTop(), std::max(GetWidth(), 1), std::max(GetHeight(), 1));
  DrawGradientFill(canvas, GetClientRect(), gradientKind_, startColor_, stopColor_, 1);
}
