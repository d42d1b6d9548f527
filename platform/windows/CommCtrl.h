#pragma once
// The common controls: month calendar, date-time picker, up-down, tool bar, status bar, tree
// view, tooltips and progress bar, as built-in window classes with the platform's class names,
// messages, styles, notification codes and records.
//
// Text in these records is UTF-8 (char*), so the text-bearing messages and notifications carry the
// numbers of the platform's 8-bit ("A") forms. Notifications go to the parent as WM_NOTIFY with an
// NMHDR-headed record. The classes are registered with the other built-in classes
// (RegisterSystemClasses); InitCommonControls(Ex) is kept for code that calls it and only
// answers TRUE.

#include "platform/rtl/System.h"
#include "platform/windows/Windows.h"

using LPSTR = char*;
using LPCSTR = const char*;

// ---- Dates ------------------------------------------------------------------------------------
struct SYSTEMTIME {
  WORD wYear = 0;
  WORD wMonth = 0;      // 1..12
  WORD wDayOfWeek = 0;  // 0 = Sunday
  WORD wDay = 0;
  WORD wHour = 0;
  WORD wMinute = 0;
  WORD wSecond = 0;
  WORD wMilliseconds = 0;
};
// The conversions keep the time of day to the millisecond; SystemTimeToDateTime raises
// EConvertError for a date or time outside its ranges (wDayOfWeek is not read).
void DateTimeToSystemTime(TDateTime value, SYSTEMTIME& st);
TDateTime SystemTimeToDateTime(const SYSTEMTIME& st);

// ---- Class names and initialisation ------------------------------------------------------------
inline constexpr const char* MONTHCAL_CLASS = "SysMonthCal32";
inline constexpr const char* DATETIMEPICK_CLASS = "SysDateTimePick32";
inline constexpr const char* UPDOWN_CLASS = "msctls_updown32";
inline constexpr const char* TOOLBARCLASSNAME = "ToolbarWindow32";
inline constexpr const char* STATUSCLASSNAME = "msctls_statusbar32";
inline constexpr const char* WC_TREEVIEW = "SysTreeView32";
inline constexpr const char* TOOLTIPS_CLASS = "tooltips_class32";
inline constexpr const char* PROGRESS_CLASS = "msctls_progress32";

inline constexpr DWORD ICC_LISTVIEW_CLASSES = 0x1, ICC_TREEVIEW_CLASSES = 0x2, ICC_BAR_CLASSES = 0x4,
                       ICC_TAB_CLASSES = 0x8, ICC_UPDOWN_CLASS = 0x10, ICC_PROGRESS_CLASS = 0x20,
                       ICC_HOTKEY_CLASS = 0x40, ICC_ANIMATE_CLASS = 0x80, ICC_WIN95_CLASSES = 0xFF,
                       ICC_DATE_CLASSES = 0x100, ICC_USEREX_CLASSES = 0x200, ICC_COOL_CLASSES = 0x400,
                       ICC_STANDARD_CLASSES = 0x4000;
struct INITCOMMONCONTROLSEX {
  DWORD dwSize = sizeof(INITCOMMONCONTROLSEX);
  DWORD dwICC = 0;
};
void InitCommonControls();
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);

// Registers the common control classes (called by RegisterSystemClasses).
void RegisterMonthCalClass();
void RegisterDateTimePickClass();
void RegisterUpDownClass();
void RegisterToolBarClass();
void RegisterStatusBarClass();
void RegisterTreeViewClass();
void RegisterToolTipsClass();
void RegisterProgressClass();

// ---- Shared messages, styles and custom draw ------------------------------------------------------
inline constexpr UINT CCM_FIRST = 0x2000, CCM_SETBKCOLOR = CCM_FIRST + 1;
inline constexpr DWORD CCS_TOP = 0x1, CCS_NOMOVEY = 0x2, CCS_BOTTOM = 0x3, CCS_NORESIZE = 0x4, CCS_NOPARENTALIGN = 0x8,
                       CCS_ADJUSTABLE = 0x20, CCS_NODIVIDER = 0x40, CCS_VERT = 0x80;

inline constexpr DWORD CDDS_PREPAINT = 0x1, CDDS_POSTPAINT = 0x2, CDDS_PREERASE = 0x3, CDDS_POSTERASE = 0x4,
                       CDDS_ITEM = 0x10000, CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT,
                       CDDS_ITEMPOSTPAINT = CDDS_ITEM | CDDS_POSTPAINT, CDDS_SUBITEM = 0x20000;
