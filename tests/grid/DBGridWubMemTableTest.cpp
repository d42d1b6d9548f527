// The data grid over an in-memory table: a row for every record, rows addressed by record index
// without moving the dataset, the current row following the table's current record, rows scrolled
// by the bar, its codes and the wheel, and the table's row notifications.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/rtl/ScopeGuard.h"
#include "platform/testing/TestInput.h"
#include "platform/testing/TestPixels.h"
#include "tests/grid/MemTableWubFixture.h"
#include "grid/data/DBGridWubPanels.h"
#include "grid/data/DBGridWubDataLink.h"
#include "grid/data/DBGridWubCenter.h"
#include "grid/data/DBGridWubScrollBars.h"

namespace {

class DBGridWubMemTableTest : public MemTableGridTest {
protected:
  static constexpr Integer kLines = 1000;

  SCROLLINFO Bar() {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    GetScrollInfo(Grid->GetHandle(), SB_VERT, &info);
    return info;
  }
  void SendScroll(Integer Code, Integer Pos = 0) {
    SendMessage(Grid->GetHandle(), WM_VSCROLL, MAKEWPARAM(WORD(Code), WORD(Pos)), 0);
    Pump();
  }
  // Three lines, the second with a name that wraps over several lines of its narrow column, in
  // rows that fit their text.
  void ShowRowsFittingTheirText() {
    Orders.AddLines(3);
    Orders.GetConnection()->Execute("UPDATE lines SET name = 'a name over many lines' WHERE id = 2");
    AddColumn("name", 60)->SetWordWrap(true);
    AddColumn("qty", 30);
    Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghAutoFitRowHeight});
    OpenTable(0, "SELECT id, name, qty FROM lines ORDER BY id");
    Show();
  }
  // The wheel turned towards the user over the grid, with Key held when given.
  void WheelDown(int Key = 0) {
    Grid->SetFocus();
    MoveMouse(Grid->GetHandle(), Grid->GetClientWidth() / 2, Grid->GetClientHeight() / 2);
    if (Key) KeyDown(Key);
    Wheel(-1);
    if (Key) KeyUp(Key);
    Pump();
  }
};

TEST_F(DBGridWubMemTableTest, APlainDatasetKeepsTheBufferedRows) {
  OpenLines(50);
  Show();
  EXPECT_FALSE(Grid->HasMemTable());
  EXPECT_LT(Grid->GetRowCount(), 50);
  Grid->SetFooterRowCount(1);
  EXPECT_FALSE(Grid->HasMemTable());
}

TEST_F(DBGridWubMemTableTest, EveryRecordOfATableHasARow) {
  OpenTable(kLines);
  Show();
  ASSERT_TRUE(Grid->HasMemTable());
  EXPECT_EQ(Table->Grids, std::vector<IMemTableGridWub*>{Grid});
  EXPECT_EQ(Grid->GetRowCount(), kLines + 1);
  EXPECT_EQ(Grid->DataRowCount(), kLines);
  EXPECT_EQ(Grid->RecordNumberOfRow(41), 42);
  Grid->SetActiveDataRow(700);
  EXPECT_EQ(Table->FieldByName("code")->GetAsString(), "C701");
  Grid->SetActiveDataRow(701);  // within one bracket the row moves on
  EXPECT_EQ(Table->FieldByName("code")->GetAsString(), "C702");
  EXPECT_TRUE(Grid->IsActiveDataRow(0)) << "the cursor did not move";
  Grid->RestoreActiveDataRow();
  EXPECT_EQ(Table->FieldByName("code")->GetAsString(), "C1");
  EXPECT_EQ(Table->GetRecNo(), 1);
}

TEST_F(DBGridWubMemTableTest, TheCurrentRowFollowsTheRecordAndAClickMovesTheRecord) {
  OpenTable(kLines);
  Show();
  Table->SetRecNo(600);
  EXPECT_EQ(Grid->GetRow(), 600);
  EXPECT_LE(Grid->GetTopRow(), 600);
  EXPECT_GT(Grid->GetTopRow() + Grid->GetVisibleRowCount(), 600) << "scrolled into view";
  Integer below = Grid->GetTopRow() + 2;
  TRect cell = Grid->CellRect(2, below);
  Click(Grid, cell.Left + 5, cell.Top + 3);
  EXPECT_EQ(Table->GetRecNo(), below);
  EXPECT_EQ(Grid->GetRow(), below);
}

