// Windows: creation and destruction order, the tree and z-order, data, hit tests and frames.

#include "platform/windows/Menus.h"
#include "platform/windows/StdCtrls.h"
#include "tests/windows/WinFixture.h"

namespace {

class WindowsTest : public WinTest {};

TEST_F(WindowsTest, CreationSendsItsMessagesInOrder) {
  HWND parent = Top();
  Log.clear();
  HWND c = Child(parent, {5, 6, 55, 46}, WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 7);
  std::vector<UINT> mine;
  for (const Logged& l : Log)
    if (l.Hwnd == c) mine.push_back(l.Msg);
  EXPECT_EQ(mine, (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW,
                                     WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}));
  auto notes = Only({WM_PARENTNOTIFY});
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].WParam, MAKEWPARAM(WM_CREATE, 7));
  EXPECT_EQ(L(notes[0].LParam), c);
  auto size = Only({WM_SIZE});
  EXPECT_EQ(size[0].LParam, MAKELPARAM(48, 38));  // inside the 1-pixel border
  EXPECT_EQ(GetWindowText(c), "child");
  EXPECT_EQ(GetDlgCtrlID(c), 7);
  EXPECT_EQ(GetDlgItem(parent, 7), c);
}

TEST_F(WindowsTest, ARefusedCreationLeavesNoWindow) {
  HWND parent = Top();
  int created = 0;
  EnumChildWindows(
      parent,
      [&](HWND, LPARAM) {
        ++created;
        return TRUE;
      },
      0);
  // WM_CREATE answering -1 destroys the window being created.
  WNDCLASS wc;
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    return m == WM_CREATE ? -1 : DefWindowProc(h, m, w, l);
  };
  wc.lpszClassName = "Refuser";
  RegisterClass(wc);
  EXPECT_EQ(CreateWindowEx(0, "Refuser", "", WS_CHILD, 0, 0, 5, 5, parent, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(CreateWindowEx(0, "TestWnd", "", WS_CHILD, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr), nullptr);
  int after = 0;
  EnumChildWindows(
      parent,
      [&](HWND, LPARAM) {
        ++after;
        return TRUE;
      },
      0);
  EXPECT_EQ(after, created);
  EXPECT_TRUE(UnregisterClass("Refuser", nullptr));
}

TEST_F(WindowsTest, DestroyGoesOwnedFirstThenTopDownThenBottomUp) {
  HWND owner = Top();
  HWND a = Child(owner, {0, 0, 50, 50}, WS_CHILD | WS_VISIBLE, WS_EX_NOPARENTNOTIFY);
  HWND a1 = Child(a, {0, 0, 10, 10}, WS_CHILD | WS_VISIBLE, WS_EX_NOPARENTNOTIFY);
  HWND popup = Top(WS_POPUP | WS_VISIBLE, {0, 0, 20, 20}, 0, "TestWnd", owner);
  EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
  EXPECT_EQ(GetParent(popup), owner);
  Log.clear();
  EXPECT_TRUE(DestroyWindow(owner));
  EXPECT_EQ(Pairs(Only({WM_DESTROY, WM_NCDESTROY})), (std::vector<std::pair<HWND, UINT>>{{popup, WM_DESTROY},
                                                                                         {popup, WM_NCDESTROY},
                                                                                         {owner, WM_DESTROY},
                                                                                         {a, WM_DESTROY},
                                                                                         {a1, WM_DESTROY},
                                                                                         {a1, WM_NCDESTROY},
                                                                                         {a, WM_NCDESTROY},
                                                                                         {owner, WM_NCDESTROY}}));
  for (HWND h : {owner, a, a1, popup}) EXPECT_FALSE(IsWindow(h));
  EXPECT_FALSE(DestroyWindow(owner));
}

TEST_F(WindowsTest, ZOrderFollowsSetWindowPos) {
  HWND p = Top();
  HWND a = Child(p, {0, 0, 10, 10}, WS_CHILD, 0, 1);
  HWND b = Child(p, {0, 0, 10, 10}, WS_CHILD, 0, 2);
  HWND c = Child(p, {0, 0, 10, 10}, WS_CHILD, 0, 3);
  auto order = [&] {
    std::vector<HWND> v;
    for (HWND h = GetWindow(p, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) v.push_back(h);
    return v;
  };
  // New children go to the bottom: the z-order reads in the order of creation (tab order).
  EXPECT_EQ(order(), (std::vector<HWND>{a, b, c}));
  SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(order(), (std::vector<HWND>{c, a, b}));
  SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(order(), (std::vector<HWND>{a, b, c}));
  SetWindowPos(a, c, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(order(), (std::vector<HWND>{b, c, a}));
  EXPECT_EQ(GetWindow(c, GW_HWNDPREV), b);
  EXPECT_EQ(GetWindow(a, GW_HWNDFIRST), b);
  EXPECT_EQ(GetWindow(b, GW_HWNDLAST), a);
  EXPECT_EQ(GetTopWindow(p), b);
}

TEST_F(WindowsTest, TopmostWindowsStayAbove) {
  HWND plain = Top();
  HWND topmost = Top(WS_POPUP | WS_VISIBLE, {0, 0, 10, 10}, WS_EX_TOPMOST);
  HWND later = Top();
  EXPECT_EQ(GetTopWindow(nullptr), topmost);
  EXPECT_EQ(GetWindow(topmost, GW_HWNDNEXT), later);
  SetWindowPos(plain, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetTopWindow(nullptr), plain);
  EXPECT_TRUE(GetWindowLongPtr(plain, GWL_EXSTYLE) & WS_EX_TOPMOST);
  SetWindowPos(plain, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetTopWindow(nullptr), topmost);
}

TEST_F(WindowsTest, MovingSendsChangingChangedMoveAndSize) {
  HWND p = Top();
  HWND c = Child(p, {0, 0, 40, 30});
  Log.clear();
  MoveWindow(c, 10, 20, 40, 30, TRUE);
  EXPECT_EQ(Pairs(Only({WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE})),
            (std::vector<std::pair<HWND, UINT>>{{c, WM_WINDOWPOSCHANGING}, {c, WM_WINDOWPOSCHANGED}, {c, WM_MOVE}}));
  EXPECT_EQ(Only({WM_MOVE})[0].LParam, MAKELPARAM(10, 20));
  Log.clear();
  SetWindowPos(c, nullptr, 0, 0, 60, 35, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(Pairs(Only({WM_MOVE, WM_SIZE})), (std::vector<std::pair<HWND, UINT>>{{c, WM_SIZE}}));
  RECT r;
  GetWindowRect(c, &r);
  EXPECT_EQ(r, (RECT{110, 120, 170, 155}));
  POINT pt{1, 2};
  ClientToScreen(c, &pt);
  EXPECT_EQ(pt, (POINT{111, 122}));
  ScreenToClient(p, &pt);
  EXPECT_EQ(pt, (POINT{11, 22}));
  POINT pts[1] = {{0, 0}};
  MapWindowPoints(c, p, pts, 1);
  EXPECT_EQ(pts[0], (POINT{10, 20}));
}

TEST_F(WindowsTest, ShowAndHideReportVisibility) {
  HWND p = Top(WS_POPUP);
  HWND c = Child(p, {0, 0, 10, 10});
  EXPECT_FALSE(IsWindowVisible(c));  // its parent is hidden
  EXPECT_FALSE(ShowWindow(p, SW_SHOW));
  EXPECT_TRUE(IsWindowVisible(c));
  Log.clear();
  EXPECT_TRUE(ShowWindow(c, SW_HIDE));
  EXPECT_EQ(Only({WM_SHOWWINDOW})[0].WParam, WPARAM(FALSE));
  EXPECT_FALSE(IsWindowVisible(c));
  EXPECT_FALSE(ShowWindow(c, SW_HIDE));
}

// Every class answers WM_GETTEXT the same way: the bytes that fit without cutting a character.
TEST_F(WindowsTest, GetTextNeverCutsACharacterInAnyClass) {
  HWND top = Top();
  HWND edit = CreateWindowEx(0, "EDIT", "ab系c", WS_CHILD, 0, 0, 80, 20, top, nullptr, nullptr, nullptr);
  HWND combo =
      CreateWindowEx(0, "COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 30, 80, 90, top, nullptr, nullptr, nullptr);
  SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("ab系c"));
  SendMessage(combo, CB_SETCURSEL, 0, 0);
  SetWindowText(top, "ab系c");
  struct Case {
    WPARAM size;
    LRESULT copied;
    const char* text;
  } cases[] = {{7, 6, "ab系c"}, {6, 5, "ab系"}, {5, 2, "ab"}, {1, 0, ""}};
  for (HWND w : {top, edit, combo}) {
    for (const auto& c : cases) {
      char buffer[8] = "#######";
      EXPECT_EQ(SendMessage(w, WM_GETTEXT, c.size, reinterpret_cast<LPARAM>(buffer)), c.copied)
          << GetClassName(w) << " " << c.size;
      EXPECT_STREQ(buffer, c.text) << GetClassName(w) << " " << c.size;
    }
    EXPECT_EQ(SendMessage(w, WM_GETTEXT, 8, 0), 0) << GetClassName(w) << ": no buffer";
    EXPECT_EQ(SendMessage(w, WM_GETTEXTLENGTH, 0, 0), 6) << GetClassName(w);
  }
}

TEST_F(WindowsTest, SetParentMovesAWindowBetweenParents) {
  HWND a = Top(), b = Top();
  HWND c = Child(a, {1, 2, 11, 12});
  EXPECT_EQ(SetParent(c, b), a);
  EXPECT_EQ(GetParent(c), b);
  EXPECT_TRUE(IsChild(b, c));
  EXPECT_FALSE(IsChild(a, c));
  EXPECT_EQ(SetParent(b, c), nullptr);  // no cycles
}

TEST_F(WindowsTest, TextPropertiesAndLongs) {
  HWND w = Top();
  EXPECT_TRUE(SetWindowText(w, "Größe 中文"));
  EXPECT_EQ(GetWindowText(w), "Größe 中文");
  EXPECT_EQ(GetWindowTextLength(w), int(String("Größe 中文").size()));
  char small[5];
  // Four bytes hold "Gr" + "ö" (two bytes): the copy never cuts a character.
  EXPECT_EQ(GetWindowText(w, small, 5), 4);
  EXPECT_STREQ(small, "Grö");
  char tiny[4];
  EXPECT_EQ(GetWindowText(w, tiny, 4), 2);
  EXPECT_STREQ(tiny, "Gr");

  int value = 5;
  EXPECT_TRUE(SetProp(w, "Obj", &value));
  EXPECT_EQ(GetProp(w, "Obj"), &value);
  EXPECT_EQ(RemoveProp(w, "Obj"), &value);
  EXPECT_EQ(GetProp(w, "Obj"), nullptr);

  SetWindowLongPtr(w, GWLP_USERDATA, 1234);
  EXPECT_EQ(GetWindowLongPtr(w, GWLP_USERDATA), 1234);
  Log.clear();
  LONG old = SetWindowLong(w, GWL_STYLE, LONG(WS_POPUP | WS_VISIBLE | WS_BORDER));
  EXPECT_EQ(DWORD(old), DWORD(WS_POPUP | WS_VISIBLE));
  EXPECT_EQ(Pairs(Only({WM_STYLECHANGING, WM_STYLECHANGED})),
            (std::vector<std::pair<HWND, UINT>>{{w, WM_STYLECHANGING}, {w, WM_STYLECHANGED}}));
  EXPECT_EQ(GetClassName(w), "TestWnd");
  EXPECT_EQ(GetClassLongPtr(w, GCL_STYLE), 0u);
}

TEST_F(WindowsTest, ClassesRegisterOnce) {
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "Once";
  wc.style = CS_HREDRAW;
  EXPECT_NE(RegisterClass(wc), 0);
  EXPECT_EQ(RegisterClass(wc), 0);
  WNDCLASS got;
  ASSERT_TRUE(GetClassInfo(nullptr, "ONCE", &got));
  EXPECT_EQ(got.style, UINT(CS_HREDRAW));
  EXPECT_EQ(got.lpfnWndProc, WNDPROC(DefWindowProc));
  HWND w = CreateWindow("Once", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  EXPECT_FALSE(UnregisterClass("Once", nullptr));  // in use
  DestroyWindow(w);
  EXPECT_TRUE(UnregisterClass("Once", nullptr));
}

// Border widths and hit-test codes of the layer-drawn frames.
struct FrameCase {
  DWORD Style;
  DWORD ExStyle;
  int Inset;
};
class FrameTest : public WinTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameTest, ChildFramesInsetTheClientArea) {
  const FrameCase& fc = GetParam();
  HWND p = Top();
  HWND c = Child(p, {10, 10, 110, 90}, WS_CHILD | WS_VISIBLE | fc.Style, fc.ExStyle);
  RECT client;
  GetClientRect(c, &client);
  EXPECT_EQ(client, (RECT{0, 0, 100 - 2 * fc.Inset, 80 - 2 * fc.Inset}));
  POINT origin{0, 0};
  ClientToScreen(c, &origin);
  EXPECT_EQ(origin, (POINT{110 + fc.Inset, 110 + fc.Inset}));
  RECT adjusted{0, 0, 10, 10};
  AdjustWindowRectEx(&adjusted, WS_CHILD | fc.Style, FALSE, fc.ExStyle);
  EXPECT_EQ(adjusted, (RECT{-fc.Inset, -fc.Inset, 10 + fc.Inset, 10 + fc.Inset}));
  if (fc.Inset == 0) return;
  LRESULT edge = SendMessage(c, WM_NCHITTEST, 0, PointToLParam(110, 150));
  EXPECT_EQ(edge, (fc.Style & WS_THICKFRAME) ? LRESULT(HTLEFT) : LRESULT(HTBORDER));
  EXPECT_EQ(SendMessage(c, WM_NCHITTEST, 0, PointToLParam(160, 150)), HTCLIENT);
  EXPECT_EQ(SendMessage(c, WM_NCHITTEST, 0, PointToLParam(300, 150)), HTNOWHERE);
}

INSTANTIATE_TEST_SUITE_P(Frames, FrameTest,
                         ::testing::Values(FrameCase{0, 0, 0}, FrameCase{WS_BORDER, 0, 1},
                                           FrameCase{0, WS_EX_CLIENTEDGE, 2}, FrameCase{WS_BORDER, WS_EX_CLIENTEDGE, 3},
                                           FrameCase{WS_DLGFRAME, 0, 3}, FrameCase{0, WS_EX_DLGMODALFRAME, 3},
                                           FrameCase{WS_THICKFRAME, 0, 4}, FrameCase{0, WS_EX_STATICEDGE, 1}));

TEST_F(WindowsTest, TopLevelFramesAndCaptionsLieInsideTheWindow) {
  HWND w = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 100});
  RECT client;
  GetClientRect(w, &client);
  int frame = GetSystemMetrics(SM_CXFRAME);
  EXPECT_EQ(client, (RECT{0, 0, 200 - 2 * frame, 100 - 2 * frame - GetSystemMetrics(SM_CYCAPTION)}));
  HWND popup = Top(WS_POPUP | WS_BORDER | WS_VISIBLE, {0, 0, 200, 100});
  GetClientRect(popup, &client);
  EXPECT_EQ(client, (RECT{0, 0, 198, 98}));
}

// A captioned or sizeable top-level window keeps its tracking sizes however it is sized; popups
// without a caption or sizing frame and child windows keep the size they ask for.
struct TrackingCase {
  const char* Name;
  DWORD Style;
  bool Child;
  bool Held;
};
class TrackingSizeTest : public WinTest, public ::testing::WithParamInterface<TrackingCase> {};

TEST_P(TrackingSizeTest, TopLevelFramesKeepTheirMinimumOnEverySizing) {
  const TrackingCase& tc = GetParam();
  HWND w = tc.Child ? Child(Top(WS_POPUP | WS_VISIBLE, {0, 0, 600, 400}), {10, 10, 310, 210}, WS_CHILD | tc.Style)
                    : Top(tc.Style, {10, 10, 310, 210});
  const SIZE least{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  auto size = [w] {
    RECT r;
    GetWindowRect(w, &r);
    return SIZE{r.Right - r.Left, r.Bottom - r.Top};
  };
  SetWindowPos(w, nullptr, 0, 0, 40, 1, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(size(), (tc.Held ? least : SIZE{40, 1}));
  MoveWindow(w, 20, 20, 300, 200, TRUE);
  MoveWindow(w, 20, 20, 30, -50, TRUE);  // a height computed from a background smaller than 50
  EXPECT_EQ(size(), (tc.Held ? least : SIZE{30, 0}));
  // Only the size is held: a move keeps the size the window has.
  SetWindowPos(w, nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(size(), (tc.Held ? least : SIZE{30, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    Styles, TrackingSizeTest,
    ::testing::Values(TrackingCase{"Overlapped", WS_OVERLAPPEDWINDOW | WS_VISIBLE, false, true},
                      TrackingCase{"CaptionedPopup", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, false, true},
                      TrackingCase{"SizeablePopup", WS_POPUP | WS_THICKFRAME | WS_VISIBLE, false, true},
                      TrackingCase{"BorderedPopup", WS_POPUP | WS_BORDER | WS_VISIBLE, false, false},
                      TrackingCase{"PlainPopup", WS_POPUP | WS_VISIBLE, false, false},
                      TrackingCase{"CaptionedChild", WS_CAPTION | WS_THICKFRAME | WS_VISIBLE, true, false}),
    [](const ::testing::TestParamInfo<TrackingCase>& i) { return std::string(i.param.Name); });

// A window is made at least the system's minimum tracking size; once it answers
// WM_GETMINMAXINFO itself, its own sizes hold it on both sides.
TEST_F(WindowsTest, AWindowsOwnTrackingSizesHoldItOnEverySizing) {
  HWND w = CreateWindowEx(0, "TestWnd", "top", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  Handlers[w] = [](UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
    if (m != WM_GETMINMAXINFO) return std::nullopt;
    auto* mmi = reinterpret_cast<MINMAXINFO*>(l);
    mmi->ptMinTrackSize = {200, 120};
    mmi->ptMaxTrackSize = {400, 300};
    return 0;
  };
  auto size = [w] {
    RECT r;
    GetWindowRect(w, &r);
    return SIZE{r.Right - r.Left, r.Bottom - r.Top};
  };
  EXPECT_EQ(size(), (SIZE{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)}));
  MoveWindow(w, 0, 0, 150, 500, TRUE);
  EXPECT_EQ(size(), (SIZE{200, 300}));
  SetWindowPos(w, nullptr, 0, 0, 250, 50, SWP_NOZORDER);
  EXPECT_EQ(size(), (SIZE{250, 120}));
  // WM_SIZE tells the client area of the size the window really took.
  Log.clear();
  MoveWindow(w, 0, 0, 1000, 1, TRUE);
  std::vector<Logged> sized = Only({WM_SIZE});
  ASSERT_EQ(sized.size(), 1u);
  RECT client;
  GetClientRect(w, &client);
  EXPECT_EQ(sized[0].LParam, MAKELPARAM(WORD(client.Right), WORD(client.Bottom)));
  EXPECT_EQ(size(), (SIZE{400, 120}));
}

// AdjustWindowRectEx with a menu gives back the window size a client area needs, as the window
// manager's own WM_NCCALCSIZE lays out frame and menu bar.
struct MenuFrameCase {
  DWORD Style;
  DWORD ExStyle;
};
class MenuFrameTest : public WinTest, public ::testing::WithParamInterface<MenuFrameCase> {};

TEST_P(MenuFrameTest, AdjustWindowRectExCountsTheMenuBar) {
  const MenuFrameCase& fc = GetParam();
  HMENU bar = CreateMenu();
  AppendMenu(bar, MF_STRING, 1, "&File");
  HWND w = CreateWindowEx(fc.ExStyle, "TestWnd", "menu", fc.Style, 10, 10, 300, 200, nullptr, bar, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  RECT r;
  GetClientRect(w, &r);
  ASSERT_LT(r.Bottom, 200);  // the bar takes its row
  ASSERT_TRUE(AdjustWindowRectEx(&r, fc.Style, TRUE, fc.ExStyle));
  EXPECT_EQ(r.Right - r.Left, 300);
  EXPECT_EQ(r.Bottom - r.Top, 200);
  RECT plain{0, 0, 100, 100};
  AdjustWindowRectEx(&plain, fc.Style, FALSE, fc.ExStyle);
  RECT withMenu{0, 0, 100, 100};
  AdjustWindowRectEx(&withMenu, fc.Style, TRUE, fc.ExStyle);
  EXPECT_EQ(plain.Top - withMenu.Top, GetSystemMetrics(SM_CYMENU));
}

INSTANTIATE_TEST_SUITE_P(Frames, MenuFrameTest,
                         ::testing::Values(MenuFrameCase{WS_OVERLAPPEDWINDOW, 0}, MenuFrameCase{WS_POPUP, 0},
                                           MenuFrameCase{WS_POPUP | WS_BORDER, 0},
                                           MenuFrameCase{WS_POPUP | WS_BORDER, WS_EX_CLIENTEDGE},
                                           MenuFrameCase{WS_POPUP | WS_DLGFRAME, 0},
                                           MenuFrameCase{WS_POPUP | WS_THICKFRAME, WS_EX_STATICEDGE}));

TEST_F(WindowsTest, ScreenMetricsFollowThePrimaryMonitor) {
  const std::vector<TMonitorConfig> two{{RECT{0, 0, 1600, 900}, RECT{0, 0, 1600, 860}},
                                        {RECT{1600, 0, 2880, 1024}, RECT{1600, 0, 2880, 1024}}};
  SetMonitors(two);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1600);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 900);
  EXPECT_EQ(GetSystemMetrics(SM_CXFULLSCREEN), 1600);
  EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN), 860 - GetSystemMetrics(SM_CYCAPTION));
  RECT work{};
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work, (RECT{0, 0, 1600, 860}));
  RECT desktop{};
  GetWindowRect(GetDesktopWindow(), &desktop);
  EXPECT_EQ(desktop, (RECT{0, 0, 1600, 900}));
  SetMonitors({{RECT{0, 0, 1024, 768}, RECT{0, 0, 1024, 738}}});
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(work, (RECT{0, 0, 1024, 738}));
}

TEST_F(WindowsTest, ScrollBarsTakeNonClientSpaceAndHitTest) {
  HWND p = Top();
  HWND c = Child(p, {0, 0, 100, 80}, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL);
  RECT client;
  GetClientRect(c, &client);
  EXPECT_EQ(client, (RECT{0, 0, 84, 64}));
  EXPECT_EQ(SendMessage(c, WM_NCHITTEST, 0, PointToLParam(100 + 90, 100 + 10)), HTVSCROLL);
  EXPECT_EQ(SendMessage(c, WM_NCHITTEST, 0, PointToLParam(100 + 10, 100 + 70)), HTHSCROLL);
  EXPECT_EQ(SendMessage(c, WM_NCHITTEST, 0, PointToLParam(100 + 90, 100 + 70)), HTGROWBOX);
}

TEST_F(WindowsTest, NewTopLevelWindowsGoOnTopOfTheOthers) {
  HWND first = Top();
  HWND second = Top();
  EXPECT_EQ(GetTopWindow(nullptr), second);
  EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), first);
}

TEST_F(WindowsTest, WindowFromPointSkipsTransparentAndDisabledChildren) {
  HWND p = Top(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  // The first child created is above the ones created after it.
  HWND over = Child(p, {10, 10, 100, 100}, WS_CHILD | WS_VISIBLE, 0, 2);
  HWND under = Child(p, {10, 10, 100, 100}, WS_CHILD | WS_VISIBLE, 0, 1);
  EXPECT_EQ(WindowFromPoint({50, 50}), over);
  EXPECT_EQ(ChildWindowFromPoint(p, {50, 50}), over);
  EXPECT_EQ(ChildWindowFromPoint(p, {150, 150}), p);
  EXPECT_EQ(ChildWindowFromPoint(p, {250, 150}), nullptr);
  EnableWindow(over, FALSE);
  EXPECT_EQ(WindowFromPoint({50, 50}), p);
  EXPECT_EQ(ChildWindowFromPointEx(p, {50, 50}, CWP_SKIPDISABLED), under);
  EnableWindow(over, TRUE);
  // Mouse input passes through a window that answers HTTRANSPARENT.
  Handlers[over] = [](UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_NCHITTEST) return HTTRANSPARENT;
    return std::nullopt;
  };
  Pump();
  Log.clear();
  InjectMouse(50, 50, TMouseAction::Move);
  Pump();
  auto moves = Only({WM_MOUSEMOVE});
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].Hwnd, under);
  EXPECT_EQ(moves[0].LParam, MAKELPARAM(40, 40));
  // WindowFromPoint answers what the mouse input found, asking the same hit tests.
  EXPECT_EQ(WindowFromPoint({50, 50}), under);
  Handlers[under] = Handlers[over];
  EXPECT_EQ(WindowFromPoint({50, 50}), p);
}

