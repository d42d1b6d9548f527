// The STATIC class: text, rectangles, frames, etched lines and bitmaps, with the classic look.

#include "platform/windows/StdCtrlsInternal.h"

using namespace stdctl;

namespace {

struct Static {
  HWND Hwnd = nullptr;
  HFONT Font = nullptr;
  HBITMAP Bitmap = nullptr;  // SS_BITMAP (STM_SETIMAGE); the caller keeps ownership

  DWORD Style() const { return StyleOf(Hwnd); }
  DWORD Type() const { return Style() & SS_TYPEMASK; }
};

TStates<Static>& Statics() {
  static TStates<Static> states;
  return states;
}

UINT TextFormat(DWORD style) {
  UINT format = 0;
  switch (style & SS_TYPEMASK) {
    case SS_CENTER: format = DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS; break;
    case SS_RIGHT: format = DT_RIGHT | DT_WORDBREAK | DT_EXPANDTABS; break;
    case SS_SIMPLE: format = DT_SINGLELINE | DT_NOCLIP; break;
    case SS_LEFTNOWORDWRAP: format = DT_EXPANDTABS; break;
    default: format = DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS; break;
  }
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  // An ellipsis shortens a single line instead of wrapping it.
  switch (style & SS_ELLIPSISMASK) {
    case SS_ENDELLIPSIS: format = (format & ~UINT(DT_WORDBREAK)) | DT_END_ELLIPSIS | DT_SINGLELINE; break;
    case SS_PATHELLIPSIS: format = (format & ~UINT(DT_WORDBREAK)) | DT_PATH_ELLIPSIS | DT_SINGLELINE; break;
    case SS_WORDELLIPSIS: format = (format & ~UINT(DT_WORDBREAK)) | DT_WORD_ELLIPSIS | DT_SINGLELINE; break;
    default: break;
  }
  if (style & SS_CENTERIMAGE) format = (format & ~UINT(DT_WORDBREAK)) | DT_SINGLELINE | DT_VCENTER;
  return format;
}

void PaintText(const Static& s, HDC dc, RECT r) {
  HBRUSH brush = ControlColor(s.Hwnd, WM_CTLCOLORSTATIC, dc);
  FillRect(dc, &r, brush);
  TSelectedObject font(dc, FontOrDefault(s.Font));
  SetBkMode(dc, TRANSPARENT);
  String text = GetWindowText(s.Hwnd);
  UINT format = TextFormat(s.Style());
  if (!IsWindowEnabled(s.Hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  DrawText(dc, text, -1, &r, format);
}

void PaintBitmap(const Static& s, HDC dc, RECT r) {
  FillRect(dc, &r, ControlColor(s.Hwnd, WM_CTLCOLORSTATIC, dc));
  if (!s.Bitmap) return;
  BITMAP bm;
  if (!GetObject(s.Bitmap, sizeof bm, &bm)) return;
  int x = r.Left, y = r.Top;
  if (s.Style() & SS_CENTERIMAGE) {
    x = r.Left + (r.Right - r.Left - bm.bmWidth) / 2;
    y = r.Top + (r.Bottom - r.Top - bm.bmHeight) / 2;
  }
  TBitmapDC mem(s.Bitmap);
  BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem.GetHandle(), 0, 0, SRCCOPY);
}

void PaintOn(const Static& s, HDC dc) {
  RECT r = ClientRect(s.Hwnd);
  switch (s.Type()) {
    case SS_BLACKRECT: FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME)); return;
    case SS_GRAYRECT: FillRect(dc, &r, GetSysColorBrush(COLOR_BACKGROUND)); return;
    case SS_WHITERECT: FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW)); return;
    case SS_BLACKFRAME: FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME)); return;
    case SS_GRAYFRAME: FrameRect(dc, &r, GetSysColorBrush(COLOR_BACKGROUND)); return;
    case SS_WHITEFRAME: FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOW)); return;
    case SS_ETCHEDHORZ: DrawEdge(dc, &r, EDGE_ETCHED, BF_TOP); return;
    case SS_ETCHEDVERT: DrawEdge(dc, &r, EDGE_ETCHED, BF_LEFT); return;
    case SS_ETCHEDFRAME: DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT); return;
    case SS_BITMAP: PaintBitmap(s, dc, r); return;
    case SS_ICON:
    case SS_ENHMETAFILE:
    case SS_USERITEM: FillRect(dc, &r, ControlColor(s.Hwnd, WM_CTLCOLORSTATIC, dc)); return;
    case SS_OWNERDRAW: {
      DRAWITEMSTRUCT dis;
      dis.CtlType = ODT_STATIC;
      dis.CtlID = UINT(GetDlgCtrlID(s.Hwnd));
      dis.itemAction = ODA_DRAWENTIRE;
      dis.itemState = IsWindowEnabled(s.Hwnd) ? 0u : UINT(ODS_DISABLED);
      dis.hwndItem = s.Hwnd;
      dis.hDC = dc;
      dis.rcItem = r;
      if (HWND owner = NotifyWindow(s.Hwnd)) SendMessage(owner, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
      return;
    }
    default: PaintText(s, dc, r); return;
  }
}

