// The group tree of data grouping: where keys belong among a node's children, the tree built from
// the records of an in-memory table under one or more levels, and how it follows records that
// are inserted, deleted or change their keys, sorting, expanding and the flat list of rows.

#include <gtest/gtest.h>

#include "platform/rtl/Format.h"
#include "tests/grid/GroupKeysTable.h"

namespace {

using Rows = std::vector<std::vector<Variant>>;

String KeyText(const Variant& Key) { return VarIsNull(Key) ? String("Null") : VarToStr(Key); }

// "A(1(r1)) B(...)": a group's key with its children in brackets, a record as r<index>; the keys
// of every record are checked against its place on the way.
String Describe(TBaseTreeNodeWub* Parent) {
  String text;
  for (Integer i = 0; i < Parent->GetCount(); ++i) {
    auto* node = static_cast<TGroupDataTreeNodeWub*>(Parent->GetItem(i));
    if (!text.empty()) text += " ";
    if (node->IsGroup()) {
      text += KeyText(node->GetKeyValue()) + "(" + Describe(node) + ")";
      continue;
    }
    text += "r" + IntToStr(node->GetDataSetRecordIndex());
    EXPECT_EQ(node->GetKeyValue(), Variant(node->GetDataSetRecordIndex()));
    EXPECT_EQ(node->GetDataSetRecordKeys().back(), Variant(node->GetDataSetRecordIndex()));
  }
  return text;
}

// The flat list's rows the same way, without nesting.
String DescribeFlat(TGridGroupDataTreeWub* Tree) {
  String text;
  for (TGroupDataTreeNodeWub* node : Tree->GetFlatList()) {
    if (!text.empty()) text += " ";
    text += node->IsGroup() ? KeyText(node->GetKeyValue()) : "r" + IntToStr(node->GetDataSetRecordIndex());
  }
  return text;
}

class GroupTreeTest : public ::testing::Test {
protected:
  TGroupKeysGrouping Groups;
  TGridGroupDataTreeWub* Tree = Groups.GetGroupDataTree();

