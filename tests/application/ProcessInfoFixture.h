#pragma once
// The order-entry form over the program's database with three companies (one with an apostrophe),
// the pick lists' contents, two saved orders (the second with recorded arrivals) and the counter
// at 7; the summary query and the locate dialog made as the program makes them, and an operator
// logged in.

#include <initializer_list>

#include "application/U_AppData.h"
#include "application/U_load.h"
#include "application/U_process_find.h"
#include "application/U_process_info.h"
#include "application/U_process_info_dialog.h"
#include "platform/rtl/DateTime.h"
#include "platform/testing/TestInput.h"
#include "tests/application/ScreenFixture.h"

class ProcessInfoTest : public ScreenTest {
protected:
  // The orders saved before each test.
  static constexpr const char* kFirstOrder = "202401026";
  static constexpr const char* kSecondOrder = "202401037";

  void SetUp() override {
    ScreenTest::SetUp();
    SetCurrentOperator({"张三", orOperator});
    Execute(
        "INSERT INTO 外协件加工单加工单位 (加工单位, 联系人, 电话, 身份证ID) VALUES "
        "('华东机械', '王工', '021-5555', '310101'), ('O''Brien 机加工', 'O''Neil', '010-1234', 'X9'), "
        "('华南铸造', '李工', '020-8888', '440101')");
    Execute("INSERT INTO 外协加工内容 (加工内容) VALUES ('车削'), ('镀锌'), ('热处理')");
    Execute("INSERT INTO 项目名称表 (项目名称) VALUES ('一号线'), ('二号线')");
    Execute("INSERT INTO SysAddNumber (Number, Mode) VALUES (7, 1)");
    Execute(String("INSERT INTO 外协加工编号 (外协加工编号, 制表人, 加工单位) VALUES ('") + kFirstOrder +
            "', '张三', '华东机械'), ('" + kSecondOrder + "', '李四', '华南铸造')");
    Execute(String("INSERT INTO 外协件加工统计表 (编号, 零件图号, 零件名称, 数量, 单位, 单价, 总价, 加工单位, 联系人, "
                   "电话, 身份证ID, 发货日期, 制表人, 到货状况, [1st到货数量], [2nd到货数量], [3rd到货数量], "
                   "累计到货数量, 剩余累计, 计划单价, 计划总价) VALUES "
                   "('") +
            kFirstOrder +
            "', 'A-1', '轴', 2, '件', 10, 20, '华东机械', '王工', '021-5555', "
            "'310101', '2024-01-02 00:00:00', '张三', '否', 0, 0, 0, 0, 2, 0, 0), "
            "('" +
            kSecondOrder +
            "', 'B-1', '齿轮', 10, '个', 3, 30, '华南铸造', '李工', '020-8888', "
            "'440101', '2024-01-03 00:00:00', '李四', '是', 6, 0, 0, 6, 4, 1.5, 6), "
            "('" +
            kSecondOrder +
            "', 'B-2', '轴套', 5, '个', 2, 10, '华南铸造', '李工', '020-8888', "
            "'440101', '2024-01-03 00:00:00', '李四', '否', 0, 0, 0, 0, 5, 0, 0)");
    F_process_find = New<TF_process_find>(Main);
    F_process_info_dialog = New<TF_process_info_dialog>(Main);
    Form = New<TF_process_info>(Main);
    Form->Show();
    Pump();
  }
  void TearDown() override {
    SetCurrentOperator({});
    ScreenTest::TearDown();
  }

  TADOQuery* Lines() const { return DataModule1->ADO_process_info; }
  TADOQuery* Headers() const { return DataModule1->ADO_process_info_Master; }
  // What the database holds: one value, or the count of rows a condition gives.
  String Stored(const String& Sql) {
    auto query = std::make_unique<TADOQuery>(nullptr);
    query->SetConnection(DataModule1->ADOConnection1);
    query->GetSQL()->SetText(Sql);
    query->Open();
    return query->IsEmpty() ? String("(none)") : query->GetFields().GetField(0)->GetAsString();
  }
  String Today(Integer Counter) const { return FormatBillNo(Date(), Counter); }
  // Lines with these drawing numbers and a quantity, in the order on screen, as "增行" adds them.
  void AddLines(std::initializer_list<const char*> Drawings, double Quantity) {
    for (const char* drawing : Drawings) {
      if (Lines()->GetState() != dsInsert) Form->ToolButton11Click(nullptr);
      Lines()->FieldByName("零件图号")->SetAsString(drawing);
      Lines()->FieldByName("数量")->SetAsFloat(Quantity);
      Lines()->Post();
    }
  }

  // ---- a person's input ----
  void ClickOn(TControl* Control) {
    TPoint centre = Control->ClientToScreen({Control->GetWidth() / 2, Control->GetHeight() / 2});
    ClickAtScreen(centre);
  }
  void ClickAtScreen(TPoint Screen) {
    HWND window = WindowFromPoint(Screen);
    POINT client = Screen;
    ScreenToClient(window, &client);
    Click(window, client.X, client.Y);
    Pump();
  }
  // Chooses the first company of the order's list as the clerk does: open it, Down, Enter.
  void ChooseFirstCompany() {
    ClickOn(Form->qvComboBox1);
    PressKey(VK_DOWN, MK_ALT);
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    Pump();
  }
  void ClickGridCell(Integer Column, Integer Row) {
    TRect cell = Form->DBGridWub1->CellRect(Column + 1, Row);
    Click(Form->DBGridWub1->GetHandle(), (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
    Pump();
  }

  TF_process_info* Form = nullptr;
};
