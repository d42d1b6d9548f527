#pragma once
// The class library's message record and its numbering: TMessage with typed views over it, the
// component messages (CM_*) and the notification messages reflected back to a control (CN_*).
//
// A typed view reads and writes the record it wraps:
//   void TMyControl::WMLButtonDown(TMessage& m) { TWMMouse mouse(m); Click(mouse.XPos(), ...); }
//   TWMNCHitTest(m).SetResult(HTCLIENT);

#include "platform/windows/WinTypes.h"

struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
  WORD GetWParamLo() const { return LOWORD(WParam); }
  WORD GetWParamHi() const { return HIWORD(WParam); }
  WORD GetLParamLo() const { return LOWORD(uintptr_t(LParam)); }
  WORD GetLParamHi() const { return HIWORD(uintptr_t(LParam)); }
};

// ---- Typed views ---------------------------------------------------------------------------------
struct TMessageView {
  explicit TMessageView(TMessage& m) : Message(m) {}
  TMessage& Message;
  UINT GetMsg() const { return Message.Msg; }
  LRESULT GetResult() const { return Message.Result; }
  void SetResult(LRESULT Value) const { Message.Result = Value; }

protected:
  template <class T>
  T* LParamAs() const {
    return reinterpret_cast<T*>(Message.LParam);
  }
  HWND GetWParamWnd() const { return reinterpret_cast<HWND>(Message.WParam); }
  HWND GetLParamWnd() const { return reinterpret_cast<HWND>(Message.LParam); }
  int GetXFromL() const { return GET_X_LPARAM(Message.LParam); }
  int GetYFromL() const { return GET_Y_LPARAM(Message.LParam); }
};

// WM_MOUSEMOVE, WM_[LRM]BUTTON{DOWN,UP,DBLCLK}: client coordinates.
struct TWMMouse : TMessageView {
  using TMessageView::TMessageView;
  WORD GetKeys() const { return LOWORD(Message.WParam); }
  int GetXPos() const { return GetXFromL(); }
  int GetYPos() const { return GetYFromL(); }
  TPoint GetPos() const { return {GetXPos(), GetYPos()}; }
};
// WM_NC* mouse messages: the hit-test code and screen coordinates.
struct TWMNCHitMessage : TMessageView {
  using TMessageView::TMessageView;
  int GetHitTest() const { return int(Message.WParam); }
  int GetXCursor() const { return GetXFromL(); }
  int GetYCursor() const { return GetYFromL(); }
};
// WM_MOUSEWHEEL: screen coordinates.
struct TWMMouseWheel : TMessageView {
  using TMessageView::TMessageView;
  WORD GetKeys() const { return GET_KEYSTATE_WPARAM(Message.WParam); }
  int GetWheelDelta() const { return GET_WHEEL_DELTA_WPARAM(Message.WParam); }
  int GetXPos() const { return GetXFromL(); }
  int GetYPos() const { return GetYFromL(); }
  TPoint GetPos() const { return {GetXPos(), GetYPos()}; }
};
// WM_KEYDOWN/UP, WM_SYSKEYDOWN/UP, WM_CHAR, WM_SYSCHAR and their CN_ reflections.
struct TWMKey : TMessageView {
  using TMessageView::TMessageView;
  // The virtual key, or for character messages the UTF-16 code unit.
  WORD GetCharCode() const { return WORD(Message.WParam); }
  void SetCharCode(WORD Value) const { Message.WParam = Value; }
  LONG GetKeyData() const { return LONG(Message.LParam); }
  int GetRepeatCount() const { return LOWORD(uintptr_t(Message.LParam)); }
  int GetScanCode() const { return (Message.LParam >> 16) & 0xFF; }
  bool GetExtended() const { return (Message.LParam >> 24) & 1; }
  bool GetAltDown() const { return (Message.LParam >> 29) & 1; }
  bool GetWasDown() const { return (Message.LParam >> 30) & 1; }
  bool GetReleased() const { return (Message.LParam >> 31) & 1; }
};
using TWMChar = TWMKey;
using TWMKeyDown = TWMKey;
using TWMKeyUp = TWMKey;
using TWMSysKeyDown = TWMKey;

