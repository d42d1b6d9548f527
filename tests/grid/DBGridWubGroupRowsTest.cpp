// Group rows of the data grid over an in-memory table of 10,000 order lines grouped by 加工单位 and
// 项目名称: the rows of the visible nodes, the keys of a group row, moving through group and record
// rows with the dataset following, the current row following the dataset, clicks on group rows,
// inserting into a group, how group rows and the indents of record rows are painted, and traced
// sizing of fitted widths beside the indents.

#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <utility>

#include "platform/testing/TestInput.h"
#include "platform/testing/TestLocale.h"
#include "platform/testing/TestPixels.h"
#include "platform/testing/vcl/TestControls.h"
#include "tests/grid/GroupRowsFixture.h"
#include "grid/data/DBGridWubPanels.h"
#include "grid/data/DBGridWubScrollBars.h"

namespace {

class DBGridWubGroupRowsTest : public GroupRowsGridTest {
protected:
  static constexpr Integer kLines = 10000;

  // The lines, grouped, the grid shown with the focus.
  void ShowGrouped(bool Expanded) {
    OpenOrders(kLines);
    Grouping->SetDefaultStateExpanded(Expanded);
    GroupByUnitAndProject();
    Show();
    Grid->SetFocus();
    Pump();
  }
  // The first row becomes current (the grid starts on the row of the dataset's first record).
  void GoToFirstRow() {
    Grid->GotoGroupNode(Node(0), true);
    Pump();
  }
  // The lines grouped with a detail panel 40 pixels high and the levels' strips in colours of
  // their own, the first record's row (under its company and project) current.
  void ShowFirstRecordWithDetailPanel() {
    Grid->GetRowDetailPanel()->SetActive(true);
    Grid->GetRowDetailPanel()->SetHeight(40);
    ShowGrouped(true);
    UnitLevel->SetColor(TColor(0xC0E0F0));
    ProjectLevel->SetColor(TColor(0xF0E0C0));
    GoToFirstRow();
    Key(VK_DOWN);
    Key(VK_DOWN);
  }