inline constexpr LRESULT CDRF_DODEFAULT = 0x0, CDRF_NEWFONT = 0x2, CDRF_SKIPDEFAULT = 0x4, CDRF_DOERASE = 0x8,
                         CDRF_NOTIFYPOSTPAINT = 0x10, CDRF_NOTIFYITEMDRAW = 0x20, CDRF_NOTIFYSUBITEMDRAW = 0x20,
                         CDRF_NOTIFYPOSTERASE = 0x40, CDRF_SKIPPOSTPAINT = 0x100;
inline constexpr UINT CDIS_SELECTED = 0x1, CDIS_GRAYED = 0x2, CDIS_DISABLED = 0x4, CDIS_CHECKED = 0x8,
                      CDIS_FOCUS = 0x10, CDIS_DEFAULT = 0x20, CDIS_HOT = 0x40, CDIS_MARKED = 0x80,
                      CDIS_INDETERMINATE = 0x100;
struct NMCUSTOMDRAW {
  NMHDR hdr;
  DWORD dwDrawStage = 0;
  HDC hdc = nullptr;
  RECT rc{};
  DWORD_PTR dwItemSpec = 0;  // tool bar: the command id; tree view: the HTREEITEM
  UINT uItemState = 0;
  LPARAM lItemlParam = 0;
};

// ---- Month calendar ---------------------------------------------------------------------------
inline constexpr UINT MCM_FIRST = 0x1000, MCM_GETCURSEL = MCM_FIRST + 1, MCM_SETCURSEL = MCM_FIRST + 2,
                      MCM_GETMAXSELCOUNT = MCM_FIRST + 3, MCM_SETMAXSELCOUNT = MCM_FIRST + 4,
                      MCM_GETSELRANGE = MCM_FIRST + 5, MCM_SETSELRANGE = MCM_FIRST + 6,
                      MCM_GETMONTHRANGE = MCM_FIRST + 7, MCM_SETDAYSTATE = MCM_FIRST + 8,
                      MCM_GETMINREQRECT = MCM_FIRST + 9, MCM_SETCOLOR = MCM_FIRST + 10, MCM_GETCOLOR = MCM_FIRST + 11,
                      MCM_SETTODAY = MCM_FIRST + 12, MCM_GETTODAY = MCM_FIRST + 13, MCM_HITTEST = MCM_FIRST + 14,
                      MCM_SETFIRSTDAYOFWEEK = MCM_FIRST + 15, MCM_GETFIRSTDAYOFWEEK = MCM_FIRST + 16,
                      MCM_GETRANGE = MCM_FIRST + 17, MCM_SETRANGE = MCM_FIRST + 18, MCM_GETMONTHDELTA = MCM_FIRST + 19,
                      MCM_SETMONTHDELTA = MCM_FIRST + 20, MCM_GETCURRENTVIEW = MCM_FIRST + 22;
// The calendar's views, from days of a month to decades of a century.
inline constexpr LRESULT MCMV_MONTH = 0, MCMV_YEAR = 1, MCMV_DECADE = 2, MCMV_CENTURY = 3, MCMV_MAX = MCMV_CENTURY;
inline constexpr DWORD MCS_DAYSTATE = 0x1, MCS_MULTISELECT = 0x2, MCS_WEEKNUMBERS = 0x4, MCS_NOTODAYCIRCLE = 0x8,
                       MCS_NOTODAY = 0x10;
inline constexpr int MCSC_BACKGROUND = 0, MCSC_TEXT = 1, MCSC_TITLEBK = 2, MCSC_TITLETEXT = 3, MCSC_MONTHBK = 4,
                     MCSC_TRAILINGTEXT = 5;
