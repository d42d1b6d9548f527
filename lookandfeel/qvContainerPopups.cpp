#include "lookandfeel/qvContainerPopups.h"

#include <algorithm>

#include "lookandfeel/qvClasses.h"
#include "lookandfeel/qvControls.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/windows/OwnMessages.h"

VCL_IMPLEMENT_CLASS(TqvCustomPopupWindow)
VCL_IMPLEMENT_MESSAGES(TqvCustomPopupWindow)

// ---- The open popups and the hooks that watch them ---------------------------------------------------

// The list of open popups with the three thread hooks, made together when the unit starts and
// undone when it stops; the hooks act only while the list is not empty.
class TqvPopupHooks {
public:
  static TqvPopupHooks& Instance();
  TqvPopupHooks()
      : callWndProcHook_(SetWindowsHookEx(WH_CALLWNDPROC, &CallWndProcHook, nullptr, GetCurrentThreadId())),
        getMessageHook_(SetWindowsHookEx(WH_GETMESSAGE, &GetMessageHook, nullptr, GetCurrentThreadId())),
        mouseHook_(SetWindowsHookEx(WH_MOUSE, &MouseHook, nullptr, GetCurrentThreadId())) {}
  ~TqvPopupHooks() {
    UnhookWindowsHookEx(mouseHook_);
    UnhookWindowsHookEx(getMessageHook_);
    UnhookWindowsHookEx(callWndProcHook_);
  }
  TqvPopupHooks(const TqvPopupHooks&) = delete;
  TqvPopupHooks& operator=(const TqvPopupHooks&) = delete;

  const std::vector<TqvCustomPopupWindow*>& GetPopups() const { return popups_; }
  void AddPopup(TqvCustomPopupWindow* APopup) { popups_.push_back(APopup); }
  void RemovePopup(TqvCustomPopupWindow* APopup) { std::erase(popups_, APopup); }

private:
  static LRESULT CallWndProcHook(int Code, WPARAM WParam, LPARAM LParam);
  static LRESULT GetMessageHook(int Code, WPARAM WParam, LPARAM LParam);
  static LRESULT MouseHook(int Code, WPARAM WParam, LPARAM LParam);
  static LRESULT SwallowOnce(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);

  // The popups a message closes are closed each in Failure, so that one that raises keeps none of
  // the others open.
  void WindowMessage(const CWPSTRUCT& M, TFirstFailure& Failure);
  bool MouseClick(UINT Msg, const MOUSEHOOKSTRUCT& M, TFirstFailure& Failure);
  void SwallowNextMessage(HWND Wnd);

  HHOOK callWndProcHook_, getMessageHook_, mouseHook_;
  // The window whose next message is answered without effect, and its own procedure meanwhile.
  HWND swallowed_ = nullptr;
  LONG_PTR savedProc_ = 0;
  std::vector<TqvCustomPopupWindow*> popups_;
  // Set while a click on the owner's form closes a popup: the form's caption stays active.
  bool lock_ = false;
};

namespace {
constinit TUnitObject<TqvPopupHooks> gPopupHooks;
}  // namespace

constinit TUnit qvContainerPopupsUnit("qvContainerPopups", {}, MakeUnitObject<gPopupHooks>,
                                      FreeUnitObject<gPopupHooks>);

TqvPopupHooks& TqvPopupHooks::Instance() { return gPopupHooks.In(qvContainerPopupsUnit); }

