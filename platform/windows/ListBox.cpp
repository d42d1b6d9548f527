// The LISTBOX class and the combo box's list ("ComboLBox"): items with strings or owner data,
// single, multiple and extended selection, owner drawing, sorting, incremental search, and the
// vertical scroll bar.

#include <algorithm>
#include <cstring>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Strings.h"
#include "platform/windows/StdCtrlsInternal.h"

using namespace stdctl;

namespace {

constexpr DWORD kSearchTimeout = 2000;  // typed characters within this extend the search prefix
constexpr int kTextIndent = 2;

struct ListItem {
  String Text;
  ULONG_PTR Data = 0;
  int Height = 0;         // LBS_OWNERDRAWVARIABLE
  bool Selected = false;  // multiple and extended selection
};

struct ListBox {
  HWND Hwnd = nullptr;
  HWND Combo = nullptr;  // the combo box a ComboLBox belongs to
  // The window the list was created under: owner-draw requests and notifications keep going
  // there when the list is later placed on the desktop as a drop-down.
  HWND CreatedUnder = nullptr;
  std::vector<ListItem> Items;
  int Top = 0;
  int CurSel = -1;  // single selection
  int Caret = -1;   // the focus item
  int Anchor = -1;
  int ItemHeight = 13;
  HFONT Font = nullptr;
  bool Focused = false;
  bool Dragging = false;
  bool DragKeepsOthers = false;  // a Ctrl+Shift drag adds its range to the selection
  bool ClickedItem = false;
  bool InScrollTrack = false;
  bool WantsVScroll = false;
  bool WantsHScroll = false;
  bool Sizing = false;
  int HorizontalExtent = 0;
  int XOffset = 0;
  std::vector<int> TabStops;  // pixels
  String Search;
  DWORD SearchTime = 0;
  POINT Mouse{};