inline constexpr WPARAM GDTR_MIN = 0x1, GDTR_MAX = 0x2;
inline constexpr LRESULT GDT_ERROR = -1, GDT_VALID = 0, GDT_NONE = 1;
inline constexpr UINT MCHT_NOWHERE = 0x0, MCHT_TITLE = 0x10000, MCHT_CALENDAR = 0x20000, MCHT_TODAYLINK = 0x30000,
                      MCHT_NEXT = 0x01000000, MCHT_PREV = 0x02000000, MCHT_TITLEBK = MCHT_TITLE,
                      MCHT_TITLEMONTH = MCHT_TITLE | 0x1, MCHT_TITLEYEAR = MCHT_TITLE | 0x2,
                      MCHT_TITLEBTNNEXT = MCHT_TITLE | MCHT_NEXT | 0x3,
                      MCHT_TITLEBTNPREV = MCHT_TITLE | MCHT_PREV | 0x3, MCHT_CALENDARBK = MCHT_CALENDAR,
                      MCHT_CALENDARDATE = MCHT_CALENDAR | 0x1, MCHT_CALENDARDATENEXT = MCHT_CALENDARDATE | MCHT_NEXT,
                      MCHT_CALENDARDATEPREV = MCHT_CALENDARDATE | MCHT_PREV, MCHT_CALENDARDAY = MCHT_CALENDAR | 0x2,
                      MCHT_CALENDARWEEKNUM = MCHT_CALENDAR | 0x3;
struct MCHITTESTINFO {
  UINT cbSize = sizeof(MCHITTESTINFO);
  POINT pt{};
  UINT uHit = 0;
  SYSTEMTIME st;  // the date under a date or day-name hit
};
inline constexpr int MCN_SELECT = -746, MCN_GETDAYSTATE = -747, MCN_SELCHANGE = -749;
struct NMSELCHANGE {
  NMHDR nmhdr;
  SYSTEMTIME stSelStart;
  SYSTEMTIME stSelEnd;
};
using NMSELECT = NMSELCHANGE;

// ---- Date-time picker -------------------------------------------------------------------------
inline constexpr UINT DTM_FIRST = 0x1000, DTM_GETSYSTEMTIME = DTM_FIRST + 1, DTM_SETSYSTEMTIME = DTM_FIRST + 2,
                      DTM_GETRANGE = DTM_FIRST + 3, DTM_SETRANGE = DTM_FIRST + 4, DTM_SETFORMAT = DTM_FIRST + 5,
                      DTM_SETMCCOLOR = DTM_FIRST + 6, DTM_GETMCCOLOR = DTM_FIRST + 7, DTM_GETMONTHCAL = DTM_FIRST + 8,
                      DTM_SETMCFONT = DTM_FIRST + 9, DTM_GETMCFONT = DTM_FIRST + 10;
inline constexpr DWORD DTS_SHORTDATEFORMAT = 0x0, DTS_UPDOWN = 0x1, DTS_SHOWNONE = 0x2, DTS_LONGDATEFORMAT = 0x4,
                       DTS_TIMEFORMAT = 0x9, DTS_SHORTDATECENTURYFORMAT = 0xC, DTS_APPCANPARSE = 0x10,
                       DTS_RIGHTALIGN = 0x20;
inline constexpr int DTN_CLOSEUP = -753, DTN_DROPDOWN = -754, DTN_DATETIMECHANGE = -759;
struct NMDATETIMECHANGE {
  NMHDR nmhdr;
  DWORD dwFlags = 0;  // GDT_VALID or GDT_NONE
  SYSTEMTIME st;
};

// ---- Up-down ----------------------------------------------------------------------------------
inline constexpr UINT UDM_SETRANGE = WM_USER + 101, UDM_GETRANGE = WM_USER + 102, UDM_SETPOS = WM_USER + 103,
                      UDM_GETPOS = WM_USER + 104, UDM_SETBUDDY = WM_USER + 105, UDM_GETBUDDY = WM_USER + 106,
                      UDM_SETACCEL = WM_USER + 107, UDM_GETACCEL = WM_USER + 108, UDM_SETBASE = WM_USER + 109,
                      UDM_GETBASE = WM_USER + 110, UDM_SETRANGE32 = WM_USER + 111, UDM_GETRANGE32 = WM_USER + 112,
                      UDM_SETPOS32 = WM_USER + 113, UDM_GETPOS32 = WM_USER + 114;
inline constexpr DWORD UDS_WRAP = 0x1, UDS_SETBUDDYINT = 0x2, UDS_ALIGNRIGHT = 0x4, UDS_ALIGNLEFT = 0x8,
                       UDS_AUTOBUDDY = 0x10, UDS_ARROWKEYS = 0x20, UDS_HORZ = 0x40, UDS_NOTHOUSANDS = 0x80,
                       UDS_HOTTRACK = 0x100;
