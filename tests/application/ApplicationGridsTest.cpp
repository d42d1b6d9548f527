// The program's two grids laid out over its own database: the order form's line grid (ten columns,
// a footer row with "合计：" and the sum of 总价), its lines edited in place as a person does, and
// the arrival query's grid (hidden columns, widths fitted to the grid).

#include <gtest/gtest.h>

#include "application/U_data.h"
#include "grid/data/DBGridWubInplaceEdit.h"
#include "platform/testing/TestInput.h"
#include "platform/testing/TestPixels.h"
#include "platform/testing/vcl/TestControls.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/application/ApplicationGridFixture.h"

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

// The order form's lines edited as a person does, with the data module's rule that recomputes 总价
// from 数量 and 单价, and 单位's pick list of 16 rows.
class OrderLinesEditingTest : public ApplicationGridsTest {
protected:
  TColumnWub* Unit = nullptr;
  void SetUp() override {
    ApplicationGridsTest::SetUp();
    for (const char* field : {"数量", "单价"})
      Lines->FieldByName(field)->SetOnChange(
          TFieldNotifyEvent::FromFunction([](TField* F) { UpdateLineTotals(F->GetDataSet()); }));
    PlaceOrderFormGrid(8, 120, 980, 260);
    Unit = Grid->GetColumns()->GetItem(3);
    Unit->GetPickList()->SetCommaText("件,个,套,台,根,米,千克,吨,对,副,片,块,张,组,箱,桶,卷,批");
    Form->Show();
    Grid->SetFocus();
    Pump();
  }
  TDBGridInplaceEdit* Editor() { return dynamic_cast<TDBGridInplaceEdit*>(Grid->GetInplaceEditor()); }
  String TotalFooter() { return Grid->FooterValueText(0, Grid->GetColumns()->GetItem(5)); }
};

TEST_F(OrderLinesEditingTest, QuantityAndPriceRecomputeTheTotalAndTheFooterFollows) {
  ASSERT_TRUE(Lines->Locate("零件图号", "A-100", {}));
  Grid->SetSelectedIndex(2);
  TypeText("3");
  PressKey(VK_TAB);
  PressKey(VK_TAB);
  ASSERT_EQ(Grid->GetSelectedIndex(), 4) << "Tab went on to 单价";
  TypeText("10");
  PressKey(VK_TAB);
  EXPECT_DOUBLE_EQ(Lines->FieldByName("数量")->GetAsFloat(), 3);
  EXPECT_DOUBLE_EQ(Lines->FieldByName("单价")->GetAsFloat(), 10);
  EXPECT_DOUBLE_EQ(Lines->FieldByName("总价")->GetAsFloat(), 30);
  Lines->Post();
  Pump();
  EXPECT_EQ(TotalFooter(), "168.5") << "30 + 121 + 17.5";
}

// A number holds one decimal point: a second is refused as it is typed, as a letter is, so that
// leaving the cell finds a number; one typed over a selection holding the first is taken.
TEST_F(OrderLinesEditingTest, ASecondDecimalPointInANumberCellIsRefusedAsTyped) {
  ASSERT_TRUE(Lines->Locate("零件图号", "A-100", {}));
  Grid->SetSelectedIndex(4);  // 单价
  TypeText("1.5.2x,");
  ASSERT_NE(Editor(), nullptr);
  EXPECT_EQ(Editor()->GetText(), "1.52");
  PressKey(VK_HOME);
  PressKey(VK_RIGHT, MK_SHIFT);
  PressKey(VK_RIGHT, MK_SHIFT);
  TypeText(".");
  EXPECT_EQ(Editor()->GetText(), ".52");
  PressKey(VK_TAB);
  EXPECT_DOUBLE_EQ(Lines->FieldByName("单价")->GetAsFloat(), 0.52);
}

// What is pasted into a cell is what leaving the cell writes, as what is typed is.
TEST_F(OrderLinesEditingTest, WhatIsPastedIntoACellIsWhatLeavingItWrites) {
  ASSERT_TRUE(Lines->Locate("零件图号", "A-100", {}));
  for (Integer column : {1, 4}) {  // 零件名称, 单价
    Grid->SetSelectedIndex(column);
    PressKey(VK_F2);
    ASSERT_NE(Editor(), nullptr);
    PressKey(VK_HOME);
    PressKey(VK_END, MK_SHIFT);
    Clipboard()->SetAsText(column == 1 ? "法兰盘" : "2.75");
    PressKey('V', MK_CONTROL);
    PressKey(VK_TAB);
  }
  EXPECT_EQ(Lines->FieldByName("零件名称")->GetAsString(), "法兰盘");
  EXPECT_DOUBLE_EQ(Lines->FieldByName("单价")->GetAsFloat(), 2.75);
}

