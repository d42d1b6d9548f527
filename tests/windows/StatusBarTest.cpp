// The status bar: placement along the parent, parts and their texts, simple mode, owner-drawn
// parts and the size grip.

#include "platform/windows/Menus.h"
#include "tests/windows/ComCtlFixture.h"

namespace {

class StatusBarTest : public ComCtlTest {
protected:
  HWND Bar(DWORD style = 0) { return Make(STATUSCLASSNAME, style, {0, 0, 0, 0}, nullptr, 55); }
  static RECT WindowIn(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    POINT tl{r.Left, r.Top};
    ScreenToClient(GetParent(hwnd), &tl);
    return RECT{tl.X, tl.Y, tl.X + r.Right - r.Left, tl.Y + r.Bottom - r.Top};
  }
};

TEST_F(StatusBarTest, SitsAlongTheParentsBottomAndFollowsItsSize) {
  HWND bar = Bar();
  RECT r = WindowIn(bar);
  int h = r.Bottom - r.Top;
  EXPECT_GE(h, 18);
  EXPECT_EQ(r, (RECT{0, 480 - h, 640, 480}));
  SetWindowPos(Parent, nullptr, 0, 0, 500, 300, SWP_NOMOVE | SWP_NOZORDER);
  SendMessage(bar, WM_SIZE, 0, MAKELPARAM(500, 300));
  EXPECT_EQ(WindowIn(bar), (RECT{0, 300 - h, 500, 300}));
  HWND top = Bar(CCS_TOP);
  EXPECT_EQ(WindowIn(top).Top, 0);
  SendMessage(bar, SB_SETMINHEIGHT, 40);
  SendMessage(bar, WM_SIZE, 0, 0);
  EXPECT_EQ(WindowIn(bar).Bottom - WindowIn(bar).Top, 40 + 4);
}

TEST_F(StatusBarTest, PartsRunToTheirRightEdgesAndMinusOneToTheEnd) {
  HWND bar = Bar();
  int edges[] = {100, 250, -1};
  EXPECT_TRUE(SendMessage(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges)));
  EXPECT_FALSE(SendMessage(bar, SB_SETPARTS, 0, reinterpret_cast<LPARAM>(edges)));
  int back[3]{};
  EXPECT_EQ(SendMessage(bar, SB_GETPARTS, 3, reinterpret_cast<LPARAM>(back)), 3);
  EXPECT_EQ(std::vector<int>(back, back + 3), std::vector<int>(edges, edges + 3));
  RECT c;
  GetClientRect(bar, &c);
  const std::pair<int, RECT> cases[] = {
      {0, {0, 2, 100, c.Bottom}}, {1, {102, 2, 250, c.Bottom}}, {2, {252, 2, 640, c.Bottom}}};
  for (auto [index, expected] : cases) {
    RECT r{};
    EXPECT_TRUE(SendMessage(bar, SB_GETRECT, index, reinterpret_cast<LPARAM>(&r)));
    EXPECT_EQ(r, expected) << index;
  }
  RECT none;
  EXPECT_FALSE(SendMessage(bar, SB_GETRECT, 3, reinterpret_cast<LPARAM>(&none)));
  // Each part has its own sunken frame; the gap between frames is the bar's face.
  EXPECT_EQ(ColorOf(WindowPixel(bar, 102, 6)), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(ColorOf(WindowPixel(bar, 101, 6)), GetSysColor(COLOR_BTNFACE));
}

TEST_F(StatusBarTest, TextsKeepTheirTypeAndSimpleModeHasItsOwn) {
  HWND bar = Bar();
  int edges[] = {100, -1};
  SendMessage(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
  EXPECT_TRUE(SendMessage(bar, SB_SETTEXT, 1 | SBT_POPOUT, reinterpret_cast<LPARAM>("Ready\tmid\tright")));
  EXPECT_TRUE(SendMessage(bar, SB_SETTEXT, SB_SIMPLEID, reinterpret_cast<LPARAM>("Loading…")));
  EXPECT_FALSE(SendMessage(bar, SB_SETTEXT, 5, reinterpret_cast<LPARAM>("x")));
  EXPECT_EQ(SendMessage(bar, SB_GETTEXTLENGTH, 1), MAKELRESULT(15, SBT_POPOUT));
  char buffer[64];
  EXPECT_EQ(SendMessage(bar, SB_GETTEXT, 1, reinterpret_cast<LPARAM>(buffer)), MAKELRESULT(15, SBT_POPOUT));
  EXPECT_STREQ(buffer, "Ready\tmid\tright");
  EXPECT_EQ(LOWORD(SendMessage(bar, SB_GETTEXTLENGTH, SB_SIMPLEID)), String("Loading…").size());

  EXPECT_FALSE(SendMessage(bar, SB_ISSIMPLE));
  SendMessage(bar, SB_SIMPLE, TRUE);
  EXPECT_TRUE(SendMessage(bar, SB_ISSIMPLE));
  EXPECT_EQ(Count(SBN_SIMPLEMODECHANGE), 1);
  RECT r;
  EXPECT_TRUE(SendMessage(bar, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&r)));
  EXPECT_EQ(r.Right, 640);
  EXPECT_FALSE(SendMessage(bar, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&r)));
  EXPECT_EQ(ColorOf(WindowPixel(bar, 102, 6)), GetSysColor(COLOR_BTNFACE));  // no part frames in simple mode
  SendMessage(bar, SB_SIMPLE, FALSE);
  EXPECT_STREQ((SendMessage(bar, SB_GETTEXT, 1, reinterpret_cast<LPARAM>(buffer)), buffer), "Ready\tmid\tright");
}

