// What other programs put on the desktop's clipboard and drag over the program's windows: MIME
// types with their bytes, as Qt hands them over. The input is a list of entries, each a type up to
// a zero byte, a length byte and that many bytes. They are put on the desktop clipboard and read
// through the window manager's clipboard (every format it offers, as bytes and as text), and taken
// as the data of a drag from another program: converted into formats, into the data object a drop
// target receives and back; converting what came out again gives the same formats.

#include <cstdint>
#include <memory>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/backend/desktop/QtDragDrop.h"
#include "platform/backend/desktop/QtWindowBackend.h"
#include "platform/ole/DragDrop.h"
#include "platform/vcl/Clipbrd.h"

namespace {

std::vector<TMimeEntry> EntriesOf(std::string_view bytes) {
  std::vector<TMimeEntry> entries;
  while (!bytes.empty()) {
    const size_t zero = bytes.find('\0');
    if (zero == std::string_view::npos || zero + 1 >= bytes.size()) break;
    const size_t length = std::min<size_t>(uint8_t(bytes[zero + 1]), bytes.size() - zero - 2);
    const std::string_view content = bytes.substr(zero + 2, length);
    entries.push_back({String(bytes.substr(0, zero)), std::vector<BYTE>(content.begin(), content.end())});
    bytes.remove_prefix(zero + 2 + length);
  }
  return entries;
}

void ReadDesktopClipboard(const std::vector<TMimeEntry>& entries) {
  SetDesktopClipboardMime(entries);
  Check(OpenClipboard(nullptr));
  for (UINT format = EnumClipboardFormats(0); format; format = EnumClipboardFormats(format)) {
    Check(IsClipboardFormatAvailable(format));
    if (HANDLE h = GetClipboardData(format)) {
      const size_t size = GlobalSize(h);
      const auto* bytes = static_cast<const BYTE*>(GlobalLock(h));
      Check(size == 0 || bytes != nullptr);
      GlobalUnlock(h);
    }
  }
  CloseClipboard();
  Clipboard()->GetAsText();
}

void ReadDrag(const std::vector<TMimeEntry>& entries) {
  const TDragFormats formats = DragFormatsOfMime(entries);
  TComPtr<IDataObject> object = CreateDataObject(formats);
  const TDragFormats received = DragFormatsOf(object.Get());
  const TDragFormats again = DragFormatsOfMime(MimeEntriesOf(received));
  Check(DragFormatsOfMime(MimeEntriesOf(again)).Registered == again.Registered);
  Check(DragFormatsOfMime(MimeEntriesOf(again)).Standard == again.Standard);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  InstallQtWindowBackend();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<TMimeEntry> entries = EntriesOf(std::string_view(reinterpret_cast<const char*>(data), size));
  ReadDesktopClipboard(entries);
  ReadDrag(entries);
  return 0;
}
