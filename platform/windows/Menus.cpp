// Menu objects: creation, items, states and queries.

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "platform/rtl/Strings.h"
#include "platform/windows/MenuInternal.h"
#include "platform/windows/WinInternal.h"

using namespace menus;

namespace {

constexpr UINT kTypeFlags = MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW | MF_MENUBARBREAK | MF_MENUBREAK | MF_RIGHTJUSTIFY;
constexpr UINT kStateFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT;
constexpr UINT kNoItem = 0xFFFFFFFF;

struct MenuStore {
  std::unordered_map<HMENU, std::unique_ptr<Menu>> Menus;
  uintptr_t Next = 0x20000;
};

MenuStore& Menus() {
  static MenuStore store;
  return store;
}

HMENU NewMenu(bool popup) {
  MenuStore& s = Menus();
  auto m = std::make_unique<Menu>();
  m->Handle = reinterpret_cast<HMENU>(s.Next);
  s.Next += 4;
  m->Popup = popup;
  HMENU h = m->Handle;
  s.Menus[h] = std::move(m);
  return h;
}

// True when `inner` is `outer` or reachable through outer's submenus: attaching outer below
// inner would make a cycle.
bool Contains(HMENU outer, HMENU inner) {
  if (outer == inner) return true;
  Menu* m = Find(outer);
  if (!m) return false;
  for (const Item& it : m->Items)
    if (it.Sub && Contains(it.Sub, inner)) return true;
  return false;
}

bool SubmenuAcceptable(HMENU menu, HMENU sub) { return sub && Find(sub) && !Contains(sub, menu); }

// An item from the AppendMenu-family flags; false for a bad submenu.
bool ItemFromFlags(HMENU menu, UINT flags, UINT_PTR newItem, const String& text, Item* out) {
  Item it;
  it.Type = flags & kTypeFlags;
  it.State = flags & kStateFlags;
  if (flags & MF_POPUP) {
    it.Sub = reinterpret_cast<HMENU>(newItem);
    if (!SubmenuAcceptable(menu, it.Sub)) return false;
    Find(it.Sub)->Popup = true;
  }
  it.Id = UINT(newItem);
  if (!it.IsSeparator() && !(it.Type & MFT_BITMAP)) it.Text = text;
  *out = std::move(it);
  return true;
}

void Repaint(Menu* m) {
  if (m->Shown) InvalidateRect(m->Shown, nullptr, TRUE);
}

// Where a new item goes: the holder and the index before which it is inserted.
bool InsertionPoint(HMENU menu, UINT position, bool byPosition, Menu** holder, int* index) {
  if (byPosition) {
    *holder = Find(menu);
    if (!*holder) return false;
    *index =
        (position == kNoItem || position >= (*holder)->Items.size()) ? int((*holder)->Items.size()) : int(position);
    return true;
  }
  return Locate(menu, position, false, holder, index) != nullptr;
}

bool InsertItem(HMENU menu, UINT position, bool byPosition, Item item) {
  Menu* holder = nullptr;
  int index = 0;
  if (!InsertionPoint(menu, position, byPosition, &holder, &index)) return false;
  holder->Items.insert(holder->Items.begin() + index, std::move(item));
  Repaint(holder);
  return true;
}

void DestroyTree(HMENU h) {
  MenuStore& s = Menus();
  auto found = s.Menus.find(h);
  if (found == s.Menus.end()) return;
  std::unique_ptr<Menu> m = std::move(found->second);
  s.Menus.erase(found);
  if (wm::Window* w = wm::Find(m->Bar); w && w->Menu == h) w->Menu = nullptr;
  for (Item& it : m->Items)
    if (it.Sub) DestroyTree(it.Sub);
}

void ApplyInfo(Menu* holder, Item& it, const MENUITEMINFO& info) {
  UINT mask = info.fMask;
  if (mask & (MIIM_FTYPE | MIIM_TYPE)) it.Type = info.fType & ~MFT_STRING;
  if (mask & MIIM_TYPE) {
    it.Text = (it.Type & (MFT_SEPARATOR | MFT_BITMAP)) ? String() : info.dwTypeData;
    if (it.Type & MFT_BITMAP) it.Bitmap = info.hbmpItem;
  }
  if (mask & MIIM_STRING) it.Text = info.dwTypeData;
  if (mask & MIIM_BITMAP) it.Bitmap = info.hbmpItem;
  if (mask & MIIM_STATE) it.State = info.fState;
  if (mask & MIIM_ID) it.Id = info.wID;
  if (mask & MIIM_SUBMENU) {
    it.Sub = info.hSubMenu;
    if (it.Sub) Find(it.Sub)->Popup = true;
  }
  if (mask & MIIM_CHECKMARKS) {
    it.Checked = info.hbmpChecked;
    it.Unchecked = info.hbmpUnchecked;
  }
  if (mask & MIIM_DATA) it.Data = info.dwItemData;
  Repaint(holder);
}

bool InfoAcceptable(HMENU menu, const MENUITEMINFO* info) {
  if (!info) return false;
  if ((info->fMask & MIIM_SUBMENU) && info->hSubMenu && !SubmenuAcceptable(menu, info->hSubMenu)) return false;
  return true;
}

Item* LocateIn(Menu* m, UINT item, bool byPosition, int* pos) {
  if (byPosition) {
    if (item >= m->Items.size()) return nullptr;
    *pos = int(item);
    return &m->Items[item];
  }
  for (size_t i = 0; i < m->Items.size(); ++i)
    if (m->Items[i].Id == item) {
      *pos = int(i);
      return &m->Items[i];
    }
  return nullptr;
}

}  // namespace