namespace {

const std::vector<TqvCustomPopupWindow*>& PopupList() { return TqvPopupHooks::Instance().GetPopups(); }

bool IsDestroying(TComponent* AComponent) { return AComponent->GetComponentState().Contains(csDestroying); }

// The owner control's window, when it is a windowed control that has one.
HWND OwnerWindow(TControl* AOwner) {
  auto* control = dynamic_cast<TWinControl*>(AOwner);
  return control && control->HandleAllocated() ? control->GetHandle() : nullptr;
}

// The popup stands on AWnd: AWnd is its owner control's window or a window the owner lies in (its
// form, or a panel of it), so the popup has nothing to stand on once AWnd is hidden or minimised.
// A popup that another popup's control drops down keeps the rule of its own when that popup goes
// (it closes on the next click).
bool StandsOn(TqvCustomPopupWindow* APopup, HWND AWnd) {
  const HWND owner = OwnerWindow(APopup->GetOwnerControl());
  if (!owner) return false;
  if (owner == AWnd) return true;
  return IsChild(AWnd, owner) && !dynamic_cast<TqvCustomPopupWindow*>(FindControl(AWnd));
}

// One pass over the open popups that may run user code at each step: the list is read afresh
// every time and no popup is handed out twice, so a scan ends even when closing a popup opens
// another one or destroys popups further on.
class TPopupScan {
public:
  explicit TPopupScan(bool AFromLast) : fromLast_(AFromLast) {}
  TqvCustomPopupWindow* Next() {
    const auto& list = PopupList();
    const auto fresh = [&](TqvCustomPopupWindow* p) { return std::find(seen_.begin(), seen_.end(), p) == seen_.end(); };
    TqvCustomPopupWindow* next = nullptr;
    if (fromLast_) {
      auto it = std::find_if(list.rbegin(), list.rend(), fresh);
      if (it != list.rend()) next = *it;
    } else {
      auto it = std::find_if(list.begin(), list.end(), fresh);
      if (it != list.end()) next = *it;
    }
    if (next) seen_.push_back(next);
    return next;
  }

private:
  bool fromLast_;
  std::vector<TqvCustomPopupWindow*> seen_;
};

bool IsClickMessage(UINT Msg) {
  switch (Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK: return true;
    default: return false;
  }
}

}  // namespace

LRESULT TqvPopupHooks::CallWndProcHook(int Code, WPARAM WParam, LPARAM LParam) {
  TqvPopupHooks& hooks = Instance();
  if (Code == HC_ACTION && !hooks.popups_.empty())
    RunEveryStep(nullptr,
                 [&](TFirstFailure& Failure) { hooks.WindowMessage(*reinterpret_cast<CWPSTRUCT*>(LParam), Failure); });
  return CallNextHookEx(hooks.callWndProcHook_, Code, WParam, LParam);
}

LRESULT TqvPopupHooks::GetMessageHook(int Code, WPARAM WParam, LPARAM LParam) {
  TqvPopupHooks& hooks = Instance();
  if (Code == HC_ACTION && WParam == PM_REMOVE && !hooks.popups_.empty()) {
    auto* msg = reinterpret_cast<MSG*>(LParam);
    TqvCustomPopupWindow* last = hooks.popups_.back();
    // Alt key presses of a popup without focus would reach the owner's form (its menu).
    if (msg->message == WM_SYSKEYDOWN && !last->GetTakesFocus() && !last->IsPopupKey(Word(msg->wParam)))
      msg->message = WM_NULL;
  }
  return CallNextHookEx(hooks.getMessageHook_, Code, WParam, LParam);
}

LRESULT TqvPopupHooks::MouseHook(int Code, WPARAM WParam, LPARAM LParam) {
  TqvPopupHooks& hooks = Instance();
  bool swallow = false;
  if (Code == HC_ACTION && !hooks.popups_.empty() && IsClickMessage(UINT(WParam)))
    RunEveryStep(nullptr, [&](TFirstFailure& Failure) {
      swallow = hooks.MouseClick(UINT(WParam), *reinterpret_cast<MOUSEHOOKSTRUCT*>(LParam), Failure);
    });
  if (swallow) return 1;
  return CallNextHookEx(hooks.mouseHook_, Code, WParam, LParam);
}

LRESULT TqvPopupHooks::SwallowOnce(HWND, UINT, WPARAM, LPARAM) {
  TqvPopupHooks& hooks = Instance();
  if (hooks.swallowed_ && IsWindow(hooks.swallowed_))
    SetWindowLongPtr(hooks.swallowed_, GWLP_WNDPROC, hooks.savedProc_);
  hooks.swallowed_ = nullptr;
  return 1;
}

// The hook runs before the window procedure: the procedure is replaced for this one message by
// one that puts it back and answers without effect.
void TqvPopupHooks::SwallowNextMessage(HWND Wnd) {
  if (swallowed_ == Wnd) return;
  swallowed_ = Wnd;
  savedProc_ = SetWindowLongPtr(Wnd, GWLP_WNDPROC, WNDPROC(&SwallowOnce).ToLongPtr());
}

