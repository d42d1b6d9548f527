// The bracketed texts of a text object as each printed copy scans them: any memo text with any
// expression delimiters, and any TagStr and URL, never crash the scan. Every expression handed
// to the report is a piece of the text, and a text without its opening delimiter stays as it is.
// The report answers every name itself, so nothing is compiled.
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/FuzzSupport.h"
#include "platform/rtl/CodePage.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassOptions.h"
#include "report/qelClassBands.h"
#include "report/qelClassPages.h"
#include "report/qelClassMemo.h"
#include "report/qelClassReport.h"

// fontconfig keeps its caches for the whole process (the same suppression as the font engine's,
// whose object this program does not link); weak, so the two never clash.
namespace {

struct TAnswers : TObject {
  String Source;
  void GetValue(const String& Name, Variant& Value) {
    Check(Source.find(Name) != String::npos);
    Value = Variant(String("v"));
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const String delimiters = in.ConsumeRandomLengthString(8);
  const String tag = FuzzedText(in.ConsumeRandomLengthString(64));
  const String text = FuzzedText(in.ConsumeRemainingBytesAsString());
  // One report for every input: making one (with its script) costs more than a run.
  static TAnswers answers;
  static TqelMemoView* memo = [] {
    auto* report = new TqelReport(nullptr);
    report->GetEngineOptions()->SetNewSilentMode(simSilent);
    report->SetOnGetValue(TqelGetValueEvent(&answers, &TAnswers::GetValue));
    return new TqelMemoView(new TqelMasterData(new TqelReportPage(report)));
  }();
  memo->SetExpressionDelimiters(delimiters);
  memo->SetMemoText(Utf8ToWide(text));
  // The memo's own text, its lines ended by CR LF, is where its expressions come from.
  answers.Source = WideToUtf8(memo->GetMemoText()) + "\n" + tag;
  memo->SetTagStr(tag);
  memo->SetURL(tag);
  const WideString before = memo->GetMemoText();
  memo->SaveState();
  memo->FetchData();
  const size_t comma = delimiters.find(',');
  if (comma == String::npos || comma == 0 || before.find(Utf8ToWide(delimiters.substr(0, comma))) == WideString::npos)
    Check(memo->GetMemoText() == before);
  if (tag.find('[') == String::npos) Check(memo->GetTagStr() == tag);
  memo->RestoreState();
  Check(memo->GetMemoText() == before);
  Check(memo->GetTagStr() == tag && memo->GetURL() == tag);
  return 0;
}
