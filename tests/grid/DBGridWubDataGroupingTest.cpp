// The data grid's DataGrouping: levels over the grid's columns by name, grouping in force only
// over an in-memory table, key values and group row texts through the columns', levels' and
// grid's events, and the group tree following the table's rows.

#include <gtest/gtest.h>

#include "tests/grid/MemTableWubFixture.h"

namespace {

class DBGridWubDataGroupingTest : public MemTableGridTest {
protected:
  TColumnWub *Code = nullptr, *Amount = nullptr;
  TDBGridWubDataGroupsWub* Grouping = nullptr;

  // Lines of the given codes and amounts behind a grid showing both.
  void OpenAmounts(const std::vector<std::pair<const char*, double>>& Lines) {
    for (const auto& [code, qty] : Lines)
      Orders.GetConnection()->Execute("INSERT INTO lines (code, qty) VALUES ('" + String(code) + "', " +
                                      std::to_string(qty) + ")");
    Code = AddColumn("code", 60);
    Amount = AddColumn("qty", 60);
    Amount->GetTitle()->SetCaption("Amount");
    OpenTable(0);
    Grouping = Grid->GetDataGrouping();
  }
  TDBGridWubDataGroupLevelWub* GroupBy(TColumnWub* Column) {
    auto* level = static_cast<TDBGridWubDataGroupLevelWub*>(Grouping->GetGroupLevels()->Add());
    level->SetColumnName(Column->StorageName());
    return level;
  }
  TGroupDataTreeNodeWub* Group(Integer Index) {
    return static_cast<TGroupDataTreeNodeWub*>(Grouping->GetGroupDataTree()->GetRoot()->GetItem(Index));
  }
  Integer GroupCount() { return Grouping->GetGroupDataTree()->GetRoot()->GetCount(); }
  String RowText(Integer Index) {
    auto* node = Group(Index);
    return static_cast<TDBGridWubDataGroupLevelWub*>(node->GetDataGroupLevel())->GetGroupRowText(node);
  }
};

TEST_F(DBGridWubDataGroupingTest, AGroupRowReadsTitleKeyAndCount) {
  OpenAmounts({{"A", 12.5}, {"B", 7}, {"C", 12.5}, {"D", 12.5}});
  TDBGridWubDataGroupLevelWub* level = GroupBy(Amount);
  EXPECT_EQ(level->GetColumn(), Amount);
  EXPECT_EQ(level->GetColumnName(), "Column_1_qty");
  Grouping->SetActive(true);
  ASSERT_TRUE(Grouping->IsGroupingActive());
  ASSERT_EQ(GroupCount(), 2);
  EXPECT_EQ(RowText(0), "Amount: 7 (1)");
  EXPECT_EQ(RowText(1), "Amount: 12.5 (3)");
}

TEST_F(DBGridWubDataGroupingTest, TheEventsChangeKeysAndTextsInTheirOrder) {
  OpenAmounts({{"A", 12.4}, {"B", 12.6}, {"C", 14}});
  TDBGridWubDataGroupLevelWub* level = GroupBy(Amount);
  std::vector<String> heard;
  // Whole amounts.
  level->SetOnGetKeyValue(TDBGridWubGroupLevelKeyValueEvent::FromFunction(
      [](TCustomDBGridWub*, TDBGridWubDataGroupLevelWub*, Variant& Key) { Key = Integer(Key.AsDouble()); }));
  Amount->SetOnGroupGetKeyValueAsText(TDBGridWubGroupKeyTextEvent::FromFunction(
      [&](TCustomDBGridWub*, TGroupDataTreeNodeWub*, const Variant&, String& Text) {
        heard.push_back("column");
        Text = "~" + Text;
      }));
  level->SetOnGetKeyValueAsText(TDBGridWubGroupKeyTextEvent::FromFunction(
      [&](TCustomDBGridWub*, TGroupDataTreeNodeWub*, const Variant&, String& Text) {
        heard.push_back("level key");
        Text += "!";
      }));
  Grid->SetOnDataGroupGetRowText(
      TDBGridWubGroupRowTextEvent::FromFunction([&](TCustomDBGridWub*, TGroupDataTreeNodeWub*, String& Text) {
        heard.push_back("grid");
        Text += " grid";
      }));
  level->SetOnGetGroupRowText(
      TDBGridWubGroupRowTextEvent::FromFunction([&](TCustomDBGridWub*, TGroupDataTreeNodeWub*, String& Text) {
        heard.push_back("level row");
        Text += " level";
      }));
  Grouping->SetActive(true);
  ASSERT_EQ(GroupCount(), 2) << "12.4 and 12.6 are one group once cut to whole amounts";
  EXPECT_EQ(Group(0)->GetCount(), 2);
  EXPECT_EQ(RowText(0), "Amount: ~12! (2) grid level");
  EXPECT_EQ(heard, (std::vector<String>{"column", "level key", "grid", "level row"}));
}

TEST_F(DBGridWubDataGroupingTest, GroupingIsInForceOnlyOverATableAndWithALevelOverAColumn) {
  OpenAmounts({{"A", 1}, {"B", 2}});
  Grouping->SetActive(true);
  EXPECT_FALSE(Grouping->IsGroupingActive()) << "no level";
  TDBGridWubDataGroupLevelWub* level = GroupBy(Code);
  level->SetColumnName("Column_7_nothing");
  EXPECT_EQ(level->GetColumn(), nullptr);
  EXPECT_FALSE(Grouping->IsGroupingActive());
  level->SetColumnName(Code->StorageName());
  EXPECT_TRUE(Grouping->IsGroupingActive());
  // Over a plain query the same settings group nothing.
  auto* plain = Orders.Query("SELECT id, code, qty FROM lines ORDER BY id");
  plain->Open();
  Source->SetDataSet(plain);
  EXPECT_FALSE(Grid->HasMemTable());
  EXPECT_FALSE(Grouping->IsGroupingActive());
}

TEST_F(DBGridWubDataGroupingTest, ADeletedColumnLeavesItsLevel) {
  OpenAmounts({{"A", 1}, {"B", 2}, {"A", 3}});
  TDBGridWubDataGroupLevelWub* level = GroupBy(Code);
  Grouping->SetActive(true);
  EXPECT_EQ(GroupCount(), 2);
  delete Code;
  Code = nullptr;
  EXPECT_EQ(level->GetColumn(), nullptr);
  EXPECT_FALSE(Grouping->IsGroupingActive());
  EXPECT_EQ(GroupCount(), 0);
}

TEST_F(DBGridWubDataGroupingTest, TheTreeFollowsTheTablesRows) {
  OpenAmounts({{"A", 1}, {"B", 2}, {"A", 3}});
  GroupBy(Code);
  Grouping->SetActive(true);
  Table->Append();
  Table->FieldByName("code")->SetAsString("C");
  Table->Post();
  Grid->MemTableRowChanged(3, mtrInsertedWub, -1);
  EXPECT_EQ(GroupCount(), 3);
  Table->SetRecNo(2);
  Table->Delete();
  Grid->MemTableRowChanged(1, mtrDeletedWub, -1);
  EXPECT_EQ(GroupCount(), 2) << "B went with its only record";
  Grid->MemTableRowChanged(0, mtrResetWub, -1);
  EXPECT_EQ(GroupCount(), 2);
  EXPECT_EQ(Group(0)->GetCount(), 2);
}

}  // namespace
