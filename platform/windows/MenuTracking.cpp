// The menu's modal tracking loop: popup windows of class "#32768", mouse and keyboard
// navigation, submenus opening on hover after the show delay, and the owner's notifications.

#include <algorithm>
#include <functional>
#include <optional>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Strings.h"
#include "platform/windows/CaptureLoop.h"
#include "platform/windows/MenuInternal.h"
#include "platform/windows/SystemClassesInternal.h"
#include "platform/windows/WinInternal.h"
#include "platform/rtl/ScopeGuard.h"

using namespace menus;

namespace {

constexpr UINT_PTR kHoverTimer = 0xFFF1;  // on the popup whose item waits to open its submenu
constexpr UINT kShowDelay = 400;          // ms before a hovered submenu opens
constexpr const char* kPopupClass = "#32768";

// One open menu: the window's bar (Wnd nullptr) or a popup window.
struct Level {
  HMENU Menu = nullptr;
  HWND Wnd = nullptr;
};

struct Tracker {
  HWND Owner = nullptr;
  UINT Flags = 0;
  bool FromBar = false;
  bool System = false;
  bool Keyboard = false;
  bool Done = false;
  std::vector<Level> Levels;
  // The chosen command.
  bool Chosen = false;
  UINT ChosenId = 0;
  int ChosenPos = -1;
  HMENU ChosenMenu = nullptr;
  bool ChosenByPos = false;
  POINT LastMouse{INT32_MIN, INT32_MIN};
  // A press outside the bar while no menu was open, which goes on to where it was aimed.
  std::optional<MSG> PassedOn;
};

std::vector<Tracker*>& Stack() {
  static std::vector<Tracker*> stack;
  return stack;
}

Tracker* Top() { return Stack().empty() ? nullptr : Stack().back(); }

// On the stack for the scope.
[[nodiscard]] auto StackEntry(Tracker* t) {
  Stack().push_back(t);
  return Finally([] { Stack().pop_back(); });
}

// ---- Notifications and state ---------------------------------------------------------------------
void Send(const Tracker& t, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!(t.Flags & TPM_NONOTIFY) && IsWindow(t.Owner)) SendMessage(t.Owner, msg, wParam, lParam);
}

WPARAM MenuParam(HMENU m) { return reinterpret_cast<WPARAM>(m); }

Menu* MenuAt(const Tracker& t, size_t level) { return level < t.Levels.size() ? Find(t.Levels[level].Menu) : nullptr; }

size_t Deepest(const Tracker& t) { return t.Levels.size() - 1; }
bool IsBar(const Tracker& t, size_t level) { return t.Levels[level].Wnd == nullptr; }
size_t FirstPopupLevel(const Tracker& t) { return t.FromBar ? 1 : 0; }

int Selected(const Menu* m) {
  if (!m) return -1;
  for (size_t i = 0; i < m->Items.size(); ++i)
    if (m->Items[i].State & MFS_HILITE) return int(i);
  return -1;
}

const Item* SelectedItem(const Tracker& t, size_t level) {
  Menu* m = MenuAt(t, level);
  int sel = Selected(m);
  return sel < 0 ? nullptr : &m->Items[size_t(sel)];
}

void Repaint(const Tracker& t, size_t level) {
  if (HWND wnd = t.Levels[level].Wnd) {
    InvalidateRect(wnd, nullptr, FALSE);
    UpdateWindow(wnd);
  } else {
    RedrawBar(t.Owner);
  }
}

void ClearHilite(Menu* m) {
  if (!m) return;
  for (Item& it : m->Items) it.State &= ~UINT(MFS_HILITE);
}

