// Tooltips: a topmost pop-up that never takes the activation and shows a short text for the tool
// (a rectangle of a window, or a whole window) under the mouse. The tooltip learns about the
// mouse from the messages relayed to it (TTM_RELAYEVENT, or by wrapping the tool window's
// procedure with TTF_SUBCLASS); it shows after the initial delay, hides after the auto-pop
// delay, on a click, or when the mouse leaves the tool. Tracking tools (TTF_TRACK) are shown and
// moved by the application alone.

#include <map>
#include <vector>

#include "platform/windows/ComCtlInternal.h"

namespace {

using namespace comctl;

enum : UINT_PTR { InitialTimer = 1, AutoPopTimer = 2, LeaveTimer = 3 };
constexpr UINT LeaveCheckMs = 100;
constexpr int kTipMargin = 3;
constexpr int CursorDrop = 20;  // the tip appears this far below the mouse pointer

struct Tool {
  UINT Flags = 0;
  HWND Hwnd = nullptr;
  UINT_PTR Id = 0;
  RECT Rect{};
  String Text;
  bool Callback = false;
  LPARAM Param = 0;
  HWND Window() const { return (Flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(Id) : Hwnd; }
};

class ToolTips : public Control {
public:
  ToolTips(HWND hwnd, const CREATESTRUCT&) : Control(hwnd) {}
  ~ToolTips() override {
    for (auto& [window, wrap] : wrapped_) {
      if (IsWindow(window) && GetWindowLongPtr(window, GWLP_WNDPROC) == wrap.Hook.ToLongPtr())
        SetWindowLongPtr(window, GWLP_WNDPROC, wrap.Next.ToLongPtr());
      FreeObjectInstance(wrap.Hook);
    }
  }

  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
      case WM_CREATE: return Create();
      case TTM_ADDTOOL: return AddTool(reinterpret_cast<const TOOLINFO*>(lParam));
      case TTM_DELTOOL: return DelTool(reinterpret_cast<const TOOLINFO*>(lParam));
      case TTM_NEWTOOLRECT: return NewToolRect(reinterpret_cast<const TOOLINFO*>(lParam));
      case TTM_UPDATETIPTEXT: return UpdateTipText(reinterpret_cast<const TOOLINFO*>(lParam));
      case TTM_GETTEXT: return GetText(reinterpret_cast<TOOLINFO*>(lParam), wParam);
      case TTM_GETTOOLCOUNT: return LRESULT(tools_.size());
      case TTM_GETTOOLINFO: return GetToolInfo(reinterpret_cast<TOOLINFO*>(lParam));
      case TTM_HITTEST: return HitTest(reinterpret_cast<TTHITTESTINFO*>(lParam));
      case TTM_ACTIVATE: return Activate(wParam != 0);
      case TTM_SETDELAYTIME: SetDelay(wParam, int(SHORT(LOWORD(uintptr_t(lParam))))); return 0;
      case TTM_GETDELAYTIME: return wParam == TTDT_AUTOPOP ? autoPop_ : wParam == TTDT_RESHOW ? reshow_ : initial_;
      case TTM_RELAYEVENT: return RelayEvent(reinterpret_cast<const MSG*>(lParam));
      case TTM_POPUP: return PopUp();
      case TTM_POP: Pop(); return 0;
      case TTM_TRACKACTIVATE: return TrackActivate(wParam != 0, reinterpret_cast<const TOOLINFO*>(lParam));
      case TTM_TRACKPOSITION: return TrackPosition(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      case TTM_SETMAXTIPWIDTH: return std::exchange(maxWidth_, int(lParam));
      case TTM_GETMAXTIPWIDTH: return maxWidth_;
      case TTM_SETTIPBKCOLOR:
        bk_ = COLORREF(wParam);
        Invalidate();
        return 0;
      case TTM_SETTIPTEXTCOLOR:
        fg_ = COLORREF(wParam);
        Invalidate();
        return 0;
      case TTM_WINDOWFROMPOINT: return WindowAt(reinterpret_cast<const POINT*>(lParam));
      case TTM_UPDATE:
        if (IsWindowVisible(GetHwnd())) Show(false);
        return 0;
      case WM_TIMER: Timer(wParam); return 0;
      case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
      case WM_MOUSEMOVE:
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN: Pop(); return 0;
      default: return Default(msg, wParam, lParam);
    }
  }

private:
  // ---- Messages -----------------------------------------------------------------------------
  LRESULT Create() {
    SetWindowLong(GetHwnd(), GWL_EXSTYLE,
                  GetWindowLong(GetHwnd(), GWL_EXSTYLE) | LONG(WS_EX_TOPMOST | WS_EX_TOOLWINDOW));
    return 0;
  }
  LRESULT NewToolRect(const TOOLINFO* ti) {
    if (Tool* t = ti ? Find(ti->hwnd, ti->uId) : nullptr) t->Rect = ti->rect;
    return 0;
  }
  LRESULT UpdateTipText(const TOOLINFO* ti) {
    Tool* t = ti ? Find(ti->hwnd, ti->uId) : nullptr;
    if (!t) return 0;
    SetText(*t, ti->lpszText);
    if (t == current_ && IsWindowVisible(GetHwnd())) Show(false);
    return 0;
  }
  LRESULT GetText(TOOLINFO* ti, WPARAM wParam) {
    Tool* t = ti ? Find(ti->hwnd, ti->uId) : nullptr;
    if (t && ti->lpszText) CopyOut(TextOf(*t), ti->lpszText, wParam ? int(wParam) : 80);
    return 0;
  }
  LRESULT GetToolInfo(TOOLINFO* ti) {
    Tool* t = ti ? Find(ti->hwnd, ti->uId) : nullptr;
    if (!t) return FALSE;
    Describe(*t, *ti);
    return TRUE;
  }
  LRESULT HitTest(TTHITTESTINFO* info) {
    Tool* t = info ? At(info->hwnd, info->pt) : nullptr;
    if (!t) return FALSE;
    Describe(*t, info->ti);
    return TRUE;
  }
  LRESULT Activate(bool active) {
    active_ = active;
    if (!active_) Pop();
    return 0;
  }
  LRESULT RelayEvent(const MSG* m) {
    if (m) Relay(m->hwnd, m->message, m->lParam);
    return 0;
  }
  LRESULT PopUp() {
    POINT p;
    GetCursorPos(&p);
    if (Tool* t = current_ ? current_ : ToolAtScreen(p)) {
      current_ = t;
      Show(true);
    }
    return 0;
  }
  LRESULT TrackActivate(bool on, const TOOLINFO* ti) {
    Tool* t = ti ? Find(ti->hwnd, ti->uId) : nullptr;
    if (on && t) {
      current_ = t;
      Show(false);
    } else if (!on && (!t || t == current_)) {
      Pop();
    }
    return 0;
  }
  LRESULT TrackPosition(POINT p) {
    trackPos_ = p;
    if (current_ && (current_->Flags & TTF_TRACK) && IsWindowVisible(GetHwnd())) Show(false);
    return 0;
  }
  static LRESULT WindowAt(const POINT* p) { return reinterpret_cast<LRESULT>(p ? WindowFromPoint(*p) : nullptr); }

