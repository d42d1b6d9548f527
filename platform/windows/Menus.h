#pragma once
// Menus: menu objects (HMENU), the menu bar of top-level windows, popup menus with their modal
// tracking loop, and keyboard accelerator tables, with the platform's names and semantics.
//
// Menus belong to the GUI thread. Item text is UTF-8; "&x" marks the mnemonic, "&&" is a literal
// ampersand and the text after a tab ("Open\tCtrl+O") is the shortcut column.
//
// Tracking: TrackPopupMenu and the menu bar run their own modal loop (it dispatches timers,
// painting and posted messages meanwhile). The owner window hears WM_ENTERMENULOOP,
// WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT, WM_MENUCHAR, WM_UNINITMENUPOPUP and
// WM_EXITMENULOOP as the platform sends them; a chosen command is posted as WM_COMMAND
// (HIWORD(wParam) = 0), WM_MENUCOMMAND (MNS_NOTIFYBYPOS menus) or WM_SYSCOMMAND (system menu)
// after the loop has ended, unless TPM_RETURNCMD asks for it as the result instead. A click
// outside every menu closes them all and is consumed, as on the platform.

#include "platform/windows/Windows.h"

struct HACCEL__;
using HACCEL = HACCEL__*;

// ---- Item flags (AppendMenu, InsertMenu, ModifyMenu, GetMenuState, ...) -----------------------------
inline constexpr UINT MF_INSERT = 0x0000, MF_CHANGE = 0x0080, MF_APPEND = 0x0100, MF_DELETE = 0x0200,
                      MF_REMOVE = 0x1000, MF_BYCOMMAND = 0x0000, MF_BYPOSITION = 0x0400, MF_SEPARATOR = 0x0800,
                      MF_ENABLED = 0x0000, MF_GRAYED = 0x0001, MF_DISABLED = 0x0002, MF_UNCHECKED = 0x0000,
                      MF_CHECKED = 0x0008, MF_USECHECKBITMAPS = 0x0200, MF_STRING = 0x0000, MF_BITMAP = 0x0004,
                      MF_OWNERDRAW = 0x0100, MF_POPUP = 0x0010, MF_MENUBARBREAK = 0x0020, MF_MENUBREAK = 0x0040,
                      MF_UNHILITE = 0x0000, MF_HILITE = 0x0080, MF_DEFAULT = 0x1000, MF_SYSMENU = 0x2000,
                      MF_HELP = 0x4000, MF_RIGHTJUSTIFY = 0x4000, MF_MOUSESELECT = 0x8000;
inline constexpr UINT MFT_STRING = MF_STRING, MFT_BITMAP = MF_BITMAP, MFT_MENUBARBREAK = MF_MENUBARBREAK,
                      MFT_MENUBREAK = MF_MENUBREAK, MFT_OWNERDRAW = MF_OWNERDRAW, MFT_RADIOCHECK = 0x0200,
                      MFT_SEPARATOR = MF_SEPARATOR, MFT_RIGHTORDER = 0x2000, MFT_RIGHTJUSTIFY = MF_RIGHTJUSTIFY;
inline constexpr UINT MFS_GRAYED = 0x0003, MFS_DISABLED = MFS_GRAYED, MFS_CHECKED = MF_CHECKED, MFS_HILITE = MF_HILITE,
                      MFS_ENABLED = MF_ENABLED, MFS_UNCHECKED = MF_UNCHECKED, MFS_UNHILITE = MF_UNHILITE,
                      MFS_DEFAULT = MF_DEFAULT;
inline constexpr UINT MIIM_STATE = 0x0001, MIIM_ID = 0x0002, MIIM_SUBMENU = 0x0004, MIIM_CHECKMARKS = 0x0008,
                      MIIM_TYPE = 0x0010, MIIM_DATA = 0x0020, MIIM_STRING = 0x0040, MIIM_BITMAP = 0x0080,
                      MIIM_FTYPE = 0x0100;
