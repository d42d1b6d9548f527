#pragma once
// Drag and drop with the desktop: drags that leave the program's windows and drags from other
// programs. This header is free of Qt, so that the OLE layer (platform/ole/DragDrop.h) can hand
// drags to the desktop and receive them; InstallQtDragDrop puts the Qt implementation in place.
//
// Across the desktop a drag carries MIME data: a format registered by name travels as
// "application/x-velmora-<name>" (bytes outside letters, digits and "+-._" written as %XX, since
// a MIME type is a token), CF_UNICODETEXT (or CF_TEXT when it is alone) as "text/plain" in UTF-8.
// Effects are the DROPEFFECT_* bits (copy 1, move 2, link 4); key states the MK_* flags.

#include <vector>

#include "platform/windows/WindowBackend.h"

// Formats and their bytes, as the clipboard store keeps them: standard formats by number,
// registered ones by name.
using TDragFormats = TWindowBackend::ClipboardContents;

// What the program does with a drag from another program over one of its windows. DragEnter
// starts a drag (with the bytes it carries), DragOver follows it, DragLeave or Drop ends it.
// Each answers the effect the window under the point chooses (DROPEFFECT_NONE when none).
class TNativeDropSink {
public:
  virtual ~TNativeDropSink() = default;
  virtual DWORD DragEnter(const TDragFormats& data, POINT screenPt, DWORD keys, DWORD allowed) = 0;
  virtual DWORD DragOver(POINT screenPt, DWORD keys, DWORD allowed) = 0;
  virtual void DragLeave() = 0;
  virtual DWORD Drop(POINT screenPt, DWORD keys, DWORD allowed) = 0;
};

// The desktop's side. The headless default has no other programs to drag to.
class TNativeDragDrop {
public:
  virtual ~TNativeDragDrop() = default;
  // Whether a drag that leaves every window of the program can go on on the desktop.
  virtual bool CanDragOut() const { return false; }
  // Runs the desktop's drag with the data until it is dropped or cancelled and answers the
  // effect the drop ended with. The release of the button that ended it is injected into the
  // window manager (InjectMouse) before returning; the drag loop takes it.
  virtual DWORD DragOut(const TDragFormats& data, DWORD allowed) { return 0; }
};

// Installs the desktop's side (nullptr: back to the headless default); it must outlive its use.
void SetNativeDragDrop(TNativeDragDrop* native);
TNativeDragDrop& NativeDragDrop();
// Where drags from other programs go (the OLE layer while it is initialised); nullptr: nowhere.
void SetNativeDropSink(TNativeDropSink* sink);
TNativeDropSink* NativeDropSink();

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
