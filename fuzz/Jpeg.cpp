// JPEG data as TJPEGImage reads them, with the decoding options taken from the first byte.

#include <cstdint>

#include "platform/graphics/Jpeg.h"
#include "platform/rtl/Streams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t options = data[0];
  TJPEGImage jpeg;
  jpeg.SetScale(TJPEGScale(options & 3));
  jpeg.SetGrayscale(options & 4);
  jpeg.SetPerformance(options & 8 ? jpBestSpeed : jpBestQuality);
  TStringStream input(String(reinterpret_cast<const char*>(data + 1), size - 1));
  try {
    jpeg.LoadFromStream(&input);
  } catch (const Exception&) {
    return 0;
  }
  jpeg.GetBitmap()->GetScanLine(jpeg.GetHeight() - 1);
  return 0;
}
