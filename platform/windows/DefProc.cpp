// The default window procedure.

#include "platform/rtl/CodePage.h"
#include "platform/windows/Menus.h"
#include "platform/windows/WinInternal.h"

using namespace wm;

namespace {

HBRUSH ClassBrush(Window* w) {
  HBRUSH b = w->Class->Def.hbrBackground;
  uintptr_t v = reinterpret_cast<uintptr_t>(b);
  // (HBRUSH)(COLOR_x + 1) names a system colour.
  if (v > 0 && v <= uintptr_t(COLOR_ENDCOLORS) + 1) return GetSysColorBrush(int(v - 1));
  return b;
}

LRESULT EraseBackground(Window* w, HDC dc) {
  HBRUSH brush = ClassBrush(w);
  if (!brush || !dc) return 0;
  RECT r;
  GetClipBox(dc, &r);
  FillRect(dc, &r, brush);
  return 1;
}

// Messages a child passes up to its parent when it does not handle them.
LRESULT AskParent(Window* w, UINT msg, WPARAM wParam, LPARAM lParam) {
  return w->IsChild() ? SendMessage(w->Parent->Handle, msg, wParam, lParam) : 0;
}

LRESULT SetCursorDefault(Window* w, WPARAM wParam, LPARAM lParam) {
  if (w->IsChild() && AskParent(w, WM_SETCURSOR, wParam, lParam)) return TRUE;
  int hit = int(SHORT(LOWORD(uintptr_t(lParam))));
  UINT mouse = HIWORD(uintptr_t(lParam));
  if (hit == HTERROR) {
    if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN) MessageBeep(0);
    return FALSE;
  }
  if (hit == HTCLIENT) {
    // The cursor belongs to the window under the mouse (wParam), also when a parent answers for
    // its child: an edit on a form shows its own text cursor, not the form's arrow.
    Window* under = Find(reinterpret_cast<HWND>(wParam));
    HCURSOR cursor = (under ? under : w)->Class->Def.hCursor;
    if (cursor) {
      SetCursor(cursor);
      return TRUE;
    }
    return FALSE;
  }
  int id = IDC_ARROW;
  switch (hit) {
    case HTLEFT:
    case HTRIGHT: id = IDC_SIZEWE; break;
    case HTTOP:
    case HTBOTTOM: id = IDC_SIZENS; break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: id = IDC_SIZENWSE; break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: id = IDC_SIZENESW; break;
    default: break;
  }
  SetCursor(LoadCursor(nullptr, id));
  return TRUE;
}

// However a captioned or sizeable top-level window is sized (SetWindowPos, MoveWindow, a form's
// bounds), it keeps its tracking sizes: a window computed a negative or tiny height would leave
// its caption and close box out of reach.
LRESULT WindowPosChanging(HWND hwnd, WINDOWPOS* wp) {
  Window* w = Find(hwnd);
  if (!wp || (wp->flags & SWP_NOSIZE) || !HeldToTrackingSize(w)) return 0;
  KeepWithinTracking(TrackingLimits(hwnd), wp->cx, wp->cy);
  return 0;
}

LRESULT WindowPosChanged(HWND hwnd, const WINDOWPOS* wp) {
  Window* w = Find(hwnd);
  if (!w || !wp) return 0;
  if (!(wp->flags & SWP_NOCLIENTMOVE)) SendMessage(hwnd, WM_MOVE, 0, ClientPosParam(w));
  if (!(w = Find(hwnd))) return 0;
  if (!(wp->flags & SWP_NOCLIENTSIZE)) {
    WPARAM type = (w->Style & WS_MAXIMIZE)   ? WPARAM(SIZE_MAXIMIZED)
                  : (w->Style & WS_MINIMIZE) ? WPARAM(SIZE_MINIMIZED)
                                             : WPARAM(SIZE_RESTORED);
    SendMessage(hwnd, WM_SIZE, type, ClientSizeParam(w));
  }
  return 0;
}

// The last key pressed: Alt or F10 released with no other key in between enters the menu bar.
WPARAM lastKeyDown = 0;

LRESULT SysKeyUp(Window* w, WPARAM key) {
  bool alone = (key == WPARAM(VK_MENU) || key == WPARAM(VK_F10)) && lastKeyDown == key;
  lastKeyDown = 0;
  if (alone) SendMessage(TopLevelOf(w)->Handle, WM_SYSCOMMAND, SC_KEYMENU, 0);
  return 0;
}

// The menu key and Shift+F10 ask for the window's context menu at (-1, -1): "where the keyboard
// is". Shift+F10 is not a lone F10, so its release must not enter the menu bar.
LRESULT KeyboardContextMenu(HWND hwnd) {
  lastKeyDown = 0;
  SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), LPARAM(-1));
  return 0;
}

bool ShiftF10(WPARAM key) {
  return key == WPARAM(VK_F10) && (GetKeyState(VK_SHIFT) & 0x8000) && !(GetKeyState(VK_CONTROL) & 0x8000);
}

// A right click released in the client area asks for the context menu at the screen position.
LRESULT RightButtonUp(HWND hwnd, LPARAM lParam) {
  POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ClientToScreen(hwnd, &p);
  SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), PointToLParam(p.X, p.Y));
  return 0;
}