  // For the tests that free the grid: rows that scroll by records (until the test ends), the lines
  // open, and an edit beside the grid that shows the form still works once the grid is gone.
  TEdit* OpenLinesBesideAnEdit() {
    auto* other = new TEdit(Form);
    other->SetBounds(0, 210, 100, 24);
    other->SetParent(Form);
    recordScrollCenter_ = Grid->GetCenter();
    recordScrollCenter_->SetRowScrollMode(false);
    OpenOrders(kLines);
    return other;
  }
  // The grid over the lines (made again after a test freed it), grouped by its first column or
  // not, with a tracking vertical bar, shown with the focus.
  void ShowTrackingGrid(bool Grouped) {
    if (!Grid) {
      Grid = Make<TDBGridWub>("Grid", Form, TRect(0, 0, 320, 200));
      Grid->SetDataSource(Source);
      Grouping = Grid->GetDataGrouping();
    }
    if (Grouped) {
      Grouping->SetDefaultStateExpanded(true);
      GroupBy(Grid->GetColumns()->GetItem(0));
      Grouping->SetActive(true);
    }
    Grid->GetVertScrollBar()->SetTracking(true);
    Show();
    Grid->SetFocus();
    Pump();
  }
  // A point on the grid's vertical bar, in the grid's client coordinates.
  Integer VertBarX() { return Grid->GetClientWidth() + GetSystemMetrics(SM_CXVSCROLL) / 2; }
  // The thumb, just under the bar's upper arrow, dragged down.
  void DragThumbDown() {
    const Integer thumb = GetSystemMetrics(SM_CYVSCROLL) + 4;
    Drag(Grid->GetHandle(), POINT{VertBarX(), thumb}, POINT{VertBarX(), thumb + 60});
  }
  void TearDown() override {
    if (recordScrollCenter_) recordScrollCenter_->SetRowScrollMode(true);
    GroupRowsGridTest::TearDown();
  }

private:
  TDBGridWubCenter* recordScrollCenter_ = nullptr;
};

TEST_F(DBGridWubGroupRowsTest, TheRowsAreTheVisibleNodes) {
  ShowGrouped(false);
  ASSERT_TRUE(Grid->HasGroupRows());
  EXPECT_EQ(DataRows(), kCompanies) << "the companies, collapsed";
  EXPECT_EQ(Grid->DataRowCount(), kCompanies);
  EXPECT_EQ(Grid->GetGroupIndent(), 2 * 18);
  for (Integer row = 0; row < kCompanies; ++row) {
    SCOPED_TRACE(row);
    ASSERT_TRUE(Grid->IsGroupRow(row));
    EXPECT_EQ(RowText(row).substr(0, String("加工单位: ").size()), "加工单位: ");
    EXPECT_EQ(RowText(row).substr(RowText(row).size() - 4), " (3)");
    EXPECT_EQ(Grid->GetRowHeights(Grid->GetFixedRowCount() + row), Grid->GroupRowHeight(Node(row)));
    EXPECT_EQ(Grid->RecordNumberOfRow(row), 0) << "a group row has no record number";
  }
  // The first record's company is the current row; the dataset stays on that record.
  EXPECT_EQ(Table->GetRecNo(), 1);
  EXPECT_EQ(Current()->GetKeyValue(), Variant(Table->FieldByName("unit")->GetAsString()));
  EXPECT_TRUE(Grid->IsActiveDataRow(Grid->GetRow() - Grid->GetFixedRowCount()));
  GoToFirstRow();
  EXPECT_TRUE(Grid->IsActiveDataRow(0));
  ExpectDataSetOnCurrentRow();
  // All of them open: every line has a row under its company and project.
  Grouping->GetGroupDataTree()->ExpandLevel(1);
  Grouping->GetGroupDataTree()->ExpandLevel(2);
  EXPECT_EQ(DataRows(), kCompanies + kCompanies * kProjects + kLines);
  EXPECT_EQ(Grid->GetRowHeights(Grid->GetFixedRowCount() + 2), Grid->GetDefaultDataRowHeight());
  EXPECT_EQ(Grid->RecordNumberOfRow(2), Node(2)->GetDataSetRecordIndex() + 1);
}

TEST_F(DBGridWubGroupRowsTest, AnEmptyTableKeepsOneDataRow) {
  OpenOrders(0);
  GroupByUnitAndProject();
  Show();
  EXPECT_TRUE(Grouping->IsGroupingActive());
  EXPECT_FALSE(Grid->HasGroupRows());
  EXPECT_EQ(DataRows(), 1);
  Key(VK_DOWN);
  Key(VK_RIGHT);
  EXPECT_EQ(DataRows(), 1);
}

// Rows 0 and 1 are a company and its first project, row 2 that project's first line; each change
// of the grouping's RowHeight and RowLines measures the group rows again, rows below moving with
// them, the groups staying open and the record rows keeping their height.
TEST_F(DBGridWubGroupRowsTest, TheGroupingsRowHeightAndLinesSizeTheGroupRows) {
  OpenOrders(24);
  Grouping->SetDefaultStateExpanded(true);
  GroupByUnitAndProject();
  Show();
  GoToFirstRow();
  const Integer fixed = Grid->GetFixedRowCount();
  ASSERT_EQ(Grid->GetTopRow(), fixed);
  const Integer fontHeight = Grid->GetRowHeights(fixed);
  const Integer text = fontHeight - 3 - Grid->GetGridLineWidth();
  const Integer recordHeight = Grid->GetRowHeights(fixed + 2);
  const Integer lines = DataCell(2).Top - DataCell(0).Top - 2 * fontHeight;
  ASSERT_TRUE(Grid->IsGroupRow(0) && Grid->IsGroupRow(1) && !Grid->IsGroupRow(2));
  ASSERT_GT(text, 0);
  const struct {
    Integer RowHeight, RowLines, Expected;
  } cases[] = {
      {40, 0, 40}, {0, 2, 2 * text}, {5, 3, 3 * text + 5}, {-7, 1, text}, {0, 0, fontHeight},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(IntToStr(c.RowHeight) + " " + IntToStr(c.RowLines));
    Grouping->SetRowHeight(c.RowHeight);
    Grouping->SetRowLines(c.RowLines);
    Pump();
    EXPECT_EQ(Grid->GetRowHeights(fixed), c.Expected);
    EXPECT_EQ(Grid->GetRowHeights(fixed + 1), c.Expected);
    EXPECT_EQ(Grid->GetRowHeights(fixed + 2), recordHeight);
    EXPECT_EQ(DataCell(2).Top - DataCell(0).Top, 2 * c.Expected + lines) << "the rows below follow";
    EXPECT_TRUE(Node(0)->GetExpanded() && Node(1)->GetExpanded());
  }
}

TEST_F(DBGridWubGroupRowsTest, TheKeysOfAGroupRow) {
  ShowGrouped(false);
  GoToFirstRow();
  TGroupDataTreeNodeWub* first = Current();
  ASSERT_TRUE(first->IsGroup());
  Key(VK_RIGHT);
  EXPECT_TRUE(first->GetExpanded()) << "Right expands";
  EXPECT_EQ(DataRows(), kCompanies + kProjects);
  const Integer left = Grid->GetHorzPos();
  Key(VK_RIGHT);
  const Integer scrolled = Grid->GetHorzPos();
  EXPECT_GT(scrolled, left) << "Right on an open group scrolls";
  Key(VK_LEFT);
  EXPECT_FALSE(first->GetExpanded()) << "Left collapses";
  EXPECT_EQ(Grid->GetHorzPos(), scrolled);
  Key(VK_LEFT);
  EXPECT_EQ(Grid->GetHorzPos(), left) << "Left on a closed group scrolls";
  struct Case {
    int Key;
    bool Expanded;
  } cases[] = {{VK_MULTIPLY, true}, {VK_MULTIPLY, false}, {VK_ADD, true}, {VK_ADD, true}, {VK_SUBTRACT, false}};
  for (const Case& c : cases) {
    Key(c.Key);
    EXPECT_EQ(first->GetExpanded(), c.Expanded) << c.Key;
  }
  EXPECT_EQ(Current(), first) << "the current row stays on the group";
  Key(VK_DOWN);
  EXPECT_EQ(Grid->GetRow(), Grid->GetFixedRowCount() + 1);
  ExpectDataSetOnCurrentRow();
  Key(VK_UP);
  EXPECT_EQ(Current(), first);
  ExpectDataSetOnCurrentRow();
}

TEST_F(DBGridWubGroupRowsTest, MovingThroughGroupAndRecordRows) {
  ShowGrouped(true);
  GoToFirstRow();
  TGroupDataTreeNodeWub* company = Current();
  ASSERT_EQ(company->GetLevel(), 1);
  Key(VK_DOWN);
  EXPECT_EQ(Current()->GetLevel(), 2) << "the company's first project";
  ExpectDataSetOnCurrentRow();
  for (int i = 0; i < 3; ++i) {
    Key(VK_DOWN);
    ASSERT_FALSE(Current()->IsGroup());
    ExpectDataSetOnCurrentRow();
    EXPECT_EQ(Variant(Table->FieldByName("unit")->GetAsString()), company->GetKeyValue());
  }
  Key(VK_NEXT);
  ExpectDataSetOnCurrentRow();
  EXPECT_GT(Grid->GetTopRow(), Grid->GetFixedRowCount()) << "the grid scrolled with the row";
  // A click on a record row moves the dataset there.
  const Integer row = Grid->GetRow() - Grid->GetFixedRowCount() - 2;
  TRect cell = DataCell(row, 2);
  Click(Grid, cell.Left + 5, cell.Top + 3);
  EXPECT_EQ(Grid->GetRow(), Grid->GetFixedRowCount() + row);
  ExpectDataSetOnCurrentRow();
  // Ctrl+Home goes to the first record, whose row becomes current.
  PressKey(VK_HOME, MK_CONTROL);
  Pump();
  EXPECT_EQ(Table->GetRecNo(), 1);
  EXPECT_EQ(Current()->GetDataSetRecordIndex(), 0);
}

TEST_F(DBGridWubGroupRowsTest, TheCurrentRowFollowsTheDataSet) {
  ShowGrouped(true);
  Table->SetRecNo(5000);
  Pump();
  ASSERT_FALSE(Current()->IsGroup());
  EXPECT_EQ(Current()->GetDataSetRecordIndex(), 4999);
  TGroupDataTreeNodeWub* company = static_cast<TGroupDataTreeNodeWub*>(Current()->GetParent()->GetParent());
  company->SetExpanded(false);
  Table->SetRecNo(5000 - kCompanies * kProjects);
  Pump();
  EXPECT_EQ(Current(), company) << "the record's company shows it while closed";
  EXPECT_EQ(Table->GetRecNo(), 5000 - kCompanies * kProjects) << "the dataset stays on its record";
}

// The dataset moved by the program (not by the grid) past the records it holds in its window takes
// the current row along, and the rows scroll with it so that the current row keeps its place on
// the screen.
TEST_F(DBGridWubGroupRowsTest, TheCurrentRowKeepsItsPlaceWhenTheDataSetMoves) {
  ShowGrouped(true);
  GoToFirstRow();
  for (int i = 0; i < 5; ++i) Key(VK_DOWN);
  const Integer place = Grid->GetRow() - Grid->GetTopRow();
  ASSERT_GT(place, 0);
  for (Integer distance : {40, 300, -250, 1000}) {
    SCOPED_TRACE(distance);
    Table->MoveBy(distance);
    Pump();
    ASSERT_FALSE(Current()->IsGroup());
    EXPECT_EQ(Current()->GetDataSetRecordIndex() + 1, Table->GetRecNo());
    EXPECT_EQ(Grid->GetRow() - Grid->GetTopRow(), place);
  }
}

// Moving one row past the page scrolls the rows by copying them; a column hiding duplicates
// shows the top row differently, so the new top row is painted again.
TEST_F(DBGridWubGroupRowsTest, MovingPastThePageRepaintsTheTopRowWhenDuplicatesHide) {
  ShowGrouped(true);
  GoToFirstRow();
  const Integer fixed = Grid->GetFixedRowCount();
  // Whether the top row waits to be painted after the row past the page became current.
  auto topRowToPaint = [&] {
    Pump();
    const Integer top = Grid->GetTopRow();
    Grid->GotoGroupNode(Node(top - fixed + Grid->GetVisibleRowCount()), true);
    EXPECT_EQ(Grid->GetTopRow(), top + 1);
    const TRect cell = DataCell(Grid->GetTopRow() - fixed, Drawing->GetIndex());
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(Grid->GetHandle(), region, FALSE);
    const bool waiting = PtInRegion(region, int(cell.Left + 2), int(cell.Top + 2));
    DeleteObject(region);
    return waiting;
  };
  EXPECT_FALSE(topRowToPaint()) << "without hidden duplicates the copied rows stand";
  Drawing->SetHideDuplicates(true);
  EXPECT_TRUE(topRowToPaint());
}

// A group row between records is no record to hide a text under: the first record of each
// company shows the company, the second hides it, wherever the dataset stands.
TEST_F(DBGridWubGroupRowsTest, HiddenDuplicatesStartAgainUnderEachGroupRow) {
  OpenOrders(8);
  Grouping->SetDefaultStateExpanded(true);
  UnitLevel = GroupBy(Unit);
  Grouping->SetActive(true);
  Unit->SetHideDuplicates(true);
  Show();
  // Rows 0, 3 and 6 are companies, each followed by its two records.
  ASSERT_TRUE(Grid->IsGroupRow(3) && Grid->IsGroupRow(6) && !Grid->IsGroupRow(7));
  auto unitShown = [&](Integer DataRow) {
    Grid->Invalidate();
    Pump();
    return WindowPixelsOtherThan(Grid->GetHandle(), DataCell(DataRow, Unit->GetIndex()), ColorToRGB(clWindow)) > 0;
  };
  for (Integer current : {1, 2, 4, 5, 7}) {
    Grid->GotoGroupNode(Node(current), true);
    for (Integer row : {1, 2, 4, 5, 7}) {
      if (row == current) continue;  // its highlight is not its text
      SCOPED_TRACE(IntToStr(current) + " " + IntToStr(row));
      EXPECT_EQ(unitShown(row), row % 3 == 1);
    }
  }
}

TEST_F(DBGridWubGroupRowsTest, APressOnAGroupRowsBoxOpensIt) {
  ShowGrouped(false);
  GoToFirstRow();
  TGroupDataTreeNodeWub* second = Node(1);
  TRect cell = DataCell(1, 1);
  Click(Grid, cell.Left + 10, cell.Top + 3);
  EXPECT_EQ(Current(), second) << "a press on the text makes the row current";
  EXPECT_FALSE(second->GetExpanded());
  ExpectDataSetOnCurrentRow();
  cell = DataCell(1);
  Click(Grid, cell.Left + 9, cell.Top + 3);
  EXPECT_TRUE(second->GetExpanded()) << "the box opens it";
  Click(Grid, cell.Left + 9, cell.Top + 3);
  EXPECT_FALSE(second->GetExpanded());
}

// Right to left a group row runs from the right edge, its box at the right of its first cell
// where it is painted; a press there opens and closes it, a press on its text does not.
TEST_F(DBGridWubGroupRowsTest, APressOnAGroupRowsBoxOpensItRightToLeft) {
  const TSystemLocaleDirection rightToLeftLocale(true);
  Grid->SetBiDiMode(bdRightToLeft);
  ShowGrouped(false);
  UnitLevel->SetColor(TColor(0xC0E0F0));
  GoToFirstRow();
  TGroupDataTreeNodeWub* second = Node(1);
  const TRect cell = DataCell(1);
  ASSERT_EQ(WindowPixel(Grid->GetHandle(), int(cell.Right - 3), int(cell.Top + 1)), ColorPixel(UnitLevel->GetColor()))
      << "the box at the cell's right";
  Click(Grid, cell.Right - 27, cell.Top + 3);
  EXPECT_EQ(Current(), second) << "a press on the text makes the row current";
  EXPECT_FALSE(second->GetExpanded());
  Click(Grid, cell.Right - 9, cell.Top + 3);
  EXPECT_TRUE(second->GetExpanded()) << "the box opens it";
  Click(Grid, cell.Right - 9, cell.Top + 3);
  EXPECT_FALSE(second->GetExpanded());
}

// A record row's detail expander comes after its groups' strips, where a press finds it.
TEST_F(DBGridWubGroupRowsTest, TheDetailExpanderFollowsTheGroupStrips) {
  ShowFirstRecordWithDetailPanel();
  const Integer row = Grid->GetRow();
  const TRect raw = Grid->TCustomGridWub::CellRect(Grid->GetIndicatorOffset(), row);
  const TPoint expander(raw.Left + 2 * 18 + 9, raw.Top + raw.GetHeight() / 2);
  EXPECT_EQ(WindowPixel(Grid->GetHandle(), int(expander.X - 18), int(expander.Y)), ColorPixel(ProjectLevel->GetColor()))
      << "the project's strip before it";
  ::Click(Grid->GetHandle(), expander.X, expander.Y);
  Pump();
  ASSERT_TRUE(Grid->GetRowDetailPanel()->IsExpanded());
  EXPECT_EQ(Grid->GetRowDetailControl()->GetLeft(), raw.Left + 3 * 18);
}

// Beside a record's open detail panel its groups' strips go on down to the rows below.
TEST_F(DBGridWubGroupRowsTest, TheGroupStripsGoOnBesideAnOpenDetailPanel) {
  ShowFirstRecordWithDetailPanel();
  Grid->GetRowDetailPanel()->SetExpanded(true);
  Pump();
  const TRect raw = Grid->TCustomGridWub::CellRect(Grid->GetIndicatorOffset(), Grid->GetRow());
  const Integer y = int(raw.Bottom - 40 / 2);
  ASSERT_GT(y, raw.Top + Grid->GetDefaultDataRowHeight()) << "in the panel's part of the row";
  EXPECT_EQ(WindowPixel(Grid->GetHandle(), int(raw.Left + 9), y), ColorPixel(UnitLevel->GetColor()));
  EXPECT_EQ(WindowPixel(Grid->GetHandle(), int(raw.Left + 18 + 9), y), ColorPixel(ProjectLevel->GetColor()));
}

TEST_F(DBGridWubGroupRowsTest, ANewRecordTakesTheKeysOfItsGroup) {
  ShowGrouped(true);
  GoToFirstRow();
  Key(VK_DOWN);
  Key(VK_DOWN);
  TGroupDataTreeNodeWub* record = Current();
  ASSERT_FALSE(record->IsGroup());
  Key(VK_INSERT);
  EXPECT_EQ(Table->GetState(), dsInsert);
  const TGroupKeysWub& keys = Grouping->GetInsertKeys();
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0], record->GetDataSetRecordKeys()[0]);
  EXPECT_EQ(keys[1], record->GetDataSetRecordKeys()[1]);
  Table->Cancel();
}

