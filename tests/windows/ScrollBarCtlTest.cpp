// The SCROLLBAR class: its messages, the scroll codes its parent hears, and the size grip.

#include "platform/windows/StdCtrls.h"
#include "tests/windows/WinFixture.h"

namespace {

class ScrollBarCtlTest : public WinTest {
protected:
  HWND Parent = nullptr;

  HWND MakeBar(DWORD style, RECT r = {10, 10, 27, 210}) {
    if (!Parent) Parent = Top(WS_POPUP | WS_VISIBLE, {100, 100, 500, 400});
    return CreateWindowEx(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | style, r.Left, r.Top, r.Right - r.Left,
                          r.Bottom - r.Top, Parent, reinterpret_cast<HMENU>(intptr_t(9)), nullptr, nullptr);
  }
  // The scroll codes (and positions) the parent heard from the bar.
  static std::vector<std::pair<int, int>> Heard(HWND bar, UINT msg = WM_VSCROLL) {
    std::vector<std::pair<int, int>> out;
    for (const Logged& l : Log)
      if (l.Msg == msg && L(l.LParam) == bar)
        out.emplace_back(int(SHORT(LOWORD(l.WParam))), int(SHORT(HIWORD(l.WParam))));
    return out;
  }
  static POINT OnScreen(HWND h, int x, int y) {
    POINT p{x, y};
    ClientToScreen(h, &p);
    return p;
  }
};

TEST_F(ScrollBarCtlTest, RangeAndPositionMessages) {
  HWND bar = MakeBar(SBS_VERT);
  EXPECT_EQ(SendMessage(bar, SBM_SETRANGE, 0, 50), 0);
  EXPECT_EQ(SendMessage(bar, SBM_SETPOS, 30, TRUE), 0);
  EXPECT_EQ(SendMessage(bar, SBM_SETPOS, 80, TRUE), 30);
  EXPECT_EQ(SendMessage(bar, SBM_GETPOS, 0, 0), 50);  // clamped to the range
  int lo = -1, hi = -1;
  SendMessage(bar, SBM_GETRANGE, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 50);
  EXPECT_EQ(SendMessage(bar, SBM_SETRANGEREDRAW, 0, 20), 50);
  EXPECT_EQ(SendMessage(bar, SBM_GETPOS, 0, 0), 20);
  // A page limits the position to max - page + 1; the window manager's API reaches the control.
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  si.nMax = 99;
  si.nPage = 10;
  si.nPos = 95;
  EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &si, TRUE), 90);
  SCROLLINFO got;
  got.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &got));
  EXPECT_EQ(got.nMax, 99);
  EXPECT_EQ(got.nPage, 10u);
  EXPECT_EQ(got.nPos, 90);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 90);
  EXPECT_TRUE(SendMessage(bar, SBM_ENABLE_ARROWS, ESB_DISABLE_BOTH, 0));
  EXPECT_FALSE(SendMessage(bar, SBM_ENABLE_ARROWS, ESB_DISABLE_BOTH, 0));
  EXPECT_TRUE(EnableScrollBar(bar, SB_CTL, ESB_ENABLE_BOTH));
}

TEST_F(ScrollBarCtlTest, ClicksSendTheirPartsCodeThenEndScroll) {
  struct Case {
    int Y;
    int Code;
  };
  // 17 wide, 200 tall: arrows of 17 at both ends, range 0..100 with page 20 puts the thumb
  // near the top at position 0.
  const Case cases[] = {{5, SB_LINEUP}, {195, SB_LINEDOWN}, {150, SB_PAGEDOWN}};
  HWND bar = MakeBar(SBS_VERT);
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMax = 100;
  si.nPage = 20;
  si.nPos = 0;
  SetScrollInfo(bar, SB_CTL, &si, TRUE);
  for (const Case& c : cases) {
    Log.clear();
    POINT p = OnScreen(bar, 8, c.Y);
    InjectMouse(p.X, p.Y, TMouseAction::LeftDown);
    InjectMouse(p.X, p.Y, TMouseAction::LeftUp);
    Pump();
    Backend.AdvanceClock(1000);
    EXPECT_EQ(Heard(bar), (std::vector<std::pair<int, int>>{{c.Code, 0}, {SB_ENDSCROLL, 0}})) << c.Y;
  }
  EXPECT_EQ(GetCapture(), nullptr);
  // The parent moves the bar; the pages then lie on both sides of the thumb.
  SendMessage(bar, SBM_SETPOS, 60, TRUE);
  Log.clear();
  POINT p = OnScreen(bar, 8, 30);
  InjectMouse(p.X, p.Y, TMouseAction::LeftDown);
  InjectMouse(p.X, p.Y, TMouseAction::LeftUp);
  Pump();
  EXPECT_EQ(Heard(bar).front().first, SB_PAGEUP);
}

