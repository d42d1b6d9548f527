#include "application/U_process_info_dialog.h"

#include "application/U_data.h"
#include "application/U_process_info.h"
#include "platform/classes/PublishedDescription.h"

VCL_IMPLEMENT_CLASS(TF_process_info_dialog)

TF_process_info_dialog* F_process_info_dialog = nullptr;

namespace {

// Whether a header numbered Number with a company exists.
bool IsLocatable(const String& Number) {
  TADOQuery* check = DataModule1->ADO_process_info1_dialog;
  check->Close();
  check->GetSQL()->SetText("select * from 外协加工编号 where 外协加工编号=:n");
  check->GetParameters()->ParamByName("n")->SetValue(Number);
  check->Open();
  return !check->IsEmpty() && !check->FieldByName("加工单位")->GetAsString().empty();
}

// Makes the header Number current in the order form's headers, reading them again when another
// workstation saved it after they were read. A pending new order or change is dropped first.
void MoveHeadersTo(const String& Number) {
  TADOQuery* headers = DataModule1->ADO_process_info_Master;
  headers->Cancel();
  if (headers->Locate("外协加工编号", Number, {})) return;
  headers->Close();
  headers->Open();
  headers->Locate("外协加工编号", Number, {});
}

}  // namespace

TF_process_info_dialog::~TF_process_info_dialog() {
  if (F_process_info_dialog == this) F_process_info_dialog = nullptr;
}

void TF_process_info_dialog::DescribePublished(TPublishedInfo& P) {
  using F = TF_process_info_dialog;
  P.Field("Label1", &F::Label1);
  P.Field("Edit1", &F::Edit1);
  P.Method("FormShow", &F::FormShow);
  P.Method("Edit1KeyDown", &F::Edit1KeyDown);
}

void TF_process_info_dialog::FormShow(TObject*) {
  SetTop(177);
  SetLeft(190);
  Edit1->SetText("");
}

void TF_process_info_dialog::Edit1KeyDown(TObject*, Word& Key, TShiftState) {
  if (Key == VK_RETURN) Locate(Edit1->GetText());
}

void TF_process_info_dialog::Locate(const String& Number) {
  if (!IsLocatable(Number)) {
    Application->MessageBox(NoSuchOrderText, "系统信息", MB_ICONQUESTION);
    Edit1->SetText("");
    Edit1->SetFocus();
    return;
  }
  MoveHeadersTo(Number);
  F_process_info->RefreshForm();
  F_process_info->ShowSavedOrderState();
  Close();
}
