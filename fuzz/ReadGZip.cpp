// Gzip-packed resource data. Unpacking gives the bytes or raises EZDecompressionError, leaving
// the target as it was.
#include "fuzz/FuzzSupport.h"
#include "report/qelGZip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TStringStream source(String(reinterpret_cast<const char*>(data), size));
  TStringStream target("kept");
  target.SetPosition(4);
  try {
    ReadGZip(&source, &target);
    Check(target.GetDataString().substr(0, 4) == "kept");
  } catch (const EZDecompressionError&) {
    Check(target.GetDataString() == "kept");
  }
  return 0;
}