void TqvPopupHooks::WindowMessage(const CWPSTRUCT& M, TFirstFailure& Failure) {
  const HWND wnd = M.hwnd;
  switch (M.message) {
    case WM_DESTROY: {
      TPopupScan scan(false);
      while (TqvCustomPopupWindow* p = scan.Next())
        if (!IsDestroying(p) && p->HandleAllocated() && p->GetHandle() == wnd) {
          TqvObjectGuard guard(p);
          p->Close();
          // Closing the form only hides it: the popup leaves the list too, or it could never be
          // shown again.
          if (guard.IsAlive() && IsPopupWindowShown(p)) p->ClosePopup();
          return;
        }
      return;
    }
    case WM_CLOSE: {
      TPopupScan scan(false);
      while (TqvCustomPopupWindow* p = scan.Next()) {
        TControl* owner = p->GetOwnerControl();
        if (IsDestroying(p)) continue;
        const bool ownerAlive = owner && !IsDestroying(owner);
        if (p->HandleAllocated() && p->GetHandle() == wnd) {
          if (!p->CloseQuery()) return;
          TqvObjectGuard guard(p);
          p->ClosePopup();
          if (!guard.IsAlive() || IsPopupWindowShown(p) || !p->GetTakesFocus() || !ownerAlive) return;
          // The window the owner lives in closes with its popup.
          if (HWND target = FindFirstNonChildWindow(OwnerWindow(owner))) SendMessage(target, WM_CLOSE, 0, 0);
          return;
        }
        if (p->GetTakesFocus() || !ownerAlive) continue;
        TCustomForm* form = GetParentForm(owner);
        if (!form || !form->HandleAllocated() || form->GetHandle() == wnd) p->ClosePopup();
        return;
      }
      return;
    }
    case WM_SHOWWINDOW: {
      if (M.wParam != 0) return;
      TPopupScan scan(true);
      while (TqvCustomPopupWindow* p = scan.Next()) {
        if (IsDestroying(p) || !StandsOn(p, wnd)) continue;
        // Every popup opened after this one goes with it.
        std::vector<TqvCustomPopupWindow*> closing;
        const auto& list = PopupList();
        closing.assign(std::find(list.begin(), list.end(), p), list.end());
        std::reverse(closing.begin(), closing.end());
        for (TqvCustomPopupWindow* c : closing)
          if (IsPopupWindowShown(c)) Failure.Run([c] { c->ClosePopup(); });
        return;
      }
      return;
    }
    case WM_ACTIVATEAPP: {
      if (M.wParam != 0) return;
      TPopupScan scan(false);
      while (TqvCustomPopupWindow* p = scan.Next()) {
        if (IsDestroying(p)) continue;
        TControl* owner = p->GetOwnerControl();
        if (owner && !IsDestroying(owner))
          if (TCustomForm* form = GetParentForm(owner); form && form->HandleAllocated())
            PostMessage(form->GetHandle(), WM_NCACTIVATE, 0, 0);
        const bool activeForm = Screen && Screen->GetActiveCustomForm() == p;
        if ((p->GetTakesFocus() && activeForm) || (p->HandleAllocated() && !IsWindowEnabled(p->GetHandle()))) continue;
        Failure.Run([p, owner] {
          TqvObjectGuard ownerGuard(owner);
          p->ClosePopup();
          // A container shows itself unfocused now that the application lost the activation.
          if (auto* container = dynamic_cast<TqvContainer*>(owner); container && ownerGuard.IsAlive())
            container->FocusChanged();
        });
      }
      return;
    }
    case WM_WINDOWPOSCHANGED: {
      if (IsWindowVisible(wnd) && !IsIconic(wnd)) return;
      TPopupScan scan(false);
      while (TqvCustomPopupWindow* p = scan.Next())
        if (!IsDestroying(p) && p->HandleAllocated() && StandsOn(p, wnd)) Failure.Run([p] { p->ClosePopup(); });
      return;
    }
    case WM_NCACTIVATE: {
      if (M.wParam != 0) return;
      bool ownersForm = lock_;
      for (TqvCustomPopupWindow* p : popups_) {
        TControl* owner = p->GetOwnerControl();
        if (ownersForm || !owner || IsDestroying(owner)) continue;
        TCustomForm* form = GetParentForm(owner);
        ownersForm = form && form->HandleAllocated() && form->GetHandle() == wnd;
      }
      if (ownersForm) SwallowNextMessage(wnd);
      return;
    }
    default: return;
  }
}

