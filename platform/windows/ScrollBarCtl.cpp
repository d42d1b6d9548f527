// The SCROLLBAR class: a scroll bar control that tells its parent WM_HSCROLL/WM_VSCROLL with
// itself in lParam, and the size box / size grip that resizes its top-level window. Its geometry
// and drawing are the window manager's own scroll bars' (ScrollBarDraw.h), on its client area.

#include <algorithm>

#include "platform/windows/ScrollBarDrawInternal.h"
#include "platform/windows/StdCtrlsInternal.h"

using namespace stdctl;
using sbar::kNone;
using sbar::kThumb;

namespace {

constexpr UINT_PTR kRepeatTimer = 1;

struct ScrollBar : sbar::TState {
  HWND Hwnd = nullptr;
  int Grab = 0;  // where on the thumb the mouse holds it
  POINT Mouse{};
  // Size box dragging: where the drag started and the top-level window's rectangle then.
  bool Sizing = false;
  POINT SizeFrom{};
  RECT SizeRect{};

  DWORD Style() const { return StyleOf(Hwnd); }
  bool Vertical() const { return Style() & SBS_VERT; }
  bool SizeBox() const { return Style() & (DWORD(SBS_SIZEBOX) | DWORD(SBS_SIZEGRIP)); }
};

TStates<ScrollBar>& Bars() {
  static TStates<ScrollBar> states;
  return states;
}

// The bar fills the client area; its arrows and a page-less thumb are as long as it is thick.
sbar::TGeometry Measure(const ScrollBar& sb) {
  RECT c = ClientRect(sb.Hwnd);
  bool vert = sb.Vertical();
  int thickness = vert ? c.Right - c.Left : c.Bottom - c.Top;
  return sbar::Measure(sb, c, vert, thickness, thickness, IsWindowEnabled(sb.Hwnd));
}

int Offset(const ScrollBar& sb, POINT p) { return sb.Vertical() ? p.Y : p.X; }

void Tell(const ScrollBar& sb, int code, int pos = 0) {
  if (HWND parent = NotifyWindow(sb.Hwnd))
    SendMessage(parent, sb.Vertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(WORD(code), WORD(SHORT(pos))),
                reinterpret_cast<LPARAM>(sb.Hwnd));
}

// ---- Painting ---------------------------------------------------------------------------------------
void PaintOn(const ScrollBar& sb, HDC dc) {
  if (!sb.SizeBox()) return sbar::Draw(dc, sb, Measure(sb));
  RECT c = ClientRect(sb.Hwnd);
  FillRect(dc, &c, GetSysColorBrush(COLOR_BTNFACE));
  DrawFrameControl(dc, &c, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}

void Redraw(const ScrollBar& sb) { InvalidateRect(sb.Hwnd, nullptr, TRUE); }

// ---- State ---------------------------------------------------------------------------------------
int SetInfo(ScrollBar& sb, const SCROLLINFO* si, bool redraw) {
  if (!si) return sb.Pos;
  sb.Apply(*si);
  if (redraw) Redraw(sb);
  return sb.Pos;
}

BOOL GetInfo(const ScrollBar& sb, SCROLLINFO* si) {
  if (!si) return FALSE;
  sb.Fill(*si);
  return TRUE;
}

LRESULT SetPos(ScrollBar& sb, int pos, bool redraw) {
  int old = sb.Pos;
  SCROLLINFO si;
  si.fMask = SIF_POS;
  si.nPos = pos;
  SetInfo(sb, &si, redraw);
  return old;
}

LRESULT SetRange(ScrollBar& sb, int min, int max, bool redraw) {
  int old = sb.Pos;
  SCROLLINFO si;
  si.fMask = SIF_RANGE;
  si.nMin = min;
  si.nMax = max;
  SetInfo(sb, &si, redraw);
  return old;
}

// ---- Mouse and keys ----------------------------------------------------------------------------------
void StartTracking(ScrollBar& sb, POINT p) {
  sbar::TGeometry g = Measure(sb);
  int part = sbar::PartAt(g, Offset(sb, p));
  if (part == kNone) return;
  sb.Pressed = part;
  sb.Mouse = p;
  SetCapture(sb.Hwnd);
  Redraw(sb);
  if (part == kThumb) {
    sb.Grab = Offset(sb, p) - g.ThumbPos;
    sb.TrackPos = sb.Pos;
    sb.ThumbTracking = true;
    return;
  }
  HWND hwnd = sb.Hwnd;
  Tell(sb, sbar::CodeOf(part));
  if (Bars().Find(hwnd)) SetTimer(hwnd, kRepeatTimer, sbar::kFirstRepeat, nullptr);
}

void Track(ScrollBar& sb, POINT p) {
  sb.Mouse = p;
  if (sb.Pressed != kThumb) return;
  int pos = sbar::PosAtThumb(sb, Measure(sb), Offset(sb, p) - sb.Grab);
  if (pos == sb.TrackPos) return;
  sb.TrackPos = pos;
  Redraw(sb);
  Tell(sb, SB_THUMBTRACK, pos);
}

void EndTracking(ScrollBar& sb) {
  if (sb.Pressed == kNone) return;
  HWND hwnd = sb.Hwnd;
  int part = sb.Pressed;
  KillTimer(hwnd, kRepeatTimer);
  if (part == kThumb) Tell(sb, SB_THUMBPOSITION, sb.TrackPos);
  if (ScrollBar* alive = Bars().Find(hwnd)) Tell(*alive, SB_ENDSCROLL);
  if (ScrollBar* alive = Bars().Find(hwnd)) {
    alive->Pressed = kNone;
    alive->ThumbTracking = false;
    Redraw(*alive);
  }
  if (GetCapture() == hwnd) ReleaseCapture();
}

// A bar no longer on the screen (it or its window hidden under the held arrow) lets go: it must
// not go on scrolling what nobody sees.
void Repeat(ScrollBar& sb) {
  HWND hwnd = sb.Hwnd;
  if (!IsWindowVisible(hwnd)) return EndTracking(sb);
  SetTimer(hwnd, kRepeatTimer, sbar::kRepeat, nullptr);
  if (sb.Pressed == kNone || sb.Pressed == kThumb) return;
  if (sbar::PartAt(Measure(sb), Offset(sb, sb.Mouse)) == sb.Pressed) Tell(sb, sbar::CodeOf(sb.Pressed));
}

void OnKey(ScrollBar& sb, WPARAM vk) {
  int code = -1;
  switch (vk) {
    case VK_UP:
    case VK_LEFT: code = SB_LINEUP; break;
    case VK_DOWN:
    case VK_RIGHT: code = SB_LINEDOWN; break;
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_HOME: code = SB_TOP; break;
    case VK_END: code = SB_BOTTOM; break;
    default: return;
  }
  HWND hwnd = sb.Hwnd;
  Tell(sb, code);
  if (ScrollBar* alive = Bars().Find(hwnd)) Tell(*alive, SB_ENDSCROLL);
}

// The size box drags the bottom-right corner of its top-level window.
// Positions come from the message being handled, so that queued moves are followed in order.
POINT MessagePoint() {
  DWORD pos = GetMessagePos();
  return {GET_X_LPARAM(LPARAM(pos)), GET_Y_LPARAM(LPARAM(pos))};
}

void StartSizing(ScrollBar& sb) {
  sb.Sizing = true;
  sb.SizeFrom = MessagePoint();
  GetWindowRect(GetAncestor(sb.Hwnd, GA_ROOT), &sb.SizeRect);
  SetCapture(sb.Hwnd);
}

void Size(const ScrollBar& sb) {
  POINT now = MessagePoint();
  HWND top = GetAncestor(sb.Hwnd, GA_ROOT);
  int w = std::max(GetSystemMetrics(SM_CXMIN), sb.SizeRect.Right - sb.SizeRect.Left + now.X - sb.SizeFrom.X);
  int h = std::max(GetSystemMetrics(SM_CYMIN), sb.SizeRect.Bottom - sb.SizeRect.Top + now.Y - sb.SizeFrom.Y);
  SetWindowPos(top, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void EndSizing(ScrollBar& sb) {
  sb.Sizing = false;
  if (GetCapture() == sb.Hwnd) ReleaseCapture();
}

// A size box shows the sizing cursor over itself.
LRESULT OnSetCursor(const ScrollBar& sb, WPARAM w, LPARAM l) {
  if (!sb.SizeBox() || LOWORD(uintptr_t(l)) != HTCLIENT) return DefWindowProc(sb.Hwnd, WM_SETCURSOR, w, l);
  SetCursor(LoadCursor(nullptr, IDC_SIZENWSE));
  return TRUE;
}

// A size box sizes its top-level window; a scroll bar tracks its arrows, page areas or thumb.
LRESULT OnButtonDown(ScrollBar& sb, POINT p) {
  if (sb.SizeBox())
    StartSizing(sb);
  else
    StartTracking(sb, p);
  return 0;
}

LRESULT OnMouseMove(ScrollBar& sb, POINT p) {
  if (GetCapture() != sb.Hwnd) return 0;
  if (sb.Sizing)
    Size(sb);
  else
    Track(sb, p);
  return 0;
}

LRESULT OnButtonUp(ScrollBar& sb) {
  if (sb.Sizing)
    EndSizing(sb);
  else
    EndTracking(sb);
  return 0;
}

LRESULT OnCaptureChanged(ScrollBar& sb) {
  sb.Sizing = false;
  if (sb.Pressed != kNone) EndTracking(sb);
  return 0;
}

LRESULT OnTimer(ScrollBar& sb, WPARAM id) {
  if (id == kRepeatTimer) Repeat(sb);
  return 0;
}

LRESULT GetRange(const ScrollBar& sb, int* min, int* max) {
  if (min) *min = sb.Min;
  if (max) *max = sb.Max;
  return 0;
}

// Answers whether the arrows' state changed.
LRESULT EnableArrows(ScrollBar& sb, UINT arrows) {
  bool changed = sb.Arrows != arrows;
  sb.Arrows = arrows;
  Redraw(sb);
  return changed ? TRUE : FALSE;
}

LRESULT BarMessage(ScrollBar& sb, UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case WM_PAINT: return PaintMessage(sb, w);
    case WM_ERASEBKGND: return 1;
    case WM_ENABLE: Redraw(sb); return 0;
    case WM_SETCURSOR: return OnSetCursor(sb, w, l);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return OnButtonDown(sb, {GET_X_LPARAM(l), GET_Y_LPARAM(l)});
    case WM_MOUSEMOVE: return OnMouseMove(sb, {GET_X_LPARAM(l), GET_Y_LPARAM(l)});
    case WM_LBUTTONUP: return OnButtonUp(sb);
    case WM_CAPTURECHANGED: return OnCaptureChanged(sb);
    case WM_TIMER: return OnTimer(sb, w);
    case WM_KEYDOWN:
      if (!sb.SizeBox()) OnKey(sb, w);
      return 0;
    case SBM_SETPOS: return SetPos(sb, int(w), l != 0);
    case SBM_GETPOS: return sb.Pos;
    case SBM_SETRANGE: return SetRange(sb, int(w), int(l), false);
    case SBM_SETRANGEREDRAW: return SetRange(sb, int(w), int(l), true);
    case SBM_GETRANGE: return GetRange(sb, reinterpret_cast<int*>(w), reinterpret_cast<int*>(l));
    case SBM_SETSCROLLINFO: return SetInfo(sb, reinterpret_cast<const SCROLLINFO*>(l), w != 0);
    case SBM_GETSCROLLINFO: return GetInfo(sb, reinterpret_cast<SCROLLINFO*>(l));
    case SBM_ENABLE_ARROWS: return EnableArrows(sb, UINT(w));
    default: return DefWindowProc(sb.Hwnd, msg, w, l);
  }
}

LRESULT ScrollBarProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) { return Bars().Route(hwnd, msg, w, l, BarMessage); }

}  // namespace

void RegisterScrollBarClass() {
  RegisterControlClass("SCROLLBAR", ScrollBarProc, CS_VREDRAW | CS_HREDRAW | CS_PARENTDC);
}
