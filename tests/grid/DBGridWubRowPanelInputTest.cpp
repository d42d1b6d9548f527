// The row panel under the input simulator: arrows and Tab move between a panel's columns and on to
// the neighbouring records, a click chooses the record and the column under it, the in-place
// editor opens over the current column's part of the panel, the filter row is a panel of filter
// cells, each edited over its column's part, and the titles are pressed, dragged and sized.

#include <gtest/gtest.h>
#include <utility>

#include "grid/base/GridsWubDrag.h"
#include "grid/data/DBGridWubInplaceEdit.h"
#include "platform/testing/TestInput.h"
#include "platform/testing/TestPixels.h"
#include "tests/Screenshots.h"
#include "tests/grid/GridFixture.h"
#include "grid/data/DBGridWubPanels.h"
#include "grid/data/DBGridWubFilterEdit.h"
#include "grid/data/DBGridWubColumnFilter.h"

namespace {

// code and name on line 0, qty and price on line 1: qty under code, price under both.
class DBGridWubRowPanelInputTest : public GridColumnsFormTest {
protected:
  TColumnWub* Price = nullptr;

  void SetUp() override {
    GridColumnsFormTest::SetUp();
    OpenWithColumns(20);
    Price = AddColumn("price", 40);
    Qty->SetPanelLine(1);
    Price->SetPanelLine(1);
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
      {VK_RIGHT, 0, "name", 1},  // the line's end
      {VK_DOWN, 0, "price", 1},  // under name's band
      {VK_DOWN, 0, "name", 2},   // past the panel: the next record, at the band's top
      {VK_UP, 0, "price", 1},    // past the top: the record before, at the band's bottom
      {VK_LEFT, 0, "qty", 1},
      {VK_UP, 0, "code", 1},  // qty's band now
      {VK_UP, 0, "code", 1},  // the first record has none before it
  });
}

