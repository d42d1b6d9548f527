// The plain grids: navigation keys, in-place editing, string lines, owner drawing, sizing and
// moving columns with the mouse, and the grid in form descriptions.

#include "platform/classes/Filer.h"
#include "platform/testing/vcl/TestControls.h"
#include "tests/vcl/GridFixture.h"

class GridsTest : public StringGridTest {
protected:
  void Show() {
    Form->Show();
    Grid->SetFocus();
    Pump();
  }
  void KeyWith(int modifier, int vk) {
    InjectKey(modifier, true);
    Key(vk);
    InjectKey(modifier, false);
    Pump();
  }
  void Drag(TPoint from, TPoint to) {
    TPoint a = At(Grid, from.X, from.Y), b = At(Grid, to.X, to.Y);
    InjectMouse(a.X, a.Y, TMouseAction::Move);
    InjectMouse(a.X, a.Y, TMouseAction::LeftDown);
    InjectMouse((a.X + b.X) / 2, (a.Y + b.Y) / 2, TMouseAction::Move);
    InjectMouse(b.X, b.Y, TMouseAction::Move);
    InjectMouse(b.X, b.Y, TMouseAction::LeftUp);
    Pump();
  }
  TGridCoord Current() const { return {Grid->GetCol(), Grid->GetRow()}; }
};

TEST_F(GridsTest, NavigationKeysMoveTheCurrentCellAndScroll) {
  Grid->SetColCount(6);
  Grid->SetRowCount(50);
  Grid->SetOptions(Grid->GetOptions() << goTabs);
  Show();
  Integer page = Grid->GetVisibleRowCount();
  ASSERT_GT(page, 2);
  struct Step {
    int Modifier, Key;
    TGridCoord Expected;
  };
  const std::vector<Step> steps = {
      {0, VK_RIGHT, {2, 1}},         {0, VK_DOWN, {2, 2}},  {0, VK_END, {5, 2}},           {0, VK_RIGHT, {5, 2}},
      {0, VK_HOME, {1, 2}},          {0, VK_LEFT, {1, 2}},  {0, VK_NEXT, {1, 2 + page}},   {0, VK_PRIOR, {1, 2}},
      {VK_CONTROL, VK_END, {1, 49}}, {0, VK_DOWN, {1, 49}}, {VK_CONTROL, VK_HOME, {1, 1}}, {0, VK_UP, {1, 1}},
      {0, VK_END, {5, 1}},           {0, VK_TAB, {1, 2}},   {VK_SHIFT, VK_TAB, {5, 1}},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].Modifier)
      KeyWith(steps[i].Modifier, steps[i].Key);
    else
      Key(steps[i].Key);
    EXPECT_EQ(Current(), steps[i].Expected) << "step " << i;
  }
  KeyWith(VK_CONTROL, VK_END);
  EXPECT_EQ(Grid->GetTopRow(), 50 - page) << "the last row is shown at the bottom";
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  GetScrollInfo(Grid->GetHandle(), SB_VERT, &si);
  EXPECT_EQ(si.nPos, Grid->GetTopRow() - 1);
  EXPECT_EQ(si.nMax, 48);
}

TEST_F(GridsTest, ShiftArrowsStretchTheSelectionFromItsAnchor) {
  Show();
  KeyWith(VK_SHIFT, VK_RIGHT);
  KeyWith(VK_SHIFT, VK_DOWN);
  EXPECT_EQ(Grid->GetSelection(), (TGridRect{1, 1, 2, 2}));
  Key(VK_DOWN);
  EXPECT_EQ(Grid->GetSelection(), (TGridRect{2, 3, 2, 3}));
}

TEST_F(GridsTest, TypingEditsTheCellEnterCommitsEscRestores) {
  Grid->SetOptions(Grid->GetOptions() << goEditing);
  std::vector<String> written;
  Grid->SetOnSetEditText(TSetEditEvent::FromFunction([&](TObject*, Integer c, Integer r, const String& v) {
    written.push_back(std::to_string(c) + "," + std::to_string(r) + "=" + v);
  }));
  Grid->SetCells(1, 1, "old");
  Show();
  InjectText("X");
  Pump();
  ASSERT_TRUE(Grid->GetEditorMode());
  InjectText("yz");
  Pump();
  EXPECT_EQ(Grid->GetInplaceEditor()->GetText(), "Xyz");
  EXPECT_EQ(Grid->GetCells(1, 1), "old") << "the cell changes when the edit is committed";
  Key(VK_RETURN);
  EXPECT_FALSE(Grid->GetEditorMode());
  EXPECT_EQ(Grid->GetCells(1, 1), "Xyz");
  EXPECT_TRUE(Grid->Focused());

  Key(VK_F2);
  ASSERT_TRUE(Grid->GetEditorMode());
  EXPECT_EQ(Grid->GetInplaceEditor()->GetText(), "Xyz");
  InjectText("gone");
  Pump();
  Key(VK_ESCAPE);
  EXPECT_FALSE(Grid->GetEditorMode());
  EXPECT_EQ(Grid->GetCells(1, 1), "Xyz");

  InjectText("Q");
  Pump();
  Key(VK_DOWN);  // an arrow leaves the cell and keeps what was typed
  EXPECT_EQ(Grid->GetCells(1, 1), "Q");
  EXPECT_EQ(Current(), (TGridCoord{1, 2}));
  EXPECT_FALSE(Grid->GetEditorMode());
  EXPECT_EQ(written, (std::vector<String>{"1,1=Xyz", "1,1=Q"}));
}

