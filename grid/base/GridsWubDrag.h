#pragma once
// The floating windows grids show while a column is dragged: a translucent pop-up window
// (TGridDragWinWub), the drag image (TGridDragBoxWub) and the red drop-position marker
// (TGridMoveLineWub), whose arrow heads point at the gap the column will land in. One marker and
// one drag box are shared by every grid.

#include "platform/graphics/Graphics.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/ExtCtrls.h"

class TGridDragWinWub : public TWinControl {
  VCL_DECLARE_CLASS(TGridDragWinWub, TWinControl)
public:
  explicit TGridDragWinWub(TComponent* AOwner);
  // 255 opaque; where layered windows are missing the window is always opaque.
  Byte GetAlphaBlendValue() const { return alphaBlendValue_; }
  void SetAlphaBlendValue(Byte Value);
  // Pixels of this colour are see-through; 0: no colour key.
  TColor GetTransparentColor() const { return transparentColor_; }
  void SetTransparentColor(TColor Value);
  // Moves to the screen position of the control's client point, size kept.
  virtual void MoveTo(TControl* Control, TPoint Pt);
  virtual void MoveToSized(TControl* Control, TPoint Pt, Integer AWidth, Integer AHeight);
  // Moves, sizes and shows the window topmost without taking the activation.
  virtual void ShowAt(TControl* Control, TPoint Pt, Integer AWidth, Integer AHeight);
  virtual void ShowAtWidth(TControl* Control, TPoint Pt, Integer AHeight);
  bool IsShown() const { return GetVisible(); }
  void ApplyLayering();

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;

private:
  Byte alphaBlendValue_ = 200;
  TColor transparentColor_ = TColor(0);
};

class TGridDragBoxWub : public TGridDragWinWub {
  VCL_DECLARE_CLASS(TGridDragBoxWub, TGridDragWinWub)
public:
  using TGridDragWinWub::TGridDragWinWub;
  static TGridDragBoxWub* Shared();
  ~TGridDragBoxWub() override;
  static void DescribeMessages(TMessageMapBuilder<TGridDragBoxWub>& M);
  // What the box shows: the image of what is dragged, from its top-left corner.
  TBitmap* GetPicture() { return &picture_; }

private:
  void WMPaint(TMessage& Message);
  TBitmap picture_;
};

class TGridMoveLineWub : public TGridDragWinWub {
  VCL_DECLARE_CLASS(TGridMoveLineWub, TGridDragWinWub)
public:
  explicit TGridMoveLineWub(TComponent* AOwner);
  ~TGridMoveLineWub() override;
  // The shared marker, made on first use (owned by the application); Existing does not make it.
  static TGridMoveLineWub* Shared();
  static TGridMoveLineWub* Existing();
  bool GetVertical() const { return vertical_; }
  // Shows the marker for a gap at Pt (grid client point) ALength long.
  void ShowMarker(TControl* Control, TPoint Pt, Integer ALength, bool AVertical);
  void MoveTo(TControl* Control, TPoint Pt) override;

private:
  void ShowOrientation();
  TShape* shapes_[14] = {};
  bool vertical_ = true;
};
