// What the operator reads when a command that writes fails, for every way the database can fail
// (a full disk, a failing disk, another workstation holding the file, a damaged file, a file or a
// folder that can only be read) over every command that writes (the order save, the order counter,
// an arrival and its cancelling, a company of the master data, an operator, a password, the
// backup): the cause in the operator's words, never the engine's English. Once the failure is
// gone, the same command goes through.
#include <cstdio>
#include <functional>
#include <optional>

#include "application/DatabaseBackup.h"
#include "application/ErrorReports.h"
#include "application/LockWaitNotice.h"
#include "application/PasswordHash.h"
#include "application/U_AppData.h"
#include "application/U_dept.h"
#include "application/U_load.h"
#include "application/U_process_info.h"
#include "application/U_process_remember.h"
#include "application/U_user.h"
#include "application/U_user_info.h"
#include "application/U_user_password_edit.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/testing/TempFiles.h"
#include "platform/testing/data/FaultyDisk.h"
#include "tests/application/ScreenFixture.h"

namespace {

// A command that writes: made ready (Prepare, which writes only what the command needs there
// before it), then run (Save) as the operator runs it.
struct TSavePath {
  const char* Name;
  std::function<void()> Prepare, Answers, Save;
  // What the operator reads when the command fails for Cause, and when it goes through ("" for
  // nothing).
  std::function<String(const String& Cause)> Says;
  String Done;
};

class FailureMessagesTest : public ScreenTest {
protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Application->SetOnException(TExceptionEvent::FromFunction(ShowOperatorError));
    Execute("INSERT INTO 外协件加工单加工单位 (加工单位, 联系人) VALUES ('华东机械', '王工')");
    Execute(
        "INSERT INTO 外协件加工统计表 (编号, 零件图号, 数量, 加工单位, 发货日期, 制表人, [1st到货数量], "
        "[2nd到货数量], [3rd到货数量], 累计到货数量, 剩余累计, 到货状况, 两清状况) VALUES ('A1', 'GEAR', 8, "
        "'华东机械', '" +
        DateTimeToISO(Date()) + "', '张三', 0, 0, 0, 0, 8, '否', 0)");
    Execute("INSERT INTO password1 (用户名, 密码, 权限) VALUES ('张三', '', '操作员')");
    StoreOperatorPassword(DataModule1->ADOConnection1, "张三", password_);
    Dialog = new TSaveDialog(Main);
  }
  void TearDown() override {
    SetCurrentOperator({});
    ScreenTest::TearDown();
  }

  // Runs the path's command as the message loop runs a handler, an error it raises going to the
  // application's error box; the text of the last box it showed ("" for none). A box is answered
  // only where one is expected.
  String Said(const TSavePath& SavePath, const std::function<void()>& Command, bool Box) {
    if (SavePath.Answers) SavePath.Answers();
    if (Box) Script->ClickMessageBox(IDOK);
    const size_t before = Script->GetBoxes().size();
    try {
      Command();
    } catch (...) {
      Application->HandleException(nullptr);
    }
    Pump();
    return Script->GetBoxes().size() > before ? Script->GetBoxes().back().Text : String();
  }

  // Garbles every page of the database but the first (which names the tables), as a disk that
  // lost them would, and changes the file's change counter, so that the program's connection
  // reads the pages again; Repair puts the file back as it was.
  void Damage() {
    sound_ = ReadBytes(Database);
    std::string bytes = sound_;
    const size_t page = size_t(uint8_t(bytes[16])) << 8 | uint8_t(bytes[17]);
    std::fill(bytes.begin() + page, bytes.end(), '\x5A');
    bytes[27] = char(bytes[27] ^ 1);
    WriteBytes(Database, bytes);
  }
  void Repair() { WriteBytes(Database, sound_); }

