// The program's three grids painted as their screens paint them, each in the classic look, with
// visual themes and Flat: the arrival query (22 columns, titles of two levels, rows coloured by
// their arrival state, red cell edges, the sum of 总价), work in progress (row numbers drawn by
// the screen, centred static footers, the planned sum in "#0.00") and the order form's lines
// (black cell edges).

#include <gtest/gtest.h>

#include "platform/rtl/Format.h"
#include "platform/windows/UxTheme.h"
#include "tests/Screenshots.h"
#include "tests/application/ApplicationGridFixture.h"

namespace {

enum TLook { lkClassic, lkThemed, lkFlat };

const char* LookName(TLook Look) { return Look == lkClassic ? "classic" : Look == lkThemed ? "themed" : "flat"; }

class DBGridWubScreensTest : public ApplicationGridsTest, public ::testing::WithParamInterface<TLook> {
protected:
  void SetUp() override {
    wasThemed_ = IsThemeActive();
    ApplicationGridsTest::SetUp();
    EnableTheming(GetParam() == lkThemed);
    // The first line has partly arrived, the second is settled.
    Db.GetConnection()->Execute(
        String("UPDATE 外协件加工统计表 SET 到货状况='是', [1st到货数量]=1, 剩余累计=1, "
               "计划单价=12, 计划总价=12, 加工单位='华东机械', 发货日期='2024-03-01' "
               "WHERE 零件图号='A-100'"));
    Db.GetConnection()->Execute(
        String("UPDATE 外协件加工统计表 SET 到货状况='是', 两清状况=1, [1st到货数量]=4, "
               "剩余累计=0, 计划单价=30.25, 计划总价=0, 发货日期='2024-03-01' "
               "WHERE 零件图号='A-200'"));
    Db.GetConnection()->Execute(
        String("UPDATE 外协件加工统计表 SET 到货状况='否', 剩余累计=10, 计划单价=1.5, "
               "计划总价=15, 加工单位='振华五金', 发货日期='2024-03-02' "
               "WHERE 零件图号='B-300'"));
    Lines->Close();
    Lines->Open();
  }
  void TearDown() override {
    ApplicationGridsTest::TearDown();
    EnableTheming(wasThemed_);
  }
  void Show(Integer Width, Integer Height) {
    Grid->SetFlat(GetParam() == lkFlat);
    Form->SetBounds(0, 0, Width + 16, Height + 16);
    Form->Show();
    Pump();
    Lines->First();
    Pump();
  }
  String Reference(const char* Screen) { return String("dbgridwub-") + Screen + "-" + LookName(GetParam()) + ".png"; }

public:
  // The arrival query's colours: light green for a line that has partly arrived, dark green for a
  // settled one; red edges under and right of every cell.
  void ArrivalCell(TObject*, const TRect& Rect, Integer DataCol, TColumnWub* Column, TGridDrawState State) {
    TCanvas* canvas = Grid->GetCanvas();
    if (Lines->FieldByName("两清状况")->GetAsBoolean())
      canvas->GetBrush()->SetColor(TColor(0x80FF00));
    else if (Lines->FieldByName("到货状况")->GetAsString() == "是")
      canvas->GetBrush()->SetColor(TColor(0xCBFF97));
    canvas->GetFont()->SetColor(clWindowText);
    canvas->GetPen()->SetColor(TColor(0x0000FF));
    Grid->DefaultDrawColumnCell(Rect, DataCol, Column, State);
    canvas->Polyline({{Rect.Left, Rect.Bottom}, {Rect.Right, Rect.Bottom}, {Rect.Right, Rect.Top - 1}});
  }
  // Work in progress: red edges, light green for a partly arrived line, and the row number in the
  // first column.
  void WorkCell(TObject*, const TRect& Rect, Integer DataCol, TColumnWub* Column, TGridDrawState State) {
    TCanvas* canvas = Grid->GetCanvas();
    canvas->GetPen()->SetColor(TColor(0x0000FF));
    canvas->Polyline({{Rect.Left, Rect.Bottom}, {Rect.Right, Rect.Bottom}, {Rect.Right, Rect.Top - 1}});
    if (Lines->FieldByName("到货状况")->GetAsString() == "是") {
      canvas->GetBrush()->SetColor(TColor(0xCBFF97));
      canvas->GetFont()->SetColor(clWindowText);
    }
    Grid->DefaultDrawColumnCell(Rect, DataCol, Column, State);
    if (DataCol != 0) return;
    canvas->FillRect(Rect);
    if (Lines->GetRecNo() != -1) canvas->TextOut(Rect.Left + 2, Rect.Top + 2, IntToStr(Lines->GetRecNo()));
  }
  // The order form: black edges under and right of every cell, over the grid's own drawing.
  void OrderCell(TObject*, const TRect& Rect, Integer, TColumnWub*, TGridDrawState) {
    TCanvas* canvas = Grid->GetCanvas();
    canvas->GetPen()->SetColor(clBlack);
    canvas->Polyline({{Rect.Left, Rect.Bottom}, {Rect.Right, Rect.Bottom}, {Rect.Right, Rect.Top - 1}});
  }

protected:
  void PlaceWorkInProgressGrid() {
    PlaceListGrid(0, 0, 900, 170);
    struct Column {
      const char* field;
      const char* title;
      Integer width;
      TAlignment alignment;
      const char* footer;
    };
    const Column columns[] = {{"", "序", 28, taCenter, nullptr},
                              {"零件图号", "", 130, taLeftJustify, nullptr},
                              {"零件名称", "", 130, taLeftJustify, "统      计："},
                              {"剩余累计", "数量", 60, taCenter, "合"},
                              {"单位", "", 40, taCenter, "计"},
                              {"计划单价", "", 64, taLeftJustify, "（小写）"},
                              {"计划总价", "", 70, taLeftJustify, nullptr},
                              {"加工单位", "", 160, taLeftJustify, "元"},
                              {"加工内容", "", 150, taLeftJustify, nullptr},
                              {"发货日期", "", 65, taCenter, nullptr},
                              {"备注", "", 60, taLeftJustify, nullptr}};
    for (const Column& c : columns) {
      TColumnWub* column = AddColumn(c.field, c.width, c.title);
      column->SetAlignment(c.alignment);
      if (!c.footer) continue;
      column->GetFooter()->SetValueType(fvtStaticText);
      column->GetFooter()->SetValue(c.footer);
      if (c.footer != String("元")) column->GetFooter()->SetAlignment(taCenter);
    }
    TColumnFooterWub* sum = Grid->GetColumns()->GetItem(6)->GetFooter();
    sum->SetValueType(fvtSum);
    sum->SetDisplayFormat("#0.00");
    Grid->SetAutoFitColWidths(true);
    Grid->SetDataSource(Source);
  }

private:
  BOOL wasThemed_ = TRUE;
};

TEST_P(DBGridWubScreensTest, TheArrivalQuery) {
  PlaceArrivalQueryGrid(0, 0, 900, 170);
  Grid->SetOnDrawColumnCell(TDrawColumnWubCellEvent::Bind<&DBGridWubScreensTest::ArrivalCell>(this));
  Show(900, 170);
  EXPECT_TRUE(MatchesReference(Grid->GetHandle(), Reference("arrival-query")));
}

TEST_P(DBGridWubScreensTest, WorkInProgress) {
  PlaceWorkInProgressGrid();
  Grid->SetOnDrawColumnCell(TDrawColumnWubCellEvent::Bind<&DBGridWubScreensTest::WorkCell>(this));
  Show(900, 170);
  EXPECT_EQ(Grid->GetColumns()->GetItem(6)->GetFooter()->GetSum()->GetTotal().GetRaw(), 270000);
  EXPECT_TRUE(MatchesReference(Grid->GetHandle(), Reference("work-in-progress")));
}

TEST_P(DBGridWubScreensTest, TheOrderFormsLines) {
  PlaceOrderFormGrid(0, 0, 900, 170);
  Grid->SetOnDrawColumnCell(TDrawColumnWubCellEvent::Bind<&DBGridWubScreensTest::OrderCell>(this));
  Show(900, 170);
  EXPECT_TRUE(MatchesReference(Grid->GetHandle(), Reference("order-lines")));
}

INSTANTIATE_TEST_SUITE_P(Looks, DBGridWubScreensTest, ::testing::Values(lkClassic, lkThemed, lkFlat),
                         [](const ::testing::TestParamInfo<TLook>& Info) { return String(LookName(Info.param)); });

}  // namespace
