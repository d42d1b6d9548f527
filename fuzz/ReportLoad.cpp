// A report design loaded from any bytes, as LoadFromStream reads a stored design: the report
// collects its errors and never crashes, whatever the elements, attributes, password or template
// name. Templates are handed to a handler that loads nothing, so no fuzzed name reaches a file.
// What loaded saves, and the saved design loads and saves again the same.

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "platform/rtl/Streams.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassOptions.h"
#include "report/qelClassReport.h"

namespace {

const bool registered = (RegisterClasses({TqelUserDataSet::StaticClass(), TqelDBDataset::StaticClass()}), true);

struct TNoTemplates : TObject {
  void Load(TqelReport*, const String&) {}
} noTemplates;

String Saved(TqelReport& report) {
  TStringStream out;
  report.SaveToStream(&out);
  return out.GetDataString();
}

void Load(TqelReport& report, const String& text) {
  report.GetEngineOptions()->SetNewSilentMode(simSilent);
  report.SetOnLoadTemplate(TqelLoadTemplateEvent(&noTemplates, &TNoTemplates::Load));
  TStringStream in(text);
  report.LoadFromStream(&in);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TqelReport report(nullptr);
  Load(report, String(reinterpret_cast<const char*>(data), size));
  const String saved = Saved(report);
  TqelReport again(nullptr);
  Load(again, saved);
  TqelReport third(nullptr);
  Load(third, Saved(again));
  Check(Saved(third) == Saved(again));
  return 0;
}
