// Tree rows of the data grid over an in-memory table with its tree view on: the first visible
// column begins with the record's tree, 18 pixels a level, and a click on a node's own button
// expands or collapses it, while a click beside the button only makes the row current.

#include <gtest/gtest.h>

#include <numeric>

#include "platform/testing/TestInput.h"
#include "platform/testing/TestPixels.h"
#include "tests/Screenshots.h"
#include "tests/grid/TreeMemTableWubFixture.h"
#include "grid/data/DBGridWubPanels.h"

namespace {

// Of every ten lines the first is a root and the other nine its children, except the third and
// fourth, which are children of the second.
std::map<Integer, Integer> TensUnderTheirFirst(Integer Lines) {
  std::map<Integer, Integer> parents;
  for (Integer id = 1; id <= Lines; ++id) {
    const Integer root = (id - 1) / 10 * 10 + 1, place = id - root;
    if (place == 0) continue;
    parents[id] = place == 2 || place == 3 ? root + 1 : root;
  }
  return parents;
}

class DBGridWubTreeRowsTest : public TreeMemTableGridTest {
protected:
  static constexpr Integer kLines = 10000;

  void SetUp() override {
    TreeMemTableGridTest::SetUp();
    ShowTree(kLines, TensUnderTheirFirst(kLines), true);
    Form->Show();
    Pump();
  }
  // A point in the first data column of the data row, Offset pixels from the column's left.
  TPoint InFirstColumn(Integer DataRow, Integer Offset) {
    const TRect cell = Grid->CellRect(1, Grid->GetFixedRowCount() + DataRow);
    return TPoint(cell.Left + Offset, (cell.Top + cell.Bottom) / 2);
  }
  void ClickAt(TPoint Point) {
    ::Click(Grid->GetHandle(), Point.X, Point.Y);
    Pump();
  }
  Integer DataRows() { return Grid->GetRowCount() - Grid->GetFixedRowCount(); }
};

TEST_F(DBGridWubTreeRowsTest, TheIndentIsEighteenPixelsALevel) {
  ASSERT_TRUE(Grid->HasMemTable());
  Grid->SetActiveDataRow(0);
  EXPECT_EQ(Grid->TreeIndent(), 18);
  Grid->RestoreActiveDataRow();
  Tree->TreeView = false;
  EXPECT_EQ(Grid->TreeIndent(), 0) << "without the tree view";
}

TEST_F(DBGridWubTreeRowsTest, TheFirstColumnsOptimalWidthHoldsTheTree) {
  TColumnWub* first = Grid->GetVisibleColumns().GetItem(0);
  first->OptimizeWidth();
  const Integer withTree = first->GetWidth();
  Tree->TreeView = false;
  first->OptimizeWidth();
  EXPECT_EQ(withTree, first->GetWidth() + 18) << "the roots shown are one level deep";
}

TEST_F(DBGridWubTreeRowsTest, TreeRowsKeepTheDefaultHeightWhateverTheirText) {
  Orders.GetConnection()->Execute("UPDATE lines SET code = 'a code of words' WHERE id = 1");
  Tree->Requery();
  TColumnWub* first = Grid->GetVisibleColumns().GetItem(0);
  first->SetWidth(30);
  first->SetWordWrap(true);
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghAutoFitRowHeight});
  Grid->SetActiveDataRow(0);
  EXPECT_EQ(first->CalcCellHeight(), Grid->GetDefaultDataRowHeight());
  Tree->TreeView = false;
  EXPECT_GT(first->CalcCellHeight(), Grid->GetDefaultDataRowHeight()) << "the same text outside a tree";
  Grid->RestoreActiveDataRow();
}

