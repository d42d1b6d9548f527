// The navigation bar's drag formats as another program may hand them over: the bytes are a block
// of "Zembar Reference" or "Zembar Resource" data. Whatever is read must be written back to the
// same values.

#include "controls/navbar/ZembarDragData.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::optional<TfepBytes> payload = fepReadBlock(data, size);
  if (!payload) return 0;
  if (auto ref = fepReadReferencePayload(*payload)) {
    Check(fepReadReferencePayload(fepReferencePayload(*ref)) == ref);
  }
  if (auto pos = fepReadResourcePayload(*payload)) {
    TfepRecordWriter w;
    w.Begin(kfepDragRecord);
    w.Begin(kfepButtonPositionRecord);
    w.WriteInt(pos->HeaderIndex);
    w.WriteInt(pos->ButtonIndex);
    w.End();
    w.End();
    Check(fepReadResourcePayload(w.GetBytes()) == pos);
  }
  return 0;
}
