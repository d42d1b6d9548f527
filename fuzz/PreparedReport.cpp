// A prepared-report file (".zp3") on any bytes: it either reads or raises "Invalid file format",
// and every page it keeps is re-created and drawn without an exception, whatever the page,
// dictionary and object elements name.

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "platform/graphics/Graphics.h"
#include "platform/rtl/Streams.h"
#include "report/qelPreviewPages.h"

// fontconfig keeps its caches for the whole process: they are not leaks of the pages drawn.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TqelReport* report = [] {
    auto* made = new TqelReport(nullptr);
    made->GetEngineOptions()->SetNewSilentMode(simSilent);
    return made;
  }();
  static TBitmap* bitmap = [] {
    auto* made = new TBitmap();
    made->SetSize(60, 80);
    return made;
  }();
  report->GetErrors()->Clear();
  TqelPreviewPages pages(report);
  TStringStream in(String(reinterpret_cast<const char*>(data), size));
  try {
    pages.ReadStream(&in, false);
  } catch (const TqelInvalidXMLException&) {
    return 0;
  }
  for (Integer i = 0; i < pages.Count(); ++i) {
    pages.PageSize(i);
    pages.Page(i);
    pages.DrawPage(i, bitmap->GetCanvas(), 0.05, 0.05, 0, 0);
  }
  return 0;
}
