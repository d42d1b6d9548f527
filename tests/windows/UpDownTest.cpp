// The up-down control: range and position, the buddy, steps asked of the parent, wrapping and
// the auto-repeat of a held button.

#include "tests/windows/ComCtlFixture.h"

namespace {

class UpDownTest : public ComCtlTest {
protected:
  // A plain window standing in for an edit box: it keeps its text.
  HWND Buddy(RECT r = {10, 10, 110, 32}) { return Child(Parent, r, WS_CHILD | WS_VISIBLE, 0, 7); }
  HWND Spin(DWORD style, RECT r = {200, 10, 216, 32}) { return Make(UPDOWN_CLASS, style, r); }
  std::vector<std::pair<int, int>> Deltas;  // iPos, iDelta of each UDN_DELTAPOS
  bool Refuse = false;

  void SetUp() override {
    ComCtlTest::SetUp();
    OnNotify = [this](NMHDR* hdr) -> LRESULT {
      if (hdr->code != UDN_DELTAPOS) return 0;
      auto* nm = reinterpret_cast<NMUPDOWN*>(hdr);
      Deltas.emplace_back(nm->iPos, nm->iDelta);
      return Refuse;
    };
  }
  int Pos(HWND spin) { return int(SendMessage(spin, UDM_GETPOS32, 0, 0)); }
};

TEST_F(UpDownTest, RangeDefaultsBackwardsAndClampsThePosition) {
  HWND spin = Spin(0);
  EXPECT_EQ(SendMessage(spin, UDM_GETRANGE), MAKELRESULT(0, 100));  // upper 0, lower 100
  SendMessage(spin, UDM_SETRANGE32, WPARAM(-5), 1000);
  int lo = 0, hi = 0;
  SendMessage(spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
  EXPECT_EQ(std::pair(lo, hi), std::pair(-5, 1000));
  EXPECT_EQ(SendMessage(spin, UDM_SETPOS32, 0, 2000), 0);
  EXPECT_EQ(Pos(spin), 1000);
  EXPECT_EQ(SendMessage(spin, UDM_SETPOS, 0, MAKELPARAM(WORD(-9), 0)), 1000);
  EXPECT_EQ(Pos(spin), -5);
  EXPECT_EQ(SendMessage(spin, UDM_SETBASE, 7), 0);  // only 10 and 16
  EXPECT_EQ(SendMessage(spin, UDM_SETBASE, 16), 10);
}

TEST_F(UpDownTest, AClickAsksTheParentThenReportsThePosition) {
  HWND buddy = Buddy();
  HWND spin = Spin(UDS_SETBUDDYINT);
  SendMessage(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy));
  SendMessage(spin, UDM_SETRANGE32, 0, 5000);
  SendMessage(spin, UDM_SETPOS32, 0, 999);
  EXPECT_EQ(GetWindowText(buddy), "999");
  Click(spin, 8, 3);  // the upper half
  EXPECT_EQ(Deltas, (std::vector<std::pair<int, int>>{{999, 1}}));
  EXPECT_EQ(Pos(spin), 1000);
  EXPECT_EQ(GetWindowText(buddy), "1,000");
  ASSERT_EQ(Scrolls.size(), 2u);
  EXPECT_EQ(Scrolls[0], std::pair(UINT(WM_VSCROLL), MAKEWPARAM(SB_THUMBPOSITION, 1000)));
  EXPECT_EQ(LOWORD(Scrolls[1].second), SB_ENDSCROLL);
  EXPECT_EQ(GetFocus(), buddy);

  Refuse = true;
  Click(spin, 8, 18);  // the lower half, refused
  EXPECT_EQ(Deltas.back(), std::pair(1000, -1));
  EXPECT_EQ(Pos(spin), 1000);
  EXPECT_EQ(Scrolls.size(), 3u);  // only the end of the scroll
}

TEST_F(UpDownTest, LimitsStopOrWrap) {
  struct Case {
    DWORD Style;
    int Start;
    int Key;
    int Expected;
  };
  const Case cases[] = {
      {0, 10, VK_UP, 10},
      {UDS_WRAP, 10, VK_UP, 0},
      {0, 0, VK_DOWN, 0},
      {UDS_WRAP, 0, VK_DOWN, 10},
      {UDS_WRAP, 5, VK_UP, 6},
      {UDS_HORZ, 5, VK_RIGHT, 6},
      {UDS_HORZ | UDS_WRAP, 0, VK_LEFT, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Style * 1000 + c.Start);
    HWND spin = Spin(c.Style);
    SendMessage(spin, UDM_SETRANGE32, 0, 10);
    SendMessage(spin, UDM_SETPOS32, 0, c.Start);
    SetFocus(spin);
    PressKey(c.Key);
    EXPECT_EQ(Pos(spin), c.Expected);
    EXPECT_EQ(Scrolls.back().first, UINT((c.Style & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL));
    DestroyWindow(spin);
  }
}

TEST_F(UpDownTest, HoldingRepeatsAndAccelerates) {
  HWND spin = Spin(0);
  SendMessage(spin, UDM_SETRANGE32, 0, 10000);
  MouseDown(spin, 8, 3);
  EXPECT_EQ(Pos(spin), 1);
  Advance(390);  // the first repeat waits 400 ms
  EXPECT_EQ(Pos(spin), 1);
  Advance(20);
  EXPECT_EQ(Pos(spin), 2);
  Advance(1000);  // every 100 ms
  EXPECT_EQ(Pos(spin), 12);
  Advance(1000);  // past two seconds: steps of 5
  EXPECT_GT(Pos(spin), 12 + 10);
  int held = Pos(spin);
  EXPECT_EQ(Deltas.back().second, 5);
  MouseUp(spin, 8, 3);
  Advance(500);
  EXPECT_EQ(Pos(spin), held);
  UDACCEL fast[] = {{0, 3}};
  SendMessage(spin, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(fast));
  Click(spin, 8, 3);
  EXPECT_EQ(Pos(spin), held + 3);
}

// A held button whose control leaves the screen (itself or the window it lies in hidden) lets go:
// it steps no value nobody sees, and the next press repeats again.
TEST_F(UpDownTest, AHeldButtonThatLeavesTheScreenLetsGo) {
  for (bool windowHidden : {false, true}) {
    HWND spin = Spin(0);
    SendMessage(spin, UDM_SETRANGE32, 0, 10000);
    HWND hidden = windowHidden ? Parent : spin;
    MouseDown(spin, 8, 3);
    ShowWindow(hidden, SW_HIDE);
    Advance(1000);
    EXPECT_EQ(Pos(spin), 1) << windowHidden;
    EXPECT_NE(GetCapture(), spin);
    MouseUp(spin, 8, 3);
    ShowWindow(hidden, SW_SHOW);
    MouseDown(spin, 8, 3);
    Advance(410);
    EXPECT_EQ(Pos(spin), 3);
    MouseUp(spin, 8, 3);
    DestroyWindow(spin);
  }
}

TEST_F(UpDownTest, BuddyIsAlignedTakenAutomaticallyAndLendsItsArrowKeys) {
  HWND buddy = Buddy({10, 10, 110, 32});
  HWND spin = Make(UPDOWN_CLASS, UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_SETBUDDYINT | UDS_NOTHOUSANDS,
                   {0, 0, 16, 10});
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(spin, UDM_GETBUDDY)), buddy);
  RECT b, s;
  GetWindowRect(buddy, &b);
  GetWindowRect(spin, &s);
  EXPECT_EQ(b.Right - b.Left, 100 - 16 + 2);
  EXPECT_EQ(s.Left, b.Right - 2);
  EXPECT_EQ(s.Bottom - s.Top, 22);
  SendMessage(spin, UDM_SETRANGE32, 0, 100000);
  SendMessage(spin, UDM_SETPOS32, 0, 4999);
  SetFocus(buddy);
  PressKey(VK_UP);
  EXPECT_EQ(GetWindowText(buddy), "5000");
  // The buddy's text is the position: bad text is an error and keeps the last good one.
  SetWindowText(buddy, "12,345");
  BOOL error = TRUE;
  EXPECT_EQ(SendMessage(spin, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), 12345);
  EXPECT_FALSE(error);
  SetWindowText(buddy, "12x");
  EXPECT_EQ(HIWORD(SendMessage(spin, UDM_GETPOS)), 1);
  EXPECT_EQ(Pos(spin), 12345);
  SendMessage(spin, UDM_SETBASE, 16);
  EXPECT_EQ(GetWindowText(buddy), "0x3039");
  // The buddy going first leaves the control working without it.
  DestroyWindow(buddy);
  SetFocus(spin);
  PressKey(VK_UP);
  EXPECT_EQ(Pos(spin), 12346);
}

}  // namespace