// Every column change but Up and Down makes the new column the band that Up and Down keep to.
TEST_F(DBGridWubRowPanelInputTest, TheBandIsTheColumnLastChosen) {
  Grid->GetRowPanel()->SetNavKeysNavigationType(rpntCellToCellWub);
  Walk({
      {VK_RIGHT, 0, "name", 1},
      {VK_LEFT, MK_CONTROL, "code", 1},
      {VK_DOWN, 0, "qty", 1},  // under code, not under name
      {VK_UP, 0, "code", 1},
  });
  const TPoint name = PointIn(Name, Grid->GetRow());
  ::Click(Grid->GetHandle(), name.X, name.Y);
  Walk({
      {VK_DOWN, 0, "price", 1}, {VK_DOWN, 0, "name", 2},  // the band stays name's across the records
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

// A column's handler that frees the grid as a click on another record's panel leaves a typed cell
// (the program closing the form once a value is given): the press ends there and the form goes on
// working.
TEST_F(DBGridWubRowPanelInputTest, AGridFreedByItsColumnsHandlerAsAClickLeavesACellLeavesTheFormWorking) {
  auto* other = new TEdit(Form);
  other->SetBounds(0, 210, 100, 24);
  other->SetParent(Form);
  Name->SetOnUpdateData(decltype(Name->GetOnUpdateData())::FromFunction(
      [&](TObject*, String&, Variant&, bool&, bool&) { delete std::exchange(Grid, nullptr); }));
  Grid->SetSelectedIndex(Name->GetIndex());
  PressKey(VK_F2);
  ASSERT_TRUE(Grid->IsEditorShown());
  TypeText("Washer");
  const TPoint next = PointIn(Name, Grid->GetRow() + 1);
  ::Click(Grid->GetHandle(), next.X, next.Y);
  PumpMessages();
  EXPECT_EQ(Grid, nullptr);
  ExpectTheFormWorking(other);
  Query->Cancel();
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

// A press on the drop-down button a column's part of another record's panel shows opens the
// editor there and drops its list down at once.
TEST_F(DBGridWubRowPanelInputTest, APressOnACellsButtonDropsItsListDown) {
  Name->GetPickList()->SetCommaText("Bolt,Nut,Washer");
  Name->SetAlwaysShowEditButton(true);
  Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgAlwaysShowEditor});
  Pump();
  const TRect panel = Grid->CellRect(Grid->GetIndicatorOffset(), 3);
  const TRowPanelPlaceWub& place = Name->GetRowPanelPlace();
  ::Click(Grid->GetHandle(), panel.Left + place.ContentX + place.ContentWidth - 3, panel.Top + place.Y + 4);
  Pump();
  EXPECT_EQ(RecNo(), 3);
  EXPECT_EQ(Current(), "name");
  auto* editor = dynamic_cast<TDBGridInplaceEdit*>(Grid->GetInplaceEditor());
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(editor->IsShown());
  EXPECT_TRUE(editor->IsListVisible());
}

// The buttons shown in every record's panel answer a press without dgAlwaysShowEditor too.
TEST_F(DBGridWubRowPanelInputTest, APressOnACellsButtonPressesItWithoutTheEditorAlwaysShown) {
  Name->SetAlwaysShowEditButton(true);
  TEditButtonWub* button = Name->GetEditButtons()->Add();
  button->SetVisible(true);
  Integer clicks = 0;
  button->SetOnClick(TButtonClickEventWub::FromFunction([&](TObject*, bool&) { ++clicks; }));
  Pump();
  const TRect panel = Grid->CellRect(Grid->GetIndicatorOffset(), 3);
  const TRowPanelPlaceWub& place = Name->GetRowPanelPlace();
  ::Click(Grid->GetHandle(), panel.Left + place.ContentX + place.ContentWidth - 3, panel.Top + place.Y + 4);
  EXPECT_EQ(RecNo(), 3);
  EXPECT_TRUE(Grid->GetEditorMode());
  EXPECT_EQ(clicks, 1);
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

// Scrolled sideways by the scroll bar, the panel takes the editor along over its column's part.
TEST_F(DBGridWubRowPanelInputTest, TheEditorStaysOverItsColumnWhileThePanelScrolls) {
  Code->SetWidth(120);
  Name->SetWidth(150);
  Grid->SetWidth(200);
  Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgAlwaysShowEditor});
  Pump();
  for (int i = 0; i < 3; ++i) PressKey(VK_TAB);
  ASSERT_EQ(Current(), "name");
  ASSERT_GT(Grid->GetHorzPixelOffset(), 0);
  const TRowPanelPlaceWub& place = Name->GetRowPanelPlace();
  for (const int code : {SB_PAGELEFT, SB_PAGERIGHT, SB_LINELEFT}) {
    SCOPED_TRACE(code);
    SendMessage(Grid->GetHandle(), WM_HSCROLL, code, 0);
    Pump();
    const TRect indicator = Grid->CellRect(0, Grid->GetRow());
    const Integer panelLeft = indicator.Right + Grid->GetGridLineWidth() - Grid->GetHorzPixelOffset();
    TInplaceEdit* editor = Grid->GetInplaceEditor();
    ASSERT_TRUE(editor->IsShown());
    EXPECT_EQ(editor->GetBoundsRect(),
              TRect(panelLeft + place.ContentX, indicator.Top + place.Y,
                    panelLeft + place.ContentX + place.ContentWidth, indicator.Top + place.Y + place.Height));
  }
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
  EXPECT_EQ(editor->GetBoundsRect(), TRect(panel.Left + place.X + 1, panel.Top + place.Y,
                                           panel.Left + place.X + place.Width, panel.Top + place.Y + place.Height));
  TypeText(">5");
  PressKey(VK_RETURN);
  EXPECT_EQ(Price->GetSTFilter()->GetExpressionText(), ">5");
  PressKey(VK_DOWN);
  EXPECT_FALSE(editor->GetVisible());
  // The condition's blue text lies in price's cell of the filter panel, none in code's.
  const TPoint origin = Grid->ClientToScreen(TPoint(0, 0));
  HBITMAP shot =
      ScreenArea(TRect(origin.X, origin.Y, origin.X + Grid->GetClientWidth(), origin.Y + Grid->GetClientHeight()));
  auto bluePixels = [&](TColumnWub* Column) {
    const TRowPanelPlaceWub& at = Column->GetRowPanelPlace();
    const TRect cell(panel.Left + at.X, panel.Top + at.Y, panel.Left + at.X + at.Width, panel.Top + at.Y + at.Height);
    Integer count = 0;
    for (uint32_t pixel : BitmapPixels(shot, cell)) {
      const COLORREF c = ColorOf(pixel);
      if (GetBValue(c) > 160 && GetRValue(c) < 96 && GetGValue(c) < 96) ++count;
    }
    return count;
  };
  EXPECT_GT(bluePixels(Price), 0);
  EXPECT_EQ(bluePixels(Code), 0);
  DeleteObject(shot);
}

// In the title panel only the title under the mouse is hot: its in-title filter button comes up,
// the other titles of the panel stay as they were.
TEST_F(DBGridWubRowPanelInputTest, OnlyTheTitleUnderTheMouseIsHot) {
  Grid->GetSTFilter()->SetVisible(true);
  Grid->GetSTFilter()->SetLocation(stflInTitleFilterWub);
  Pump();
  const TRect panel = Grid->CellRect(Grid->GetIndicatorOffset(), 0);
  auto titleOf = [&](TColumnWub* Column) {
    const TRowPanelPlaceWub& at = Column->GetRowPanelPlace();
    return TRect(panel.Left + at.X, panel.Top + at.Y, panel.Left + at.X + at.Width, panel.Top + at.Y + at.Height);
  };
  auto painted = [&](TColumnWub* Column) {
    TMemoryDC dc(Grid->GetClientWidth(), Grid->GetClientHeight());
    SendMessage(Grid->GetHandle(), WM_PAINT, reinterpret_cast<WPARAM>(dc.GetHandle()), 0);
    return BitmapPixels(dc.GetBitmap(), titleOf(Column));
  };
  const TPoint away = PointIn(Code, Grid->GetFixedRowCount() + 2);
  MoveMouse(Grid->GetHandle(), away.X, away.Y);
  const std::vector<uint32_t> code = painted(Code), name = painted(Name);
  const TRect title = titleOf(Name);
  MoveMouse(Grid->GetHandle(), title.Right - 4, (title.Top + title.Bottom) / 2);
  EXPECT_EQ(Grid->GetHotTrackCell().X, Name->GetIndex() + Grid->GetIndicatorOffset());
  EXPECT_NE(painted(Name), name);
  EXPECT_EQ(painted(Code), code);
}

// A press on a title of the title panel sorts as a title button does (down, then up, the other
// markers cleared); a title that is no button is only clicked; a press released over another
// title clicks nothing.
TEST_F(DBGridWubRowPanelInputTest, ATitlePressSortsAsTheGridsOptionsSay) {
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghAutoSortMarking} - TDBGridWubOptions{dghColumnMove});
  Name->GetTitle()->SetTitleButton(true);
  Integer sorted = 0;
  Grid->SetOnSortMarkingChanged(TNotifyEvent::FromFunction([&](TObject*) { ++sorted; }));
  TColumnWub* clicked = nullptr;
  Grid->SetOnTitleClick(TDBGridWubColumnEvent::FromFunction([&](TColumnWub* Column) { clicked = Column; }));
  const TPoint name = PointIn(Name, 0);
  ::Click(Grid->GetHandle(), name.X, name.Y);
  EXPECT_EQ(Name->GetTitle()->GetSortMarker(), smDownWub);
  EXPECT_EQ(sorted, 1);
  EXPECT_EQ(clicked, Name);
  PumpFor(GetDoubleClickTime() + 100);
  ::Click(Grid->GetHandle(), name.X, name.Y);
  EXPECT_EQ(Name->GetTitle()->GetSortMarker(), smUpWub);
  EXPECT_EQ(sorted, 2);
  const TPoint qty = PointIn(Qty, 0);
  ::Click(Grid->GetHandle(), qty.X, qty.Y);
  EXPECT_EQ(clicked, Qty);
  EXPECT_EQ(Qty->GetTitle()->GetSortMarker(), smNoneWub) << "its title is no button";
  EXPECT_EQ(sorted, 2);
  const TPoint price = PointIn(Price, 0);
  ::MouseDown(Grid->GetHandle(), name.X, name.Y);
  EXPECT_EQ(Grid->GetPressedTitle(), Name->GetIndex()) << "drawn down while the mouse is over it";
  ::MoveMouse(Grid->GetHandle(), price.X, price.Y);
  EXPECT_EQ(Grid->GetPressedTitle(), -1) << "and up over another title";
  ::MouseUp(Grid->GetHandle(), price.X, price.Y);
  EXPECT_EQ(Name->GetTitle()->GetSortMarker(), smUpWub);
  EXPECT_EQ(sorted, 2);
}

