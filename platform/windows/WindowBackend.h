#pragma once
// What the window manager asks of the desktop it runs on, and how the desktop feeds input in.
//
// A backend shows each top-level window natively, presents its composed surface, waits for input,
// keeps the clipboard and gives the time. The default (headless) backend has no native windows,
// keeps the clipboard in memory and waits by sleeping until a timer is due or a message is posted.
// The Qt backend and tests install their own with SetWindowBackend.

#include <map>
#include <optional>
#include <vector>

#include "platform/windows/Windows.h"

class TWindowBackend {
public:
  virtual ~TWindowBackend() = default;

  // Native top-level windows: one per top-level HWND (message-only windows have none).
  virtual void CreateNativeWindow(HWND hwnd) {}
  virtual void DestroyNativeWindow(HWND hwnd) {}
  virtual void ShowNativeWindow(HWND hwnd, bool show) {}
  virtual void MoveNativeWindow(HWND hwnd, const RECT& screenRect) {}
  // The window's text (its title) changed.
  virtual void SetNativeWindowText(HWND hwnd, const String& text) {}
  // The window's styles changed (frame or none, caption buttons, topmost, tool window).
  virtual void RestyleNativeWindow(HWND hwnd) {}
  // The window was minimized, maximized or restored: SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED or
  // SW_RESTORE. The desktop minimizing or maximizing a window comes back the other way, as
  // WM_SYSCOMMAND (SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE) sent to it.
  virtual void SetNativeWindowState(HWND hwnd, int showCmd) {}
  // The window's place among the top-level windows changed (SetWindowPos with HWND_TOP,
  // HWND_TOPMOST, HWND_BOTTOM or another window, activation): GetWindow(hwnd, GW_HWNDPREV)
  // names the window now directly above it, nullptr when it is on top.
  virtual void RestackNativeWindow(HWND hwnd) {}
  // The window manager made the top-level window the active one (the program activated it, or a
  // modal loop ended and gave the activation back): the desktop gives its native window the
  // keyboard focus, so that keys reach it without the person clicking it first.
  virtual void ActivateNativeWindow(HWND hwnd) {}
  // The window's composed surface (GetWindowSurface) changed inside the rectangles (window
  // coordinates). Opaque: the window shows every pixel whole (it is not layered) and the
  // surface's alpha byte is not kept; the surface is shown as if every alpha were 255. Either
  // way, what the window's region (GetWindowRgn) leaves out is the desktop's to leave out.
  virtual void Present(HWND hwnd, HBITMAP surface, const std::vector<RECT>& dirty, bool opaque) {}
  virtual void SetCursorShape(HCURSOR Value) {}
  // The left button went down on the window's caption (HTCAPTION) or sizing border (HTLEFT ...
  // HTBOTTOMRIGHT): true when the desktop moves or sizes the window itself while the button is
  // held. Its new places come back as moves and resizes by the user; the button's release must
  // come back as input (InjectMouse) even when the desktop kept the mouse meanwhile. False (the
  // default, and any desktop that cannot): the window manager follows the mouse itself. Either
  // way the window hears WM_ENTERSIZEMOVE before and WM_EXITSIZEMOVE after.
  virtual bool StartSystemMoveSize(HWND hwnd, int hit) { return false; }

  // Milliseconds of a monotonic clock: the time of messages (GetMessageTime), timers, double
  // clicks and caret blinks. The default is the rtl's GetTickCount, so that message times and
  // GetTickCount compare; the Qt backend keeps it. Tests may install a virtual clock
  // (TVirtualClockBackend) that moves only when the queue waits: GetTickCount does not follow it.
  virtual DWORD GetTickCount();
  // Blocks until input arrives (Inject*), a message is posted, or timeoutMs passes
  // (INFINITE_WAIT: no limit).
  virtual void WaitForInput(DWORD timeoutMs);
  // Ends a WaitForInput in progress (any thread).
  virtual void Wake();
  // Lets timeoutMs pass without reading input and without acting on the desktop's requests (a
  // close, an activation), which wait for the next WaitForInput: a pause inside work that must
  // not be entered again, such as a wait for another workstation's lock. The default sleeps.
  virtual void Pause(DWORD timeoutMs);

  // The clipboard store: format -> bytes. Registered formats are passed by their name.
  struct ClipboardContents {
    std::map<UINT, std::vector<BYTE>> Standard;
    std::map<String, std::vector<BYTE>> Registered;
  };
  virtual void StoreClipboard(const ClipboardContents& contents);
  virtual ClipboardContents LoadClipboard();

private:
  ClipboardContents clipboard_;
};
constexpr DWORD INFINITE_WAIT = 0xFFFFFFFF;

// Installs the backend (nullptr: back to the headless one). The backend must outlive its use.
void SetWindowBackend(TWindowBackend* Value);
TWindowBackend& WindowBackend();

