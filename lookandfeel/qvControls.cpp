#include "lookandfeel/qvControls.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Forms.h"
#include "platform/windows/CaptureLoop.h"
#include "platform/windows/WinBase.h"
#include "lookandfeel/qvScrollBar.h"

VCL_IMPLEMENT_CLASS(TqvTimer)

// ---- Free routines --------------------------------------------------------------------------

bool HasParentWithHandle(TControl* AControl) {
  for (TWinControl* parent = AControl->GetParent(); parent; parent = parent->GetParent())
    if (parent->HandleAllocated()) return true;
  return false;
}

TqvDragDetect DetectDrag(HWND AWnd) {
  TqvDragDetect result = ddCancel;
  POINT cursor;
  GetCursorPos(&cursor);
  const Integer threshold = Mouse->GetDragThreshold();
  const TRect square(cursor.X - threshold, cursor.Y - threshold, cursor.X + threshold, cursor.Y + threshold);
  SetCapture(AWnd);
  // Every message is dispatched, the one that ends the detection too.
  RunCaptureLoop(AWnd, [&](MSG& msg) {
    bool done = false;
    switch (msg.message) {
      case WM_KEYDOWN:
      case WM_KEYUP: done = msg.wParam == VK_ESCAPE; break;
      case WM_MOUSEMOVE:
        if (msg.hwnd == AWnd) {
          POINT p(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
          ClientToScreen(AWnd, &p);
          if (!PtInRect(square, p)) {
            result = ddDrag;
            done = true;
          }
        }
        break;
      case WM_LBUTTONUP:
      case WM_RBUTTONUP:
      case WM_MBUTTONUP:
        result = ddNone;
        done = true;
        break;
      default: break;
    }
    if (!done) return TCaptureStep::Dispatch;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    return TCaptureStep::Stop;
  });
  if (GetCapture() == AWnd) ReleaseCapture();
  return result;
}

UINT GetDblClickTime() { return GetDoubleClickTime(); }

void GetWorkAreaAt(const TPoint& P, TRect& R) {
  // Monitor information is optional: without it the primary display's work area serves.
  static const HMODULE user32 = LoadLibrary("USER32");
  using TMonitorFromPoint = HMONITOR (*)(POINT, DWORD);
  using TGetMonitorInfo = BOOL (*)(HMONITOR, MONITORINFO*);
  // An entry point as the function it is, through the type that stands for any function.
  const auto bound = [](const char* name) {
    return reinterpret_cast<void (*)()>(user32 ? GetProcAddress(user32, name) : nullptr);
  };
  const auto monitorFromPoint = reinterpret_cast<TMonitorFromPoint>(bound("MonitorFromPoint"));
  const auto getMonitorInfo = reinterpret_cast<TGetMonitorInfo>(bound("GetMonitorInfoA"));
  if (monitorFromPoint && getMonitorInfo) {
    MONITORINFO info{};
    info.cbSize = sizeof(MONITORINFO);
    if (getMonitorInfo(monitorFromPoint(P, MONITOR_DEFAULTTONEAREST), &info)) {
      R = info.rcWork;
      return;
    }
  }
  SystemParametersInfo(SPI_GETWORKAREA, 0, &R, 0);
}

void GetCursorPosition(TPoint& P) { GetCursorPos(&P); }

bool IsChildWindowStyle(HWND AWnd) { return (GetWindowLong(AWnd, GWL_STYLE) & WS_CHILD) != 0; }

bool IsWindowOrChild(HWND AParent, HWND AWnd) { return AParent == AWnd || IsChild(AParent, AWnd); }

bool IsCtrlPressed() { return GetAsyncKeyState(VK_CONTROL) < 0; }

bool IsWithinDragThreshold(const TPoint& AStart, Integer X, Integer Y) {
  const Integer threshold = Mouse->GetDragThreshold();
  return std::abs(X - AStart.X) < threshold && std::abs(Y - AStart.Y) < threshold;
}

bool IsPrintableChar(char16_t C) { return C >= 32; }

void MapPointBetweenWindows(HWND AFrom, HWND ATo, TPoint& P) { MapWindowPoints(AFrom, ATo, &P, 1); }

void MapRectBetweenWindows(HWND AFrom, HWND ATo, TRect& R) {
  TPoint topLeft(R.Left, R.Top), bottomRight(R.Right, R.Bottom);
  MapPointBetweenWindows(AFrom, ATo, topLeft);
  MapPointBetweenWindows(AFrom, ATo, bottomRight);
  R = TRect(topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y);
}

String RemoveAccelChars(const String& S) {
  String result;
  for (size_t i = 0; i < S.size(); ++i) {
    if (S[i] != '&') {
      result += S[i];
      continue;
    }
    if (i + 1 == S.size()) {
      result += '_';
      break;
    }
    result += S[++i];
  }
  return result;
}

Word ShiftStateToMouseKeys(TShiftState AShift) {
  Word keys = 0;
  if (AShift.Contains(ssShift)) keys |= MK_SHIFT;
  if (AShift.Contains(ssCtrl)) keys |= MK_CONTROL;
  if (AShift.Contains(ssLeft)) keys |= MK_LBUTTON;
  if (AShift.Contains(ssRight)) keys |= MK_RBUTTON;
  if (AShift.Contains(ssMiddle)) keys |= MK_MBUTTON;
  return keys;
}

bool IsPopupMenuShortCut(TComponent* APopupMenu, TWMKey& Message) {
  if (auto* handler = dynamic_cast<IqvPopupMenuHandler*>(APopupMenu)) return handler->IsShortCut(Message);
  if (auto* menu = dynamic_cast<TPopupMenu*>(APopupMenu); menu && menu->GetWindowHandle())
    return menu->IsShortCut(Message.Message);
  return false;
}

bool ShowPopupMenu(TControl* AControl, TComponent* APopupMenu, Integer X, Integer Y) {
  if (auto* handler = dynamic_cast<IqvPopupMenuHandler*>(APopupMenu)) {
    handler->Popup(X, Y);
    return true;
  }
  auto* menu = dynamic_cast<TPopupMenu*>(APopupMenu);
  if (!menu || !menu->GetAutoPopup()) return false;
  menu->SetPopupComponent(AControl);
  menu->Popup(X, Y);
  return true;
}

// ---- Hidden windows and timers -----------------------------------------------------------------

TqvMessageWindow::~TqvMessageWindow() {
  if (handle_ && IsWindow(handle_)) DeallocateHWnd(handle_);
}

HWND TqvMessageWindow::GetHandle() {
  // A top-level window: made again when something destroyed it.
  if (!handle_ || !IsWindow(handle_)) handle_ = AllocateHWnd([this](TMessage& m) { WndProc(m); });
  return handle_;
}

void TqvMessageWindow::WndProc(TMessage& Message) {
  Message.Result = DefWindowProc(handle_, Message.Msg, Message.WParam, Message.LParam);
}

namespace {
constinit TUnitObject<TqvMessageWindow> gSharedMessageWindow;
}  // namespace

TqvMessageWindow* SharedMessageWindow() { return &gSharedMessageWindow.In(qvControlsUnit); }

// All timers run on one window. A timer's identifier is new each time it starts and answered only
// while that start runs: a tick already read for a timer stopped or freed (and another timer
// made at its address) finds nothing.
class TqvTimerWindow : public TqvMessageWindow {
public:
  UINT_PTR NewTimerId() { return ++lastId_; }
  void AddRunning(UINT_PTR AId, TqvTimer* ATimer) { running_[AId] = ATimer; }
  void RemoveRunning(UINT_PTR AId) { running_.erase(AId); }

protected:
  void WndProc(TMessage& Message) override {
    if (Message.Msg != WM_TIMER) return TqvMessageWindow::WndProc(Message);
    auto running = running_.find(Message.WParam);
    if (running == running_.end()) return;
    // What a handler raises goes to the application, whatever loop read the tick (a gesture's
    // capture loop, a popup's own loop), and the timer goes on.
    TqvTimer* timer = running->second;
    HandleExceptionsOf(timer, [timer] { timer->FireTimer(); });
  }

private:
  std::map<UINT_PTR, TqvTimer*> running_;
  UINT_PTR lastId_ = 0;
};

namespace {

constinit TUnitObject<TqvTimerWindow> gTimerWindow;

TqvTimerWindow& TimerWindow() { return gTimerWindow.In(qvControlsUnit); }

}  // namespace

TqvTimer::TqvTimer(TComponent* AOwner) : TComponent(AOwner) {}

TqvTimer::~TqvTimer() { Kill(); }

void TqvTimer::DescribePublished(TPublishedInfo& P) {
  P.Property("Enabled", &TqvTimer::GetEnabled, &TqvTimer::SetEnabled).Default(true);
  P.Property("Interval", &TqvTimer::GetInterval, &TqvTimer::SetInterval).Default(Cardinal(1000));
  P.Event("OnTimer", &TqvTimer::GetOnTimer, &TqvTimer::SetOnTimer);
}

void TqvTimer::SetEnabled(bool Value) {
  if (Value == enabled_) return;
  enabled_ = Value;
  Update();
}

void TqvTimer::SetInterval(Cardinal Value) {
  if (Value == interval_ || Value == 0) return;
  interval_ = Value;
  Update();
}

void TqvTimer::SetOnTimer(const TNotifyEvent& Value) {
  onTimer_ = Value;
  Update();
}

void TqvTimer::FireTimer() {
  if (onTimer_) onTimer_(this);
}

void TqvTimer::Kill() {
  if (!running_) return;
  TqvTimerWindow& window = TimerWindow();
  KillTimer(window.GetHandle(), timerId_);
  window.RemoveRunning(timerId_);
  running_ = false;
}

void TqvTimer::Update() {
  Kill();
  if (!enabled_ || !onTimer_) return;
  TqvTimerWindow& window = TimerWindow();
  timerId_ = window.NewTimerId();
  running_ = SetTimer(window.GetHandle(), timerId_, interval_, nullptr) != 0;
  if (running_) window.AddRunning(timerId_, this);
}

// ---- Settings controller -----------------------------------------------------------------------

TqvSettingsController::~TqvSettingsController() {
  if (window_ && IsWindow(window_)) DeallocateHWnd(window_);
}

void TqvSettingsController::RegisterControl(TWinControl* AControl) {
  if (std::find(controls_.begin(), controls_.end(), AControl) != controls_.end()) return;
  controls_.push_back(AControl);
  // An exception leaving the window procedure reaches the application's handler; the window
  // stays.
  if (!window_ || !IsWindow(window_)) window_ = AllocateHWnd([this](TMessage& m) { WndProc(m); });
}

void TqvSettingsController::UnregisterControl(TWinControl* AControl) {
  std::erase(controls_, AControl);
  if (!controls_.empty() || !window_) return;
  if (IsWindow(window_)) DeallocateHWnd(window_);
  window_ = nullptr;
}

void TqvSettingsController::NotifyControls() {
  for (TWinControl* control : controls_)
    if (control->HandleAllocated()) SendNotifyMessage(control->GetHandle(), QV_SCROLLBARMETRICSCHANGED, 0, 0);
}

void TqvSettingsController::WndProc(TMessage& Message) {
  if (Message.Msg == WM_SETTINGCHANGE && Message.WParam == SPI_SETNONCLIENTMETRICS) {
    NotifyControls();
    Message.Result = 0;
    return;
  }
  Message.Result = DefWindowProc(window_, Message.Msg, Message.WParam, Message.LParam);
}

namespace {
constinit TUnitObject<TqvSettingsController> gSettingsController;
}  // namespace

TqvSettingsController* SettingsController() { return &gSettingsController.In(qvControlsUnit); }

// ---- Hot tracking ----------------------------------------------------------------------------------

namespace {

class TMouseTrackingTimer : public TqvTimer {
public:
  TMouseTrackingTimer(TWinControl* AControl, const TRect& ABounds, IqvMouseTrackingCaller* ACaller)
      : TqvTimer(nullptr), trackedCaller_(ACaller), trackedControl_(AControl), trackedBounds_(ABounds) {
    SetInterval(10);
    SetOnTimer(TNotifyEvent(this, &TMouseTrackingTimer::TimerTick));
  }
  IqvMouseTrackingCaller* GetTrackedCaller() const { return trackedCaller_; }

private:
  void TimerTick(TObject*);
  bool CursorInside(const TPoint& ACursor) const;

  IqvMouseTrackingCaller* trackedCaller_;
  TWinControl* trackedControl_;
  TRect trackedBounds_;
};

// The tracking timers; one that ended is kept (stopped) until the next tracking call, so it is
// never freed inside its own tick.
struct TTrackingList {
  std::vector<std::unique_ptr<TMouseTrackingTimer>> Active, Ended;
  const TMouseTrackingTimer* Ticking = nullptr;
};

constinit TUnitObject<TTrackingList> gTracking;

TTrackingList& Tracking() { return gTracking.In(qvControlsUnit); }

void FreeEndedTimers() {
  std::erase_if(Tracking().Ended, [](const auto& t) { return t.get() != Tracking().Ticking; });
}

std::vector<std::unique_ptr<TMouseTrackingTimer>>::iterator FindActive(const TMouseTrackingTimer* ATimer) {
  auto& active = Tracking().Active;
  return std::find_if(active.begin(), active.end(), [&](const auto& t) { return t.get() == ATimer; });
}

// Stops the timer and keeps it among the ended ones until no tick runs in it.
void RetireTimer(TMouseTrackingTimer* ATimer) {
  auto& active = Tracking().Active;
  auto it = FindActive(ATimer);
  if (it == active.end()) return;
  ATimer->SetEnabled(false);
  Tracking().Ended.push_back(std::move(*it));
  active.erase(it);
}

std::vector<std::unique_ptr<TMouseTrackingTimer>>::iterator FindTimer(IqvMouseTrackingCaller* ACaller) {
  auto& active = Tracking().Active;
  return std::find_if(active.begin(), active.end(), [&](const auto& t) { return t->GetTrackedCaller() == ACaller; });
}

bool TMouseTrackingTimer::CursorInside(const TPoint& ACursor) const {
  if (auto* hitTest = dynamic_cast<IqvMouseTrackingHitTest*>(trackedCaller_)) {
    if (!trackedControl_ || !trackedControl_->HandleAllocated()) return false;
    TPoint client = ACursor;
    MapPointBetweenWindows(nullptr, trackedControl_->GetHandle(), client);
    return hitTest->IsPointInside(client);
  }
  return PtInRect(trackedBounds_, ACursor);
}

void TMouseTrackingTimer::TimerTick(TObject*) {
  TPoint cursor;
  GetCursorPosition(cursor);
  if (CursorInside(cursor)) return;
  const TMouseTrackingTimer* outer = Tracking().Ticking;
  Tracking().Ticking = this;
  // The tick ends this timer only: a caller that tracks again from its notice keeps its new one.
  auto end = Finally([this, outer] {
    Tracking().Ticking = outer;
    RetireTimer(this);
  });
  if (trackedControl_ && trackedControl_->HandleAllocated()) {
    TPoint client = cursor;
    MapPointBetweenWindows(nullptr, trackedControl_->GetHandle(), client);
    RECT area;
    GetClientRect(trackedControl_->GetHandle(), &area);
    if (!PtInRect(area, client))
      SendMessage(trackedControl_->GetHandle(), CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(trackedControl_));
  }
  // A caller whose tracking ended under the leave notice was told already, or is gone with its
  // control.
  if (FindActive(this) != Tracking().Active.end()) trackedCaller_->MouseLeave();
}

}  // namespace

void BeginMouseTracking(TWinControl* AControl, const TRect& ABounds, IqvMouseTrackingCaller* ACaller) {
  FreeEndedTimers();
  if (FindTimer(ACaller) != Tracking().Active.end()) return;
  TRect bounds = ABounds;
  if (AControl) MapRectBetweenWindows(AControl->GetHandle(), nullptr, bounds);
  Tracking().Active.push_back(std::make_unique<TMouseTrackingTimer>(AControl, bounds, ACaller));
}

void EndMouseTracking(IqvMouseTrackingCaller* ACaller) {
  auto it = FindTimer(ACaller);
  if (it != Tracking().Active.end()) RetireTimer(it->get());
}

void DispatchMouseEnterLeave(TControl* AReceiver, const TMessage& Message,
                             const std::function<void(bool AEntered, TControl* AControl)>& ANotice) {
  auto* control = Message.LParam ? reinterpret_cast<TControl*>(Message.LParam) : AReceiver;
  ANotice(Message.Msg == CM_MOUSEENTER, control);
}

bool IsMouseTracking(IqvMouseTrackingCaller* ACaller) {
  FreeEndedTimers();
  return FindTimer(ACaller) != Tracking().Active.end();
}

// ---- The custom control base ---------------------------------------------------------------------

VCL_IMPLEMENT_CLASS(TqvControl)

TqvControl::TqvControl(TComponent* AOwner)
    : TCustomControl(AOwner),
      lookAndFeel_(std::make_unique<TqvLookAndFeel>(this)),
      canvas_(std::make_unique<TqvCanvas>(GetCanvas())) {
  lookAndFeel_->SetOnChanged(TqvLookAndFeelChangedEvent(this, &TqvControl::LookAndFeelChanged));
  defaultCursor_ = GetCursor();
  SetTabStop(AllowFocusOnClick());
  SetParentBackground(true);
  LoadControlCursors();
}

// What depends on the descendant's answers is set up once the whole object exists (and at the
// latest when the window is made).
void TqvControl::AfterConstruction() {
  TCustomControl::AfterConstruction();
  if (HasDragImages()) SetControlStyle(GetControlStyle() << csDisplayDragImage);
  CreateScrollBars();
}

TqvControl::~TqvControl() {
  if (Dragging()) EndDrag(false);
  // A child component may outlive the control (its owner is the form): it forgets the control.
  while (!childComponents_.empty()) RemoveChildComponent(childComponents_.back());
  DestroyScrollBars();
  dragAndDropObject_.reset();
  finishedDragAndDropObject_.reset();
  SetPopupMenu(nullptr);
  ClearObjectLinks(this);
}

void TqvControl::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.Style |= WS_CLIPCHILDREN;
}