constexpr int UD_MAXVAL = 0x7FFF;
constexpr int UD_MINVAL = -UD_MAXVAL;
inline constexpr int UDN_DELTAPOS = -722;
struct UDACCEL {
  UINT nSec = 0;  // seconds held before this increment applies
  UINT nInc = 0;
};
struct NMUPDOWN {
  NMHDR hdr;
  int iPos = 0;
  int iDelta = 0;
};

// ---- Tool bar ---------------------------------------------------------------------------------
inline constexpr UINT TB_ENABLEBUTTON = WM_USER + 1, TB_CHECKBUTTON = WM_USER + 2, TB_PRESSBUTTON = WM_USER + 3,
                      TB_HIDEBUTTON = WM_USER + 4, TB_INDETERMINATE = WM_USER + 5, TB_ISBUTTONENABLED = WM_USER + 9,
                      TB_ISBUTTONCHECKED = WM_USER + 10, TB_ISBUTTONPRESSED = WM_USER + 11,
                      TB_ISBUTTONHIDDEN = WM_USER + 12, TB_SETSTATE = WM_USER + 17, TB_GETSTATE = WM_USER + 18,
                      TB_ADDBUTTONS = WM_USER + 20, TB_INSERTBUTTON = WM_USER + 21, TB_DELETEBUTTON = WM_USER + 22,
                      TB_GETBUTTON = WM_USER + 23, TB_BUTTONCOUNT = WM_USER + 24, TB_COMMANDTOINDEX = WM_USER + 25,
                      TB_GETITEMRECT = WM_USER + 29, TB_BUTTONSTRUCTSIZE = WM_USER + 30,
                      TB_SETBUTTONSIZE = WM_USER + 31, TB_SETBITMAPSIZE = WM_USER + 32, TB_AUTOSIZE = WM_USER + 33,
                      TB_GETTOOLTIPS = WM_USER + 35, TB_SETTOOLTIPS = WM_USER + 36, TB_GETROWS = WM_USER + 40,
                      TB_SETINDENT = WM_USER + 47, TB_SETIMAGELIST = WM_USER + 48, TB_GETIMAGELIST = WM_USER + 49,
                      TB_GETRECT = WM_USER + 51, TB_SETHOTIMAGELIST = WM_USER + 52, TB_GETHOTIMAGELIST = WM_USER + 53,
                      TB_SETDISABLEDIMAGELIST = WM_USER + 54, TB_GETDISABLEDIMAGELIST = WM_USER + 55,
                      TB_GETBUTTONSIZE = WM_USER + 58, TB_SETMAXTEXTROWS = WM_USER + 60, TB_GETTEXTROWS = WM_USER + 61,
                      TB_GETBUTTONINFO = WM_USER + 65, TB_SETBUTTONINFO = WM_USER + 66, TB_HITTEST = WM_USER + 69,
                      TB_GETHOTITEM = WM_USER + 71, TB_SETHOTITEM = WM_USER + 72, TB_SETEXTENDEDSTYLE = WM_USER + 84,
                      TB_GETEXTENDEDSTYLE = WM_USER + 85;
inline constexpr BYTE TBSTATE_CHECKED = 0x1, TBSTATE_PRESSED = 0x2, TBSTATE_ENABLED = 0x4, TBSTATE_HIDDEN = 0x8,
                      TBSTATE_INDETERMINATE = 0x10, TBSTATE_WRAP = 0x20, TBSTATE_ELLIPSES = 0x40, TBSTATE_MARKED = 0x80;
inline constexpr BYTE BTNS_BUTTON = 0x0, BTNS_SEP = 0x1, BTNS_CHECK = 0x2, BTNS_GROUP = 0x4,
                      BTNS_CHECKGROUP = BTNS_GROUP | BTNS_CHECK, BTNS_DROPDOWN = 0x8, BTNS_AUTOSIZE = 0x10,
                      BTNS_NOPREFIX = 0x20, BTNS_SHOWTEXT = 0x40, BTNS_WHOLEDROPDOWN = 0x80,
                      TBSTYLE_BUTTON = BTNS_BUTTON, TBSTYLE_SEP = BTNS_SEP, TBSTYLE_CHECK = BTNS_CHECK,
                      TBSTYLE_GROUP = BTNS_GROUP, TBSTYLE_CHECKGROUP = BTNS_CHECKGROUP,
                      TBSTYLE_DROPDOWN = BTNS_DROPDOWN, TBSTYLE_AUTOSIZE = BTNS_AUTOSIZE,
                      TBSTYLE_NOPREFIX = BTNS_NOPREFIX;
