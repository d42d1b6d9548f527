// The base grid's model and layout: geometry of both axes, hit testing, cell rectangles, size and
// count changes with their errors, moving cells and the stored sizes.

#include <gtest/gtest.h>

#include "platform/classes/Filer.h"
#include "platform/testing/TestExpect.h"
#include "tests/gridbase/GridsWubFixture.h"

VCL_IMPLEMENT_CLASS(TTestGridWub)

namespace {

using GridSetup = std::function<void(TTestGridWub&)>;

// 320 x 200 client, columns 64 + 1 line, rows 24 + 1 line unless a case says otherwise.
const GridSetup plain = [](TTestGridWub&) {};
const GridSetup threeContraRows = [](TTestGridWub& g) {
  g.SetContraRowCount(3);
  for (Integer r = 5; r < 8; ++r) g.SetRowHeights(r, 20);
};
const GridSetup frozen = [](TTestGridWub& g) {
  g.SetColCount(8);
  g.SetFixedCols(3);
  g.SetFrozenColCount(2);
};
const GridSetup hiddenColumn = [](TTestGridWub& g) { g.SetColWidths(2, -1); };
const GridSetup zeroColumn = [](TTestGridWub& g) { g.SetColWidths(2, 0); };
const GridSetup noLines = [](TTestGridWub& g) {
  g.SetOptions({gwoRangeSelect});
  g.SetColWidths(2, -1);
};
const GridSetup contraColumn = [](TTestGridWub& g) {
  g.SetContraColCount(1);
  g.SetColWidths(5, 40);
};
const GridSetup topBand = [](TTestGridWub& g) { g.GetOutBoundaryData()->SetTopExtent(30); };
// Column 4 of 60 ends at 320, its line one pixel past the edge; of 59 its line is the last pixel.
const GridSetup lineOffTheEdge = [](TTestGridWub& g) { g.SetColWidths(4, 60); };
const GridSetup lineAtTheEdge = [](TTestGridWub& g) { g.SetColWidths(4, 59); };

TEST_F(GridWubTest, GeometryOfEachAxis) {
  struct Case {
    const char* what;
    GridSetup setup;
    bool horz;
    Integer fixedEdge, frozenEdge, contraEdge, cellsEdge, lastWholeCell, lastWholeEdge, drawnEdge;
  } cases[] = {
      // Column 4 would end at 324 > 320: it shows partly, column 3 is the last whole one.
      {"plain columns", plain, true, 65, 65, 320, 320, 3, 260, 320},
      {"plain rows", plain, false, 25, 25, 200, 125, 4, 125, 125},
      // 200 - 3 x 21 - 1: the first contra row starts at 137, the last ends at 199.
      {"three contra rows of 20", threeContraRows, false, 25, 25, 136, 125, 4, 125, 200},
      {"two of three fixed columns frozen", frozen, true, 195, 65, 320, 320, 3, 260, 320},
      {"a hidden column takes no room", hiddenColumn, true, 65, 65, 320, 260, 4, 260, 260},
      {"a zero-wide column keeps its line", zeroColumn, true, 65, 65, 320, 261, 4, 261, 261},
      // Without lines a hidden column still takes nothing (not -1 pixel).
      {"hidden column without lines", noLines, true, 64, 64, 320, 256, 4, 256, 256},
      // 320 - (40 + 1) - 1: the contra column starts at 279 and ends one line before the edge.
      {"a contra column of 40", contraColumn, true, 65, 65, 278, 278, 3, 260, 320},
      {"a top band of 30", topBand, false, 55, 55, 200, 155, 4, 155, 155},
      {"a column whose line falls off is not whole", lineOffTheEdge, true, 65, 65, 320, 320, 3, 260, 320},
      {"a column whose line is the last pixel is whole", lineAtTheEdge, true, 65, 65, 320, 320, 4, 320, 320},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TTestGridWub> grid(NewGrid());
    c.setup(*grid);
    TGridDrawGeometry g = grid->CalcDrawInfo();
    const TGridAxisGeometry& a = c.horz ? g.Horz : g.Vert;
    EXPECT_EQ(a.FixedEdge, c.fixedEdge) << c.what;
    EXPECT_EQ(a.FrozenEdge, c.frozenEdge) << c.what;
    EXPECT_EQ(a.ContraEdge, c.contraEdge) << c.what;
    EXPECT_EQ(a.CellsEdge, c.cellsEdge) << c.what;
    EXPECT_EQ(a.LastWholeCell, c.lastWholeCell) << c.what;
    EXPECT_EQ(a.LastWholeEdge, c.lastWholeEdge) << c.what;
    EXPECT_EQ(a.DrawnEdge, c.drawnEdge) << c.what;
  }
}

TEST_F(GridWubTest, PointToCell) {
  struct Case {
    const char* what;
    GridSetup setup;
    Integer x, y;
    TGridCoord cell;
  } cases[] = {
      {"fixed corner", plain, 0, 0, {0, 0}},
      {"the line after a cell belongs to it", plain, 64, 24, {0, 0}},
      {"first data cell", plain, 65, 25, {1, 1}},
      {"partly shown last column", plain, 319, 30, {4, 1}},
      {"below the last row", plain, 100, 150, {-1, -1}},
      {"left of the area", plain, -1, 30, {-1, -1}},
      {"the top band belongs to no cell", topBand, 100, 10, {-1, -1}},
      {"first row under the top band", topBand, 100, 30, {1, 0}},
      {"contra rows continue after RowCount", threeContraRows, 70, 137, {1, 5}},
      {"last contra row", threeContraRows, 70, 199, {1, 7}},
      {"the contra separator", threeContraRows, 70, 136, {-1, -1}},
      {"a contra column", contraColumn, 300, 30, {5, 1}},
      {"a frozen column", frozen, 100, 30, {1, 1}},
      {"the first scrollable column after frozen ones", frozen, 200, 30, {3, 1}},
      {"never the hidden column", hiddenColumn, 130, 30, {3, 1}},
      {"without lines after a hidden column", noLines, 128, 30, {3, 1}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TTestGridWub> grid(NewGrid());
    c.setup(*grid);
    EXPECT_EQ(grid->MouseToCell(c.x, c.y), c.cell) << c.what;
  }
}

TEST_F(GridWubTest, CellRectangles) {
  struct Case {
    const char* what;
    GridSetup setup;
    TGridCellBlock block;
    TRect rect;
  } cases[] = {
      {"a data cell", plain, {1, 1, 1, 1}, {65, 25, 129, 49}},
      {"a block", plain, {1, 1, 2, 2}, {65, 25, 194, 74}},
      {"the partly shown column is cut at the edge", plain, {4, 1, 4, 1}, {260, 25, 320, 49}},
      {"a block reaching past the last row", plain, {1, 3, 1, 9}, {65, 75, 129, 124}},
      {"a contra row", threeContraRows, {1, 5, 1, 5}, {65, 137, 129, 157}},
      {"ordinary and contra rows together", threeContraRows, {1, 4, 1, 6}, {65, 100, 129, 178}},
      {"a hidden column is empty", hiddenColumn, {2, 1, 2, 1}, {0, 0, 0, 0}},
      {"a zero-wide column is a zero-wide rectangle at its place", zeroColumn, {2, 1, 2, 1}, {130, 25, 130, 49}},
      {"a block ending in a hidden column ends before its line", hiddenColumn, {1, 1, 2, 1}, {65, 25, 129, 49}},
      {"right before left is empty", plain, {3, 1, 2, 1}, {0, 0, 0, 0}},
      {"a frozen column", frozen, {1, 1, 1, 1}, {65, 25, 129, 49}},
      {"a contra column", contraColumn, {5, 1, 5, 1}, {279, 25, 319, 49}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TTestGridWub> grid(NewGrid());
    c.setup(*grid);
    const TGridCellBlock& b = c.block;
    EXPECT_EQ(grid->BoxRect(b.Left, b.Top, b.Right, b.Bottom), c.rect) << c.what;
  }
}

// A grid scrolled so far that the last ordinary column starts beyond the contra part: its
// rectangle must be empty, not end before it starts.
TEST_F(GridWubTest, ALastColumnPastTheContraPartHasNoRectangle) {
  Grid->SetColCount(6);
  Grid->SetContraColCount(2);
  Grid->SetColWidths(6, 100);
  Grid->SetColWidths(7, 100);
  const TRect r = Grid->CellRect(5, 1);
  EXPECT_TRUE(IsRectEmpty(r)) << r.Left << ".." << r.Right;
  EXPECT_LE(r.Left, r.Right);
}

TEST_F(GridWubTest, LargestFirstCellShowsTheLastColumnWhole) {
  struct Case {
    const char* what;
    Integer width;
    Integer maxLeft;
  } cases[] = {
      // Of 8 columns, 7..5 fit the 255 + 1 pixels of room, with column 4 they would not.
      {"plain", -2, 5},
      {"a hidden column takes no room", -1, 4},
      {"a zero-wide column takes its line", 0, 4},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TTestGridWub> grid(NewGrid());
    grid->SetColCount(8);
    if (c.width > -2) grid->SetColWidths(5, c.width);
    EXPECT_EQ(grid->GetMaxLeftCol(), c.maxLeft) << c.what;
  }
  Grid->SetColCount(8);
  Grid->SetColWidths(5, 0);
  Form->Show();
  Pump();
  Grid->SetLeftCol(Grid->GetMaxLeftCol());
  TGridDrawGeometry g = Grid->CalcDrawInfo();
  EXPECT_EQ(g.Horz.LastWholeCell, 7);
  EXPECT_LE(Grid->CellRect(7, 1).Right, 320);
  EXPECT_EQ(Grid->CellRect(7, 1).GetWidth(), 64);
}

TEST_F(GridWubTest, CountChanges) {
  Grid->SetColCount(0);
  EXPECT_EQ(Grid->GetColCount(), 1);
  EXPECT_EQ(Grid->GetFixedCols(), 0);
  Grid->SetColCount(5);
  Grid->SetFixedCols(1);
  EXPECT_RAISES(Grid->SetFixedCols(5), EInvalidGridOperationWub, "Fixed column count must be less than column count");
  EXPECT_RAISES(Grid->SetFixedRows(5), EInvalidGridOperationWub, "Fixed row count must be less than row count");
  EXPECT_RAISES(Grid->SetFixedCols(-1), EInvalidGridOperationWub, "Grid index out of range");
  EXPECT_EQ(Grid->GetFixedCols(), 1);
  EXPECT_RAISES(Grid->SetContraRowCount(-1), EInvalidGridOperationWub, "FContraRowCount can not be negative.");
  EXPECT_RAISES(Grid->SetContraColCount(-1), EInvalidGridOperationWub, "FContraColCount can not be negative.");
  EXPECT_EQ(Grid->GetContraRowCount(), 0);
  EXPECT_RAISES(Grid->SetColWidths(5, 10), EInvalidGridOperationWub, "Grid index out of range");
  EXPECT_RAISES(Grid->SetTabStops(-1, false), EInvalidGridOperationWub, "Grid index out of range");
  EXPECT_RAISES(Grid->MoveColRow(5, 1, true, false, false), EInvalidGridOperationWub, "Grid index out of range");
}

TEST_F(GridWubTest, ShrinkingKeepsTheCurrentCellAndTheViewInside) {
  Grid->SetColCount(20);
  Grid->SetRowCount(20);
  Form->Show();
  Pump();
  Grid->MoveColRow(15, 15, true, true, true);
  EXPECT_GT(Grid->GetLeftCol(), 1);
  Grid->SetRowCount(3);
  Grid->SetColCount(3);
  EXPECT_EQ(Grid->GetRow(), 2);
  EXPECT_EQ(Grid->GetCol(), 2);
  EXPECT_LE(Grid->GetLeftCol(), 2);
  EXPECT_LE(Grid->GetTopRow(), 2);
}

// Inserting or deleting rows where contra rows exist moves the sizes after the place along with
// their rows: the footers keep their heights.
TEST_F(GridWubTest, InsertingRowsKeepsTheHeightsAfterThePlace) {
  Grid->SetContraRowCount(2);
  Grid->SetRowHeights(3, 40);
  Grid->SetRowHeights(5, 30);
  Grid->SetRowHeights(6, 31);
  Grid->InsertDeleteCells(2, 2, true);
  EXPECT_EQ(Grid->GetRowCount(), 7);
  const Integer after[] = {24, 24, 24, 24, 24, 40, 24, 30, 31};
  for (Integer r = 0; r < 9; ++r) EXPECT_EQ(Grid->GetRowHeights(r), after[r]) << "row " << r;
  Grid->InsertDeleteCells(2, -2, true);
  const Integer back[] = {24, 24, 24, 40, 24, 30, 31};
  for (Integer r = 0; r < 7; ++r) EXPECT_EQ(Grid->GetRowHeights(r), back[r]) << "row " << r;
}

TEST_F(GridWubTest, InsertDeleteErrorsChangeNothing) {
  Grid->SetContraRowCount(1);
  Grid->SetRowHeights(5, 30);
  EXPECT_RAISES(Grid->InsertDeleteCells(3, -4, true), EInvalidGridOperationWub, "Too many rows or columns deleted");
  EXPECT_EQ(Grid->GetRowCount(), 5);
  EXPECT_EQ(Grid->GetRowHeights(5), 30);
}

// The check that lets the data grid leave heights alone when they already hold: the default,
// the first row's own height, and a row further down with a height of its own each count.
TEST_F(GridWubTest, RowHeightsAreTheDefaultButTheFirst) {
  struct Case {
    const char* Name;
    GridSetup Setup;
    Integer Default, First;
    bool Expected;
  };
  const Case cases[] = {
      {"all default", plain, 24, 24, true},
      {"another default", plain, 20, 20, false},
      {"first asked taller", plain, 24, 30, false},
      {"first taller", [](TTestGridWub& g) { g.SetRowHeights(0, 30); }, 24, 30, true},
      {"first taller, asked default", [](TTestGridWub& g) { g.SetRowHeights(0, 30); }, 24, 24, false},
      {"a later row of its own", [](TTestGridWub& g) { g.SetRowHeights(3, 40); }, 24, 24, false},
      {"a contra row of its own", threeContraRows, 24, 24, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Grid->SetDefaultRowHeight(24);
    Grid->SetContraRowCount(0);
    c.Setup(*Grid);
    EXPECT_EQ(Grid->RowHeightsAre(c.Default, c.First), c.Expected);
  }
}

TEST(CountedArrays, ResizeInsertDelete) {
  TIntegerArray a;
  CountedResize(a, 3, 7);
  EXPECT_EQ(a, (TIntegerArray{3, 7, 7, 7}));
  CountedSet(a, 1, 9);
  CountedResize(a, 4, 1);
  EXPECT_EQ(a, (TIntegerArray{4, 7, 9, 7, 1}));
  CountedInsertDelete(a, 1, 1, 0);
  EXPECT_EQ(a, (TIntegerArray{5, 7, 0, 9, 7, 1}));
  CountedInsertDelete(a, 0, -2, 0);
  EXPECT_EQ(a, (TIntegerArray{3, 9, 7, 1}));
  EXPECT_RAISES(CountedInsertDelete(a, 4, 1, 0), EInvalidGridOperationWub, "Grid index out of range");
  EXPECT_RAISES(CountedInsertDelete(a, 2, -2, 0), EInvalidGridOperationWub, "Too many rows or columns deleted");
  EXPECT_RAISES(CountedResize(a, 134217726, 0), EInvalidGridOperationWub, "Grid too large for operation");
  EXPECT_EQ(a, (TIntegerArray{3, 9, 7, 1}));
  CountedResize(a, 0, 0);
  EXPECT_TRUE(a.empty());
}

TEST_F(GridWubTest, MovingAColumnTakesItsWidthAndTheCurrentCellAlong) {
  Grid->SetColCount(6);
  Grid->SetColWidths(1, 10);
  Grid->SetColWidths(2, 20);
  Grid->SetColWidths(3, 30);
  Grid->MoveColRow(3, 2, true, false, false);
  Grid->MoveColumn(1, 3);
  EXPECT_EQ(Grid->GetColWidths(1), 20);
  EXPECT_EQ(Grid->GetColWidths(2), 30);
  EXPECT_EQ(Grid->GetColWidths(3), 10);
  EXPECT_EQ(Grid->GetCol(), 2);  // column 3 shifted one towards column 1's old place
  Grid->MoveColumn(2, 1);
  EXPECT_EQ(Grid->GetCol(), 1);
}

// Deleting a column with contra columns after it takes its width out and leaves the contra
// columns' widths as they were.
TEST_F(GridWubTest, DeletingAColumnKeepsTheContraWidths) {
  Grid->SetContraColCount(2);
  for (Integer c = 0; c < 7; ++c) Grid->SetColWidths(c, 10 + c);
  Grid->DeleteColumn(2);
  EXPECT_EQ(Grid->GetColCount(), 4);
  const Integer widths[] = {10, 11, 13, 14, 15, 16};
  for (Integer c = 0; c < 6; ++c) EXPECT_EQ(Grid->GetColWidths(c), widths[c]) << "column " << c;
}

TEST_F(GridWubTest, DeletingTheCurrentRowMakesTheOneAboveCurrent) {
  Grid->SetRowCount(6);
  for (Integer r = 0; r < 6; ++r) Grid->SetRowHeights(r, 20 + r);
  Grid->MoveColRow(1, 3, true, false, false);
  Grid->DeleteRow(3);
  EXPECT_EQ(Grid->GetRowCount(), 5);
  EXPECT_EQ(Grid->GetRow(), 2);
  const Integer heights[] = {20, 21, 22, 24, 25};
  for (Integer r = 0; r < 5; ++r) EXPECT_EQ(Grid->GetRowHeights(r), heights[r]) << "row " << r;
}

TEST_F(GridWubTest, SelectionAndRowSelect) {
  Grid->MoveColRow(2, 2, true, false, false);
  Grid->MoveColRow(3, 4, false, false, false);
  EXPECT_EQ(Grid->GetSelection(), (TGridCellBlock{2, 2, 3, 4}));
  Grid->SetOptions(Grid->GetOptions() + TGridOptionsWub{gwoRowSelect, gwoAlwaysShowEditor});
  EXPECT_FALSE(Grid->GetOptions().Contains(gwoAlwaysShowEditor));
  EXPECT_EQ(Grid->GetCol(), Grid->GetLeftCol());
  EXPECT_EQ(Grid->GetAnchor().X, Grid->GetColCount() - 1);
}

// ---- stored sizes ----

TEST_F(GridWubTest, StoredSizesGoOutForTheOrdinaryCellsAndComeBack) {
  Grid->SetContraColCount(1);
  Grid->SetColWidths(1, 80);
  Grid->SetColWidths(5, 33);
  const String text = WriteComponentToText(Grid);
  EXPECT_NE(text.find("ColWidths = (\n    64\n    80\n    64\n    64\n    64)"), String::npos) << text;
  auto copy = std::unique_ptr<TTestGridWub>(new TTestGridWub(nullptr));
  copy->SetContraColCount(1);
  ReadComponentFromText(text, copy.get());
  EXPECT_EQ(copy->GetColWidths(1), 80);
  EXPECT_EQ(copy->GetColWidths(4), 64);
  // The writer emits ColCount widths: the contra column's width is not stored.
  EXPECT_EQ(copy->GetColWidths(5), 64);
  EXPECT_TRUE(copy->GetStoredRowHeights().empty());
}

TEST_F(GridWubTest, MoreStoredWidthsThanColumnsChangeNothing) {
  Grid->SetColCount(8);
  Grid->SetColWidths(1, 80);
  const String text = WriteComponentToText(Grid);
  auto copy = std::unique_ptr<TTestGridWub>(new TTestGridWub(nullptr));
  copy->SetColWidths(1, 11);
  EXPECT_THROW(ReadComponentFromText(text, copy.get()), Exception);
  EXPECT_EQ(copy->GetColWidths(1), 11);
}

}  // namespace
