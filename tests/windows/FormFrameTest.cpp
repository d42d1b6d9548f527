// Forms' own frames and captions: their size in the window rectangle, what the mouse hits on
// them, and the caption, its buttons and the sizing borders worked by the mouse through the input
// simulator (moving and sizing, minimize, maximize, restore and close, double clicks), with the
// messages the platform sends on the way.

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/graphics/Gdi.h"
#include "platform/testing/TestFixtures.h"
#include "platform/testing/TestPixels.h"
#include "platform/windows/UxTheme.h"

namespace {

struct FrameLogged {
  HWND Hwnd;
  UINT Msg;
  WPARAM WParam;
};

class FormFrameTest : public THeadlessTest {
public:
  static inline std::vector<FrameLogged> Log;

  static LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    Log.push_back({h, m, w});
    return DefWindowProc(h, m, w, l);
  }

protected:
  void SetUp() override {
    THeadlessTest::SetUp();
    EnableTheming(FALSE);  // the classic look, whose colours the tests know
    static bool registered = false;
    if (!registered) {
      WNDCLASS wc;
      wc.style = CS_DBLCLKS;
      wc.lpfnWndProc = Proc;
      wc.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(COLOR_WINDOW + 1));
      wc.lpszClassName = "FrameTestWnd";
      RegisterClass(wc);
      registered = true;
    }
    Log.clear();
  }
  void TearDown() override {
    THeadlessTest::TearDown();
    EnableTheming(TRUE);
  }

  static HWND Form(DWORD style, DWORD exStyle = 0, RECT r = {100, 100, 400, 300}) {
    HWND h = CreateWindowEx(exStyle, "FrameTestWnd", "Frame", style, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top,
                            nullptr, nullptr, nullptr, nullptr);
    ShowWindow(h, SW_SHOW);
    PumpMessages();
    Log.clear();
    return h;
  }

  // A point in window coordinates as the simulator takes it (client coordinates).
  static POINT AtWindow(HWND h, int x, int y) {
    RECT r;
    GetWindowRect(h, &r);
    POINT p{r.Left + x, r.Top + y};
    ScreenToClient(h, &p);
    return p;
  }
  static void ClickAt(HWND h, int x, int y) {
    POINT p = AtWindow(h, x, y);
    Click(h, p.X, p.Y);
  }
  static void DragBy(HWND h, int x, int y, int dx, int dy) {
    POINT p = AtWindow(h, x, y);
    Drag(h, p, POINT{p.X + dx, p.Y + dy});
  }
  static RECT WindowRect(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return r;
  }
  static LRESULT HitAt(HWND h, int x, int y) {
    RECT r = WindowRect(h);
    return SendMessage(h, WM_NCHITTEST, 0, PointToLParam(r.Left + x, r.Top + y));
  }
  static std::vector<UINT> Messages(HWND h, std::initializer_list<UINT> kinds) {
    std::vector<UINT> out;
    for (const FrameLogged& l : Log)
      if (l.Hwnd == h && std::find(kinds.begin(), kinds.end(), l.Msg) != kinds.end()) out.push_back(l.Msg);
    return out;
  }
  static std::vector<WPARAM> SysCommands(HWND h) {
    std::vector<WPARAM> out;
    for (const FrameLogged& l : Log)
      if (l.Hwnd == h && l.Msg == WM_SYSCOMMAND) out.push_back(l.WParam);
    return out;
  }
};

constexpr DWORD kSizeable = WS_OVERLAPPEDWINDOW;
constexpr DWORD kSingle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD kDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU;

// ---- Geometry ----------------------------------------------------------------------------------

struct FormFrameCase {
  const char* Name;
  DWORD Style, ExStyle;
  int Frame, Caption;  // system metrics
};

class FrameGeometryTest : public FormFrameTest, public ::testing::WithParamInterface<FormFrameCase> {};

