// The preview window's page box: a text is a page number or a conversion error, never anything
// else, and the page the preview goes to is within 1 .. the page count (0 without pages).
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/FuzzSupport.h"
#include "platform/rtl/Format.h"
#include "report/qelPreview.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const Integer pageCount = in.ConsumeIntegralInRange<Integer>(0, 100000);
  const String text = FuzzedText(in.ConsumeRemainingBytesAsString());
  Integer page = 0;
  const bool readable = TryStrToInt(text, page);
  try {
    Check(StrToInt(text) == page && readable);
  } catch (const EConvertError&) {
    Check(!readable);
    return 0;
  }
  const Integer shown = TqelPreview::ClampedPage(page, pageCount);
  Check(pageCount == 0 ? shown == 0 : shown >= 1 && shown <= pageCount);
  return 0;
}
