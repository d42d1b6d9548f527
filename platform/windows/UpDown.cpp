// The up-down control: a pair of arrow buttons that move a position inside a range, optionally
// attached to a buddy window that shows the position (UDS_SETBUDDYINT) and lends its arrow keys
// (UDS_ARROWKEYS). Each step asks the parent first (UDN_DELTAPOS, which may refuse it), then
// reports the new position with WM_VSCROLL (WM_HSCROLL for UDS_HORZ); holding a button repeats
// the step, faster as the accelerators say.

#include <cstdlib>
#include <vector>

#include "platform/rtl/FormatSettings.h"
#include "platform/windows/ComCtlInternal.h"
#include "platform/windows/WindowBackend.h"

namespace {

using namespace comctl;

constexpr UINT_PTR kSpinTimer = 1;
constexpr UINT kSpinFirstRepeat = 400;
constexpr UINT kSpinRepeat = 100;

// "1,234,567", "-12", or "0x00FF" in base 16.
String FormatPosition(int pos, int base, bool thousands) {
  char buffer[32];
  if (base == 16) {
    std::snprintf(buffer, sizeof buffer, "0x%04X", unsigned(pos) & (pos < 0 ? 0xFFFFFFFFu : 0xFFFFu));
    return buffer;
  }
  String digits = std::to_string(pos < 0 ? -int64_t(pos) : int64_t(pos));
  if (thousands)
    for (int i = int(digits.size()) - 3; i > 0; i -= 3) digits.insert(size_t(i), 1, FormatSettings.ThousandSeparator);
  return pos < 0 ? "-" + digits : digits;
}

// Reads what FormatPosition writes (and plain numbers); false for anything else.
bool ParsePosition(String text, int base, int& pos) {
  text.erase(std::remove(text.begin(), text.end(), FormatSettings.ThousandSeparator), text.end());
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  if (text.empty()) return false;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, base == 16 ? 16 : 10);
  if (*end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
  pos = int(v);
  return true;
}

class UpDown : public Control {
public:
  UpDown(HWND hwnd, const CREATESTRUCT&) : Control(hwnd) {}
  ~UpDown() override { Unhook(); }

  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
      case WM_CREATE: return Create();
      case UDM_SETRANGE: return SetRange(SHORT(HIWORD(uintptr_t(lParam))), SHORT(LOWORD(uintptr_t(lParam))));
      case UDM_SETRANGE32: return SetRange(int(wParam), int(lParam));
      case UDM_GETRANGE: return MAKELRESULT(WORD(upper_), WORD(lower_));
      case UDM_GETRANGE32: return GetRange(reinterpret_cast<int*>(wParam), reinterpret_cast<int*>(lParam));
      case UDM_SETPOS: return SetPos(SHORT(LOWORD(uintptr_t(lParam))));
      case UDM_SETPOS32: return SetPos(int(lParam));
      case UDM_GETPOS: return GetPos();
      case UDM_GETPOS32: return GetPos(reinterpret_cast<BOOL*>(lParam));
      case UDM_SETBUDDY: return reinterpret_cast<LRESULT>(SetBuddy(reinterpret_cast<HWND>(wParam)));
      case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(buddy_);
      case UDM_SETACCEL: return SetAccel(int(wParam), reinterpret_cast<const UDACCEL*>(lParam));
      case UDM_GETACCEL: return GetAccel(size_t(wParam), reinterpret_cast<UDACCEL*>(lParam));
      case UDM_SETBASE: return SetBase(wParam);
      case UDM_GETBASE: return base_;
      case WM_LBUTTONDOWN: Press(PointOf(lParam)); return 0;
      case WM_LBUTTONUP: Release(); return 0;
      case WM_CAPTURECHANGED: Release(); return 0;
      case WM_TIMER:
        if (wParam == kSpinTimer) Repeat();
        return 0;
      case WM_KEYDOWN: return ArrowKey(int(wParam)) ? 0 : Default(msg, wParam, lParam);
      case WM_GETDLGCODE: return DLGC_WANTARROWS;
      case WM_ENABLE: Invalidate(); return 0;
      default: return Default(msg, wParam, lParam);
    }
  }

