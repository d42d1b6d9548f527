// The data grid under the input simulator's mouse: row clicks move the record, Shift and Ctrl
// select records, the indicator and the lower band of the titles select records and columns,
// title buttons cycle the sort markers (a Ctrl+click sorts when Ctrl is released), a title dragged
// by more than 3 pixels or with the right button moves its column, check boxes step on release,
// traced sizing follows the mouse and a drag past the rows scrolls on the grid's timer. A grid
// that drags automatically drags its selected records from a press on one of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/testing/TestInput.h"
#include "tests/grid/GridFixture.h"
#include "grid/data/DBGridWubDataLink.h"
#include "grid/data/DBGridWubSelection.h"

namespace {

class DBGridWubClicksTest : public GridColumnsFormTest {
protected:
  void SetUp() override {
    GridColumnsFormTest::SetUp();
    OpenWithColumns(30);
  }

  HWND H() { return Grid->GetHandle(); }
  // The middle of a cell: the data column and the data row shown (0 is the first shown record).
  TPoint DataCell(Integer DataCol, Integer DataRow) {
    TRect r = Grid->CellRect(Grid->DataToRawColumn(DataCol), Grid->GetFixedRowCount() + DataRow);
    return TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  TPoint Indicator(Integer DataRow) {
    TRect r = Grid->CellRect(0, Grid->GetFixedRowCount() + DataRow);
    return TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  // A point in the upper part of a column's title (the lower 7 pixels select the column).
  TPoint Title(Integer DataCol, Integer Dx = 0) {
    TRect r = Grid->CellRect(Grid->DataToRawColumn(DataCol), 0);
    return TPoint((r.Left + r.Right) / 2 + Dx, r.Top + 2);
  }
  TPoint TitleBottom(Integer DataCol) {
    TRect r = Grid->CellRect(Grid->DataToRawColumn(DataCol), 0);
    return TPoint((r.Left + r.Right) / 2, r.Bottom - 2);
  }
  void ClickAt(TPoint P, TTestButton Button = TTestButton::Left, UINT Modifiers = 0) {
    ::Click(H(), P.X, P.Y, Button, Modifiers);
  }
  // Lets the double-click time pass, so that the next click at the same place is a click.
  void Pause() { PumpFor(GetDoubleClickTime() + 100); }
  Integer RecNo() { return Query->GetRecNo(); }
  Integer SelectedCount() { return Grid->GetSelectedRows()->GetCount(); }
  void MultiSelectRows() { Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgMultiSelect, dgRowSelect}); }
};

TEST_F(DBGridWubClicksTest, AClickOnARowMovesTheRecordAndTheColumn) {
  Show();
  std::vector<String> clicked;
  Grid->SetOnCellClick(
      TDBGridWubColumnEvent::FromFunction([&](TColumnWub* Column) { clicked.push_back(Column->GetFieldName()); }));
  ClickAt(DataCell(1, 3));
  EXPECT_EQ(RecNo(), 4);
  EXPECT_EQ(Grid->GetSelectedIndex(), 1);
  ClickAt(DataCell(2, 0));
  EXPECT_EQ(RecNo(), 1);
  EXPECT_EQ(clicked, (std::vector<String>{"name", "qty"}));
}

TEST_F(DBGridWubClicksTest, MouseToCellInOnMouseDownSeesThePressedCell) {
  Show();
  TGridCoord seen{-1, -1};
  Grid->SetOnMouseDown(TMouseEvent::FromFunction(
      [&](TObject*, TMouseButton, TShiftState, Integer X, Integer Y) { seen = Grid->MouseToCell(X, Y); }));
  ClickAt(DataCell(2, 1));
  EXPECT_EQ(seen, (TGridCoord{Grid->DataToRawColumn(2), Grid->GetFixedRowCount() + 1}));
}

TEST_F(DBGridWubClicksTest, ShiftAndCtrlClicksSelectRecords) {
  MultiSelectRows();
  Show();
  ClickAt(DataCell(0, 1));
  EXPECT_EQ(SelectedCount(), 1);
  ClickAt(DataCell(0, 4), TTestButton::Left, MK_SHIFT);
  EXPECT_EQ(SelectedCount(), 4) << "records 2 to 5";
  ClickAt(DataCell(0, 2), TTestButton::Left, MK_CONTROL);
  EXPECT_EQ(SelectedCount(), 3) << "Ctrl toggles record 3 off";
  ClickAt(DataCell(0, 6));
  EXPECT_EQ(SelectedCount(), 1) << "a plain click selects the record alone";
  EXPECT_EQ(RecNo(), 7);
}

TEST_F(DBGridWubClicksTest, DraggingOverTheIndicatorSelectsTheRecordsPassed) {
  Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgMultiSelect});
  Show();
  POINT from{Indicator(1).X, Indicator(1).Y}, to{Indicator(4).X, Indicator(4).Y};
  ::Drag(H(), from, to, 6);
  EXPECT_EQ(SelectedCount(), 4);
  EXPECT_EQ(RecNo(), 5);
  EXPECT_EQ(Grid->GetMouseGesture(), TCustomDBGridWub::kGestureNone);
}

TEST_F(DBGridWubClicksTest, DraggingOverCellsSelectsARectangle) {
  Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgMultiSelect});
  Show();
  POINT from{DataCell(0, 1).X, DataCell(0, 1).Y}, to{DataCell(1, 3).X, DataCell(1, 3).Y};
  ::Drag(H(), from, to, 6);
  TDBGridWubSelection* selection = Grid->GetSelection();
  ASSERT_EQ(selection->GetSelectionType(), gstRectangle);
  EXPECT_EQ(selection->GetRect()->GetLeftmostCol(), 0);
  EXPECT_EQ(selection->GetRect()->GetRightmostCol(), 1);
  EXPECT_EQ(RecNo(), 4);
}

