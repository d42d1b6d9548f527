#pragma once
// What the common controls share: the per-window object behind each control, notifications to
// the parent, the font, and small drawing helpers. Not for use outside the control modules.

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/rtl/CodePage.h"
#include "platform/windows/CommCtrl.h"

namespace comctl {

// The state of one control window. A derived class has a constructor (HWND, const CREATESTRUCT&),
// draws itself in Paint, and has LRESULT Handle(UINT, WPARAM, LPARAM) that ends in DefWindowProc
// for what it leaves alone.
class Control {
public:
  explicit Control(HWND hwnd) : hwnd_(hwnd) {}
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  HWND GetHwnd() const { return hwnd_; }
  // Where notifications go when not to the parent (a drop-down part of another control).
  void SetNotifyTo(HWND Value) { notifyTo_ = Value; }

  DWORD GetStyle() const { return DWORD(GetWindowLong(hwnd_, GWL_STYLE)); }
  bool Has(DWORD style) const { return (GetStyle() & style) == style; }
  HFONT GetUsedFont() const { return font_ ? font_ : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }
  RECT GetClient() const {
    RECT r;
    GetClientRect(hwnd_, &r);
    return r;
  }
  void Invalidate() const { InvalidateRect(hwnd_, nullptr, TRUE); }
  // What the window class's default answers: the end of Handle for what a control leaves alone.
  LRESULT Default(UINT msg, WPARAM wParam, LPARAM lParam) const { return DefWindowProc(hwnd_, msg, wParam, lParam); }

  // Fills the header and sends WM_NOTIFY to the parent (or NotifyTo, or target when given).
  LRESULT Notify(NMHDR& hdr, int code, HWND target = nullptr) const {
    hdr.hwndFrom = hwnd_;
    hdr.idFrom = UINT_PTR(GetDlgCtrlID(hwnd_));
    hdr.code = code;
    HWND to = target ? target : notifyTo_ ? notifyTo_ : GetParent(hwnd_);
    return to ? SendMessage(to, WM_NOTIFY, WPARAM(hdr.idFrom), reinterpret_cast<LPARAM>(&hdr)) : 0;
  }
  LRESULT NotifyCode(int code) const {
    NMHDR hdr;
    return Notify(hdr, code);
  }

  // Draws the whole client area into dc, the control's font selected.
  virtual void Paint(HDC dc) = 0;

  // The messages every control answers alike (its font; painting without a separate erase, so
  // nothing flickers); true when handled.
  bool HandleCommon(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (msg) {
      case WM_SETFONT: result = SetFont(reinterpret_cast<HFONT>(wParam), LOWORD(uintptr_t(lParam)) != 0); return true;
      case WM_GETFONT: result = reinterpret_cast<LRESULT>(font_); return true;
      case WM_ERASEBKGND: result = 1; return true;
      case WM_PAINT:
      case WM_PRINTCLIENT: result = PaintWith(reinterpret_cast<HDC>(wParam)); return true;
      default: return false;
    }
  }

private:
  LRESULT SetFont(HFONT font, bool redraw) {
    font_ = font;
    if (redraw) Invalidate();
    return 0;
  }
  // Paints through BeginPaint/EndPaint, or into the DC of WM_PRINTCLIENT (or of a WM_PAINT that
  // brings one).
  LRESULT PaintWith(HDC dc) {
    PAINTSTRUCT ps;
    bool own = dc == nullptr;
    if (own) dc = BeginPaint(hwnd_, &ps);
    {
      TSelectedObject font(dc, GetUsedFont());
      Paint(dc);
    }
    if (own) EndPaint(hwnd_, &ps);
    return 0;
  }

