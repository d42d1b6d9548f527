#pragma once
// Device contexts and drawing objects with the window system's names, handles and semantics.
// Everything here draws into 32-bit pixel memory owned by bitmaps; text goes through the backend's
// font engine. Classic lines, frames and edges are drawn without anti-aliasing so that pixel
// positions hold exactly.
//
// Pixels are 32-bit words 0xAARRGGBB in memory order B, G, R, A (the device-independent 32-bit
// layout). The top byte is not colour: raster operations treat the word bitwise, only SRCCOPY
// and AlphaBlend give it meaning (per-pixel alpha of a source bitmap).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/rtl/System.h"
#include "platform/rtl/Types.h"

// ---- Basic types -----------------------------------------------------------------------------
using BOOL = int;
using UINT = unsigned int;
using DWORD = uint32_t;
using LONG = int32_t;
using ULONG = uint32_t;
using BYTE = uint8_t;
using WORD = uint16_t;
using USHORT = uint16_t;
using COLORREF = uint32_t;
using RECT = TRect;
using POINT = TPoint;
using SIZE = TSize;
#ifndef TRUE
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;
#endif

// Handles are distinct pointer types; every drawing object converts to HGDIOBJ and back with
// static_cast, as with the strict handle declarations of the platform.
struct HGDIOBJ__ {
  virtual ~HGDIOBJ__() = default;

protected:
  HGDIOBJ__() = default;
};
struct HPEN__ : HGDIOBJ__ {};
struct HBRUSH__ : HGDIOBJ__ {};
struct HFONT__ : HGDIOBJ__ {};
struct HBITMAP__ : HGDIOBJ__ {};
struct HRGN__ : HGDIOBJ__ {};
struct HPALETTE__ : HGDIOBJ__ {};
struct HENHMETAFILE__ : HGDIOBJ__ {};
struct HINSTANCE__;  // a module: the program, or none for the system's own resources
using HINSTANCE = HINSTANCE__*;
struct HDC__ {
  virtual ~HDC__() = default;

protected:
  HDC__() = default;
};
using HGDIOBJ = HGDIOBJ__*;
using HPEN = HPEN__*;
using HBRUSH = HBRUSH__*;
using HFONT = HFONT__*;
using HBITMAP = HBITMAP__*;
using HRGN = HRGN__*;
using HPALETTE = HPALETTE__*;
using HENHMETAFILE = HENHMETAFILE__*;
using HDC = HDC__*;
// Windows live in the window manager (platform/windows); a window handle is an opaque value.
struct HWND__;
using HWND = HWND__*;

