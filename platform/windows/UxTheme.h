#pragma once
// Visual styles: the theme functions controls paint their themed look with, with the platform's
// names, numbers and results, drawn by a pluggable theme engine.
//
// A control opens the theme data of its class ("Button", "ComboBox", ...; a class list
// "A;B" opens the first class the engine draws), draws parts in states with it, asks sizes,
// content rectangles, regions and colours, and closes the handle. OpenThemeData answers nullptr
// when visual styles are switched off, when the window opted out (SetWindowTheme(hwnd, u"", u"")),
// or when the engine does not draw any class of the list; the control then takes its classic path.
//
// The switch: visual styles start on unless the environment variable VELMORA_THEMES is "0";
// EnableTheming changes it at run time and sends WM_THEMECHANGED to every window, after which
// controls close and reopen their handles. A handle stays usable until it is closed, also across
// a switch (it keeps the look it was opened with).
//
// The built-in engine draws one look modelled on the blue "Luna" style; GetCurrentThemeName
// answers "Luna.msstyles", "NormalColor", "NormalSize". Its sizes (TS_TRUE unless said):
//   Button       check box and radio button 13 x 13; push button content margins 3
//   ComboBox     drop-down button 16 x 16 (the scroll-bar width); content margins 1
//   Edit         content margins 2 (1 border, 1 padding); TMT_BORDERCOLOR RGB(127, 157, 185)
//   Header       item content margins left 1, top 1, right 2, bottom 3; sort arrow 9 x 5
//   ScrollBar    arrow buttons and thumbs 16 x 16; grippers 8 x 8 (also TS_MIN); size box 13 x 13
//   Spin         up/down 16 x 10, horizontal 10 x 16
//   Tab          item content margins 3, 3, 3, 1; pane margins 1
//   ToolBar      button content margins 3; separator 6 x 6
//   TreeView     glyph 9 x 9
//   Window       caption buttons 21 x 21, small close button 13 x 13, frames 4 x 4
//   ListView     item margins 2, 0, 2, 0; the other list parts draw the list's frame (margins 1)
//   ExplorerBar  group collapse/expand buttons 17 x 17 (round), group head margins 8, 2, 8, 2
//   TrackBar     track content margins 1, thumb 11 x 21
// Fixed-size parts (check box, radio button, glyphs, grippers, size box, sort arrow, collapse
// and expand buttons, track-bar thumb) are drawn at their true size centred in the rectangle, or
// shrunk to fit a smaller one; every other part stretches over the rectangle.
// Colours (GetThemeColor) are those the part is drawn with: TMT_BORDERCOLOR the outline,
// TMT_FILLCOLOR the face (the middle of a gradient), TMT_GRADIENTCOLOR1/2 the two ends of a
// gradient face, TMT_TEXTCOLOR the text, TMT_*HINT the same as fill, border and accent; the
// TMT_EDGE* colours (DrawThemeEdge) are the look's 3-D edge colours for every class. A property a
// part does not have (for example TMT_COLOR 204) answers E_PROP_ID_UNSUPPORTED.
//
// Text given to the theme functions is UTF-16 (LPCWSTR), as on the platform. GUI thread only.

#include <memory>

#include "platform/rtl/Dispatch.h"
#include "platform/windows/WinTypes.h"

using LPCWSTR = const char16_t*;
using LPWSTR = char16_t*;

struct HTHEME__;
using HTHEME = HTHEME__*;

enum THEMESIZE { TS_MIN = 0, TS_TRUE = 1, TS_DRAW = 2 };

struct MARGINS {
  int cxLeftWidth = 0;
  int cxRightWidth = 0;
  int cyTopHeight = 0;
  int cyBottomHeight = 0;
  bool operator==(const MARGINS&) const = default;
};

// ---- Results ---------------------------------------------------------------------------------
// S_OK on success. A part, state or argument the theme does not have answers E_INVALIDARG and a
// missing result pointer E_POINTER (both from platform/rtl/Dispatch.h, with SUCCEEDED/FAILED).
constexpr HRESULT E_HANDLE = static_cast<HRESULT>(0x80070006u);
constexpr HRESULT E_PROP_ID_UNSUPPORTED = static_cast<HRESULT>(0x80070490u);  // element not found
constexpr HRESULT E_NOT_SUFFICIENT_BUFFER = static_cast<HRESULT>(0x8007007Au);