// Without multi-selection no selection of any kind stays.
TEST_F(DBGridWubClicksTest, SwitchingMultiSelectOffClearsARectangle) {
  Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgMultiSelect});
  Show();
  POINT from{DataCell(0, 1).X, DataCell(0, 1).Y}, to{DataCell(1, 3).X, DataCell(1, 3).Y};
  ::Drag(H(), from, to, 6);
  ASSERT_EQ(Grid->GetSelection()->GetSelectionType(), gstRectangle);
  Grid->SetOptions(Grid->GetOptions() - TDBGridOptions{dgMultiSelect});
  EXPECT_EQ(Grid->GetSelection()->GetSelectionType(), gstNon);
  EXPECT_FALSE(Grid->IsCellSelected(Grid->DataToRawColumn(0), Grid->GetFixedRowCount() + 2, 0, Query->GetBookmark()));
}

TEST_F(DBGridWubClicksTest, TheLowerBandOfATitleSelectsColumns) {
  Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgMultiSelect});
  Show();
  ClickAt(TitleBottom(0));
  TDBGridWubSelection* selection = Grid->GetSelection();
  ASSERT_EQ(selection->GetSelectionType(), gstColumns);
  EXPECT_EQ(selection->GetColumns()->GetCount(), 1);
  ClickAt(TitleBottom(2), TTestButton::Left, MK_SHIFT);
  EXPECT_EQ(selection->GetColumns()->GetCount(), 3);
  ClickAt(TitleBottom(1), TTestButton::Left, MK_CONTROL);
  EXPECT_EQ(selection->GetColumns()->GetCount(), 2) << "Ctrl takes the middle column out";
  Pause();
  ClickAt(TitleBottom(1));
  EXPECT_EQ(selection->GetColumns()->GetCount(), 1);
  EXPECT_EQ(selection->GetColumns()->GetItem(0), Name);
}

// The in-place editor shown always gives way to a selection of everything and comes back when
// the selection is cleared, even after the editor was closed meanwhile.
TEST_F(DBGridWubClicksTest, SelectingEverythingHidesTheEditorAndClearingShowsItAgain) {
  Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgMultiSelect, dgAlwaysShowEditor});
  Show();
  Grid->SetFocus();
  ASSERT_TRUE(Grid->IsEditorShown());
  const TRect indicatorTitle = Grid->CellRect(0, 0);
  const TPoint corner((indicatorTitle.Left + indicatorTitle.Right) / 2,
                      (indicatorTitle.Top + indicatorTitle.Bottom) / 2);
  ClickAt(corner);
  ASSERT_EQ(Grid->GetSelection()->GetSelectionType(), gstAll);
  EXPECT_FALSE(Grid->IsEditorShown());
  Pause();
  ClickAt(corner);
  ASSERT_EQ(Grid->GetSelection()->GetSelectionType(), gstNon);
  EXPECT_TRUE(Grid->IsEditorShown());
  Grid->GetSelection()->SelectAll();
  Grid->SetEditorMode(false);
  Grid->GetSelection()->Clear();
  EXPECT_TRUE(Grid->IsEditorShown());
}

TEST_F(DBGridWubClicksTest, TitleButtonClicksCycleTheSortMarker) {
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghAutoSortMarking});
  Name->GetTitle()->SetTitleButton(true);
  Show();
  Integer clicks = 0, sorted = 0;
  Grid->SetOnTitleBtnClick(TDBGridWubTitleBtnClickEvent::FromFunction([&](TObject*, Integer ACol, TColumnWub* Column) {
    EXPECT_EQ(ACol, 1);
    EXPECT_EQ(Column, Name);
    ++clicks;
  }));
  Grid->SetOnSortMarkingChanged(TNotifyEvent::FromFunction([&](TObject*) { ++sorted; }));
  std::vector<TSortMarkerWub> markers;
  for (int i = 0; i < 3; ++i) {
    Pause();
    ClickAt(Title(1));
    markers.push_back(Name->GetTitle()->GetSortMarker());
  }
  EXPECT_EQ(markers, (std::vector<TSortMarkerWub>{smDownWub, smUpWub, smDownWub}));
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(sorted, 3);
  EXPECT_EQ(Grid->GetPressedTitle(), -1);
}

TEST_F(DBGridWubClicksTest, ACtrlClickSortsOnlyWhenCtrlIsReleased) {
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghAutoSortMarking});
  Name->GetTitle()->SetTitleButton(true);
  Name->GetTitle()->SetSortMarker(smUpWub);
  Show();
  Integer sorted = 0;
  Grid->SetOnSortMarkingChanged(TNotifyEvent::FromFunction([&](TObject*) { ++sorted; }));
  Integer sortedAtRelease = -1;
  bool deferredAtRelease = false;
  Grid->SetOnMouseUp(TMouseEvent::FromFunction([&](TObject*, TMouseButton, TShiftState, Integer, Integer) {
    sortedAtRelease = sorted;
    deferredAtRelease = Grid->IsSortNotificationDeferred();
  }));
  ClickAt(Title(1), TTestButton::Left, MK_CONTROL);
  EXPECT_EQ(Name->GetTitle()->GetSortMarker(), smNoneWub) << "Ctrl takes an up marker away";
  EXPECT_EQ(sortedAtRelease, 0);
  EXPECT_TRUE(deferredAtRelease);
  EXPECT_EQ(sorted, 1) << "Ctrl was released after the button";
  EXPECT_FALSE(Grid->IsSortNotificationDeferred());
}

