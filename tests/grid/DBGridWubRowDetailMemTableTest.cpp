// The row detail panel over an in-memory table: the vertical bar its height brings or takes away
// settles at once, shown exactly when the rows overflow, with the current row whole in view; and
// under the open panel the record keeps its own height, its tree lines going on beside the panel.

#include <gtest/gtest.h>

#include <optional>

#include "platform/testing/TestInput.h"
#include "platform/testing/TestPixels.h"
#include "tests/grid/TreeMemTableWubFixture.h"
#include "grid/data/DBGridWubPanels.h"

namespace {

constexpr Integer kPanelHeight = 40;

// Thirty lines, the roots 1, 6, 11 ... each with the four lines after it as children.
std::map<Integer, Integer> FourUnderEachRoot() {
  std::map<Integer, Integer> parents;
  for (Integer id = 1; id <= 30; ++id)
    if ((id - 1) % 5 != 0) parents[id] = (id - 1) / 5 * 5 + 1;
  return parents;
}

class DBGridWubRowDetailMemTableTest : public TreeMemTableGridTest {
protected:
  TRowDetailPanelWub* Panel() { return Grid->GetRowDetailPanel(); }

  // Ten rows: ten flat lines, or the tree's six roots with the first one's four children shown
  // (opened by a click on its button).
  void ShowTenRows(bool TreeView) {
    if (TreeView)
      ShowTree(30, FourUnderEachRoot(), true);
    else
      ShowTree(10, {}, false);
    Panel()->SetActive(true);
    Panel()->SetHeight(kPanelHeight);
    Form->Show();
    Grid->SetFocus();
    Pump();
    if (TreeView) {
      ClickAt(RawCell(0).Left + 9);
      ASSERT_EQ(DataRows(), 10) << "the first root shows its children";
    }
  }
  TRect RawCell(Integer DataRow) {
    return Grid->TCustomGridWub::CellRect(Grid->GetIndicatorOffset(), Grid->GetFixedRowCount() + DataRow);
  }
  // A single click: the one before is past the double-click time.
  void ClickAt(Integer X, Integer DataRow = 0) {
    ::Click(Grid->GetHandle(), X, RawCell(DataRow).Top + 4);
    PumpFor(GetDoubleClickTime() + 100);
  }
  // A press on the data row's expander, after its tree.
  void ClickExpander(Integer DataRow) {
    Grid->SetActiveDataRow(DataRow);
    const Integer tree = Grid->TreeIndent();
    Grid->RestoreActiveDataRow();
    ClickAt(RawCell(DataRow).Left + tree + kRowDetailExpanderWidth / 2, DataRow);
  }
  Integer DataRows() { return Grid->GetRowCount() - Grid->GetFixedRowCount(); }
  // The pixels every row takes with its line: the rows overflow when that is more than the
  // client height.
  Integer RowsExtent() {
    const Integer line = Grid->GetOptions().Contains(dgRowLines) ? Grid->GetGridLineWidth() : 0;
    Integer extent = 0;
    for (Integer row = 0; row < Grid->GetRowCount(); ++row) extent += Grid->GetRowHeights(row) + line;
    return extent;
  }
  bool BarShown() { return (GetWindowLong(Grid->GetHandle(), GWL_STYLE) & WS_VSCROLL) != 0; }
  void SetClientHeight(Integer Height) {
    Grid->SetHeight(Height + Grid->GetHeight() - Grid->GetClientHeight());
    Pump();
    ASSERT_EQ(Grid->GetClientHeight(), Height);
  }
  void ExpectSettled(const char* Step) {
    SCOPED_TRACE(Step);
    EXPECT_EQ(BarShown(), RowsExtent() > Grid->GetClientHeight());
    const Integer row = Grid->GetRow(), top = Grid->GetTopRow();
    EXPECT_GE(row, top) << "the current row in view";
    EXPECT_LT(row, top + Grid->GetVisibleRowCount()) << "and whole";
  }
};

struct BarCase {
  const char* Name;
  bool TreeView;
  bool ByClick;  // the panel opened and closed by its expander, else from code
  // The client height less what the rows take with the panel open, in pixels and default rows;
  // none: the grid keeps its 220 pixels, where the rows fit only without the panel.
  std::optional<Integer> Pixels;
  Integer Rows = 0;
};

class RowDetailBarTest : public DBGridWubRowDetailMemTableTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(RowDetailBarTest, TheBarSettlesWhereTheRowsOverflow) {
  const BarCase& c = GetParam();
  ShowTenRows(c.TreeView);
  const Integer step = Grid->GetRowHeights(Grid->GetFixedRowCount()) + Grid->GetGridLineWidth();
  const Integer withPanel = RowsExtent() + kPanelHeight;
  if (c.Pixels) SetClientHeight(withPanel + *c.Pixels + c.Rows * step);
  ExpectSettled("closed");
  auto toggle = [&] {
    if (c.ByClick)
      ClickExpander(1);
    else if (Panel()->IsExpanded())
      Panel()->SetExpanded(false);
    else {
      Table->SetRecNo(2);
      Panel()->SetExpanded(true);
      Pump();
    }
  };
  toggle();
  ASSERT_TRUE(Panel()->IsExpanded());
  EXPECT_EQ(Table->GetRecNo(), 2);
  ExpectSettled("opened");
  toggle();
  ASSERT_FALSE(Panel()->IsExpanded());
  ExpectSettled("closed again");
  toggle();
  ASSERT_TRUE(Panel()->IsExpanded());
  for (Integer slack : {-1, 0, 1, -step, 0}) {
    SetClientHeight(withPanel + slack);
    ExpectSettled(("resized to " + std::to_string(slack)).c_str());
  }
}

INSTANTIATE_TEST_SUITE_P(FlatAndTree, RowDetailBarTest,
                         ::testing::Values(BarCase{"FlatClickedAt220", false, true, std::nullopt},
                                           BarCase{"FlatAt220", false, false, std::nullopt},
                                           BarCase{"TreeClickedAt220", true, true, std::nullopt},
                                           BarCase{"TreeAt220", true, false, std::nullopt},
                                           BarCase{"FlatClickedJustFitting", false, true, 0},
                                           BarCase{"FlatJustFitting", false, false, 0},
                                           BarCase{"FlatClickedOverflowingAPixel", false, true, -1},
                                           BarCase{"TreeClickedJustFitting", true, true, 0},
                                           BarCase{"TreeOverflowingAPixel", true, false, -1},
                                           BarCase{"TreeClickedOverflowingARow", true, true, 0, -1},
                                           BarCase{"FlatOverflowingARow", false, false, 0, -1}),
                         [](const ::testing::TestParamInfo<BarCase>& Info) { return String(Info.param.Name); });

// A record row sized to its wrapped text keeps all of its lines above its open panel.
TEST_F(DBGridWubRowDetailMemTableTest, ATallRecordKeepsItsWrappedLinesAboveItsPanel) {
  Form->SetBounds(0, 0, 360, 260);
  Grid->SetBounds(0, 0, 340, 220);
  OpenTree(3, {}, false);
  Orders.GetConnection()->Execute("UPDATE lines SET code = 'a code over many lines' WHERE id = 2");
  Tree->Requery();
  AddColumn("qty", 40);
  AddColumn("code", 60)->SetWordWrap(true);
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghAutoFitRowHeight});
  Panel()->SetActive(true);
  Panel()->SetHeight(kPanelHeight);
  Form->Show();
  Pump();
  Table->SetRecNo(2);
  Panel()->SetExpanded(true);
  Pump();
  const Integer row = Grid->GetFixedRowCount() + 1, own = Grid->GetDataRowHeight(1);
  const Integer line = Grid->GetDefaultDataRowHeight();
  ASSERT_GT(own, 2 * line) << "the code wraps";
  ASSERT_EQ(Grid->GetRowHeights(row), own + kPanelHeight);
  const TRect cell = Grid->TCustomGridWub::CellRect(Grid->DataToRawColumn(1), row);
  const TRect later(cell.Left + 2, cell.Top + line, cell.Right - 2, cell.Top + own);
  EXPECT_GT(WindowPixelsOtherThan(Grid->GetHandle(), later, ColorToRGB(clWindow)), 0) << "the lines after the first";
}

