#pragma once
// What the window manager asks of the desktop it runs on, and how the desktop feeds input in.
//
// A backend shows each top-level window natively, presents its composed surface, waits for input,
// keeps the clipboard and gives the time. The default (headless) backend has no native windows,
// keeps the clipboard in memory and waits by sleeping until a timer is due or a message is posted.
// The Qt backend and tests install their own with SetWindowBackend.

#include <map>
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
  // The window's composed surface (GetWindowSurface) changed inside the rectangles (window
  // coordinates).
  virtual void Present(HWND hwnd, HBITMAP surface, const std::vector<RECT>& dirty) {}
  virtual void SetCursorShape(HCURSOR cursor) {}

  // Milliseconds of a monotonic clock.
  virtual DWORD TickCount();
  // Blocks until input arrives (Inject*), a message is posted, or timeoutMs passes
  // (INFINITE_WAIT: no limit).
  virtual void WaitForInput(DWORD timeoutMs);
  // Ends a WaitForInput in progress (any thread).
  virtual void Wake();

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
void SetWindowBackend(TWindowBackend* backend);
TWindowBackend& WindowBackend();

// ---- Monitors ----------------------------------------------------------------------------------
// The desktop's screens; the first is the primary. By default one 1024x768 screen whose work area
// leaves 30 pixels for a task bar at the bottom.
struct TMonitorConfig {
  RECT Bounds;
  RECT WorkArea;
};
void SetMonitors(const std::vector<TMonitorConfig>& monitors);

// ---- Input -------------------------------------------------------------------------------------
// Input goes into the queue as it happens and is turned into window messages when the queue
// reads it (so capture and focus changes made by earlier messages decide where it goes).
enum class TMouseAction { Move, LeftDown, LeftUp, RightDown, RightUp, MiddleDown, MiddleUp };
// modifiers: MK_SHIFT and MK_CONTROL, and MK_ALT for the Alt key; the keyboard state follows them.
constexpr UINT MK_ALT = 0x1000;
void InjectMouse(int screenX, int screenY, TMouseAction action, UINT modifiers = 0);
// scan: the hardware scan code for the lParam bits (0: a typical one for the key).
void InjectKey(int vk, bool down, int scan = 0, bool extended = false);
// A wheel turn in 1/120 notches; WM_MOUSEWHEEL goes out per whole notch, the rest accumulates.
void InjectWheel(int delta);
// Committed input-method text: one WM_CHAR per UTF-16 code unit (a character outside the Basic
// Multilingual Plane arrives as its two surrogates, high first), to the focus window.
void InjectText(const String& utf8);

// Sends a settings broadcast (WM_SETTINGCHANGE, WM_SYSCOLORCHANGE, WM_THEMECHANGED, ...) to
// every top-level window.
void BroadcastSettingChange(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

// The MessageBeep calls so far (their types), for tests and diagnostics.
const std::vector<UINT>& BeepLog();