TEST_F(DBGridWubGroupRowsTest, AGroupRowSpansItsColumnsAndRecordsCarryTheirGroupsStrips) {
  ShowGrouped(true);
  UnitLevel->SetColor(TColor(0xC0E0F0));
  ProjectLevel->SetColor(TColor(0xF0E0C0));
  GoToFirstRow();
  Key(VK_DOWN);  // away from the company row, which is not highlighted then
  Key(VK_DOWN);
  Key(VK_DOWN);
  Pump();
  HWND grid = Grid->GetHandle();
  const TRect company = DataCell(0), company3 = DataCell(0, 2), record = DataCell(3), recordNext = DataCell(3, 1);
  const int middle = int(company.Top + company.GetHeight() / 2);
  EXPECT_EQ(WindowPixel(grid, int(company.Left + 2), int(company.Top + 1)), ColorPixel(UnitLevel->GetColor()))
      << "the expand box in the company's colour";
  EXPECT_EQ(WindowPixel(grid, int(company3.Left - 1), middle), ColorPixel(UnitLevel->GetColor()))
      << "no line between the cells of a group row";
  EXPECT_NE(WindowPixel(grid, int(recordNext.Left - 1), int(record.Top + 2)), ColorPixel(clWindow))
      << "record rows keep their column lines";
  const int y = int(record.Top + record.GetHeight() / 2);
  // The strips lie in front of the record's first cell, in its raw column.
  const TRect strips = Grid->TCustomGridWub::CellRect(Grid->GetIndicatorOffset(), Grid->GetFixedRowCount() + 3);
  EXPECT_EQ(WindowPixel(grid, int(strips.Left + 5), y), ColorPixel(UnitLevel->GetColor()));
  EXPECT_EQ(WindowPixel(grid, int(strips.Left + 18 + 5), y), ColorPixel(ProjectLevel->GetColor()));
}

