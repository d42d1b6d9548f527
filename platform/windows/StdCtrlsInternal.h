#pragma once
// What the standard controls share: per-window state, notifications, colours, fonts and painting.
// Not for use outside platform/windows.

#include <memory>
#include <unordered_map>

#include "platform/windows/StdCtrls.h"

// Registration of each standard class (called from RegisterSystemClasses).
void RegisterEditClass();
void RegisterListBoxClass();  // LISTBOX and ComboLBox
void RegisterComboBoxClass();
void RegisterButtonClass();
void RegisterStaticClass();
void RegisterScrollBarClass();

namespace stdctl {

// The edit and list controls: while a drag holds outside the text or the items, timer kDragTimer
// scrolls every kDragRepeat ms; one wheel notch scrolls kWheelLines lines.
constexpr UINT_PTR kDragTimer = 1;
constexpr UINT kDragRepeat = 100;
constexpr int kWheelLines = 3;

// The combo box's dropped list reports how it ended: an item chosen (ok) or cancelled.
void ComboListDone(HWND combo, bool ok);

// The state of each window of a class, created on WM_NCCREATE and dropped on WM_NCDESTROY.
// Keyed by handle so that superclasses and subclasses of the class share it.
template <class T>
class TStates {
public:
  T* Find(HWND hwnd) const {
    auto it = map_.find(hwnd);
    return it == map_.end() ? nullptr : it->second.get();
  }
  T& Create(HWND hwnd) {
    auto& slot = map_[hwnd];
    slot = std::make_unique<T>();
    slot->Hwnd = hwnd;
    return *slot;
  }
  void Erase(HWND hwnd) { map_.erase(hwnd); }

  // The class procedure: the window's state is made on WM_NCCREATE and dropped on WM_NCDESTROY;
  // every message in between goes to the class's dispatcher with the state.
  template <class Dispatcher>
  LRESULT Route(HWND hwnd, UINT msg, WPARAM w, LPARAM l, Dispatcher dispatch) {
    if (msg == WM_NCCREATE) Create(hwnd);
    T* state = Find(hwnd);
    if (msg == WM_NCDESTROY || !state) {
      if (msg == WM_NCDESTROY) Erase(hwnd);
      return DefWindowProc(hwnd, msg, w, l);
    }
    return dispatch(*state, msg, w, l);
  }

private:
  std::unordered_map<HWND, std::unique_ptr<T>> map_;
};

// The window that hears the control's notifications: a child's parent, a popup's owner.
inline HWND NotifyWindow(HWND ctl) { return GetParent(ctl); }

// WM_COMMAND with the notification code to the parent.
inline void Notify(HWND ctl, WORD code) {
  if (HWND parent = NotifyWindow(ctl))
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID(ctl)), code), reinterpret_cast<LPARAM>(ctl));
}

// Asks the parent for the control's brush (WM_CTLCOLOREDIT, ...), which also sets the text and
// background colours of dc; the window manager's default when the parent gives none.
inline HBRUSH ControlColor(HWND ctl, UINT msg, HDC dc) {
  HWND parent = NotifyWindow(ctl);
  LRESULT brush = parent ? SendMessage(parent, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(ctl)) : 0;
  if (!brush) brush = DefWindowProc(ctl, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(ctl));
  return reinterpret_cast<HBRUSH>(brush);
}

// The font a control keeps (WM_SETFONT); nullptr means the default GUI font.
inline HFONT FontOrDefault(HFONT font) { return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

inline TEXTMETRIC FontMetrics(HFONT font) {
  TWindowDC screen(nullptr);
  TSelectedObject selected(screen.GetDC(), FontOrDefault(font));
  TEXTMETRIC tm;
  GetTextMetrics(screen.GetDC(), &tm);
  return tm;
}

inline SIZE TextSize(HFONT font, const String& text) {
  TWindowDC screen(nullptr);
  TSelectedObject selected(screen.GetDC(), FontOrDefault(font));
  SIZE size{};
  GetTextExtentPoint32(screen.GetDC(), text, -1, &size);
  return size;
}

// DrawText in the classic disabled look: embossed, a highlight copy under the shadow copy.
inline void DrawDisabledText(HDC dc, const String& text, RECT rect, UINT format) {
  int mode = SetBkMode(dc, TRANSPARENT);
  COLORREF old = SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
  RECT shifted = rect;
  OffsetRect(shifted, 1, 1);
  DrawText(dc, text, -1, &shifted, format);
  SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
  DrawText(dc, text, -1, &rect, format);
  SetTextColor(dc, old);
  SetBkMode(dc, mode);
}

// Whether the key is held, as of the message being handled.
inline bool KeyDown(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// BeginPaint/EndPaint around a scope; a WM_PAINT (or WM_PRINTCLIENT) with an HDC in wParam
// paints into that DC instead.
class TPaint {
public:
  TPaint(HWND hwnd, WPARAM wParam) : hwnd_(hwnd), dc_(reinterpret_cast<HDC>(wParam)), own_(!dc_) {
    if (own_) dc_ = BeginPaint(hwnd_, &ps_);
  }
  ~TPaint() {
    if (own_) EndPaint(hwnd_, &ps_);
  }
  TPaint(const TPaint&) = delete;
  TPaint& operator=(const TPaint&) = delete;
  HDC GetDC() const { return dc_; }

private:
  HWND hwnd_;
  PAINTSTRUCT ps_;
  HDC dc_;
  bool own_;
};

// Registers one of the system's control classes; they are global and take double clicks.
inline void RegisterControlClass(const char* name, WNDPROC proc, UINT style, int cursor = IDC_ARROW) {
  WNDCLASS wc;
  wc.style = style | CS_DBLCLKS | CS_GLOBALCLASS;
  wc.lpfnWndProc = proc;
  wc.hCursor = LoadCursor(nullptr, cursor);
  wc.lpszClassName = name;
  RegisterClass(wc);
}

// WM_PAINT (or WM_PRINTCLIENT) for a control that draws itself whole with PaintOn(state, dc).
template <class T>
LRESULT PaintMessage(const T& ctl, WPARAM wParam) {
  TPaint paint(ctl.Hwnd, wParam);
  PaintOn(ctl, paint.GetDC());
  return 0;
}

// WM_SETFONT for a control that only keeps the font: it redraws when asked to.
inline LRESULT KeepFont(HWND hwnd, HFONT& font, WPARAM wParam, LPARAM redraw) {
  font = reinterpret_cast<HFONT>(wParam);
  if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

// A message the default procedure handles (new text, enabling) after which the control redraws.
inline LRESULT DefaultThenRedraw(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
  InvalidateRect(hwnd, nullptr, TRUE);
  return r;
}

// The control's client rectangle.
inline RECT ClientRect(HWND hwnd) {
  RECT r{};
  GetClientRect(hwnd, &r);
  return r;
}

inline DWORD StyleOf(HWND hwnd) { return DWORD(GetWindowLongPtr(hwnd, GWL_STYLE)); }

}  // namespace stdctl
