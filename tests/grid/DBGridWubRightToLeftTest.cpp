// A right-to-left data grid: its columns run from the right, and every text reads in its own
// order with right-to-left paragraph direction (Latin words and numbers as they are written); the
// mouse dragged over or pressed on the cells finds them where they are shown.

#include <gtest/gtest.h>

#include "platform/testing/TestInput.h"
#include "platform/testing/TestLocale.h"
#include "tests/Screenshots.h"
#include "tests/grid/GridFixture.h"
#include "grid/data/DBGridWubSelection.h"
#include "grid/data/DBGridWubColumnFilter.h"
#include "grid/data/DBGridWubFilterEdit.h"

namespace {

class DBGridWubRightToLeftTest : public GridFormTest {};

TEST_F(DBGridWubRightToLeftTest, RightToLeftGridPicture) {
  const TSystemLocaleDirection rightToLeftLocale(true);
  Form->SetBounds(0, 0, 340, 200);
  OpenLines(5,
            "SELECT code, name || ' (' || qty || ')' AS label, price, '零件 ' || code AS part FROM lines ORDER BY id");
  AddColumn("code", 50);
  AddColumn("label", 110);
  AddColumn("price", 60);
  AddColumn("part", 80);
  Grid->SetBiDiMode(bdRightToLeft);
  Form->Show();
  Pump();
  EXPECT_TRUE(MatchesReference(Grid->GetHandle(), "dbgridwub-right-to-left.png"));
}

// Dragged over the cells, the mouse takes the cells where they are shown, from the right edge:
// the current column and the rectangle follow it to the column under it, either way.
TEST_F(DBGridWubRightToLeftTest, DraggingOverCellsSelectsTheColumnsUnderTheMouse) {
  const TSystemLocaleDirection rightToLeftLocale(true);
  OpenLines(30, "SELECT id, code, name, qty FROM lines ORDER BY id");
  AddColumn("code", 60);
  AddColumn("name", 80);
  AddColumn("qty", 50);
  Grid->SetBiDiMode(bdRightToLeft);
  Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgMultiSelect});
  Form->Show();
  Pump();
  auto cell = [&](Integer DataCol, Integer DataRow) {
    const TRect r = Grid->CellRect(Grid->DataToRawColumn(DataCol), Grid->GetFixedRowCount() + DataRow);
    return POINT{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  };
  ASSERT_GT(cell(0, 0).X, cell(1, 0).X) << "the first column at the right";
  const struct {
    Integer FromCol, ToCol, ToRow, Leftmost, Rightmost;
  } drags[] = {{1, 0, 3, 0, 1}, {0, 2, 2, 0, 2}, {2, 1, 4, 1, 2}};
  for (const auto& d : drags) {
    SCOPED_TRACE(d.ToCol);
    ::Drag(Grid->GetHandle(), cell(d.FromCol, 0), cell(d.ToCol, d.ToRow), 6);
    PumpFor(GetDoubleClickTime() + 100);
    EXPECT_EQ(Grid->GetSelectedIndex(), d.ToCol);
    EXPECT_EQ(Query->GetRecNo(), d.ToRow + 1);
    TDBGridWubSelection* selection = Grid->GetSelection();
    ASSERT_EQ(selection->GetSelectionType(), gstRectangle);
    EXPECT_EQ(selection->GetRect()->GetLeftmostCol(), d.Leftmost);
    EXPECT_EQ(selection->GetRect()->GetRightmostCol(), d.Rightmost);
  }
}

// A press on a data cell ends the filter row's editing in either direction: right to left the
// first columns lie at the right, where the data area laid out from the left does not reach.
TEST_F(DBGridWubRightToLeftTest, APressOnADataCellEndsFilterRowEditingEitherWay) {
  const TSystemLocaleDirection rightToLeftLocale(true);
  OpenLines(30, "SELECT id, code, name, qty FROM lines ORDER BY id");
  AddColumn("code", 60);
  TColumnWub* name = AddColumn("name", 80);
  AddColumn("qty", 50);
  Grid->GetSTFilter()->SetVisible(true);
  for (const TBiDiMode mode : {bdLeftToRight, bdRightToLeft}) {
    SCOPED_TRACE(mode == bdRightToLeft ? "right to left" : "left to right");
    Grid->SetBiDiMode(mode);
    Form->Show();
    Pump();
    Grid->SetFocus();
    auto cell = [&](Integer DataCol, Integer Row) {
      const TRect r = Grid->CellRect(Grid->DataToRawColumn(DataCol), Row);
      return POINT{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    };
    const Integer filterRow = Grid->GetTitleRowCount();
    ::Click(Grid->GetHandle(), cell(1, filterRow).X, cell(1, filterRow).Y);
    TypeText("Part");
    Pump();
    ASSERT_TRUE(Grid->IsFilterEditing());
    const POINT data = cell(0, Grid->GetFixedRowCount() + 2);
    ::Click(Grid->GetHandle(), data.X, data.Y);
    PumpFor(GetDoubleClickTime() + 100);
    EXPECT_FALSE(Grid->IsFilterEditing());
    EXPECT_FALSE(Grid->GetFilterEditor()->GetVisible());
    EXPECT_EQ(name->GetSTFilter()->GetExpressionText(), "Part") << "the typed text is kept";
    EXPECT_EQ(Grid->GetSelectedIndex(), 0);
    EXPECT_EQ(Query->GetRecNo(), 3);
    name->GetSTFilter()->ClearFilter();
  }
}

}  // namespace
