#pragma once
// The separator: a thin line showing a two-colour gradient, its highlight in the middle or at
// one end, laid horizontally or vertically.

#include "controls/tabs/QorCommon.h"
#include "controls/tabs/QorGrafx.h"
#include "platform/vcl/Controls.h"

enum TQorHighlightLocation { hlCenter, hlUpperLeft, hlLowerRight };
VCL_ENUM_TYPEINFO(TQorHighlightLocation, "hlCenter", "hlUpperLeft", "hlLowerRight")

class TQorSeparator : public TGraphicControl {
  VCL_DECLARE_CLASS(TQorSeparator, TGraphicControl)
public:
  explicit TQorSeparator(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TQorSeparator>& M);

  TColor GetHighlightColor() const { return highlightColor_; }
  virtual void SetHighlightColor(TColor Value);
  TQorHighlightLocation GetHighlightLocation() const { return highlightLocation_; }
  virtual void SetHighlightLocation(TQorHighlightLocation Value);
  bool GetShowGradient() const { return showGradient_; }
  virtual void SetShowGradient(bool Value);
  TOrientation GetOrientation() const { return orientation_; }
  virtual void SetOrientation(TOrientation Value);

  // The gradient the separator paints, chosen from the colours, location and orientation.
  TQorGradientKind GetGradientKind() const { return gradientKind_; }
  TColor GetStartColor() const { return startColor_; }
  TColor GetStopColor() const { return stopColor_; }

protected:
  void Loaded() override;
  void Paint() override;

private:
  void CMColorChanged(TMessage& Message);
  void ChooseGradient();

  TColor highlightColor_ = clHighlight;
  TQorHighlightLocation highlightLocation_ = hlCenter;
  bool showGradient_ = true;
  TOrientation orientation_ = orHorizontal;
  TQorGradientKind gradientKind_ = gkHorizontalMirror;
  TColor startColor_ = clBtnFace;
  TColor stopColor_ = clHighlight;
};