// ---- Monitors ----------------------------------------------------------------------------------
// The desktop's screens; the first is the primary. By default one 1024x768 screen whose work area
// leaves 30 pixels for a task bar at the bottom. The primary screen's rectangles are also what
// GetSystemMetrics(SM_CXSCREEN, ...) and SystemParametersInfo(SPI_GETWORKAREA) report.
struct TMonitorConfig {
  RECT Bounds;
  RECT WorkArea;
};
void SetMonitors(const std::vector<TMonitorConfig>& Value);

// ---- Input -------------------------------------------------------------------------------------
// Input goes into the queue as it happens and is turned into window messages when the queue
// reads it (so capture and focus changes made by earlier messages decide where it goes).
enum class TMouseAction { Move, LeftDown, LeftUp, RightDown, RightUp, MiddleDown, MiddleUp };
// modifiers: MK_SHIFT and MK_CONTROL, and MK_ALT for the Alt key; the keyboard state follows them.
constexpr UINT MK_ALT = 0x1000;
void InjectMouse(int screenX, int screenY, TMouseAction action, UINT modifiers = 0);
// scan: the hardware scan code for the lParam bits (0: a typical one for the key).
void InjectKey(int vk, bool down, int scan = 0, bool extended = false);
// A wheel turn in 1/120 notches: WM_MOUSEWHEEL (vertical; positive turns away from the user) or
// WM_MOUSEHWHEEL (horizontal; positive tilts to the right) goes out per whole notch, the rest
// accumulates per axis. With a position (screen coordinates) away from the cursor, the mouse
// moves there first, as a mouse move would.
enum class TWheelAxis { Vertical, Horizontal };
void InjectWheel(int delta, TWheelAxis axis = TWheelAxis::Vertical, std::optional<POINT> screenPt = std::nullopt);
// Committed input-method text, to the focus window as the platform's input methods deliver it:
// WM_IME_STARTCOMPOSITION, then (to the focus window of that moment, which the first message may
// have moved) WM_IME_COMPOSITION with GCS_RESULTSTR and WM_IME_ENDCOMPOSITION. DefWindowProc
// turns WM_IME_COMPOSITION into one WM_IME_CHAR per UTF-16 code unit (a character outside the
// Basic Multilingual Plane as its two surrogates, high first) and posts a WM_CHAR for each
// WM_IME_CHAR; a window that handles WM_IME_COMPOSITION itself gets no characters.
void InjectText(const String& utf8);
// Characters typed by a key that the window manager's keyboard translation does not know (another
// layout, a dead key): one WM_CHAR per UTF-16 code unit to the focus window, as TranslateMessage
// would post them.
void InjectTypedText(const String& utf8);

// ---- Activation ----------------------------------------------------------------------------------
// The desktop made another program's window active: the active window is deactivated as the
// platform does it (WM_NCACTIVATE(FALSE), WM_ACTIVATE(WA_INACTIVE), WM_ACTIVATEAPP(FALSE) to every
// top-level window, then WM_KILLFOCUS), and no window of ours is active until the desktop
// activates one again (SetActiveWindow). Nothing happens when none is active.
void NotifyAppDeactivated();

// ---- Cursors -----------------------------------------------------------------------------------
// The picture of a cursor made by CreateCursor or loaded from a cursor resource, for the desktop
// to show: premultiplied 0xAARRGGBB pixels, top-down rows. Pixels the platform would invert
// (AND and XOR bits both set) show as black.
struct TCursorImage {
  int Width = 0;
  int Height = 0;
  POINT HotSpot{};
  std::vector<uint32_t> Pixels;
};
// False for stock cursors (IDC_*) and handles that are no cursor.
bool GetCursorImage(HCURSOR cursor, TCursorImage* image);

// ---- The end of the session ------------------------------------------------------------------
// The desktop session ends (the person logs out) or the system ends the program (a termination
// signal), as the platform tells its programs: WM_QUERYENDSESSION goes to every top-level window,
// each answering whether the program may end (it saves what it holds, or asks, there), then
// WM_ENDSESSION to every one, TRUE when the session ends. Critical: the program may neither
// refuse nor ask anyone (lParam ENDSESSION_CRITICAL) and the session ends whatever the windows
// answer; otherwise (ENDSESSION_LOGOFF) the first window that refuses keeps it. Answers whether
// the session ends.
bool EndSession(bool Critical);

// Sends a settings broadcast (WM_SETTINGCHANGE, WM_SYSCOLORCHANGE, WM_THEMECHANGED, ...) to
// every top-level window.
void BroadcastSettingChange(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

// The MessageBeep calls so far (their types), for tests and diagnostics.
const std::vector<UINT>& BeepLog();