private:
  // ---- Messages -----------------------------------------------------------------------------
  LRESULT Create() {
    // The buddy is the sibling created just before (new children go to the bottom of the
    // z-order, so that is the one above).
    if (Has(UDS_AUTOBUDDY)) SetBuddy(GetWindow(GetHwnd(), GW_HWNDPREV));
    return 0;
  }
  LRESULT GetRange(int* lower, int* upper) const {
    if (lower) *lower = lower_;
    if (upper) *upper = upper_;
    return 0;
  }
  // The position as the buddy shows it; a 16-bit answer carries the failure in its high word.
  LRESULT GetPos() {
    bool ok = ReadBuddy();
    return MAKELRESULT(WORD(pos_), ok ? 0 : 1);
  }
  LRESULT GetPos(BOOL* error) {
    bool ok = ReadBuddy();
    if (error) *error = ok ? FALSE : TRUE;
    return pos_;
  }
  LRESULT GetAccel(size_t count, UDACCEL* out) const {
    for (size_t i = 0; out && i < std::min(count, accel_.size()); ++i) out[i] = accel_[i];
    return LRESULT(accel_.size());
  }
  LRESULT SetBase(WPARAM base) {
    if (base != 10 && base != 16) return 0;
    int old = std::exchange(base_, int(base));
    ShowInBuddy();
    return old;
  }

  enum Part { None, Increase, Decrease };

  bool Horizontal() const { return Has(UDS_HORZ); }

  // The up (right) half increases the position towards the upper end of the range.
  RECT PartRect(Part part) const {
    RECT r = GetClient();
    if (Horizontal()) {
      int mid = (r.Left + r.Right) / 2;
      return part == Increase ? RECT{mid, r.Top, r.Right, r.Bottom} : RECT{r.Left, r.Top, mid, r.Bottom};
    }
    int mid = (r.Top + r.Bottom) / 2;
    return part == Increase ? RECT{r.Left, r.Top, r.Right, mid} : RECT{r.Left, mid, r.Right, r.Bottom};
  }
  Part PartAt(POINT p) const {
    if (PtInRect(PartRect(Increase), p)) return Increase;
    if (PtInRect(PartRect(Decrease), p)) return Decrease;
    return None;
  }

  int Low() const { return std::min(lower_, upper_); }
  int High() const { return std::max(lower_, upper_); }

  LRESULT SetRange(int lower, int upper) {
    lower_ = lower;
    upper_ = upper;
    pos_ = std::clamp(pos_, Low(), High());
    return 0;
  }
  LRESULT SetPos(int pos) {
    int old = pos_;
    pos_ = std::clamp(pos, Low(), High());
    ShowInBuddy();
    return old;
  }
  LRESULT SetAccel(int count, const UDACCEL* accel) {
    if (count <= 0 || !accel) return FALSE;
    accel_.assign(accel, accel + count);
    return TRUE;
  }

  // ---- The buddy ------------------------------------------------------------------------------
  HWND SetBuddy(HWND buddy) {
    HWND old = buddy_;
    Unhook();
    buddy_ = buddy && IsWindow(buddy) ? buddy : nullptr;
    if (!buddy_) return old;
    Align();
    if (Has(UDS_ARROWKEYS)) Hook();
    ShowInBuddy();
    return old;
  }

  // Sits inside the buddy's right (left) edge; the buddy gives up the room.
  void Align() {
    bool right = Has(UDS_ALIGNRIGHT), left = Has(UDS_ALIGNLEFT);
    if (!right && !left) return;
    RECT b;
    GetWindowRect(buddy_, &b);
    POINT tl{b.Left, b.Top};
    ScreenToClient(GetParent(buddy_), &tl);
    int width = GetClient().Right > 0 ? GetClient().Right : GetSystemMetrics(SM_CXVSCROLL);
    int bw = b.Right - b.Left, bh = b.Bottom - b.Top;
    int overlap = 2;
    int newBuddy = std::max(0, bw - width + overlap);
    if (right) {
      MoveWindow(buddy_, tl.X, tl.Y, newBuddy, bh, TRUE);
      MoveWindow(GetHwnd(), tl.X + newBuddy - overlap, tl.Y, width, bh, TRUE);
    } else {
      MoveWindow(GetHwnd(), tl.X, tl.Y, width, bh, TRUE);
      MoveWindow(buddy_, tl.X + width - overlap, tl.Y, newBuddy, bh, TRUE);
    }
  }

  void ShowInBuddy() {
    if (buddy_ && Has(UDS_SETBUDDYINT)) SetWindowText(buddy_, FormatPosition(pos_, base_, !Has(UDS_NOTHOUSANDS)));
  }
  // With UDS_SETBUDDYINT the buddy's text is the position; false when it is not a number.
  bool ReadBuddy() {
    if (!buddy_ || !Has(UDS_SETBUDDYINT)) return true;
    int pos = 0;
    if (!ParsePosition(GetWindowText(buddy_), base_, pos)) return false;
    pos_ = std::clamp(pos, Low(), High());
    return true;
  }

  // The buddy's arrow keys step the control: its procedure is wrapped until the buddy changes
  // or goes away. The wrapper is freed only from outside itself (SetBuddy, the destructor).
  void Hook() {
    hook_ = MakeObjectInstance([this](TMessage& m) {
      HWND buddy = buddy_;
      if (m.Msg == WM_KEYDOWN && ArrowKey(int(m.WParam))) return;
      m.Result = CallWindowProc(buddyProc_, buddy, m.Msg, m.WParam, m.LParam);
      if (m.Msg == WM_NCDESTROY) buddy_ = nullptr;
    });
    buddyProc_ = WNDPROC::FromLongPtr(SetWindowLongPtr(buddy_, GWLP_WNDPROC, hook_.ToLongPtr()));
  }
  void Unhook() {
    if (!hook_) return;
    if (buddy_ && IsWindow(buddy_) && GetWindowLongPtr(buddy_, GWLP_WNDPROC) == hook_.ToLongPtr())
      SetWindowLongPtr(buddy_, GWLP_WNDPROC, buddyProc_.ToLongPtr());
    FreeObjectInstance(std::exchange(hook_, WNDPROC()));
  }

  bool ArrowKey(int vk) {
    bool horz = Horizontal();
    if (vk == (horz ? VK_RIGHT : VK_UP)) return Step(+1), true;
    if (vk == (horz ? VK_LEFT : VK_DOWN)) return Step(-1), true;
    return false;
  }

  // ---- Stepping ----------------------------------------------------------------------------------
  int Increment() const {
    DWORD held = pressedAt_ ? WindowBackend().GetTickCount() - pressedAt_ : 0;
    int inc = 1;
    for (const UDACCEL& a : accel_)
      if (held >= a.nSec * 1000) inc = int(a.nInc);
    return std::max(1, inc);
  }

  // direction: +1 towards the upper end of the range, -1 towards the lower end.
  void Step(int direction) {
    ReadBuddy();
    int toward = upper_ >= lower_ ? direction : -direction;
    int delta = toward * Increment();
    NMUPDOWN nm;
    nm.iPos = pos_;
    nm.iDelta = delta;
    if (Notify(nm.hdr, UDN_DELTAPOS)) return;
    int target = pos_ + nm.iDelta;
    if (target > High())
      target = Has(UDS_WRAP) && pos_ == High() ? Low() : High();
    else if (target < Low())
      target = Has(UDS_WRAP) && pos_ == Low() ? High() : Low();
    bool moved = target != pos_;
    pos_ = target;
    if (moved) ShowInBuddy();
    ScrollNotify(SB_THUMBPOSITION);
  }
  void ScrollNotify(int code) const {
    HWND parent = GetParent(GetHwnd());
    if (parent)
      SendMessage(parent, Horizontal() ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(WORD(code), WORD(pos_)),
                  reinterpret_cast<LPARAM>(GetHwnd()));
  }

  void Press(POINT p) {
    Part part = PartAt(p);
    if (part == None || !IsWindowEnabled(GetHwnd())) return;
    if (buddy_ && GetFocus() != buddy_) SetFocus(buddy_);
    pressed_ = part;
    pressedAt_ = WindowBackend().GetTickCount();
    SetCapture(GetHwnd());
    Invalidate();
    Step(part == Increase ? +1 : -1);
    SetTimer(GetHwnd(), kSpinTimer, kSpinFirstRepeat, nullptr);
  }
  // A control no longer on the screen (it or its window hidden under the held button) lets go: it
  // must not go on stepping a value nobody sees.
  void Repeat() {
    if (pressed_ == None) return;
    if (!IsWindowVisible(GetHwnd())) return Release();
    SetTimer(GetHwnd(), kSpinTimer, kSpinRepeat, nullptr);
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(GetHwnd(), &p);
    if (PartAt(p) == pressed_) Step(pressed_ == Increase ? +1 : -1);
  }
  void Release() {
    if (pressed_ == None) return;
    pressed_ = None;
    pressedAt_ = 0;
    KillTimer(GetHwnd(), kSpinTimer);
    if (GetCapture() == GetHwnd()) ReleaseCapture();
    Invalidate();
    ScrollNotify(SB_ENDSCROLL);
  }

  void Paint(HDC dc) override {
    bool horz = Horizontal();
    UINT disabled = IsWindowEnabled(GetHwnd()) ? 0u : UINT(DFCS_INACTIVE);
    for (Part part : {Increase, Decrease}) {
      RECT r = PartRect(part);
      UINT kind = horz ? (part == Increase ? DFCS_SCROLLRIGHT : DFCS_SCROLLLEFT)
                       : (part == Increase ? DFCS_SCROLLUP : DFCS_SCROLLDOWN);
      DrawFrameControl(dc, &r, DFC_SCROLL, kind | disabled | (pressed_ == part ? UINT(DFCS_PUSHED) : 0u));
    }
  }

  int lower_ = 100, upper_ = 0, pos_ = 0;  // the platform's default range runs backwards
  int base_ = 10;
  std::vector<UDACCEL> accel_{{0, 1}, {2, 5}, {5, 20}};
  HWND buddy_ = nullptr;
  WNDPROC hook_, buddyProc_;
  Part pressed_ = None;
  DWORD pressedAt_ = 0;
};

}  // namespace

void RegisterUpDownClass() { RegisterControl<UpDown>(UPDOWN_CLASS, CS_HREDRAW | CS_VREDRAW, -1); }