inline constexpr UINT GMDI_USEDISABLED = 0x0001, GMDI_GOINTOPOPUPS = 0x0002;

struct MENUITEMINFO {
  UINT cbSize = sizeof(MENUITEMINFO);
  UINT fMask = 0;
  UINT fType = 0;   // MFT_*
  UINT fState = 0;  // MFS_*
  UINT wID = 0;
  HMENU hSubMenu = nullptr;
  HBITMAP hbmpChecked = nullptr;
  HBITMAP hbmpUnchecked = nullptr;
  ULONG_PTR dwItemData = 0;
  String dwTypeData;  // the text (MIIM_STRING, or MIIM_TYPE with MFT_STRING)
  UINT cch = 0;       // GetMenuItemInfo answers the text's length in bytes
  HBITMAP hbmpItem = nullptr;
};

// ---- Menu-wide settings ----------------------------------------------------------------------------
inline constexpr DWORD MIM_MAXHEIGHT = 0x00000001, MIM_BACKGROUND = 0x00000002, MIM_HELPID = 0x00000004,
                       MIM_MENUDATA = 0x00000008, MIM_STYLE = 0x00000010, MIM_APPLYTOSUBMENUS = 0x80000000;
inline constexpr DWORD MNS_NOCHECK = 0x80000000, MNS_NOTIFYBYPOS = 0x08000000;
struct MENUINFO {
  DWORD cbSize = sizeof(MENUINFO);
  DWORD fMask = 0;
  DWORD dwStyle = 0;
  UINT cyMax = 0;  // the tallest the popup may be (0: the work area); taller menus form columns
  HBRUSH hbrBack = nullptr;
  DWORD dwContextHelpID = 0;
  ULONG_PTR dwMenuData = 0;
};

// ---- Popup tracking --------------------------------------------------------------------------------
inline constexpr UINT TPM_LEFTBUTTON = 0x0000, TPM_RIGHTBUTTON = 0x0002, TPM_LEFTALIGN = 0x0000,
                      TPM_CENTERALIGN = 0x0004, TPM_RIGHTALIGN = 0x0008, TPM_TOPALIGN = 0x0000,
                      TPM_VCENTERALIGN = 0x0010, TPM_BOTTOMALIGN = 0x0020, TPM_HORIZONTAL = 0x0000,
                      TPM_VERTICAL = 0x0040, TPM_NONOTIFY = 0x0080, TPM_RETURNCMD = 0x0100, TPM_RECURSE = 0x0001;
struct TPMPARAMS {
  UINT cbSize = sizeof(TPMPARAMS);
  RECT rcExclude{};  // screen coordinates the popup must not cover
};

// WM_MENUCHAR answers: HIWORD is the action, LOWORD the item position for EXECUTE and SELECT.
inline constexpr WORD MNC_IGNORE = 0, MNC_CLOSE = 1, MNC_EXECUTE = 2, MNC_SELECT = 3;
// Posted instead of WM_COMMAND for MNS_NOTIFYBYPOS menus: wParam = position, lParam = the menu.
constexpr UINT WM_MENUCOMMAND = 0x0126;

// ---- Owner-drawn items -----------------------------------------------------------------------------
struct MEASUREITEMSTRUCT {
  UINT CtlType = 0;  // ODT_MENU for menus
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemWidth = 0;
  UINT itemHeight = 0;
  ULONG_PTR itemData = 0;
};
struct DRAWITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemAction = 0;      // ODA_*
  UINT itemState = 0;       // ODS_*
  HWND hwndItem = nullptr;  // for menus the HMENU, cast
  HDC hDC = nullptr;
  RECT rcItem{};
  ULONG_PTR itemData = 0;
};

// ---- Accelerators ----------------------------------------------------------------------------------
inline constexpr BYTE FVIRTKEY = 0x01, FNOINVERT = 0x02, FSHIFT = 0x04, FCONTROL = 0x08, FALT = 0x10;
struct ACCEL {
  BYTE fVirt = 0;  // FVIRTKEY: key is a virtual key; otherwise a character code
  WORD key = 0;
  WORD cmd = 0;
};