TEST_F(ScrollBarCtlTest, HoldingAnArrowRepeats) {
  HWND bar = MakeBar(SBS_HORZ, {10, 10, 210, 27});
  SendMessage(bar, SBM_SETRANGE, 0, 100);
  Log.clear();
  POINT p = OnScreen(bar, 195, 8);
  InjectMouse(p.X, p.Y, TMouseAction::LeftDown);
  Pump();
  Backend.AdvanceClock(260);  // the first repeat comes after a pause
  Pump();
  Backend.AdvanceClock(60);
  Pump();
  InjectMouse(p.X, p.Y, TMouseAction::LeftUp);
  Pump();
  auto heard = Heard(bar, WM_HSCROLL);
  ASSERT_EQ(heard.size(), 4u);
  EXPECT_EQ(heard[0].first, SB_LINERIGHT);
  EXPECT_EQ(heard[2].first, SB_LINERIGHT);
  EXPECT_EQ(heard[3].first, SB_ENDSCROLL);
}

// A held arrow whose bar leaves the screen (itself or the window it lies in hidden) lets go: the
// parent hears the end of the scrolling and no further steps, and the next press repeats again.
TEST_F(ScrollBarCtlTest, AHeldArrowThatLeavesTheScreenLetsGo) {
  for (bool windowHidden : {false, true}) {
    HWND bar = MakeBar(SBS_HORZ, {10, 10, 210, 27});
    SendMessage(bar, SBM_SETRANGE, 0, 100);
    HWND hidden = windowHidden ? Parent : bar;
    Log.clear();
    POINT p = OnScreen(bar, 195, 8);
    InjectMouse(p.X, p.Y, TMouseAction::LeftDown);
    Pump();
    ShowWindow(hidden, SW_HIDE);
    for (int tick = 0; tick < 10; ++tick) {
      Backend.AdvanceClock(100);
      Pump();
    }
    EXPECT_EQ(Heard(bar, WM_HSCROLL), (std::vector<std::pair<int, int>>{{SB_LINERIGHT, 0}, {SB_ENDSCROLL, 0}}))
        << windowHidden;
    EXPECT_NE(GetCapture(), bar);
    InjectMouse(p.X, p.Y, TMouseAction::LeftUp);
    ShowWindow(hidden, SW_SHOW);
    Pump();
    Log.clear();
    InjectMouse(p.X, p.Y, TMouseAction::LeftDown);
    Pump();
    Backend.AdvanceClock(260);
    Pump();
    InjectMouse(p.X, p.Y, TMouseAction::LeftUp);
    Pump();
    EXPECT_EQ(Heard(bar, WM_HSCROLL).size(), 3u);
    DestroyWindow(bar);
  }
}

TEST_F(ScrollBarCtlTest, DraggingTheThumbTracksThenLands) {
  HWND bar = MakeBar(SBS_VERT);
  SendMessage(bar, SBM_SETRANGE, 0, 100);
  // Without a page the thumb is square (17) at the top of the 166-pixel track.
  Log.clear();
  POINT grab = OnScreen(bar, 8, 17 + 8);
  InjectMouse(grab.X, grab.Y, TMouseAction::LeftDown);
  Pump();
  InjectMouse(grab.X, grab.Y + 75, TMouseAction::Move);
  Pump();
  InjectMouse(grab.X, grab.Y + 300, TMouseAction::Move);
  Pump();
  InjectMouse(grab.X, grab.Y + 300, TMouseAction::LeftUp);
  Pump();
  auto heard = Heard(bar);
  ASSERT_EQ(heard.size(), 4u);
  EXPECT_EQ(heard[0].first, SB_THUMBTRACK);
  EXPECT_EQ(heard[0].second, 50);
  EXPECT_EQ(heard[1], std::make_pair(int(SB_THUMBTRACK), 100));
  EXPECT_EQ(heard[2], std::make_pair(int(SB_THUMBPOSITION), 100));
  EXPECT_EQ(heard[3].first, SB_ENDSCROLL);
  // The position itself is the parent's to set.
  EXPECT_EQ(SendMessage(bar, SBM_GETPOS, 0, 0), 0);
}

TEST_F(ScrollBarCtlTest, KeysScrollWhenFocused) {
  HWND bar = MakeBar(SBS_VERT | WS_TABSTOP);
  SetFocus(bar);
  Log.clear();
  for (int vk : {VK_DOWN, VK_NEXT, VK_HOME}) {
    InjectKey(vk, true);
    InjectKey(vk, false);
  }
  Pump();
  EXPECT_EQ(
      Heard(bar),
      (std::vector<std::pair<int, int>>{
          {SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}, {SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}, {SB_TOP, 0}, {SB_ENDSCROLL, 0}}));
}

TEST_F(ScrollBarCtlTest, TheSizeGripResizesItsWindow) {
  HWND top = Top(WS_POPUP | WS_VISIBLE, {100, 100, 400, 300});
  HWND grip = CreateWindowEx(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_SIZEBOX | SBS_SIZEGRIP, 283, 183, 17, 17,
                             top, nullptr, nullptr, nullptr);
  POINT p = OnScreen(grip, 8, 8);
  InjectMouse(p.X, p.Y, TMouseAction::LeftDown);
  Pump();
  InjectMouse(p.X + 40, p.Y + 25, TMouseAction::Move);
  Pump();
  InjectMouse(p.X + 40, p.Y + 25, TMouseAction::LeftUp);
  Pump();
  RECT r{};
  GetWindowRect(top, &r);
  EXPECT_EQ(r.Right - r.Left, 340);
  EXPECT_EQ(r.Bottom - r.Top, 225);
  EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