TEST_F(GridsTest, WithoutGoEditingTypingChangesNothing) {
  Show();
  InjectText("X");
  Key(VK_F2);
  EXPECT_FALSE(Grid->GetEditorMode());
  EXPECT_EQ(Grid->GetCells(1, 1), "");
}

TEST_F(GridsTest, ColsAndRowsAreLinesOfTheGrid) {
  Grid->GetRows(2)->SetCommaText("a,b,c");
  EXPECT_EQ(Grid->GetCells(0, 2), "a");
  EXPECT_EQ(Grid->GetCells(2, 2), "c");
  EXPECT_EQ(Grid->GetCols(1)->GetCount(), Grid->GetRowCount());
  EXPECT_EQ(Grid->GetCols(1)->Get(2), "b");
  Grid->GetCols(1)->Put(4, "d");
  EXPECT_EQ(Grid->GetCells(1, 4), "d");
  TObject marker;
  Grid->SetObjects(3, 3, &marker);
  EXPECT_EQ(Grid->GetRows(3)->GetObject(3), &marker);
  EXPECT_THROW(Grid->GetRows(0)->Insert(0, "x"), EInvalidGridOperation);
  EXPECT_THROW(Grid->GetCells(5, 0), EInvalidGridOperation);
  EXPECT_THROW(Grid->SetCells(0, -1, "x"), EInvalidGridOperation);
  Grid->SetColCount(2);
  EXPECT_THROW(Grid->GetCols(2), EInvalidGridOperation);
}

TEST_F(GridsTest, MouseToCellAndCellRectAgree) {
  Grid->SetColWidths(1, 100);
  Show();
  TRect r = Grid->CellRect(2, 1);
  EXPECT_EQ(r, Bounds(64 + 1 + 100 + 1, 25, 64, 24));
  struct Case {
    int X, Y;
    TGridCoord Cell;
  };
  for (Case c : {Case{5, 5, {0, 0}}, Case{70, 30, {1, 1}}, Case{r.Left, r.Top, {2, 1}}, Case{r.Right, r.Bottom, {2, 1}},
                 Case{395, 5, {-1, -1}}}) {
    Integer col = 9, row = 9;
    Grid->MouseToCell(c.X, c.Y, col, row);
    EXPECT_EQ((TGridCoord{col, row}), c.Cell) << c.X << "," << c.Y;
  }
}

TEST_F(GridsTest, DrawGridPaintsEveryShownCellThroughOnDrawCell) {
  auto* draw = new TDrawGrid(Form);
  draw->SetBounds(0, 0, 400, 200);
  draw->SetParent(Form);
  Grid->SetVisible(false);
  std::vector<std::pair<TGridCoord, TGridDrawState>> calls;
  draw->SetOnDrawCell(TDrawCellEvent::FromFunction([&](TObject*, Integer c, Integer r, TRect rect, TGridDrawState s) {
    calls.push_back({{c, r}, s});
    TCanvas* canvas = draw->GetCanvas();
    canvas->GetBrush()->SetColor(c == 2 && r == 3 ? clRed : clBlue);
    canvas->FillRect(rect);
  }));
  Form->Show();
  draw->SetFocus();
  Pump();
  RedrawWindow(draw->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(calls.size() % 25, 0u);
  ASSERT_FALSE(calls.empty());
  auto stateOf = [&](TGridCoord cell) {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->first == cell) return it->second;
    return TGridDrawState{};
  };
  EXPECT_EQ(stateOf({0, 2}), TGridDrawState{gdFixed});
  EXPECT_TRUE(stateOf({1, 1}).Contains(gdFocused));
  EXPECT_EQ(stateOf({3, 3}), TGridDrawState{});
  TRect red = draw->CellRect(2, 3);
  EXPECT_EQ(ControlPixel(draw, red.Left + 5, red.Top + 5), 0xFF0000u);
  EXPECT_EQ(ControlPixel(draw, red.Right + 5, red.Top + 5), 0x0000FFu);
  EXPECT_EQ(ControlPixel(draw, red.Right, red.Top + 5), 0xC0C0C0u) << "a silver line between scrolling cells";
}