void TqvControl::CreateWnd() {
  CreateScrollBars();
  TCustomControl::CreateWnd();
  InitScrollBarsParent();
}

void TqvControl::SetBorderStyle(TBorderStyle Value) {
  if (Value == borderStyle_) return;
  borderStyle_ = Value;
  Invalidate();
}

void TqvControl::DescribePublished(TPublishedInfo& P) {
  P.Property("PopupMenu", &TqvControl::GetPopupMenu, &TqvControl::SetPopupMenu);
  P.Event("OnFocusChanged", &TqvControl::GetOnFocusChanged, &TqvControl::SetOnFocusChanged);
}

void TqvControl::SetPopupMenu(TComponent* Value) {
  if (!dynamic_cast<TPopupMenu*>(Value) && !dynamic_cast<IqvPopupMenuHandler*>(Value)) Value = nullptr;
  TComponent* old = GetPopupMenu();
  if (Value == old) return;
  if (old) old->RemoveFreeNotification(this);
  TCustomControl::SetPopupMenu(Value);
}

void TqvControl::SetMouseCaptureObject(TObject* Value) {
  if (Value == mouseCaptureObject_) return;
  if (auto* old = dynamic_cast<IqvMouseCaptureObject*>(mouseCaptureObject_)) old->CancelMode();
  mouseCaptureObject_ = Value;
  SetMouseCapture(Value != nullptr);
}