// ==== Menu objects ==================================================================================
HMENU CreateMenu();            // a menu bar
HMENU CreatePopupMenu();       // a drop-down, submenu or shortcut menu
BOOL DestroyMenu(HMENU menu);  // destroys the submenus with it
BOOL IsMenu(HMENU menu);

// newItem: the command identifier, or the submenu (cast to UINT_PTR) with MF_POPUP. text: the
// item's text (MF_STRING); for MF_BITMAP pass the bitmap with the bitmap overload.
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR newItem, const String& text = String());
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR newItem, const String& text = String());
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR newItem, const String& text = String());
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR newItem, HBITMAP bitmap);  // MF_BITMAP
BOOL InsertMenuItem(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info);
BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info);
BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFO* info);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);  // destroys a submenu
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);  // keeps a submenu alive

// The previous state (MF_ENABLED/MF_GRAYED/MF_DISABLED, MF_CHECKED/MF_UNCHECKED), or -1 (0xFFFFFFFF)
// when there is no such item.
UINT EnableMenuItem(HMENU menu, UINT item, UINT flags);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
// Checks `check` with a radio bullet and clears the others of first..last.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT flags);

int GetMenuItemCount(HMENU menu);              // -1 for a bad handle
UINT GetMenuItemID(HMENU menu, int position);  // -1 for a submenu or no item, 0 for a separator
HMENU GetSubMenu(HMENU menu, int position);
// The item's MF_* flags; for a submenu the low byte holds the flags and the high byte the count of
// its items. -1 when there is no such item.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuString(HMENU menu, UINT item, String* text, UINT flags);  // the length in bytes
String GetMenuString(HMENU menu, UINT item, UINT flags);
BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition);  // item -1: none
UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT flags);
BOOL SetMenuInfo(HMENU menu, const MENUINFO* info);
BOOL GetMenuInfo(HMENU menu, MENUINFO* info);
// The item's rectangle in screen coordinates: on the window's menu bar, or on a popup while it
// is shown. hwnd may be nullptr for a popup.
BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT item, RECT* rect);
// The position of the item under the screen point on the window's menu bar or a shown popup, -1.
int MenuItemFromPoint(HWND hwnd, HMENU menu, POINT screenPt);
DWORD GetMenuCheckMarkDimensions();  // MAKELONG(width, height)

// ==== Menu bar ======================================================================================
// Only top-level windows carry a menu bar. The window destroys its menu when it is destroyed; a
// menu replaced by SetMenu is the caller's again.
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
BOOL DrawMenuBar(HWND hwnd);  // after changing the bar's items
// The window's system menu (restore, move, size, minimize, maximize, close: SC_* commands, posted
// as WM_SYSCOMMAND); revert: drop the window's copy and answer nullptr.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);

// ==== Tracking ======================================================================================
// Without TPM_RETURNCMD: TRUE when a command was chosen (and posted), FALSE otherwise. With it:
// the chosen command identifier, 0 when cancelled. A call while another menu is being tracked
// fails unless TPM_RECURSE is given.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* reserved2);
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS* params);
BOOL EndMenu();  // cancels the menu being tracked; the owner's WM_CANCELMODE does the same

// ==== Accelerators ==================================================================================
HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// Copies up to `count` entries (all when dest is nullptr) and answers the number copied (or the
// table's size when dest is nullptr).
int CopyAcceleratorTable(HACCEL table, ACCEL* dest, int count);
// A key message (WM_KEYDOWN, WM_SYSKEYDOWN, WM_CHAR, WM_SYSCHAR) matching an entry is sent to
// hwnd as WM_COMMAND with HIWORD(wParam) = 1 (WM_SYSCOMMAND for system commands), after
// WM_INITMENU/WM_INITMENUPOPUP when the command is on the window's menu; a command found disabled
// there is not sent but still counts as translated. Nonzero when translated.
int TranslateAccelerator(HWND hwnd, HACCEL table, const MSG* msg);