TEST_F(DBGridWubClicksTest, ATitleDraggedThreePixelsClicksFourPixelsMovesTheColumn) {
  Code->GetTitle()->SetTitleButton(true);
  Show();
  Integer clicks = 0;
  Grid->SetOnTitleBtnClick(
      TDBGridWubTitleBtnClickEvent::FromFunction([&](TObject*, Integer, TColumnWub*) { ++clicks; }));
  TPoint p = Title(0);
  ::Drag(H(), POINT{p.X, p.Y}, POINT{p.X + 3, p.Y}, 3);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Code->GetIndex(), 0);
  Pause();
  const TPoint target = Title(2);
  ::MouseDown(H(), p.X, p.Y);
  ::MoveMouse(H(), p.X + 4, p.Y);
  EXPECT_EQ(Grid->GetGridState(), gwsColMoving);
  ::MoveMouse(H(), target.X + 10, target.Y);
  ::MouseUp(H(), target.X + 10, target.Y);
  EXPECT_EQ(clicks, 1) << "a move is no click";
  EXPECT_EQ(Code->GetIndex(), 2);
  EXPECT_EQ(Grid->GetColumns()->GetItem(0), Name);
}

TEST_F(DBGridWubClicksTest, TheRightButtonMovesAColumnByItsTitle) {
  Show();
  std::vector<std::pair<Integer, Integer>> moved;
  Grid->SetOnColumnMoved(TMovedEvent::FromFunction([&](TObject*, Integer From, Integer To) {
    moved.push_back({From, To});
  }));
  TPoint from = Title(2), to = Title(0, -10);
  ::MouseDown(H(), from.X, from.Y, TTestButton::Right);
  ::MoveMouse(H(), (from.X + to.X) / 2, from.Y);
  ::MoveMouse(H(), to.X, to.Y);
  ::MouseUp(H(), to.X, to.Y, TTestButton::Right);
  EXPECT_EQ(Qty->GetIndex(), 0);
  EXPECT_EQ(moved, (std::vector<std::pair<Integer, Integer>>{{2, 0}}));
}

// An indicator title button whose menu offers nothing is held down like a title button: drawn
// down while the mouse is over it, up at the release; moving away moves no column.
TEST_F(DBGridWubClicksTest, AHeldIndicatorTitleWithoutAMenuStaysDownWhileTheMouseIsOverIt) {
  Grid->GetIndicatorTitle()->SetTitleButton(true);
  Grid->SetOnBuildIndicatorTitleMenu(
      TDBGridWubBuildMenuEvent::FromFunction([](TCustomDBGridWub*, TPopupMenu*& Menu) { Menu = nullptr; }));
  Show();
  const TRect cell = Grid->CellRect(0, 0);
  const TPoint corner((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2), away = Title(1);
  ::MouseDown(H(), corner.X, corner.Y);
  EXPECT_EQ(Grid->GetMouseGesture(), TCustomDBGridWub::kGestureIndicatorTitlePress);
  EXPECT_TRUE(Grid->IsIndicatorTitlePressed());
  ::MoveMouse(H(), away.X, away.Y);
  EXPECT_FALSE(Grid->IsIndicatorTitlePressed()) << "up while the mouse is elsewhere";
  EXPECT_NE(Grid->GetGridState(), gwsColMoving);
  ::MoveMouse(H(), corner.X, corner.Y);
  EXPECT_TRUE(Grid->IsIndicatorTitlePressed());
  ::MouseUp(H(), corner.X, corner.Y);
  EXPECT_FALSE(Grid->IsIndicatorTitlePressed());
  EXPECT_EQ(Grid->GetMouseGesture(), TCustomDBGridWub::kGestureNone);
  EXPECT_EQ(Grid->GetColumns()->GetItem(0), Code);
}

TEST_F(DBGridWubClicksTest, ACheckBoxStepsOnceOnReleaseOrOnTheSecondPressOfADoubleClick) {
  TColumnWub* settled = AddColumn("settled", 40);
  settled->SetCheckboxes(true);
  Show();
  auto state = [&] { return settled->GetCheckboxState(); };
  const TPoint cell = DataCell(settled->GetIndex(), 0);
  ClickAt(cell);
  const Integer first = state();
  ClickAt(DataCell(0, 5));
  ClickAt(cell);
  EXPECT_NE(state(), first) << "moving onto the cell steps it too";
  const Integer second = state();
  ::DoubleClick(H(), cell.X, cell.Y);
  EXPECT_NE(state(), second) << "a double click steps once, on its first release";
  const Integer third = state();
  Pause();
  settled->SetDblClickNextVal(true);
  Integer doubleClicks = 0;
  Grid->SetOnDblClick(TNotifyEvent::FromFunction([&](TObject*) { ++doubleClicks; }));
  ::DoubleClick(H(), cell.X, cell.Y);
  EXPECT_NE(state(), third) << "with DblClickNextVal only the second press steps";
  EXPECT_EQ(doubleClicks, 1);
}

// A column's buttons shown in every row answer a press in any row: the press moves to the record,
// opens the editor and goes on to the button under the mouse.
TEST_F(DBGridWubClicksTest, APressOnAColumnButtonInAnotherRowPressesIt) {
  Code->SetAlwaysShowEditButton(true);
  TEditButtonWub* button = Code->GetEditButtons()->Add();
  button->SetVisible(true);
  Integer downs = 0, clicks = 0;
  button->SetOnDown(TButtonDownEventWub::FromFunction([&](TObject*, bool, bool&, bool&) { ++downs; }));
  button->SetOnClick(TButtonClickEventWub::FromFunction([&](TObject*, bool&) { ++clicks; }));
  Show();
  const TRect cell = Grid->CellRect(Grid->DataToRawColumn(0), Grid->GetFixedRowCount() + 3);
  ClickAt(TPoint(cell.Right - 3, cell.Top + 3));
  EXPECT_EQ(RecNo(), 4);
  EXPECT_TRUE(Grid->IsEditorShown());
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(clicks, 1);
  Pause();
  ClickAt(TPoint(cell.Right - Code->EditButtonsWidth() - 3, cell.Top + 3 + cell.GetHeight()));
  EXPECT_EQ(RecNo(), 5);
  EXPECT_FALSE(Grid->IsEditorShown()) << "a press beside the buttons of another row only moves there";
  EXPECT_EQ(downs, 1);
}

// A click handler may delete the column it was told of; the grid then leaves that column alone
// and the next click works.
TEST_F(DBGridWubClicksTest, AClickHandlerMayDeleteItsColumn) {
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghAutoSortMarking});
  Name->GetTitle()->SetTitleButton(true);
  TColumnWub* settled = AddColumn("settled", 40);
  settled->SetCheckboxes(true);
  Show();
  auto deleteIt = [](TColumnWub* Column) { delete Column; };
  Grid->SetOnTitleBtnClick(
      TDBGridWubTitleBtnClickEvent::FromFunction([&](TObject*, Integer, TColumnWub* Column) { deleteIt(Column); }));
  ClickAt(Title(1));
  ASSERT_EQ(Grid->GetColumns()->GetCount(), 3);
  EXPECT_EQ(Grid->GetColumns()->GetItem(1), Qty);
  Pause();
  Grid->SetOnCellClick(TDBGridWubColumnEvent::FromFunction(deleteIt));
  ClickAt(DataCell(2, 2));
  ASSERT_EQ(Grid->GetColumns()->GetCount(), 2);
  EXPECT_EQ(RecNo(), 3);
  Grid->SetOnCellClick(TDBGridWubColumnEvent());
  Pause();
  ClickAt(DataCell(1, 4));
  EXPECT_EQ(RecNo(), 5);
}

