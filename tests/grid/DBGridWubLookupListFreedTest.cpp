// A lookup column's drop-down grid whose own handlers free the data grid while the list is open
// (the program closing the part of the form that holds the grid): nothing freed is used again, no
// list stays shown, nothing stays captured, and the form goes on taking a person's keys.

#include <gtest/gtest.h>

#include <utility>

#include "grid/data/DBGridWubInplaceEdit.h"
#include "grid/data/DBLookupGridsWub.h"
#include "platform/testing/TestInput.h"
#include "tests/grid/GridFixture.h"

namespace {

class DBGridWubLookupListFreedTest : public GridLookupFormTest {
protected:
  TEdit* Other = nullptr;

  void SetUp() override {
    GridLookupFormTest::SetUp();
    Other = Make<TEdit>(TRect(330, 250, 390, 271));
  }
  // The grid again after a handler freed it, with its maker column.
  void MakeGridAgain() {
    if (Grid) return;
    Grid = Make<TDBGridWub>("Grid", Form, TRect(0, 0, 320, 200));
    Grid->SetDataSource(Source);
    Maker = AddColumn("maker", 80);
  }
  // The makers' list frees the grid as soon as it scrolls.
  void FreeTheGridWhenTheMakersScroll() {
    Makers->SetAfterScroll(TDataSetNotifyEvent::FromFunction([this](TDataSet*) {
      if (Grid) delete std::exchange(Grid, nullptr);
    }));
  }
};

TEST_F(DBGridWubLookupListFreedTest, AListKeyWhoseScrollFreesTheGridLeavesTheFormWorking) {
  for (const Word key : {VK_DOWN, VK_NEXT, VK_DOWN}) {
    SCOPED_TRACE(key);
    MakeGridAgain();
    DropDownMakers();
    FreeTheGridWhenTheMakersScroll();
    PressKey(key);
    Makers->SetAfterScroll(TDataSetNotifyEvent());
    Pump();
    EXPECT_EQ(Grid, nullptr);
    ExpectTheFormWorking(Other);
  }
}

// The list follows the mouse: the record under it becomes the choice, and its dataset scrolls there.
TEST_F(DBGridWubLookupListFreedTest, AMouseOverARecordWhoseScrollFreesTheGridLeavesTheFormWorking) {
  for (const Integer row : {2, 1}) {
    SCOPED_TRACE(row);
    MakeGridAgain();
    DropDownMakers();
    TPopupDataGridWub* list = Maker->GetDropDownDataGrid();
    const HWND window = list->GetHandle();
    const TRect cell = list->CellRect(list->GetFixedCols(), list->GetFixedRowCount() + row);
    FreeTheGridWhenTheMakersScroll();
    // A list shown under the resting mouse follows only a move to another point: two moves, the
    // second only while the list still exists.
    for (Integer dy : {1, 2})
      if (IsWindow(window)) MoveMouse(window, cell.Left + 5, cell.Top + dy);
    Makers->SetAfterScroll(TDataSetNotifyEvent());
    Pump();
    EXPECT_EQ(Grid, nullptr);
    EXPECT_FALSE(IsWindow(window)) << "the list went with its grid";
    ExpectTheFormWorking(Other);
  }
}

// Opening the list finds the cell's key in the list's dataset, which scrolls there.
TEST_F(DBGridWubLookupListFreedTest, OpeningAListWhoseScrollFreesTheGridLeavesTheFormWorking) {
  for (Integer round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    MakeGridAgain();
    ASSERT_NE(EditCell(Grid, Maker), nullptr);
    Makers->Last();  // away from the cell's maker, so that finding it scrolls
    FreeTheGridWhenTheMakersScroll();
    PressKey(VK_DOWN, MK_ALT);
    Makers->SetAfterScroll(TDataSetNotifyEvent());
    Pump();
    EXPECT_EQ(Grid, nullptr);
    ExpectTheFormWorking(Other);
  }
}

// A click on a record accepts it: the grid's dataset starts editing, and its BeforeEdit may free the
// grid.
TEST_F(DBGridWubLookupListFreedTest, AClickWhoseEditFreesTheGridLeavesTheFormWorking) {
  for (Integer round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    MakeGridAgain();
    DropDownMakers();
    TPopupDataGridWub* list = Maker->GetDropDownDataGrid();
    const TRect cell = list->CellRect(list->GetFixedCols(), list->GetFixedRowCount() + 1);
    Query->SetBeforeEdit(TDataSetNotifyEvent::FromFunction([this](TDataSet*) {
      if (Grid) delete std::exchange(Grid, nullptr);
    }));
    Click(list, cell.Left + 5, cell.Top + 2);
    Query->SetBeforeEdit(TDataSetNotifyEvent());
    Query->Cancel();
    Pump();
    EXPECT_EQ(Grid, nullptr);
    ExpectTheFormWorking(Other);
  }
}

}  // namespace
