#pragma once
// The Qt desktop backend's parts, shared by its sources (QtWindowBackend.cpp, QtKeys.cpp,
// QtClipboard.cpp, QtDragDrop.cpp). Not for use outside platform/backend/desktop.

#include <Qt>
#include <exception>

#include "platform/windows/WindowBackend.h"

namespace qtbackend {

// Registered format names travel between programs as the MIME type
// "application/x-velmora-<name>"; a MIME type is a token, so bytes of the name outside letters,
// digits and "+-._" are written as %XX.
String MimeTypeOfName(const String& name);
// The name in one of our MIME types; empty for other types and broken encodings.
String NameOfMimeType(const String& type);

// The virtual key of a Qt key (0: none), and whether the platform marks it as an extended key
// (the navigation block, the right-hand control keys, the keypad's Enter and divide).
struct TKeyCode {
  int Vk = 0;
  bool Extended = false;
};
TKeyCode VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);
// MK_SHIFT, MK_CONTROL and MK_ALT of Qt's modifiers.
UINT MouseModifiersOf(Qt::KeyboardModifiers modifiers);

// Program code that raises while Qt delivers an event must not unwind through Qt's delivery: the
// error is raised again from the window manager's wait once Qt's event processing has returned,
// where a window procedure's error comes out.
void RaiseAfterEvents(std::exception_ptr error);

// The desktop clipboard as the window manager's store.
TWindowBackend::ClipboardContents LoadClipboard();
void StoreClipboard(const TWindowBackend::ClipboardContents& contents);

}  // namespace qtbackend