void Select(Tracker& t, size_t level, int pos, bool byMouse) {
  Menu* m = MenuAt(t, level);
  if (!m || Selected(m) == pos || pos >= int(m->Items.size())) return;
  ClearHilite(m);
  if (pos >= 0) m->Items[size_t(pos)].State |= MFS_HILITE;
  Repaint(t, level);
  if (pos < 0) return;
  const Item& it = m->Items[size_t(pos)];
  UINT flags = FlagsOf(it) | MF_HILITE | (byMouse ? UINT(MF_MOUSESELECT) : 0u) | (t.System ? UINT(MF_SYSMENU) : 0u);
  WORD id = it.Sub ? WORD(pos) : WORD(it.Id);
  Send(t, WM_MENUSELECT, MAKEWPARAM(id, WORD(flags)), reinterpret_cast<LPARAM>(m->Handle));
}

// The next item that can take the selection (not a separator), cycling; from -1 starts at
// either end. -1 when there is none.
int Next(const Menu* m, int from, int step) {
  int n = m ? int(m->Items.size()) : 0;
  int i = from < 0 ? (step > 0 ? -1 : n) : from;
  for (int k = 0; k < n; ++k) {
    i = ((i + step) % n + n) % n;
    if (!m->Items[size_t(i)].IsSeparator()) return i;
  }
  return -1;
}

void Choose(Tracker& t, size_t level, int pos) {
  Menu* m = MenuAt(t, level);
  const Item& it = m->Items[size_t(pos)];
  t.Chosen = true;
  t.ChosenId = it.Id;
  t.ChosenPos = pos;
  t.ChosenMenu = m->Handle;
  t.ChosenByPos = (m->Style & MNS_NOTIFYBYPOS) != 0;
  t.Done = true;
}

// ---- Popup windows -----------------------------------------------------------------------------
RECT WorkAreaAt(POINT pt) {
  MONITORINFO mi;
  GetMonitorInfo(MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST), &mi);
  return mi.rcWork;
}

int Clamp(int v, int low, int high) { return std::max(low, std::min(v, high)); }

POINT ClampInto(POINT at, SIZE s, const RECT& work) {
  return {Clamp(at.X, work.Left, work.Right - s.cx), Clamp(at.Y, work.Top, work.Bottom - s.cy)};
}

// A root popup: aligned on the point as asked, flipped to the other side of it when it would
// leave the work area, moved off the exclusion rectangle.
POINT PlaceRoot(UINT flags, POINT pt, SIZE s, const RECT& work, const RECT* exclude) {
  int x = pt.X - ((flags & TPM_CENTERALIGN) ? s.cx / 2 : (flags & TPM_RIGHTALIGN) ? s.cx : 0);
  int y = pt.Y - ((flags & TPM_VCENTERALIGN) ? s.cy / 2 : (flags & TPM_BOTTOMALIGN) ? s.cy : 0);
  if (x + s.cx > work.Right) x = pt.X - s.cx;
  if (x < work.Left) x = pt.X;
  if (y + s.cy > work.Bottom) y = pt.Y - s.cy;
  if (y < work.Top) y = pt.Y;
  RECT popup{x, y, x + s.cx, y + s.cy}, overlap;
  if (exclude && IntersectRect(overlap, popup, *exclude)) {
    if (flags & TPM_VERTICAL) {
      y = exclude->Bottom;
      if (y + s.cy > work.Bottom) y = exclude->Top - s.cy;
    } else {
      x = exclude->Right;
      if (x + s.cx > work.Right) x = exclude->Left - s.cx;
    }
  }
  return ClampInto({x, y}, s, work);
}

// A submenu: beside its parent popup, its first item level with the parent item.
POINT PlaceBeside(const RECT& item, const RECT& parent, SIZE s, const RECT& work) {
  int x = parent.Right - kPopupBorder;
  if (x + s.cx > work.Right) x = parent.Left - s.cx + kPopupBorder;
  return ClampInto({x, item.Top - kPopupBorder}, s, work);
}

// A menu-bar popup: under its bar item, or above it when there is no room below.
POINT PlaceBelow(const RECT& item, SIZE s, const RECT& work) {
  int y = item.Bottom;
  if (y + s.cy > work.Bottom) y = item.Top - s.cy;
  return ClampInto({item.Left, y}, s, work);
}

