// A navigation bar saved by itself and loaded again: the bytes are the stream LoadFromStream
// reads. A stream that cannot be read raises an error and leaves the bar usable, with its name.

#include "controls/navbar/Zembar.h"
#include "fuzz/FuzzSupport.h"
#include "platform/rtl/Streams.h"

// fontconfig keeps its caches for the whole process (the same suppression as the font engine's,
// whose object this program does not link); weak, so the two never clash.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = (RegisterZembarClasses(), true);
  (void)registered;
  TZembar bar(nullptr);
  bar.SetName("Bar");
  TMemoryStream stream;
  stream.WriteBuffer(data, Integer(size));
  stream.SetPosition(0);
  try {
    bar.LoadFromStream(&stream);
  } catch (const Exception&) {
  }
  Check(bar.GetName() == "Bar" && !bar.IsUpdating());
  TMemoryStream out;
  bar.SaveToStream(&out);
  return 0;
}
