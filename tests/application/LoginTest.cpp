// The login dialog driven as a person drives it: the operator list, the password box and its
// Enter key, the messages, the role table applied to the main window, the operator kept for the
// run, and clear-text passwords replaced by their hashes.
#include "application/ErrorReports.h"
#include "application/PasswordHash.h"
#include "platform/rtl/DateTime.h"
#include "platform/testing/TempFiles.h"
#include "tests/application/MainWindowFixture.h"

class LoginTest : public MainWindowTest {
protected:
  void ExpectLoggedInForViewing(const String& Protected);
};

namespace {

std::vector<String> Items(TStrings* s) {
  std::vector<String> items;
  for (Integer i = 0; i < s->GetCount(); ++i) items.push_back(s->GetStrings(i));
  return items;
}

String Panel(Integer Index) { return F_main->StatusBar1->GetPanels()->GetItem(Index)->GetText(); }

}  // namespace

TEST_F(LoginTest, TheDialogListsTheOperatorsInTheTablesOrderAndMasksThePassword) {
  EXPECT_EQ(Items(F_load->ComboBox1->GetItems()), std::vector<String>{kAdministratorName});  // as stored
  ShowLogin();
  EXPECT_EQ(F_load->GetCaption(), "系统登录");
  EXPECT_TRUE(F_load->GetBorderIcons().IsEmpty());
  EXPECT_EQ(Items(F_load->ComboBox1->GetItems()),
            (std::vector<String>{kAdministratorName, kOperatorName, kViewerName, kNoRoleName}));
  EXPECT_EQ(F_load->ComboBox1->GetStyle(), csDropDownList);
  EXPECT_EQ(F_load->Edit1->GetPasswordChar(), '#');
  EXPECT_TRUE(DataModule1->ADOConnection1->GetConnected());
}

TEST_F(LoginTest, ChoosingAnOperatorMovesToThePasswordAndEnterThereOnlyMovesToConfirm) {
  ShowLogin();
  ChooseOperator(kOperatorName);
  EXPECT_EQ(F_load->ComboBox1->GetText(), kOperatorName);
  EXPECT_EQ(Focused(), F_load->Edit1);
  TypePassword("abc");
  Press(VK_RETURN);
  EXPECT_EQ(Focused(), F_load->BitBtn1);
  EXPECT_EQ(Panel(0), "");  // not logged in by the Enter key
  EXPECT_EQ(F_load->GetModalResult(), mrNone);
  Press(VK_RETURN);  // the focused "确定" takes it
  EXPECT_EQ(Panel(0), String("  当前用户：") + kOperatorName);
  EXPECT_EQ(F_load->GetModalResult(), mrOk);
}

TEST_F(LoginTest, NoOperatorChosenIsToldAndTheListTakesTheFocus) {
  TDialogScript script;
  script.ClickMessageBox(IDOK);
  ShowLogin();
  ClickOn(F_load->BitBtn1);
  ASSERT_EQ(script.GetBoxes().size(), 1u);
  EXPECT_EQ(script.GetBoxes()[0].Text, ChooseOperatorText);
  EXPECT_EQ(script.GetBoxes()[0].Caption, "系统信息");
  EXPECT_EQ(script.GetBoxes()[0].Flags & MB_ICONMASK, UINT(MB_ICONEXCLAMATION));
  EXPECT_EQ(Focused(), F_load->ComboBox1);
  EXPECT_TRUE(script.GetFailures().empty());
}

TEST_F(LoginTest, AWrongPasswordIsRefusedAsOftenAsItIsTyped) {
  TDialogScript script;
  script.ClickMessageBox(IDOK);
  script.ClickMessageBox(IDOK);
  ShowLogin();
  ChooseOperator(kOperatorName);
  for (const char* wrong : {"ABC", ""}) {  // exact and case-sensitive; empty is not "abc"
    F_load->Edit1->SetText(wrong);
    ClickOn(F_load->BitBtn1);
    EXPECT_EQ(Focused(), F_load->Edit1);
    EXPECT_EQ(F_load->GetModalResult(), mrNone);
  }
  ASSERT_EQ(script.GetBoxes().size(), 2u);
  for (const TMessageBoxContent& box : script.GetBoxes()) {
    EXPECT_EQ(box.Text, WrongPasswordText);
    EXPECT_EQ(box.Caption, "系统信息");
    EXPECT_EQ(box.Flags & MB_ICONMASK, UINT(MB_ICONERROR));
  }
  EXPECT_EQ(StoredPassword(kOperatorName), "abc");  // a refused password changes nothing
  F_load->Edit1->SetText("abc");
  ClickOn(F_load->BitBtn1);
  EXPECT_EQ(F_load->GetModalResult(), mrOk);
  EXPECT_TRUE(script.GetFailures().empty());
}

