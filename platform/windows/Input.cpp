// Input: raw mouse, key, wheel and text events turned into window messages when the queue reads
// them; keyboard state, capture, the cursor position, mouse tracking and drag detection.

#include <algorithm>
#include <cstdlib>

#include "platform/rtl/CodePage.h"
#include "platform/windows/BackendHooks.h"
#include "platform/windows/CaptureLoop.h"
#include "platform/windows/WinInternal.h"

using namespace wm;

// ==== Injection ======================================================================================
namespace {

// At the end of the raw input, or at its head when First.
void Push(const InputEvent& e, bool First = false) {
  State& s = S();
  {
    std::lock_guard lock(s.QueueLock);
    // Moves coalesce: only the latest position of a run of moves matters.
    const bool coalesces = !First && e.What == InputEvent::Mouse && e.Action == TMouseAction::Move &&
                           !s.Input.empty() && s.Input.back().What == InputEvent::Mouse &&
                           s.Input.back().Action == TMouseAction::Move;
    if (First)
      s.Input.push_front(e);
    else if (coalesces)
      s.Input.back() = e;
    else
      s.Input.push_back(e);
  }
  WindowBackend().Wake();
}

void SetKey(BYTE keys[256], int vk, bool down) {
  if (vk <= 0 || vk > 255) return;
  if (down && !(keys[vk] & 0x80)) keys[vk] ^= 0x01;  // toggled on each press
  keys[vk] = BYTE(down ? (keys[vk] | 0x80) : (keys[vk] & ~0x80));
}

// Left/right variants drive the generic key too.
int GenericKey(int vk) {
  switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU: return VK_MENU;
    default: return vk;
  }
}

void ApplyKey(BYTE keys[256], int vk, bool down) {
  SetKey(keys, vk, down);
  if (GenericKey(vk) != vk) SetKey(keys, GenericKey(vk), down);
}

void ApplyModifiers(BYTE keys[256], UINT modifiers) {
  auto sync = [&](int vk, bool down) {
    if (bool(keys[vk] & 0x80) != down) SetKey(keys, vk, down);
  };
  sync(VK_SHIFT, modifiers & MK_SHIFT);
  sync(VK_CONTROL, modifiers & MK_CONTROL);
  sync(VK_MENU, modifiers & MK_ALT);
}

int ButtonKey(TMouseAction a) {
  switch (a) {
    case TMouseAction::LeftDown:
    case TMouseAction::LeftUp: return VK_LBUTTON;
    case TMouseAction::RightDown:
    case TMouseAction::RightUp: return VK_RBUTTON;
    case TMouseAction::MiddleDown:
    case TMouseAction::MiddleUp: return VK_MBUTTON;
    default: return 0;
  }
}

bool IsDown(TMouseAction a) {
  return a == TMouseAction::LeftDown || a == TMouseAction::RightDown || a == TMouseAction::MiddleDown;
}

void ApplyMouse(BYTE keys[256], const InputEvent& e) {
  ApplyModifiers(keys, e.Modifiers);
  if (int vk = ButtonKey(e.Action)) SetKey(keys, vk, IsDown(e.Action));
}

// A typical set-1 scan code for keys injected without one.
int DefaultScan(int vk) {
  static const char* const rows[] = {"1234567890", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static const int starts[] = {0x02, 0x10, 0x1E, 0x2C};
  for (int r = 0; r < 4; ++r)
    for (int i = 0; rows[r][i]; ++i)
      if (rows[r][i] == vk) return starts[r] + i;
  switch (vk) {
    case VK_ESCAPE: return 0x01;
    case VK_BACK: return 0x0E;
    case VK_TAB: return 0x0F;
    case VK_RETURN: return 0x1C;
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL: return 0x1D;
    case VK_SHIFT:
    case VK_LSHIFT: return 0x2A;
    case VK_RSHIFT: return 0x36;
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU: return 0x38;
    case VK_SPACE: return 0x39;
    case VK_CAPITAL: return 0x3A;
    case VK_HOME: return 0x47;
    case VK_UP: return 0x48;
    case VK_PRIOR: return 0x49;
    case VK_LEFT: return 0x4B;
    case VK_RIGHT: return 0x4D;
    case VK_END: return 0x4F;
    case VK_DOWN: return 0x50;
    case VK_NEXT: return 0x51;
    case VK_INSERT: return 0x52;
    case VK_DELETE: return 0x53;
    default: return (vk >= VK_F1 && vk <= VK_F10) ? 0x3B + (vk - VK_F1) : 0;
  }
}

UINT ModifiersOf(const BYTE keys[256]) {
  return ((keys[VK_SHIFT] & 0x80) ? UINT(MK_SHIFT) : 0u) | ((keys[VK_CONTROL] & 0x80) ? UINT(MK_CONTROL) : 0u) |
         ((keys[VK_MENU] & 0x80) ? MK_ALT : 0u);
}

}  // namespace

