#pragma once
// What the custom controls, containers, popups and editors share: drag detection, mouse and key
// state, mapping between windows, the work area under a point, accelerator removal, popup-menu
// dispatch; the timer component whose timers all run on one hidden window; the settings
// controller that tells controls the system's scroll-bar metrics changed; and hot tracking, one
// 10-ms poll per tracked object that reports the moment the mouse leaves it.

#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "lookandfeel/qvClasses.h"
#include "lookandfeel/qvLookAndFeels.h"
#include "platform/rtl/Units.h"

// The unit holding the shared message window, the timers' window, the settings controller and the
// hot-tracking timers; it starts with the program.
extern TUnit qvControlsUnit;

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
  UINT_PTR timerId_ = 0;  // new at each start, so a tick of a timer gone never reaches another
  TNotifyEvent onTimer_;
};

// ---- Settings controller -----------------------------------------------------------------------

// Tells the registered controls (private message 0x8131) when the system's non-client metrics,
// and so the scroll-bar sizes, changed. Its hidden window exists while controls are registered.
inline constexpr UINT QV_SCROLLBARMETRICSCHANGED = 0x8131;
class TqvSettingsController {
public:
  virtual ~TqvSettingsController();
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
// CM_MOUSEENTER and CM_MOUSELEAVE as the notice they stand for: ANotice hears whether the mouse
// entered and which control (the message's LParam; none means AReceiver itself).
void DispatchMouseEnterLeave(TControl* AReceiver, const TMessage& Message,
                             const std::function<void(bool AEntered, TControl* AControl)>& ANotice);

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

// ---- Drag and drop ---------------------------------------------------------------------------------

class TqvControl;

// A component that belongs to a custom control and is stored as its child.
class TqvControlChildComponent : public TqvComponent {
  VCL_DECLARE_CLASS(TqvControlChildComponent, TqvComponent)
public:
  explicit TqvControlChildComponent(TComponent* AOwner) : TqvComponent(AOwner) { Initialize(); }
  // Owned by the control's owner with AAssignOwner, by nobody otherwise.
  TqvControlChildComponent(TqvControl* AControl, bool AAssignOwner);
  ~TqvControlChildComponent() override;
  TqvControl* GetControl() const { return control_; }
  virtual bool IsDestroying() const { return GetComponentState().Contains(csDestroying); }
  virtual void SetControl(TqvControl* Value) { control_ = Value; }
  TComponent* GetParentComponent() override;
  bool HasParent() override { return control_ != nullptr; }
  void SetParentComponent(TComponent* Value) override;

protected:
  virtual void Initialize() {}

private:
  TqvControl* control_ = nullptr;
};

enum TqvDragAndDropState { dndNone, dndStarting, dndActive };

// A drag and drop inside a control (or between the control and the mouse), driven by the control:
// armed by a press, begun once the mouse leaves the drag threshold, followed with the mouse
// captured, ended by the release (accepted), Esc or a cancel (not accepted).
class TqvDragAndDropObject : public TObject {
public:
  explicit TqvDragAndDropObject(TqvControl* AControl);
  TqvControl* GetControl() const { return control_; }
  TqvCanvas* GetCanvas() const;
  bool GetDirty() const { return dirty_; }
  void SetDirty(bool Value);
  const TPoint& GetCurMousePos() const { return curMousePos_; }
  const TPoint& GetPrevMousePos() const { return prevMousePos_; }

  void DoBeginDragAndDrop();
  void DoDragAndDrop(const TPoint& P, bool& Accepted);
  void DoEndDragAndDrop(bool Accepted);

