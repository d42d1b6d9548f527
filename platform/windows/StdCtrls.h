#pragma once
// The standard window classes the window manager provides: EDIT, LISTBOX (and the combo box's
// "ComboLBox"), COMBOBOX, BUTTON, STATIC and SCROLLBAR, with their styles, messages, notifications
// and owner-draw records, under the platform's names and values.
//
// Text conventions (as everywhere in the window manager): strings passed in messages are
// NUL-terminated UTF-8 (WM_SETTEXT, LB_ADDSTRING, CB_ADDSTRING, EM_REPLACESEL, ...), text read back
// is UTF-8 into a byte buffer (WM_GETTEXT, LB_GETTEXT, CB_GETLBTEXT, EM_GETLINE) and lengths read
// back are in bytes (WM_GETTEXTLENGTH, LB_GETTEXTLEN, CB_GETLBTEXTLEN, the EM_GETLINE result).
// Character POSITIONS inside an edit control (EM_GETSEL, EM_SETSEL, EM_LINEINDEX, EM_LINELENGTH,
// EM_CHARFROMPOS, EM_LIMITTEXT, ...) count UTF-16 code units, as on the platform; the edit keeps
// its text as UTF-16.
// Notifications go to the parent as WM_COMMAND (wParam = MAKEWPARAM(id, code), lParam = the
// control); owner-draw and colour messages go to the parent too (WM_DRAWITEM, WM_MEASUREITEM,
// WM_COMPAREITEM, WM_DELETEITEM, WM_CTLCOLOR*).

#include "platform/windows/Menus.h"  // MEASUREITEMSTRUCT, DRAWITEMSTRUCT
#include "platform/windows/Windows.h"

// ---- Edit ------------------------------------------------------------------------------------------
// EM_GETLINE: the buffer's first WORD holds its size in bytes on entry; the line is copied as
// UTF-8 without a terminating NUL and the result is the bytes copied.

// ---- Button ----------------------------------------------------------------------------------------
inline constexpr DWORD BS_PUSHBUTTON = 0x0000, BS_DEFPUSHBUTTON = 0x0001, BS_CHECKBOX = 0x0002,
                       BS_AUTOCHECKBOX = 0x0003, BS_RADIOBUTTON = 0x0004, BS_3STATE = 0x0005, BS_AUTO3STATE = 0x0006,
                       BS_GROUPBOX = 0x0007, BS_USERBUTTON = 0x0008, BS_AUTORADIOBUTTON = 0x0009, BS_PUSHBOX = 0x000A,
                       BS_OWNERDRAW = 0x000B, BS_TYPEMASK = 0x000F, BS_LEFTTEXT = 0x0020, BS_RIGHTBUTTON = BS_LEFTTEXT,
                       BS_TEXT = 0x0000, BS_ICON = 0x0040, BS_BITMAP = 0x0080, BS_LEFT = 0x0100, BS_RIGHT = 0x0200,
                       BS_CENTER = 0x0300, BS_TOP = 0x0400, BS_BOTTOM = 0x0800, BS_VCENTER = 0x0C00,
                       BS_PUSHLIKE = 0x1000, BS_MULTILINE = 0x2000, BS_NOTIFY = 0x4000, BS_FLAT = 0x8000;

// ---- Static ----------------------------------------------------------------------------------------
inline constexpr DWORD SS_LEFT = 0x0000, SS_CENTER = 0x0001, SS_RIGHT = 0x0002, SS_ICON = 0x0003, SS_BLACKRECT = 0x0004,
                       SS_GRAYRECT = 0x0005, SS_WHITERECT = 0x0006, SS_BLACKFRAME = 0x0007, SS_GRAYFRAME = 0x0008,
                       SS_WHITEFRAME = 0x0009, SS_USERITEM = 0x000A, SS_SIMPLE = 0x000B, SS_LEFTNOWORDWRAP = 0x000C,
                       SS_OWNERDRAW = 0x000D, SS_BITMAP = 0x000E, SS_ENHMETAFILE = 0x000F, SS_ETCHEDHORZ = 0x0010,
                       SS_ETCHEDVERT = 0x0011, SS_ETCHEDFRAME = 0x0012, SS_TYPEMASK = 0x001F,
                       SS_REALSIZECONTROL = 0x0040, SS_NOPREFIX = 0x0080, SS_NOTIFY = 0x0100, SS_CENTERIMAGE = 0x0200,
                       SS_RIGHTJUST = 0x0400, SS_REALSIZEIMAGE = 0x0800, SS_SUNKEN = 0x1000, SS_EDITCONTROL = 0x2000,
                       SS_ENDELLIPSIS = 0x4000, SS_PATHELLIPSIS = 0x8000, SS_WORDELLIPSIS = 0xC000,
                       SS_ELLIPSISMASK = 0xC000;
