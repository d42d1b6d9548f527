// The program's two grids laid out over its own database: the order form's line grid (ten columns,
// a footer row with "合计：" and the sum of 总价) and the arrival query's grid (hidden columns,
// widths fitted to the grid).

#include <gtest/gtest.h>

#include "tests/grid/ApplicationGridFixture.h"

namespace {

TEST_F(ApplicationGridsTest, TheOrderFormsLineGrid) {
  PlaceOrderFormGrid(8, 120, 980, 260);
  Form->Show();
  Pump();

  ASSERT_EQ(Grid->GetColCount(), 11);
  EXPECT_EQ(Grid->GetColWidths(0), Grid->IndicatorWidth());
  for (Integer i = 0; i < 10; ++i)
    EXPECT_EQ(Grid->GetColWidths(i + 1), kOrderColumns[i].width) << kOrderColumns[i].field;
  EXPECT_EQ(Grid->GetColumns()->GetItem(7)->GetTitle()->GetCaption(), "计划收货日期");
  EXPECT_EQ(Grid->GetColumns()->GetItem(0)->GetTitle()->GetCaption(), "零件图号");
  EXPECT_EQ(Grid->GetRowCount(), 1 + 3);
  EXPECT_EQ(Grid->GetContraRowCount(), 1);
  Integer areaCol = 0, areaRow = 0;
  EXPECT_EQ(Grid->GetCellType(2, Grid->GetRowCount(), areaCol, areaRow), kCellAreaFooterRow | kCellAreaDataColumn);
  EXPECT_EQ(Grid->GetColumns()->GetItem(areaCol)->FooterOfRow(areaRow)->GetValue(), "合计：");

  TColumnFooterWub* total = Grid->GetColumns()->GetItem(5)->GetFooter();
  ASSERT_NE(total->GetSum(), nullptr);
  EXPECT_EQ(total->GetSum()->GetFieldName(), "总价");
  EXPECT_EQ(total->GetSum()->GetTotal().GetRaw(), StoredSum());
  EXPECT_EQ(StoredSum(), 1635000);
  ASSERT_TRUE(Lines->Locate("零件图号", "A-200", {}));
  Lines->Edit();
  Lines->FieldByName("总价")->SetAsFloat(100.25);
  Lines->Post();
  EXPECT_EQ(total->GetSum()->GetTotal().GetRaw(), StoredSum());
  EXPECT_EQ(StoredSum(), 1427500);
}

TEST_F(ApplicationGridsTest, TheArrivalQuerysGrid) {
  PlaceArrivalQueryGrid(0, 0, 988, 300);
  Form->Show();
  Pump();

  ASSERT_EQ(Grid->GetColCount(), 23);
  Integer extent = Grid->GetColWidths(0) + 1, visible = 0;
  for (Integer i = 0; i < 22; ++i) {
    Integer width = Grid->GetColWidths(i + 1);
    if (!kArrivalColumns[i].shown) {
      EXPECT_EQ(width, -1) << kArrivalColumns[i].field << " keeps its place with no width";
      continue;
    }
    ++visible;
    EXPECT_GT(width, 0) << kArrivalColumns[i].field;
    extent += width + 1;
  }
  EXPECT_EQ(visible, 18);
  EXPECT_EQ(extent, Grid->GetClientWidth()) << "the columns fill the grid";

  // Column 13 (1st到货数量) counts the hidden columns before it.
  TRect cell = Grid->CellRect(13, 1);
  TGridCoord hit = Grid->MouseToCell((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
  EXPECT_EQ(hit.X, 13);
  EXPECT_EQ(Grid->GetColumns()->GetItem(hit.X - 1)->GetFieldName(), "1st到货数量");
  EXPECT_EQ(Grid->GetColumns()->GetItem(7)->GetFooter()->GetSum()->GetTotal().GetRaw(), 1635000);
}

}  // namespace