TEST_F(WindowsTest, EnumerationVisitsDescendantsAndSurvivesDestruction) {
  HWND p = Top();
  HWND a = Child(p, {0, 0, 5, 5});
  HWND b = Child(p, {0, 0, 5, 5});
  HWND b1 = Child(b, {0, 0, 5, 5});
  std::vector<HWND> seen;
  EnumChildWindows(
      p,
      [&](HWND h, LPARAM) {
        seen.push_back(h);
        if (h == a) DestroyWindow(b);  // destroyed windows are skipped, not visited
        return TRUE;
      },
      0);
  EXPECT_EQ(seen, (std::vector<HWND>{a}));
  EXPECT_FALSE(IsWindow(b1));
}

TEST_F(WindowsTest, LayeredAttributesNeedTheLayeredStyle) {
  HWND plain = Top();
  EXPECT_FALSE(SetLayeredWindowAttributes(plain, 0, 128, LWA_ALPHA));
  HWND layered = Top(WS_POPUP | WS_VISIBLE, {0, 0, 20, 20}, WS_EX_LAYERED);
  EXPECT_TRUE(SetLayeredWindowAttributes(layered, RGB(1, 2, 3), 128, LWA_ALPHA | LWA_COLORKEY));
  COLORREF key;
  BYTE alpha;
  DWORD flags;
  ASSERT_TRUE(GetLayeredWindowAttributes(layered, &key, &alpha, &flags));
  EXPECT_EQ(key, RGB(1, 2, 3));
  EXPECT_EQ(alpha, 128);
  EXPECT_EQ(flags, DWORD(LWA_ALPHA | LWA_COLORKEY));
}

}  // namespace
