// Group rows in row-panel mode over an in-memory table of order lines: a group row spans the
// record panels, a record's panel starts with its groups' strips, the keys move through both with
// the dataset following, and titles go between the row panel's title band and the grouping panel.

#include <gtest/gtest.h>

#include "grid/base/GridsWubDrag.h"
#include "platform/testing/TestInput.h"
#include "platform/testing/TestPixels.h"
#include "platform/testing/vcl/TestControls.h"
#include "tests/Screenshots.h"
#include "tests/grid/GroupRowsFixture.h"
#include "grid/data/DBGridWubPanels.h"

namespace {

class DBGridWubGroupRowPanelTest : public GroupRowsGridTest {
protected:
  // The lines grouped by company in a row panel of two lines: the project and drawing on the
  // first, the quantity under them.
  void ShowPanels(Integer Lines, bool GroupPanel = false) {
    OpenOrders(Lines);
    Qty->SetPanelLine(1);
    Grouping->SetDefaultStateExpanded(true);
    Grouping->SetGroupPanelVisible(GroupPanel);
    UnitLevel = GroupBy(Unit);
    Unit->SetVisible(false);
    Grouping->SetActive(true);
    UnitLevel->SetColor(TColor(0xC0E0F0));
    Grid->GetRowPanel()->SetActive(true);
    Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghColumnMove});
    Form->SetBounds(0, 0, 420, 320);
    Grid->SetBounds(0, 0, 410, 310);
    Show();
    Grid->SetFocus();
    Pump();
  }
  Integer PanelHeight(Integer DataRow) { return Grid->GetRowHeights(Grid->GetFixedRowCount() + DataRow); }
  TPoint TitleOf(TColumnWub* Column) {
    const TRect panel = Grid->CellRect(Grid->GetIndicatorOffset(), 0);
    const TRowPanelPlaceWub& place = Column->GetRowPanelPlace();
    return TPoint(panel.Left + place.ContentX + 8, panel.Top + place.Y + 4);
  }
};

TEST_F(DBGridWubGroupRowPanelTest, GroupRowsSpanThePanelsAndRecordsFollowTheirStrips) {
  ShowPanels(40);
  ASSERT_TRUE(Grid->HasGroupRows());
  EXPECT_EQ(DataRows(), kCompanies + 40);
  ASSERT_TRUE(Grid->IsGroupRow(0));
  EXPECT_EQ(PanelHeight(0), Grid->GroupRowHeight(Node(0))) << "a group row is one line high";
  EXPECT_EQ(PanelHeight(1), Grid->GetDefaultDataRowHeight()) << "a record is as high as its panel";
  EXPECT_GT(PanelHeight(1), PanelHeight(0));
  EXPECT_EQ(Project->GetRowPanelPlace().ContentX, 18) << "the first cell of a line after the strip";
  EXPECT_EQ(Qty->GetRowPanelPlace().ContentX, 18);
  Grid->GotoGroupNode(Node(0), true);
  Key(VK_DOWN);
  Pump();
  HWND grid = Grid->GetHandle();
  const TRect company = DataCell(0), record = Grid->CellRect(Grid->GetIndicatorOffset(), Grid->GetFixedRowCount() + 2);
  EXPECT_EQ(WindowPixel(grid, int(company.Left + 2), int(company.Top + 2)), ColorPixel(UnitLevel->GetColor()))
      << "the company's expand box";
  EXPECT_EQ(WindowPixel(grid, int(record.Left + 5), int(record.Top + record.GetHeight() / 2)),
            ColorPixel(UnitLevel->GetColor()))
      << "the company's strip along the record's panel";
  EXPECT_TRUE(MatchesReference(grid, "dbgridwub-group-rows-row-panel.png"));
}