// Alt+character opens the menu-bar item with that mnemonic.
LRESULT SysChar(Window* w, WPARAM ch, LPARAM lParam) {
  if ((lParam & (LPARAM(1) << 29)) && ch >= 0x20)
    SendMessage(TopLevelOf(w)->Handle, WM_SYSCOMMAND, SC_KEYMENU, LPARAM(ch));
  return 0;
}

// The committed text goes to the window one WM_IME_CHAR per UTF-16 unit, inside the message.
LRESULT ImeComposition(Window* w, LPARAM flags) {
  if (!(flags & GCS_RESULTSTR)) return 0;
  HWND hwnd = w->Handle;
  const std::u16string text = w->ImeResult;
  for (char16_t unit : text) {
    if (!Find(hwnd)) break;
    SendMessage(hwnd, WM_IME_CHAR, WPARAM(unit), 1);
  }
  return 0;
}

LRESULT CalcSize(Window* w, WPARAM calcValid, LPARAM lParam) {
  RECT* r = calcValid ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
  if (!r) return 0;
  RECT in = NcInsets(w);
  RECT bar = MenuBarRect(w, r->Right - r->Left);
  r->Left += in.Left;
  r->Top += in.Top + (bar.Bottom - bar.Top);
  r->Right = std::max(r->Left, r->Right - in.Right);
  r->Bottom = std::max(r->Top, r->Bottom - in.Bottom);
  return 0;
}

// A press on the frame: the menu bar, a scroll bar, a caption button, or the caption or a sizing
// border, which move or size the window through the system command.
LRESULT NcLeftButtonDown(HWND hwnd, int hit, LPARAM lParam) {
  POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (hit) {
    case HTMENU: SendMessage(hwnd, WM_SYSCOMMAND, WPARAM(SC_MOUSEMENU) | WPARAM(HTMENU), lParam); break;
    case HTVSCROLL:
    case HTHSCROLL: TrackScrollBar(hwnd, hit == HTVSCROLL ? SB_VERT : SB_HORZ, screen); break;
    case HTCLOSE:
    case HTMINBUTTON:
    case HTMAXBUTTON: TrackCaptionButton(hwnd, hit); break;
    case HTCAPTION: SendMessage(hwnd, WM_SYSCOMMAND, WPARAM(SC_MOVE) | WPARAM(HTCAPTION), lParam); break;
    default:
      if (hit >= HTSIZEFIRST && hit <= HTSIZELAST)
        SendMessage(hwnd, WM_SYSCOMMAND, WPARAM(SC_SIZE) | WPARAM(hit - HTSIZEFIRST + 1), lParam);
      break;
  }
  return 0;
}