// With dghDblClickOptimizeColWidth a double click on a title's border fits the column to its
// content instead of telling the application; elsewhere the double click is the application's.
TEST_F(DBGridWubClicksTest, ADoubleClickOnATitleBorderFitsTheColumn) {
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghDblClickOptimizeColWidth});
  Code->SetWidth(150);
  Show();
  Integer doubleClicks = 0;
  Grid->SetOnDblClick(TNotifyEvent::FromFunction([&](TObject*) { ++doubleClicks; }));
  TRect title = Grid->CellRect(Grid->DataToRawColumn(0), 0);
  ::DoubleClick(H(), title.Right, (title.Top + title.Bottom) / 2);
  const Integer fitted = Code->GetWidth();
  EXPECT_LT(fitted, 60) << "a code of three characters in a column 150 wide";
  EXPECT_GT(fitted, 10);
  EXPECT_EQ(doubleClicks, 0);
  Pause();
  Name->SetWidth(200);
  const TPoint cell = DataCell(1, 0);
  ::DoubleClick(H(), cell.X, cell.Y);
  EXPECT_EQ(doubleClicks, 1);
  EXPECT_EQ(Name->GetWidth(), 200);
  Pause();
  Grid->SetOptionsWub(Grid->GetOptionsWub() - TDBGridWubOptions{dghDblClickOptimizeColWidth});
  Qty->SetWidth(150);
  title = Grid->CellRect(Grid->DataToRawColumn(2), 0);
  ::DoubleClick(H(), title.Right, (title.Top + title.Bottom) / 2);
  EXPECT_EQ(Qty->GetWidth(), 150) << "without the option";
}

// A footer that wraps its words in rows with room for two lines needs only its widest line.
TEST_F(DBGridWubClicksTest, ADoubleClickOnATitleBorderFitsAWrappingFooterByItsLines) {
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghDblClickOptimizeColWidth});
  Grid->SetRowLines(2);
  Grid->SetFooterRowCount(1);
  TColumnFooterWub* footer = Code->GetFooter();
  footer->SetValueType(fvtStaticText);
  footer->SetValue("Total of the order lines");
  footer->SetWordWrap(true);
  Code->SetWidth(80);
  Show();
  Grid->GetCanvas()->SetFont(footer->GetFont());
  ASSERT_GT(Grid->GetCanvas()->TextWidth(footer->GetValue()), 100) << "the text needs wrapping";
  TRect title = Grid->CellRect(Grid->DataToRawColumn(0), 0);
  ::DoubleClick(H(), title.Right, (title.Top + title.Bottom) / 2);
  EXPECT_LE(Code->GetWidth(), 80 + 5);
  EXPECT_GE(Code->GetWidth(), Grid->GetCanvas()->TextWidth("Total of the") + 5);
}

// A right click on a data cell of a column with a pop-up menu pops it up for the grid; a column
// without one shows none.
TEST_F(DBGridWubClicksTest, ARightClickOnAColumnPopsUpItsMenu) {
  auto* menu = new TPopupMenu(Form);
  menu->GetItems()->Add(NewItem("查看", 0, false, true, TNotifyEvent(), 0, "ShowLine"));
  Name->SetPopupMenu(menu);
  Show();
  Integer popups = 0;
  menu->SetOnPopup(TNotifyEvent::FromFunction([&](TObject*) { ++popups; }));
  Integer shown = 0;
  Backend.SetOnWait([&] {  // the person closes the menu they see
    HWND popup = nullptr;
    EnumWindows(
        [&](HWND h, LPARAM) {
          if (GetClassName(h) == "#32768" && IsWindowVisible(h)) popup = h;
          return TRUE;
        },
        0);
    if (!popup) return;
    ++shown;
    InjectKey(VK_ESCAPE, true);
    InjectKey(VK_ESCAPE, false);
  });
  ClickAt(DataCell(1, 2), TTestButton::Right);
  Backend.SetOnWait(nullptr);
  EXPECT_EQ(popups, 1);
  EXPECT_GE(shown, 1);
  EXPECT_EQ(menu->GetPopupComponent(), Grid);
  EXPECT_EQ(RecNo(), 3) << "the right press moved to the record first";
  Pause();
  ClickAt(DataCell(0, 1), TTestButton::Right);
  EXPECT_EQ(popups, 1) << "the code column has no menu";
}

