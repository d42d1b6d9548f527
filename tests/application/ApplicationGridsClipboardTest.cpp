// Two of the order form's line grids over the program's own database, used through the keys, the
// mouse and the indicator title's menu as a person does: lines copied from one order's grid and
// pasted into another's arrive with their numbers, dates and empty values; text from elsewhere
// fills the columns from the current one; deleting everything asks first.

#include <gtest/gtest.h>

#include <deque>

#include "grid/data/DBGridWubSelection.h"
#include "platform/testing/TestInput.h"
#include "platform/testing/vcl/TestDialogs.h"
#include "platform/vcl/Clipbrd.h"
#include "tests/application/ApplicationGridFixture.h"
#include "grid/data/DBGridWubPanels.h"
#include "grid/data/DBGridWubDataLink.h"

namespace {

const TDBGridWubEditActions kAllEditActions{geaCutWub, geaCopyWub, geaPasteWub, geaDeleteWub, geaSelectAllWub};

class ApplicationGridsClipboardTest : public ApplicationGridsTest {
protected:
  static constexpr const char* kOtherOrder = "2024030102";
  TADOQuery* Lines2 = nullptr;
  TDBGridWub* Grid2 = nullptr;

  void SetUp() override {
    ApplicationGridsTest::SetUp();
    Db.GetConnection()->Execute(
        "UPDATE 外协件加工统计表 SET 收货日期 = '2024-03-15 00:00:00' WHERE 零件图号 = 'A-100'");
    Db.GetConnection()->Execute(
        "UPDATE 外协件加工统计表 SET 收货日期 = '2024-04-02 00:00:00' WHERE 零件图号 = 'B-300'");
    Db.GetConnection()->Execute(String("INSERT INTO 外协件加工统计表 (编号, 零件图号, 零件名称, 数量) VALUES ('") +
                                kOtherOrder + "', 'Z-9', '垫片', 1)");
    Lines->Close();
    Lines->Open();
    Lines2 = Db.Query(String("select * from 外协件加工统计表 where 编号='") + kOtherOrder + "'");
    Lines2->Open();
    auto* source2 = new TDataSource(Form);
    source2->SetDataSet(Lines2);
    // The second grid is placed as the first, over the other order's lines.
    TDBGridWub* first = Grid;
    TDataSource* firstSource = Source;
    Grid = new TDBGridWub(Form);
    Grid->SetParent(Form);
    Source = source2;
    PlaceOrderFormGrid(8, 200, 980, 190);
    Grid2 = Grid;
    Grid = first;
    Source = firstSource;
    PlaceOrderFormGrid(8, 4, 980, 190);
    for (TDBGridWub* grid : {Grid, Grid2}) {
      grid->SetOptions(grid->GetOptions() + TDBGridOptions{dgMultiSelect});
      grid->SetEditActions(kAllEditActions);
    }
    Form->Show();
    Pump();
  }
  // The middle of a data cell: the data column and the data row shown.
  TPoint DataCell(TDBGridWub* G, Integer DataCol, Integer DataRow) {
    TRect r = G->CellRect(G->DataToRawColumn(DataCol), G->GetFixedRowCount() + DataRow);
    return TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  void ClickCell(TDBGridWub* G, Integer DataCol, Integer DataRow, UINT Modifiers = 0) {
    TPoint p = DataCell(G, DataCol, DataRow);
    ::Click(G->GetHandle(), p.X, p.Y, TTestButton::Left, Modifiers);
  }
  void ClickIndicator(TDBGridWub* G, Integer DataRow, UINT Modifiers = 0) {
    TRect r = G->CellRect(0, G->GetFixedRowCount() + DataRow);
    ::Click(G->GetHandle(), (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2, TTestButton::Left, Modifiers);
  }
  // The lines of a query as text, one "field=value" list a line, in the order of 零件图号.
  static std::vector<String> LineTexts(TADOQuery* Query) {
    std::vector<String> lines;
    for (Query->First(); !Query->GetEof(); Query->Next()) {
      String line;
      for (const char* name : {"零件图号", "零件名称", "数量", "单位", "单价", "总价", "收货日期", "备注"}) {
        TField* field = Query->FieldByName(name);
        line += String(name) + "=" + (field->IsNull() ? String("<null>") : field->GetAsString()) + " ";
      }
      lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
  }
};

TEST_F(ApplicationGridsClipboardTest, LinesCopiedFromOneOrderArriveWholeInAnother) {
  for (Integer row : {0, 1, 2}) ClickIndicator(Grid, row, MK_CONTROL);
  ASSERT_EQ(Grid->GetSelectedRows()->GetCount(), 3);
  PressKey('C', MK_CONTROL);
  // Into the other order's line, from its first column (a click on the current cell would open
  // its editor).
  ClickCell(Grid2, 1, 0);
  PressKey(VK_HOME);
  ASSERT_EQ(Grid2->GetSelectedIndex(), 0);
  PressKey('V', MK_CONTROL);
  // The first line overwrote the one that was there; the others were appended.
  std::vector<String> copied = LineTexts(Lines);
  EXPECT_EQ(LineTexts(Lines2), copied);
  ASSERT_EQ(copied.size(), 3u);
  EXPECT_EQ(copied[0].find("收货日期=<null>"), String::npos) << copied[0];
  EXPECT_NE(copied[0].find("单价=12.5 "), String::npos) << copied[0];
  EXPECT_NE(copied[1].find("收货日期=<null>"), String::npos) << copied[1];
  EXPECT_NE(copied[0].find("备注=<null>"), String::npos) << copied[0];
  Lines2->First();
  EXPECT_EQ(Lines2->FieldByName("收货日期")->GetAsDateTime(), EncodeDate(2024, 3, 15));
  // Stored: the line overwritten and the two appended (the order's number is no column of the grid;
  // the order form gives new lines theirs as they are made).
  EXPECT_EQ(Db.Stored("select count(*) from 外协件加工统计表 where 零件图号 in ('A-100', 'A-200', 'B-300')"), "6");
}

TEST_F(ApplicationGridsClipboardTest, TextFromElsewhereFillsTheColumnsFromTheCurrentOne) {
  Grid2->GetColumns()->GetItem(7)->SetVisible(false);  // 收货日期: 加工内容, 备注 and 项目名称 follow each other
  ClickCell(Grid2, 6, 0);
  Clipboard()->SetAsText("a\t\tb\r\n");
  PressKey(VK_INSERT, MK_SHIFT);
  Lines2->First();
  EXPECT_EQ(Lines2->FieldByName("加工内容")->GetAsString(), "a");
  EXPECT_EQ(Lines2->FieldByName("备注")->GetAsString(), "");
  EXPECT_EQ(Lines2->FieldByName("项目名称")->GetAsString(), "b");
  EXPECT_EQ(Lines2->FieldByName("零件图号")->GetAsString(), "Z-9") << "the columns before the current one stay";
  EXPECT_EQ(Lines2->GetRecordCount(), 1);
}

TEST_F(ApplicationGridsClipboardTest, SelectingEverythingThenTheMenusDeleteAsksFirst) {
  Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgConfirmDelete});
  Grid->GetIndicatorTitle()->SetTitleButton(true);
  ClickCell(Grid, 1, 0);
  PressKey('A', MK_CONTROL);
  ASSERT_EQ(Grid->GetSelection()->GetSelectionType(), gstAll);
  // In the menu: the last item is "全选", the one above it "删除".
  std::deque<std::function<void()>> script{[] {
    for (int key : {VK_END, VK_UP, VK_RETURN}) {
      InjectKey(key, true);
      InjectKey(key, false);
    }
  }};
  Backend.SetOnWait([&] {
    if (script.empty()) return;
    auto step = std::move(script.front());
    script.pop_front();
    step();
  });
  TDialogScript dialogs;
  std::vector<String> asked;
  AnswerQuestion(dialogs, asked, VK_ESCAPE);
  TRect title = Grid->CellRect(0, 0);
  ::Click(Grid->GetHandle(), (title.Left + title.Right) / 2, (title.Top + title.Bottom) / 2);
  Backend.SetOnWait(nullptr);
  EXPECT_EQ(asked, std::vector<String>{"Delete all selected records?"}) << "the question comes first";
  EXPECT_EQ(Lines->GetRecordCount(), 3) << "Cancel keeps every line";
  EXPECT_TRUE(dialogs.GetFailures().empty());
}

}  // namespace
