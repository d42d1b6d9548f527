#pragma once
// The modal loop of a mouse gesture: while a window holds the capture (a held button, a menu, a
// drag), the messages are read here rather than by the program's main loop, so the gesture sees
// its input first and everything else goes on being dispatched.

#include <functional>

#include "platform/windows/Windows.h"

// What the loop does with a message it has read.
enum class TCaptureStep {
  Dispatch,  // translate and dispatch it as the main loop would
  Handled,   // the gesture took it; read the next one
  Stop,      // the gesture is over; end the loop
};

// Reads messages (waiting when there are none) while hwnd exists and holds the capture, and
// while keepGoing (when given) answers true, giving each to step. True when step stopped the loop;
// false when the capture went elsewhere, the window was destroyed, keepGoing said no, or WM_QUIT
// was read (it is posted again for the main loop to see).
bool RunCaptureLoop(HWND hwnd, const std::function<TCaptureStep(MSG&)>& step,
                    const std::function<bool()>& keepGoing = nullptr);
