#pragma once
// A form with a data grid over the program's own database and three lines of one order, as the
// program's screens place their grids.

#include <cmath>
#include <cstdlib>

#include "application/Database.h"
#include "tests/grid/GridFixture.h"
#include "grid/data/DBGridWubDataLink.h"

class ApplicationGridsTest : public FormTest {
protected:
  TOrdersDatabase Db{[](const String& FileName) { PrepareDatabase(FileName); }};
  TADOQuery* Lines = nullptr;
  TDataSource* Source = nullptr;
  TDBGridWub* Grid = nullptr;
  static constexpr const char* kOrder = "2024030101";

  void SetUp() override {
    FormTest::SetUp();
    Form->SetBounds(0, 0, 1000, 400);
    const char* rows[][6] = {{"A-100", "轴", "2", "件", "12.5", "25"},
                             {"A-200", "齿轮", "4", "件", "30.25", "121"},
                             {"B-300", "轴套", "10", "个", "1.75", "17.5"}};
    for (auto& r : rows)
      Db.GetConnection()->Execute(
          String("INSERT INTO 外协件加工统计表 (编号, 零件图号, 零件名称, 数量, 单位, 单价, 总价) "
                 "VALUES ('") +
          kOrder + "', '" + r[0] + "', '" + r[1] + "', " + r[2] + ", '" + r[3] + "', " + r[4] + ", " + r[5] + ")");
    Lines = Db.Query(String("select * from 外协件加工统计表 where 编号='") + kOrder + "'");
    Lines->Open();
    Source = new TDataSource(Form);
    Source->SetDataSet(Lines);
    Grid = new TDBGridWub(Form);
    Grid->SetParent(Form);
  }
  void TearDown() override {
    delete Form;
    FormTest::TearDown();
  }
  TColumnWub* AddColumn(const String& FieldName, Integer Width, const String& Caption = String()) {
    TColumnWub* column = Grid->GetColumns()->Add();
    column->SetFieldName(FieldName);
    column->SetWidth(Width);
    if (!Caption.empty()) column->GetTitle()->SetCaption(Caption);
    return column;
  }
  Int64 StoredSum() {
    return Int64(std::llround(
        std::atof(Db.Stored(String("select sum(总价) from 外协件加工统计表 where 编号='") + kOrder + "'").c_str()) *
        10000));
  }
  const TDBGridWubOptions kOptionsWub{dghFixed3D,   dghHighlightFocus, dghClearSelection, dghDialogFind,
                                      dghShowRecNo, dghColumnResize,   dghColumnMove,     dghExtendVertLines};

  struct TOrderColumn {
    const char* field;
    Integer width;
    const char* title;
  };
  static constexpr TOrderColumn kOrderColumns[] = {
      {"零件图号", 140, ""}, {"零件名称", 120, ""}, {"数量", 50, ""},      {"单位", 40, ""},
      {"单价", 60, ""},      {"总价", 60, ""},      {"加工内容", 250, ""}, {"收货日期", 68, "计划收货日期"},
      {"备注", 70, ""},      {"项目名称", 60, ""}};
  // The order form's line grid: ten columns, a footer row with "合计：" and the sum of 总价.
  void PlaceOrderFormGrid(Integer Left, Integer Top, Integer Width, Integer Height) {
    Grid->SetBounds(Left, Top, Width, Height);
    Grid->SetOptionsWub(kOptionsWub);
    Grid->SetFooterRowCount(1);
    Grid->SetFooterColor(clWindow);
    Grid->GetSumList()->SetActive(true);
    for (const TOrderColumn& c : kOrderColumns) AddColumn(c.field, c.width, c.title);
    TColumnFooterWub* label = Grid->GetColumns()->GetItem(1)->GetFooter();
    label->SetValueType(fvtStaticText);
    label->SetValue("合计：");
    Grid->GetColumns()->GetItem(5)->GetFooter()->SetValueType(fvtSum);
    for (Integer pick : {3, 4, 6, 9}) Grid->GetColumns()->GetItem(pick)->SetDropDownRows(16);
    Grid->SetDataSource(Source);
    Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgEditing});
  }

  struct TArrivalColumn {
    const char* field;
    Integer width;
    bool shown;
    const char* title;
  };
  static constexpr TArrivalColumn kArrivalColumns[] = {{"零件图号", 90, true, ""},
                                                       {"零件名称", 75, true, ""},
                                                       {"数量", 35, true, ""},
                                                       {"单位", 28, true, ""},
                                                       {"计划单价", 35, false, ""},
                                                       {"单价", 35, true, ""},
                                                       {"计划总价", 39, false, ""},
                                                       {"总价", 45, true, ""},
                                                       {"加工单位", 85, true, ""},
                                                       {"加工内容", 95, true, ""},
                                                       {"发货日期", 60, true, ""},
                                                       {"收货日期", 60, true, "计划收货日期"},
                                                       {"1st到货数量", 35, true, "第一次收货|数量"},
                                                       {"1st到货时间", 60, true, "第一次收货|日期"},
                                                       {"2nd到货数量", 35, true, "第二次收货|数量"},
                                                       {"2nd到货时间", 60, true, "第二次收货|日期"},
                                                       {"3rd到货数量", 35, true, "第三次收货|数量 "},
                                                       {"3rd到货时间", 60, true, "第三次收货|日期"},
                                                       {"剩余累计", 38, true, ""},
                                                       {"累计到货数量", 38, false, "累计"},
                                                       {"备注", 60, true, ""},
                                                       {"制表人", 30, false, "制表"}};
  // The list screens' grid: whole rows selected, multi-level titles, one footer row with sums.
  void PlaceListGrid(Integer Left, Integer Top, Integer Width, Integer Height) {
    Grid->SetBounds(Left, Top, Width, Height);
    Grid->SetOptions(TDBGridOptions{dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgRowSelect,
                                    dgConfirmDelete, dgCancelOnExit});
    Grid->SetOptionsWub(kOptionsWub);
    Grid->SetUseMultiTitle(true);
    Grid->SetFooterRowCount(1);
    Grid->GetSumList()->SetActive(true);
  }
  // The arrival query's grid: 22 columns, four hidden, multi-level titles, widths fitted to the
  // grid, the sum of 总价 in its footer row.
  void PlaceArrivalQueryGrid(Integer Left, Integer Top, Integer Width, Integer Height) {
    PlaceListGrid(Left, Top, Width, Height);
    for (const TArrivalColumn& c : kArrivalColumns) AddColumn(c.field, c.width, c.title)->SetVisible(c.shown);
    Grid->GetColumns()->GetItem(7)->GetFooter()->SetValueType(fvtSum);
    Grid->SetAutoFitColWidths(true);
    Grid->SetDataSource(Source);
  }
};
