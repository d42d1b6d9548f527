// The tree view: a hierarchy of items with text, images and state images, drawn with dotted lines
// and +/- buttons, expanded and collapsed by the user or by messages, with one selected item (the
// caret), label editing in a child editor, keyboard navigation and a vertical scroll bar. The
// parent hears about selection, expansion, editing, deletion, keys and clicks, and may refuse
// selection changes, expansions and edits.

#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/graphics/ImgList.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Strings.h"
#include "platform/windows/ComCtlInternal.h"

namespace {

using namespace comctl;

constexpr UINT_PTR EditTimer = 1;
constexpr int ButtonBox = 9;
constexpr int LabelPad = 2;
const char* const FallbackEditClass = "comctl_labeledit";

struct Node {
  Node* Parent = nullptr;
  std::vector<std::unique_ptr<Node>> Kids;
  String Text;
  bool TextCallback = false;
  int Image = 0, SelImage = 0;
  UINT State = 0;
  int Children = -2;  // cChildren as set; -2: from the items below
  LPARAM Param = 0;
  HTREEITEM Handle() { return reinterpret_cast<HTREEITEM>(this); }
  bool Expanded() const { return State & TVIS_EXPANDED; }
  int Level() const {
    int n = 0;
    for (Node* p = Parent; p && p->Parent; p = p->Parent) ++n;
    return n;
  }
};

int IndexIn(const Node* n) {
  auto& kids = n->Parent->Kids;
  for (size_t i = 0; i < kids.size(); ++i)
    if (kids[i].get() == n) return int(i);
  return -1;
}
Node* Sibling(const Node* n, int offset) {
  if (!n->Parent) return nullptr;
  int i = IndexIn(n) + offset;
  return i >= 0 && i < int(n->Parent->Kids.size()) ? n->Parent->Kids[size_t(i)].get() : nullptr;
}

// The label editor used when no EDIT class is registered: a single line of text typed at its end.
void FallbackEditChar(HWND hwnd, WPARAM ch) {
  String text = GetWindowText(hwnd);
  if (ch == 8) {
    while (!text.empty() && (BYTE(text.back()) & 0xC0) == 0x80) text.pop_back();
    if (!text.empty()) text.pop_back();
  } else if (ch >= 32 && !IsSurrogate(ch)) {  // the Basic Multilingual Plane
    text += WideToUtf8(std::u16string(1, char16_t(ch)));
  }
  SetWindowText(hwnd, text);
  InvalidateRect(hwnd, nullptr, TRUE);
}
void FallbackEditPaint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT r;
  GetClientRect(hwnd, &r);
  FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
  FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
  {
    TSelectedObject font(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    InflateRect(r, -2, 0);
    DrawText(dc, GetWindowText(hwnd), -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  EndPaint(hwnd, &ps);
}
LRESULT FallbackEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_WANTALLKEYS;
    case WM_CHAR: FallbackEditChar(hwnd, wParam); return 0;
    case WM_PAINT: FallbackEditPaint(hwnd); return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

class TreeView : public Control {
public:
  TreeView(HWND hwnd, const CREATESTRUCT&) : Control(hwnd) {}
  ~TreeView() override {
    if (editor_) FreeObjectInstance(std::exchange(editorHook_, WNDPROC()));
    FreeRetired();
  }

  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
      case TVM_INSERTITEM: return reinterpret_cast<LRESULT>(Insert(reinterpret_cast<const TVINSERTSTRUCT*>(lParam)));
      case TVM_DELETEITEM: return DeleteItem(reinterpret_cast<HTREEITEM>(lParam));
      case TVM_EXPAND: return ExpandItem(reinterpret_cast<HTREEITEM>(lParam), UINT(wParam));
      case TVM_GETITEMRECT: return ItemRect(BOOL(wParam), reinterpret_cast<RECT*>(lParam));
      case TVM_GETCOUNT: return LRESULT(live_.size());
      case TVM_GETINDENT: return indent_;
      case TVM_SETINDENT:
        indent_ = std::max(int(wParam), 8);
        Changed();
        return 0;
      case TVM_GETIMAGELIST: return reinterpret_cast<LRESULT>(wParam == TVSIL_STATE ? stateImages_ : images_);
      case TVM_SETIMAGELIST:
        return SetImageList(wParam == TVSIL_STATE ? stateImages_ : images_, reinterpret_cast<HIMAGELIST>(lParam));
      case TVM_GETNEXTITEM: return reinterpret_cast<LRESULT>(Next(UINT(wParam), reinterpret_cast<HTREEITEM>(lParam)));
      case TVM_SELECTITEM: return SelectItem(UINT(wParam), reinterpret_cast<HTREEITEM>(lParam));
      case TVM_GETITEM: return GetItem(reinterpret_cast<TVITEM*>(lParam));
      case TVM_SETITEM: return SetItem(reinterpret_cast<const TVITEM*>(lParam));
      case TVM_GETITEMSTATE: return GetItemState(reinterpret_cast<HTREEITEM>(wParam), UINT(lParam));
      case TVM_EDITLABEL: return reinterpret_cast<LRESULT>(EditLabel(Find(reinterpret_cast<HTREEITEM>(lParam))));
      case TVM_ENDEDITLABELNOW: return EndEdit(wParam != 0);
      case TVM_GETEDITCONTROL: return reinterpret_cast<LRESULT>(editor_);
      case TVM_GETVISIBLECOUNT: return VisibleRows();
      case TVM_HITTEST: return HitTestItem(reinterpret_cast<TVHITTESTINFO*>(lParam));
      case TVM_ENSUREVISIBLE: return EnsureItemVisible(reinterpret_cast<HTREEITEM>(lParam));
      case TVM_SORTCHILDREN: return SortItems(ParentArg(reinterpret_cast<HTREEITEM>(lParam)), wParam != 0, nullptr);
      case TVM_SORTCHILDRENCB: return SortItemsBy(reinterpret_cast<const TVSORTCB*>(lParam));
      case TVM_SETITEMHEIGHT: return SetItemHeight(int(wParam));
      case TVM_GETITEMHEIGHT: return ItemHeight();
      case TVM_SETBKCOLOR: return SwapColor(bkColor_, COLORREF(lParam));
      case TVM_GETBKCOLOR: return LRESULT(bkColor_);
      case TVM_SETTEXTCOLOR: return SwapColor(textColor_, COLORREF(lParam));
      case TVM_GETTEXTCOLOR: return LRESULT(textColor_);
      case WM_LBUTTONDOWN: LeftDown(PointOf(lParam)); return 0;
      case WM_LBUTTONDBLCLK: DoubleClick(PointOf(lParam)); return 0;
      case WM_RBUTTONDOWN: NotifyCode(NM_RCLICK); return 0;
      case WM_TIMER:
        if (wParam == EditTimer) EditAfterDelay();
        return 0;
      case WM_KEYDOWN: Key(int(wParam)); return 0;
      case WM_CHAR: Char(char16_t(wParam)); return 0;
      case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
      case WM_SETFOCUS:
      case WM_KILLFOCUS: Invalidate(); return 0;
      case WM_VSCROLL: VScroll(LOWORD(wParam)); return 0;
      case WM_MOUSEWHEEL: ScrollTo(top_ - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3); return 0;
      case WM_SIZE: UpdateScroll(); return 0;
      default: return Default(msg, wParam, lParam);
    }
  }

private:
  // ---- Messages -----------------------------------------------------------------------------
  LRESULT ExpandItem(HTREEITEM h, UINT code) {
    Node* n = Find(h);
    return n && Expand(n, code, false, false);
  }
  LRESULT SetImageList(HIMAGELIST& slot, HIMAGELIST list) {
    HIMAGELIST old = std::exchange(slot, list);
    Changed();
    return reinterpret_cast<LRESULT>(old);
  }
  LRESULT GetItemState(HTREEITEM h, UINT mask) const {
    Node* n = Find(h);
    return n ? LRESULT(n->State & mask) : 0;
  }
  LRESULT HitTestItem(TVHITTESTINFO* info) {
    if (!info) return 0;
    Node* n = nullptr;
    info->flags = HitTest(info->pt, n);
    info->hItem = n ? n->Handle() : nullptr;
    return reinterpret_cast<LRESULT>(info->hItem);
  }
  LRESULT EnsureItemVisible(HTREEITEM h) {
    Node* n = Find(h);
    return n && EnsureVisible(n);
  }
  LRESULT SortItems(Node* parent, bool recurse, const TVSORTCB* sort) {
    if (!parent) return FALSE;
    SortChildren(parent, recurse, sort);
    return TRUE;
  }
  LRESULT SortItemsBy(const TVSORTCB* sort) {
    if (!sort || !sort->lpfnCompare) return FALSE;
    return SortItems(ParentArg(sort->hParent), false, sort);
  }
  LRESULT SetItemHeight(int height) {
    int old = ItemHeight();
    itemHeight_ = height > 0 ? height : 0;
    Changed();
    return old;
  }
  // A tree no longer on the screen (it or its window hidden during the pause) starts no editing:
  // no editor may take the focus in a tree nobody sees.
  void EditAfterDelay() {
    KillTimer(GetHwnd(), EditTimer);
    if (caret_ && IsWindowVisible(GetHwnd())) EditLabel(caret_);
  }

  // ---- Items --------------------------------------------------------------------------------
  Node* Find(HTREEITEM h) const {
    auto* n = reinterpret_cast<Node*>(h);
    return live_.count(n) ? n : nullptr;
  }
  // An item, or the invisible root for nullptr and TVI_ROOT.
  Node* ParentArg(HTREEITEM h) {
    if (!h || h == TVI_ROOT) return &root_;
    return Find(h);
  }
  bool HasChildren(Node* n) {
    if (n->Children == -2) return !n->Kids.empty();
    if (n->Children == I_CHILDRENCALLBACK) {
      NMTVDISPINFO di = DispInfo(n, TVIF_CHILDREN);
      return di.item.cChildren != 0;
    }
    return n->Children != 0;
  }
  NMTVDISPINFO DispInfo(Node* n, UINT mask, char* buffer = nullptr, int size = 0) {
    NMTVDISPINFO di;
    di.item.mask = mask;
    di.item.hItem = n->Handle();
    di.item.state = n->State;
    di.item.lParam = n->Param;
    di.item.pszText = buffer;
    di.item.cchTextMax = size;
    Notify(di.hdr, TVN_GETDISPINFO);
    return di;
  }
  String TextOf(Node* n) {
    if (!n->TextCallback) return n->Text;
    char buffer[260] = {};
    NMTVDISPINFO di = DispInfo(n, TVIF_TEXT, buffer, sizeof buffer);
    return di.item.pszText ? String(di.item.pszText) : String();
  }
  int ImageOf(Node* n, bool selected) {
    int image = selected ? n->SelImage : n->Image;
    if (image != I_IMAGECALLBACK) return image;
    NMTVDISPINFO di = DispInfo(n, selected ? TVIF_SELECTEDIMAGE : TVIF_IMAGE);
    return selected ? di.item.iSelectedImage : di.item.iImage;
  }

  void Apply(Node* n, const TVITEM& item) {
    UINT m = item.mask;
    if (m & TVIF_TEXT) {
      n->TextCallback = item.pszText == LPSTR_TEXTCALLBACK;
      n->Text = n->TextCallback || !item.pszText ? String() : String(item.pszText);
    }
    if (m & TVIF_IMAGE) n->Image = item.iImage;
    if (m & TVIF_SELECTEDIMAGE) n->SelImage = item.iSelectedImage;
    if (m & TVIF_PARAM) n->Param = item.lParam;
    if (m & TVIF_CHILDREN) n->Children = item.cChildren;
    if (m & TVIF_STATE) {
      // Selection belongs to the caret; expansion goes through Expand.
      UINT mask = item.stateMask & ~UINT(TVIS_SELECTED);
      n->State = (n->State & ~mask) | (item.state & mask);
    }
  }

  HTREEITEM Insert(const TVINSERTSTRUCT* is) {
    if (!is) return nullptr;
    Node* parent = ParentArg(is->hParent);
    if (!parent) return nullptr;
    auto node = std::make_unique<Node>();
    node->Parent = parent;
    Apply(node.get(), is->item);
    node->State &= ~UINT(TVIS_SELECTED | TVIS_EXPANDED);
    auto& kids = parent->Kids;
    size_t at = kids.size();
    HTREEITEM after = is->hInsertAfter;
    if (after == TVI_FIRST)
      at = 0;
    else if (after == TVI_SORT)
      at = SortedPosition(parent, TextOf(node.get()));
    else if (after && after != TVI_LAST) {
      Node* sibling = Find(after);
      if (sibling && sibling->Parent == parent) at = size_t(IndexIn(sibling)) + 1;
    }
    Node* raw = node.get();
    kids.insert(kids.begin() + long(at), std::move(node));
    live_.insert(raw);
    Changed();
    return raw->Handle();
  }
  size_t SortedPosition(Node* parent, const String& text) {
    size_t i = 0;
    while (i < parent->Kids.size() && AnsiCompareText(TextOf(parent->Kids[i].get()), text) <= 0) ++i;
    return i;
  }

  LRESULT DeleteItem(HTREEITEM h) {
    if (!h || h == TVI_ROOT) {
      EndEdit(true);
      while (!root_.Kids.empty()) Delete(root_.Kids.back().get());
      return TRUE;
    }
    Node* n = Find(h);
    if (!n) return FALSE;
    if (editing_ && (editing_ == n || Within(editing_, n))) EndEdit(true);
    Delete(n);
    return TRUE;
  }
  static bool Within(Node* n, Node* ancestor) {
    for (Node* p = n->Parent; p; p = p->Parent)
      if (p == ancestor) return true;
    return false;
  }
  // Children go first; each item is announced before it goes.
  void Delete(Node* n) {
    while (!n->Kids.empty()) Delete(n->Kids.back().get());
    NMTREEVIEW nm;
    nm.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
    nm.itemOld.hItem = n->Handle();
    nm.itemOld.lParam = n->Param;
    Notify(nm.hdr, TVN_DELETEITEM);
    if (caret_ == n) caret_ = nullptr;
    if (dropHilite_ == n) dropHilite_ = nullptr;
    live_.erase(n);
    auto& kids = n->Parent->Kids;
    kids.erase(kids.begin() + IndexIn(n));
    Changed();
  }

  LRESULT GetItem(TVITEM* item) {
    Node* n = item ? Find(item->hItem) : nullptr;
    if (!n) return FALSE;
    UINT m = item->mask;
    if (m & TVIF_TEXT) CopyOut(TextOf(n), item->pszText, item->cchTextMax);
    if (m & TVIF_IMAGE) item->iImage = ImageOf(n, false);
    if (m & TVIF_SELECTEDIMAGE) item->iSelectedImage = ImageOf(n, true);
    if (m & TVIF_PARAM) item->lParam = n->Param;
    if (m & TVIF_CHILDREN) item->cChildren = n->Children == -2 ? (n->Kids.empty() ? 0 : 1) : n->Children;
    if (m & TVIF_STATE) item->state = n->State & item->stateMask;
    return TRUE;
  }
  LRESULT SetItem(const TVITEM* item) {
    Node* n = item ? Find(item->hItem) : nullptr;
    if (!n) return FALSE;
    Apply(n, *item);
    Changed();
    return TRUE;
  }

  // ---- Navigation ---------------------------------------------------------------------------
  // The items a user can see by scrolling: those whose ancestors are all expanded.
  std::vector<Node*> Visible() const {
    std::vector<Node*> out;
    Collect(&root_, out);
    return out;
  }
  static void Collect(const Node* parent, std::vector<Node*>& out) {
    for (auto& k : parent->Kids) {
      out.push_back(k.get());
      if (k->Expanded()) Collect(k.get(), out);
    }
  }
  int RowOf(Node* n) const {
    auto v = Visible();
    auto it = std::find(v.begin(), v.end(), n);
    return it == v.end() ? -1 : int(it - v.begin());
  }
  Node* VisibleAt(int row) const {
    auto v = Visible();
    return row >= 0 && row < int(v.size()) ? v[size_t(row)] : nullptr;
  }

  HTREEITEM Next(UINT code, HTREEITEM h) {
    Node* n = Find(h);
    Node* r = nullptr;
    switch (code) {
      case TVGN_ROOT: r = root_.Kids.empty() ? nullptr : root_.Kids.front().get(); break;
      case TVGN_NEXT: r = n ? Sibling(n, 1) : nullptr; break;
      case TVGN_PREVIOUS: r = n ? Sibling(n, -1) : nullptr; break;
      case TVGN_PARENT: r = n && n->Parent != &root_ ? n->Parent : nullptr; break;
      case TVGN_CHILD: {
        Node* p = h ? n : &root_;
        r = p && !p->Kids.empty() ? p->Kids.front().get() : nullptr;
        break;
      }
      case TVGN_FIRSTVISIBLE: r = VisibleAt(top_); break;
      case TVGN_NEXTVISIBLE: r = n && RowOf(n) >= 0 ? VisibleAt(RowOf(n) + 1) : nullptr; break;
      case TVGN_PREVIOUSVISIBLE: r = n && RowOf(n) > 0 ? VisibleAt(RowOf(n) - 1) : nullptr; break;
      case TVGN_LASTVISIBLE: {
        auto v = Visible();
        r = v.empty() ? nullptr : v.back();
        break;
      }
      case TVGN_CARET: r = caret_; break;
      case TVGN_DROPHILITE: r = dropHilite_; break;
      default: break;
    }
    return r ? r->Handle() : nullptr;
  }

  // ---- Selection ----------------------------------------------------------------------------
  LRESULT SelectItem(UINT code, HTREEITEM h) {
    Node* n = Find(h);
    if (h && !n) return FALSE;
    switch (code) {
      case TVGN_CARET: return Select(n, TVC_UNKNOWN);
      case TVGN_DROPHILITE:
        dropHilite_ = n;
        Invalidate();
        return TRUE;
      case TVGN_FIRSTVISIBLE:
        if (!n) return FALSE;
        EnsureVisible(n);
        ScrollTo(RowOf(n));
        return TRUE;
      default: return FALSE;
    }
  }
  // Moves the caret, asking first; false when the parent refused.
  bool Select(Node* n, UINT action) {
    if (n == caret_) {
      if (n) EnsureVisible(n);
      return true;
    }
    NMTREEVIEW nm;
    nm.action = action;
    Describe(caret_, nm.itemOld);
    Describe(n, nm.itemNew);
    if (Notify(nm.hdr, TVN_SELCHANGING)) return false;
    if (caret_) caret_->State &= ~UINT(TVIS_SELECTED);
    caret_ = n;
    if (n) {
      n->State |= TVIS_SELECTED;
      EnsureVisible(n);
    }
    Invalidate();
    Describe(caret_, nm.itemNew);
    Notify(nm.hdr, TVN_SELCHANGED);
    return true;
  }
  static void Describe(Node* n, TVITEM& item) {
    item.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    item.hItem = n ? n->Handle() : nullptr;
    item.state = n ? n->State : 0;
    item.stateMask = 0xFFFF;
    item.lParam = n ? n->Param : 0;
  }

  // ---- Expansion ----------------------------------------------------------------------------
  // user: a user's action (always announced); messages announce only the first expansion.
  bool Expand(Node* n, UINT code, bool user, bool byKeyboard) {
    UINT action = code & 0x3;
    bool expand = action == TVE_EXPAND || (action == TVE_TOGGLE && !n->Expanded());
    if (action == 0) return false;
    if (expand == n->Expanded()) return false;
    if (expand && !HasChildren(n)) return false;
    bool announce = user || (expand && !(n->State & TVIS_EXPANDEDONCE));
    NMTREEVIEW nm;
    nm.action = expand ? TVE_EXPAND : TVE_COLLAPSE;
    Describe(n, nm.itemNew);
    if (announce && Notify(nm.hdr, TVN_ITEMEXPANDING)) return false;
    if (expand)
      n->State |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    else
      n->State &= ~UINT(TVIS_EXPANDED);
    if (!expand && (code & TVE_COLLAPSERESET)) {
      while (!n->Kids.empty()) Delete(n->Kids.back().get());
      n->State &= ~UINT(TVIS_EXPANDEDONCE);
    }
    // A caret hidden by collapsing moves up to the collapsed item.
    if (!expand && caret_ && Within(caret_, n)) Select(n, byKeyboard ? TVC_BYKEYBOARD : TVC_UNKNOWN);
    Changed();
    Describe(n, nm.itemNew);
    if (announce) Notify(nm.hdr, TVN_ITEMEXPANDED);
    return true;
  }
  bool EnsureVisible(Node* n) {
    bool changed = false;
    for (Node* p = n->Parent; p && p != &root_; p = p->Parent)
      if (!p->Expanded()) changed |= Expand(p, TVE_EXPAND, false, false);
    int row = RowOf(n), rows = std::max(1, VisibleRows());
    if (row < top_)
      ScrollTo(row);
    else if (row >= top_ + rows)
      ScrollTo(row - rows + 1);
    return changed;
  }

  void SortChildren(Node* n, bool recurse, const TVSORTCB* sort) {
    auto& kids = n->Kids;
    std::stable_sort(kids.begin(), kids.end(), [&](const std::unique_ptr<Node>& a, const std::unique_ptr<Node>& b) {
      if (sort) return sort->lpfnCompare(a->Param, b->Param, sort->lParam) < 0;
      return AnsiCompareText(TextOf(a.get()), TextOf(b.get())) < 0;
    });
    if (recurse)
      for (auto& k : kids) SortChildren(k.get(), true, nullptr);
    Changed();
  }

  // ---- Geometry -----------------------------------------------------------------------------
  int ItemHeight() const {
    if (itemHeight_) return itemHeight_;
    int text = Measure(*this, [](HDC dc) { return TextHeight(dc); }) + 3;
    int image = images_ ? images_->GetHeight() : 0;
    int state = stateImages_ ? stateImages_->GetHeight() : 0;
    return std::max({text, image, state, 16});
  }
  int VisibleRows() const { return GetClient().Bottom / ItemHeight(); }
  bool RootSlot() const { return Has(TVS_LINESATROOT) && (GetStyle() & (TVS_HASLINES | TVS_HASBUTTONS)); }
  // The left edge of the item's own column (its button and lines sit in the column before it).
  int ColumnX(const Node* n) const { return (n->Level() + (RootSlot() ? 1 : 0)) * indent_; }

  struct Parts {
    RECT Row, Button, State, Icon, Label;
  };
  Parts PartsOf(Node* n, int row) {
    Parts p;
    int h = ItemHeight(), y = (row - top_) * h;
    p.Row = RECT{0, y, GetClient().Right, y + h};
    int x = ColumnX(n);
    p.Button = RECT{x - indent_, y, x, y + h};
    int stateIndex = int((n->State & TVIS_STATEIMAGEMASK) >> 12);
    int sw = stateImages_ && stateIndex > 0 ? stateImages_->GetWidth() : 0;
    p.State = RECT{x, y, x + sw, y + h};
    x += sw;
    int iw = images_ ? images_->GetWidth() + 1 : 0;
    p.Icon = RECT{x, y, x + iw, y + h};
    x += iw;
    String text = TextOf(n);
    int tw = Measure(*this, [&](HDC dc) { return TextSize(dc, text).cx; });
    p.Label = RECT{x, y, x + tw + 2 * LabelPad, y + h};
    return p;
  }

  LRESULT ItemRect(BOOL textOnly, RECT* r) {
    if (!r) return FALSE;
    Node* n = Find(*reinterpret_cast<HTREEITEM*>(r));
    int row = n ? RowOf(n) : -1;
    if (row < 0) return FALSE;
    Parts p = PartsOf(n, row);
    *r = textOnly ? p.Label : p.Row;
    return TRUE;
  }

  UINT HitTest(POINT pt, Node*& n) {
    n = nullptr;
    RECT c = GetClient();
    UINT outside = 0;
    if (pt.Y < 0) outside |= TVHT_ABOVE;
    if (pt.Y >= c.Bottom) outside |= TVHT_BELOW;
    if (pt.X < 0) outside |= TVHT_TOLEFT;
    if (pt.X >= c.Right) outside |= TVHT_TORIGHT;
    if (outside) return outside;
    n = VisibleAt(top_ + pt.Y / ItemHeight());
    if (!n) return TVHT_NOWHERE;
    Parts p = PartsOf(n, RowOf(n));
    if (pt.X >= p.Label.Right) return TVHT_ONITEMRIGHT;
    if (pt.X >= p.Label.Left) return TVHT_ONITEMLABEL;
    if (pt.X >= p.Icon.Left && p.Icon.Right > p.Icon.Left) return TVHT_ONITEMICON;
    if (pt.X >= p.State.Left && p.State.Right > p.State.Left) return TVHT_ONITEMSTATEICON;
    if (pt.X >= p.Button.Left && Has(TVS_HASBUTTONS) && HasChildren(n) && (n->Parent != &root_ || RootSlot()))
      return TVHT_ONITEMBUTTON;
    return TVHT_ONITEMINDENT;
  }

  // ---- Scrolling ----------------------------------------------------------------------------
  void Changed() {
    UpdateScroll();
    Invalidate();
  }
  void UpdateScroll() {
    int count = int(Visible().size()), rows = std::max(1, VisibleRows());
    top_ = std::clamp(top_, 0, std::max(0, count - rows));
    if (Has(TVS_NOSCROLL)) return;
    bool need = count > rows;
    if (need != scrollShown_) {
      scrollShown_ = need;
      ShowScrollBar(GetHwnd(), SB_VERT, need);
      rows = std::max(1, VisibleRows());
    }
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = std::max(0, count - 1);
    si.nPage = UINT(rows);
    si.nPos = top_;
    SetScrollInfo(GetHwnd(), SB_VERT, &si, TRUE);
  }
  void ScrollTo(int row) {
    int count = int(Visible().size());
    int top = std::clamp(row, 0, std::max(0, count - std::max(1, VisibleRows())));
    if (top == top_) return;
    top_ = top;
    Changed();
  }
  void VScroll(int code) {
    int rows = std::max(1, VisibleRows());
    switch (code) {
      case SB_LINEUP: ScrollTo(top_ - 1); break;
      case SB_LINEDOWN: ScrollTo(top_ + 1); break;
      case SB_PAGEUP: ScrollTo(top_ - rows); break;
      case SB_PAGEDOWN: ScrollTo(top_ + rows); break;
      case SB_TOP: ScrollTo(0); break;
      case SB_BOTTOM: ScrollTo(int(Visible().size())); break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: {
        SCROLLINFO si;
        si.fMask = SIF_TRACKPOS;
        GetScrollInfo(GetHwnd(), SB_VERT, &si);
        ScrollTo(si.nTrackPos);
        break;
      }
      default: break;
    }
  }

  // ---- Mouse and keyboard -------------------------------------------------------------------
  void LeftDown(POINT pt) {
    Node* n = nullptr;
    UINT hit = HitTest(pt, n);
    bool wasCaret = n && n == caret_ && GetFocus() == GetHwnd();
    if (GetFocus() != GetHwnd()) SetFocus(GetHwnd());
    if (editor_) EndEdit(false);
    if (hit == TVHT_ONITEMBUTTON) {
      Expand(n, TVE_TOGGLE, true, false);
    } else if (hit == TVHT_ONITEMSTATEICON && Has(TVS_CHECKBOXES)) {
      ToggleCheck(n);
    } else if (n && (hit & (TVHT_ONITEM | (Has(TVS_FULLROWSELECT) ? TVHT_ONITEMRIGHT | TVHT_ONITEMINDENT : 0)))) {
      if (Select(n, TVC_BYMOUSE) && wasCaret && hit == TVHT_ONITEMLABEL && Has(TVS_EDITLABELS))
        SetTimer(GetHwnd(), EditTimer, GetDoubleClickTime(), nullptr);
    }
    NotifyCode(NM_CLICK);
  }
  void DoubleClick(POINT pt) {
    KillTimer(GetHwnd(), EditTimer);
    Node* n = nullptr;
    UINT hit = HitTest(pt, n);
    if (hit == TVHT_ONITEMBUTTON) return LeftDown(pt);  // a second click on the button
    if (NotifyCode(NM_DBLCLK)) return;
    if (n && (hit & TVHT_ONITEM)) Expand(n, TVE_TOGGLE, true, false);
  }
  void ToggleCheck(Node* n) {
    UINT index = (n->State & TVIS_STATEIMAGEMASK) >> 12;
    n->State = (n->State & ~UINT(TVIS_STATEIMAGEMASK)) | INDEXTOSTATEIMAGEMASK(index == 2 ? 1 : 2);
    Invalidate();
  }

  void Key(int vk) {
    NMTVKEYDOWN nm;
    nm.wVKey = WORD(vk);
    Notify(nm.hdr, TVN_KEYDOWN);
    Node* c = caret_;
    auto v = Visible();
    int row = c ? RowOf(c) : -1;
    int page = std::max(1, VisibleRows() - 1);
    auto go = [&](int r) {
      if (!v.empty()) Select(v[size_t(std::clamp(r, 0, int(v.size()) - 1))], TVC_BYKEYBOARD);
    };
    switch (vk) {
      case VK_UP: go(row < 0 ? 0 : row - 1); break;
      case VK_DOWN: go(row + 1); break;
      case VK_HOME: go(0); break;
      case VK_END: go(int(v.size()) - 1); break;
      case VK_PRIOR: go(row - page); break;
      case VK_NEXT: go(row + page); break;
      case VK_LEFT:
        if (c && c->Expanded())
          Expand(c, TVE_COLLAPSE, true, true);
        else if (c && c->Parent != &root_)
          Select(c->Parent, TVC_BYKEYBOARD);
        break;
      case VK_RIGHT:
        if (c && !c->Expanded() && HasChildren(c))
          Expand(c, TVE_EXPAND, true, true);
        else if (c && c->Expanded() && !c->Kids.empty())
          Select(c->Kids.front().get(), TVC_BYKEYBOARD);
        break;
      case VK_ADD:
        if (c) Expand(c, TVE_EXPAND, true, true);
        break;
      case VK_SUBTRACT:
        if (c) Expand(c, TVE_COLLAPSE, true, true);
        break;
      case VK_RETURN: NotifyCode(NM_RETURN); break;
      case VK_F2:
        if (c && Has(TVS_EDITLABELS)) EditLabel(c);
        break;
      case VK_SPACE:
        if (c && Has(TVS_CHECKBOXES)) ToggleCheck(c);
        break;
      default: break;
    }
  }
  void Char(char16_t ch) {
    if (!caret_) return;
    if (ch == u'+') Expand(caret_, TVE_EXPAND, true, true);
    if (ch == u'-') Expand(caret_, TVE_COLLAPSE, true, true);
  }

  // ---- Label editing ------------------------------------------------------------------------
  HWND EditLabel(Node* n) {
    if (!n) return nullptr;
    if (editor_) EndEdit(false);
    FreeRetired();
    if (!Find(n->Handle())) return nullptr;
    if (GetFocus() != GetHwnd()) SetFocus(GetHwnd());
    EnsureVisible(n);
    NMTVDISPINFO di;
    Describe(n, di.item);
    String text = TextOf(n);
    di.item.mask |= TVIF_TEXT;
    di.item.pszText = text.data();
    if (Notify(di.hdr, TVN_BEGINLABELEDIT)) return nullptr;
    Parts p = PartsOf(n, RowOf(n));
    RECT r = p.Label;
    r.Right = std::max(r.Right + 20, r.Left + 60);
    WNDCLASS probe;
    const char* cls = GetClassInfo(nullptr, "EDIT", &probe) ? "EDIT" : FallbackEditClass;
    editor_ = CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, r.Left, r.Top,
                             r.Right - r.Left, r.Bottom - r.Top, GetHwnd(), nullptr, nullptr, nullptr);
    if (!editor_) return nullptr;
    editing_ = n;
    SendMessage(editor_, WM_SETFONT, reinterpret_cast<WPARAM>(GetUsedFont()), 0);
    SendMessage(editor_, EM_SETSEL, 0, -1);
    editorHook_ = MakeObjectInstance([this, proc = WNDPROC::FromLongPtr(GetWindowLongPtr(editor_, GWLP_WNDPROC)),
                                      hwnd = editor_](TMessage& m) { EditorMessage(proc, hwnd, m); });
    SetWindowLongPtr(editor_, GWLP_WNDPROC, editorHook_.ToLongPtr());
    SetFocus(editor_);
    return editor_;
  }
  // Enter keeps the text, Escape drops it, and so does losing the focus keep it.
  void EditorMessage(WNDPROC next, HWND hwnd, TMessage& m) {
    if (m.Msg == WM_GETDLGCODE)
      m.Result = DLGC_WANTALLKEYS | CallWindowProc(next, hwnd, m.Msg, m.WParam, m.LParam);
    else if (m.Msg == WM_KEYDOWN && (m.WParam == WPARAM(VK_RETURN) || m.WParam == WPARAM(VK_ESCAPE)))
      EndEdit(m.WParam == WPARAM(VK_ESCAPE));
    else if (m.Msg == WM_CHAR && (m.WParam == '\r' || m.WParam == 27))
      m.Result = 0;
    else {
      m.Result = CallWindowProc(next, hwnd, m.Msg, m.WParam, m.LParam);
      if (m.Msg == WM_KILLFOCUS && hwnd == editor_) EndEdit(false);
    }
  }
  LRESULT EndEdit(bool cancel) {
    if (!editor_) return FALSE;
    HWND editor = std::exchange(editor_, nullptr);
    Node* n = std::exchange(editing_, nullptr);
    String text = GetWindowText(editor);
    // The editor's procedure may be on the stack: retire it, free it later.
    retired_.push_back(std::exchange(editorHook_, WNDPROC()));
    bool hadFocus = GetFocus() == editor;
    ShowWindow(editor, SW_HIDE);
    if (n && Find(n->Handle())) {
      NMTVDISPINFO di;
      Describe(n, di.item);
      di.item.mask |= TVIF_TEXT;
      di.item.pszText = cancel ? nullptr : text.data();
      LRESULT accept = Notify(di.hdr, TVN_ENDLABELEDIT);
      if (!cancel && accept && Find(n->Handle()) && !n->TextCallback) n->Text = text;
    }
    DestroyWindow(editor);
    if (hadFocus) SetFocus(GetHwnd());
    Changed();
    return TRUE;
  }
  void FreeRetired() {
    for (WNDPROC p : retired_) FreeObjectInstance(p);
    retired_.clear();
  }