TEST_F(DBGridWubClicksTest, TracedSizingAppliesTheWidthWhileTheMouseMoves) {
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghTraceColSizing});
  Show();
  const Integer raw = Grid->DataToRawColumn(0);
  TRect title = Grid->CellRect(raw, 0);
  const Integer border = title.Right, y = (title.Top + title.Bottom) / 2;
  ::MouseDown(H(), border, y);
  ::MoveMouse(H(), border + 15, y);
  EXPECT_EQ(Grid->GetColWidths(raw), 60 + 15) << "applied before the release";
  ::MoveMouse(H(), border + 25, y);
  ::MouseUp(H(), border + 25, y);
  EXPECT_EQ(Code->GetWidth(), 85);
}

// With fitted widths sizing one column rescales the whole right part. A traced drag passes many
// widths on its way; each is taken from the widths at the press, so the drag back to the start,
// within one gesture or over many, gives the widths the columns started with.
TEST_F(DBGridWubClicksTest, TracedSizingOfTheRightPartComesBackToTheStartWidths) {
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghTraceColSizing, dghResizeWholeRightPart});
  Show();
  Grid->SetAutoFitColWidths(true);
  auto widths = [&] { return std::vector<Integer>{Code->GetWidth(), Name->GetWidth(), Qty->GetWidth()}; };
  const std::vector<Integer> start = widths();
  auto border = [&] {
    TRect title = Grid->CellRect(Grid->DataToRawColumn(0), 0);
    return TPoint(title.Right, (title.Top + title.Bottom) / 2);
  };
  // Presses on the code column's border and moves the mouse by each distance in turn, Step pixels
  // at a time; the release is where the last move ended.
  auto drag = [&](std::vector<Integer> Distances, Integer Step) {
    TPoint p = border();
    ::MouseDown(H(), p.X, p.Y);
    for (Integer distance : Distances)
      for (Integer moved = 0; moved != distance;) {
        const Integer by = distance > 0 ? std::min(Step, distance - moved) : std::max(-Step, distance - moved);
        moved += by;
        ::MoveMouse(H(), p.X += by, p.Y);
      }
    ::MouseUp(H(), p.X, p.Y);
  };
  drag({23}, 23);
  const std::vector<Integer> wider = widths();
  ASSERT_NE(wider, start) << "the drag sized the columns";
  drag({-23}, 23);
  ASSERT_EQ(widths(), start);
  for (Integer step : {1, 5}) {
    SCOPED_TRACE(step);
    drag({23}, step);
    EXPECT_EQ(widths(), wider) << "the same width, whatever way the mouse took";
    drag({-23}, step);
    EXPECT_EQ(widths(), start) << "out and back in two gestures";
    for (int i = 0; i < 10; ++i) drag({23, -23}, step);
    EXPECT_EQ(widths(), start) << "out and back within one gesture, ten times";
    for (int i = 0; i < 10; ++i) drag({23}, step), drag({-23}, step);
    EXPECT_EQ(widths(), start) << "out and back in two gestures, ten times";
  }
}

// Esc in the middle of moving a column by its title, or sizing it by its border, cancels: the
// column stays where and as wide as it was, and the release moves and sizes nothing.
TEST_F(DBGridWubClicksTest, EscCancelsMovingAndSizingAColumn) {
  Show();
  Grid->SetFocus();
  const TRect code = Grid->CellRect(Grid->DataToRawColumn(0), 0);
  const Integer border = code.Right, y = (code.Top + code.Bottom) / 2;
  const struct {
    const char* What;
    TPoint From, Via, To;
    TTestButton Button;
  } cases[] = {
      {"moved by the left button", Title(0), Title(0, 4), Title(2, 10), TTestButton::Left},
      {"moved by the right button", Title(0), Title(0, 10), Title(2, 10), TTestButton::Right},
      {"sized", TPoint(border, y), TPoint(border + 5, y), TPoint(border + 30, y), TTestButton::Left},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Code->SetIndex(0);
    Pause();
    ::MouseDown(H(), c.From.X, c.From.Y, c.Button);
    ::MoveMouse(H(), c.Via.X, c.Via.Y);
    ::MoveMouse(H(), c.To.X, c.To.Y);
    ASSERT_NE(Grid->GetGridState(), gwsNormal);
    ::PressKey(VK_ESCAPE);
    EXPECT_EQ(Grid->GetGridState(), gwsNormal);
    EXPECT_EQ(GetCapture(), nullptr);
    ::MouseUp(H(), c.To.X, c.To.Y, c.Button);
    EXPECT_EQ(Code->GetIndex(), 0);
    EXPECT_EQ(Code->GetWidth(), 60);
  }
}

// Esc ends a traced sizing like any other gesture: the width traced so far stays, and the mouse
// no longer sizes the column.
TEST_F(DBGridWubClicksTest, EscEndsATracedSizing) {
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghTraceColSizing});
  Show();
  const Integer raw = Grid->DataToRawColumn(0);
  TRect title = Grid->CellRect(raw, 0);
  const Integer border = title.Right, y = (title.Top + title.Bottom) / 2;
  ::MouseDown(H(), border, y);
  ::MoveMouse(H(), border + 15, y);
  ::PressKey(VK_ESCAPE);
  EXPECT_EQ(GetCapture(), nullptr);
  ::MoveMouse(H(), border + 35, y);
  EXPECT_EQ(Grid->GetColWidths(raw), 60 + 15);
  ::MouseUp(H(), border + 35, y);
  EXPECT_EQ(Code->GetWidth(), 75);
}