  void Build(const Rows& Keys, std::initializer_list<TSortOrderWub> Orders, bool Expanded = true) {
    Groups.Table.Rows = Keys;
    Groups.SetDefaultStateExpanded(Expanded);
    for (TSortOrderWub order : Orders) Groups.AddLevel(order);
    Groups.Rebuild();
  }
  String Shape() { return Describe(Tree->GetRoot()); }
};

TEST_F(GroupTreeTest, TreesOfTheTypicalCases) {
  struct Case {
    const char* Name;
    Rows Keys;
    std::vector<TSortOrderWub> Orders;
    const char* Expected;
  } cases[] = {
      {"two ascending levels", {{"B", 2}, {"A", 1}, {"B", 1}}, {soAscWub, soAscWub}, "A(1(r1)) B(1(r2) 2(r0))"},
      {"first level descending", {{"B", 2}, {"A", 1}, {"B", 1}}, {soDescWub, soAscWub}, "B(1(r2) 2(r0)) A(1(r1))"},
      {"both descending", {{"B", 2}, {"A", 1}, {"B", 1}}, {soDescWub, soDescWub}, "B(2(r0) 1(r2)) A(1(r1))"},
      {"a Null key first, in a group of its own",
       {{"B"}, {Null()}, {"A"}, {Null()}},
       {soAscWub},
       "Null(r1 r3) A(r2) B(r0)"},
      {"records of a group by index", {{2}, {1}, {2}, {1}, {2}}, {soAscWub}, "1(r1 r3) 2(r0 r2 r4)"},
      {"no level: records under the root", {{"B"}, {"A"}, {"C"}}, {}, "r0 r1 r2"},
      {"an empty table", {}, {soAscWub}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TGroupKeysGrouping groups;
    groups.Table.Rows = c.Keys;
    for (TSortOrderWub order : c.Orders) groups.AddLevel(order);
    groups.Rebuild();
    EXPECT_EQ(Describe(groups.GetGroupDataTree()->GetRoot()), c.Expected);
  }
}

TEST_F(GroupTreeTest, FindChildPositionPlacesKeysByBinarySearch) {
  Build({{1}, {3}, {5}, {7}}, {soAscWub});
  // Groups 1, 3, 5, 7 under the root, ascending, then the same four descending.
  struct Case {
    TSortOrderWub Order;
    Integer Key;
    Integer ChildKey;
    Integer Placement;
  } cases[] = {
      {soAscWub, 0, 1, gcpBeforeWub},  {soAscWub, 1, 1, gcpEqualWub},   {soAscWub, 2, 3, gcpBeforeWub},
      {soAscWub, 3, 3, gcpEqualWub},   {soAscWub, 4, 5, gcpBeforeWub},  {soAscWub, 5, 5, gcpEqualWub},
      {soAscWub, 6, 7, gcpBeforeWub},  {soAscWub, 7, 7, gcpEqualWub},   {soAscWub, 8, 7, gcpAfterWub},
      {soDescWub, 8, 7, gcpBeforeWub}, {soDescWub, 6, 5, gcpBeforeWub}, {soDescWub, 5, 5, gcpEqualWub},
      {soDescWub, 2, 1, gcpBeforeWub}, {soDescWub, 1, 1, gcpEqualWub},  {soDescWub, 0, 1, gcpAfterWub},
  };
  for (TSortOrderWub order : {soAscWub, soDescWub}) {
    TGroupKeysGrouping groups;
    groups.Table.Rows = {{1}, {3}, {5}, {7}};
    groups.AddLevel(order);
    groups.Rebuild();
    TGridGroupDataTreeWub* tree = groups.GetGroupDataTree();
    for (const Case& c : cases) {
      if (c.Order != order) continue;
      SCOPED_TRACE(testing::Message() << "order " << int(order) << " key " << c.Key);
      Integer placement = -1;
      TGroupDataTreeNodeWub* child = tree->FindChildPosition(tree->GetRoot(), c.Key, placement, order);
      ASSERT_NE(child, nullptr);
      EXPECT_EQ(child->GetKeyValue(), Variant(c.ChildKey));
      EXPECT_EQ(placement, c.Placement);
    }
  }
  Integer placement = -1;
  TBaseTreeNodeWub* leaf = Tree->GetFirst()->GetItem(0);  // a record: no children
  EXPECT_EQ(Tree->FindChildPosition(leaf, 1, placement, soAscWub), nullptr);
  EXPECT_EQ(placement, gcpEqualWub);
}

TEST_F(GroupTreeTest, DeletingRecordThreeOfFiveRenumbersTheRecordsAfterIt) {
  Build({{"A"}, {"B"}, {"C"}, {"A"}, {"B"}}, {soAscWub});
  EXPECT_EQ(Shape(), "A(r0 r3) B(r1 r4) C(r2)");
  Groups.Table.Rows.erase(Groups.Table.Rows.begin() + 2);
  Tree->RecordDeleted(2);
  EXPECT_EQ(Shape(), "A(r0 r2) B(r1 r3)");  // C went with its only record
  EXPECT_EQ(DescribeFlat(Tree), "A r0 r2 B r1 r3");
  EXPECT_EQ(Tree->FlatIndexOfRecord(3), 5);
  EXPECT_EQ(Tree->FlatIndexOfRecord(4), -1);
}

TEST_F(GroupTreeTest, AChangedKeyMovesTheRecordAndAGroupLeftEmptyGoes) {
  Build({{"A", 1}, {"B", 1}, {"A", 2}}, {soAscWub, soAscWub});
  Groups.Table.Rows[1] = {"A", 2};
  Tree->RecordKeysChanged(1);
  EXPECT_EQ(Shape(), "A(1(r0) 2(r1 r2))");
  EXPECT_EQ(Tree->GetFlatCount(), 6);
  EXPECT_EQ(Groups.Table.Shown, -1) << "the table was put back";
}

TEST_F(GroupTreeTest, UnchangedKeysOnlyRefreshTheRowHeight) {
  struct THeights : TGroupKeysGrouping {
    std::vector<Integer> Updated;
    Integer GetGroupRowHeight(TGroupDataTreeNodeWub*) const override { return 22; }
    Integer GetDataRowHeight() const override { return 10 + Table.Shown; }
    void UpdateRowHeight(Integer FlatIndex) override { Updated.push_back(FlatIndex); }
  } groups;
  groups.Table.Rows = {{"A"}, {"B"}, {"A"}};
  groups.SetDefaultStateExpanded(true);
  groups.AddLevel();
  groups.Rebuild();
  TGridGroupDataTreeWub* tree = groups.GetGroupDataTree();
  EXPECT_EQ(DescribeFlat(tree), "A r0 r2 B r1");
  EXPECT_EQ(tree->NodeAt(0)->GetRowHeight(), 22);
  EXPECT_EQ(tree->NodeAt(2)->GetRowHeight(), 12) << "read with record 2 current";
  EXPECT_EQ(groups.Table.Shown, -1);
  tree->RecordKeysChanged(2);
  EXPECT_EQ(groups.Updated, std::vector<Integer>{2});
  EXPECT_TRUE(tree->NodeAt(2)->IsHeightOutOfDate());
  EXPECT_EQ(tree->NodeAt(5), nullptr);
}

TEST_F(GroupTreeTest, InsertedRecordsRenumberThoseAfterThem) {
  Build({{"B"}, {"A"}, {"B"}}, {soAscWub});
  Groups.Table.Rows.insert(Groups.Table.Rows.begin() + 1, {"C"});
  Tree->RecordInserted(1);
  EXPECT_EQ(Shape(), "A(r2) B(r0 r3) C(r1)");
  Groups.Table.Rows.insert(Groups.Table.Rows.begin(), {"B"});
  Tree->RecordInserted(0);
  EXPECT_EQ(Shape(), "A(r3) B(r0 r1 r4) C(r2)");
}

// A level's key that cannot be read ends a rebuild half-way: the rows are those of the records read
// so far (none for the record nodes the rebuild dropped, nor for a group left empty), and the next
// rebuild works.
TEST_F(GroupTreeTest, AKeyFailingInARebuildLeavesRowsOnlyForTheRecordsRead) {
  Build({{"A"}, {"B"}, {"A"}}, {soAscWub});
  ASSERT_EQ(DescribeFlat(Tree), "A r0 r2 B r1");
  Integer reads = 0;
  Groups.GetActiveGroupLevels()[0]->SetOnKeyValue(
      TGroupLevelKeyValueEventWub::FromFunction([&](TGridDataGroupLevelWub*, Variant& Key) {
        if (++reads == 2) throw Exception("The key cannot be read");
        Key = Groups.Table.Key(0);
      }));
  EXPECT_THROW(Groups.Rebuild(), Exception);
  ASSERT_EQ(Tree->GetFlatCount(), 2);
  EXPECT_EQ(DescribeFlat(Tree), "A r0");
  EXPECT_EQ(Shape(), "A(r0)");
  EXPECT_EQ(Tree->GetLockCount(), 0);
  EXPECT_EQ(Groups.Table.Shown, -1) << "the table was put back";
  Groups.Rebuild();
  EXPECT_EQ(DescribeFlat(Tree), "A r0 r2 B r1");
}

TEST_F(GroupTreeTest, ACollapsedGroupStaysCollapsedAcrossARebuild) {
  Build({{"A"}, {"B"}, {"A"}}, {soAscWub});
  Tree->GetFirst()->SetExpanded(false);  // A, outside any update: the flat list follows at once
  EXPECT_EQ(DescribeFlat(Tree), "A B r1");
  Groups.Table.Rows.push_back({"C"});
  Groups.Rebuild();
  EXPECT_EQ(DescribeFlat(Tree), "A B r1 C r3");
  EXPECT_EQ(Shape(), "A(r0 r2) B(r1) C(r3)");
}

TEST_F(GroupTreeTest, ExpandingAndCollapsingALevel) {
  Build({{"A", 1}, {"B", 2}}, {soAscWub, soAscWub}, false);
  EXPECT_EQ(DescribeFlat(Tree), "A B");
  Tree->ExpandLevel(1);
  EXPECT_EQ(DescribeFlat(Tree), "A 1 B 2");
  Tree->ExpandLevel(2);
  EXPECT_EQ(DescribeFlat(Tree), "A 1 r0 B 2 r1");
  Tree->CollapseLevel(1);
  EXPECT_EQ(DescribeFlat(Tree), "A B");
  EXPECT_GT(Groups.RowCountUpdates, 3);
}

TEST_F(GroupTreeTest, AnActiveLevelsSortOrderResortsItsGroups) {
  TGridDataGroupLevelWub* first = Groups.AddLevel();
  TGridDataGroupLevelWub* second = Groups.AddLevel();
  Groups.Table.Rows = {{"B", 2}, {"A", 1}, {"B", 1}};
  Groups.SetDefaultStateExpanded(true);
  Groups.Rebuild();
  second->SetSortOrder(soDescWub);
  EXPECT_EQ(Shape(), "A(1(r1)) B(2(r0) 1(r2))");
  first->SetSortOrder(soDescWub);
  EXPECT_EQ(Shape(), "B(2(r0) 1(r2)) A(1(r1))");
  EXPECT_EQ(DescribeFlat(Tree), "B 2 r0 1 r2 A 1 r1");
  Groups.Table.Rows.push_back({"C", 3});
  Tree->RecordInserted(3);
  EXPECT_EQ(Shape(), "C(3(r3)) B(2(r0) 1(r2)) A(1(r1))") << "new groups follow the order";
}

TEST_F(GroupTreeTest, TheLevelCheckRebuildsFromTheFirstChangedLevel) {
  Groups.Table.Rows = {{"B", 2}, {"A", 1}, {"B", 1}};
  Groups.SetDefaultStateExpanded(true);
  Groups.SetActive(true);  // each change of the levels rebuilds the groups
  TGridDataGroupLevelWub* first = Groups.AddLevel();
  EXPECT_EQ(Shape(), "A(r1) B(r0 r2)");
  Tree->GetFirst()->SetExpanded(false);
  TGridDataGroupLevelWub* second = Groups.AddLevel();
  EXPECT_EQ(Shape(), "A(1(r1)) B(1(r2) 2(r0))");
  EXPECT_FALSE(Tree->GetFirst()->GetExpanded()) << "the first level's groups stayed";
  EXPECT_EQ(Groups.GetActiveGroupLevels(), (std::vector<TGridDataGroupLevelWub*>{first, second}));
  first->SetColumn(nullptr);  // the second level becomes the first
  EXPECT_EQ(Groups.GetActiveGroupLevels(), std::vector<TGridDataGroupLevelWub*>{second});
  EXPECT_EQ(Shape(), "1(r1 r2) 2(r0)");
  EXPECT_TRUE(Tree->GetFirst()->GetExpanded()) << "a new group";
  Groups.SetActive(false);
  Groups.GetGroupLevels()->Clear();
  EXPECT_EQ(Shape(), "") << "without levels the tree is emptied, and not rebuilt while inactive";
}

TEST_F(GroupTreeTest, StoredInsertKeysGoIntoTheRecordBeingInserted) {
  Build({{"A"}, {"B"}}, {soAscWub});
  Groups.StoreInsertKeys({"B"});
  // Without a dataset in insert state the stored keys wait.
  Groups.Table.Rows.push_back({"C"});
  Tree->RecordInserted(2);
  EXPECT_EQ(Shape(), "A(r0) B(r1) C(r2)");
  EXPECT_EQ(Groups.GetInsertKeys(), TGroupKeysWub{"B"});
  EXPECT_EQ(Tree->ApplyStoredKeys(2), (TGroupKeysWub{"B", 2}));
  EXPECT_TRUE(Groups.GetInsertKeys().empty());
  EXPECT_TRUE(Tree->ApplyStoredKeys(2).empty());
}

TEST_F(GroupTreeTest, SettingsFollowTheParentUntilSet) {
  TGridDataGroupLevelWub* level = Groups.AddLevel();
  EXPECT_EQ(level->GetColor(), clWindow);
  Groups.SetColor(clYellow);
  EXPECT_FALSE(Groups.GetParentColor());
  EXPECT_EQ(level->GetColor(), clYellow);
  level->SetColor(clRed);
  EXPECT_FALSE(level->GetParentColor());
  EXPECT_EQ(level->GetColor(), clRed);
  Groups.GetFont()->SetSize(14);
  EXPECT_FALSE(Groups.GetParentFont());
  EXPECT_EQ(level->GetFont()->GetSize(), 14);
  EXPECT_TRUE(level->GetParentFont());
  TGroupKeysGrouping copy;
  Groups.SetActive(true);
  Groups.SetGroupPanelVisible(true);
  copy.Assign(&Groups);
  EXPECT_TRUE(copy.GetActive());
  EXPECT_TRUE(copy.GetGroupPanelVisible());
  EXPECT_EQ(copy.GetGroupLevels()->GetCount(), 1);
  EXPECT_EQ(copy.GetGroupLevels()->GetItem(0)->GetColor(), clRed);
  copy.GetGroupLevels()->Clear();  // its level shares this grid's column
}

}  // namespace