TEST_F(DBGridWubMemTableTest, TheBarAndItsCodesScrollRowsWithoutMovingTheRecord) {
  OpenTable(kLines);
  Show();
  Integer page = Grid->GetVisibleRowCount();
  SCROLLINFO bar = Bar();
  EXPECT_EQ(bar.nMin, 1);
  EXPECT_EQ(bar.nMax, kLines);
  EXPECT_EQ(Integer(bar.nPage), page);
  EXPECT_EQ(bar.nPos, 1);
  SendScroll(SB_LINEDOWN);
  EXPECT_EQ(Grid->GetTopRow(), 2);
  EXPECT_EQ(Bar().nPos, 2);
  SendScroll(SB_PAGEDOWN);
  EXPECT_EQ(Grid->GetTopRow(), 2 + page - 1);
  SendScroll(SB_THUMBPOSITION, 300);
  EXPECT_EQ(Grid->GetTopRow(), 300);
  SendScroll(SB_BOTTOM);
  EXPECT_EQ(Grid->GetTopRow(), Grid->GetMaxTopRow());
  EXPECT_EQ(Grid->ScrollToRow(kLines + 50, true), Grid->GetMaxTopRow());
  EXPECT_EQ(Grid->ScrollToRow(-3, true), 1);
  SendScroll(SB_TOP);
  EXPECT_EQ(Grid->GetTopRow(), 1);
  EXPECT_EQ(Table->GetRecNo(), 1);
}

// The first row shown has no record shown above it to hide its text under: a record scrolled up
// to the first row shows its text, and hides it again when the record above scrolls back.
TEST_F(DBGridWubMemTableTest, AHiddenDuplicateScrolledToTheFirstRowShowsItsText) {
  Orders.AddLines(30);
  Orders.GetConnection()->Execute("UPDATE lines SET name = 'Same' WHERE id IN (1, 2)");
  AddColumn("code", 60);
  AddColumn("name", 120)->SetHideDuplicates(true);
  OpenTable(0, "SELECT id, code, name, qty FROM lines ORDER BY id");
  Show();
  auto nameShown = [&](Integer ARow) {
    Pump();
    return WindowPixelsOtherThan(Grid->GetHandle(), Grid->CellRect(2, ARow), ColorToRGB(clWindow)) > 0;
  };
  ASSERT_FALSE(nameShown(2)) << "hidden under the first";
  SendScroll(SB_LINEDOWN);
  ASSERT_EQ(Grid->GetTopRow(), 2);
  EXPECT_TRUE(nameShown(2));
  SendScroll(SB_LINEUP);
  EXPECT_FALSE(nameShown(2));
}

// With SmoothStep the rows scroll by pixels: the bar is the grid's pixel bar, and its codes and the
// wheel move the view by pixels, never the record.
TEST_F(DBGridWubMemTableTest, WithSmoothStepTheBarAndTheWheelScrollPixels) {
  Grid->GetVertScrollBar()->SetSmoothStep(true);
  OpenTable(kLines);
  Show();
  const Integer step = Grid->GetRowHeights(Grid->GetFixedRowCount()) + Grid->GetGridLineWidth();
  SCROLLINFO bar = Bar();
  EXPECT_EQ(bar.nMin, 0);
  EXPECT_EQ(bar.nMax, kLines * step - 1);
  EXPECT_EQ(bar.nPos, 0);
  const Integer line = std::max<Integer>(1, Integer(bar.nPage) / 20);
  SendScroll(SB_LINEDOWN);
  EXPECT_EQ(Bar().nPos, line);
  EXPECT_EQ(Table->GetRecNo(), 1);
  WheelDown();
  EXPECT_EQ(Bar().nPos, 2 * line);
  EXPECT_EQ(Table->GetRecNo(), 1);
  SendScroll(SB_PAGEDOWN);
  EXPECT_EQ(Bar().nPos, 2 * line + Integer(bar.nPage));
  EXPECT_EQ(Grid->GetTopRow(), Grid->GetFixedRowCount() + (2 * line + Integer(bar.nPage)) / step);
  EXPECT_EQ(Table->GetRecNo(), 1);
}