// A sunken static wears the static edge the window manager draws.
void OnCreate(const Static& s) {
  if (!(s.Style() & SS_SUNKEN)) return;
  LONG_PTR ex = GetWindowLongPtr(s.Hwnd, GWL_EXSTYLE);
  if (ex & WS_EX_STATICEDGE) return;
  SetWindowLongPtr(s.Hwnd, GWL_EXSTYLE, ex | WS_EX_STATICEDGE);
  SetWindowPos(s.Hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Only a notifying static takes the mouse; others let it through to what lies below.
LRESULT HitTest(const Static& s, WPARAM w, LPARAM l) {
  return (s.Style() & SS_NOTIFY) ? DefWindowProc(s.Hwnd, WM_NCHITTEST, w, l) : LRESULT(HTTRANSPARENT);
}

LRESULT NotifyIfAsked(const Static& s, WORD code) {
  if (s.Style() & SS_NOTIFY) Notify(s.Hwnd, code);
  return 0;
}

LRESULT OnEnable(const Static& s, bool enabled) {
  InvalidateRect(s.Hwnd, nullptr, TRUE);
  return NotifyIfAsked(s, enabled ? STN_ENABLE : STN_DISABLE);
}

// Answers the bitmap it replaces.
LRESULT SetImage(Static& s, WPARAM type, LPARAM image) {
  if (type != IMAGE_BITMAP) return 0;
  HBITMAP old = s.Bitmap;
  s.Bitmap = reinterpret_cast<HBITMAP>(image);
  InvalidateRect(s.Hwnd, nullptr, TRUE);
  return reinterpret_cast<LRESULT>(old);
}

LRESULT StaticMessage(Static& s, UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case WM_CREATE: OnCreate(s); return 0;
    case WM_NCHITTEST: return HitTest(s, w, l);
    case WM_PAINT: return PaintMessage(s, w);
    case WM_ERASEBKGND: return 1;
    case WM_SETTEXT: return DefaultThenRedraw(s.Hwnd, msg, w, l);
    case WM_ENABLE: return OnEnable(s, w != 0);
    case WM_SETFONT: return KeepFont(s.Hwnd, s.Font, w, l);
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s.Font);
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_LBUTTONDOWN: return NotifyIfAsked(s, STN_CLICKED);
    case WM_LBUTTONDBLCLK: return NotifyIfAsked(s, STN_DBLCLK);
    case STM_SETIMAGE: return SetImage(s, w, l);
    case STM_GETIMAGE: return w == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(s.Bitmap) : 0;
    default: return DefWindowProc(s.Hwnd, msg, w, l);
  }
}

LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) { return Statics().Route(hwnd, msg, w, l, StaticMessage); }

}  // namespace

void RegisterStaticClass() { RegisterControlClass("STATIC", StaticProc, CS_PARENTDC); }