// ---- Colours ---------------------------------------------------------------------------------
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) { return r | (g << 8) | (uint32_t(b) << 16); }
constexpr BYTE GetRValue(COLORREF c) { return BYTE(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return BYTE((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return BYTE((c >> 16) & 0xFF); }
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
constexpr COLORREF CLR_DEFAULT = 0xFF000000;

// ---- Object kinds and stock objects -------------------------------------------------------------
inline constexpr int OBJ_PEN = 1, OBJ_BRUSH = 2, OBJ_DC = 3, OBJ_PAL = 5, OBJ_FONT = 6, OBJ_BITMAP = 7, OBJ_REGION = 8,
                     OBJ_MEMDC = 10, OBJ_EXTPEN = 11, OBJ_ENHMETADC = 12, OBJ_ENHMETAFILE = 13;
inline constexpr int WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4,
                     NULL_BRUSH = 5, HOLLOW_BRUSH = NULL_BRUSH, WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8,
                     OEM_FIXED_FONT = 10, ANSI_FIXED_FONT = 11, ANSI_VAR_FONT = 12, SYSTEM_FONT = 13,
                     DEVICE_DEFAULT_FONT = 14, DEFAULT_PALETTE = 15, SYSTEM_FIXED_FONT = 16, DEFAULT_GUI_FONT = 17,
                     DC_BRUSH = 18, DC_PEN = 19;

// ---- Pens ------------------------------------------------------------------------------------
inline constexpr int PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5,
                     PS_INSIDEFRAME = 6, PS_USERSTYLE = 7, PS_ALTERNATE = 8, PS_STYLE_MASK = 0xF;
struct LOGPEN {
  UINT lopnStyle = PS_SOLID;
  POINT lopnWidth{};  // only X is used
  COLORREF lopnColor = 0;
  bool operator==(const LOGPEN&) const = default;
};

// ---- Brushes ---------------------------------------------------------------------------------
inline constexpr UINT BS_SOLID = 0, BS_NULL = 1, BS_HOLLOW = BS_NULL, BS_HATCHED = 2, BS_PATTERN = 3;
inline constexpr int HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4,
                     HS_DIAGCROSS = 5;
struct LOGBRUSH {
  UINT lbStyle = BS_SOLID;
  COLORREF lbColor = 0;
  uintptr_t lbHatch = 0;  // hatch style, or the HBITMAP of a pattern brush
  bool operator==(const LOGBRUSH&) const = default;
};

// ---- Fonts -----------------------------------------------------------------------------------
constexpr int LF_FACESIZE = 32;
inline constexpr LONG FW_DONTCARE = 0, FW_THIN = 100, FW_EXTRALIGHT = 200, FW_LIGHT = 300, FW_NORMAL = 400,
                      FW_REGULAR = 400, FW_MEDIUM = 500, FW_SEMIBOLD = 600, FW_BOLD = 700, FW_EXTRABOLD = 800,
                      FW_HEAVY = 900;
inline constexpr BYTE ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2, SHIFTJIS_CHARSET = 128,
                      HANGEUL_CHARSET = 129, GB2312_CHARSET = 134, CHINESEBIG5_CHARSET = 136, OEM_CHARSET = 255;
inline constexpr BYTE DEFAULT_PITCH = 0, FIXED_PITCH = 1, VARIABLE_PITCH = 2, FF_DONTCARE = 0, FF_ROMAN = 0x10,
                      FF_SWISS = 0x20, FF_MODERN = 0x30, FF_SCRIPT = 0x40, FF_DECORATIVE = 0x50;
// Bits of TEXTMETRIC::tmPitchAndFamily: as on the original platform, TMPF_FIXED_PITCH set means
// a variable pitch font. Every font this platform draws is scalable, so TMPF_TRUETYPE is set.
inline constexpr BYTE TMPF_FIXED_PITCH = 0x01, TMPF_VECTOR = 0x02, TMPF_TRUETYPE = 0x04, TMPF_DEVICE = 0x08;
inline constexpr BYTE OUT_DEFAULT_PRECIS = 0, OUT_TT_PRECIS = 4, CLIP_DEFAULT_PRECIS = 0, DEFAULT_QUALITY = 0,
                      NONANTIALIASED_QUALITY = 3, ANTIALIASED_QUALITY = 4, CLEARTYPE_QUALITY = 5;
struct LOGFONT {
  LONG lfHeight = 0;  // < 0: character height in pixels; > 0: cell height; 0: default
  LONG lfWidth = 0;
  LONG lfEscapement = 0;  // tenths of a degree, counter-clockwise
  LONG lfOrientation = 0;
  LONG lfWeight = FW_NORMAL;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = DEFAULT_CHARSET;
  BYTE lfOutPrecision = OUT_DEFAULT_PRECIS;
  BYTE lfClipPrecision = CLIP_DEFAULT_PRECIS;
  BYTE lfQuality = DEFAULT_QUALITY;
  BYTE lfPitchAndFamily = DEFAULT_PITCH;
  String lfFaceName;  // UTF-8; at most LF_FACESIZE - 1 characters are significant
  bool operator==(const LOGFONT&) const = default;
};
struct TEXTMETRIC {
  LONG tmHeight = 0, tmAscent = 0, tmDescent = 0, tmInternalLeading = 0, tmExternalLeading = 0;
  LONG tmAveCharWidth = 0, tmMaxCharWidth = 0, tmWeight = 0, tmOverhang = 0;
  LONG tmDigitizedAspectX = 96, tmDigitizedAspectY = 96;
  char16_t tmFirstChar = 0x20, tmLastChar = 0xFFFC, tmDefaultChar = 0x20, tmBreakChar = 0x20;
  BYTE tmItalic = 0, tmUnderlined = 0, tmStruckOut = 0, tmPitchAndFamily = 0, tmCharSet = 0;
};

// The outline metrics of the selected font, in device pixels like TEXTMETRIC. The em square is the
// font's em height in pixels (the design grid is not exposed by the font engine). Vertical
// positions are measured upwards from the baseline, as the platform does; the font box spans the
// widest character from the baseline's origin.
inline constexpr UINT OTM_ITALIC = 0x01, OTM_UNDERSCORE = 0x02, OTM_STRIKEOUT = 0x10, OTM_BOLD = 0x20;
struct OUTLINETEXTMETRIC {
  UINT otmSize = 0;
  TEXTMETRIC otmTextMetrics;
  UINT otmfsSelection = 0;  // OTM_* of the font's style
  UINT otmEMSquare = 0;
  int otmAscent = 0, otmDescent = 0;  // descent negative (below the baseline)
  UINT otmLineGap = 0;
  UINT otmsCapEmHeight = 0, otmsXHeight = 0;
  RECT otmrcFontBox;
  UINT otmsStrikeoutSize = 0;
  int otmsStrikeoutPosition = 0;
  int otmsUnderscoreSize = 0;
  int otmsUnderscorePosition = 0;  // negative (below the baseline)
};

// ---- Bitmaps ---------------------------------------------------------------------------------
struct BITMAP {
  LONG bmType = 0, bmWidth = 0, bmHeight = 0, bmWidthBytes = 0;
  WORD bmPlanes = 1, bmBitsPixel = 0;
  void* bmBits = nullptr;  // the pixels of a DIB section, else nullptr
};
inline constexpr DWORD BI_RGB = 0;
inline constexpr UINT DIB_RGB_COLORS = 0;
struct BITMAPINFOHEADER {
  DWORD biSize = 40;
  LONG biWidth = 0;
  LONG biHeight = 0;  // negative: top-down rows
  WORD biPlanes = 1;
  WORD biBitCount = 32;
  DWORD biCompression = BI_RGB;
  DWORD biSizeImage = 0;
  LONG biXPelsPerMeter = 0, biYPelsPerMeter = 0;
  DWORD biClrUsed = 0, biClrImportant = 0;
};
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
};

// ---- Regions ---------------------------------------------------------------------------------
inline constexpr int ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3, RGN_ERROR = ERROR;
inline constexpr int RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5;
inline constexpr int ALTERNATE = 1, WINDING = 2;

// ---- DC state --------------------------------------------------------------------------------
inline constexpr int TRANSPARENT = 1, OPAQUE = 2;
enum : int {
  R2_BLACK = 1,
  R2_NOTMERGEPEN,
  R2_MASKNOTPEN,
  R2_NOTCOPYPEN,
  R2_MASKPENNOT,
  R2_NOT,
  R2_XORPEN,
  R2_NOTMASKPEN,
  R2_MASKPEN,
  R2_NOTXORPEN,
  R2_NOP,
  R2_MERGENOTPEN,
  R2_COPYPEN,
  R2_MERGEPENNOT,
  R2_MERGEPEN,
  R2_WHITE
};
inline constexpr int MM_TEXT = 1, MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8;
inline constexpr int GM_COMPATIBLE = 1;
inline constexpr int BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4;

// ---- Raster operations -------------------------------------------------------------------------
inline constexpr DWORD SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6, SRCINVERT = 0x00660046,
                       SRCERASE = 0x00440328, NOTSRCCOPY = 0x00330008, NOTSRCERASE = 0x001100A6, MERGECOPY = 0x00C000CA,
                       MERGEPAINT = 0x00BB0226, PATCOPY = 0x00F00021, PATPAINT = 0x00FB0A09, PATINVERT = 0x005A0049,
                       DSTINVERT = 0x00550009, BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062;

// ---- Alpha blending and gradients ---------------------------------------------------------------
inline constexpr BYTE AC_SRC_OVER = 0, AC_SRC_ALPHA = 1;
struct BLENDFUNCTION {
  BYTE BlendOp = AC_SRC_OVER;
  BYTE BlendFlags = 0;
  BYTE SourceConstantAlpha = 255;
  BYTE AlphaFormat = 0;
};
struct TRIVERTEX {
  LONG x = 0, y = 0;
  USHORT Red = 0, Green = 0, Blue = 0, Alpha = 0;  // 16-bit channels, the high byte counts
};
struct GRADIENT_RECT {
  ULONG UpperLeft = 0, LowerRight = 1;
};
inline constexpr ULONG GRADIENT_FILL_RECT_H = 0, GRADIENT_FILL_RECT_V = 1;

// ---- Device capabilities --------------------------------------------------------------------------
inline constexpr int DRIVERVERSION = 0, TECHNOLOGY = 2, HORZSIZE = 4, VERTSIZE = 6, HORZRES = 8, VERTRES = 10,
                     BITSPIXEL = 12, PLANES = 14, NUMCOLORS = 24, ASPECTX = 40, ASPECTY = 42, LOGPIXELSX = 88,
                     LOGPIXELSY = 90, SIZEPALETTE = 104, RASTERCAPS = 38, PHYSICALWIDTH = 110, PHYSICALHEIGHT = 111,
                     PHYSICALOFFSETX = 112, PHYSICALOFFSETY = 113;
inline constexpr int DT_RASDISPLAY = 1, DT_RASPRINTER = 2, DT_METAFILE = 5;

// ---- Edges, focus rectangles and frame controls --------------------------------------------------
inline constexpr UINT BDR_RAISEDOUTER = 0x1, BDR_SUNKENOUTER = 0x2, BDR_RAISEDINNER = 0x4, BDR_SUNKENINNER = 0x8,
                      BDR_OUTER = 0x3, BDR_INNER = 0xC, BDR_RAISED = 0x5, BDR_SUNKEN = 0xA,
                      EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER, EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER,
                      EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER, EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
inline constexpr UINT BF_LEFT = 0x1, BF_TOP = 0x2, BF_RIGHT = 0x4, BF_BOTTOM = 0x8, BF_TOPLEFT = 0x3, BF_TOPRIGHT = 0x6,
                      BF_BOTTOMLEFT = 0x9, BF_BOTTOMRIGHT = 0xC, BF_RECT = 0xF, BF_DIAGONAL = 0x10, BF_MIDDLE = 0x800,
                      BF_SOFT = 0x1000, BF_ADJUST = 0x2000, BF_FLAT = 0x4000, BF_MONO = 0x8000;
inline constexpr UINT DFC_CAPTION = 1, DFC_MENU = 2, DFC_SCROLL = 3, DFC_BUTTON = 4;
inline constexpr UINT DFCS_CAPTIONCLOSE = 0x0, DFCS_CAPTIONMIN = 0x1, DFCS_CAPTIONMAX = 0x2, DFCS_CAPTIONRESTORE = 0x3,
                      DFCS_CAPTIONHELP = 0x4, DFCS_MENUARROW = 0x0, DFCS_MENUCHECK = 0x1, DFCS_MENUBULLET = 0x2,
                      DFCS_MENUARROWRIGHT = 0x4, DFCS_SCROLLUP = 0x0, DFCS_SCROLLDOWN = 0x1, DFCS_SCROLLLEFT = 0x2,
                      DFCS_SCROLLRIGHT = 0x3, DFCS_SCROLLCOMBOBOX = 0x5, DFCS_SCROLLSIZEGRIP = 0x8,
                      DFCS_SCROLLSIZEGRIPRIGHT = 0x10, DFCS_BUTTONCHECK = 0x0, DFCS_BUTTONRADIOIMAGE = 0x1,
                      DFCS_BUTTONRADIOMASK = 0x2, DFCS_BUTTONRADIO = 0x4, DFCS_BUTTON3STATE = 0x8,
                      DFCS_BUTTONPUSH = 0x10, DFCS_INACTIVE = 0x100, DFCS_PUSHED = 0x200, DFCS_CHECKED = 0x400,
                      DFCS_TRANSPARENT = 0x800, DFCS_HOT = 0x1000, DFCS_ADJUSTRECT = 0x2000, DFCS_FLAT = 0x4000,
                      DFCS_MONO = 0x8000;

// ---- System colours and metrics -------------------------------------------------------------------
inline constexpr int COLOR_SCROLLBAR = 0, COLOR_BACKGROUND = 1, COLOR_ACTIVECAPTION = 2, COLOR_INACTIVECAPTION = 3,
                     COLOR_MENU = 4, COLOR_WINDOW = 5, COLOR_WINDOWFRAME = 6, COLOR_MENUTEXT = 7, COLOR_WINDOWTEXT = 8,
                     COLOR_CAPTIONTEXT = 9, COLOR_ACTIVEBORDER = 10, COLOR_INACTIVEBORDER = 11, COLOR_APPWORKSPACE = 12,
                     COLOR_HIGHLIGHT = 13, COLOR_HIGHLIGHTTEXT = 14, COLOR_BTNFACE = 15, COLOR_BTNSHADOW = 16,
                     COLOR_GRAYTEXT = 17, COLOR_BTNTEXT = 18, COLOR_INACTIVECAPTIONTEXT = 19, COLOR_BTNHIGHLIGHT = 20,
                     COLOR_3DDKSHADOW = 21, COLOR_3DLIGHT = 22, COLOR_INFOTEXT = 23, COLOR_INFOBK = 24,
                     COLOR_HOTLIGHT = 26, COLOR_GRADIENTACTIVECAPTION = 27, COLOR_GRADIENTINACTIVECAPTION = 28,
                     COLOR_MENUHILIGHT = 29, COLOR_MENUBAR = 30, COLOR_DESKTOP = COLOR_BACKGROUND,
                     COLOR_3DFACE = COLOR_BTNFACE, COLOR_3DSHADOW = COLOR_BTNSHADOW,
                     COLOR_3DHIGHLIGHT = COLOR_BTNHIGHLIGHT, COLOR_3DHILIGHT = COLOR_BTNHIGHLIGHT,
                     COLOR_BTNHILIGHT = COLOR_BTNHIGHLIGHT, COLOR_ENDCOLORS = COLOR_MENUBAR;
inline constexpr int SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CXVSCROLL = 2, SM_CYHSCROLL = 3, SM_CYCAPTION = 4,
                     SM_CXBORDER = 5, SM_CYBORDER = 6, SM_CXDLGFRAME = 7, SM_CYDLGFRAME = 8, SM_CYVTHUMB = 9,
                     SM_CXHTHUMB = 10, SM_CXICON = 11, SM_CYICON = 12, SM_CXCURSOR = 13, SM_CYCURSOR = 14,
                     SM_CYMENU = 15, SM_CXFULLSCREEN = 16, SM_CYFULLSCREEN = 17, SM_CYVSCROLL = 20, SM_CXHSCROLL = 21,
                     SM_CXMIN = 28, SM_CYMIN = 29, SM_CXSIZE = 30, SM_CYSIZE = 31, SM_CXFRAME = 32, SM_CYFRAME = 33,
                     SM_CXDOUBLECLK = 36, SM_CYDOUBLECLK = 37, SM_CXICONSPACING = 38, SM_CYICONSPACING = 39,
                     SM_CXEDGE = 45, SM_CYEDGE = 46, SM_CXSMICON = 49, SM_CYSMICON = 50, SM_CYSMCAPTION = 51,
                     SM_CXMENUCHECK = 71, SM_CYMENUCHECK = 72, SM_CXDRAG = 68, SM_CYDRAG = 69, SM_CXFOCUSBORDER = 83,
                     SM_CYFOCUSBORDER = 84, SM_CXFIXEDFRAME = SM_CXDLGFRAME, SM_CYFIXEDFRAME = SM_CYDLGFRAME,
                     SM_CXSIZEFRAME = SM_CXFRAME, SM_CYSIZEFRAME = SM_CYFRAME;
inline constexpr int SM_CXMINTRACK = 34, SM_CYMINTRACK = 35;
inline constexpr UINT SPI_GETBORDER = 0x0005, SPI_GETKEYBOARDDELAY = 0x0016, SPI_GETKEYBOARDSPEED = 0x000A,
                      SPI_GETWORKAREA = 0x0030, SPI_GETNONCLIENTMETRICS = 0x0029, SPI_GETICONTITLELOGFONT = 0x001F,
                      SPI_GETWHEELSCROLLLINES = 0x0068, SPI_GETFLATMENU = 0x1022, SPI_GETGRADIENTCAPTIONS = 0x1008,
                      SPI_GETDRAGFULLWINDOWS = 0x0026, SPI_GETFONTSMOOTHING = 0x004A, SPI_GETKEYBOARDCUES = 0x100A,
                      SPI_GETMENUUNDERLINES = SPI_GETKEYBOARDCUES, SPI_GETHOTTRACKING = 0x100E;
struct NONCLIENTMETRICS {
  UINT cbSize = 0;
  int iBorderWidth = 0, iScrollWidth = 0, iScrollHeight = 0, iCaptionWidth = 0, iCaptionHeight = 0;
  LOGFONT lfCaptionFont;
  int iSmCaptionWidth = 0, iSmCaptionHeight = 0;
  LOGFONT lfSmCaptionFont;
  int iMenuWidth = 0, iMenuHeight = 0;
  LOGFONT lfMenuFont, lfStatusFont, lfMessageFont;
};

// ---- Text ------------------------------------------------------------------------------------
inline constexpr UINT TA_NOUPDATECP = 0, TA_UPDATECP = 1, TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_TOP = 0,
                      TA_BOTTOM = 8, TA_BASELINE = 24, TA_RTLREADING = 256;
inline constexpr UINT ETO_OPAQUE = 0x2, ETO_CLIPPED = 0x4, ETO_RTLREADING = 0x80;
inline constexpr UINT DT_TOP = 0x0, DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4, DT_BOTTOM = 0x8,
                      DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40, DT_TABSTOP = 0x80,
                      DT_NOCLIP = 0x100, DT_EXTERNALLEADING = 0x200, DT_CALCRECT = 0x400, DT_NOPREFIX = 0x800,
                      DT_INTERNAL = 0x1000, DT_EDITCONTROL = 0x2000, DT_PATH_ELLIPSIS = 0x4000,
                      DT_END_ELLIPSIS = 0x8000, DT_MODIFYSTRING = 0x10000, DT_RTLREADING = 0x20000,
                      DT_WORD_ELLIPSIS = 0x40000, DT_NOFULLWIDTHCHARBREAK = 0x80000, DT_HIDEPREFIX = 0x100000,
                      DT_PREFIXONLY = 0x200000;
struct DRAWTEXTPARAMS {
  UINT cbSize = sizeof(DRAWTEXTPARAMS);
  int iTabLength = 0;  // in average character widths
  int iLeftMargin = 0;
  int iRightMargin = 0;
  UINT uiLengthDrawn = 0;  // out: characters processed
};

// ==== Objects ======================================================================================
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN& pen);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP pattern);  // the brush keeps its own copy of the pattern
HBRUSH CreateBrushIndirect(const LOGBRUSH& brush);
HFONT CreateFontIndirect(const LOGFONT& font);
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// A 32-bit top-down or bottom-up DIB section; *bits receives the pixel memory (rows as the
// header's sign of biHeight says).
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, void* section, DWORD offset);
// The bitmap's pixels as 32-bit DIB rows and back: scan lines start .. start + lines - 1, counted
// from the bottom for a bottom-up header (biHeight > 0) and from the top for a top-down one. The
// header must describe the bitmap's width, 32 bits per pixel and BI_RGB. GetDIBits with bits
// nullptr fills in the header (bottom-up) and answers the height. Both answer the lines copied;
// 0 for a header or bitmap they cannot use. dc is not looked at.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);
int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
HGDIOBJ GetStockObject(int index);
// Refuses (FALSE) to delete an object that is selected into a device context.
BOOL DeleteObject(HGDIOBJ object);
DWORD GetObjectType(HGDIOBJ object);
// Fills LOGPEN, LOGBRUSH, LOGFONT or BITMAP by the object's kind; returns the size written or 0.
int GetObject(HGDIOBJ object, int size, void* buffer);
HGDIOBJ GetCurrentObject(HDC dc, UINT kind);