// A title of the panel is a button pressed twice by a double click; the double click is not the
// application's.
TEST_F(DBGridWubRowPanelInputTest, ADoubleClickOnATitleClicksItTwice) {
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghAutoSortMarking});
  Name->GetTitle()->SetTitleButton(true);
  Integer doubleClicks = 0;
  Grid->SetOnDblClick(TNotifyEvent::FromFunction([&](TObject*) { ++doubleClicks; }));
  const TPoint name = PointIn(Name, 0);
  ::DoubleClick(Grid->GetHandle(), name.X, name.Y);
  EXPECT_EQ(Name->GetTitle()->GetSortMarker(), smUpWub) << "down, then up";
  EXPECT_EQ(doubleClicks, 0);
}

// A title dragged (further than 3 pixels, with dghColumnMove) lands on the line under the mouse,
// right of the title whose right edge lies nearest left of the mouse, or first on its line.
TEST_F(DBGridWubRowPanelInputTest, DraggingATitleMovesItsColumnInThePanel) {
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghColumnMove});
  const TRect panel = Grid->CellRect(Grid->GetIndicatorOffset(), 0);
  const Integer line = Grid->GetGridLineWidth();
  const TPoint name = PointIn(Name, 0);
  ::Drag(Grid->GetHandle(), {name.X, name.Y}, {name.X + 3, name.Y});
  EXPECT_EQ(Name->GetPanelLine(), 0) << "3 pixels are no drag";
  PumpFor(GetDoubleClickTime() + 100);  // the next press is no double click
  const TRowPanelPlaceWub price = Price->GetRowPanelPlace();
  ::Drag(Grid->GetHandle(), {name.X, name.Y}, {panel.Left + price.X + price.Width + 10, panel.Top + price.Y + 3});
  EXPECT_EQ(Name->GetPanelLine(), 1);
  EXPECT_EQ(Name->GetRowPanelPlace().Y, Price->GetRowPanelPlace().Y);
  EXPECT_EQ(Name->GetRowPanelPlace().X, price.X + price.Width + line) << "right of price";
  EXPECT_FALSE(TGridDragBoxWub::Shared()->GetVisible());
  const TPoint from = PointIn(Price, 0);
  ::Drag(Grid->GetHandle(), {from.X, from.Y}, {panel.Left + 5, panel.Top + 3});
  EXPECT_EQ(Price->GetPanelLine(), 0);
  EXPECT_EQ(Price->GetRowPanelPlace().X, 0) << "first on line 0";
  EXPECT_EQ(Code->GetRowPanelPlace().X, Price->GetWidth() + line);
  EXPECT_EQ(Grid->GetColumns()->GetItem(0), Price) << "the columns follow the panel";
  // While it is dragged the box shows the title's picture beside the mouse.
  PumpFor(GetDoubleClickTime() + 100);
  const TPoint code = PointIn(Code, 0);
  ::MouseDown(Grid->GetHandle(), code.X, code.Y);
  ::MoveMouse(Grid->GetHandle(), code.X + 20, code.Y + 2);
  TGridDragBoxWub* box = TGridDragBoxWub::Shared();
  EXPECT_TRUE(box->GetVisible());
  EXPECT_EQ(box->GetPicture()->GetWidth(), Code->GetRowPanelPlace().Width);
  EXPECT_EQ(box->GetPicture()->GetHeight(), Code->GetRowPanelPlace().Height);
  EXPECT_EQ(box->GetLeft(),
            Grid->ClientToScreen(TPoint(code.X + 20, 0)).X - (code.X - panel.Left - Code->GetRowPanelPlace().X));
  ::MouseUp(Grid->GetHandle(), code.X + 20, code.Y + 2);
  EXPECT_FALSE(box->GetVisible());
}

