// BMP files as TBitmap reads them. What loads must also save and load again to the same colours
// (and the same alpha where the saved file keeps it).

#include <cstdint>
#include <cstdlib>

#include "platform/graphics/Graphics.h"
#include "platform/rtl/Streams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TStringStream input(String(reinterpret_cast<const char*>(data), size));
  TBitmap bitmap;
  try {
    bitmap.LoadFromStream(&input);
  } catch (const Exception&) {
    return 0;
  }
  TMemoryStream saved;
  bitmap.SaveToStream(&saved);
  saved.SetPosition(0);
  TBitmap back;
  back.LoadFromStream(&saved);
  if (back.GetWidth() != bitmap.GetWidth() || back.GetHeight() != bitmap.GetHeight()) std::abort();
  const uint32_t kept = bitmap.GetPixelFormat() == pf32bit ? 0xFFFFFFFF : 0xFFFFFF;
  for (int y = 0; y < bitmap.GetHeight(); ++y) {
    auto* a = static_cast<const uint32_t*>(bitmap.GetScanLine(y));
    auto* b = static_cast<const uint32_t*>(back.GetScanLine(y));
    for (int x = 0; x < bitmap.GetWidth(); ++x)
      if ((a[x] & kept) != (b[x] & kept)) std::abort();
  }
  return 0;
}
