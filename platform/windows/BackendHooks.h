#pragma once
// Questions the desktop backends and the test input simulator ask the window manager about input
// and modal windows, so that they feed input exactly as the queue will read it.

#include "platform/windows/WindowBackend.h"

// The character TranslateMessage will make of a press of the key injected now (the keyboard
// state as injected so far: shift, control, alt, caps and num lock); 0 when the key types nothing.
int CharForKeyPress(int vk);

// The modifier keys held as injected so far (MK_SHIFT, MK_CONTROL, MK_ALT), as InjectMouse takes them.
UINT HeldModifiers();

// The key of the main keyboard block (the keypad is left out) that types the character through
// TranslateMessage, and whether shift must be held for it (caps lock off); false when none does.
bool KeyForCharacter(char16_t c, int* vk, bool* shift);

// Whether showing the form or dialog (IsFormWindow) now opens it
// modally: its owner is disabled, or, when it has no owner, another visible top-level window is
// (a modal loop disables the windows it blocks before showing its window).
bool OpensModally(HWND hwnd);

// Whether the top-level window is a form or dialog (a caption, dialog frame or sizing frame,
// which the window manager draws itself): the desktop may activate it, and a modal loop opens it.
bool IsFormWindow(HWND hwnd);