// A title dragged until its box leaves the client area at the side the mouse goes scrolls the
// panel that way, on and on while the mouse stays there; back inside, the scrolling stops.
TEST_F(DBGridWubRowPanelInputTest, ATitleDraggedPastTheEdgeScrollsThePanel) {
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghColumnMove});
  Name->SetWidth(400);
  Pump();
  ASSERT_EQ(Grid->GetHorzPos(), 0);
  HWND grid = Grid->GetHandle();
  const TPoint code = PointIn(Code, 0);
  ::MouseDown(grid, code.X, code.Y);
  ::MoveMouse(grid, code.X + 20, code.Y);
  ASSERT_TRUE(TGridDragBoxWub::Shared()->GetVisible());
  ::MoveMouse(grid, int(Grid->GetClientWidth() - 3), code.Y);
  const Integer first = Grid->GetHorzPos();
  EXPECT_GT(first, 0) << "the box went out at the right";
  PumpFor(300);
  const Integer later = Grid->GetHorzPos();
  EXPECT_GT(later, first) << "and the panel scrolls on while it stays out";
  ::MoveMouse(grid, int(Grid->GetClientWidth() / 2), code.Y);
  const Integer inside = Grid->GetHorzPos();
  PumpFor(300);
  EXPECT_EQ(Grid->GetHorzPos(), inside) << "inside again, nothing scrolls";
  ::MouseUp(grid, int(Grid->GetClientWidth() / 2), code.Y);
  EXPECT_FALSE(TGridDragBoxWub::Shared()->GetVisible());
}