// A hidden pixel bar does not show, as a hidden row bar does not; shown again it is where the
// rows are.
TEST_F(DBGridWubMemTableTest, WithSmoothStepAHiddenBarDoesNotShow) {
  auto hasBar = [&] { return (GetWindowLong(Grid->GetHandle(), GWL_STYLE) & WS_VSCROLL) != 0; };
  Grid->GetVertScrollBar()->SetSmoothStep(true);
  OpenTable(kLines);
  Show();
  ASSERT_TRUE(hasBar());
  SendScroll(SB_PAGEDOWN);
  const SCROLLINFO scrolled = Bar();
  ASSERT_GT(scrolled.nPos, 0);
  Grid->GetVertScrollBar()->SetVisible(false);
  Pump();
  EXPECT_FALSE(hasBar());
  EXPECT_FALSE(Grid->GetVertScrollBar()->IsShown());
  Grid->GetVertScrollBar()->SetVisible(true);
  Pump();
  EXPECT_TRUE(hasBar());
  EXPECT_EQ(Bar().nPos, scrolled.nPos);
  EXPECT_EQ(Bar().nMax, scrolled.nMax);
}

// An external bar stands in for the pixel bar as it does for the row bar: the window shows none,
// the external bar takes the pixel range, page and position and follows the rows, and moving it
// scrolls them.
TEST_F(DBGridWubMemTableTest, WithSmoothStepAnExternalBarTakesThePixelBar) {
  TScrollBar* bar = MakeVertBar();
  Grid->GetVertScrollBar()->SetSmoothStep(true);
  Grid->GetVertScrollBar()->SetExtScrollBar(bar);
  OpenTable(kLines);
  Show();
  const Integer fixed = Grid->GetFixedRowCount();
  const Integer step = Grid->GetRowHeights(fixed) + Grid->GetGridLineWidth();
  EXPECT_EQ(GetWindowLong(Grid->GetHandle(), GWL_STYLE) & WS_VSCROLL, 0) << "the window shows no bar";
  EXPECT_EQ(bar->GetMin(), 0);
  EXPECT_EQ(bar->GetMax(), kLines * step - 1);
  EXPECT_EQ(bar->GetPosition(), 0);
  const Integer page = bar->GetPageSize();
  ASSERT_GT(page, step);
  const Integer line = std::max<Integer>(1, page / 20);
  WheelDown();
  EXPECT_EQ(bar->GetPosition(), line);
  PressKey(VK_END, MK_CONTROL);
  Pump();
  EXPECT_EQ(Table->GetRecNo(), kLines);
  const Integer bottom = bar->GetPosition();
  EXPECT_GT(bottom, bar->GetMax() - page - step);
  EXPECT_EQ(Grid->GetTopRow(), fixed + bottom / step);
  PressKey(VK_HOME, MK_CONTROL);
  Pump();
  EXPECT_EQ(bar->GetPosition(), 0);
  Click(bar, 8, 200 - 8);  // the arrow at the bottom
  Pump();
  EXPECT_EQ(bar->GetPosition(), line);
  EXPECT_EQ(Table->GetRecNo(), 1) << "the rows scroll, the record stays";
  EXPECT_EQ(GetWindowLong(Grid->GetHandle(), GWL_STYLE) & WS_VSCROLL, 0);
}

TEST_F(DBGridWubMemTableTest, TheWheelScrollsRowsAPageWithCtrlAndMovesTheRecordWithShift) {
  OpenTable(kLines);
  Show();
  Integer page = Grid->GetVisibleRowCount();
  WheelDown();
  EXPECT_EQ(Grid->GetTopRow(), 2);
  EXPECT_EQ(Table->GetRecNo(), 1);
  WheelDown(VK_CONTROL);
  EXPECT_EQ(Grid->GetTopRow(), 2 + page);
  WheelDown(VK_SHIFT);
  EXPECT_EQ(Table->GetRecNo(), 2);
  // With row scrolling switched off in the grid centre the wheel moves the record.
  Grid->GetCenter()->SetRowScrollMode(false);
  auto restore = Finally([&] { Grid->GetCenter()->SetRowScrollMode(true); });
  WheelDown();
  EXPECT_EQ(Table->GetRecNo(), 3);
}