  // The order-entry form with a new order of one line for a company, as typed.
  TSavePath OrderSave() {
    return {"order save",
            [this] {
              if (!Order) {
                Order = New<TF_process_info>(Main);
                Order->Show();
                Pump();
              }
              SetCurrentOperator({"张三", orOperator});
              Order->ToolButton3Click(nullptr);
              TADOQuery* lines = DataModule1->ADO_process_info;
              if (lines->GetState() != dsInsert) Order->ToolButton11Click(nullptr);
              lines->FieldByName("零件图号")->SetAsString("F-1");
              lines->FieldByName("数量")->SetAsFloat(2);
              lines->Post();
              Order->qvComboBox1->SetText("华东机械");
            },
            {},
            [this] { Order->ToolButton6Click(nullptr); },
            [](const String& Cause) { return Cause; },
            SavedText};
  }
  TSavePath Counter() {
    return {"order counter", {}, {}, [] { GetBillNo(1, 1); }, [](const String& Cause) { return Cause; }, ""};
  }
  // The arrival query on the line, with its arrival first cancelled (Arrive) or recorded.
  TSavePath Arrival(bool Arrive) {
    auto show = [this] {
      if (Remember) return;
      SetCurrentOperator({"张三", orOperator});
      Remember = New<TF_process_remember>(Main);
      Remember->Show();
      Pump();
    };
    const std::function<void()> arrive = [this] { Remember->N4Click(nullptr); };
    const std::function<void()> cancel = [this] { Remember->N5Click(nullptr); };
    return {Arrive ? "arrival" : "arrival cancelled",
            [=] {
              show();
              Arrive ? cancel() : arrive();
            },
            {},
            Arrive ? arrive : cancel,
            [](const String& Cause) { return Cause; },
            ""};
  }
  // Opening the arrival query, which marks the lines without an arrival state as it shows.
  TSavePath OpeningArrivals() {
    return {"opening the arrival query",
            {},
            {},
            [this] {
              SetCurrentOperator({"张三", orOperator});
              if (!Remember) Remember = New<TF_process_remember>(Main);
              Remember->Hide();
              Remember->Show();
            },
            [](const String& Cause) { return Cause; },
            ""};
  }
  // A new company on the master data's first tab.
  TSavePath MasterData() {
    return {"master data",
            [this] {
              if (!Dept) {
                SetCurrentOperator({"张三", orOperator});
                Dept = New<TF_dept_info>(Main);
                Dept->Show();
                Pump();
              }
              Dept->BitBtn4Click(nullptr);
              DataModule1->ADO_company->FieldByName("加工单位")->SetAsString("公司" + IntToStr(++made_));
            },
            {},
            [this] { Dept->BitBtn7Click(nullptr); },
            [](const String& Cause) { return Cause; },
            ""};
  }
  // A new operator in the add-operator dialog.
  TSavePath Operator() {
    return {"operator",
            [this] {
              SetCurrentOperator({"超级用户", orAdministrator});
              if (!F_user_info) F_user_info = New<TF_user_info>(Main);
              OpenLoggedInOperator();
              TADOQuery* users = DataModule1->ADO_sys_user;
              users->Append();
              F_user_info->PrepareToAdd();
              F_user_info->Show();
              users->FieldByName("用户名")->SetAsString("李" + IntToStr(++made_));
              users->FieldByName("权限")->SetAsString("操作员");
              Pump();
            },
            {},
            [] { F_user_info->BitBtn1Click(nullptr); },
            [](const String& Cause) { return Cause; },
            ""};
  }
  // The password form of the operator logged in, the old password and a new one typed.
  TSavePath Password() {
    return {"password",
            [this] {
              SetCurrentOperator({"张三", orOperator});
              if (!F_user_password_edit) {
                F_user_password_edit = New<TF_user_password_edit>(Main);
                F_user_password_edit->Show();
                Pump();
              }
              F_user_password_edit->Edit1->SetText(password_);
              F_user_password_edit->Edit2->SetText(password_ + "1");
              F_user_password_edit->Edit3->SetText(password_ + "1");
            },
            {},
            [this] {
              const String typed = F_user_password_edit->Edit2->GetText();
              F_user_password_edit->BitBtn1Click(nullptr);
              password_ = typed;
            },
            [](const String& Cause) { return Cause; },
            PasswordChangedText};
  }
  // The backup, named beside the database's folder.
  TSavePath Backup() {
    return {"backup",
            {},
            [this] {
              Script->ClickMessageBox(IDYES);
              Script->FillFileDialog(Path("copy"));
            },
            [this] { BackupDatabase(Dialog); },
            [](const String& Cause) { return BackupFailedText + String("\n") + Cause; },
            BackupDoneText};
  }

  // Every failure of the disk or the file over the path: what the operator reads, and then the
  // command going through.
  void ExpectEveryFailureSaid(const TSavePath& SavePath) {
    struct TFailure {
      const char* name;
      std::function<void()> apply, undo;
      const char* cause;
    };
    const TFailure failures[] = {
        {"disk full", [this] { Disk.FailWritesAfter(0, TFaultyDisk::wfFull); }, [this] { Disk.Heal(); }, DiskFullText},
        {"I/O error", [this] { Disk.FailWritesAfter(0, TFaultyDisk::wfIoError); }, [this] { Disk.Heal(); },
         DiskErrorText},
        {"busy", [this] { Disk.RefuseCommits(); }, [this] { Disk.Heal(); }, DatabaseLockedText},
        {"damaged file", [this] { Damage(); }, [this] { Repair(); }, DatabaseDamagedText},
    };
    for (const TFailure& failure : failures) {
      SCOPED_TRACE(SavePath.Name + String(", ") + failure.name);
      if (SavePath.Prepare) SavePath.Prepare();
      failure.apply();
      const String said = Said(SavePath, SavePath.Save, true);
      failure.undo();
      EXPECT_EQ(said, SavePath.Says(failure.cause));
      EXPECT_EQ(Said(SavePath, SavePath.Save, !SavePath.Done.empty()), SavePath.Done) << "once the failure is gone";
    }
  }

