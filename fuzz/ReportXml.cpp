// The report XML reader on any bytes (report designs and prepared pages come through it). A
// document either loads or raises "Invalid file format", and what was read is written out so that
// it reads back and writes out the same. Then the tree is read into a report as a design: whatever
// the elements and attributes, the report collects errors and never crashes.

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "platform/rtl/Streams.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassReport.h"
#include "report/qelXML.h"
#include "report/qelXMLSerializer.h"

namespace {

// Report objects that a design may name besides the report itself.
const bool registered = (RegisterClasses({TqelUserDataSet::StaticClass(), TqelDBDataset::StaticClass()}), true);

String Written(TqelXMLDocument& doc) {
  TStringStream out;
  doc.WriteStream(&out);
  return out.GetDataString();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TStringStream in(String(reinterpret_cast<const char*>(data), size));
  TqelXMLDocument doc;
  bool valid = true;
  try {
    doc.ReadStream(&in, false);
  } catch (const TqelInvalidXMLException&) {
    valid = false;
  }
  // What was read before an error is written so that it reads back the same, too.
  String text = Written(doc);
  TStringStream again(text);
  TqelXMLDocument copy;
  copy.ReadStream(&again, false);
  Check(Written(copy) == text);
  if (!valid) return 0;
  TqelReport report(nullptr);
  TqelXMLSerializer serializer(nullptr);
  serializer.SetOwner(&report);
  serializer.ReadTree(&report, doc.GetRoot());
  return 0;
}