  virtual void DirtyChanged() {}
  virtual TCursor GetDragAndDropCursor(bool Accepted) { return Accepted ? crDrag : crNoDrop; }
  virtual bool ImmediateStart() { return false; }

protected:
  virtual void EndDragAndDrop(bool) {}
  virtual void BeginDragAndDrop() { DirtyChanged(); }
  virtual void DragAndDrop(const TPoint& P, bool& Accepted);
  virtual void BeforeEndDragAndDrop() { SetDirty(true); }

private:
  TqvControl* control_;
  bool dirty_ = false;
  TPoint curMousePos_{-1, -1};
  TPoint prevMousePos_{-1, -1};
};

// Makes a drag-and-drop object of its kind for a control.
using TqvDragAndDropObjectClass = TqvDragAndDropObject* (*)(TqvControl* AControl);
template <class TObjectKind>
inline constexpr TqvDragAndDropObjectClass DragAndDropObjectClassOf =
    +[](TqvControl* AControl) -> TqvDragAndDropObject* { return new TObjectKind(AControl); };

// The drag object of a platform drag a control starts: the copy cursor while Ctrl is held over a
// target that accepts.
class TqvDragControlObject : public TDragControlObject {
  VCL_DECLARE_CLASS(TqvDragControlObject, TDragControlObject)
public:
  using TDragControlObject::TDragControlObject;
  TCursor GetDragCursor(bool Accepted, Integer X, Integer Y) override;
};

class TqvDragImageList : public TDragImageList {
  VCL_DECLARE_CLASS(TqvDragImageList, TDragImageList)
public:
  using TDragImageList::TDragImageList;
};

// Makes the drag object of a platform drag a control starts, of its kind.
using TqvDragControlObjectClass = TDragControlObject* (*)(TControl* AControl);
template <class TObjectKind>
inline constexpr TqvDragControlObjectClass DragControlObjectClassOf = +[](TControl* AControl) -> TDragControlObject* {
  return new TObjectKind(AControl);
};

// Makes the list of a control's drag images (no owner), of its kind.
using TqvDragImageListClass = TDragImageList* (*)(TComponent* AOwner);
template <class TListKind>
inline constexpr TqvDragImageListClass DragImagesClassOf = +[](TComponent* AOwner) -> TDragImageList* {
  return new TListKind(AOwner);
};

// The platform drag over some custom control (nullptr when none).
TDragObject* CurrentDragObject();

// ---- Scroll bars -----------------------------------------------------------------------------------

// What a descendant wants of one of its bars.
struct TqvControlScrollBarData {
  Integer Min = 0, Max = 100, Position = 0, PageSize = 0;
  SmallInt SmallChange = 1, LargeChange = 1;
  bool Enabled = true, Visible = false, AllowShow = true, AllowHide = true;
};
// The control's painter-drawn bars and the grip between them (qvScrollBar.h).
class TqvControlScrollBar;
class TqvSizeGrip;

// The copy-drag cursor and the cursors of panning (0 none, 1 left, 2 right, 3 up, 4 down).
inline constexpr TCursor crqvCopyDrag = TCursor(2100);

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
  void AfterConstruction() override;
  static void DescribePublished(TPublishedInfo& P);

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
  // Kept in the platform's PopupMenu, which clears it when the menu goes.
  void SetPopupMenu(TComponent* Value);
  TObject* GetMouseCaptureObject() const { return mouseCaptureObject_; }
  void SetMouseCaptureObject(TObject* Value);
  // The window's own scroll bars replaced by painter-drawn ones inside the client area.
  TScrollStyle GetScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle Value);
  TqvControlScrollBar* GetHScrollBar() const { return hScrollBar_.get(); }
  TqvControlScrollBar* GetVScrollBar() const { return vScrollBar_.get(); }
  TqvSizeGrip* GetSizeGrip() const { return sizeGrip_.get(); }
  bool IsHScrollBarVisible() const;
  bool IsVScrollBarVisible() const;
  void SetScrollBarInfo(TScrollBarKind AKind, Integer AMin, Integer AMax, Integer AStep, Integer APage, Integer APos,
                        bool AAllowShow, bool AAllowHide);
  void UpdateScrollBars();
  // While locked, updates only note that one is due; the last unlock runs it.
  void LockScrollBars();
  void UnlockScrollBars();
  // One line in a direction: 1 left, 2 right, 3 up, 4 down (0 nothing).
  void ScrollContent(Integer ADirection);
  bool IsScrollingContent() const { return scrollingContent_; }

  // Drag and drop of the control's own kind.
  TqvDragAndDropState GetDragAndDropState() const { return dragAndDropState_; }
  TqvDragAndDropObject* GetDragAndDropObject();
  void SetDragAndDropObjectClass(TqvDragAndDropObjectClass Value) { dragAndDropObjectClass_ = Value; }
  void FinishDragAndDrop(bool Accepted);
  bool IsLoading() const { return GetComponentState().Contains(csLoading); }
  bool IsMouseButtonPressed() const { return mouseButtonPressed_; }

  void AddFontListener(IqvFontListener* AListener);
  void RemoveFontListener(IqvFontListener* AListener);
  // The control's own popup menu, then each parent control's.
  bool IsMenuShortCut(TWMKey& Message);
  void InvalidateArea(const TRect& R, bool AEraseBackground);

  TNotifyEvent GetOnFocusChanged() const { return onFocusChanged_; }
  void SetOnFocusChanged(const TNotifyEvent& Value) { onFocusChanged_ = Value; }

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
  virtual bool IsInternalControl(TControl* AControl);
  virtual void StartMouseAction(TMouseButton AButton, Integer X, Integer Y);
  virtual void BringScrollBarsToFront();
  virtual void FinishMouseAction();
  virtual bool CanFocusOnScrollBarClick(TqvControlScrollBar*) { return CanFocusOnClick(); }
  // 0 none, 1 horizontal, 2 vertical.
  virtual Integer GetMouseWheelScrollKind();
  virtual void InitScrollBarsParent();
  virtual TRect GetHScrollBarBounds();
  virtual TRect GetSizeGripBounds();
  virtual TRect GetVScrollBarBounds();
  virtual void CalculateScrollBarsParams() {}
  virtual bool CanHideScrollBar(TScrollBarKind) { return false; }
  virtual bool KeepScrollBarsOnTop() { return true; }
  virtual void DoScroll(TScrollBarKind, TScrollCode, Integer&) {}
  virtual void SetScrollBarsBounds();
  virtual TqvDragAndDropObjectClass DragAndDropObjectClass();
  // None leaves a platform drag to the platform's own drag object.
  virtual TqvDragControlObjectClass DragControlObjectClass() { return DragControlObjectClassOf<TqvDragControlObject>; }
  virtual TqvDragImageListClass DragImagesClass() { return DragImagesClassOf<TqvDragImageList>; }
  virtual void DrawDragImage(TqvCanvas*, const TRect&) {}
  virtual TPoint GetDragImagesSize() { return TPoint(0, 0); }
  virtual bool HasDragImages() { return false; }
  virtual void InitDragImages(TDragImageList* AImages);
  virtual bool IsFocusable();
  virtual bool CanStartDragAt(Integer X, Integer Y);
  virtual bool NoDragAndDropActive(Integer, Integer) { return dragAndDropState_ == dndNone; }
  virtual void CancelMouseOperations();
  virtual bool IsMouseOperationActive(Integer, Integer, TShiftState);
  virtual bool StartsDragAndDropAt(const TPoint&) { return false; }
  virtual bool AllowDragObject(TDragObject*) { return true; }