  // Frees the screens the paths showed, which a path shows again when it needs them: their grids
  // stay bound to the data module's datasets, which closing the connection closes.
  void CloseScreens() {
    delete Order;
    delete Remember;
    delete Dept;
    delete F_user_info;
    delete F_user_password_edit;
    Order = nullptr;
    Remember = nullptr;
    Dept = nullptr;
  }

  TFaultyDisk Disk;
  TSaveDialog* Dialog = nullptr;
  TF_process_info* Order = nullptr;
  TF_process_remember* Remember = nullptr;
  TF_dept_info* Dept = nullptr;

private:
  std::string sound_;
  String password_ = "abc";
  int made_ = 0;
};

TEST_F(FailureMessagesTest, TheOrderSaveSaysWhyItFailed) { ExpectEveryFailureSaid(OrderSave()); }
TEST_F(FailureMessagesTest, TheOrderCounterSaysWhyItFailed) { ExpectEveryFailureSaid(Counter()); }
TEST_F(FailureMessagesTest, AnArrivalSaysWhyItFailed) { ExpectEveryFailureSaid(Arrival(true)); }
TEST_F(FailureMessagesTest, CancellingAnArrivalSaysWhyItFailed) { ExpectEveryFailureSaid(Arrival(false)); }
TEST_F(FailureMessagesTest, TheMasterDataSaysWhyItFailed) { ExpectEveryFailureSaid(MasterData()); }
TEST_F(FailureMessagesTest, AddingAnOperatorSaysWhyItFailed) { ExpectEveryFailureSaid(Operator()); }
TEST_F(FailureMessagesTest, ChangingThePasswordSaysWhyItFailed) { ExpectEveryFailureSaid(Password()); }
TEST_F(FailureMessagesTest, TheBackupSaysWhyItFailed) { ExpectEveryFailureSaid(Backup()); }

// Another workstation holds the database file while a command writes (or, opening the arrival
// query, reads): once the wait has lasted a second the clerk sees the wait cursor and the status
// bar saying that the program waits for another workstation, and both are as they were when the
// wait ends, with the file given up, or with the message that the other workstation is saving
// once it held on past the timeout (the virtual clock runs the wait's thirty seconds at once).
TEST_F(FailureMessagesTest, EveryWriterShowsThatItWaitsForAnotherWorkstation) {
  auto* bar = New<TStatusBar>(Main);
  bar->SetParent(Main);
  bar->GetPanels()->Add()->SetText("张三");
  const TLockWaitNotice notice(bar);
  for (const TSavePath& path :
       {OrderSave(), Arrival(true), MasterData(), Operator(), Password(), Backup(), OpeningArrivals()}) {
    if (path.Prepare) path.Prepare();
    for (bool givenUp : {false, true}) {
      SCOPED_TRACE(path.Name + String(givenUp ? ", file given up" : ", file held on"));
      TADOConnection* other = Connect(Database);
      other->Execute("PRAGMA locking_mode = EXCLUSIVE");
      other->Execute("INSERT INTO 单位表 (单位) VALUES ('锁')");
      const DWORD start = Backend.GetTickCount();
      DWORD noticed = 0;
      Backend.SetOnWait([&] {
        if (noticed || Screen->GetCursor() != crHourGlass || !bar->GetSimplePanel() ||
            bar->GetSimpleText() != LockWaitStatusText)
          return;
        noticed = Backend.GetTickCount();
        if (givenUp) other->Close();
      });
      const String said = Said(path, path.Save, givenUp ? !path.Done.empty() : true);
      Backend.SetOnWait(nullptr);
      other->Close();
      EXPECT_GE(noticed - start, DWORD(LockWaitNoticeMs)) << "not before a second";
      EXPECT_LT(noticed - start, DWORD(LockWaitNoticeMs + 200)) << "soon after a second";
      EXPECT_EQ(said, givenUp ? path.Done : path.Says(DatabaseLockedText));
      EXPECT_EQ(Screen->GetCursor(), crDefault);
      EXPECT_FALSE(bar->GetSimplePanel());
      EXPECT_EQ(bar->GetPanels()->GetItem(0)->GetText(), "张三");
    }
  }
}

