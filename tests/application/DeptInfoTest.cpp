// The master data over two companies, contents and projects and the own company's first-run row:
// each list tab's add, edit, save and delete through its buttons with the names typed, the empty
// name refused with the new row kept, the editors' read-only and editable colours, the own
// company edited (and started on an empty table), and a picture of each tab.
#include "application/ErrorReports.h"
#include "application/U_dept.h"
#include "application/U_load.h"
#include "platform/testing/TempFiles.h"
#include "tests/Screenshots.h"
#include "tests/application/ScreenFixture.h"

namespace {

// One list tab: its buttons (增加, 编辑, 删除, 保存), its name editor, its table and name column.
struct TListTab {
  const char* table;
  const char* column;
  TBitBtn* TF_dept_info::*add;
  TBitBtn* TF_dept_info::*edit;
  TBitBtn* TF_dept_info::*remove;
  TBitBtn* TF_dept_info::*save;
  TDBEditWub* TF_dept_info::*name;
  TQorTabSheet* TF_dept_info::*sheet;
  TDBGridWub* TF_dept_info::*grid;
};

const TListTab kListTabs[] = {
    {"外协件加工单加工单位", "加工单位", &TF_dept_info::BitBtn4, &TF_dept_info::BitBtn5, &TF_dept_info::BitBtn6,
     &TF_dept_info::BitBtn7, &TF_dept_info::DBEditWub1, &TF_dept_info::TabSheet1, &TF_dept_info::DBGridWub1},
    {"外协加工内容", "加工内容", &TF_dept_info::BitBtn8, &TF_dept_info::BitBtn9, &TF_dept_info::BitBtn10,
     &TF_dept_info::BitBtn11, &TF_dept_info::DBEditWub5, &TF_dept_info::TabSheet2, &TF_dept_info::DBGridWub2},
    {"项目名称表", "项目名称", &TF_dept_info::BitBtn12, &TF_dept_info::BitBtn13, &TF_dept_info::BitBtn14,
     &TF_dept_info::BitBtn15, &TF_dept_info::DBEditWub6, &TF_dept_info::TabSheet3, &TF_dept_info::DBGridWub3},
};

class DeptInfoTest : public ScreenTest {
protected:
  void SetUp() override {
    ScreenTest::SetUp();
    SetCurrentOperator({"张三", orOperator});
    Execute(
        "INSERT INTO 外协件加工单加工单位 (加工单位, 联系人, 电话, 身份证ID) VALUES "
        "('华东机械', '王工', '021-1234', '310101'), ('东方精工', '李工', '010-5678', '110101')");
    Execute("INSERT INTO 外协加工内容 (加工内容) VALUES ('车削'), ('热处理')");
    Execute("INSERT INTO 项目名称表 (项目名称) VALUES ('一号线'), ('二号线')");
    Form = New<TF_dept_info>(Main);
    Form->Show();
    Pump();
  }

  // The names a table holds, in its order.
  String Names(const TListTab& Tab) {
    TADOQuery* q = Query(DataModule1->ADOConnection1, String("select ") + Tab.column + " from " + Tab.table);
    String names;
    for (q->First(); !q->GetEof(); q->Next()) names += q->GetFields()[0]->GetAsString() + " ";
    return names;
  }
  void Show(const TListTab& Tab) {
    Form->QorPageControl1->SetActivePage(Form->*Tab.sheet);
    Pump();
  }
  void ClickOn(TWinControl* Control) {
    Click(Control->GetHandle(), Control->GetWidth() / 2, Control->GetHeight() / 2);
    Pump();
  }
  static bool IsEditable(TDBEditWub* Editor) {
    const bool editable = !Editor->GetReadOnly();
    EXPECT_EQ(Editor->GetColor(), editable ? DeptEditableColor : DeptReadOnlyColor);
    return editable;
  }