TEST_F(DBGridWubGroupRowPanelTest, TheKeysMoveThroughGroupRowsAndPanels) {
  ShowPanels(40);
  Grid->GotoGroupNode(Node(0), true);
  TGroupDataTreeNodeWub* company = Current();
  ASSERT_TRUE(company->IsGroup());
  Key(VK_DOWN);
  ASSERT_FALSE(Current()->IsGroup());
  ExpectDataSetOnCurrentRow();
  EXPECT_EQ(Variant(Table->FieldByName("unit")->GetAsString()), company->GetKeyValue());
  Key(VK_DOWN);
  ExpectDataSetOnCurrentRow();
  Key(VK_UP);
  Key(VK_UP);
  EXPECT_EQ(Current(), company);
  Key(VK_LEFT);
  EXPECT_FALSE(company->GetExpanded()) << "Left closes the company";
  EXPECT_EQ(DataRows(), kCompanies + 30);
  Key(VK_ADD);
  EXPECT_TRUE(company->GetExpanded());
  // A press on a record's panel makes it current, with the dataset on its record.
  const TRect third = DataCell(3);
  Click(Grid, third.Left + 40, third.Top + 4);
  EXPECT_EQ(Grid->GetRow(), Grid->GetFixedRowCount() + 3);
  ExpectDataSetOnCurrentRow();
}

// A level dragged out of the grouping panel onto the row panel's titles goes, its column showing
// again where it is dropped; a title dragged up into the grouping panel becomes a level again.
TEST_F(DBGridWubGroupRowPanelTest, TitlesGoBetweenTheGroupingPanelAndTheRowPanel) {
  ShowPanels(40, true);
  ASSERT_EQ(Grouping->GetActiveGroupLevels().size(), 1u);
  const TRect button = Grid->GetGroupLevelButtons().at(0);
  const TPoint level((button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2);
  const TPoint drawing = TitleOf(Drawing);
  HWND grid = Grid->GetHandle();
  ::MouseDown(grid, level.X, level.Y);
  ::MoveMouse(grid, level.X + 10, level.Y);
  ::MoveMouse(grid, drawing.X + 20, drawing.Y);
  EXPECT_TRUE(TGridDragBoxWub::Shared()->GetVisible()) << "below the panel the level goes on as a title";
  ::MouseUp(grid, drawing.X + 20, drawing.Y);
  Pump();
  EXPECT_FALSE(TGridDragBoxWub::Shared()->GetVisible());
  EXPECT_TRUE(Grouping->GetActiveGroupLevels().empty());
  EXPECT_EQ(Grouping->GetGroupLevels()->GetCount(), 0) << "the level is gone";
  EXPECT_TRUE(Unit->GetVisible());
  EXPECT_EQ(Unit->GetPanelLine(), 0);
  EXPECT_EQ(Unit->GetRowPanelPlace().X, Project->GetRowPanelPlace().X + Project->GetWidth() + Grid->GetGridLineWidth())
      << "right of the title left of the mouse";
  EXPECT_GT(Drawing->GetRowPanelPlace().X, Unit->GetRowPanelPlace().X);
  EXPECT_FALSE(Grid->HasGroupRows());

  PumpFor(GetDoubleClickTime() + 100);
  const TPoint project = TitleOf(Project);
  ::MouseDown(grid, project.X, project.Y);
  ::MoveMouse(grid, project.X + 10, project.Y);
  ASSERT_TRUE(TGridDragBoxWub::Shared()->GetVisible());
  ::MoveMouse(grid, Grid->GetClientWidth() - 20, Grid->GetGroupPanelHeight() / 2);
  EXPECT_FALSE(TGridDragBoxWub::Shared()->GetVisible()) << "over the grouping panel it is a level being dragged";
  ::MouseUp(grid, Grid->GetClientWidth() - 20, Grid->GetGroupPanelHeight() / 2);
  Pump();
  ASSERT_EQ(Grouping->GetActiveGroupLevels().size(), 1u);
  EXPECT_EQ(Grouping->GetActiveGroupLevels()[0]->GetColumn(), Project);
  EXPECT_FALSE(Project->GetVisible());
  EXPECT_TRUE(Grid->HasGroupRows());
  EXPECT_EQ(DataRows(), kProjects + 40);
}

}  // namespace