  struct Wrap {
    WNDPROC Hook, Next;
  };

  // ---- Tools --------------------------------------------------------------------------------
  Tool* Find(HWND hwnd, UINT_PTR id) {
    for (Tool& t : tools_)
      if (t.Hwnd == hwnd && t.Id == id) return &t;
    return nullptr;
  }
  // The tool under a point of a window's client area.
  Tool* At(HWND window, POINT p) {
    for (Tool& t : tools_) {
      if (t.Flags & TTF_TRACK) continue;
      if ((t.Flags & TTF_IDISHWND) ? t.Window() == window : t.Hwnd == window && PtInRect(t.Rect, p)) return &t;
    }
    return nullptr;
  }
  Tool* ToolAtScreen(POINT screen) {
    HWND window = WindowFromPoint(screen);
    if (!window) return nullptr;
    ScreenToClient(window, &screen);
    return At(window, screen);
  }

  static void SetText(Tool& t, LPCSTR text) {
    t.Callback = text == LPSTR_TEXTCALLBACK;
    t.Text = t.Callback || !text ? String() : String(text);
  }
  String TextOf(Tool& t) {
    if (!t.Callback) return t.Text;
    NMTTDISPINFO di;
    di.lParam = t.Param;
    di.uFlags = t.Flags;
    di.lpszText = di.szText;
    Notify(di.hdr, TTN_GETDISPINFO, t.Hwnd, t.Id);
    if (di.uFlags & TTF_DI_SETITEM) {
      t.Callback = false;
      t.Text = di.lpszText ? di.lpszText : "";
    }
    return di.lpszText ? String(di.lpszText) : String();
  }
  void Describe(const Tool& t, TOOLINFO& ti) const {
    ti.uFlags = t.Flags;
    ti.hwnd = t.Hwnd;
    ti.uId = t.Id;
    ti.rect = t.Rect;
    ti.lParam = t.Param;
    ti.lpszText = t.Callback ? LPSTR_TEXTCALLBACK : nullptr;
  }
  // Notifications go to the window that holds the tool, with the tool's id.
  LRESULT Notify(NMHDR& hdr, int code, HWND to, UINT_PTR id) const {
    hdr.hwndFrom = GetHwnd();
    hdr.idFrom = id;
    hdr.code = code;
    return to ? SendMessage(to, WM_NOTIFY, WPARAM(id), reinterpret_cast<LPARAM>(&hdr)) : 0;
  }

