// The non-client area: frames and edges, hit tests, and the windows' own scroll bars (state,
// drawing, and tracking of clicks on arrows, track and thumb).

#include <algorithm>

#include "platform/windows/UxTheme.h"
#include "platform/windows/WinInternal.h"

using namespace wm;

namespace {

constexpr UINT_PTR kScrollTimer = 0xFFF0;  // the tracking loop's own repeat timer

ScrollBar* BarOf(Window* w, int bar) {
  if (!w) return nullptr;
  return bar == SB_HORZ ? &w->HScroll : bar == SB_VERT ? &w->VScroll : nullptr;
}

DWORD BarStyle(int bar) { return bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL; }

// A window's bar: its rectangle in the window, the system's arrow and thumb sizes.
sbar::TGeometry Measure(Window* w, int bar) {
  RECT r = ScrollBarRect(w, bar);
  if (IsRectEmpty(r)) return {};
  bool vert = bar == SB_VERT;
  return sbar::Measure(*BarOf(w, bar), r, vert, GetSystemMetrics(vert ? SM_CYVSCROLL : SM_CXHSCROLL),
                       GetSystemMetrics(vert ? SM_CYVTHUMB : SM_CXHTHUMB), !(w->Style & WS_DISABLED));
}

int OffsetOnBar(Window* w, int bar, const sbar::TGeometry& g, POINT screen) {
  POINT o = WindowOriginOnScreen(w);
  return bar == SB_VERT ? screen.Y - o.Y - g.Bar.Top : screen.X - o.X - g.Bar.Left;
}

void ShowBar(Window* w, int bar, bool show) {
  DWORD style = BarStyle(bar);
  if (bool(w->Style & style) == show) return;
  w->Style = show ? (w->Style | style) : (w->Style & ~style);
  SetWindowPos(w->Handle, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// A themed form's region: its rounded caption's, with the window below the caption whole; null
// where the form has no themed caption.
HRGN ThemedFrameRegion(Window* w) {
  if (!FormFramed(w) || !CaptionHeight(w)) return nullptr;
  HTHEME theme = OpenThemeData(w->Handle, u"Window");
  if (!theme) return nullptr;
  const int width = w->GetWidth(), height = w->GetHeight();
  const RECT caption{0, 0, width, std::min(height, FrameThickness(w) + CaptionHeight(w))};
  const int part = (w->ExStyle & WS_EX_TOOLWINDOW) ? WP_SMALLCAPTION : WP_CAPTION;
  HRGN region = nullptr;
  const bool made = GetThemeBackgroundRegion(theme, nullptr, part, CS_ACTIVE, &caption, &region) == S_OK;
  CloseThemeData(theme);
  if (!made || !region) return nullptr;
  CombineRgn(region, region, Rgn(RECT{0, caption.Bottom, width, height}).get(), RGN_OR);
  return region;
}

}  // namespace

namespace wm {

// The rounded caption leaves the window's top corners out, as the visual style's frame does, so
// that what lies behind the form shows there rather than pixels nothing paints; a region the
// program set stays.
void ShapeThemedFrame(Window* w) {
  if (w->Shape && !w->FrameShaped) return;
  HRGN region = ThemedFrameRegion(w);
  if (!region && !w->Shape) return;
  // Sized again to the same size, the form keeps its shape and nothing it covers is due again.
  if (region && w->Shape && EqualRgn(region, w->Shape)) {
    DeleteObject(region);
    return;
  }
  SetShape(w, region);
  w->FrameShaped = region != nullptr;
}

// A hidden window's frame is painted when it shows: a list filled while hidden, whose scroll bar
// changes with every item, draws nothing.
void RedrawFrame(Window* w) {
  w->NcPending = true;
  if (Visible(w)) PaintNonClient(w);
}

RECT ScrollBarRect(Window* w, int bar) {
  const RECT& c = w->Client;
  if (bar == SB_VERT && (w->Style & WS_VSCROLL))
    return {c.Right, c.Top, c.Right + GetSystemMetrics(SM_CXVSCROLL), c.Bottom};
  if (bar == SB_HORZ && (w->Style & WS_HSCROLL))
    return {c.Left, c.Bottom, c.Right, c.Bottom + GetSystemMetrics(SM_CYHSCROLL)};
  return {};
}

// The menu bar sits inside the frame, below the caption, above the client edge.
RECT MenuBarRect(Window* w, int windowWidth) {
  if (w->IsChild() || !w->Menu) return {};
  int frame = FrameThickness(w), top = frame + CaptionHeight(w);
  int height = MenuBarHeight(w, windowWidth - 2 * frame);
  if (!height) return {};
  return {frame, top, windowWidth - frame, top + height};
}

LRESULT DefNcHitTest(Window* w, POINT screen) {
  POINT o = WindowOriginOnScreen(w);
  POINT p{screen.X - o.X, screen.Y - o.Y};
  if (!PtInRect(RECT{0, 0, w->GetWidth(), w->GetHeight()}, p)) return HTNOWHERE;
  if (PtInRect(w->Client, p)) return HTCLIENT;
  if (PtInRect(MenuBarRect(w, w->GetWidth()), p)) return HTMENU;
  if (PtInRect(ScrollBarRect(w, SB_VERT), p)) return HTVSCROLL;
  if (PtInRect(ScrollBarRect(w, SB_HORZ), p)) return HTHSCROLL;
  if ((w->Style & WS_VSCROLL) && (w->Style & WS_HSCROLL)) {
    RECT grip{w->Client.Right, w->Client.Bottom, w->Client.Right + GetSystemMetrics(SM_CXVSCROLL),
              w->Client.Bottom + GetSystemMetrics(SM_CYHSCROLL)};
    if (PtInRect(grip, p)) return HTGROWBOX;
  }
  if (int caption = CaptionHitTest(w, p)) return caption;
  // A maximized window keeps its size: its frame is only a border.
  if ((w->Style & WS_THICKFRAME) && !(w->Style & WS_MAXIMIZE)) {
    int f = GetSystemMetrics(SM_CXFRAME);
    bool left = p.X < f, right = p.X >= w->GetWidth() - f, top = p.Y < f, bottom = p.Y >= w->GetHeight() - f;
    if (top) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (bottom) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
  }
  return HTBORDER;
}

void DrawRaisedFrame(HDC dc, RECT& r, int thickness) {
  DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
  for (int i = 2; i < thickness; ++i) {
    FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    InflateRect(r, -1, -1);
  }
}

void DrawFrame(Window* w, HDC dc) {
  RECT r{0, 0, w->GetWidth(), w->GetHeight()};
  if (FormFramed(w)) {
    DrawFormFrame(w, dc);
    int f = FrameThickness(w);
    r = {f, f + CaptionHeight(w), r.Right - f, r.Bottom - f};
  } else if ((w->Style & (WS_THICKFRAME | WS_DLGFRAME)) || (w->ExStyle & WS_EX_DLGMODALFRAME)) {
    DrawRaisedFrame(dc, r, FrameThickness(w));
  } else if (w->Style & WS_BORDER) {
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(r, -1, -1);
  }
  RECT bar = MenuBarRect(w, w->GetWidth());
  if (!IsRectEmpty(bar)) {
    PaintMenuBar(w, dc, bar);
    r.Top = bar.Bottom;
  }
  if (w->ExStyle & WS_EX_CLIENTEDGE) DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  if (w->ExStyle & WS_EX_STATICEDGE) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  DrawScrollBars(w, dc);
}

void DrawScrollBars(Window* w, HDC dc) {
  for (int bar : {SB_HORZ, SB_VERT}) {
    sbar::TGeometry g = Measure(w, bar);
    if (!IsRectEmpty(g.Bar)) sbar::Draw(dc, *BarOf(w, bar), g);
  }
  if ((w->Style & WS_VSCROLL) && (w->Style & WS_HSCROLL)) {
    RECT grip{w->Client.Right, w->Client.Bottom, w->Client.Right + GetSystemMetrics(SM_CXVSCROLL),
              w->Client.Bottom + GetSystemMetrics(SM_CYHSCROLL)};
    FillRect(dc, &grip, GetSysColorBrush(COLOR_BTNFACE));
  }
}

// A modal loop while the button is held on a scroll bar: arrows and pages repeat, the thumb
// follows the mouse (SB_THUMBTRACK) and lands with SB_THUMBPOSITION; SB_ENDSCROLL ends it.
void TrackScrollBar(HWND hwnd, int bar, POINT screen) {
  Window* w = Find(hwnd);
  if (!w) return;
  sbar::TGeometry g = Measure(w, bar);
  int part = sbar::PartAt(g, OffsetOnBar(w, bar, g, screen));
  if (!part) return;
  UINT msg = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
  auto send = [&](int code, int pos) { SendMessage(hwnd, msg, MAKEWPARAM(WORD(code), WORD(SHORT(pos))), 0); };
  auto sb = [&] { return BarOf(Find(hwnd), bar); };
  int grab = OffsetOnBar(w, bar, g, screen) - g.ThumbPos;
  w->VScroll.Pressed = w->HScroll.Pressed = sbar::kNone;
  sb()->Pressed = part;
  if (part == sbar::kThumb) {
    sb()->ThumbTracking = true;
    sb()->TrackPos = sb()->Pos;
  }
  RedrawFrame(w);
  if (part != sbar::kThumb) send(sbar::CodeOf(part), 0);
  SetCapture(hwnd);
  SetTimer(hwnd, kScrollTimer, sbar::kFirstRepeat, nullptr);
  POINT mouse = screen;
  TrackHeldButton(
      hwnd,
      [&](const MSG& m) {
        if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) {
          mouse = m.pt;
          Window* x = Find(hwnd);
          if (part == sbar::kThumb && x) {
            sbar::TGeometry now = Measure(x, bar);
            int pos = sbar::PosAtThumb(*sb(), now, OffsetOnBar(x, bar, now, mouse) - grab);
            if (pos != sb()->TrackPos) {
              sb()->TrackPos = pos;
              RedrawFrame(x);
              send(SB_THUMBTRACK, pos);
            }
          }
          return true;
        }
        if (m.message == WM_TIMER && m.hwnd == hwnd && m.wParam == kScrollTimer) {
          // A window no longer on the screen (it or its parent hidden under the held arrow) lets
          // go, which ends the loop: it must not go on scrolling what nobody sees.
          if (!IsWindowVisible(hwnd)) {
            ReleaseCapture();
            return true;
          }
          SetTimer(hwnd, kScrollTimer, sbar::kRepeat, nullptr);
          Window* x = Find(hwnd);
          if (part != sbar::kThumb && x) {
            sbar::TGeometry now = Measure(x, bar);
            if (sbar::PartAt(now, OffsetOnBar(x, bar, now, mouse)) == part) send(sbar::CodeOf(part), 0);
          }
          return true;
        }
        return false;
      },
      nullptr);
  KillTimer(hwnd, kScrollTimer);
  if (Find(hwnd)) {
    if (part == sbar::kThumb) {
      int pos = sb()->TrackPos;
      send(SB_THUMBPOSITION, pos);
      if (Find(hwnd)) sb()->ThumbTracking = false;
    }
    if (Find(hwnd)) send(SB_ENDSCROLL, 0);
    if (Window* x = Find(hwnd)) {
      sb()->Pressed = sbar::kNone;
      RedrawFrame(x);
    }
  }
  if (GetCapture() == hwnd) ReleaseCapture();
}

}  // namespace wm

// ==== Scroll-bar API =================================================================================
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw) {
  if (bar == SB_CTL) return int(SendMessage(hwnd, SBM_SETSCROLLINFO, WPARAM(redraw), reinterpret_cast<LPARAM>(info)));
  Window* w = Find(hwnd);
  ScrollBar* sb = BarOf(w, bar);
  if (!sb || !info) return 0;
  UINT mask = info->fMask;
  sb->Apply(*info);
  if (mask & (SIF_RANGE | SIF_PAGE)) {
    bool scrollable = sb->Max > sb->Min && int(sb->Page) <= sb->Max - sb->Min;
    if (mask & SIF_DISABLENOSCROLL) {
      ShowBar(w, bar, true);
      if ((w = Find(hwnd))) BarOf(w, bar)->Arrows = scrollable ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH;
    } else {
      ShowBar(w, bar, scrollable);
    }
    if (!(w = Find(hwnd))) return 0;
    sb = BarOf(w, bar);
  }
  if (redraw)
    RedrawFrame(w);
  else
    w->NcPending = true;
  return sb->Pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info) {
  if (bar == SB_CTL) return BOOL(SendMessage(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
  ScrollBar* sb = BarOf(Find(hwnd), bar);
  if (!sb || !info) return FALSE;
  sb->Fill(*info);
  return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  int old = GetScrollPos(hwnd, bar);
  SCROLLINFO si;
  si.fMask = SIF_POS;
  si.nPos = pos;
  SetScrollInfo(hwnd, bar, &si, redraw);
  return old;
}

int GetScrollPos(HWND hwnd, int bar) {
  SCROLLINFO si;
  si.fMask = SIF_POS;
  return GetScrollInfo(hwnd, bar, &si) ? si.nPos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
  if (!Find(hwnd)) return FALSE;
  SCROLLINFO si;
  si.fMask = SIF_RANGE;
  si.nMin = minPos;
  si.nMax = maxPos;
  SetScrollInfo(hwnd, bar, &si, redraw);
  return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos) {
  SCROLLINFO si;
  si.fMask = SIF_RANGE;
  if (!GetScrollInfo(hwnd, bar, &si)) return FALSE;
  if (minPos) *minPos = si.nMin;
  if (maxPos) *maxPos = si.nMax;
  return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  if (bar == SB_CTL) return ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE), TRUE;
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  if (bar == SB_HORZ || bar == SB_BOTH) ShowBar(w, SB_HORZ, show);
  if ((w = Find(hwnd)) && (bar == SB_VERT || bar == SB_BOTH)) ShowBar(w, SB_VERT, show);
  return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
  if (bar == UINT(SB_CTL)) return BOOL(SendMessage(hwnd, SBM_ENABLE_ARROWS, WPARAM(arrows), 0));
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  bool changed = false;
  for (int b : {SB_HORZ, SB_VERT}) {
    if (bar != UINT(b) && bar != UINT(SB_BOTH)) continue;
    changed = changed || BarOf(w, b)->Arrows != arrows;
    BarOf(w, b)->Arrows = arrows;
  }
  RedrawFrame(w);
  return changed ? TRUE : FALSE;
}

BOOL GetScrollBarInfo(HWND hwnd, LONG object, SCROLLBARINFO* info) {
  Window* w = Find(hwnd);
  if (!w || !info || (object != OBJID_VSCROLL && object != OBJID_HSCROLL)) return FALSE;
  int bar = object == OBJID_VSCROLL ? SB_VERT : SB_HORZ;
  sbar::TGeometry g = Measure(w, bar);
  const ScrollBar& sb = *BarOf(w, bar);
  POINT o = WindowOriginOnScreen(w);
  *info = SCROLLBARINFO{};
  info->rcScrollBar = g.Bar;
  OffsetRect(info->rcScrollBar, o.X, o.Y);
  info->dxyLineButton = g.Arrow;
  info->xyThumbTop = g.Thumb ? g.ThumbPos : 0;
  info->xyThumbBottom = g.Thumb ? g.ThumbPos + g.ThumbLen : 0;
  if (IsRectEmpty(g.Bar))
    info->rgstate[0] = STATE_SYSTEM_INVISIBLE;
  else if (!g.Enabled)
    info->rgstate[0] = STATE_SYSTEM_UNAVAILABLE;
  if (!g.Thumb) info->rgstate[3] = STATE_SYSTEM_INVISIBLE;
  if (sb.Pressed > 0) info->rgstate[sb.Pressed] |= STATE_SYSTEM_PRESSED;
  return TRUE;
}
