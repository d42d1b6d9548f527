// Tooltips: when the tip shows and hides on the virtual clock, how texts are found, where the
// tip goes, tracking tips, and a tip that never takes the activation.

#include "tests/windows/ComCtlFixture.h"

namespace {

class ToolTipsTest : public ComCtlTest {
protected:
  HWND Tip = nullptr;
  String Answer = "from the parent";

  void SetUp() override {
    ComCtlTest::SetUp();
    OnNotify = [this](NMHDR* hdr) -> LRESULT {
      if (hdr->code == TTN_GETDISPINFO) {
        auto* di = reinterpret_cast<NMTTDISPINFO*>(hdr);
        snprintf(di->szText, sizeof di->szText, "%s %d", Answer.c_str(), int(hdr->idFrom));
      }
      return 0;
    };
    Tip = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, "", WS_POPUP | DWORD(TTS_ALWAYSTIP), 0, 0, 0, 0, Parent,
                         nullptr, nullptr, nullptr);
    SendMessage(Tip, TTM_SETDELAYTIME, TTDT_INITIAL, 300);
    SendMessage(Tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 2000);
  }
  void AddTool(UINT_PTR id, RECT r, const char* text, UINT flags = TTF_SUBCLASS, HWND hwnd = nullptr) {
    TOOLINFO ti;
    ti.uFlags = flags;
    ti.hwnd = hwnd ? hwnd : Parent;
    ti.uId = id;
    ti.rect = r;
    ti.lpszText = const_cast<char*>(text);
    ASSERT_TRUE(SendMessage(Tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
  }
  String Text(UINT_PTR id, HWND hwnd = nullptr) {
    char buffer[80] = {};
    TOOLINFO ti;
    ti.hwnd = hwnd ? hwnd : Parent;
    ti.uId = id;
    ti.lpszText = buffer;
    SendMessage(Tip, TTM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(&ti));
    return buffer;
  }
  bool Shown() const { return IsWindowVisible(Tip); }
};

TEST_F(ToolTipsTest, ShowsAfterTheInitialDelayAndPopsAfterTheAutoPopDelay) {
  AddTool(1, {10, 10, 110, 40}, "Save the order");
  MoveMouse(Parent, 50, 20);
  Advance(280);
  EXPECT_FALSE(Shown());
  Advance(40);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Count(TTN_SHOW), 1);
  RECT r;
  GetWindowRect(Tip, &r);
  EXPECT_EQ(r.Left, 50);
  EXPECT_EQ(r.Top, 20 + 20);  // below the pointer
  EXPECT_EQ(GetActiveWindow(), Parent);
  EXPECT_TRUE(GetWindowLong(Tip, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_TRUE(GetWindowLong(Tip, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  MoveMouse(Parent, 52, 21);  // moving inside the tool keeps it
  Advance(1900);
  EXPECT_TRUE(Shown());
  Advance(200);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Count(TTN_POP), 1);
  MoveMouse(Parent, 60, 25);  // not again while the mouse stays on the tool
  Advance(500);
  EXPECT_FALSE(Shown());
  MoveMouse(Parent, 300, 300);
  MoveMouse(Parent, 50, 20);
  Advance(400);
  EXPECT_TRUE(Shown());
}

TEST_F(ToolTipsTest, LeavingOrClickingHidesAndTheNextToolIsQuicker) {
  AddTool(1, {10, 10, 110, 40}, "one");
  AddTool(2, {120, 10, 220, 40}, "two");
  MoveMouse(Parent, 50, 20);
  Advance(320);
  ASSERT_TRUE(Shown());
  MoveMouse(Parent, 150, 20);  // straight to another tool: the reshow delay
  EXPECT_FALSE(Shown());
  Advance(110);  // a fifth of the double-click time
  EXPECT_TRUE(Shown());
  MouseDown(Parent, 150, 20);
  EXPECT_FALSE(Shown());
  MouseUp(Parent, 150, 20);
  MoveMouse(Parent, 50, 20);
  Advance(320);
  ASSERT_TRUE(Shown());
  MoveMouse(Parent, 500, 400);  // off every tool
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Count(TTN_SHOW), 3);
  EXPECT_EQ(Count(TTN_POP), 3);
}

// A tool that leaves the screen before its tip is due (its window hidden during a short initial
// delay) gets no tip: nothing is shown for a tool nobody sees. Shown again, it gets its tip.
TEST_F(ToolTipsTest, AToolThatLeavesTheScreenBeforeTheDelayGetsNoTip) {
  SendMessage(Tip, TTM_SETDELAYTIME, TTDT_INITIAL, 30);
  HWND button = Child(Parent, {200, 100, 300, 130});
  AddTool(reinterpret_cast<UINT_PTR>(button), {}, "hidden", TTF_IDISHWND | TTF_SUBCLASS);
  MoveMouse(button, 10, 10);
  ShowWindow(button, SW_HIDE);
  Advance(40);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Count(TTN_SHOW), 0);
  ShowWindow(button, SW_SHOW);
  MoveMouse(Parent, 500, 400);
  MoveMouse(button, 10, 10);
  Advance(40);
  EXPECT_TRUE(Shown());
}

TEST_F(ToolTipsTest, TextsComeFromTheToolOrItsHolder) {
  AddTool(7, {10, 10, 110, 40}, LPSTR_TEXTCALLBACK);
  EXPECT_EQ(Text(7), "from the parent 7");
  Answer = "changed";
  EXPECT_EQ(Text(7), "changed 7");
  TOOLINFO ti;
  ti.hwnd = Parent;
  ti.uId = 7;
  ti.lpszText = const_cast<char*>("fixed");
  SendMessage(Tip, TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&ti));
  EXPECT_EQ(Text(7), "fixed");
  EXPECT_EQ(SendMessage(Tip, TTM_GETTOOLCOUNT), 1);
  EXPECT_FALSE(SendMessage(Tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));  // already there
  SendMessage(Tip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
  EXPECT_EQ(SendMessage(Tip, TTM_GETTOOLCOUNT), 0);
  // No text, no tip.
  AddTool(8, {10, 10, 110, 40}, "");
  MoveMouse(Parent, 50, 20);
  Advance(400);
  EXPECT_FALSE(Shown());
}

TEST_F(ToolTipsTest, WindowToolsAreCentredAndRelayedEventsWork) {
  HWND button = Child(Parent, {200, 100, 300, 130});
  AddTool(reinterpret_cast<UINT_PTR>(button), {}, "centred", TTF_IDISHWND | TTF_CENTERTIP);
  MSG m;
  m.hwnd = button;
  m.message = WM_MOUSEMOVE;
  m.lParam = PointToLParam(10, 10);
  SendMessage(Tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
  SetCursorPos(210, 110);
  Advance(320);
  ASSERT_TRUE(Shown());
  RECT r;
  GetWindowRect(Tip, &r);
  EXPECT_EQ((r.Left + r.Right) / 2, 250);
  EXPECT_EQ(r.Top, 132);
  TTHITTESTINFO hit;
  hit.hwnd = button;
  hit.pt = {5, 5};
  EXPECT_TRUE(SendMessage(Tip, TTM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  EXPECT_EQ(hit.ti.uId, reinterpret_cast<UINT_PTR>(button));
  POINT p{250, 115};
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(Tip, TTM_WINDOWFROMPOINT, 0, reinterpret_cast<LPARAM>(&p))), button);
}

TEST_F(ToolTipsTest, TrackingTipsFollowTheApplicationOnly) {
  AddTool(3, {}, "tracking", TTF_TRACK | TTF_ABSOLUTE);
  SendMessage(Tip, TTM_TRACKPOSITION, 0, MAKELPARAM(400, 300));
  TOOLINFO ti;
  ti.hwnd = Parent;
  ti.uId = 3;
  SendMessage(Tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
  EXPECT_TRUE(Shown());
  RECT r;
  GetWindowRect(Tip, &r);
  EXPECT_EQ(std::pair(r.Left, r.Top), std::pair(400, 300));
  SendMessage(Tip, TTM_TRACKPOSITION, 0, MAKELPARAM(420, 310));
  GetWindowRect(Tip, &r);
  EXPECT_EQ(std::pair(r.Left, r.Top), std::pair(420, 310));
  Advance(5000);  // no auto-pop for tracking tips
  EXPECT_TRUE(Shown());
  SendMessage(Tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&ti));
  EXPECT_FALSE(Shown());
}

TEST_F(ToolTipsTest, InactiveTipsAndInactiveOwnersShowNothing) {
  AddTool(1, {10, 10, 110, 40}, "one");
  SendMessage(Tip, TTM_ACTIVATE, FALSE);
  MoveMouse(Parent, 50, 20);
  Advance(400);
  EXPECT_FALSE(Shown());
  SendMessage(Tip, TTM_ACTIVATE, TRUE);
  HWND quiet = CreateWindowEx(0, TOOLTIPS_CLASS, "", WS_POPUP, 0, 0, 0, 0, Parent, nullptr, nullptr, nullptr);
  TOOLINFO ti;
  ti.uFlags = TTF_SUBCLASS;
  ti.hwnd = Parent;
  ti.uId = 2;
  ti.rect = {120, 10, 220, 40};
  ti.lpszText = const_cast<char*>("two");
  SendMessage(quiet, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
  HWND other = Top(WS_POPUP | WS_VISIBLE, {700, 0, 800, 100});
  SetActiveWindow(other);
  MoveMouse(Parent, 150, 20);
  Advance(800);
  EXPECT_FALSE(IsWindowVisible(quiet));  // without TTS_ALWAYSTIP the holder must be active
  SetActiveWindow(Parent);
  MoveMouse(Parent, 300, 300);
  MoveMouse(Parent, 150, 20);
  Advance(800);
  EXPECT_TRUE(IsWindowVisible(quiet));
  DestroyWindow(quiet);
}

TEST_F(ToolTipsTest, MaxWidthWrapsLongTexts) {
  AddTool(1, {}, "a rather long tip text that will not fit on one short line", TTF_TRACK | TTF_ABSOLUTE);
  TOOLINFO ti;
  ti.hwnd = Parent;
  ti.uId = 1;
  SendMessage(Tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
  RECT wide;
  GetWindowRect(Tip, &wide);
  EXPECT_EQ(SendMessage(Tip, TTM_SETMAXTIPWIDTH, 0, 100), -1);
  SendMessage(Tip, TTM_UPDATE);
  RECT narrow;
  GetWindowRect(Tip, &narrow);
  EXPECT_LE(narrow.Right - narrow.Left, 100 + 10);
  EXPECT_GT(narrow.Bottom - narrow.Top, 2 * (wide.Bottom - wide.Top) - 10);
  EXPECT_EQ(ColorOf(WindowPixel(Tip, 0, 0)), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(ColorOf(WindowPixel(Tip, 2, 2)), GetSysColor(COLOR_INFOBK));
}

}  // namespace
