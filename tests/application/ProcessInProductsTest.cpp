// The work-in-progress list over unsettled saved lines, a settled one and one not yet saved: the
// planned totals recomputed and stored on showing and as a planned price is typed, the editing
// switch, the export and the picture with its row numbers, a partly arrived line and the footers.
#include <functional>

#include "application/U_process_in_products.h"
#include "platform/testing/TestExpect.h"
#include "tests/Screenshots.h"
#include "tests/application/RecordingSpreadsheet.h"
#include "tests/application/ScreenFixture.h"
#include "tests/ole/XlsxReader.h"

namespace {

class ProcessInProductsTest : public ScreenTest {
protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Execute(
        "INSERT INTO 外协件加工统计表 (编号, 零件图号, 零件名称, 剩余累计, 单位, 计划单价, 计划总价, 加工单位, "
        "加工内容, "
        "发货日期, 到货状况, 两清状况, 制表人) VALUES "
        "('W1', 'GEAR-1', '齿轮', 4, '件', 2.5, 99, '华东机械', '车削', '2024-03-04 00:00:00', '否', 0, '张三'), "
        "('W2', 'SHAFT-2', '轴', 5, '件', NULL, NULL, '华东机械', '磨削', '2024-03-05 00:00:00', '是', 0, '张三'), "
        "('W3', 'PIN-3', '销', 0, '个', 1, 1, '东方精工', '热处理', '2024-03-06 00:00:00', '是', 1, '张三'), "
        "('W4', 'BOLT-4', '螺栓', 6, '个', 1, 1, '东方精工', '热处理', '2024-03-07 00:00:00', '否', 0, ''), "
        "('W5', 'NUT-5', '螺母', 2, '个', 3, 0, '东方精工', '发黑', '2024-03-08 00:00:00', '否', 0, '张三')");
    Form = New<TF_process_in_products>(Main);
    Form->Show();
    Pump();
  }