// Esc during a title's drag ends it where it began: nothing moves, the box goes.
TEST_F(DBGridWubRowPanelInputTest, EscEndsATitlesDragWithoutMovingIt) {
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghColumnMove});
  const TPoint name = PointIn(Name, 0), price = PointIn(Price, 0);
  ::MouseDown(Grid->GetHandle(), name.X, name.Y);
  ::MoveMouse(Grid->GetHandle(), price.X + 30, price.Y);
  ASSERT_TRUE(TGridDragBoxWub::Shared()->GetVisible());
  PressKey(VK_ESCAPE);
  EXPECT_FALSE(TGridDragBoxWub::Shared()->GetVisible());
  ::MouseUp(Grid->GetHandle(), price.X + 30, price.Y);
  EXPECT_EQ(Name->GetPanelLine(), 0);
  EXPECT_EQ(Name->GetRowPanelPlace().X, Code->GetWidth() + Grid->GetGridLineWidth());
}

// A title's right edge dragged sizes its width (snapping within 4 pixels of another right edge
// unless Ctrl is held; the titles ending there move with it unless Shift is held); its bottom edge
// sizes its lines; a double click on its right edge widens it to the end of the panel.
TEST_F(DBGridWubRowPanelInputTest, DraggingATitlesEdgesSizesItsColumn) {
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghColumnResize});
  Grid->SetRowSizingAllowed(true);
  Pump();
  const TRect panel = Grid->CellRect(Grid->GetIndicatorOffset(), 0);
  auto rightEdge = [&](TColumnWub* Column) {
    const TRowPanelPlaceWub& p = Column->GetRowPanelPlace();
    return POINT{int(panel.Left + p.X + p.Width), int(panel.Top + p.Y + p.Height / 2)};
  };
  auto sizeRight = [&](TColumnWub* Column, int By, UINT Keys) {
    const POINT from = rightEdge(Column);
    ::Drag(Grid->GetHandle(), from, {from.X + By, from.Y}, 5, TTestButton::Left, Keys);
  };
  sizeRight(Name, 20, 0);
  EXPECT_EQ(Name->GetWidth(), 100);
  sizeRight(Qty, 7, MK_CONTROL);
  EXPECT_EQ(Qty->GetWidth(), 57) << "Ctrl: no snapping";
  sizeRight(Qty, 1, 0);
  EXPECT_EQ(Qty->GetWidth(), 60) << "snapped to code's right edge";
  sizeRight(Code, 10, 0);
  EXPECT_EQ(Code->GetWidth(), 70);
  EXPECT_EQ(Qty->GetWidth(), 70) << "it ended where code ended";
  sizeRight(Code, 5, MK_SHIFT);
  EXPECT_EQ(Code->GetWidth(), 75);
  EXPECT_EQ(Qty->GetWidth(), 70) << "Shift: alone";
  const TRowPanelPlaceWub qty = Qty->GetRowPanelPlace();
  const POINT bottom{int(panel.Left + qty.X + 20), int(panel.Top + qty.Y + qty.Height - 1)};
  ::Drag(Grid->GetHandle(), bottom, {bottom.X, bottom.Y + int(Grid->CalcTitleRowHeight())});
  EXPECT_EQ(Qty->GetPanelLineCount(), 2);
  EXPECT_EQ(Price->GetPanelLineCount(), 2) << "it ended on the same line";
  EXPECT_EQ(Name->GetPanelLineCount(), 1);
  const Integer panelWidth = Grid->GetRowPanelWidth();
  const TRowPanelPlaceWub price = Price->GetRowPanelPlace();
  const POINT edge = rightEdge(Price);
  ::DoubleClick(Grid->GetHandle(), edge.X, edge.Y);
  EXPECT_EQ(Price->GetWidth(), panelWidth + 1 - price.X) << "one pixel past the panel's right edge";
}

