// Focus, activation and enabling.

#include "platform/windows/WinInternal.h"

using namespace wm;

namespace {

void SendToTopLevels(UINT msg, WPARAM wParam, LPARAM lParam) {
  std::vector<HWND> tops;
  for (Window* c : S().Desktop->Children) tops.push_back(c->Handle);
  for (HWND h : tops) SendMessage(h, msg, wParam, lParam);
}

// A child window placed on the desktop (SetParent(h, nullptr) on a WS_CHILD window) is a free
// window that never activates: drop-downs made that way leave the activation and the focus with
// the window they drop down from.
bool CanActivate(Window* w) { return w && w->Parent == S().Desktop && !(w->Style & (WS_DISABLED | WS_CHILD)); }

// The window's top-level window can be active, and the window and every ancestor are enabled
// and visible.
bool CanFocus(Window* w) {
  if (!CanActivate(TopLevelOf(w))) return false;
  for (Window* x = w; x && x != S().Desktop; x = x->Parent)
    if ((x->Style & WS_DISABLED) || !(x->Style & WS_VISIBLE)) return false;
  return true;
}

void Deactivate() {
  State& s = S();
  HWND old = s.Active;
  s.Active = nullptr;
  if (Find(old)) {
    SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, WORD(IsIconic(old))), 0);
  }
  SendToTopLevels(WM_ACTIVATEAPP, FALSE, 0);
  if (s.Focus && !s.Active) SetFocus(nullptr);
}

}  // namespace

void NotifyAppDeactivated() {
  if (S().Active) Deactivate();
}

namespace wm {

void Activate(HWND hwnd, int how) {
  State& s = S();
  Window* w = Find(hwnd);
  if (!w) return;
  w = TopLevelOf(w);
  hwnd = w->Handle;
  if (!CanActivate(w) || s.Active == hwnd) return;
  HWND old = s.Active;
  s.Active = hwnd;
  if (Find(old)) {
    SendMessage(old, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(hwnd));
    SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, WORD(IsIconic(old))), reinterpret_cast<LPARAM>(hwnd));
  } else {
    SendToTopLevels(WM_ACTIVATEAPP, TRUE, 0);
  }
  if (s.Active != hwnd || !Find(hwnd)) return;  // a handler activated something else
  SendMessage(hwnd, WM_NCACTIVATE, TRUE, reinterpret_cast<LPARAM>(old));
  SendMessage(hwnd, WM_ACTIVATE, MAKEWPARAM(WORD(how), WORD(IsIconic(hwnd))), reinterpret_cast<LPARAM>(old));
  if (s.Active != hwnd || !(w = Find(hwnd))) return;
  WindowBackend().ActivateNativeWindow(hwnd);
  if (s.Active != hwnd || !(w = Find(hwnd))) return;
  Window* focus = Find(s.Focus);
  if ((!focus || TopLevelOf(focus) != w) && !IsIconic(hwnd)) SetFocus(hwnd);
}

void ActivateOther(Window* leaving) {
  State& s = S();
  Window* next = Find(leaving->Owner);
  if (!(next && Visible(next) && CanActivate(next))) {
    next = nullptr;
    for (Window* c : s.Desktop->Children)
      if (c != leaving && Visible(c) && CanActivate(c) && !(c->ExStyle & WS_EX_NOACTIVATE) &&
          !(c->ExStyle & WS_EX_TOOLWINDOW)) {
        next = c;
        break;
      }
  }
  if (next)
    Activate(next->Handle, WA_ACTIVE);
  else
    Deactivate();
}

void ForgetFocusWithin(Window* w) {
  State& s = S();
  Window* focus = Find(s.Focus);
  if (!focus || !IsDescendant(w, focus)) return;
  HWND old = s.Focus;
  s.Focus = nullptr;
  SendMessage(old, WM_KILLFOCUS, 0, 0);
}

}  // namespace wm

HWND SetFocus(HWND hwnd) {
  State& s = S();
  HWND previous = s.Focus;
  if (!hwnd) {
    if (previous) {
      s.Focus = nullptr;
      SendMessage(previous, WM_KILLFOCUS, 0, 0);
    }
    return previous;
  }
  Window* w = Find(hwnd);
  if (!w || !CanFocus(w)) return nullptr;
  if (previous == hwnd) return previous;
  Window* top = TopLevelOf(w);
  if (s.Active != top->Handle) {
    Activate(top->Handle, WA_ACTIVE);
    if (s.Focus == hwnd || !Find(hwnd)) return previous;
  }
  HWND old = s.Focus;
  s.Focus = hwnd;
  if (Find(old)) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (s.Focus != hwnd || !Find(hwnd)) return previous;  // moved elsewhere by the handler
  SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return previous;
}

HWND GetFocus() { return S().Focus; }

HWND SetActiveWindow(HWND hwnd) {
  State& s = S();
  HWND previous = s.Active;
  Window* w = Find(hwnd);
  if (!w || !CanActivate(TopLevelOf(w))) return nullptr;
  SetWindowPos(TopLevelOf(w)->Handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Activate(hwnd, WA_ACTIVE);
  return previous;
}

HWND GetActiveWindow() { return S().Active; }

BOOL SetForegroundWindow(HWND hwnd) { return SetActiveWindow(hwnd) || S().Active == hwnd; }

HWND GetForegroundWindow() { return S().Active; }

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  bool wasDisabled = (w->Style & WS_DISABLED) != 0;
  if (enable && wasDisabled) {
    w->Style &= ~WS_DISABLED;
    SendMessage(hwnd, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    SendMessage(hwnd, WM_CANCELMODE, 0, 0);
    if (!(w = Find(hwnd))) return FALSE;
    ForgetFocusWithin(w);
    if (!(w = Find(hwnd))) return FALSE;
    w->Style |= WS_DISABLED;
    SendMessage(hwnd, WM_ENABLE, FALSE, 0);
  }
  return wasDisabled;
}