// ==== Device contexts ==============================================================================
HDC CreateCompatibleDC(HDC dc);  // a memory DC holding a 1x1 monochrome bitmap
BOOL DeleteDC(HDC dc);
// GetDC(nullptr) is the screen's DC: it measures text and answers capabilities; drawing on it
// has no effect. A window's DC comes from the window manager (platform/graphics/SurfaceDC.h).
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int saved);  // negative: relative to the latest save
int GetDeviceCaps(HDC dc, int index);
COLORREF GetNearestColor(HDC dc, COLORREF color);

COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);
int SetPolyFillMode(HDC dc, int mode);
int GetPolyFillMode(HDC dc);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* old);
BOOL GetBrushOrgEx(HDC dc, POINT* org);
COLORREF SetDCBrushColor(HDC dc, COLORREF color);
COLORREF SetDCPenColor(HDC dc, COLORREF color);

int SetMapMode(HDC dc, int mode);
int GetMapMode(HDC dc);
BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* old);
BOOL GetWindowOrgEx(HDC dc, POINT* org);
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* old);
BOOL GetViewportOrgEx(HDC dc, POINT* org);
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, POINT* old);
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* old);
BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE* old);
BOOL GetWindowExtEx(HDC dc, SIZE* ext);
BOOL SetViewportExtEx(HDC dc, int x, int y, SIZE* old);
BOOL GetViewportExtEx(HDC dc, SIZE* ext);
BOOL LPtoDP(HDC dc, POINT* points, int count);
BOOL DPtoLP(HDC dc, POINT* points, int count);

