// The classic system colour scheme, the classic metrics and the primary screen's metrics.

#include <mutex>

#include "platform/graphics/GdiInternal.h"
#include "platform/graphics/ScreenMetrics.h"

using namespace gdi;

namespace {
constexpr COLORREF kClassicColors[COLOR_ENDCOLORS + 1] = {
    RGB(212, 208, 200), RGB(58, 110, 165),  RGB(10, 36, 106),   RGB(128, 128, 128), RGB(212, 208, 200),
    RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
    RGB(212, 208, 200), RGB(212, 208, 200), RGB(128, 128, 128), RGB(10, 36, 106),   RGB(255, 255, 255),
    RGB(212, 208, 200), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(212, 208, 200),
    RGB(255, 255, 255), RGB(64, 64, 64),    RGB(212, 208, 200), RGB(0, 0, 0),       RGB(255, 255, 225),
    RGB(181, 181, 181), RGB(0, 0, 128),     RGB(166, 202, 240), RGB(192, 192, 192), RGB(10, 36, 106),
    RGB(212, 208, 200)};
}  // namespace

DWORD GetSysColor(int index) {
  if (index < 0 || index > COLOR_ENDCOLORS) return 0;
  return kClassicColors[index];
}

HBRUSH GetSysColorBrush(int index) {
  if (index < 0 || index > COLOR_ENDCOLORS) return nullptr;
  static std::mutex m;
  static HBRUSH brushes[COLOR_ENDCOLORS + 1] = {};
  std::lock_guard lock(m);
  if (!brushes[index]) {
    auto* b = static_cast<BrushObj*>(CreateSolidBrush(GetSysColor(index)));
    b->Stock = true;
    b->SysColorIndex = true;
    brushes[index] = b;
  }
  return brushes[index];
}

namespace {
struct PrimaryScreen {
  std::mutex Lock;
  RECT Bounds{0, 0, 1024, 768};
  RECT WorkArea{0, 0, 1024, 738};
};
PrimaryScreen& Primary() {
  static PrimaryScreen screen;
  return screen;
}
RECT PrimaryRect(RECT PrimaryScreen::*which) {
  PrimaryScreen& p = Primary();
  std::lock_guard lock(p.Lock);
  return p.*which;
}
}  // namespace

void SetPrimaryScreenMetrics(const RECT& bounds, const RECT& workArea) {
  PrimaryScreen& p = Primary();
  std::lock_guard lock(p.Lock);
  p.Bounds = bounds;
  p.WorkArea = workArea;
}

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return PrimaryRect(&PrimaryScreen::Bounds).GetWidth();
    case SM_CYSCREEN: return PrimaryRect(&PrimaryScreen::Bounds).GetHeight();
    // The client area of a window maximized on the primary screen, below its caption.
    case SM_CXFULLSCREEN: return PrimaryRect(&PrimaryScreen::WorkArea).GetWidth();
    case SM_CYFULLSCREEN: return PrimaryRect(&PrimaryScreen::WorkArea).GetHeight() - GetSystemMetrics(SM_CYCAPTION);
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CYCAPTION:
    case SM_CYMENU: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER:
    case SM_CXFOCUSBORDER:
    case SM_CYFOCUSBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG: return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXMIN:
    case SM_CXMINTRACK: return 112;
    case SM_CYMIN:
    case SM_CYMINTRACK: return 27;
    case SM_CXSIZE:
    case SM_CYSIZE: return 18;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING: return 75;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CYSMCAPTION: return 16;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK: return 13;
    default: return 0;
  }
}

namespace {
LOGFONT UiFont() {
  LOGFONT lf;
  lf.lfHeight = -11;
  lf.lfFaceName = "Tahoma";
  lf.lfCharSet = DEFAULT_CHARSET;
  return lf;
}
template <class T>
BOOL Put(void* out, T value) {
  if (!out) return FALSE;
  *static_cast<T*>(out) = value;
  return TRUE;
}
}  // namespace

BOOL SystemParametersInfo(UINT action, UINT, void* value, UINT) {
  switch (action) {
    case SPI_GETBORDER: return Put(value, int(1));
    case SPI_GETKEYBOARDDELAY: return Put(value, int(1));
    case SPI_GETKEYBOARDSPEED: return Put(value, int(31));
    case SPI_GETWHEELSCROLLLINES: return Put(value, UINT(3));
    case SPI_GETWORKAREA: return Put(value, PrimaryRect(&PrimaryScreen::WorkArea));
    case SPI_GETICONTITLELOGFONT: return Put(value, UiFont());
    case SPI_GETNONCLIENTMETRICS: {
      NONCLIENTMETRICS m;
      m.cbSize = sizeof(m);
      m.iBorderWidth = 1;
      m.iScrollWidth = m.iScrollHeight = 16;
      m.iCaptionWidth = m.iCaptionHeight = 18;
      m.iSmCaptionWidth = m.iSmCaptionHeight = 15;
      m.iMenuWidth = m.iMenuHeight = 18;
      m.lfCaptionFont = UiFont();
      m.lfCaptionFont.lfWeight = FW_BOLD;
      m.lfSmCaptionFont = m.lfCaptionFont;
      m.lfMenuFont = m.lfStatusFont = m.lfMessageFont = UiFont();
      return Put(value, m);
    }
    case SPI_GETFLATMENU:
    case SPI_GETKEYBOARDCUES: return Put(value, BOOL(FALSE));
    case SPI_GETGRADIENTCAPTIONS:
    case SPI_GETDRAGFULLWINDOWS:
    case SPI_GETFONTSMOOTHING:
    case SPI_GETHOTTRACKING: return Put(value, BOOL(TRUE));
    default: return FALSE;
  }
}
