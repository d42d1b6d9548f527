// The data grid's selection: which kinds may start, column ranges with their undo, rectangles by
// bookmark order, selected records, what a cell's selection answers, and stepping past the
// records shown.

#include <gtest/gtest.h>

#include <vector>

#include "platform/testing/TestExpect.h"
#include "tests/grid/GridFixture.h"
#include "grid/data/DBGridWubDataLink.h"
#include "grid/data/DBGridWubSelection.h"

namespace {

// Exposes the keyboard's step of a selection extension.
class TSteppingGrid : public TDBGridWub {
public:
  using TDBGridWub::ExtendSelectionStep;
  using TDBGridWub::TDBGridWub;
};

class DBGridWubSelectionTest : public GridFormTest {
protected:
  TDBGridWubSelection* Selection() { return Grid->GetSelection(); }
  TDBGridWubSelectionCols* Cols() { return Selection()->GetColumns(); }
  TColumnWub* Column(Integer Index) { return Grid->GetColumns()->GetItem(Index); }
  void MakeColumns(Integer Count) {
    for (Integer i = 0; i < Count; ++i) AddColumn("c" + std::to_string(i), 40);
  }
  std::vector<Integer> SelectedIndexes() {
    std::vector<Integer> indexes;
    for (Integer i = 0; i < Cols()->GetCount(); ++i) indexes.push_back(Cols()->GetItem(i)->GetIndex());
    return indexes;
  }
  // The bookmark of the record at 0-based Position.
  TBookmark BookmarkAt(Integer Position) {
    Query->SetRecNo(Position + 1);
    return Query->GetBookmark();
  }
};

using Indexes = std::vector<Integer>;

TEST_F(DBGridWubSelectionTest, AColumnRangeUndoesWhatItAddedWhenItComesBack) {
  MakeColumns(8);
  Cols()->SelectColumn(Column(2), false);
  EXPECT_EQ(Selection()->GetSelectionType(), gstColumns);
  struct Step {
    Integer to;
    Indexes selected;
  };
  const Step steps[] = {{5, {2, 3, 4, 5}}, {3, {2, 3}}, {0, {0, 1, 2}}, {4, {2, 3, 4}}, {2, {2}}};
  for (const Step& step : steps) {
    Cols()->ExtendTo(Column(step.to));
    EXPECT_EQ(SelectedIndexes(), step.selected) << "to " << step.to;
    EXPECT_EQ(Cols()->GetAnchorColumn(), Column(2));
    EXPECT_EQ(Cols()->GetRangeEndColumn(), Column(step.to));
  }
}

TEST_F(DBGridWubSelectionTest, ColumnsSelectedBeforeARangeStayWhenItShrinks) {
  MakeColumns(8);
  Cols()->SelectColumn(Column(4), false);
  Cols()->SelectColumn(Column(1), true);
  Cols()->ExtendTo(Column(5));
  EXPECT_EQ(SelectedIndexes(), (Indexes{1, 2, 3, 4, 5}));
  Cols()->ExtendTo(Column(2));
  // 4 was selected before the range: undoing the range keeps it.
  EXPECT_EQ(SelectedIndexes(), (Indexes{1, 2, 4}));
}

TEST_F(DBGridWubSelectionTest, ARangeFromAToggledOffAnchorDeselects) {
  MakeColumns(8);
  Cols()->SelectColumn(Column(4), false);
  Cols()->ExtendTo(Column(7));
  EXPECT_EQ(SelectedIndexes(), (Indexes{4, 5, 6, 7}));
  Cols()->Toggle(Column(4));
  EXPECT_EQ(SelectedIndexes(), (Indexes{5, 6, 7}));
  EXPECT_EQ(Cols()->GetAnchorColumn(), Column(4));
  Cols()->ExtendTo(Column(7));
  EXPECT_EQ(SelectedIndexes(), (Indexes{}));
  EXPECT_EQ(Selection()->GetSelectionType(), gstNon);
}

TEST_F(DBGridWubSelectionTest, HiddenColumnsAreNeverAddedByARange) {
  MakeColumns(6);
  Column(3)->SetVisible(false);
  Cols()->SelectColumn(Column(1), false);
  Cols()->ExtendTo(Column(5));
  EXPECT_EQ(SelectedIndexes(), (Indexes{1, 2, 4, 5}));
}

TEST_F(DBGridWubSelectionTest, ADeletedColumnLeavesTheSelection) {
  MakeColumns(5);
  Cols()->SelectColumn(Column(2), false);
  Cols()->ExtendTo(Column(3));
  delete Column(3);
  Cols()->SyncWithColumns();
  EXPECT_EQ(SelectedIndexes(), (Indexes{2}));
  // The list follows the columns' new order.
  Cols()->SelectColumn(Column(0), true);
  Column(0)->SetIndex(3);
  Cols()->SyncWithColumns();
  EXPECT_EQ(SelectedIndexes(), (Indexes{1, 3}));
}

// The grid itself lets a deleted column go from the selected ones: a range extended afterwards
// and the bounds repainted never reach the column that is gone.
TEST_F(DBGridWubSelectionTest, AColumnDeletedFromTheGridLeavesTheSelection) {
  MakeColumns(5);
  Cols()->SelectColumn(Column(1), false);
  Cols()->ExtendTo(Column(3));
  delete Column(2);
  ASSERT_EQ(Cols()->GetCount(), 2);
  ASSERT_EQ(SelectedIndexes(), (Indexes{1, 2})) << "the columns that stay, at their new places";
  delete Column(1);  // the anchor
  ASSERT_EQ(SelectedIndexes(), (Indexes{1}));
  EXPECT_EQ(Cols()->GetAnchorColumn(), nullptr);
  Cols()->ExtendTo(Column(0));
  EXPECT_EQ(Selection()->SelectionBounds().Right, Grid->DataToRawColumn(1));
  delete Column(1);
  delete Column(0);
  EXPECT_EQ(Cols()->GetCount(), 0);
  EXPECT_EQ(Selection()->GetSelectionType(), gstNon) << "no column left selected";
}

TEST_F(DBGridWubSelectionTest, EachKindAnswersForDataCellsAndTheIndicator) {
  OpenLines(6);
  TBookmark first = BookmarkAt(0), second = BookmarkAt(1), fourth = BookmarkAt(3);
  Selection()->GetRect()->SelectCell(1, second, false);
  EXPECT_EQ(Selection()->GetSelectionType(), gstNon);  // one cell is no rectangle
  Selection()->GetRect()->SelectCell(1, second, true);
  EXPECT_EQ(Selection()->GetSelectionType(), gstNon);
  Selection()->GetRect()->SelectCell(3, fourth, true);
  EXPECT_EQ(Selection()->GetSelectionType(), gstRectangle);
  struct Case {
    Integer col;
    TBookmark row;
    bool selected;
  };
  const Case inRectangle[] = {{1, second, true},  {3, fourth, true}, {2, BookmarkAt(2), true}, {0, second, false},
                              {4, second, false}, {1, first, false}, {-1, second, false}};
  for (const Case& c : inRectangle) EXPECT_EQ(Selection()->IsDataCellSelected(c.col, c.row), c.selected) << c.col;
  // Extending back above the anchor orders the rows by bookmark.
  Selection()->GetRect()->SelectCell(0, first, true);
  EXPECT_EQ(Selection()->GetRect()->GetFirstRow(), first);
  EXPECT_EQ(Selection()->GetRect()->GetBottomRow(), second);
  EXPECT_EQ(Selection()->GetRect()->GetLeftmostCol(), 0);
  EXPECT_EQ(Selection()->GetRect()->GetRightmostCol(), 1);
  Selection()->SelectAll();
  EXPECT_TRUE(Selection()->IsDataCellSelected(-1, first));
  Cols()->SelectColumn(Column(2), false);
  EXPECT_FALSE(Selection()->IsDataCellSelected(-1, first));
  EXPECT_TRUE(Selection()->IsDataCellSelected(2, fourth));
  Selection()->Clear();
  EXPECT_EQ(Selection()->GetSelectionType(), gstNon);
  EXPECT_FALSE(Selection()->IsDataCellSelected(2, fourth));
}

TEST_F(DBGridWubSelectionTest, TheRectangleNeedsActiveData) {
  EXPECT_RAISES(Selection()->GetRect()->GetBottomRow(), EInvalidGridOperationWub,
                "Error in TDBGridWubSelectionRect.GetBottomRow");
  EXPECT_RAISES(Selection()->GetRect()->CellSelected(0, TBookmark()), EInvalidGridOperationWub,
                "Error in function TDBGridWubSelectionRect.CellSelected");
  EXPECT_RAISES(Selection()->GetRect()->GetLeftmostCol(), EInvalidGridOperationWub,
                "Error in TDBGridWubSelectionRect.GetLeftmostCol");
}

TEST_F(DBGridWubSelectionTest, KindsAllowedFollowMultiSelectRowSelectAndTheAllowedSet) {
  struct Case {
    TDBGridOptions extra;
    TDBGridWubAllowedSelections allowed;
    TDBGridWubSelectionType type;
    bool expected;
  };
  const TDBGridWubAllowedSelections all{gstRecordBookmarks, gstRectangle, gstColumns, gstAll};
  const Case cases[] = {
      {{}, all, gstNon, true},
      {{}, all, gstRectangle, false},
      {{dgMultiSelect}, all, gstRectangle, true},
      {{dgMultiSelect}, {gstAll}, gstRectangle, false},
      {{dgMultiSelect, dgRowSelect}, all, gstRectangle, false},
      {{dgMultiSelect, dgRowSelect}, all, gstColumns, false},
      {{dgMultiSelect, dgRowSelect}, all, gstRecordBookmarks, true},
      {{dgMultiSelect, dgRowSelect}, all, gstAll, true},
  };
  const TDBGridOptions base = Grid->GetOptions();
  for (const Case& c : cases) {
    Grid->SetOptions(base + c.extra);
    Grid->SetAllowedSelections(c.allowed);
    EXPECT_EQ(Grid->SelectionTypeAllowed(c.type), c.expected) << int(c.type);
  }
}

TEST_F(DBGridWubSelectionTest, TurningOffTheKindInUseClearsIt) {
  MakeColumns(4);
  Cols()->SelectColumn(Column(1), false);
  Grid->SetAllowedSelections({gstRecordBookmarks, gstColumns, gstAll});
  EXPECT_EQ(Selection()->GetSelectionType(), gstColumns);
  Grid->SetAllowedSelections({gstRecordBookmarks, gstAll});
  EXPECT_EQ(Selection()->GetSelectionType(), gstNon);
  EXPECT_EQ(Cols()->GetCount(), 0);
}

TEST_F(DBGridWubSelectionTest, SelectedRecordsMakeARecordSelection) {
  Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgMultiSelect});
  OpenLines(5);
  Show();
  Cols()->SelectColumn(Grid->GetColumns()->GetItem(1), false);
  Query->SetRecNo(2);
  Grid->GetSelectedRows()->SelectCurrentRow(true);
  EXPECT_EQ(Selection()->GetSelectionType(), gstRecordBookmarks);
  EXPECT_EQ(Cols()->GetCount(), 0);
  Query->SetRecNo(4);
  Grid->GetSelectedRows()->SelectCurrentRow(true);
  TGridCellBlock rows = Grid->GetSelectedRows()->SelectedRecordsRect();
  Integer top = Grid->GetFixedRowCount();
  EXPECT_EQ(rows.Top, top + 1);
  EXPECT_EQ(rows.Bottom, top + 3);
  EXPECT_EQ(rows.Left, 0);
  TBookmark second = BookmarkAt(1), third = BookmarkAt(2);
  // The indicator and every data cell of a selected record; titles are no record.
  EXPECT_TRUE(Grid->IsCellSelected(0, top + 1, -1, second));
  EXPECT_FALSE(Grid->IsCellSelected(0, top + 2, -1, third));
  EXPECT_TRUE(Grid->IsCellSelected(3, top + 1, 2, second));
  EXPECT_FALSE(Grid->IsCellSelected(3, 0, 2, second));
  Grid->GetSelectedRows()->RemoveAll();
  EXPECT_EQ(Selection()->GetSelectionType(), gstNon);
}