// ==== Drawing ======================================================================================
BOOL MoveToEx(HDC dc, int x, int y, POINT* old);
BOOL GetCurrentPositionEx(HDC dc, POINT* pos);
BOOL LineTo(HDC dc, int x, int y);  // the end point itself is not drawn
BOOL Polyline(HDC dc, const POINT* points, int count);
BOOL PolyPolyline(HDC dc, const POINT* points, const DWORD* counts, DWORD polylines);
BOOL Polygon(HDC dc, const POINT* points, int count);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL Arc(HDC dc, int l, int t, int r, int b, int xStart, int yStart, int xEnd, int yEnd);
BOOL Pie(HDC dc, int l, int t, int r, int b, int xStart, int yStart, int xEnd, int yEnd);
BOOL Chord(HDC dc, int l, int t, int r, int b, int xStart, int yStart, int xEnd, int yEnd);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC dc, const RECT* rect);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth, int srcHeight,
                DWORD rop);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
BOOL SetPixelV(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);  // CLR_INVALID outside the bitmap or the clip
BOOL GradientFill(HDC dc, const TRIVERTEX* vertices, ULONG vertexCount, const void* mesh, ULONG meshCount, ULONG mode);
BOOL AlphaBlend(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth, int srcHeight,
                BLENDFUNCTION blend);