RECT ItemOnScreen(const Tracker& t, size_t level, int pos) {
  RECT r = MenuAt(t, level)->Items[size_t(pos)].Rect;
  POINT o{0, 0};
  if (IsBar(t, level)) {
    RECT bar = BarRectOnScreen(t.Owner);
    o = {bar.Left, bar.Top};
  } else {
    ClientToScreen(t.Levels[level].Wnd, &o);
  }
  OffsetRect(r, o.X, o.Y);
  return r;
}

using Placement = std::function<POINT(SIZE, const RECT&)>;

bool OpenPopup(Tracker& t, HMENU h, int index, POINT anchor, const Placement& place) {
  Send(t, WM_INITMENUPOPUP, MenuParam(h), MAKELPARAM(WORD(index), WORD(t.System ? 1 : 0)));
  Menu* m = Find(h);
  if (!m || !IsWindow(t.Owner) || t.Done) return false;
  RECT work = WorkAreaAt(anchor);
  LayoutPopup(m, t.Owner, work.Bottom - work.Top);
  POINT at = place(m->Size, work);
  HWND wnd = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kPopupClass, "", WS_POPUP, at.X, at.Y,
                            m->Size.cx, m->Size.cy, t.Owner, nullptr, nullptr, nullptr);
  if (!wnd) return false;
  t.Levels.push_back({h, wnd});
  m->Shown = wnd;
  SetWindowPos(wnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  UpdateWindow(wnd);
  return true;
}

// Closes the levels from `level` on, deepest first.
void CloseFrom(Tracker& t, size_t level) {
  while (t.Levels.size() > level) {
    Level lv = t.Levels.back();
    t.Levels.pop_back();
    Menu* m = Find(lv.Menu);
    ClearHilite(m);
    if (!lv.Wnd) {
      RedrawBar(t.Owner);
      continue;
    }
    if (m) m->Shown = nullptr;
    DestroyWindow(lv.Wnd);
    Send(t, WM_UNINITMENUPOPUP, MenuParam(lv.Menu), MAKELPARAM(0, WORD(t.System ? UINT(MF_SYSMENU) : 0u)));
  }
}

// Opens the submenu of the level's selected item (closing deeper ones), optionally selecting its
// first item.
void OpenSelected(Tracker& t, size_t level, bool selectFirst) {
  const Item* it = SelectedItem(t, level);
  if (!it || !it->Sub || it->IsDisabled()) return;
  HMENU sub = it->Sub;
  if (t.Levels.size() <= level + 1 || t.Levels[level + 1].Menu != sub) {
    CloseFrom(t, level + 1);
    int pos = Selected(MenuAt(t, level));
    RECT item = ItemOnScreen(t, level, pos);
    Placement place;
    if (IsBar(t, level)) {
      place = [item](SIZE s, const RECT& work) { return PlaceBelow(item, s, work); };
    } else {
      RECT parent;
      GetWindowRect(t.Levels[level].Wnd, &parent);
      place = [item, parent](SIZE s, const RECT& work) { return PlaceBeside(item, parent, s, work); };
    }
    if (!OpenPopup(t, sub, pos, POINT{item.Left, item.Top}, place)) return;
  }
  if (selectFirst) Select(t, level + 1, Next(MenuAt(t, level + 1), -1, 1), false);
}

// A mnemonic or WM_MENUCHAR answer on an item: submenus open, commands run.
void ActivateItem(Tracker& t, size_t level, int pos) {
  Menu* m = MenuAt(t, level);
  if (!m || pos < 0 || pos >= int(m->Items.size()) || m->Items[size_t(pos)].IsSeparator()) return;
  Select(t, level, pos, false);
  const Item& it = m->Items[size_t(pos)];
  if (it.Sub)
    OpenSelected(t, level, true);
  else if (!it.IsDisabled())
    Choose(t, level, pos);
}