void TqvControl::AddFontListener(IqvFontListener* AListener) {
  if (std::find(fontListeners_.begin(), fontListeners_.end(), AListener) == fontListeners_.end())
    fontListeners_.push_back(AListener);
}

void TqvControl::RemoveFontListener(IqvFontListener* AListener) { std::erase(fontListeners_, AListener); }

bool TqvControl::IsMenuShortCut(TWMKey& Message) {
  if (IsDesigning()) return false;
  for (TWinControl* c = this; c; c = c->GetParent())
    if (auto* control = dynamic_cast<TqvControl*>(c); control && IsPopupMenuShortCut(control->GetPopupMenu(), Message))
      return true;
  return false;
}

void TqvControl::InvalidateArea(const TRect& R, bool AEraseBackground) {
  if (HandleAllocated()) InvalidateRect(GetHandle(), &R, AEraseBackground);
}

bool TqvControl::DoShowPopupMenu(TComponent* AMenu, Integer X, Integer Y) { return ShowPopupMenu(this, AMenu, X, Y); }

bool TqvControl::CanFocusOnClick() { return !IsDesigning() && focusOnClick_ && AllowFocusOnClick() && CanFocus(); }

Integer TqvControl::GetBorderWidth() const {
  return borderStyle_ == bsNone ? 0 : GetLookAndFeelPainter()->GetBorderWidth();
}

TRect TqvControl::GetBounds() {
  if (!IsRectEmpty(explicitBounds_)) return explicitBounds_;
  if (HandleAllocated()) return GetClientRect();
  return TRect(0, 0, GetWidth(), GetHeight());
}

void TqvControl::Paint() {
  if (borderStyle_ == bsSingle) {
    GetLookAndFeelPainter()->PaintBorder(canvas_.get(), GetBounds());
    canvas_->IntersectClip(GetClientBounds());
  }
  TCustomControl::Paint();
}

void TqvControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  mouseDownPos_ = TPoint(X, Y);
  TqvObjectGuard guard(this);
  auto pressed = Finally([this, &guard] {
    if (guard.IsAlive() && HandleAllocated() && GetCapture() == GetHandle()) mouseButtonPressed_ = true;
  });
  if (CanFocusOnClickAt(X, Y) && !Shift.Contains(ssDouble)) {
    const TPoint before(GetLeft(), GetTop());
    SetFocus();
    if (!guard.IsAlive()) return;
    TCustomForm* form = ::GetParentForm(this);
    if (form && form->GetActiveControl() == this && !IsFocused()) ::SetFocus(GetHandle());
    if (!IsFocused() && !AllowMouseDownWithoutFocus()) {
      SetMouseCapture(false);
      return;
    }
    X += before.X - GetLeft();
    Y += before.Y - GetTop();
  }
  if (Button == mbLeft && !Shift.Contains(ssDouble) && StartsDragAndDropAt(TPoint(X, Y))) {
    bool immediate = false;
    CallDragAndDropObject([&](TqvDragAndDropObject* AObject) { immediate = AObject->ImmediateStart(); });
    if (immediate)
      BeginDragAndDrop();
    else
      SetDragAndDropState(dndStarting);
  } else {
    FinishDragAndDrop(false);
  }
  if (!guard.IsAlive()) return;
  BeforeMouseDown(Button, Shift, X, Y);
  if (!guard.IsAlive()) return;
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TqvControl::DoContextPopup(const TPoint& MousePos, bool& Handled) {
  TqvObjectGuard guard(this);
  TCustomControl::DoContextPopup(MousePos, Handled);
  if (Handled || !guard.IsAlive()) return;
  TPoint p = (MousePos.X == -1 && MousePos.Y == -1) ? TPoint(0, 0) : MousePos;
  p = ClientToScreen(p);
  Handled = DoShowPopupMenu(GetPopupMenu(), p.X, p.Y);
}