// ---- DrawThemeText's second flags ----------------------------------------------------------------
inline constexpr DWORD DTT_GRAYED = 0x1;  // the text in the part's disabled text colour

// ---- Property identifiers ----------------------------------------------------------------------
inline constexpr int TMT_COLOR = 204,  // a primitive type number, not a property: never defined
    TMT_SIZINGMARGINS = 3601, TMT_CONTENTMARGINS = 3602, TMT_CAPTIONMARGINS = 3603, TMT_BORDERCOLOR = 3801,
                     TMT_FILLCOLOR = 3802, TMT_TEXTCOLOR = 3803, TMT_EDGELIGHTCOLOR = 3804,
                     TMT_EDGEHIGHLIGHTCOLOR = 3805, TMT_EDGESHADOWCOLOR = 3806, TMT_EDGEDKSHADOWCOLOR = 3807,
                     TMT_EDGEFILLCOLOR = 3808, TMT_TRANSPARENTCOLOR = 3809, TMT_GRADIENTCOLOR1 = 3810,
                     TMT_GRADIENTCOLOR2 = 3811, TMT_GRADIENTCOLOR3 = 3812, TMT_GRADIENTCOLOR4 = 3813,
                     TMT_GRADIENTCOLOR5 = 3814, TMT_SHADOWCOLOR = 3815, TMT_GLOWCOLOR = 3816,
                     TMT_TEXTBORDERCOLOR = 3817, TMT_TEXTSHADOWCOLOR = 3818, TMT_GLYPHTEXTCOLOR = 3819,
                     TMT_GLYPHTRANSPARENTCOLOR = 3820, TMT_FILLCOLORHINT = 3821, TMT_BORDERCOLORHINT = 3822,
                     TMT_ACCENTCOLORHINT = 3823;

// ---- "Button" ------------------------------------------------------------------------------------
inline constexpr int BP_PUSHBUTTON = 1, BP_RADIOBUTTON = 2, BP_CHECKBOX = 3, BP_GROUPBOX = 4;
inline constexpr int PBS_NORMAL = 1, PBS_HOT = 2, PBS_PRESSED = 3, PBS_DISABLED = 4, PBS_DEFAULTED = 5;
inline constexpr int RBS_UNCHECKEDNORMAL = 1, RBS_UNCHECKEDHOT = 2, RBS_UNCHECKEDPRESSED = 3, RBS_UNCHECKEDDISABLED = 4,
                     RBS_CHECKEDNORMAL = 5, RBS_CHECKEDHOT = 6, RBS_CHECKEDPRESSED = 7, RBS_CHECKEDDISABLED = 8;
inline constexpr int CBS_UNCHECKEDNORMAL = 1, CBS_UNCHECKEDHOT = 2, CBS_UNCHECKEDPRESSED = 3, CBS_UNCHECKEDDISABLED = 4,
                     CBS_CHECKEDNORMAL = 5, CBS_CHECKEDHOT = 6, CBS_CHECKEDPRESSED = 7, CBS_CHECKEDDISABLED = 8,
                     CBS_MIXEDNORMAL = 9, CBS_MIXEDHOT = 10, CBS_MIXEDPRESSED = 11, CBS_MIXEDDISABLED = 12;
inline constexpr int GBS_NORMAL = 1, GBS_DISABLED = 2;

// ---- "ComboBox" ----------------------------------------------------------------------------------
inline constexpr int CP_DROPDOWNBUTTON = 1;
inline constexpr int CBXS_NORMAL = 1, CBXS_HOT = 2, CBXS_PRESSED = 3, CBXS_DISABLED = 4;

// ---- "Edit" --------------------------------------------------------------------------------------
inline constexpr int EP_EDITTEXT = 1;
inline constexpr int ETS_NORMAL = 1, ETS_HOT = 2, ETS_SELECTED = 3, ETS_DISABLED = 4, ETS_FOCUSED = 5, ETS_READONLY = 6,
                     ETS_ASSIST = 7;

// ---- "Header" ------------------------------------------------------------------------------------
inline constexpr int HP_HEADERITEM = 1, HP_HEADERITEMLEFT = 2, HP_HEADERITEMRIGHT = 3, HP_HEADERSORTARROW = 4;
inline constexpr int HIS_NORMAL = 1, HIS_HOT = 2, HIS_PRESSED = 3;  // for all three item parts
inline constexpr int HSAS_SORTEDUP = 1, HSAS_SORTEDDOWN = 2;