// ---- Mouse -------------------------------------------------------------------------------------
bool HitTest(const Tracker& t, POINT pt, size_t* level, int* pos) {
  for (size_t l = t.Levels.size(); l-- > 0;) {
    Menu* m = MenuAt(t, l);
    if (!m) continue;
    RECT area;
    POINT o{0, 0};
    if (IsBar(t, l)) {
      area = BarRectOnScreen(t.Owner);
      o = {area.Left, area.Top};
    } else {
      GetWindowRect(t.Levels[l].Wnd, &area);
      ClientToScreen(t.Levels[l].Wnd, &o);
    }
    if (!PtInRect(area, pt)) continue;
    *level = l;
    *pos = ItemAt(m, POINT{pt.X - o.X, pt.Y - o.Y});
    return true;
  }
  return false;
}

void SwitchBarItem(Tracker& t, int pos, bool open, bool selectFirst) {
  CloseFrom(t, 1);
  Select(t, 0, pos, !selectFirst);
  if (open) OpenSelected(t, 0, selectFirst);
}

void MouseOver(Tracker& t, size_t level, int pos) {
  Menu* m = MenuAt(t, level);
  if (pos < 0 || m->Items[size_t(pos)].IsSeparator() || pos == Selected(m)) return;
  if (IsBar(t, level)) return SwitchBarItem(t, pos, t.Levels.size() > 1, false);
  Select(t, level, pos, true);
  // Deeper menus close, and a submenu opens, once the pointer has rested for the delay.
  if (t.Levels.size() > level + 1 || m->Items[size_t(pos)].Sub)
    SetTimer(t.Levels[level].Wnd, kHoverTimer, kShowDelay, nullptr);
}

void HoverElapsed(Tracker& t, HWND wnd) {
  KillTimer(wnd, kHoverTimer);
  auto found = std::find_if(t.Levels.begin(), t.Levels.end(), [&](const Level& l) { return l.Wnd == wnd; });
  if (found == t.Levels.end()) return;
  size_t level = size_t(found - t.Levels.begin());
  const Item* it = SelectedItem(t, level);
  if (t.Levels.size() > level + 1 && (!it || t.Levels[level + 1].Menu != it->Sub)) CloseFrom(t, level + 1);
  OpenSelected(t, level, false);
}

void Press(Tracker& t, size_t level, int pos) {
  Menu* m = MenuAt(t, level);
  if (IsBar(t, level)) {
    if (pos == Selected(m) && t.Levels.size() > 1)
      t.Done = true;  // a second click closes
    else
      SwitchBarItem(t, pos, true, false);
    return;
  }
  if (m->Items[size_t(pos)].IsSeparator()) return;
  Select(t, level, pos, true);
  KillTimer(t.Levels[level].Wnd, kHoverTimer);
  if (m->Items[size_t(pos)].Sub)
    OpenSelected(t, level, false);
  else
    CloseFrom(t, level + 1);
}

void Release(Tracker& t, size_t level, int pos) {
  const Item& it = MenuAt(t, level)->Items[size_t(pos)];
  if (it.IsCommand() && !it.IsDisabled()) Choose(t, level, pos);
}

bool IsButtonDown(UINT msg) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDBLCLK: return true;
    default: return false;
  }
}

bool IsSelectingUp(const Tracker& t, UINT msg) {
  if (msg == WM_LBUTTONUP || msg == WM_NCLBUTTONUP) return true;
  return (t.Flags & TPM_RIGHTBUTTON) && (msg == WM_RBUTTONUP || msg == WM_NCRBUTTONUP);
}

bool IsMouse(UINT msg) {
  return (msg >= WM_MOUSEFIRST && msg <= WM_MBUTTONDBLCLK) || (msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK);
}

