// Icon files as TIcon reads them; what loads is drawn through its mask and saved.

#include <cstdint>

#include "platform/graphics/Graphics.h"
#include "platform/rtl/Streams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TStringStream input(String(reinterpret_cast<const char*>(data), size));
  TIcon icon;
  try {
    icon.LoadFromStream(&input);
  } catch (const Exception&) {
    return 0;
  }
  TBitmap sheet;
  sheet.SetSize(8, 8);
  sheet.GetCanvas()->Draw(0, 0, &icon);
  TMemoryStream saved;
  icon.SaveToStream(&saved);
  return 0;
}