TEST_P(FrameGeometryTest, TheClientAreaLiesInsideFrameAndCaption) {
  const FormFrameCase& c = GetParam();
  HWND h = Form(c.Style, c.ExStyle);
  int frame = GetSystemMetrics(c.Frame), caption = c.Caption ? GetSystemMetrics(c.Caption) : 0;
  RECT window = WindowRect(h), client;
  GetClientRect(h, &client);
  EXPECT_EQ(window, (RECT{100, 100, 400, 300}));
  EXPECT_EQ(client.Right, 300 - 2 * frame);
  EXPECT_EQ(client.Bottom, 200 - 2 * frame - caption);
  POINT origin{0, 0};
  ClientToScreen(h, &origin);
  EXPECT_EQ(origin, (POINT{100 + frame, 100 + frame + caption}));
  // AdjustWindowRectEx gives the window back from the client area.
  RECT adjusted{origin.X, origin.Y, origin.X + client.Right, origin.Y + client.Bottom};
  AdjustWindowRectEx(&adjusted, c.Style, FALSE, c.ExStyle);
  EXPECT_EQ(adjusted, window);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, FrameGeometryTest,
    ::testing::Values(FormFrameCase{"Sizeable", kSizeable, 0, SM_CXFRAME, SM_CYCAPTION},
                      FormFrameCase{"Single", kSingle, 0, SM_CXDLGFRAME, SM_CYCAPTION},
                      FormFrameCase{"Dialog", kDialog, WS_EX_DLGMODALFRAME, SM_CXDLGFRAME, SM_CYCAPTION},
                      FormFrameCase{"ToolWindow", kSizeable, WS_EX_TOOLWINDOW, SM_CXFRAME, SM_CYSMCAPTION},
                      FormFrameCase{"DialogFrameOnly", WS_POPUP | WS_DLGFRAME, 0, SM_CXDLGFRAME, 0},
                      FormFrameCase{"Border", WS_POPUP | WS_BORDER, 0, SM_CXBORDER, 0}),
    [](const auto& info) { return String(info.param.Name); });

// ---- Hit tests ---------------------------------------------------------------------------------
// A 300 x 200 window at (100, 100): the classic caption bar is 18 high below a frame of 4 (3 for
// fixed frames); buttons are 16 x 14, two pixels in from the right and the top, the maximize
// button two pixels left of the close button and the minimize button right beside it.

struct HitCase {
  const char* Name;
  DWORD Style, ExStyle;
  int X, Y;  // window coordinates
  LRESULT Hit;
};

class FrameHitTest : public FormFrameTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(FrameHitTest, TheFrameAnswersWhatLiesThere) {
  const HitCase& c = GetParam();
  HWND h = Form(c.Style, c.ExStyle);
  EXPECT_EQ(HitAt(h, c.X, c.Y), c.Hit);
}

INSTANTIATE_TEST_SUITE_P(
    Places, FrameHitTest,
    ::testing::Values(
        HitCase{"Caption", kSizeable, 0, 150, 10, HTCAPTION},
        HitCase{"LineBelowCaption", kSizeable, 0, 150, 22, HTCAPTION}, HitCase{"Icon", kSizeable, 0, 10, 10, HTSYSMENU},
        HitCase{"Close", kSizeable, 0, 287, 12, HTCLOSE}, HitCase{"Maximize", kSizeable, 0, 269, 12, HTMAXBUTTON},
        HitCase{"Minimize", kSizeable, 0, 253, 12, HTMINBUTTON},
        HitCase{"BetweenCloseAndMaximize", kSizeable, 0, 277, 12, HTCAPTION},
        HitCase{"Client", kSizeable, 0, 150, 100, HTCLIENT}, HitCase{"TopLeft", kSizeable, 0, 1, 1, HTTOPLEFT},
        HitCase{"Top", kSizeable, 0, 150, 2, HTTOP}, HitCase{"TopRight", kSizeable, 0, 298, 0, HTTOPRIGHT},
        HitCase{"Left", kSizeable, 0, 0, 100, HTLEFT}, HitCase{"Right", kSizeable, 0, 297, 100, HTRIGHT},
        HitCase{"BottomLeft", kSizeable, 0, 3, 199, HTBOTTOMLEFT}, HitCase{"Bottom", kSizeable, 0, 150, 196, HTBOTTOM},
        HitCase{"BottomRight", kSizeable, 0, 299, 199, HTBOTTOMRIGHT},
        HitCase{"FixedFrameIsABorder", kSingle, 0, 0, 100, HTBORDER},
        HitCase{"FixedFrameTop", kSingle, 0, 150, 1, HTBORDER},
        HitCase{"DialogHasNoIcon", kDialog, WS_EX_DLGMODALFRAME, 10, 10, HTCAPTION},
        HitCase{"DialogClose", kDialog, WS_EX_DLGMODALFRAME, 288, 12, HTCLOSE},
        HitCase{"DialogHasNoMaximize", kDialog, WS_EX_DLGMODALFRAME, 270, 12, HTCAPTION},
        HitCase{"ToolWindowClose", kSizeable, WS_EX_TOOLWINDOW, 290, 10, HTCLOSE},
        HitCase{"ToolWindowNoMinMax", kSizeable, WS_EX_TOOLWINDOW, 260, 10, HTCAPTION},
        HitCase{"NoSysMenuNoButtons", WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME, 0, 287, 12, HTCAPTION}),
    [](const auto& info) { return String(info.param.Name); });

