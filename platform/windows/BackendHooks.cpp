// Answers for the desktop backends and the test input simulator (BackendHooks.h).

#include "platform/windows/BackendHooks.h"

#include "platform/windows/WinInternal.h"

using namespace wm;

int CharForKeyPress(int vk) {
  if (vk <= 0 || vk > 255) return 0;
  return CharForKey(vk, S().AsyncKeys);
}

bool KeyForCharacter(char16_t c, int* vk, bool* shift) {
  for (int key = 1; key < 256; ++key) {
    if (key >= VK_NUMPAD0 && key <= VK_DIVIDE) continue;
    for (bool shifted : {false, true}) {
      BYTE keys[256]{};
      keys[VK_SHIFT] = shifted ? 0x80 : 0;
      if (CharForKey(key, keys) != c) continue;
      *vk = key;
      *shift = shifted;
      return true;
    }
  }
  return false;
}

bool OpensModally(HWND hwnd) {
  Window* w = Find(hwnd);
  // Only forms and dialogs: popups (menus, drop-downs, hints) shown from a modal window are not.
  if (!w || w->Parent != S().Desktop || !FormFramed(w)) return false;
  if (Window* owner = Find(w->Owner)) return (owner->Style & WS_DISABLED) != 0;
  for (Window* other : S().Desktop->Children)
    if (other != w && other->Owner != hwnd && (other->Style & WS_VISIBLE) && (other->Style & WS_DISABLED)) return true;
  return false;
}

bool IsFormWindow(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && w->Parent == S().Desktop && FormFramed(w);
}