  DWORD Style() const { return StyleOf(Hwnd); }
  int Count() const { return int(Items.size()); }
  bool Valid(int i) const { return i >= 0 && i < Count(); }
  bool Multiple() const { return Style() & LBS_MULTIPLESEL; }
  bool Extended() const { return (Style() & LBS_EXTENDEDSEL) && !Multiple(); }
  bool Single() const { return !(Style() & (DWORD(LBS_MULTIPLESEL) | DWORD(LBS_EXTENDEDSEL))); }
  bool OwnerDraw() const { return Style() & (DWORD(LBS_OWNERDRAWFIXED) | DWORD(LBS_OWNERDRAWVARIABLE)); }
  bool Variable() const { return Style() & LBS_OWNERDRAWVARIABLE; }
  bool HasStrings() const { return !OwnerDraw() || (Style() & LBS_HASSTRINGS); }
  bool IsSelected(int i) const { return Single() ? i == CurSel : Valid(i) && Items[size_t(i)].Selected; }
  HWND Control() const { return Combo ? Combo : Hwnd; }  // what owner-draw records name
  HWND Owner() const { return Combo ? NotifyWindow(Combo) : Parent(); }
  HWND Parent() const { return CreatedUnder && IsWindow(CreatedUnder) ? CreatedUnder : NotifyWindow(Hwnd); }
  UINT CtlType() const { return Combo ? ODT_COMBOBOX : ODT_LISTBOX; }
};

TStates<ListBox>& Lists() {
  static TStates<ListBox> states;
  return states;
}

// ---- Geometry --------------------------------------------------------------------------------------
int HeightOf(const ListBox& lb, int i) {
  return lb.Variable() && lb.Valid(i) ? lb.Items[size_t(i)].Height : lb.ItemHeight;
}

int ItemTop(const ListBox& lb, int i) {
  if (!lb.Variable()) return (i - lb.Top) * lb.ItemHeight;
  int y = 0;
  for (int k = lb.Top; k < i; ++k) y += HeightOf(lb, k);
  for (int k = i; k < lb.Top; ++k) y -= HeightOf(lb, k);
  return y;
}

RECT ItemRect(const ListBox& lb, int i) {
  RECT c = ClientRect(lb.Hwnd);
  int top = ItemTop(lb, i);
  return {c.Left - lb.XOffset, top, std::max(c.Right, c.Left + lb.HorizontalExtent) - lb.XOffset,
          top + HeightOf(lb, i)};
}

// The items wholly shown from the top index (at least one).
int VisibleCount(const ListBox& lb) {
  int height = ClientRect(lb.Hwnd).Bottom;
  if (!lb.Variable()) return std::max(1, height / std::max(1, lb.ItemHeight));
  int n = 0;
  for (int i = lb.Top, y = 0; i < lb.Count() && (y += HeightOf(lb, i)) <= height; ++i) ++n;
  return std::max(1, n);
}

// The item under a client y (may be past the items: Count() or more, or negative above).
int ItemAtY(const ListBox& lb, int y) {
  if (!lb.Variable()) return lb.Top + (y >= 0 ? y / std::max(1, lb.ItemHeight) : -1);
  if (y < 0) return lb.Top - 1;
  int i = lb.Top;
  for (int bottom = 0; i < lb.Count() && (bottom += HeightOf(lb, i)) <= y;) ++i;
  return i;
}

int MaxTop(const ListBox& lb) {
  if (!lb.Variable()) return std::max(0, lb.Count() - VisibleCount(lb));
  int height = ClientRect(lb.Hwnd).Bottom, top = lb.Count();
  for (int used = 0; top > 0 && used + HeightOf(lb, top - 1) <= height; --top) used += HeightOf(lb, top - 1);
  return std::min(top, std::max(0, lb.Count() - 1));
}

void UpdateScrollBar(ListBox& lb) {
  if (lb.WantsVScroll) {
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    if (lb.Style() & LBS_DISABLENOSCROLL) si.fMask |= SIF_DISABLENOSCROLL;
    si.nMin = 0;
    si.nMax = std::max(0, lb.Count() - 1);
    si.nPage = UINT(VisibleCount(lb));
    si.nPos = lb.Top;
    SetScrollInfo(lb.Hwnd, SB_VERT, &si, TRUE);
  }
  if (lb.WantsHScroll) {
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = std::max(0, lb.HorizontalExtent - 1);
    si.nPage = UINT(std::max(1, int(ClientRect(lb.Hwnd).Right)));
    si.nPos = lb.XOffset;
    SetScrollInfo(lb.Hwnd, SB_HORZ, &si, TRUE);
  }
}

void Invalidate(ListBox& lb) {
  UpdateScrollBar(lb);
  InvalidateRect(lb.Hwnd, nullptr, TRUE);
}

void SetTop(ListBox& lb, int top) {
  top = std::clamp(top, 0, MaxTop(lb));
  if (top == lb.Top) return;
  lb.Top = top;
  Invalidate(lb);
}

void ScrollIntoView(ListBox& lb, int i) {
  if (!lb.Valid(i)) return;
  if (i < lb.Top) return SetTop(lb, i);
  while (i >= lb.Top + VisibleCount(lb) && lb.Top < i)
    SetTop(lb, lb.Variable() ? lb.Top + 1 : i - VisibleCount(lb) + 1);
}

// ---- Drawing ---------------------------------------------------------------------------------------
UINT ItemState(const ListBox& lb, int i) {
  UINT state = 0;
  if (lb.IsSelected(i)) state |= ODS_SELECTED;
  if (lb.Focused && i == lb.Caret) state |= ODS_FOCUS;
  if (!IsWindowEnabled(lb.Hwnd)) state |= ODS_DISABLED;
  return state;
}

void OwnerDrawItem(const ListBox& lb, HDC dc, int i, UINT action) {
  DRAWITEMSTRUCT dis;
  dis.CtlType = lb.CtlType();
  dis.CtlID = UINT(GetDlgCtrlID(lb.Control()));
  dis.itemID = UINT(i);
  dis.itemAction = action;
  dis.itemState = ItemState(lb, i);
  // A combo box's list names the combo box, whose owner knows it, as it does for its field.
  dis.hwndItem = lb.Control();
  dis.hDC = dc;
  dis.rcItem = ItemRect(lb, i);
  dis.itemData = lb.Valid(i) ? lb.Items[size_t(i)].Data : 0;
  if (HWND owner = lb.Owner()) SendMessage(owner, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

void DrawItemText(const ListBox& lb, HDC dc, int i) {
  RECT r = ItemRect(lb, i);
  bool selected = lb.IsSelected(i);
  if (selected) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(IsWindowEnabled(lb.Hwnd) ? COLOR_HIGHLIGHTTEXT : COLOR_GRAYTEXT));
  }
  const String& text = lb.Items[size_t(i)].Text;
  if (lb.Style() & LBS_USETABSTOPS) {
    TabbedTextOut(dc, r.Left + kTextIndent, r.Top, text, -1, int(lb.TabStops.size()),
                  lb.TabStops.empty() ? nullptr : lb.TabStops.data(), r.Left + kTextIndent);
  } else {
    TextOut(dc, r.Left + kTextIndent, r.Top, text);
  }
  if (lb.Focused && i == lb.Caret) DrawFocusRect(dc, &r);
}

// Paints the items and the empty room under them.
void Paint(const ListBox& lb, WPARAM wParam) {
  TPaint paint(lb.Hwnd, wParam);
  HDC dc = paint.GetDC();
  HBRUSH brush = ControlColor(lb.Control(), WM_CTLCOLORLISTBOX, dc);
  RECT c = ClientRect(lb.Hwnd);
  FillRect(dc, &c, brush);
  TSelectedObject font(dc, FontOrDefault(lb.Font));
  SetBkMode(dc, TRANSPARENT);
  if (!IsWindowEnabled(lb.Hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  COLORREF text = GetTextColor(dc);
  for (int i = lb.Top; i < lb.Count() && ItemTop(lb, i) < c.Bottom; ++i) {
    if (lb.OwnerDraw()) {
      OwnerDrawItem(lb, dc, i, ODA_DRAWENTIRE);
      continue;
    }
    DrawItemText(lb, dc, i);
    SetTextColor(dc, text);
  }
  if (lb.Count() == 0 && lb.Focused && !lb.OwnerDraw()) {
    RECT r{c.Left, c.Top, c.Right, c.Top + lb.ItemHeight};
    DrawFocusRect(dc, &r);
  }
}

// Brings one item's look up to date: owner-drawn items hear the change (ODA_SELECT, ODA_FOCUS)
// at once, our own items are repainted.
void Refresh(const ListBox& lb, int i, UINT action) {
  if (!lb.Valid(i) || !IsWindowVisible(lb.Hwnd)) return;
  RECT r = ItemRect(lb, i);
  if (r.Bottom <= 0 || r.Top >= ClientRect(lb.Hwnd).Bottom) return;
  if (!lb.OwnerDraw()) {
    InvalidateRect(lb.Hwnd, &r, TRUE);
    return;
  }
  TWindowDC dc(lb.Hwnd);
  TSelectedObject font(dc.GetDC(), FontOrDefault(lb.Font));
  OwnerDrawItem(lb, dc.GetDC(), i, action);
}

// ---- Selection ---------------------------------------------------------------------------------------
void SetCaret(ListBox& lb, int i) {
  if (i == lb.Caret) return;
  int old = lb.Caret;
  lb.Caret = i;
  if (!lb.Focused) return;
  Refresh(lb, old, ODA_FOCUS);
  Refresh(lb, i, ODA_FOCUS);
}

void MarkSelected(ListBox& lb, int i, bool on) {
  if (lb.Single()) {
    int want = on && lb.Valid(i) ? i : (on || lb.CurSel == i || !lb.Valid(i) ? -1 : lb.CurSel);
    if (want == lb.CurSel) return;
    int old = lb.CurSel;
    lb.CurSel = want;
    Refresh(lb, old, ODA_SELECT);
    Refresh(lb, lb.CurSel, ODA_SELECT);
    return;
  }
  if (!lb.Valid(i) || lb.Items[size_t(i)].Selected == on) return;
  lb.Items[size_t(i)].Selected = on;
  Refresh(lb, i, ODA_SELECT);
}

// Selects exactly the items from a to b (either order); keepOthers leaves the rest as they are.
void SelectRange(ListBox& lb, int a, int b, bool keepOthers) {
  int lo = std::min(a, b), hi = std::max(a, b);
  for (int i = 0; i < lb.Count(); ++i)
    if (i >= lo && i <= hi)
      MarkSelected(lb, i, true);
    else if (!keepOthers)
      MarkSelected(lb, i, false);
}

bool SameSelection(const ListBox& lb, const std::vector<bool>& before) {
  for (int i = 0; i < lb.Count(); ++i)
    if (lb.IsSelected(i) != before[size_t(i)]) return false;
  return true;
}

std::vector<bool> SelectionOf(const ListBox& lb) {
  std::vector<bool> sel(size_t(lb.Count()));
  for (int i = 0; i < lb.Count(); ++i) sel[size_t(i)] = lb.IsSelected(i);
  return sel;
}

// A combo box's list reports to its combo box, which is neither its parent nor (being a child
// window) its owner.
void Tell(const ListBox& lb, int code) {
  HWND to = lb.Combo ? lb.Combo : lb.Parent();
  if (to)
    SendMessage(to, WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID(lb.Hwnd)), WORD(code)), reinterpret_cast<LPARAM>(lb.Hwnd));
}

void NotifySelChange(const ListBox& lb) {
  if (lb.Style() & LBS_NOTIFY) Tell(lb, LBN_SELCHANGE);
}

// Moves to an item as the keyboard does, by the selection model and the modifier keys.
void NavigateTo(ListBox& lb, int target, bool shift, bool ctrl) {
  if (lb.Count() == 0) return;
  target = std::clamp(target, 0, lb.Count() - 1);
  std::vector<bool> before = SelectionOf(lb);
  if (lb.Single()) {
    MarkSelected(lb, target, true);
  } else if (lb.Extended() && !ctrl) {
    if (!shift || !lb.Valid(lb.Anchor)) lb.Anchor = target;
    SelectRange(lb, lb.Anchor, target, false);
  } else if (lb.Extended() && shift) {
    SelectRange(lb, lb.Valid(lb.Anchor) ? lb.Anchor : target, target, true);
  }
  SetCaret(lb, target);
  ScrollIntoView(lb, target);
  if (!SameSelection(lb, before)) NotifySelChange(lb);
}

// ---- Items -----------------------------------------------------------------------------------------
ULONG_PTR DataOf(const ListBox& lb, LPARAM l) { return lb.HasStrings() ? 0 : ULONG_PTR(l); }
String TextOf(const ListBox& lb, LPARAM l) {
  return lb.HasStrings() && l ? String(reinterpret_cast<const char*>(l)) : String();
}

int CompareOwnerItems(const ListBox& lb, int index, ULONG_PTR a, ULONG_PTR b) {
  COMPAREITEMSTRUCT cis;
  cis.CtlType = lb.CtlType();
  cis.CtlID = UINT(GetDlgCtrlID(lb.Control()));
  cis.hwndItem = lb.Control();
  cis.itemID1 = UINT(-1);
  cis.itemData1 = a;
  cis.itemID2 = UINT(index);
  cis.itemData2 = b;
  HWND owner = lb.Owner();
  return owner ? int(SendMessage(owner, WM_COMPAREITEM, cis.CtlID, reinterpret_cast<LPARAM>(&cis))) : 0;
}

// Where a sorted list takes a new item: after the items that sort equal to it.
int SortedIndex(const ListBox& lb, const String& text, ULONG_PTR data) {
  int lo = 0, hi = lb.Count();
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    int cmp = lb.HasStrings() ? AnsiCompareText(text, lb.Items[size_t(mid)].Text)
                              : CompareOwnerItems(lb, mid, data, lb.Items[size_t(mid)].Data);
    if (cmp < 0)
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

void MeasureItem(ListBox& lb, int i) {
  MEASUREITEMSTRUCT mis;
  mis.CtlType = lb.CtlType();
  mis.CtlID = UINT(GetDlgCtrlID(lb.Control()));
  mis.itemID = UINT(i);
  mis.itemWidth = UINT(ClientRect(lb.Hwnd).Right);
  mis.itemHeight = UINT(lb.ItemHeight);
  mis.itemData = lb.Valid(i) ? lb.Items[size_t(i)].Data : 0;
  if (HWND owner = lb.Owner()) SendMessage(owner, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
  if (lb.Valid(i) && lb.Variable())
    lb.Items[size_t(i)].Height = int(mis.itemHeight);
  else if (mis.itemHeight > 0)
    lb.ItemHeight = int(mis.itemHeight);
}

int Insert(ListBox& lb, int index, LPARAM l, bool sorted) {
  ListItem item;
  item.Text = TextOf(lb, l);
  item.Data = DataOf(lb, l);
  item.Height = lb.ItemHeight;
  if (index < 0 || index > lb.Count()) index = lb.Count();
  if (sorted && (lb.Style() & LBS_SORT)) index = SortedIndex(lb, item.Text, item.Data);
  lb.Items.insert(lb.Items.begin() + index, std::move(item));
  for (int* at : {&lb.CurSel, &lb.Caret, &lb.Anchor})
    if (*at >= index) ++*at;
  if (lb.Variable()) MeasureItem(lb, index);
  Invalidate(lb);
  return index;
}

void NotifyDeleted(const ListBox& lb, int i) {
  const ListItem& item = lb.Items[size_t(i)];
  if (!lb.OwnerDraw() && item.Data == 0) return;
  DELETEITEMSTRUCT dis;
  dis.CtlType = lb.CtlType();
  dis.CtlID = UINT(GetDlgCtrlID(lb.Control()));
  dis.itemID = UINT(i);
  dis.hwndItem = lb.Control();
  dis.itemData = item.Data;
  if (HWND owner = lb.Owner()) SendMessage(owner, WM_DELETEITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

LRESULT Delete(ListBox& lb, int index) {
  if (!lb.Valid(index)) return LB_ERR;
  NotifyDeleted(lb, index);
  ListBox* alive = Lists().Find(lb.Hwnd);
  if (!alive || !lb.Valid(index)) return LB_ERR;
  lb.Items.erase(lb.Items.begin() + index);
  if (lb.CurSel == index)
    lb.CurSel = -1;
  else if (lb.CurSel > index)
    --lb.CurSel;
  for (int* at : {&lb.Caret, &lb.Anchor})
    if (*at > index || *at >= lb.Count()) --*at;
  lb.Top = std::clamp(lb.Top, 0, MaxTop(lb));
  Invalidate(lb);
  return lb.Count();
}

void ResetContent(ListBox& lb) {
  HWND hwnd = lb.Hwnd;
  for (int i = 0; i < lb.Count(); ++i) {
    NotifyDeleted(lb, i);
    if (!Lists().Find(hwnd)) return;
  }
  lb.Items.clear();
  lb.CurSel = lb.Caret = lb.Anchor = -1;
  lb.Top = lb.XOffset = 0;
  Invalidate(lb);
}

// Case-insensitive search from the item after start, wrapping round; exact: the whole text.
int FindItem(const ListBox& lb, int start, LPARAM l, bool exact) {
  int n = lb.Count();
  if (n == 0) return LB_ERR;
  String text = TextOf(lb, l);
  for (int k = 1; k <= n; ++k) {
    int i = ((start < 0 ? -1 : start) + k) % n;
    const ListItem& item = lb.Items[size_t(i)];
    bool match = !lb.HasStrings() ? item.Data == ULONG_PTR(l)
                 : exact          ? AnsiSameText(item.Text, text)
                                  : AnsiStartsText(text, item.Text);
    if (match) return i;
  }
  return LB_ERR;
}

LRESULT SetCurSel(ListBox& lb, int i) {
  if (!lb.Single()) return LB_ERR;
  MarkSelected(lb, i, lb.Valid(i));
  if (lb.Valid(i)) {
    SetCaret(lb, i);
    ScrollIntoView(lb, i);
  }
  return lb.Valid(i) ? i : LB_ERR;
}

LRESULT SetSel(ListBox& lb, bool on, int i) {
  if (lb.Single()) return LB_ERR;
  if (i == -1) {
    for (int k = 0; k < lb.Count(); ++k) MarkSelected(lb, k, on);
    return LB_OKAY;
  }
  if (!lb.Valid(i)) return LB_ERR;
  MarkSelected(lb, i, on);
  if (on) {
    SetCaret(lb, i);
    lb.Anchor = i;
  }
  return LB_OKAY;
}

LRESULT SelItemRange(ListBox& lb, bool on, int first, int last) {
  if (lb.Single()) return LB_ERR;
  first = std::max(first, 0);
  last = std::min(last, lb.Count() - 1);
  for (int i = first; i <= last; ++i) MarkSelected(lb, i, on);
  return LB_OKAY;
}

LRESULT GetSelItems(const ListBox& lb, int max, int* out) {
  if (lb.Single()) return LB_ERR;
  int n = 0;
  for (int i = 0; i < lb.Count() && n < max; ++i)
    if (lb.Items[size_t(i)].Selected) out[n++] = i;
  return n;
}

LRESULT SelCount(const ListBox& lb) {
  if (lb.Single()) return LB_ERR;
  return std::count_if(lb.Items.begin(), lb.Items.end(), [](const ListItem& i) { return i.Selected; });
}

LRESULT GetText(const ListBox& lb, int i, char* out) {
  if (!lb.Valid(i) || !out) return LB_ERR;
  const ListItem& item = lb.Items[size_t(i)];
  if (!lb.HasStrings()) {
    std::memcpy(out, &item.Data, sizeof item.Data);
    return sizeof item.Data;
  }
  // The caller's buffer holds LB_GETTEXTLEN bytes and the NUL.
  return LRESULT(CopyUtf8ToBuffer(item.Text, out, item.Text.size() + 1));
}

void SetTabStops(ListBox& lb, int count, const int* stops) {
  int unit = std::max<int>(1, FontMetrics(lb.Font).tmAveCharWidth);
  lb.TabStops.clear();
  for (int i = 0; i < count && stops; ++i) lb.TabStops.push_back(stops[i] * unit / 4);
  if (count == 0) lb.TabStops.push_back(32 * unit / 4);
}

// ---- Integral height -------------------------------------------------------------------------------
// A list box shows only whole items: its height shrinks to the last one that fits.
void KeepIntegralHeight(ListBox& lb) {
  if ((lb.Style() & LBS_NOINTEGRALHEIGHT) || lb.Variable() || lb.Combo || lb.Sizing) return;
  RECT c = ClientRect(lb.Hwnd), w{};
  int extra = c.Bottom % std::max(1, lb.ItemHeight);
  if (extra == 0 || c.Bottom <= lb.ItemHeight) return;
  GetWindowRect(lb.Hwnd, &w);
  lb.Sizing = true;
  SetWindowPos(lb.Hwnd, nullptr, 0, 0, w.Right - w.Left, w.Bottom - w.Top - extra,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (ListBox* alive = Lists().Find(lb.Hwnd)) alive->Sizing = false;
}

// ---- Keyboard ------------------------------------------------------------------------------------
int KeyTarget(const ListBox& lb, WPARAM vk) {
  int page = std::max(1, VisibleCount(lb) - 1);
  int at = lb.Valid(lb.Caret) ? lb.Caret : 0;
  switch (vk) {
    case VK_UP:
    case VK_LEFT: return at - 1;
    case VK_DOWN:
    case VK_RIGHT: return lb.Valid(lb.Caret) ? at + 1 : 0;
    case VK_PRIOR: return at - page;
    case VK_NEXT: return at + page;
    case VK_HOME: return 0;
    case VK_END: return lb.Count() - 1;
    default: return -1;
  }
}

void ToggleCaretItem(ListBox& lb) {
  if (!lb.Valid(lb.Caret) || lb.Single()) return;
  MarkSelected(lb, lb.Caret, !lb.IsSelected(lb.Caret));
  lb.Anchor = lb.Caret;
  NotifySelChange(lb);
}

bool NavigationKey(WPARAM vk) {
  switch (vk) {
    case VK_UP:
    case VK_LEFT:
    case VK_DOWN:
    case VK_RIGHT:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END: return true;
    default: return false;
  }
}

void OnKeyDown(ListBox& lb, WPARAM vk) {
  HWND hwnd = lb.Hwnd;
  bool navigate = NavigationKey(vk);
  int target = navigate ? KeyTarget(lb, vk) : -1;
  if (lb.Style() & LBS_WANTKEYBOARDINPUT) {
    // The owner may handle the key (-2), leave it to the list (-1) or name the item to go to.
    LRESULT r =
        SendMessage(lb.Owner(), WM_VKEYTOITEM, MAKEWPARAM(WORD(vk), WORD(lb.Caret)), reinterpret_cast<LPARAM>(hwnd));
    if (!Lists().Find(hwnd) || r == -2) return;
    if (r >= 0) {
      target = int(r);
      navigate = true;
    }
  }
  bool shift = KeyDown(VK_SHIFT), ctrl = KeyDown(VK_CONTROL);
  if (vk == VK_SPACE && (lb.Multiple() || (lb.Extended() && ctrl))) return ToggleCaretItem(lb);
  if (navigate) NavigateTo(lb, target, shift, ctrl || lb.Multiple());
}

// Typed characters select the next item starting with what was typed within the timeout.
void Search(ListBox& lb, WPARAM ch) {
  if (!lb.HasStrings() || lb.Count() == 0) return;
  DWORD now = DWORD(GetMessageTime());
  if (now - lb.SearchTime > kSearchTimeout) lb.Search.clear();
  lb.SearchTime = now;
  char16_t unit = char16_t(ch);
  if (unit < 0x20) return;
  String typed = WideToUtf8(std::u16string(1, unit));
  lb.Search += typed;
  // One letter again and again steps through the items starting with it.
  int from = lb.Search.size() == typed.size() ? lb.Caret : lb.Caret - 1;
  int found = FindItem(lb, from, reinterpret_cast<LPARAM>(lb.Search.c_str()), false);
  if (found != LB_ERR) NavigateTo(lb, found, false, lb.Multiple());
}

void OnChar(ListBox& lb, WPARAM ch) {
  HWND hwnd = lb.Hwnd;
  if ((lb.Style() & LBS_WANTKEYBOARDINPUT) && !lb.HasStrings()) {
    LRESULT r =
        SendMessage(lb.Owner(), WM_CHARTOITEM, MAKEWPARAM(WORD(ch), WORD(lb.Caret)), reinterpret_cast<LPARAM>(hwnd));
    if (Lists().Find(hwnd) && r >= 0) NavigateTo(lb, int(r), false, false);
    return;
  }
  if (ch == ' ' && !lb.Single()) return;  // Space toggles (WM_KEYDOWN)
  Search(lb, ch);
}

// ---- Mouse ------------------------------------------------------------------------------------------
bool DroppedComboList(const ListBox& lb) { return lb.Combo && (lb.Style() & WS_POPUP) && IsWindowVisible(lb.Hwnd); }

void ClickItem(ListBox& lb, int i, bool shift, bool ctrl) {
  lb.ClickedItem = lb.Valid(i);
  if (!lb.Valid(i)) return;
  if (lb.Single()) {
    MarkSelected(lb, i, true);
  } else if (lb.Multiple()) {
    MarkSelected(lb, i, !lb.IsSelected(i));
    lb.Anchor = i;
  } else if (shift) {
    SelectRange(lb, lb.Valid(lb.Anchor) ? lb.Anchor : i, i, ctrl);
  } else if (ctrl) {
    MarkSelected(lb, i, !lb.IsSelected(i));
    lb.Anchor = i;
  } else {
    lb.Anchor = i;
    SelectRange(lb, i, i, false);
  }
  lb.DragKeepsOthers = ctrl;
  SetCaret(lb, i);
}

void DragOver(ListBox& lb, POINT p) {
  lb.Mouse = p;
  RECT c = ClientRect(lb.Hwnd);
  if (p.Y < 0 || p.Y >= c.Bottom)
    SetTimer(lb.Hwnd, kDragTimer, kDragRepeat, nullptr);
  else
    KillTimer(lb.Hwnd, kDragTimer);
  if (lb.Count() == 0 || lb.Multiple()) return;
  int i = std::clamp(ItemAtY(lb, std::clamp(p.Y, 0, int(c.Bottom) - 1)), 0, lb.Count() - 1);
  if (lb.Single())
    MarkSelected(lb, i, true);
  else if (lb.Extended() && lb.Valid(lb.Anchor) && lb.IsSelected(lb.Anchor))
    SelectRange(lb, lb.Anchor, i, lb.DragKeepsOthers);
  SetCaret(lb, i);
}

void DragRepeat(ListBox& lb) {
  RECT c = ClientRect(lb.Hwnd);
  int step = lb.Mouse.Y < 0 ? -1 : lb.Mouse.Y >= c.Bottom ? 1 : 0;
  if (step == 0) return;
  SetTop(lb, lb.Top + step);
  int edge = step < 0 ? lb.Top : std::min(lb.Count() - 1, lb.Top + VisibleCount(lb) - 1);
  DragOver(lb, {lb.Mouse.X, ItemTop(lb, edge) + 1});
  lb.Mouse.Y = step < 0 ? -1 : c.Bottom;
}

void EndDrag(ListBox& lb) {
  lb.Dragging = false;
  KillTimer(lb.Hwnd, kDragTimer);
}

void FocusForClick(ListBox& lb) {
  HWND target = lb.Combo ? lb.Combo : lb.Hwnd;
  if (!lb.Combo && GetFocus() != target)
    SetFocus(target);
  else if (lb.Combo && !IsChild(lb.Combo, GetFocus()) && GetFocus() != lb.Combo)
    SetFocus(lb.Combo);
}

void OnButtonDown(ListBox& lb, POINT p, WPARAM keys) {
  HWND hwnd = lb.Hwnd;
  FocusForClick(lb);
  if (!Lists().Find(hwnd)) return;
  int i = ItemAtY(lb, p.Y);
  if (lb.Style() & LBS_NOSEL) return;
  ClickItem(lb, i, (keys & MK_SHIFT) != 0, (keys & MK_CONTROL) != 0);
  lb.Dragging = true;
  SetCapture(hwnd);
}

void OnButtonUp(ListBox& lb) {
  bool clicked = lb.Dragging && lb.ClickedItem;
  if (GetCapture() == lb.Hwnd) ReleaseCapture();
  EndDrag(lb);
  if (clicked) NotifySelChange(lb);
}

// The dropped list of a combo box tracks the mouse: the item under it is highlighted, a release
// over the items chooses it, a press outside the list closes it.
bool InList(const ListBox& lb, POINT p) { return PtInRect(ClientRect(lb.Hwnd), p); }

void HighlightAt(ListBox& lb, POINT p) {
  if (!InList(lb, p) || lb.Count() == 0) return;
  int i = std::clamp(ItemAtY(lb, p.Y), 0, lb.Count() - 1);
  MarkSelected(lb, i, true);
  SetCaret(lb, i);
}

void DroppedButtonDown(ListBox& lb, POINT p) {
  HWND hwnd = lb.Hwnd;
  POINT screen = p;
  ClientToScreen(hwnd, &screen);
  RECT window{};
  GetWindowRect(hwnd, &window);
  if (!PtInRect(window, screen)) return ComboListDone(lb.Combo, false);
  if (InList(lb, p)) return HighlightAt(lb, p);
  LRESULT hit = SendMessage(hwnd, WM_NCHITTEST, 0, PointToLParam(screen.X, screen.Y));
  if (hit != HTVSCROLL) return;
  // The scroll bar runs its own tracking with its own capture; the list keeps its drop.
  lb.InScrollTrack = true;
  DefWindowProc(hwnd, WM_NCLBUTTONDOWN, WPARAM(HTVSCROLL), PointToLParam(screen.X, screen.Y));
  if (ListBox* alive = Lists().Find(hwnd)) {
    alive->InScrollTrack = false;
    if (IsWindowVisible(hwnd)) SetCapture(hwnd);
  }
}

bool DroppedMouse(ListBox& lb, UINT msg, LPARAM l) {
  POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
  switch (msg) {
    case WM_MOUSEMOVE: HighlightAt(lb, p); return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: DroppedButtonDown(lb, p); return true;
    case WM_LBUTTONUP:
      if (InList(lb, p) && lb.Count() > 0) ComboListDone(lb.Combo, true);
      return true;
    default: return false;
  }
}

// ---- Messages ---------------------------------------------------------------------------------------
void OnCreate(ListBox& lb, const CREATESTRUCT* cs, bool comboList) {
  if (comboList && cs) lb.Combo = reinterpret_cast<HWND>(cs->lpCreateParams);
  if (cs) lb.CreatedUnder = cs->hwndParent;
  DWORD style = lb.Style();
  lb.WantsVScroll = style & WS_VSCROLL;
  lb.WantsHScroll = style & WS_HSCROLL;
  lb.ItemHeight = std::max<int>(1, FontMetrics(nullptr).tmHeight);
  if (style & LBS_OWNERDRAWFIXED) MeasureItem(lb, 0);
  KeepIntegralHeight(lb);
  UpdateScrollBar(lb);
}

void OnSetFont(ListBox& lb, HFONT font, bool redraw) {
  lb.Font = font;
  if (!lb.OwnerDraw()) lb.ItemHeight = std::max<int>(1, FontMetrics(font).tmHeight);
  KeepIntegralHeight(lb);
  if (ListBox* alive = Lists().Find(lb.Hwnd)) {
    UpdateScrollBar(*alive);
    if (redraw) InvalidateRect(alive->Hwnd, nullptr, TRUE);
  }
}

void OnScroll(ListBox& lb, UINT msg, WPARAM w) {
  bool vert = msg == WM_VSCROLL;
  int page = vert ? std::max(1, VisibleCount(lb) - 1) : std::max(1, int(ClientRect(lb.Hwnd).Right));
  int line = vert ? 1 : std::max<int>(1, FontMetrics(lb.Font).tmAveCharWidth);
  int pos = vert ? lb.Top : lb.XOffset;
  switch (int(SHORT(LOWORD(w)))) {
    case SB_LINEUP: pos -= line; break;
    case SB_LINEDOWN: pos += line; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = int(SHORT(HIWORD(w))); break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = vert ? lb.Count() : lb.HorizontalExtent; break;
    default: return;
  }
  if (vert) return SetTop(lb, pos);
  pos = std::clamp(pos, 0, std::max(0, lb.HorizontalExtent - int(ClientRect(lb.Hwnd).Right)));
  if (pos == lb.XOffset) return;
  lb.XOffset = pos;
  Invalidate(lb);
}

void OnFocus(ListBox& lb, bool focused) {
  lb.Focused = focused;
  if (lb.Valid(lb.Caret)) {
    Refresh(lb, lb.Caret, ODA_FOCUS);
  } else if (!lb.OwnerDraw()) {
    InvalidateRect(lb.Hwnd, nullptr, TRUE);
  }
  if (!focused && GetCapture() == lb.Hwnd && !lb.Combo) ReleaseCapture();
  Tell(lb, focused ? LBN_SETFOCUS : LBN_KILLFOCUS);
}

LRESULT ItemFromPoint(const ListBox& lb, LPARAM l) {
  POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
  RECT c = ClientRect(lb.Hwnd);
  bool outside = !PtInRect(c, p);
  if (lb.Count() == 0) return MAKELRESULT(0, 1);
  int i = ItemAtY(lb, std::clamp(p.Y, 0, int(c.Bottom) - 1));
  if (i >= lb.Count()) {
    i = lb.Count() - 1;
    outside = true;
  }
  return MAKELRESULT(WORD(std::max(0, i)), WORD(outside ? 1 : 0));
}

LRESULT OnSize(ListBox& lb) {
  HWND hwnd = lb.Hwnd;
  KeepIntegralHeight(lb);
  if (ListBox* alive = Lists().Find(hwnd)) {
    alive->Top = std::clamp(alive->Top, 0, MaxTop(*alive));
    UpdateScrollBar(*alive);
  }
  return 0;
}

LRESULT OnMouseMove(ListBox& lb, LPARAM l) {
  if (lb.Dragging && GetCapture() == lb.Hwnd) DragOver(lb, {GET_X_LPARAM(l), GET_Y_LPARAM(l)});
  return 0;
}

LRESULT OnDoubleClick(const ListBox& lb) {
  if (lb.Style() & LBS_NOTIFY) Tell(lb, LBN_DBLCLK);
  return 0;
}

// Losing the capture ends a drag, and closes a dropped combo list unless its scroll bar took it.
LRESULT OnCaptureChanged(ListBox& lb) {
  EndDrag(lb);
  if (lb.Combo && !lb.InScrollTrack && DroppedComboList(lb)) ComboListDone(lb.Combo, false);
  return 0;
}

LRESULT OnTimer(ListBox& lb, WPARAM id) {
  if (id == kDragTimer && lb.Dragging) DragRepeat(lb);
  return 0;
}

LRESULT OnWheel(ListBox& lb, WPARAM w) {
  SetTop(lb, lb.Top - GET_WHEEL_DELTA_WPARAM(w) / WHEEL_DELTA * kWheelLines);
  return 0;
}

// A combo box's dropped list never takes the activation from the form it drops over.
LRESULT OnMouseActivate(const ListBox& lb, WPARAM w, LPARAM l) {
  if (lb.Combo && (lb.Style() & WS_POPUP)) return MA_NOACTIVATE;
  return DefWindowProc(lb.Hwnd, WM_MOUSEACTIVATE, w, l);
}

LRESULT GetTextLength(const ListBox& lb, int i) {
  if (!lb.Valid(i)) return LB_ERR;
  return lb.HasStrings() ? LRESULT(lb.Items[size_t(i)].Text.size()) : LRESULT(sizeof(ULONG_PTR));
}

// The index if it names an item; otherwise the first item, or LB_ERR for an empty list.
LRESULT IndexOrFirst(const ListBox& lb, int i) { return lb.Valid(i) ? i : (lb.Count() > 0 ? 0 : LB_ERR); }

// A multiple-selection list answers its caret item.
LRESULT GetCurSel(const ListBox& lb) {
  int i = lb.Single() ? lb.CurSel : lb.Caret;
  return lb.Valid(i) ? i : LB_ERR;
}

LRESULT GetSel(const ListBox& lb, int i) { return lb.Valid(i) ? (lb.IsSelected(i) ? 1 : 0) : LB_ERR; }

// LB_SELITEMRANGEEX selects first..last, or deselects last..first when given the other way round.
LRESULT SelItemRangeEx(ListBox& lb, int first, int last) {
  return first <= last ? SelItemRange(lb, true, first, last) : SelItemRange(lb, false, last, first);
}

LRESULT SetTopIndex(ListBox& lb, int i) {
  if (!lb.Valid(i) && !(i == 0 && lb.Count() == 0)) return LB_ERR;
  SetTop(lb, i);
  return LB_OKAY;
}

LRESULT SelectString(ListBox& lb, WPARAM w, LPARAM l) {
  int i = FindItem(lb, int(w), l, false);
  if (i == LB_ERR || !lb.Single()) return i == LB_ERR ? LB_ERR : (SetSel(lb, true, i), i);
  return SetCurSel(lb, i);
}

LRESULT SetItemData(ListBox& lb, int i, LPARAM data) {
  if (!lb.Valid(i)) return LB_ERR;
  lb.Items[size_t(i)].Data = ULONG_PTR(data);
  return TRUE;
}

LRESULT GetItemData(const ListBox& lb, int i) {
  return lb.Valid(i) ? LRESULT(lb.Items[size_t(i)].Data) : LRESULT(LB_ERR);
}

// A variable-height list sets one item's height, the others the height of them all.
LRESULT SetItemHeight(ListBox& lb, int i, LPARAM l) {
  int height = int(LOWORD(uintptr_t(l)));
  if (height <= 0) return LB_ERR;
  if (lb.Variable()) {
    if (!lb.Valid(i)) return LB_ERR;
    lb.Items[size_t(i)].Height = height;
  } else {
    lb.ItemHeight = height;
  }
  lb.Top = std::clamp(lb.Top, 0, MaxTop(lb));
  Invalidate(lb);
  return LB_OKAY;
}

LRESULT GetItemRect(const ListBox& lb, int i, RECT* r) {
  if (!lb.Valid(i) || !r) return LB_ERR;
  *r = ItemRect(lb, i);
  return TRUE;
}

LRESULT SetCaretIndex(ListBox& lb, int i, bool partlyVisibleIsEnough) {
  if (!lb.Valid(i)) return LB_ERR;
  SetCaret(lb, i);
  if (!partlyVisibleIsEnough) ScrollIntoView(lb, i);
  return LB_OKAY;
}

LRESULT SetAnchorIndex(ListBox& lb, int i) {
  if (!lb.Valid(i)) return LB_ERR;
  lb.Anchor = i;
  return LB_OKAY;
}

LRESULT SetHorizontalExtent(ListBox& lb, int extent) {
  lb.HorizontalExtent = extent;
  lb.XOffset = std::clamp(lb.XOffset, 0, std::max(0, lb.HorizontalExtent - int(ClientRect(lb.Hwnd).Right)));
  Invalidate(lb);
  return 0;
}

// A no-data list only knows how many items it has; indexes past the new end are forgotten.
LRESULT SetCount(ListBox& lb, WPARAM count) {
  if (!(lb.Style() & LBS_NODATA)) return LB_ERR;
  lb.Items.resize(size_t(count));
  for (int* at : {&lb.CurSel, &lb.Caret, &lb.Anchor})
    if (*at >= lb.Count()) *at = -1;
  lb.Top = std::clamp(lb.Top, 0, MaxTop(lb));
  Invalidate(lb);
  return LB_OKAY;
}

LRESULT InitStorage(ListBox& lb, WPARAM items) {
  lb.Items.reserve(lb.Items.size() + items);
  return LRESULT(lb.Items.capacity());
}

LRESULT OnSetTabStops(ListBox& lb, int count, const int* stops) {
  if (!(lb.Style() & LBS_USETABSTOPS)) return FALSE;
  SetTabStops(lb, count, stops);
  InvalidateRect(lb.Hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT ListMessage(ListBox& lb, UINT msg, WPARAM w, LPARAM l, bool comboList) {
  if (DroppedComboList(lb) && DroppedMouse(lb, msg, l)) return 0;
  switch (msg) {
    case WM_CREATE: OnCreate(lb, reinterpret_cast<const CREATESTRUCT*>(l), comboList); return 0;
    case WM_DESTROY: ResetContent(lb); return 0;
    case WM_SIZE: return OnSize(lb);
    case WM_PAINT: Paint(lb, w); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT: OnSetFont(lb, reinterpret_cast<HFONT>(w), l != 0); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(lb.Font);
    case WM_ENABLE: InvalidateRect(lb.Hwnd, nullptr, TRUE); return 0;
    case WM_SETFOCUS: OnFocus(lb, true); return 0;
    case WM_KILLFOCUS: OnFocus(lb, false); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN: OnKeyDown(lb, w); return 0;
    case WM_CHAR: OnChar(lb, w); return 0;
    case WM_LBUTTONDOWN: OnButtonDown(lb, {GET_X_LPARAM(l), GET_Y_LPARAM(l)}, w); return 0;
    case WM_MOUSEMOVE: return OnMouseMove(lb, l);
    case WM_LBUTTONUP: OnButtonUp(lb); return 0;
    case WM_LBUTTONDBLCLK: return OnDoubleClick(lb);
    case WM_CAPTURECHANGED: return OnCaptureChanged(lb);
    case WM_TIMER: return OnTimer(lb, w);
    case WM_MOUSEWHEEL: return OnWheel(lb, w);
    case WM_VSCROLL:
    case WM_HSCROLL: OnScroll(lb, msg, w); return 0;
    case WM_MOUSEACTIVATE: return OnMouseActivate(lb, w, l);
    case LB_ADDSTRING: return Insert(lb, -1, l, true);
    case LB_INSERTSTRING: return Insert(lb, int(w), l, false);
    case LB_DELETESTRING: return Delete(lb, int(w));
    case LB_RESETCONTENT: ResetContent(lb); return LB_OKAY;
    case LB_GETCOUNT: return lb.Count();
    case LB_GETTEXT: return GetText(lb, int(w), reinterpret_cast<char*>(l));
    case LB_GETTEXTLEN: return GetTextLength(lb, int(w));
    case LB_SETCURSEL: return SetCurSel(lb, int(w));
    case LB_GETCURSEL: return GetCurSel(lb);
    case LB_SETSEL: return SetSel(lb, w != 0, int(l));
    case LB_GETSEL: return GetSel(lb, int(w));
    case LB_GETSELCOUNT: return SelCount(lb);
    case LB_GETSELITEMS: return GetSelItems(lb, int(w), reinterpret_cast<int*>(l));
    case LB_SELITEMRANGE: return SelItemRange(lb, w != 0, LOWORD(uintptr_t(l)), HIWORD(uintptr_t(l)));
    case LB_SELITEMRANGEEX: return SelItemRangeEx(lb, int(w), int(l));
    case LB_SETTOPINDEX: return SetTopIndex(lb, int(w));
    case LB_GETTOPINDEX: return lb.Top;
    case LB_FINDSTRING: return FindItem(lb, int(w), l, false);
    case LB_FINDSTRINGEXACT: return FindItem(lb, int(w), l, true);
    case LB_SELECTSTRING: return SelectString(lb, w, l);
    case LB_SETITEMDATA: return SetItemData(lb, int(w), l);
    case LB_GETITEMDATA: return GetItemData(lb, int(w));
    case LB_SETITEMHEIGHT: return SetItemHeight(lb, int(w), l);
    case LB_GETITEMHEIGHT: return HeightOf(lb, int(w));
    case LB_GETITEMRECT: return GetItemRect(lb, int(w), reinterpret_cast<RECT*>(l));
    case LB_ITEMFROMPOINT: return ItemFromPoint(lb, l);
    case LB_SETCARETINDEX: return SetCaretIndex(lb, int(w), l != 0);
    case LB_GETCARETINDEX: return IndexOrFirst(lb, lb.Caret);
    case LB_SETANCHORINDEX: return SetAnchorIndex(lb, int(w));
    case LB_GETANCHORINDEX: return IndexOrFirst(lb, lb.Anchor);
    case LB_SETHORIZONTALEXTENT: return SetHorizontalExtent(lb, int(w));
    case LB_GETHORIZONTALEXTENT: return lb.HorizontalExtent;
    case LB_SETCOUNT: return SetCount(lb, w);
    case LB_INITSTORAGE: return InitStorage(lb, w);
    case LB_SETTABSTOPS: return OnSetTabStops(lb, int(w), reinterpret_cast<const int*>(l));
    case LB_GETLISTBOXINFO: return VisibleCount(lb);
    default: return DefWindowProc(lb.Hwnd, msg, w, l);
  }
}

LRESULT Route(HWND hwnd, UINT msg, WPARAM w, LPARAM l, bool comboList) {
  return Lists().Route(hwnd, msg, w, l, [comboList](ListBox& lb, UINT m, WPARAM wp, LPARAM lp) {
    return ListMessage(lb, m, wp, lp, comboList);
  });
}

LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) { return Route(hwnd, msg, w, l, false); }
LRESULT ComboLBoxProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) { return Route(hwnd, msg, w, l, true); }

}  // namespace

void RegisterListBoxClass() {
  RegisterControlClass("LISTBOX", ListBoxProc, CS_PARENTDC);
  RegisterControlClass("ComboLBox", ComboLBoxProc, CS_SAVEBITS);
}
