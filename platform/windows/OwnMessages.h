#pragma once
// Looking ahead in the queue at one's own messages: a message that belongs to what is being
// handled (a key's own character, a request posted to oneself) is seen or taken without taking
// what belongs to someone else, a WM_QUIT posted above all.

#include <functional>

#include "platform/windows/Windows.h"

// The first message waiting for hwnd (or a window within it; for any window when hwnd is null)
// whose kind lies in [filterMin, filterMax], when isIt (if given) accepts it: copied to msg and
// taken from the queue as removeFlags say (PM_NOREMOVE leaves it there). A filtered PeekMessage
// answers a posted WM_QUIT when nothing of the kinds waits; this never answers nor takes it, and
// leaves a message isIt refuses where it is.
bool PeekOwnMessage(MSG& msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags = PM_NOREMOVE,
                    const std::function<bool(const MSG&)>& isIt = nullptr);
// A key handled as it went down (vk, with the keyboard state it went down in) still has the
// character TranslateMessage made of it waiting for hwnd: takes that character from the queue
// when it is the window's next WM_CHAR. A key that types nothing, another character typed, and a
// WM_QUIT posted stay. True when the character was taken.
bool DropKeyChar(HWND hwnd, int vk);