namespace menus {

Menu* Find(HMENU h) {
  if (!h) return nullptr;
  auto& all = Menus().Menus;
  auto it = all.find(h);
  return it == all.end() ? nullptr : it->second.get();
}

// By command the search goes depth first: a submenu's items before the popup item itself, as
// the platform does.
Item* Locate(HMENU h, UINT item, bool byPosition, Menu** holder, int* pos) {
  Menu* m = Find(h);
  if (!m) return nullptr;
  Menu* dummyHolder = nullptr;
  int dummyPos = 0;
  holder = holder ? holder : &dummyHolder;
  pos = pos ? pos : &dummyPos;
  if (byPosition) {
    if (item >= m->Items.size()) return nullptr;
    *holder = m;
    *pos = int(item);
    return &m->Items[item];
  }
  for (size_t i = 0; i < m->Items.size(); ++i) {
    Item& it = m->Items[i];
    if (it.Sub)
      if (Item* inner = Locate(it.Sub, item, false, holder, pos)) return inner;
    if (it.Id == item) {
      *holder = m;
      *pos = int(i);
      return &it;
    }
  }
  return nullptr;
}

UINT FlagsOf(const Item& item) {
  return (item.Type & kTypeFlags) | (item.State & kStateFlags) | (item.Sub ? UINT(MF_POPUP) : 0u);
}

String Mnemonic(const Item& item) {
  if (item.IsSeparator() || item.Text.empty()) return String();
  const String& t = item.Text;
  size_t at = 0;
  while ((at = t.find('&', at)) != String::npos && at + 1 < t.size()) {
    if (t[at + 1] != '&') {
      size_t len = 1;
      while (at + 1 + len < t.size() && (BYTE(t[at + 1 + len]) & 0xC0) == 0x80) ++len;
      return LowerCase(t.substr(at + 1, len));
    }
    at += 2;
  }
  size_t len = 1;
  while (len < t.size() && (BYTE(t[len]) & 0xC0) == 0x80) ++len;
  return t[0] == '&' ? String() : LowerCase(t.substr(0, len));
}

}  // namespace menus

// ==== Creation =====================================================================================
HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL DestroyMenu(HMENU menu) {
  if (!Find(menu)) return FALSE;
  DestroyTree(menu);
  return TRUE;
}

BOOL IsMenu(HMENU menu) { return Find(menu) ? TRUE : FALSE; }

// ==== Items ========================================================================================
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR newItem, const String& text) {
  return InsertMenu(menu, kNoItem, flags | MF_BYPOSITION, newItem, text);
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR newItem, HBITMAP bitmap) {
  if (!AppendMenu(menu, flags | MF_BITMAP, newItem, String())) return FALSE;
  Find(menu)->Items.back().Bitmap = bitmap;
  return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR newItem, const String& text) {
  Item it;
  if (!Find(menu) || !ItemFromFlags(menu, flags, newItem, text, &it)) return FALSE;
  return InsertItem(menu, position, (flags & MF_BYPOSITION) != 0, std::move(it)) ? TRUE : FALSE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR newItem, const String& text) {
  Menu* holder = nullptr;
  Item* old = Locate(menu, position, (flags & MF_BYPOSITION) != 0, &holder);
  Item it;
  if (!old || !ItemFromFlags(holder->Handle, flags, newItem, text, &it)) return FALSE;
  if (old->Sub && old->Sub != it.Sub) DestroyTree(old->Sub);
  if (it.Type & MFT_BITMAP) it.Bitmap = old->Bitmap;
  *old = std::move(it);
  Repaint(holder);
  return TRUE;
}

BOOL InsertMenuItem(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info) {
  if (!Find(menu) || !InfoAcceptable(menu, info)) return FALSE;
  Menu* holder = nullptr;
  int index = 0;
  if (!InsertionPoint(menu, item, byPosition != FALSE, &holder, &index)) return FALSE;
  Item it;
  ApplyInfo(holder, it, *info);
  holder->Items.insert(holder->Items.begin() + index, std::move(it));
  return TRUE;
}

BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info) {
  Menu* holder = nullptr;
  Item* it = Locate(menu, item, byPosition != FALSE, &holder);
  if (!it || !InfoAcceptable(holder->Handle, info)) return FALSE;
  ApplyInfo(holder, *it, *info);
  return TRUE;
}

BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFO* info) {
  const Item* it = Locate(menu, item, byPosition != FALSE);
  if (!it || !info) return FALSE;
  UINT mask = info->fMask;
  if (mask & (MIIM_FTYPE | MIIM_TYPE)) info->fType = it->Type;
  if (mask & (MIIM_STRING | MIIM_TYPE)) {
    info->dwTypeData = it->Text;
    info->cch = UINT(it->Text.size());
  }
  if (mask & (MIIM_BITMAP | MIIM_TYPE)) info->hbmpItem = it->Bitmap;
  if (mask & MIIM_STATE) info->fState = it->State;
  if (mask & MIIM_ID) info->wID = it->Id;
  if (mask & MIIM_SUBMENU) info->hSubMenu = it->Sub;
  if (mask & MIIM_CHECKMARKS) {
    info->hbmpChecked = it->Checked;
    info->hbmpUnchecked = it->Unchecked;
  }
  if (mask & MIIM_DATA) info->dwItemData = it->Data;
  return TRUE;
}

namespace {
BOOL Unlink(HMENU menu, UINT position, UINT flags, bool destroySub) {
  Menu* holder = nullptr;
  int pos = 0;
  Item* it = Locate(menu, position, (flags & MF_BYPOSITION) != 0, &holder, &pos);
  if (!it) return FALSE;
  HMENU sub = it->Sub;
  holder->Items.erase(holder->Items.begin() + pos);
  if (destroySub && sub) DestroyTree(sub);
  Repaint(holder);
  return TRUE;
}
}  // namespace

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return Unlink(menu, position, flags, true); }
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return Unlink(menu, position, flags, false); }

// ==== States =======================================================================================
UINT EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  Menu* holder = nullptr;
  Item* it = Locate(menu, item, (flags & MF_BYPOSITION) != 0, &holder);
  if (!it) return kNoItem;
  UINT old = it->State & (MF_GRAYED | MF_DISABLED);
  it->State = (it->State & ~UINT(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  Repaint(holder);
  return old;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  Menu* holder = nullptr;
  Item* it = Locate(menu, item, (flags & MF_BYPOSITION) != 0, &holder);
  if (!it) return kNoItem;
  DWORD old = it->State & MF_CHECKED;
  it->State = (it->State & ~UINT(MF_CHECKED)) | (flags & MF_CHECKED);
  Repaint(holder);
  return old;
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
  bool byPos = (flags & MF_BYPOSITION) != 0;
  Menu* holder = nullptr;
  int from = 0, to = 0;
  if (!Locate(menu, first, byPos, &holder, &from)) return FALSE;
  Menu* other = nullptr;
  if (!Locate(holder->Handle, last, byPos, &other, &to) || other != holder) return FALSE;
  bool found = false;
  for (int i = std::min(from, to); i <= std::max(from, to); ++i) {
    Item& it = holder->Items[size_t(i)];
    bool on = byPos ? UINT(i) == check : (it.Id == check && it.IsCommand());
    it.State = on ? (it.State | MFS_CHECKED) : (it.State & ~UINT(MFS_CHECKED));
    if (on) it.Type |= MFT_RADIOCHECK;
    found = found || on;
  }
  Repaint(holder);
  return found ? TRUE : FALSE;
}

BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT flags) {
  Menu* holder = nullptr;
  Item* it = Locate(menu, item, (flags & MF_BYPOSITION) != 0, &holder);
  if (!it) return FALSE;
  it->State = (flags & MF_HILITE) ? (it->State | MFS_HILITE) : (it->State & ~UINT(MFS_HILITE));
  if (holder->Bar == hwnd) RedrawBar(hwnd);
  Repaint(holder);
  return TRUE;
}