// The editor of a record's first cell opens beside its groups' strips, not over them.
TEST_F(DBGridWubGroupRowsTest, TheFirstCellsEditorOpensAfterTheGroupStrips) {
  ShowGrouped(true);
  GoToFirstRow();
  Key(VK_DOWN);
  Key(VK_DOWN);
  Key(VK_DOWN);
  ASSERT_FALSE(Current()->IsGroup());
  ASSERT_EQ(Grid->GetCol(), Grid->GetIndicatorOffset());
  Key(VK_F2);
  Pump();
  ASSERT_TRUE(Grid->GetEditorMode());
  const TRect raw = Grid->TCustomGridWub::CellRect(Grid->GetCol(), Grid->GetRow());
  EXPECT_GE(Grid->GetInplaceEditor()->GetLeft(), raw.Left + Grid->GetGroupIndent());
}

// The grouping indent lies in front of the first column, outside its width: a text that fits the
// width keeps its record row one line high.
TEST_F(DBGridWubGroupRowsTest, TheFirstColumnFitsItsTextInItsWidthBesideTheIndent) {
  OpenOrders(12);
  Table->Close();
  Orders.GetConnection()->Execute("UPDATE grouplines SET drawing = 'D ' || (id + 100)");
  Table->Open();
  Unit->SetVisible(false);
  Project->SetVisible(false);
  Drawing->SetWordWrap(true);
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghAutoFitRowHeight});
  Show();
  Grid->GetCanvas()->SetFont(Drawing->GetFont());
  Integer widest = 0;
  for (Integer id = 1; id <= 12; ++id)
    widest = std::max(widest, Grid->GetCanvas()->TextWidth("D " + IntToStr(id + 100)));
  Drawing->SetWidth(widest + 4 + 2);
  auto expectRecordRowsOneLineHigh = [&](Integer Records) {
    Integer seen = 0;
    for (Integer row = 0; row < DataRows(); ++row) {
      if (Grid->IsGroupRow(row)) continue;
      ++seen;
      EXPECT_EQ(Grid->GetRowHeights(Grid->GetFixedRowCount() + row), Grid->GetDefaultDataRowHeight()) << row;
    }
    EXPECT_EQ(seen, Records);
  };
  expectRecordRowsOneLineHigh(DataRows());
  GroupByUnitAndProject();
  Grouping->GetGroupDataTree()->ExpandLevel(1);
  Grouping->GetGroupDataTree()->ExpandLevel(2);
  Pump();
  ASSERT_EQ(Grid->GetGroupIndent(), 2 * 18);
  expectRecordRowsOneLineHigh(12);
}