bool TqvControl::HandleContextMenu(TMessage& Message) {
  if (Message.Result != 0 || IsDesigning()) return false;
  TPoint p(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
  if (p.X != -1 || p.Y != -1) {
    p = ScreenToClient(p);
    if (!PtInRect(GetClientRect(), p)) return false;
  }
  bool handled = false;
  TqvObjectGuard guard(this);
  DoContextPopup(p, handled);
  Message.Result = handled ? 1 : 0;
  return handled || !guard.IsAlive();  // a control freed by the handler gets nothing more
}

void TqvControl::FocusChanged() {
  if (onFocusChanged_) onFocusChanged_(this);
}

void TqvControl::FontChanged() {
  const std::vector<IqvFontListener*> listeners = fontListeners_;
  for (IqvFontListener* listener : listeners) listener->Changed(this, GetFont());
  Invalidate();
}

// The events (the platform control's) name the control itself, also when the mouse entered or
// left one of its children.
void TqvControl::MouseEnter(TControl*) {
  if (!platformToldMouseEvent_ && GetOnMouseEnter()) GetOnMouseEnter()(this);
}

void TqvControl::MouseLeave(TControl*) {
  if (!platformToldMouseEvent_ && GetOnMouseLeave()) GetOnMouseLeave()(this);
}

void TqvControl::HandleCursorChange() {
  if (!settingCursor_) defaultCursor_ = GetCursor();
}

void TqvControl::Resize() {
  TCustomControl::Resize();
  HandleBoundsChange();
}

void TqvControl::HandleBoundsChange() { UpdateScrollBars(); }

// ---- Mouse actions ----

void TqvControl::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  // The cursor shown here; the default cursor itself stays.
  {
    auto setting = RaiseFlag(settingCursor_);
    SetCursor(GetDefaultCursor(X, Y));
  }
  TqvObjectGuard guard(this);
  TCustomControl::MouseMove(Shift, X, Y);
  if (!guard.IsAlive()) return;
  if (dragAndDropState_ == dndStarting && !IsWithinDragThreshold(mouseDownPos_, X, Y)) BeginDragAndDrop();
  if (dragAndDropState_ == dndActive) {
    bool accepted = false;
    DragAndDropMove(TPoint(X, Y), accepted);
  }
}

void TqvControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  mouseButtonPressed_ = false;
  TqvObjectGuard guard(this);
  FinishMouseAction();
  if (!guard.IsAlive()) return;
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TqvControl::FinishMouseAction() {
  FinishDragAndDrop(true);
  SetMouseCaptureObject(nullptr);
}

void TqvControl::CancelMouseOperations() {
  mouseButtonPressed_ = false;
  SetMouseCaptureObject(nullptr);
}

bool TqvControl::IsMouseOperationActive(Integer, Integer, TShiftState) {
  return dragAndDropState_ != dndNone || mouseButtonPressed_;
}

void TqvControl::StartMouseAction(TMouseButton AButton, Integer X, Integer Y) {
  if (AButton == mbLeft)
    StartPlatformDrag(X, Y);
  else if (AButton == mbMiddle)
    ScrollContentByMouse();
}

void TqvControl::KeyDown(Word& Key, TShiftState Shift) {
  if (Key == VK_ESCAPE) FinishDragAndDrop(false);
  TCustomControl::KeyDown(Key, Shift);
}

bool TqvControl::DoMouseWheel(TShiftState Shift, Integer WheelDelta, const TPoint& MousePos) {
  if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  const Integer kind = GetMouseWheelScrollKind();
  if (kind == 0) return false;
  const Integer direction = kind == 2 ? (WheelDelta > 0 ? 3 : 4) : (WheelDelta > 0 ? 1 : 2);
  for (Integer i = 0; i < Mouse->GetWheelScrollLines(); ++i) ScrollContent(direction);
  return true;
}

Integer TqvControl::GetMouseWheelScrollKind() { return IsVScrollBarVisible() ? 2 : 0; }

bool TqvControl::IsFocusable() {
  if (!CanFocus()) return false;
  TCustomForm* form = ::GetParentForm(this);
  return !form || (form->CanFocus() && form->GetEnabled() && form->GetVisible());
}

bool TqvControl::CanStartDragAt(Integer X, Integer Y) {
  return GetDragMode() == dmManual || IsWithinDragThreshold(mouseDownPos_, X, Y);
}

// ---- Scroll bars ----

void TqvControl::CreateScrollBars() {
  if (hScrollBar_ || !HasScrollBars()) return;
  hScrollBar_ = std::make_unique<TqvControlScrollBar>(this);
  hScrollBar_->SetKind(sbHorizontal);
  vScrollBar_ = std::make_unique<TqvControlScrollBar>(this);
  vScrollBar_->SetKind(sbVertical);
  for (TqvControlScrollBar* bar : {hScrollBar_.get(), vScrollBar_.get()})
    bar->SetOnScroll(TScrollEvent(this, &TqvControl::ScrollBarScroll));
  sizeGrip_ = std::make_unique<TqvSizeGrip>(nullptr);
  SettingsController()->RegisterControl(this);
}

void TqvControl::DestroyScrollBars() {
  if (!hScrollBar_) return;
  SettingsController()->UnregisterControl(this);
  sizeGrip_.reset();
  vScrollBar_.reset();
  hScrollBar_.reset();
}

void TqvControl::InitScrollBarsParent() {
  if (!hScrollBar_) return;
  hScrollBar_->SetParent(this);
  vScrollBar_->SetParent(this);
  sizeGrip_->SetParent(this);
}

bool TqvControl::IsInternalControl(TControl* AControl) {
  return AControl && (AControl == hScrollBar_.get() || AControl == vScrollBar_.get() || AControl == sizeGrip_.get());
}

void TqvControl::SetScrollBars(TScrollStyle Value) {
  if (Value == scrollBars_) return;
  scrollBars_ = Value;
  UpdateScrollBars();
}

bool TqvControl::IsHScrollBarVisible() const {
  if (!hScrollBar_) return false;
  return calculatingScrollBarParams_ ? hScrollBar_->GetData().Visible : hScrollBar_->GetVisible();
}

bool TqvControl::IsVScrollBarVisible() const {
  if (!vScrollBar_) return false;
  return calculatingScrollBarParams_ ? vScrollBar_->GetData().Visible : vScrollBar_->GetVisible();
}

TqvControlScrollBar* TqvControl::GetScrollBarOf(TScrollBarKind AKind) const {
  return AKind == sbHorizontal ? hScrollBar_.get() : vScrollBar_.get();
}

