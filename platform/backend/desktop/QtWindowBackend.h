#pragma once
// The desktop backend on Qt: each top-level window of the window manager is one Qt window that
// shows the window's composed surface and feeds the desktop's input (mouse, wheel, keys,
// input-method commits, enter/leave, activation, close requests, moves and resizes by the user)
// into the window manager's queue. The queue's waits run Qt's event processing; timers stay the
// window manager's. The clipboard is the desktop's (QClipboard), the monitors are Qt's screens
// (one 1024x768 screen under the offscreen platform), stock cursors map to Qt's cursor shapes.
//
// Free of Qt, so that the program's main and the tests can install it.

// Creates the GUI application object when there is none yet (offscreen when there is no display)
// and installs the Qt backend with SetWindowBackend. Call it on the GUI thread, before any window
// is created; calling it again only reinstalls the same backend.
void InstallQtWindowBackend();
