// Scrolling of the base grid: first cells, the scroll bars in cell and pixel mode, scroll codes
// and pixel scrolling with contra cells.

#include <gtest/gtest.h>

#include <functional>

#include "tests/gridbase/GridsWubFixture.h"

namespace {

SCROLLINFO Bar(TWinControl* Control, int Which) {
  SCROLLINFO si{};
  si.fMask = SIF_ALL;
  GetScrollInfo(Control->GetHandle(), Which, &si);
  return si;
}

// Rows of 24 + 1 in a client 200 high: 7 rows after the fixed one fit (175 of 176 pixels).
TEST_F(GridWubTest, CellModeThumbFollowsTheFirstRow) {
  Grid->SetScrollBars(ssVertical);
  Grid->SetRowCount(58);
  ShowForm();
  EXPECT_EQ(Grid->GetMaxTopRow(), 51);
  Grid->SetTopRow(26);
  EXPECT_EQ(Bar(Grid, SB_VERT).nPos, 64);  // MulDiv(25, 127, 50), rounded
  EXPECT_EQ(Bar(Grid, SB_VERT).nMax, 127);
  Grid->HandleScrollCode(false, SB_THUMBPOSITION, 127);
  EXPECT_EQ(Grid->GetTopRow(), 51);
  Grid->HandleScrollCode(false, SB_TOP, 0);
  EXPECT_EQ(Grid->GetTopRow(), 1);
  Grid->HandleScrollCode(false, SB_BOTTOM, 0);
  EXPECT_EQ(Grid->GetTopRow(), 51);
  Grid->HandleScrollCode(false, SB_LINEDOWN, 0);
  EXPECT_EQ(Grid->GetTopRow(), 51);
}

TEST(CellThumb, Positions) {
  struct Case {
    Integer first, fixed, maxFirst, thumb;
  } cases[] = {
      {26, 1, 51, 64},
      {1, 1, 51, 0},
      {51, 1, 51, 127},
      {2, 2, 9, 0},
      // Nothing to scroll: the span is empty, the thumb stays at the start.
      {1, 1, 1, 0},
      {0, 0, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CellThumbPosition(c.first, c.fixed, c.maxFirst), c.thumb)
        << c.first << " " << c.fixed << " " << c.maxFirst;
}

// Nothing to scroll: the largest first row is the first scrollable one. The thumb stays at the
// start instead of being computed over an empty span.
TEST_F(GridWubTest, NothingToScrollKeepsTheThumbAtTheStart) {
  Grid->SetScrollBars(ssBoth);
  ShowForm();
  ASSERT_EQ(Grid->GetMaxTopRow(), Grid->GetFixedRows());
  Grid->UpdateScrollPos();
  EXPECT_EQ(Bar(Grid, SB_VERT).nPos, 0);
  EXPECT_EQ(Bar(Grid, SB_VERT).nMax, 0);
}

TEST_F(GridWubTest, PageDownAdvancesAtLeastOneCell) {
  Grid->SetRowCount(10);
  for (Integer r = 1; r < 10; ++r) Grid->SetRowHeights(r, 300);
  ShowForm();
  EXPECT_EQ(Grid->CalcDrawInfo().Vert.LastWholeCell, 1);
  Grid->HandleScrollCode(false, SB_PAGEDOWN, 0);
  EXPECT_EQ(Grid->GetTopRow(), 2);
  Grid->HandleScrollCode(false, SB_PAGEUP, 0);
  EXPECT_EQ(Grid->GetTopRow(), 1);
}

// A width of -1 hides a column with its line; a width of 0 leaves only the line. Neither is a
// step the view can be seen to take.
TEST_F(GridWubTest, CellScrollingStepsOverHiddenColumns) {
  for (Integer width : {-1, 0}) {
    TTestGridWub* grid = NewGrid();
    grid->SetColCount(12);
    grid->SetColWidths(2, width);
    grid->SetColWidths(3, width);
    ShowForm();
    grid->HandleScrollCode(true, SB_LINEDOWN, 0);
    EXPECT_EQ(grid->GetLeftCol(), 4) << "width " << width;
    grid->HandleScrollCode(true, SB_LINEUP, 0);
    EXPECT_EQ(grid->GetLeftCol(), 1) << "width " << width;
    delete grid;
  }
}

// Row select scrolls the columns by pixels.
class PixelScrollTest : public GridWubTest {
protected:
  void SetUp() override {
    GridWubTest::SetUp();
    Grid->SetColCount(10);
    Grid->SetOptions(Grid->GetOptions() + TGridOptionsWub{gwoRowSelect});
    Grid->SetScrollBars(ssHorizontal);
  }
  // Pixels of the scrollable columns scrolled away.
  Integer Pos() { return Grid->GetHorzPos(); }
};

TEST_F(PixelScrollTest, ADeltaPastTheEndStopsWhereTheLastColumnEndsAtTheEdge) {
  ShowForm();
  const TGridDrawGeometry g = Grid->CalcDrawInfo();
  EXPECT_EQ(Grid->GetHorzRange(), 9 * 65);
  Grid->ScrollByPixels(100000, 0);
  // The last column's trailing line needs no room: it falls off the client edge.
  EXPECT_EQ(Pos(), 9 * 65 - 1 - g.Horz.ContraEdge + g.Horz.FixedEdge);
  EXPECT_EQ(Grid->CellRect(9, 1).Right, Grid->CalcDrawInfo().Horz.ContraEdge);
  Grid->ScrollByPixels(-100000, 0);
  EXPECT_EQ(Pos(), 0);
  EXPECT_EQ(Grid->GetLeftCol(), 1);
  EXPECT_EQ(Grid->GetHorzPixelOffset(), 0);
}

TEST_F(PixelScrollTest, PixelsWalkOverWholeColumns) {
  ShowForm();
  Grid->ScrollByPixels(70, 0);
  EXPECT_EQ(Grid->GetLeftCol(), 2);
  EXPECT_EQ(Grid->GetHorzPixelOffset(), 5);
  Grid->ScrollByPixels(-10, 0);
  EXPECT_EQ(Grid->GetLeftCol(), 1);
  EXPECT_EQ(Grid->GetHorzPixelOffset(), 60);
}

// The first column shown in part keeps its part on the screen however far it is scrolled: its
// rectangle is cut at the fixed column's edge, also when it starts left of the client area.
TEST_F(PixelScrollTest, AColumnScrolledPastTheFixedColumnsWidthKeepsItsVisiblePart) {
  Grid->SetColWidths(0, 10);
  ShowForm();
  const Integer fixedEdge = Grid->CalcDrawInfo().Horz.FixedEdge;
  for (const Integer pixels : {5, 10, 11, 12, 40, 63}) {
    SCOPED_TRACE(pixels);
    Grid->ScrollByPixels(-100000, 0);
    Grid->ScrollByPixels(pixels, 0);
    ASSERT_EQ(Grid->GetLeftCol(), 1);
    ASSERT_EQ(Grid->GetHorzPixelOffset(), pixels);
    const TRect cell = Grid->CellRect(1, 1);
    EXPECT_EQ(cell.Left, fixedEdge);
    EXPECT_EQ(cell.Right, fixedEdge + 64 - pixels);
    EXPECT_EQ(cell.Top, Grid->CellRect(0, 1).Top);
  }
}

TEST_F(PixelScrollTest, TopAndBottomCodes) {
  ShowForm();
  Grid->HandleScrollCode(true, SB_BOTTOM, 0);
  const Integer end = Pos();
  EXPECT_GT(end, 0);
  EXPECT_EQ(end, Grid->GetHorzRange() - 1 - Grid->GetHorzPage());
  Grid->HandleScrollCode(true, SB_TOP, 0);
  EXPECT_EQ(Pos(), 0);
  Grid->HandleScrollCode(true, SB_LINEDOWN, 0);
  EXPECT_EQ(Pos(), Grid->GetHorzLineStep());
}

// Without grid lines the range holds only the columns' own pixels.
TEST_F(PixelScrollTest, TheRangeCountsLinesOnlyWhenTheyAreDrawn) {
  Grid->SetOptions({gwoRowSelect, gwoRangeSelect});
  EXPECT_EQ(Grid->GetHorzRange(), 9 * 64);
  ShowForm();
  Grid->ScrollByPixels(100000, 0);
  const TGridDrawGeometry g = Grid->CalcDrawInfo();
  EXPECT_EQ(Grid->CellRect(9, 1).Right, g.Horz.ContraEdge);
}

// With contra columns the page is the room the scrollable columns have: a page step shows the
// pixels right after the ones shown before, and the next range update keeps the position.
TEST_F(PixelScrollTest, WithContraColumnsAPageStepSkipsNothing) {
  Grid->SetContraColCount(1);
  Grid->SetColWidths(10, 50);
  ShowForm();
  const TGridDrawGeometry g = Grid->CalcDrawInfo();
  const Integer room = g.Horz.ContraEdge - g.Horz.FixedEdge;
  EXPECT_EQ(Grid->GetHorzPage(), room);
  EXPECT_EQ(Integer(Bar(Grid, SB_HORZ).nPage), room);
  Grid->HandleScrollCode(true, SB_PAGEDOWN, 0);
  EXPECT_EQ(Pos(), room);
  Grid->UpdateScrollRange();
  EXPECT_EQ(Pos(), room);
  Grid->HandleScrollCode(true, SB_BOTTOM, 0);
  Grid->UpdateScrollRange();
  EXPECT_EQ(Pos(), Grid->GetHorzRange() - 1 - room);
}

// A fixed or contra column sized anew changes the room the scrollable columns have: the page
// follows it, so a page step shows the pixels right after the ones shown before (the page used to
// be taken from the width before the change).
TEST_F(PixelScrollTest, ThePageFollowsTheWidthsOfTheFixedAndContraColumns) {
  const struct {
    const char* what;
    Integer col, width;
  } cases[] = {
      {"fixed column widened", 0, 100},
      {"fixed column narrowed to nothing", 0, 0},
      {"fixed column hidden", 0, -1},
      {"contra column widened", 10, 90},
  };
  Grid->SetScrollBars(ssNone);
  Grid->SetContraColCount(1);
  ShowForm();
  for (const auto& c : cases) {
    Grid->SetColWidths(0, 64);
    Grid->SetColWidths(10, 50);
    Grid->ScrollByPixels(-100000, 0);
    Grid->SetColWidths(c.col, c.width);
    const TGridDrawGeometry g = Grid->CalcDrawInfo();
    const Integer room = g.Horz.ContraEdge - g.Horz.FixedEdge;
    EXPECT_EQ(Grid->GetHorzPage(), room) << c.what;
    Grid->Perform(WM_HSCROLL, WPARAM(SB_PAGEDOWN), 0);
    // Columns 1.. are 64 wide with a line each.
    EXPECT_EQ((Grid->GetLeftCol() - 1) * 65 + Grid->GetHorzPixelOffset(), room) << c.what;
  }
}

// Without bars the scroll codes still step from where the columns are: the position is kept
// whether or not a bar shows it (the top and a thumb position used to go by a stale 0).
TEST_F(PixelScrollTest, WithoutBarsTheCodesStepFromWhereTheColumnsAre) {
  const struct {
    Integer code, pos, expected;
  } cases[] = {{SB_TOP, 0, 0}, {SB_THUMBPOSITION, 30, 30}, {SB_LINEUP, 0, 130 - 12}};
  Grid->SetScrollBars(ssNone);
  ShowForm();
  ASSERT_EQ(Grid->GetHorzLineStep(), 12);
  for (const auto& c : cases) {
    Grid->ScrollByPixels(130, 0);
    ASSERT_EQ(Grid->GetHorzPos(), 130);
    Grid->Perform(WM_HSCROLL, MAKEWPARAM(c.code, c.pos), 0);
    EXPECT_EQ(Grid->GetHorzPos(), c.expected) << c.code;
    EXPECT_EQ((Grid->GetLeftCol() - 1) * 65 + Grid->GetHorzPixelOffset(), c.expected) << c.code;
    Grid->ScrollByPixels(-100000, 0);
  }
}

// A new fixed count takes the view back to the first cells; the bars show it there, on a pixel
// axis and on a cell axis alike (they used to keep the place the view had before).
TEST_F(PixelScrollTest, ANewFixedCountShowsTheViewAtTheStartOnTheBars) {
  Grid->SetScrollBars(ssBoth);
  Grid->SetRowCount(60);
  ShowForm();
  Grid->HandleScrollCode(true, SB_BOTTOM, 0);
  Grid->HandleScrollCode(false, SB_BOTTOM, 0);
  ASSERT_GT(Bar(Grid, SB_HORZ).nPos, 0);
  ASSERT_EQ(Bar(Grid, SB_VERT).nPos, 127);
  Grid->SetFixedCols(2);
  EXPECT_EQ(Grid->GetLeftCol(), 2);
  EXPECT_EQ(Grid->GetHorzPos(), 0);
  EXPECT_EQ(Bar(Grid, SB_HORZ).nPos, 0);
  Grid->SetFixedRows(2);
  EXPECT_EQ(Grid->GetTopRow(), 2);
  EXPECT_EQ(Bar(Grid, SB_VERT).nPos, 0);
}

// The bar's bottom, a delta past the end and bringing the last column into view all stop where
// its pixels end at the contra edge (its line lies on the contra separator or off the client
// edge), and a range update keeps that position.
TEST_F(PixelScrollTest, EveryWayToTheEndStopsAtTheSamePlace) {
  const struct {
    const char* way;
    std::function<void(TTestGridWub*)> scroll;
  } ways[] = {
      {"SB_BOTTOM", [](TTestGridWub* G) { G->HandleScrollCode(true, SB_BOTTOM, 0); }},
      {"delta", [](TTestGridWub* G) { G->ScrollByPixels(100000, 0); }},
      {"into view",
       [](TTestGridWub* G) {
         G->ScrollCellIntoView({G->GetColCount() - 1, 1}, true, false);
       }},
  };
  ShowForm();
  for (Integer contra : {0, 1}) {
    // Contra columns come after the ordinary ones.
    Grid->SetContraColCount(contra);
    const Integer last = Grid->GetColCount() - 1;
    for (const auto& way : ways) {
      Grid->ScrollByPixels(-100000, 0);
      way.scroll(Grid);
      Grid->UpdateScrollRange();
      EXPECT_EQ(Pos(), Grid->GetHorzRange() - 1 - Grid->GetHorzPage()) << way.way << " contra " << contra;
      EXPECT_EQ(Grid->CellRect(last, 1).Right, Grid->CalcDrawInfo().Horz.ContraEdge) << way.way << " contra " << contra;
    }
  }
}

// Scrolled to the end and then given fewer columns, the grid shows the new last column at the
// edge: the range update measures how far the view is scrolled now, not where it was before the
// columns went (which scrolled it all the way back to the first column).
TEST_F(PixelScrollTest, FewerColumnsAtTheEndKeepTheLastColumnAtTheEdge) {
  ShowForm();
  for (Integer contra : {0, 1}) {
    for (Integer count : {9, 6, 5}) {
      Grid->SetColCount(10);
      Grid->SetContraColCount(contra);
      Grid->HandleScrollCode(true, SB_BOTTOM, 0);
      Grid->SetColCount(count);
      const TGridAxisGeometry g = Grid->CalcDrawInfo().Horz;
      EXPECT_EQ(Pos(), g.GetFurthestPixelPos()) << count << " contra " << contra;
      EXPECT_EQ(Grid->CellRect(count - 1, 1).Right, g.ContraEdge) << count << " contra " << contra;
      EXPECT_EQ(Bar(Grid, SB_HORZ).nPos, Pos()) << count << " contra " << contra;
    }
  }
}

TEST_F(GridWubTest, BringingACellIntoViewOnAPixelAxisEndsItAtTheEdge) {
  Grid->SetColCount(10);
  Grid->SetOptions(Grid->GetOptions() + TGridOptionsWub{gwoRowSelect});
  ShowForm();
  Grid->ScrollCellIntoView({6, 1}, true, false);
  const TGridDrawGeometry g = Grid->CalcDrawInfo();
  // The cell's trailing line ends at the edge, not a pixel past it.
  EXPECT_EQ(Grid->CellRect(6, 1).Right + 1, g.Horz.ContraEdge);
  EXPECT_EQ(g.Horz.LastWholeCell, 6);
  EXPECT_EQ(Grid->GetHorzPixelOffset(), 5);
  // Short of room by only the cell's own line: the first cell itself hides that line's width.
  Grid->SetColWidths(8, 125);
  Grid->ScrollCellIntoView({8, 1}, true, false);
  EXPECT_EQ(Grid->CellRect(8, 1).Right + 1, Grid->CalcDrawInfo().Horz.ContraEdge);
  EXPECT_EQ(Grid->GetLeftCol(), 6);
  EXPECT_EQ(Grid->GetHorzPixelOffset(), 1);
}

// Five columns of 64 + 1 and five rows of 24 + 1 need 324 by 124 pixels (the last lines may fall
// off the edge). The bars are decided from the room without bars first: two bars that each
// would be needed only for the room the other takes both go, and one needed bar still brings
// the other when the room it leaves is too small.
TEST_F(GridWubTest, ScrollBarsAreDecidedFromTheRoomWithoutBars) {
  Grid->SetScrollBars(ssBoth);
  Grid->SetBounds(0, 0, 200, 100);
  ShowForm();
  auto shown = [&](DWORD bar) { return (DWORD(GetWindowLong(Grid->GetHandle(), GWL_STYLE)) & bar) != 0; };
  ASSERT_TRUE(shown(WS_HSCROLL));
  ASSERT_TRUE(shown(WS_VSCROLL));
  const Integer barWidth = GetSystemMetrics(SM_CXVSCROLL), barHeight = GetSystemMetrics(SM_CYHSCROLL);
  ASSERT_GT(barWidth, 6);
  ASSERT_GT(barHeight, 6);
  Grid->SetBounds(0, 0, 330, 130);
  Pump();
  EXPECT_FALSE(shown(WS_HSCROLL));
  EXPECT_FALSE(shown(WS_VSCROLL));
  EXPECT_EQ(Grid->GetClientWidth(), 330);
  EXPECT_EQ(Grid->GetClientHeight(), 130);
  Grid->SetBounds(0, 0, 330, 100);
  Pump();
  EXPECT_TRUE(shown(WS_VSCROLL));
  EXPECT_TRUE(shown(WS_HSCROLL)) << "the vertical bar leaves too little width";
  EXPECT_EQ(Bar(Grid, SB_HORZ).nMax, 127);
  Grid->SetBounds(0, 0, 330 + barWidth, 100);
  Pump();
  EXPECT_TRUE(shown(WS_VSCROLL));
  EXPECT_FALSE(shown(WS_HSCROLL));
}

// A single-column grid does not scroll its column: its horizontal bar spans what the column has
// beyond the client area, but stays at the column's offset, 0, whatever the bar is told.
TEST_F(GridWubTest, ASingleColumnKeepsItsOffset) {
  Grid->SetScrollBars(ssHorizontal);
  Grid->SetColCount(1);
  Grid->SetColWidths(0, 500);
  ShowForm();
  EXPECT_EQ(Bar(Grid, SB_HORZ).nMax, 500 - 320);
  for (int code : {SB_LINEDOWN, SB_PAGEDOWN, SB_BOTTOM}) {
    Grid->Perform(WM_HSCROLL, WPARAM(code), 0);
    EXPECT_EQ(Grid->GetColOffset(), 0) << code;
    EXPECT_EQ(Bar(Grid, SB_HORZ).nPos, 0) << code;
    EXPECT_EQ(Grid->CellRect(0, 1).Left, 0) << code;
  }
}

// Widened, the grid shows a column more at the end: the view moves back one column, and its
// contents are scrolled by that column once (twice left stale pictures of the wrong columns).
TEST_F(GridWubTest, AGridWidenedAtTheEndShowsEveryColumnWhereItIs) {
  Grid->SetScrollBars(ssHorizontal);
  Grid->SetColCount(10);
  Grid->OnDraw = [](TCanvas* c, Integer col, Integer row, const TRect& r, TGridDrawState) {
    c->GetBrush()->SetColor(TColor(RGB(20 * col, 0, 100)));
    c->FillRect(r);
  };
  ShowForm();
  Grid->SetLeftCol(Grid->GetMaxLeftCol());
  Pump();
  ASSERT_EQ(Grid->GetLeftCol(), 7);
  Grid->SetWidth(Grid->GetWidth() + 65);
  Pump();
  ASSERT_EQ(Grid->GetLeftCol(), 6);
  HDC dc = GetDC(Grid->GetHandle());
  for (Integer col = 6; col < 10; ++col) {
    const TRect r = Grid->CellRect(col, 2);
    EXPECT_EQ(GetRValue(GetPixel(dc, int(r.Left + 5), int(r.Top + 5))), 20 * col) << "column " << col;
  }
  ReleaseDC(Grid->GetHandle(), dc);
}

}  // namespace