BOOL TransparentBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, UINT transparent);
// Stretches 32-bit DIB rows (bottom-up when biHeight > 0) onto the DC; returns the rows copied,
// 0 on failure.
int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags);
BOOL DrawFocusRect(HDC dc, const RECT* rect);
BOOL DrawFrameControl(HDC dc, RECT* rect, UINT type, UINT state);

// ---- The system's bitmaps ---------------------------------------------------------------------
inline constexpr int OBM_LFARROW = 32750, OBM_RGARROW = 32751, OBM_DNARROW = 32752, OBM_UPARROW = 32753,
                     OBM_CHECKBOXES = 32759, OBM_CHECK = 32760;
// Resources are named by number here, so this only documents the caller's intent.
constexpr int MAKEINTRESOURCE(int id) { return id; }
// A new bitmap (the caller deletes it) of a system bitmap when instance is nullptr, drawn in the
// classic look with the current system colours; nullptr for a module or a number we do not have.
// OBM_CHECKBOXES holds 13 x 13 images in four columns (clear, checked, pushed, pushed and checked)
// and three rows (check box, radio button, three-state box); OBM_CHECK is the black menu check
// mark on white; the arrows are scroll-bar buttons of 16 x 16.
HBITMAP LoadBitmap(HINSTANCE instance, int id);

