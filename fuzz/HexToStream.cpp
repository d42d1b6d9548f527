// Hexadecimal text of stored report data (pictures and extras kept as hex in report XML).
// Decoding either fails before writing anything or gives bytes that encode back to the text.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "platform/rtl/Strings.h"
#include "report/qelUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const String text(reinterpret_cast<const char*>(data), size);
  TStringStream target("kept");
  try {
    HexToStream(text, &target);
  } catch (const EConvertError&) {
    Check(target.GetDataString() == "kept");
    return 0;
  }
  const String written = StreamToHex(&target);
  if (text.size() >= 8) Check(written == UpperCase(text));
  return 0;
}
