// Records moved by dragging their indicator cells (dghRecordMoving) over an in-memory table of
// 10,000 order lines: selected records move together, an unselected one does not start moving
// while records can be selected, OnMoveRecords may refuse, and a drop on the record's own row moves
// nothing.

#include <gtest/gtest.h>

#include "platform/testing/TestInput.h"
#include "platform/testing/TestLocale.h"
#include "tests/grid/GridFixture.h"
#include "tests/grid/TreeMemTableWubFixture.h"
#include "grid/data/DBGridWubDataLink.h"

namespace {

class DBGridWubRecordMovingTest : public TreeMemTableGridTest {
protected:
  static constexpr Integer kLines = 10000;

  void SetUp() override {
    TreeMemTableGridTest::SetUp();
    ShowTree(kLines, {}, false);
    Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgMultiSelect});
    Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghRecordMoving, dghClearSelection});
    Form->Show();
    Pump();
  }
  // The middle of the indicator cell of the data row.
  POINT Indicator(Integer DataRow) {
    const TRect cell = Grid->CellRect(0, Grid->GetFixedRowCount() + DataRow);
    return POINT{(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2};
  }
  void ClickIndicator(Integer DataRow, UINT Modifiers = 0) {
    const POINT p = Indicator(DataRow);
    ::Click(Grid->GetHandle(), p.X, p.Y, TTestButton::Left, Modifiers);
    // The next press is a press of its own, not the second of a double click.
    PumpFor(GetDoubleClickTime() + 50);
  }
  void DragIndicator(Integer FromRow, Integer ToRow) {
    ::Drag(Grid->GetHandle(), Indicator(FromRow), Indicator(ToRow), 8);
    PumpFor(GetDoubleClickTime() + 50);
  }
  // Moves asked of the grid's handler: whether only checked, and the record number.
  struct TAsked {
    bool CheckOnly;
    Integer ToRecNo;
  };
  std::vector<TAsked> Asked;
  bool Agree = false;

public:
  void MoveRecordsHandler(TCustomDBGridWub*, TBMListWub*, Integer ToRecNo, Integer, bool CheckOnly, bool& Moved) {
    Asked.push_back({CheckOnly, ToRecNo});
    Moved = Agree;
  }
};

TEST_F(DBGridWubRecordMovingTest, TwoSelectedRecordsMoveByTheirIndicators) {
  ClickIndicator(1);
  ClickIndicator(2, MK_CONTROL);
  ASSERT_EQ(Grid->GetSelectedRows()->GetCount(), 2);
  DragIndicator(1, 5);
  EXPECT_EQ(Tree->Codes(8), "C1|C4|C5|C6|C2|C3|C7|C8") << "after C6, where the line was drawn";
  EXPECT_FALSE(Grid->IsMovingRecords());
  EXPECT_EQ(Tree->GetRecordCount(), kLines);

  // Back up, above the row dropped on.
  ClickIndicator(6);
  DragIndicator(6, 1);
  EXPECT_EQ(Tree->Codes(8), "C1|C7|C4|C5|C6|C2|C3|C8");
}

// Right to left the indicators stand at the right edge; the record dropped lands where the line
// was drawn, as it does left to right.
TEST_F(DBGridWubRecordMovingTest, ARecordMovesByItsIndicatorRightToLeft) {
  const TSystemLocaleDirection rightToLeftLocale(true);
  Grid->SetBiDiMode(bdRightToLeft);
  Pump();
  ASSERT_GT(Indicator(1).X, Grid->GetClientWidth() / 2);
  ClickIndicator(1);
  DragIndicator(1, 5);
  EXPECT_EQ(Tree->Codes(8), "C1|C3|C4|C5|C6|C2|C7|C8") << "after C6, where the line was drawn";
}