// A table that reads its records as they are wanted is asked for more once its last row shows.
TEST_F(DBGridWubMemTableTest, ScrollingToTheLastRowAsksTheTableForMore) {
  OpenTable(kLines);
  Show();
  Table->Fetched = 0;
  SendScroll(SB_PAGEDOWN);
  EXPECT_EQ(Table->Fetched, 0) << "the last row is far below";
  SendScroll(SB_BOTTOM);
  EXPECT_EQ(Table->Fetched, 1);
}

// A record found by typing in a table is brought to the middle of the rows shown.
TEST_F(DBGridWubMemTableTest, ARecordFoundByTypingShowsInTheMiddle) {
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghIncSearch, dghPreferIncSearch});
  OpenTable(kLines);
  Show();
  Grid->SetSelectedIndex(Grid->FindColumnByFieldName("code")->GetIndex());
  Grid->SetFocus();
  TypeText("C600");
  ASSERT_EQ(Table->GetRecNo(), 600);
  EXPECT_EQ(Grid->GetRow(), 600);
  EXPECT_EQ(Grid->GetTopRow(), 600 - Grid->GetVisibleRowCount() / 2);
}

// The application's handlers of the wheel come first; one that takes the wheel leaves the rows.
TEST_F(DBGridWubMemTableTest, AWheelHandlerThatTakesTheWheelLeavesTheRows) {
  OpenTable(kLines);
  Show();
  Integer downs = 0, ups = 0;
  Grid->SetOnMouseWheelDown(TMouseWheelUpDownEvent::FromFunction([&](TObject*, TShiftState, TPoint, bool& Handled) {
    ++downs;
    Handled = true;
  }));
  Grid->SetOnMouseWheelUp(TMouseWheelUpDownEvent::FromFunction([&](TObject*, TShiftState, TPoint, bool&) { ++ups; }));
  WheelDown();
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(Grid->GetTopRow(), 1);
  Grid->ScrollToRow(5, false);
  Grid->SetFocus();
  Wheel(1);
  Pump();
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(Grid->GetTopRow(), 4) << "a handler that leaves the wheel, and the rows scroll";
}

