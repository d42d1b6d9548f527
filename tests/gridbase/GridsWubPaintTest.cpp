// Painting of the base grid: which cells are asked for, their draw states, the line colours and
// the pictures of fixed, frozen and contra areas.

#include <gtest/gtest.h>

#include <set>

#include "platform/rtl/Format.h"
#include "platform/testing/TestLocale.h"
#include "platform/testing/TestPixels.h"
#include "tests/Screenshots.h"
#include "tests/gridbase/GridsWubFixture.h"

namespace {

// Cells write their column and row, so a picture shows which cell is where.
void Label(TCanvas* Canvas, Integer ACol, Integer ARow, const TRect& Rect, TGridDrawState) {
  Canvas->GetBrush()->SetStyle(bsClear);
  Canvas->TextOut(Rect.Left + 3, Rect.Top + 4, IntToStr(ACol) + "," + IntToStr(ARow));
}

TEST_F(GridWubTest, OnlyVisibleCellsOfAHugeGridAreAskedFor) {
  Grid->SetColCount(50);
  Grid->SetRowCount(1000000);
  std::set<std::pair<Integer, Integer>> asked;
  Grid->OnDraw = [&](TCanvas*, Integer c, Integer r, const TRect&, TGridDrawState) { asked.insert({c, r}); };
  ShowForm();
  // 8 rows (fixed row and 7 of 25 pixels) by 5 columns (the last partly shown).
  EXPECT_EQ(Grid->DrawCalls, 40);
  EXPECT_EQ(asked.size(), 40u);
  EXPECT_EQ(asked.rbegin()->first, 4);
  Grid->DrawCalls = 0;
  asked.clear();
  Key(VK_NEXT);
  EXPECT_GT(Grid->GetTopRow(), 1);
  EXPECT_EQ(Grid->DrawCalls, 35) << "the 7 scrolled rows of 5 columns; the fixed row stays";
  for (auto [c, r] : asked) {
    EXPECT_LT(c, 5);
    EXPECT_TRUE(r == 0 || (r >= Grid->GetTopRow() && r <= Grid->GetTopRow() + 7)) << r;
  }
  Grid->DrawCalls = 0;
  InjectKey(VK_CONTROL, true);
  Key(VK_END);
  InjectKey(VK_CONTROL, false);
  Pump();
  EXPECT_EQ(Grid->GetRow(), 999999);
  EXPECT_LE(Grid->DrawCalls, 40);
}

TEST_F(GridWubTest, DrawStatesOfTheCells) {
  Grid->SetColCount(6);
  Grid->SetFixedCols(2);
  Grid->SetFrozenColCount(1);
  Grid->SetContraRowCount(1);
  std::map<std::pair<Integer, Integer>, TGridDrawState> states;
  Grid->OnDraw = [&](TCanvas*, Integer c, Integer r, const TRect&, TGridDrawState s) { states[{c, r}] = s; };
  auto at = [&](Integer c, Integer r) { return states.at({c, r}); };
  ShowForm();
  Grid->MoveColRow(2, 2, true, false, false);
  Grid->MoveColRow(3, 3, false, false, false);
  Grid->Repaint();
  Pump();
  EXPECT_EQ(at(0, 0), (TGridDrawState{gdFixed}));
  EXPECT_EQ(at(0, 2), (TGridDrawState{gdFixed}));
  EXPECT_EQ(at(1, 2), TGridDrawState{}) << "a frozen column paints like data";
  EXPECT_EQ(at(2, 2), (TGridDrawState{gdSelected}));
  EXPECT_EQ(at(3, 3), (TGridDrawState{gdSelected, gdCurrent, gdFocused}));
  EXPECT_EQ(at(2, 1), TGridDrawState{});
  EXPECT_EQ(at(2, 5), TGridDrawState{}) << "contra cells carry no selection";
  EXPECT_EQ(at(0, 5), (TGridDrawState{gdFixed}));
}

// Lines of one colour go out together: one batch per colour, in order of first use.
TEST_F(GridWubTest, LineColoursFollowTheirSettings) {
  TGridLineColorsWub* colors = Grid->GetLineColors();
  EXPECT_EQ(colors->GetBrightLineColor(), clSilver);
  Grid->SetColor(clSilver);
  EXPECT_EQ(colors->GetBrightLineColor(), clGray);
  Grid->SetColor(clWindow);
  Grid->SetFixedCols(2);
  Grid->SetFrozenColCount(1);
  Grid->SetContraRowCount(1);
  EXPECT_EQ(colors->GetCellLinesColor(0, 1), clGray);
  EXPECT_EQ(colors->GetCellLinesColor(1, 1), clSilver);
  EXPECT_EQ(colors->GetFrozenVertLineColor(1, 1), clGray);
  colors->SetFrozenColor(clBlue);
  EXPECT_EQ(colors->GetFrozenVertLineColor(1, 1), clBlue);
  EXPECT_EQ(colors->GetFrozenVertLineColor(2, 1), clSilver);
  EXPECT_EQ(colors->GetHorzLineColor(2, 5), clGray);
  colors->SetContraRowSeparatorColor(clGreen);
  EXPECT_EQ(colors->GetHorzLineColor(2, 5), clGreen);
  EXPECT_EQ(colors->GetCellLinesColor(2, 5), clSilver);
}

// Every line-colour setting the painting reads shows where its lines are: the fixed lines dark,
// the data lines bright, the frozen line beside the data and beside the footer row, the lines of
// the contra row and column, and their separators.
TEST_F(GridWubTest, LineColourSettingsShowWhereTheirLinesAre) {
  FixedFrozenAndFooter(*Grid);
  Grid->SetContraColCount(1);
  Grid->SetCtl3D(false);
  TGridLineColorsWub* colors = Grid->GetLineColors();
  colors->SetContraRowsColor(clLime);
  colors->SetContraColsColor(clFuchsia);
  colors->SetContraColSeparatorColor(clNavy);
  ShowForm();
  const TGridDrawGeometry g = Grid->CalcDrawInfo();
  const TGridAxisGeometry &h = g.Horz, &v = g.Vert;
  const Integer afterLeftCol = h.FirstShownStart + Grid->GetColWidths(Grid->GetLeftCol());
  struct Case {
    const char* what;
    Integer x, y;
    TColor color;
  } cases[] = {
      {"fixed", 10, 24, clMaroon},
      {"data", h.FixedEdge + 10, 49, clSkyBlue},
      {"frozen beside the data", h.FixedEdge - 1, 60, clBlue},
      {"frozen beside the footer", h.FixedEdge - 1, v.ContraEdge + 6, clBlue},
      {"footer row", afterLeftCol, v.ContraEdge + 6, clLime},
      {"contra column", h.ContraEdge + 10, 49, clFuchsia},
      {"contra column separator", h.ContraEdge, 60, clNavy},
      {"footer separator", h.FixedEdge + 10, v.ContraEdge, clGreen},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ColorOf(WindowPixel(Grid->GetHandle(), c.x, c.y)), COLORREF(ColorToRGB(c.color))) << c.what;
}

// The last column and the last row are partly shown: their footer cell and their contra-column
// cell reach into the corner of contra cells, whose separators stay drawn over their whole length.
TEST_F(GridWubTest, PartlyShownCellsLeaveTheContraCornerSeparators) {
  FixedFrozenAndFooter(*Grid);
  Grid->SetColCount(20);
  Grid->SetRowCount(20);
  Grid->SetContraColCount(1);
  Grid->SetRowHeights(1, 30);
  Grid->SetCtl3D(false);
  Grid->GetLineColors()->SetContraColSeparatorColor(clNavy);
  ShowForm();
  const TGridDrawGeometry g = Grid->CalcDrawInfo();
  const TGridAxisGeometry &h = g.Horz, &v = g.Vert;
  ASSERT_EQ(h.CellsEdge, h.ContraEdge) << "the last column shown is cut by the contra column";
  ASSERT_EQ(v.CellsEdge, v.ContraEdge) << "the last row shown is cut by the footer row";
  EXPECT_EQ(ColorOf(WindowPixel(Grid->GetHandle(), h.ContraEdge, v.ContraEdge + 6)), COLORREF(ColorToRGB(clNavy)))
      << "vertical separator beside the footer row";
  EXPECT_EQ(ColorOf(WindowPixel(Grid->GetHandle(), h.ContraEdge + 10, v.ContraEdge)), COLORREF(ColorToRGB(clGreen)))
      << "footer separator under the contra column";
}

// Two fixed columns of which one is frozen, a footer row, a top band, lines in four colours.
void DecorateGrid(TTestGridWub& Grid) {
  FixedFrozenAndFooter(Grid);
  Grid.GetOutBoundaryData()->SetTopExtent(16);
  Grid.OnDraw = Label;
}

TEST_F(GridWubTest, PictureOfFixedFrozenAndContraAreas) {
  DecorateGrid(*Grid);
  ShowForm();
  Grid->MoveColRow(3, 2, true, false, false);
  Grid->MoveColRow(4, 3, false, false, false);
  Pump();
  EXPECT_TRUE(MatchesReference(Grid->GetHandle(), "gridbase-grid-areas.png"));
  // The frozen line after the last fixed column is in its own colour.
  const TGridDrawGeometry g = Grid->CalcDrawInfo();
  EXPECT_EQ(ColorOf(WindowPixel(Grid->GetHandle(), g.Horz.FixedEdge - 1, 60)), COLORREF(ColorToRGB(clBlue)));
  EXPECT_EQ(ColorOf(WindowPixel(Grid->GetHandle(), 100, g.Vert.ContraEdge)), COLORREF(ColorToRGB(clGreen)));
}

TEST_F(GridWubTest, PictureOfAGridScrolledByPixels) {
  DecorateGrid(*Grid);
  Grid->SetOptions(Grid->GetOptions() + TGridOptionsWub{gwoRowSelect, gwoExtendVertLines});
  ShowForm();
  Grid->ScrollByPixels(90, 0);
  Pump();
  EXPECT_TRUE(MatchesReference(Grid->GetHandle(), "gridbase-grid-pixel-scrolled.png"));
}

// What scrolling moves and repaints must equal a full repaint of the new view.
TEST_F(GridWubTest, ScrollingPaintsWhatAFullRepaintPaints) {
  DecorateGrid(*Grid);
  Grid->SetOptions(Grid->GetOptions() + TGridOptionsWub{gwoRowSelect});
  ShowForm();
  Grid->ScrollByPixels(90, 0);
  Pump();
  HBITMAP scrolled = ScreenArea({40, 40, 360, 240});
  Grid->Invalidate();
  Pump();
  HBITMAP repainted = ScreenArea({40, 40, 360, 240});
  EXPECT_EQ(DifferentPixels(scrolled, repainted), 0);
  DeleteObject(scrolled);
  DeleteObject(repainted);
}

// Selecting rows, one focus rectangle surrounds the selection. Widening or narrowing it with
// Shift and the arrow keys leaves no piece of the old rectangle and misses none of the new one,
// left to right and mirrored.
TEST_F(GridWubTest, ExtendingARowSelectionRedrawsItsFocusRectangle) {
  const TSystemLocaleDirection rightToLeftLocale(true);
  Grid->SetOptions(Grid->GetOptions() + TGridOptionsWub{gwoRowSelect});
  Grid->OnDraw = Label;
  ShowForm();
  for (TBiDiMode mode : {bdLeftToRight, bdRightToLeft}) {
    Grid->SetBiDiMode(mode);
    Grid->Invalidate();
    Pump();
    for (int vk : {VK_DOWN, VK_DOWN, VK_UP, VK_UP}) {
      InjectKey(VK_SHIFT, true);
      Key(vk);
      InjectKey(VK_SHIFT, false);
      Pump();
      HBITMAP moved = ScreenArea({40, 40, 360, 240});
      Grid->Invalidate();
      Pump();
      HBITMAP repainted = ScreenArea({40, 40, 360, 240});
      EXPECT_EQ(DifferentPixels(moved, repainted), 0)
          << "mode " << int(mode) << " rows " << Grid->GetSelection().Top << ".." << Grid->GetSelection().Bottom;
      DeleteObject(moved);
      DeleteObject(repainted);
    }
  }
}

// Fixed cells stand out lit from the top left as the screen shows them. The flat look draws the
// lit top and the side where the cell starts (the left, or the right when mirrored) and paints
// the other two sides over in the fixed colour.
TEST_F(GridWubTest, RaisedEdgesOfFixedCells) {
  const TSystemLocaleDirection rightToLeftLocale(true);
  const COLORREF light = ColorToRGB(clBtnHighlight), shadow = ColorToRGB(clBtnShadow), face = ColorToRGB(clBtnFace);
  struct Case {
    bool flat, mirrored;
    COLORREF left, right, bottom;
  } cases[] = {
      {false, false, light, shadow, shadow},
      {false, true, light, shadow, shadow},
      {true, false, light, face, face},
      {true, true, face, shadow, face},
  };
  ShowForm();
  for (const Case& c : cases) {
    Grid->SetFlat(c.flat);
    Grid->SetBiDiMode(c.mirrored ? bdRightToLeft : bdLeftToRight);
    Grid->Invalidate();
    Pump();
    // Fixed cell (0, 2): 64 x 24 at the left (right when mirrored) edge, from y 50.
    const int left = c.mirrored ? 256 : 0, right = left + 63;
    const HWND h = Grid->GetHandle();
    const std::string label = std::string(c.flat ? "flat" : "classic") + (c.mirrored ? " mirrored" : "");
    EXPECT_EQ(ColorOf(WindowPixel(h, left + 20, 50)), light) << label;
    EXPECT_EQ(ColorOf(WindowPixel(h, left, 60)), c.left) << label;
    EXPECT_EQ(ColorOf(WindowPixel(h, right, 60)), c.right) << label;
    EXPECT_EQ(ColorOf(WindowPixel(h, left + 20, 73)), c.bottom) << label;
  }
}

// A bordered grid draws its border as the 3D look says; changing the look makes the window anew.
TEST_F(GridWubTest, TheThreeDLookDecidesTheBorder) {
  Grid->SetBorderStyle(bsSingle);
  ShowForm();
  auto exStyle = [&] { return DWORD(GetWindowLong(Grid->GetHandle(), GWL_EXSTYLE)); };
  auto style = [&] { return DWORD(GetWindowLong(Grid->GetHandle(), GWL_STYLE)); };
  ASSERT_TRUE(Grid->GetCtl3D());
  EXPECT_TRUE(exStyle() & WS_EX_CLIENTEDGE);
  EXPECT_FALSE(style() & WS_BORDER);
  Grid->SetCtl3D(false);
  Pump();
  EXPECT_FALSE(exStyle() & WS_EX_CLIENTEDGE);
  EXPECT_TRUE(style() & WS_BORDER);
}

}  // namespace