void HandleMouse(Tracker& t, const MSG& msg) {
  size_t level = 0;
  int pos = -1;
  bool hit = HitTest(t, msg.pt, &level, &pos);
  if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
    if (msg.pt == t.LastMouse) return;
    t.LastMouse = msg.pt;
    if (hit) MouseOver(t, level, pos);
  } else if (IsButtonDown(msg.message)) {
    // A click outside every menu closes them all; the click itself is consumed. With no menu
    // open, only a bar item lit, nothing was in its way: it leaves the bar and does what it was
    // aimed at.
    if (!hit) {
      t.Done = true;
      if (t.FromBar && t.Levels.size() == 1) t.PassedOn = msg;
    } else if (pos >= 0) {
      Press(t, level, pos);
    }
  } else if (hit && pos >= 0 && IsSelectingUp(t, msg.message)) {
    Release(t, level, pos);
  }
}

// ---- Keyboard ----------------------------------------------------------------------------------
void MoveBar(Tracker& t, int step) {
  bool open = t.Levels.size() > 1;
  SwitchBarItem(t, Next(MenuAt(t, 0), Selected(MenuAt(t, 0)), step), open, true);
}

void Escape(Tracker& t) {
  if (t.Levels.size() == 1)
    t.Done = true;
  else
    CloseFrom(t, Deepest(t));
}

void Right(Tracker& t) {
  size_t l = Deepest(t);
  const Item* it = SelectedItem(t, l);
  if (!IsBar(t, l) && it && it->Sub) return OpenSelected(t, l, true);
  if (t.FromBar) MoveBar(t, 1);
}

void Left(Tracker& t) {
  size_t l = Deepest(t);
  if (!IsBar(t, l) && l > FirstPopupLevel(t)) return CloseFrom(t, l);
  if (t.FromBar) MoveBar(t, -1);
}

void Enter(Tracker& t) {
  size_t l = Deepest(t);
  ActivateItem(t, l, Selected(MenuAt(t, l)));
}

void StepVertically(Tracker& t, int step) {
  size_t l = Deepest(t);
  if (IsBar(t, l)) return OpenSelected(t, l, true);
  Menu* m = MenuAt(t, l);
  Select(t, l, Next(m, Selected(m), step), false);
}

void HomeEnd(Tracker& t, bool home) {
  size_t l = Deepest(t);
  if (IsBar(t, l)) return;
  Menu* m = MenuAt(t, l);
  Select(t, l, Next(m, -1, home ? 1 : -1), false);
}

void HandleKey(Tracker& t, const MSG& msg) {
  if (!t.Keyboard) {
    t.Keyboard = true;
    for (size_t l = 0; l < t.Levels.size(); ++l) Repaint(t, l);  // the underlines show
  }
  switch (int(msg.wParam)) {
    case VK_MENU:
    case VK_F10: t.Done = true; return;
    case VK_ESCAPE: return Escape(t);
    case VK_UP: return StepVertically(t, -1);
    case VK_DOWN: return StepVertically(t, 1);
    case VK_HOME: return HomeEnd(t, true);
    case VK_END: return HomeEnd(t, false);
    case VK_RIGHT: return Right(t);
    case VK_LEFT: return Left(t);
    case VK_RETURN: return Enter(t);
    default: TranslateMessage(&msg); return;
  }
}

// Mnemonics: one match is activated, several are cycled through; none asks the owner.
void HandleChar(Tracker& t, char16_t ch) {
  size_t l = Deepest(t);
  Menu* m = MenuAt(t, l);
  String key = LowerCase(WideToUtf8(std::u16string_view(&ch, 1)));
  std::vector<int> matches;
  for (size_t i = 0; i < m->Items.size(); ++i)
    if (Mnemonic(m->Items[i]) == key) matches.push_back(int(i));
  if (matches.size() == 1) return ActivateItem(t, l, matches[0]);
  if (!matches.empty()) {
    int sel = Selected(m);
    auto next = std::upper_bound(matches.begin(), matches.end(), sel);
    return Select(t, l, next == matches.end() ? matches[0] : *next, false);
  }
  WORD flags = WORD((m->Popup ? UINT(MF_POPUP) : 0u) | (t.System ? UINT(MF_SYSMENU) : 0u));
  LRESULT r = IsWindow(t.Owner)
                  ? SendMessage(t.Owner, WM_MENUCHAR, MAKEWPARAM(WORD(ch), flags), reinterpret_cast<LPARAM>(m->Handle))
                  : 0;
  switch (HIWORD(uintptr_t(r))) {
    case MNC_CLOSE: t.Done = true; return;
    case MNC_EXECUTE: return ActivateItem(t, l, LOWORD(uintptr_t(r)));
    case MNC_SELECT: return Select(t, l, LOWORD(uintptr_t(r)), false);
    default: MessageBeep(0); return;
  }
}

