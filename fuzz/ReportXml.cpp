// The report XML reader on any bytes (report designs and prepared pages come through it). A
// document either loads or raises "Invalid file format" or a conversion error, and what loads is
// written out so that it reads back and writes out the same.

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "platform/rtl/Streams.h"
#include "report/qelXML.h"

namespace {

String Written(TqelXMLDocument& doc) {
  TStringStream out;
  doc.WriteStream(&out);
  return out.GetDataString();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TStringStream in(String(reinterpret_cast<const char*>(data), size));
  TqelXMLDocument doc;
  try {
    doc.ReadStream(&in, false);
  } catch (const TqelInvalidXMLException&) {
    return 0;
  }
  String text = Written(doc);
  TStringStream again(text);
  TqelXMLDocument copy;
  copy.ReadStream(&again, false);
  Check(Written(copy) == text);
  return 0;
}
