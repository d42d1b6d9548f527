// A right-to-left base grid: its columns are laid out from the right edge. Hit testing, cell
// rectangles, painting (the mirror picture of the left-to-right grid), scrolling, keys and the
// mouse gestures all see the columns where the screen shows them.

#include <gtest/gtest.h>

#include "grid/base/GridsWubDrag.h"
#include "platform/testing/TestLocale.h"
#include "platform/testing/TestPixels.h"
#include "tests/Screenshots.h"
#include "tests/gridbase/GridsWubFixture.h"

namespace {

// Columns of 64 + 1 from the right edge of a client 320 wide: column 0 covers 256..319 with its
// line at 255, column 1 covers 191..254 with its line at 190, and so on.
class RightToLeftTest : public GridWubTest {
protected:
  const TSystemLocaleDirection rightToLeftLocale{true};
  void SetUp() override {
    GridWubTest::SetUp();
    Grid->SetBiDiMode(bdRightToLeft);
  }
};

TEST_F(RightToLeftTest, PointsFindTheMirroredCells) {
  Grid->SetColCount(3);
  ShowForm();
  struct Case {
    int x, y;
    TGridCoord cell;
  } cases[] = {
      {319, 10, {0, 0}},    {256, 10, {0, 0}}, {255, 10, {0, 0}},  // the line after a cell belongs to it
      {254, 30, {1, 1}},    {191, 30, {1, 1}}, {190, 30, {1, 1}},
      {189, 30, {2, 1}},    {125, 30, {2, 1}}, {124, 30, {-1, -1}},  // beyond the last column
      {100, 130, {-1, -1}},
  };
  for (const Case& c : cases) EXPECT_EQ(Grid->MouseToCell(c.x, c.y), c.cell) << c.x << "," << c.y;
  EXPECT_EQ(Grid->CellRect(0, 0), (TRect{256, 0, 320, 24}));
  EXPECT_EQ(Grid->CellRect(1, 1), (TRect{191, 25, 255, 49}));
  EXPECT_EQ(Grid->BoxRect(1, 1, 2, 2), (TRect{126, 25, 255, 74}));
}

TEST_F(RightToLeftTest, APartlyShownLastColumnIsCutAtTheLeftEdge) {
  ShowForm();
  // Column 4 starts 260 pixels from the right: 60 of its 64 pixels show.
  EXPECT_EQ(Grid->CellRect(4, 1), (TRect{0, 25, 60, 49}));
  EXPECT_EQ(Grid->MouseToCell(0, 30), (TGridCoord{4, 1}));
}

// Cells filled with a colour of their own, inset alike on every side, so that a right-to-left
// grid must show exactly the mirror picture of the left-to-right one.
void SymmetricCells(TTestGridWub& Grid) {
  Grid.OnDraw = [](TCanvas* c, Integer col, Integer row, const TRect& r, TGridDrawState) {
    static const TColor colours[] = {clRed, clGreen, clBlue, clOlive, clPurple, clTeal, clMaroon};
    c->GetBrush()->SetColor(colours[(col + 2 * row) % 7]);
    c->FillRect(TRect{r.Left + 4, r.Top + 4, r.Right - 4, r.Bottom - 4});
  };
}

// Fixed, frozen and footer cells, lines in several colours, extended vertical lines below the
// last row, and no raised edges (they are lit from the top left on either side).
void DecorateMirroredGrid(TTestGridWub& Grid) {
  FixedFrozenAndFooter(Grid);
  Grid.SetCtl3D(false);
  Grid.SetOptions(Grid.GetOptions() + TGridOptionsWub{gwoExtendVertLines});
  SymmetricCells(Grid);
}

// The picture at (0, 0) of the client area, 320 x 200, as the screen shows it.
HBITMAP Picture(TTestGridWub& Grid) {
  const TPoint o = Grid.ClientToScreen({0, 0});
  return ScreenArea({o.X, o.Y, o.X + 320, o.Y + 200});
}

TEST_F(RightToLeftTest, PaintsTheMirrorPictureOfTheLeftToRightGrid) {
  DecorateMirroredGrid(*Grid);
  // Another control has the focus: the dotted focus rectangle has a phase of its own.
  TTestGridWub* other = NewGrid();
  other->SetBounds(330, 0, 40, 40);
  Form->Show();
  other->SetFocus();
  Pump();
  EXPECT_TRUE(MatchesReference(Grid->GetHandle(), "gridbase-grid-right-to-left.png"));
  HBITMAP mirrored = Picture(*Grid);
  Grid->SetBiDiMode(bdLeftToRight);
  Grid->Invalidate();
  Pump();
  HBITMAP plain = Picture(*Grid);
  const TPixelBuffer a = GetBitmapPixels(mirrored), b = GetBitmapPixels(plain);
  int differ = 0;
  for (int y = 0; y < a.Height; ++y)
    for (int x = 0; x < a.Width; ++x)
      if ((a.Bits[size_t(y) * a.Stride + x] & 0xFFFFFF) !=
          (b.Bits[size_t(y) * b.Stride + (a.Width - 1 - x)] & 0xFFFFFF))
        ++differ;
  EXPECT_EQ(differ, 0);
  DeleteObject(mirrored);
  DeleteObject(plain);
}

// What scrolling moves and repaints equals a full repaint of the new view, in either direction.
TEST_F(RightToLeftTest, ScrollingPaintsWhatAFullRepaintPaints) {
  DecorateMirroredGrid(*Grid);
  Grid->SetRowCount(40);
  Grid->SetColCount(12);
  Grid->SetContraRowCount(0);
  Grid->SetOptions(Grid->GetOptions() + TGridOptionsWub{gwoRowSelect});
  ShowForm();
  for (auto [dx, rows] : {std::pair{90, 0}, {-40, 3}, {25, 2}}) {
    Grid->ScrollByPixels(dx, 0);
    Grid->SetTopRow(Grid->GetTopRow() + rows);
    Pump();
    HBITMAP scrolled = Picture(*Grid);
    Grid->Invalidate();
    Pump();
    HBITMAP repainted = Picture(*Grid);
    EXPECT_EQ(DifferentPixels(scrolled, repainted), 0) << dx << " " << rows;
    DeleteObject(scrolled);
    DeleteObject(repainted);
  }
}

TEST_F(RightToLeftTest, LeftAndRightKeysFollowTheScreen) {
  Grid->SetColCount(6);
  ShowForm();
  Key(VK_LEFT);
  EXPECT_EQ(Grid->GetCol(), 2);
  Key(VK_RIGHT);
  Key(VK_RIGHT);
  EXPECT_EQ(Grid->GetCol(), 1) << "the fixed column is not current";
  Click(Grid, 150, 60);
  EXPECT_EQ(Grid->GetCol(), 2);
  EXPECT_EQ(Grid->GetRow(), 2);
}

TEST_F(RightToLeftTest, SizingAColumnByItsMirroredBorder) {
  Grid->SetOptions(Grid->GetOptions() + TGridOptionsWub{gwoColSizing});
  ShowForm();
  TGridStateWub state;
  Integer index, pos, ofs;
  // The border after column 1 shows at 190: its zone is 186..193.
  for (auto [x, expected] : {std::pair{185, gwsNormal}, {186, gwsColSizing}, {193, gwsColSizing}, {194, gwsNormal}}) {
    Grid->CalcSizingState(x, 10, state, index, pos, ofs, Grid->CalcDrawInfo());
    EXPECT_EQ(state, expected) << x;
  }
  // Rows are sized by their fixed cells, which show at the right edge.
  Grid->SetOptions(Grid->GetOptions() + TGridOptionsWub{gwoRowSizing});
  for (auto [x, expected] : {std::pair{300, gwsRowSizing}, {20, gwsNormal}}) {
    Grid->CalcSizingState(x, 49, state, index, pos, ofs, Grid->CalcDrawInfo());
    EXPECT_EQ(state, expected) << x;
  }
  EXPECT_EQ(Grid->Perform(CM_DESIGNHITTEST, 0, MAKELPARAM(188, 10)), -1);
  EXPECT_EQ(Grid->Perform(CM_DESIGNHITTEST, 0, MAKELPARAM(150, 10)), 0);
  Press(191, 10);
  MoveTo(150, 10);
  EXPECT_EQ(Grid->GetGridState(), gwsColSizing);
  Release(150, 10);
  EXPECT_EQ(Grid->GetColWidths(1), 105);
  EXPECT_EQ(Grid->CellRect(1, 0).Left, 150);
}

TEST_F(RightToLeftTest, MovingAColumnWithTheMarkerOnItsMirroredSide) {
  Grid->SetColCount(6);
  Grid->SetOptions(Grid->GetOptions() + TGridOptionsWub{gwoColMoving});
  ShowForm();
  Press(220, 10);
  EXPECT_EQ(Grid->GetGridState(), gwsColMoving);
  MoveTo(160, 10);
  MoveTo(100, 10);
  TGridMoveLineWub* marker = TGridMoveLineWub::Existing();
  ASSERT_NE(marker, nullptr);
  ASSERT_TRUE(marker->IsShown());
  // Column 1 lands after column 3, which shows at 61..124: the marker stands on the line left of it.
  EXPECT_EQ(marker->GetLeft() + 3, Grid->ClientToScreen({60, 0}).X);
  Release(100, 10);
  ASSERT_EQ(Grid->ColumnMoves.size(), 1u);
  EXPECT_EQ(Grid->ColumnMoves[0], (std::pair<Integer, Integer>{1, 3}));
}

// Dragging a selection past the columns shown, towards the left edge, reaches the further
// columns and scrolls them in.
TEST_F(RightToLeftTest, DraggingPastTheLastColumnShownExtendsAndScrolls) {
  Grid->SetColCount(12);
  ShowForm();
  Press(220, 30);
  ASSERT_EQ(Grid->GetGridState(), gwsSelecting);
  MoveTo(20, 30);
  PassTime(300);
  EXPECT_GT(Grid->GetAnchor().X, 4);
  EXPECT_GT(Grid->GetLeftCol(), 1);
  EXPECT_EQ(Grid->GetCol(), 1);
  Release(20, 30);
  EXPECT_EQ(Grid->GetSelection().Left, 1);
}

}  // namespace
