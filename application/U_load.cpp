#include "application/U_load.h"

#include "application/Database.h"
#include "application/ErrorReports.h"
#include "application/PasswordHash.h"
#include "application/U_Dresk_Velmora.h"
#include "application/U_data.h"
#include "application/U_process_remember.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/DateTime.h"

VCL_IMPLEMENT_CLASS(TF_load)

TF_load* F_load = nullptr;

namespace {

TCurrentOperator& CurrentOperator() {
  static TCurrentOperator current;
  return current;
}

// A login to a database that can only be read says so, with the note when a clear-text password
// stays as it is.
void SayReadOnlyLogin(bool Hashed) {
  const String text = Hashed ? String(ReadOnlyLoginText) : String(ReadOnlyLoginText) + "\n" + PasswordKeptNote;
  Application->MessageBox(text, LoadCaption, MB_OK | MB_ICONINFORMATION);
}

bool HasDataChangeRole() {
  const TOperatorRole role = CurrentOperator().Role;
  return role == orAdministrator || role == orOperator;
}

String RoleCaption(TOperatorRole Role) {
  switch (Role) {
    case orAdministrator: return " 管理员 ";
    case orOperator: return " 操作员 ";
    case orViewer: return " 浏览员 ";
    case orNone: break;
  }
  return {};
}

void SetStatusPanels(TF_main* Main, const String& Name, TOperatorRole Role) {
  TStatusPanels* panels = Main->StatusBar1->GetPanels();
  panels->GetItem(0)->SetText("  当前用户：" + Name);
  panels->GetItem(1)->SetText(RoleCaption(Role));
  panels->GetItem(2)->SetText("  当时时间：" + DateToStr(Date()));
  panels->GetItem(3)->SetText(" 欢迎使用Korvane");
}

TfepButton* BarButton(TF_main* Main, Integer Header, Integer Button) {
  return Main->Zembar1->GetHeaderByIndex(Header)->GetButtonByIndex(Button);
}

// Each role sets only the commands of its row; nothing enables what a role disabled.
void SetRoleCommands(TF_main* Main, TOperatorRole Role) {
  switch (Role) {
    case orAdministrator:
      SetCommandEnabled(BarButton(Main, 0, 1), true);  // 员工设置
      break;
    case orOperator: SetCommandEnabled(BarButton(Main, 0, 1), false); break;
    case orViewer:
      SetCommandEnabled(BarButton(Main, 0, 0), false);  // 基础设置
      SetCommandEnabled(BarButton(Main, 0, 1), false);  // 员工设置
      SetCommandEnabled(BarButton(Main, 1, 0), false);  // 加工单
      SetCommandEnabled(Main->N2, false);               // 外协单位
      SetCommandEnabled(Main->N4, false);               // 新增加工单
      SetCommandEnabled(Main->ToolButton1, false);      // 加工单输入
      if (F_process_remember) F_process_remember->RefuseDataChanges();
      break;
    case orNone: break;
  }
}

}  // namespace

TOperatorRole RoleOf(const String& Text) {
  if (Text == "计算机管理员") return orAdministrator;
  if (Text == "操作员") return orOperator;
  if (Text == "浏览员") return orViewer;
  return orNone;
}

const TCurrentOperator& GetCurrentOperator() { return CurrentOperator(); }

void SetCurrentOperator(const TCurrentOperator& Operator) { CurrentOperator() = Operator; }

bool IsDatabaseReadOnly() { return DataModule1 && DataModule1->ADOConnection1->IsReadOnly(); }

bool CanChangeData() { return HasDataChangeRole() && !IsDatabaseReadOnly(); }

bool IsAdministrator() { return CurrentOperator().Role == orAdministrator; }

void RequireDataChangeRole() {
  if (!HasDataChangeRole()) {
    Application->MessageBox(NoDataChangeText, LoadCaption, MB_OK | MB_ICONEXCLAMATION);
    Abort();
  }
  RequireWritableDatabase();
}

void RequireWritableDatabase() {
  if (!IsDatabaseReadOnly()) return;
  Application->MessageBox(DatabaseReadOnlyText, LoadCaption, MB_OK | MB_ICONEXCLAMATION);
  Abort();
}

void ApplyRole(TF_main* Main, const String& Name, TOperatorRole Role) {
  if (Role == orNone) return;
  SetStatusPanels(Main, Name, Role);
  SetRoleCommands(Main, Role);
  SetCurrentOperator({Name, Role});
}