inline constexpr DWORD TBSTYLE_TOOLTIPS = 0x100, TBSTYLE_WRAPABLE = 0x200, TBSTYLE_ALTDRAG = 0x400,
                       TBSTYLE_FLAT = 0x800, TBSTYLE_LIST = 0x1000, TBSTYLE_CUSTOMERASE = 0x2000,
                       TBSTYLE_REGISTERDROP = 0x4000, TBSTYLE_TRANSPARENT = 0x8000;
inline constexpr DWORD TBSTYLE_EX_DRAWDDARROWS = 0x1, TBSTYLE_EX_MIXEDBUTTONS = 0x8,
                       TBSTYLE_EX_HIDECLIPPEDBUTTONS = 0x10, TBSTYLE_EX_DOUBLEBUFFER = 0x80;
inline constexpr int I_IMAGECALLBACK = -1, I_IMAGENONE = -2;
inline constexpr DWORD TBIF_IMAGE = 0x1, TBIF_TEXT = 0x2, TBIF_STATE = 0x4, TBIF_STYLE = 0x8, TBIF_LPARAM = 0x10,
                       TBIF_COMMAND = 0x20, TBIF_SIZE = 0x40, TBIF_BYINDEX = 0x80000000;
inline constexpr LRESULT TBDDRET_DEFAULT = 0, TBDDRET_NODEFAULT = 1, TBDDRET_TREATPRESSED = 2;
inline constexpr int TBN_DROPDOWN = -710, TBN_HOTITEMCHANGE = -713;
struct TBBUTTON {
  int iBitmap = 0;  // image index, I_IMAGENONE; for a separator its width (0: the default)
  int idCommand = 0;
  BYTE fsState = 0;
  BYTE fsStyle = 0;
  BYTE bReserved[6]{};
  DWORD_PTR dwData = 0;
  INT_PTR iString = 0;  // a const char* caption (UTF-8), or 0
};
struct TBBUTTONINFO {
  UINT cbSize = sizeof(TBBUTTONINFO);
  DWORD dwMask = 0;
  int idCommand = 0;
  int iImage = 0;
  BYTE fsState = 0;
  BYTE fsStyle = 0;
  WORD cx = 0;
  DWORD_PTR lParam = 0;
  LPSTR pszText = nullptr;
  int cchText = 0;
};
struct NMTOOLBAR {
  NMHDR hdr;
  int iItem = 0;  // the command id
  TBBUTTON tbButton;
  int cchText = 0;
  LPSTR pszText = nullptr;
  RECT rcButton{};
};
inline constexpr DWORD HICF_OTHER = 0x0, HICF_MOUSE = 0x1, HICF_ARROWKEYS = 0x2, HICF_LEAVING = 0x20;
struct NMTBHOTITEM {
  NMHDR hdr;
  int idOld = 0;
  int idNew = 0;
  DWORD dwFlags = 0;
};
struct NMTBCUSTOMDRAW {
  NMCUSTOMDRAW nmcd;
  HBRUSH hbrMonoDither = nullptr;
  HBRUSH hbrLines = nullptr;
  HPEN hpenLines = nullptr;
  COLORREF clrText = 0;
  COLORREF clrMark = 0;
  COLORREF clrTextHighlight = 0;
  COLORREF clrBtnFace = 0;
  COLORREF clrBtnHighlight = 0;
  COLORREF clrHighlightHotTrack = 0;
  RECT rcText{};
  int nStringBkMode = TRANSPARENT;
  int nHLStringBkMode = TRANSPARENT;
  int iListGap = 0;
};

// ---- Status bar -------------------------------------------------------------------------------
inline constexpr UINT SB_SETTEXT = WM_USER + 1, SB_GETTEXT = WM_USER + 2, SB_GETTEXTLENGTH = WM_USER + 3,
                      SB_SETPARTS = WM_USER + 4, SB_GETPARTS = WM_USER + 6, SB_GETBORDERS = WM_USER + 7,
                      SB_SETMINHEIGHT = WM_USER + 8, SB_SIMPLE = WM_USER + 9, SB_GETRECT = WM_USER + 10,
                      SB_ISSIMPLE = WM_USER + 14, SB_SETBKCOLOR = CCM_SETBKCOLOR;
inline constexpr WPARAM SBT_OWNERDRAW = 0x1000, SBT_NOBORDERS = 0x100, SBT_POPOUT = 0x200, SBT_RTLREADING = 0x400,
                        SBT_NOTABPARSING = 0x800;