// ==== Regions and clipping =============================================================================
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateEllipticRgnIndirect(const RECT* rect);
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
int CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode);
int OffsetRgn(HRGN rgn, int dx, int dy);
BOOL EqualRgn(HRGN a, HRGN b);
int GetRgnBox(HRGN rgn, RECT* box);
BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);
BOOL PtInRegion(HRGN rgn, int x, int y);
BOOL RectInRegion(HRGN rgn, const RECT* rect);
// The region as rectangles, band by band from the top and left to right in a band; none when
// it is empty or rgn is no region.
std::vector<RECT> GetRegionRects(HRGN rgn);
BOOL FillRgn(HDC dc, HRGN rgn, HBRUSH brush);
BOOL FrameRgn(HDC dc, HRGN rgn, HBRUSH brush, int width, int height);
BOOL PaintRgn(HDC dc, HRGN rgn);
BOOL InvertRgn(HDC dc, HRGN rgn);

// The clip region is kept in device coordinates; regions passed in are device coordinates too.
int SelectClipRgn(HDC dc, HRGN rgn);  // nullptr removes the clip
int ExtSelectClipRgn(HDC dc, HRGN rgn, int mode);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);  // logical units
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);    // logical units
int OffsetClipRgn(HDC dc, int dx, int dy);
int GetClipBox(HDC dc, RECT* rect);  // logical units
// 1 and a copy in rgn when a clip is set, 0 when none, -1 on error.
int GetClipRgn(HDC dc, HRGN rgn);
BOOL RectVisible(HDC dc, const RECT* rect);
BOOL PtVisible(HDC dc, int x, int y);

// ==== System colours and metrics ========================================================================
DWORD GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);  // stock brushes, never to be deleted
int GetSystemMetrics(int index);
BOOL SystemParametersInfo(UINT action, UINT param, void* value, UINT winIni);

// ==== Text ============================================================================================
BOOL TextOut(HDC dc, int x, int y, const String& text, int count = -1);
// lpDx: per-character advances (count of them), in logical units.
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, const String& text, int count = -1,
                const int* dx = nullptr);
LONG TabbedTextOut(HDC dc, int x, int y, const String& text, int count, int tabCount, const int* tabStops,
                   int tabOrigin);