// A grid lays its columns out from the other side when its reading order changes: the change
// repaints it, whether set on the grid or taken from its parent.
TEST_F(GridsTest, AChangeOfReadingOrderRepaintsTheGrid) {
  auto* draw = new TDrawGrid(Form);
  draw->SetBounds(0, 0, 400, 200);
  draw->SetParent(Form);
  Grid->SetVisible(false);
  Integer painted = 0;
  draw->SetOnDrawCell(
      TDrawCellEvent::FromFunction([&](TObject*, Integer, Integer, TRect, TGridDrawState) { ++painted; }));
  Form->Show();
  Pump();
  for (auto change : std::vector<std::function<void()>>{[&] { draw->SetBiDiMode(bdRightToLeft); },
                                                        [&] { draw->SetParentBiDiMode(true); },
                                                        [&] { Form->SetBiDiMode(bdRightToLeft); }}) {
    painted = 0;
    change();
    Pump();
    EXPECT_GT(painted, 0);
  }
}

TEST_F(GridsTest, StringGridPaintsFixedCellsRaisedAndTheSelectionHighlighted) {
  Grid->SetOptions(Grid->GetOptions() << goDrawFocusSelected);
  Show();
  TRect fixed = Grid->CellRect(0, 1), current = Grid->CellRect(1, 1), plain = Grid->CellRect(2, 2);
  EXPECT_EQ(ControlPixel(Grid, fixed.Left, fixed.Top + 5), 0xFFFFFFu) << "the raised edge's light side";
  EXPECT_EQ(ControlPixel(Grid, fixed.Left + 5, fixed.Top + 5), ColorPixel(clBtnFace));
  EXPECT_EQ(ControlPixel(Grid, fixed.Right, fixed.Top + 5), 0x000000u) << "black lines among fixed cells";
  EXPECT_EQ(ControlPixel(Grid, current.Left + 20, current.Top + 12), ColorPixel(clHighlight));
  EXPECT_EQ(ControlPixel(Grid, plain.Left + 20, plain.Top + 12), 0xFFFFFFu);
}

// Each cell's line at its right and the one below it, with the corner where they meet, are black
// for a fixed cell and silver for the others: whichever lines the options draw, however wide, with
// a column and a row hidden and the grid scrolled.
TEST_F(GridsTest, EveryCellsLinesTakeTheColourOfItsKind) {
  struct Case {
    Integer FixedCols, FixedRows, LineWidth;
    TGridOptions Options;
    Integer LeftCol, TopRow;
  };
  const TGridOptions all{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine};
  const Case cases[] = {{1, 1, 1, all, 1, 1},
                        {2, 1, 2, all, 4, 3},
                        {0, 2, 1, all, 0, 2},
                        {1, 0, 3, {goFixedVertLine, goHorzLine}, 2, 0},
                        {2, 2, 1, {goVertLine, goFixedHorzLine}, 3, 5}};
  Grid->SetColCount(12);
  Grid->SetRowCount(30);
  Grid->SetDefaultColWidth(40);
  Show();
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "fixed " << k.FixedCols << "x" << k.FixedRows << ", width " << k.LineWidth);
    Grid->SetFixedCols(k.FixedCols);
    Grid->SetFixedRows(k.FixedRows);
    Grid->SetOptions(k.Options);
    Grid->SetGridLineWidth(k.LineWidth);
    Grid->SetColWidths(k.FixedCols + 5, -1);
    Grid->SetRowHeights(k.FixedRows + 6, -1);
    Grid->SetLeftCol(k.LeftCol);
    Grid->SetTopRow(k.TopRow);
    RedrawWindow(Grid->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const Integer width = Grid->GetClientWidth(), height = Grid->GetClientHeight();
    Integer checked = 0;
    for (Integer c = 0; c < Grid->GetColCount(); ++c) {
      for (Integer r = 0; r < Grid->GetRowCount(); ++r) {
        TRect cell = Grid->CellRect(c, r);
        if (IsRectEmpty(cell)) continue;
        bool fixed = c < k.FixedCols || r < k.FixedRows;
        Integer right = k.Options.Contains(c < k.FixedCols ? goFixedVertLine : goVertLine) ? k.LineWidth : 0;
        Integer below = k.Options.Contains(r < k.FixedRows ? goFixedHorzLine : goHorzLine) ? k.LineWidth : 0;
        uint32_t expected = fixed ? 0x000000u : 0xC0C0C0u;
        auto expectLine = [&](Integer x, Integer y, const char* what) {
          if (x >= width || y >= height) return;
          EXPECT_EQ(ControlPixel(Grid, x, y), expected) << what << " of cell " << c << "," << r;
          ++checked;
        };
        if (right > 0) expectLine(cell.Right + right - 1, cell.Top, "the line at the right");
        if (below > 0) expectLine(cell.Left, cell.Bottom + below - 1, "the line below");
        if (right > 0 && below > 0) expectLine(cell.Right + right - 1, cell.Bottom + below - 1, "the corner");
      }
    }
    EXPECT_GT(checked, 60);
    Grid->SetColWidths(k.FixedCols + 5, 40);
    Grid->SetRowHeights(k.FixedRows + 6, Grid->GetDefaultRowHeight());
  }
}