TEST_F(LoginTest, AnUnknownRoleKeepsTheDialogOpenWithoutAMessageAndExitStillEnds) {
  const TCurrentOperator before = GetCurrentOperator();
  TDialogScript script;
  LogIn(kNoRoleName, "");
  EXPECT_TRUE(script.GetBoxes().empty());
  EXPECT_TRUE(script.GetFailures().empty());
  EXPECT_EQ(F_load->GetModalResult(), mrNone);
  EXPECT_TRUE(F_load->GetVisible());
  EXPECT_EQ(Panel(0), "");
  EXPECT_EQ(GetCurrentOperator().Name, before.Name);
  EXPECT_EQ(GetCurrentOperator().Role, before.Role);
  ClickOn(F_load->BitBtn2);
  EXPECT_TRUE(App->GetTerminated());
}

TEST_F(LoginTest, EachRoleSetsTheStatusBarAndTheCommandsOfItsRow) {
  struct Case {
    const char *name, *password, *role;
    bool staff, basic, order;  // 员工设置, 基础设置 with 外协单位, 加工单 with 新增加工单 and 加工单输入
  };
  const Case cases[] = {
      {kAdministratorName, "", " 管理员 ", true, true, true},
      {kOperatorName, "abc", " 操作员 ", false, true, true},
      {kViewerName, "Pw", " 浏览员 ", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    delete F_main;
    App->CreateForm(F_main);
    MakeEveryCommandAvailable();
    LogIn(c.name, c.password);
    EXPECT_EQ(Panel(0), String("  当前用户：") + c.name);
    EXPECT_EQ(Panel(1), c.role);
    EXPECT_EQ(Panel(2), "  当时时间：" + DateToStr(Date()));
    EXPECT_EQ(Panel(3), " 欢迎使用Korvane");
    TZembar* bar = F_main->Zembar1;
    EXPECT_EQ(bar->GetHeaderByIndex(0)->GetButtonByIndex(1)->GetEnabled(), c.staff);
    EXPECT_EQ(bar->GetHeaderByIndex(0)->GetButtonByIndex(0)->GetEnabled(), c.basic);
    EXPECT_EQ(F_main->N2->GetEnabled(), c.basic);
    EXPECT_EQ(bar->GetHeaderByIndex(1)->GetButtonByIndex(0)->GetEnabled(), c.order);
    EXPECT_EQ(F_main->N4->GetEnabled(), c.order);
    EXPECT_EQ(F_main->ToolButton1->GetEnabled(), c.order);
    // What every role keeps.
    for (TfepButton* b : {bar->GetHeaderByIndex(1)->GetButtonByIndex(1), bar->GetHeaderByIndex(1)->GetButtonByIndex(2)})
      EXPECT_TRUE(b->GetEnabled());
    for (TMenuItem* m : {F_main->N5, F_main->N6, F_main->N1}) EXPECT_TRUE(m->GetEnabled());
    for (TToolButton* t : {F_main->ToolButton2, F_main->ToolButton4, F_main->ToolButton8, F_main->ToolButton6})
      EXPECT_TRUE(t->GetEnabled());
    EXPECT_EQ(GetCurrentOperator().Name, c.name);
    EXPECT_EQ(CanChangeData(), c.order);
    EXPECT_EQ(IsAdministrator(), c.staff);
  }
}

TEST_F(LoginTest, EnablingACommandWhoseScreenIsNotThereLeavesItDisabled) {
  // Every command has its screen now: one is made to have none.
  TfepButton* arrivals = F_main->Zembar1->GetHeaderByIndex(1)->GetButtonByIndex(2);  // 到货查询
  arrivals->SetOnClick({});
  ASSERT_FALSE(IsCommandAvailable(arrivals));
  SetCommandEnabled(arrivals, true);
  EXPECT_FALSE(arrivals->GetEnabled());
}

TEST_F(LoginTest, AClearTextPasswordLogsInOnceAndIsThenKeptAsItsHash) {
  LogIn(kOperatorName, "abc");
  ASSERT_EQ(F_load->GetModalResult(), mrOk);
  const String stored = StoredPassword(kOperatorName);
  EXPECT_TRUE(IsPasswordHash(stored)) << stored;
  EXPECT_EQ(stored.find("abc"), String::npos);
  EXPECT_TRUE(PasswordMatches(stored, "abc"));
  EXPECT_FALSE(PasswordMatches(stored, "ABC"));
  // The dataset that stands for the operator holds the row as stored now.
  EXPECT_EQ(DataModule1->ADO_sys_user->FieldByName("密码")->GetAsString(), stored);
  EXPECT_EQ(StoredPassword(kViewerName), "Pw");  // the others stay as they were

  // The next login checks the hash; the empty password of a new operator works the same way.
  F_load->Hide();
  F_load->SetModalResult(mrNone);
  F_load->Edit1->SetText("");
  LogIn(kOperatorName, "abc");
  EXPECT_EQ(F_load->GetModalResult(), mrOk);
  EXPECT_EQ(StoredPassword(kOperatorName), stored);
  F_load->Hide();
  F_load->SetModalResult(mrNone);
  F_load->Edit1->SetText("");
  LogIn(kAdministratorName, "");
  EXPECT_EQ(F_load->GetModalResult(), mrOk);
  EXPECT_TRUE(PasswordMatches(StoredPassword(kAdministratorName), ""));
  EXPECT_TRUE(IsPasswordHash(StoredPassword(kAdministratorName)));
}

TEST_F(LoginTest, AnOperatorNameIsBoundNotSplicedIntoTheQuery) {
  TADOConnection* connection = Connect(Database);
  Query(connection, "select 1")->Close();
  auto add = std::make_unique<TADOQuery>(nullptr);
  add->SetConnection(connection);
  add->GetSQL()->SetText("insert into password1 (用户名, 密码, 权限, 备注) values ('O''Neil', 'x', '操作员', '')");
  add->ExecSQL();
  LogIn("O'Neil", "x");
  EXPECT_EQ(F_load->GetModalResult(), mrOk);
  EXPECT_EQ(GetCurrentOperator().Name, "O'Neil");
}

// Names are chosen from the stored ones, so two operators an older file holds under names that
// differ only in case each log in as themselves, with their own password and role.
TEST_F(LoginTest, OperatorsWhoseNamesDifferOnlyInCaseEachLogInAsThemselves) {
  TADOConnection* connection = Connect(Database);
  connection->Execute(
      "insert into password1 (用户名, 密码, 权限, 备注) values ('wang', 'a', '操作员', ''), "
      "('WANG', 'b', '浏览员', '')");
  for (const auto& [name, password, role] : {std::tuple{"WANG", "b", orViewer}, std::tuple{"wang", "a", orOperator}}) {
    SCOPED_TRACE(name);
    F_load->Hide();
    F_load->SetModalResult(mrNone);
    F_load->Edit1->SetText("");
    LogIn(name, password);
    EXPECT_EQ(F_load->GetModalResult(), mrOk);
    EXPECT_EQ(GetCurrentOperator().Name, name);
    EXPECT_EQ(GetCurrentOperator().Role, role);
  }
}

TEST_F(LoginTest, AnUnreachableDatabaseIsSaidAndTheDialogStaysUsable) {
  TDialogScript script;
  script.ClickMessageBox(IDOK);  // said while the dialog is being shown
  script.Answer([](HWND) {});    // the dialog itself
  F_load->SetDatabaseFile(Path("no such folder/quenby_db.mdb"));
  std::vector<String> listed;
  StartWith({[&] { listed = Items(F_load->ComboBox1->GetItems()); }, [] { InjectClickOn(F_load->BitBtn2); }});
  for (const String& f : script.GetFailures()) ADD_FAILURE() << f;
  ASSERT_EQ(script.GetBoxes().size(), 1u);
  EXPECT_EQ(script.GetBoxes()[0].Text, ConnectFailedText);
  EXPECT_EQ(listed, std::vector<String>{kAdministratorName});  // what it held
  EXPECT_TRUE(App->GetTerminated());
  EXPECT_TRUE(script.GetFailures().empty());
}

TEST_F(LoginTest, TheLoggedInOperatorStaysTheCurrentOneWhateverTheOperatorDatasetShows) {
  LogIn(kViewerName, "Pw");
  TADOQuery* users = DataModule1->ADO_sys_user;
  users->Close();
  users->GetSQL()->SetText("select * from password1");  // as the operator list does
  users->Open();
  users->Last();
  EXPECT_EQ(GetCurrentOperator().Name, kViewerName);
  EXPECT_EQ(GetCurrentOperator().Role, orViewer);
  EXPECT_FALSE(CanChangeData());
}

TEST_F(LoginTest, AViewerIsRefusedByTheHandlersThemselves) {
  LogIn(kViewerName, "Pw");
  TDialogScript script;
  script.ClickMessageBox(IDOK);
  EXPECT_THROW(RequireDataChangeRole(), EAbort);
  ASSERT_EQ(script.GetBoxes().size(), 1u);
  EXPECT_EQ(script.GetBoxes()[0].Text, NoDataChangeText);
}

TEST_F(LoginTest, RolesAreTheirExactTexts) {
  const std::pair<const char*, TOperatorRole> cases[] = {{"计算机管理员", orAdministrator},
                                                         {"操作员", orOperator},
                                                         {"浏览员", orViewer},
                                                         {"", orNone},
                                                         {"管理员", orNone},
                                                         {"操作员 ", orNone}};
  for (auto [text, role] : cases) EXPECT_EQ(RoleOf(text), role) << text;
}

// Whoever emptied the operator table: the next start makes no administrator, and the dialog says
// why nobody can log in.
TEST_F(LoginTest, AnExistingDatabaseWithoutOperatorsLetsNobodyIn) {
  Connect(Database)->Execute("delete from password1");
  PrepareDatabase(Database);  // the next start
  const TCurrentOperator before = GetCurrentOperator();
  EXPECT_EQ(Query(Connect(Database), "select count(*) from password1")->GetFields()[0]->GetAsInteger(), 0);
  TDialogScript script;
  script.ClickMessageBox(IDOK);  // said while the dialog is being shown
  script.Answer([](HWND) {});    // the dialog itself
  script.ClickMessageBox(IDOK);  // said again at "确定"
  Integer listed = -1;
  StartWith({[&] { listed = F_load->ComboBox1->GetItems()->GetCount(); }, [] { InjectClickOn(F_load->BitBtn1); },
             [] { InjectClickOn(F_load->BitBtn2); }});
  for (const String& f : script.GetFailures()) ADD_FAILURE() << f;
  EXPECT_EQ(listed, 0);
  ASSERT_EQ(script.GetBoxes().size(), 2u);
  for (const TMessageBoxContent& box : script.GetBoxes()) {
    EXPECT_EQ(box.Text, NoOperatorsText);
    EXPECT_EQ(box.Flags & MB_ICONMASK, UINT(MB_ICONERROR));
  }
  EXPECT_EQ(F_main->StatusBar1->GetPanels()->GetItem(0)->GetText(), "");
  EXPECT_EQ(GetCurrentOperator().Name, before.Name);
  EXPECT_TRUE(App->GetTerminated());
}

// A database on a read-only share, or in a folder the database engine cannot write into: the
// login works, the clear-text password stays as it is (the operator is told), and the commands
// that change data refuse with the reason.
void LoginTest::ExpectLoggedInForViewing(const String& Protected) {
  TWriteProtected readOnly(Protected);
  if (!readOnly.IsProtected()) GTEST_SKIP() << "this file system cannot write-protect " << Protected;
  TDialogScript script;
  script.ClickMessageBox(IDOK);
  LogIn(kOperatorName, "abc");
  EXPECT_EQ(F_load->GetModalResult(), mrOk);
  EXPECT_EQ(GetCurrentOperator().Name, kOperatorName);
  EXPECT_EQ(StoredPassword(kOperatorName), "abc");
  ASSERT_EQ(script.GetBoxes().size(), 1u);
  EXPECT_EQ(script.GetBoxes()[0].Text, String(ReadOnlyLoginText) + "\n" + PasswordKeptNote);
  EXPECT_TRUE(IsDatabaseReadOnly());
  EXPECT_FALSE(CanChangeData());

  script.ClickMessageBox(IDOK);
  EXPECT_THROW(RequireDataChangeRole(), EAbort);
  ASSERT_EQ(script.GetBoxes().size(), 2u);
  EXPECT_EQ(script.GetBoxes()[1].Text, DatabaseReadOnlyText);
  EXPECT_TRUE(script.GetFailures().empty());
}

TEST_F(LoginTest, AWriteProtectedDatabaseIsLoggedIntoForViewing) { ExpectLoggedInForViewing(Database); }

TEST_F(LoginTest, ADatabaseInAWriteProtectedFolderIsLoggedIntoForViewing) {
  ExpectLoggedInForViewing(ExtractFileDir(Database));
}