// True when the click is not to be delivered.
bool TqvPopupHooks::MouseClick(UINT Msg, const MOUSEHOOKSTRUCT& M, TFirstFailure& Failure) {
  bool swallow = false;
  TPopupScan scan(false);
  while (TqvCustomPopupWindow* p = scan.Next()) {
    if (IsDestroying(p)) continue;
    const bool activeForm = Screen && Screen->GetActiveCustomForm() == p;
    if ((p->GetTakesFocus() && !activeForm) || IsControlWindow(p, M.hwnd, true)) continue;
    TControl* owner = p->GetOwnerControl();
    if (!owner || IsDestroying(owner)) continue;
    TCustomForm* form = GetParentForm(owner);
    auto* parentPopup = dynamic_cast<TqvCustomPopupWindow*>(form);
    const bool onOwnersForm = IsWindowOfParentForm(dynamic_cast<TWinControl*>(owner), M.hwnd);
    if (!form || !(onOwnersForm || (parentPopup && !IsPopupWindowShown(parentPopup)))) continue;
    TRect bounds;
    p->GetOwnerScreenBounds(bounds);
    const bool onOwner =
        (Msg == WM_LBUTTONDOWN || Msg == WM_LBUTTONDBLCLK) && OwnerWindow(owner) == M.hwnd && PtInRect(bounds, M.pt);
    TqvObjectGuard ownerGuard(owner);
    lock_ = true;
    p->closingByMessage_ = true;
    TqvObjectGuard popupGuard(p);
    auto reset = Finally([this, p, &popupGuard] {
      lock_ = false;
      if (popupGuard.IsAlive()) p->closingByMessage_ = false;
    });
    Failure.Run([p] { p->ClosePopup(); });
    // A click on the owner still reaches it, unless closing the popup took the owner away.
    if (onOwner && (!ownerGuard.IsAlive() || IsDestroying(owner) || !owner->GetVisible())) swallow = true;
  }
  return swallow;
}

const std::vector<TqvCustomPopupWindow*>& OpenPopupWindows() { return PopupList(); }

bool IsPopupWindowShown(TqvCustomPopupWindow* APopup) {
  const auto& list = PopupList();
  return std::find(list.begin(), list.end(), APopup) != list.end();
}

void PostPopupClose(TqvCustomPopupWindow* APopup) { PostMessage(APopup->GetHandle(), QV_CLOSEPOPUP, 0, 0); }

HWND GetPopupOwnerWindow(HWND AWnd) {
  for (HWND w = AWnd; w; w = GetParent(w))
    if (auto* popup = dynamic_cast<TqvCustomPopupWindow*>(FindControl(w)))
      return popup->GetOwnerControl() ? OwnerWindow(popup->GetOwnerControl()) : AWnd;
  return AWnd;
}

bool IsRelatedToOpenPopups(TWinControl* AControl, HWND AWnd) {
  // Popups that hang on each other in a ring are looked at once each.
  static std::vector<TWinControl*> examining;
  if (std::find(examining.begin(), examining.end(), AControl) != examining.end()) return false;
  examining.push_back(AControl);
  auto pop = Finally([] { examining.pop_back(); });
  const bool isPopup = dynamic_cast<TqvCustomPopupWindow*>(AControl) != nullptr;
  for (TqvCustomPopupWindow* p : PopupList()) {
    if (p == AControl || IsDestroying(p)) continue;
    TControl* owner = p->GetOwnerControl();
    if (!owner || IsDestroying(owner)) continue;
    const bool hangsOn = owner == AControl || (isPopup && ::GetParentForm(owner) == AControl);
    if (hangsOn && IsControlWindow(p, AWnd, true)) return true;
  }
  return false;
}

// ---- TqvCustomPopupWindow -------------------------------------------------------------------------

TqvCustomPopupWindow::TqvCustomPopupWindow(TControl* AOwnerControl)
    : TqvPopupWindow(AOwnerControl), ownerControl_(AOwnerControl) {
  SetFormStyle(fsNormal);
  SetVisible(false);
  SetKeyPreview(true);
}

TqvCustomPopupWindow::~TqvCustomPopupWindow() {
  TqvPopupHooks::Instance().RemovePopup(this);
  ClearObjectLinks(this);
  viewInfo_.reset();
  if (style_) style_->SetOnChanged({});
  style_.reset();
}

