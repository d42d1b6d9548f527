// The data grid's tool tips under the input simulator's mouse: a title, data or footer cell with
// tool tips shows its text at once over the cell when the cell cuts it, and nothing when it fits.

#include <gtest/gtest.h>

#include "platform/rtl/Format.h"
#include "platform/testing/TestLocale.h"
#include "tests/grid/GridFixture.h"

namespace {

constexpr const char* kLongName = "A part name far too long for its cell";

class DBGridWubHintsTest : public GridColumnsFormTest {
protected:
  void SetUp() override {
    GridColumnsFormTest::SetUp();
    Orders.AddLines(3);
    Orders.GetConnection()->Execute(String("UPDATE lines SET name = '") + kLongName + "' WHERE id = 2");
    OpenWithColumns(0);
    for (TColumnWub* column : {Code, Name, Qty}) {
      column->SetToolTips(true);
      column->GetTitle()->SetToolTips(true);
      column->GetFooter()->SetToolTips(true);
    }
    Name->GetTitle()->SetCaption("The name of the part");
    Code->GetFooter()->SetValueType(fvtStaticText);
    Code->GetFooter()->SetValue("Lines of the order");
    Qty->GetFooter()->SetValueType(fvtSum);
    Grid->SetFooterRowCount(1);
    Grid->SetShowHint(true);
    Show();
  }
  THintWindow* ShownHint() {
    THintWindow* hint = App->GetHintWindow();
    return hint && hint->HandleAllocated() && IsWindowVisible(hint->GetHandle()) ? hint : nullptr;
  }
  // The mouse rests in the raw cell (ACol, ARow), 5 pixels in, with the keys of Modifiers held;
  // answers the hint shown then.
  THintWindow* RestIn(Integer ACol, Integer ARow, UINT Modifiers = 0) {
    const TPoint p = At(Grid, Grid->CellRect(ACol, ARow).Left + 5, Grid->CellRect(ACol, ARow).Top + 5);
    InjectMouse(p.X, p.Y, TMouseAction::Move, Modifiers);
    RunIdle();
    return ShownHint();
  }
  Integer FooterRow() const { return Grid->GetRowCount(); }  // the first footer row
  Integer DataRow(Integer Record) const { return Grid->GetFixedRowCount() + Record; }
};

TEST_F(DBGridWubHintsTest, OnlyTextThatDoesNotFitShowsAsATip) {
  const Integer code = Grid->DataToRawColumn(0), name = Grid->DataToRawColumn(1), qty = Grid->DataToRawColumn(2);
  struct TCase {
    const char* Where;
    Integer Col, Row;
    String Text;  // empty: no hint
  };
  const std::vector<TCase> cases = {
      {"cut data cell", name, DataRow(1), kLongName},
      {"data cell that fits", name, DataRow(0), ""},
      {"cut title", name, 0, "The name of the part"},
      {"title that fits", code, 0, ""},
      {"cut footer", code, FooterRow(), "Lines of the order"},
      {"footer that fits", qty, FooterRow(), ""},
      {"data cell that fits after a cut one", code, DataRow(1), ""},
  };
  for (const TCase& c : cases) {
    THintWindow* hint = RestIn(c.Col, c.Row);
    if (c.Text.empty()) {
      EXPECT_EQ(hint, nullptr) << c.Where;
      continue;
    }
    ASSERT_NE(hint, nullptr) << c.Where;
    EXPECT_EQ(hint->GetCaption(), c.Text) << c.Where;
    EXPECT_EQ(hint->ClassType(), DBGridWub::TToolTipsWindow::StaticClass()) << c.Where;
  }
}

// The tip lies over the cell's own text: one pixel left of and above the cell, in the cell's font
// and always in the window-text colour.
TEST_F(DBGridWubHintsTest, ATipLiesOverTheCellInItsFont) {
  Name->GetFont()->SetSize(11);
  Name->GetFont()->SetColor(clRed);
  const Integer name = Grid->DataToRawColumn(1);
  THintWindow* hint = RestIn(name, DataRow(1));
  ASSERT_NE(hint, nullptr);
  const TRect cell = Grid->CellRect(name, DataRow(1));
  RECT window;
  GetWindowRect(hint->GetHandle(), &window);
  EXPECT_EQ(TPoint(window.Left, window.Top), Grid->ClientToScreen(TPoint(cell.Left - 1, cell.Top - 1)));
  EXPECT_EQ(hint->GetFont()->GetSize(), 11);
  EXPECT_EQ(hint->GetFont()->GetColor(), clWindowText);
}

// Leaving the cell of a shown tip hides it at once; the next cell's tip follows.
TEST_F(DBGridWubHintsTest, TheTipFollowsTheMouseFromCellToCell) {
  const Integer name = Grid->DataToRawColumn(1);
  ASSERT_NE(RestIn(name, DataRow(1)), nullptr);
  const TPoint p = At(Grid, Grid->CellRect(name, 0).Left + 5, 5);
  InjectMouse(p.X, p.Y, TMouseAction::Move);
  Pump();
  EXPECT_EQ(ShownHint(), nullptr) << "the data cell's tip over the title";
  THintWindow* hint = RestIn(name, 0);
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->GetCaption(), "The name of the part");
}

