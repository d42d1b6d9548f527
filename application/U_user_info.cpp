#include "application/U_user_info.h"

#include "application/PasswordHash.h"
#include "application/U_data.h"
#include "application/U_user.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/Strings.h"

VCL_IMPLEMENT_CLASS(TF_user_info)

TF_user_info* F_user_info = nullptr;

namespace {

TField* UserField(const char* Name) { return DataModule1->ADO_sys_user->FieldByName(Name); }

// The administrator query of the checks, on ADO_sys_user1.
TADOQuery* QueryUsers(const String& Sql, const String& Value) {
  TADOQuery* query = DataModule1->ADO_sys_user1;
  query->Close();
  query->GetSQL()->SetText(Sql);
  query->GetParameters()->ParamByName("v")->SetValue(Value);
  query->Open();
  return query;
}

// Whether an operator already goes by Name. A name is one name whatever its letter case, in any
// script ("wang" is "WANG"), so that no two operators differ only in case; the database compares
// case by case. A file that holds such names already keeps them: the login chooses its operator
// from the stored names themselves.
bool NameTaken(const String& Name) {
  TADOQuery* query = DataModule1->ADO_sys_user1;
  query->Close();
  query->GetSQL()->SetText("select 用户名 from password1");
  query->Open();
  for (query->First(); !query->GetEof(); query->Next())
    if (AnsiSameText(query->GetFields()[0]->GetAsString(), Name)) return true;
  return false;
}

}  // namespace

TF_user_info::~TF_user_info() {
  if (F_user_info == this) F_user_info = nullptr;
}

void TF_user_info::DescribePublished(TPublishedInfo& P) {
  using F = TF_user_info;
  P.Field("DBEdit1", &F::DBEdit1);
  P.Field("DBEdit2", &F::DBEdit2);
  P.Field("DBEdit5", &F::DBEdit5);
  P.Field("Edit1", &F::Edit1);
  P.Field("DBComboBox1", &F::DBComboBox1);
  P.Field("BitBtn1", &F::BitBtn1);
  P.Field("BitBtn2", &F::BitBtn2);
  P.Field("BitBtn3", &F::BitBtn3);
  P.Method("BitBtn1Click", &F::BitBtn1Click);
  P.Method("BitBtn3Click", &F::BitBtn3Click);
  P.Method("BitBtn2Click", &F::BitBtn2Click);
  P.Method("FormClose", &F::FormClose);
  P.Method("DBComboBox1Click", &F::DBComboBox1Click);
}

// Opened for new input, the dialog starts at its first field that takes input, not at the
// control it was left at the time before (its "取消", say).
void TF_user_info::StartInput() {
  Edit1->SetText("");
  SetActiveControl(nullptr);
}

void TF_user_info::PrepareToAdd() {
  StartInput();
  DBComboBox1->SetStyle(csDropDownList);
  BitBtn1->SetVisible(true);
  BitBtn3->SetVisible(false);
  DBEdit1->SetEnabled(true);
}

void TF_user_info::PrepareToEdit() {
  StartInput();
  DBComboBox1->SetStyle(csDropDown);
  BitBtn3->SetVisible(true);
  BitBtn1->SetVisible(false);
  DBEdit1->SetEnabled(false);
}

void TF_user_info::Refuse(const char* Text, TWinControl* Control) {
  Application->MessageBox(Text, UserCaption, MB_OK | MB_ICONERROR);
  Control->SetFocus();
}

bool TF_user_info::CheckEntries() {
  if (DBEdit1->GetText().empty()) {
    Refuse(IncompleteText, DBEdit1);
    return false;
  }
  const String password = DBEdit2->GetText(), confirmation = Edit1->GetText();
  const bool confirmed = IsPasswordHash(password) ? PasswordMatches(password, confirmation) : password == confirmation;
  if (!confirmed) {
    Refuse(PasswordsDifferText, DBEdit2);
    return false;
  }
  if (DBComboBox1->GetText().empty()) {
    Refuse(ChooseRoleText, DBComboBox1);
    return false;
  }
  return true;
}

bool TF_user_info::AnotherAdministrator(const String& Except) {
  TADOQuery* admins = QueryUsers("select * from password1 where 权限=:v", AdministratorRole);
  for (admins->First(); !admins->GetEof(); admins->Next())
    if (Except.empty() || admins->FieldByName("用户名")->GetAsString() != Except) return true;
  return false;
}

void TF_user_info::PostOperator() {
  DataModule1->ADO_sys_user->UpdateRecord();  // the edits' texts into the row
  TField* password = UserField("密码");
  if (!IsPasswordHash(password->GetAsString())) password->SetAsString(HashPassword(password->GetAsString()));
  DataModule1->ADO_sys_user->Post();
  Close();
}

void TF_user_info::BitBtn1Click(TObject*) {
  RequireAdministrator();
  if (!CheckEntries()) return;
  if (NameTaken(DBEdit1->GetText())) {
    Refuse(UserExistsText, DBEdit1);
    return;
  }
  if (DBComboBox1->GetText() == AdministratorRole && AnotherAdministrator({})) {
    Refuse(AdministratorExistsText, DBComboBox1);
    return;
  }
  PostOperator();
}

void TF_user_info::BitBtn3Click(TObject*) {
  RequireAdministrator();
  if (!CheckEntries()) return;
  if (DBComboBox1->GetText() == AdministratorRole && AnotherAdministrator(UserField("用户名")->GetAsString())) {
    Refuse(AdministratorExistsText, DBComboBox1);
    return;
  }
  PostOperator();
}

void TF_user_info::BitBtn2Click(TObject*) {
  DataModule1->ADO_sys_user->Cancel();
  Close();
}

void TF_user_info::FormClose(TObject*, TCloseAction&) { DataModule1->ADO_sys_user->Cancel(); }

void TF_user_info::DBComboBox1Click(TObject*) { DBComboBox1->SetStyle(csDropDownList); }