  TF_dept_info* Form = nullptr;
};

TEST_F(DeptInfoTest, ShowingOpensTheFourListsReadOnlyOnTheFirstTab) {
  EXPECT_EQ(Form->GetCaption(), "外协加工信息");
  EXPECT_EQ(Form->QorPageControl1->GetActivePage(), Form->TabSheet1);
  const char* const captions[] = {"外协公司信息", "加工内容", "项目预设", "使用单位信息"};
  TQorTabSheet* sheets[] = {Form->TabSheet1, Form->TabSheet2, Form->TabSheet3, Form->TabSheet4};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(sheets[i]->GetCaption(), captions[i]);
  EXPECT_EQ(DataModule1->ADO_company->GetRecNo(), 2);
  EXPECT_EQ(DataModule1->ADO_content->GetRecNo(), 2);
  EXPECT_EQ(DataModule1->ADO_item->GetRecNo(), 2);
  for (TDBEditWub* editor :
       {Form->DBEditWub1, Form->DBEditWub4, Form->DBEditWub5, Form->DBEditWub6, Form->DBEditWub7, Form->DBEditWub10})
    EXPECT_FALSE(IsEditable(editor)) << editor->GetName();
  EXPECT_EQ(Form->DBEditWub2->GetText(), "李工");
  EXPECT_TRUE(Form->DBGridWub4->GetColumns()->GetItem(0)->GetReadOnly());
  EXPECT_EQ(Form->DBGridWub4->GetColumns()->GetItem(0)->GetTitle()->GetCaption(), "单位名称");
}

TEST_F(DeptInfoTest, EachListAddsEditsAndSavesWhatIsTyped) {
  for (const TListTab& tab : kListTabs) {
    SCOPED_TRACE(tab.table);
    Show(tab);
    TDBEditWub* name = Form->*tab.name;
    ClickOn(Form->*tab.add);
    EXPECT_TRUE(IsEditable(name));
    EXPECT_EQ(FindControl(GetFocus()), name);
    TypeText("O'Brien");
    ClickOn(Form->*tab.save);
    EXPECT_FALSE(IsEditable(name));
    ClickOn(Form->*tab.edit);
    EXPECT_TRUE(IsEditable(name));
    PressKey(VK_END);
    TypeText(" 新");
    ClickOn(Form->*tab.save);
    EXPECT_FALSE(IsEditable(name));
  }
  EXPECT_EQ(Names(kListTabs[0]), "华东机械 东方精工 O'Brien 新 ");
  EXPECT_EQ(Names(kListTabs[1]), "车削 热处理 O'Brien 新 ");
  EXPECT_EQ(Names(kListTabs[2]), "一号线 二号线 O'Brien 新 ");
  EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(DeptInfoTest, AnEmptyNameIsRefusedAndTheNewRowKept) {
  for (const TListTab& tab : kListTabs) {
    SCOPED_TRACE(tab.table);
    Show(tab);
    ClickOn(Form->*tab.add);
    Script->ClickMessageBox(IDOK);
    ClickOn(Form->*tab.save);
    ASSERT_FALSE(Script->GetBoxes().empty());
    EXPECT_EQ(Script->GetBoxes().back().Text, DeptIncompleteText);
    EXPECT_EQ(Script->GetBoxes().back().Caption, DeptIncompleteCaption);
    TDBEditWub* name = Form->*tab.name;
    EXPECT_TRUE(IsEditable(name));
    EXPECT_EQ(name->GetDataSource()->GetDataSet()->GetState(), dsInsert);
    TypeText("补");
    ClickOn(Form->*tab.save);
    EXPECT_FALSE(IsEditable(name));
  }
  EXPECT_EQ(Names(kListTabs[1]), "车削 热处理 补 ");
}

// A name typed and rubbed out leaves a changed row without a name. Whatever would post it, a
// second "增加" or a click on another row of the list, refuses it as "保存" does: the message once,
// nothing stored, the row pending and editable with its name editor focused, and saved once named.
TEST_F(DeptInfoTest, ANamelessRowIsRefusedWhateverWouldPostIt) {
  for (const TListTab& tab : kListTabs)
    for (const bool byTheList : {false, true}) {
      SCOPED_TRACE(String(tab.table) + (byTheList ? ", a click on the list" : ", a second 增加"));
      Show(tab);
      const String stored = Names(tab);
      TDBEditWub* name = Form->*tab.name;
      ClickOn(Form->*tab.add);
      TypeText("x");
      PressKey(VK_BACK);
      Script->ClickMessageBox(IDOK);
      if (byTheList) {
        TDBGridWub* grid = Form->*tab.grid;
        const TRect firstRow = grid->CellRect(1, 1);
        Click(grid->GetHandle(), (firstRow.Left + firstRow.Right) / 2, (firstRow.Top + firstRow.Bottom) / 2);
        Pump();
      } else {
        ClickOn(Form->*tab.add);
      }
      ASSERT_EQ(Script->GetBoxes().size(), 1u);
      EXPECT_EQ(Script->GetBoxes()[0].Text, DeptIncompleteText);
      EXPECT_EQ(Names(tab), stored);
      EXPECT_EQ(name->GetDataSource()->GetDataSet()->GetState(), dsInsert);
      EXPECT_TRUE(IsEditable(name));
      EXPECT_EQ(FindControl(GetFocus()), name);
      const String added = byTheList ? "补二" : "补一";
      TypeText(added);
      ClickOn(Form->*tab.save);
      EXPECT_EQ(Names(tab), stored + added + " ");
      Script.reset();
      Script = std::make_unique<TDialogScript>();
    }
}

TEST_F(DeptInfoTest, DeletingAsksAndTheProjectTabLocksItsEditorWhateverTheAnswer) {
  for (const TListTab& tab : kListTabs) {
    SCOPED_TRACE(tab.table);
    Show(tab);
    const String before = Names(tab);
    ClickOn(Form->*tab.edit);
    Script->ClickMessageBox(IDCANCEL);
    ClickOn(Form->*tab.remove);
    EXPECT_EQ(Script->GetBoxes().back().Text, DeptDeleteQuestion);
    EXPECT_EQ(Names(tab), before);
    const bool locks = &tab == &kListTabs[2];
    EXPECT_EQ(IsEditable(Form->*tab.name), !locks);
    Script->ClickMessageBox(IDOK);
    ClickOn(Form->*tab.remove);
    // The list shows its last row; that row goes.
    EXPECT_EQ(Names(tab), before.substr(0, before.find(' ') + 1));
    Script->ClickMessageBox(IDOK);
    ClickOn(Form->*tab.remove);
    EXPECT_EQ(Names(tab), "");
    Script->ClickMessageBox(IDOK);
    ClickOn(Form->*tab.remove);
    EXPECT_EQ(Script->GetBoxes().back().Text, DeptEmptyDeleteText);
    EXPECT_EQ(Script->GetBoxes().back().Caption, DeptEmptyDeleteCaption);
  }
}

TEST_F(DeptInfoTest, TheOwnCompanyIsEditedAndStaysEditableAfterSaving) {
  Form->QorPageControl1->SetActivePage(Form->TabSheet4);
  Pump();
  ClickOn(Form->BitBtn2);
  EXPECT_EQ(FindControl(GetFocus()), Form->DBEditWub7);
  Script->ClickMessageBox(IDOK);
  ClickOn(Form->BitBtn3);
  EXPECT_EQ(Script->GetBoxes().back().Text, DeptIncompleteText);
  TypeText("远航机械厂");
  ClickOn(Form->DBEditWub10);
  TypeText("上海市");
  ClickOn(Form->BitBtn3);
  EXPECT_TRUE(IsEditable(Form->DBEditWub7));
  EXPECT_EQ(StoredText("select companyname || '/' || companyaddress from UserCompanyInfo"), "远航机械厂/上海市");
  EXPECT_EQ(StoredText("select count(*) from UserCompanyInfo"), "1");
}

TEST_F(DeptInfoTest, AnEmptyOwnCompanyTableGetsItsRowFromEditing) {
  Execute("DELETE FROM UserCompanyInfo");
  Form->Hide();
  Form->Show();
  Form->QorPageControl1->SetActivePage(Form->TabSheet4);
  Pump();
  ClickOn(Form->BitBtn2);
  TypeText("远航");
  ClickOn(Form->BitBtn3);
  EXPECT_EQ(StoredText("select companyname from UserCompanyInfo"), "远航");
}

TEST_F(DeptInfoTest, PictureOfEachTab) {
  Execute("UPDATE UserCompanyInfo SET companyname='远航机械厂', companytel='021-8888', companyaddress='上海市'");
  Form->Hide();
  Form->Show();
  ClickOn(Form->BitBtn5);  // the companies' editors editable
  Form->BitBtn1->SetFocus();
  const char* const names[] = {"dept-companies.png", "dept-contents.png", "dept-projects.png", "dept-own-company.png"};
  TQorTabSheet* sheets[] = {Form->TabSheet1, Form->TabSheet2, Form->TabSheet3, Form->TabSheet4};
  for (int i = 0; i < 4; ++i) {
    Form->QorPageControl1->SetActivePage(sheets[i]);
    Pump();
    EXPECT_TRUE(MatchesReference(Form->GetHandle(), names[i]));
  }
}

}  // namespace

namespace {

// The master data on its own connection again, opened with Timeout seconds of waiting for locks.
class DeptInfoReconnectTest : public DeptInfoTest {
protected:
  void Reconnect(Integer Timeout) {
    Form->Hide();
    DataModule1->ADOConnection1->Close();
    DataModule1->ADOConnection1->SetCommandTimeout(Timeout);
    DataModule1->ADOConnection1->Open();
    Form->Show();
    Pump();
  }
};

// Another workstation in the middle of its save holds the file: the operator reads that in Chinese
// (the log keeps the engine's text), the new company stays typed in, and saving again once the
// other save is done stores it.
TEST_F(DeptInfoReconnectTest, ASaveWhileAnotherWorkstationSavesIsToldToTryAgain) {
  Application->SetOnException(TExceptionEvent::FromFunction(ShowOperatorError));
  Reconnect(0);
  TADOConnection* other = Connect(Database);
  other->BeginTrans();
  other->Execute("INSERT INTO 外协加工内容 (加工内容) VALUES ('磨削')");
  ClickOn(Form->BitBtn4);  // 增加
  TypeText("南方铸造");
  Script->ClickMessageBox(IDOK);
  ::testing::internal::CaptureStderr();
  ClickOn(Form->BitBtn7);  // 保存
  const String log = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(Script->GetBoxes().size(), 1u);
  EXPECT_EQ(Script->GetBoxes()[0].Text, DatabaseLockedText);
  EXPECT_NE(log.find("is locked by another connection"), String::npos) << log;
  EXPECT_EQ(DataModule1->ADO_company->GetState(), dsInsert);
  other->CommitTrans();
  ClickOn(Form->BitBtn7);
  EXPECT_EQ(Names(kListTabs[0]), "华东机械 东方精工 南方铸造 ");
  EXPECT_EQ(Script->GetBoxes().size(), 1u);
}

// On a database that can only be read every change is refused with the reason, before anything
// is typed, and the file stays as it was.
TEST_F(DeptInfoReconnectTest, AWriteProtectedDatabaseRefusesChangesWithTheReason) {
  DataModule1->ADOConnection1->Close();
  const std::string before = ReadBytes(Database);
  TWriteProtected readOnly(Database);
  if (!readOnly.IsProtected()) GTEST_SKIP() << "this file system cannot write-protect " << Database;
  Reconnect(30);
  for (const TListTab& tab : kListTabs) {
    SCOPED_TRACE(tab.table);
    Show(tab);
    for (TBitBtn* TF_dept_info::*button : {tab.add, tab.edit, tab.remove}) {
      Script->ClickMessageBox(IDOK);
      ClickOn(Form->*button);
      ASSERT_FALSE(Script->GetBoxes().empty());
      EXPECT_EQ(Script->GetBoxes().back().Text, DatabaseReadOnlyText);
      EXPECT_FALSE(IsEditable(Form->*tab.name));
    }
  }
  EXPECT_EQ(Script->GetBoxes().size(), 9u);
  EXPECT_EQ(Names(kListTabs[0]), "华东机械 东方精工 ");
  DataModule1->ADOConnection1->Close();
  EXPECT_EQ(ReadBytes(Database), before);
}

}  // namespace