  LRESULT AddTool(const TOOLINFO* ti) {
    if (!ti || !ti->hwnd || Find(ti->hwnd, ti->uId)) return FALSE;
    Tool t;
    t.Flags = ti->uFlags;
    t.Hwnd = ti->hwnd;
    t.Id = ti->uId;
    t.Rect = ti->rect;
    t.Param = ti->lParam;
    SetText(t, ti->lpszText);
    current_ = nullptr;  // the vector may move its elements
    clicked_ = nullptr;
    tools_.push_back(t);
    if (t.Flags & TTF_SUBCLASS) WrapWindow(t.Window());
    return TRUE;
  }
  LRESULT DelTool(const TOOLINFO* ti) {
    Tool* t = ti ? Find(ti->hwnd, ti->uId) : nullptr;
    if (!t) return 0;
    if (t == current_) Pop();
    current_ = nullptr;
    clicked_ = nullptr;
    HWND window = t->Window();
    tools_.erase(tools_.begin() + (t - tools_.data()));
    bool stillUsed = std::any_of(tools_.begin(), tools_.end(),
                                 [&](const Tool& o) { return (o.Flags & TTF_SUBCLASS) && o.Window() == window; });
    if (!stillUsed) Unwrap(window);
    return 0;
  }

  // TTF_SUBCLASS: the tool window's mouse messages reach the tooltip on their way.
  void WrapWindow(HWND window) {
    if (!IsWindow(window) || wrapped_.count(window)) return;
    Wrap& w = wrapped_[window];
    w.Hook = MakeObjectInstance([this, window](TMessage& m) {
      WNDPROC next = wrapped_.at(window).Next;
      if ((m.Msg >= WM_MOUSEFIRST && m.Msg <= WM_MOUSELAST) || m.Msg == WM_MOUSELEAVE) Relay(window, m.Msg, m.LParam);
      m.Result = CallWindowProc(next, window, m.Msg, m.WParam, m.LParam);
      if (m.Msg == WM_NCDESTROY) Forget(window);
    });
    w.Next = WNDPROC::FromLongPtr(SetWindowLongPtr(window, GWLP_WNDPROC, w.Hook.ToLongPtr()));
  }
  void Unwrap(HWND window) {
    auto it = wrapped_.find(window);
    if (it == wrapped_.end()) return;
    if (IsWindow(window) && GetWindowLongPtr(window, GWLP_WNDPROC) == it->second.Hook.ToLongPtr())
      SetWindowLongPtr(window, GWLP_WNDPROC, it->second.Next.ToLongPtr());
    FreeObjectInstance(it->second.Hook);
    wrapped_.erase(it);
  }
  // The tool window is going away: its tools go with it. Its wrapper is running, so it is kept
  // (unreachable) until the tooltip goes.
  void Forget(HWND window) {
    if (current_ && current_->Window() == window) Pop();
    current_ = nullptr;
    clicked_ = nullptr;
    tools_.erase(std::remove_if(tools_.begin(), tools_.end(),
                                [&](const Tool& t) { return t.Window() == window || t.Hwnd == window; }),
                 tools_.end());
  }

