#include "application/U_user.h"

#include "application/U_data.h"
#include "application/U_load.h"
#include "application/U_user_info.h"
#include "platform/classes/PublishedDescription.h"

VCL_IMPLEMENT_CLASS(TF_user)

TF_user* F_user = nullptr;

void OpenLoggedInOperator() {
  TADOQuery* users = DataModule1->ADO_sys_user;
  users->Close();
  users->GetSQL()->SetText("select * from password1 where 用户名=:name");
  users->GetParameters()->ParamByName("name")->SetValue(GetCurrentOperator().Name);
  users->Open();
}

void RequireAdministrator() {
  if (!IsAdministrator()) {
    Application->MessageBox(NotAdministratorText, UserCaption, MB_OK | MB_ICONERROR);
    Abort();
  }
  RequireWritableDatabase();
}

TF_user::~TF_user() {
  if (F_user == this) F_user = nullptr;
}

void TF_user::DescribePublished(TPublishedInfo& P) {
  using F = TF_user;
  P.Field("DBGrid1", &F::DBGrid1);
  P.Field("BitBtn1", &F::BitBtn1);
  P.Field("BitBtn2", &F::BitBtn2);
  P.Field("BitBtn3", &F::BitBtn3);
  P.Field("BitBtn4", &F::BitBtn4);
  P.Method("FormShow", &F::FormShow);
  P.Method("FormClose", &F::FormClose);
  P.Method("BitBtn1Click", &F::BitBtn1Click);
  P.Method("BitBtn2Click", &F::BitBtn2Click);
  P.Method("DBGrid1DblClick", &F::DBGrid1DblClick);
  P.Method("BitBtn3Click", &F::BitBtn3Click);
  P.Method("BitBtn4Click", &F::BitBtn4Click);
}

void TF_user::FormShow(TObject*) {
  TADOQuery* users = DataModule1->ADO_sys_user;
  users->Close();
  users->GetSQL()->SetText("select * from password1");
  users->Open();
}

void TF_user::FormClose(TObject*, TCloseAction& Action) {
  OpenLoggedInOperator();
  Action = caFree;
}

void TF_user::BitBtn1Click(TObject*) {
  RequireAdministrator();
  DataModule1->ADO_sys_user->Append();
  F_user_info->PrepareToAdd();
  F_user_info->ShowModal();
}

void TF_user::BitBtn2Click(TObject*) {
  RequireAdministrator();
  if (DataModule1->ADO_sys_user->IsEmpty()) return;
  DataModule1->ADO_sys_user->Edit();
  F_user_info->PrepareToEdit();
  F_user_info->ShowModal();
}

void TF_user::DBGrid1DblClick(TObject* Sender) { BitBtn2Click(Sender); }

void TF_user::BitBtn3Click(TObject*) {
  RequireAdministrator();
  TADOQuery* users = DataModule1->ADO_sys_user;
  if (users->IsEmpty()) return;
  if (users->FieldByName("权限")->GetAsString() == AdministratorRole) {
    Application->MessageBox(AdministratorUndeletableText, UserCaption, MB_OK | MB_ICONERROR);
    return;
  }
  if (Application->MessageBox(ConfirmDeleteUserText, UserCaption, MB_YESNO | MB_ICONQUESTION) == IDYES) users->Delete();
}

void TF_user::BitBtn4Click(TObject*) { Close(); }
