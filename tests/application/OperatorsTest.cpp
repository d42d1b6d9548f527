// The operator screens: the list (adding, editing, deleting, the administrator rules, the
// logged-in operator kept when it closes, its picture), every check of the add-or-edit dialog in
// its order, and the password form's checks in theirs.
#include "application/PasswordHash.h"
#include "application/U_load.h"
#include "application/U_user.h"
#include "application/U_user_info.h"
#include "application/U_user_password_edit.h"
#include "tests/Screenshots.h"
#include "tests/application/ScreenFixture.h"

namespace {

class OperatorsTest : public ScreenTest {
protected:
  void SetUp() override {
    ScreenTest::SetUp();
    StoreOperator("张三", "abc", "操作员");
    StoreOperator("王五", "", "浏览员");
    F_user_info = New<TF_user_info>(Main);
    LogIn("超级用户", orAdministrator);
  }
  // An operator with Password kept as its hash, or as the older clear text when empty.
  void StoreOperator(const String& Name, const String& Password, const String& Role) {
    TADOQuery* q = Query(DataModule1->ADOConnection1, "select * from password1");
    q->Append();
    q->FieldByName("用户名")->SetAsString(Name);
    q->FieldByName("密码")->SetAsString("");
    q->FieldByName("权限")->SetAsString(Role);
    q->Post();
    if (!Password.empty()) StoreOperatorPassword(DataModule1->ADOConnection1, Name, Password);
  }
  void LogIn(const String& Name, TOperatorRole Role) {
    SetCurrentOperator({Name, Role});
    OpenLoggedInOperator();
  }
  // What the table holds: "name:role:remark" of every operator, by name.
  String Operators() {
    TADOQuery* q = Query(DataModule1->ADOConnection1, "select * from password1 order by 用户名");
    String rows;
    for (; !q->GetEof(); q->Next())
      rows += q->FieldByName("用户名")->GetAsString() + ":" + q->FieldByName("权限")->GetAsString() + ":" +
              q->FieldByName("备注")->GetAsString() + " ";
    return rows;
  }
  String StoredPassword(const String& Name) {
    TADOQuery* q = Query(DataModule1->ADOConnection1, "select * from password1");
    EXPECT_TRUE(q->Locate("用户名", Name, {}));
    return q->FieldByName("密码")->GetAsString();
  }
  void ClickOn(TWinControl* Control) {
    Click(Control->GetHandle(), Control->GetWidth() / 2, Control->GetHeight() / 2);
    Pump();
  }
  // Replaces an edit's text as typed.
  void Type(TWinControl* Edit, const String& Text) {
    Edit->SetFocus();
    PressKey(VK_HOME);
    PressKey(VK_END, MK_SHIFT);
    PressKey(VK_DELETE);
    if (!Text.empty()) TypeText(Text);
    Pump();
  }
  // Chooses role Index of the fixed role list with the keys.
  void ChooseRole(TF_user_info* Dialog, int Index) {
    Dialog->DBComboBox1->SetFocus();
    PressKey(VK_HOME);
    for (int i = 0; i < Index; ++i) PressKey(VK_DOWN);
    Pump();
  }
  // The dialog over the row of ADO_sys_user the list would give it, shown for input.
  TF_user_info* Dialog(bool Adding) {
    TADOQuery* users = DataModule1->ADO_sys_user;
    if (Adding) {
      users->Append();
      F_user_info->PrepareToAdd();
    } else {
      users->Edit();
      F_user_info->PrepareToEdit();
    }
    F_user_info->Show();
    Pump();
    return F_user_info;
  }
  void OpenListOn(const String& Name) {
    F_user = New<TF_user>(Main);
    F_user->Show();
    Pump();
    DataModule1->ADO_sys_user->Locate("用户名", Name, {});
  }
  TWinControl* Focused() const { return Screen->GetActiveControl(); }
};

TEST_F(OperatorsTest, TheAddingChecksRunInTheirOrder) {
  struct Case {
    const char* name;
    const char* password;
    const char* confirmation;
    int role;  // index of the role list, -1 none
    const char* refusal;
    const char* focus;  // the control focused afterwards
  };
  const Case cases[] = {
      {"", "", "", 1, IncompleteText, "DBEdit1"},
      {"李四", "a", "b", 1, PasswordsDifferText, "DBEdit2"},
      {"李四", "a", "A", 1, PasswordsDifferText, "DBEdit2"},
      {"李四", "", "", -1, ChooseRoleText, "DBComboBox1"},
      {"张三", "", "", 1, UserExistsText, "DBEdit1"},
      {"李四", "", "", 0, AdministratorExistsText, "DBComboBox1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal);
    TF_user_info* d = Dialog(true);
    Type(d->DBEdit1, c.name);
    Type(d->DBEdit2, c.password);
    Type(d->Edit1, c.confirmation);
    if (c.role >= 0) ChooseRole(d, c.role);
    Script->ClickMessageBox(IDOK);
    ClickOn(d->BitBtn1);
    ASSERT_FALSE(Script->GetBoxes().empty());
    EXPECT_EQ(Script->GetBoxes().back().Text, c.refusal);
    EXPECT_EQ(Script->GetBoxes().back().Caption, UserCaption);
    EXPECT_EQ(Script->GetBoxes().back().Flags & MB_ICONMASK, UINT(MB_ICONERROR));
    EXPECT_EQ(Focused(), d->FindComponent(c.focus));
    EXPECT_TRUE(d->GetVisible());
    ClickOn(d->BitBtn2);  // 取消: the pending row goes
  }
  EXPECT_EQ(Operators(), "张三:操作员: 王五:浏览员: 超级用户:计算机管理员: ");
}

// Operator names are one name whatever their case, in every script: a name already taken in
// another case is refused.
TEST_F(OperatorsTest, ANameTakenInAnotherCaseIsRefused) {
  StoreOperator("wang", "", "操作员");
  StoreOperator("ｌｉ", "", "操作员");  // full width, as a Chinese input method types it
  StoreOperator("Élise", "", "操作员");
  for (const char* name : {"WANG", "Wang", "ＬＩ", "élise"}) {
    SCOPED_TRACE(name);
    TF_user_info* d = Dialog(true);
    Type(d->DBEdit1, name);
    ChooseRole(d, 1);
    Script->ClickMessageBox(IDOK);
    ClickOn(d->BitBtn1);
    ASSERT_FALSE(Script->GetBoxes().empty());
    EXPECT_EQ(Script->GetBoxes().back().Text, UserExistsText);
    EXPECT_EQ(Focused(), d->DBEdit1);
    ClickOn(d->BitBtn2);
  }
  EXPECT_EQ(Operators(), "wang:操作员: Élise:操作员: 张三:操作员: 王五:浏览员: 超级用户:计算机管理员: ｌｉ:操作员: ");
}

// A file that already holds two operators whose names differ only in case keeps both: each is
// listed, changed and deleted as itself.
TEST_F(OperatorsTest, TwoStoredNamesDifferingOnlyInCaseStayTwoOperators) {
  StoreOperator("wang", "", "操作员");
  StoreOperator("WANG", "", "浏览员");
  OpenListOn("WANG");
  EXPECT_EQ(DataModule1->ADO_sys_user->FieldByName("权限")->GetAsString(), "浏览员");
  TF_user_info* d = Dialog(false);
  Type(d->DBEdit5, "夜班");
  ClickOn(d->BitBtn3);
  EXPECT_FALSE(d->GetVisible());
  DataModule1->ADO_sys_user->Locate("用户名", "wang", {});
  Script->ClickMessageBox(IDYES);
  ClickOn(F_user->BitBtn3);
  EXPECT_EQ(Operators(), "WANG:浏览员:夜班 张三:操作员: 王五:浏览员: 超级用户:计算机管理员: ");
}

TEST_F(OperatorsTest, AnAddedOperatorIsStoredWithTheHashOfItsPassword) {
  TF_user_info* d = Dialog(true);
  EXPECT_TRUE(d->BitBtn1->GetVisible());
  EXPECT_FALSE(d->BitBtn3->GetVisible());
  EXPECT_EQ(d->DBComboBox1->GetStyle(), csDropDownList);
  Type(d->DBEdit1, "O'Neil");
  Type(d->DBEdit2, "pw");
  Type(d->Edit1, "pw");
  ChooseRole(d, 1);
  Type(d->DBEdit5, "夜班");
  ClickOn(d->BitBtn1);
  EXPECT_FALSE(d->GetVisible());
  EXPECT_EQ(Operators(), "O'Neil:操作员:夜班 张三:操作员: 王五:浏览员: 超级用户:计算机管理员: ");
  EXPECT_TRUE(IsPasswordHash(StoredPassword("O'Neil")));
  EXPECT_TRUE(PasswordMatches(StoredPassword("O'Neil"), "pw"));
}

TEST_F(OperatorsTest, AnOperatorMayHaveAnEmptyPassword) {
  TF_user_info* d = Dialog(true);
  Type(d->DBEdit1, "李四");
  ChooseRole(d, 2);
  ClickOn(d->BitBtn1);
  EXPECT_TRUE(PasswordMatches(StoredPassword("李四"), ""));
  EXPECT_FALSE(PasswordMatches(StoredPassword("李四"), " "));
}

TEST_F(OperatorsTest, TheAdministratorEditsTheOwnRowAndKeepsTheRole) {
  TF_user_info* d = Dialog(false);  // the logged-in administrator's row
  EXPECT_FALSE(d->DBEdit1->GetEnabled());
  EXPECT_TRUE(d->BitBtn3->GetVisible());
  EXPECT_FALSE(d->BitBtn1->GetVisible());
  EXPECT_EQ(d->DBComboBox1->GetStyle(), csDropDown);
  Type(d->DBEdit5, "机房");
  ClickOn(d->BitBtn3);
  EXPECT_FALSE(d->GetVisible());
  EXPECT_EQ(Operators(), "张三:操作员: 王五:浏览员: 超级用户:计算机管理员:机房 ");
}

TEST_F(OperatorsTest, EditingChecksTheUnchangedPasswordAndASecondAdministrator) {
  LogIn("张三", orAdministrator);  // the rules, not the role, are tested here
  TF_user_info* d = Dialog(false);
  // The box holds the stored hash: the confirmation must be the password itself.
  Type(d->Edit1, "abd");
  Script->ClickMessageBox(IDOK);
  ClickOn(d->BitBtn3);
  EXPECT_EQ(Script->GetBoxes().back().Text, PasswordsDifferText);

  Type(d->Edit1, "abc");
  Type(d->DBComboBox1, "计算机管理员");
  Script->ClickMessageBox(IDOK);
  ClickOn(d->BitBtn3);
  EXPECT_EQ(Script->GetBoxes().back().Text, AdministratorExistsText);
  EXPECT_EQ(Focused(), d->DBComboBox1);

  Type(d->DBComboBox1, "浏览员");
  ClickOn(d->BitBtn3);
  EXPECT_EQ(Operators(), "张三:浏览员: 王五:浏览员: 超级用户:计算机管理员: ");
  EXPECT_TRUE(PasswordMatches(StoredPassword("张三"), "abc"));  // kept as it was
}

TEST_F(OperatorsTest, TheListAddsThroughTheDialogAndItsCancelLeavesNoRow) {
  OpenListOn("王五");
  Script->Answer([&](HWND) {
    EXPECT_EQ(DataModule1->ADO_sys_user->GetState(), dsInsert);
    EXPECT_TRUE(F_user_info->BitBtn1->GetVisible());
    InjectClickOn(F_user_info->BitBtn2->GetHandle());
  });
  ClickOn(F_user->BitBtn1);
  EXPECT_EQ(DataModule1->ADO_sys_user->GetState(), dsBrowse);
  EXPECT_EQ(Operators(), "张三:操作员: 王五:浏览员: 超级用户:计算机管理员: ");
}

// The dialog is made once and reused: opened again for new input, it starts at its first field
// however it was left the time before (its "取消" clicked, Escape), so that what is typed next
// goes there. Editing starts at the password, the name being fixed.
TEST_F(OperatorsTest, TheDialogOpenedAgainStartsAtItsFirstField) {
  OpenListOn("王五");
  TWinControl* first = nullptr;
  for (TBitBtn* command : {F_user->BitBtn1, F_user->BitBtn1, F_user->BitBtn2, F_user->BitBtn1}) {
    Script->Answer([&](HWND) {
      first = Focused();
      InjectClickOn(F_user_info->BitBtn2->GetHandle());
    });
    ClickOn(command);
    EXPECT_EQ(first, command == F_user->BitBtn2 ? F_user_info->DBEdit2 : F_user_info->DBEdit1);
    Script->Answer([&](HWND) {
      first = Focused();
      InjectKeyPress(VK_ESCAPE);
    });
    ClickOn(command);
    EXPECT_EQ(first, command == F_user->BitBtn2 ? F_user_info->DBEdit2 : F_user_info->DBEdit1);
  }
  EXPECT_EQ(Operators(), "张三:操作员: 王五:浏览员: 超级用户:计算机管理员: ");
}

// Escape is the dialog's "取消": whatever was typed, the new row goes and the dialog closes.
TEST_F(OperatorsTest, EscapeInTheDialogCancelsLikeItsCancelButton) {
  OpenListOn("王五");
  Script->Answer([&](HWND) {
    InjectTyping("李四");
    InjectKeyPress(VK_ESCAPE);
  });
  ClickOn(F_user->BitBtn1);
  EXPECT_FALSE(F_user_info->GetVisible());
  EXPECT_EQ(DataModule1->ADO_sys_user->GetState(), dsBrowse);
  EXPECT_EQ(Operators(), "张三:操作员: 王五:浏览员: 超级用户:计算机管理员: ");
}

TEST_F(OperatorsTest, TheAdministratorCannotBeDeletedOthersAfterYes) {
  OpenListOn("超级用户");
  Script->ClickMessageBox(IDOK);
  ClickOn(F_user->BitBtn3);
  EXPECT_EQ(Script->GetBoxes().back().Text, AdministratorUndeletableText);

  DataModule1->ADO_sys_user->Locate("用户名", "王五", {});
  Script->ClickMessageBox(IDNO);
  ClickOn(F_user->BitBtn3);
  EXPECT_EQ(Script->GetBoxes().back().Text, ConfirmDeleteUserText);
  EXPECT_EQ(Script->GetBoxes().back().Flags & MB_ICONMASK, UINT(MB_ICONQUESTION));
  Script->ClickMessageBox(IDYES);
  ClickOn(F_user->BitBtn3);
  EXPECT_EQ(Operators(), "张三:操作员: 超级用户:计算机管理员: ");
}

TEST_F(OperatorsTest, OnlyAnAdministratorChangesOperators) {
  LogIn("张三", orOperator);
  OpenListOn("王五");
  for (TBitBtn* button : {F_user->BitBtn1, F_user->BitBtn2, F_user->BitBtn3}) {
    Script->ClickMessageBox(IDOK);
    ClickOn(button);
    EXPECT_EQ(Script->GetBoxes().back().Text, NotAdministratorText);
  }
  EXPECT_EQ(DataModule1->ADO_sys_user->GetState(), dsBrowse);
  // Nor does the dialog post for anyone else.
  TF_user_info* d = Dialog(true);
  Type(d->DBEdit1, "李四");
  Script->ClickMessageBox(IDOK);
  ClickOn(d->BitBtn1);
  EXPECT_EQ(Script->GetBoxes().back().Text, NotAdministratorText);
  ClickOn(d->BitBtn2);
  EXPECT_EQ(Operators(), "张三:操作员: 王五:浏览员: 超级用户:计算机管理员: ");
}

TEST_F(OperatorsTest, ClosingTheListKeepsTheLoggedInOperatorCurrent) {
  OpenListOn("王五");
  EXPECT_EQ(DataModule1->ADO_sys_user->GetRecordCount(), 3);
  ClickOn(F_user->BitBtn4);
  Pump();
  EXPECT_EQ(F_user, nullptr);  // freed when closed
  TADOQuery* users = DataModule1->ADO_sys_user;
  EXPECT_EQ(users->GetRecordCount(), 1);
  EXPECT_EQ(users->FieldByName("用户名")->GetAsString(), "超级用户");
}

TEST_F(OperatorsTest, ThePasswordFormChecksInOrderAndStoresTheNewHash) {
  LogIn("张三", orOperator);
  OpenListOn("王五");  // the dataset moved elsewhere: the form still acts for 张三
  F_user_password_edit = New<TF_user_password_edit>(Main);
  TF_user_password_edit* f = F_user_password_edit;
  f->Show();
  Pump();
  struct Step {
    const char* old;
    const char* password;
    const char* confirmation;
    const char* message;
    UINT icon;
    const char* focus;
  };
  const Step steps[] = {
      {"ABC", "n", "n", OldPasswordWrongText, MB_ICONQUESTION, "Edit1"},
      {"abc", "n", "m", NewPasswordsDifferText, 0, "Edit2"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.message);
    Type(f->Edit1, s.old);
    Type(f->Edit2, s.password);
    Type(f->Edit3, s.confirmation);
    Script->ClickMessageBox(IDOK);
    ClickOn(f->BitBtn1);
    EXPECT_EQ(Script->GetBoxes().back().Text, s.message);
    EXPECT_EQ(Script->GetBoxes().back().Flags & MB_ICONMASK, s.icon);
    EXPECT_EQ(Focused(), f->FindComponent(s.focus));
  }
  Type(f->Edit3, "n");
  Script->ClickMessageBox(IDOK);
  ClickOn(f->BitBtn1);
  EXPECT_EQ(Script->GetBoxes().back().Text, PasswordChangedText);
  Pump();
  EXPECT_EQ(F_user_password_edit, nullptr);
  EXPECT_TRUE(PasswordMatches(StoredPassword("张三"), "n"));
  EXPECT_TRUE(IsPasswordHash(StoredPassword("张三")));
  EXPECT_EQ(StoredPassword("王五"), "");
}

// Escape is the form's "返回": whatever was typed, nothing is stored and the form goes.
TEST_F(OperatorsTest, EscapeInThePasswordFormLeavesAsItsReturnButton) {
  LogIn("张三", orOperator);
  F_user_password_edit = New<TF_user_password_edit>(Main);
  TF_user_password_edit* f = F_user_password_edit;
  f->Show();
  Pump();
  Type(f->Edit1, "abc");
  Type(f->Edit2, "n");
  InjectKeyPress(VK_ESCAPE);  // read by the application's loop, which offers it to the form
  Pump();
  EXPECT_EQ(F_user_password_edit, nullptr);
  EXPECT_TRUE(PasswordMatches(StoredPassword("张三"), "abc"));
  EXPECT_TRUE(Script->GetBoxes().empty());
}

TEST_F(OperatorsTest, Picture) {
  OpenListOn("张三");
  EXPECT_TRUE(MatchesReference(F_user->GetHandle(), "operator-list.png"));
}

}  // namespace