TEST_F(DBGridWubMemTableTest, RowNotificationsOfTheTable) {
  OpenTable(5);
  Show();
  struct Case {
    const char* Name;
    Integer Index, Kind;
    Integer Rows;
  } cases[] = {
      {"deleted", 2, mtrDeletedWub, 5},   {"changed", 1, mtrChangedWub, 5}, {"moved", 0, mtrMovedWub, 5},
      {"inserted", 1, mtrInsertedWub, 6}, {"reset", 0, mtrResetWub, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Table->Grids.front()->MemTableRowChanged(c.Index, c.Kind, 3);
    EXPECT_EQ(Grid->GetRowCount(), c.Rows);
  }
}

// Each record's row is as high as its cells need, then as the grid's handler wants it; a
// changed record gets its height again.
TEST_F(DBGridWubMemTableTest, EveryRecordRowIsAsHighAsItsRecordNeeds) {
  ShowRowsFittingTheirText();
  const Integer fixed = Grid->GetFixedRowCount(), standard = Grid->GetDefaultDataRowHeight();
  EXPECT_EQ(Grid->GetRowHeights(fixed), standard);
  EXPECT_GT(Grid->GetRowHeights(fixed + 1), 2 * standard) << "the long name wraps";
  EXPECT_EQ(Grid->GetRowHeights(fixed + 1), Grid->GetDataRowHeight(1));
  EXPECT_EQ(Grid->GetRowHeights(fixed + 2), standard);
  EXPECT_EQ(Table->GetRecNo(), 1) << "measured without moving the table";

  Grid->SetOnGetRowHeight(TGetDBGridWubRowHeightEvent::FromFunction([&](TObject* Sender, Integer& Height) {
    EXPECT_EQ(Sender, Grid);
    if (Table->FieldByName("qty")->GetAsInteger() == 30) Height = 50;
  }));
  Grid->RefreshGroups();
  EXPECT_EQ(Grid->GetRowHeights(fixed + 2), 50);

  Table->Edit();
  Table->FieldByName("name")->SetAsString("a name over many lines");
  Table->Post();
  Grid->MemTableRowChanged(0, mtrChangedWub, -1);
  EXPECT_EQ(Grid->GetRowHeights(fixed), Grid->GetRowHeights(fixed + 1));
}

// A handler that draws the cells the grid's standard way wraps a record's text in the record's own
// tall row, as the grid's own painting does.
TEST_F(DBGridWubMemTableTest, TheStandardCellDrawingWrapsTextInARecordsTallRow) {
  ShowRowsFittingTheirText();
  Grid->SetDefaultDrawing(false);
  Grid->SetOnDrawColumnCell(TDrawColumnWubCellEvent::FromFunction(
      [&](TObject*, const TRect& Rect, Integer DataCol, TColumnWub* Column, TGridDrawState State) {
        Grid->GetCanvas()->GetBrush()->SetColor(clWindow);
        Grid->DefaultDrawColumnCell(Rect, DataCol, Column, State);
      }));
  Grid->Invalidate();
  const Integer row = Grid->GetFixedRowCount() + 1;
  ASSERT_GT(Grid->GetRowHeights(row), 2 * Grid->GetDefaultDataRowHeight());
  const TRect cell = Grid->CellRect(1, row);
  const TRect below(cell.Left, cell.Top + Grid->GetDefaultDataRowHeight(), cell.Right, cell.Bottom);
  EXPECT_GT(WindowPixelsOtherThan(Grid->GetHandle(), below, ColorToRGB(clWindow)), 0) << "the text goes on below";
}

// A table that says everything may have changed gets every row measured again.
TEST_F(DBGridWubMemTableTest, AResetTableMeasuresEveryRowAgain) {
  ShowRowsFittingTheirText();
  const Integer fixed = Grid->GetFixedRowCount();
  Grid->SetOnGetRowHeight(TGetDBGridWubRowHeightEvent::FromFunction([&](TObject*, Integer& Height) {
    if (Table->FieldByName("qty")->GetAsInteger() == 30) Height = 50;
  }));
  ASSERT_NE(Grid->GetRowHeights(fixed + 2), 50);
  Grid->MemTableRowChanged(0, mtrResetWub, -1);
  EXPECT_EQ(Grid->GetRowHeights(fixed + 2), 50);
}

TEST_F(DBGridWubMemTableTest, TheDetailPanelOpensUnderATallRecordRow) {
  Grid->GetRowDetailPanel()->SetActive(true);
  Grid->GetRowDetailPanel()->SetHeight(40);
  ShowRowsFittingTheirText();
  Table->SetRecNo(2);
  Grid->GetRowDetailPanel()->SetExpanded(true);
  Pump();
  const Integer fixed = Grid->GetFixedRowCount(), tall = Grid->GetDataRowHeight(1);
  ASSERT_GT(tall, 2 * Grid->GetDefaultDataRowHeight());
  EXPECT_EQ(Grid->GetRowHeights(fixed + 1), tall + 40);
  EXPECT_EQ(Grid->GetRowDetailControl()->GetTop(), Grid->TCustomGridWub::CellRect(1, fixed + 1).Top + tall)
      << "under the record's text, not over it";
  EXPECT_EQ(Grid->CellRect(2, fixed + 1).Bottom, Grid->TCustomGridWub::CellRect(2, fixed + 1).Top + tall)
      << "the record's cells (and an editor on them) reach down to the panel";
}

TEST_F(DBGridWubMemTableTest, InsertingIntoAOneRecordTableAddsNoRow) {
  OpenTable(1);
  Show();
  EXPECT_EQ(Grid->GetRowCount(), 2);
  Grid->MemTableRowChanged(0, mtrInsertedWub, -1);
  EXPECT_EQ(Grid->GetRowCount(), 2);
  Grid->MemTableRowChanged(0, mtrResetWub, -1);
  EXPECT_EQ(Grid->GetRowCount(), 2);
}

TEST_F(DBGridWubMemTableTest, TheGridLeavesTheTableWithItsDataSource) {
  OpenTable(3);
  ASSERT_EQ(Table->Grids.size(), 1u);
  Grid->SetDataSource(nullptr);
  EXPECT_TRUE(Table->Grids.empty());
  EXPECT_FALSE(Grid->HasMemTable());
  Grid->SetDataSource(Source);
  EXPECT_EQ(Table->Grids.size(), 1u);
  delete Grid;
  Grid = nullptr;
  EXPECT_TRUE(Table->Grids.empty());
}

// A plain dataset's place comes back with the same window of records: the record in the same row.
TEST_F(DBGridWubMemTableTest, ThePositionSavedOverAPlainDatasetKeepsItsWindow) {
  OpenLines(60);
  Show();
  Query->MoveBy(20);
  Query->MoveBy(-3);
  Pump();
  const Integer recNo = Query->GetRecNo(), row = Grid->GetRow();
  ASSERT_GT(row, Grid->GetFixedRowCount()) << "the record is not the window's first";
  Grid->SavePosition();
  Query->Last();
  Pump();
  Grid->RestorePosition();
  Pump();
  EXPECT_EQ(Query->GetRecNo(), recNo);
  EXPECT_EQ(Grid->GetRow(), row) << "the same records in the same rows";
}

TEST_F(DBGridWubMemTableTest, ThePositionSavedOverATableIsItsRecord) {
  OpenTable(kLines);
  Show();
  Table->MoveBy(40);
  Grid->SavePosition();
  Table->First();
  Grid->RestorePosition();
  EXPECT_EQ(Table->GetRecNo(), 41);
}

// A rectangle of cells over records far down a table repaints the rows those records have.
TEST_F(DBGridWubMemTableTest, ARectangleOfCellsRepaintsTheRowsOfItsRecords) {
  OpenTable(kLines);
  Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgMultiSelect});
  Show();
  Table->SetRecNo(600);
  Pump();
  const Integer top = Grid->GetTopRow() + 1;
  // Near the right edge of the code column's cell, clear of its text.
  auto at = [&](Integer Col, Integer Row) {
    TRect cell = Grid->CellRect(Col, Row);
    return TPoint(cell.Right - 3, (cell.Top + cell.Bottom) / 2);
  };
  ::Click(Grid->GetHandle(), at(2, top).X, at(2, top).Y);
  ::Click(Grid->GetHandle(), at(3, top + 2).X, at(3, top + 2).Y, TTestButton::Left, MK_SHIFT);
  ASSERT_EQ(Grid->GetSelection()->GetSelectionType(), gstRectangle);
  TGridCellBlock block = Grid->GetSelection()->SelectionBounds();
  EXPECT_EQ(block.Top, top);
  EXPECT_EQ(block.Bottom, top + 2);
  EXPECT_EQ(WindowPixel(Grid->GetHandle(), at(2, top + 1).X, at(2, top + 1).Y),
            WindowPixel(Grid->GetHandle(), at(2, top).X, at(2, top).Y))
      << "the row between the corners shows selected";
}

// Records selected far down a table are found in the rows those records have, and only while
// those rows are in view.
TEST_F(DBGridWubMemTableTest, SelectedRecordsAreFoundInTheRowsOfTheirRecords) {
  OpenTable(kLines);
  Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgMultiSelect});
  Show();
  const Integer fixed = Grid->GetFixedRowCount();
  for (Integer recNo : {601, 603}) {
    Table->SetRecNo(recNo);
    Grid->GetSelectedRows()->SelectCurrentRow(true);
  }
  Pump();
  TGridCellBlock rows = Grid->GetSelectedRows()->SelectedRecordsRect();
  EXPECT_EQ(rows.Top, fixed + 600);
  EXPECT_EQ(rows.Bottom, fixed + 602);
  EXPECT_EQ(Table->GetRecNo(), 603) << "found without moving the table";
  Grid->ScrollToRow(fixed, false);
  EXPECT_EQ(Grid->GetSelectedRows()->SelectedRecordsRect().Top, -1) << "scrolled out of view";
}

}  // namespace