UINT HeldModifiers() { return ModifiersOf(S().AsyncKeys); }

void InjectMouse(int screenX, int screenY, TMouseAction action, UINT modifiers) {
  InputEvent e;
  e.What = InputEvent::Mouse;
  e.Pt = {screenX, screenY};
  e.Action = action;
  e.Modifiers = modifiers;
  e.Time = TickNow();
  State& s = S();
  s.Cursor = e.Pt;
  ApplyMouse(s.AsyncKeys, e);
  Push(e);
}

void InjectKey(int vk, bool down, int scan, bool extended) {
  if (vk <= 0 || vk > 255) throw EInvalidOperation("InjectKey: virtual key out of range");
  InputEvent e;
  e.What = InputEvent::Key;
  e.Vk = vk;
  e.Down = down;
  e.Scan = scan ? scan : DefaultScan(vk);
  e.Extended = extended;
  e.Time = TickNow();
  ApplyKey(S().AsyncKeys, vk, down);
  Push(e);
}

void InjectWheel(int delta, TWheelAxis axis, std::optional<POINT> screenPt) {
  if (screenPt && *screenPt != S().Cursor) InjectMouse(screenPt->X, screenPt->Y, TMouseAction::Move, HeldModifiers());
  InputEvent e;
  e.What = InputEvent::Wheel;
  e.Delta = delta;
  e.Horizontal = axis == TWheelAxis::Horizontal;
  e.Time = TickNow();
  Push(e);
}

void InjectText(const String& utf8) {
  std::u16string text = Utf8ToWide(utf8);
  if (text.empty()) return;
  InputEvent start;
  start.What = InputEvent::ImeStart;
  start.Time = TickNow();
  Push(start);
  InputEvent result = start;
  result.What = InputEvent::ImeResult;
  result.Text = std::move(text);
  Push(result);
}

void InjectTypedText(const String& utf8) {
  for (char16_t unit : Utf8ToWide(utf8)) {
    InputEvent e;
    e.What = InputEvent::Char;
    e.Unit = unit;
    e.Time = TickNow();
    Push(e);
  }
}

