#pragma once
// What the custom controls, containers, popups and editors share: drag detection, mouse and key
// state, mapping between windows, the work area under a point, accelerator removal, popup-menu
// dispatch; the timer component whose timers all run on one hidden window; the settings
// controller that tells controls the system's scroll-bar metrics changed; and hot tracking, one
// 10-ms poll per tracked object that reports the moment the mouse leaves it.

#include <memory>
#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Menus.h"
#include "lookandfeel/qvLookAndFeels.h"

// ---- Free routines --------------------------------------------------------------------------

// Some control up the parent chain (not the control itself) has its window.
bool HasParentWithHandle(TControl* AControl);
enum TqvDragDetect { ddNone, ddDrag, ddCancel };
// A modal loop with the mouse captured: ddNone when a button goes up, ddDrag when the mouse
// leaves the square of twice the drag threshold around where it was, ddCancel on Esc or when
// the capture goes elsewhere. The capture is released in every case.
TqvDragDetect DetectDrag(HWND AWnd);
UINT GetDblClickTime();
// The work area of the monitor nearest P (the primary work area without monitor information).
void GetWorkAreaAt(const TPoint& P, TRect& R);
void GetCursorPosition(TPoint& P);
bool IsChildWindowStyle(HWND AWnd);
bool IsWindowOrChild(HWND AParent, HWND AWnd);
bool IsCtrlPressed();
// Strictly nearer than the drag threshold on both axes.
bool IsWithinDragThreshold(const TPoint& AStart, Integer X, Integer Y);
bool IsPrintableChar(char16_t C);
void MapPointBetweenWindows(HWND AFrom, HWND ATo, TPoint& P);
void MapRectBetweenWindows(HWND AFrom, HWND ATo, TRect& R);
// "&" marks are dropped and the character after one is kept as it is ("&&" gives "&"); a final
// "&" becomes "_".
String RemoveAccelChars(const String& S);
Word ShiftStateToMouseKeys(TShiftState AShift);
inline Word MapKeyCode(Word AKey) { return AKey; }

// A popup-menu component of another kind than the platform's TPopupMenu.
class IqvPopupMenuHandler {
public:
  virtual ~IqvPopupMenuHandler() = default;
  virtual bool IsShortCut(TWMKey& Message) = 0;
  virtual void Popup(Integer X, Integer Y) = 0;
};
bool IsPopupMenuShortCut(TComponent* APopupMenu, TWMKey& Message);
// Shows the menu at the screen point for AControl; false when there is nothing to show.
bool ShowPopupMenu(TControl* AControl, TComponent* APopupMenu, Integer X, Integer Y);

// ---- Hidden windows and timers -----------------------------------------------------------------

// A hidden utility window with its own window procedure.
class TqvMessageWindow {
public:
  TqvMessageWindow() = default;
  virtual ~TqvMessageWindow();
  TqvMessageWindow(const TqvMessageWindow&) = delete;
  TqvMessageWindow& operator=(const TqvMessageWindow&) = delete;
  // Made on first use.
  HWND GetHandle();

protected:
  virtual void WndProc(TMessage& Message);

private:
  HWND handle_ = nullptr;
};

TqvMessageWindow* SharedMessageWindow();

// A timer on the shared timer window; it runs while enabled with OnTimer assigned. A handler
// may destroy its own timer: nothing touches it after the handler returns.
class TqvTimer : public TComponent {
  VCL_DECLARE_CLASS(TqvTimer, TComponent)
public:
  explicit TqvTimer(TComponent* AOwner);
  ~TqvTimer() override;
  static void DescribePublished(TPublishedInfo& P);
  bool GetEnabled() const { return enabled_; }
  void SetEnabled(bool Value);
  Cardinal GetInterval() const { return interval_; }
  // 0 keeps the interval it had.
  void SetInterval(Cardinal Value);
  const TNotifyEvent& GetOnTimer() const { return onTimer_; }
  void SetOnTimer(const TNotifyEvent& Value);
  bool IsRunning() const { return running_; }

protected:
  virtual void FireTimer();

private:
  friend class TqvTimerWindow;
  void Update();
  void Kill();
  bool enabled_ = true;
  Cardinal interval_ = 1000;
  bool running_ = false;
  TNotifyEvent onTimer_;
};