TEST_F(DBGridWubTreeRowsTest, NodesExpandByClicksOnTheirButtonsOnly) {
  EXPECT_EQ(DataRows(), kLines / 10) << "only the roots show";
  ClickAt(InFirstColumn(0, 9));
  EXPECT_EQ(DataRows(), kLines / 10 + 7) << "the first root shows its seven children";
  EXPECT_EQ(Tree->Codes(4), "C1|C2|C5|C6");
  EXPECT_EQ(Tree->GetRecNo(), 1) << "the toggled node stays current";

  // C2, a child, has its button in the second 18 pixels; a click in the first selects it only.
  ClickAt(InFirstColumn(1, 9));
  EXPECT_EQ(DataRows(), kLines / 10 + 7);
  EXPECT_EQ(Tree->GetRecNo(), 2);
  EXPECT_EQ(Grid->GetRow(), Grid->GetFixedRowCount() + 1);

  ClickAt(InFirstColumn(1, 18 + 9));
  EXPECT_EQ(Tree->Codes(5), "C1|C2|C3|C4|C5");
  // A click on the text beyond the tree moves to the row as any click does.
  ClickAt(InFirstColumn(3, 18 * 3 + 20));
  EXPECT_EQ(Tree->GetRecNo(), 4);
  EXPECT_EQ(DataRows(), kLines / 10 + 9);
  // The rows between the former current row and the new one are not painted as a range.
  const TRect first = Grid->CellRect(2, Grid->GetFixedRowCount());
  EXPECT_EQ(PaintedPixel(Grid->GetHandle(), first.Left + 4, first.Top + 2), ColorToRGB(Grid->GetColor()));

  ClickAt(InFirstColumn(0, 9));
  EXPECT_EQ(DataRows(), kLines / 10) << "collapsed again";
  EXPECT_EQ(Tree->GetRecNo(), 1);
}

// The cell editor over a record's first column leaves its tree alone: the text starts after it,
// and a press on the node's button in the editor toggles the node as it does on the cell.
TEST_F(DBGridWubTreeRowsTest, TheCellEditorKeepsTheTreeAndItsButton) {
  Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgEditing, dgAlwaysShowEditor});
  Grid->SetFocus();
  Grid->SetSelectedIndex(0);
  Grid->SetEditorMode(true);
  Pump();
  TInplaceEdit* editor = Grid->GetInplaceEditor();
  ASSERT_TRUE(editor && editor->IsShown());
  RECT text{};
  SendMessage(editor->GetHandle(), EM_GETRECT, 0, LPARAM(&text));
  EXPECT_GE(text.Left, 18 + 1) << "the text starts after the tree";
  const TPoint button = InFirstColumn(0, 9);
  ::Click(editor->GetHandle(), button.X - editor->GetLeft(), button.Y - editor->GetTop());
  Pump();
  EXPECT_EQ(DataRows(), kLines / 10 + 7) << "the first root shows its seven children";
  EXPECT_EQ(Tree->GetRecNo(), 1);
}

// The characters that the keypad's tree keys type open no editor in a tree.
TEST_F(DBGridWubTreeRowsTest, TheTreeKeysCharactersTypeNothing) {
  Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgEditing});
  Grid->SetFocus();
  Grid->SetSelectedIndex(0);
  Pump();
  for (const char* typed : {"+", "-", "*"}) {
    InjectTypedText(typed);
    Pump();
    EXPECT_FALSE(Grid->GetEditorMode()) << typed;
  }
  InjectTypedText("7");
  Pump();
  EXPECT_TRUE(Grid->GetEditorMode()) << "any other character edits the cell";
}

// A click that expands or collapses a node is no click on the cell; one on its text is.
TEST_F(DBGridWubTreeRowsTest, AClickOnANodesButtonIsNoCellClick) {
  Integer cellClicks = 0;
  Grid->SetOnCellClick(TDBGridWubColumnEvent::FromFunction([&](TColumnWub*) { ++cellClicks; }));
  ClickAt(InFirstColumn(0, 9));
  ASSERT_EQ(DataRows(), kLines / 10 + 7) << "expanded";
  EXPECT_EQ(cellClicks, 0);
  ClickAt(InFirstColumn(1, 18 * 2 + 20));
  EXPECT_EQ(cellClicks, 1) << "on the text";
  ClickAt(InFirstColumn(0, 9));
  ASSERT_EQ(DataRows(), kLines / 10) << "collapsed";
  EXPECT_EQ(cellClicks, 1);
}

TEST_F(DBGridWubTreeRowsTest, ALeafHasNoButtonToToggle) {
  ClickAt(InFirstColumn(0, 9));
  ClickAt(InFirstColumn(2, 18 + 9));  // C5, a leaf under C1
  EXPECT_EQ(DataRows(), kLines / 10 + 7);
  EXPECT_EQ(Tree->GetRecNo(), 3);
}

