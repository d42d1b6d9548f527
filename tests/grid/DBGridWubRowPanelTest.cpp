// The row panel: the columns' places in the panel, stretching it, the columns' order by place,
// finding columns in it, the searches keys move by, and the grid laid out as panels.

#include <gtest/gtest.h>

#include <memory>

#include "platform/classes/Filer.h"
#include "platform/testing/TestLocale.h"
#include "tests/Screenshots.h"
#include "tests/grid/GridFixture.h"
#include "grid/data/DBGridWubPanels.h"
#include "grid/data/DBGridWubDataLink.h"

namespace {

class DBGridWubRowPanelTest : public GridColumnsFormTest {
protected:
  // One panel line with the line after it.
  Integer Step() { return Grid->CalcTitleRowHeight() + Grid->GetGridLineWidth(); }
  TColumnWub* Place(TColumnWub* Column, Integer Line, Integer Lines = 1) {
    Column->SetPanelLine(Line);
    Column->SetPanelLineCount(Lines);
    return Column;
  }
  TRowPanelPlaceWub PlaceOf(TColumnWub* Column) { return Column->GetRowPanelPlace(); }
  void ShowPaintedPanel() {
    OpenWithColumns(4);
    Place(Code, 0, 2);
    Place(Name, 0);
    Place(Qty, 1);
    Code->GetTitle()->SetCaption("图号");
    Qty->GetFooter()->SetValueType(fvtSum);
    Grid->SetFooterRowCount(1);
    Grid->GetSumList()->SetActive(true);
    Grid->GetRowPanel()->SetActive(true);
    Grid->SetSelectedIndex(Name->GetIndex());
    Show();
    Pump();
  }
  // code and name on line 0, qty on line 1.
  void TwoLinePanel() {
    Place(Code, 0);
    Place(Name, 0);
    Place(Qty, 1);
  }
};

TEST_F(DBGridWubRowPanelTest, LinesAreLaidLeftToRight) {
  Code = AddColumn("code", 60);
  Name = AddColumn("name", 80);
  Qty = AddColumn("qty", 50);
  struct Case {
    const char* what;
    Integer codeLines, qtyLine;
    bool codeVisible;
    Integer codeX, nameX, qtyX, qtyY;  // in lines for Y
    Integer width, height;             // height in lines
  };
  const Case cases[] = {
      {"two on line 0, one on line 1", 1, 1, true, 0, 61, 0, 1, 141, 2},
      {"code spans lines 0 and 1", 2, 1, true, 0, 61, 61, 1, 141, 2},
      {"hidden code takes no room", 1, 0, false, 0, 0, 81, 0, 131, 1},
  };
  for (const Case& c : cases) {
    Place(Code, 0, c.codeLines);
    Place(Name, 0);
    Place(Qty, c.qtyLine);
    Code->SetVisible(c.codeVisible);
    Grid->GetColumns()->LayoutPanel();
    EXPECT_EQ(PlaceOf(Code).X, c.codeX) << c.what;
    EXPECT_EQ(PlaceOf(Name).X, c.nameX) << c.what;
    EXPECT_EQ(PlaceOf(Qty).X, c.qtyX) << c.what;
    EXPECT_EQ(PlaceOf(Qty).Y, c.qtyY * Step()) << c.what;
    EXPECT_EQ(PlaceOf(Code).Height, c.codeLines * Step() - 1) << c.what;
    EXPECT_EQ(PlaceOf(Code).Width, c.codeVisible ? 60 : 0) << c.what;
    EXPECT_EQ(Grid->GetRowPanelWidth(), c.width) << c.what;
    EXPECT_EQ(Grid->GetRowPanelHeight(), c.height * Step() - 1) << c.what;
  }
}

TEST_F(DBGridWubRowPanelTest, LinePlacesReadWithinBounds) {
  Code = AddColumn("code", 60);
  const std::pair<Integer, Integer> lines[] = {{-5, 0}, {0, 0}, {7, 7}, {2000000000, kMaxRowPanelLines - 1}};
  for (auto [stored, read] : lines) {
    Code->SetPanelLine(stored);
    EXPECT_EQ(Code->GetPanelLine(), read) << stored;
  }
  const std::pair<Integer, Integer> counts[] = {{-1, 1}, {0, 1}, {1, 1}, {3, 3}, {2000000000, kMaxRowPanelLines}};
  for (auto [stored, read] : counts) {
    Code->SetPanelLineCount(stored);
    EXPECT_EQ(Code->GetPanelLineCount(), read) << stored;
  }
}

// A stored form could name any line: reading bounds it, so laying the panel out reserves a
// bounded number of lines instead of two thousand million.
TEST_F(DBGridWubRowPanelTest, AFormsFarLinesAreBoundedWhenRead) {
  RegisterDBGridWubClasses();
  std::unique_ptr<TComponent> read(
      CreateComponentFromText("object G: TDBGridWub\n"
                              "  RowPanel.Active = True\n"
                              "  Columns = <\n"
                              "    item\n"
                              "      FieldName = 'code'\n"
                              "      InRowLinePos = 2000000000\n"
                              "      InRowLineHeight = 2000000000\n"
                              "      Width = 40\n"
                              "    end>\n"
                              "end\n",
                              nullptr));
  auto* grid = dynamic_cast<TDBGridWub*>(read.get());
  ASSERT_NE(grid, nullptr);
  TColumnWub* column = grid->GetColumns()->GetItem(0);
  EXPECT_EQ(column->GetPanelLine(), kMaxRowPanelLines - 1);
  EXPECT_EQ(column->GetPanelLineCount(), kMaxRowPanelLines);
  grid->GetColumns()->LayoutPanel();
  const Integer step = grid->CalcTitleRowHeight() + grid->GetGridLineWidth();
  EXPECT_EQ(column->GetRowPanelPlace().Y, (kMaxRowPanelLines - 1) * step);
  EXPECT_EQ(grid->GetRowPanelHeight(), (2 * kMaxRowPanelLines - 1) * step - 1);
}

TEST_F(DBGridWubRowPanelTest, ANilRowPanelReadFromAFormTurnsTheModeOn) {
  RegisterDBGridWubClasses();
  std::unique_ptr<TComponent> read(CreateComponentFromText("object G: TDBGridWub\n  RowPanel = nil\nend\n", nullptr));
  auto* grid = dynamic_cast<TDBGridWub*>(read.get());
  ASSERT_NE(grid, nullptr);
  EXPECT_TRUE(grid->GetRowPanel()->GetActive());
  grid->SetRowPanel(nullptr);
  EXPECT_TRUE(grid->GetRowPanel()->GetActive()) << "outside loading nil changes nothing";
}

TEST_F(DBGridWubRowPanelTest, ScalingMovesBothEdgesInProportion) {
  Code = AddColumn("code", 2);
  Name = AddColumn("name", 10);
  struct Case {
    Integer oldWidth, newWidth, code, name;
  };
  const Case cases[] = {
      {13, 13, 2, 10},  // equal widths: nothing changes
      {13, 26, 5, 21},  // edges 0|3|14 become 0|6|28
      {2, 3, 3, 16},    // 4.5 rounds to 4, its even neighbour
  };
  for (const Case& c : cases) {
    Code->SetWidth(2);
    Name->SetWidth(10);
    Place(Code, 0);
    Place(Name, 0);
    Grid->GetColumns()->LayoutPanel();
    Grid->GetColumns()->ScalePanelWidths(c.oldWidth, c.newWidth);
    EXPECT_EQ(Code->GetWidth(), c.code) << c.oldWidth << " to " << c.newWidth;
    EXPECT_EQ(Name->GetWidth(), c.name) << c.oldWidth << " to " << c.newWidth;
    EXPECT_EQ(PlaceOf(Name).X, c.code + 1) << "laid out again";
  }
}

// Each edge is the nearest whole pixel of its exact place; an exact half goes to the even
// neighbour, up or down (working with the ratio first had an exact half land a hair above or
// below it).
TEST_F(DBGridWubRowPanelTest, ScalingRoundsExactHalvesToTheEvenNeighbour) {
  Code = AddColumn("code");
  Name = AddColumn("name");
  struct Case {
    Integer codeWidth, nameWidth, oldWidth, newWidth, code, name;
  };
  const Case cases[] = {
      {54, 10, 22, 89, 221, 44},   // code's right edge 222.5 and name's left edge 222.5 go down to 222
      {54, 30, 10, 41, 225, 126},  // code's right edge 225.5 goes up to 226
      {2, 10, 22, 55, 7, 26},      // code's right edge 7.5 goes up to 8
      {2, 10, 2, 3, 3, 16},        // name's left edge 4.5 goes down to 4
      {54, 10, 22, 22, 54, 10},    // equal widths: nothing changes
  };
  for (const Case& c : cases) {
    Code->SetWidth(c.codeWidth);
    Name->SetWidth(c.nameWidth);
    Place(Code, 0);
    Place(Name, 0);
    Grid->GetColumns()->LayoutPanel();
    ASSERT_EQ(PlaceOf(Name).X, c.codeWidth + 1);
    Grid->GetColumns()->ScalePanelWidths(c.oldWidth, c.newWidth);
    EXPECT_EQ(Code->GetWidth(), c.code) << c.codeWidth << " " << c.oldWidth << " to " << c.newWidth;
    EXPECT_EQ(Name->GetWidth(), c.name) << c.nameWidth << " " << c.oldWidth << " to " << c.newWidth;
  }
}

// Every column hidden makes a panel 0 wide; scaling from it has no proportion and changes nothing
// (it used to divide by zero).
TEST_F(DBGridWubRowPanelTest, ScalingAPanelOfHiddenColumnsKeepsTheirWidths) {
  Code = AddColumn("code", 60);
  Name = AddColumn("name", 80);
  Code->SetVisible(false);
  Name->SetVisible(false);
  Grid->GetColumns()->LayoutPanel();
  ASSERT_EQ(Grid->GetRowPanelWidth(), 0);
  Grid->GetColumns()->ScalePanelWidths(Grid->GetRowPanelWidth(), 300);
  EXPECT_EQ(Code->GetWidth(), 60);
  EXPECT_EQ(Name->GetWidth(), 80);
}

TEST_F(DBGridWubRowPanelTest, ColumnsAreSortedByTheirPlaceHiddenFirst) {
  Code = AddColumn("code", 60);
  Qty = AddColumn("qty", 50);
  TColumnWub* price = AddColumn("price", 40);
  Name = AddColumn("name", 80);
  Place(Code, 0);
  Place(Qty, 0);
  Place(price, 1);
  Place(Name, 1);
  price->SetVisible(false);  // at X 0 on line 1, where name starts too
  Grid->GetColumns()->LayoutPanel();
  Grid->SortColumnsByPanelPosition();
  EXPECT_EQ(Code->GetIndex(), 0) << "outside row-panel mode nothing moves";
  Grid->GetRowPanel()->SetActive(true);
  Grid->GetColumns()->LayoutPanel();
  Grid->SortColumnsByPanelPosition();
  EXPECT_EQ(Code->GetIndex(), 0);
  EXPECT_EQ(price->GetIndex(), 1);
  EXPECT_EQ(Name->GetIndex(), 2);
  EXPECT_EQ(Qty->GetIndex(), 3);
}

TEST_F(DBGridWubRowPanelTest, ColumnsAreFoundAtPointsOfThePanel) {
  Code = AddColumn("code", 60);
  Name = AddColumn("name", 80);
  Qty = AddColumn("qty", 50);
  TwoLinePanel();
  Grid->GetColumns()->LayoutPanel();
  const Integer step = Step();
  struct Case {
    TPoint point;
    TColumnWub* column;
  };
  const Case cases[] = {
      {{0, 0}, Code},        {{60, 0}, Code} /* its line */,
      {{61, 0}, Name},       {{141, 3}, Name},
      {{142, 3}, nullptr},   {{10, step}, Qty},
      {{60, step}, nullptr}, {{5, 2 * step}, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Grid->PanelColumnAt(c.point, true), c.column) << c.point.X << "," << c.point.Y;
    TRect rect;
    TColumnWub* found = Grid->PanelColumnAtPoint(c.point, rect, true);
    EXPECT_EQ(found, c.column) << c.point.X << "," << c.point.Y;
    if (found)
      EXPECT_EQ(rect.Left, PlaceOf(found).X);
    else
      EXPECT_EQ(rect, TRect());
  }
  TRect rect;
  EXPECT_EQ(Grid->PanelColumnAtPoint({60, 0}, rect, false), nullptr) << "the line is not the cell's without lines";
}

TEST_F(DBGridWubRowPanelTest, RightToLeftPointsAreMirroredInThePanel) {
  const TSystemLocaleDirection rightToLeftLocale(true);
  Code = AddColumn("code", 60);
  Name = AddColumn("name", 80);
  Grid->SetBiDiMode(bdRightToLeft);
  Grid->GetColumns()->LayoutPanel();
  EXPECT_EQ(Grid->PanelColumnAt({0, 0}, true), Name);
  EXPECT_EQ(Grid->PanelColumnAt({Grid->GetRowPanelWidth() - 1, 0}, true), Code);
}

// The searches the keys move by: along a line, wrapping to the next lines, and up and down in the
// band of the column horizontal navigation chose last.
TEST_F(DBGridWubRowPanelTest, NeighboursAreFoundAlongLinesAndBands) {
  OpenWithColumns(3);
  TColumnWub* price = AddColumn("price", 40);
  Place(Code, 0);
  Place(Name, 0);
  Place(Qty, 1);
  Place(price, 1);  // qty 0..50, price 51..91 under code 0..60
  Grid->GetColumns()->LayoutPanel();
  TDBGridColumnsWub* columns = Grid->GetColumns();
  EXPECT_EQ(columns->FindRowPanelColumn(Code, true, false, false), Name);
  EXPECT_EQ(columns->FindRowPanelColumn(Name, true, false, false), Name) << "no wrap";
  EXPECT_EQ(columns->FindRowPanelColumn(Name, true, false, true), Qty) << "wraps to the next line's first";
  EXPECT_EQ(columns->FindRowPanelColumn(Qty, false, false, true), Name) << "back to the line above's last";
  EXPECT_EQ(columns->FindRowPanelColumn(price, false, false, false), Qty);
  EXPECT_EQ(columns->FindVerticalNeighbour(Code, true), Qty);
  EXPECT_EQ(columns->FindVerticalNeighbour(Name, true), price) << "price overlaps name's band";
  EXPECT_EQ(columns->FindVerticalNeighbour(Qty, false), Code);
  EXPECT_EQ(columns->FindVerticalNeighbour(Code, false), Code);
  columns->SetNavigationAnchor(Name);
  EXPECT_EQ(columns->FindVerticalNeighbour(Code, true), price) << "the anchor's band";
  EXPECT_EQ(columns->BottomColumnInBand(Name), price);
  EXPECT_EQ(columns->TopColumnInBand(price), Name);
  delete Name;
  EXPECT_EQ(columns->GetNavigationAnchor(), nullptr) << "a freed anchor is forgotten";
}

TEST_F(DBGridWubRowPanelTest, LeftToRightTabbingGoesAlongTheLines) {
  OpenWithColumns(3);
  TwoLinePanel();
  Grid->GetRowPanel()->SetActive(true);
  Grid->GetColumns()->LayoutPanel();
  TDBGridColumnsWub* columns = Grid->GetColumns();
  EXPECT_EQ(columns->LastInputColumn(), Qty);
  Grid->GetRowPanel()->SetTabNavigationType(rpntLeftToRightPriorityWub);
  EXPECT_EQ(columns->FindNextInputColumn(Name, true), Qty);
  EXPECT_EQ(columns->FindNextInputColumn(Qty, true), Qty) << "nothing after the last";
  Place(Code, 2);
  Grid->GetColumns()->LayoutPanel();
  EXPECT_EQ(columns->LastInputColumn(), Code) << "the lowest line's";
}

TEST_F(DBGridWubRowPanelTest, TheGridLaysRecordsOutAsPanels) {
  OpenWithColumns(5);
  TwoLinePanel();
  Show();
  Grid->SetSelectedIndex(1);
  Grid->GetRowPanel()->SetActive(true);
  EXPECT_EQ(Qty->GetIndex(), 1) << "the columns follow the panel: code and qty at X 0, then name";
  EXPECT_EQ(Grid->GetSelectedIndex(), Name->GetIndex()) << "the current column stays current";
  EXPECT_EQ(Grid->GetCol(), 1);
  const Integer width = Grid->GetRowPanelWidth(), height = Grid->GetRowPanelHeight();
  EXPECT_EQ(width, 141);
  EXPECT_EQ(height, 2 * Step() - 1);
  EXPECT_EQ(Grid->GetColWidths(1), width);
  EXPECT_EQ(Grid->GetColWidths(2), -1);
  EXPECT_EQ(Grid->GetColWidths(3), -1);
  EXPECT_EQ(Grid->GetRowHeights(0), height) << "the title band";
  EXPECT_EQ(Grid->GetRowHeights(1), height) << "a record";
  EXPECT_EQ(Grid->DataToRawColumn(2), 1);
  Grid->GetRowPanel()->SetActive(false);
  EXPECT_EQ(Grid->GetSelectedIndex(), Name->GetIndex());
  EXPECT_EQ(Grid->GetCol(), 3);
  EXPECT_EQ(Grid->GetColWidths(3), 80);
}

TEST_F(DBGridWubRowPanelTest, AutomaticWidthsStretchThePanelToTheClient) {
  OpenWithColumns(5);
  TwoLinePanel();
  Grid->GetRowPanel()->SetActive(true);
  Grid->SetAutoFitColWidths(true);
  Show();
  const Integer room = Grid->GetClientWidth() - Grid->IndicatorWidth() - 1;
  EXPECT_EQ(Grid->GetRowPanelWidth() + Grid->GetGridLineWidth(), room);
  EXPECT_EQ(PlaceOf(Qty).X, 0);
}

// A grid sized down to no room at all and back again shows its columns in the proportions they had
// (they were all scaled to nothing, and came back of one width).
TEST_F(DBGridWubRowPanelTest, AGridWithNoRoomKeepsThePanelsProportions) {
  OpenWithColumns(5);
  Grid->GetRowPanel()->SetActive(true);
  Grid->SetAutoFitColWidths(true);
  Show();
  const Integer widths[] = {Code->GetWidth(), Name->GetWidth(), Qty->GetWidth()};
  ASSERT_NE(widths[0], widths[1]);
  for (Integer width : {Integer(0), Grid->IndicatorWidth(), Integer(320)}) {
    Grid->SetWidth(width);
    Pump();
  }
  EXPECT_EQ(Code->GetWidth(), widths[0]);
  EXPECT_EQ(Name->GetWidth(), widths[1]);
  EXPECT_EQ(Qty->GetWidth(), widths[2]);
}

// Titles, records and the footer band each as a panel: code spans both lines, name and qty
// share them; the current record's current column (name) is selected.
TEST_F(DBGridWubRowPanelTest, PanelsArePainted) {
  ShowPaintedPanel();
  EXPECT_TRUE(MatchesReference(Grid->GetHandle(), "dbgridwub-row-panel.png"));
}

TEST_F(DBGridWubRowPanelTest, OutsideTheDesignerTheDesignOptionsAreTheGrids) {
  EXPECT_EQ(Grid->GetDesignOptions(), static_cast<TCustomGridWub*>(Grid)->GetOptions());
}

}  // namespace