// Ctrl+' copies the value of the record in the row above; the first record of a group has only
// its group's row above it and takes nothing.
TEST_F(DBGridWubGroupRowsTest, CtrlQuoteCopiesTheValueOfTheRecordInTheRowAbove) {
  ShowGrouped(true);
  GoToFirstRow();
  Grid->SetSelectedIndex(Drawing->GetIndex());
  Key(VK_DOWN);
  Key(VK_DOWN);
  ASSERT_FALSE(Current()->IsGroup());
  const String first = Table->FieldByName("drawing")->GetAsString();
  PressKey(VK_OEM_7, MK_CONTROL);
  Pump();
  EXPECT_EQ(Table->GetState(), dsBrowse) << "nothing above the group's first record";
  EXPECT_EQ(Table->FieldByName("drawing")->GetAsString(), first);
  Key(VK_DOWN);
  ASSERT_FALSE(Current()->IsGroup());
  PressKey(VK_OEM_7, MK_CONTROL);
  Pump();
  EXPECT_EQ(Table->FieldByName("drawing")->GetAsString(), first);
  Table->Cancel();
}

TEST_F(DBGridWubGroupRowsTest, MovingOnPostsTheEditedRecord) {
  ShowGrouped(true);
  GoToFirstRow();
  Key(VK_DOWN);
  Key(VK_DOWN);
  const Integer record = Current()->GetDataSetRecordIndex();
  Grid->SetSelectedIndex(Drawing->GetIndex());
  Key(VK_F2);
  TypeText("X");
  Pump();
  Key(VK_DOWN);
  EXPECT_EQ(Table->GetState(), dsBrowse);
  EXPECT_EQ(Orders.Stored("SELECT drawing FROM grouplines WHERE id = " + IntToStr(record + 1)),
            "D-" + IntToStr(record + 1) + "X");
  ExpectDataSetOnCurrentRow();
}