// The keypad's *, + and - toggle, expand and collapse the current node, which stays current; on
// a leaf, and with Shift, they change nothing.
TEST_F(DBGridWubTreeRowsTest, TheKeypadTogglesExpandsAndCollapsesTheCurrentNode) {
  // The keys alone: whether the characters they type open an editor is the editing's matter.
  Grid->SetOptions(Grid->GetOptions() - TDBGridOptions{dgEditing});
  Grid->SetFocus();
  Pump();
  auto expanded = [&] { return DataRows() == kLines / 10 + 7; };
  struct Case {
    int Key;
    bool Before, After;
  } cases[] = {{VK_MULTIPLY, false, true}, {VK_MULTIPLY, true, false}, {VK_ADD, false, true},
               {VK_ADD, true, true},       {VK_SUBTRACT, true, false}, {VK_SUBTRACT, false, false}};
  for (const Case& c : cases) {
    ASSERT_EQ(expanded(), c.Before) << c.Key;
    Key(c.Key);
    EXPECT_EQ(DataRows(), kLines / 10 + (c.After ? 7 : 0)) << c.Key;
    EXPECT_EQ(Tree->GetRecNo(), 1) << c.Key;
  }
  for (int key : {VK_MULTIPLY, VK_ADD}) {
    ShiftKey(key);
    EXPECT_FALSE(expanded()) << "Shift " << key;
  }
  Key(VK_ADD);
  ShiftKey(VK_SUBTRACT);
  EXPECT_TRUE(expanded()) << "Shift -";
  Key(VK_DOWN);
  Key(VK_DOWN);  // C5, a leaf under C1
  ASSERT_EQ(Tree->GetRecNo(), 3);
  for (int key : {VK_MULTIPLY, VK_ADD, VK_SUBTRACT}) {
    Key(key);
    EXPECT_EQ(Tree->Codes(4), "C1|C2|C5|C6") << key;
    EXPECT_EQ(Tree->GetRecNo(), 3) << key;
  }
}

TEST_F(DBGridWubTreeRowsTest, TreeRowsPicture) {
  ClickAt(InFirstColumn(0, 9));
  ClickAt(InFirstColumn(1, 18 + 9));
  ClickAt(InFirstColumn(9, 20));
  EXPECT_TRUE(MatchesReference(Grid->GetHandle(), "dbgridwub-tree-rows.png"));
}

// Scrolling down moves the row that the old view's bottom edge cut up into the view; it is painted
// again whole, so that its tree lines are drawn as one with those of the rows painted below it.
TEST_F(DBGridWubTreeRowsTest, ScrollingDownPaintsTheRowTheViewEndedWithAgainWhole) {
  const Integer fixed = Grid->GetFixedRowCount();
  const Integer step = Grid->GetRowHeights(fixed) + Grid->GetGridLineWidth();
  const TRect first = Grid->CellRect(1, fixed);
  Grid->SetHeight(Grid->GetHeight() - Grid->GetClientHeight() + first.Top + 6 * step + step / 2);
  Pump();
  const Integer cut = Grid->GetTopRow() + 6;
  const TRect shown = Grid->CellRect(1, cut);
  ASSERT_TRUE(shown.Bottom == Grid->GetClientHeight() && shown.GetHeight() < step) << "the view ends inside the row";
  SendMessage(Grid->GetHandle(), WM_VSCROLL, SB_LINEDOWN, 0);
  const TRect row = Grid->CellRect(1, cut);
  HRGN due = CreateRectRgn(0, 0, 0, 0);
  GetUpdateRgn(Grid->GetHandle(), due, FALSE);
  EXPECT_TRUE(PtInRegion(due, row.Left + 9, row.Top)) << "the part the old view showed";
  EXPECT_TRUE(PtInRegion(due, row.Left + 9, row.Bottom - 1));
  DeleteObject(due);
}