// WM_HSCROLL/WM_VSCROLL: ScrollBar is the scroll-bar control, or nullptr for a window's own bar.
struct TWMScroll : TMessageView {
  using TMessageView::TMessageView;
  int GetScrollCode() const { return int(SHORT(LOWORD(Message.WParam))); }
  int GetPos() const { return int(SHORT(HIWORD(Message.WParam))); }
  HWND GetScrollBar() const { return GetLParamWnd(); }
};
using TWMHScroll = TWMScroll;
using TWMVScroll = TWMScroll;

struct TWMPaint : TMessageView {
  using TMessageView::TMessageView;
  HDC GetDC() const { return reinterpret_cast<HDC>(Message.WParam); }
};
struct TWMEraseBkgnd : TMessageView {
  using TMessageView::TMessageView;
  HDC GetDC() const { return reinterpret_cast<HDC>(Message.WParam); }
};
struct TWMNCPaint : TMessageView {
  using TMessageView::TMessageView;
  // The update region in screen coordinates, or 1 for the whole frame.
  HRGN GetRgn() const { return reinterpret_cast<HRGN>(Message.WParam); }
};
struct TWMSize : TMessageView {
  using TMessageView::TMessageView;
  WPARAM GetSizeType() const { return Message.WParam; }
  int GetWidth() const { return LOWORD(uintptr_t(Message.LParam)); }
  int GetHeight() const { return HIWORD(uintptr_t(Message.LParam)); }
};
struct TWMMove : TMessageView {
  using TMessageView::TMessageView;
  int GetXPos() const { return GetXFromL(); }
  int GetYPos() const { return GetYFromL(); }
};
struct TWMNCHitTest : TMessageView {
  using TMessageView::TMessageView;
  int GetXPos() const { return GetXFromL(); }
  int GetYPos() const { return GetYFromL(); }
  TPoint GetPos() const { return {GetXPos(), GetYPos()}; }
};
struct TWMSetCursor : TMessageView {
  using TMessageView::TMessageView;
  HWND GetCursorWnd() const { return GetWParamWnd(); }
  int GetHitTest() const { return int(SHORT(LOWORD(uintptr_t(Message.LParam)))); }
  UINT GetMouseMsg() const { return HIWORD(uintptr_t(Message.LParam)); }
};
struct TWMCommand : TMessageView {
  using TMessageView::TMessageView;
  WORD GetItemID() const { return LOWORD(Message.WParam); }
  WORD GetNotifyCode() const { return HIWORD(Message.WParam); }
  HWND GetCtl() const { return GetLParamWnd(); }
};
struct TWMNotify : TMessageView {
  using TMessageView::TMessageView;
  int GetIDCtrl() const { return int(Message.WParam); }
  NMHDR* GetNMHdr() const { return LParamAs<NMHDR>(); }
};
// WM_SETFOCUS (the window that lost focus) and WM_KILLFOCUS (the window getting it).
struct TWMSetFocus : TMessageView {
  using TMessageView::TMessageView;
  HWND GetFocusedWnd() const { return GetWParamWnd(); }
};
using TWMKillFocus = TWMSetFocus;
struct TWMActivate : TMessageView {
  using TMessageView::TMessageView;
  int GetActive() const { return LOWORD(Message.WParam); }
  bool GetMinimized() const { return HIWORD(Message.WParam) != 0; }
  HWND GetActiveWindow() const { return GetLParamWnd(); }
};
struct TWMMouseActivate : TMessageView {
  using TMessageView::TMessageView;
  HWND GetTopLevel() const { return GetWParamWnd(); }
  int GetHitTestCode() const { return int(SHORT(LOWORD(uintptr_t(Message.LParam)))); }
  UINT GetMouseMsg() const { return HIWORD(uintptr_t(Message.LParam)); }
};
struct TWMTimer : TMessageView {
  using TMessageView::TMessageView;
  UINT_PTR GetTimerID() const { return Message.WParam; }
};
struct TWMWindowPosMsg : TMessageView {
  using TMessageView::TMessageView;
  WINDOWPOS* GetWindowPos() const { return LParamAs<WINDOWPOS>(); }
};
using TWMWindowPosChanged = TWMWindowPosMsg;
using TWMWindowPosChanging = TWMWindowPosMsg;
struct TWMNCCalcSize : TMessageView {
  using TMessageView::TMessageView;
  bool GetCalcValidRects() const { return Message.WParam != 0; }
  // With CalcValidRects the parameters, else a RECT (rgrc[0] of the parameters) to adjust.
  NCCALCSIZE_PARAMS* GetCalcSize_Params() const { return LParamAs<NCCALCSIZE_PARAMS>(); }
  RECT* GetRect() const { return LParamAs<RECT>(); }
};
struct TWMSetText : TMessageView {
  using TMessageView::TMessageView;
  const char* GetText() const { return LParamAs<const char>(); }
};
struct TWMCtlColor : TMessageView {
  using TMessageView::TMessageView;
  HDC GetChildDC() const { return reinterpret_cast<HDC>(Message.WParam); }
  HWND GetChildWnd() const { return GetLParamWnd(); }
};
struct TWMShowWindow : TMessageView {
  using TMessageView::TMessageView;
  bool GetShow() const { return Message.WParam != 0; }
  int GetStatus() const { return int(Message.LParam); }
};
struct TWMEnable : TMessageView {
  using TMessageView::TMessageView;
  bool GetEnabled() const { return Message.WParam != 0; }
};
struct TWMContextMenu : TMessageView {
  using TMessageView::TMessageView;
  HWND GetWnd() const { return GetWParamWnd(); }
  int GetXPos() const { return GetXFromL(); }
  int GetYPos() const { return GetYFromL(); }
};
struct TWMGetMinMaxInfo : TMessageView {
  using TMessageView::TMessageView;
  MINMAXINFO* GetMinMaxInfo() const { return LParamAs<MINMAXINFO>(); }
};