// A double click on a scroll bar is a second click; on the caption it maximizes or restores,
// on the system menu's icon it closes.
LRESULT NcLeftDoubleClick(Window* w, int hit, LPARAM lParam) {
  HWND hwnd = w->Handle;
  if (hit == HTVSCROLL || hit == HTHSCROLL) return NcLeftButtonDown(hwnd, hit, lParam);
  if (hit == HTCAPTION && (w->Style & WS_MAXIMIZEBOX))
    SendMessage(hwnd, WM_SYSCOMMAND, (w->Style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lParam);
  if (hit == HTSYSMENU) SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
  return 0;
}

LRESULT SysCommand(Window* w, WPARAM command, LPARAM lParam) {
  HWND hwnd = w->Handle;
  switch (command & 0xFFF0) {
    case SC_MOVE:
    case SC_SIZE:
      // A maximized window stays where it is.
      if (!(w->Style & WS_MAXIMIZE))
        MoveOrSize(hwnd, (command & 0xFFF0) == SC_MOVE ? HTCAPTION : HTSIZEFIRST - 1 + int(command & 0xF),
                   POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      break;
    case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
    case SC_KEYMENU:
    case SC_MOUSEMENU: MenuSysCommand(hwnd, command, lParam); break;
    default: break;
  }
  return 0;
}

LRESULT NcCreate(Window* w, const CREATESTRUCT* cs) {
  if (cs) w->Text = cs->lpszName;
  if (cs && cs->hMenu && !w->IsChild()) AttachMenuBar(w, cs->hMenu);
  return TRUE;
}

LRESULT NcPaint(Window* w) {
  TWindowDC dc(w->Handle, GetWindowDC(w->Handle));
  DrawFrame(w, dc.GetDC());
  return 0;
}

LRESULT NcActivate(Window* w, bool active) {
  w->NcActive = active;
  if (CaptionHeight(w)) RedrawFrame(w);
  return TRUE;
}

// Activation by the keyboard or a program gives the window the focus; a click leaves it to
// the click.
LRESULT OnActivate(HWND hwnd, WPARAM wParam) {
  if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocus(hwnd);
  return 0;
}

// A child's parent may decide; otherwise a click activates.
LRESULT MouseActivate(Window* w, WPARAM wParam, LPARAM lParam) {
  LRESULT r = AskParent(w, WM_MOUSEACTIVATE, wParam, lParam);
  return r ? r : LRESULT(MA_ACTIVATE);
}

// The frame and caption take the new look.
LRESULT ThemeChanged(Window* w) {
  if (FormFramed(w)) w->NcPending = true;
  ShapeThemedFrame(w);
  return 0;
}

// Painting nothing still validates what was due.
LRESULT PaintNothing(HWND hwnd) {
  PAINTSTRUCT ps;
  BeginPaint(hwnd, &ps);
  EndPaint(hwnd, &ps);
  return 0;
}

LRESULT SetText(Window* w, const char* text) {
  w->Text = text ? String(text) : String();
  if (w->FramePixels) w->NcPending = true;
  if (w->Parent == S().Desktop) WindowBackend().SetNativeWindowText(w->Handle, w->Text);
  return TRUE;
}

LRESULT SetRedraw(Window* w, bool redraw) {
  w->Redraw = redraw;
  return 0;
}

LRESULT DefKeyDown(HWND hwnd, WPARAM key) {
  lastKeyDown = key;
  return key == WPARAM(VK_APPS) ? KeyboardContextMenu(hwnd) : 0;
}

// Shift+F10 asks for the context menu; Alt+F4 closes the top-level window the keyboard is in,
// whichever of its controls has the focus and leaves the key to this default.
LRESULT SysKeyDown(Window* w, WPARAM key, LPARAM lParam) {
  lastKeyDown = key;
  if (ShiftF10(key)) return KeyboardContextMenu(w->Handle);
  if (key == WPARAM(VK_F4) && (lParam & (LPARAM(1) << 29)))
    PostMessage(GetAncestor(w->Handle, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
  return 0;
}

LRESULT CancelMode(HWND hwnd) {
  EndMenu();
  if (GetCapture() == hwnd) ReleaseCapture();
  return 0;
}

// Edits and lists are coloured as windows, the other controls and dialogs as buttons.
LRESULT DefControlColor(UINT msg, HDC dc) {
  bool window = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
  SetTextColor(dc, GetSysColor(window ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
  SetBkColor(dc, GetSysColor(window ? COLOR_WINDOW : COLOR_BTNFACE));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(window ? COLOR_WINDOW : COLOR_BTNFACE));
}

}  // namespace

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  switch (msg) {
    case WM_NCCREATE: return NcCreate(w, reinterpret_cast<const CREATESTRUCT*>(lParam));
    case WM_NCDESTROY: DestroyWindowMenus(w); return 0;
    case WM_NCCALCSIZE: return CalcSize(w, wParam, lParam);
    case WM_NCHITTEST: return DefNcHitTest(w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT: return NcPaint(w);
    case WM_NCACTIVATE: return NcActivate(w, wParam != 0);
    case WM_ACTIVATE: return OnActivate(hwnd, wParam);
    case WM_MOUSEACTIVATE: return MouseActivate(w, wParam, lParam);
    case WM_SETCURSOR: return SetCursorDefault(w, wParam, lParam);
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_CONTEXTMENU:
    case WM_HELP:
    case WM_APPCOMMAND: return AskParent(w, msg, wParam, lParam);
    case WM_THEMECHANGED: return ThemeChanged(w);
    case WM_NCLBUTTONDOWN: return NcLeftButtonDown(hwnd, int(wParam), lParam);
    case WM_NCLBUTTONDBLCLK: return NcLeftDoubleClick(w, int(wParam), lParam);
    case WM_ERASEBKGND: return EraseBackground(w, reinterpret_cast<HDC>(wParam));
    case WM_PAINT: return PaintNothing(hwnd);
    case WM_SETTEXT: return SetText(w, reinterpret_cast<const char*>(lParam));
    case WM_GETTEXT: return LRESULT(CopyUtf8ToBuffer(w->Text, reinterpret_cast<char*>(lParam), wParam));
    case WM_GETTEXTLENGTH: return LRESULT(w->Text.size());
    case WM_SETREDRAW: return SetRedraw(w, wParam != 0);
    case WM_WINDOWPOSCHANGING: return WindowPosChanging(hwnd, reinterpret_cast<WINDOWPOS*>(lParam));
    case WM_WINDOWPOSCHANGED: return WindowPosChanged(hwnd, reinterpret_cast<const WINDOWPOS*>(lParam));
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSCOMMAND: return SysCommand(w, wParam, lParam);
    case WM_RBUTTONUP: return RightButtonUp(hwnd, lParam);
    case WM_KEYDOWN: return DefKeyDown(hwnd, wParam);
    case WM_SYSKEYUP: return SysKeyUp(w, wParam);
    case WM_SYSCHAR: return SysChar(w, wParam, lParam);
    case WM_IME_COMPOSITION: return ImeComposition(w, lParam);
    case WM_IME_CHAR: PostMessage(hwnd, WM_CHAR, wParam, lParam); return 0;
    case WM_SYSKEYDOWN: return SysKeyDown(w, wParam, lParam);
    case WM_CANCELMODE: return CancelMode(hwnd);
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN: return TRUE;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return DefControlColor(msg, reinterpret_cast<HDC>(wParam));
    default: return 0;
  }
}
