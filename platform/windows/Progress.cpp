// The progress bar: a range, a position and a step, drawn as a sunken well filled with blocks
// (or one smooth bar) from the left, or from the bottom with PBS_VERTICAL. PBS_MARQUEE moves a
// run of blocks across the well on a timer instead of showing a position.

#include "platform/windows/ComCtlInternal.h"

namespace {

using namespace comctl;

constexpr UINT_PTR MarqueeTimer = 1;
constexpr int MarqueeBlocks = 5;
constexpr int BlockGap = 2;

class Progress : public Control {
public:
  Progress(HWND hwnd, const CREATESTRUCT&) : Control(hwnd) {}

  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
      case PBM_SETRANGE: return SetRange(LOWORD(uintptr_t(lParam)), HIWORD(uintptr_t(lParam)));
      case PBM_SETRANGE32: return SetRange(int(wParam), int(lParam));
      case PBM_GETRANGE: return GetRange(wParam != 0, reinterpret_cast<PBRANGE*>(lParam));
      case PBM_SETPOS: return SetPos(int(wParam));
      case PBM_DELTAPOS: return SetPos(pos_ + int(wParam));
      case PBM_GETPOS: return pos_;
      case PBM_SETSTEP: return std::exchange(step_, int(wParam));
      case PBM_STEPIT: return StepIt();
      case PBM_SETBARCOLOR: return Recolor(barColor_, COLORREF(lParam));
      case PBM_SETBKCOLOR: return Recolor(bkColor_, COLORREF(lParam));
      case PBM_SETMARQUEE: return SetMarquee(wParam != 0, UINT(lParam));
      case WM_TIMER: return wParam == MarqueeTimer ? MoveMarquee() : Default(msg, wParam, lParam);
      default: return Default(msg, wParam, lParam);
    }
  }

private:
  LRESULT GetRange(bool low, PBRANGE* range) const {
    if (range) *range = {low_, high_};
    return low ? low_ : high_;
  }
  LRESULT MoveMarquee() {
    marqueeOffset_ += 1;
    Invalidate();
    return 0;
  }
  LRESULT SetRange(int low, int high) {
    LRESULT old = MAKELRESULT(WORD(low_), WORD(high_));
    low_ = low;
    high_ = std::max(low, high);
    pos_ = std::clamp(pos_, low_, high_);
    Invalidate();
    return old;
  }
  LRESULT SetPos(int pos) {
    int old = pos_;
    pos_ = std::clamp(pos, low_, high_);
    if (pos_ != old) Invalidate();
    return old;
  }
  // Past the end the bar starts over from the low end, keeping the overshoot.
  LRESULT StepIt() {
    int old = pos_;
    int span = high_ - low_;
    int next = pos_ + step_;
    if (span > 0 && (next > high_ || next < low_)) next = low_ + ((next - low_) % span + span) % span;
    pos_ = std::clamp(next, low_, high_);
    Invalidate();
    return old;
  }
  LRESULT Recolor(COLORREF& slot, COLORREF color) {
    COLORREF old = std::exchange(slot, color);
    Invalidate();
    return LRESULT(old);
  }
  LRESULT SetMarquee(bool on, UINT interval) {
    if (on)
      SetTimer(GetHwnd(), MarqueeTimer, interval ? interval : 30, nullptr);
    else
      KillTimer(GetHwnd(), MarqueeTimer);
    marquee_ = on;
    marqueeOffset_ = 0;
    Invalidate();
    return on;
  }

  void Paint(HDC dc) override {
    RECT r = GetClient();
    DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    FillSolid(dc, r, bkColor_ == CLR_DEFAULT ? GetSysColor(COLOR_BTNFACE) : bkColor_);
    InflateRect(r, -1, -1);
    if (r.Right <= r.Left || r.Bottom <= r.Top) return;
    COLORREF bar = barColor_ == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : barColor_;
    bool vertical = Has(PBS_VERTICAL);
    int length = vertical ? r.Bottom - r.Top : r.Right - r.Left;
    int thickness = vertical ? r.Right - r.Left : r.Bottom - r.Top;
    int block = std::max(1, thickness * 2 / 3);
    if (marquee_ && Has(PBS_MARQUEE)) {
      int stride = block + BlockGap;
      int cycle = length + MarqueeBlocks * stride;
      int start = (marqueeOffset_ * stride / 2) % cycle - MarqueeBlocks * stride;
      for (int i = 0; i < MarqueeBlocks; ++i) FillSpan(dc, r, vertical, start + i * stride, block, bar);
      return;
    }
    int span = high_ - low_;
    int filled = span > 0 ? int(int64_t(pos_ - low_) * length / span) : 0;
    if (Has(PBS_SMOOTH)) {
      FillSpan(dc, r, vertical, 0, filled, bar);
      return;
    }
    // Whole blocks only; the last one shows once it has begun.
    for (int at = 0; at < filled; at += block + BlockGap) FillSpan(dc, r, vertical, at, block, bar);
  }

  // Fills [from, from + size) along the bar, clipped to the well.
  static void FillSpan(HDC dc, const RECT& well, bool vertical, int from, int size, COLORREF color) {
    int length = vertical ? well.Bottom - well.Top : well.Right - well.Left;
    int a = std::max(0, from), b = std::min(length, from + size);
    if (b <= a) return;
    RECT part = vertical ? RECT{well.Left, well.Bottom - b, well.Right, well.Bottom - a}
                         : RECT{well.Left + a, well.Top, well.Left + b, well.Bottom};
    FillSolid(dc, part, color);
  }

  int low_ = 0, high_ = 100, pos_ = 0, step_ = 10;
  COLORREF barColor_ = CLR_DEFAULT, bkColor_ = CLR_DEFAULT;
  bool marquee_ = false;
  int marqueeOffset_ = 0;
};

}  // namespace

void RegisterProgressClass() { RegisterControl<Progress>(PROGRESS_CLASS, CS_HREDRAW | CS_VREDRAW, -1); }

void InitCommonControls() {}
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) { return init ? TRUE : FALSE; }