// The database file moved away while the program has it open (renamed, or deleted and a copy put
// in its place, as a file manager or a restore from a backup would): every command that writes
// says that the file was moved rather than that it is read-only, and writes nothing into the file
// moved away. Once the file is moved back, the same command goes through; a copy put in its place
// is another file, on which the command keeps saying so.
TEST_F(FailureMessagesTest, ADatabaseFileMovedAwayIsSaidAndTheFileMovedBackIsWritten) {
  const String away = Database + ".moved";
  for (const TSavePath& path : {OrderSave(), Counter(), Arrival(true), MasterData(), Operator(), Password()}) {
    SCOPED_TRACE(path.Name);
    if (path.Prepare) path.Prepare();
    ASSERT_EQ(std::rename(Database.c_str(), away.c_str()), 0);
    const std::string before = ReadBytes(away);
    const String said = Said(path, path.Save, true);
    EXPECT_EQ(ReadBytes(away), before);
    ASSERT_EQ(std::rename(away.c_str(), Database.c_str()), 0);
    EXPECT_EQ(said, DatabaseMovedText);
    EXPECT_EQ(Said(path, path.Save, !path.Done.empty()), path.Done) << "once moved back";
  }
  const TSavePath order = OrderSave();
  order.Prepare();
  const std::string copy = ReadBytes(Database);
  ASSERT_EQ(std::remove(Database.c_str()), 0);
  WriteBytes(Database, copy);
  EXPECT_EQ(Said(order, order.Save, true), DatabaseMovedText);
  EXPECT_EQ(ReadBytes(Database), copy);
}

// The database's folder turned read-only while the program has the file open (a share or a
// medium turned read-only, the folder write-protected): every command that writes says that the
// file can only be read, not that the disk failed, and writes nothing into the file; once the
// folder takes files again, the same command goes through.
TEST_F(FailureMessagesTest, AFolderTurnedReadOnlyUnderTheOpenFileIsSaidAndIsWrittenOnceWritable) {
  String skipped;
  for (TReadOnlyFolder::TWay way : TReadOnlyFolder::kWays)
    for (const TSavePath& path : {OrderSave(), Counter(), Arrival(true), MasterData(), Operator(), Password()}) {
      SCOPED_TRACE(path.Name + String(", ") + TReadOnlyFolder::NameOf(way));
      if (path.Prepare) path.Prepare();
      const std::string before = ReadBytes(Database);
      std::optional<TReadOnlyFolder> readOnly(std::in_place, ExtractFileDir(Database), way);
      if (!readOnly->IsReadOnly()) {
        skipped += String(" ") + TReadOnlyFolder::NameOf(way);
        break;
      }
      const String said = Said(path, path.Save, true);
      readOnly.reset();
      EXPECT_EQ(ReadBytes(Database), before);
      EXPECT_EQ(said, DatabaseReadOnlyText);
      EXPECT_EQ(Said(path, path.Save, !path.Done.empty()), path.Done) << "once the folder is writable";
    }
  if (!skipped.empty()) GTEST_SKIP() << "this system cannot turn the folder read-only:" << skipped;
}

// A database that can only be read, its file or its folder write-protected: every command that
// writes is refused with the reason before anything is written, and the backup (which only
// reads it) is made; the file stays as it was.
TEST_F(FailureMessagesTest, OnADatabaseThatCanOnlyBeReadEveryCommandSaysSo) {
  TADOConnection* connection = DataModule1->ADOConnection1;
  connection->Close();
  const std::string before = ReadBytes(Database);
  for (const String& protectedPath : {Database, ExtractFileDir(Database)}) {
    SCOPED_TRACE(protectedPath);
    TWriteProtected protection(protectedPath);
    if (!protection.IsProtected()) GTEST_SKIP() << "this file system cannot write-protect " << protectedPath;
    connection->Open();
    ASSERT_TRUE(connection->IsReadOnly());
    for (const TSavePath& path :
         {OrderSave(), Counter(), Arrival(true), Arrival(false), MasterData(), Operator(), Password(), Backup()}) {
      SCOPED_TRACE(path.Name);
      const String expected = path.Done == BackupDoneText ? path.Done : String(DatabaseReadOnlyText);
      EXPECT_EQ(Said(
                    path,
                    [&] {
                      if (path.Prepare) path.Prepare();
                      path.Save();
                    },
                    true),
                expected);
    }
    CloseScreens();
    connection->Close();
  }
  EXPECT_EQ(ReadBytes(Database), before);
}

}  // namespace
