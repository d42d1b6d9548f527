// The script engine's XML reader on any bytes (grammar texts and intermediate programs come
// through it). A document either loads or raises one of the platform's exceptions, every attribute
// value decodes or raises a conversion error, and what loads can be written out again.

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "platform/rtl/Streams.h"
#include "script/zn_xml.h"

namespace {

String Saved(const TznXMLDocument& doc) {
  TStringStream out;
  doc.SaveToStream(&out);
  return out.GetDataString();
}

void DecodeAll(const TznXMLItem* item) {
  try {
    (void)item->GetProp("text");
  } catch (const EConvertError&) {}
  for (Integer i = 0; i < item->GetCount(); ++i) DecodeAll(item->GetItem(i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TStringStream in(String(reinterpret_cast<const char*>(data), size));
  TznXMLDocument doc;
  try {
    doc.LoadFromStream(&in);
  } catch (const Exception&) {
    return 0;
  }
  DecodeAll(doc.GetRoot());
  // Writing what was read must not fail whatever names and texts it holds.
  Check(!Saved(doc).empty());
  return 0;
}