TEST_F(StatusBarTest, OwnerDrawnPartsAreDrawnByTheParent) {
  HWND bar = Bar();
  int edges[] = {120, -1};
  SendMessage(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
  SendMessage(bar, SB_SETTEXT, 0 | SBT_OWNERDRAW, 0x5A5A);
  EXPECT_EQ(SendMessage(bar, SB_GETTEXT, 0, 0), 0x5A5A);
  std::vector<DRAWITEMSTRUCT> draws;
  auto previous = Handlers[Parent];
  Handlers[Parent] = [&](UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
    if (m != WM_DRAWITEM) return previous(m, w, l);
    auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(l);
    draws.push_back(*di);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(di->hDC, &di->rcItem, red);
    DeleteObject(red);
    return TRUE;
  };
  EXPECT_EQ(ColorOf(WindowPixel(bar, 50, 8)), RGB(255, 0, 0));
  ASSERT_FALSE(draws.empty());
  EXPECT_EQ(draws.back().CtlID, 55u);
  EXPECT_EQ(draws.back().itemID, 0u);
  EXPECT_EQ(draws.back().itemData, 0x5A5Au);
  EXPECT_EQ(draws.back().hwndItem, bar);
  EXPECT_EQ(draws.back().rcItem, (RECT{1, 3, 119, draws.back().rcItem.Bottom}));  // inside the frame
}

TEST_F(StatusBarTest, DraggingTheGripSizesTheTopLevelWindow) {
  HWND bar = Bar(SBARS_SIZEGRIP);
  RECT c;
  GetClientRect(bar, &c);
  EXPECT_EQ(ColorOf(WindowPixel(bar, c.Right - 2, c.Bottom - 1)), GetSysColor(COLOR_BTNSHADOW));  // the grip's grooves
  MouseDown(bar, c.Right - 3, c.Bottom - 3);
  MoveMouse(bar, c.Right + 37, c.Bottom + 17);
  MouseUp(bar, c.Right + 37, c.Bottom + 17);
  RECT r;
  GetWindowRect(Parent, &r);
  EXPECT_EQ(r.Right - r.Left, 680);
  EXPECT_EQ(r.Bottom - r.Top, 500);
  EXPECT_EQ(GetCapture(), nullptr);
  // Away from the grip a press does nothing to the window.
  MouseDown(bar, 10, 5);
  MoveMouse(bar, 60, 25);
  MouseUp(bar, 60, 25);
  GetWindowRect(Parent, &r);
  EXPECT_EQ(r.Right - r.Left, 680);
}

}  // namespace
