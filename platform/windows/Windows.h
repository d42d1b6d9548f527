#pragma once
// The window manager: window classes, windows, the message queue, timers, hooks, focus and
// activation, capture, input state, the caret, cursors, painting and the non-client area with the
// windows' own scroll bars, monitors and the clipboard, with the platform's names and semantics.
//
// Threading: windows and their messages belong to the one GUI thread (the thread that first uses
// the window manager). PostMessage and PostThreadMessage may be called from any thread; every
// other function is for the GUI thread only.
//
// Text is UTF-8 (String); WM_SETTEXT takes a NUL-terminated UTF-8 string in lParam, WM_GETTEXT
// fills a byte buffer of wParam bytes (never cutting a character) and answers the bytes copied.
// Pixels: every window keeps its own pixels (non-client and client), and each top-level window
// composes its tree into one surface that is handed to the backend (WindowBackend.h).

#include <vector>

#include "platform/windows/Messages.h"
#include "platform/windows/WinBase.h"
#include "platform/windows/WinTypes.h"

// ==== Window procedures =============================================================================
// A window procedure bound to an object; free it with FreeObjectInstance once no window uses it.
WNDPROC MakeObjectInstance(std::function<void(TMessage&)> method);
void FreeObjectInstance(WNDPROC proc);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// A hidden top-level window whose procedure is the method (the class library's utility
// window; it hears broadcasts); DeallocateHWnd destroys it and frees the procedure.
HWND AllocateHWnd(std::function<void(TMessage&)> method);
void DeallocateHWnd(HWND hwnd);

// ==== Window classes ================================================================================
// Registering a class name twice fails (0). hbrBackground may be a brush or (HBRUSH)(COLOR_x + 1).
ATOM RegisterClass(const WNDCLASS& wc);
ATOM RegisterClassEx(const WNDCLASSEX& wc);
BOOL UnregisterClass(const String& className, HINSTANCE instance);  // FALSE while windows use it
BOOL GetClassInfo(HINSTANCE instance, const String& className, WNDCLASS* wc);
BOOL GetClassInfoEx(HINSTANCE instance, const String& className, WNDCLASSEX* wc);
int GetClassName(HWND hwnd, String* name);
String GetClassName(HWND hwnd);
ULONG_PTR GetClassLongPtr(HWND hwnd, int index);
ULONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value);

// ==== Windows =====================================================================================
// x/y/cx/cy are relative to the parent's client area for child windows, to the screen otherwise.
// parent: a child's parent, a top-level window's owner, or HWND_MESSAGE for a message-only window.
// menu: a child's identifier. On failure (unknown class, a child without a parent, WM_NCCREATE
// or WM_CREATE refusing) the result is nullptr.
HWND CreateWindowEx(DWORD exStyle, const String& className, const String& windowName, DWORD style, int x, int y, int cx,
                    int cy, HWND parent, HMENU menu, HINSTANCE instance, void* param);
HWND CreateWindow(const String& className, const String& windowName, DWORD style, int x, int y, int cx, int cy,
                  HWND parent, HMENU menu, HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);  // the window and all its ancestors have WS_VISIBLE
BOOL IsWindowEnabled(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement);
// Sets the restored rectangle (moving the window there when it shows normally) and then shows
// the window as showCmd says.
BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement);
HWND GetParent(HWND hwnd);  // a child's parent, a top-level window's owner
HWND SetParent(HWND hwnd, HWND newParent);
HWND GetWindow(HWND hwnd, UINT cmd);
HWND GetTopWindow(HWND hwnd);
HWND GetAncestor(HWND hwnd, UINT flags);
HWND GetDesktopWindow();
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);  // all descendants
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);                    // top-level windows
HWND FindWindow(const String& className, const String& windowName);   // "" matches any
HWND WindowFromPoint(POINT screenPt);
HWND ChildWindowFromPoint(HWND parent, POINT clientPt);
HWND ChildWindowFromPointEx(HWND parent, POINT clientPt, UINT flags);

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint);
BOOL ShowWindow(HWND hwnd, int cmd);  // answers whether the window was visible before
BOOL BringWindowToTop(HWND hwnd);
BOOL GetWindowRect(HWND hwnd, RECT* rect);  // screen coordinates
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL ClientToScreen(HWND hwnd, POINT* pt);
BOOL ScreenToClient(HWND hwnd, POINT* pt);
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);

LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
LONG GetWindowLong(HWND hwnd, int index);
LONG SetWindowLong(HWND hwnd, int index, LONG value);
int GetDlgCtrlID(HWND hwnd);
HWND GetDlgItem(HWND parent, int id);

BOOL SetWindowText(HWND hwnd, const String& text);
int GetWindowText(HWND hwnd, char* buffer, int size);
String GetWindowText(HWND hwnd);
int GetWindowTextLength(HWND hwnd);

BOOL SetProp(HWND hwnd, const String& name, HANDLE data);
HANDLE GetProp(HWND hwnd, const String& name);
HANDLE RemoveProp(HWND hwnd, const String& name);

// The window takes ownership of the region (window coordinates); nullptr removes it.
int SetWindowRgn(HWND hwnd, HRGN rgn, BOOL redraw);
int GetWindowRgn(HWND hwnd, HRGN rgn);  // copies into rgn; ERROR when the window has none
BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags);
BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags);

