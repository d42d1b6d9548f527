// Clipboard text another program left: any bytes under CF_UNICODETEXT or CF_TEXT (no terminator,
// odd lengths, lone surrogates, invalid code page 936 sequences), read through the clipboard object.

#include <cstdint>
#include <cstring>

#include "platform/vcl/Clipbrd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  UINT format = data[0] % 2 ? CF_UNICODETEXT : CF_TEXT;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size - 1);
  if (size > 1) std::memcpy(GlobalLock(block), data + 1, size - 1);
  GlobalUnlock(block);
  TClipboard* clipboard = Clipboard();
  clipboard->SetAsHandle(Word(format), block);
  String text = clipboard->GetAsText();
  HANDLE ansi = clipboard->GetAsHandle(CF_TEXT);
  if (!ansi || text.size() > 4 * size + 4) __builtin_trap();
  return 0;
}
