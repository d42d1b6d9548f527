// The menu bar of top-level windows: its place in the non-client area, painting, mouse and
// keyboard entry, and a picture of a window with its bar and open menus.

#include <cstring>
#include <functional>
#include <vector>

#include "platform/testing/TestPixels.h"
#include "tests/Screenshots.h"
#include "tests/windows/MenuFixture.h"

namespace {

// &File (&Open 101, &Save 102) | &Edit (Cu&t 201, &Paste 202) | &Help (right-justified command 301)
struct BarMenu {
  HMENU Bar = CreateMenu();
  HMENU File = CreatePopupMenu();
  HMENU Edit = CreatePopupMenu();
  BarMenu() {
    AppendMenu(File, MF_STRING, 101, "&Open\tCtrl+O");
    AppendMenu(File, MF_STRING, 102, "&Save");
    AppendMenu(Edit, MF_STRING, 201, "Cu&t");
    AppendMenu(Edit, MF_STRING, 202, "&Paste");
    AppendMenu(Bar, MF_POPUP, reinterpret_cast<UINT_PTR>(File), "&File");
    AppendMenu(Bar, MF_POPUP, reinterpret_cast<UINT_PTR>(Edit), "&Edit");
    AppendMenu(Bar, MF_STRING | MF_RIGHTJUSTIFY, 301, "&Help");
  }
};

class MenuBarTest : public MenuTest {
protected:
  BarMenu M;
  void SetUp() override {
    MenuTest::SetUp();
    ASSERT_TRUE(SetMenu(Owner, M.Bar));
    Pump();
    Log.clear();
  }
  POINT BarPoint(int pos) { return ItemOf(M.Bar, pos, Owner)(); }
  std::vector<UINT> Commands() {
    Pump();
    std::vector<UINT> ids;
    for (const Logged& l : OwnerLog({WM_COMMAND})) ids.push_back(LOWORD(l.WParam));
    return ids;
  }
};

TEST_F(MenuBarTest, TheBarTakesItsHeightInsideTheFrame) {
  int cy = GetSystemMetrics(SM_CYMENU);
  struct Case {
    DWORD style;
    DWORD ex;
    int barTop;     // window coordinates
    int clientTop;  // window coordinates
  } cases[] = {
      {WS_POPUP, 0, 0, cy},
      {WS_POPUP | WS_BORDER, 0, 1, 1 + cy},
      {WS_POPUP | WS_BORDER, WS_EX_CLIENTEDGE, 1, 1 + cy + 2},  // the bar sits above the edge
      // Below the caption, inside the sizing frame.
      {WS_OVERLAPPEDWINDOW, 0, 4 + 19, 4 + 19 + cy},
  };
  for (const Case& c : cases) {
    HWND w = Top(c.style | WS_VISIBLE, {50, 50, 450, 300}, c.ex);
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_STRING, 1, "&One");
    ASSERT_TRUE(SetMenu(w, bar));
    RECT wr, cr;
    GetWindowRect(w, &wr);
    GetClientRect(w, &cr);
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    EXPECT_EQ(origin.Y - wr.Top, c.clientTop) << c.style;
    RECT item;
    ASSERT_TRUE(GetMenuItemRect(w, bar, 0, &item));
    EXPECT_EQ(item.Top - wr.Top, c.barTop);
    EXPECT_EQ(item.Bottom - item.Top, cy);
    EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, PointToLParam(item.Left + 2, item.Top + 2)), LRESULT(HTMENU));
    SetMenu(w, nullptr);  // the bar is the caller's again
    GetClientRect(w, &cr);
    origin = POINT{0, 0};
    ClientToScreen(w, &origin);
    EXPECT_EQ(origin.Y - wr.Top, c.clientTop - cy);
    EXPECT_TRUE(IsMenu(bar));
    DestroyMenu(bar);
    DestroyWindow(w);
  }
}

