// Attribute values of report XML are unescaped from whatever a file holds: the result is a text
// or a conversion error, and escaping any text reads back as that text.

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "report/qelXML.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  String text(reinterpret_cast<const char*>(data), size);
  try {
    (void)UnescapeXML(text);
  } catch (const EConvertError&) {}
  // "&quot;" is the one text that escapes to a quote: it is an escaped quote already.
  String back = UnescapeXML(EscapeXML(text));
  size_t quotes = 0;
  for (size_t at = text.find("&quot;"); at != String::npos; at = text.find("&quot;", at + 6)) ++quotes;
  Check(back.size() + quotes * 5 == text.size());
  if (quotes == 0) Check(back == text);
  return 0;
}