// Columns and rows are one kind of line to the grid; these hold both to the same behaviour.
TEST_F(GridsTest, ARefusedCountLeavesCountsAndFixedLinesAsTheyWere) {
  for (Integer refused : {0, -3}) {
    EXPECT_THROW(Grid->SetColCount(refused), EInvalidGridOperation);
    EXPECT_THROW(Grid->SetRowCount(refused), EInvalidGridOperation);
    EXPECT_EQ(Grid->GetColCount(), 5);
    EXPECT_EQ(Grid->GetRowCount(), 5);
    EXPECT_EQ(Grid->GetFixedCols(), 1) << "refused count " << refused;
    EXPECT_EQ(Grid->GetFixedRows(), 1) << "refused count " << refused;
  }
}

// A hidden line takes no room however negative its size: making one current scrolls so that the
// lines before it are shown whole.
TEST_F(GridsTest, AHiddenCurrentLineScrollsAsIfItTookNoRoom) {
  Grid->SetColCount(50);
  Grid->SetRowCount(50);
  Show();
  Grid->SetColWidths(20, -100);
  Grid->SetRowHeights(20, -100);
  Grid->SetCol(20);
  Grid->SetRow(20);
  TRect before = Grid->CellRect(19, 19);
  ASSERT_FALSE(IsRectEmpty(before)) << "left column " << Grid->GetLeftCol() << ", top row " << Grid->GetTopRow();
  EXPECT_LE(before.Right, Grid->GetClientWidth());
  EXPECT_LE(before.Bottom, Grid->GetClientHeight());
}

TEST_F(GridsTest, DraggingAColumnBorderSizesItAndDraggingATitleMovesIt) {
  Grid->SetOptions(Grid->GetOptions() << goColSizing << goColMoving);
  for (int c = 0; c < 5; ++c) Grid->SetCells(c, 1, "c" + std::to_string(c));
  std::vector<std::pair<Integer, Integer>> moves;
  Grid->SetOnColumnMoved(TMovedEvent::FromFunction([&](TObject*, Integer f, Integer t) { moves.push_back({f, t}); }));
  Show();
  TRect title = Grid->CellRect(1, 0);
  Drag({title.Right, 10}, {title.Right + 30, 10});
  EXPECT_EQ(Grid->GetColWidths(1), 94);
  EXPECT_EQ(Grid->GetColWidths(2), 64);

  TRect first = Grid->CellRect(1, 0), third = Grid->CellRect(3, 0);
  Drag({first.Left + 20, 10}, {third.Left + 20, 10});
  EXPECT_EQ(moves, (std::vector<std::pair<Integer, Integer>>{{1, 3}}));
  EXPECT_EQ(Grid->GetCells(3, 1), "c1");
  EXPECT_EQ(Grid->GetCells(1, 1), "c2");
  EXPECT_EQ(Grid->GetColWidths(3), 94) << "the width travels with the column";
}

TEST_F(GridsTest, ColWidthsAndRowHeightsTravelThroughDescriptions) {
  Grid->SetColCount(3);
  Grid->SetColWidths(2, 120);
  Grid->SetRowHeights(0, 30);
  Grid->SetOptions(Grid->GetOptions() << goEditing);
  Grid->SetParent(nullptr);
  String text = WriteComponentToText(Grid);
  EXPECT_NE(text.find("ColWidths = ("), String::npos) << text;
  EXPECT_NE(text.find("RowHeights = ("), String::npos) << text;
  EXPECT_NE(text.find("goEditing"), String::npos) << text;
  std::unique_ptr<TComponent> copy(CreateComponentFromText(text, nullptr));
  auto* g = dynamic_cast<TStringGrid*>(copy.get());
  ASSERT_TRUE(g);
  EXPECT_EQ(g->GetColCount(), 3);
  EXPECT_EQ(g->GetColWidths(1), 64);
  EXPECT_EQ(g->GetColWidths(2), 120);
  EXPECT_EQ(g->GetRowHeights(0), 30);
  EXPECT_TRUE(g->GetOptions().Contains(goEditing));
  EXPECT_THROW(
      CreateComponentFromText("object G: TStringGrid\n ColCount = 2\n ColWidths = (\n 1\n 2\n 3)\nend\n", nullptr),
      Exception);
}
