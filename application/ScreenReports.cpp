#include "application/ScreenReports.h"

#include "platform/classes/Filer.h"
#include "platform/rtl/CodePage.h"
#include "report/qelEngine.h"
#include "report/qelPreview.h"
#include "script/zn_bindings.h"
#include "script/zn_hostbindings.h"

namespace {

void StartReports() {
  RegisterClasses({TqelReport::StaticClass(), TqelDBDataset::StaticClass()});
  RegisterHostBindingModules();
}

void StopReports() { UnregisterHostBindingModules(); }

}  // namespace

constinit TUnit ScreenReportsUnit("ScreenReports", {&zn_bindingsUnit, &qelEngineUnit, &qelPreviewUnit}, StartReports,
                                  StopReports);

void StartScreenReports() { ScreenReportsUnit.Require(); }

void LoadScreenReport(TForm* Form, TqelReport* Report) {
  const String design = AnsiUpperCase(Form->ClassName()) + "_QELREPORT1";
  if (!ReadComponentRes(design, Report)) throw EResNotFound("Resource " + design + " not found");
}

void SetReportText(TqelReport* Report, const String& Name, const String& Text) {
  auto* memo = dynamic_cast<TqelCustomMemoView*>(Report->FindObject(Name));
  if (!memo) throw Exception("The report has no text object " + Name);
  memo->GetMemo()->SetText(Utf8ToWide(Text));
}