TF_load::~TF_load() {
  if (F_load == this) F_load = nullptr;
}

void TF_load::DescribePublished(TPublishedInfo& P) {
  using F = TF_load;
  P.Field("Label1", &F::Label1);
  P.Field("Label2", &F::Label2);
  P.Field("Label3", &F::Label3);
  P.Field("ComboBox1", &F::ComboBox1);
  P.Field("Edit1", &F::Edit1);
  P.Field("BitBtn1", &F::BitBtn1);
  P.Field("BitBtn2", &F::BitBtn2);
  P.Method("FormShow", &F::FormShow);
  P.Method("ComboBox1Change", &F::ComboBox1Change);
  P.Method("Edit1KeyDown", &F::Edit1KeyDown);
  P.Method("BitBtn1Click", &F::BitBtn1Click);
  P.Method("BitBtn2Click", &F::BitBtn2Click);
}

void TF_load::FormShow(TObject*) {
  if (!ListOperators())
    Application->MessageBox(ConnectFailedText, Application->GetTitle(), MB_OK);
  else if (ComboBox1->GetItems()->GetCount() == 0)
    SayNoOperators();
}

void TF_load::SayNoOperators() { Application->MessageBox(NoOperatorsText, LoadCaption, MB_OK | MB_ICONERROR); }

bool TF_load::ListOperators() {
  TADOConnection* connection = DataModule1->ADOConnection1;
  TADOQuery* users = DataModule1->ADO_sys_user;
  try {
    connection->Close();
    connection->SetConnectionString(AppConnectionString(databaseFile_));
    connection->Open();
    users->Close();
    users->GetSQL()->SetText("select * from password1");
    users->Open();
  } catch (const Exception&) {
    return false;
  }
  ComboBox1->GetItems()->Clear();
  for (users->First(); !users->GetEof(); users->Next())
    ComboBox1->GetItems()->Add(users->FieldByName("用户名")->GetAsString());
  return true;
}

void TF_load::ComboBox1Change(TObject*) { Edit1->SetFocus(); }

void TF_load::Edit1KeyDown(TObject*, Word& Key, TShiftState) {
  if (Key == VK_RETURN) BitBtn1->SetFocus();
}

void TF_load::BitBtn1Click(TObject*) {
  if (ComboBox1->GetItems()->GetCount() == 0) {
    SayNoOperators();
    return;
  }
  const String name = ComboBox1->GetText();
  if (name.empty()) {
    Application->MessageBox(ChooseOperatorText, LoadCaption, MB_OK | MB_ICONEXCLAMATION);
    ComboBox1->SetFocus();
    return;
  }
  String roleText;
  bool hashed = true;
  if (!CheckPassword(name, roleText, hashed)) return;
  const TOperatorRole role = RoleOf(roleText);
  // An operator without a known role cannot get past the dialog; "退出" still ends the program.
  if (role == orNone) return;
  if (IsDatabaseReadOnly()) SayReadOnlyLogin(hashed);
  ApplyRole(F_main, name, role);
  SetModalResult(mrOk);
}

bool TF_load::CheckPassword(const String& Name, String& RoleText, bool& Hashed) {
  TADOQuery* users = DataModule1->ADO_sys_user;
  auto openOperator = [&] {
    users->Close();
    users->GetSQL()->SetText("select * from password1 where 用户名=:name");
    users->GetParameters()->ParamByName("name")->SetValue(Name);
    users->Open();
  };
  openOperator();
  const String typed = Edit1->GetText();
  // An operator removed since the list was read has no password to match.
  if (users->GetEof() || !PasswordMatches(users->FieldByName("密码")->GetAsString(), typed)) {
    Application->MessageBox(WrongPasswordText, LoadCaption, MB_OK | MB_ICONERROR);
    Edit1->SetFocus();
    return false;
  }
  Hashed = IsPasswordHash(users->FieldByName("密码")->GetAsString());
  // A database that can only be read keeps the clear text until a login that can write it.
  if (!Hashed && !IsDatabaseReadOnly()) {
    StoreOperatorPassword(DataModule1->ADOConnection1, Name, typed);
    openOperator();
    Hashed = true;
  }
  RoleText = users->FieldByName("权限")->GetAsString();
  return true;
}

void TF_load::BitBtn2Click(TObject*) { Application->Terminate(); }
