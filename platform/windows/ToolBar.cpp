// The tool bar: a row (or, with TBSTYLE_WRAPABLE, rows) of buttons with images from image lists
// and captions below them (beside them with TBSTYLE_LIST), separators, check buttons and radio
// groups, drop-down buttons (TBN_DROPDOWN) and flat buttons that light up under the mouse. A
// click sends WM_COMMAND with the button's command id to the parent; the parent may draw items
// itself through NM_CUSTOMDRAW. With WS_EX_LAYOUTRTL the bar is mirrored: its buttons run from the
// right edge leftwards, a split button's arrow is on its left and a list-style button shows its
// image right of its caption; images and texts themselves are not reversed.

#include <climits>
#include <vector>

#include "platform/graphics/ImgList.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/windows/ComCtlInternal.h"

namespace {

using namespace comctl;

constexpr int DefaultSeparator = 8;
constexpr int DropArrowWidth = 14;
constexpr int TopMargin = 2;
constexpr int TextGap = 2;

struct ToolItem {
  int Image = I_IMAGENONE;
  int Id = 0;
  BYTE State = TBSTATE_ENABLED;
  BYTE Style = 0;
  DWORD_PTR Data = 0;
  String Text;
  int Width = 0;  // TBIF_SIZE: a fixed width
  RECT Rect{};    // laid out by Layout()
  bool Separator() const { return Style & BTNS_SEP; }
  bool Hidden() const { return State & TBSTATE_HIDDEN; }
  bool Enabled() const { return State & TBSTATE_ENABLED; }
};

class ToolBar : public Control {
public:
  ToolBar(HWND hwnd, const CREATESTRUCT&) : Control(hwnd) {}

  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
      case WM_CREATE: AutoSize(); return 0;
      case TB_BUTTONSTRUCTSIZE: return 0;
      case TB_ADDBUTTONS: return Insert(int(items_.size()), int(wParam), reinterpret_cast<const TBBUTTON*>(lParam));
      case TB_INSERTBUTTON: return Insert(int(wParam), 1, reinterpret_cast<const TBBUTTON*>(lParam));
      case TB_DELETEBUTTON: return Delete(size_t(wParam));
      case TB_BUTTONCOUNT: return LRESULT(items_.size());
      case TB_GETBUTTON: return GetButton(size_t(wParam), reinterpret_cast<TBBUTTON*>(lParam));
      case TB_COMMANDTOINDEX: return IndexOf(int(wParam));
      case TB_GETITEMRECT: return ItemRect(int(wParam), reinterpret_cast<RECT*>(lParam));
      case TB_GETRECT: return ItemRect(IndexOf(int(wParam)), reinterpret_cast<RECT*>(lParam));
      case TB_SETBUTTONSIZE: return SetSize(buttonSize_, lParam);
      case TB_GETBUTTONSIZE: return MAKELRESULT(WORD(ButtonSize().cx), WORD(ButtonSize().cy));
      case TB_SETBITMAPSIZE: return SetSize(bitmapSize_, lParam);
      case TB_AUTOSIZE: AutoSize(); return 0;
      case TB_CHECKBUTTON: return SetFlag(int(wParam), TBSTATE_CHECKED, LOWORD(uintptr_t(lParam)) != 0);
      case TB_ENABLEBUTTON: return SetFlag(int(wParam), TBSTATE_ENABLED, LOWORD(uintptr_t(lParam)) != 0);
      case TB_PRESSBUTTON: return SetFlag(int(wParam), TBSTATE_PRESSED, LOWORD(uintptr_t(lParam)) != 0);
      case TB_HIDEBUTTON: return SetFlag(int(wParam), TBSTATE_HIDDEN, LOWORD(uintptr_t(lParam)) != 0);
      case TB_INDETERMINATE: return SetFlag(int(wParam), TBSTATE_INDETERMINATE, LOWORD(uintptr_t(lParam)) != 0);
      case TB_ISBUTTONCHECKED: return HasFlag(int(wParam), TBSTATE_CHECKED);
      case TB_ISBUTTONENABLED: return HasFlag(int(wParam), TBSTATE_ENABLED);
      case TB_ISBUTTONPRESSED: return HasFlag(int(wParam), TBSTATE_PRESSED);
      case TB_ISBUTTONHIDDEN: return HasFlag(int(wParam), TBSTATE_HIDDEN);
      case TB_SETSTATE: return SetState(int(wParam), BYTE(lParam));
      case TB_GETSTATE: return GetState(int(wParam));
      case TB_HITTEST: return HitTest(reinterpret_cast<const POINT*>(lParam));
      case TB_SETBUTTONINFO: return SetInfo(wParam, reinterpret_cast<const TBBUTTONINFO*>(lParam));
      case TB_GETBUTTONINFO: return GetInfo(wParam, reinterpret_cast<TBBUTTONINFO*>(lParam));
      case TB_GETROWS: return rows_;
      case TB_SETINDENT:
        indent_ = int(wParam);
        Relayout();
        return TRUE;
      case TB_SETMAXTEXTROWS:
        maxTextRows_ = int(wParam);
        Relayout();
        return TRUE;
      case TB_GETTEXTROWS: return maxTextRows_;
      case TB_SETIMAGELIST: return SwapList(images_, lParam);
      case TB_GETIMAGELIST: return reinterpret_cast<LRESULT>(images_);
      case TB_SETHOTIMAGELIST: return SwapList(hotImages_, lParam);
      case TB_GETHOTIMAGELIST: return reinterpret_cast<LRESULT>(hotImages_);
      case TB_SETDISABLEDIMAGELIST: return SwapList(disabledImages_, lParam);
      case TB_GETDISABLEDIMAGELIST: return reinterpret_cast<LRESULT>(disabledImages_);
      case TB_SETEXTENDEDSTYLE: return SetExtendedStyle(DWORD(lParam));
      case TB_GETEXTENDEDSTYLE: return LRESULT(exStyle_);
      case TB_GETHOTITEM: return hot_;
      case TB_SETHOTITEM: return SetHotItem(wParam);
      case WM_SIZE:
        Layout();
        Invalidate();
        return 0;
      case WM_STYLECHANGED: Relayout(); return 0;
      case WM_MOUSEMOVE: Move(PointOf(lParam)); return 0;
      case WM_MOUSELEAVE:
        if (pressed_ < 0) SetHot(-1, HICF_MOUSE | HICF_LEAVING);
        return 0;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK: Press(PointOf(lParam)); return 0;
      case WM_LBUTTONUP: Release(PointOf(lParam)); return 0;
      case WM_CAPTURECHANGED: Cancel(); return 0;
      default: return Default(msg, wParam, lParam);
    }
  }

