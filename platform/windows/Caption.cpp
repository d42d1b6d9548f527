// Forms' captions and frames: where the caption, its icon and its buttons lie, what the mouse hits
// there, how they are drawn (classic or with the visual style), the caption buttons held by the
// mouse, and moving or sizing the window by its caption or sizing frame.

#include <algorithm>

#include "platform/rtl/CodePage.h"
#include "platform/windows/CaptureLoop.h"
#include "platform/windows/UxTheme.h"
#include "platform/windows/WinInternal.h"

using namespace wm;

namespace {

// The caption's parts, window coordinates; empty rectangles for parts the window does not have.
struct TCaptionLayout {
  RECT Bar{};   // the caption bar, without the line below it
  RECT Icon{};  // the system menu's icon
  RECT Close{}, Max{}, Min{};
  RECT Text{};
};

bool HasIcon(Window* w) { return (w->Style & WS_SYSMENU) && !(w->ExStyle & (WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME)); }

// Minimize and maximize come as a pair (one of them disabled when its style is missing), and
// not on tool windows.
bool HasMinMax(Window* w) {
  return (w->Style & WS_SYSMENU) && (w->Style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) && !(w->ExStyle & WS_EX_TOOLWINDOW);
}

TCaptionLayout Layout(Window* w) {
  TCaptionLayout l;
  int height = CaptionHeight(w);
  if (!height) return l;
  int f = FrameThickness(w);
  l.Bar = {f, f, w->GetWidth() - f, f + height - 1};
  int barHeight = l.Bar.Bottom - l.Bar.Top;
  int buttonHeight = std::max(barHeight - 4, 0);
  int buttonWidth = (w->ExStyle & WS_EX_TOOLWINDOW) ? buttonHeight : buttonHeight + 2;
  int top = l.Bar.Top + 2, right = l.Bar.Right - 2;
  RECT leftmost{right, top, right, top};
  if (w->Style & WS_SYSMENU) {
    l.Close = {right - buttonWidth, top, right, top + buttonHeight};
    leftmost = l.Close;
    if (HasMinMax(w)) {
      l.Max = {l.Close.Left - 2 - buttonWidth, top, l.Close.Left - 2, top + buttonHeight};
      l.Min = {l.Max.Left - buttonWidth, top, l.Max.Left, top + buttonHeight};
      leftmost = l.Min;
    }
  }
  int textLeft = l.Bar.Left + 2;
  if (HasIcon(w)) {
    int icon = GetSystemMetrics(SM_CXSMICON);
    int iconTop = l.Bar.Top + (barHeight - icon) / 2;
    l.Icon = {l.Bar.Left + 2, iconTop, l.Bar.Left + 2 + icon, iconTop + icon};
    textLeft = l.Icon.Right + 2;
  }
  l.Text = {textLeft, l.Bar.Top, std::max(textLeft, leftmost.Left - 2), l.Bar.Bottom};
  return l;
}

bool ButtonEnabled(Window* w, int hit) {
  if (hit == HTMINBUTTON) return w->Style & WS_MINIMIZEBOX;
  if (hit == HTMAXBUTTON) return w->Style & WS_MAXIMIZEBOX;
  return true;
}

// What pressing the button asks of the window.
WPARAM CommandOf(Window* w, int hit) {
  switch (hit) {
    case HTCLOSE: return SC_CLOSE;
    case HTMINBUTTON: return (w->Style & WS_MINIMIZE) ? SC_RESTORE : SC_MINIMIZE;
    default: return (w->Style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE;
  }
}

HFONT CreateCaptionFont(bool small) {
  NONCLIENTMETRICS m;
  m.cbSize = sizeof(m);
  SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(m), &m, 0);
  return CreateFontIndirect(small ? m.lfSmCaptionFont : m.lfCaptionFont);
}

// The caption font made and selected into a DC for a scope.
class TCaptionFont : public TSelectedObject {
public:
  TCaptionFont(HDC dc, bool small) : TSelectedObject(dc, CreateCaptionFont(small), soOwned) {}
};

constexpr UINT kTextFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;

TRIVERTEX Vertex(int x, int y, COLORREF c) {
  TRIVERTEX v;
  v.x = x, v.y = y;
  v.Red = USHORT(GetRValue(c) << 8), v.Green = USHORT(GetGValue(c) << 8);
  v.Blue = USHORT(GetBValue(c) << 8);
  return v;
}

// No window has an icon of its own yet: the caption shows a small window as the program's.
void DrawDefaultIcon(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  RECT frame{r.Left + 1, r.Top + 2, r.Right - 1, r.Bottom - 2};
  FrameRect(dc, &frame, brush);
  RECT title{frame.Left, frame.Top, frame.Right, frame.Top + 3};
  FillRect(dc, &title, brush);
  DeleteObject(brush);
}

void DrawClassicCaption(Window* w, HDC dc, const TCaptionLayout& l) {
  bool active = w->NcActive;
  COLORREF from = GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  COLORREF to = GetSysColor(active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
  TRIVERTEX v[2] = {Vertex(l.Bar.Left, l.Bar.Top, from), Vertex(l.Bar.Right, l.Bar.Bottom, to)};
  GRADIENT_RECT mesh{0, 1};
  GradientFill(dc, v, 2, &mesh, 1, GRADIENT_FILL_RECT_H);
  RECT line{l.Bar.Left, l.Bar.Bottom, l.Bar.Right, l.Bar.Bottom + 1};
  FillRect(dc, &line, GetSysColorBrush(COLOR_BTNFACE));
  COLORREF text = GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
  if (!IsRectEmpty(l.Icon)) DrawDefaultIcon(dc, l.Icon, text);
  TCaptionFont font(dc, w->ExStyle & WS_EX_TOOLWINDOW);
  COLORREF oldColor = SetTextColor(dc, text);
  int oldMode = SetBkMode(dc, TRANSPARENT);
  RECT t = l.Text;
  DrawText(dc, w->Text, -1, &t, kTextFormat);
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldColor);
  auto button = [&](RECT r, int hit, UINT kind) {
    if (IsRectEmpty(r)) return;
    UINT state =
        kind | (w->PressedCaptionButton == hit ? DFCS_PUSHED : 0) | (ButtonEnabled(w, hit) ? 0 : DFCS_INACTIVE);
    DrawFrameControl(dc, &r, DFC_CAPTION, state);
  };
  button(l.Close, HTCLOSE, DFCS_CAPTIONCLOSE);
  button(l.Max, HTMAXBUTTON, (w->Style & WS_MAXIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX);
  button(l.Min, HTMINBUTTON, (w->Style & WS_MINIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMIN);
}

// The visual style's frame and caption: the caption part over the top frame and the caption,
// frame parts down the sides and along the bottom.
void DrawThemedFrame(Window* w, HDC dc, HTHEME theme, const TCaptionLayout& l) {
  bool active = w->NcActive, small = w->ExStyle & WS_EX_TOOLWINDOW;
  int f = FrameThickness(w), width = w->GetWidth(), height = w->GetHeight();
  int frameState = active ? FS_ACTIVE : FS_INACTIVE;
  int captionState = active ? CS_ACTIVE : CS_INACTIVE;
  int top = IsRectEmpty(l.Bar) ? f : l.Bar.Bottom + 1;
  RECT caption{0, 0, width, top};
  RECT left{0, top, f, height - f}, right{width - f, top, width, height - f};
  RECT bottom{0, height - f, width, height};
  if (IsRectEmpty(l.Bar))
    DrawThemeBackground(theme, dc, WP_FRAMEBOTTOM, frameState, &caption, nullptr);
  else
    DrawThemeBackground(theme, dc, small ? WP_SMALLCAPTION : WP_CAPTION, captionState, &caption, nullptr);
  DrawThemeBackground(theme, dc, WP_FRAMELEFT, frameState, &left, nullptr);
  DrawThemeBackground(theme, dc, WP_FRAMERIGHT, frameState, &right, nullptr);
  DrawThemeBackground(theme, dc, WP_FRAMEBOTTOM, frameState, &bottom, nullptr);
  if (IsRectEmpty(l.Bar)) return;
  COLORREF text = 0;
  GetThemeColor(theme, WP_CAPTION, captionState, TMT_TEXTCOLOR, &text);
  if (!IsRectEmpty(l.Icon)) DrawDefaultIcon(dc, l.Icon, text);
  TCaptionFont font(dc, small);
  WideString title = Utf8ToWide(w->Text);
  DrawThemeText(theme, dc, WP_CAPTION, captionState, title.c_str(), -1, kTextFormat, 0, &l.Text);
  auto button = [&](const RECT& r, int hit, int part) {
    if (IsRectEmpty(r)) return;
    int state = !ButtonEnabled(w, hit) ? CBS_DISABLED : w->PressedCaptionButton == hit ? CBS_PUSHED : CBS_NORMAL;
    DrawThemeBackground(theme, dc, part, state, &r, nullptr);
  };
  button(l.Close, HTCLOSE, small ? WP_SMALLCLOSEBUTTON : WP_CLOSEBUTTON);
  button(l.Max, HTMAXBUTTON, (w->Style & WS_MAXIMIZE) ? WP_RESTOREBUTTON : WP_MAXBUTTON);
  button(l.Min, HTMINBUTTON, (w->Style & WS_MINIMIZE) ? WP_RESTOREBUTTON : WP_MINBUTTON);
}

// The window's rectangle after the mouse moved by (dx, dy) from where the move or size began,
// kept within the sizes the window allows.
RECT Followed(int hit, const RECT& from, const MINMAXINFO& limits, int dx, int dy) {
  RECT r = from;
  if (hit == HTCAPTION) {
    OffsetRect(r, dx, dy);
    return r;
  }
  int minW = limits.ptMinTrackSize.X, maxW = std::max(minW, int(limits.ptMaxTrackSize.X));
  int minH = limits.ptMinTrackSize.Y, maxH = std::max(minH, int(limits.ptMaxTrackSize.Y));
  bool left = hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT;
  bool right = hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT;
  bool top = hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT;
  bool bottom = hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT;
  if (left) r.Left = std::clamp(int(from.Left + dx), int(from.Right - maxW), int(from.Right - minW));
  if (right) r.Right = std::clamp(int(from.Right + dx), int(from.Left + minW), int(from.Left + maxW));
  if (top) r.Top = std::clamp(int(from.Top + dy), int(from.Bottom - maxH), int(from.Bottom - minH));
  if (bottom) r.Bottom = std::clamp(int(from.Bottom + dy), int(from.Top + minH), int(from.Top + maxH));
  return r;
}

}  // namespace

namespace wm {

int CaptionHitTest(Window* w, POINT p) {
  TCaptionLayout l = Layout(w);
  RECT caption{l.Bar.Left, l.Bar.Top, l.Bar.Right, l.Bar.Bottom + 1};
  if (!PtInRect(caption, p)) return HTNOWHERE;
  if (PtInRect(l.Close, p)) return HTCLOSE;
  if (PtInRect(l.Max, p)) return HTMAXBUTTON;
  if (PtInRect(l.Min, p)) return HTMINBUTTON;
  if (PtInRect(l.Icon, p)) return HTSYSMENU;
  return HTCAPTION;
}

void DrawFormFrame(Window* w, HDC dc) {
  TCaptionLayout l = Layout(w);
  HTHEME theme = OpenThemeData(w->Handle, u"Window");
  if (theme) {
    DrawThemedFrame(w, dc, theme, l);
    CloseThemeData(theme);
    return;
  }
  RECT r{0, 0, w->GetWidth(), w->GetHeight()};
  DrawRaisedFrame(dc, r, FrameThickness(w));
  if (!IsRectEmpty(l.Bar)) DrawClassicCaption(w, dc, l);
}

bool TrackHeldButton(HWND hwnd, const std::function<bool(const MSG&)>& handle, POINT* releasedAt) {
  return RunCaptureLoop(hwnd, [&](MSG& m) {
    if (m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP) {
      if (releasedAt) *releasedAt = m.pt;
      return TCaptureStep::Stop;
    }
    return handle(m) ? TCaptureStep::Handled : TCaptureStep::Dispatch;
  });
}

void TrackCaptionButton(HWND hwnd, int hit) {
  Window* w = Find(hwnd);
  if (!w || !ButtonEnabled(w, hit)) return;
  auto press = [&](bool down) {
    if (Window* x = Find(hwnd); x && (x->PressedCaptionButton == hit) != down) {
      x->PressedCaptionButton = down ? hit : 0;
      RedrawFrame(x);
    }
  };
  auto over = [&](POINT screen) {
    Window* x = Find(hwnd);
    if (!x) return false;
    POINT o = WindowOriginOnScreen(x);
    return CaptionHitTest(x, POINT{screen.X - o.X, screen.Y - o.Y}) == hit;
  };
  press(true);
  SetCapture(hwnd);
  POINT release{};
  bool released = TrackHeldButton(
      hwnd,
      [&](const MSG& m) {
        if (m.message != WM_MOUSEMOVE && m.message != WM_NCMOUSEMOVE) return false;
        press(over(m.pt));
        return true;
      },
      &release);
  if (GetCapture() == hwnd) ReleaseCapture();
  press(false);
  if (released && over(release))
    if (Window* x = Find(hwnd))
      SendMessage(hwnd, WM_SYSCOMMAND, CommandOf(x, hit), PointToLParam(release.X, release.Y));
}

void MoveOrSize(HWND hwnd, int hit, POINT start) {
  SendMessage(hwnd, WM_ENTERSIZEMOVE, 0, 0);
  Window* w = Find(hwnd);
  if (!w) return;
  RECT from = w->Rect;
  MINMAXINFO limits = hit == HTCAPTION ? MINMAXINFO{} : TrackingLimits(hwnd);
  if (!(w = Find(hwnd))) return;
  // The desktop moves its own windows where it can; the button's release still comes back here.
  bool byDesktop = w->Parent == S().Desktop && WindowBackend().StartSystemMoveSize(hwnd, hit);
  auto place = [hwnd](const RECT& r) {
    SetWindowPos(hwnd, nullptr, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, SWP_NOZORDER | SWP_NOACTIVATE);
  };
  // The release and Enter end it where the mouse took the window, Escape puts the window back
  // where it was; the capture taken away (cancel mode, another window's gesture) ends it too.
  bool escaped = false;
  SetCapture(hwnd);
  RunCaptureLoop(hwnd, [&](MSG& m) {
    switch (m.message) {
      case WM_LBUTTONUP:
      case WM_NCLBUTTONUP: return TCaptureStep::Stop;
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        if (m.wParam != VK_ESCAPE && m.wParam != VK_RETURN) return TCaptureStep::Dispatch;
        escaped = m.wParam == VK_ESCAPE;
        return TCaptureStep::Stop;
      case WM_MOUSEMOVE:
      case WM_NCMOUSEMOVE:
        if (!byDesktop) place(Followed(hit, from, limits, m.pt.X - start.X, m.pt.Y - start.Y));
        return TCaptureStep::Handled;
      default: return TCaptureStep::Dispatch;
    }
  });
  if (GetCapture() == hwnd) ReleaseCapture();
  if (escaped && Find(hwnd)) place(from);
  if (Find(hwnd)) SendMessage(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

}  // namespace wm
