#include "tests/application/MainWindowFixture.h"

#include "platform/data/ADODB.h"

namespace {

void AddOperator(TADOConnection* Connection, const String& Name, const String& Password, const String& Role) {
  auto insert = std::make_unique<TADOQuery>(nullptr);
  insert->SetConnection(Connection);
  insert->GetSQL()->SetText("insert into password1 (用户名, 密码, 权限, 备注) values (:n, :p, :r, '')");
  insert->GetParameters()->ParamByName("n")->SetValue(Name);
  insert->GetParameters()->ParamByName("p")->SetValue(Password);
  insert->GetParameters()->ParamByName("r")->SetValue(Role);
  insert->ExecSQL();
}

void Nothing(TObject*) {}

}  // namespace

void MainWindowTest::SetUp() {
  TAppFixtureOn<THeadlessTest>::SetUp();
  Database = PreparedDatabase();
  TADOConnection* connection = Connect(Database);
  AddOperator(connection, kOperatorName, "abc", "操作员");
  AddOperator(connection, kViewerName, "Pw", "浏览员");
  AddOperator(connection, kNoRoleName, "", "访客");
  connection->Close();
  App.reset(new TApplication(nullptr));
  App->CreateForm(F_main);
  App->CreateForm(F_process_find);
  App->CreateForm(F_load);
  App->CreateForm(DataModule1);
  App->CreateForm(F_user_info);
  App->CreateForm(F_process_info_dialog);
  App->CreateForm(F_process_remember);
  App->CreateForm(F_process_in_products);
  F_load->SetDatabaseFile(Database);
}

void MainWindowTest::TearDown() {
  App.reset();
  TAppFixtureOn<THeadlessTest>::TearDown();
}

void MainWindowTest::MakeEveryCommandAvailable() {
  const TNotifyEvent handler = TNotifyEvent::FromFunction(Nothing);
  for (TToolButton* b : {F_main->ToolButton1, F_main->ToolButton2, F_main->ToolButton4, F_main->ToolButton8}) {
    b->SetOnClick(handler);
    b->SetEnabled(true);
  }
  for (TMenuItem* m : {F_main->N2, F_main->N4, F_main->N5, F_main->N6}) {
    m->SetOnClick(handler);
    m->SetEnabled(true);
  }
  for (Integer h = 0; h < 2; ++h)
    for (Integer b = 0; TfepButton* button = F_main->Zembar1->GetHeaderByIndex(h)->GetButtonByIndex(b); ++b) {
      button->SetOnClick(handler);
      button->SetEnabled(true);
    }
}

String MainWindowTest::StoredPassword(const String& Name) {
  TADOConnection* connection = Connect(Database);
  TADOQuery* q = Query(connection, "select 密码 from password1 where 用户名='" + Name + "'");
  return q->GetFields()[0]->GetAsString();
}

void MainWindowTest::InjectClickAt(TPoint Screen) {
  InjectMouse(Screen.X, Screen.Y, TMouseAction::Move);
  InjectMouse(Screen.X, Screen.Y, TMouseAction::LeftDown);
  InjectMouse(Screen.X, Screen.Y, TMouseAction::LeftUp);
}

void MainWindowTest::InjectClickOn(TControl* Control) {
  InjectClickAt(Control->ClientToScreen({Control->GetWidth() / 2, Control->GetHeight() / 2}));
}

void MainWindowTest::InjectPress(int Vk) {
  InjectKey(Vk, true);
  InjectKey(Vk, false);
}

void MainWindowTest::InjectDropOperatorList() {
  TComboBox* combo = F_load->ComboBox1;
  COMBOBOXINFO info;
  GetComboBoxInfo(combo->GetHandle(), &info);
  const TRect button = info.rcButton;
  InjectClickAt(combo->ClientToScreen({(button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2}));
}

void MainWindowTest::InjectClickOperator(const String& Name) {
  TComboBox* combo = F_load->ComboBox1;
  // The list's own IndexOf ignores case; two operators may differ in nothing else.
  Integer index = combo->GetItems()->GetCount() - 1;
  while (index >= 0 && combo->GetItems()->GetStrings(index) != Name) --index;
  ASSERT_GE(index, 0) << Name << " is not in the list";
  ASSERT_TRUE(combo->GetDroppedDown());
  RECT item{};
  SendMessage(combo->GetListHandle(), LB_GETITEMRECT, WPARAM(index), LPARAM(&item));
  POINT p{item.Left + 5, item.Top + 3};
  ClientToScreen(combo->GetListHandle(), &p);
  InjectClickAt({p.X, p.Y});
}

void MainWindowTest::ShowLogin() {
  F_load->Show();
  Pump();
}

void MainWindowTest::ChooseOperator(const String& Name) {
  InjectDropOperatorList();
  Pump();
  InjectClickOperator(Name);
  Pump();
}

void MainWindowTest::TypePassword(const String& Text) {
  InjectText(Text);
  Pump();
}

void MainWindowTest::Press(int Vk) {
  InjectPress(Vk);
  Pump();
}

void MainWindowTest::ClickOn(TControl* Control) {
  InjectClickOn(Control);
  Pump();
}

void MainWindowTest::LogIn(const String& Name, const String& Password) {
  ShowLogin();
  ChooseOperator(Name);
  TypePassword(Password);
  ClickOn(F_load->BitBtn1);
}

void MainWindowTest::StartWith(std::vector<std::function<void()>> Steps) {
  size_t next = 0;
  Backend.SetOnWait([&] {
    if (next < Steps.size()) Steps[next++]();
  });
  F_main->Show();
  Pump();
  while (next < Steps.size()) App->HandleMessage();
  Pump();
  Backend.SetOnWait(nullptr);
}

std::vector<std::function<void()>> MainWindowTest::LoginSteps(const String& Name, const String& Password) {
  return {InjectDropOperatorList, [Name] { InjectClickOperator(Name); }, [Password] { InjectText(Password); },
          [] { InjectPress(VK_RETURN); }, [] { InjectPress(VK_RETURN); }};
}