TRect TqvControl::GetClientBounds() {
  TRect r = Deflated(GetBounds(), GetBorderWidth());
  if (IsHScrollBarVisible()) r.Bottom -= hScrollBar_->GetHeight();
  if (IsVScrollBarVisible()) r.Right -= vScrollBar_->GetWidth();
  return r;
}

TRect TqvControl::GetHScrollBarBounds() {
  const TRect client = GetClientBounds();
  return TRect(client.Left, client.Bottom, client.Right, client.Bottom + hScrollBar_->GetHeight());
}

TRect TqvControl::GetVScrollBarBounds() {
  const TRect client = GetClientBounds();
  return TRect(client.Right, client.Top, client.Right + vScrollBar_->GetWidth(), client.Bottom);
}

TRect TqvControl::GetSizeGripBounds() {
  const Integer left = vScrollBar_->GetLeft(), top = hScrollBar_->GetTop();
  return TRect(left, top, left + vScrollBar_->GetWidth(), top + hScrollBar_->GetHeight());
}

void TqvControl::SetScrollBarsBounds() {
  if (hScrollBar_->GetVisible()) hScrollBar_->SetBoundsRect(GetHScrollBarBounds());
  if (vScrollBar_->GetVisible()) vScrollBar_->SetBoundsRect(GetVScrollBarBounds());
  if (sizeGrip_->GetVisible()) sizeGrip_->SetBoundsRect(GetSizeGripBounds());
}

void TqvControl::BringScrollBarsToFront() {
  hScrollBar_->BringToFront();
  vScrollBar_->BringToFront();
  sizeGrip_->BringToFront();
}

void TqvControl::ScrollBarScroll(TObject* Sender, TScrollCode ScrollCode, Integer& ScrollPos) {
  DoScroll(static_cast<TqvScrollBar*>(Sender)->GetKind(), ScrollCode, ScrollPos);
}

void TqvControl::SetScrollBarInfo(TScrollBarKind AKind, Integer AMin, Integer AMax, Integer AStep, Integer APage,
                                  Integer APos, bool AAllowShow, bool AAllowHide) {
  CreateScrollBars();
  if (!hScrollBar_) return;
  TqvControlScrollBarData& data = GetScrollBarOf(AKind)->GetData();
  const bool kindShown = scrollBars_ == ssBoth || scrollBars_ == (AKind == sbHorizontal ? ssHorizontal : ssVertical);
  data.AllowShow = AAllowShow && kindShown;
  data.AllowHide = AAllowHide;
  if (!data.AllowShow) {
    data.Visible = false;
    return;
  }
  // Compared in 64 bits: the whole integer range is a range too.
  const bool scrollable = AMin <= AMax && Int64(APage) < Int64(AMax) - AMin + 1 && APos >= AMin;
  if (!scrollable) {
    if (AAllowHide) {
      data.Visible = false;
    } else {
      data.Enabled = false;
      data.Visible = true;
    }
    return;
  }
  data.Min = AMin;
  data.Max = AMax;
  data.Position = APos;
  data.PageSize = APage;
  data.SmallChange = SmallInt(AStep);
  data.LargeChange = SmallInt(APage);
  data.Enabled = true;
  data.Visible = true;
}

void TqvControl::CalculateScrollBarsVisibility() {
  if (calculatingScrollBarParams_) return;
  auto calculating = RaiseFlag(calculatingScrollBarParams_);
  TqvControlScrollBarData& h = hScrollBar_->GetData();
  TqvControlScrollBarData& v = vScrollBar_->GetData();
  h.Visible = v.Visible = false;
  bool hBefore, vBefore;
  do {
    hBefore = h.Visible;
    vBefore = v.Visible;
    CalculateScrollBarsParams();
  } while (hBefore != h.Visible || vBefore != v.Visible);
  // Each bar needed only because the other one takes room: both go when both may.
  if (!(h.Visible && h.Enabled && h.AllowHide && v.Visible && v.Enabled && v.AllowHide)) return;
  const auto fitsWith = [](const TqvControlScrollBarData& d, Integer other) {
    return Int64(d.PageSize) + other >= Int64(d.Max) - d.Min + 1;
  };
  const Integer vWidth = vScrollBar_->GetWidth(), hHeight = hScrollBar_->GetHeight();
  const bool hGoes = CanHideScrollBar(sbHorizontal) && fitsWith(h, vWidth);
  const bool vGoes = CanHideScrollBar(sbVertical) && fitsWith(v, hHeight);
  if (!hGoes || !vGoes) return;
  const TqvControlScrollBarData hData = h, vData = v;
  SetScrollBarInfo(sbHorizontal, hData.Min, hData.Max, hData.SmallChange, hData.PageSize + vWidth, hData.Position,
                   hData.AllowShow, true);
  SetScrollBarInfo(sbVertical, vData.Min, vData.Max, vData.SmallChange, vData.PageSize + hHeight, vData.Position,
                   vData.AllowShow, true);
}

void TqvControl::LockScrollBars() { ++scrollBarsLockCount_; }

void TqvControl::UnlockScrollBars() {
  if (scrollBarsLockCount_ == 0 || --scrollBarsLockCount_ > 0) return;
  if (scrollBarsUpdateNeeded_) {
    scrollBarsUpdateNeeded_ = false;
    UpdateScrollBars();
  }
}

void TqvControl::UpdateScrollBars() {
  if (!hScrollBar_) return;
  if (scrollBarsLockCount_ > 0) {
    scrollBarsUpdateNeeded_ = true;
    return;
  }
  const bool outermost = !updatingScrollBars_;
  if (outermost) {
    initialHVisible_ = hScrollBar_->GetVisible();
    initialVVisible_ = vScrollBar_->GetVisible();
  }
  auto updating = SaveAndRestore(updatingScrollBars_, true);
  auto end = Finally([this, outermost] {
    if (outermost) initialParams_ = false;
  });
  const bool hBefore = hScrollBar_->GetVisible(), vBefore = vScrollBar_->GetVisible();
  if (!initialParams_) {
    CalculateScrollBarsVisibility();
    initialParams_ = !outermost && hScrollBar_->GetData().Visible == initialHVisible_ &&
                     vScrollBar_->GetData().Visible == initialVVisible_;
  }
  if (initialParams_) {
    // A layout that would flip back and forth keeps its bars, disabled.
    if (initialHVisible_ != hScrollBar_->GetVisible()) {
      hScrollBar_->SetEnabled(false);
      hScrollBar_->SetVisible(true);
    }
    if (initialVVisible_ != vScrollBar_->GetVisible()) {
      vScrollBar_->SetEnabled(false);
      vScrollBar_->SetVisible(true);
    }
  } else {
    hScrollBar_->ApplyData();
    vScrollBar_->ApplyData();
  }
  if (hBefore != hScrollBar_->GetVisible() || vBefore != vScrollBar_->GetVisible()) {
    HandleBoundsChange();
    return;
  }
  sizeGrip_->SetVisible(hScrollBar_->GetVisible() && vScrollBar_->GetVisible());
  SetScrollBarsBounds();
  if (KeepScrollBarsOnTop()) BringScrollBarsToFront();
}

void TqvControl::CompareScrollBarMetrics() {
  if (!hScrollBar_) return;
  const Integer height = GetSystemMetrics(SM_CYHSCROLL), width = GetSystemMetrics(SM_CXVSCROLL);
  if (hScrollBar_->GetHeight() == height && vScrollBar_->GetWidth() == width) return;
  hScrollBar_->SetHeight(height);
  vScrollBar_->SetWidth(width);
  HandleBoundsChange();
}