TEST_F(DBGridWubRecordMovingTest, TheSelectionArrowShowsOnlyWhereMovingWouldNotStart) {
  const HCURSOR right = LoadCursor(nullptr, String("RIGHTCURWUB"));
  ClickIndicator(1);
  MoveMouse(Grid->GetHandle(), Indicator(2).X, Indicator(2).Y);
  EXPECT_EQ(GetCursor(), right) << "an unselected record is selected by a press";
  MoveMouse(Grid->GetHandle(), Indicator(1).X, Indicator(1).Y);
  EXPECT_NE(GetCursor(), right) << "a selected one is moved";
}

TEST_F(DBGridWubRecordMovingTest, AnUnselectedRecordDoesNotStartMoving) {
  ClickIndicator(1);
  DragIndicator(3, 6);
  EXPECT_EQ(Tree->Codes(8), "C1|C2|C3|C4|C5|C6|C7|C8");
}

TEST_F(DBGridWubRecordMovingTest, WithoutRecordSelectionThePressedRecordMoves) {
  Grid->SetOptions(Grid->GetOptions() - TDBGridOptions{dgMultiSelect});
  DragIndicator(0, 2);
  EXPECT_EQ(Tree->Codes(4), "C2|C3|C1|C4");
}

TEST_F(DBGridWubRecordMovingTest, ADropOnTheRecordsOwnRowMovesNothing) {
  Grid->SetOnMoveRecords(TGridMoveRecordsEventWub::Bind<&DBGridWubRecordMovingTest::MoveRecordsHandler>(this));
  Agree = true;
  ClickIndicator(2);
  ::Drag(Grid->GetHandle(), Indicator(2), POINT{Indicator(2).X, Indicator(2).Y + 3}, 4);
  Pump();
  for (const TAsked& asked : Asked) EXPECT_TRUE(asked.CheckOnly);
}

TEST_F(DBGridWubRecordMovingTest, OnMoveRecordsRefusingKeepsTheOrder) {
  Grid->SetOnMoveRecords(TGridMoveRecordsEventWub::Bind<&DBGridWubRecordMovingTest::MoveRecordsHandler>(this));
  ClickIndicator(1);
  DragIndicator(1, 4);
  EXPECT_EQ(Tree->Codes(6), "C1|C2|C3|C4|C5|C6");
  ASSERT_FALSE(Asked.empty()) << "the handler was asked on the way";
  for (const TAsked& asked : Asked) EXPECT_TRUE(asked.CheckOnly) << "a refused place is never dropped on";

  // Agreeing, the handler gets the drop with the record number of the row.
  Asked.clear();
  Agree = true;
  DragIndicator(1, 4);
  ASSERT_FALSE(Asked.empty());
  EXPECT_FALSE(Asked.back().CheckOnly);
  EXPECT_EQ(Asked.back().ToRecNo, 5);
  EXPECT_EQ(Tree->Codes(6), "C1|C2|C3|C4|C5|C6") << "the handler moved nothing itself";
}

// Over a plain dataset the grid shows a window of records: dragged past the last row, the drop
// line stays at the bottom while the timer brings in the records that follow, one at a time, and
// the drop names the record under the line.
class DBGridWubPlainRecordMovingTest : public GridColumnsFormTest {
protected:
  std::vector<Integer> Dropped;  // the record numbers dropped on

public:
  void MoveRecordsHandler(TCustomDBGridWub*, TBMListWub*, Integer ToRecNo, Integer, bool CheckOnly, bool& Moved) {
    if (!CheckOnly) Dropped.push_back(ToRecNo);
    Moved = true;
  }
};