// ---- Component messages ---------------------------------------------------------------------------
// Numbered from CM_BASE in the platform's order; CM_BASE + 69 is unused.
enum : UINT {
  CM_BASE = 0xB000,
  CM_ACTIVATE = CM_BASE + 0,
  CM_DEACTIVATE,
  CM_GOTFOCUS,
  CM_LOSTFOCUS,
  CM_CANCELMODE,
  CM_DIALOGKEY,
  CM_DIALOGCHAR,
  CM_FOCUSCHANGED,
  CM_PARENTFONTCHANGED,
  CM_PARENTCOLORCHANGED,
  CM_HITTEST,
  CM_VISIBLECHANGED,
  CM_ENABLEDCHANGED,
  CM_COLORCHANGED,
  CM_FONTCHANGED,
  CM_CURSORCHANGED,
  CM_CTL3DCHANGED,
  CM_PARENTCTL3DCHANGED,
  CM_TEXTCHANGED,
  CM_MOUSEENTER,
  CM_MOUSELEAVE,
  CM_MENUCHANGED,
  CM_APPKEYDOWN,
  CM_APPSYSCOMMAND,
  CM_BUTTONPRESSED,
  CM_SHOWINGCHANGED,
  CM_ENTER,
  CM_EXIT,
  CM_DESIGNHITTEST,
  CM_ICONCHANGED,
  CM_WANTSPECIALKEY,
  CM_INVOKEHELP,
  CM_WINDOWHOOK,
  CM_RELEASE,
  CM_SHOWHINTCHANGED,
  CM_PARENTSHOWHINTCHANGED,
  CM_SYSCOLORCHANGE,
  CM_WININICHANGE,
  CM_FONTCHANGE,
  CM_TIMECHANGE,
  CM_TABSTOPCHANGED,
  CM_UIACTIVATE,
  CM_UIDEACTIVATE,
  CM_DOCWINDOWACTIVATE,
  CM_CONTROLLISTCHANGE,
  CM_GETDATALINK,
  CM_CHILDKEY,
  CM_DRAG,
  CM_HINTSHOW,
  CM_DIALOGHANDLE,
  CM_ISTOOLCONTROL,
  CM_RECREATEWND,
  CM_INVALIDATE,
  CM_SYSFONTCHANGED,
  CM_CONTROLCHANGE,
  CM_CHANGED,
  CM_DOCKCLIENT,
  CM_UNDOCKCLIENT,
  CM_FLOAT,
  CM_BORDERCHANGED,
  CM_BIDIMODECHANGED,
  CM_PARENTBIDIMODECHANGED,
  CM_ALLCHILDRENFLIPPED,
  CM_ACTIONUPDATE,
  CM_ACTIONEXECUTE,
  CM_HINTSHOWPAUSE,
  CM_DOCKNOTIFICATION,
  CM_MOUSEWHEEL,
  CM_ISSHORTCUT,
  CM_INVALIDATEDOCKHOST = CM_BASE + 70,
  CM_SETACTIVECONTROL,
  CM_POPUPHWNDDESTROY,
  CM_CREATEPOPUPS,
  CM_DESTROYHANDLE,
  CM_MOUSEACTIVATE,
  CM_CONTROLLISTCHANGING,
  CM_BUFFEREDPRINTCLIENT,
  CM_UNTHEMECONTROL
};
static_assert(CM_MOUSELEAVE == 0xB014 && CM_ISSHORTCUT == CM_BASE + 68);

