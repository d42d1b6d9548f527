#include "application/ScreenReports.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/classes/Filer.h"
#include "platform/data/DB.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Strings.h"
#include "report/qelEngine.h"
#include "report/qelPreview.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassMemo.h"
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

namespace {

// A report's build walks every row of its datasets' queries. The controls bound to those queries
// (the screen's grid) hold still until the build ends, instead of following every row and
// repainting for it; then they show the record the build left current. A query freed meanwhile
// is forgotten.
class TReportControlsHold : public TComponent {
public:
  explicit TReportControlsHold(TqelReport* Report) : TComponent(Report), report_(Report) {
    Report->SetOnProgressStart(TqelProgressEvent::Bind<&TReportControlsHold::Started>(this));
    Report->SetOnProgressStop(TqelProgressEvent::Bind<&TReportControlsHold::Stopped>(this));
  }
  ~TReportControlsHold() override { Release(); }

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove) std::erase(held_, AComponent);
  }

private:
  static TDataSet* QueryOf(TqelDataSet* DataSet) {
    auto* db = dynamic_cast<TqelDBDataset*>(DataSet);
    if (!db) return nullptr;
    if (db->GetDataSet()) return db->GetDataSet();
    return db->GetDataSource() ? db->GetDataSource()->GetDataSet() : nullptr;
  }
  void Started(TqelReport*, TqelProgressType Type, Integer) {
    if (Type != ptRunning) return;
    TqelReportDataSets* list = report_->GetDataSets();
    for (Integer i = 0; i < list->GetCount(); ++i) {
      TDataSet* query = QueryOf(list->GetItems(i)->GetDataSet());
      if (!query || std::find(held_.begin(), held_.end(), query) != held_.end()) continue;
      query->DisableControls();
      query->FreeNotification(this);
      held_.push_back(query);
    }
  }
  void Stopped(TqelReport*, TqelProgressType Type, Integer) {
    if (Type == ptRunning) Release();
  }
  void Release() {
    for (TDataSet* query : std::exchange(held_, {})) {
      query->RemoveFreeNotification(this);
      query->EnableControls();
    }
  }

  TqelReport* report_;
  std::vector<TDataSet*> held_;
};

}  // namespace

void LoadScreenReport(TForm* Form, TqelReport* Report) {
  const String design = AnsiUpperCase(Form->ClassName()) + "_QELREPORT1";
  if (!ReadComponentRes(design, Report)) throw EResNotFound("Resource " + design + " not found");
  new TReportControlsHold(Report);
}

void SetReportText(TqelReport* Report, const String& Name, const String& Text) {
  auto* memo = dynamic_cast<TqelCustomMemoView*>(Report->FindObject(Name));
  if (!memo) throw Exception("The report has no text object " + Name);
  memo->GetMemo()->SetText(Utf8ToWide(Text));
}