  // ---- Timing -------------------------------------------------------------------------------
  void SetDelay(WPARAM which, int ms) {
    int initial = ms < 0 ? int(GetDoubleClickTime()) : ms;
    switch (which) {
      case TTDT_INITIAL: initial_ = initial; break;
      case TTDT_AUTOPOP: autoPop_ = ms < 0 ? 10 * int(GetDoubleClickTime()) : ms; break;
      case TTDT_RESHOW: reshow_ = ms < 0 ? int(GetDoubleClickTime()) / 5 : ms; break;
      default:
        initial_ = initial;
        autoPop_ = 10 * initial;
        reshow_ = initial / 5;
        break;
    }
  }

  bool MayShow(const Tool& t) const {
    if (!active_) return false;
    if (Has(TTS_ALWAYSTIP)) return true;
    HWND top = GetAncestor(t.Hwnd, GA_ROOT);
    return top && GetActiveWindow() == top;
  }

  void Relay(HWND window, UINT msg, LPARAM lParam) {
    if (!active_ || (current_ && (current_->Flags & TTF_TRACK))) return;
    if (msg == WM_MOUSEMOVE) return MouseAt(window, PointOf(lParam));
    if (msg == WM_MOUSELEAVE) return Pop();
    if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN || msg == WM_LBUTTONUP ||
        msg == WM_RBUTTONUP || msg == WM_MBUTTONUP) {
      // A click ends the tip until the mouse moves to another tool.
      clicked_ = current_;
      Pop();
    }
  }
  void MouseAt(HWND window, POINT p) {
    Tool* t = At(window, p);
    if (t && t == clicked_) return;
    clicked_ = nullptr;
    if (t == current_) return;
    bool wasShown = IsWindowVisible(GetHwnd());
    Pop();
    current_ = t;
    if (!t || !MayShow(*t)) return;
    SetTimer(GetHwnd(), InitialTimer, UINT(std::max(1, wasShown ? reshow_ : initial_)), nullptr);
    SetTimer(GetHwnd(), LeaveTimer, LeaveCheckMs, nullptr);
  }
  void Timer(UINT_PTR id) {
    if (id == InitialTimer) {
      KillTimer(GetHwnd(), InitialTimer);
      if (!LeftTool()) Show(true);
    } else if (id == AutoPopTimer) {
      KillTimer(GetHwnd(), AutoPopTimer);
      Pop();
      clicked_ = current_;  // not again until the mouse goes elsewhere
    } else if (id == LeaveTimer) {
      LeftTool();
    }
  }
  // Whether the mouse is no longer on the current tool (it moved off without a message, or the
  // tool's window left the screen): then the tip goes and waits for the next tool. A tip that
  // falls due is checked too, so no tool nobody sees gets one.
  bool LeftTool() {
    POINT p;
    GetCursorPos(&p);
    if (current_ && ToolAtScreen(p) == current_) return false;
    KillTimer(GetHwnd(), InitialTimer);
    Pop();
    current_ = nullptr;
    return true;
  }

