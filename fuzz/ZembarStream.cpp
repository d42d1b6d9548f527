// A navigation bar saved by itself and loaded again: the bytes are the stream LoadFromStream
// reads. A stream that reads is written back; one that cannot be read raises an error and leaves
// the bar usable, with its name: every header and button read before the error is still there to
// walk. (Writing back only what read keeps a run to the reading; the writer is the same for both.)

#include "controls/navbar/Zembar.h"
#include "fuzz/FuzzSupport.h"
#include "platform/rtl/Streams.h"

// fontconfig keeps its caches for the whole process (the same suppression as the font engine's,
// whose object this program does not link); weak, so the two never clash.
namespace {

void WalkHeaders(const TZembar& bar) {
  TfepHeaders* headers = bar.GetHeaders();
  for (Integer i = 0; i < headers->GetCount(); ++i) {
    TfepHeader* header = headers->GetItem(i);
    header->GetCaption();
    TfepButtons* buttons = header->GetButtons();
    for (Integer j = 0; j < buttons->GetCount(); ++j) buttons->GetItem(j)->GetCaption();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = (RegisterZembarClasses(), true);
  (void)registered;
  TZembar bar(nullptr);
  bar.SetName("Bar");
  TMemoryStream stream;
  stream.WriteBuffer(data, Integer(size));
  stream.SetPosition(0);
  bool read = true;
  try {
    bar.LoadFromStream(&stream);
  } catch (const Exception&) {
    read = false;
  }
  Check(bar.GetName() == "Bar" && !bar.IsUpdating());
  WalkHeaders(bar);
  if (!read) return 0;
  TMemoryStream out;
  bar.SaveToStream(&out);
  return 0;
}
