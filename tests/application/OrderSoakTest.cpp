// Two workstations (two processes) saving orders into one database file at once, each through the
// order-entry form's own save: a fixed amount of work, after which every order holds exactly
// its own lines under a number of its own.
#include <sys/wait.h>
#include <unistd.h>

#include "application/U_load.h"
#include "application/U_process_info.h"
#include "tests/application/ScreenFixture.h"

namespace {

constexpr int kOrders = 40;  // per workstation
constexpr int kLines = 20;   // per order

class OrderSoakTest : public ScreenTest {
protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Execute("INSERT INTO 外协件加工单加工单位 (加工单位) VALUES ('华东机械')");
  }
  void TearDown() override {
    SetCurrentOperator({});
    ScreenTest::TearDown();
  }

  // Saves the orders of the workstation Tag: order k's lines have the drawing numbers
  // "<Tag><k>#<line>".
  void SaveOrders(const String& Tag) {
    SetCurrentOperator({Tag, orOperator});
    auto* form = New<TF_process_info>(Main);
    form->Show();
    TADOQuery* lines = DataModule1->ADO_process_info;
    for (int k = 1; k <= kOrders; ++k) {
      form->ToolButton3Click(nullptr);
      for (int line = 1; line <= kLines; ++line) {
        if (lines->GetState() != dsInsert) form->ToolButton11Click(nullptr);
        lines->FieldByName("零件图号")->SetAsString(Tag + IntToStr(k) + "#" + IntToStr(line));
        lines->FieldByName("数量")->SetAsFloat(1);
        lines->Post();
      }
      form->qvComboBox1->SetText("华东机械");
      Script->ClickMessageBox(IDOK);
      form->ToolButton6Click(nullptr);
    }
  }
  // How many headers a condition on the header h gives.
  String HeadersWhere(const String& Condition) {
    return StoredText("select count(*) from 外协加工编号 h where " + Condition);
  }
};

TEST_F(OrderSoakTest, TwoWorkstationsSavingAtOnceKeepEveryOrderWhole) {
  TADOConnection* connection = DataModule1->ADOConnection1;
  connection->Close();  // each process opens its own
  const pid_t other = fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    int status = 1;
    try {
      connection->Open();
      SaveOrders("B");
      status = HasFailure() ? 1 : 0;
    } catch (...) {}
    _exit(status);
  }
  connection->Open();
  EXPECT_NO_THROW(SaveOrders("A"));
  int status = 0;
  ASSERT_EQ(waitpid(other, &status, 0), other);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other workstation failed";

  EXPECT_EQ(StoredText("select * from pragma_integrity_check"), "ok");
  EXPECT_EQ(HeadersWhere("1"), IntToStr(2 * kOrders));
  EXPECT_EQ(StoredText("select count(distinct 外协加工编号) from 外协加工编号"), IntToStr(2 * kOrders));
  EXPECT_EQ(StoredText("select count(*) from 外协件加工统计表"), IntToStr(2 * kOrders * kLines));
  EXPECT_EQ(HeadersWhere("(select count(*) from 外协件加工统计表 where 编号 = h.外协加工编号) <> " + IntToStr(kLines)),
            "0")
      << "orders with other than their own lines";
  EXPECT_EQ(HeadersWhere("exists (select * from 外协件加工统计表 where 编号 = h.外协加工编号 and "
                         "(substr(零件图号, 1, 1) <> h.制表人 or 制表人 <> h.制表人))"),
            "0")
      << "orders with a line of the other workstation";
  EXPECT_EQ(HeadersWhere("(select count(distinct substr(零件图号, 1, instr(零件图号, '#'))) from 外协件加工统计表 "
                         "where 编号 = h.外协加工编号) <> 1"),
            "0")
      << "orders with lines of two orders";
}

}  // namespace