// The column being sized goes in the middle of the gesture (a handler drops it): the rest of
// the drag and the release size nothing and report no error, traced or not, and the grid sizes
// columns again afterwards.
TEST_F(DBGridWubClicksTest, AColumnGoneDuringItsSizingIsNotSized) {
  std::vector<String> reported;
  App->SetOnException(
      TExceptionEvent::FromFunction([&](TObject*, Exception* E) { reported.push_back(E->GetMessage()); }));
  Show();
  for (bool traced : {false, true}) {
    SCOPED_TRACE(traced ? "traced" : "on release");
    Grid->SetOptionsWub(traced ? Grid->GetOptionsWub() + TDBGridWubOptions{dghTraceColSizing}
                               : Grid->GetOptionsWub() - TDBGridWubOptions{dghTraceColSizing});
    TColumnWub* last = AddColumn("price", 40);
    Pause();
    const TRect title = Grid->CellRect(Grid->DataToRawColumn(last->GetIndex()), 0);
    const Integer y = (title.Top + title.Bottom) / 2;
    ::MouseDown(H(), title.Right, y);
    ::MoveMouse(H(), title.Right + 5, y);
    delete last;
    Pump();
    ::MoveMouse(H(), title.Right + 10, y);
    ::MouseUp(H(), title.Right + 10, y);
    EXPECT_EQ(reported, std::vector<String>{});
    EXPECT_EQ(Grid->GetGridState(), gwsNormal);
    EXPECT_EQ((std::vector<Integer>{Code->GetWidth(), Name->GetWidth(), Qty->GetWidth()}),
              (std::vector<Integer>{60, 80, 50}));
    reported.clear();
  }
  Pause();
  const TRect code = Grid->CellRect(Grid->DataToRawColumn(0), 0);
  ::Drag(H(), POINT{code.Right, code.Top + 3}, POINT{code.Right + 20, code.Top + 3}, 4);
  EXPECT_EQ(Code->GetWidth(), 80);
}

TEST_F(DBGridWubClicksTest, FrozenColumnsAreSizedFromTheirTitleBorders) {
  Grid->SetFrozenCols(1);
  Show();
  TRect title = Grid->CellRect(Grid->DataToRawColumn(0), 0);
  const Integer y = (title.Top + title.Bottom) / 2;
  ::Drag(H(), POINT{title.Right, y}, POINT{title.Right + 20, y}, 4);
  EXPECT_EQ(Code->GetWidth(), 80);
}

TEST_F(DBGridWubClicksTest, DataRowsAreSizedOnlyFromTheIndicator) {
  Grid->SetRowSizingAllowed(true);
  Show();
  TRect row = Grid->CellRect(Grid->DataToRawColumn(1), Grid->GetFixedRowCount());
  TRect indicator = Grid->CellRect(0, Grid->GetFixedRowCount());
  const Integer before = Grid->GetRowHeights(Grid->GetFixedRowCount());
  ::Drag(H(), POINT{row.Left + 5, row.Bottom}, POINT{row.Left + 5, row.Bottom + 10}, 4);
  EXPECT_EQ(Grid->GetRowHeights(Grid->GetFixedRowCount()), before) << "not from a data cell's border";
  ::Drag(H(), POINT{indicator.Left + 3, indicator.Bottom}, POINT{indicator.Left + 3, indicator.Bottom + 10}, 4);
  EXPECT_EQ(Grid->GetRowHeight(), before + 10);
}

// RowHeight 20 with one more text line; the user sizes a data row down to just 20 pixels, the
// very RowHeight: the lines are dropped and every data row follows, not only the one sized.
TEST_F(DBGridWubClicksTest, SizingARowToTheRowHeightDropsTheLinesOfEveryRow) {
  Grid->SetRowHeight(20);
  Grid->SetRowLines(1);
  Grid->SetRowSizingAllowed(true);
  Show();
  const Integer first = Grid->GetFixedRowCount();
  TRect indicator = Grid->CellRect(0, first);
  const Integer shrink = Grid->GetRowHeights(first) - 20;
  ASSERT_GT(shrink, 0);
  ::Drag(H(), POINT{indicator.Left + 3, indicator.Bottom}, POINT{indicator.Left + 3, indicator.Bottom - shrink}, 4);
  EXPECT_EQ(Grid->GetRowLines(), 0);
  EXPECT_EQ(Grid->GetRowHeight(), 20);
  for (Integer row = first; row < first + 3; ++row) EXPECT_EQ(Grid->GetRowHeights(row), 20) << "row " << row;
}

TEST_F(DBGridWubClicksTest, ADragBelowTheRowsScrollsOnTheTimer) {
  Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgMultiSelect, dgRowSelect});
  Show();
  const TPoint start = Indicator(1);
  ::MouseDown(H(), start.X, start.Y);
  TRect area = Grid->DataAreaRect();
  ::MoveMouse(H(), start.X, area.Bottom + 40);
  const Integer reached = RecNo();
  PumpFor(500);
  EXPECT_GT(RecNo(), reached) << "timer 1 moves on while the mouse stays below";
  ::MouseUp(H(), start.X, area.Bottom + 40);
  EXPECT_EQ(SelectedCount(), RecNo() - 1);
  const Integer stopped = RecNo();
  PumpFor(300);
  EXPECT_EQ(RecNo(), stopped) << "the release stops the timer";
}

// The two selections a drag makes: records, pressed on the indicator of a row-select grid, and a
// rectangle of cells.
struct TDragSelection {
  const char* What;
  TDBGridOptions Options;
};
const TDragSelection DragSelections[] = {
    {"records through the indicator", {dgMultiSelect, dgRowSelect}},
    {"a cell rectangle", {dgMultiSelect}},
};

