#pragma once
// A form with a data grid over an in-memory table of order lines grouped by 加工单位 and then
// 项目名称: four processing companies, three projects each, the lines shared out in turn.

#include <gtest/gtest.h>

#include "platform/rtl/Format.h"
#include "tests/grid/MemTableWubFixture.h"

class GroupRowsGridTest : public MemTableGridTest {
protected:
  static constexpr Integer kCompanies = 4, kProjects = 3;
  TColumnWub *Unit = nullptr, *Project = nullptr, *Drawing = nullptr, *Qty = nullptr;
  TDBGridWubDataGroupsWub* Grouping = nullptr;
  TDBGridWubDataGroupLevelWub *UnitLevel = nullptr, *ProjectLevel = nullptr;

  // Line i (from 1) belongs to company i % 4 and project i % 3; its drawing is "D-<i>".
  void OpenOrders(Integer Lines) {
    Orders.GetConnection()->Execute(
        "CREATE TABLE grouplines (id INTEGER PRIMARY KEY AUTOINCREMENT, unit TEXT(20), project TEXT(20), "
        "drawing TEXT(20), qty DOUBLE)");
    if (Lines > 0)
      Orders.GetConnection()->Execute(
          "INSERT INTO grouplines (unit, project, drawing, qty) WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL "
          "SELECT x + 1 FROM c WHERE x < " +
          IntToStr(Lines) +
          ") SELECT CASE x % 4 WHEN 0 THEN '东方铸造' "
          "WHEN 1 THEN '华东机械' WHEN 2 THEN '宏达精工' ELSE '振华五金' END, CASE x % 3 WHEN 0 THEN '齿轮箱' "
          "WHEN 1 THEN '液压泵' ELSE '传动轴' END, 'D-' || x, x FROM c");
    Unit = Titled(AddColumn("unit", 110), "加工单位");
    Project = Titled(AddColumn("project", 90), "项目名称");
    Drawing = Titled(AddColumn("drawing", 80), "图号");
    Qty = Titled(AddColumn("qty", 60), "数量");
    OpenTable(0, "SELECT id, unit, project, drawing, qty FROM grouplines ORDER BY id");
    Grouping = Grid->GetDataGrouping();
  }
  static TColumnWub* Titled(TColumnWub* Column, const String& Caption) {
    Column->GetTitle()->SetCaption(Caption);
    return Column;
  }
  TDBGridWubDataGroupLevelWub* GroupBy(TColumnWub* Column) {
    auto* level = static_cast<TDBGridWubDataGroupLevelWub*>(Grouping->GetGroupLevels()->Add());
    level->SetColumnName(Column->StorageName());
    return level;
  }
  // Grouped by company, then project.
  void GroupByUnitAndProject() {
    UnitLevel = GroupBy(Unit);
    ProjectLevel = GroupBy(Project);
    Grouping->SetActive(true);
  }
  TGroupDataTreeNodeWub* Current() { return Grid->GetCurrentGroupNode(); }
  // The dataset stands on the current node's record, or a group's first record.
  void ExpectDataSetOnCurrentRow() {
    TGroupDataTreeNodeWub* node = Current();
    ASSERT_NE(node, nullptr);
    while (node->IsGroup()) node = static_cast<TGroupDataTreeNodeWub*>(node->GetItem(0));
    EXPECT_EQ(Table->GetRecNo(), node->GetDataSetRecordIndex() + 1);
  }
  Integer DataRows() { return Grid->GetRowCount() - Grid->GetFixedRowCount(); }
  // The data row's node.
  TGroupDataTreeNodeWub* Node(Integer DataRow) { return Grid->GroupNodeOfRow(DataRow); }
  String RowText(Integer DataRow) {
    TGroupDataTreeNodeWub* node = Node(DataRow);
    return static_cast<TDBGridWubDataGroupLevelWub*>(node->GetDataGroupLevel())->GetGroupRowText(node);
  }
  // The client rectangle of data row DataRow's first data cell.
  TRect DataCell(Integer DataRow, Integer DataCol = 0) {
    return Grid->CellRect(Grid->GetIndicatorOffset() + DataCol, Grid->GetFixedRowCount() + DataRow);
  }
};
