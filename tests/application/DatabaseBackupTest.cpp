// The backup command: the questions and messages in order, the name proposed and the name
// written, a copy that holds every committed row while another workstation writes, and a failed
// copy that keeps the earlier backup, and a database emptied under the program refused.
#include "application/DatabaseBackup.h"
#include "application/ErrorReports.h"
#include "platform/rtl/Files.h"
#include "tests/application/ScreenFixture.h"

namespace {

class DatabaseBackupTest : public ScreenTest {
protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Dialog = new TSaveDialog(Main);
  }
  // Runs the command answering Yes and naming the copy Name.
  void BackUpAs(const String& Name) {
    Script->ClickMessageBox(IDYES);
    Script->FillFileDialog(Name);
    Script->ClickMessageBox(IDOK);
    BackupDatabase(Dialog);
  }
  // The operator names of a database file.
  String OperatorsIn(const String& file) {
    TADOQuery* q = Query(Connect(file), "select 用户名 from password1 order by 用户名");
    String names;
    for (; !q->GetEof(); q->Next()) names += q->GetFields()[0]->GetAsString() + "|";
    return names;
  }
  String LastBox() const { return Script->GetBoxes().back().Text; }

  TSaveDialog* Dialog = nullptr;
};

TEST(DatabaseBackupNames, DateAsDigitsAndBakAppended) {
  EXPECT_EQ(DefaultBackupName(EncodeDate(2024, 3, 5)), "Quenby_db_20240305");
  EXPECT_EQ(BackupFileName("/srv/copy"), "/srv/copy.bak");
  EXPECT_EQ(BackupFileName("/srv/copy.bak"), "/srv/copy.bak.bak");
}

TEST_F(DatabaseBackupTest, AsksProposesTheNameAndWritesTheChosenNameWithBak) {
  Execute("INSERT INTO password1 (用户名, 密码, 权限) VALUES ('张三', '', '操作员')");
  // The dialog shows the name proposed; the operator keeps it, in the test's folder.
  Script->ClickMessageBox(IDYES);
  Script->Answer([&](HWND) {
    EXPECT_EQ(Dialog->GetFileName(), DefaultBackupName(Date()));
    InjectKeyPress(VK_ESCAPE);
  });
  BackupDatabase(Dialog);  // cancelled in the dialog: nothing more is said
  ASSERT_EQ(Script->GetBoxes().size(), 1u);
  EXPECT_EQ(Script->GetBoxes()[0].Text, BackupQuestionText);
  EXPECT_EQ(Script->GetBoxes()[0].Flags & MB_ICONMASK, UINT(MB_ICONQUESTION));
  EXPECT_EQ(Dialog->GetFilter(), "*.*");

  const String chosen = Path("Quenby_db_copy");
  WriteBytes(chosen, "not to be touched");
  BackUpAs(chosen);
  EXPECT_EQ(LastBox(), BackupDoneText);
  EXPECT_EQ(OperatorsIn(chosen + ".bak"), "张三|超级用户|");
  EXPECT_EQ(ReadBytes(chosen), "not to be touched");

  BackUpAs(chosen + ".bak");
  EXPECT_TRUE(FileExists(chosen + ".bak.bak"));
}

TEST_F(DatabaseBackupTest, DecliningEndsTheCommand) {
  Script->ClickMessageBox(IDNO);
  BackupDatabase(Dialog);
  EXPECT_EQ(Script->GetBoxes().size(), 1u);
  EXPECT_EQ(ListFiles(GetDir(), "*.bak"), std::vector<String>{});
}

TEST_F(DatabaseBackupTest, ACopyWhileAnotherWorkstationWritesHoldsEveryCommittedRow) {
  Execute("INSERT INTO password1 (用户名, 密码, 权限) VALUES ('张三', '', '操作员')");
  TADOConnection* other = Connect(Database);
  other->BeginTrans();
  other->Execute("INSERT INTO password1 (用户名, 密码, 权限) VALUES ('李四', '', '浏览员')");
  other->Execute("DELETE FROM password1 WHERE 用户名 = '张三'");
  BackUpAs(Path("copy"));
  other->CommitTrans();
  EXPECT_EQ(LastBox(), BackupDoneText);
  EXPECT_EQ(OperatorsIn(Path("copy.bak")), "张三|超级用户|");
}

TEST_F(DatabaseBackupTest, AFailedCopySaysSoAndKeepsTheEarlierBackup) {
  BackUpAs(Path("copy"));
  DataModule1->ADOConnection1->Close();
  DataModule1->ADOConnection1->SetCommandTimeout(1);
  DataModule1->ADOConnection1->Open();
  // Another workstation holds the file locked for writing past the wait.
  TADOConnection* other = Connect(Database);
  other->Execute("PRAGMA locking_mode = EXCLUSIVE");
  other->Execute("INSERT INTO password1 (用户名, 密码, 权限) VALUES ('李四', '', '浏览员')");
  BackUpAs(Path("copy"));
  EXPECT_EQ(LastBox(), BackupFailedText + String("\n") + DatabaseLockedText);
  other->Close();
  EXPECT_EQ(OperatorsIn(Path("copy.bak")), "超级用户|");
  EXPECT_EQ(ListFiles(GetDir(), "*"), std::vector<String>{"copy.bak"});
}

// A database file emptied under the running program copies as a database without tables: the
// backup is refused as damaged, and the earlier backup of that name (by default today's) stays.
TEST_F(DatabaseBackupTest, ADatabaseEmptiedUnderTheProgramIsRefusedAndTheEarlierBackupStays) {
  BackUpAs(Path("copy"));
  const std::string earlier = ReadBytes(Path("copy.bak"));
  WriteBytes(Database, "");
  BackUpAs(Path("copy"));
  EXPECT_EQ(LastBox(), BackupFailedText + String("\n") + DatabaseDamagedText);
  EXPECT_EQ(ReadBytes(Path("copy.bak")), earlier);
  EXPECT_EQ(ListFiles(GetDir(), "*"), std::vector<String>{"copy.bak"});
}

}  // namespace