// The tree lines of a record with its panel open go on beside the panel, down to its next
// sibling and its parent's.
TEST_F(DBGridWubRowDetailMemTableTest, TheTreeLinesGoOnBesideTheOpenPanel) {
  ShowTenRows(true);
  Table->SetRecNo(3);  // C3, the second child of C1, followed by C4 and C1's sibling C6
  Panel()->SetExpanded(true);
  Pump();
  const TRect cell = RawCell(2);
  const Integer top = cell.Top + Grid->GetDefaultDataRowHeight(), bottom = cell.Bottom;
  ASSERT_EQ(bottom - top, kPanelHeight);
  for (Integer level : {1, 2}) {
    SCOPED_TRACE(level);
    const Integer x =
        cell.Left + (level - 1) * TCustomDBGridWub::kTreeLevelWidth + TCustomDBGridWub::kTreeLevelWidth / 2;
    for (const TRect& half :
         {TRect(x - 2, top, x + 2, top + kPanelHeight / 2), TRect(x - 2, top + kPanelHeight / 2, x + 2, bottom)})
      EXPECT_GE(WindowPixelsOtherThan(Grid->GetHandle(), half, ColorToRGB(clWindow)), kPanelHeight / 2 / 3)
          << "a dotted line, one pixel in two";
  }
}

}  // namespace