  TADOQuery* Lines() const { return DataModule1->ADO_process_in_products; }
  String Listed() const {
    String numbers;
    for (Lines()->First(); !Lines()->GetEof(); Lines()->Next())
      numbers += Lines()->FieldByName("编号")->GetAsString() + " ";
    return numbers;
  }
  void ClickOn(TWinControl* Control) {
    Click(Control->GetHandle(), Control->GetWidth() / 2, Control->GetHeight() / 2);
    Pump();
  }
  void ClickCell(Integer RawCol) {
    TDBGridWub* grid = Form->DBGridWub1;
    const TRect r = grid->CellRect(RawCol, grid->GetRow());
    Click(grid->GetHandle(), (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    Pump();
  }

  TF_process_in_products* Form = nullptr;
};

TEST_F(ProcessInProductsTest, ShowingListsTheUnsettledSavedLinesWithTheirPlannedTotalsStored) {
  EXPECT_EQ(Form->GetCaption(), "在制品列表");
  EXPECT_EQ(Form->GetTop(), 105);
  EXPECT_EQ(Form->GetLeft(), 130);
  EXPECT_EQ(Listed(), "W1 W2 W5 ");
  EXPECT_EQ(Form->Label2->GetCaption(), "共 3 条记录");
  EXPECT_EQ(StoredText("select 计划总价 from 外协件加工统计表 where 编号='W1'"), "10");
  EXPECT_EQ(StoredText("select 计划总价 from 外协件加工统计表 where 编号='W2'"), "");  // no planned price
  EXPECT_EQ(StoredText("select 计划总价 from 外协件加工统计表 where 编号='W5'"), "6");
  EXPECT_EQ(StoredText("select 计划总价 from 外协件加工统计表 where 编号='W3'"), "1");  // settled: untouched

  // An arrival recorded meanwhile changes the outstanding quantity; the next showing follows it.
  Execute("UPDATE 外协件加工统计表 SET 剩余累计=1 WHERE 编号='W1'");
  Form->Hide();
  Form->Show();
  Pump();
  EXPECT_EQ(StoredText("select 计划总价 from 外协件加工统计表 where 编号='W1'"), "2.5");
}

TEST_F(ProcessInProductsTest, ALineThatCannotBeWrittenLeavesEveryPlannedTotalAsItWas) {
  Execute("UPDATE 外协件加工统计表 SET 剩余累计=8 WHERE 编号 IN ('W1', 'W5')");
  Execute(
      "CREATE TRIGGER refuse AFTER UPDATE OF 计划总价 ON 外协件加工统计表 WHEN new.编号='W5' "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  Form->Hide();
  EXPECT_RAISES_CONTAINING(Form->Show(), Exception, "refused");
  EXPECT_EQ(StoredText("select 计划总价 from 外协件加工统计表 where 编号='W1'"), "10");
  EXPECT_EQ(StoredText("select 计划总价 from 外协件加工统计表 where 编号='W5'"), "6");
}

TEST_F(ProcessInProductsTest, TheGridHasItsColumnsAndFooters) {
  TDBGridColumnsWub* columns = Form->DBGridWub1->GetColumns();
  ASSERT_EQ(columns->GetCount(), 11);
  EXPECT_EQ(columns->GetItem(0)->GetFieldName(), "");
  EXPECT_EQ(columns->GetItem(0)->GetTitle()->GetCaption(), "序");
  EXPECT_EQ(columns->GetItem(3)->GetTitle()->GetCaption(), "数量");
  const char* const statics[] = {nullptr, nullptr, "统      计：", "合", "计", "（小写）", nullptr, "元"};
  for (Integer i = 0; i < 8; ++i) {
    if (!statics[i]) continue;
    EXPECT_EQ(columns->GetItem(i)->GetFooter()->GetValueType(), fvtStaticText) << i;
    EXPECT_EQ(columns->GetItem(i)->GetFooter()->GetValue(), statics[i]);
  }
  EXPECT_EQ(columns->GetItem(6)->GetFooter()->GetValueType(), fvtSum);
  EXPECT_EQ(columns->GetItem(6)->GetFooter()->GetDisplayFormat(), "#0.00");
  for (Integer i = 6; i < 11; ++i) EXPECT_EQ(columns->GetItem(i)->GetReadOnly(), true) << i;
  EXPECT_FALSE(columns->GetItem(5)->GetReadOnly());
}

TEST_F(ProcessInProductsTest, TypingAPlannedPriceRecomputesThePlannedTotalAtOnce) {
  ASSERT_TRUE(Lines()->Locate("编号", "W1", {}));
  Pump();
  ClickCell(FirstPlannedPriceGridColumn - 1);
  EXPECT_FALSE(Form->DBGridWub1->GetOptions().Contains(dgEditing));
  EXPECT_TRUE(Form->DBGridWub1->GetOptions().Contains(dgRowSelect));
  ClickCell(FirstPlannedPriceGridColumn);
  EXPECT_TRUE(Form->DBGridWub1->GetOptions().Contains(dgEditing));
  EXPECT_FALSE(Form->DBGridWub1->GetOptions().Contains(dgRowSelect));
  PumpFor(GetDoubleClickTime() + 100);
  ClickCell(FirstPlannedPriceGridColumn);
  TypeText("3");
  PressKey(VK_TAB);
  Pump();
  // Tab leaves the last column that takes input for the next line, which posts this one.
  EXPECT_EQ(Lines()->FieldByName("编号")->GetAsString(), "W2");
  EXPECT_EQ(StoredText("select 计划单价 from 外协件加工统计表 where 编号='W1'"), "3");
  EXPECT_EQ(StoredText("select 计划总价 from 外协件加工统计表 where 编号='W1'"), "12");
}

// A planned price still being typed is stored by what the operator does next with the list, as
// by moving to another line: closing it by its button or its close box, exporting or printing it.
TEST_F(ProcessInProductsTest, APlannedPriceStillBeingTypedIsStoredByTheButtonsAndClosing) {
  TRecordingSpreadsheet excel;
  const std::pair<const char*, std::function<void()>> nextSteps[] = {
      {"退出", [this] { ClickOn(Form->BitBtn3); }},
      {"close box", [this] { PostMessage(Form->GetHandle(), WM_CLOSE, 0, 0); }},
      {"导出数据", [this] { ClickOn(Form->BitBtn2); }},
  };
  String price = "3";
  for (const auto& [step, take] : nextSteps) {
    Form = New<TF_process_in_products>(Main);  // its grid as the program starts it
    Form->Show();
    Pump();
    ASSERT_TRUE(Lines()->Locate("编号", "W1", {}));
    Pump();
    ClickCell(FirstPlannedPriceGridColumn);
    PumpFor(GetDoubleClickTime() + 100);
    ClickCell(FirstPlannedPriceGridColumn);
    TypeText(price);
    take();
    Pump();
    EXPECT_EQ(StoredText("select 计划单价 from 外协件加工统计表 where 编号='W1'"), price) << step;
    EXPECT_EQ(StoredText("select 计划总价 from 外协件加工统计表 where 编号='W1'"), IntToStr(4 * StrToInt(price)))
        << step;
    price = IntToStr(StrToInt(price) + 1);
  }
  TXlsxFile file(excel.SavedPath(ProcessInProductsExportName));
  EXPECT_EQ(file.CellIn(file.SheetXml(1), "F2").Value, "5") << "the workbook has the price just typed";
}

TEST_F(ProcessInProductsTest, ExportingWritesTheList) {
  TRecordingSpreadsheet excel;
  Form->BitBtn2->Click();
  TXlsxFile file(excel.SavedPath(ProcessInProductsExportName));
  const std::string xml = file.SheetXml(1);
  EXPECT_EQ(file.CellIn(xml, "A2").Value, "W1");
  EXPECT_EQ(file.CellIn(xml, "A4").Value, "W5");
  EXPECT_FALSE(file.CellIn(xml, "A5").Exists);
}

TEST_F(ProcessInProductsTest, Picture) { EXPECT_TRUE(MatchesReference(Form->GetHandle(), "process-in-products.png")); }

}  // namespace