// The dots of the tree lines keep their places on the rows they belong to: rows moved up by a
// one-row scroll show the same dots as a fresh painting of the same view, whether a row and its
// line are an odd or an even number of pixels high.
TEST_F(DBGridWubTreeRowsTest, ScrolledTreeLinesMatchAFreshPainting) {
  ClickAt(InFirstColumn(0, 9));
  ClickAt(InFirstColumn(1, 18 + 9));
  Key(VK_RIGHT);  // the focus rectangle, whose dots the window system places, goes to the next column
  const HWND grid = Grid->GetHandle();
  const Integer fixed = Grid->GetFixedRowCount();
  auto treePixels = [&] {
    const TRect first = Grid->TCustomGridWub::CellRect(1, Grid->GetTopRow());
    return WindowPixels(grid, TRect(first.Left, first.Top, first.Left + 3 * 18, Grid->GetClientHeight()));
  };
  for (Integer extra : {0, 1}) {
    SCOPED_TRACE(extra);
    Grid->SetRowHeight(Grid->GetDefaultDataRowHeight() + extra);
    Grid->SetTopRow(fixed);
    InvalidateRect(grid, nullptr, FALSE);
    Pump();
    for (Integer scroll = 1; scroll <= 2; ++scroll) {
      SCOPED_TRACE(scroll);
      SendMessage(grid, WM_VSCROLL, SB_LINEDOWN, 0);
      Pump();
      ASSERT_EQ(Grid->GetTopRow(), fixed + scroll);
      const std::vector<uint32_t> scrolled = treePixels();
      InvalidateRect(grid, nullptr, FALSE);
      Pump();
      const std::vector<uint32_t> fresh = treePixels();
      EXPECT_EQ(
          std::inner_product(scrolled.begin(), scrolled.end(), fresh.begin(), 0, std::plus<>(), std::not_equal_to<>()),
          0);
    }
  }
}

// With a row detail panel each record's expander comes after its tree, and its panel opens after
// the expander: a press in the tree still toggles the node.
TEST_F(DBGridWubTreeRowsTest, TheDetailPanelsExpanderComesAfterTheTree) {
  TRowDetailPanelWub* panel = Grid->GetRowDetailPanel();
  panel->SetActive(true);
  panel->SetHeight(40);
  Pump();
  auto rawCell = [&](Integer DataRow) { return Grid->TCustomGridWub::CellRect(1, Grid->GetFixedRowCount() + DataRow); };
  auto at = [&](Integer DataRow, Integer Offset) {
    const TRect cell = rawCell(DataRow);
    return TPoint(cell.Left + Offset, cell.Top + 4);
  };
  ClickAt(at(0, 9));
  EXPECT_EQ(DataRows(), kLines / 10 + 7) << "the root's button opens it";
  EXPECT_FALSE(panel->IsExpanded());
  PumpFor(GetDoubleClickTime() + 100);
  ClickAt(at(1, 2 * 18 + 9));  // C2, on the second level: its expander after 36 pixels of tree
  ASSERT_TRUE(panel->IsExpanded());
  EXPECT_EQ(Tree->GetRecNo(), 2);
  EXPECT_EQ(DataRows(), kLines / 10 + 7) << "C2 stays closed";
  EXPECT_EQ(Grid->GetRowDetailControl()->GetLeft(), rawCell(1).Left + 3 * 18);
  EXPECT_TRUE(MatchesReference(Grid->GetHandle(), "dbgridwub-tree-rows-detail-panel.png"));
}

// A record dragged within the tree lands at the level of the node after the drop line, or one
// deeper than the node above it when the mouse goes right.
TEST_F(DBGridWubTreeRowsTest, ADraggedRecordLandsAtTheLevelTheMouseShows) {
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghRecordMoving});
  std::vector<std::pair<Integer, Integer>> drops;  // record number and tree level of each drop
  Grid->SetOnMoveRecords(TGridMoveRecordsEventWub::FromFunction(
      [&](TCustomDBGridWub*, TBMListWub*, Integer ToRecNo, Integer TreeLevel, bool CheckOnly, bool& Moved) {
        if (!CheckOnly) drops.push_back({ToRecNo, TreeLevel});
        Moved = true;
      }));
  ClickAt(InFirstColumn(0, 9));  // C1, C2, C5, C6, C7, C8 ...
  PumpFor(GetDoubleClickTime() + 50);
  const TRect indicator = Grid->CellRect(0, Grid->GetFixedRowCount() + 2);
  const POINT from{(indicator.Left + indicator.Right) / 2, (indicator.Top + indicator.Bottom) / 2};
  const POINT below{from.X, from.Y + 2 * (indicator.Bottom - indicator.Top + 1)};
  ::Drag(Grid->GetHandle(), from, below, 6);
  PumpFor(GetDoubleClickTime() + 50);
  const TPoint right = InFirstColumn(4, 18 * 3 + 4);
  ::Drag(Grid->GetHandle(), from, POINT{right.X, right.Y}, 6);
  Pump();
  ASSERT_EQ(drops.size(), 2u);
  EXPECT_EQ(drops[0], std::make_pair(Integer(5), Integer(2))) << "beside C8, the next node";
  EXPECT_EQ(drops[1], std::make_pair(Integer(5), Integer(3))) << "under C7, one deeper than it";
}

}  // namespace