void TqvControl::ScrollContent(Integer ADirection) {
  if (ADirection == 0 || !hScrollBar_) return;
  const TScrollBarKind kind = ADirection >= 3 ? sbVertical : sbHorizontal;
  const TScrollCode code = (ADirection == 1 || ADirection == 3) ? scLineUp : scLineDown;
  Integer position = GetScrollBarOf(kind)->GetPosition();
  DoScroll(kind, code, position);
  Update();
}

namespace {

// The picture at the anchor of panning: a disc with a dot and arrows along the axes that scroll
// (the vertical, horizontal and full anchor pictures of the program).
std::unique_ptr<TBitmap> PanningAnchorBitmap(bool AHorizontal, bool AVertical) {
  constexpr Integer size = 28, m = size / 2;
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(size, size);
  TCanvas* canvas = bitmap->GetCanvas();
  canvas->GetBrush()->SetColor(clWindow);
  canvas->FillRect(TRect(0, 0, size, size));
  canvas->GetBrush()->SetColor(clWindowText);
  canvas->GetPen()->SetColor(clWindowText);
  canvas->FillRect(TRect(m - 1, m - 1, m + 2, m + 2));
  if (AVertical) {
    canvas->Polygon({TPoint(m, 3), TPoint(m - 4, 7), TPoint(m + 4, 7)});
    canvas->Polygon({TPoint(m, size - 4), TPoint(m - 4, size - 8), TPoint(m + 4, size - 8)});
  }
  if (AHorizontal) {
    canvas->Polygon({TPoint(3, m), TPoint(7, m - 4), TPoint(7, m + 4)});
    canvas->Polygon({TPoint(size - 4, m), TPoint(size - 8, m - 4), TPoint(size - 8, m + 4)});
  }
  return bitmap;
}

// A round window showing the anchor picture centred on the anchor, never activated; it paints
// once, its later paint requests are only validated.
HWND ShowPanningAnchor(HWND AOwner, const TPoint& AAnchor, TBitmap* ABitmap) {
  const Integer w = ABitmap->GetWidth(), h = ABitmap->GetHeight();
  HWND anchor = CreateWindowEx(WS_EX_TOPMOST, "STATIC", "", WS_POPUP, AAnchor.X - w / 2, AAnchor.Y - h / 2, w, h,
                               AOwner, nullptr, nullptr, nullptr);
  SetWindowRgn(anchor, CreateEllipticRgn(0, 0, w + 1, h + 1), FALSE);
  ShowWindow(anchor, SW_SHOWNOACTIVATE);
  {
    TWindowDC dc(anchor);
    BitBlt(dc.GetDC(), 0, 0, w, h, ABitmap->GetCanvas()->GetHandle(), 0, 0, SRCCOPY);
    HRGN frame = CreateEllipticRgn(0, 0, w + 1, h + 1);
    FrameRgn(dc.GetDC(), frame, GetSysColorBrush(COLOR_WINDOWTEXT), 1, 1);
    DeleteObject(frame);
  }
  ValidateRect(anchor, nullptr);
  return anchor;
}

}  // namespace

// Middle-button panning: an anchor where the button went down, a direction and a speed from the
// mouse's distance to it, one line per tick of 20 ms at full speed.
void TqvControl::ScrollContentByMouse() {
  const bool hVisible = IsHScrollBarVisible(), vVisible = IsVScrollBarVisible();
  if (!hVisible && !vVisible) return;
  auto scrolling = RaiseFlag(scrollingContent_);
  TPoint anchor;
  GetCursorPos(&anchor);
  const HWND wnd = GetHandle();
  const std::unique_ptr<TBitmap> picture = PanningAnchorBitmap(hVisible, vVisible);
  const HWND anchorWnd = ShowPanningAnchor(wnd, anchor, picture.get());
  // The neutral zone: the picture's square around the anchor, the whole screen along an axis
  // without a bar.
  const Integer half = picture->GetWidth() / 2;
  TRect zone(anchor.X - half, anchor.Y - half, anchor.X + half, anchor.Y + half);
  if (!hVisible) zone.Left = -0x7FFF, zone.Right = 0x7FFF;
  if (!vVisible) zone.Top = -0x7FFF, zone.Bottom = 0x7FFF;
  const UINT_PTR timer = SetTimer(wnd, 0x51, 20, nullptr);
  SetCapture(wnd);
  // Panning ends in full also when a scroll or a message dispatched inside it raises.
  auto end = Finally([wnd, timer, anchorWnd] {
    if (GetCapture() == wnd) ReleaseCapture();
    KillTimer(wnd, timer);
    DestroyWindow(anchorWnd);
  });
  Integer direction = 0, speed = 0, ticks = 0;
  bool moved = false;
  const TCursor neutral = TCursor((hVisible && vVisible) ? 2101 : hVisible ? 2102 : 2103);
  ::SetCursor(Screen->GetCursors(neutral));
  RunCaptureLoop(wnd, [&](MSG& msg) {
    switch (msg.message) {
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
      case WM_RBUTTONDBLCLK:
      case WM_MBUTTONDBLCLK:
      case WM_MOUSEWHEEL: return TCaptureStep::Stop;
      case WM_KEYDOWN:
      case WM_KEYUP:
        if (msg.wParam != VK_ESCAPE) return TCaptureStep::Dispatch;
        break;
      // A simple middle click leaves panning on until the next click.
      case WM_MBUTTONUP:
        if (!moved) return TCaptureStep::Dispatch;
        break;
      case WM_PAINT:
        if (msg.hwnd != anchorWnd) return TCaptureStep::Dispatch;
        ValidateRect(anchorWnd, nullptr);
        return TCaptureStep::Handled;
      case WM_MOUSEMOVE: {
        POINT p;
        GetCursorPos(&p);
        if (PtInRect(zone, p)) {
          direction = speed = 0;
          ::SetCursor(Screen->GetCursors(neutral));
          return TCaptureStep::Handled;
        }
        moved = true;
        const Integer dx = p.X - anchor.X, dy = p.Y - anchor.Y;
        const bool vertical = !hVisible || (vVisible && std::abs(dy) >= std::abs(dx));
        direction = vertical ? (dy < 0 ? 3 : 4) : (dx < 0 ? 1 : 2);
        const Integer distance = vertical ? std::abs(dy) : std::abs(dx);
        speed = std::min<Integer>((distance - half) / 5 + 1, 12);
        static constexpr TCursor cursors[] = {TCursor(0), TCursor(2107), TCursor(2105), TCursor(2104), TCursor(2106)};
        ::SetCursor(Screen->GetCursors(cursors[direction]));
        return TCaptureStep::Handled;
      }
      case WM_TIMER:
        if (msg.hwnd != wnd || msg.wParam != timer) return TCaptureStep::Dispatch;
        // Every tick counts, also those at rest, so the scrolls keep to the timer's beat.
        if (++ticks % (13 - speed) == 0) ScrollContent(direction);
        return TCaptureStep::Handled;
      default: return TCaptureStep::Dispatch;
    }
    // Esc and the ending middle release are dispatched, then panning ends.
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    return TCaptureStep::Stop;
  });
}

// ---- Child components ----

VCL_IMPLEMENT_CLASS(TqvControlChildComponent)

TqvControlChildComponent::TqvControlChildComponent(TqvControl* AControl, bool AAssignOwner)
    : TqvComponent(AAssignOwner ? AControl->GetOwner() : nullptr) {
  Initialize();
  AControl->AddChildComponent(this);
}

TqvControlChildComponent::~TqvControlChildComponent() {
  if (control_) control_->RemoveChildComponent(this);
}

TComponent* TqvControlChildComponent::GetParentComponent() { return control_; }

