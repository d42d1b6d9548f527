#pragma once
// The window every drop-down editor shows its drop-down part in, and the process-wide watch over
// the open ones.
//
// TqvCustomPopupWindow is a borderless form placed next to an owner control and listed, while it
// is shown, in one process-wide list of open popups (the last entry is the most recently opened
// one). It comes in two kinds: one that takes the focus (a top-level window owned by the owner's
// form, run in a local message loop until it is hidden) and one that does not (a tool window on
// the desktop that never activates; the keyboard stays with the owner).
//
// Three thread hooks close popups while any is open: a click outside them (on the owner's form,
// its caption included), the owner's form closing, hiding, moving out of sight or being
// destroyed, and the application losing activation; they keep the owner form's caption active
// and swallow Alt key presses a popup that does not take the focus must not see. They are
// installed with the list when the unit starts (on first use) and removed when it stops.
//
// Every scan over the list reads it afresh after each step that may run user code (events of
// the popups closed or shown again may open, close or destroy popups), and handles each popup at
// most once, so no scan can run on without end or touch a popup already destroyed.

#include <memory>
#include <vector>

#include "lookandfeel/qvContainer.h"
#include "lookandfeel/qvPopupWindow.h"

// The unit holding the list of open popups and its hooks.
extern TUnit qvContainerPopupsUnit;

class TqvCustomPopupWindow;

// Private messages of the popups: close (posted by PostPopupClose) and show again.
inline constexpr UINT QV_CLOSEPOPUP = WM_APP + 101;
inline constexpr UINT QV_SHOWPOPUP = WM_APP + 102;

class TqvCustomPopupWindow : public TqvPopupWindow {
  VCL_DECLARE_CLASS(TqvCustomPopupWindow, TqvPopupWindow)
public:
  explicit TqvCustomPopupWindow(TControl* AOwnerControl);
  ~TqvCustomPopupWindow() override;
  static void DescribeMessages(TMessageMapBuilder<TqvCustomPopupWindow>& M);

  // Shows the popup unless it is open already or its owner control is not visible. A popup that
  // takes the focus returns only once it is hidden again.
  virtual void Popup(TWinControl* AFocusedControl);
  void ClosePopup() override;
  virtual bool FitsToWorkArea() { return false; }
  // Fits the size and P to the work area nearest P when FitsToWorkArea.
  virtual void ClampToWorkArea(TPoint& P);
  // Page, arrow, Home and End keys and F4 still reach the owner of a popup without focus.
  virtual bool IsPopupKey(Word Key);
  virtual void CloseOnResult() { ClosePopup(); }
  void GetOwnerScreenBounds(TRect& R) override;
  void InheritOwnerFont() override {}

  bool CanFocus() override { return GetVisible(); }
  bool Focused() override;
  bool IsOwnerControlVisible();
  TControl* GetOwnerControl() const { return ownerControl_; }
  TWinControl* GetFocusedControl() const { return focusedControl_; }
  bool GetTakesFocus() const { return takesFocus_; }
  void SetTakesFocus(bool Value);
  bool GetTopMostWithParent() const { return topMostWithParent_; }
  void SetTopMostWithParent(bool Value);
  // True while the popup is closed through its close message or by a click the hooks saw.
  bool IsClosingByMessage() const { return closingByMessage_; }

  // The look: a container style, and the view info that gives the client rectangle and paints
  // the window. Both are made on first use through the class operations (which answer for the
  // whole object only once it is constructed).
  TqvContainerStyle* GetStyle();
  TqvContainerViewInfo* GetViewInfo();
  virtual TqvContainerStyleClass StyleClass() { return ContainerStyleClassOf<TqvContainerStyle>; }
  virtual TqvContainerViewInfoClass ViewInfoClass() { return ContainerViewInfoClassOf<TqvContainerViewInfo>; }

  TNotifyEvent GetOnClosed() const { return onClosed_; }
  void SetOnClosed(const TNotifyEvent& Value) { onClosed_ = Value; }
  TNotifyEvent GetOnClosing() const { return onClosing_; }
  void SetOnClosing(const TNotifyEvent& Value) { onClosing_ = Value; }
  TNotifyEvent GetOnShowed() const { return onShowed_; }
  void SetOnShowed(const TNotifyEvent& Value) { onShowed_ = Value; }
  TNotifyEvent GetOnShowing() const { return onShowing_; }
  void SetOnShowing(const TNotifyEvent& Value) { onShowing_ = Value; }

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void CreateHandle() override;
  void Deactivate() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void HandleVisibleChange() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  virtual void DoClosed();
  virtual void DoClosing();
  virtual void DoShowed();
  virtual bool ErasesBackground() { return false; }
  // Told whenever the style changes.
  virtual void StyleChanged() {}
  void AdjustClientRect(TRect& Rect) override;
  void Paint() override;
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}

private:
  TNotifyEvent onClosed_;
  TNotifyEvent onClosing_;
  TNotifyEvent onShowed_;
  TNotifyEvent onShowing_;
  friend class TqvPopupHooks;
  void WMActivateApp(TMessage& Message) {}
  void WMEraseBkgnd(TMessage& Message);
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);
  void QVClosePopup(TMessage& Message);
  void QVShowPopup(TMessage& Message);
  // Recreates the window and shows an open popup again after a change of kind.
  void KindChanged();
  void RunLocalLoop();
  TWinControl* FocusTarget(TWinControl* AFocusedControl);
  void StyleNotified(TqvContainerStyle*) { StyleChanged(); }

  TControl* ownerControl_;
  TWinControl* focusedControl_ = nullptr;
  bool takesFocus_ = true;
  bool topMostWithParent_ = false;
  bool closingByMessage_ = false;
  std::unique_ptr<TqvContainerStyle> style_;
  std::unique_ptr<TqvContainerViewInfo> viewInfo_;
};

// The open popups, the most recently opened last.
const std::vector<TqvCustomPopupWindow*>& OpenPopupWindows();
bool IsPopupWindowShown(TqvCustomPopupWindow* APopup);
// Posts the close message: the popup closes once the current message is handled, and the owner
// control's window is told it has the focus again.
void PostPopupClose(TqvCustomPopupWindow* APopup);
// The window of the owner control of the first popup up AWnd's parent chain (AWnd itself, when it
// lies on no popup): the window that stands for a popup's contents towards the rest of the form.
HWND GetPopupOwnerWindow(HWND AWnd);
// AWnd belongs to an open popup that hangs on AControl: one whose owner control is AControl, or,
// when AControl is a popup, one whose owner control lies on it (a nested popup). Part of what
// IsRelatedWindow answers.
bool IsRelatedToOpenPopups(TWinControl* AControl, HWND AWnd);
