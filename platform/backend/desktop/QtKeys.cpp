// Qt keys as the platform's virtual keys.

#include "platform/backend/desktop/QtBackendInternal.h"
#include "platform/windows/BackendHooks.h"

namespace qtbackend {
namespace {

// Qt names a punctuation key by the character it types (shifted or not); the key is the one the
// window manager's keyboard translation types that character with.
int PunctuationKey(int c) {
  int vk = 0;
  bool shift = false;
  return KeyForCharacter(char16_t(c), &vk, &shift) ? vk : 0;
}

TKeyCode KeypadKey(int qtKey) {
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return {VK_NUMPAD0 + (qtKey - Qt::Key_0)};
  switch (qtKey) {
    case Qt::Key_Asterisk: return {VK_MULTIPLY};
    case Qt::Key_Plus: return {VK_ADD};
    case Qt::Key_Minus: return {VK_SUBTRACT};
    case Qt::Key_Slash: return {VK_DIVIDE, true};
    case Qt::Key_Period:
    case Qt::Key_Comma: return {VK_DECIMAL};
    case Qt::Key_Enter: return {VK_RETURN, true};
    case Qt::Key_Clear: return {VK_CLEAR};
    // With Num Lock off the keypad's digits are the navigation keys, not extended.
    case Qt::Key_Home: return {VK_HOME};
    case Qt::Key_End: return {VK_END};
    case Qt::Key_PageUp: return {VK_PRIOR};
    case Qt::Key_PageDown: return {VK_NEXT};
    case Qt::Key_Left: return {VK_LEFT};
    case Qt::Key_Right: return {VK_RIGHT};
    case Qt::Key_Up: return {VK_UP};
    case Qt::Key_Down: return {VK_DOWN};
    case Qt::Key_Insert: return {VK_INSERT};
    case Qt::Key_Delete: return {VK_DELETE};
    default: return {};
  }
}

TKeyCode NamedKey(int qtKey) {
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return {VK_F1 + (qtKey - Qt::Key_F1)};
  switch (qtKey) {
    case Qt::Key_Home: return {VK_HOME, true};
    case Qt::Key_End: return {VK_END, true};
    case Qt::Key_PageUp: return {VK_PRIOR, true};
    case Qt::Key_PageDown: return {VK_NEXT, true};
    case Qt::Key_Left: return {VK_LEFT, true};
    case Qt::Key_Right: return {VK_RIGHT, true};
    case Qt::Key_Up: return {VK_UP, true};
    case Qt::Key_Down: return {VK_DOWN, true};
    case Qt::Key_Insert: return {VK_INSERT, true};
    case Qt::Key_Delete: return {VK_DELETE, true};
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return {VK_TAB};
    case Qt::Key_Return: return {VK_RETURN};
    case Qt::Key_Enter: return {VK_RETURN, true};
    case Qt::Key_Escape: return {VK_ESCAPE};
    case Qt::Key_Backspace: return {VK_BACK};
    case Qt::Key_Shift: return {VK_SHIFT};
    case Qt::Key_Control: return {VK_CONTROL};
    case Qt::Key_Alt: return {VK_MENU};
    case Qt::Key_AltGr: return {VK_MENU, true};
    case Qt::Key_Meta:
    case Qt::Key_Super_L: return {VK_LWIN, true};
    case Qt::Key_Super_R: return {VK_RWIN, true};
    case Qt::Key_Menu: return {VK_APPS, true};
    case Qt::Key_CapsLock: return {VK_CAPITAL};
    case Qt::Key_NumLock: return {VK_NUMLOCK, true};
    case Qt::Key_ScrollLock: return {VK_SCROLL};
    case Qt::Key_Pause: return {VK_PAUSE};
    case Qt::Key_Print: return {VK_SNAPSHOT, true};
    case Qt::Key_Clear: return {VK_CLEAR};
    default: return {};
  }
}

}  // namespace

TKeyCode VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers) {
  if (modifiers & Qt::KeypadModifier)
    if (TKeyCode k = KeypadKey(qtKey); k.Vk) return k;
  if (TKeyCode k = NamedKey(qtKey); k.Vk) return k;
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return {qtKey};  // the codes are the letters'
  if (qtKey > 0x20 && qtKey < 0x7F) return {PunctuationKey(qtKey)};
  if (qtKey == Qt::Key_Space) return {VK_SPACE};
  return {};
}

UINT MouseModifiersOf(Qt::KeyboardModifiers modifiers) {
  UINT m = 0;
  if (modifiers & Qt::ShiftModifier) m |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) m |= MK_CONTROL;
  if (modifiers & Qt::AltModifier) m |= MK_ALT;
  return m;
}

}  // namespace qtbackend
