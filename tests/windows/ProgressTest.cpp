// The progress bar: range, position and step arithmetic, and how the bar is drawn.

#include "tests/windows/ComCtlFixture.h"

namespace {

class ProgressTest : public ComCtlTest {
protected:
  HWND Bar(DWORD style = 0, RECT r = {10, 10, 210, 30}) { return Make(PROGRESS_CLASS, style, r); }
};

TEST_F(ProgressTest, MessagesAnswerThePreviousValues) {
  HWND bar = Bar();
  struct Case {
    UINT Msg;
    WPARAM W;
    LPARAM L;
    LRESULT Result;
    int PosAfter;
  };
  const Case cases[] = {
      {PBM_SETPOS, 40, 0, 0, 40},
      {PBM_DELTAPOS, 15, 0, 40, 55},
      {PBM_SETPOS, 500, 0, 55, 100},                                   // clamped to the range
      {PBM_SETRANGE, 0, MAKELPARAM(10, 50), MAKELRESULT(0, 100), 50},  // the position follows
      {PBM_SETSTEP, 15, 0, 10, 50},
      {PBM_SETPOS, 40, 0, 50, 40},
      {PBM_STEPIT, 0, 0, 40, 15},  // past the end: starts over, keeping the rest
      {PBM_SETRANGE32, WPARAM(-20), 20, MAKELRESULT(10, 50), 15},
      {PBM_DELTAPOS, WPARAM(-100), 0, 15, -20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Msg);
    EXPECT_EQ(SendMessage(bar, c.Msg, c.W, c.L), c.Result);
    EXPECT_EQ(SendMessage(bar, PBM_GETPOS), c.PosAfter);
  }
  PBRANGE range;
  EXPECT_EQ(SendMessage(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), -20);
  EXPECT_EQ(SendMessage(bar, PBM_GETRANGE, FALSE, 0), 20);
  EXPECT_EQ(range.iLow, -20);
  EXPECT_EQ(range.iHigh, 20);
}

TEST_F(ProgressTest, SmoothBarFillsItsShareOfTheWell) {
  HWND bar = Bar(PBS_SMOOTH);  // a 200 x 20 window: the well is 196 pixels wide inside the edges
  SendMessage(bar, PBM_SETPOS, 50);
  COLORREF fill = GetSysColor(COLOR_HIGHLIGHT), face = GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(ColorOf(WindowPixel(bar, 0, 10)), GetSysColor(COLOR_BTNSHADOW));  // the sunken edge
  EXPECT_EQ(ColorOf(WindowPixel(bar, 3, 10)), fill);
  EXPECT_EQ(ColorOf(WindowPixel(bar, 2 + 97, 10)), fill);
  EXPECT_EQ(ColorOf(WindowPixel(bar, 2 + 98, 10)), face);
  EXPECT_EQ(ColorOf(WindowPixel(bar, 190, 10)), face);
  SendMessage(bar, PBM_SETBARCOLOR, 0, RGB(0, 128, 0));
  SendMessage(bar, PBM_SETBKCOLOR, 0, RGB(255, 255, 255));
  EXPECT_EQ(ColorOf(WindowPixel(bar, 50, 10)), RGB(0, 128, 0));
  EXPECT_EQ(ColorOf(WindowPixel(bar, 150, 10)), RGB(255, 255, 255));
}

TEST_F(ProgressTest, BlocksLeaveGapsAndVerticalBarsGrowUpwards) {
  HWND blocks = Bar(0, {10, 10, 210, 30});  // the well is 16 high: blocks of 10 with gaps of 2
  SendMessage(blocks, PBM_SETPOS, 100);
  COLORREF fill = GetSysColor(COLOR_HIGHLIGHT), face = GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(ColorOf(WindowPixel(blocks, 2, 10)), fill);
  EXPECT_EQ(ColorOf(WindowPixel(blocks, 11, 10)), fill);
  EXPECT_EQ(ColorOf(WindowPixel(blocks, 12, 10)), face);
  EXPECT_EQ(ColorOf(WindowPixel(blocks, 13, 10)), face);
  EXPECT_EQ(ColorOf(WindowPixel(blocks, 14, 10)), fill);

  HWND vertical = Bar(PBS_VERTICAL | PBS_SMOOTH, {300, 10, 320, 110});
  SendMessage(vertical, PBM_SETPOS, 25);
  EXPECT_EQ(ColorOf(WindowPixel(vertical, 10, 97)), fill);
  EXPECT_EQ(ColorOf(WindowPixel(vertical, 10, 50)), face);
}

TEST_F(ProgressTest, MarqueeMovesWithTheTimer) {
  HWND bar = Bar(PBS_MARQUEE | PBS_SMOOTH);
  SendMessage(bar, PBM_SETMARQUEE, TRUE, 20);
  auto row = [&] {
    std::vector<COLORREF> r;
    for (int x = 2; x < 198; x += 3) r.push_back(ColorOf(WindowPixel(bar, x, 10)));
    return r;
  };
  Advance(200);
  auto first = row();
  Advance(200);
  EXPECT_NE(row(), first);
  SendMessage(bar, PBM_SETMARQUEE, FALSE, 0);
  auto stopped = row();
  Advance(200);
  EXPECT_EQ(row(), stopped);
}

}  // namespace
