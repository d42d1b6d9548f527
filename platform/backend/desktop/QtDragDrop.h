#pragma once
// Qt's drag and drop behind the window manager's desktop drags (platform/windows/NativeDragDrop.h).
// Free of Qt, so that a program's start-up and the tests can install it.
//
// Across the desktop a drag carries MIME data: a format registered by name travels as
// "application/x-velmora-<name>" (bytes outside letters, digits and "+-._" written as %XX, since
// a MIME type is a token), CF_UNICODETEXT (or CF_TEXT when it is alone) as "text/plain" in UTF-8.

#include <vector>

#include "platform/windows/NativeDragDrop.h"

// Puts Qt's drag and drop in place: outgoing drags become QDrag, drags over the program's Qt
// windows go to the sink. Needs the QGuiApplication; calling it again changes nothing.
void InstallQtDragDrop();

// The MIME form of drag data and back (what goes into and comes out of QMimeData).
struct TMimeEntry {
  String Type;
  std::vector<BYTE> Bytes;
  bool operator==(const TMimeEntry&) const = default;
};
std::vector<TMimeEntry> MimeEntriesOf(const TDragFormats& data);
// "text/plain" gives both CF_UNICODETEXT and CF_TEXT (NUL-terminated); types that are neither
// text nor ours are left out.
TDragFormats DragFormatsOfMime(const std::vector<TMimeEntry>& entries);
// Puts the entries on the desktop clipboard as another program would, for tests and fuzzing that
// read what other programs offer. Needs the QGuiApplication.
void SetDesktopClipboardMime(const std::vector<TMimeEntry>& entries);
