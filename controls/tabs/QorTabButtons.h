#pragma once
// The child controls a tab strip makes inside itself on demand: the pair of scroll arrows shown
// when the tabs do not fit, the close button and the button listing the tabs in a menu. They are
// told apart from the user's children by their class and stay out of the form designer.

#include <memory>

#include "controls/tabs/QorCommon.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"

class TQorCustomTabControl;

// The face every child button shares in the classic look: a gradient (or a flat fill) framed in
// FrameColor; a pressed button turns the gradient round.
void DrawChildButtonFace(TCanvas* Canvas, const TRect& Rect, TQorCustomTabControl* Strip, TColor FrameColor,
                         bool Pressed);

// The common ground of the three: the strip they belong to, their frame colour, and a window that
// is never seen by the designer.
class TQorTabChildButton : public TCustomControl {
  VCL_DECLARE_CLASS(TQorTabChildButton, TCustomControl)
public:
  TQorTabChildButton(TComponent* AOwner, TQorCustomTabControl* Strip);
  static void DescribeMessages(TMessageMapBuilder<TQorTabChildButton>& M);
  TQorCustomTabControl* GetStrip() const { return strip_; }
  TColor GetFrameColor() const { return frameColor_; }
  virtual void SetFrameColor(TColor Value);

protected:
  bool IsUsingVisualStyle();
  bool InsideClient(Integer X, Integer Y) { return X >= 0 && Y >= 0 && X < GetWidth() && Y < GetHeight(); }

private:
  void WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }
  void CMDesignHitTest(TMessage& Message) { Message.Result = 1; }
  TQorCustomTabControl* strip_;
  TColor frameColor_ = clBtnShadow;
};

// The two scroll arrows: a click scrolls once; holding scrolls after the repeat delay, then at
// the repeat interval, and once more when released over the same half.
class TQorTabScroller : public TQorTabChildButton {
  VCL_DECLARE_CLASS(TQorTabScroller, TQorTabChildButton)
public:
  using TQorTabChildButton::TQorTabChildButton;
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TQorTabScroller>& M);

  TOrientation GetOrientation() const { return orientation_; }
  virtual void SetOrientation(TOrientation Value);
  // Which half was pressed: 0 down/left, 1 up/right.
  Integer GetPressedHalf() const { return pressedHalf_; }
  bool GetInside() const { return inside_; }
  // Whether the down/left or the up/right half scrolls backward, and whether that way is blocked.
  bool DownLeftMeansBack() const;
  bool IsBackBlocked() const;
  bool IsForwardBlocked() const;

  TNotifyEvent GetOnUpRightClick() const { return onUpRightClick_; }
  void SetOnUpRightClick(const TNotifyEvent& Value) { onUpRightClick_ = Value; }
  TNotifyEvent GetOnDownLeftClick() const { return onDownLeftClick_; }
  void SetOnDownLeftClick(const TNotifyEvent& Value) { onDownLeftClick_ = Value; }

  static constexpr Cardinal InitialRepeatDelay = 400, RepeatInterval = 100;

protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

private:
  TNotifyEvent onUpRightClick_;
  TNotifyEvent onDownLeftClick_;
  Integer HalfAt(Integer X, Integer Y);
  void RepeatStep(TObject* Sender);
  void LetGo();
  void RaisePressed();
  void WMCancelMode(TMessage& Message);
  void PaintHalf(TCanvas* Canvas, const TRect& Rect, Integer Half, TQorArrowDirection Direction);

  TOrientation orientation_ = orHorizontal;
  Integer pressedHalf_ = 0;
  bool tracking_ = false;
  bool inside_ = false;
  // A scroll of the repeat step raised: the cancel request the application's handling of that
  // error sends does not end the press.
  bool repeatFailed_ = false;
  std::unique_ptr<TTimer> timer_;
};

// Press, move and release as a push button does; a release inside raises the click.
class TQorTabPushChild : public TQorTabChildButton {
  VCL_DECLARE_CLASS(TQorTabPushChild, TQorTabChildButton)
public:
  using TQorTabChildButton::TQorTabChildButton;
  static void DescribeMessages(TMessageMapBuilder<TQorTabPushChild>& M);
  bool GetPressed() const { return pressed_; }

protected:
  virtual void Clicked() = 0;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

private:
  void WMCancelMode(TMessage& Message);
  bool tracking_ = false;
  bool pressed_ = false;
};

class TQorTabCloseButton : public TQorTabPushChild {
  VCL_DECLARE_CLASS(TQorTabCloseButton, TQorTabPushChild)
public:
  using TQorTabPushChild::TQorTabPushChild;
  TNotifyEvent GetOnClose() const { return onClose_; }
  void SetOnClose(const TNotifyEvent& Value) { onClose_ = Value; }

protected:
  void Paint() override;
  void Clicked() override { onClose_(this); }

private:
  TNotifyEvent onClose_;
};

// Lists the visible tabs in its own menu; choosing one selects that tab.
class TQorTabMenuButton : public TQorTabPushChild {
  VCL_DECLARE_CLASS(TQorTabMenuButton, TQorTabPushChild)
public:
  TQorTabMenuButton(TComponent* AOwner, TQorCustomTabControl* Strip);
  static void DescribePublished(TPublishedInfo& P);
  TPopupMenu* GetMenu() const { return menu_.get(); }
  // Fills the menu with the visible tabs (the selected one checked).
  void BuildMenu();
  TNotifyEvent GetOnDisplayMenu() const { return onDisplayMenu_; }
  void SetOnDisplayMenu(const TNotifyEvent& Value) { onDisplayMenu_ = Value; }

protected:
  void Paint() override;
  void Clicked() override;

private:
  TNotifyEvent onDisplayMenu_;
  void ItemClick(TObject* Sender);
  std::unique_ptr<TPopupMenu> menu_;
};