// A column's handler that frees the grid as Down leaves a typed cell for the next row (the program
// closing the form once a value is given): the move ends there and the form goes on working.
TEST_F(DBGridWubGroupRowsTest, AGridFreedByItsColumnsHandlerAsDownLeavesACellLeavesTheFormWorking) {
  auto* other = new TEdit(Form);
  other->SetBounds(0, 210, 100, 24);
  other->SetParent(Form);
  ShowGrouped(true);
  GoToFirstRow();
  Key(VK_DOWN);
  Key(VK_DOWN);
  Drawing->SetOnUpdateData(decltype(Drawing->GetOnUpdateData())::FromFunction(
      [&](TObject*, String&, Variant&, bool&, bool&) { delete std::exchange(Grid, nullptr); }));
  Grid->SetSelectedIndex(Drawing->GetIndex());
  Key(VK_F2);
  TypeText("X");
  Pump();
  Key(VK_DOWN);
  Pump();
  EXPECT_EQ(Grid, nullptr);
  ExpectTheFormWorking(other);
  Table->Cancel();
}

// With rows that scroll by records, the thumb dragged along the grid's bar moves the current row
// as it goes; the table's AfterScroll may free the grid on the way (the program closing the part
// of the form that holds it): the drag ends there and the form goes on working, grouped or not.
TEST_F(DBGridWubGroupRowsTest, AThumbDraggedWhereTheMoveFreesTheGridLeavesTheFormWorking) {
  TEdit* other = OpenLinesBesideAnEdit();
  for (const bool grouped : {false, true}) {
    SCOPED_TRACE(grouped ? "grouped" : "not grouped");
    ShowTrackingGrid(grouped);
    Table->SetAfterScroll(TDataSetNotifyEvent::FromFunction([this](TDataSet*) {
      if (Grid) delete std::exchange(Grid, nullptr);
    }));
    DragThumbDown();
    Table->SetAfterScroll(TDataSetNotifyEvent());
    Pump();
    EXPECT_EQ(Grid, nullptr);
    ExpectTheFormWorking(other);
  }
}