// count is in characters (code points); -1 means the whole text.
int DrawText(HDC dc, const String& text, int count, RECT* rect, UINT format);
int DrawText(HDC dc, String& text, int count, RECT* rect, UINT format);  // DT_MODIFYSTRING writes
int DrawTextEx(HDC dc, String& text, int count, RECT* rect, UINT format, DRAWTEXTPARAMS* params);
BOOL GetTextExtentPoint32(HDC dc, const String& text, int count, SIZE* size);
// The older name of GetTextExtentPoint32, with the same result.
inline BOOL GetTextExtentPoint(HDC dc, const String& text, int count, SIZE* size) {
  return GetTextExtentPoint32(dc, text, count, size);
}
// fit: characters that fit in maxExtent (when fit != nullptr); dx: cumulative extents per character.
BOOL GetTextExtentExPoint(HDC dc, const String& text, int count, int maxExtent, int* fit, int* dx, SIZE* size);
DWORD GetTabbedTextExtent(HDC dc, const String& text, int count, int tabCount, const int* tabStops);
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
// With metrics nullptr answers the size the metrics need; otherwise fills them and answers that
// size, or 0 (nothing written) for an unknown DC or a size below it.
UINT GetOutlineTextMetrics(HDC dc, UINT size, OUTLINETEXTMETRIC* metrics);
int GetTextFace(HDC dc, int count, String* face);
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
int SetTextCharacterExtra(HDC dc, int extra);
int GetTextCharacterExtra(HDC dc);
BOOL SetTextJustification(HDC dc, int breakExtra, int breakCount);

// ==== Helpers for the class library ======================================================================
// An object selected into a DC for a scope: the object it replaced is selected again when the scope
// ends. An object the holder owns is deleted after that, as DeleteObject refuses an object that is
// still selected.
class TSelectedObject {
public:
  enum TOwnership { soBorrowed, soOwned };
  TSelectedObject(HDC ADC, HGDIOBJ AObject, TOwnership AOwnership = soBorrowed)
      : dc_(ADC), object_(AObject), old_(SelectObject(ADC, AObject)), owned_(AOwnership == soOwned) {}
  ~TSelectedObject() {
    SelectObject(dc_, old_);
    if (owned_) DeleteObject(object_);
  }
  TSelectedObject(const TSelectedObject&) = delete;
  TSelectedObject& operator=(const TSelectedObject&) = delete;

private:
  HDC dc_;
  HGDIOBJ object_;
  HGDIOBJ old_;
  bool owned_;
};

// A window's DC for drawing outside WM_PAINT (item redraws, owner-draw updates, marks drawn while
// the mouse moves), or the screen's DC (nullptr) for measuring text where no window is at hand:
// released when the scope ends. A TSelectedObject made after it is undone before the release.
class TWindowDC {
public:
  explicit TWindowDC(HWND hwnd) : TWindowDC(hwnd, ::GetDC(hwnd)) {}
  // A DC the window handed out another way (GetWindowDC for its whole area with the frame, GetDCEx),
  // released the same way.
  TWindowDC(HWND hwnd, HDC dc) : hwnd_(hwnd), dc_(dc) {}
  ~TWindowDC() { ReleaseDC(hwnd_, dc_); }
  TWindowDC(const TWindowDC&) = delete;
  TWindowDC& operator=(const TWindowDC&) = delete;
  HDC GetDC() const { return dc_; }

private:
  HWND hwnd_;
  HDC dc_;
};

// A memory DC of its own with one bitmap selected for its whole life (an owned bitmap is deleted
// with it).
class TBitmapDC {
public:
  explicit TBitmapDC(HBITMAP ABitmap, TSelectedObject::TOwnership AOwnership = TSelectedObject::soBorrowed)
      : dc_(CreateCompatibleDC(nullptr)), bitmap_(ABitmap) {
    selected_.emplace(dc_, ABitmap, AOwnership);
  }
  ~TBitmapDC() {
    selected_.reset();  // the bitmap leaves the DC before the DC goes
    DeleteDC(dc_);
  }
  TBitmapDC(const TBitmapDC&) = delete;
  TBitmapDC& operator=(const TBitmapDC&) = delete;
  HDC GetHandle() const { return dc_; }
  HBITMAP GetBitmap() const { return bitmap_; }

private:
  HDC dc_;
  HBITMAP bitmap_;
  std::optional<TSelectedObject> selected_;
};

// The pixel memory of the bitmap selected into a memory DC (nullptr for the screen DC), with its
// size; rows are top-down with the given stride in pixels.
struct TPixelBuffer {
  uint32_t* Bits = nullptr;
  int Width = 0;
  int Height = 0;
  int Stride = 0;  // pixels per row
  bool Monochrome = false;
};
TPixelBuffer GetBitmapPixels(HBITMAP bitmap);
HBITMAP GetDCBitmap(HDC dc);
// Writes the bitmap as a PNG file (through the backend); false when the file cannot be written.
bool SaveBitmapAsPng(HBITMAP bitmap, const String& fileName);

// ==== Flood fill and further character sets (Arcs.cpp, Fills.cpp) =======================================
inline constexpr UINT FLOODFILLBORDER = 0, FLOODFILLSURFACE = 1;
// Fills with the DC's brush the pixels connected to (x, y) that have the colour (FLOODFILLSURFACE)
// or that are not of the colour (FLOODFILLBORDER). FALSE when the start pixel does not qualify.
BOOL ExtFloodFill(HDC dc, int x, int y, COLORREF color, UINT type);
BOOL FloodFill(HDC dc, int x, int y, COLORREF border);
inline constexpr BYTE MAC_CHARSET = 77, JOHAB_CHARSET = 130, GREEK_CHARSET = 161, TURKISH_CHARSET = 162,
                      VIETNAMESE_CHARSET = 163, HEBREW_CHARSET = 177, ARABIC_CHARSET = 178, BALTIC_CHARSET = 186,
                      RUSSIAN_CHARSET = 204, THAI_CHARSET = 222, EASTEUROPE_CHARSET = 238;

