// The menu bar of top-level windows (its place in the non-client area, painting, the default
// procedure's menu commands) and the windows' system menus.

#include <map>

#include "platform/windows/MenuInternal.h"
#include "platform/windows/WinInternal.h"

using namespace menus;

namespace {

std::map<HWND, HMENU>& SystemMenus() {
  static std::map<HWND, HMENU> menus;
  return menus;
}

void FrameChanged(HWND hwnd) {
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

HMENU NewSystemMenu() {
  HMENU m = CreatePopupMenu();
  AppendMenu(m, MF_STRING, SC_RESTORE, "&Restore");
  AppendMenu(m, MF_STRING, SC_MOVE, "&Move");
  AppendMenu(m, MF_STRING, SC_SIZE, "&Size");
  AppendMenu(m, MF_STRING, SC_MINIMIZE, "Mi&nimize");
  AppendMenu(m, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
  AppendMenu(m, MF_SEPARATOR, 0);
  AppendMenu(m, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
  SetMenuDefaultItem(m, SC_CLOSE, FALSE);
  Find(m)->System = true;
  return m;
}

// The system menu's states follow the window's styles and placement when it opens.
void UpdateSystemMenu(HWND hwnd, HMENU m) {
  DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
  bool sized = IsIconic(hwnd) || IsZoomed(hwnd);
  auto enable = [&](UINT cmd, bool on) { EnableMenuItem(m, cmd, on ? MF_ENABLED : MF_GRAYED); };
  enable(SC_RESTORE, sized);
  enable(SC_MOVE, !IsZoomed(hwnd));
  enable(SC_SIZE, !sized && (style & WS_THICKFRAME));
  enable(SC_MINIMIZE, !IsIconic(hwnd) && (style & WS_MINIMIZEBOX));
  enable(SC_MAXIMIZE, !IsZoomed(hwnd) && (style & WS_MAXIMIZEBOX));
}

void TrackSystemMenu(HWND hwnd) {
  if (!(GetWindowLong(hwnd, GWL_STYLE) & WS_SYSMENU)) return;
  HMENU m = GetSystemMenu(hwnd, FALSE);
  UpdateSystemMenu(hwnd, m);
  RECT r;
  GetWindowRect(hwnd, &r);
  TrackPopupMenuEx(m, TPM_LEFTALIGN | TPM_TOPALIGN, r.Left, r.Top, hwnd, nullptr);
}

}  // namespace

namespace menus {

RECT BarRectOnScreen(HWND hwnd) {
  wm::Window* w = wm::Find(hwnd);
  if (!w) return {};
  RECT r = wm::MenuBarRect(w, w->GetWidth());
  POINT o = wm::WindowOriginOnScreen(w);
  OffsetRect(r, o.X, o.Y);
  return r;
}

void RedrawBar(HWND hwnd) {
  wm::Window* w = wm::Find(hwnd);
  if (!w || !w->Menu) return;
  w->NcPending = true;
  wm::PaintNonClient(w);
}

}  // namespace menus

namespace wm {

int MenuBarHeight(Window* w, int width) {
  Menu* m = w->IsChild() ? nullptr : menus::Find(w->Menu);
  return m ? LayoutBar(m, w->Handle, width) : 0;
}

void PaintMenuBar(Window* w, HDC dc, const RECT& bar) {
  Menu* m = menus::Find(w->Menu);
  if (!m) return;
  int width = bar.Right - bar.Left;
  LayoutBar(m, w->Handle, width);
  PaintBar(m, w->Handle, dc, POINT{bar.Left, bar.Top}, width, CuesShown());
}

void AttachMenuBar(Window* w, HMENU menu) {
  if (menu && !menus::Find(menu)) return;
  if (Menu* old = menus::Find(w->Menu); old && old->Bar == w->Handle) old->Bar = nullptr;
  w->Menu = menu;
  if (Menu* m = menus::Find(menu)) m->Bar = w->Handle;
}

void MenuSysCommand(HWND hwnd, WPARAM command, LPARAM lParam) {
  if ((command & 0xFFF0) == SC_MOUSEMENU) {
    TrackBarMouse(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    return;
  }
  char16_t ch = char16_t(LOWORD(uintptr_t(lParam)));
  if (ch == u' ')
    TrackSystemMenu(hwnd);
  else
    TrackBarKey(hwnd, ch);
}

void DestroyWindowMenus(Window* w) {
  if (w->Menu && menus::Find(w->Menu)) DestroyMenu(w->Menu);
  w->Menu = nullptr;
  GetSystemMenu(w->Handle, TRUE);
}

}  // namespace wm

// ==== Menu-bar API ===================================================================================
BOOL SetMenu(HWND hwnd, HMENU menu) {
  wm::Window* w = wm::Find(hwnd);
  if (!w || w->IsChild() || (menu && !Find(menu))) return FALSE;
  wm::AttachMenuBar(w, menu);
  FrameChanged(hwnd);
  return TRUE;
}

HMENU GetMenu(HWND hwnd) {
  wm::Window* w = wm::Find(hwnd);
  return (w && !w->IsChild()) ? w->Menu : nullptr;
}

BOOL DrawMenuBar(HWND hwnd) {
  wm::Window* w = wm::Find(hwnd);
  if (!w || !w->Menu) return FALSE;
  FrameChanged(hwnd);
  RedrawBar(hwnd);
  return TRUE;
}

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  auto& all = SystemMenus();
  auto it = all.find(hwnd);
  if (revert) {
    if (it != all.end()) {
      DestroyMenu(it->second);
      all.erase(it);
    }
    return nullptr;
  }
  if (!wm::Find(hwnd)) return nullptr;
  if (it != all.end() && IsMenu(it->second)) return it->second;
  return all[hwnd] = NewSystemMenu();
}
