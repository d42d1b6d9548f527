// An expression of a text object followed by a format of its own (" #n...", " #d...", " #b..."),
// over values of every kind: whatever the format text, the value prints, as the format says or as
// its plain text, and never crashes. The report answers the expression itself.
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/FuzzSupport.h"
#include "platform/rtl/CodePage.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassOptions.h"
#include "report/qelClassBands.h"
#include "report/qelClassPages.h"
#include "report/qelClassViews.h"
#include "report/qelClassMemo.h"
#include "report/qelClassReport.h"

// fontconfig keeps its caches for the whole process (the same suppression as the font engine's,
// whose object this program does not link); weak, so the two never clash.
namespace {

struct TAnswer : TObject {
  Variant Value;
  void GetValue(const String&, Variant& Result) { Result = Value; }
};

Variant FuzzedValue(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange<int>(0, 5)) {
    case 0: return Variant(in.ConsumeFloatingPoint<double>());
    case 1: return Variant(in.ConsumeIntegral<Integer>());
    case 2: return Variant(in.ConsumeBool());
    case 3: return Variant(FuzzedText(in.ConsumeRandomLengthString(16)));
    case 4: return Variant(in.ConsumeFloatingPointInRange<double>(-700000, 3000000));  // dates
    default: return Null();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  // One report for every input: making one (with its script) costs more than a run.
  static TAnswer answer;
  static TqelMemoView* memo = [] {
    auto* report = new TqelReport(nullptr);
    report->GetEngineOptions()->SetNewSilentMode(simSilent);
    report->SetOnGetValue(TqelGetValueEvent(&answer, &TAnswer::GetValue));
    return new TqelMemoView(new TqelMasterData(new TqelReportPage(report)));
  }();
  answer.Value = FuzzedValue(in);
  memo->SetHideZeros(in.ConsumeBool());
  const WideString expression = Utf8ToWide("x #" + FuzzedText(in.ConsumeRemainingBytesAsString()));
  const WideString printed = memo->EvaluateExpression(expression);
  if (VarIsNull(answer.Value)) Check(printed.empty());
  for (TqelFormatKind kind : {fkText, fkNumeric, fkDateTime, fkBoolean}) {
    TqelFormat format;
    format.SetKind(kind);
    format.SetFormatStr(WideToUtf8(expression.substr(3)));
    format.SetDecimalSeparator(",");
    TqelCustomMemoView::FormatValue(answer.Value, &format);
  }
  return 0;
}