// ---- The loop ----------------------------------------------------------------------------------
bool IsLevelWindow(const Tracker& t, HWND h) {
  return h && std::any_of(t.Levels.begin(), t.Levels.end(), [&](const Level& l) { return l.Wnd == h; });
}

bool Alive(const Tracker& t) {
  if (t.Levels.empty() || !IsWindow(t.Owner) || GetCapture() != t.Owner) return false;
  return std::all_of(t.Levels.begin(), t.Levels.end(), [](const Level& l) { return Find(l.Menu) != nullptr; });
}

void Handle(Tracker& t, MSG& msg) {
  if (IsMouse(msg.message)) return HandleMouse(t, msg);
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return HandleKey(t, msg);
    case WM_CHAR:
    case WM_SYSCHAR: return HandleChar(t, char16_t(msg.wParam));
    case WM_KEYUP:
    case WM_SYSKEYUP: return;
    case WM_TIMER:
      if (msg.wParam == kHoverTimer && IsLevelWindow(t, msg.hwnd)) return HoverElapsed(t, msg.hwnd);
      break;
    default: break;
  }
  TranslateMessage(&msg);
  DispatchMessage(&msg);
}

void Loop(Tracker& t) {
  RunCaptureLoop(
      t.Owner,
      [&](MSG& msg) {
        if (!CallMsgFilter(&msg, MSGF_MENU)) Handle(t, msg);
        return TCaptureStep::Handled;
      },
      [&] { return !t.Done && Alive(t); });
}