// ==== Translation ======================================================================================
namespace {

void Deliver(const MSG& m) { S().Ready.push_back(m); }

HWND KeyTarget() {
  State& s = S();
  return Find(s.Focus) ? s.Focus : (Find(s.Active) ? s.Active : nullptr);
}

WPARAM MouseKeys(const BYTE keys[256]) {
  WPARAM k = 0;
  if (keys[VK_LBUTTON] & 0x80) k |= MK_LBUTTON;
  if (keys[VK_RBUTTON] & 0x80) k |= MK_RBUTTON;
  if (keys[VK_MBUTTON] & 0x80) k |= MK_MBUTTON;
  if (keys[VK_SHIFT] & 0x80) k |= MK_SHIFT;
  if (keys[VK_CONTROL] & 0x80) k |= MK_CONTROL;
  return k;
}

UINT ClientMessage(TMouseAction a) {
  switch (a) {
    case TMouseAction::LeftDown: return WM_LBUTTONDOWN;
    case TMouseAction::LeftUp: return WM_LBUTTONUP;
    case TMouseAction::RightDown: return WM_RBUTTONDOWN;
    case TMouseAction::RightUp: return WM_RBUTTONUP;
    case TMouseAction::MiddleDown: return WM_MBUTTONDOWN;
    case TMouseAction::MiddleUp: return WM_MBUTTONUP;
    default: return WM_MOUSEMOVE;
  }
}

UINT NonClient(UINT clientMsg) { return clientMsg - WM_MOUSEFIRST + WM_NCMOUSEMOVE; }

// Turns a button press into a double click when it repeats the last one in time and place.
UINT DoubleClick(Window* w, UINT msg, int hit, const InputEvent& e) {
  State& s = S();
  auto& last = s.LastClick;
  int halfX = GetSystemMetrics(SM_CXDOUBLECLK) / 2, halfY = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
  bool again = last.Button == msg && last.Hwnd == w->Handle && e.Time - last.Time <= s.DoubleClickTime &&
               std::abs(e.Pt.X - last.Pt.X) <= halfX && std::abs(e.Pt.Y - last.Pt.Y) <= halfY;
  bool allowed = hit != HTCLIENT || (w->Class->Def.style & CS_DBLCLKS);
  if (again && allowed) {
    last.Button = 0;
    return msg + 2;  // xBUTTONDOWN -> xBUTTONDBLCLK
  }
  last.Button = msg;
  last.Hwnd = w->Handle;
  last.Time = e.Time;
  last.Pt = e.Pt;
  return msg;
}

void CheckMouseLeave(HWND under, int hit) {
  State& s = S();
  auto& t = s.Tracking;
  if (!t.Hwnd || !(t.Flags & TME_LEAVE)) return;
  bool inside = under == t.Hwnd && ((t.Flags & TME_NONCLIENT) ? hit != HTCLIENT : hit == HTCLIENT);
  if (inside) return;
  HWND left = t.Hwnd;
  UINT msg = (t.Flags & TME_NONCLIENT) ? WM_NCMOUSELEAVE : WM_MOUSELEAVE;
  t = {};
  PostMessage(left, msg, 0, 0);
}

void TranslateMouse(const InputEvent& e) {
  State& s = S();
  s.MouseMoveDue = false;  // this event finds the windows as they are now
  ApplyMouse(s.SyncKeys, e);
  UINT msg = ClientMessage(e.Action);
  bool down = IsDown(e.Action);
  Window* w = Find(s.Capture);
  int hit = HTCLIENT;
  if (!w) {
    w = HitWindow(e.Pt, &hit);
    if (!w) {
      CheckMouseLeave(nullptr, HTNOWHERE);
      return;
    }
  }
  HWND h = w->Handle;
  if (!s.Capture) CheckMouseLeave(h, hit);
  if (!(w = Find(h))) return;
  if (!s.Capture && (w->Style & WS_DISABLED)) {
    // A disabled (modal-blocked) window refuses the mouse.
    SendMessage(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(WORD(SHORT(HTERROR)), WORD(msg)));
    return;
  }
  if (down) msg = DoubleClick(w, msg, s.Capture ? HTCLIENT : hit, e);
  bool eat = false;
  if (down && !s.Capture) {
    Window* top = TopLevelOf(w);
    if (top->Parent == s.Desktop && s.Active != top->Handle) {
      HWND topHandle = top->Handle;
      LRESULT r = SendMessage(h, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(topHandle),
                              MAKELPARAM(WORD(SHORT(hit)), WORD(msg)));
      Window* t = Find(topHandle);
      if ((r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT) && t && !(t->ExStyle & WS_EX_NOACTIVATE)) {
        SetWindowPos(topHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        Activate(topHandle, WA_CLICKACTIVE);
      }
      eat = r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT;
    }
  }
  if (!s.Capture && Find(h))
    SendMessage(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(WORD(SHORT(hit)), WORD(msg)));
  if (eat || !(w = Find(h))) return;
  MSG m;
  m.hwnd = h;
  m.time = e.Time;
  m.pt = e.Pt;
  if (hit == HTCLIENT) {
    POINT c = ClientOriginOnScreen(w);
    m.message = msg;
    m.wParam = MouseKeys(s.SyncKeys);
    m.lParam = PointToLParam(e.Pt.X - c.X, e.Pt.Y - c.Y);
  } else {
    m.message = NonClient(msg);
    m.wParam = WPARAM(hit);
    m.lParam = PointToLParam(e.Pt.X, e.Pt.Y);
  }
  if (HasHooks(WH_MOUSE)) {
    MOUSEHOOKSTRUCT mh{e.Pt, h, UINT(hit), 0};
    if (CallHooks(WH_MOUSE, HC_ACTION, m.message, reinterpret_cast<LPARAM>(&mh))) return;
  }
  Deliver(m);
}

void TranslateKey(const InputEvent& e) {
  State& s = S();
  bool wasDown = s.SyncKeys[e.Vk] & 0x80;
  ApplyKey(s.SyncKeys, e.Vk, e.Down);
  bool alt = s.SyncKeys[VK_MENU] & 0x80, ctrl = s.SyncKeys[VK_CONTROL] & 0x80;
  int generic = GenericKey(e.Vk);
  bool sys = (alt && !ctrl) || e.Vk == VK_F10 || (generic == VK_MENU && !ctrl);
  HWND target = Find(s.Focus) ? s.Focus : nullptr;
  if (!target) {
    target = Find(s.Active) ? s.Active : nullptr;
    sys = true;  // with no focus the active window reads every key as a system key
  }
  if (!target) return;
  LPARAM l = 1 | (LPARAM(e.Scan & 0xFF) << 16) | (e.Extended ? (LPARAM(1) << 24) : 0) | (alt ? (LPARAM(1) << 29) : 0) |
             ((e.Down ? wasDown : true) ? (LPARAM(1) << 30) : 0) | (e.Down ? 0 : LPARAM(int32_t(0x80000000u)));
  l = LPARAM(int32_t(uint32_t(l)));
  if (HasHooks(WH_KEYBOARD) && CallHooks(WH_KEYBOARD, HC_ACTION, WPARAM(e.Vk), l)) return;
  MSG m;
  m.hwnd = target;
  m.message = e.Down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  m.wParam = WPARAM(e.Vk);
  m.lParam = l;
  m.time = e.Time;
  m.pt = s.Cursor;
  Deliver(m);
}

void TranslateWheel(const InputEvent& e) {
  State& s = S();
  int& rest = s.WheelRest[e.Horizontal ? 1 : 0];
  rest += e.Delta;
  int notches = rest / WHEEL_DELTA;
  if (!notches) return;
  int delta = notches * WHEEL_DELTA;
  rest -= delta;
  HWND target = KeyTarget();
  if (!target) return;
  MSG m;
  m.hwnd = target;
  m.message = e.Horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL;
  m.wParam = MAKEWPARAM(WORD(MouseKeys(s.SyncKeys)), WORD(SHORT(delta)));
  m.lParam = PointToLParam(s.Cursor.X, s.Cursor.Y);
  m.time = e.Time;
  m.pt = s.Cursor;
  Deliver(m);
}

void DeliverKeyboard(HWND target, UINT msg, WPARAM wParam, LPARAM lParam, DWORD time) {
  MSG m;
  m.hwnd = target;
  m.message = msg;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = time;
  m.pt = S().Cursor;
  Deliver(m);
}

void TranslateChar(const InputEvent& e) {
  if (HWND target = KeyTarget()) DeliverKeyboard(target, WM_CHAR, WPARAM(e.Unit), 1, e.Time);
}

// A commit is read in two steps: the composition starts, and only once that message has been
// handled (a grid showing its editor on it moves the focus there) the result goes to the focus.
void TranslateImeStart(const InputEvent& e) {
  if (HWND target = KeyTarget()) DeliverKeyboard(target, WM_IME_STARTCOMPOSITION, 0, 0, e.Time);
}

void TranslateImeResult(const InputEvent& e) {
  HWND target = KeyTarget();
  if (!target) return;
  Find(target)->ImeResult = e.Text;
  DeliverKeyboard(target, WM_IME_COMPOSITION, WPARAM(e.Text.back()), GCS_RESULTSTR, e.Time);
  DeliverKeyboard(target, WM_IME_ENDCOMPOSITION, 0, 0, e.Time);
}

}  // namespace

namespace wm {

bool TranslateNextInput() {
  State& s = S();
  InputEvent e;
  {
    std::lock_guard lock(s.QueueLock);
    if (s.Input.empty()) return false;
    e = s.Input.front();
    s.Input.pop_front();
  }
  switch (e.What) {
    case InputEvent::Mouse: TranslateMouse(e); break;
    case InputEvent::Key: TranslateKey(e); break;
    case InputEvent::Wheel: TranslateWheel(e); break;
    case InputEvent::Char: TranslateChar(e); break;
    case InputEvent::ImeStart: TranslateImeStart(e); break;
    case InputEvent::ImeResult: TranslateImeResult(e); break;
  }
  return true;
}

// What a person sees when a window appears, goes or moves under the resting mouse: the window now
// under it hears the mouse move there, so that what it tracks (a hot button) follows.
// A window holding the capture follows the mouse itself: it is told of real moves only.
bool TranslateDueMouseMove() {
  State& s = S();
  if (!s.MouseMoveDue) return false;
  s.MouseMoveDue = false;
  if (s.Capture) return false;
  InputEvent e;
  e.What = InputEvent::Mouse;
  e.Pt = s.Cursor;
  e.Action = TMouseAction::Move;
  e.Modifiers = ModifiersOf(s.SyncKeys);
  e.Time = TickNow();
  TranslateMouse(e);
  return true;
}

void RepeatButtonPress(const MSG& press) {
  InputEvent e;
  e.What = InputEvent::Mouse;
  e.Pt = press.pt;
  e.Time = press.time;
  switch (press.message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK: e.Action = TMouseAction::RightDown; break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK: e.Action = TMouseAction::MiddleDown; break;
    default: e.Action = TMouseAction::LeftDown; break;
  }
  e.Modifiers = ModifiersOf(S().SyncKeys);  // as they were when it was read
  Push(e, true);
}

void OnWindowGone(Window* w) {
  State& s = S();
  if (s.Tracking.Hwnd == w->Handle) s.Tracking = {};
  if (s.LastClick.Hwnd == w->Handle) s.LastClick = {};
  if (s.Active == w->Handle) s.Active = nullptr;
  if (s.Focus == w->Handle) s.Focus = nullptr;
  if (s.Capture == w->Handle) s.Capture = nullptr;
}

int CharForKey(int vk, const BYTE keys[256]) {
  bool shift = keys[VK_SHIFT] & 0x80, ctrl = keys[VK_CONTROL] & 0x80, alt = keys[VK_MENU] & 0x80;
  bool caps = keys[VK_CAPITAL] & 0x01, numLock = keys[VK_NUMLOCK] & 0x01;
  if (ctrl && alt) return 0;
  if (ctrl) {
    if (vk >= 'A' && vk <= 'Z') return vk - 'A' + 1;
    switch (vk) {
      case VK_OEM_4: return 0x1B;
      case VK_OEM_5: return 0x1C;
      case VK_OEM_6: return 0x1D;
      case VK_RETURN: return 0x0A;
      case VK_BACK: return 0x7F;
      case VK_SPACE: return ' ';
      default: return 0;
    }
  }
  if (vk >= 'A' && vk <= 'Z') return (shift != caps) ? vk : vk + ('a' - 'A');
  if (vk >= '0' && vk <= '9') return shift ? ")!@#$%^&*("[vk - '0'] : vk;
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return numLock ? '0' + (vk - VK_NUMPAD0) : 0;
  struct Pair {
    int Vk;
    char Plain, Shifted;
  };
  static const Pair oem[] = {
      {VK_SPACE, ' ', ' '},     {VK_OEM_1, ';', ':'},      {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'},
      {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},    {VK_OEM_3, '`', '~'},
      {VK_OEM_4, '[', '{'},     {VK_OEM_5, '\\', '|'},     {VK_OEM_6, ']', '}'},    {VK_OEM_7, '\'', '"'},
      {VK_MULTIPLY, '*', '*'},  {VK_ADD, '+', '+'},        {VK_SUBTRACT, '-', '-'}, {VK_DIVIDE, '/', '/'},
      {VK_RETURN, '\r', '\r'},  {VK_BACK, '\b', '\b'},     {VK_TAB, '\t', '\t'},    {VK_ESCAPE, 0x1B, 0x1B}};
  for (const Pair& p : oem)
    if (p.Vk == vk) return shift ? p.Shifted : p.Plain;
  if (vk == VK_DECIMAL) return numLock ? '.' : 0;
  return 0;
}

}  // namespace wm

// ==== Keyboard state =================================================================================
SHORT GetKeyState(int vk) {
  if (vk <= 0 || vk > 255) return 0;
  BYTE b = S().SyncKeys[vk];
  return SHORT(((b & 0x80) ? 0x8000 : 0) | (b & 0x01));
}

SHORT GetAsyncKeyState(int vk) {
  if (vk <= 0 || vk > 255) return 0;
  return SHORT((S().AsyncKeys[vk] & 0x80) ? 0x8000 : 0);
}

BOOL GetKeyboardState(BYTE state[256]) {
  if (!state) return FALSE;
  std::copy(S().SyncKeys, S().SyncKeys + 256, state);
  return TRUE;
}

BOOL SetKeyboardState(const BYTE state[256]) {
  if (!state) return FALSE;
  std::copy(state, state + 256, S().SyncKeys);
  return TRUE;
}

// ==== Capture and the cursor position ====================================================================
HWND SetCapture(HWND hwnd) {
  State& s = S();
  HWND old = s.Capture;
  if (!Find(hwnd)) return nullptr;
  s.Capture = hwnd;
  if (old && old != hwnd && Find(old)) SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old;
}

BOOL ReleaseCapture() {
  State& s = S();
  HWND old = s.Capture;
  s.Capture = nullptr;
  if (old && Find(old)) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() { return S().Capture; }

BOOL GetCursorPos(POINT* pt) {
  if (!pt) return FALSE;
  *pt = S().Cursor;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  InjectMouse(x, y, TMouseAction::Move, HeldModifiers());
  return TRUE;
}

UINT GetDoubleClickTime() { return S().DoubleClickTime; }

BOOL SetDoubleClickTime(UINT ms) {
  S().DoubleClickTime = ms ? ms : 500;
  return TRUE;
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* tme) {
  State& s = S();
  if (!tme) return FALSE;
  auto& t = s.Tracking;
  if (tme->dwFlags & TME_QUERY) {
    tme->dwFlags = t.Hwnd ? t.Flags : 0;
    tme->hwndTrack = t.Hwnd;
    tme->dwHoverTime = t.HoverTime;
    return TRUE;
  }
  if (tme->dwFlags & TME_CANCEL) {
    if (t.Hwnd == tme->hwndTrack) t = {};
    return TRUE;
  }
  if (!Find(tme->hwndTrack)) return FALSE;
  int hit = HTNOWHERE;
  Window* under = HitWindow(s.Cursor, &hit);
  bool nonClient = tme->dwFlags & TME_NONCLIENT;
  bool inside = under && under->Handle == tme->hwndTrack && (nonClient ? hit != HTCLIENT : hit == HTCLIENT);
  if (!inside) {
    // Asking to track a window the mouse is not over reports the leave at once.
    if (tme->dwFlags & TME_LEAVE) PostMessage(tme->hwndTrack, nonClient ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
    return TRUE;
  }
  t.Hwnd = tme->hwndTrack;
  t.Flags = tme->dwFlags & (TME_LEAVE | TME_HOVER | TME_NONCLIENT);
  t.HoverTime = tme->dwHoverTime == HOVER_DEFAULT ? 400 : tme->dwHoverTime;
  return TRUE;
}

BOOL DragDetect(HWND hwnd, POINT pt) {
  if (!Find(hwnd)) return FALSE;
  // The drag rectangle is SM_CXDRAG x SM_CYDRAG, centred on the point.
  int halfX = GetSystemMetrics(SM_CXDRAG) / 2, halfY = GetSystemMetrics(SM_CYDRAG) / 2;
  RECT zone{pt.X - halfX, pt.Y - halfY, pt.X + halfX + 1, pt.Y + halfY + 1};
  SetCapture(hwnd);
  BOOL result = FALSE;
  RunCaptureLoop(hwnd, [&](MSG& m) {
    if (m.message == WM_LBUTTONUP || m.message == WM_RBUTTONUP || m.message == WM_MBUTTONUP) return TCaptureStep::Stop;
    if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) return TCaptureStep::Stop;
    if (m.message == WM_MOUSEMOVE && !PtInRect(zone, m.pt)) {
      result = TRUE;
      return TCaptureStep::Stop;
    }
    // The mouse belongs to the gesture until it is decided.
    if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) return TCaptureStep::Handled;
    return TCaptureStep::Dispatch;
  });
  if (GetCapture() == hwnd) ReleaseCapture();
  return result;
}