// The form hidden while a drag scrolls the grid on the timer ends the gesture: the grid scrolls
// and selects no further, lets the mouse go, and a move after the release selects nothing.
TEST_F(DBGridWubClicksTest, TheFormHiddenWhileADragScrollsEndsTheGesture) {
  Show();
  for (const TDragSelection& c : DragSelections) {
    SCOPED_TRACE(c.What);
    Grid->SetOptions(Grid->GetOptions() - TDBGridOptions{dgMultiSelect, dgRowSelect} + c.Options);
    Query->First();
    Pause();
    const TPoint start = c.Options.Contains(dgRowSelect) ? Indicator(1) : DataCell(0, 1);
    ::MouseDown(H(), start.X, start.Y);
    const TPoint below(start.X, Grid->DataAreaRect().Bottom + 40);
    ::MoveMouse(H(), below.X, below.Y);
    Form->SetVisible(false);
    Pump();
    const Integer reached = RecNo(), selected = SelectedCount();
    PumpFor(300);
    EXPECT_EQ(RecNo(), reached) << "no scrolling out of sight";
    EXPECT_NE(GetCapture(), H());
    ::MouseUp(H(), below.X, below.Y);
    Form->SetVisible(true);
    Pump();
    ::MoveMouse(H(), start.X, Grid->DataAreaRect().Bottom + 40);
    PumpFor(200);
    EXPECT_EQ(RecNo(), reached) << "a move after the release";
    EXPECT_EQ(SelectedCount(), selected);
  }
}

// The dataset closed while a drag selects its records ends the drag: no error from the records
// gone, the mouse let go, and once the dataset is open again the rest of the drag and its
// release select nothing.
TEST_F(DBGridWubClicksTest, TheDatasetClosedDuringADragSelectionEndsTheDrag) {
  std::vector<String> reported;
  App->SetOnException(
      TExceptionEvent::FromFunction([&](TObject*, Exception* E) { reported.push_back(E->GetMessage()); }));
  Show();
  for (const TDragSelection& c : DragSelections) {
    SCOPED_TRACE(c.What);
    Grid->SetOptions(Grid->GetOptions() - TDBGridOptions{dgMultiSelect, dgRowSelect} + c.Options);
    Pause();
    const TPoint start = c.Options.Contains(dgRowSelect) ? Indicator(1) : DataCell(0, 1);
    ::MouseDown(H(), start.X, start.Y);
    ::MoveMouse(H(), start.X, DataCell(0, 3).Y);
    Query->Close();
    Pump();
    ::MoveMouse(H(), start.X, DataCell(0, 5).Y);
    ::MoveMouse(H(), start.X, Grid->DataAreaRect().Bottom + 30);
    PumpFor(300);
    EXPECT_EQ(reported, std::vector<String>{});
    EXPECT_NE(GetCapture(), H());
    EXPECT_EQ(Grid->GetMouseGesture(), TCustomDBGridWub::kGestureNone);
    Query->Open();
    Pump();
    ::MoveMouse(H(), start.X, DataCell(0, 4).Y);
    ::MouseUp(H(), start.X, DataCell(0, 4).Y);
    EXPECT_EQ(SelectedCount(), 0);
    EXPECT_EQ(Grid->GetSelection()->GetSelectionType(), gstNon);
    EXPECT_EQ(RecNo(), 1);
    reported.clear();
  }
}

// A grid that drags automatically, with records 2 to 4 selected by clicks, over an edit that
// takes what is dropped on it.
class DBGridWubRecordDragTest : public DBGridWubClicksTest {
protected:
  TEdit* Target = nullptr;
  Integer Starts = 0, Overs = 0, Drops = 0;
  std::vector<String> CellClicks;

  void SetUp() override {
    DBGridWubClicksTest::SetUp();
    MultiSelectRows();
    Grid->SetDragMode(dmAutomatic);
    Target = Make<TEdit>(TRect(0, 220, 200, 250));
    Grid->SetOnStartDrag(TStartDragEvent::FromFunction([&](TObject*, TDragObject*&) { ++Starts; }));
    Target->SetOnDragOver(
        TDragOverEvent::FromFunction([&](TObject*, TObject* Source, Integer, Integer, TDragState, bool& Accept) {
          Accept = Source == Grid;
          ++Overs;
        }));
    Target->SetOnDragDrop(TDragDropEvent::FromFunction([&](TObject*, TObject*, Integer, Integer) { ++Drops; }));
    Grid->SetOnCellClick(
        TDBGridWubColumnEvent::FromFunction([&](TColumnWub* Column) { CellClicks.push_back(Column->GetFieldName()); }));
    Show();
    ClickAt(DataCell(0, 1));
    ClickAt(DataCell(0, 3), TTestButton::Left, MK_SHIFT);
    Pause();
    CellClicks.clear();
  }
  // The middle of the target, in the grid's client coordinates.
  POINT OnTarget() {
    const TPoint p = Grid->ScreenToClient(Target->ClientToScreen(TPoint(20, 10)));
    return POINT{p.X, p.Y};
  }
  POINT At(TPoint P) { return POINT{P.X, P.Y}; }
};

TEST_F(DBGridWubRecordDragTest, PressingASelectedRecordAndMovingDragsTheSelection) {
  ASSERT_EQ(SelectedCount(), 3) << "presses on records that are not selected select as usual";
  EXPECT_EQ(Starts, 0);
  ::Drag(H(), At(DataCell(1, 2)), OnTarget(), 8);
  EXPECT_EQ(Starts, 1);
  EXPECT_GT(Overs, 0);
  EXPECT_EQ(Drops, 1);
  EXPECT_EQ(SelectedCount(), 3) << "the dragged selection stays";
  EXPECT_EQ(RecNo(), 3);
  EXPECT_EQ(Grid->GetDragMode(), dmAutomatic);
  EXPECT_EQ(Grid->GetMouseGesture(), TCustomDBGridWub::kGestureNone);
}