// ==== Queries ======================================================================================
int GetMenuItemCount(HMENU menu) {
  Menu* m = Find(menu);
  return m ? int(m->Items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  const Item* it = Locate(menu, UINT(position), true);
  return (!it || it->Sub) ? kNoItem : it->Id;
}

HMENU GetSubMenu(HMENU menu, int position) {
  const Item* it = position < 0 ? nullptr : Locate(menu, UINT(position), true);
  return it ? it->Sub : nullptr;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  const Item* it = Locate(menu, item, (flags & MF_BYPOSITION) != 0);
  if (!it) return kNoItem;
  UINT f = FlagsOf(*it);
  if (!it->Sub) return f;
  return (UINT(std::min(GetMenuItemCount(it->Sub), 0xFF)) << 8) | (f & 0xFF);
}

int GetMenuString(HMENU menu, UINT item, String* text, UINT flags) {
  const Item* it = Locate(menu, item, (flags & MF_BYPOSITION) != 0);
  if (!it) return 0;
  if (text) *text = it->Text;
  return int(it->Text.size());
}

String GetMenuString(HMENU menu, UINT item, UINT flags) {
  String s;
  GetMenuString(menu, item, &s, flags);
  return s;
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition) {
  Menu* m = Find(menu);
  if (!m) return FALSE;
  int pos = -1;
  if (item != kNoItem && !LocateIn(m, item, byPosition != 0, &pos)) return FALSE;
  for (size_t i = 0; i < m->Items.size(); ++i) {
    UINT& st = m->Items[i].State;
    st = int(i) == pos ? (st | MFS_DEFAULT) : (st & ~UINT(MFS_DEFAULT));
  }
  Repaint(m);
  return TRUE;
}

UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT flags) {
  Menu* m = Find(menu);
  if (!m) return kNoItem;
  for (size_t i = 0; i < m->Items.size(); ++i) {
    const Item& it = m->Items[i];
    if (!(it.State & MFS_DEFAULT)) continue;
    if (it.IsDisabled() && !(flags & GMDI_USEDISABLED)) return kNoItem;
    if (it.Sub && (flags & GMDI_GOINTOPOPUPS)) {
      UINT inner = GetMenuDefaultItem(it.Sub, byPosition, flags);
      if (inner != kNoItem) return inner;
    }
    return byPosition ? UINT(i) : it.Id;
  }
  return kNoItem;
}

BOOL SetMenuInfo(HMENU menu, const MENUINFO* info) {
  Menu* m = Find(menu);
  if (!m || !info) return FALSE;
  DWORD mask = info->fMask;
  if (mask & MIM_STYLE) m->Style = info->dwStyle;
  if (mask & MIM_MAXHEIGHT) m->MaxHeight = info->cyMax;
  if (mask & MIM_BACKGROUND) m->Back = info->hbrBack;
  if (mask & MIM_HELPID) m->HelpId = info->dwContextHelpID;
  if (mask & MIM_MENUDATA) m->Data = info->dwMenuData;
  if (mask & MIM_APPLYTOSUBMENUS)
    for (const Item& it : m->Items)
      if (it.Sub) SetMenuInfo(it.Sub, info);
  Repaint(m);
  return TRUE;
}

BOOL GetMenuInfo(HMENU menu, MENUINFO* info) {
  Menu* m = Find(menu);
  if (!m || !info) return FALSE;
  DWORD mask = info->fMask;
  if (mask & MIM_STYLE) info->dwStyle = m->Style;
  if (mask & MIM_MAXHEIGHT) info->cyMax = m->MaxHeight;
  if (mask & MIM_BACKGROUND) info->hbrBack = m->Back;
  if (mask & MIM_HELPID) info->dwContextHelpID = m->HelpId;
  if (mask & MIM_MENUDATA) info->dwMenuData = m->Data;
  return TRUE;
}

namespace {
// Where the menu's layout coordinates sit on the screen: the window's bar, or its shown popup.
bool LayoutOrigin(HWND hwnd, Menu* m, POINT* origin) {
  if (m->Bar && m->Bar == hwnd) {
    RECT bar = BarRectOnScreen(hwnd);
    if (IsRectEmpty(bar)) return false;
    *origin = {bar.Left, bar.Top};
    return true;
  }
  if (!m->Shown) return false;
  *origin = {0, 0};
  return ClientToScreen(m->Shown, origin) != FALSE;
}
}  // namespace

BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT item, RECT* rect) {
  Menu* m = Find(menu);
  POINT o;
  if (!m || !rect || item >= m->Items.size() || !LayoutOrigin(hwnd, m, &o)) return FALSE;
  *rect = m->Items[item].Rect;
  OffsetRect(*rect, o.X, o.Y);
  return TRUE;
}

int MenuItemFromPoint(HWND hwnd, HMENU menu, POINT screenPt) {
  Menu* m = Find(menu);
  POINT o;
  if (!m || !LayoutOrigin(hwnd, m, &o)) return -1;
  return ItemAt(m, POINT{screenPt.X - o.X, screenPt.Y - o.Y});
}

DWORD GetMenuCheckMarkDimensions() {
  return MAKELONG(WORD(GetSystemMetrics(SM_CXMENUCHECK)), WORD(GetSystemMetrics(SM_CYMENUCHECK)));
}