// ---- "ScrollBar" ---------------------------------------------------------------------------------
inline constexpr int SBP_ARROWBTN = 1, SBP_THUMBBTNHORZ = 2, SBP_THUMBBTNVERT = 3, SBP_LOWERTRACKHORZ = 4,
                     SBP_UPPERTRACKHORZ = 5, SBP_LOWERTRACKVERT = 6, SBP_UPPERTRACKVERT = 7, SBP_GRIPPERHORZ = 8,
                     SBP_GRIPPERVERT = 9, SBP_SIZEBOX = 10;
// Arrow states: 4 x direction (up, down, left, right) + normal 1, hot 2, pressed 3, disabled 4.
inline constexpr int ABS_UPNORMAL = 1, ABS_UPHOT = 2, ABS_UPPRESSED = 3, ABS_UPDISABLED = 4, ABS_DOWNNORMAL = 5,
                     ABS_DOWNHOT = 6, ABS_DOWNPRESSED = 7, ABS_DOWNDISABLED = 8, ABS_LEFTNORMAL = 9, ABS_LEFTHOT = 10,
                     ABS_LEFTPRESSED = 11, ABS_LEFTDISABLED = 12, ABS_RIGHTNORMAL = 13, ABS_RIGHTHOT = 14,
                     ABS_RIGHTPRESSED = 15, ABS_RIGHTDISABLED = 16;
inline constexpr int SCRBS_NORMAL = 1, SCRBS_HOT = 2, SCRBS_PRESSED = 3, SCRBS_DISABLED = 4;
inline constexpr int SZB_RIGHTALIGN = 1, SZB_LEFTALIGN = 2;

// ---- "Spin" --------------------------------------------------------------------------------------
inline constexpr int SPNP_UP = 1, SPNP_DOWN = 2, SPNP_UPHORZ = 3, SPNP_DOWNHORZ = 4;
inline constexpr int UPS_NORMAL = 1, UPS_HOT = 2, UPS_PRESSED = 3, UPS_DISABLED = 4;
inline constexpr int DNS_NORMAL = 1, DNS_HOT = 2, DNS_PRESSED = 3, DNS_DISABLED = 4;
inline constexpr int UPHZS_NORMAL = 1, UPHZS_HOT = 2, UPHZS_PRESSED = 3, UPHZS_DISABLED = 4;
inline constexpr int DNHZS_NORMAL = 1, DNHZS_HOT = 2, DNHZS_PRESSED = 3, DNHZS_DISABLED = 4;

// ---- "Tab" ---------------------------------------------------------------------------------------
inline constexpr int TABP_TABITEM = 1, TABP_TABITEMLEFTEDGE = 2, TABP_TABITEMRIGHTEDGE = 3, TABP_TABITEMBOTHEDGE = 4,
                     TABP_TOPTABITEM = 5, TABP_TOPTABITEMLEFTEDGE = 6, TABP_TOPTABITEMRIGHTEDGE = 7,
                     TABP_TOPTABITEMBOTHEDGE = 8, TABP_PANE = 9, TABP_BODY = 10;
// States of every tab item part.
inline constexpr int TIS_NORMAL = 1, TIS_HOT = 2, TIS_SELECTED = 3, TIS_DISABLED = 4, TIS_FOCUSED = 5;

// ---- "ToolBar" -----------------------------------------------------------------------------------
inline constexpr int TP_BUTTON = 1, TP_DROPDOWNBUTTON = 2, TP_SPLITBUTTON = 3, TP_SPLITBUTTONDROPDOWN = 4,
                     TP_SEPARATOR = 5, TP_SEPARATORVERT = 6;
inline constexpr int TS_NORMAL = 1, TS_HOT = 2, TS_PRESSED = 3, TS_DISABLED = 4, TS_CHECKED = 5, TS_HOTCHECKED = 6;

// ---- "TreeView" ----------------------------------------------------------------------------------
inline constexpr int TVP_GLYPH = 2;
inline constexpr int GLPS_CLOSED = 1, GLPS_OPENED = 2;