// ==== Messages ====================================================================================
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL SendNotifyMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);
DWORD GetCurrentThreadId();
DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId);
void PostQuitMessage(int exitCode);
// hwnd: nullptr for every message of the thread, (HWND)-1 for thread messages only, else the
// window and its descendants.
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);  // FALSE for WM_QUIT
BOOL WaitMessage();
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
LONG GetMessageTime();
DWORD GetMessagePos();
DWORD GetQueueStatus(UINT flags);
// A character beyond the basic plane comes as two WM_CHAR messages. True when lead is the first
// half of a surrogate pair and the window's next WM_CHAR, whatever other messages lie before it,
// is its second half: that message is copied to trail and taken from the queue as removeFlags
// say (PM_NOREMOVE leaves it there). A first half alone has none: the character after it, or a
// WM_QUIT posted, stays in the queue for its own reading.
bool PeekSurrogateTrail(HWND hwnd, char16_t lead, MSG& trail, UINT removeFlags = PM_NOREMOVE);
// Only sends between threads wait for a reply; here every send is made on the GUI thread, so
// InSendMessage is FALSE and ReplyMessage does nothing.
BOOL InSendMessage();
BOOL ReplyMessage(LRESULT result);

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
BOOL CallMsgFilter(MSG* msg, int code);  // runs the WH_MSGFILTER hooks; TRUE when one ate it

UINT RegisterWindowMessage(const String& name);

// ==== Focus and activation ==========================================================================
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
BOOL EnableWindow(HWND hwnd, BOOL enable);  // answers whether the window was disabled before

// ==== Input state, capture, caret, cursors ==========================================================
SHORT GetKeyState(int vk);       // as of the last message read from the queue
SHORT GetAsyncKeyState(int vk);  // now
BOOL GetKeyboardState(BYTE state[256]);
BOOL SetKeyboardState(const BYTE state[256]);
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
BOOL GetCursorPos(POINT* pt);
BOOL SetCursorPos(int x, int y);
// Captures the mouse and waits for the button to go up (FALSE) or the mouse to leave the
// SM_CXDRAG x SM_CYDRAG rectangle around pt (TRUE).
BOOL DragDetect(HWND hwnd, POINT pt);
BOOL TrackMouseEvent(TRACKMOUSEEVENT* tme);
UINT GetDoubleClickTime();
BOOL SetDoubleClickTime(UINT ms);

// bitmap: nullptr for a solid caret of width x height, (HBITMAP)1 for a gray one, else a bitmap
// whose set pixels invert the screen (its own size; its pixels are copied).
BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
BOOL ShowCaret(HWND hwnd);
BOOL HideCaret(HWND hwnd);
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(POINT* pt);
BOOL SetCaretBlinkTime(UINT ms);
UINT GetCaretBlinkTime();
// The active, focus, capture and caret windows and the caret's rectangle (threadId: 0 or the GUI
// thread's). Menu and move-size loops are not reported.
BOOL GetGUIThreadInfo(DWORD threadId, GUITHREADINFO* info);

HCURSOR LoadCursor(HINSTANCE instance, int id);  // stock cursors (IDC_*) when instance is nullptr
// A cursor resource of the program (RT_CURSOR, a .cur file) by name; the same shared handle on
// every call, nullptr when there is none. A resource that is no valid cursor file throws
// EInvalidGraphic.
HCURSOR LoadCursor(HINSTANCE instance, const String& name);
// A cursor from AND and XOR masks (1 bit per pixel, rows padded to 16 bits), as the platform's.
HCURSOR CreateCursor(HINSTANCE instance, int xHotSpot, int yHotSpot, int width, int height, const void* andMask,
                     const void* xorMask);
BOOL DestroyCursor(HCURSOR cursor);  // stock cursors stay
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
int ShowCursor(BOOL show);  // the display counter; the cursor shows while it is >= 0
BOOL MessageBeep(UINT type);

// ==== Monitors =======================================================================================
HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags);
HMONITOR MonitorFromPoint(POINT pt, DWORD flags);
HMONITOR MonitorFromRect(const RECT* rect, DWORD flags);
BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info);

// ==== Painting ====================================================================================
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);  // nullptr rect: the client area
BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL ValidateRgn(HWND hwnd, HRGN rgn);
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
int GetUpdateRgn(HWND hwnd, HRGN rgn, BOOL erase);
BOOL UpdateWindow(HWND hwnd);
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN rgn, UINT flags);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags);
HDC GetWindowDC(HWND hwnd);
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip);
int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, RECT* updateRect,
                   UINT flags);
// The composed image of a top-level window (its whole tree, the caret, layered attributes in the
// alpha byte), as the backend is shown it. The bitmap belongs to the window; nullptr for a child.
HBITMAP GetWindowSurface(HWND hwnd);
// Composes every top-level window with pending changes and presents the changed areas.
void FlushWindowSurfaces();

// ==== Scroll bars ==================================================================================
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info);
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw);
BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos);
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);
BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows);
BOOL GetScrollBarInfo(HWND hwnd, LONG object, SCROLLBARINFO* info);

// ==== Clipboard and global memory ======================================================================
HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
HGLOBAL GlobalReAlloc(HGLOBAL mem, size_t bytes, UINT flags);
void* GlobalLock(HGLOBAL mem);
BOOL GlobalUnlock(HGLOBAL mem);  // FALSE once the lock count is back to zero
size_t GlobalSize(HGLOBAL mem);
HGLOBAL GlobalFree(HGLOBAL mem);  // nullptr on success, mem itself when it is not a live block

BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// The clipboard takes ownership of the memory block.
HANDLE SetClipboardData(UINT format, HANDLE mem);
// The clipboard keeps ownership of the block returned.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
UINT EnumClipboardFormats(UINT format);
int CountClipboardFormats();
UINT RegisterClipboardFormat(const String& name);
int GetClipboardFormatName(UINT format, String* name);
HWND GetClipboardOwner();