  // ---- Painting -----------------------------------------------------------------------------
  LRESULT SwapColor(COLORREF& slot, COLORREF color) {
    COLORREF old = std::exchange(slot, color);
    Invalidate();
    return LRESULT(old);
  }
  COLORREF Back() const { return bkColor_ == CLR_NONE ? GetSysColor(COLOR_WINDOW) : bkColor_; }
  COLORREF Fore() const { return textColor_ == CLR_NONE ? GetSysColor(COLOR_WINDOWTEXT) : textColor_; }

  LRESULT CustomDraw(DWORD stage, HDC dc, const RECT& rc, Node* n, NMTVCUSTOMDRAW& nm) {
    nm.nmcd.dwDrawStage = stage;
    nm.nmcd.hdc = dc;
    nm.nmcd.rc = rc;
    nm.nmcd.dwItemSpec = n ? reinterpret_cast<DWORD_PTR>(n->Handle()) : 0;
    nm.nmcd.lItemlParam = n ? n->Param : 0;
    nm.iLevel = n ? n->Level() : 0;
    return Notify(nm.nmcd.hdr, NM_CUSTOMDRAW);
  }

  void Paint(HDC dc) override {
    RECT c = GetClient();
    FillSolid(dc, c, Back());
    NMTVCUSTOMDRAW whole;
    LRESULT want = CustomDraw(CDDS_PREPAINT, dc, c, nullptr, whole);
    if (want & CDRF_SKIPDEFAULT) return;
    SetBkMode(dc, TRANSPARENT);
    auto v = Visible();
    int rows = c.Bottom / ItemHeight() + 1;
    for (int row = top_; row < int(v.size()) && row < top_ + rows; ++row) {
      Node* n = v[size_t(row)];
      Parts p = PartsOf(n, row);
      bool selected =
          (n == caret_ && (GetFocus() == GetHwnd() || Has(TVS_SHOWSELALWAYS) || editor_)) || n == dropHilite_;
      bool focused = GetFocus() == GetHwnd();
      NMTVCUSTOMDRAW nm;
      nm.nmcd.uItemState = (selected ? CDIS_SELECTED : 0u) | (n == caret_ && focused ? CDIS_FOCUS : 0u);
      nm.clrText = selected && focused ? GetSysColor(COLOR_HIGHLIGHTTEXT) : Fore();
      nm.clrTextBk = selected ? GetSysColor(focused || n == dropHilite_ ? COLOR_HIGHLIGHT : COLOR_BTNFACE) : Back();
      LRESULT item = (want & CDRF_NOTIFYITEMDRAW) ? CustomDraw(CDDS_ITEMPREPAINT, dc, p.Row, n, nm) : CDRF_DODEFAULT;
      if (!(item & CDRF_SKIPDEFAULT)) PaintItem(dc, n, p, selected, nm);
      if (item & CDRF_NOTIFYPOSTPAINT) CustomDraw(CDDS_ITEMPOSTPAINT, dc, p.Row, n, nm);
    }
    if (want & CDRF_NOTIFYPOSTPAINT) CustomDraw(CDDS_POSTPAINT, dc, c, nullptr, whole);
  }