inline constexpr DWORD SBARS_SIZEGRIP = 0x100, SBARS_TOOLTIPS = 0x800;
constexpr int SB_SIMPLEID = 0xFF;
inline constexpr int SBN_SIMPLEMODECHANGE = -880;

// ---- Tree view --------------------------------------------------------------------------------
struct TREEITEM__;
using HTREEITEM = TREEITEM__*;
inline constexpr UINT TV_FIRST = 0x1100, TVM_INSERTITEM = TV_FIRST + 0, TVM_DELETEITEM = TV_FIRST + 1,
                      TVM_EXPAND = TV_FIRST + 2, TVM_GETITEMRECT = TV_FIRST + 4, TVM_GETCOUNT = TV_FIRST + 5,
                      TVM_GETINDENT = TV_FIRST + 6, TVM_SETINDENT = TV_FIRST + 7, TVM_GETIMAGELIST = TV_FIRST + 8,
                      TVM_SETIMAGELIST = TV_FIRST + 9, TVM_GETNEXTITEM = TV_FIRST + 10, TVM_SELECTITEM = TV_FIRST + 11,
                      TVM_GETITEM = TV_FIRST + 12, TVM_SETITEM = TV_FIRST + 13, TVM_EDITLABEL = TV_FIRST + 14,
                      TVM_GETEDITCONTROL = TV_FIRST + 15, TVM_GETVISIBLECOUNT = TV_FIRST + 16,
                      TVM_HITTEST = TV_FIRST + 17, TVM_SORTCHILDREN = TV_FIRST + 19, TVM_ENSUREVISIBLE = TV_FIRST + 20,
                      TVM_SORTCHILDRENCB = TV_FIRST + 21, TVM_ENDEDITLABELNOW = TV_FIRST + 22,
                      TVM_SETITEMHEIGHT = TV_FIRST + 27, TVM_GETITEMHEIGHT = TV_FIRST + 28,
                      TVM_SETBKCOLOR = TV_FIRST + 29, TVM_SETTEXTCOLOR = TV_FIRST + 30, TVM_GETBKCOLOR = TV_FIRST + 31,
                      TVM_GETTEXTCOLOR = TV_FIRST + 32, TVM_GETITEMSTATE = TV_FIRST + 39;
inline constexpr DWORD TVS_HASBUTTONS = 0x1, TVS_HASLINES = 0x2, TVS_LINESATROOT = 0x4, TVS_EDITLABELS = 0x8,
                       TVS_DISABLEDRAGDROP = 0x10, TVS_SHOWSELALWAYS = 0x20, TVS_RTLREADING = 0x40,
                       TVS_NOTOOLTIPS = 0x80, TVS_CHECKBOXES = 0x100, TVS_TRACKSELECT = 0x200, TVS_SINGLEEXPAND = 0x400,
                       TVS_INFOTIP = 0x800, TVS_FULLROWSELECT = 0x1000, TVS_NOSCROLL = 0x2000,
                       TVS_NONEVENHEIGHT = 0x4000, TVS_NOHSCROLL = 0x8000;
inline constexpr UINT TVIF_TEXT = 0x1, TVIF_IMAGE = 0x2, TVIF_PARAM = 0x4, TVIF_STATE = 0x8, TVIF_HANDLE = 0x10,
                      TVIF_SELECTEDIMAGE = 0x20, TVIF_CHILDREN = 0x40, TVIF_INTEGRAL = 0x80;
inline constexpr UINT TVIS_SELECTED = 0x2, TVIS_CUT = 0x4, TVIS_DROPHILITED = 0x8, TVIS_BOLD = 0x10,
                      TVIS_EXPANDED = 0x20, TVIS_EXPANDEDONCE = 0x40, TVIS_EXPANDPARTIAL = 0x80,
                      TVIS_OVERLAYMASK = 0xF00, TVIS_STATEIMAGEMASK = 0xF000, TVIS_USERMASK = 0xF000;