TEST_F(FormFrameTest, AMaximizedWindowHasNoSizingBorder) {
  HWND h = Form(kSizeable);
  ShowWindow(h, SW_MAXIMIZE);
  EXPECT_EQ(HitAt(h, 0, 100), HTBORDER);
  EXPECT_EQ(HitAt(h, 150, 10), HTCAPTION);
}

// ---- Moving and sizing -------------------------------------------------------------------------

std::vector<std::pair<HWND, UINT>> mousePresses;  // what the mouse hook saw pressed on the frame

LRESULT WatchFramePresses(int code, WPARAM w, LPARAM l) {
  auto* mh = reinterpret_cast<MOUSEHOOKSTRUCT*>(l);
  if (code == HC_ACTION && w == WM_NCLBUTTONDOWN) mousePresses.emplace_back(mh->hwnd, mh->wHitTestCode);
  return CallNextHookEx(nullptr, code, w, l);
}

TEST_F(FormFrameTest, DraggingTheCaptionMovesTheWindowBetweenEnterAndExitSizeMove) {
  HWND h = Form(kSizeable);
  mousePresses.clear();
  HHOOK hook = SetWindowsHookEx(WH_MOUSE, WatchFramePresses, nullptr, GetCurrentThreadId());
  DragBy(h, 150, 10, 40, 25);
  UnhookWindowsHookEx(hook);
  EXPECT_EQ(WindowRect(h), (RECT{140, 125, 440, 325}));
  // The mouse hook and the window both hear the press on the caption, then the move runs.
  EXPECT_EQ(mousePresses, (std::vector<std::pair<HWND, UINT>>{{h, HTCAPTION}}));
  EXPECT_EQ(SysCommands(h), (std::vector<WPARAM>{SC_MOVE | HTCAPTION}));
  std::vector<UINT> order = Messages(h, {WM_NCLBUTTONDOWN, WM_ENTERSIZEMOVE, WM_MOVE, WM_EXITSIZEMOVE});
  ASSERT_GE(order.size(), 4u);
  EXPECT_EQ(order[0], UINT(WM_NCLBUTTONDOWN));
  EXPECT_EQ(order[1], UINT(WM_ENTERSIZEMOVE));
  EXPECT_EQ(order[2], UINT(WM_MOVE));
  EXPECT_EQ(order.back(), UINT(WM_EXITSIZEMOVE));
  EXPECT_EQ(std::count(order.begin(), order.end(), UINT(WM_EXITSIZEMOVE)), 1);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(FormFrameTest, AClickOnTheCaptionEntersAndLeavesTheMoveWithoutMoving) {
  HWND h = Form(kSizeable);
  ClickAt(h, 150, 10);
  EXPECT_EQ(WindowRect(h), (RECT{100, 100, 400, 300}));
  EXPECT_EQ(Messages(h, {WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}), (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}));
}