TEST_F(DBGridWubHintsTest, ATitleWithAHintShowsItInsteadOfTheCaption) {
  Grid->GetColumns()->GetItem(0)->GetTitle()->SetHint("The code the maker gave");
  THintWindow* hint = RestIn(Grid->DataToRawColumn(0), 0);
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->GetCaption(), "The code the maker gave");
  EXPECT_NE(hint->ClassType(), DBGridWub::TToolTipsWindow::StaticClass());
}

// The application's handlers come first: the grid's, then the column's when the grid's did not
// take the cell.
TEST_F(DBGridWubHintsTest, TheApplicationMayGiveADataCellsHintAndThePause) {
  std::vector<String> heard;
  Name->SetOnDataHintShow(TDBGridWubDataHintShowEvent::FromFunction(
      [&](TCustomDBGridWub*, TPoint, TGridCoord Cell, TPoint InCell, TColumnWub* Column,
          TDBGridWubDataHintParams& Params, bool& Processed) {
        heard.push_back("column " + Column->GetFieldName() + " " + IntToStr(Cell.Y) + " at " + IntToStr(InCell.X) +
                        "," + IntToStr(InCell.Y));
        Params.HintStr = "Made by the column's handler";
        Processed = true;
      }));
  Integer pauses = 0;
  Grid->SetOnHintShowPause(TDBGridWubHintShowPauseEvent::FromFunction(
      [&](TCustomDBGridWub*, TPoint, TGridCoord, TPoint, TColumnWub*, Integer& Pause, bool& Processed) {
        ++pauses;
        Pause = 50;
        Processed = true;
      }));
  THintWindow* hint = RestIn(Grid->DataToRawColumn(1), DataRow(0));
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->GetCaption(), "Made by the column's handler");
  EXPECT_EQ(heard, (std::vector<String>{"column name " + IntToStr(DataRow(0)) + " at 5,5"}));
  EXPECT_GE(pauses, 1);

  Grid->SetOnDataHintShow(TDBGridWubDataHintShowEvent::FromFunction(
      [&](TCustomDBGridWub*, TPoint, TGridCoord, TPoint, TColumnWub*, TDBGridWubDataHintParams&, bool& Processed) {
        Processed = true;  // taken, with no text: no hint
      }));
  heard.clear();
  EXPECT_EQ(RestIn(Grid->DataToRawColumn(1), DataRow(1)), nullptr);
  EXPECT_TRUE(heard.empty());
}

// A cut text shows no tip over the column's always shown button, at the cell's right or, in a
// right-to-left grid, at its left where the button is painted and pressed; over the text it does.
TEST_F(DBGridWubHintsTest, NoTipOverTheButtonOnTheSideItStands) {
  const TSystemLocaleDirection rightToLeftLocale(true);
  Name->GetPickList()->SetText("a\nb");
  Name->SetAlwaysShowEditButton(true);
  for (TBiDiMode mode : {bdLeftToRight, bdRightToLeft}) {
    SCOPED_TRACE(mode == bdLeftToRight ? "left to right" : "right to left");
    Grid->SetBiDiMode(mode);
    Pump();
    const TRect cell = Grid->CellRect(Grid->DataToRawColumn(1), DataRow(1));
    const Integer left = cell.Left + 5, right = cell.Right - 5;
    auto tipAt = [&](Integer X) {
      const TPoint p = At(Grid, X, cell.Top + 5);
      InjectMouse(p.X, p.Y, TMouseAction::Move, 0);
      RunIdle();
      THintWindow* hint = ShownHint();
      const TPoint away = At(Grid, X, Grid->GetHeight() + 20);
      InjectMouse(away.X, away.Y, TMouseAction::Move, 0);
      RunIdle();
      return hint != nullptr;
    };
    EXPECT_FALSE(tipAt(mode == bdLeftToRight ? right : left)) << "over the button";
    EXPECT_TRUE(tipAt(mode == bdLeftToRight ? left : right)) << "over the text";
  }
}

TEST_F(DBGridWubHintsTest, NoTipWhileCtrlIsHeldOrWithoutToolTips) {
  Name->SetToolTips(false);
  EXPECT_EQ(RestIn(Grid->DataToRawColumn(1), DataRow(1)), nullptr);
  Name->SetToolTips(true);
  EXPECT_EQ(RestIn(Grid->DataToRawColumn(1), DataRow(1), MK_CONTROL), nullptr);
}

}  // namespace