constexpr UINT INDEXTOSTATEIMAGEMASK(UINT i) { return i << 12; }
constexpr int I_CHILDRENCALLBACK = -1;
inline const LPSTR LPSTR_TEXTCALLBACK = reinterpret_cast<LPSTR>(intptr_t(-1));
inline const HTREEITEM TVI_ROOT = reinterpret_cast<HTREEITEM>(intptr_t(-0x10000));
inline const HTREEITEM TVI_FIRST = reinterpret_cast<HTREEITEM>(intptr_t(-0xFFFF));
inline const HTREEITEM TVI_LAST = reinterpret_cast<HTREEITEM>(intptr_t(-0xFFFE));
inline const HTREEITEM TVI_SORT = reinterpret_cast<HTREEITEM>(intptr_t(-0xFFFD));
inline constexpr WPARAM TVE_COLLAPSE = 0x1, TVE_EXPAND = 0x2, TVE_TOGGLE = 0x3, TVE_EXPANDPARTIAL = 0x4000,
                        TVE_COLLAPSERESET = 0x8000;
inline constexpr WPARAM TVGN_ROOT = 0x0, TVGN_NEXT = 0x1, TVGN_PREVIOUS = 0x2, TVGN_PARENT = 0x3, TVGN_CHILD = 0x4,
                        TVGN_FIRSTVISIBLE = 0x5, TVGN_NEXTVISIBLE = 0x6, TVGN_PREVIOUSVISIBLE = 0x7,
                        TVGN_DROPHILITE = 0x8, TVGN_CARET = 0x9, TVGN_LASTVISIBLE = 0xA;
inline constexpr WPARAM TVSIL_NORMAL = 0, TVSIL_STATE = 2;
inline constexpr UINT TVHT_NOWHERE = 0x1, TVHT_ONITEMICON = 0x2, TVHT_ONITEMLABEL = 0x4, TVHT_ONITEMINDENT = 0x8,
                      TVHT_ONITEMBUTTON = 0x10, TVHT_ONITEMRIGHT = 0x20, TVHT_ONITEMSTATEICON = 0x40,
                      TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON, TVHT_ABOVE = 0x100,
                      TVHT_BELOW = 0x200, TVHT_TORIGHT = 0x400, TVHT_TOLEFT = 0x800;
inline constexpr UINT TVC_UNKNOWN = 0x0, TVC_BYMOUSE = 0x1, TVC_BYKEYBOARD = 0x2;
inline constexpr int TVN_SELCHANGING = -401, TVN_SELCHANGED = -402, TVN_GETDISPINFO = -403, TVN_SETDISPINFO = -404,
                     TVN_ITEMEXPANDING = -405, TVN_ITEMEXPANDED = -406, TVN_BEGINDRAG = -407, TVN_BEGINRDRAG = -408,
                     TVN_DELETEITEM = -409, TVN_BEGINLABELEDIT = -410, TVN_ENDLABELEDIT = -411, TVN_KEYDOWN = -412;