  const HWND hwnd_;
  HFONT font_ = nullptr;  // WM_SETFONT; nullptr draws with the default GUI font
  HWND notifyTo_ = nullptr;
};

template <class T>
LRESULT ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The window keeps the Control* of its object.
  auto* self = static_cast<T*>(reinterpret_cast<Control*>(GetWindowLongPtr(hwnd, 0)));
  if (msg == WM_NCCREATE && !self) {
    self = new T(hwnd, *reinterpret_cast<const CREATESTRUCT*>(lParam));
    SetWindowLongPtr(hwnd, 0, reinterpret_cast<LONG_PTR>(static_cast<Control*>(self)));
  }
  if (!self) return DefWindowProc(hwnd, msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtr(hwnd, 0, 0);
    delete self;
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  LRESULT result = 0;
  if (self->HandleCommon(msg, wParam, lParam, result)) return result;
  return self->Handle(msg, wParam, lParam);
}

// The control behind a window of class T (nullptr for another kind of window).
template <class T>
T* ControlOf(HWND hwnd) {
  return dynamic_cast<T*>(reinterpret_cast<Control*>(GetWindowLongPtr(hwnd, 0)));
}

// Sends the control's notifications to target instead of its parent.
inline void SetNotifyWindow(HWND control, HWND target) {
  if (auto* c = reinterpret_cast<Control*>(GetWindowLongPtr(control, 0))) c->SetNotifyTo(target);
}

template <class T>
void RegisterControl(const char* name, UINT classStyle, int background) {
  WNDCLASS wc;
  wc.style = classStyle | CS_GLOBALCLASS;
  wc.lpfnWndProc = &ControlProc<T>;
  wc.cbWndExtra = sizeof(LONG_PTR);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = background < 0 ? nullptr : reinterpret_cast<HBRUSH>(uintptr_t(background + 1));
  wc.lpszClassName = name;
  RegisterClass(wc);
}

inline void FillSolid(HDC dc, const RECT& r, COLORREF color) {
  COLORREF old = SetBkColor(dc, color);
  ExtTextOut(dc, 0, 0, ETO_OPAQUE, &r, "", 0, nullptr);
  SetBkColor(dc, old);
}

inline int TextHeight(HDC dc) {
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  return tm.tmHeight;
}

inline SIZE TextSize(HDC dc, const String& text) {
  SIZE s{};
  GetTextExtentPoint32(dc, text, -1, &s);
  return s;
}

// Measures with the control's font on a screen DC.
template <class F>
auto Measure(const Control& c, F&& f) {
  TWindowDC screen(nullptr);
  TSelectedObject font(screen.GetDC(), c.GetUsedFont());
  return f(screen.GetDC());
}

// A small solid triangle pointing down (or up, left, right) centred in r.
enum class Arrow { Up, Down, Left, Right };
inline void DrawArrow(HDC dc, const RECT& r, Arrow dir, COLORREF color, int size = 4) {
  int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
  HBRUSH brush = CreateSolidBrush(color);
  for (int i = 0; i < size; ++i) {
    RECT line;
    switch (dir) {
      case Arrow::Down: line = {cx - size + 1 + i, cy - size / 2 + i, cx + size - i, cy - size / 2 + i + 1}; break;
      case Arrow::Up: line = {cx - i, cy - size / 2 + i, cx + i + 1, cy - size / 2 + i + 1}; break;
      case Arrow::Right: line = {cx - size / 2 + i, cy - size + 1 + i, cx - size / 2 + i + 1, cy + size - i}; break;
      case Arrow::Left: line = {cx - size / 2 + i, cy - i, cx - size / 2 + i + 1, cy + i + 1}; break;
    }
    FillRect(dc, &line, brush);
  }
  DeleteObject(brush);
}

inline bool InRect(const RECT& r, POINT p) { return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom; }
inline POINT PointOf(LPARAM l) { return POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)}; }

// Copies text into a caller's buffer of size bytes (NUL-terminated, cut at a character boundary);
// answers the bytes copied.
inline int CopyOut(const String& text, char* buffer, int size) {
  return int(CopyUtf8ToBuffer(text, buffer, size_t(std::max(size, 0))));
}

}  // namespace comctl