TEST_F(DBGridWubSelectionTest, ASelectedRecordDeletedElsewhereLeavesTheOthersFound) {
  Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgMultiSelect});
  Show();
  Integer top = Grid->GetFixedRowCount();
  struct Case {
    std::vector<Integer> Selected;  // record numbers
    Integer Deleted;                // record number, deleted through the dataset
    Integer First, Last;            // data rows of the selected records left
  };
  const Case cases[] = {{{2, 4}, 2, 2, 2}, {{1, 3, 5}, 1, 1, 3}, {{2, 3}, 3, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Deleted);
    OpenLines(6);
    for (Integer recNo : c.Selected) {
      Query->SetRecNo(recNo);
      Grid->GetSelectedRows()->SelectCurrentRow(true);
    }
    // Deleted through the dataset, not the grid: the list still holds its bookmark.
    Query->SetRecNo(c.Deleted);
    Query->Delete();
    TGridCellBlock rows = Grid->GetSelectedRows()->SelectedRecordsRect();
    EXPECT_EQ(rows.Top, top + c.First);
    EXPECT_EQ(rows.Bottom, top + c.Last);
    TBookmark last = BookmarkAt(c.Last);
    EXPECT_TRUE(Grid->IsCellSelected(0, top + c.Last, -1, last));
    Grid->GetSelectedRows()->RemoveAll();
  }
}