void Finish(Tracker& t, HWND previousCapture) {
  CloseFrom(t, 0);
  if (previousCapture && IsWindow(previousCapture))
    SetCapture(previousCapture);
  else if (GetCapture() == t.Owner)
    ReleaseCapture();
  Send(t, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  Send(t, WM_EXITMENULOOP, t.FromBar ? FALSE : TRUE, 0);
}

void PostCommand(const Tracker& t) {
  if (!IsWindow(t.Owner)) return;
  if (t.System)
    PostMessage(t.Owner, WM_SYSCOMMAND, t.ChosenId, 0);
  else if (t.ChosenByPos)
    PostMessage(t.Owner, WM_MENUCOMMAND, WPARAM(t.ChosenPos), reinterpret_cast<LPARAM>(t.ChosenMenu));
  else
    PostMessage(t.Owner, WM_COMMAND, MAKEWPARAM(WORD(t.ChosenId), 0), 0);
}

// Runs a whole menu session: entry notifications, start (opening the first menus), the loop,
// closing, exit notifications. Answers the TrackPopupMenu result.
BOOL Run(Tracker& t, HMENU root, const std::function<void()>& start) {
  auto entry = StackEntry(&t);
  HWND previousCapture = GetCapture();
  Send(t, WM_ENTERMENULOOP, t.FromBar ? FALSE : TRUE, 0);
  Send(t, WM_INITMENU, MenuParam(root), 0);
  if (IsWindow(t.Owner)) {
    SetCapture(t.Owner);
    start();
    Loop(t);
  }
  Finish(t, previousCapture);
  if (t.PassedOn) wm::RepeatButtonPress(*t.PassedOn);
  if (!t.Chosen) return FALSE;
  if (t.Flags & TPM_RETURNCMD) return BOOL(t.ChosenId);
  if (!(t.Flags & TPM_NONOTIFY)) PostCommand(t);
  return TRUE;
}

// ---- The popup window class ----------------------------------------------------------------------
void PaintPopupWindow(HWND hwnd, HDC dc) {
  for (Tracker* t : Stack())
    for (const Level& l : t->Levels)
      if (l.Wnd == hwnd)
        if (Menu* m = Find(l.Menu)) return PaintPopup(m, t->Owner, dc, CuesShown());
}

LRESULT PopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      PaintPopupWindow(hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

Tracker BarTracker(HWND hwnd, Menu* bar) {
  Tracker t;
  t.Owner = hwnd;
  t.FromBar = true;
  t.Levels.push_back({bar->Handle, nullptr});
  return t;
}

}  // namespace

void RegisterMenuClass() {
  WNDCLASS wc;
  wc.style = CS_SAVEBITS | CS_DROPSHADOW;
  wc.lpfnWndProc = PopupProc;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kPopupClass;
  RegisterClass(wc);
}

namespace menus {

bool Tracking() { return Top() != nullptr; }

bool CuesShown() {
  BOOL always = FALSE;
  SystemParametersInfo(SPI_GETKEYBOARDCUES, 0, &always, 0);
  return always || (Top() && Top()->Keyboard);
}

void TrackBarMouse(HWND hwnd, POINT screen) {
  Menu* bar = Find(GetMenu(hwnd));
  RECT area = BarRectOnScreen(hwnd);
  if (!bar || Tracking()) return;
  int pos = ItemAt(bar, POINT{screen.X - area.Left, screen.Y - area.Top});
  if (pos < 0 || bar->Items[size_t(pos)].IsSeparator()) return;
  Tracker t = BarTracker(hwnd, bar);
  Run(t, bar->Handle, [&] { SwitchBarItem(t, pos, true, false); });
}

void TrackBarKey(HWND hwnd, char16_t ch) {
  Menu* bar = Find(GetMenu(hwnd));
  if (!bar || Tracking() || Next(bar, -1, 1) < 0) return;
  Tracker t = BarTracker(hwnd, bar);
  t.Keyboard = true;
  if (!ch) {
    Run(t, bar->Handle, [&] { Select(t, 0, Next(bar, -1, 1), false); });
    return;
  }
  // Alt+letter: the bar item with that mnemonic opens; no match leaves the bar alone.
  String key = LowerCase(WideToUtf8(std::u16string_view(&ch, 1)));
  for (size_t i = 0; i < bar->Items.size(); ++i)
    if (Mnemonic(bar->Items[i]) == key) return void(Run(t, bar->Handle, [&] { ActivateItem(t, 0, int(i)); }));
  LRESULT r = SendMessage(hwnd, WM_MENUCHAR, MAKEWPARAM(WORD(ch), 0), reinterpret_cast<LPARAM>(bar->Handle));
  WORD action = HIWORD(uintptr_t(r));
  if (action == MNC_EXECUTE || action == MNC_SELECT)
    Run(t, bar->Handle, [&] { ActivateItem(t, 0, LOWORD(uintptr_t(r))); });
  else if (action != MNC_CLOSE)
    MessageBeep(0);
}

}  // namespace menus

// ==== Tracking API ==================================================================================
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS* params) {
  Menu* m = Find(menu);
  if (!m || !IsWindow(owner) || (Tracking() && !(flags & TPM_RECURSE))) return FALSE;
  Tracker t;
  t.Owner = owner;
  t.Flags = flags;
  t.System = m->System;
  POINT pt{x, y};
  std::optional<RECT> exclude;
  if (params) exclude = params->rcExclude;
  return Run(t, menu, [&] {
    OpenPopup(t, menu, 0, pt,
              [&](SIZE s, const RECT& work) { return PlaceRoot(flags, pt, s, work, exclude ? &*exclude : nullptr); });
  });
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

BOOL EndMenu() {
  Tracker* t = Top();
  if (!t) return FALSE;
  t->Done = true;
  return TRUE;
}