// A title dragged past its column's MaxWidth or MinWidth stops there, exactly at the limit too,
// and the titles that ended where it ended move with it only as far as it went: they end together.
TEST_F(DBGridWubRowPanelInputTest, TitlesSizedWithAColumnAtItsLimitStillEndTogether) {
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghColumnResize});
  Code->SetMaxWidth(70);
  Code->SetMinWidth(50);
  Qty->SetWidth(60);
  Pump();
  const TRect panel = Grid->CellRect(Grid->GetIndicatorOffset(), 0);
  auto rightOf = [](TColumnWub* Column) { return Column->GetRowPanelPlace().ContentX + Column->GetWidth(); };
  struct Case {
    int by;
    Integer width;
  };
  for (const Case& c : {Case{30, 70}, Case{-10, 60}, Case{10, 70}, Case{-60, 50}, Case{-10, 50}, Case{1, 51}}) {
    SCOPED_TRACE(c.by);
    const TRowPanelPlaceWub& p = Code->GetRowPanelPlace();
    const POINT from{int(panel.Left + p.X + p.Width), int(panel.Top + p.Y + p.Height / 2)};
    ::Drag(Grid->GetHandle(), from, {from.X + c.by, from.Y}, 5, TTestButton::Left, MK_CONTROL);
    PumpFor(GetDoubleClickTime() + 100);
    EXPECT_EQ(Code->GetWidth(), c.width);
    EXPECT_EQ(rightOf(Qty), rightOf(Code)) << "qty ended where code ended";
  }
}

// With a row detail panel the first visible column's part of each record's panel starts with the
// record's expander: painted there, a click on it opens and closes the record's panel, a click
// beside it chooses the cell and a second one edits it, with the editor beside the expander.
class DBGridWubRowPanelDetailTest : public DBGridWubRowPanelInputTest {
protected:
  void SetUp() override {
    DBGridWubRowPanelInputTest::SetUp();
    Grid->GetRowDetailPanel()->SetActive(true);
    Grid->GetRowDetailPanel()->SetHeight(40);
    Pump();
  }
  bool Expanded() { return Grid->GetRowDetailPanel()->IsExpanded(); }
  // The expander's strip at the near edge of Column's part of raw row ARow's panel.
  TRect StripOf(TColumnWub* Column, Integer ARow) {
    const TRect panel = Grid->CellRect(Grid->GetIndicatorOffset(), ARow);
    const TRowPanelPlaceWub& place = Column->GetRowPanelPlace();
    const Integer left = panel.Left + place.ContentX;
    return TRect(left, panel.Top + place.Y, left + kRowDetailExpanderWidth, panel.Top + place.Y + place.Height);
  }
  TPoint Centre(const TRect& R) { return TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2); }
  void ClickAt(const TPoint& P) {
    PumpFor(GetDoubleClickTime() + 100);  // a click, not the second half of a double click
    ::Click(Grid->GetHandle(), P.X, P.Y);
  }
};

TEST_F(DBGridWubRowPanelDetailTest, TheExpanderIsPaintedInTheFirstColumnsPart) {
  Code->SetAlignment(taRightJustify);  // the code's text keeps clear of the strip
  Name->SetAlignment(taRightJustify);
  Pump();
  const Integer row = 3;  // not the current record: no focus or selection colours
  auto ink = [&](TColumnWub* Column) {
    TRect strip = StripOf(Column, row);
    InflateRect(strip, -1, -1);
    return WindowPixelsOtherThan(Grid->GetHandle(), strip, ColorToRGB(Grid->GetColor()));
  };
  EXPECT_GT(ink(Code), 0) << "the expander's sign";
  EXPECT_EQ(ink(Name), 0) << "only the first visible column carries it";
}

TEST_F(DBGridWubRowPanelDetailTest, AClickOnTheExpanderOpensAndClosesThePanel) {
  const TPoint expander = Centre(StripOf(Code, 3));
  ::Click(Grid->GetHandle(), expander.X, expander.Y);
  EXPECT_EQ(RecNo(), 3);
  EXPECT_TRUE(Expanded());
  EXPECT_FALSE(Grid->GetEditorMode());
  ClickAt(expander);
  EXPECT_FALSE(Expanded()) << "the expander closes it again";
  ClickAt(expander);
  ClickAt(expander);
  EXPECT_FALSE(Expanded()) << "a press on the current cell's expander is the expander's, not an edit";
  EXPECT_FALSE(Grid->GetEditorMode());
}