void TqvControlChildComponent::SetParentComponent(TComponent* Value) {
  TqvComponent::SetParentComponent(Value);
  if (auto* control = dynamic_cast<TqvControl*>(Value)) control->AddChildComponent(this);
}

void TqvControl::AddChildComponent(TqvControlChildComponent* AComponent) {
  if (std::find(childComponents_.begin(), childComponents_.end(), AComponent) == childComponents_.end())
    childComponents_.push_back(AComponent);
  AComponent->SetControl(this);
}

void TqvControl::RemoveChildComponent(TqvControlChildComponent* AComponent) {
  std::erase(childComponents_, AComponent);
  AComponent->SetControl(nullptr);
}

// ---- Drag and drop ----

namespace {

TDragObject*& CurrentDrag() {
  static TDragObject* current = nullptr;
  return current;
}

}  // namespace

TDragObject* CurrentDragObject() { return CurrentDrag(); }

VCL_IMPLEMENT_CLASS(TqvDragControlObject)
VCL_IMPLEMENT_CLASS(TqvDragImageList)

TCursor TqvDragControlObject::GetDragCursor(bool Accepted, Integer X, Integer Y) {
  if (Accepted && IsCtrlPressed()) return crqvCopyDrag;
  return TDragControlObject::GetDragCursor(Accepted, X, Y);
}

TqvDragAndDropObject::TqvDragAndDropObject(TqvControl* AControl) : control_(AControl) {}

TqvCanvas* TqvDragAndDropObject::GetCanvas() const { return control_->GetQvCanvas(); }

void TqvDragAndDropObject::SetDirty(bool Value) {
  if (Value == dirty_) return;
  dirty_ = Value;
  DirtyChanged();
}

void TqvDragAndDropObject::DoBeginDragAndDrop() {
  TPoint p;
  GetCursorPos(&p);
  curMousePos_ = prevMousePos_ = control_->ScreenToClient(p);
  BeginDragAndDrop();
}

void TqvDragAndDropObject::DoDragAndDrop(const TPoint& P, bool& Accepted) {
  prevMousePos_ = curMousePos_;
  curMousePos_ = P;
  DragAndDrop(P, Accepted);
}

void TqvDragAndDropObject::DoEndDragAndDrop(bool Accepted) {
  BeforeEndDragAndDrop();
  EndDragAndDrop(Accepted);
}

void TqvDragAndDropObject::DragAndDrop(const TPoint&, bool& Accepted) {
  SetDirty(false);
  Screen->SetCursor(GetDragAndDropCursor(Accepted));
}

TqvDragAndDropObjectClass TqvControl::DragAndDropObjectClass() {
  return dragAndDropObjectClass_ ? dragAndDropObjectClass_ : DragAndDropObjectClassOf<TqvDragAndDropObject>;
}

TqvDragAndDropObject* TqvControl::GetDragAndDropObject() {
  if (!dragAndDropObject_) dragAndDropObject_.reset(DragAndDropObjectClass()(this));
  return dragAndDropObject_.get();
}

template <class F>
void TqvControl::CallDragAndDropObject(F ACall) {
  TqvDragAndDropObject* object = GetDragAndDropObject();
  ++dragAndDropCalls_;
  auto leave = Finally([this] {
    if (--dragAndDropCalls_ == 0) ReleaseFinishedDragAndDropObject();
  });
  ACall(object);
}

void TqvControl::ReleaseFinishedDragAndDropObject() { finishedDragAndDropObject_.reset(); }

void TqvControl::BeginDragAndDrop() {
  CallDragAndDropObject([](TqvDragAndDropObject* AObject) { AObject->DoBeginDragAndDrop(); });
  SetMouseCapture(true);
  savedScreenCursor_ = Screen->GetCursor();
  dragAndDropState_ = dndActive;
}

void TqvControl::DragAndDropMove(const TPoint& P, bool& Accepted) {
  CallDragAndDropObject([&](TqvDragAndDropObject* AObject) { AObject->DoDragAndDrop(P, Accepted); });
}

void TqvControl::EndDragAndDrop(bool Accepted) {
  dragAndDropState_ = dndNone;
  Screen->SetCursor(savedScreenCursor_);
  SetMouseCapture(false);
  SetMouseCaptureObject(nullptr);
  CallDragAndDropObject([&](TqvDragAndDropObject* AObject) { AObject->DoEndDragAndDrop(Accepted); });
}

void TqvControl::FinishDragAndDrop(bool Accepted) {
  if (finishingDragAndDrop_) return;
  auto finishing = RaiseFlag(finishingDragAndDrop_);
  if (dragAndDropState_ == dndActive)
    EndDragAndDrop(Accepted);
  else
    dragAndDropState_ = dndNone;
  // The object is made anew for the next time; one still running a call of its own (a callback
  // that finished the drag and drop) is freed when that call returns.
  if (dragAndDropCalls_ > 0)
    finishedDragAndDropObject_ = std::move(dragAndDropObject_);
  else
    dragAndDropObject_.reset();
}

void TqvControl::SetDragAndDropState(TqvDragAndDropState Value) {
  if (Value == dragAndDropState_) return;
  dragAndDropState_ = Value;
  if (Value == dndNone && !finishingDragAndDrop_) CancelMouseOperations();
}

void TqvControl::StartPlatformDrag(Integer X, Integer Y) {
  if (GetDragMode() != dmAutomatic || !HandleAllocated() || GetCapture() != GetHandle()) return;
  if (IsDesigning() && !AllowDragAt(X, Y)) return;
  if (!NoDragAndDropActive(X, Y) || DetectDrag(GetHandle()) != ddDrag) return;
  BeginDrag(true, -1);
}

void TqvControl::DoStartDrag(TDragObject*& DragObject) {
  Update();
  TCustomControl::DoStartDrag(DragObject);
  if (!DragObject) {
    // Kept until the next drag or the control goes: never freed inside its own callback.
    if (TqvDragControlObjectClass objectClass = DragControlObjectClass()) {
      dragControlObject_.reset(objectClass(this));
      DragObject = dragControlObject_.get();
    }
  }
  if (!AllowDragObject(DragObject)) {
    if (DragObject == dragControlObject_.get())
      dragControlObject_.reset();
    else
      delete DragObject;
    DragObject = nullptr;
    CancelDrag();
  }
}

void TqvControl::DoEndDrag(TObject* Target, Integer X, Integer Y) {
  TCustomControl::DoEndDrag(Target, X, Y);
  dragImages_.reset();
}

void TqvControl::DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
  if (auto* drag = dynamic_cast<TDragObject*>(Source)) CurrentDrag() = State == dsDragLeave ? nullptr : drag;
  TCustomControl::DragOver(Source, X, Y, State, Accept);
}

TDragImageList* TqvControl::GetDragImages() {
  if (!HasDragImages()) return nullptr;
  if (!dragImages_) {
    dragImages_.reset(DragImagesClass()(nullptr));
    InitDragImages(dragImages_.get());
  }
  return dragImages_->GetCount() > 0 ? dragImages_.get() : nullptr;
}

void TqvControl::InitDragImages(TDragImageList* AImages) {
  const TPoint size = GetDragImagesSize();
  AImages->SetWidth(size.X);
  AImages->SetHeight(size.Y);
  if (size.X == 0 || size.Y == 0) return;
  TBitmap bitmap;
  bitmap.SetSize(size.X, size.Y);
  TqvCanvas canvas(bitmap.GetCanvas());
  DrawDragImage(&canvas, TRect(0, 0, size.X, size.Y));
  AImages->AddMasked(&bitmap, bitmap.GetTransparentColor());
}