TqvContainerStyle* TqvCustomPopupWindow::GetStyle() {
  if (!style_) {
    style_.reset(StyleClass()(this, false, nullptr, cstNormal));
    style_->SetOnChanged(TqvContainerStyleChangedEvent(this, &TqvCustomPopupWindow::StyleNotified));
  }
  return style_.get();
}

TqvContainerViewInfo* TqvCustomPopupWindow::GetViewInfo() {
  if (!viewInfo_) viewInfo_.reset(ViewInfoClass()());
  return viewInfo_.get();
}

void TqvCustomPopupWindow::AdjustClientRect(TRect& Rect) { Rect = GetViewInfo()->GetClientRect(); }

void TqvCustomPopupWindow::Paint() { GetViewInfo()->Draw(GetQvCanvas()); }

void TqvCustomPopupWindow::DescribeMessages(TMessageMapBuilder<TqvCustomPopupWindow>& M) {
  M.On<&TqvCustomPopupWindow::WMActivateApp>(WM_ACTIVATEAPP)
      .On<&TqvCustomPopupWindow::WMEraseBkgnd>(WM_ERASEBKGND)
      .On<&TqvCustomPopupWindow::CMMouseEnter>(CM_MOUSEENTER)
      .On<&TqvCustomPopupWindow::CMMouseLeave>(CM_MOUSELEAVE)
      .On<&TqvCustomPopupWindow::QVClosePopup>(QV_CLOSEPOPUP)
      .On<&TqvCustomPopupWindow::QVShowPopup>(QV_SHOWPOPUP);
}

bool TqvCustomPopupWindow::IsOwnerControlVisible() {
  const HWND owner = OwnerWindow(ownerControl_);
  return owner && IsWindowVisible(owner);
}

bool TqvCustomPopupWindow::Focused() {
  if (!IsPopupWindowShown(this) || !takesFocus_ || !HandleAllocated()) return false;
  const HWND focus = GetFocus();
  return focus && IsControlWindow(this, focus, true);
}

bool TqvCustomPopupWindow::IsPopupKey(Word Key) { return (Key >= VK_PRIOR && Key <= VK_DOWN) || Key == VK_F4; }

void TqvCustomPopupWindow::GetOwnerScreenBounds(TRect& R) {
  const HWND owner = OwnerWindow(ownerControl_);
  if (owner && IsChildWindowStyle(owner)) {
    TqvPopupWindow::GetOwnerScreenBounds(R);
    return;
  }
  R = GetOwnerRect();
}

void TqvCustomPopupWindow::ClampToWorkArea(TPoint& P) {
  if (!FitsToWorkArea()) return;
  Integer w = GetWidth(), h = GetHeight();
  TRect wa;
  GetWorkAreaAt(P, wa);
  if (P.X < wa.Left) {
    w -= wa.Left - P.X;
    P.X = wa.Left;
  }
  if (P.Y < wa.Top) {
    h -= wa.Top - P.Y;
    P.Y = wa.Top;
  }
  w = std::min(w, wa.Right - P.X);
  h = std::min(h, wa.Bottom - P.Y);
  SetWidth(w);
  SetHeight(h);
  // Size constraints may have refused the height: a popup on the top edge keeps its bottom.
  if (GetHeight() != h && P.Y == wa.Top) P.Y += h - GetHeight();
}

TWinControl* TqvCustomPopupWindow::FocusTarget(TWinControl* AFocusedControl) {
  if (!takesFocus_) return AFocusedControl;
  if (!AFocusedControl) return this;
  if (AFocusedControl->CanFocus() && AFocusedControl->GetTabStop()) return AFocusedControl;
  if (TWinControl* first = FindNextControl(nullptr, true, true, false)) return first;
  return this;
}

