// Keys and mouse of the base grid, driven through the input simulator: moving the current cell,
// selecting blocks, sizing and moving columns, auto-scrolling, cell clicks.

#include <gtest/gtest.h>

#include <functional>

#include "grid/base/GridsWubDrag.h"
#include "tests/Screenshots.h"
#include "tests/gridbase/GridsWubFixture.h"

namespace {

void Chord(int modifier, int vk) {
  InjectKey(modifier, true);
  InjectKey(vk, true);
  InjectKey(vk, false);
  InjectKey(modifier, false);
}

TEST_F(GridWubTest, KeysMoveTheCurrentCell) {
  Grid->SetColCount(8);
  Grid->SetRowCount(30);
  ShowForm();
  struct Step {
    int modifier, vk;
    TGridCoord current;
  } steps[] = {
      {0, VK_RIGHT, {2, 1}},
      {0, VK_DOWN, {2, 2}},
      {0, VK_END, {7, 2}},
      {0, VK_HOME, {1, 2}},
      {0, VK_LEFT, {1, 2}},
      {0, VK_UP, {1, 1}},
      {0, VK_UP, {1, 1}},
      {0, VK_NEXT, {1, 7}},
      {VK_CONTROL, VK_END, {7, 29}},
      {VK_CONTROL, VK_HOME, {1, 1}},
      {0, VK_TAB, {2, 1}},
      {VK_SHIFT, VK_TAB, {1, 1}},
      // Shift+Tab from the first column wraps to the last column of the row above (the first
      // scrollable row wraps to the last row).
      {VK_SHIFT, VK_TAB, {7, 29}},
  };
  Grid->SetOptions(Grid->GetOptions() + TGridOptionsWub{gwoTabs});
  for (const Step& s : steps) {
    if (s.modifier)
      Chord(s.modifier, s.vk);
    else
      Key(s.vk);
    Pump();
    EXPECT_EQ(Grid->GetCol(), s.current.X) << "key " << s.vk;
    EXPECT_EQ(Grid->GetRow(), s.current.Y) << "key " << s.vk;
  }
  // The view followed the current cell.
  EXPECT_GE(29, Grid->GetTopRow());
  EXPECT_LE(29, Grid->CalcDrawInfo().Vert.LastWholeCell);
}

TEST_F(GridWubTest, TabSkipsColumnsThatAreNoTabStops) {
  Grid->SetColCount(6);
  Grid->SetOptions(Grid->GetOptions() + TGridOptionsWub{gwoTabs});
  Grid->SetTabStops(2, false);
  Grid->SetTabStops(3, false);
  ShowForm();
  Key(VK_TAB);
  EXPECT_EQ(Grid->GetCol(), 4);
  ShiftKey(VK_TAB);
  EXPECT_EQ(Grid->GetCol(), 1);
  // With no other tab stop the walk comes back to the starting column, a row on.
  for (Integer c = 1; c < 6; ++c) Grid->SetTabStops(c, false);
  Key(VK_TAB);
  EXPECT_EQ(Grid->GetCol(), 1);
  EXPECT_EQ(Grid->GetRow(), 2);
  ShiftKey(VK_TAB);
  EXPECT_EQ(Grid->GetCol(), 1);
  EXPECT_EQ(Grid->GetRow(), 1);
}

TEST_F(GridWubTest, ShiftExtendsTheSelectionAndARefusedKeyMovesNothing) {
  ShowForm();
  ShiftKey(VK_RIGHT);
  ShiftKey(VK_DOWN);
  EXPECT_EQ(Grid->GetSelection(), (TGridCellBlock{1, 1, 2, 2}));
  Key(VK_RIGHT);
  EXPECT_EQ(Grid->GetSelection(), (TGridCellBlock{3, 2, 3, 2}));
  Grid->RefusedKey = VK_DOWN;
  Key(VK_DOWN);
  EXPECT_EQ(Grid->GetRow(), 2);
}

// The grid tells of a double click itself, when its press comes: the control's own double-click
// event is not raised a second time.
TEST_F(GridWubTest, ADoubleClickIsToldOnce) {
  ShowForm();
  Integer doubleClicks = 0;
  Grid->SetOnDblClick(TNotifyEvent::FromFunction([&](TObject*) { ++doubleClicks; }));
  const TRect cell = Grid->CellRect(2, 2);
  DoubleClick(Grid->GetHandle(), cell.Left + 5, cell.Top + 5);
  EXPECT_EQ(doubleClicks, 1);
}

TEST_F(GridWubTest, TheWheelMovesTheCurrentRow) {
  ShowForm();
  TPoint p = At(100, 60);
  InjectMouse(p.X, p.Y, TMouseAction::Move);
  InjectWheel(-120);
  Pump();
  EXPECT_EQ(Grid->GetRow(), 2);
  InjectWheel(240);
  Pump();
  EXPECT_EQ(Grid->GetRow(), 1);
}

TEST_F(GridWubTest, FrozenColumnsCanBeCurrentOtherFixedOnesNot) {
  Grid->SetColCount(6);
  Grid->SetFixedCols(3);
  Grid->SetFrozenColCount(2);
  ShowForm();
  Key(VK_LEFT);
  Key(VK_LEFT);
  Key(VK_LEFT);
  Key(VK_LEFT);
  EXPECT_EQ(Grid->GetCol(), 1);
}

TEST_F(GridWubTest, ClickAndDragSelectABlock) {
  ShowForm();
  Click(Grid, 140, 60);
  EXPECT_EQ(Grid->GetCol(), 2);
  EXPECT_EQ(Grid->GetRow(), 2);
  Press(70, 30);
  MoveTo(140, 60);
  MoveTo(200, 90);
  Release(200, 90);
  EXPECT_EQ(Grid->GetSelection(), (TGridCellBlock{1, 1, 3, 3}));
  EXPECT_EQ(Grid->GetGridState(), gwsNormal);
  Press(140, 60, MK_SHIFT);
  Release(140, 60);
  EXPECT_EQ(Grid->GetSelection(), (TGridCellBlock{1, 1, 2, 2}));
}

TEST_F(GridWubTest, DraggingPastTheBottomScrollsAndExtends) {
  Grid->SetRowCount(40);
  ShowForm();
  Press(70, 30);
  MoveTo(70, 190);
  TPoint below = At(70, 260);
  InjectMouse(below.X, below.Y, TMouseAction::Move);
  Pump();
  const Integer anchorBefore = Grid->GetAnchor().Y;
  PassTime(600);
  EXPECT_GT(Grid->GetAnchor().Y, anchorBefore + 3);
  EXPECT_GT(Grid->GetTopRow(), 1);
  Release(70, 260);
  const Integer anchorAfter = Grid->GetAnchor().Y;
  PassTime(300);
  EXPECT_EQ(Grid->GetAnchor().Y, anchorAfter) << "the timer stops with the gesture";
  EXPECT_EQ(Grid->GetSelection().Top, 1);
}

// A grid hidden (itself or its form) or given a new window while a drag scrolls it ends the
// gesture: it scrolls and selects no further, also at mouse moves after the release.
TEST_F(GridWubTest, AGridHiddenOrRecreatedWhileAutoScrollingEndsTheGesture) {
  struct Case {
    const char* name;
    std::function<void(bool)> set;  // true: take the grid away, false: put it back
  } cases[] = {
      {"grid hidden", [this](bool away) { Grid->SetVisible(!away); }},
      {"form hidden", [this](bool away) { Form->SetVisible(!away); }},
      {"window recreated", [this](bool away) { Grid->SetBorderStyle(away ? bsSingle : bsNone); }},
  };
  Grid->SetRowCount(60);
  ShowForm();
  for (const Case& c : cases) {
    Press(70, 30);
    MoveTo(70, 190);
    MoveTo(70, 260);
    PassTime(200);
    c.set(true);
    Pump();
    const Integer top = Grid->GetTopRow();
    const TGridCellBlock selection = Grid->GetSelection();
    PassTime(300);
    EXPECT_EQ(Grid->GetTopRow(), top) << c.name;
    EXPECT_EQ(Grid->GetGridState(), gwsNormal) << c.name;
    Release(70, 260);
    c.set(false);
    Pump();
    MoveTo(70, 60);
    EXPECT_EQ(Grid->GetSelection(), selection) << c.name;
  }
}

TEST_F(GridWubTest, SizingAColumnWithTheSizingLine) {
  Grid->SetOptions(Grid->GetOptions() + TGridOptionsWub{gwoColSizing});
  Grid->OnDraw = [](TCanvas* c, Integer col, Integer row, const TRect& r, TGridDrawState) {
    c->GetBrush()->SetStyle(bsClear);
    c->TextOut(r.Left + 3, r.Top + 4, "cell");
  };
  ShowForm();
  TGridStateWub state;
  Integer index, pos, ofs;
  // The border after column 1 is at 129: its zone is 126..133.
  for (auto [x, expected] : {std::pair{125, gwsNormal}, {126, gwsColSizing}, {133, gwsColSizing}, {134, gwsNormal}}) {
    Grid->CalcSizingState(x, 10, state, index, pos, ofs, Grid->CalcDrawInfo());
    EXPECT_EQ(state, expected) << x;
  }
  Grid->CalcSizingState(30, 10, state, index, pos, ofs, Grid->CalcDrawInfo());
  EXPECT_EQ(state, gwsNormal) << "a fixed column cannot be sized";
  Press(130, 10);
  MoveTo(170, 10);
  EXPECT_EQ(Grid->GetGridState(), gwsColSizing);
  EXPECT_TRUE(MatchesReference(Grid->GetHandle(), "gridbase-grid-sizing-line.png"));
  Release(170, 10);
  EXPECT_EQ(Grid->GetColWidths(1), 104);
  EXPECT_EQ(Grid->GetGridState(), gwsNormal);
  // Dragged onto its start the column keeps its width.
  Press(170, 10);
  MoveTo(67, 10);
  Release(67, 10);
  EXPECT_EQ(Grid->GetColWidths(1), 104);
}

TEST_F(GridWubTest, MovingAColumnWithTheMarker) {
  Grid->SetColCount(6);
  Grid->SetOptions(Grid->GetOptions() + TGridOptionsWub{gwoColMoving});
  ShowForm();
  Press(90, 10);
  EXPECT_EQ(Grid->GetGridState(), gwsColMoving);
  MoveTo(150, 10);
  MoveTo(240, 10);
  TGridMoveLineWub* marker = TGridMoveLineWub::Existing();
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(marker->IsShown());
  // The marker stands at the right edge of column 3 (the column lands after it).
  const TRect target = Grid->CellRect(3, 0);
  EXPECT_EQ(marker->GetLeft() + 3, Grid->ClientToScreen({target.Right, 0}).X);
  const TPoint origin = Grid->ClientToScreen({0, 0});
  HBITMAP picture = ScreenArea({origin.X, origin.Y - 5, origin.X + 320, origin.Y + 200});
  EXPECT_TRUE(MatchesReference(picture, "gridbase-grid-move-marker.png"));
  DeleteObject(picture);
  Release(240, 10);
  EXPECT_FALSE(marker->IsShown());
  ASSERT_EQ(Grid->ColumnMoves.size(), 1u);
  EXPECT_EQ(Grid->ColumnMoves[0], (std::pair<Integer, Integer>{1, 3}));
}

TEST_F(GridWubTest, MovingARowByItsFixedCell) {
  Grid->SetRowCount(8);
  Grid->SetOptions(Grid->GetOptions() + TGridOptionsWub{gwoRowMoving});
  ShowForm();
  Grid->MoveColRow(1, 2, true, false, false);
  Press(10, 55);
  EXPECT_EQ(Grid->GetGridState(), gwsRowMoving);
  MoveTo(10, 80);
  MoveTo(10, 110);
  // A thick dotted line across the grid at the bottom of the target row, row 4.
  EXPECT_TRUE(MatchesReference(Grid->GetHandle(), "gridbase-grid-row-move-line.png"));
  Release(10, 110);
  ASSERT_EQ(Grid->RowMoves.size(), 1u);
  EXPECT_EQ(Grid->RowMoves[0], (std::pair<Integer, Integer>{2, 4}));
  EXPECT_EQ(Grid->GetRow(), 4) << "the current row went along";
  // Dropped onto itself nothing moves.
  Press(10, 55);
  Release(10, 55);
  EXPECT_EQ(Grid->RowMoves.size(), 1u);
}

TEST_F(GridWubTest, MovingAColumnPastTheEdgeScrollsTheView) {
  Grid->SetColCount(20);
  Grid->SetOptions(Grid->GetOptions() + TGridOptionsWub{gwoColMoving});
  ShowForm();
  Press(90, 10);
  MoveTo(250, 10);
  TPoint past = At(330, 10);
  InjectMouse(past.X, past.Y, TMouseAction::Move);
  Pump();
  PassTime(1500);
  EXPECT_GT(Grid->GetLeftCol(), 1);
  Release(330, 10);
  ASSERT_EQ(Grid->ColumnMoves.size(), 1u);
  EXPECT_GT(Grid->ColumnMoves[0].second, 4);
}

// Past the fixed columns the view steps back a column at a time as long as there is one to step
// back to, sooner the further the mouse is beyond the boundary: 15 pixels left of it with 300
// pixels of screen on its left, every 60 + 200 / (15 - 10) x 1.5 = 120 ms.
TEST_F(GridWubTest, MovingAColumnPastTheFixedColumnsScrollsBackAtItsPace) {
  Grid->SetColCount(30);
  Grid->SetOptions(Grid->GetOptions() + TGridOptionsWub{gwoColMoving});
  Form->SetLeft(300 - 65);
  ShowForm();
  ASSERT_EQ(Grid->ClientToScreen({65, 0}).X, 300);
  Grid->SetLeftCol(20);
  Pump();
  Press(100, 10);
  ASSERT_EQ(Grid->GetGridState(), gwsColMoving);
  MoveTo(50, 10);
  EXPECT_EQ(Grid->GetLeftCol(), 19) << "the move itself steps back";
  std::vector<DWORD> steps;
  Integer left = Grid->GetLeftCol();
  for (DWORD t = 10; t <= 600; t += 10) {
    PassTime(10);
    if (Grid->GetLeftCol() != left) steps.push_back(t);
    left = Grid->GetLeftCol();
  }
  ASSERT_GE(steps.size(), 4u);
  EXPECT_EQ(steps[0], 60u) << "the first step comes at the gesture's own pace";
  for (size_t i = 1; i < steps.size(); ++i) EXPECT_EQ(steps[i] - steps[i - 1], 120u) << i;
  EXPECT_EQ(Grid->GetLeftCol(), Integer(19 - steps.size()));
  Release(50, 10);
  ASSERT_EQ(Grid->ColumnMoves.size(), 1u);
  EXPECT_EQ(Grid->ColumnMoves[0], (std::pair<Integer, Integer>{20, Grid->GetLeftCol()}));
}

TEST_F(GridWubTest, CellClicksNeedTheSameCell) {
  std::vector<std::pair<TGridCoord, bool>> clicks;
  Grid->SetOnCellMouseClick(TGridWubCellMouseEvent::FromFunction(
      [&](TCustomGridWub*, TGridCoord cell, TMouseButton, TShiftState shift, Integer, Integer) {
        clicks.push_back({cell, shift.Contains(ssDouble)});
      }));
  ShowForm();
  auto right = [&](TMouseAction action, int x, int y) {
    TPoint p = At(x, y);
    InjectMouse(p.X, p.Y, TMouseAction::Move);
    InjectMouse(p.X, p.Y, action);
    Pump();
  };
  right(TMouseAction::RightDown, 140, 60);
  right(TMouseAction::RightUp, 142, 62);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].first, (TGridCoord{2, 2}));
  EXPECT_FALSE(clicks[0].second);
  // A second press soon after is a double click: it clicks at once, with ssDouble.
  right(TMouseAction::RightDown, 140, 60);
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_TRUE(clicks[1].second);
  right(TMouseAction::RightUp, 140, 60);
  clicks.clear();
  PassTime(1000);
  right(TMouseAction::RightDown, 140, 60);
  right(TMouseAction::RightUp, 210, 60);
  EXPECT_TRUE(clicks.empty());
  // A left click that selects is a gesture, not a cell click; with editing it is one.
  PassTime(1000);
  Click(Grid, 140, 60);
  EXPECT_TRUE(clicks.empty());
  Grid->SetOptions(Grid->GetOptions() + TGridOptionsWub{gwoEditing});
  PassTime(1000);
  Click(Grid, 210, 60);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].first, (TGridCoord{3, 2}));
}