// Every way of scrolling the rows moves the view's top row; the grid's OnTopLeftChanged may free
// the grid as it does (the program closing the part of the form that holds it): the scroll ends
// there and the form goes on working, grouped or not.
TEST_F(DBGridWubGroupRowsTest, AScrollWhoseTopRowChangeFreesTheGridLeavesTheFormWorking) {
  TEdit* other = OpenLinesBesideAnEdit();
  const struct {
    const char* Name;
    std::function<void()> Scroll;
  } scrolls[] = {
      {"thumb dragged", [this] { DragThumbDown(); }},
      {"wheel", [] { Wheel(-1); }},
      {"page down", [] { PressKey(VK_NEXT); }},
      {"down at the last visible row",
       [this] {
         while (Grid->GetRow() < Grid->GetTopRow() + Grid->GetVisibleRowCount() - 1) Key(VK_DOWN);
         PressKey(VK_DOWN);
       }},
      {"lower arrow clicked",
       [this] {
         ::Click(Grid->GetHandle(), VertBarX(), Grid->GetClientHeight() - GetSystemMetrics(SM_CYVSCROLL) / 2);
       }},
  };
  for (const auto& scroll : scrolls) {
    for (const bool grouped : {false, true}) {
      SCOPED_TRACE(std::string(scroll.Name) + (grouped ? ", grouped" : ", not grouped"));
      ShowTrackingGrid(grouped);
      Grid->SetOnTopLeftChanged(TNotifyEvent::FromFunction([this](TObject*) {
        if (Grid) delete std::exchange(Grid, nullptr);
      }));
      scroll.Scroll();
      Pump();
      EXPECT_EQ(Grid, nullptr);
      ExpectTheFormWorking(other);
    }
  }
}