// ---- "Window" ------------------------------------------------------------------------------------
inline constexpr int WP_CAPTION = 1, WP_SMALLCAPTION = 2, WP_FRAMELEFT = 7, WP_FRAMERIGHT = 8, WP_FRAMEBOTTOM = 9,
                     WP_MINBUTTON = 15, WP_MAXBUTTON = 17, WP_CLOSEBUTTON = 18, WP_SMALLCLOSEBUTTON = 19,
                     WP_RESTOREBUTTON = 21;
inline constexpr int CS_ACTIVE = 1, CS_INACTIVE = 2, CS_DISABLED = 3;  // captions
inline constexpr int FS_ACTIVE = 1, FS_INACTIVE = 2;                   // frames
// Caption buttons (the close buttons' CBS_* and the others' prefixes share the numbers).
inline constexpr int CBS_NORMAL = 1, CBS_HOT = 2, CBS_PUSHED = 3, CBS_DISABLED = 4;
inline constexpr int MINBS_NORMAL = 1, MINBS_HOT = 2, MINBS_PUSHED = 3, MINBS_DISABLED = 4;
inline constexpr int MAXBS_NORMAL = 1, MAXBS_HOT = 2, MAXBS_PUSHED = 3, MAXBS_DISABLED = 4;
inline constexpr int RBS_NORMAL = 1, RBS_HOT = 2, RBS_PUSHED = 3, RBS_DISABLED = 4;

// ---- "ListView" ----------------------------------------------------------------------------------
inline constexpr int LVP_LISTITEM = 1, LVP_LISTGROUP = 2, LVP_LISTDETAIL = 3, LVP_LISTSORTEDDETAIL = 4,
                     LVP_EMPTYTEXT = 5;
inline constexpr int LIS_NORMAL = 1, LIS_HOT = 2, LIS_SELECTED = 3, LIS_DISABLED = 4, LIS_SELECTEDNOTFOCUS = 5;

// ---- "ExplorerBar" -------------------------------------------------------------------------------
inline constexpr int EBP_HEADERBACKGROUND = 1, EBP_NORMALGROUPBACKGROUND = 5, EBP_NORMALGROUPCOLLAPSE = 6,
                     EBP_NORMALGROUPEXPAND = 7, EBP_NORMALGROUPHEAD = 8, EBP_SPECIALGROUPBACKGROUND = 9,
                     EBP_SPECIALGROUPCOLLAPSE = 10, EBP_SPECIALGROUPEXPAND = 11, EBP_SPECIALGROUPHEAD = 12;
inline constexpr int EBNGC_NORMAL = 1, EBNGC_HOT = 2, EBNGC_PRESSED = 3;
inline constexpr int EBNGE_NORMAL = 1, EBNGE_HOT = 2, EBNGE_PRESSED = 3;
inline constexpr int EBSGC_NORMAL = 1, EBSGC_HOT = 2, EBSGC_PRESSED = 3;
inline constexpr int EBSGE_NORMAL = 1, EBSGE_HOT = 2, EBSGE_PRESSED = 3;

// ---- "TrackBar" ----------------------------------------------------------------------------------
inline constexpr int TKP_TRACK = 1, TKP_TRACKVERT = 2, TKP_THUMB = 3;
inline constexpr int TRS_NORMAL = 1;
inline constexpr int TRVS_NORMAL = 1;
inline constexpr int TUS_NORMAL = 1, TUS_HOT = 2, TUS_PRESSED = 3, TUS_FOCUSED = 4, TUS_DISABLED = 5;

// ==== The theme functions =================================================================================
// hwnd may be nullptr (no window); classList: one or more class names separated by ';'.
HTHEME OpenThemeData(HWND hwnd, LPCWSTR classList);
HRESULT CloseThemeData(HTHEME theme);  // E_HANDLE for a handle that is not open
BOOL IsThemeActive();
BOOL IsAppThemed();
// clip: nullptr for none. Nothing outside rect (and clip) is touched.
HRESULT DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect, const RECT* clip);
// DrawText with the DT_* textFlags in the part's text colour (DTT_GRAYED in textFlags2: the
// disabled text colour), transparent background; count -1: up to the terminating zero. The
// DC's text colour and background mode are left as they were.
HRESULT DrawThemeText(HTHEME theme, HDC dc, int part, int state, LPCWSTR text, int count, DWORD textFlags,
                      DWORD textFlags2, const RECT* rect);
