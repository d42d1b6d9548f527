// The status bar: a strip along the parent's bottom (top with CCS_TOP) split into parts, each
// with a text drawn left, centred or right by tabs, or drawn by the parent (SBT_OWNERDRAW); a
// simple mode shows one text across the whole bar. SBARS_SIZEGRIP draws a grip in the corner
// that sizes the top-level window when dragged.

#include <vector>

#include "platform/windows/ComCtlInternal.h"
#include "platform/windows/Menus.h"

namespace {

using namespace comctl;

constexpr int MaxParts = 256;
constexpr int BorderY = 2;  // above and below the parts
constexpr int BetweenParts = 2;
constexpr int TextMargin = 3;

struct Part {
  String Text;
  WPARAM Type = 0;  // SBT_* flags
  LPARAM Data = 0;  // SBT_OWNERDRAW: the parent's value
};

class StatusBar : public Control {
public:
  StatusBar(HWND hwnd, const CREATESTRUCT&) : Control(hwnd) {}

  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
      case WM_CREATE: Reposition(); return 0;
      case WM_SIZE: Reposition(); return 0;  // the parent passes its own WM_SIZE on
      case SB_SETPARTS: return SetParts(int(wParam), reinterpret_cast<const int*>(lParam));
      case SB_GETPARTS: return GetParts(size_t(wParam), reinterpret_cast<int*>(lParam));
      case SB_SETTEXT: return SetText(int(LOBYTE(wParam)), wParam & 0xFF00, lParam);
      case SB_GETTEXT: return GetText(int(LOBYTE(wParam)), reinterpret_cast<char*>(lParam));
      case SB_GETTEXTLENGTH: return GetText(int(LOBYTE(wParam)), nullptr);
      case SB_GETBORDERS: return GetBorders(reinterpret_cast<int*>(lParam));
      case SB_SETMINHEIGHT: minHeight_ = std::max(0, int(wParam)); return 0;
      case SB_SIMPLE: SetSimple(wParam != 0); return 0;
      case SB_ISSIMPLE: return simple_;
      case SB_GETRECT: return GetRect(int(wParam), reinterpret_cast<RECT*>(lParam));
      case SB_SETBKCOLOR: return SetBackground(COLORREF(lParam));
      case WM_NCHITTEST: return HitTest(PointOf(lParam));
      case WM_NCLBUTTONDOWN:
        return wParam == WPARAM(HTBOTTOMRIGHT) ? StartSizing(PointOf(lParam)) : Default(msg, wParam, lParam);
      case WM_MOUSEMOVE:
        if (sizing_) Size();
        return 0;
      case WM_LBUTTONUP: return StopSizing(true);
      case WM_CAPTURECHANGED: return StopSizing(false);
      case WM_SETCURSOR:
        return LOWORD(uintptr_t(lParam)) == HTBOTTOMRIGHT ? SizingCursor() : Default(msg, wParam, lParam);
      default: return Default(msg, wParam, lParam);
    }
  }