// An error in the application's OnMouseDown handler reaches the application's error box, and
// the gesture the press began is over: the grid does not go on following the mouse.
TEST_F(GridWubTest, AMouseDownHandlerErrorIsShownAndEndsTheGesture) {
  Grid->SetRowCount(40);
  Grid->SetOnMouseDown(TMouseEvent::FromFunction(
      [](TObject*, TMouseButton, TShiftState, Integer, Integer) { throw EConvertError("handler failed"); }));
  ShowForm();
  Press(70, 30);
  ASSERT_FALSE(Boxes.empty());
  EXPECT_NE(Boxes.back().Text.find("handler failed"), String::npos);
  EXPECT_EQ(Grid->GetGridState(), gwsNormal);
  const TGridCoord anchor = Grid->GetAnchor();
  TPoint below = At(70, 260);
  InjectMouse(below.X, below.Y, TMouseAction::Move);
  PassTime(400);
  EXPECT_EQ(Grid->GetAnchor(), anchor);
  Release(70, 260);
}

// Scrolling by pixels, the view steps on while the dragged column's target is the last whole
// column; every step it takes with the mouse inside the grid is followed by the longer wait,
// whether or not it changed the first column.
TEST_F(GridWubTest, MovingAColumnOnAPixelAxisStepsOnAtTheInsidePace) {
  Grid->SetColCount(20);
  Grid->SetOptions(Grid->GetOptions() + TGridOptionsWub{gwoColMoving, gwoRowSelect});
  ShowForm();
  Press(90, 10);
  ASSERT_EQ(Grid->GetGridState(), gwsColMoving);
  MoveTo(318, 10);
  std::vector<DWORD> steps;
  auto view = [&] { return std::pair{Grid->GetLeftCol(), Grid->GetHorzPixelOffset()}; };
  auto shown = view();
  for (DWORD t = 10; t <= 1500; t += 10) {
    PassTime(10);
    if (view() != shown) steps.push_back(t);
    shown = view();
  }
  ASSERT_GE(steps.size(), 3u);
  EXPECT_EQ(steps[0], 60u);
  for (size_t i = 1; i < steps.size(); ++i) EXPECT_EQ(steps[i] - steps[i - 1], 360u) << i;
  Release(318, 10);
}

}  // namespace