// ---- Messages ----

TPoint TqvControl::MessagePosition(const TMessage& Message) {
  if (HandleAllocated() && (GetWidth() > 32768 || GetHeight() > 32768)) {
    TPoint p;
    GetCursorPos(&p);
    return ScreenToClient(p);
  }
  return TPoint(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
}

// Answers true when the message is handled in full.
bool TqvControl::HandleMessageBefore(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE: {
      LRESULT code = 0;
      if (wantedKeys_.Contains(wkAllKeys)) code |= DLGC_WANTALLKEYS;
      if (wantedKeys_.Contains(wkArrows)) code |= DLGC_WANTARROWS;
      if (wantedKeys_.Contains(wkChars)) code |= DLGC_WANTCHARS;
      // Ctrl+Tab still moves between the dialog's pages.
      if (wantedKeys_.Contains(wkTab) && GetKeyState(VK_CONTROL) >= 0) code |= DLGC_WANTTAB;
      Message.Result = code;
      return true;
    }
    case WM_ERASEBKGND:
      if (NeedsEraseBackground()) return false;
      Message.Result = 1;
      return true;
    case WM_CONTEXTMENU: return HandleContextMenu(Message);
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN: {
      TWMKey key(Message);
      if (IsMenuShortCut(key)) {
        Message.Result = 1;
        return true;
      }
      if (Message.Msg == CN_SYSKEYDOWN || dragAndDropState_ == dndNone) return false;
      // A drag and drop swallows every key; Esc ends it.
      if (Message.WParam == VK_ESCAPE) Perform(WM_KEYDOWN, Message.WParam, Message.LParam);
      Message.Result = 1;
      return true;
    }
    case WM_CANCELMODE: {
      TqvObjectGuard guard(this);
      TCustomControl::WndProc(Message);
      if (!guard.IsAlive()) return true;
      FinishDragAndDrop(false);
      CancelMouseOperations();
      return true;
    }
    case QV_SCROLLBARMETRICSCHANGED: CompareScrollBarMetrics(); return true;
    case CM_COLORCHANGED: HandleColorChange(); return false;
    case CM_CURSORCHANGED: HandleCursorChange(); return false;
    case WM_RBUTTONUP: rightButtonReleased_ = true; return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // The automatic drag starts after drag detection, not at the press itself; a press over a
      // graphic child is the child's, which the platform hands on.
      if (Dragging() || IsDesigning() || GetDragMode() != dmAutomatic) return false;
      const TControl* child = ControlAtPos(MessagePosition(Message), false);
      if (child && !dynamic_cast<const TWinControl*>(child)) return false;
      TqvObjectGuard guard(this);
      SetControlState(GetControlState() << csLButtonDown);
      Dispatch(Message);
      if (!guard.IsAlive()) return true;  // freed by its own press
      SetControlState(GetControlState() >> csLButtonDown);
      HandleMessageAfter(Message);
      return true;
    }
    default: return false;
  }
}

void TqvControl::HandleMessageAfter(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS: FocusChanged(); break;
    case CM_FONTCHANGED: FontChanged(); break;
    case CM_VISIBLECHANGED: HandleVisibleChange(); break;
    case CM_TEXTCHANGED: HandleTextChange(); break;
    case WM_NCCALCSIZE:
      if (HandleAllocated()) PostMessage(GetHandle(), QV_SCROLLBARMETRICSCHANGED, 0, 0);
      break;
    case WM_PAINT:
      if (GetParentBackground() != lastParentBackground_) {
        lastParentBackground_ = GetParentBackground();
        ParentBackgroundChanged();
      }
      break;
    case WM_RBUTTONUP: rightButtonReleased_ = false; break;
    case WM_CAPTURECHANGED:
      // A drag and drop armed by the press ends with the capture, whoever takes it: the release
      // goes elsewhere then, and a later move without a button would begin it.
      if (dragAndDropState_ == dndStarting && reinterpret_cast<HWND>(Message.LParam) != GetHandle())
        Perform(WM_CANCELMODE, 0, 0);
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      const TMouseButton button = Message.Msg == WM_LBUTTONDOWN   ? mbLeft
                                  : Message.Msg == WM_RBUTTONDOWN ? mbRight
                                                                  : mbMiddle;
      const TPoint p = MessagePosition(Message);
      StartMouseAction(button, p.X, p.Y);
      break;
    }
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE: {
      // The platform told the published event itself for the notice of the control's own window.
      TqvObjectGuard guard(this);
      platformToldMouseEvent_ = Message.LParam == 0;
      DispatchMouseEnterLeave(this, Message,
                              [this](bool entered, TControl* c) { entered ? MouseEnter(c) : MouseLeave(c); });
      if (guard.IsAlive()) platformToldMouseEvent_ = false;
      break;
    }
    default: break;
  }
}

void TqvControl::WndProc(TMessage& Message) {
  TqvObjectGuard guard(this);
  if (Message.Msg == WM_PAINT && CurrentDragObject()) {
    // The drag image stays off the screen while the control paints.
    CurrentDragObject()->HideDragImage();
    TCustomControl::WndProc(Message);
    if (CurrentDragObject()) CurrentDragObject()->ShowDragImage();
    if (guard.IsAlive()) HandleMessageAfter(Message);
    return;
  }
  if (HandleMessageBefore(Message)) return;
  TCustomControl::WndProc(Message);
  if (guard.IsAlive()) HandleMessageAfter(Message);
}

// ---- Start-up ----------------------------------------------------------------------------------------

void LoadControlCursors() {
  static const char* const kCursorResources[] = {
      "QV_DRAGCOPYCURSOR",    "QV_FULLSCROLLCURSOR", "QV_HORSCROLLCURSOR",  "QV_VERSCROLLCURSOR", "QV_UPSCROLLCURSOR",
      "QV_RIGHTSCROLLCURSOR", "QV_DOWNSCROLLCURSOR", "QV_LEFTSCROLLCURSOR", "QV_REMOVECURSOR",    "QV_VERTSIZECURSOR",
      "QV_HORZSIZECURSOR",    "QV_MULTIDRAGCURSOR",  "QV_NODROPCURSOR",     "QV_DRAGCURSOR"};
  if (!Screen) return;
  for (Integer i = 0; i < Integer(std::size(kCursorResources)); ++i)
    if (HCURSOR cursor = LoadCursor(nullptr, String(kCursorResources[i]))) Screen->SetCursors(2100 + i, cursor);
  Screen->SetCursors(-2099, LoadCursor(nullptr, IDC_HAND));
}

// ---- The unit ----------------------------------------------------------------------------------------

// It starts with the program, since a control's child components stream in the world of the
// controls from the start. The tracking timers go before the window they run on.
constinit TUnit qvControlsUnit(
    "qvControls", {&ClassesUnit},
    [] {
      GroupDescendentsWith(TqvControlChildComponent::StaticClass(), TControl::StaticClass());
      gSharedMessageWindow.Make();
      gTimerWindow.Make();
      gSettingsController.Make();
      gTracking.Make();
    },
    [] {
      // Every tracked object ends its tracking when it goes: a timer left is a programming error,
      // reported once everything is freed.
      const bool leftTracking = !gTracking.In(qvControlsUnit).Active.empty();
      gTracking.Free();
      gSettingsController.Free();
      gTimerWindow.Free();
      gSharedMessageWindow.Free();
      if (leftTracking) throw Exception("MouseTrackingTimerList.Count <> 0");
    });

namespace {
[[maybe_unused]] const TUnitAtStartUp gControlsAtStartUp(qvControlsUnit);
}  // namespace