TEST_F(DBGridWubRecordDragTest, PressingARecordNotSelectedOrWithShiftSelectsWithoutDragging) {
  ::Drag(H(), At(DataCell(0, 6)), At(DataCell(2, 6)), 6);
  EXPECT_EQ(Starts, 0);
  EXPECT_EQ(SelectedCount(), 1) << "the press selected record 7 alone";
  EXPECT_TRUE(Grid->GetSelectedRows()->IsCurrentRowSelected());
  ClickAt(DataCell(0, 1));
  ClickAt(DataCell(0, 3), TTestButton::Left, MK_SHIFT);
  Pause();
  ASSERT_EQ(SelectedCount(), 3);
  ::Drag(H(), At(DataCell(1, 2)), At(DataCell(2, 2)), 6, TTestButton::Left, MK_SHIFT);
  EXPECT_EQ(Starts, 0) << "Shift extends the selection instead";
  EXPECT_EQ(RecNo(), 3);
}

// A press on a selected record that never moves is a click: the selection is cleared (Ctrl with
// dgRowSelect toggles the record instead) when the button comes up.
TEST_F(DBGridWubRecordDragTest, AClickOnASelectedRecordWithoutMovingIsAClick) {
  ClickAt(DataCell(1, 2), TTestButton::Left, MK_CONTROL);
  EXPECT_EQ(SelectedCount(), 2) << "Ctrl took record 3 out";
  EXPECT_FALSE(Grid->GetSelectedRows()->IsCurrentRowSelected());
  Pause();
  ClickAt(DataCell(1, 3));
  EXPECT_EQ(SelectedCount(), 0);
  EXPECT_EQ(RecNo(), 4);
  EXPECT_EQ(Starts, 0);
  EXPECT_EQ(CellClicks, (std::vector<String>{"name", "name"}));
}

TEST_F(DBGridWubRecordDragTest, ADoubleClickReachesTheGrid) {
  Integer doubleClicks = 0;
  Grid->SetOnDblClick(TNotifyEvent::FromFunction([&](TObject*) { ++doubleClicks; }));
  ::DoubleClick(H(), DataCell(2, 6).X, DataCell(2, 6).Y);
  EXPECT_EQ(doubleClicks, 1);
  EXPECT_EQ(RecNo(), 7);
  EXPECT_EQ(Starts, 0);
}

TEST_F(DBGridWubRecordDragTest, TheDragModeComesBackAfterAPressWhoseHandlerFails) {
  std::vector<String> reported;
  App->SetOnException(
      TExceptionEvent::FromFunction([&](TObject*, Exception* E) { reported.push_back(E->GetMessage()); }));
  Grid->SetOnMouseDown(TMouseEvent::FromFunction(
      [](TObject*, TMouseButton, TShiftState, Integer, Integer) { throw Exception("press failed"); }));
  ClickAt(DataCell(1, 6));
  EXPECT_EQ(reported, std::vector<String>{"press failed"});
  EXPECT_EQ(Grid->GetDragMode(), dmAutomatic);
  EXPECT_EQ(RecNo(), 7);
  Grid->SetOnMouseDown(TMouseEvent());
  Pause();
  ::Drag(H(), At(DataCell(1, 6)), OnTarget(), 8);
  EXPECT_EQ(Drops, 1) << "record 7, selected by the failed press, drags";
}

}  // namespace

// Columns the grid made itself from the dataset's fields.
class DBGridWubAutoColumnsTest : public GridFormTest {
protected:
  std::vector<String> FieldOrder() {
    std::vector<String> names;
    for (Integer i = 0; i < Query->GetFields().GetCount(); ++i) names.push_back(Query->GetFields()[i]->GetFieldName());
    return names;
  }
  std::vector<String> ColumnOrder() {
    std::vector<String> names;
    for (Integer i = 0; i < Grid->GetColumns()->GetCount(); ++i)
      names.push_back(Grid->GetColumns()->GetItem(i)->GetFieldName());
    return names;
  }
};

TEST_F(DBGridWubAutoColumnsTest, MovingAColumnTheGridMadeMovesItsFieldInTheDataset) {
  OpenLines(5, "SELECT id, qty, price FROM lines ORDER BY id");
  Show();
  ASSERT_TRUE(Grid->GetColumns()->GetItem(0)->IsAutoCreated());
  const TRect from = Grid->CellRect(Grid->DataToRawColumn(2), 0);
  const TRect to = Grid->CellRect(Grid->DataToRawColumn(0), 0);
  const Integer fromX = (from.Left + from.Right) / 2, toX = (to.Left + to.Right) / 2 - 10, y = from.Top + 2;
  const HWND h = Grid->GetHandle();
  ::MouseDown(h, fromX, y, TTestButton::Right);
  ::MoveMouse(h, (fromX + toX) / 2, y);
  ::MoveMouse(h, toX, y);
  ::MouseUp(h, toX, y, TTestButton::Right);
  const std::vector<String> expected{"price", "id", "qty"};
  EXPECT_EQ(FieldOrder(), expected);
  EXPECT_EQ(ColumnOrder(), expected);
}

TEST_F(DBGridWubAutoColumnsTest, MovingAStoredColumnLeavesTheDatasetsFieldsAlone) {
  AddColumn("code");
  AddColumn("name");
  OpenLines(5);
  Grid->GetColumns()->GetItem(1)->SetIndex(0);
  EXPECT_EQ(ColumnOrder(), (std::vector<String>{"name", "code"}));

  EXPECT_EQ(FieldOrder(), (std::vector<String>{"id", "code", "name", "qty", "price"}));
}
