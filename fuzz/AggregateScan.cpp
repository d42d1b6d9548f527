// The aggregate calls of a footer's text as the engine finds them before a run: any text, any
// expression delimiters and report variables with any values (naming one another too) never
// crash the scan nor make it recurse without end, and every call found is a piece of the text or
// of a variable's value. Flags that are no number are the one error the scan may raise.
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/FuzzSupport.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/System.h"
#include "report/qelClassAggregates.h"
#include "report/qelClassVariables.h"
#include "report/qelClassBands.h"
#include "report/qelClassPages.h"
#include "report/qelClassMemo.h"
#include "report/qelClassReport.h"

namespace {

struct TDesign {
  TqelReport* Report = new TqelReport(nullptr);
  TqelReportPage* Page = new TqelReportPage(Report);
  TqelMasterData* Band = new TqelMasterData(Page);
  TqelFooter* Footer = new TqelFooter(Page);
  TqelMemoView* Memo = new TqelMemoView(Footer);
  TDesign() {
    Band->SetName("MasterData1");
    Band->SetFooterBand(Footer);
    Page->GetMasterBands()->Add(Band);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  // One design for every input: making a report costs more than a run.
  static TDesign design;
  const String delimiters = in.ConsumeRandomLengthString(8);
  const String first = FuzzedText(in.ConsumeRandomLengthString(64));
  const String second = FuzzedText(in.ConsumeRandomLengthString(64));
  const String text = FuzzedText(in.ConsumeRemainingBytesAsString());
  TqelVariables* variables = design.Report->GetVariables();
  variables->Clear();
  variables->SetVariable("A", Variant(first));
  variables->SetVariable("B", Variant(second));
  design.Memo->SetExpressionDelimiters(delimiters);
  design.Memo->SetMemoText(Utf8ToWide(text));
  const String sources = WideToUtf8(design.Memo->GetMemoText()) + "\n" + first + "\n" + second;
  TqelAggregateList list(design.Report);
  try {
    list.AddAggregates(design.Page);
  } catch (const EConvertError&) {}
  for (Integer i = 0; i < list.GetCount(); ++i) {
    const TqelAggregateItem* item = list.GetItems(i);
    Check(sources.find(item->GetCallText()) != String::npos);
    Check(item->GetBand() == design.Band && item->GetParentBand() == design.Footer);
  }
  return 0;
}