// ==== Enhanced metafiles (Metafiles.cpp) ===============================================================
// A recording device context keeps every drawing call made on it as a record instead of painting
// pixels: metafile DCs (CreateEnhMetaFile) and printer DCs. Records are in the recording DC's
// device units, each with the drawing state it was made in; text is kept as runs of characters
// with their advances, as the text functions laid them out. Playback paints the records on any
// DC, scaled into a rectangle; the printer layer plays them into PDF pages as vectors.
inline constexpr DWORD EMR_POLYGON = 3, EMR_POLYLINE = 4, EMR_SETPIXELV = 15, EMR_ELLIPSE = 42, EMR_RECTANGLE = 43,
                       EMR_ROUNDRECT = 44, EMR_ARC = 45, EMR_CHORD = 46, EMR_PIE = 47, EMR_LINETO = 54,
                       EMR_FILLRGN = 71, EMR_BITBLT = 76, EMR_STRETCHBLT = 77, EMR_STRETCHDIBITS = 81,
                       EMR_EXTTEXTOUTW = 84, EMR_ALPHABLEND = 114, EMR_TRANSPARENTBLT = 116, EMR_GRADIENTFILL = 118,
                       EMR_EXTTEXTOUTA = 83;  // 8-bit text; never recorded here, text is recorded as EMR_EXTTEXTOUTW

struct TMetaState;  // the pen, shape brush, font, colours, modes and clip of a record
struct TMetaBrush;  // the brush an area record is painted with

// The pixels a bitmap transfer read, copied when it was recorded.
struct TMetaBitmap {
  int Width = 0;
  int Height = 0;
  bool Mono = false;
  COLORREF BkColor = RGB(255, 255, 255);  // the source DC's background (colour to monochrome)
  std::vector<uint32_t> Pixels;           // top-down rows
};

// One record. What the fields hold, by type (all coordinates device units of the recording DC):
//   EMR_LINETO                     Points: from, to
//   EMR_POLYLINE, EMR_POLYGON      Points: the vertices
//   EMR_RECTANGLE, EMR_ELLIPSE     Points: top-left, bottom-right
//   EMR_ROUNDRECT                  Points: top-left, bottom-right, corner size
//   EMR_ARC, EMR_CHORD, EMR_PIE    Points: top-left, bottom-right, start radial, end radial
//   EMR_SETPIXELV                  Points: the pixel; Values: colour
//   EMR_FILLRGN                    Rects: the area; Values: binary raster mode, then the solid
//                                  colour when Brush is empty
//   EMR_BITBLT, EMR_STRETCHBLT, EMR_STRETCHDIBITS, EMR_ALPHABLEND, EMR_TRANSPARENTBLT
//                                  Values: x, y, width, height, source x, y, width, height (in
//                                  Bitmap), then the raster code, blend function bytes or
//                                  transparent colour; EMR_BITBLT without Bitmap is a pattern blit
//   EMR_GRADIENTFILL               Values: mode, then x, y, red, green, blue per rectangle corner;
//                                  Points: the corners
//   EMR_EXTTEXTOUTW                Text; Points: baseline reference, offset of the run from it
//                                  before rotation; Values: advance of each character; Rects: the
//                                  clip rectangle (when clipped); Angle: tenths of a degree;
//                                  Natural: the font's own advances (no spacing applied)
struct ENHMETARECORD {
  DWORD iType = 0;
  RECT rclBounds{};  // what the record covers
  std::vector<POINT> Points{};
  std::vector<int> Values{};
  std::vector<RECT> Rects{};
  String Text{};
  int Angle = 0;
  bool Natural = false;
  std::shared_ptr<const TMetaBitmap> Bitmap{};
  std::shared_ptr<const TMetaBrush> Brush{};
  std::shared_ptr<const TMetaState> State{};
};

// A recording DC measuring text and answering capabilities like the reference DC (nullptr: the
// screen). frame: the picture's size in 0.01 mm (nullptr: the reference device's surface). The file
// name must be empty: metafiles live in memory only.
HDC CreateEnhMetaFile(HDC reference, const String& fileName, const RECT* frame, const String& description);
// Ends the recording, frees the DC and returns the metafile (DeleteEnhMetaFile frees it).
HENHMETAFILE CloseEnhMetaFile(HDC dc);
BOOL DeleteEnhMetaFile(HENHMETAFILE metafile);
// Paints the records into the logical rectangle, scaled from the metafile's surface; the DC's
// state is left as it was.
BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* rect);
// Calls proc for each record in order until it returns false; FALSE when stopped or invalid.
BOOL EnumEnhMetaFile(HENHMETAFILE metafile, const std::function<bool(const ENHMETARECORD&)>& proc);
// The size of the recording surface in its device units.
SIZE GetEnhMetaFileSize(HENHMETAFILE metafile);