// ---- Settings controller -----------------------------------------------------------------------

// Tells the registered controls (private message 0x8131) when the system's non-client metrics,
// and so the scroll-bar sizes, changed. Its hidden window exists while controls are registered.
inline constexpr UINT QV_SCROLLBARMETRICSCHANGED = 0x8131;
class TqvSettingsController {
public:
  ~TqvSettingsController();
  void RegisterControl(TWinControl* AControl);
  void UnregisterControl(TWinControl* AControl);
  void NotifyControls();
  HWND GetWindow() const { return window_; }

protected:
  virtual void WndProc(TMessage& Message);

private:
  std::vector<TWinControl*> controls_;
  HWND window_ = nullptr;
};
TqvSettingsController* SettingsController();

// ---- Hot tracking ----------------------------------------------------------------------------------

// Told once when the mouse has left what it tracks.
class IqvMouseTrackingCaller {
public:
  virtual ~IqvMouseTrackingCaller() = default;
  virtual void MouseLeave() = 0;
};
// Offered beside the caller interface to decide itself whether a point (in the tracked control's
// client coordinates) is inside.
class IqvMouseTrackingHitTest {
public:
  virtual ~IqvMouseTrackingHitTest() = default;
  virtual bool IsPointInside(const TPoint& P) = 0;
};

// Starts polling every 10 ms unless ACaller is tracked already; ABounds are in AControl's client
// coordinates (screen coordinates without a control). When the mouse is outside, AControl gets
// CM_MOUSELEAVE (if the mouse left its client area too), the caller MouseLeave, and tracking ends.
void BeginMouseTracking(TWinControl* AControl, const TRect& ABounds, IqvMouseTrackingCaller* ACaller);
void EndMouseTracking(IqvMouseTrackingCaller* ACaller);
bool IsMouseTracking(IqvMouseTrackingCaller* ACaller);

// ---- The custom control base ---------------------------------------------------------------------

// An object holding the mouse for a control; told when it loses it.
class IqvMouseCaptureObject {
public:
  virtual ~IqvMouseCaptureObject() = default;
  virtual void CancelMode() = 0;
};

// Hears every font change of a control.
class IqvFontListener {
public:
  virtual ~IqvFontListener() = default;
  virtual void Changed(TObject* Sender, TFont* AFont) = 0;
};

// Offered by whatever owns a look-and-feel, so that others may follow it.
class IqvLookAndFeelContainer {
public:
  virtual ~IqvLookAndFeelContainer() = default;
  virtual TqvLookAndFeel* GetLookAndFeel() const = 0;
};

enum TqvWantedKey { wkAllKeys, wkArrows, wkChars, wkTab };
using TqvWantedKeys = Set<TqvWantedKey>;

// The window-owning base of the custom controls: an owned look-and-feel and the painter it
// selects, a canvas, an optional painter-drawn border, focus on click, popup menus of any kind,
// the keys wanted from dialog navigation, a mouse capture object, and mouse enter/leave and
// focus-changed events.
class TqvControl : public TCustomControl, public IqvLookAndFeelContainer {
  VCL_DECLARE_CLASS(TqvControl, TCustomControl)
public:
  explicit TqvControl(TComponent* AOwner);
  ~TqvControl() override;