TEST_F(DBGridWubPlainRecordMovingTest, DraggingPastTheRowsScrollsTheRecords) {
  OpenWithColumns(200);
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghRecordMoving});
  Grid->SetOnMoveRecords(TGridMoveRecordsEventWub::Bind<&DBGridWubPlainRecordMovingTest::MoveRecordsHandler>(this));
  Show();
  Pump();
  const Integer fixed = Grid->GetFixedRowCount(), rows = Grid->GetVisibleRowCount();
  const TRect first = Grid->CellRect(0, fixed), last = Grid->CellRect(0, fixed + rows - 1);
  HWND grid = Grid->GetHandle();
  MouseDown(grid, int(first.Left + 4), int(first.Top + 4));
  MoveMouse(grid, int(first.Left + 4), int(first.Top + 12));
  MoveMouse(grid, int(first.Left + 4), int(Grid->GetClientHeight() + 10));  // below the grid
  PumpFor(600);
  const Integer scrolled = Query->GetRecNo();
  EXPECT_GT(scrolled, rows + 3) << "records came in below";
  EXPECT_EQ(Grid->GetRow(), fixed + rows - 1) << "the current record stays on the last row";
  PumpFor(300);
  EXPECT_GT(Query->GetRecNo(), scrolled) << "and go on coming while the mouse stays there";
  MoveMouse(grid, int(last.Left + 4), int(last.Top + last.GetHeight() / 2));
  const Integer onLastRow = Query->GetRecNo();
  MouseUp(grid, int(last.Left + 4), int(last.Top + last.GetHeight() / 2));
  Pump();
  ASSERT_EQ(Dropped.size(), 1u);
  EXPECT_EQ(Dropped[0], onLastRow) << "dropped on the record of the last row";
  EXPECT_FALSE(Grid->IsMovingRecords());
}

// Esc while records are dragged cancels: nothing is dropped where the line was, neither by the
// key nor by the release that follows.
TEST_F(DBGridWubPlainRecordMovingTest, EscCancelsARecordDrag) {
  OpenWithColumns(200);
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghRecordMoving});
  Grid->SetOnMoveRecords(TGridMoveRecordsEventWub::Bind<&DBGridWubPlainRecordMovingTest::MoveRecordsHandler>(this));
  Show();
  Grid->SetFocus();
  const TRect first = Grid->CellRect(0, Grid->GetFixedRowCount());
  const TRect fourth = Grid->CellRect(0, Grid->GetFixedRowCount() + 3);
  HWND grid = Grid->GetHandle();
  MouseDown(grid, int(first.Left + 4), int(first.Top + 4));
  MoveMouse(grid, int(first.Left + 4), int(first.Top + 12));
  MoveMouse(grid, int(fourth.Left + 4), int(fourth.Top + 5));
  ASSERT_TRUE(Grid->IsMovingRecords());
  PressKey(VK_ESCAPE);
  EXPECT_FALSE(Grid->IsMovingRecords());
  EXPECT_NE(GetCapture(), grid);
  MouseUp(grid, int(fourth.Left + 4), int(fourth.Top + 5));
  Pump();
  EXPECT_EQ(Dropped, std::vector<Integer>{});
}

// The dataset closed while records are dragged past the rows ends the drag: the timer no longer
// walks records that are gone, the mouse is let go, and the release drops nothing.
TEST_F(DBGridWubPlainRecordMovingTest, TheDatasetClosedWhileRecordsAreDraggedEndsTheDrag) {
  OpenWithColumns(200);
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghRecordMoving});
  Grid->SetOnMoveRecords(TGridMoveRecordsEventWub::Bind<&DBGridWubPlainRecordMovingTest::MoveRecordsHandler>(this));
  std::vector<String> reported;
  App->SetOnException(
      TExceptionEvent::FromFunction([&](TObject*, Exception* E) { reported.push_back(E->GetMessage()); }));
  Show();
  const TRect first = Grid->CellRect(0, Grid->GetFixedRowCount());
  HWND grid = Grid->GetHandle();
  MouseDown(grid, int(first.Left + 4), int(first.Top + 4));
  MoveMouse(grid, int(first.Left + 4), int(first.Top + 12));
  MoveMouse(grid, int(first.Left + 4), int(Grid->GetClientHeight() + 10));
  PumpFor(300);
  ASSERT_TRUE(Grid->IsMovingRecords());
  Query->Close();
  PumpFor(300);
  EXPECT_EQ(reported, std::vector<String>{});
  EXPECT_FALSE(Grid->IsMovingRecords());
  EXPECT_NE(GetCapture(), grid);
  Query->Open();
  Pump();
  MouseUp(grid, int(first.Left + 4), int(first.Top + 4));
  Pump();
  EXPECT_EQ(Dropped, std::vector<Integer>{});
}

}  // namespace