void TqvCustomPopupWindow::Popup(TWinControl* AFocusedControl) {
  if (IsPopupWindowShown(this) || !IsOwnerControlVisible()) return;
  InheritOwnerFont();
  CalculateSize();
  TPoint p;
  CalculatePosition(p);
  ClampToWorkArea(p);
  TqvPopupHooks::Instance().AddPopup(this);
  TqvObjectGuard guard(this);
  {
    // A showing handler that raises leaves the popup closed, so that it can be shown again.
    auto unlist = OnFailure([this, &guard] {
      if (guard.IsAlive()) TqvPopupHooks::Instance().RemovePopup(this);
    });
    if (onShowing_) onShowing_(this);
  }
  if (!guard.IsAlive()) return;
  SetBounds(p.X, p.Y, GetWidth(), GetHeight());
  Show();
  TWinControl* target = FocusTarget(AFocusedControl);
  if (target != focusedControl_) {
    if (focusedControl_) focusedControl_->RemoveFreeNotification(this);
    focusedControl_ = target;
    if (target && target != this) target->FreeNotification(this);
  }
  if (target && target != this)
    target->SetFocus();
  else if (takesFocus_)
    ::SetFocus(GetHandle());
  if (!guard.IsAlive()) return;
  TCustomForm* ownerForm = ownerControl_ ? ::GetParentForm(ownerControl_) : nullptr;
  const bool topMost =
      !takesFocus_ || !ownerForm ||
      (ownerForm->HandleAllocated() && (GetWindowLong(ownerForm->GetHandle(), GWL_EXSTYLE) & WS_EX_TOPMOST));
  SetWindowPos(GetHandle(), topMost ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  SetModalResult(mrNone);
  DoShowed();
  if (guard.IsAlive() && takesFocus_) RunLocalLoop();
}

// Runs the thread's messages while the popup shows; what it dispatches may close or destroy it.
void TqvCustomPopupWindow::RunLocalLoop() {
  TqvObjectGuard guard(this);
  const auto showing = [&] { return guard.IsAlive() && GetVisible() && !Application->GetTerminated(); };
  while (showing()) {
    MSG msg;
    // Alt+Enter, Alt alone and Alt+Space would reach the owner's form (its system menu).
    PeekOwnMessage(msg, nullptr, WM_SYSKEYDOWN, WM_SYSKEYDOWN, PM_REMOVE, [](const MSG& Next) {
      return Next.wParam == VK_RETURN || Next.wParam == VK_MENU || Next.wParam == VK_SPACE;
    });
    if (!showing()) break;  // the message peeked at may have closed or destroyed it
    if (GetModalResult() != mrNone) {
      if (CloseQuery())
        CloseOnResult();
      else if (guard.IsAlive())
        SetModalResult(mrNone);
    }
    // Waiting for the next message once the popup is gone would hold the caller for nothing.
    if (!showing()) break;
    Application->HandleMessage();
  }
}

void TqvCustomPopupWindow::ClosePopup() {
  if (!IsPopupWindowShown(this)) return;
  TqvPopupHooks::Instance().RemovePopup(this);
  TqvObjectGuard guard(this);
  {
    // A closing handler that raises leaves the popup open as it found it, so that it can still
    // be closed.
    auto keepOpen = OnFailure([this, &guard] {
      if (guard.IsAlive() && !IsPopupWindowShown(this)) TqvPopupHooks::Instance().AddPopup(this);
    });
    DoClosing();
  }
  if (!guard.IsAlive()) return;
  if (HandleAllocated()) ShowWindow(GetHandle(), SW_HIDE);
  Hide();
  DoClosed();
  if (!guard.IsAlive() || !HandleAllocated()) return;
  if (HWND capture = GetCapture(); capture && IsControlWindow(this, capture, true)) SetCaptureControl(nullptr);
}

void TqvCustomPopupWindow::DoClosed() {
  if (onClosed_) onClosed_(this);
}

void TqvCustomPopupWindow::DoClosing() {
  if (onClosing_) onClosing_(this);
}

void TqvCustomPopupWindow::DoShowed() {
  if (onShowed_) onShowed_(this);
}

void TqvCustomPopupWindow::SetTakesFocus(bool Value) {
  if (Value == takesFocus_) return;
  takesFocus_ = Value;
  KindChanged();
}

void TqvCustomPopupWindow::SetTopMostWithParent(bool Value) {
  if (Value == topMostWithParent_) return;
  topMostWithParent_ = Value;
  KindChanged();
}

void TqvCustomPopupWindow::KindChanged() {
  const bool open = IsPopupWindowShown(this);
  if (open) ClosePopup();
  if (HandleAllocated()) RecreateWnd();
  if (open) Popup(focusedControl_);
}

void TqvCustomPopupWindow::CreateParams(TCreateParams& Params) {
  TqvPopupWindow::CreateParams(Params);
  TCustomForm* form = ownerControl_ ? ::GetParentForm(ownerControl_) : nullptr;
  if (takesFocus_) {
    if (form) Params.WndParent = form->GetHandle();
    Params.Style = (Params.Style & ~WS_CHILD) | WS_POPUP;
    if (topMostWithParent_ && (!form || (GetWindowLong(form->GetHandle(), GWL_EXSTYLE) & WS_EX_TOPMOST)))
      Params.ExStyle |= WS_EX_TOPMOST;
  } else {
    Params.Style = WS_CHILD;
    Params.ExStyle |= WS_EX_TOOLWINDOW;
    if (!Params.WndParent) Params.WndParent = SharedMessageWindow()->GetHandle();
  }
  Params.Style |= WS_CLIPCHILDREN;
}

void TqvCustomPopupWindow::CreateWnd() {
  TqvPopupWindow::CreateWnd();
  // A child of the desktop is a free window that never activates.
  if (!takesFocus_) ::SetParent(GetHandle(), nullptr);
}

// While its window is made the popup counts as open, so the hooks treat its first messages as
// those of a popup.
void TqvCustomPopupWindow::CreateHandle() {
  const bool listed = IsPopupWindowShown(this);
  if (!listed) TqvPopupHooks::Instance().AddPopup(this);
  auto unlist = Finally([this, listed] {
    if (!listed) TqvPopupHooks::Instance().RemovePopup(this);
  });
  TqvPopupWindow::CreateHandle();
}

void TqvCustomPopupWindow::Deactivate() {
  if (closingByMessage_) return;
  TForm::Deactivate();
  if (PopupList().empty()) return;
  const HWND active = GetActiveWindow();
  TPopupScan scan(true);
  while (TqvCustomPopupWindow* p = scan.Next()) {
    // The user moved into another open popup (a nested one): that one stays, and so do these.
    if (p->HandleAllocated() && p->GetHandle() == active) return;
    if (p->HandleAllocated() && IsWindowEnabled(p->GetHandle())) p->ClosePopup();
  }
  if (!PopupList().empty()) ClosePopup();
}

void TqvCustomPopupWindow::KeyDown(Word& Key, TShiftState Shift) {
  if (Key == VK_ESCAPE && IsPopupWindowShown(this) && HandleAllocated() && GetCapture() == GetHandle()) {
    ReleaseCapture();
    Key = 0;
    return;
  }
  TqvPopupWindow::KeyDown(Key, Shift);
}

void TqvCustomPopupWindow::HandleVisibleChange() {
  if (!takesFocus_ || !ownerControl_ || !HandleAllocated() || IsWindowVisible(GetHandle())) return;
  TCustomForm* form = ::GetParentForm(ownerControl_);
  auto* owner = dynamic_cast<TWinControl*>(ownerControl_);
  if (!form || !owner || !form->HandleAllocated() || GetFocus() != form->GetHandle()) return;
  // A popup closed because its form is being hidden leaves the focus where it is: no control of a
  // hidden form can take it.
  if (!form->GetVisible()) return;
  // The focus goes back from the form to the control the popup dropped down from.
  if (owner->CanFocus() && !form->GetComponentState().Contains(csDesigning)) owner->SetFocus();
}

void TqvCustomPopupWindow::Notification(TComponent* AComponent, TOperation Operation) {
  TqvPopupWindow::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == focusedControl_) focusedControl_ = nullptr;
}

void TqvCustomPopupWindow::WMEraseBkgnd(TMessage& Message) {
  if (ErasesBackground())
    InheritedMessage<TqvCustomPopupWindow>(Message);
  else
    Message.Result = 1;
}

void TqvCustomPopupWindow::CMMouseEnter(TMessage& Message) {
  InheritedMessage<TqvCustomPopupWindow>(Message);
  MouseEnter();
}

void TqvCustomPopupWindow::CMMouseLeave(TMessage& Message) {
  InheritedMessage<TqvCustomPopupWindow>(Message);
  MouseLeave();
}

void TqvCustomPopupWindow::QVClosePopup(TMessage&) {
  closingByMessage_ = true;
  {
    TqvObjectGuard guard(this);
    auto reset = Finally([this, &guard] {
      if (guard.IsAlive()) closingByMessage_ = false;
    });
    ClosePopup();
    if (!guard.IsAlive()) return;
  }
  if (HWND owner = OwnerWindow(ownerControl_)) SendMessage(owner, WM_SETFOCUS, 0, 0);
}

void TqvCustomPopupWindow::QVShowPopup(TMessage&) { Popup(focusedControl_); }
