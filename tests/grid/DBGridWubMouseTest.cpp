// The data grid under the input simulator's mouse: moves over a shown grid are read, the queue
// then goes idle, and the grid follows the mouse from cell to cell.

#include <gtest/gtest.h>

#include "tests/grid/GridFixture.h"

namespace {

class DBGridWubMouseTest : public GridFormTest {
protected:
  void SetUp() override {
    GridFormTest::SetUp();
    AddColumn("code", 60);
    AddColumn("name", 80);
    OpenLines(5);
    Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghHotTrack});
    Show();
  }
  // Moves the mouse into the cell at (ACol, ARow); false when the queue never went idle.
  bool MoveInto(Integer ACol, Integer ARow) {
    const TRect cell = Grid->CellRect(ACol, ARow);
    try {
      MoveMouse(Grid->GetHandle(), cell.Left + 3, cell.Top + 3);
    } catch (const EInvalidOperation& e) {
      ADD_FAILURE() << e.what();
      return false;
    }
    return true;
  }
};

TEST_F(DBGridWubMouseTest, MovesOverTheGridLeaveTheQueueIdleAndAreFollowed) {
  std::vector<TPoint> moves;
  Grid->SetOnMouseMove(TMouseMoveEvent::FromFunction(
      [&](TObject*, TShiftState, Integer X, Integer Y) { moves.push_back(TPoint(X, Y)); }));
  const Integer first = Grid->DataToRawColumn(0), second = Grid->DataToRawColumn(1);
  const Integer top = Grid->GetFixedRowCount();
  ASSERT_TRUE(MoveInto(first, top + 1));
  EXPECT_EQ(HIWORD(GetQueueStatus(QS_ALLINPUT)), 0u) << "nothing left to read";
  EXPECT_EQ(Grid->GetHotTrackCell(), (TGridCoord{first, top + 1}));
  ASSERT_TRUE(MoveInto(second, top + 3));
  EXPECT_EQ(Grid->GetHotTrackCell(), (TGridCoord{second, top + 3}));
  const TRect cell = Grid->CellRect(second, top + 3);
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back(), TPoint(cell.Left + 3, cell.Top + 3));
}

}  // namespace