protected:
  void WndProc(TMessage& Message) override;
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void DoContextPopup(const TPoint& MousePos, bool& Handled) override;
  // The platform's own menu handling (shortcuts from child controls, the inherited context menu)
  // sees the popup menu only when it is a TPopupMenu.
  IPopupMenu* GetPopupMenuIntf() override { return dynamic_cast<TPopupMenu*>(GetPopupMenu()); }
  virtual void FocusChanged();
  virtual void FontChanged();
  virtual void ParentBackgroundChanged() {}
  virtual void HandleColorChange() {}
  virtual void HandleVisibleChange() {}
  virtual void HandleTextChange() {}
  // The default cursor follows every change of Cursor.
  virtual void HandleCursorChange();
  virtual void HandleBoundsChange();
  void Resize() override;
  // The look-and-feel the control owns (a descendant may answer another one as its own).
  TqvLookAndFeel* GetOwnLookAndFeel() const { return lookAndFeel_.get(); }
  void CreateWnd() override;
  void CreateParams(TCreateParams& Params) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, const TPoint& MousePos) override;
  void DoStartDrag(TDragObject*& DragObject) override;
  void DoEndDrag(TObject* Target, Integer X, Integer Y) override;
  void DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) override;
  TDragImageList* GetDragImages() override;
  virtual void BeginDragAndDrop();
  virtual void DragAndDropMove(const TPoint& P, bool& Accepted);
  virtual void EndDragAndDrop(bool Accepted);
  void SetDragAndDropState(TqvDragAndDropState Value);
  virtual void ScrollBarScroll(TObject* Sender, TScrollCode ScrollCode, Integer& ScrollPos);
  virtual void MouseEnter(TControl* AControl);
  virtual void MouseLeave(TControl* AControl);
  friend class TqvControlChildComponent;
  // A child component joins or leaves the control.
  virtual void AddChildComponent(TqvControlChildComponent* AComponent);
  virtual void RemoveChildComponent(TqvControlChildComponent* AComponent);
  // Descendants set explicit bounds to paint the border elsewhere than the client rectangle.
  void SetExplicitBounds(const TRect& R) { explicitBounds_ = R; }

