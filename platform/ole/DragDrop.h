#pragma once
// OLE drag and drop: reference-counted interfaces, data objects with their formats and storage,
// drop targets registered per window, and the modal DoDragDrop loop.
//
// Interfaces are abstract classes in the platform's shape (platform/rtl/Interfaces.h). An object
// starts with no references: whoever creates it takes the first one (TComPtr does). Everything
// runs on the GUI thread of the window manager.
//
// Drags inside the program are tracked through the window manager (the window under the mouse,
// walking up to the nearest registered window). A drag that leaves every window of the program
// is handed to the desktop's drag and drop (platform/windows/NativeDragDrop.h), and a drag from
// another program that comes over a registered window is presented to its drop target with a
// data object over the bytes it carries.

#include <cstdint>

#include "platform/rtl/Interfaces.h"
#include "platform/windows/NativeDragDrop.h"
#include "platform/windows/WindowBackend.h"
#include "platform/windows/Windows.h"

using CLIPFORMAT = uint16_t;

// ==== Result codes (the general ones are in platform/rtl/Dispatch.h) ===============================
constexpr HRESULT OLE_S_USEREG = 0x00040000;
constexpr HRESULT OLE_E_ADVISENOTSUPPORTED = static_cast<HRESULT>(0x80040003u);
constexpr HRESULT DV_E_FORMATETC = static_cast<HRESULT>(0x80040064u);
constexpr HRESULT DV_E_LINDEX = static_cast<HRESULT>(0x80040068u);
constexpr HRESULT DV_E_TYMED = static_cast<HRESULT>(0x80040069u);
constexpr HRESULT DV_E_DVASPECT = static_cast<HRESULT>(0x8004006Bu);
constexpr HRESULT DATA_S_SAMEFORMATETC = 0x00040130;
constexpr HRESULT DRAGDROP_S_DROP = 0x00040100;
constexpr HRESULT DRAGDROP_S_CANCEL = 0x00040101;
constexpr HRESULT DRAGDROP_S_USEDEFAULTCURSORS = 0x00040102;
constexpr HRESULT DRAGDROP_E_NOTREGISTERED = static_cast<HRESULT>(0x80040100u);
constexpr HRESULT DRAGDROP_E_ALREADYREGISTERED = static_cast<HRESULT>(0x80040101u);
constexpr HRESULT DRAGDROP_E_INVALIDHWND = static_cast<HRESULT>(0x80040102u);
constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0u);
constexpr HRESULT STG_E_INVALIDFUNCTION = static_cast<HRESULT>(0x80030001u);
constexpr HRESULT STG_E_INVALIDPOINTER = static_cast<HRESULT>(0x80030009u);

// ==== Constants ===================================================================================
inline constexpr DWORD DROPEFFECT_NONE = 0, DROPEFFECT_COPY = 1, DROPEFFECT_MOVE = 2, DROPEFFECT_LINK = 4,
                       DROPEFFECT_SCROLL = 0x80000000;
inline constexpr DWORD DVASPECT_CONTENT = 1, DVASPECT_THUMBNAIL = 2, DVASPECT_ICON = 4, DVASPECT_DOCPRINT = 8;
inline constexpr DWORD TYMED_NULL = 0, TYMED_HGLOBAL = 1, TYMED_FILE = 2, TYMED_ISTREAM = 4, TYMED_ISTORAGE = 8,
                       TYMED_GDI = 16, TYMED_MFPICT = 32, TYMED_ENHMF = 64;
inline constexpr DWORD DATADIR_GET = 1, DATADIR_SET = 2;
inline constexpr DWORD STREAM_SEEK_SET = 0, STREAM_SEEK_CUR = 1, STREAM_SEEK_END = 2;
// Key states given to drop sources and targets: MK_LBUTTON, MK_RBUTTON, MK_MBUTTON, MK_SHIFT,
// MK_CONTROL (WinTypes.h) and MK_ALT (WindowBackend.h).

