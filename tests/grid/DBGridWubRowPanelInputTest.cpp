// The row panel under the input simulator: arrows and Tab move between a panel's columns and on to
// the neighbouring records, a click chooses the record and the column under it, the in-place
// editor opens over the current column's part of the panel, and the filter row is a panel of
// filter cells, each edited over its column's part.

#include <gtest/gtest.h>

#include "platform/testing/TestInput.h"
#include "platform/testing/TestPixels.h"
#include "tests/grid/GridFixture.h"

namespace {

// code and name on line 0, qty and price on line 1: qty under code, price under both.
class DBGridWubRowPanelInputTest : public GridColumnsFormTest {
protected:
  TColumnWub* Price = nullptr;

  void SetUp() override {
    GridColumnsFormTest::SetUp();
    OpenWithColumns(20);
    Price = AddColumn("price", 40);
    Qty->SetRowPanelLine(1);
    Price->SetRowPanelLine(1);
    Grid->GetRowPanel()->SetActive(true);
    Grid->SetAllowedOperations(TDBGridWubAllowedOperations{alopUpdateWub});
    Show();
    Grid->SetFocus();
  }
  String Current() { return Grid->GetColumns()->GetItem(Grid->GetSelectedIndex())->GetFieldName(); }
  Integer RecNo() { return Query->GetRecNo(); }
  struct Step {
    int key;
    UINT modifiers;
    const char* column;
    Integer record;
  };
  void Walk(const std::vector<Step>& Steps) {
    for (const Step& s : Steps) {
      PressKey(s.key, s.modifiers);
      EXPECT_EQ(Current(), s.column) << "key " << s.key << " to " << s.column;
      EXPECT_EQ(RecNo(), s.record) << "key " << s.key << " to " << s.column;
    }
  }
  // A client point inside Column's part of the panel of raw row ARow.
  TPoint PointIn(TColumnWub* Column, Integer ARow) {
    const TRect panel = Grid->CellRect(Grid->GetIndicatorOffset(), ARow);
    const TRowPanelPlaceWub& place = Column->GetRowPanelPlace();
    return TPoint(panel.Left + place.ContentX + 5, panel.Top + place.Y + 3);
  }
};

TEST_F(DBGridWubRowPanelInputTest, CellToCellArrowsFollowTheLinesAndTheBand) {
  Grid->GetRowPanel()->SetNavKeysNavigationType(rpntCellToCellWub);
  ASSERT_EQ(Current(), "code");
  Walk({
      {VK_RIGHT, 0, "name", 1},
      {VK_RIGHT, 0, "name", 1},   // the line's end
      {VK_DOWN, 0, "price", 1},   // under name's band
      {VK_DOWN, 0, "name", 2},    // past the panel: the next record, at the band's top
      {VK_UP, 0, "price", 1},     // past the top: the record before, at the band's bottom
      {VK_LEFT, 0, "qty", 1},
      {VK_UP, 0, "code", 1},      // qty's band now
      {VK_UP, 0, "code", 1},      // the first record has none before it
  });
}

TEST_F(DBGridWubRowPanelInputTest, RowToRowArrowsMoveRecordsAndColumnsByIndex) {
  Walk({
      {VK_DOWN, 0, "code", 2},
      {VK_RIGHT, 0, "qty", 2},  // the next column by index: the columns follow the panel
      {VK_UP, 0, "qty", 1},
  });
}

TEST_F(DBGridWubRowPanelInputTest, TabGoesDownFirstOrAlongTheLines) {
  Walk({
      {VK_TAB, 0, "qty", 1},
      {VK_TAB, 0, "price", 1},
      {VK_TAB, 0, "name", 1},
      {VK_TAB, 0, "code", 2},
  });
  Grid->GetRowPanel()->SetTabNavigationType(rpntLeftToRightPriorityWub);
  Walk({
      {VK_TAB, 0, "name", 2},
      {VK_TAB, 0, "qty", 2},
      {VK_TAB, 0, "price", 2},
      {VK_TAB, 0, "code", 3},
      {VK_TAB, MK_SHIFT, "price", 2},
  });
}

TEST_F(DBGridWubRowPanelInputTest, AClickChoosesTheRecordAndTheColumn) {
  const TPoint p = PointIn(Price, 3);
  ::Click(Grid->GetHandle(), p.X, p.Y);
  EXPECT_EQ(RecNo(), 3);
  EXPECT_EQ(Current(), "price");
  EXPECT_FALSE(Grid->GetEditorMode());
  PumpFor(GetDoubleClickTime() + 100);  // a click, not the second half of a double click
  ::Click(Grid->GetHandle(), p.X, p.Y);
  EXPECT_TRUE(Grid->GetEditorMode()) << "a second click on the current cell edits it";
}

TEST_F(DBGridWubRowPanelInputTest, TheEditorOpensOverTheCurrentColumn) {
  const TPoint p = PointIn(Name, 2);
  ::Click(Grid->GetHandle(), p.X, p.Y);
  PressKey(VK_F2);
  TInplaceEdit* editor = Grid->GetInplaceEditor();
  ASSERT_NE(editor, nullptr);
  const TRect panel = Grid->CellRect(Grid->GetIndicatorOffset(), 2);
  const TRowPanelPlaceWub& place = Name->GetRowPanelPlace();
  EXPECT_EQ(editor->GetLeft(), panel.Left + place.ContentX);
  EXPECT_EQ(editor->GetTop(), panel.Top + place.Y);
  EXPECT_EQ(editor->GetWidth(), place.ContentWidth);
  EXPECT_EQ(editor->GetText(), Query->FieldByName("name")->GetAsString());
  PressKey(VK_TAB, MK_SHIFT);
  EXPECT_EQ(Current(), "price");
  PressKey(VK_F2);
  ASSERT_TRUE(Grid->GetEditorMode());
  EXPECT_EQ(editor->GetText(), Query->FieldByName("price")->GetAsString()) << "loaded again for the next column";
  EXPECT_EQ(editor->GetLeft(), panel.Left + Price->GetRowPanelPlace().ContentX);
  EXPECT_EQ(editor->GetTop(), panel.Top + Price->GetRowPanelPlace().Y);
  PressKey(VK_HOME);
  PressKey(VK_END, MK_SHIFT);
  TypeText("7");
  PressKey(VK_TAB);
  EXPECT_EQ(Query->FieldByName("price")->GetAsInteger(), 7);
}

// The filter row is a panel like the titles: a click on the price column's filter cell (line 1)
// edits that cell, over its part of the panel, and its condition is painted there.
TEST_F(DBGridWubRowPanelInputTest, AFilterCellIsEditedOverItsColumnsPartOfThePanel) {
  Grid->GetSTFilter()->SetVisible(true);
  Pump();
  const Integer filterRow = Grid->GetTitleRowCount();
  const TPoint p = PointIn(Price, filterRow);
  ::Click(Grid->GetHandle(), p.X, p.Y);
  TInplaceFilterEditWub* editor = Grid->GetFilterEditor();
  ASSERT_TRUE(editor && editor->GetVisible());
  EXPECT_EQ(Grid->GetFilterColumn(), Price->GetIndex());
  const TRect panel = Grid->CellRect(Grid->GetIndicatorOffset(), filterRow);
  const TRowPanelPlaceWub& place = Price->GetRowPanelPlace();
  EXPECT_EQ(editor->GetBoundsRect(), TRect(panel.Left + place.X + 1, panel.Top + place.Y, panel.Left + place.X + place.Width,
                                           panel.Top + place.Y + place.Height));
  TypeText(">5");
  PressKey(VK_RETURN);
  EXPECT_EQ(Price->GetSTFilter()->GetExpressionText(), ">5");
  PressKey(VK_DOWN);
  EXPECT_FALSE(editor->GetVisible());
  // The condition's blue text lies in price's cell of the filter panel, none in code's.
  auto bluePixels = [&](TColumnWub* Column) {
    const TRowPanelPlaceWub& at = Column->GetRowPanelPlace();
    Integer count = 0;
    for (Integer y = panel.Top + at.Y; y < panel.Top + at.Y + at.Height; ++y)
      for (Integer x = panel.Left + at.X; x < panel.Left + at.X + at.Width; ++x) {
        const COLORREF c = PaintedPixel(Grid->GetHandle(), x, y);
        if (GetBValue(c) > 160 && GetRValue(c) < 96 && GetGValue(c) < 96) ++count;
      }
    return count;
  };
  EXPECT_GT(bluePixels(Price), 0);
  EXPECT_EQ(bluePixels(Code), 0);
}

}  // namespace