  TqvLookAndFeel* GetLookAndFeel() const override { return lookAndFeel_.get(); }
  TqvCustomLookAndFeelPainterClass GetLookAndFeelPainter() const { return GetLookAndFeel()->GetPainter(); }
  TqvCanvas* GetQvCanvas() const { return canvas_.get(); }
  TBorderStyle GetBorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle Value);
  bool GetFocusOnClick() const { return focusOnClick_; }
  void SetFocusOnClick(bool Value) { focusOnClick_ = Value; }
  TqvWantedKeys GetWantedKeys() const { return wantedKeys_; }
  void SetWantedKeys(TqvWantedKeys Value) { wantedKeys_ = Value; }
  // A TPopupMenu or a component offering IqvPopupMenuHandler; anything else counts as none.
  TComponent* GetPopupMenuComponent() const { return popupMenu_; }
  void SetPopupMenu(TComponent* Value);
  TObject* GetMouseCaptureObject() const { return mouseCaptureObject_; }
  void SetMouseCaptureObject(TObject* Value);
  void AddFontListener(IqvFontListener* AListener);
  void RemoveFontListener(IqvFontListener* AListener);
  // The control's own popup menu, then each parent control's.
  bool IsMenuShortCut(TWMKey& Message);
  void InvalidateArea(const TRect& R, bool AEraseBackground);

  TNotifyEvent OnFocusChanged;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  virtual bool DoShowPopupMenu(TComponent* AMenu, Integer X, Integer Y);
  virtual void BeforeMouseDown(TMouseButton, TShiftState, Integer, Integer) {}
  virtual bool CanFocusOnClick();
  virtual bool CanFocusOnClickAt(Integer, Integer) { return CanFocusOnClick(); }
  virtual Integer GetBorderWidth() const;
  virtual TRect GetBounds();
  virtual TRect GetClientBounds();
  virtual bool IsDesigning() const { return GetComponentState().Contains(csDesigning); }
  virtual bool IsFocused() { return Focused(); }
  virtual bool NeedsEraseBackground() const { return false; }
  virtual void LookAndFeelChanged(TqvLookAndFeel*, TqvLookAndFeelValues) {}
  virtual bool AllowMouseDownWithoutFocus() const { return false; }
  virtual bool AllowFocusOnClick() const { return true; }
  virtual bool AllowDragAt(Integer, Integer) { return true; }
  virtual TCursor GetDefaultCursor(Integer, Integer) { return defaultCursor_; }
  virtual bool HasScrollBars() const { return true; }
  // The control's own bars and size grip.
  virtual bool IsInternalControl(TControl*) { return false; }

protected:
  void WndProc(TMessage& Message) override;
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void DoContextPopup(const TPoint& MousePos, bool& Handled) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  virtual void FocusChanged();
  virtual void FontChanged();
  virtual void ParentBackgroundChanged() {}
  virtual void HandleColorChange() {}
  virtual void HandleVisibleChange() {}
  virtual void HandleTextChange() {}
  // The default cursor follows every change of Cursor.
  virtual void HandleCursorChange();
  virtual void HandleBoundsChange() {}
  void Resize() override;
  // The look-and-feel the control owns (a descendant may answer another one as its own).
  TqvLookAndFeel* OwnLookAndFeel() const { return lookAndFeel_.get(); }
  virtual void MouseEnter(TControl* AControl);
  virtual void MouseLeave(TControl* AControl);
  // Descendants set explicit bounds to paint the border elsewhere than the client rectangle.
  void SetExplicitBounds(const TRect& R) { explicitBounds_ = R; }

private:
  bool HandleContextMenu(TMessage& Message);
  std::unique_ptr<TqvLookAndFeel> lookAndFeel_;
  std::unique_ptr<TqvCanvas> canvas_;
  TBorderStyle borderStyle_ = bsNone;
  bool focusOnClick_ = true;
  TqvWantedKeys wantedKeys_;
  TComponent* popupMenu_ = nullptr;
  TObject* mouseCaptureObject_ = nullptr;
  std::vector<IqvFontListener*> fontListeners_;
  TRect explicitBounds_;
  TCursor defaultCursor_ = crDefault;
  bool lastParentBackground_ = true;
};