// Columns wider than the view: a step to another column (End, Right, a click on the column the
// right edge cuts) or the horizontal bar (its arrow, its thumb) moves the view sideways. The grid's OnTopLeftChanged, or the column handlers
// the step runs, may free the grid there: the step ends there and the form goes on working.
TEST_F(DBGridWubGroupRowsTest, ASidewaysScrollWhoseHandlerFreesTheGridLeavesTheFormWorking) {
  enum class TFreer { TopLeftChanged, ColEnter, ColExit };
  const auto horzBarY = [this] { return Grid->GetClientHeight() + GetSystemMetrics(SM_CYHSCROLL) / 2; };
  const struct {
    const char* Name;
    TFreer Freer;
    std::function<void()> Scroll;
  } cases[] = {
      {"End, the view's move", TFreer::TopLeftChanged, [] { PressKey(VK_END); }},
      {"End, the column entered", TFreer::ColEnter, [] { PressKey(VK_END); }},
      {"End, the column left", TFreer::ColExit, [] { PressKey(VK_END); }},
      {"Right to the hidden column, the view's move", TFreer::TopLeftChanged,
       [] {
         for (int i = 0; i < 4; ++i) PressKey(VK_RIGHT);
       }},
      {"a click on the column cut by the right edge", TFreer::TopLeftChanged,
       [this] { ::Click(Grid->GetHandle(), Grid->GetClientWidth() - 5, DataCell(0).Top + 4); }},
      {"the right arrow of the bar", TFreer::TopLeftChanged,
       [&] { ::Click(Grid->GetHandle(), Grid->GetClientWidth() - GetSystemMetrics(SM_CXHSCROLL) / 2, horzBarY()); }},
      {"the thumb of the bar", TFreer::TopLeftChanged,
       [&] {
         const Integer x = GetSystemMetrics(SM_CXHSCROLL) + 4;
         Drag(Grid->GetHandle(), POINT{x, horzBarY()}, POINT{x + 80, horzBarY()});
       }},
  };
  TEdit* other = OpenLinesBesideAnEdit();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ShowTrackingGrid(false);
    for (Integer i = 0; i < Grid->GetColumns()->GetCount(); ++i) Grid->GetColumns()->GetItem(i)->SetWidth(150);
    Pump();
    const TNotifyEvent freeGrid = TNotifyEvent::FromFunction([this](TObject*) {
      if (Grid) delete std::exchange(Grid, nullptr);
    });
    switch (c.Freer) {
      case TFreer::TopLeftChanged: Grid->SetOnTopLeftChanged(freeGrid); break;
      case TFreer::ColEnter: Grid->SetOnColEnter(freeGrid); break;
      case TFreer::ColExit: Grid->SetOnColExit(freeGrid); break;
    }
    c.Scroll();
    Pump();
    EXPECT_EQ(Grid, nullptr);
    ExpectTheFormWorking(other);
  }
}

// Fitted widths beside a grouping indent, the whole right part following a traced sizing: every
// column's border dragged out and back by the mouse, a pixel at a time, within one gesture and in
// two, gives the widths the columns started with. Fitting rounds the columns again at each step
// and can move the sized column's start by a pixel; its width is still measured from the press.
TEST_F(DBGridWubGroupRowsTest, TracedSizingBesideTheIndentComesBackToTheStartWidths) {
  OpenOrders(40);
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghTraceColSizing, dghResizeWholeRightPart});
  Show();
  Grid->SetAutoFitColWidths(true);
  GroupByUnitAndProject();
  Pump();
  ASSERT_EQ(Grid->GetGroupIndent(), 36);
  auto widths = [&] {
    return std::vector<Integer>{Unit->GetWidth(), Project->GetWidth(), Drawing->GetWidth(), Qty->GetWidth()};
  };
  const std::vector<Integer> start = widths();
  const HWND h = Grid->GetHandle();
  // Presses on the column's border, moves by each distance a pixel at a time, releases there.
  auto drag = [&](Integer DataCol, std::vector<Integer> Distances) {
    const TRect title = Grid->CellRect(Grid->GetIndicatorOffset() + DataCol, 0);
    TPoint p(title.Right, (title.Top + title.Bottom) / 2);
    ::MouseDown(h, p.X, p.Y);
    for (Integer distance : Distances)
      for (Integer moved = 0; moved != distance; moved += distance > 0 ? 1 : -1)
        ::MoveMouse(h, p.X += distance > 0 ? 1 : -1, p.Y);
    ::MouseUp(h, p.X, p.Y);
    PumpFor(GetDoubleClickTime() + 100);
  };
  for (Integer column = 0; column < 3; ++column) {
    SCOPED_TRACE(column);
    drag(column, {23, -23});
    EXPECT_EQ(widths(), start) << "out and back within one gesture";
    drag(column, {23});
    EXPECT_NE(widths(), start) << "the drag sized the columns";
    drag(column, {-23});
    EXPECT_EQ(widths(), start) << "out and back in two gestures";
  }
}

}  // namespace