TEST_F(MenuBarTest, ItemsWrapToMoreRowsAndRightJustifyAndGoWithTheWindow) {
  RECT file, help, wr;
  GetWindowRect(Owner, &wr);
  ASSERT_TRUE(GetMenuItemRect(Owner, M.Bar, 0, &file));
  ASSERT_TRUE(GetMenuItemRect(Owner, M.Bar, 2, &help));
  EXPECT_EQ(help.Right, wr.Right);  // right-justified
  EXPECT_EQ(help.Top, file.Top);
  MoveWindow(Owner, 100, 100, 90, 200, TRUE);  // too narrow for one row
  ASSERT_TRUE(GetMenuItemRect(Owner, M.Bar, 2, &help));
  ASSERT_TRUE(GetMenuItemRect(Owner, M.Bar, 0, &file));
  EXPECT_GT(help.Top, file.Top);
  POINT origin{0, 0};
  ClientToScreen(Owner, &origin);
  EXPECT_EQ(origin.Y, help.Bottom);

  EXPECT_FALSE(SetMenu(Child(Owner, {0, 0, 10, 10}), M.Bar));  // children carry no bar
  DestroyWindow(Owner);
  EXPECT_FALSE(IsMenu(M.Bar));
  EXPECT_FALSE(IsMenu(M.File));
}

TEST_F(MenuBarTest, TheBarIsPaintedWithTheMenuColours) {
  RECT item, wr;
  GetMenuItemRect(Owner, M.Bar, 1, &item);
  GetWindowRect(Owner, &wr);
  EXPECT_EQ(ColorOf(ComposedPixel(Owner, item.Left - wr.Left + 1, 1)), GetSysColor(COLOR_MENU));
  HiliteMenuItem(Owner, M.Bar, 1, MF_BYPOSITION | MF_HILITE);
  EXPECT_EQ(ColorOf(ComposedPixel(Owner, item.Left - wr.Left + 1, 1)), GetSysColor(COLOR_HIGHLIGHT));
}

TEST_F(MenuBarTest, AClickOpensThePopupUnderTheItemAndAnItemClickRunsIt) {
  RECT item;
  GetMenuItemRect(Owner, M.Bar, 1, &item);
  ClickNow(BarPoint(1));
  Then([&] {
    EXPECT_EQ(Hilited(M.Bar), 1);
    RECT popup;
    GetWindowRect(FindWindow("#32768", ""), &popup);
    EXPECT_EQ(popup.Left, item.Left);
    EXPECT_EQ(popup.Top, item.Bottom);
  });
  MoveTo([&] { return BarPoint(0); });  // sliding along the bar switches menus
  Then([&] {
    EXPECT_EQ(Hilited(M.Bar), 0);
    EXPECT_EQ(PopupsShown(), 1);
    EXPECT_TRUE(IsWindowVisible(FindWindow("#32768", "")));
  });
  ClickAt(ItemOf(M.File, 1));
  Pump();  // delivers the first click, which runs the whole session
  EXPECT_EQ(Commands(), std::vector<UINT>{102});
  auto enter = OwnerLog({WM_ENTERMENULOOP, WM_EXITMENULOOP});
  ASSERT_EQ(enter.size(), 2u);
  EXPECT_EQ(enter[0].WParam, WPARAM(FALSE));  // the bar, not a shortcut menu
  auto init = OwnerLog({WM_INITMENU});
  ASSERT_EQ(init.size(), 1u);
  EXPECT_EQ(init[0].WParam, reinterpret_cast<WPARAM>(M.Bar));
  EXPECT_EQ(Hilited(M.Bar), -1);
}

TEST_F(MenuBarTest, ASecondClickOnTheOpenItemClosesTheMenu) {
  ClickNow(BarPoint(0));
  ClickAt([&] { return BarPoint(0); });
  Pump();
  EXPECT_EQ(PopupsShown(), 0);
  EXPECT_TRUE(Commands().empty());
}