private:
  // ---- Settings -----------------------------------------------------------------------------
  // The size comes as width and height in the low and high words.
  LRESULT SetSize(SIZE& size, LPARAM packed) {
    size = SIZE{LOWORD(uintptr_t(packed)), HIWORD(uintptr_t(packed))};
    Relayout();
    return TRUE;
  }
  LRESULT SetExtendedStyle(DWORD style) {
    DWORD old = std::exchange(exStyle_, style);
    Relayout();
    return LRESULT(old);
  }
  LRESULT SetHotItem(WPARAM index) {
    int old = hot_;
    SetHot(int(index) >= 0 && index < items_.size() ? int(index) : -1, HICF_OTHER);
    return old;
  }
  LRESULT HitTest(const POINT* p) const { return p ? HitTest(*p) : -1; }

  // ---- Items --------------------------------------------------------------------------------
  LRESULT Insert(int at, int count, const TBBUTTON* buttons) {
    if (!buttons || count <= 0) return FALSE;
    at = std::clamp(at, 0, int(items_.size()));
    for (int i = 0; i < count; ++i) {
      const TBBUTTON& b = buttons[i];
      ToolItem item;
      item.Image = b.iBitmap;
      item.Id = b.idCommand;
      item.State = b.fsState;
      item.Style = b.fsStyle;
      item.Data = b.dwData;
      if (b.iString) item.Text = reinterpret_cast<const char*>(b.iString);
      items_.insert(items_.begin() + at + i, item);
    }
    Relayout();
    return TRUE;
  }
  LRESULT Delete(size_t index) {
    if (index >= items_.size()) return FALSE;
    items_.erase(items_.begin() + long(index));
    if (hot_ >= int(items_.size())) hot_ = -1;
    Relayout();
    return TRUE;
  }
  LRESULT GetButton(size_t index, TBBUTTON* out) const {
    if (!out || index >= items_.size()) return FALSE;
    const ToolItem& item = items_[index];
    *out = TBBUTTON{};
    out->iBitmap = item.Image;
    out->idCommand = item.Id;
    out->fsState = item.State;
    out->fsStyle = item.Style;
    out->dwData = item.Data;
    out->iString = item.Text.empty() ? 0 : reinterpret_cast<INT_PTR>(item.Text.c_str());
    return TRUE;
  }
  int IndexOf(int id) const {
    for (size_t i = 0; i < items_.size(); ++i)
      if (items_[i].Id == id && !items_[i].Separator()) return int(i);
    return -1;
  }
  ToolItem* ById(int id) {
    int i = IndexOf(id);
    return i < 0 ? nullptr : &items_[size_t(i)];
  }
  LRESULT SetFlag(int id, BYTE flag, bool on) {
    ToolItem* item = ById(id);
    if (!item) return FALSE;
    if (flag == TBSTATE_CHECKED && on && (item->Style & BTNS_GROUP)) UncheckGroup(IndexOf(id));
    item->State = on ? BYTE(item->State | flag) : BYTE(item->State & ~flag);
    if (flag == TBSTATE_HIDDEN) Relayout();
    Invalidate();
    return TRUE;
  }
  LRESULT HasFlag(int id, BYTE flag) {
    ToolItem* item = ById(id);
    return item && (item->State & flag) ? TRUE : FALSE;
  }
  LRESULT SetState(int id, BYTE state) {
    ToolItem* item = ById(id);
    if (!item) return FALSE;
    item->State = state;
    Relayout();
    return TRUE;
  }
  LRESULT GetState(int id) {
    ToolItem* item = ById(id);
    return item ? LRESULT(item->State) : -1;
  }
  // A group is a run of neighbouring buttons with BTNS_GROUP.
  void UncheckGroup(int index) {
    for (int i = index - 1; i >= 0 && (items_[size_t(i)].Style & BTNS_GROUP); --i)
      items_[size_t(i)].State &= BYTE(~TBSTATE_CHECKED);
    for (size_t i = size_t(index) + 1; i < items_.size() && (items_[i].Style & BTNS_GROUP); ++i)
      items_[i].State &= BYTE(~TBSTATE_CHECKED);
  }
  ToolItem* ByInfo(WPARAM key, DWORD mask) {
    if (mask & TBIF_BYINDEX) return key < items_.size() ? &items_[key] : nullptr;
    return ById(int(key));
  }
  LRESULT SetInfo(WPARAM key, const TBBUTTONINFO* info) {
    ToolItem* item = info ? ByInfo(key, info->dwMask) : nullptr;
    if (!item) return FALSE;
    DWORD m = info->dwMask;
    if (m & TBIF_IMAGE) item->Image = info->iImage;
    if (m & TBIF_TEXT) item->Text = info->pszText ? String(info->pszText) : String();
    if (m & TBIF_STATE) item->State = info->fsState;
    if (m & TBIF_STYLE) item->Style = info->fsStyle;
    if (m & TBIF_LPARAM) item->Data = info->lParam;
    if (m & TBIF_COMMAND) item->Id = info->idCommand;
    if (m & TBIF_SIZE) item->Width = info->cx;
    Relayout();
    return TRUE;
  }
  LRESULT GetInfo(WPARAM key, TBBUTTONINFO* info) {
    ToolItem* item = info ? ByInfo(key, info->dwMask) : nullptr;
    if (!item) return -1;
    DWORD m = info->dwMask;
    if (m & TBIF_IMAGE) info->iImage = item->Image;
    if (m & TBIF_TEXT) CopyOut(item->Text, info->pszText, info->cchText);
    if (m & TBIF_STATE) info->fsState = item->State;
    if (m & TBIF_STYLE) info->fsStyle = item->Style;
    if (m & TBIF_LPARAM) info->lParam = item->Data;
    if (m & TBIF_COMMAND) info->idCommand = item->Id;
    if (m & TBIF_SIZE) info->cx = WORD(item->Rect.Right - item->Rect.Left);
    return LRESULT(item - items_.data());
  }
  LRESULT SwapList(HIMAGELIST& slot, LPARAM list) {
    HIMAGELIST old = std::exchange(slot, reinterpret_cast<HIMAGELIST>(list));
    Relayout();
    return reinterpret_cast<LRESULT>(old);
  }

  // ---- Layout -------------------------------------------------------------------------------
  bool ListStyle() const { return Has(TBSTYLE_LIST); }
  bool ShowsText() const { return maxTextRows_ > 0; }
  bool AnyText() const {
    return ShowsText() && std::any_of(items_.begin(), items_.end(), [](const ToolItem& i) { return !i.Text.empty(); });
  }
  SIZE Bitmap() const {
    if (images_) return SIZE{images_->GetWidth(), images_->GetHeight()};
    return bitmapSize_;
  }
  bool SplitArrow(const ToolItem& item) const {
    return (item.Style & BTNS_DROPDOWN) && (exStyle_ & TBSTYLE_EX_DRAWDDARROWS) && !(item.Style & BTNS_WHOLEDROPDOWN);
  }
  int TextWidth(HDC dc, const ToolItem& item) const { return item.Text.empty() ? 0 : TextSize(dc, item.Text).cx; }

  // Every button has the same size (the widest caption decides) unless it sizes itself.
  SIZE ButtonSize() const {
    return Measure(*this, [&](HDC dc) { return ButtonSize(dc); });
  }
  SIZE ButtonSize(HDC dc) const {
    SIZE bmp = Bitmap();
    int w = bmp.cx + 7, h = bmp.cy + 7;
    if (AnyText()) {
      int textH = TextHeight(dc), widest = 0;
      for (const ToolItem& i : items_) widest = std::max(widest, TextWidth(dc, i));
      if (ListStyle())
        h = std::max(bmp.cy, textH) + 7;
      else {
        h = bmp.cy + textH + TextGap + 7;
        w = std::max(w, widest + 8);
      }
    }
    return SIZE{std::max(w, int(buttonSize_.cx)), std::max(h, int(buttonSize_.cy))};
  }
  int ItemWidth(HDC dc, const ToolItem& item, SIZE button) const {
    if (item.Separator()) return item.Image > 0 ? item.Image : DefaultSeparator;
    if (item.Width) return item.Width;
    int w = button.cx;
    bool text = ShowsText() && !item.Text.empty();
    if (ListStyle() || (item.Style & BTNS_AUTOSIZE)) {
      int image = item.Image == I_IMAGENONE ? 0 : Bitmap().cx;
      w = (ListStyle() ? image + (text ? TextWidth(dc, item) + (image ? 4 : 0) : 0)
                       : std::max(image, text ? TextWidth(dc, item) : 0)) +
          8;
    }
    if (SplitArrow(item))
      w += DropArrowWidth;
    else if (item.Style & BTNS_WHOLEDROPDOWN)
      w += DropArrowWidth - 4;
    return w;
  }

  void Layout() {
    Measure(*this, [&](HDC dc) {
      SIZE button = ButtonSize(dc);
      int limit = GetClient().Right;
      int x = indent_, y = TopRow();
      rows_ = items_.empty() ? 0 : 1;
      bool wrapNext = false;
      for (ToolItem& item : items_) {
        if (item.Hidden()) {
          item.Rect = RECT{};
          continue;
        }
        int w = ItemWidth(dc, item, button);
        bool overflow = Has(TBSTYLE_WRAPABLE) && x > indent_ && x + w > limit && !item.Separator();
        if (wrapNext || overflow) {
          x = indent_;
          y += button.cy;
          ++rows_;
        }
        item.Rect = RECT{x, y, x + w, y + button.cy};
        x += w;
        wrapNext = (item.State & TBSTATE_WRAP) != 0;
      }
      if (Mirrored())
        for (ToolItem& item : items_)
          if (!item.Hidden())
            item.Rect = RECT{limit - item.Rect.Right, item.Rect.Top, limit - item.Rect.Left, item.Rect.Bottom};
      return 0;
    });
  }
  bool Mirrored() const { return (GetWindowLong(GetHwnd(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0; }
  // Cuts width pixels off the end of body in the bar's direction and gives them.
  RECT CutEnd(RECT& body, int width) const {
    if (Mirrored()) {
      body.Left += width;
      return RECT{body.Left - width, body.Top, body.Left, body.Bottom};
    }
    body.Right -= width;
    return RECT{body.Right, body.Top, body.Right + width, body.Bottom};
  }
  // A split button's arrow part.
  RECT ArrowPart(const ToolItem& item) const {
    RECT body = item.Rect;
    return CutEnd(body, DropArrowWidth);
  }
  int TopRow() const { return Has(CCS_NODIVIDER) ? 0 : TopMargin; }
  void Relayout() {
    Layout();
    Invalidate();
  }

  // Spans the parent's client width at its top (bottom with CCS_BOTTOM), as high as its rows.
  void AutoSize() {
    Layout();
    DWORD style = GetStyle();
    HWND parent = GetParent(GetHwnd());
    int h = TopRow() + std::max(1, rows_) * ButtonSize().cy + 2;
    if (parent && !(style & CCS_NORESIZE) && !(style & CCS_NOPARENTALIGN)) {
      RECT pr;
      GetClientRect(parent, &pr);
      bool bottom = (style & CCS_BOTTOM) == CCS_BOTTOM;
      SetWindowPos(GetHwnd(), nullptr, 0, bottom ? pr.Bottom - h : 0, pr.Right, h, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Relayout();
  }

  LRESULT ItemRect(int index, RECT* out) const {
    if (!out || index < 0 || index >= int(items_.size()) || items_[size_t(index)].Hidden()) return FALSE;
    *out = items_[size_t(index)].Rect;
    return TRUE;
  }

  // A button's index; -(i + 1) for a point on separator i, or off every item beside the nearest
  // button i (so that index 0 stays distinct from "not on a button").
  int HitTest(POINT p) const {
    int nearest = -1;
    long best = LONG_MAX;
    for (size_t i = 0; i < items_.size(); ++i) {
      const ToolItem& item = items_[i];
      if (item.Hidden()) continue;
      if (PtInRect(item.Rect, p)) return item.Separator() ? -int(i) - 1 : int(i);
      if (item.Separator()) continue;
      long dx = std::max({item.Rect.Left - p.X, 0, p.X - item.Rect.Right + 1});
      long dy = std::max({item.Rect.Top - p.Y, 0, p.Y - item.Rect.Bottom + 1});
      if (dx * dx + dy * dy < best) {
        best = dx * dx + dy * dy;
        nearest = int(i);
      }
    }
    return -(nearest < 0 ? 0 : nearest) - 1;
  }
  int ButtonAt(POINT p) const {
    int i = HitTest(p);
    return i >= 0 ? i : -1;
  }

  // ---- Mouse --------------------------------------------------------------------------------
  void SetHot(int index, DWORD flags) {
    if (index == hot_) return;
    if (!Has(TBSTYLE_FLAT) && index >= 0) return;
    NMTBHOTITEM nm;
    nm.idOld = hot_ >= 0 ? items_[size_t(hot_)].Id : 0;
    nm.idNew = index >= 0 ? items_[size_t(index)].Id : 0;
    nm.dwFlags = flags;
    if (Notify(nm.hdr, TBN_HOTITEMCHANGE)) return;  // the parent keeps the hot item
    hot_ = index;
    Invalidate();
  }
  void Move(POINT p) {
    int at = ButtonAt(p);
    if (pressed_ >= 0) {
      bool inside = at == pressed_;
      if (inside != pressedInside_) {
        pressedInside_ = inside;
        Invalidate();
      }
      return;
    }
    if (at >= 0 && !items_[size_t(at)].Enabled()) at = -1;
    if (at >= 0) {
      TRACKMOUSEEVENT tme;
      tme.dwFlags = TME_LEAVE;
      tme.hwndTrack = GetHwnd();
      TrackMouseEvent(&tme);
    }
    SetHot(at, HICF_MOUSE);
  }
  void Press(POINT p) {
    int at = ButtonAt(p);
    if (at < 0 || !items_[size_t(at)].Enabled()) return;
    ToolItem& item = items_[size_t(at)];
    bool onArrow = SplitArrow(item) && PtInRect(ArrowPart(item), p);
    if ((item.Style & BTNS_DROPDOWN) && (onArrow || !SplitArrow(item))) return DropDown(at);
    pressed_ = at;
    pressedInside_ = true;
    SetCapture(GetHwnd());
    Invalidate();
  }
  void DropDown(int index) {
    ToolItem& item = items_[size_t(index)];
    item.State |= TBSTATE_PRESSED;
    droppedArrow_ = index;
    Invalidate();
    UpdateWindow(GetHwnd());
    NMTOOLBAR nm;
    nm.iItem = item.Id;
    GetButton(size_t(index), &nm.tbButton);
    nm.rcButton = item.Rect;
    LRESULT r = Notify(nm.hdr, TBN_DROPDOWN);
    droppedArrow_ = -1;
    if (size_t(index) < items_.size()) items_[size_t(index)].State &= BYTE(~TBSTATE_PRESSED);
    Invalidate();
    // The parent may treat a drop-down button without a menu as an ordinary one.
    if (r == TBDDRET_TREATPRESSED) Command(items_[size_t(index)].Id);
  }
  void Release(POINT p) {
    if (pressed_ < 0) return;
    int index = std::exchange(pressed_, -1);
    if (GetCapture() == GetHwnd()) ReleaseCapture();
    Invalidate();
    if (ButtonAt(p) != index) return;
    ToolItem& item = items_[size_t(index)];
    if (item.Style & BTNS_CHECK) {
      bool group = item.Style & BTNS_GROUP;
      if (group) {
        UncheckGroup(index);
        item.State |= TBSTATE_CHECKED;  // a radio button stays checked when clicked again
      } else {
        item.State ^= TBSTATE_CHECKED;
      }
    }
    Command(item.Id);
  }
  void Cancel() {
    if (pressed_ < 0) return;
    pressed_ = -1;
    Invalidate();
  }
  void Command(int id) const {
    if (HWND parent = GetParent(GetHwnd()))
      SendMessage(parent, WM_COMMAND, MAKEWPARAM(WORD(id), BN_CLICKED), reinterpret_cast<LPARAM>(GetHwnd()));
  }

  // ---- Painting -----------------------------------------------------------------------------
  LRESULT CustomDraw(DWORD stage, HDC dc, const RECT& rc, DWORD_PTR spec = 0, UINT state = 0, LPARAM data = 0) {
    NMTBCUSTOMDRAW nm;
    nm.nmcd.dwDrawStage = stage;
    nm.nmcd.hdc = dc;
    nm.nmcd.rc = rc;
    nm.nmcd.dwItemSpec = spec;
    nm.nmcd.uItemState = state;
    nm.nmcd.lItemlParam = data;
    nm.clrText = GetSysColor(COLOR_BTNTEXT);
    nm.clrBtnFace = GetSysColor(COLOR_BTNFACE);
    nm.clrBtnHighlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    return Notify(nm.nmcd.hdr, NM_CUSTOMDRAW);
  }

  void Paint(HDC dc) override {
    RECT c = GetClient();
    FillSolid(dc, c, GetSysColor(COLOR_BTNFACE));
    if (!Has(CCS_NODIVIDER)) {
      FillSolid(dc, RECT{0, 0, c.Right, 1}, GetSysColor(COLOR_BTNSHADOW));
      FillSolid(dc, RECT{0, 1, c.Right, 2}, GetSysColor(COLOR_BTNHIGHLIGHT));
    }
    LRESULT want = CustomDraw(CDDS_PREPAINT, dc, c);
    if (want & CDRF_SKIPDEFAULT) return;
    SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < items_.size(); ++i) {
      const ToolItem& item = items_[i];
      if (item.Hidden()) continue;
      if (item.Separator()) {
        PaintSeparator(dc, item.Rect);
        continue;
      }
      UINT state = ItemState(int(i));
      LRESULT itemWant = (want & CDRF_NOTIFYITEMDRAW) ? CustomDraw(CDDS_ITEMPREPAINT, dc, item.Rect, DWORD_PTR(item.Id),
                                                                   state, LPARAM(item.Data))
                                                      : CDRF_DODEFAULT;
      if (!(itemWant & CDRF_SKIPDEFAULT)) PaintButton(dc, int(i), state);
      if (itemWant & CDRF_NOTIFYPOSTPAINT)
        CustomDraw(CDDS_ITEMPOSTPAINT, dc, item.Rect, DWORD_PTR(item.Id), state, LPARAM(item.Data));
    }
    if (want & CDRF_NOTIFYPOSTPAINT) CustomDraw(CDDS_POSTPAINT, dc, c);
  }

  UINT ItemState(int index) const {
    const ToolItem& item = items_[size_t(index)];
    UINT s = 0;
    if ((item.State & TBSTATE_PRESSED) || (index == pressed_ && pressedInside_)) s |= CDIS_SELECTED;
    if (item.State & TBSTATE_CHECKED) s |= CDIS_CHECKED;
    if (!item.Enabled()) s |= CDIS_DISABLED;
    if (index == hot_) s |= CDIS_HOT;
    if (item.State & TBSTATE_INDETERMINATE) s |= CDIS_INDETERMINATE;
    return s;
  }

  void PaintSeparator(HDC dc, const RECT& r) const {
    if (!Has(TBSTYLE_FLAT)) return;
    int x = (r.Left + r.Right) / 2 - 1;
    FillSolid(dc, RECT{x, r.Top + 2, x + 1, r.Bottom - 2}, GetSysColor(COLOR_BTNSHADOW));
    FillSolid(dc, RECT{x + 1, r.Top + 2, x + 2, r.Bottom - 2}, GetSysColor(COLOR_BTNHIGHLIGHT));
  }

  void PaintButton(HDC dc, int index, UINT state) {
    const ToolItem& item = items_[size_t(index)];
    RECT r = item.Rect;
    bool down = state & (CDIS_SELECTED | CDIS_CHECKED);
    bool flat = Has(TBSTYLE_FLAT);
    RECT body = r;
    const RECT arrow = SplitArrow(item) ? CutEnd(body, DropArrowWidth) : RECT{};
    if ((state & CDIS_CHECKED) && !(state & CDIS_SELECTED)) {
      RECT inner = body;
      InflateRect(inner, -1, -1);
      FillSolid(dc, inner, GetSysColor(COLOR_BTNHIGHLIGHT));  // a checked button shows a lighter face
    }
    if (down)
      DrawEdge(dc, &body, flat ? BDR_SUNKENOUTER : EDGE_SUNKEN, BF_RECT);
    else if (!flat)
      DrawEdge(dc, &body, EDGE_RAISED, BF_RECT);
    else if (state & CDIS_HOT)
      DrawEdge(dc, &body, BDR_RAISEDINNER, BF_RECT);
    if (SplitArrow(item)) {
      RECT edge = arrow;
      bool arrowDown = droppedArrow_ == index;
      if (arrowDown)
        DrawEdge(dc, &edge, flat ? BDR_SUNKENOUTER : EDGE_SUNKEN, BF_RECT);
      else if (!flat || (state & CDIS_HOT))
        DrawEdge(dc, &edge, flat ? BDR_RAISEDINNER : EDGE_RAISED, BF_RECT);
      DrawArrow(dc, arrow, Arrow::Down, GetSysColor(item.Enabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT), 3);
    } else if (item.Style & BTNS_WHOLEDROPDOWN) {
      // The arrow sits 2 pixels in from the button's end.
      RECT glyph = CutEnd(body, DropArrowWidth - 4);
      OffsetRect(glyph, Mirrored() ? 2 : -2, 0);
      DrawArrow(dc, glyph, Arrow::Down, GetSysColor(item.Enabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT), 3);
    }
    int shift = down ? 1 : 0;
    PaintContent(dc, item, body, state, shift);
  }

  void PaintContent(HDC dc, const ToolItem& item, RECT body, UINT state, int shift) {
    SIZE bmp = Bitmap();
    bool text = ShowsText() && !item.Text.empty();
    bool image = item.Image >= 0 && images_;
    int textH = TextHeight(dc);
    int imageX, imageY;
    RECT textRect;
    if (ListStyle() && Mirrored()) {
      imageX = body.Right - 4 - bmp.cx;
      imageY = (body.Top + body.Bottom - bmp.cy) / 2;
      int tr = (image ? imageX - 4 : body.Right - 4);
      textRect = RECT{body.Left + 2, body.Top, tr, body.Bottom};
    } else if (ListStyle()) {
      imageX = body.Left + 4;
      imageY = (body.Top + body.Bottom - bmp.cy) / 2;
      int tx = (image ? imageX + bmp.cx + 4 : body.Left + 4);
      textRect = RECT{tx, body.Top, body.Right - 2, body.Bottom};
    } else {
      imageX = (body.Left + body.Right - bmp.cx) / 2;
      imageY = body.Top + 3;
      if (!text) imageY = (body.Top + body.Bottom - bmp.cy) / 2;
      int ty = imageY + bmp.cy + TextGap;
      textRect = RECT{body.Left + 2, ty, body.Right - 2, ty + textH};
    }
    if (image) DrawImage(dc, item, imageX + shift, imageY + shift, state);
    if (!text) return;
    OffsetRect(textRect, shift, shift);
    UINT format = (ListStyle() ? (Mirrored() ? DT_RIGHT : DT_LEFT) | DT_VCENTER : DT_CENTER | DT_TOP) | DT_SINGLELINE |
                  DT_END_ELLIPSIS;
    if (item.Style & BTNS_NOPREFIX) format |= DT_NOPREFIX;
    if (state & CDIS_DISABLED) {
      RECT etch = textRect;
      OffsetRect(etch, 1, 1);
      SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
      DrawText(dc, item.Text, -1, &etch, format);
      SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
    } else {
      SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    }
    DrawText(dc, item.Text, -1, &textRect, format);
  }

  void DrawImage(HDC dc, const ToolItem& item, int x, int y, UINT state) {
    if (state & CDIS_DISABLED) {
      if (disabledImages_ && item.Image < disabledImages_->GetCount()) {
        ImageList_DrawEx(disabledImages_, item.Image, dc, x, y, 0, 0, CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
      } else if (item.Image < images_->GetCount()) {
        // The canvas selects its own font, pen and brush into the DC: the text after the image
        // must find the DC as it was.
        int saved = SaveDC(dc);
        auto restore = Finally([dc, saved] { RestoreDC(dc, saved); });
        TCanvas canvas;  // leaves the DC as it goes, before the DC is restored
        canvas.SetHandle(dc);
        images_->Draw(&canvas, x, y, item.Image, false);
      }
      return;
    }
    HIMAGELIST list = (state & CDIS_HOT) && hotImages_ ? hotImages_ : images_;
    if (item.Image < list->GetCount())
      ImageList_DrawEx(list, item.Image, dc, x, y, 0, 0, CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
  }

  std::vector<ToolItem> items_;
  HIMAGELIST images_ = nullptr, hotImages_ = nullptr, disabledImages_ = nullptr;
  SIZE bitmapSize_{16, 15};
  SIZE buttonSize_{0, 0};
  DWORD exStyle_ = 0;
  int indent_ = 0;
  int maxTextRows_ = 1;
  int rows_ = 0;
  int hot_ = -1;
  int pressed_ = -1;
  bool pressedInside_ = false;
  int droppedArrow_ = -1;
};

}  // namespace

void RegisterToolBarClass() { RegisterControl<ToolBar>(TOOLBARCLASSNAME, CS_DBLCLKS, -1); }
