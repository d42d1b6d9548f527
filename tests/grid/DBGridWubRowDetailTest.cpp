// The row detail panel: its defaults, opening and closing under the current record (refused by
// the grid's events, never on an empty dataset), its place and size, the expander, Ctrl+Down into
// it and Ctrl+Up out of it, and a record that stays while its panel refuses to close.

#include <gtest/gtest.h>

#include <functional>

#include "platform/testing/TestInput.h"
#include "platform/testing/TestPixels.h"
#include "platform/testing/vcl/TestControls.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/Screenshots.h"
#include "tests/grid/GridFixture.h"
#include "grid/data/DBGridWubPanels.h"
#include "grid/data/DBGridWubDataLink.h"

namespace {

class DBGridWubRowDetailTest : public GridColumnsFormTest {
protected:
  TRowDetailPanelWub* Panel() { return Grid->GetRowDetailPanel(); }
  TRowDetailPanelControlWub* Control() { return Grid->GetRowDetailControl(); }
  void ShowWithPanel(int Lines) {
    OpenWithColumns(Lines);
    Grid->SetBounds(0, 0, 320, 240);
    Panel()->SetActive(true);
    Panel()->SetHeight(60);
    Show();
    Grid->SetFocus();
  }
  Integer RecNo() { return Query->GetRecNo(); }
  // Keys through the application's message loop, which hands a control's keys to its parents
  // first.
  void CtrlKey(int Vk) {
    InjectKey(VK_CONTROL, true);
    Key(Vk);
    InjectKey(VK_CONTROL, false);
    Pump();
  }
  // A point on the expander of raw row ARow.
  TPoint ExpanderOf(Integer ARow) {
    const TRect cell = Grid->CellRect(Grid->DataToRawColumn(0), ARow);
    return TPoint(cell.Left - kRowDetailExpanderWidth + 8, cell.Top + 4);
  }
  Integer Shown = 0, Hidden = 0;
  bool AllowHide = true;
  void CountEvents() {
    Grid->SetOnRowDetailPanelShow(
        TDBGridWubRowDetailPanelEvent::FromFunction([this](TCustomDBGridWub*, bool&) { ++Shown; }));
    Grid->SetOnRowDetailPanelHide(TDBGridWubRowDetailPanelEvent::FromFunction([this](TCustomDBGridWub*, bool& CanHide) {
      ++Hidden;
      CanHide = AllowHide;
    }));
  }
};

TEST_F(DBGridWubRowDetailTest, DefaultsAndTheContainer) {
  Grid->SetFixedColor(clInfoBk);
  auto* grid = Make<TDBGridWub>("Other", Form, TRect(0, 0, 100, 100));
  grid->SetFixedColor(clInfoBk);  // after creation: the panel keeps the colour it was made with
  TRowDetailPanelWub* panel = grid->GetRowDetailPanel();
  EXPECT_EQ(panel->GetHeight(), 120);
  EXPECT_EQ(panel->GetWidth(), 0);
  EXPECT_EQ(panel->GetBevelInner(), bvRaised);
  EXPECT_EQ(panel->GetBevelOuter(), bvLowered);
  EXPECT_EQ(panel->GetColor(), clBtnFace);
  EXPECT_FALSE(panel->IsExpanded());
  panel->SetParentColor(true);
  grid->SetColor(clYellow);
  EXPECT_EQ(panel->GetColor(), clYellow);
  TRowDetailPanelControlWub* control = grid->GetRowDetailControl();
  EXPECT_EQ(control->GetName(), "RowDetailData");
  EXPECT_FALSE(control->GetVisible());
  EXPECT_EQ(control->GetParent(), grid);
  RegisterDBGridWubClasses();
  EXPECT_EQ(FindClass("TRowDetailPanelControlWub"), TRowDetailPanelControlWub::StaticClass());
}

TEST_F(DBGridWubRowDetailTest, AnEmptyDatasetOpensNoPanel) {
  CountEvents();
  OpenWithColumns(0);
  Panel()->SetActive(true);
  Show();
  Panel()->SetExpanded(true);
  EXPECT_FALSE(Panel()->IsExpanded());
  EXPECT_EQ(Shown, 0) << "not even asked";
}

TEST_F(DBGridWubRowDetailTest, TheExpanderOpensThePanelUnderItsRecord) {
  CountEvents();
  ShowWithPanel(10);
  const TPoint p = ExpanderOf(2);
  ::Click(Grid->GetHandle(), p.X, p.Y);
  EXPECT_EQ(RecNo(), 2);
  ASSERT_TRUE(Panel()->IsExpanded());
  EXPECT_EQ(Shown, 1);
  EXPECT_TRUE(Control()->GetVisible());
  const TRect cell = Grid->CellRect(Grid->DataToRawColumn(0), 2);
  EXPECT_EQ(Control()->GetTop(), cell.Bottom) << "under the record's cells";
  EXPECT_EQ(Control()->GetLeft(), cell.Left) << "after the expander";
  EXPECT_EQ(Control()->GetHeight(), 60);
  EXPECT_EQ(Grid->GetRowHeights(2), Grid->GetDefaultDataRowHeight() + 60) << "the row holds its panel";
  EXPECT_EQ(Grid->GetRowHeights(3), Grid->GetDefaultDataRowHeight());
  PumpFor(GetDoubleClickTime() + 100);
  ::Click(Grid->GetHandle(), p.X, p.Y);
  EXPECT_FALSE(Panel()->IsExpanded()) << "the expander closes it again";
  EXPECT_FALSE(Control()->GetVisible());
  EXPECT_EQ(Grid->GetRowHeights(2), Grid->GetDefaultDataRowHeight());
}

// A check box pressed in the first column and released over the expander beside it is not
// stepped: the release belongs to the expander.
TEST_F(DBGridWubRowDetailTest, ACheckBoxReleasedOverTheExpanderIsNotStepped) {
  OpenWithColumns(5);
  TColumnWub* settled = AddColumn("settled", 40);
  settled->SetCheckboxes(true);
  settled->SetIndex(0);
  Grid->SetBounds(0, 0, 320, 240);
  Panel()->SetActive(true);
  Show();
  Grid->SetFocus();
  const Integer row = Grid->GetFixedRowCount();
  const TRect cell = Grid->CellRect(Grid->DataToRawColumn(0), row);
  const POINT box{int((cell.Left + cell.Right) / 2), int((cell.Top + cell.Bottom) / 2)};
  ::Click(Grid->GetHandle(), box.X, box.Y);
  const Integer stepped = settled->GetCheckboxState();
  PumpFor(GetDoubleClickTime() + 100);
  const TPoint expander = ExpanderOf(row);
  ::Drag(Grid->GetHandle(), box, {int(expander.X), int(expander.Y)});
  EXPECT_EQ(settled->GetCheckboxState(), stepped);
  EXPECT_FALSE(Panel()->IsExpanded()) << "the press was not the expander's";
}

TEST_F(DBGridWubRowDetailTest, ARefusedShowLeavesItClosed) {
  ShowWithPanel(5);
  Grid->SetOnRowDetailPanelShow(
      TDBGridWubRowDetailPanelEvent::FromFunction([](TCustomDBGridWub*, bool& CanShow) { CanShow = false; }));
  Panel()->SetExpanded(true);
  EXPECT_FALSE(Panel()->IsExpanded());
  EXPECT_FALSE(Control()->GetVisible());
}

TEST_F(DBGridWubRowDetailTest, ARefusingHideKeepsTheRecord) {
  CountEvents();
  ShowWithPanel(10);
  PressKey(VK_DOWN, MK_CONTROL);
  ASSERT_TRUE(Panel()->IsExpanded());
  Grid->SetFocus();
  AllowHide = false;
  PressKey(VK_NEXT);
  EXPECT_EQ(RecNo(), 1) << "the record stays while its panel stays open";
  const TPoint other = ExpanderOf(1);
  ::Click(Grid->GetHandle(), other.X + 30, Grid->CellRect(1, 1).Top + Grid->GetRowHeights(1) + 5);
  EXPECT_EQ(RecNo(), 1);
  EXPECT_TRUE(Panel()->IsExpanded());
  EXPECT_GE(Hidden, 2);
  AllowHide = true;
  Grid->SetFocus();
  PressKey(VK_NEXT);
  EXPECT_GT(RecNo(), 1);
  EXPECT_FALSE(Panel()->IsExpanded());
}

TEST_F(DBGridWubRowDetailTest, CtrlDownEntersThePanelAndCtrlUpLeavesIt) {
  ShowWithPanel(5);
  auto* edit = new TEdit(Form);
  edit->SetParent(Control());
  edit->SetBounds(4, 4, 80, 20);
  CtrlKey(VK_DOWN);
  ASSERT_TRUE(Panel()->IsExpanded());
  EXPECT_TRUE(edit->Focused());
  Key(VK_UP);
  EXPECT_TRUE(edit->Focused()) << "plain Up stays";
  CtrlKey(VK_UP);
  EXPECT_TRUE(Grid->Focused());
  EXPECT_TRUE(Panel()->IsExpanded());
  Key(VK_SUBTRACT);
  EXPECT_FALSE(Panel()->IsExpanded()) << "numeric minus closes it";
  Key(VK_ADD);
  EXPECT_TRUE(Panel()->IsExpanded()) << "numeric plus opens it";
  Key(VK_MULTIPLY);
  EXPECT_FALSE(Panel()->IsExpanded()) << "numeric star toggles it";
}

TEST_F(DBGridWubRowDetailTest, WidthAndHeightZeroReachTheDataAreasEdges) {
  ShowWithPanel(3);
  Panel()->SetWidth(0);
  Panel()->SetHeight(0);
  Panel()->SetExpanded(true);
  ASSERT_TRUE(Control()->GetVisible());
  EXPECT_EQ(Control()->GetTop() + Control()->GetHeight(), Grid->GetClientHeight());
  EXPECT_EQ(Control()->GetLeft() + Control()->GetWidth(), Grid->GetGridWidth() - Grid->GetGridLineWidth());
  Panel()->SetWidth(5000);
  EXPECT_EQ(Control()->GetLeft() + Control()->GetWidth(), Grid->GetClientWidth()) << "cut at the client";
}

// The records changed by code under an open panel: it used to stay open over another record, or
// over no record at all once a filter left none.
TEST_F(DBGridWubRowDetailTest, APanelWhoseRecordGoesCloses) {
  struct Case {
    const char* change;
    std::function<void()> apply;
    bool open;
  };
  const Case cases[] = {
      {"its record edited", [&] { Query->Edit(), Query->FieldByName("name")->SetAsString("x"), Query->Post(); }, true},
      {"its record deleted", [&] { Query->Delete(); }, false},
      {"a filter leaving no record", [&] { Query->SetFilter("qty > 5000"), Query->SetFiltered(true); }, false},
  };
  ShowWithPanel(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Query->SetFiltered(false);
    Query->SetRecNo(2);
    Panel()->SetExpanded(true);
    ASSERT_TRUE(Control()->GetVisible());
    c.apply();
    Pump();
    EXPECT_EQ(Panel()->IsExpanded(), c.open);
    EXPECT_EQ(Control()->GetVisible(), c.open);
  }
}

TEST_F(DBGridWubRowDetailTest, OpeningOnTheLastRowScrollsItIntoView) {
  ShowWithPanel(30);
  const Integer last = Grid->GetTopRow() + Grid->GetVisibleRowCount() - 1;
  const TPoint p = ExpanderOf(last);
  ::Click(Grid->GetHandle(), p.X, p.Y);
  ASSERT_TRUE(Panel()->IsExpanded());
  EXPECT_GT(Grid->GetTopRow(), Grid->GetFixedRowCount());
  EXPECT_LE(Control()->GetTop() + Control()->GetHeight(), Grid->GetClientHeight());
  EXPECT_EQ(Control()->GetHeight(), 60) << "whole";
  Panel()->SetExpanded(false);
  EXPECT_EQ(Grid->GetTopRow(), Grid->GetFixedRowCount()) << "back up when the rows fit again";
}

TEST_F(DBGridWubRowDetailTest, AnOpenPanelIsPainted) {
  ShowWithPanel(6);
  Panel()->SetExpanded(true);
  auto* edit = new TEdit(Form);
  edit->SetParent(Control());
  edit->SetBounds(8, 8, 120, 21);
  edit->SetText("明细");
  Pump();
  EXPECT_TRUE(MatchesReference(Grid->GetHandle(), "dbgridwub-row-detail-panel.png"));
}

// A selected record's expander strip takes the selection's colour, as its cells do.
TEST_F(DBGridWubRowDetailTest, ASelectedRecordsExpanderStripIsSelectedToo) {
  Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgMultiSelect});
  ShowWithPanel(6);
  Pump();
  const Integer fixed = Grid->GetFixedRowCount();
  const TRect indicator = Grid->CellRect(0, fixed + 2);
  ::Click(Grid->GetHandle(), (indicator.Left + indicator.Right) / 2, (indicator.Top + indicator.Bottom) / 2,
          TTestButton::Left, MK_CONTROL);
  ASSERT_EQ(Grid->GetSelectedRows()->GetCount(), 1);
  auto stripPixel = [&](Integer ARow) {
    const TPoint p = ExpanderOf(ARow);
    return WindowPixel(Grid->GetHandle(), p.X - 7, p.Y - 2);  // the strip's corner, clear of the sign
  };
  EXPECT_EQ(stripPixel(fixed + 3), ColorPixel(Grid->GetColor()));
  EXPECT_NE(stripPixel(fixed + 2), ColorPixel(Grid->GetColor()));
}

}  // namespace