TEST_F(MenuBarTest, AltAloneEntersTheBarAndArrowsWalkIt) {
  InjectKey(VK_MENU, true);
  InjectKey(VK_MENU, false);
  Key(VK_LEFT);  // wraps to Help
  Then([&] {
    EXPECT_EQ(Hilited(M.Bar), 2);
    EXPECT_EQ(PopupsShown(), 0);
  });
  Key(VK_RIGHT);  // File again
  Key(VK_DOWN);   // opens it, its first item selected
  Then([&] {
    EXPECT_EQ(PopupsShown(), 1);
    EXPECT_EQ(Hilited(M.File), 0);
  });
  Key(VK_RIGHT);  // the next bar item's menu opens in its place
  Then([&] {
    EXPECT_EQ(Hilited(M.Bar), 1);
    EXPECT_EQ(Hilited(M.Edit), 0);
  });
  Key(VK_ESCAPE);  // back to the bar
  Then([&] {
    EXPECT_EQ(PopupsShown(), 0);
    EXPECT_EQ(Hilited(M.Bar), 1);
  });
  Key(VK_RETURN);  // opens Edit again
  Key(VK_DOWN);
  Key(VK_RETURN);  // Paste
  Pump();
  EXPECT_EQ(Commands(), std::vector<UINT>{202});
}