TEST_F(DBGridWubSelectionTest, SelectingOnAnEmptyDatasetDoesNothing) {
  OpenLines(0);
  Grid->GetSelectedRows()->SelectCurrentRow(true);
  EXPECT_EQ(Grid->GetSelectedRows()->GetCount(), 0);
  EXPECT_NE(Selection()->GetSelectionType(), gstRecordBookmarks);
  EXPECT_FALSE(Grid->CanSelectAll());
}

TEST_F(DBGridWubSelectionTest, SelectedColumnsAreSelectedInTheTitles) {
  MakeColumns(3);
  Cols()->SelectColumn(Column(1), false);
  EXPECT_TRUE(Grid->IsCellSelected(2, 0, 1, TBookmark()));
  EXPECT_FALSE(Grid->IsCellSelected(1, 0, 0, TBookmark()));
  EXPECT_EQ(Cols()->GetGridRect().Left, 2);
  EXPECT_EQ(Cols()->GetGridRect().Right, 2);
}

TEST_F(DBGridWubSelectionTest, ChangesAreReported) {
  MakeColumns(3);
  Integer reported = 0;
  Grid->SetOnSelectionChanged(TNotifyEvent::FromFunction([&](TObject* Sender) {
    EXPECT_EQ(Sender, Grid);
    ++reported;
  }));
  Cols()->SelectColumn(Column(0), false);
  EXPECT_GE(reported, 1);
  reported = 0;
  Selection()->SelectAll();
  EXPECT_GE(reported, 1);
}

TEST_F(DBGridWubSelectionTest, ExtendingUpFromTheFirstRecordShownMovesTheDatasetAbove) {
  auto* grid = Make<TSteppingGrid>("Stepping", Form, TRect(0, 0, 320, 120));
  Orders.AddLines(40);
  Query = Orders.Query("SELECT id, code FROM lines ORDER BY id");
  Query->Open();
  Source->SetDataSet(Query);
  grid->SetDataSource(Source);
  Show();
  Query->SetRecNo(30);
  Integer firstShown = 30 - grid->GetDataLink()->GetActiveRecord();
  grid->ExtendSelectionStep(4);
  EXPECT_EQ(Query->GetRecNo(), firstShown - 1);
  Integer lastShown =
      Query->GetRecNo() - grid->GetDataLink()->GetActiveRecord() + grid->GetDataLink()->GetRecordCount() - 1;
  grid->ExtendSelectionStep(8);
  EXPECT_EQ(Query->GetRecNo(), lastShown + 1);
}

}  // namespace