  // ---- Showing ------------------------------------------------------------------------------
  SIZE TipSize(HDC dc, const String& text) const {
    RECT r{0, 0, maxWidth_ > 0 ? maxWidth_ : 0x3FFF, 0};
    UINT format = DT_CALCRECT | DT_NOPREFIX | (maxWidth_ > 0 ? DT_WORDBREAK : DT_SINGLELINE);
    DrawText(dc, text, -1, &r, format);
    return SIZE{r.Right - r.Left + 2 * kTipMargin + 2, r.Bottom - r.Top + 2 * kTipMargin};
  }

  // Shows the current tool's tip: by the mouse, centred under the tool (TTF_CENTERTIP), or at
  // the tracking position. timed: hide again after the auto-pop delay.
  void Show(bool timed) {
    Tool& t = *current_;
    text_ = TextOf(t);
    if (text_.empty()) return Pop();
    SIZE size = Measure(*this, [&](HDC dc) { return TipSize(dc, text_); });
    POINT at;
    if (t.Flags & TTF_TRACK) {
      at = trackPos_;
      if (!(t.Flags & TTF_ABSOLUTE)) at.Y += 2;
    } else if (t.Flags & TTF_CENTERTIP) {
      RECT r = t.Rect;
      if (t.Flags & TTF_IDISHWND) GetClientRect(t.Window(), &r);
      POINT bottomCentre{(r.Left + r.Right) / 2, r.Bottom};
      ClientToScreen(t.Window(), &bottomCentre);
      at = POINT{bottomCentre.X - size.cx / 2, bottomCentre.Y + 2};
    } else {
      GetCursorPos(&at);
      at.Y += CursorDrop;
    }
    NMHDR hdr;
    bool wasShown = IsWindowVisible(GetHwnd());
    SetWindowPos(GetHwnd(), HWND_TOPMOST, at.X, at.Y, size.cx, size.cy, SWP_NOACTIVATE);
    // The holder may move the tip itself (a nonzero answer).
    Notify(hdr, TTN_SHOW, t.Hwnd, t.Id);
    if (!wasShown) ShowWindow(GetHwnd(), SW_SHOWNA);
    Invalidate();
    if (timed) SetTimer(GetHwnd(), AutoPopTimer, UINT(std::max(1, autoPop_)), nullptr);
  }
  void Pop() {
    KillTimer(GetHwnd(), InitialTimer);
    KillTimer(GetHwnd(), AutoPopTimer);
    if (!IsWindowVisible(GetHwnd())) return;
    ShowWindow(GetHwnd(), SW_HIDE);
    if (current_) {
      NMHDR hdr;
      Notify(hdr, TTN_POP, current_->Hwnd, current_->Id);
    }
  }

  void Paint(HDC dc) override {
    RECT c = GetClient();
    FillSolid(dc, c, bk_ == CLR_DEFAULT ? GetSysColor(COLOR_INFOBK) : bk_);
    HBRUSH frame = GetSysColorBrush(COLOR_WINDOWFRAME);
    FrameRect(dc, &c, frame);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, fg_ == CLR_DEFAULT ? GetSysColor(COLOR_INFOTEXT) : fg_);
    InflateRect(c, -kTipMargin, -kTipMargin);
    c.Left += 1;
    DrawText(dc, text_, -1, &c, DT_NOPREFIX | (maxWidth_ > 0 ? DT_WORDBREAK : DT_SINGLELINE));
  }

  std::vector<Tool> tools_;
  std::map<HWND, Wrap> wrapped_;
  Tool* current_ = nullptr;
  const Tool* clicked_ = nullptr;
  String text_;
  bool active_ = true;
  int initial_ = int(GetDoubleClickTime()), autoPop_ = 10 * int(GetDoubleClickTime()),
      reshow_ = int(GetDoubleClickTime()) / 5;
  int maxWidth_ = -1;
  POINT trackPos_{};
  COLORREF bk_ = CLR_DEFAULT, fg_ = CLR_DEFAULT;
};

}  // namespace

void RegisterToolTipsClass() { RegisterControl<ToolTips>(TOOLTIPS_CLASS, CS_SAVEBITS, -1); }