// A paste keeps to the same rule at once: one that would give the number a second decimal point
// is refused whole, the text staying as it was; one replacing the selection that holds the first
// is taken.
TEST_F(OrderLinesEditingTest, APasteGivingANumberCellASecondDecimalPointIsRefused) {
  ASSERT_TRUE(Lines->Locate("零件图号", "A-100", {}));
  Grid->SetSelectedIndex(4);  // 单价
  TypeText("1.5");
  ASSERT_NE(Editor(), nullptr);
  // Pasted at the end of the text, or over the whole of it.
  auto paste = [&](const char* Text, bool WholeText) {
    if (WholeText) PressKey(VK_HOME);
    PressKey(VK_END, WholeText ? MK_SHIFT : 0);
    Clipboard()->SetAsText(Text);
    PressKey('V', MK_CONTROL);
    return Editor()->GetText();
  };
  EXPECT_EQ(paste("2.5", false), "1.5");
  EXPECT_EQ(paste("1.2.3", true), "1.5") << "two points of its own";
  EXPECT_EQ(paste("25", false), "1.525");
  EXPECT_EQ(paste("2.75", true), "2.75");
  PressKey(VK_TAB);
  EXPECT_DOUBLE_EQ(Lines->FieldByName("单价")->GetAsFloat(), 2.75);
}

TEST_F(OrderLinesEditingTest, TheUnitListOpensSixteenRowsHighIsSearchedAndClosed) {
  Grid->SetSelectedIndex(3);
  PressKey(VK_F2);
  PressKey(VK_DOWN, MK_ALT);
  TDBGridInplaceEdit* editor = Editor();
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(editor->IsListVisible());
  TPopupListboxWub* list = editor->GetPickList();
  EXPECT_EQ(list->GetHeight(), 16 * list->GetItemHeight() + 4);
  editor->SelectAllText();
  TypeText("套");
  EXPECT_EQ(editor->GetText(), "套");
  EXPECT_EQ(list->GetItemIndex(), 2) << "the search selects the unit in the open list";
  PressKey(VK_RETURN);
  EXPECT_FALSE(editor->IsListVisible());
  EXPECT_EQ(editor->GetText(), "套");
  PressKey(VK_DOWN, MK_ALT);
  PressKey(VK_DOWN);
  PressKey(VK_ESCAPE);
  EXPECT_EQ(editor->GetText(), "套") << "Escape restores the text";
  PressKey(VK_TAB);
  EXPECT_EQ(Lines->FieldByName("单位")->GetText(), "套");
}

TEST_F(OrderLinesEditingTest, DownOnTheLastLineAppendsAndEscapeCancelsItUntouched) {
  PressKey(VK_END, MK_CONTROL);
  PressKey(VK_DOWN);
  EXPECT_EQ(Lines->GetState(), dsInsert);
  PressKey(VK_ESCAPE);
  EXPECT_EQ(Lines->GetState(), dsBrowse);
  EXPECT_EQ(Lines->GetRecordCount(), 3);
}

TEST_F(OrderLinesEditingTest, LeavingTheGridWritesWhatWasTyped) {
  auto* other = new TEdit(Form);
  other->SetBounds(8, 8, 100, 24);
  other->SetParent(Form);
  ASSERT_TRUE(Lines->Locate("零件图号", "A-200", {}));
  Grid->SetSelectedIndex(6);
  TypeText("镀锌");
  other->SetFocus();
  Pump();
  EXPECT_EQ(Lines->FieldByName("加工内容")->GetText(), "镀锌");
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

// The order form's line grid (false) and the arrival query's grid (true), each placed as its
// screen places it.
class ApplicationGridsRowsTest : public ApplicationGridsTest, public ::testing::WithParamInterface<bool> {};

// The current line moves with the dataset (as the screens move it when they show, browse and
// recompute): the line it left, and every line between, are painted as any line is, not as
// selected.
TEST_P(ApplicationGridsRowsTest, OnlyTheCurrentLineIsPaintedSelected) {
  if (GetParam())
    PlaceArrivalQueryGrid(0, 0, 988, 300);
  else
    PlaceOrderFormGrid(0, 0, 988, 300);
  Form->Show();
  Lines->First();
  Grid->SetFocus();
  Pump();
  Lines->Last();
  Pump();
  EXPECT_FALSE(Grid->TCustomGridWub::GetOptions().Contains(gwoRangeSelect));
  ASSERT_EQ(Grid->GetColumns()->GetItem(1)->GetFieldName(), "零件名称");
  for (Integer row = 1; row <= 2; ++row) {
    const TRect cell = Grid->CellRect(Grid->DataToRawColumn(1), row);
    EXPECT_EQ(WindowPixel(Grid->GetHandle(), int(cell.Right - 3), int(cell.Top + 3)), ColorPixel(clWindow))
        << "line " << row;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ApplicationGridsRowsTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& Info) {
                           return String(Info.param ? "ArrivalQuery" : "OrderForm");
                         });

}  // namespace