struct TVITEM {
  UINT mask = 0;
  HTREEITEM hItem = nullptr;
  UINT state = 0;
  UINT stateMask = 0;
  LPSTR pszText = nullptr;  // UTF-8; LPSTR_TEXTCALLBACK asks the parent (TVN_GETDISPINFO)
  int cchTextMax = 0;
  int iImage = 0;
  int iSelectedImage = 0;
  int cChildren = 0;  // 0, 1, or I_CHILDRENCALLBACK
  LPARAM lParam = 0;
};
struct TVINSERTSTRUCT {
  HTREEITEM hParent = nullptr;  // nullptr or TVI_ROOT: a top-level item
  HTREEITEM hInsertAfter = nullptr;
  TVITEM item;
};
struct NMTREEVIEW {
  NMHDR hdr;
  UINT action = 0;  // TVC_* for selection, TVE_* for expansion
  TVITEM itemOld;
  TVITEM itemNew;
  POINT ptDrag{};
};
struct NMTVDISPINFO {
  NMHDR hdr;
  TVITEM item;
};
struct NMTVKEYDOWN {
  NMHDR hdr;
  WORD wVKey = 0;
  UINT flags = 0;
};
struct NMTVCUSTOMDRAW {
  NMCUSTOMDRAW nmcd;
  COLORREF clrText = 0;
  COLORREF clrTextBk = 0;
  int iLevel = 0;
};
struct TVHITTESTINFO {
  POINT pt{};
  UINT flags = 0;
  HTREEITEM hItem = nullptr;
};
using PFNTVCOMPARE = int (*)(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
struct TVSORTCB {
  HTREEITEM hParent = nullptr;
  PFNTVCOMPARE lpfnCompare = nullptr;
  LPARAM lParam = 0;
};

// ---- Tooltips ---------------------------------------------------------------------------------
inline constexpr UINT TTM_ACTIVATE = WM_USER + 1, TTM_SETDELAYTIME = WM_USER + 3, TTM_ADDTOOL = WM_USER + 4,
                      TTM_DELTOOL = WM_USER + 5, TTM_NEWTOOLRECT = WM_USER + 6, TTM_RELAYEVENT = WM_USER + 7,
                      TTM_GETTOOLINFO = WM_USER + 8, TTM_SETTOOLINFO = WM_USER + 9, TTM_HITTEST = WM_USER + 10,
                      TTM_GETTEXT = WM_USER + 11, TTM_UPDATETIPTEXT = WM_USER + 12, TTM_GETTOOLCOUNT = WM_USER + 13,
                      TTM_WINDOWFROMPOINT = WM_USER + 16, TTM_TRACKACTIVATE = WM_USER + 17,
                      TTM_TRACKPOSITION = WM_USER + 18, TTM_SETTIPBKCOLOR = WM_USER + 19,
                      TTM_SETTIPTEXTCOLOR = WM_USER + 20, TTM_GETDELAYTIME = WM_USER + 21,
                      TTM_SETMAXTIPWIDTH = WM_USER + 24, TTM_GETMAXTIPWIDTH = WM_USER + 25, TTM_POP = WM_USER + 28,
                      TTM_UPDATE = WM_USER + 29, TTM_POPUP = WM_USER + 34;
inline constexpr DWORD TTS_ALWAYSTIP = 0x1, TTS_NOPREFIX = 0x2, TTS_NOANIMATE = 0x10, TTS_NOFADE = 0x20,
                       TTS_BALLOON = 0x40;
inline constexpr UINT TTF_IDISHWND = 0x1, TTF_CENTERTIP = 0x2, TTF_RTLREADING = 0x4, TTF_SUBCLASS = 0x10,
                      TTF_TRACK = 0x20, TTF_ABSOLUTE = 0x80, TTF_TRANSPARENT = 0x100, TTF_DI_SETITEM = 0x8000;
inline constexpr WPARAM TTDT_AUTOMATIC = 0, TTDT_RESHOW = 1, TTDT_AUTOPOP = 2, TTDT_INITIAL = 3;
inline constexpr int TTN_GETDISPINFO = -520, TTN_NEEDTEXT = TTN_GETDISPINFO, TTN_SHOW = -521, TTN_POP = -522;
struct TOOLINFO {
  UINT cbSize = sizeof(TOOLINFO);
  UINT uFlags = 0;
  HWND hwnd = nullptr;  // the window that holds the tool (and gets its notifications)
  UINT_PTR uId = 0;     // the tool's id, or with TTF_IDISHWND the tool's window
  RECT rect{};          // in hwnd's client coordinates (not with TTF_IDISHWND)
  HINSTANCE hinst = nullptr;
  LPSTR lpszText = nullptr;  // UTF-8 text or LPSTR_TEXTCALLBACK; TTM_GETTEXT's buffer
  LPARAM lParam = 0;
  void* lpReserved = nullptr;
};
struct TTHITTESTINFO {
  HWND hwnd = nullptr;
  POINT pt{};
  TOOLINFO ti;
};
struct NMTTDISPINFO {
  NMHDR hdr;  // idFrom: the tool's id (the window with TTF_IDISHWND)
  LPSTR lpszText = nullptr;
  char szText[80]{};
  HINSTANCE hinst = nullptr;
  UINT uFlags = 0;
  LPARAM lParam = 0;
};

// ---- Progress bar -----------------------------------------------------------------------------
inline constexpr UINT PBM_SETRANGE = WM_USER + 1, PBM_SETPOS = WM_USER + 2, PBM_DELTAPOS = WM_USER + 3,
                      PBM_SETSTEP = WM_USER + 4, PBM_STEPIT = WM_USER + 5, PBM_SETRANGE32 = WM_USER + 6,
                      PBM_GETRANGE = WM_USER + 7, PBM_GETPOS = WM_USER + 8, PBM_SETBARCOLOR = WM_USER + 9,
                      PBM_SETMARQUEE = WM_USER + 10, PBM_SETBKCOLOR = CCM_SETBKCOLOR;
inline constexpr DWORD PBS_SMOOTH = 0x1, PBS_VERTICAL = 0x4, PBS_MARQUEE = 0x8;
struct PBRANGE {
  int iLow = 0;
  int iHigh = 0;
};
