// The program's writes over a failing disk: the order save, an arrival posted in the arrival
// query, a company saved in the master data and the backup, each run with the disk full or
// failing after every number of bytes up to the first that lets it through, and with its commit
// refused by another workstation's lock. A failed attempt leaves nothing half written and says
// nothing was saved; once the disk is healed, the next attempt saves everything.
#include <functional>

#include "application/DatabaseBackup.h"
#include "application/U_dept.h"
#include "application/U_process_remember.h"
#include "platform/rtl/Files.h"
#include "platform/testing/data/FaultyDisk.h"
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

// Every fault the disk has, over the operation.
void OverEveryFault(TFaultyDisk& Disk, const TFaultedOperation& Operation) {
  for (TFaultyDisk::TWriteFault fault : {TFaultyDisk::wfFull, TFaultyDisk::wfIoError}) {
    SCOPED_TRACE(fault == TFaultyDisk::wfFull ? "disk full" : "I/O error");
    OverEveryLimit(Disk, fault, Operation);
  }
  SCOPED_TRACE("commit refused");
  Disk.RefuseCommits();
  const bool done = Operation.Attempt();
  EXPECT_TRUE(Disk.HasFailed());
  Disk.Heal();
  EXPECT_FALSE(done);
  Operation.Check(done);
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

  TFaultyDisk Disk;
};

TEST_F(OrderSaveFaultTest, NothingHalfSavedAndTheNextSaveWritesTheWholeOrder) {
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
  OverEveryFault(Disk, save);
  EXPECT_EQ(Stored("select count(*) from 外协加工编号 h where 外协加工编号 not in ('" + String(kFirstOrder) + "', '" +
                   kSecondOrder + "') and (select count(*) from 外协件加工统计表 where 编号 = h.外协加工编号) <> 3"),
            "0");
  EXPECT_EQ(Stored("select count(*) from 外协件加工统计表 where 零件图号 like 'F-%'"),
            Stored("select 3 * (count(*) - 2) from 外协加工编号"));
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
  // The arrival columns of the line, as stored or as shown.
  String Stored() {
    return StoredText(
        "select printf('%g/%g/%g/%s/%d', [1st到货数量], 累计到货数量, 剩余累计, 到货状况, 两清状况) "
        "from 外协件加工统计表");
  }
  String Shown() {
    TADOQuery* lines = DataModule1->ADO_remember_find;
    String shown;
    for (const char* field : {"1st到货数量", "累计到货数量", "剩余累计"})
      shown += FloatToStr(lines->FieldByName(field)->GetAsFloat()) + "/";
    return shown + lines->FieldByName("到货状况")->GetAsString() + "/" +
           IntToStr(lines->FieldByName("两清状况")->GetAsBoolean());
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
                                    expected = arrive ? "8/8/0/是/1" : "0/0/8/否/0";
                                    return Runs(post);
                                  },
                                  [&](bool Done) {
                                    EXPECT_EQ(StoredText("select * from pragma_integrity_check"), "ok");
                                    if (!Done) {
                                      // The arrival rule posts the totals, the state and the settlement one after the other:
                                      // each post is whole, and what the line shows as saved is what is stored.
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

}  // namespace
