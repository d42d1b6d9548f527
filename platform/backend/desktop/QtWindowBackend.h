#pragma once
// The desktop backend on Qt: each top-level window of the window manager is one Qt window that
// shows the window's composed surface and feeds the desktop's input (mouse, wheel, keys,
// input-method commits, enter/leave, activation, close requests, moves and resizes by the user)
// into the window manager's queue. The queue's waits run Qt's event processing; timers stay the
// window manager's. The clipboard is the desktop's (QClipboard), the monitors are Qt's screens
// (one 1024x768 screen under the offscreen platform), stock cursors map to Qt's cursor shapes.
//
// Free of Qt, so that the program's main and the tests can install it.

#include "platform/rtl/System.h"

// There is no desktop to show the program's windows on.
VELMORA_EXCEPTION(EDesktopUnavailable, Exception)

// Creates the GUI application object when there is none yet (offscreen when there is no display)
// and installs the Qt backend with SetWindowBackend. Call it on the GUI thread, before any window
// is created; calling it again only reinstalls the same backend.
void InstallQtWindowBackend();

// The Qt platforms to try, in order, for a program that shows its windows on the desktop, from
// the environment's QT_QPA_PLATFORM, WAYLAND_DISPLAY and DISPLAY (nullptr or empty: unset). A
// platform the environment names is used as it stands; otherwise Wayland and then X11, as far as
// their displays are named. Empty when nothing names a desktop.
String DesktopPlatforms(const char* QpaPlatform, const char* WaylandDisplay, const char* Display);

// For a program's main: installs the Qt backend on the desktop the environment names, with its
// drag and drop with other programs (InstallQtDragDrop), and ends the program as the platform's
// end of the session does (EndSession) when the desktop ends it: on SIGTERM (nobody may be asked)
// or the session manager's logout (the program may ask when the session manager lets it, and
// keeps the session when it stays). Raises
// EDesktopUnavailable, saying a desktop session is needed, when none is named or none of those
// named can be reached, where Qt itself would end the process. Call it before any window, font or
// bitmap work makes the GUI application object.
void InstallQtDesktopBackend();