struct SizeCase {
  const char* Name;
  int X, Y;    // where the border is grabbed, window coordinates
  int Dx, Dy;  // how far the mouse goes
  RECT After;
};

class FrameSizingTest : public FormFrameTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(FrameSizingTest, DraggingABorderSizesTheWindow) {
  const SizeCase& c = GetParam();
  HWND h = Form(kSizeable);
  DragBy(h, c.X, c.Y, c.Dx, c.Dy);
  EXPECT_EQ(WindowRect(h), c.After);
  EXPECT_EQ(SysCommands(h).size(), 1u);
  EXPECT_EQ(Messages(h, {WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}), (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}));
}

INSTANTIATE_TEST_SUITE_P(
    Borders, FrameSizingTest,
    ::testing::Values(SizeCase{"Right", 298, 100, 30, 10, {100, 100, 430, 300}},
                      SizeCase{"Bottom", 150, 198, 5, -40, {100, 100, 400, 260}},
                      SizeCase{"Left", 1, 100, -20, 0, {80, 100, 400, 300}},
                      SizeCase{"TopRight", 299, 0, 10, -10, {100, 90, 410, 300}},
                      SizeCase{"BottomRight", 299, 199, 50, 60, {100, 100, 450, 360}},
                      SizeCase{"TopLeft", 0, 0, 20, 30, {120, 130, 400, 300}},
                      // No smaller than the smallest window the system allows (SM_CXMIN, SM_CYMIN).
                      SizeCase{"LeftBeyondMinimum", 1, 100, 250, 0, {288, 100, 400, 300}},
                      SizeCase{"TopBeyondMinimum", 150, 1, 0, 190, {100, 273, 400, 300}}),
    [](const auto& info) { return String(info.param.Name); });

// What a person does while a move or size runs: the mouse moved by (Dx, Dy), then a key pressed
// (Vk) or, Vk 0, the window's mode cancelled by a message it handles meanwhile. Escape puts the window back; Enter and a cancel
// leave it where the mouse took it; each ends the move with the button still held.
struct HeldMoveCase {
  const char* Name;
  int X, Y;  // where the frame is grabbed, window coordinates
  int Dx, Dy;
  int Vk;
  RECT After;
};

class FrameHeldMoveTest : public FormFrameTest, public ::testing::WithParamInterface<HeldMoveCase> {};