TEST_F(DBGridWubRowPanelDetailTest, AClickBesideTheExpanderEditsTheCellBesideIt) {
  const TRect strip = StripOf(Code, 2);
  const TPoint beside(strip.Right + 5, strip.Top + 3);
  ::Click(Grid->GetHandle(), beside.X, beside.Y);
  EXPECT_EQ(RecNo(), 2);
  EXPECT_EQ(Current(), "code");
  EXPECT_FALSE(Expanded());
  ClickAt(beside);
  ASSERT_TRUE(Grid->GetEditorMode()) << "a second click on the current cell edits it";
  TInplaceEdit* editor = Grid->GetInplaceEditor();
  const TRowPanelPlaceWub& place = Code->GetRowPanelPlace();
  EXPECT_EQ(editor->GetLeft(), strip.Right) << "beside the expander";
  EXPECT_EQ(editor->GetWidth(), place.ContentWidth - kRowDetailExpanderWidth);
  const TPoint expander = Centre(strip);
  ClickAt(expander);
  EXPECT_TRUE(Expanded()) << "the editor leaves the expander to be clicked";
  const TPoint name = PointIn(Name, Grid->GetRow());
  ClickAt(name);
  ClickAt(name);
  ASSERT_TRUE(Grid->GetEditorMode());
  EXPECT_EQ(editor->GetLeft(),
            Grid->CellRect(Grid->GetIndicatorOffset(), Grid->GetRow()).Left + Name->GetRowPanelPlace().ContentX)
      << "other columns' editors keep their whole part";
}

// A check box pressed beside the expander and released over it is not stepped: the release is
// the expander's.
TEST_F(DBGridWubRowPanelDetailTest, ACheckBoxReleasedOverTheExpanderIsNotStepped) {
  TColumnWub* settled = AddColumn("settled", 40);
  settled->SetCheckboxes(true);
  settled->SetIndex(0);
  Pump();
  const TRect strip = StripOf(settled, 2);
  const TRowPanelPlaceWub& place = settled->GetRowPanelPlace();
  const POINT box{int(strip.Right + (place.ContentWidth - kRowDetailExpanderWidth) / 2), int(Centre(strip).Y)};
  ::Click(Grid->GetHandle(), box.X, box.Y);
  const Integer stepped = settled->GetCheckboxState();
  PumpFor(GetDoubleClickTime() + 100);
  ::Click(Grid->GetHandle(), box.X, box.Y);
  ASSERT_NE(settled->GetCheckboxState(), stepped) << "a click beside the expander steps the box";
  const Integer before = settled->GetCheckboxState();
  PumpFor(GetDoubleClickTime() + 100);
  const TPoint expander = Centre(strip);
  ::Drag(Grid->GetHandle(), box, {int(expander.X), int(expander.Y)});
  EXPECT_EQ(settled->GetCheckboxState(), before);
  EXPECT_FALSE(Expanded()) << "the press was not the expander's";
}

// A press on one check box of a record's panel released over another of the same panel steps
// neither: only a release over the pressed column's box steps it.
TEST_F(DBGridWubRowPanelInputTest, ACheckBoxPressedAndReleasedOverAnotherIsNotStepped) {
  TColumnWub* first = AddColumn("settled", 40);
  first->SetCheckboxes(true);
  first->SetDblClickNextVal(true);  // it steps on double clicks only
  TColumnWub* second = AddColumn("settled", 40);
  second->SetCheckboxes(true);
  const TPoint name = PointIn(Name, 2);
  ::Click(Grid->GetHandle(), name.X, name.Y);
  ASSERT_EQ(RecNo(), 2);
  const Integer before = second->GetCheckboxState();
  PumpFor(GetDoubleClickTime() + 100);  // a press of its own, not the second half of a double click
  const TPoint from = PointIn(first, 2), to = PointIn(second, 2);
  ::Drag(Grid->GetHandle(), {int(from.X), int(from.Y)}, {int(to.X), int(to.Y)});
  EXPECT_EQ(second->GetCheckboxState(), before);
}

}  // namespace