// ==== Interfaces (IUnknown, TUnknownImpl and TComPtr: platform/rtl/Interfaces.h) ===============
class IStream : public IUnknown {
public:
  static constexpr IID Iid{0x0000000C, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
  virtual HRESULT Read(void* buffer, ULONG count, ULONG* read) = 0;
  virtual HRESULT Write(const void* buffer, ULONG count, ULONG* written) = 0;
  virtual HRESULT Seek(int64_t move, DWORD origin, uint64_t* newPosition) = 0;
  virtual HRESULT SetSize(uint64_t size) = 0;
};

struct DVTARGETDEVICE;

struct FORMATETC {
  CLIPFORMAT cfFormat = 0;
  DVTARGETDEVICE* ptd = nullptr;
  DWORD dwAspect = DVASPECT_CONTENT;
  LONG lindex = -1;
  DWORD tymed = TYMED_HGLOBAL;
};

// Storage of one format. The receiver of a medium frees it with ReleaseStgMedium.
struct STGMEDIUM {
  DWORD tymed = TYMED_NULL;
  union {
    HGLOBAL hGlobal = nullptr;
    IStream* pstm;
  };
  IUnknown* pUnkForRelease = nullptr;
};

class IEnumFORMATETC : public IUnknown {
public:
  static constexpr IID Iid{0x00000103, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
  virtual HRESULT Next(ULONG count, FORMATETC* formats, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumFORMATETC** enumerator) = 0;
};

class IAdviseSink;
class IEnumSTATDATA;

class IDataObject : public IUnknown {
public:
  static constexpr IID Iid{0x0000010E, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
  virtual HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) = 0;
  virtual HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) = 0;
  virtual HRESULT QueryGetData(FORMATETC* format) = 0;
  virtual HRESULT GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) = 0;
  virtual HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) = 0;
  virtual HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator) = 0;
  virtual HRESULT DAdvise(FORMATETC* format, DWORD advf, IAdviseSink* sink, DWORD* connection) = 0;
  virtual HRESULT DUnadvise(DWORD connection) = 0;
  virtual HRESULT EnumDAdvise(IEnumSTATDATA** enumerator) = 0;
};

class IDropSource : public IUnknown {
public:
  static constexpr IID Iid{0x00000121, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
  virtual HRESULT QueryContinueDrag(BOOL escapePressed, DWORD keyState) = 0;
  virtual HRESULT GiveFeedback(DWORD effect) = 0;
};

// pt is in screen coordinates; effect comes in as the allowed effects and goes out as the
// target's choice.
class IDropTarget : public IUnknown {
public:
  static constexpr IID Iid{0x00000122, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
  virtual HRESULT DragEnter(IDataObject* data, DWORD keyState, POINT pt, DWORD* effect) = 0;
  virtual HRESULT DragOver(DWORD keyState, POINT pt, DWORD* effect) = 0;
  virtual HRESULT DragLeave() = 0;
  virtual HRESULT Drop(IDataObject* data, DWORD keyState, POINT pt, DWORD* effect) = 0;
};

// ==== Functions ====================================================================================
// Counted per thread: the first call answers S_OK, later ones S_FALSE. Drag and drop needs it.
HRESULT OleInitialize(void* reserved);
// The last call revokes the drop targets still registered.
void OleUninitialize();

// The window's drop target (a counted reference is kept until RevokeDragDrop).
HRESULT RegisterDragDrop(HWND hwnd, IDropTarget* target);
HRESULT RevokeDragDrop(HWND hwnd);

// Runs a drag until the source answers DRAGDROP_S_DROP or DRAGDROP_S_CANCEL (or an error, which
// is passed on) to QueryContinueDrag. Answers DRAGDROP_S_DROP when a target took the drop (the
// effect it chose, limited to okEffects, in *effect) and DRAGDROP_S_CANCEL otherwise (with
// DROPEFFECT_NONE). Messages keep being dispatched while it runs (timers, paints); keyboard and
// mouse input belong to the drag.
HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD okEffects, DWORD* effect);

// HGLOBAL: the block is freed; ISTREAM: the stream released; with pUnkForRelease that object is
// released instead of freeing the block. The medium is left empty.
void ReleaseStgMedium(STGMEDIUM* medium);

// A stream over a movable memory block (a new one when mem is nullptr); the block is freed with
// the stream when deleteOnRelease.
HRESULT CreateStreamOnHGlobal(HGLOBAL mem, BOOL deleteOnRelease, IStream** stream);

// An enumerator over a copy of the formats, at the first.
HRESULT SHCreateStdEnumFmtEtc(UINT count, const FORMATETC* formats, IEnumFORMATETC** enumerator);

// ---- Bytes of formats (TDragFormats: platform/windows/NativeDragDrop.h) ---------------------------
// A data object offering each format as TYMED_HGLOBAL or TYMED_ISTREAM (DVASPECT_CONTENT,
// lindex -1). Its data cannot be replaced (SetData: E_NOTIMPL).
TComPtr<IDataObject> CreateDataObject(const TDragFormats& formats);
// The bytes of every format the object offers (DATADIR_GET) in movable memory or a stream;
// formats it offers in no other storage are left out.
TDragFormats DragFormatsOf(IDataObject* data);

// The cursor shown for an effect when the source uses the default cursors.
HCURSOR DragCursor(DWORD effect);
