#pragma once
// Drag and drop with the desktop: drags that leave the program's windows and drags from other
// programs. The window manager's side of it, so that the OLE layer (platform/ole/DragDrop.h) can
// hand drags to the desktop and receive them without knowing the desktop; a desktop backend
// installs its implementation (InstallQtDragDrop, platform/backend/desktop/QtDragDrop.h).
//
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
void SetNativeDragDrop(TNativeDragDrop* Value);
TNativeDragDrop& NativeDragDrop();
// Where drags from other programs go (the OLE layer while it is initialised); nullptr: nowhere.
void SetNativeDropSink(TNativeDropSink* Value);
TNativeDropSink* NativeDropSink();
