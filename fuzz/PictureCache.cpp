// The picture cache of a prepared-report file on any bytes: whatever the "item" children and
// their "stream" attributes hold, every child gives one stream (empty when it is damaged), and
// what loads saves and loads again unchanged.

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "platform/rtl/Streams.h"
#include "report/qelPreviewPages.h"
#include "report/qelUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TStringStream in(String(reinterpret_cast<const char*>(data), size));
  TqelXMLDocument doc;
  try {
    doc.ReadStream(&in, false);
  } catch (const TqelInvalidXMLException&) {
    return 0;
  }
  TqelXMLItem* item = doc.GetRoot();
  TqelPictureCache cache;
  cache.LoadFromXML(item);
  Check(cache.GetCount() == item->GetChildCount());
  TqelXMLItem saved;
  cache.SaveToXML(&saved);
  TqelPictureCache again;
  again.LoadFromXML(&saved);
  Check(again.GetCount() == cache.GetCount());
  for (Integer i = 0; i < cache.GetCount(); ++i)
    Check(StreamToHex(again.GetStream(i)) == StreamToHex(cache.GetStream(i)));
  return 0;
}