inline constexpr UINT STM_SETICON = 0x0170, STM_GETICON = 0x0171, STM_SETIMAGE = 0x0172, STM_GETIMAGE = 0x0173;
inline constexpr WORD STN_CLICKED = 0, STN_DBLCLK = 1, STN_ENABLE = 2, STN_DISABLE = 3;
inline constexpr UINT IMAGE_BITMAP = 0, IMAGE_ICON = 1, IMAGE_CURSOR = 2, IMAGE_ENHMETAFILE = 3;

// ---- List box --------------------------------------------------------------------------------------
inline constexpr DWORD LBS_NOTIFY = 0x0001, LBS_SORT = 0x0002, LBS_NOREDRAW = 0x0004, LBS_MULTIPLESEL = 0x0008,
                       LBS_OWNERDRAWFIXED = 0x0010, LBS_OWNERDRAWVARIABLE = 0x0020, LBS_HASSTRINGS = 0x0040,
                       LBS_USETABSTOPS = 0x0080, LBS_NOINTEGRALHEIGHT = 0x0100, LBS_MULTICOLUMN = 0x0200,
                       LBS_WANTKEYBOARDINPUT = 0x0400, LBS_EXTENDEDSEL = 0x0800, LBS_DISABLENOSCROLL = 0x1000,
                       LBS_NODATA = 0x2000, LBS_NOSEL = 0x4000, LBS_COMBOBOX = 0x8000,
                       LBS_STANDARD = LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER;
inline constexpr UINT LB_GETLISTBOXINFO = 0x01B2;

// ---- Combo box -------------------------------------------------------------------------------------
inline constexpr DWORD CBS_SIMPLE = 0x0001, CBS_DROPDOWN = 0x0002, CBS_DROPDOWNLIST = 0x0003,
                       CBS_OWNERDRAWFIXED = 0x0010, CBS_OWNERDRAWVARIABLE = 0x0020, CBS_AUTOHSCROLL = 0x0040,
                       CBS_OEMCONVERT = 0x0080, CBS_SORT = 0x0100, CBS_HASSTRINGS = 0x0200,
                       CBS_NOINTEGRALHEIGHT = 0x0400, CBS_DISABLENOSCROLL = 0x0800, CBS_UPPERCASE = 0x2000,
                       CBS_LOWERCASE = 0x4000;
// CB_SETMINVISIBLE: the most items the dropped list shows before it scrolls (default 30).
inline constexpr UINT CB_GETCOMBOBOXINFO = 0x0164, CB_SETMINVISIBLE = 0x1701, CB_GETMINVISIBLE = 0x1702;

struct COMBOBOXINFO {
  DWORD cbSize = sizeof(COMBOBOXINFO);
  RECT rcItem{};          // the selection field, client coordinates of the combo box
  RECT rcButton{};        // the drop-down button (empty for CBS_SIMPLE)
  DWORD stateButton = 0;  // STATE_SYSTEM_PRESSED while the list is dropped
  HWND hwndCombo = nullptr;
  HWND hwndItem = nullptr;  // the edit control (the combo box itself for CBS_DROPDOWNLIST)
  HWND hwndList = nullptr;  // the list window (class "ComboLBox")
};
BOOL GetComboBoxInfo(HWND combo, COMBOBOXINFO* info);

// ---- Scroll bar control ----------------------------------------------------------------------------
inline constexpr DWORD SBS_HORZ = 0x0000, SBS_VERT = 0x0001, SBS_TOPALIGN = 0x0002, SBS_LEFTALIGN = 0x0002,
                       SBS_BOTTOMALIGN = 0x0004, SBS_RIGHTALIGN = 0x0004, SBS_SIZEBOXTOPLEFTALIGN = 0x0002,
                       SBS_SIZEBOXBOTTOMRIGHTALIGN = 0x0004, SBS_SIZEBOX = 0x0008, SBS_SIZEGRIP = 0x0010;

// ---- Owner-draw records (MEASUREITEMSTRUCT and DRAWITEMSTRUCT come with the menus) -------------------
// WM_COMPAREITEM answers -1, 0 or 1 as item 1 sorts before, with or after item 2.
struct COMPAREITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  HWND hwndItem = nullptr;
  UINT itemID1 = 0;
  ULONG_PTR itemData1 = 0;
  UINT itemID2 = 0;
  ULONG_PTR itemData2 = 0;
  DWORD dwLocaleId = 0;
};
struct DELETEITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;
  HWND hwndItem = nullptr;
  ULONG_PTR itemData = 0;
};
