#pragma once
// The button control that shows an edit button inside an editor: its face painted by
// PaintEditButtonFace, the half of a two-part (up-down) face that is pressed, auto-repeat while
// a two-part face is held, and latching down while a drop-down is open.

#include <vector>

#include "grid/base/EditButtonsWub.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"

class TEditButtonControlWub : public TSpeedButton {
  VCL_DECLARE_CLASS(TEditButtonControlWub, TSpeedButton)
public:
  explicit TEditButtonControlWub(TComponent* AOwner);

  // Drawn hot (the classic flat look's hover).
  bool GetActive() const { return active_; }
  void SetActive(bool Value);
  TEditButtonStyleWub GetStyle() const { return style_; }
  void SetStyle(TEditButtonStyleWub Value);
  bool GetLatchedDown() const { return latchedDown_; }
  // Holds the button down (group 1, down, not all up) or lets it go.
  void SetLatchedDown(bool Value);
  // 0 none, 1 the face or the upper half, 2 the lower half.
  Integer GetPressedPart() const { return pressedPart_; }
  // Fires at the press and at every auto-repeat tick.
  TButtonDownEventWub GetOnDown() const { return onDown_; }
  void SetOnDown(const TButtonDownEventWub& Value) { onDown_ = Value; }

protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void Click() override;
  virtual void DoDown(bool TopButton, bool& AutoRepeat);
  void DrawFlatCaption();

private:
  TButtonDownEventWub onDown_;
  bool IsTwoPart() const { return style_ == ebsUpDownWub || style_ == ebsAltUpDownWub; }
  bool IsPressed() const { return state_ == bsDown || state_ == bsExclusive; }
  bool IsHot() const;
  void UpdatePressedPart(Integer Y);
  void RepeatTick(TObject* Sender);
  bool CanRepeat() const;
  void LetGo();
  void StopRepeat();

  bool active_ = false;
  bool latchedDown_ = false;
  Integer pressedPart_ = 0;
  bool suppressClick_ = false;
  TEditButtonStyleWub style_ = ebsDropDownWub;
  TTimer* repeatTimer_ = nullptr;  // owned as a component; made on first need
};

// The published form of the button control.
class TSpeedButtonWub : public TEditButtonControlWub {
  VCL_DECLARE_CLASS(TSpeedButtonWub, TEditButtonControlWub)
public:
  using TEditButtonControlWub::TEditButtonControlWub;
  static void DescribePublished(TPublishedInfo& P);
};

// The button controls an editor shows, each with the separator line drawn before it.
struct TEditButtonControlLineRec {
  TShape* ButtonLine = nullptr;
  TEditButtonControlWub* EditButtonControl = nullptr;
};
using TEditButtonControlList = std::vector<TEditButtonControlLineRec>;
