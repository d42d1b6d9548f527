// Order numbering and the dataset routines.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

#include "application/U_AppData.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/testing/TestExpect.h"
#include "platform/testing/TestFixtures.h"
#include "platform/vcl/DBGrids.h"
#include "tests/application/AppFixture.h"

class AppDataTest : public AppFixture {
protected:
  void SetUp() override {
    AppFixture::SetUp();
    file_ = PreparedDatabase();
    conn = Connect(file_);
  }
  Integer StoredCounterRows() { return Query(conn, "select * from SysAddNumber")->GetRecordCount(); }
  String file_;
  TADOConnection* conn = nullptr;
};

TEST_F(AppDataTest, PeekWithoutACounterRowGivesOneAndWritesNothing) {
  EXPECT_EQ(GetAddNumberOn(conn, 0), 1);
  EXPECT_EQ(GetAddNumberOn(conn, 0), 1);
  EXPECT_EQ(StoredCounterRows(), 0);
  EXPECT_EQ(GetAddNumberOn(conn, 1), 1);
  TADOQuery* row = Query(conn, " SELECT * FROM SysAddNumber where Mode=1");
  ASSERT_EQ(row->GetRecordCount(), 1);
  EXPECT_EQ(row->FieldByName("Number")->GetAsInteger(), 1);
}

TEST_F(AppDataTest, PeekRepeatsUntilACommitTakesTheValue) {
  struct Step {
    Integer op;
    Integer expected;
  };
  const Step steps[] = {{0, 1}, {1, 1}, {0, 2}, {0, 2}, {1, 2}, {1, 3}, {0, 4}};
  for (const Step& s : steps) EXPECT_EQ(GetAddNumberOn(conn, s.op), s.expected) << "op " << s.op;
  EXPECT_EQ(StoredCounterRows(), 1);
  EXPECT_FALSE(conn->IsInTransaction());
}

TEST_F(AppDataTest, CountersBeyondTenThousandMakeLongerNumbersThatTheColumnsHold) {
  conn->Execute("insert into SysAddNumber (Number, Mode) values (9999, 1)");
  EXPECT_EQ(GetAddNumberOn(conn, 0), 10000);
  EXPECT_EQ(GetAddNumberOn(conn, 1), 10000);

  const TDateTime day = EncodeDate(2024, 3, 5);
  struct Case {
    Integer counter;
    const char* number;
  };
  const Case cases[] = {
      {7, "202403057"}, {123, "20240305123"}, {10000, "2024030510000"}, {123456789, "20240305123456789"}};
  for (const Case& k : cases) {
    String number = FormatBillNo(day, k.counter);
    EXPECT_EQ(number, k.number);
    // The header and a line keep the whole number.
    TADOQuery* header = Query(conn, "select * from 外协加工编号");
    header->Append();
    header->FieldByName("外协加工编号")->SetAsString(number);
    header->Post();
    TADOQuery* line = Query(conn, "select * from 外协件加工统计表");
    line->Append();
    line->FieldByName("编号")->SetAsString(number);
    line->Post();
  }
  TADOQuery* headers = Query(conn, "select * from 外协加工编号 order by 序号");
  headers->Last();
  EXPECT_EQ(headers->FieldByName("外协加工编号")->GetAsString(), "20240305123456789");
  TADOQuery* lines = Query(conn, "select * from 外协件加工统计表 where 编号='2024030510000'");
  EXPECT_EQ(lines->GetRecordCount(), 1);
}

// The counter is the first row the counter query gives; a commit changes that row alone.
TEST_F(AppDataTest, CommitChangesOnlyTheCounterRowItRead) {
  conn->Execute("insert into SysAddNumber (Number, Mode) values (5, 1)");
  conn->Execute("insert into SysAddNumber (Number, Mode) values (9, 1)");
  conn->Execute("insert into SysAddNumber (Number, Mode) values (100, 2)");
  EXPECT_EQ(GetAddNumberOn(conn, 0), 6);
  EXPECT_EQ(GetAddNumberOn(conn, 1), 6);
  EXPECT_EQ(GetAddNumberOn(conn, 1), 7);
  EXPECT_EQ(GetAddNumberOn(conn, 0), 8);
  TADOQuery* rows = Query(conn, "select Number, Mode from SysAddNumber order by rowid");
  std::vector<std::pair<Int64, Int64>> stored;
  for (; !rows->GetEof(); rows->Next())
    stored.emplace_back(rows->GetFields()[0]->GetAsLargeInt(), rows->GetFields()[1]->GetAsLargeInt());
  EXPECT_EQ(stored, (std::vector<std::pair<Int64, Int64>>{{7, 1}, {9, 1}, {100, 2}}));
}