// With no menu open, only a bar item lit (after Escape closed its menu, or Alt entered the bar), a
// press elsewhere leaves the bar and does what it was aimed at: the button under it is pressed,
// with no second click needed.
TEST_F(MenuBarTest, APressElsewhereWithOnlyTheBarLitLeavesItAndActsAtOnce) {
  const HWND button = Child(Owner, {20, 40, 120, 80});
  RECT buttonOnScreen;
  GetWindowRect(button, &buttonOnScreen);
  const POINT inButton{buttonOnScreen.Left + 10, buttonOnScreen.Top + 10};
  struct Case {
    const char* how;
    std::function<void()> lightTheBar;
  };
  const Case cases[] = {
      {"Escape after a click opened a menu",
       [&] {
         ClickNow(BarPoint(0));
         Key(VK_ESCAPE);
       }},
      {"Alt alone",
       [&] {
         InjectKey(VK_MENU, true);
         InjectKey(VK_MENU, false);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Log.clear();
    c.lightTheBar();
    Then([&] {
      EXPECT_EQ(PopupsShown(), 0);
      EXPECT_GE(Hilited(M.Bar), 0);
    });
    ClickAt([&] { return inButton; });
    Pump();
    Pump();
    EXPECT_EQ(Hilited(M.Bar), -1);
    EXPECT_EQ(GetCapture(), nullptr);
    std::vector<HWND> pressed;
    for (const Logged& l : Only({WM_LBUTTONDOWN, WM_LBUTTONUP})) pressed.push_back(l.Hwnd);
    EXPECT_EQ(pressed, (std::vector<HWND>{button, button}));
    EXPECT_TRUE(Commands().empty());
  }
}

// A press outside an open menu closes it and goes no further.
TEST_F(MenuBarTest, APressOutsideAnOpenMenuOnlyClosesIt) {
  const HWND button = Child(Owner, {20, 200, 120, 240});
  RECT buttonOnScreen;
  GetWindowRect(button, &buttonOnScreen);
  ClickNow(BarPoint(0));
  ClickAt([&] { return POINT{buttonOnScreen.Left + 10, buttonOnScreen.Top + 10}; });
  Pump();
  Pump();
  EXPECT_EQ(PopupsShown(), 0);
  EXPECT_EQ(Hilited(M.Bar), -1);
  for (const Logged& l : Only({WM_LBUTTONDOWN})) EXPECT_NE(l.Hwnd, button);
}

TEST_F(MenuBarTest, F10EntersTheBarWithTheFirstItemAndAltLeavesIt) {
  Then([&] { EXPECT_EQ(Hilited(M.Bar), 0); });
  Key(VK_MENU);
  InjectKey(VK_F10, true);
  InjectKey(VK_F10, false);
  Pump();  // F10 released enters the bar; Alt pressed there leaves it
  EXPECT_EQ(Hilited(M.Bar), -1);
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(OwnerLog({WM_EXITMENULOOP}).size(), 1u);
}

TEST_F(MenuBarTest, AltWithAnOtherKeyDoesNotEnterTheBar) {
  InjectKey(VK_MENU, true);
  InjectKey(VK_F5, true);
  InjectKey(VK_F5, false);
  InjectKey(VK_MENU, false);
  Pump();
  EXPECT_TRUE(OwnerLog({WM_ENTERMENULOOP}).empty());
}

TEST_F(MenuBarTest, AltLetterOpensThatItemAndLettersRunItsCommands) {
  Then([&] {
    EXPECT_EQ(Hilited(M.Bar), 1);
    EXPECT_EQ(Hilited(M.Edit), 0);
  });
  Then([] { InjectText("t"); });
  InjectKey(VK_MENU, true);
  InjectKey('E', true);
  InjectKey('E', false);
  InjectKey(VK_MENU, false);
  Pump();
  EXPECT_EQ(Commands(), std::vector<UINT>{201});

  // A letter with no bar item: the owner is asked and nothing opens.
  Log.clear();
  InjectKey(VK_MENU, true);
  InjectKey('Q', true);
  InjectKey('Q', false);
  InjectKey(VK_MENU, false);
  Pump();
  EXPECT_EQ(OwnerLog({WM_MENUCHAR}).size(), 1u);
  EXPECT_TRUE(OwnerLog({WM_ENTERMENULOOP}).empty());
}

TEST_F(MenuBarTest, AltSpaceOpensTheSystemMenuWhoseCommandsAreSystemCommands) {
  SetWindowLong(Owner, GWL_STYLE, GetWindowLong(Owner, GWL_STYLE) | WS_SYSMENU);
  HMENU sys = GetSystemMenu(Owner, FALSE);
  ASSERT_TRUE(IsMenu(sys));
  EXPECT_EQ(GetMenuDefaultItem(sys, FALSE, 0), UINT(SC_CLOSE));
  Then([] { InjectText("n"); });  // Mi&nimize
  SetWindowLong(Owner, GWL_STYLE, GetWindowLong(Owner, GWL_STYLE) | WS_MINIMIZEBOX);
  SendMessage(Owner, WM_SYSCOMMAND, SC_KEYMENU, ' ');
  Pump();
  auto sc = OwnerLog({WM_SYSCOMMAND});
  ASSERT_EQ(sc.size(), 2u);
  EXPECT_EQ(sc[1].WParam, WPARAM(SC_MINIMIZE));
  EXPECT_TRUE(IsIconic(Owner));
  EXPECT_EQ(GetSystemMenu(Owner, TRUE), nullptr);
  EXPECT_FALSE(IsMenu(sys));
}

// A picture of a window with its bar and an open menu with a submenu.
TEST_F(MenuBarTest, Screenshot) {
  HMENU recent = CreatePopupMenu();
  AppendMenu(recent, MF_STRING, 401, "&1 orders.csv");
  AppendMenu(recent, MF_STRING | MF_CHECKED, 402, "&2 customers.csv");
  AppendMenu(M.File, MF_SEPARATOR, 0);
  AppendMenu(M.File, MF_STRING | MF_CHECKED, 103, "&Toolbar");
  AppendMenu(M.File, MF_STRING, 104, "&Large icons");
  AppendMenu(M.File, MF_STRING, 105, "&Small icons");
  CheckMenuRadioItem(M.File, 104, 105, 105, MF_BYCOMMAND);
  AppendMenu(M.File, MF_STRING | MF_GRAYED, 106, "&Print...\tCtrl+P");
  AppendMenu(M.File, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), "&Recent files");
  AppendMenu(M.File, MF_SEPARATOR, 0);
  AppendMenu(M.File, MF_STRING, 107, "E&xit\tAlt+F4");
  SetMenuDefaultItem(M.File, 101, FALSE);
  MoveWindow(Owner, 20, 20, 420, 260, TRUE);

  for (int i = 0; i < 7; ++i) Key(VK_DOWN);  // opens File, then down onto "Recent files"
  Key(VK_RIGHT);
  Key(VK_DOWN);
  Then([&] {
    EXPECT_EQ(PopupsShown(), 2);
    HBITMAP shot = ScreenArea({0, 0, 560, 360});
    EXPECT_TRUE(MatchesReference(shot, "menus.png"));
    DeleteObject(shot);
  });
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  SendMessage(Owner, WM_SYSCOMMAND, SC_KEYMENU, 0);
}

}  // namespace
