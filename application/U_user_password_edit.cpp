#include "application/U_user_password_edit.h"

#include "application/PasswordHash.h"
#include "application/U_data.h"
#include "application/U_load.h"
#include "application/U_user.h"
#include "platform/classes/PublishedDescription.h"

VCL_IMPLEMENT_CLASS(TF_user_password_edit)

TF_user_password_edit* F_user_password_edit = nullptr;

TF_user_password_edit::~TF_user_password_edit() {
  if (F_user_password_edit == this) F_user_password_edit = nullptr;
}

void TF_user_password_edit::DescribePublished(TPublishedInfo& P) {
  using F = TF_user_password_edit;
  P.Field("Edit1", &F::Edit1);
  P.Field("Edit2", &F::Edit2);
  P.Field("Edit3", &F::Edit3);
  P.Field("BitBtn1", &F::BitBtn1);
  P.Field("BitBtn2", &F::BitBtn2);
  P.Method("BitBtn1Click", &F::BitBtn1Click);
  P.Method("BitBtn2Click", &F::BitBtn2Click);
  P.Method("FormClose", &F::FormClose);
}

void TF_user_password_edit::BitBtn1Click(TObject*) {
  RequireWritableDatabase();
  // The row of the operator who logged in, whatever a screen did with the dataset meanwhile.
  OpenLoggedInOperator();
  TADOQuery* users = DataModule1->ADO_sys_user;
  if (users->IsEmpty() || !PasswordMatches(users->FieldByName("密码")->GetAsString(), Edit1->GetText())) {
    Application->MessageBox(OldPasswordWrongText, UserCaption, MB_OK | MB_ICONQUESTION);
    Edit1->SetFocus();
    return;
  }
  if (Edit2->GetText() != Edit3->GetText()) {
    Application->MessageBox(NewPasswordsDifferText, Application->GetTitle(), MB_OK);
    Edit2->SetFocus();
    return;
  }
  users->Edit();
  users->FieldByName("密码")->SetAsString(HashPassword(Edit2->GetText()));
  users->Post();
  Application->MessageBox(PasswordChangedText, Application->GetTitle(), MB_OK);
  Close();
}

void TF_user_password_edit::BitBtn2Click(TObject*) { Close(); }

void TF_user_password_edit::FormClose(TObject*, TCloseAction& Action) { Action = caFree; }
