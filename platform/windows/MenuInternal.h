#pragma once
// The menu module's own records, shared by Menus.cpp, MenuDraw.cpp, MenuBar.cpp and
// MenuTracking.cpp. Not for use elsewhere.

#include <vector>

#include "platform/windows/Menus.h"

namespace menus {

struct Item {
  UINT Type = MFT_STRING;  // MFT_*
  UINT State = 0;          // MFS_*
  UINT Id = 0;
  HMENU Sub = nullptr;
  HBITMAP Checked = nullptr;
  HBITMAP Unchecked = nullptr;
  HBITMAP Bitmap = nullptr;
  ULONG_PTR Data = 0;
  String Text;
  RECT Rect{};   // from the last layout: popup client or menu-bar coordinates
  int TabX = 0;  // from the last layout: where the shortcut text starts
  bool IsSeparator() const { return (Type & MFT_SEPARATOR) != 0; }
  bool IsDisabled() const { return (State & MFS_GRAYED) != 0; }
  bool IsCommand() const { return !Sub && !IsSeparator(); }
};

struct Menu {
  HMENU Handle = nullptr;
  bool Popup = false;
  std::vector<Item> Items;
  DWORD Style = 0;  // MNS_*
  UINT MaxHeight = 0;
  HBRUSH Back = nullptr;
  DWORD HelpId = 0;
  ULONG_PTR Data = 0;
  HWND Bar = nullptr;    // the window whose menu bar this is
  HWND Shown = nullptr;  // the popup window showing it while tracked
  bool System = false;   // a window's system menu
  SIZE Size{};           // popup: the window's size from the last layout
};

Menu* Find(HMENU h);  // nullptr for anything but a live menu
// The item at a position or with a command identifier (searching submenus); holder and position
// receive where it was found.
Item* Locate(HMENU h, UINT item, bool byPosition, Menu** holder = nullptr, int* pos = nullptr);
// The MF_* flags describing an item (state, type, MF_POPUP).
UINT FlagsOf(const Item& item);
// The lower-case mnemonic of an item's text: the character after a single '&', else the first.
String Mnemonic(const Item& item);

// ---- Layout and drawing (MenuDraw.cpp) --------------------------------------------------------
// owner receives WM_MEASUREITEM / WM_DRAWITEM for owner-drawn items.
constexpr int kPopupBorder = 3;
// Lays a popup out for a work area of the given height; sets the item rectangles and Size.
void LayoutPopup(Menu* m, HWND owner, int workHeight);
// Lays a menu bar out over width; answers its height.
int LayoutBar(Menu* m, HWND owner, int width);
// cues: draw mnemonic underlines.
void PaintPopup(Menu* m, HWND owner, HDC dc, bool cues);
void PaintBar(Menu* m, HWND owner, HDC dc, POINT origin, int width, bool cues);
// The position of the item containing the point (layout coordinates), -1 when none.
int ItemAt(const Menu* m, POINT pt);

// ---- Tracking (MenuTracking.cpp) --------------------------------------------------------------
bool Tracking();
bool CuesShown();  // underlines while a menu is worked from the keyboard
// The menu-bar loop of a top-level window: by mouse on the bar item under the point, or by
// keyboard (ch 0: the first item highlighted; a character: the item with that mnemonic).
void TrackBarMouse(HWND hwnd, POINT screen);
void TrackBarKey(HWND hwnd, char16_t ch);

// ---- Menu bar (MenuBar.cpp) -------------------------------------------------------------------
RECT BarRectOnScreen(HWND hwnd);  // empty when the window shows no bar
void RedrawBar(HWND hwnd);

}  // namespace menus