private:
  TNotifyEvent onFocusChanged_;
  friend class TqvControlScrollBar;
  bool HandleContextMenu(TMessage& Message);
  bool HandleMessageBefore(TMessage& Message);
  void HandleMessageAfter(TMessage& Message);
  // The press point, or the cursor for windows too wide or high for a 16-bit position.
  TPoint MessagePosition(const TMessage& Message);
  void CreateScrollBars();
  void DestroyScrollBars();
  TqvControlScrollBar* GetScrollBarOf(TScrollBarKind AKind) const;
  void CalculateScrollBarsVisibility();
  void CompareScrollBarMetrics();
  void ScrollContentByMouse();
  void StartPlatformDrag(Integer X, Integer Y);
  // Runs a call into the drag-and-drop object; an object finished meanwhile is freed after it.
  template <class F>
  void CallDragAndDropObject(F ACall);
  void ReleaseFinishedDragAndDropObject();

  std::unique_ptr<TqvControlScrollBar> hScrollBar_, vScrollBar_;
  std::unique_ptr<TqvSizeGrip> sizeGrip_;
  TScrollStyle scrollBars_ = ssBoth;
  bool calculatingScrollBarParams_ = false;
  bool updatingScrollBars_ = false;
  bool initialHVisible_ = false, initialVVisible_ = false;
  bool initialParams_ = false;
  Integer scrollBarsLockCount_ = 0;
  bool scrollBarsUpdateNeeded_ = false;
  bool scrollingContent_ = false;
  std::unique_ptr<TqvDragAndDropObject> dragAndDropObject_;
  std::unique_ptr<TqvDragAndDropObject> finishedDragAndDropObject_;
  Integer dragAndDropCalls_ = 0;
  TqvDragAndDropObjectClass dragAndDropObjectClass_ = nullptr;
  TqvDragAndDropState dragAndDropState_ = dndNone;
  TCursor savedScreenCursor_ = crDefault;
  bool finishingDragAndDrop_ = false;
  std::unique_ptr<TDragImageList> dragImages_;
  std::unique_ptr<TDragControlObject> dragControlObject_;
  // Told when the control goes, so that none keeps a pointer to it.
  std::vector<TqvControlChildComponent*> childComponents_;
  bool mouseButtonPressed_ = false;
  bool rightButtonReleased_ = false;
  bool settingCursor_ = false;
  bool platformToldMouseEvent_ = false;  // while the platform's own mouse enter/leave notice runs
  TPoint mouseDownPos_;
  std::unique_ptr<TqvLookAndFeel> lookAndFeel_;
  std::unique_ptr<TqvCanvas> canvas_;
  TBorderStyle borderStyle_ = bsNone;
  bool focusOnClick_ = true;
  TqvWantedKeys wantedKeys_;
  TObject* mouseCaptureObject_ = nullptr;
  std::vector<IqvFontListener*> fontListeners_;
  TRect explicitBounds_;
  TCursor defaultCursor_ = crDefault;
  bool lastParentBackground_ = true;
};

// ---- Start-up ----------------------------------------------------------------------------------------

// Puts the screen cursors the controls and editors use into the screen's cursor table: 2100..2113
// from the program's cursor resources ("QV_DRAGCOPYCURSOR" ... "QV_DRAGCURSOR"; one the program
// does not carry keeps the screen's default) and -2099 the system's hand. Controls call it as
// they are made, so the cursors are there once the screen is.
void LoadControlCursors();