TEST_P(FrameHeldMoveTest, EscapeEnterOrACancelEndsTheMoveWhileTheButtonIsHeld) {
  const HeldMoveCase& c = GetParam();
  HWND h = Form(kSizeable);
  const POINT grab = AtWindow(h, c.X, c.Y);
  const RECT before = WindowRect(h);
  const POINT to{before.Left + c.X + c.Dx, before.Top + c.Y + c.Dy};
  // The person acts while the move waits for them; should the move outlast what they do, they
  // let go of the button.
  std::vector<std::function<void()>> person{[&] { InjectMouse(to.X, to.Y, TMouseAction::Move); },
                                            [&] {
                                              if (!c.Vk) {
                                                PostMessage(h, WM_CANCELMODE, 0, 0);
                                                return;
                                              }
                                              InjectKey(c.Vk, true);
                                              InjectKey(c.Vk, false);
                                            },
                                            [&] { InjectMouse(to.X, to.Y, TMouseAction::LeftUp); }};
  size_t next = 0;
  Backend.SetOnWait([&] {
    if (GetCapture() == h && next < person.size()) person[next++]();
  });
  MouseDown(h, grab.X, grab.Y);
  Backend.SetOnWait(nullptr);
  EXPECT_EQ(next, 2u) << "the move waited on for the button to be let go";
  EXPECT_EQ(WindowRect(h), c.After);
  EXPECT_EQ(Messages(h, {WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}), (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_TRUE(GetAsyncKeyState(VK_LBUTTON) & 0x8000);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FrameHeldMoveTest,
    ::testing::Values(HeldMoveCase{"EscapeOnTheCaption", 150, 10, 40, 25, VK_ESCAPE, {100, 100, 400, 300}},
                      HeldMoveCase{"EscapeOnABorder", 298, 100, 30, 10, VK_ESCAPE, {100, 100, 400, 300}},
                      HeldMoveCase{"EnterOnTheCaption", 150, 10, 40, 25, VK_RETURN, {140, 125, 440, 325}},
                      HeldMoveCase{"CancelModeOnABorder", 298, 100, 30, 10, 0, {100, 100, 430, 300}}),
    [](const auto& info) { return String(info.param.Name); });

TEST_F(FormFrameTest, TheDesktopMovesTheWindowWhereItCanAndTheReleaseEndsTheMove) {
  // A desktop that takes the move over: it places the window itself, as a desktop's own moves
  // come back, and the window manager leaves the mouse moves to it.
  struct TDesktop : TVirtualClockBackend {
    std::vector<std::pair<HWND, int>> Started;
    bool StartSystemMoveSize(HWND hwnd, int hit) override {
      Started.emplace_back(hwnd, hit);
      SetWindowPos(hwnd, nullptr, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return true;
    }
  } desktop;
  SetWindowBackend(&desktop);
  HWND h = Form(kSizeable);
  DragBy(h, 150, 10, 40, 25);
  EXPECT_EQ(desktop.Started, (std::vector<std::pair<HWND, int>>{{h, HTCAPTION}}));
  EXPECT_EQ(WindowRect(h), (RECT{10, 20, 310, 220}));
  EXPECT_EQ(Messages(h, {WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}), (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}));
  DragBy(h, 298, 100, 30, 0);
  EXPECT_EQ(desktop.Started.back(), (std::pair{h, int(HTRIGHT)}));
  EXPECT_EQ(WindowRect(h), (RECT{10, 20, 310, 220}));
  DestroyWindow(h);
  SetWindowBackend(&Backend);
}

// ---- Caption buttons ---------------------------------------------------------------------------

TEST_F(FormFrameTest, TheCloseButtonClosesTheWindow) {
  HWND h = Form(kSizeable);
  ClickAt(h, 287, 12);
  EXPECT_EQ(SysCommands(h), (std::vector<WPARAM>{SC_CLOSE}));
  EXPECT_FALSE(IsWindow(h));
}

// Alt+F4 closes the window the keyboard is in, whichever of its controls holds the focus: the
// key reaches the focused control, whose default handling passes the close to its top-level
// window.
TEST_F(FormFrameTest, AltF4ClosesTheWindowWhicheverOfItsControlsHasTheFocus) {
  for (int depth : {0, 1, 2}) {
    HWND h = Form(kSizeable);
    HWND focused = h;
    for (int level = 0; level < depth; ++level)
      focused = CreateWindowEx(0, "FrameTestWnd", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 60, focused, nullptr, nullptr,
                               nullptr);
    SetFocus(focused);
    Log.clear();
    PressKey(VK_F4, MK_ALT);
    PumpMessages();
    EXPECT_EQ(SysCommands(h), (std::vector<WPARAM>{SC_CLOSE})) << "focus " << depth << " levels down";
    EXPECT_FALSE(IsWindow(h)) << depth;
  }
}

TEST_F(FormFrameTest, ReleasingOffTheButtonDoesNothing) {
  HWND h = Form(kSizeable);
  DragBy(h, 287, 12, -60, 30);
  EXPECT_TRUE(SysCommands(h).empty());
  EXPECT_TRUE(IsWindow(h));
  EXPECT_EQ(WindowRect(h), (RECT{100, 100, 400, 300}));
  EXPECT_EQ(GetCapture(), nullptr);
}

// The close button's inner top-left pixel: the highlight of a raised button, a shadow when pushed.
std::vector<COLORREF> closeButtonSeen;
HWND closeButtonWindow = nullptr;

void LookAtCloseButton(HWND, UINT, UINT_PTR, DWORD) {
  closeButtonSeen.push_back(ColorOf(SurfacePixel(closeButtonWindow, 279, 7)));
}

TEST_F(FormFrameTest, AHeldButtonShowsPushedOnlyWhileTheMouseIsOverIt) {
  HWND h = Form(kSizeable);
  COLORREF raised = ColorOf(ComposedPixel(h, 279, 7));
  closeButtonWindow = h;
  closeButtonSeen.clear();
  // The button is held in a modal loop: a timer looks at it while the drag goes on.
  UINT_PTR watch = SetTimer(nullptr, 0, 10, LookAtCloseButton);
  POINT on = AtWindow(h, 287, 12);
  Drag(h, on, POINT{on.X - 100, on.Y + 60}, 2);
  KillTimer(nullptr, watch);
  auto pushed = std::find_if(closeButtonSeen.begin(), closeButtonSeen.end(), [&](COLORREF c) { return c != raised; });
  ASSERT_NE(pushed, closeButtonSeen.end());
  EXPECT_NE(std::find(pushed, closeButtonSeen.end(), raised), closeButtonSeen.end());
  EXPECT_TRUE(SysCommands(h).empty());
  EXPECT_EQ(ColorOf(ComposedPixel(h, 279, 7)), raised);
}

TEST_F(FormFrameTest, MaximizeRestoreAndMinimizeButtons) {
  HWND h = Form(kSizeable);
  ClickAt(h, 269, 12);
  EXPECT_TRUE(IsZoomed(h));
  RECT work;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(WindowRect(h), work);
  // The maximize button has become the restore button, at the same place from the right.
  RECT r = WindowRect(h);
  ClickAt(h, (r.Right - r.Left) - 31, 12);
  EXPECT_FALSE(IsZoomed(h));
  EXPECT_EQ(WindowRect(h), (RECT{100, 100, 400, 300}));
  ClickAt(h, 253, 12);
  EXPECT_TRUE(IsIconic(h));
  EXPECT_EQ(SysCommands(h), (std::vector<WPARAM>{SC_MAXIMIZE, SC_RESTORE, SC_MINIMIZE}));
}

TEST_F(FormFrameTest, PlacementGivesAndSetsTheRestoredRectangle) {
  HWND h = Form(kSizeable);
  WINDOWPLACEMENT p;
  ASSERT_TRUE(GetWindowPlacement(h, &p));
  EXPECT_EQ(p.showCmd, UINT(SW_SHOWNORMAL));
  EXPECT_EQ(p.rcNormalPosition, (RECT{100, 100, 400, 300}));
  ShowWindow(h, SW_MAXIMIZE);
  ASSERT_TRUE(GetWindowPlacement(h, &p));
  EXPECT_EQ(p.showCmd, UINT(SW_SHOWMAXIMIZED));
  EXPECT_EQ(p.rcNormalPosition, (RECT{100, 100, 400, 300})) << "the restored place, not the maximized one";
  // A new restored place while maximized: the window stays maximized and restores to it.
  p.rcNormalPosition = RECT{50, 60, 250, 200};
  ASSERT_TRUE(SetWindowPlacement(h, &p));
  EXPECT_TRUE(IsZoomed(h));
  ShowWindow(h, SW_RESTORE);
  EXPECT_EQ(WindowRect(h), (RECT{50, 60, 250, 200}));
  // Shown normally, the window moves at once; a maximizing placement maximizes it.
  p.rcNormalPosition = RECT{10, 20, 210, 170};
  p.showCmd = SW_SHOWNORMAL;
  ASSERT_TRUE(SetWindowPlacement(h, &p));
  EXPECT_EQ(WindowRect(h), (RECT{10, 20, 210, 170}));
  p.showCmd = SW_SHOWMAXIMIZED;
  ASSERT_TRUE(SetWindowPlacement(h, &p));
  EXPECT_TRUE(IsZoomed(h));
  EXPECT_FALSE(GetWindowPlacement(nullptr, &p));
}

TEST_F(FormFrameTest, AWindowMadeMaximizedRestoresToWhereItWasMade) {
  HWND h = Form(kSizeable | WS_MAXIMIZE);
  EXPECT_TRUE(IsZoomed(h));
  WINDOWPLACEMENT p;
  ASSERT_TRUE(GetWindowPlacement(h, &p));
  EXPECT_EQ(p.rcNormalPosition, (RECT{100, 100, 400, 300}));
  ShowWindow(h, SW_RESTORE);
  EXPECT_EQ(WindowRect(h), (RECT{100, 100, 400, 300}));
}

TEST_F(FormFrameTest, AMissingMaximizeStyleDisablesItsButton) {
  HWND h = Form(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
  EXPECT_EQ(HitAt(h, 270, 12), HTMAXBUTTON);
  ClickAt(h, 270, 12);
  EXPECT_TRUE(SysCommands(h).empty());
  EXPECT_FALSE(IsZoomed(h));
}

TEST_F(FormFrameTest, DoubleClickOnTheCaptionMaximizesAndRestores) {
  HWND h = Form(kSizeable);
  POINT p = AtWindow(h, 150, 10);
  DoubleClick(h, p.X, p.Y);
  EXPECT_TRUE(IsZoomed(h));
  RECT r = WindowRect(h);
  p = AtWindow(h, (r.Right - r.Left) / 2, 10);
  DoubleClick(h, p.X, p.Y);
  EXPECT_FALSE(IsZoomed(h));
  EXPECT_EQ(WindowRect(h), (RECT{100, 100, 400, 300}));
}

TEST_F(FormFrameTest, DoubleClickOnTheCaptionOfAFixedDialogDoesNotMaximize) {
  HWND h = Form(kDialog, WS_EX_DLGMODALFRAME);
  POINT p = AtWindow(h, 150, 10);
  DoubleClick(h, p.X, p.Y);
  EXPECT_FALSE(IsZoomed(h));
}

TEST_F(FormFrameTest, DoubleClickOnTheIconCloses) {
  HWND h = Form(kSizeable);
  POINT p = AtWindow(h, 10, 10);
  DoubleClick(h, p.X, p.Y);
  EXPECT_FALSE(IsWindow(h));
}

// ---- Drawing -----------------------------------------------------------------------------------

TEST_F(FormFrameTest, TheCaptionShowsWhetherTheWindowIsActive) {
  HWND a = Form(kSizeable);
  HWND b = Form(kSizeable, 0, {500, 100, 800, 300});
  SetActiveWindow(a);
  PumpMessages();
  // The caption's gradient starts in the caption colour at its left end.
  EXPECT_EQ(ColorOf(ComposedPixel(a, 4, 4)), GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_EQ(ColorOf(ComposedPixel(b, 4, 4)), GetSysColor(COLOR_INACTIVECAPTION));
  EXPECT_EQ(ColorOf(ComposedPixel(a, 150, 22)), GetSysColor(COLOR_BTNFACE));  // the line below the caption
  ClickAt(b, 150, 10);
  EXPECT_EQ(GetActiveWindow(), b);
  EXPECT_EQ(ColorOf(ComposedPixel(a, 4, 4)), GetSysColor(COLOR_INACTIVECAPTION));
  EXPECT_EQ(ColorOf(ComposedPixel(b, 4, 4)), GetSysColor(COLOR_ACTIVECAPTION));
}

TEST_F(FormFrameTest, TheThemedCaptionUsesTheStylesCaptionColours) {
  HWND a = Form(kSizeable);
  SetActiveWindow(a);
  EXPECT_EQ(ColorOf(ComposedPixel(a, 150, 0)), GetSysColor(COLOR_3DLIGHT));  // the classic raised frame
  EnableTheming(TRUE);                                                       // the frame follows the switch
  HTHEME theme = OpenThemeData(a, u"Window");
  ASSERT_NE(theme, nullptr);
  COLORREF active = 0, inactive = 0;
  GetThemeColor(theme, WP_CAPTION, CS_ACTIVE, TMT_GRADIENTCOLOR1, &active);
  GetThemeColor(theme, WP_CAPTION, CS_INACTIVE, TMT_GRADIENTCOLOR1, &inactive);
  CloseThemeData(theme);
  EXPECT_EQ(ColorOf(ComposedPixel(a, 150, 0)), active);
  SendMessage(a, WM_NCACTIVATE, FALSE, 0);
  EXPECT_EQ(ColorOf(ComposedPixel(a, 150, 0)), inactive);
}

}  // namespace