// Beyond the largest Integer an order number would turn negative: the counter refuses and stays.
TEST_F(AppDataTest, ACounterAtTheLargestIntegerIsRefusedAndStays) {
  struct Case {
    Int64 stored;
    Integer op;
    Integer expected;  // 0: refused
  };
  const Case cases[] = {
      {2147483645, 1, 2147483646}, {2147483646, 0, 2147483647}, {2147483646, 1, 2147483647},
      {2147483647, 0, 0},          {2147483647, 1, 0},          {4294967296, 1, 0},
  };
  for (const Case& k : cases) {
    conn->Execute("delete from SysAddNumber");
    conn->Execute("insert into SysAddNumber (Number, Mode) values (" + IntToStr(k.stored) + ", 1)");
    const Int64 after = k.expected && k.op == 1 ? k.expected : k.stored;
    if (k.expected) {
      EXPECT_EQ(GetAddNumberOn(conn, k.op), k.expected) << k.stored;
      EXPECT_EQ(FormatBillNo(EncodeDate(2024, 3, 5), k.expected), "20240305" + IntToStr(k.expected));
    } else {
      EXPECT_RAISES_CONTAINING(GetAddNumberOn(conn, k.op), EDatabaseError, "已到最大值2147483647")
          << k.stored << " op " << k.op;
    }
    EXPECT_FALSE(conn->IsInTransaction());
    TADOQuery* row = Query(conn, " SELECT * FROM SysAddNumber where Mode=1");
    ASSERT_EQ(row->GetRecordCount(), 1);
    EXPECT_EQ(row->FieldByName("Number")->GetAsLargeInt(), after) << k.stored << " op " << k.op;
  }
}

TEST_F(AppDataTest, AnUnreadableCounterIsReportedNotAnsweredWithOne) {
  conn->Execute("drop table SysAddNumber");
  for (Integer op : {0, 1}) {
    EXPECT_RAISES_CONTAINING(GetAddNumberOn(conn, op), EDatabaseError, "计数器") << "op " << op << " gave a number";
    EXPECT_FALSE(conn->IsInTransaction());
  }
}

TEST_F(AppDataTest, AnUnknownOperationIsRefused) {
  EXPECT_THROW(GetAddNumberOn(conn, 2), EInvalidOperation);
  EXPECT_EQ(StoredCounterRows(), 0);
}

// Two workstations, each with its own connection, commit numbers at the same time.
TEST_F(AppDataTest, TwoConnectionsCommittingTogetherNeverGetTheSameNumber) {
  const int perWorkstation = 60;
  conn->Close();
  std::vector<pid_t> children;
  for (int w = 0; w < 2; ++w) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int status = 0;
      try {
        TADOConnection c(nullptr);
        c.SetConnectionString(AppConnectionString(file_));
        c.SetLoginPrompt(false);
        c.SetMode(cmShareDenyNone);
        std::ofstream out(Path("numbers" + std::to_string(w)));
        for (int i = 0; i < perWorkstation; ++i) out << GetAddNumberOn(&c, 1) << "\n";
      } catch (...) {
        status = 1;
      }
      _exit(status);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::multiset<int> numbers;
  for (int w = 0; w < 2; ++w) {
    std::ifstream in(Path("numbers" + std::to_string(w)));
    for (int n; in >> n;) numbers.insert(n);
  }
  ASSERT_EQ(numbers.size(), 2u * perWorkstation);
  std::set<int> distinct(numbers.begin(), numbers.end());
  EXPECT_EQ(distinct.size(), numbers.size());
  EXPECT_EQ(*distinct.begin(), 1);
  EXPECT_EQ(*distinct.rbegin(), 2 * perWorkstation);
}

// ---- FindEmptyRow -------------------------------------------------------------------------------

class FindEmptyRowTest : public AppDataTest {
protected:
  // Lines whose 数量 are the given values (NaN: empty), in order.
  TADOQuery* Lines(const std::vector<double>& quantities) {
    conn->BeginTrans();
    for (size_t i = 0; i < quantities.size(); ++i) {
      String qty = std::isnan(quantities[i]) ? String("NULL") : std::to_string(quantities[i]);
      conn->Execute("insert into 外协件加工统计表 (编号, 零件图号, 数量) values ('1', 'P" + std::to_string(i + 1) +
                    "', " + qty + ")");
    }
    conn->CommitTrans();
    return Query(conn, "select * from 外协件加工统计表 order by 序号");
  }
};

TEST_F(FindEmptyRowTest, FindsTheFirstEmptyOrMatchingRowAndKeepsThePosition) {
  const double empty = std::nan("");
  struct Case {
    std::vector<double> quantities;
    Integer startAt;  // record number made current first (0: none)
    Integer expected;
  };
  const std::vector<Case> cases = {
      {{10, 5, empty, 7, 0}, 4, 3}, {{10, 5, 8, 7, 0}, 2, 5}, {{0, 5, empty}, 3, 1}, {{1, 2, 3}, 2, 0}, {{}, 0, 0},
  };
  for (const Case& k : cases) {
    conn->Execute("delete from 外协件加工统计表");
    TADOQuery* q = Lines(k.quantities);
    if (k.startAt) q->SetRecNo(k.startAt);
    EXPECT_EQ(FindEmptyRow(q, "数量", 0), k.expected);
    if (k.startAt) {
      EXPECT_EQ(q->GetRecNo(), k.startAt);
    }
    EXPECT_FALSE(q->ControlsDisabled());
  }
}

