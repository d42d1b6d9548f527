// How the visible tabs of a strip are counted into rows, placed, stretched and rotated.

#include <gtest/gtest.h>

#include "controls/tabs/QorTabRows.h"

namespace {

TQorRowSettings Settings(bool multiLine, Integer available) {
  TQorRowSettings s;
  s.MultiLine = multiLine;
  s.Available = available;
  s.FixedDimension = 19;
  s.AreaThickness = 33;  // two rows: 19 + (19 - 5)
  return s;
}

TEST(QorTabRows, RowsAreAddedUntilEveryTabFitsAndALongTabStandsAlone) {
  struct Case {
    bool MultiLine;
    Integer Available;
    std::vector<Integer> Lengths;
    Integer Rows;
  };
  for (const Case& c : std::vector<Case>{
           {false, 100, {50, 50, 50}, 1},  // single line never wraps
           {true, 200, {50, 50, 50}, 1},   // all fit
           {true, 120, {50, 50, 50}, 2},   // 102 + 50 reaches 120
           {true, 100, {30, 150, 30}, 3},  // the long tab takes a row alone
           {true, 100, {150}, 1},          // alone on the only row
           {true, 100, {}, 1},
       }) {
    EXPECT_EQ(CountTabRows(Settings(c.MultiLine, c.Available), c.Lengths), c.Rows)
        << c.MultiLine << "/" << c.Available << "/" << c.Lengths.size();
  }
}

TEST(QorTabRows, PlacementWalksAlongTheRowAndOverlapsNeighbours) {
  TQorRowSettings s = Settings(false, 500);
  s.Margin = 4;
  s.Overlap = 9;
  auto placed = PlaceTabs(s, 1, {50, 40, 30});
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_EQ(placed[0].TabRect, TRect(4, 14, 54, 33)) << "the row next to the card";
  EXPECT_EQ(placed[1].TabRect, TRect(46, 14, 86, 33));
  EXPECT_EQ(placed[2].TabRect, TRect(78, 14, 108, 33));
  s.MultiLine = true;
  s.Available = 110;
  placed = PlaceTabs(s, 2, {50, 40, 30});
  EXPECT_EQ(placed[1].Row, 0);
  EXPECT_EQ(placed[2].Row, 1) << "78 + 30 reaches 110 - 5";
  EXPECT_EQ(placed[2].TabRect, TRect(4, 0, 34, 19)) << "one row further out";
  s.MultiLine = false;
  s.Reverse = true;
  s.Available = 500;
  placed = PlaceTabs(s, 1, {50, 40});
  // Leftward from -4: (-54, -4), then (-86, -46); x ends at -78, so the walk shifts by 74.
  EXPECT_EQ(placed[0].TabRect, TRect(20, 14, 70, 33));
  EXPECT_EQ(placed[1].TabRect, TRect(-12, 14, 28, 33));
}

TEST(QorTabRows, AlignedRowsFillTheLength) {
  TQorRowSettings s = Settings(true, 120);
  std::vector<TQorPlacedTab> tabs = {{TRect(0, 14, 50, 33), 0}, {TRect(51, 14, 101, 33), 0}, {TRect(0, 0, 30, 19), 1}};
  AlignTabRows(s, 2, 125, 0, tabs);
  // Row 0: 125 - 5 - 101 = 19 free: 10 and 9.
  EXPECT_EQ(tabs[0].TabRect, TRect(0, 14, 60, 33));
  EXPECT_EQ(tabs[1].TabRect, TRect(61, 14, 120, 33));
  EXPECT_EQ(tabs[2].TabRect, TRect(0, 0, 120, 19)) << "the last row is aligned too";
}

TEST(QorTabRows, TheSelectedRowMovesNextToTheCard) {
  std::vector<TQorPlacedTab> tabs = {{TRect(0, 28, 40, 47), 0}, {TRect(0, 14, 40, 33), 1}, {TRect(0, 0, 40, 19), 2}};
  BringRowToCard(tabs, 2);
  EXPECT_EQ(tabs[2].Row, 0);
  EXPECT_EQ(tabs[2].TabRect, TRect(0, 28, 40, 47));
  EXPECT_EQ(tabs[0].Row, 1);
  EXPECT_EQ(tabs[0].TabRect, TRect(0, 14, 40, 33));
  EXPECT_EQ(tabs[1].Row, 2);
  EXPECT_EQ(tabs[1].TabRect, TRect(0, 0, 40, 19));
}

}  // namespace