// DrawEdge with the part's edge colours (BDR_*, BF_*; BF_ADJUST shrinks contentRect).
HRESULT DrawThemeEdge(HTHEME theme, HDC dc, int part, int state, const RECT* destRect, UINT edge, UINT flags,
                      RECT* contentRect);
// dc may be nullptr; rect is only looked at for TS_DRAW.
HRESULT GetThemePartSize(HTHEME theme, HDC dc, int part, int state, const RECT* rect, THEMESIZE size, SIZE* result);
HRESULT GetThemeBackgroundContentRect(HTHEME theme, HDC dc, int part, int state, const RECT* bounds, RECT* content);
// A new region (the caller deletes it) of the pixels the background covers inside rect.
HRESULT GetThemeBackgroundRegion(HTHEME theme, HDC dc, int part, int state, const RECT* rect, HRGN* region);
HRESULT GetThemeColor(HTHEME theme, int part, int state, int propId, COLORREF* color);
// TMT_CONTENTMARGINS only.
HRESULT GetThemeMargins(HTHEME theme, HDC dc, int part, int state, int propId, const RECT* rect, MARGINS* margins);
BOOL IsThemeBackgroundPartiallyTransparent(HTHEME theme, int part, int state);
// Paints the parent's background under the child: the parent gets WM_ERASEBKGND and then
// WM_PRINTCLIENT (PRF_CLIENT) with dc moved to its own client coordinates and clipped to rect (the
// child's client coordinates; nullptr: the child's client area). E_HANDLE for a window that is
// not a child.
HRESULT DrawThemeParentBackground(HWND child, HDC dc, const RECT* rect);
// Each buffer (any may be nullptr) receives its name with a terminating zero;
// E_NOT_SUFFICIENT_BUFFER (buffers set to empty) when one is too small. E_PROP_ID_UNSUPPORTED
// while visual styles are off.
HRESULT GetCurrentThemeName(LPWSTR fileName, int maxFileNameChars, LPWSTR colorName, int maxColorChars, LPWSTR sizeName,
                            int maxSizeChars);
// subAppName and subIdList both u"": the window opts out (OpenThemeData for it answers nullptr);
// any other call undoes the opt-out (the one look has no sub-application variants). The window
// gets WM_THEMECHANGED.
HRESULT SetWindowTheme(HWND hwnd, LPCWSTR subAppName, LPCWSTR subIdList);
// The switch: on a change every window (top-level windows, then their descendants) gets
// WM_THEMECHANGED.
HRESULT EnableTheming(BOOL enable);

// ==== Theme engines ======================================================================================
// One theme class as a look draws it. A part or state the look does not have answers
// E_INVALIDARG (E_PROP_ID_UNSUPPORTED for a colour property it does not define).
class TThemeClass {
public:
  virtual ~TThemeClass() = default;
  // rect is not empty; the engine may paint only inside it.
  virtual HRESULT DrawBackground(HDC dc, int part, int state, const RECT& rect) const = 0;
  virtual HRESULT GetPartSize(int part, int state, const RECT* rect, THEMESIZE size, SIZE* result) const = 0;
  virtual HRESULT GetContentMargins(int part, int state, MARGINS* margins) const = 0;
  virtual HRESULT GetBackgroundRegion(int part, int state, const RECT& rect, HRGN* region) const = 0;
  virtual HRESULT GetColor(int part, int state, int propId, COLORREF* color) const = 0;
  virtual bool IsPartiallyTransparent(int part, int state) const = 0;
};

struct TThemeNames {
  String FileName, ColorName, SizeName;
};

class TThemeEngine {
public:
  virtual ~TThemeEngine() = default;
  // nullptr for a class the look does not draw; names are compared without regard to case.
  virtual std::shared_ptr<const TThemeClass> OpenClass(const String& className) const = 0;
  virtual TThemeNames GetNames() const = 0;
};

// The built-in look.
std::shared_ptr<TThemeEngine> DefaultThemeEngine();
// Installs the look later OpenThemeData calls use (nullptr: the built-in one) and, when visual
// styles are on, sends WM_THEMECHANGED like EnableTheming.
void SetThemeEngine(std::shared_ptr<TThemeEngine> Value);
