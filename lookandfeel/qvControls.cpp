#include "lookandfeel/qvControls.h"

#include <algorithm>
#include <cstdlib>

#include "platform/classes/PublishedDescription.h"
#include "platform/windows/WinBase.h"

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
  bool done = false;
  while (!done && GetCapture() == AWnd) {
    MSG msg;
    const BOOL got = GetMessage(&msg, nullptr, 0, 0);
    if (got == -1) break;
    if (!got) {
      PostQuitMessage(int(msg.wParam));
      break;
    }
    switch (msg.message) {
      case WM_KEYDOWN:
      case WM_KEYUP:
        done = msg.wParam == VK_ESCAPE;
        break;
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
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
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

void MapPointBetweenWindows(HWND AFrom, HWND ATo, TPoint& P) {
  MapWindowPoints(AFrom, ATo, &P, 1);
}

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

TqvMessageWindow* SharedMessageWindow() {
  static TqvMessageWindow window;
  return &window;
}

// All timers run on one window; a timer's identifier is the timer itself, answered only while it
// is listed as running.
class TqvTimerWindow : public TqvMessageWindow {
public:
  std::vector<TqvTimer*> Running;

protected:
  void WndProc(TMessage& Message) override {
    if (Message.Msg != WM_TIMER) return TqvMessageWindow::WndProc(Message);
    auto* timer = reinterpret_cast<TqvTimer*>(Message.WParam);
    if (std::find(Running.begin(), Running.end(), timer) != Running.end()) timer->FireTimer();
  }
};

namespace {

TqvTimerWindow& TimerWindow() {
  static TqvTimerWindow window;
  return window;
}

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
  KillTimer(window.GetHandle(), reinterpret_cast<UINT_PTR>(this));
  std::erase(window.Running, this);
  running_ = false;
}

void TqvTimer::Update() {
  Kill();
  if (!enabled_ || !onTimer_) return;
  TqvTimerWindow& window = TimerWindow();
  running_ = SetTimer(window.GetHandle(), reinterpret_cast<UINT_PTR>(this), interval_, nullptr) != 0;
  if (running_) window.Running.push_back(this);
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

TqvSettingsController* SettingsController() {
  static TqvSettingsController controller;
  return &controller;
}

// ---- Hot tracking ----------------------------------------------------------------------------------

namespace {

class TMouseTrackingTimer : public TqvTimer {
public:
  TMouseTrackingTimer(TWinControl* AControl, const TRect& ABounds, IqvMouseTrackingCaller* ACaller)
      : TqvTimer(nullptr), TrackedCaller(ACaller), TrackedControl(AControl), TrackedBounds(ABounds) {
    SetInterval(10);
    SetOnTimer(TNotifyEvent(this, &TMouseTrackingTimer::TimerTick));
  }
  IqvMouseTrackingCaller* TrackedCaller;
  TWinControl* TrackedControl;
  TRect TrackedBounds;

private:
  void TimerTick(TObject*);
  bool CursorInside(const TPoint& ACursor) const;
};

// The tracking timers; one that ended is kept (stopped) until the next tracking call, so it is
// never freed inside its own tick.
struct TTrackingList {
  std::vector<std::unique_ptr<TMouseTrackingTimer>> Active, Ended;
  const TMouseTrackingTimer* Ticking = nullptr;
};

TTrackingList& Tracking() {
  static TTrackingList list;
  return list;
}

void FreeEndedTimers() {
  std::erase_if(Tracking().Ended, [](const auto& t) { return t.get() != Tracking().Ticking; });
}

// Stops the timer and keeps it among the ended ones until no tick runs in it.
void RetireTimer(TMouseTrackingTimer* ATimer) {
  auto& active = Tracking().Active;
  auto it = std::find_if(active.begin(), active.end(), [&](const auto& t) { return t.get() == ATimer; });
  if (it == active.end()) return;
  ATimer->SetEnabled(false);
  Tracking().Ended.push_back(std::move(*it));
  active.erase(it);
}

std::vector<std::unique_ptr<TMouseTrackingTimer>>::iterator FindTimer(IqvMouseTrackingCaller* ACaller) {
  auto& active = Tracking().Active;
  return std::find_if(active.begin(), active.end(), [&](const auto& t) { return t->TrackedCaller == ACaller; });
}

bool TMouseTrackingTimer::CursorInside(const TPoint& ACursor) const {
  if (auto* hitTest = dynamic_cast<IqvMouseTrackingHitTest*>(TrackedCaller)) {
    if (!TrackedControl || !TrackedControl->HandleAllocated()) return false;
    TPoint client = ACursor;
    MapPointBetweenWindows(nullptr, TrackedControl->GetHandle(), client);
    return hitTest->IsPointInside(client);
  }
  return PtInRect(TrackedBounds, ACursor);
}

void TMouseTrackingTimer::TimerTick(TObject*) {
  TPoint cursor;
  GetCursorPosition(cursor);
  if (CursorInside(cursor)) return;
  if (TrackedControl && TrackedControl->HandleAllocated()) {
    TPoint client = cursor;
    MapPointBetweenWindows(nullptr, TrackedControl->GetHandle(), client);
    RECT area;
    GetClientRect(TrackedControl->GetHandle(), &area);
    if (!PtInRect(area, client))
      SendMessage(TrackedControl->GetHandle(), CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(TrackedControl));
  }
  const TMouseTrackingTimer* outer = Tracking().Ticking;
  Tracking().Ticking = this;
  // The tick ends this timer only: a caller that tracks again from its notice keeps its new one.
  struct TEnd {
    TMouseTrackingTimer* Timer;
    const TMouseTrackingTimer* Outer;
    ~TEnd() {
      Tracking().Ticking = Outer;
      RetireTimer(Timer);
    }
  } end{this, outer};
  TrackedCaller->MouseLeave();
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

bool IsMouseTracking(IqvMouseTrackingCaller* ACaller) {
  FreeEndedTimers();
  return FindTimer(ACaller) != Tracking().Active.end();
}

// ---- The custom control base ---------------------------------------------------------------------

VCL_IMPLEMENT_CLASS(TqvControl)

namespace {

// Watches a control while user code runs: Alive() is false once the control was destroyed.
class TControlGuard {
public:
  explicit TControlGuard(TObject* AControl) : link_(CreateObjectLink(AControl)) {}
  ~TControlGuard() { DestroyObjectLink(link_); }
  TControlGuard(const TControlGuard&) = delete;
  TControlGuard& operator=(const TControlGuard&) = delete;
  bool Alive() const { return link_->Ref != nullptr; }

private:
  TqvObjectLink* link_;
};

}  // namespace

TqvControl::TqvControl(TComponent* AOwner)
    : TCustomControl(AOwner), lookAndFeel_(std::make_unique<TqvLookAndFeel>(this)),
      canvas_(std::make_unique<TqvCanvas>(GetCanvas())) {
  lookAndFeel_->OnChanged = TqvLookAndFeelChangedEvent(this, &TqvControl::LookAndFeelChanged);
  defaultCursor_ = GetCursor();
  SetTabStop(AllowFocusOnClick());
  SetParentBackground(true);
}

TqvControl::~TqvControl() {
  SetPopupMenu(nullptr);
  ClearObjectLinks(this);
}

void TqvControl::SetBorderStyle(TBorderStyle Value) {
  if (Value == borderStyle_) return;
  borderStyle_ = Value;
  Invalidate();
}

void TqvControl::SetPopupMenu(TComponent* Value) {
  if (!dynamic_cast<TPopupMenu*>(Value) && !dynamic_cast<IqvPopupMenuHandler*>(Value)) Value = nullptr;
  if (Value == popupMenu_) return;
  if (popupMenu_) popupMenu_->RemoveFreeNotification(this);
  popupMenu_ = Value;
  if (popupMenu_) popupMenu_->FreeNotification(this);
}

void TqvControl::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == popupMenu_) popupMenu_ = nullptr;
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
    if (auto* control = dynamic_cast<TqvControl*>(c); control && IsPopupMenuShortCut(control->popupMenu_, Message))
      return true;
  return false;
}

void TqvControl::InvalidateArea(const TRect& R, bool AEraseBackground) {
  if (HandleAllocated()) InvalidateRect(GetHandle(), &R, AEraseBackground);
}

bool TqvControl::DoShowPopupMenu(TComponent* AMenu, Integer X, Integer Y) { return ShowPopupMenu(this, AMenu, X, Y); }

bool TqvControl::CanFocusOnClick() {
  return !IsDesigning() && focusOnClick_ && AllowFocusOnClick() && CanFocus();
}

Integer TqvControl::GetBorderWidth() const {
  return borderStyle_ == bsNone ? 0 : GetLookAndFeelPainter()->BorderWidth();
}

TRect TqvControl::GetBounds() {
  if (!IsRectEmpty(explicitBounds_)) return explicitBounds_;
  if (HandleAllocated()) return GetClientRect();
  return TRect(0, 0, GetWidth(), GetHeight());
}

TRect TqvControl::GetClientBounds() { return Deflated(GetBounds(), GetBorderWidth()); }

void TqvControl::Paint() {
  if (borderStyle_ == bsSingle) {
    GetLookAndFeelPainter()->PaintBorder(canvas_.get(), GetBounds());
    canvas_->IntersectClip(GetClientBounds());
  }
  TCustomControl::Paint();
}

void TqvControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TControlGuard guard(this);
  if (CanFocusOnClickAt(X, Y) && !Shift.Contains(ssDouble)) {
    const TPoint before(GetLeft(), GetTop());
    SetFocus();
    if (!guard.Alive()) return;
    TCustomForm* form = ::GetParentForm(this);
    if (form && form->GetActiveControl() == this && !IsFocused()) ::SetFocus(GetHandle());
    if (!IsFocused() && !AllowMouseDownWithoutFocus()) {
      SetMouseCapture(false);
      return;
    }
    X += before.X - GetLeft();
    Y += before.Y - GetTop();
  }
  BeforeMouseDown(Button, Shift, X, Y);
  if (!guard.Alive()) return;
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TqvControl::DoContextPopup(const TPoint& MousePos, bool& Handled) {
  TCustomControl::DoContextPopup(MousePos, Handled);
  if (Handled) return;
  TPoint p = (MousePos.X == -1 && MousePos.Y == -1) ? TPoint(0, 0) : MousePos;
  p = ClientToScreen(p);
  Handled = DoShowPopupMenu(popupMenu_, p.X, p.Y);
}

bool TqvControl::HandleContextMenu(TMessage& Message) {
  if (Message.Result != 0 || IsDesigning()) return false;
  TPoint p(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
  if (p.X != -1 || p.Y != -1) {
    p = ScreenToClient(p);
    if (!PtInRect(GetClientRect(), p)) return false;
  }
  bool handled = false;
  DoContextPopup(p, handled);
  Message.Result = handled ? 1 : 0;
  return handled;
}

void TqvControl::FocusChanged() {
  if (OnFocusChanged) OnFocusChanged(this);
}

void TqvControl::FontChanged() {
  const std::vector<IqvFontListener*> listeners = fontListeners_;
  for (IqvFontListener* listener : listeners) listener->Changed(this, GetFont());
  Invalidate();
}

void TqvControl::MouseEnter(TControl* AControl) {
  if (OnMouseEnter) OnMouseEnter(AControl);
}

void TqvControl::MouseLeave(TControl* AControl) {
  if (OnMouseLeave) OnMouseLeave(AControl);
}

void TqvControl::HandleCursorChange() { defaultCursor_ = GetCursor(); }

void TqvControl::Resize() {
  TCustomControl::Resize();
  HandleBoundsChange();
}

void TqvControl::WndProc(TMessage& Message) {
  TControlGuard guard(this);
  switch (Message.Msg) {
    case CM_COLORCHANGED: HandleColorChange(); break;
    case CM_CURSORCHANGED: HandleCursorChange(); break;
    case WM_GETDLGCODE: {
      LRESULT code = 0;
      if (wantedKeys_.Contains(wkAllKeys)) code |= DLGC_WANTALLKEYS;
      if (wantedKeys_.Contains(wkArrows)) code |= DLGC_WANTARROWS;
      if (wantedKeys_.Contains(wkChars)) code |= DLGC_WANTCHARS;
      // Ctrl+Tab still moves between the dialog's pages.
      if (wantedKeys_.Contains(wkTab) && GetKeyState(VK_CONTROL) >= 0) code |= DLGC_WANTTAB;
      Message.Result = code;
      return;
    }
    case WM_ERASEBKGND:
      if (!NeedsEraseBackground()) {
        Message.Result = 1;
        return;
      }
      break;
    case WM_CONTEXTMENU:
      if (HandleContextMenu(Message)) return;
      break;
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN: {
      TWMKey key(Message);
      if (IsMenuShortCut(key)) {
        Message.Result = 1;
        return;
      }
      break;
    }
    default: break;
  }
  TCustomControl::WndProc(Message);
  if (!guard.Alive()) return;
  switch (Message.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS: FocusChanged(); break;
    case CM_FONTCHANGED: FontChanged(); break;
    case CM_VISIBLECHANGED: HandleVisibleChange(); break;
    case CM_TEXTCHANGED: HandleTextChange(); break;
    case WM_PAINT:
      if (GetParentBackground() != lastParentBackground_) {
        lastParentBackground_ = GetParentBackground();
        ParentBackgroundChanged();
      }
      break;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE: {
      auto* control = Message.LParam ? reinterpret_cast<TControl*>(Message.LParam) : this;
      if (Message.Msg == CM_MOUSEENTER) MouseEnter(control);
      else MouseLeave(control);
      break;
    }
    default: break;
  }
}
