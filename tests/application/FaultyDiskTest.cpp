// The program's writes over a failing disk: the order save, an arrival posted in the arrival
// query, a company saved in the master data and the backup, each run with the disk full or
// failing after every number of bytes up to the first that lets it through, and with its commit
// refused by another workstation's lock. A failed attempt leaves nothing half written and says
// nothing was saved; once the disk is healed, the next attempt saves everything.
//
// The same writes killed (SIGKILL) at each of their writes in turn, in a child process each: the
// program started again finds its database sound and every row of it as before the operation or
// as after it, the order numbers distinct.
#include <functional>

#include "application/DatabaseBackup.h"
#include "application/U_dept.h"
#include "application/U_process_remember.h"
#include "platform/rtl/Files.h"
#include "platform/testing/TempFiles.h"
#include "platform/testing/data/FaultyDisk.h"
#include "platform/testing/data/KilledWrites.h"
#include "tests/application/ProcessInfoFixture.h"

namespace {

// What a fault test does with its operation.
struct TFaultedOperation {
  // Runs the operation; whether it said it was done.
  std::function<bool()> Attempt;
  // After an attempt over the faulty disk, the disk healed: checks that what is stored is either
  // the whole result (Done) or nothing of it, and, when it was not done, that the next attempt
  // saves everything.
  std::function<void(bool Done)> Check;
};

// The attempt with the writes failing with Fault after n bytes, for every n from 0 up to the
// first that lets the operation through: one n for each way the write that fails can fail
// (nothing of it written, or torn in the middle).
void OverEveryLimit(TFaultyDisk& Disk, TFaultyDisk::TWriteFault Fault, const TFaultedOperation& Operation) {
  for (int64_t limit = 0;;) {
    SCOPED_TRACE("writes failing after " + std::to_string(limit) + " bytes");
    Disk.FailWritesAfter(limit, Fault);
    const bool done = Operation.Attempt();
    const bool failed = Disk.HasFailed();
    const TFaultyDisk::TFailedWrite write = Disk.GetFailedWrite();
    Disk.Heal();
    Operation.Check(done);
    if (!failed || ::testing::Test::HasFatalFailure()) {
      EXPECT_TRUE(done) << "a disk that let every write through";
      return;
    }
    const int64_t torn = write.Start + write.Size / 2;
    limit = limit < torn ? torn : write.Start + write.Size;
  }
}

// The faults a disk has: full, failing, and its commit refused by another workstation's lock.
enum TDiskFault { dfFull, dfIoError, dfCommitRefused };
constexpr TDiskFault kDiskFaults[] = {dfFull, dfIoError, dfCommitRefused};

// One fault of the disk over the operation.
void OverFault(TFaultyDisk& Disk, TDiskFault Fault, const TFaultedOperation& Operation) {
  if (Fault != dfCommitRefused) {
    SCOPED_TRACE(Fault == dfFull ? "disk full" : "I/O error");
    OverEveryLimit(Disk, Fault == dfFull ? TFaultyDisk::wfFull : TFaultyDisk::wfIoError, Operation);
    return;
  }
  SCOPED_TRACE("commit refused");
  Disk.RefuseCommits();
  const bool done = Operation.Attempt();
  EXPECT_TRUE(Disk.HasFailed());
  Disk.Heal();
  EXPECT_FALSE(done);
  Operation.Check(done);
}

// Every fault the disk has, over the operation.
void OverEveryFault(TFaultyDisk& Disk, const TFaultedOperation& Operation) {
  for (TDiskFault fault : kDiskFaults) OverFault(Disk, fault, Operation);
}

// What raises, as the application's error box would report it: false.
template <class TAction>
bool Runs(TAction Action) {
  try {
    Action();
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// ---- killed at every write ----------------------------------------------------------------------

// The tables the operations write.
const char* const kWrittenTables[] = {"外协加工编号", "外协件加工统计表", "外协件加工单加工单位", "SysAddNumber"};

// What the program finds in File when it starts again: whether the file is sound and its order
// numbers distinct, then every row of the tables the operations write. Read on a connection of its
// own, which rolls back what a killed run left unfinished.
String FoundAfterRestart(const String& File) {
  TADOConnection restarted(nullptr);
  restarted.SetConnectionString(AppConnectionString(File));
  restarted.SetLoginPrompt(false);
  auto rowsOf = [&](const String& Sql) {
    TADOQuery rows(nullptr);
    rows.SetConnection(&restarted);
    rows.GetSQL()->SetText(Sql);
    rows.Open();
    String text;
    for (; !rows.GetEof(); rows.Next()) {
      for (Integer i = 0; i < rows.GetFields().GetCount(); ++i) text += rows.GetFields()[i]->GetAsString() + "|";
      text += "\n";
    }
    return text;
  };
  String found = rowsOf("select * from pragma_integrity_check") +
                 rowsOf("select count(*) = count(distinct 外协加工编号) from 外协加工编号");
  for (const char* table : kWrittenTables)
    found += String(table) + ":\n" + rowsOf(String("select * from ") + table + " order by rowid");
  return found;
}

constexpr const char* kSound = "ok|\n1|\n";

// The writes an operation makes, the kill points tried, and those after which the program found
// its database whole; whether the operation changed the database at all.
struct TKillFigures {
  int64_t Writes = 0, Tried = 0, Whole = 0;
  bool Changed = false;
};

// Checks the files an operation writes besides the database after a run (killed at a write, or 0
// for the run to the end), with what was found in the database, and puts them back as before.
using TOtherFiles = std::function<bool(int64_t Killed, const String& Found)>;

// Runs Action killed at each of its writes in turn (or every Every-th, and the last), each time
// from the test as it stands, with the database File put back after each run. A run leaves the
// database whole when the file is sound, its order numbers distinct, and its rows as before the
// action or as after the run to the end, and OtherFiles says the rest is whole.
TKillFigures KillAtEveryWriteOf(TFaultyDisk& Disk, const String& File, const std::function<void()>& Action,
                                int64_t Every = 1, const TOtherFiles& OtherFiles = {}) {
  const std::string bytes = ReadBytes(File);
  const String before = FoundAfterRestart(File);
  EXPECT_TRUE(before.starts_with(kSound)) << before;
  String after;
  TKillFigures figures;
  figures.Writes = KillAtEveryWrite(
      Disk, Action,
      [&](int64_t Killed) {
        const String found = FoundAfterRestart(File);
        const bool others = !OtherFiles || OtherFiles(Killed, found);
        if (Killed == 0) {
          after = found;
          EXPECT_TRUE(after.starts_with(kSound) && others) << "the run to the end:\n" << after;
        } else {
          ++figures.Tried;
          if (others && (found == before || found == after))
            ++figures.Whole;
          else
            ADD_FAILURE() << "killed at write " << Killed << ", the program found:\n" << found;
        }
        DeleteFile(File + "-journal");
        WriteBytes(File, bytes);
      },
      Every);
  figures.Changed = after != before;
  ::testing::Test::RecordProperty("Writes", std::to_string(figures.Writes));
  ::testing::Test::RecordProperty("KillPointsTried", std::to_string(figures.Tried));
  ::testing::Test::RecordProperty("KillPointsWhole", std::to_string(figures.Whole));
  return figures;
}

void ExpectWholeAtEveryPoint(const TKillFigures& Figures) {
  EXPECT_GT(Figures.Tried, 0);
  EXPECT_EQ(Figures.Whole, Figures.Tried) << "of " << Figures.Writes << " writes";
}

// ---- the order save -------------------------------------------------------------------------------

class OrderSaveFaultTest : public ProcessInfoTest {
protected:
  // A new order of three lines for a company, as typed.
  void FillNewOrder() {
    Form->ToolButton3Click(nullptr);
    AddLines({"F-1", "F-2", "F-3"}, 2);
    Form->qvComboBox1->SetText("华东机械");
  }
  String Counts() {
    return Stored(
        "select (select count(*) from 外协加工编号) || '/' || (select count(*) from 外协件加工统计表) || '/' || "
        "(select Number from SysAddNumber)");
  }
  void SaveOverFault(TDiskFault Fault);

  TFaultyDisk Disk;
};

// A new order saved over Fault: nothing of it half saved, and the next save writes it whole.
void OrderSaveFaultTest::SaveOverFault(TDiskFault Fault) {
  String before;
  const TFaultedOperation save{
      [&] {
        FillNewOrder();
        before = Counts();
        Script->ClickMessageBox(IDOK);  // the saved message, of this save or of the next
        return Runs([&] { Form->ToolButton6Click(nullptr); });
      },
      [&](bool Done) {
        EXPECT_EQ(Stored("select * from pragma_integrity_check"), "ok");
        if (!Done) {
          EXPECT_EQ(Counts(), before) << "nothing of the order, not even its number";
          EXPECT_NE(Headers()->GetState(), dsBrowse) << "the header is not shown as saved";
          EXPECT_EQ(Lines()->GetRecordCount(), 3);
          ASSERT_TRUE(Runs([&] { Form->ToolButton6Click(nullptr); })) << "the disk is healed";
        }
        const String number = Form->Edit1->GetText();
        EXPECT_EQ(Stored("select group_concat(零件图号 || '/' || 加工单位, ',') from (select * from 外协件加工统计表 "
                         "where 编号='" +
                         number + "' order by 序号)"),
                  "F-1/华东机械,F-2/华东机械,F-3/华东机械");
        EXPECT_EQ(Stored("select count(*) from 外协加工编号 where 外协加工编号='" + number + "'"), "1");
        EXPECT_EQ(Lines()->GetUpdateStatus(), usUnmodified);
      }};
  OverFault(Disk, Fault, save);
  EXPECT_EQ(Stored("select count(*) from 外协加工编号 h where 外协加工编号 not in ('" + String(kFirstOrder) + "', '" +
                   kSecondOrder + "') and (select count(*) from 外协件加工统计表 where 编号 = h.外协加工编号) <> 3"),
            "0");
  EXPECT_EQ(Stored("select count(*) from 外协件加工统计表 where 零件图号 like 'F-%'"),
            Stored("select 3 * (count(*) - 2) from 外协加工编号"));
}

// Each fault in a suite of its own, so that the three run side by side: each goes through the
// order save's every write, and together they take minutes of a sanitized build.
class OrderSaveOnAFullDiskTest : public OrderSaveFaultTest {};
class OrderSaveOnAFailingDiskTest : public OrderSaveFaultTest {};
class OrderSaveWithItsCommitRefusedTest : public OrderSaveFaultTest {};

TEST_F(OrderSaveOnAFullDiskTest, NothingHalfSavedAndTheNextSaveWritesTheWholeOrder) { SaveOverFault(dfFull); }
TEST_F(OrderSaveOnAFailingDiskTest, NothingHalfSavedAndTheNextSaveWritesTheWholeOrder) { SaveOverFault(dfIoError); }
TEST_F(OrderSaveWithItsCommitRefusedTest, NothingHalfSavedAndTheNextSaveWritesTheWholeOrder) {
  SaveOverFault(dfCommitRefused);
}

// A save can fail where the headers cannot be read again either (the disk failing as the commit
// writes the file): the order typed stays pending all the same once the disk is back. Closing
// the form asks whether to save it, and "上张" or "定位" leave it for a saved order, as on any order
// not yet saved, instead of closing without a word or failing on the headers.
TEST_F(OrderSaveFaultTest, AfterASaveThatLostTheHeadersTheOrderIsStillPending) {
  // The first fault of the disk, from the first byte on, at which a failed save leaves the
  // headers unread.
  auto failSaveLosingTheHeaders = [&] {
    for (int64_t limit = 0;;) {
      FillNewOrder();
      Disk.FailWritesAfter(limit, TFaultyDisk::wfIoError);
      EXPECT_FALSE(Runs([&] { Form->ToolButton6Click(nullptr); }));
      const TFaultyDisk::TFailedWrite write = Disk.GetFailedWrite();
      Disk.Heal();
      if (!Headers()->GetActive()) return;
      limit = write.Start + write.Size;
    }
  };
  struct Case {
    const char* name;
    std::function<void()> act;
    const char* asked;
    String number;
  };
  const Case cases[] = {
      {"closed, the question cancelled",
       [&] {
         Script->ClickMessageBox(IDCANCEL);
         ClickOn(Form->ToolButton10);
       },
       SaveOnCloseQuestion, ""},
      {"上张", [&] { ClickOn(Form->ToolButton9); }, "", kSecondOrder},
      {"定位",
       [&] {
         Script->Answer([](HWND) {
           InjectTyping(kFirstOrder);
           InjectKeyPress(VK_RETURN);
         });
         ClickOn(Form->ToolButton7);
       },
       "", kFirstOrder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    failSaveLosingTheHeaders();
    const String pending = Form->Edit1->GetText();
    const size_t boxes = Script->GetBoxes().size();
    c.act();
    ASSERT_EQ(Script->GetBoxes().size(), boxes + (*c.asked ? 1 : 0)) << "no error, and a question only on closing";
    if (*c.asked) {
      EXPECT_EQ(Script->GetBoxes().back().Text, c.asked);
    }
    ASSERT_TRUE(Form->GetVisible());
    EXPECT_EQ(Form->Edit1->GetText(), c.number.empty() ? pending : c.number);
    EXPECT_EQ(Headers()->GetState() == dsBrowse, !c.number.empty()) << "the order still pending, or left";
  }
  Script->ClickMessageBox(IDOK);
  ASSERT_TRUE(Runs([&] {
    FillNewOrder();
    Form->ToolButton6Click(nullptr);
  }));
  EXPECT_EQ(Stored("select count(*) from 外协加工编号"), "3");
}

// ---- an arrival posted in the arrival query --------------------------------------------------------

class ArrivalFaultTest : public ScreenTest {
protected:
  void SetUp() override {
    ScreenTest::SetUp();
    SetCurrentOperator({"张三", orOperator});
    Execute(
        "INSERT INTO 外协件加工统计表 (编号, 零件图号, 数量, 加工单位, 发货日期, 制表人, [1st到货数量], "
        "[2nd到货数量], [3rd到货数量], 累计到货数量, 剩余累计, 到货状况, 两清状况) VALUES ('A1', 'GEAR', 8, "
        "'华东机械', '" +
        DateTimeToISO(Date()) + "', '张三', 0, 0, 0, 0, 8, '否', 0)");
    Form = New<TF_process_remember>(Main);
    Form->Show();
    Application->ProcessMessages();
  }
  void TearDown() override {
    SetCurrentOperator({});
    ScreenTest::TearDown();
  }
  // The arrival columns of the line, as stored or as shown; "dated" when the first arrival has a
  // date.
  String Stored() {
    return StoredText(
        "select printf('%g/%g/%g/%s/%d/%s', [1st到货数量], 累计到货数量, 剩余累计, 到货状况, 两清状况, "
        "iif([1st到货时间] is null, '-', 'dated')) from 外协件加工统计表");
  }
  String Shown() {
    TADOQuery* lines = DataModule1->ADO_remember_find;
    String shown;
    for (const char* field : {"1st到货数量", "累计到货数量", "剩余累计"})
      shown += FloatToStr(lines->FieldByName(field)->GetAsFloat()) + "/";
    return shown + lines->FieldByName("到货状况")->GetAsString() + "/" +
           IntToStr(lines->FieldByName("两清状况")->GetAsBoolean()) + "/" +
           (lines->FieldByName("1st到货时间")->IsNull() ? "-" : "dated");
  }

  TF_process_remember* Form = nullptr;
  TFaultyDisk Disk;
};

TEST_F(ArrivalFaultTest, TheLineIsStoredWholeOrAsItWasAndTheNextPostStoresIt) {
  TADOQuery* lines = DataModule1->ADO_remember_find;
  String expected;
  bool arrive = true;
  // A full first arrival and its cancelling in turn.
  auto post = [&] { arrive ? Form->N4Click(nullptr) : Form->N5Click(nullptr); };
  const TFaultedOperation arrival{[&] {
                                    expected = arrive ? "8/8/0/是/1/dated" : "0/0/8/否/0/-";
                                    return Runs(post);
                                  },
                                  [&](bool Done) {
                                    EXPECT_EQ(StoredText("select * from pragma_integrity_check"), "ok");
                                    if (!Done) {
                                      // What the line shows as saved is what is stored.
                                      lines->Cancel();
                                      EXPECT_EQ(Shown(), Stored());
                                      ASSERT_TRUE(Runs(post)) << "the disk is healed";
                                    }
                                    EXPECT_EQ(Stored(), expected);
                                    EXPECT_EQ(lines->GetState(), dsBrowse);
                                    EXPECT_EQ(Shown(), Stored());
                                    arrive = !arrive;
                                  }};
  OverEveryFault(Disk, arrival);
}

// The operator gives up after the error: whichever write failed, the line is stored as it was or
// with the whole arrival (or cancelling), never with a part of it. The arrival is given by the
// menu, and typed with its date.
TEST_F(ArrivalFaultTest, WithoutASecondAttemptTheLineIsStoredAsItWasOrWithTheWholeArrival) {
  TADOQuery* lines = DataModule1->ADO_remember_find;
  auto typeFirstArrival = [&](double Quantity) {
    lines->Edit();
    lines->FieldByName("1st到货数量")->SetAsFloat(Quantity);
    if (Quantity)
      lines->FieldByName("1st到货时间")->SetAsDateTime(Date());
    else
      lines->FieldByName("1st到货时间")->Clear();
    Form->PostPendingChanges();
  };
  struct Case {
    const char* name;
    std::function<void()> arrive, cancel;
  };
  const Case cases[] = {
      {"the menus", [&] { Form->N4Click(nullptr); }, [&] { Form->N5Click(nullptr); }},
      {"typed", [&] { typeFirstArrival(8); }, [&] { typeFirstArrival(0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool arrive = true;
    String before, after;
    const TFaultedOperation arrival{[&] {
                                      before = Stored();
                                      after = arrive ? "8/8/0/是/1/dated" : "0/0/8/否/0/-";
                                      return Runs(arrive ? c.arrive : c.cancel);
                                    },
                                    [&](bool Done) {
                                      EXPECT_EQ(StoredText("select * from pragma_integrity_check"), "ok");
                                      if (!Done) lines->Cancel();
                                      EXPECT_EQ(Stored(), Done ? after : before);
                                      EXPECT_EQ(Shown(), Stored());
                                      if (Done) arrive = !arrive;
                                    }};
    OverEveryFault(Disk, arrival);
  }
}

// ---- a company saved in the master data ------------------------------------------------------------

class MasterDataFaultTest : public ScreenTest {
protected:
  void SetUp() override {
    ScreenTest::SetUp();
    SetCurrentOperator({"张三", orOperator});
    Form = New<TF_dept_info>(Main);
    Form->Show();
    Application->ProcessMessages();
  }
  void TearDown() override {
    SetCurrentOperator({});
    ScreenTest::TearDown();
  }

  TF_dept_info* Form = nullptr;
  TFaultyDisk Disk;
};

TEST_F(MasterDataFaultTest, ACompanyIsSavedWholeOrNotAtAllAndTheNextSaveStoresIt) {
  TADOQuery* companies = DataModule1->ADO_company;
  int made = 0;
  String before;
  auto save = [&] { Form->BitBtn7Click(nullptr); };
  const TFaultedOperation company{[&] {
                                    Form->BitBtn4Click(nullptr);
                                    companies->FieldByName("加工单位")->SetAsString("公司" + IntToStr(++made));
                                    companies->FieldByName("联系人")->SetAsString("王工");
                                    before = StoredText("select count(*) from 外协件加工单加工单位");
                                    return Runs(save);
                                  },
                                  [&](bool Done) {
                                    EXPECT_EQ(StoredText("select * from pragma_integrity_check"), "ok");
                                    if (!Done) {
                                      EXPECT_EQ(StoredText("select count(*) from 外协件加工单加工单位"), before);
                                      EXPECT_EQ(companies->GetState(), dsInsert) << "the new company stays to be saved";
                                      ASSERT_TRUE(Runs(save)) << "the disk is healed";
                                    }
                                    EXPECT_EQ(companies->GetState(), dsBrowse);
                                    EXPECT_EQ(
                                        StoredText("select count(*) from 外协件加工单加工单位 where 加工单位 = '公司" +
                                                   IntToStr(made) + "' and 联系人 = '王工'"),
                                        "1");
                                  }};
  OverEveryFault(Disk, company);
  EXPECT_EQ(StoredText("select count(*) from 外协件加工单加工单位"), IntToStr(made));
}

// ---- the backup -----------------------------------------------------------------------------------

class BackupFaultTest : public ScreenTest {
protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Execute("INSERT INTO 外协件加工统计表 (编号, 零件图号) VALUES ('B1', 'P-1'), ('B2', 'P-2')");
    Dialog = new TSaveDialog(Main);
  }
  // The lines a copy holds; "(none)" without a copy.
  String LinesIn(const String& File) {
    if (!FileExists(File)) return "(none)";
    TADOQuery* q = Query(Connect(File), "select group_concat(编号 || 零件图号, ',') from 外协件加工统计表");
    return q->GetFields()[0]->GetAsString();
  }

  TSaveDialog* Dialog = nullptr;
  TFaultyDisk Disk;
};

TEST_F(BackupFaultTest, AFailedCopyIsSaidSoKeepsTheEarlierOneAndTheNextCopyIsWhole) {
  const String chosen = Path("copy"), copy = chosen + ".bak";
  String before;
  auto backUp = [&] {
    Script->ClickMessageBox(IDYES);
    Script->FillFileDialog(chosen);
    Script->ClickMessageBox(IDOK);
    BackupDatabase(Dialog);
    return Script->GetBoxes().back().Text == BackupDoneText;
  };
  const TFaultedOperation backup{[&] {
                                   before = LinesIn(copy);
                                   return backUp();
                                 },
                                 [&](bool Done) {
                                   if (!Done) {
                                     EXPECT_EQ(Script->GetBoxes().back().Text.rfind(BackupFailedText, 0), 0u);
                                     EXPECT_EQ(LinesIn(copy), before) << "the earlier copy, or none";
                                     ASSERT_TRUE(backUp()) << "the disk is healed";
                                   }
                                   EXPECT_EQ(LinesIn(copy), "B1P-1,B2P-2");
                                 }};
  OverEveryFault(Disk, backup);
}

// ---- killed at every write: each operation in a suite of its own -------------------------------
//
// A full arrival and its cancelling are killed at every one of their writes (a typed arrival is the
// same one post of the line); the other operations at a sample of their writes, the last always
// among them, since a child process of the tests under the sanitizers costs half a second:
// the new order at every eighth, the change of an order's line and the company at every fourth,
// the backup at every fifth.

class OrderSaveKillTest : public OrderSaveFaultTest {};

TEST_F(OrderSaveKillTest, ANewOrderIsFoundWholeOrNotAtAll) {
  FillNewOrder();
  const TKillFigures save = KillAtEveryWriteOf(
      Disk, Database,
      [&] {
        Script->ClickMessageBox(IDOK);
        Form->ToolButton6Click(nullptr);
      },
      8);
  ExpectWholeAtEveryPoint(save);
  EXPECT_TRUE(save.Changed);
}

// A saved order whose line had arrivals gets a smaller quantity: the line's remaining quantity and
// settlement change with it.
TEST_F(OrderSaveKillTest, AChangedOrderWithArrivalsIsFoundWholeOrAsBefore) {
  Form->ToolButton14Click(nullptr);  // 末张: the second order, 6 of B-1's 10 arrived
  Form->ToolButton4Click(nullptr);   // 修改
  ASSERT_TRUE(Lines()->Locate("零件图号", "B-1", {}));
  Lines()->Edit();
  Lines()->FieldByName("数量")->SetAsFloat(6);
  Lines()->Post();
  const TKillFigures save = KillAtEveryWriteOf(
      Disk, Database,
      [&] {
        Script->ClickMessageBox(IDOK);
        Form->ToolButton6Click(nullptr);
      },
      4);
  ExpectWholeAtEveryPoint(save);
  EXPECT_TRUE(save.Changed);
}

class ArrivalKillTest : public ArrivalFaultTest {};

TEST_F(ArrivalKillTest, AFullArrivalIsFoundWholeOrNotAtAll) {
  const TKillFigures arrival = KillAtEveryWriteOf(Disk, Database, [&] { Form->N4Click(nullptr); });
  ExpectWholeAtEveryPoint(arrival);
  EXPECT_TRUE(arrival.Changed);
}

TEST_F(ArrivalKillTest, ACancelledArrivalIsFoundWholeOrStillRecorded) {
  Form->N4Click(nullptr);
  ASSERT_EQ(Stored(), "8/8/0/是/1/dated");
  const TKillFigures cancel = KillAtEveryWriteOf(Disk, Database, [&] { Form->N5Click(nullptr); });
  ExpectWholeAtEveryPoint(cancel);
  EXPECT_TRUE(cancel.Changed);
}

class MasterDataKillTest : public MasterDataFaultTest {};

TEST_F(MasterDataKillTest, ANewCompanyIsFoundWholeOrNotAtAll) {
  Form->BitBtn4Click(nullptr);
  TADOQuery* companies = DataModule1->ADO_company;
  companies->FieldByName("加工单位")->SetAsString("公司1");
  companies->FieldByName("联系人")->SetAsString("王工");
  const TKillFigures save = KillAtEveryWriteOf(
      Disk, Database, [&] { Form->BitBtn7Click(nullptr); }, 4);
  ExpectWholeAtEveryPoint(save);
  EXPECT_TRUE(save.Changed);
}

class BackupKillTest : public BackupFaultTest {};

// A copy killed part way is never found under the chosen name, only a hidden file of its own beside
// it, which nothing can remove after a kill; the copy made to the end holds what the database does.
TEST_F(BackupKillTest, TheCopyIsFoundWholeOrNotAtAll) {
  const String chosen = Path("copy"), copy = chosen + ".bak";
  const TKillFigures backup = KillAtEveryWriteOf(
      Disk, Database,
      [&] {
        Script->ClickMessageBox(IDYES);
        Script->FillFileDialog(chosen);
        Script->ClickMessageBox(IDOK);
        BackupDatabase(Dialog);
      },
      5,
      [&](int64_t Killed, const String& Found) {
        const bool whole = FileExists(copy) ? FoundAfterRestart(copy) == Found : Killed != 0;
        DeleteFile(copy);
        for (const String& left : ListFiles(GetDir(), ".copy.bak.~*")) DeleteFile(Path(left));
        return whole;
      });
  ExpectWholeAtEveryPoint(backup);
  EXPECT_FALSE(backup.Changed);
}

}  // namespace