TEST_F(FindEmptyRowTest, AnUnknownFieldIsAnErrorThatLeavesTheDatasetAsItWas) {
  TADOQuery* q = Lines({1, 2, 3});
  q->SetRecNo(2);
  EXPECT_THROW(FindEmptyRow(q, "没有这列", 0), EDatabaseError);
  EXPECT_EQ(q->GetRecNo(), 2);
  EXPECT_FALSE(q->ControlsDisabled());
}

// The lines of an order on a grid, as order entry holds them (batch-optimistic): saving first
// looks for a line without a quantity while the operator may have arrowed past the last line.
class FindEmptyRowOnScreenTest : public TAppFixtureOn<THeadlessTest> {
protected:
  void SetUp() override {
    TAppFixtureOn::SetUp();
    App.reset(new TApplication(nullptr));
    conn = Connect(PreparedDatabase());
    conn->BeginTrans();
    for (const char* line : {"('1', 'P1', 10)", "('1', 'P2', 5)", "('1', 'P3', 7)"})
      conn->Execute(String("insert into 外协件加工统计表 (编号, 零件图号, 数量) values ") + line);
    conn->CommitTrans();
  }
  void TearDown() override {
    App.reset();
    TAppFixtureOn::TearDown();
  }
  // The lines on a grid in a form, the grid focused on the drawing-number column.
  TADOQuery* ShowLines() {
    TADOQuery* lines = Own(new TADOQuery(nullptr));
    lines->SetConnection(conn);
    lines->SetCursorType(ctStatic);
    lines->SetLockType(ltBatchOptimistic);
    lines->GetSQL()->SetText("select * from 外协件加工统计表 where 编号='1' order by 序号");
    lines->Open();
    TForm* form = TForm::CreateNew(App.get());
    form->SetBounds(20, 20, 600, 300);
    auto* source = new TDataSource(form);
    source->SetDataSet(lines);
    auto* grid = new TDBGrid(form);
    grid->SetBounds(0, 0, 580, 260);
    grid->SetParent(form);
    grid->SetDataSource(source);
    form->Show();
    grid->SetFocus();
    grid->SetSelectedIndex(lines->FieldByName("零件图号")->GetIndex());
    PumpMessages();
    return lines;
  }
  std::unique_ptr<TApplication> App;
  TADOConnection* conn = nullptr;
};

TEST_F(FindEmptyRowOnScreenTest, ALineAppendedPastTheLastIsLeftAsAnyMoveLeavesItAndTheControlsFollowAgain) {
  struct Case {
    const char* typed;  // into the appended line's drawing number; empty: untouched
    Integer answer;     // the line without a quantity
    Integer lines, current;
  };
  const Case cases[] = {
      {"", 0, 3, 3},    // dropped, as leaving it would: the grid is back on the last line
      {"P4", 4, 4, 4},  // kept (into the batch), and it has no quantity yet
  };
  for (const Case& k : cases) {
    TADOQuery* lines = ShowLines();
    PressKey(VK_END, MK_CONTROL);
    PressKey(VK_DOWN);  // past the last line: a new one is appended
    ASSERT_EQ(lines->GetState(), dsInsert) << k.typed;
    if (*k.typed) TypeText(k.typed);

    EXPECT_EQ(FindEmptyRow(lines, "数量", 0), k.answer) << k.typed;
    EXPECT_FALSE(lines->ControlsDisabled()) << k.typed;
    EXPECT_EQ(lines->GetState(), dsBrowse) << k.typed;
    EXPECT_EQ(lines->GetRecordCount(), k.lines) << k.typed;
    EXPECT_EQ(lines->GetRecNo(), k.current) << k.typed;
    if (*k.typed) {
      EXPECT_EQ(lines->FieldByName("零件图号")->GetAsString(), k.typed);
    }
    // The grid hears the dataset again: the operator moves on from where it stands.
    PressKey(VK_UP);
    EXPECT_EQ(lines->GetRecNo(), k.current - 1) << k.typed;
  }
}

TEST_F(FindEmptyRowOnScreenTest, ALineThatCannotBePostedIsAnErrorThatKeepsTheEditAndTheControls) {
  TADOQuery* lines = ShowLines();
  lines->SetBeforePost(TDataSetNotifyEvent::FromFunction([](TDataSet*) { throw EDatabaseError("磁盘已满"); }));
  PressKey(VK_DOWN);
  TypeText("X9");
  ASSERT_EQ(lines->GetState(), dsEdit);

  EXPECT_THROW(FindEmptyRow(lines, "数量", 0), EDatabaseError);
  EXPECT_FALSE(lines->ControlsDisabled());
  EXPECT_EQ(lines->GetState(), dsEdit);
  EXPECT_EQ(lines->GetRecNo(), 2);
  EXPECT_EQ(lines->FieldByName("零件图号")->GetAsString(), "X9");
}