// ---- Reflected notifications -------------------------------------------------------------------------
inline constexpr UINT CN_BASE = 0xBC00, CN_CHARTOITEM = CN_BASE + WM_CHARTOITEM, CN_COMMAND = CN_BASE + WM_COMMAND,
                      CN_COMPAREITEM = CN_BASE + WM_COMPAREITEM, CN_CTLCOLORBTN = CN_BASE + WM_CTLCOLORBTN,
                      CN_CTLCOLORDLG = CN_BASE + WM_CTLCOLORDLG, CN_CTLCOLOREDIT = CN_BASE + WM_CTLCOLOREDIT,
                      CN_CTLCOLORLISTBOX = CN_BASE + WM_CTLCOLORLISTBOX,
                      CN_CTLCOLORMSGBOX = CN_BASE + WM_CTLCOLORMSGBOX,
                      CN_CTLCOLORSCROLLBAR = CN_BASE + WM_CTLCOLORSCROLLBAR,
                      CN_CTLCOLORSTATIC = CN_BASE + WM_CTLCOLORSTATIC, CN_DELETEITEM = CN_BASE + WM_DELETEITEM,
                      CN_DRAWITEM = CN_BASE + WM_DRAWITEM, CN_HSCROLL = CN_BASE + WM_HSCROLL,
                      CN_MEASUREITEM = CN_BASE + WM_MEASUREITEM, CN_PARENTNOTIFY = CN_BASE + WM_PARENTNOTIFY,
                      CN_VKEYTOITEM = CN_BASE + WM_VKEYTOITEM, CN_VSCROLL = CN_BASE + WM_VSCROLL,
                      CN_KEYDOWN = CN_BASE + WM_KEYDOWN, CN_KEYUP = CN_BASE + WM_KEYUP, CN_CHAR = CN_BASE + WM_CHAR,
                      CN_SYSKEYDOWN = CN_BASE + WM_SYSKEYDOWN, CN_SYSCHAR = CN_BASE + WM_SYSCHAR,
                      CN_NOTIFY = CN_BASE + WM_NOTIFY;