  void PaintItem(HDC dc, Node* n, const Parts& p, bool selected, const NMTVCUSTOMDRAW& nm) {
    if (Has(TVS_HASLINES) && !Has(TVS_FULLROWSELECT)) PaintLines(dc, n, p.Row);
    if (Has(TVS_HASBUTTONS) && HasChildren(n) && (n->Parent != &root_ || RootSlot())) PaintButton(dc, n, p.Button);
    int stateIndex = int((n->State & TVIS_STATEIMAGEMASK) >> 12);
    if (stateImages_ && stateIndex > 0 && stateIndex < stateImages_->GetCount())
      ImageList_DrawEx(stateImages_, stateIndex, dc, p.State.Left,
                       p.State.Top + (p.State.Bottom - p.State.Top - stateImages_->GetHeight()) / 2, 0, 0, CLR_NONE,
                       CLR_NONE, ILD_TRANSPARENT);
    if (images_) {
      int image = ImageOf(n, n == caret_);
      if (image >= 0 && image < images_->GetCount())
        ImageList_DrawEx(images_, image, dc, p.Icon.Left,
                         p.Icon.Top + (p.Icon.Bottom - p.Icon.Top - images_->GetHeight()) / 2, 0, 0, CLR_NONE, CLR_NONE,
                         ILD_TRANSPARENT);
    }
    RECT label = p.Label;
    if (Has(TVS_FULLROWSELECT)) label.Right = p.Row.Right;
    if (selected || nm.clrTextBk != Back()) FillSolid(dc, label, nm.clrTextBk);
    SetTextColor(dc, nm.clrText);
    RECT text = label;
    text.Left += LabelPad;
    if (n != editing_) DrawText(dc, TextOf(n), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (n == caret_ && GetFocus() == GetHwnd()) DrawFocusRect(dc, &label);
  }

  // Dotted lines: through the columns of ancestors that have siblings below, and into the item.
  void PaintLines(HDC dc, Node* n, const RECT& row) {
    COLORREF color = GetSysColor(COLOR_BTNSHADOW);
    int mid = (row.Top + row.Bottom) / 2;
    bool rootLines = RootSlot();
    auto vertical = [&](int x, int y0, int y1) {
      for (int y = y0 + ((y0 + x) & 1); y < y1; y += 2) SetPixelV(dc, x, y, color);
    };
    if (n->Parent == &root_ && !rootLines) return;
    int x = ColumnX(n) - indent_ / 2 - 1;
    for (int hx = x + ((x + mid) & 1); hx < ColumnX(n); hx += 2) SetPixelV(dc, hx, mid, color);
    bool above = Sibling(n, -1) || n->Parent != &root_;
    vertical(x, above ? row.Top : mid, Sibling(n, 1) ? row.Bottom : mid + 1);
    for (Node* a = n->Parent; a && a != &root_; a = a->Parent) {
      if (a->Parent == &root_ && !rootLines) break;
      if (Sibling(a, 1)) vertical(ColumnX(a) - indent_ / 2 - 1, row.Top, row.Bottom);
    }
  }
  void PaintButton(HDC dc, Node* n, const RECT& cell) {
    int cx = (cell.Left + cell.Right) / 2 - 1, cy = (cell.Top + cell.Bottom) / 2;
    RECT box{cx - ButtonBox / 2, cy - ButtonBox / 2, cx + ButtonBox / 2 + 1, cy + ButtonBox / 2 + 1};
    FillSolid(dc, box, Back());
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
    FrameRect(dc, &box, frame);
    DeleteObject(frame);
    COLORREF sign = GetSysColor(COLOR_WINDOWTEXT);
    FillSolid(dc, RECT{cx - 2, cy, cx + 3, cy + 1}, sign);
    if (!n->Expanded()) FillSolid(dc, RECT{cx, cy - 2, cx + 1, cy + 3}, sign);
  }

  Node root_;
  std::unordered_set<Node*> live_;
  Node* caret_ = nullptr;
  Node* dropHilite_ = nullptr;
  Node* editing_ = nullptr;
  HWND editor_ = nullptr;
  WNDPROC editorHook_;
  std::vector<WNDPROC> retired_;
  HIMAGELIST images_ = nullptr, stateImages_ = nullptr;
  int indent_ = 19;
  int itemHeight_ = 0;
  int top_ = 0;
  bool scrollShown_ = false;
  COLORREF bkColor_ = CLR_NONE, textColor_ = CLR_NONE;
};

}  // namespace

void RegisterTreeViewClass() {
  RegisterControl<TreeView>(WC_TREEVIEW, CS_DBLCLKS, -1);
  WNDCLASS wc;
  wc.lpfnWndProc = FallbackEditProc;
  wc.hCursor = LoadCursor(nullptr, IDC_IBEAM);
  wc.lpszClassName = FallbackEditClass;
  RegisterClass(wc);
}