private:
  LRESULT GetParts(size_t count, int* out) const {
    for (size_t i = 0; out && i < std::min(count, edges_.size()); ++i) out[i] = edges_[i];
    return LRESULT(edges_.size());
  }
  static LRESULT GetBorders(int* out) {
    if (out) {
      out[0] = 0;
      out[1] = BorderY;
      out[2] = BetweenParts;
    }
    return TRUE;
  }
  LRESULT GetRect(int part, RECT* out) const {
    int count = simple_ ? 1 : int(edges_.size());
    if (!out || part >= count) return FALSE;
    *out = simple_ ? SimpleRect() : PartRect(part);
    return TRUE;
  }
  LRESULT SetBackground(COLORREF color) {
    COLORREF old = std::exchange(bkColor_, color);
    Invalidate();
    return LRESULT(old);
  }
  LRESULT HitTest(POINT p) const {
    ScreenToClient(GetHwnd(), &p);
    return Gripping() && PtInRect(GripRect(), p) ? HTBOTTOMRIGHT : HTCLIENT;
  }
  LRESULT StopSizing(bool released) {
    sizing_ = false;
    if (released && GetCapture() == GetHwnd()) ReleaseCapture();
    return 0;
  }
  static LRESULT SizingCursor() {
    SetCursor(LoadCursor(nullptr, IDC_SIZENWSE));
    return TRUE;
  }
  int Height() const {
    int text = Measure(*this, [](HDC dc) { return TextHeight(dc); });
    return std::max(minHeight_, text + 3) + 2 * BorderY;
  }

  // Spans the parent's client width at its bottom (top with CCS_TOP), unless told not to.
  void Reposition() {
    DWORD style = GetStyle();
    HWND parent = GetParent(GetHwnd());
    if (!parent || (style & CCS_NOPARENTALIGN) || (style & CCS_NORESIZE)) return;
    RECT pr;
    GetClientRect(parent, &pr);
    int h = Height();
    bool top = (style & CCS_BOTTOM) == CCS_TOP;
    SetWindowPos(GetHwnd(), nullptr, 0, top ? 0 : pr.Bottom - h, pr.Right, h, SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate();
  }

  LRESULT SetParts(int count, const int* edges) {
    if (count <= 0 || count > MaxParts || !edges) return FALSE;
    edges_.assign(edges, edges + count);
    parts_.resize(size_t(count));
    Invalidate();
    return TRUE;
  }

  Part* PartAt(int index) {
    if (index == SB_SIMPLEID) return &simpleText_;
    return index >= 0 && index < int(parts_.size()) ? &parts_[size_t(index)] : nullptr;
  }

  LRESULT SetText(int index, WPARAM type, LPARAM value) {
    Part* part = PartAt(index);
    if (!part) return FALSE;
    part->Type = type;
    part->Data = value;
    const char* text = reinterpret_cast<const char*>(value);
    part->Text = (type & SBT_OWNERDRAW) || !text ? String() : String(text);
    Invalidate();
    return TRUE;
  }
  // MAKELONG(length, type); an owner-drawn part answers its value.
  LRESULT GetText(int index, char* buffer) {
    Part* part = PartAt(index);
    if (!part) return 0;
    if (part->Type & SBT_OWNERDRAW) return part->Data;
    CopyUtf8ToBuffer(part->Text, buffer, part->Text.size() + 1);
    return MAKELRESULT(WORD(part->Text.size()), WORD(part->Type));
  }

  void SetSimple(bool Value) {
    if (Value == simple_) return;
    simple_ = Value;
    NotifyCode(SBN_SIMPLEMODECHANGE);
    Invalidate();
  }

  // ---- Geometry -----------------------------------------------------------------------------
  bool Gripping() const {
    if (!Has(SBARS_SIZEGRIP)) return false;
    HWND top = GetAncestor(GetHwnd(), GA_ROOT);
    return top && !IsZoomed(top);
  }
  RECT GripRect() const {
    RECT r = GetClient();
    int size = GetSystemMetrics(SM_CXVSCROLL);
    return RECT{r.Right - size, r.Bottom - size, r.Right, r.Bottom};
  }
  RECT PartRect(int index) const {
    RECT c = GetClient();
    int left = index == 0 ? 0 : std::max(0, edges_[size_t(index - 1)]) + BetweenParts;
    int right = edges_[size_t(index)] < 0 ? c.Right : edges_[size_t(index)];
    return RECT{left, BorderY, std::max(left, right), c.Bottom};
  }
  RECT SimpleRect() const {
    RECT c = GetClient();
    return RECT{0, BorderY, c.Right, c.Bottom};
  }

  // ---- Sizing by the grip -------------------------------------------------------------------
  LRESULT StartSizing(POINT screen) {
    HWND top = GetAncestor(GetHwnd(), GA_ROOT);
    RECT r;
    GetWindowRect(top, &r);
    sizeOrigin_ = screen;
    sizeStart_ = SIZE{r.Right - r.Left, r.Bottom - r.Top};
    sizing_ = true;
    SetCapture(GetHwnd());
    return 0;
  }
  void Size() {
    POINT p;
    GetCursorPos(&p);
    HWND top = GetAncestor(GetHwnd(), GA_ROOT);
    int cx = std::max(GetSystemMetrics(SM_CXMIN), sizeStart_.cx + p.X - sizeOrigin_.X);
    int cy = std::max(GetSystemMetrics(SM_CYMIN), sizeStart_.cy + p.Y - sizeOrigin_.Y);
    SetWindowPos(top, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  // ---- Painting -----------------------------------------------------------------------------
  void Paint(HDC dc) override {
    RECT c = GetClient();
    FillSolid(dc, c, bkColor_ == CLR_DEFAULT ? GetSysColor(COLOR_BTNFACE) : bkColor_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    if (simple_)
      PaintPart(dc, SB_SIMPLEID, SimpleRect(), simpleText_);
    else
      for (size_t i = 0; i < parts_.size(); ++i) PaintPart(dc, int(i), PartRect(int(i)), parts_[i]);
    if (Gripping()) {
      RECT grip = GripRect();
      DrawFrameControl(dc, &grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    }
  }

  void PaintPart(HDC dc, int index, RECT r, const Part& part) {
    if (!(part.Type & SBT_NOBORDERS))
      DrawEdge(dc, &r, (part.Type & SBT_POPOUT) ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    if (part.Type & SBT_OWNERDRAW) {
      DRAWITEMSTRUCT di;
      di.CtlID = UINT(GetDlgCtrlID(GetHwnd()));
      di.itemID = UINT(index);
      di.itemAction = ODA_DRAWENTIRE;
      di.hwndItem = GetHwnd();
      di.hDC = dc;
      di.rcItem = r;
      di.itemData = ULONG_PTR(part.Data);
      SendMessage(GetParent(GetHwnd()), WM_DRAWITEM, WPARAM(di.CtlID), reinterpret_cast<LPARAM>(&di));
      return;
    }
    InflateRect(r, -TextMargin, 0);
    // Up to three tab-separated pieces: left, centred, right.
    static constexpr UINT Align[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    String rest = part.Text;
    for (UINT align : Align) {
      size_t tab = (part.Type & SBT_NOTABPARSING) ? String::npos : rest.find('\t');
      String piece = rest.substr(0, tab);
      RECT box = r;
      DrawText(dc, piece, -1, &box, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
      if (tab == String::npos) break;
      rest = rest.substr(tab + 1);
    }
  }

  std::vector<int> edges_{-1};
  std::vector<Part> parts_{1};
  Part simpleText_;
  bool simple_ = false;
  int minHeight_ = 0;
  COLORREF bkColor_ = CLR_DEFAULT;
  bool sizing_ = false;
  POINT sizeOrigin_{};
  SIZE sizeStart_{};
};

}  // namespace

void RegisterStatusBarClass() { RegisterControl<StatusBar>(STATUSCLASSNAME, CS_HREDRAW | CS_VREDRAW, -1); }
