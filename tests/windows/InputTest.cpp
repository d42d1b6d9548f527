// Focus, activation, capture and input: mouse, keys, wheel and committed text.

#include "tests/windows/WinFixture.h"

namespace {

class InputTest : public WinTest {
protected:
  // Puts the mouse inside the window at (50, 50) and asks for its leave.
  static void TrackLeave(HWND h) {
    InjectMouse(50, 50, TMouseAction::Move);
    Pump();
    TRACKMOUSEEVENT tme;
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = h;
    ASSERT_TRUE(TrackMouseEvent(&tme));
  }
  using TMoves = std::vector<std::pair<HWND, POINT>>;
  // The mouse moves logged (the window and the point in its client area); the log is cleared.
  static TMoves Moves() {
    TMoves out;
    for (const Logged& l : Only({WM_MOUSEMOVE}))
      out.emplace_back(l.Hwnd, POINT{GET_X_LPARAM(l.LParam), GET_Y_LPARAM(l.LParam)});
    Log.clear();
    return out;
  }
};

TEST_F(InputTest, FocusMovesWithKillThenSetAndTheOtherWindow) {
  HWND top = Top();
  HWND a = Child(top, {0, 0, 10, 10}, WS_CHILD | WS_VISIBLE, 0, 1);
  HWND b = Child(top, {20, 0, 30, 10}, WS_CHILD | WS_VISIBLE, 0, 2);
  SetFocus(a);
  Log.clear();
  EXPECT_EQ(SetFocus(b), a);
  auto focus = Only({WM_KILLFOCUS, WM_SETFOCUS});
  ASSERT_EQ(focus.size(), 2u);
  EXPECT_EQ(focus[0].Hwnd, a);
  EXPECT_EQ(focus[0].Msg, UINT(WM_KILLFOCUS));
  EXPECT_EQ(W(focus[0].WParam), b);
  EXPECT_EQ(focus[1].Hwnd, b);
  EXPECT_EQ(focus[1].Msg, UINT(WM_SETFOCUS));
  EXPECT_EQ(W(focus[1].WParam), a);
  EXPECT_EQ(GetFocus(), b);
}

TEST_F(InputTest, FocusIsRefusedToDisabledAndHiddenWindows) {
  HWND top = Top();
  HWND hidden = Child(top, {0, 0, 10, 10}, WS_CHILD);
  HWND disabled = Child(top, {0, 0, 10, 10}, WS_CHILD | WS_VISIBLE | WS_DISABLED);
  SetFocus(top);
  EXPECT_EQ(SetFocus(hidden), nullptr);
  EXPECT_EQ(SetFocus(disabled), nullptr);
  EXPECT_EQ(GetFocus(), top);
}

TEST_F(InputTest, DisablingTheFocusWindowTakesFocusAway) {
  HWND top = Top();
  HWND c = Child(top, {0, 0, 10, 10});
  SetFocus(c);
  Log.clear();
  EXPECT_FALSE(EnableWindow(c, FALSE));
  EXPECT_EQ(Pairs(Only({WM_CANCELMODE, WM_KILLFOCUS, WM_ENABLE})),
            (std::vector<std::pair<HWND, UINT>>{{c, WM_CANCELMODE}, {c, WM_KILLFOCUS}, {c, WM_ENABLE}}));
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_FALSE(IsWindowEnabled(c));
  EXPECT_TRUE(EnableWindow(c, TRUE));
}

TEST_F(InputTest, ActivationMessagesNameTheOtherWindow) {
  HWND a = Top(), b = Top();
  SetActiveWindow(a);
  Log.clear();
  EXPECT_EQ(SetActiveWindow(b), a);
  auto act = Only({WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS, WM_SETFOCUS, WM_ACTIVATEAPP});
  ASSERT_EQ(act.size(), 6u);
  EXPECT_EQ(Pairs(act), (std::vector<std::pair<HWND, UINT>>{{a, WM_NCACTIVATE},
                                                            {a, WM_ACTIVATE},
                                                            {b, WM_NCACTIVATE},
                                                            {b, WM_ACTIVATE},
                                                            {a, WM_KILLFOCUS},
                                                            {b, WM_SETFOCUS}}));
  EXPECT_EQ(act[1].WParam, WPARAM(WA_INACTIVE));
  EXPECT_EQ(L(act[1].LParam), b);
  EXPECT_EQ(act[3].WParam, WPARAM(WA_ACTIVE));
  EXPECT_EQ(L(act[3].LParam), a);
  EXPECT_EQ(GetActiveWindow(), b);
  EXPECT_EQ(GetForegroundWindow(), b);
  // The last active window going away leaves the application inactive.
  DestroyWindow(a);
  Log.clear();
  DestroyWindow(b);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(InputTest, AnotherProgramTakingActivationDeactivatesTheActiveWindow) {
  HWND a = Top(), b = Top();
  HWND c = Child(a, {0, 0, 10, 10});
  SetFocus(c);
  Log.clear();
  NotifyAppDeactivated();
  EXPECT_EQ(Pairs(Only({WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS})),
            (std::vector<std::pair<HWND, UINT>>{
                {a, WM_NCACTIVATE}, {a, WM_ACTIVATE}, {b, WM_ACTIVATEAPP}, {a, WM_ACTIVATEAPP}, {c, WM_KILLFOCUS}}));
  for (const Logged& l : Only({WM_NCACTIVATE, WM_ACTIVATEAPP})) EXPECT_EQ(l.WParam, WPARAM(FALSE));
  EXPECT_EQ(Only({WM_ACTIVATE})[0].WParam, WPARAM(WA_INACTIVE));
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
  Log.clear();
  NotifyAppDeactivated();  // already inactive: nothing more
  EXPECT_TRUE(Log.empty());
  SetActiveWindow(a);  // the desktop gives it back (raised first)
  EXPECT_EQ(Pairs(Only({WM_ACTIVATEAPP, WM_ACTIVATE})),
            (std::vector<std::pair<HWND, UINT>>{{a, WM_ACTIVATEAPP}, {b, WM_ACTIVATEAPP}, {a, WM_ACTIVATE}}));
}

TEST_F(InputTest, AClickActivatesUnlessTheWindowSaysOtherwise) {
  HWND a = Top(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND b = Top(WS_POPUP | WS_VISIBLE, {200, 0, 300, 100});
  SetActiveWindow(a);
  Pump();
  Log.clear();
  InjectMouse(250, 50, TMouseAction::LeftDown);
  Pump();
  EXPECT_EQ(GetActiveWindow(), b);
  auto act = Only({WM_MOUSEACTIVATE, WM_ACTIVATE, WM_SETCURSOR, WM_LBUTTONDOWN});
  ASSERT_GE(act.size(), 4u);
  EXPECT_EQ(act[0].Msg, UINT(WM_MOUSEACTIVATE));
  EXPECT_EQ(W(act[0].WParam), b);
  EXPECT_EQ(act[0].LParam, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
  auto b_activate =
      std::find_if(act.begin(), act.end(), [&](const Logged& l) { return l.Hwnd == b && l.Msg == WM_ACTIVATE; });
  ASSERT_NE(b_activate, act.end());
  EXPECT_EQ(b_activate->WParam, WPARAM(WA_CLICKACTIVE));
  EXPECT_EQ(act.back().Msg, UINT(WM_LBUTTONDOWN));
  EXPECT_EQ(act[act.size() - 2].Msg, UINT(WM_SETCURSOR));
  InjectMouse(250, 50, TMouseAction::LeftUp);
  Pump();

  // MA_NOACTIVATEANDEAT: no activation and no button message.
  Handlers[a] = [](UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_MOUSEACTIVATE) return MA_NOACTIVATEANDEAT;
    return std::nullopt;
  };
  Log.clear();
  InjectMouse(50, 50, TMouseAction::LeftDown);
  InjectMouse(50, 50, TMouseAction::LeftUp);
  Pump();
  EXPECT_EQ(GetActiveWindow(), b);
  EXPECT_TRUE(Only({WM_LBUTTONDOWN}).empty());
  EXPECT_EQ(Only({WM_LBUTTONUP}).size(), 1u);
}

TEST_F(InputTest, NoActivatePopupsNeverTakeActivation) {
  HWND a = Top(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND tip = Top(WS_POPUP | WS_VISIBLE, {200, 0, 300, 100}, WS_EX_NOACTIVATE);
  SetActiveWindow(a);
  Pump();
  InjectMouse(250, 50, TMouseAction::LeftDown);
  InjectMouse(250, 50, TMouseAction::LeftUp);
  Pump();
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_NE(GetActiveWindow(), tip);
}

// A drop-down made as a child window and placed on the desktop: showing it, clicking it and a
// click handler asking for the focus leave the activation with the form and the focus in its
// editor, while the click itself still reaches the drop-down.
TEST_F(InputTest, ChildWindowsOnTheDesktopNeverActivateNorTakeTheFocus) {
  HWND form = Top(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  HWND editor = Child(form, {10, 10, 110, 30});
  SetFocus(editor);
  HWND dropDown = Child(form, {0, 0, 100, 80}, WS_CHILD, WS_EX_TOOLWINDOW, 2);
  HWND list = Child(dropDown, {0, 0, 100, 80}, WS_CHILD | WS_VISIBLE, 0, 3);
  Handlers[list] = [list](UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_LBUTTONDOWN) SetFocus(list);  // as a list box does
    return std::nullopt;
  };
  EXPECT_EQ(SetParent(dropDown, nullptr), form);
  EXPECT_EQ(GetAncestor(list, GA_ROOT), dropDown);
  Pump();
  Log.clear();

  SetWindowPos(dropDown, HWND_TOPMOST, 300, 300, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  ShowWindow(dropDown, SW_SHOWNORMAL);
  Pump();
  EXPECT_TRUE(IsWindowVisible(list));
  EXPECT_EQ(SetActiveWindow(dropDown), nullptr);
  EXPECT_EQ(SetFocus(list), nullptr);
  InjectMouse(350, 340, TMouseAction::LeftDown);
  InjectMouse(350, 340, TMouseAction::LeftUp);
  Pump();

  EXPECT_EQ(Pairs(Only({WM_LBUTTONDOWN, WM_LBUTTONUP})),
            (std::vector<std::pair<HWND, UINT>>{{list, WM_LBUTTONDOWN}, {list, WM_LBUTTONUP}}));
  EXPECT_EQ(GetActiveWindow(), form);
  EXPECT_EQ(GetFocus(), editor);
  EXPECT_TRUE(Only({WM_ACTIVATE, WM_NCACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS, WM_SETFOCUS}).empty());
  InjectKey(VK_DOWN, true);
  Pump();
  EXPECT_EQ(Pairs(Only({WM_KEYDOWN})), (std::vector<std::pair<HWND, UINT>>{{editor, WM_KEYDOWN}}));
  InjectKey(VK_DOWN, false);
  Pump();
}

TEST_F(InputTest, CaptureRoutesTheMouseAndCancelModeEndsIt) {
  HWND a = Top(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND b = Top(WS_POPUP | WS_VISIBLE, {200, 0, 300, 100});
  Pump();
  EXPECT_EQ(SetCapture(a), nullptr);
  Log.clear();
  InjectMouse(250, 50, TMouseAction::Move);
  Pump();
  auto moves = Only({WM_MOUSEMOVE});
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].Hwnd, a);
  EXPECT_EQ(moves[0].LParam, MAKELPARAM(250, 50));
  EXPECT_TRUE(Only({WM_SETCURSOR}).empty());
  // Taking capture tells the loser who took it.
  Log.clear();
  EXPECT_EQ(SetCapture(b), a);
  auto changed = Only({WM_CAPTURECHANGED});
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].Hwnd, a);
  EXPECT_EQ(L(changed[0].LParam), b);
  // WM_CANCELMODE releases it (default processing).
  Log.clear();
  SendMessage(b, WM_CANCELMODE);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(Pairs(Only({WM_CAPTURECHANGED})), (std::vector<std::pair<HWND, UINT>>{{b, WM_CAPTURECHANGED}}));
}

struct ClickCase {
  const char* Class;
  DWORD Gap;
  int Dx;
  UINT Second;
};
class DoubleClickTest : public WinTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(DoubleClickTest, SecondPressIsADoubleClickOnlyWhenCloseAndAllowed) {
  const ClickCase& c = GetParam();
  HWND w = Top(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}, 0, c.Class);
  SetActiveWindow(w);
  Pump();
  InjectMouse(50, 50, TMouseAction::LeftDown);
  InjectMouse(50, 50, TMouseAction::LeftUp);
  Pump();
  Backend.AdvanceClock(c.Gap);
  Log.clear();
  InjectMouse(50 + c.Dx, 50, TMouseAction::LeftDown);
  InjectMouse(50 + c.Dx, 50, TMouseAction::LeftUp);
  Pump();
  auto presses = Only({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_EQ(presses[0].Msg, c.Second);
}

INSTANTIATE_TEST_SUITE_P(Clicks, DoubleClickTest,
                         ::testing::Values(ClickCase{"TestDbl", 100, 0, WM_LBUTTONDBLCLK},
                                           ClickCase{"TestDbl", 500, 2, WM_LBUTTONDBLCLK},
                                           ClickCase{"TestDbl", 501, 0, WM_LBUTTONDOWN},
                                           ClickCase{"TestDbl", 100, 3, WM_LBUTTONDOWN},
                                           ClickCase{"TestWnd", 100, 0, WM_LBUTTONDOWN}));

TEST_F(InputTest, ATripleClickIsDoubleThenSingle) {
  HWND w = Top(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}, 0, "TestDbl");
  SetActiveWindow(w);
  Pump();
  Log.clear();
  for (int i = 0; i < 3; ++i) {
    InjectMouse(10, 10, TMouseAction::LeftDown);
    InjectMouse(10, 10, TMouseAction::LeftUp);
    Backend.AdvanceClock(50);
    Pump();
  }
  std::vector<UINT> got;
  for (auto& l : Only({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK})) got.push_back(l.Msg);
  EXPECT_EQ(got, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}));
}

struct KeyCase {
  int Vk;
  bool Down;
  bool AltHeld;
  bool Repeat;
  bool Extended;
  UINT Msg;
  uint32_t LParam;
};
class KeyBitsTest : public WinTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyBitsTest, KeyMessagesCarryThePlatformBits) {
  const KeyCase& k = GetParam();
  HWND w = Top();
  SetFocus(w);
  if (k.AltHeld) InjectKey(VK_MENU, true);
  if (k.Repeat || !k.Down) InjectKey(k.Vk, true, 0, k.Extended);
  Pump();
  Log.clear();
  InjectKey(k.Vk, k.Down, 0, k.Extended);
  Pump();
  auto keys = Only({WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP});
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].Msg, k.Msg);
  EXPECT_EQ(keys[0].WParam, WPARAM(k.Vk));
  EXPECT_EQ(uint32_t(keys[0].LParam), k.LParam);
  if (k.Down) InjectKey(k.Vk, false, 0, k.Extended);
  if (k.AltHeld) InjectKey(VK_MENU, false);
  Pump();
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyBitsTest,
                         ::testing::Values(KeyCase{'A', true, false, false, false, WM_KEYDOWN, 0x001E0001},
                                           KeyCase{'A', true, false, true, false, WM_KEYDOWN, 0x401E0001},
                                           KeyCase{'A', false, false, false, false, WM_KEYUP, 0xC01E0001},
                                           KeyCase{VK_DELETE, true, false, false, true, WM_KEYDOWN, 0x01530001},
                                           KeyCase{'A', true, true, false, false, WM_SYSKEYDOWN, 0x201E0001},
                                           KeyCase{'A', false, true, false, false, WM_SYSKEYUP, 0xE01E0001},
                                           KeyCase{VK_F10, true, false, false, false, WM_SYSKEYDOWN, 0x00440001}));

TEST_F(InputTest, KeysWithoutFocusGoToTheActiveWindowAsSystemKeys) {
  HWND w = Top();
  SetActiveWindow(w);
  SetFocus(nullptr);
  Pump();
  Log.clear();
  InjectKey('Q', true);
  InjectKey('Q', false);
  Pump();
  EXPECT_EQ(Pairs(Only({WM_KEYDOWN, WM_SYSKEYDOWN, WM_KEYUP, WM_SYSKEYUP})),
            (std::vector<std::pair<HWND, UINT>>{{w, WM_SYSKEYDOWN}, {w, WM_SYSKEYUP}}));
}

TEST_F(InputTest, TranslateMessageTypesCharactersFromTheKeyboardState) {
  HWND w = Top();
  SetFocus(w);
  Pump();
  Log.clear();
  InjectKey('A', true);
  InjectKey('A', false);
  InjectKey(VK_SHIFT, true);
  InjectKey('A', true);
  InjectKey('A', false);
  InjectKey('1', true);
  InjectKey('1', false);
  InjectKey(VK_SHIFT, false);
  InjectKey(VK_CONTROL, true);
  InjectKey('C', true);
  InjectKey('C', false);
  InjectKey(VK_SPACE, true);
  InjectKey(VK_SPACE, false);
  InjectKey(VK_CONTROL, false);
  InjectKey(VK_LEFT, true);
  InjectKey(VK_LEFT, false);
  Pump();
  std::u16string typed;
  for (auto& l : Only({WM_CHAR})) typed.push_back(char16_t(l.WParam));
  EXPECT_EQ(typed, u"aA!\x03 ") << "Ctrl+Space types a space";
  EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
}

TEST_F(InputTest, KeyStateFollowsTheMessagesRead) {
  HWND w = Top();
  SetFocus(w);
  Pump();
  InjectKey(VK_SHIFT, true);
  EXPECT_TRUE(GetAsyncKeyState(VK_SHIFT) & 0x8000);
  EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);  // not yet read
  Pump();
  EXPECT_TRUE(GetKeyState(VK_SHIFT) & 0x8000);
  InjectKey(VK_SHIFT, false);
  Pump();
  InjectKey(VK_CAPITAL, true);
  InjectKey(VK_CAPITAL, false);
  Pump();
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);  // toggled
  BYTE keys[256];
  GetKeyboardState(keys);
  EXPECT_EQ(keys[VK_CAPITAL] & 1, 1);
}

TEST_F(InputTest, CommittedTextArrivesAsUtf16Units) {
  HWND w = Top();
  SetFocus(w);
  Pump();
  Log.clear();
  InjectText("中a😀");
  Pump();
  std::u16string typed;
  for (auto& l : Only({WM_CHAR})) typed.push_back(char16_t(l.WParam));
  EXPECT_EQ(typed, u"中a😀");
  EXPECT_EQ(typed.size(), 4u);
}

// The default procedure turns the committed composition into one WM_IME_CHAR per UTF-16 unit,
// inside WM_IME_COMPOSITION, and each WM_IME_CHAR into a posted WM_CHAR with the same unit.
TEST_F(InputTest, ACommitArrivesAsACompositionOfImeCharsThatBecomeChars) {
  HWND w = Top();
  SetFocus(w);
  Pump();
  Log.clear();
  InjectText("中a😀");
  Pump();
  auto ime = Only({WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, WM_IME_CHAR, WM_CHAR, WM_IME_ENDCOMPOSITION});
  std::vector<std::pair<UINT, WPARAM>> seen;
  for (const Logged& l : ime) {
    EXPECT_EQ(l.Hwnd, w);
    seen.emplace_back(l.Msg, l.Msg == WM_IME_STARTCOMPOSITION || l.Msg == WM_IME_ENDCOMPOSITION ? 0 : l.WParam);
  }
  const std::u16string units = u"中a😀";
  std::vector<std::pair<UINT, WPARAM>> expected{{WM_IME_STARTCOMPOSITION, 0},
                                                {WM_IME_COMPOSITION, WPARAM(units.back())}};
  for (char16_t u : units) expected.emplace_back(WM_IME_CHAR, WPARAM(u));
  for (char16_t u : units) expected.emplace_back(WM_CHAR, WPARAM(u));
  expected.emplace_back(WM_IME_ENDCOMPOSITION, 0);
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(Only({WM_IME_COMPOSITION})[0].LParam, GCS_RESULTSTR);
}

TEST_F(InputTest, AWindowThatKeepsTheCompositionToItselfGetsNoCharacters) {
  HWND w = Top();
  SetFocus(w);
  Handlers[w] = [](UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_IME_COMPOSITION) return 0;  // editing is not allowed now
    return std::nullopt;
  };
  Pump();
  Log.clear();
  InjectText("中文");
  Pump();
  EXPECT_EQ(Only({WM_IME_COMPOSITION}).size(), 1u);
  EXPECT_TRUE(Only({WM_IME_CHAR, WM_CHAR}).empty());
  EXPECT_EQ(Only({WM_IME_ENDCOMPOSITION}).size(), 1u);
}

// A grid shows its editor when a composition starts; the text goes where the focus is then.
TEST_F(InputTest, TheCompositionFollowsTheFocusTheStartMovedIt) {
  HWND grid = Top();
  HWND editor = Child(grid, {10, 10, 110, 30}, WS_CHILD);
  SetFocus(grid);
  Handlers[grid] = [editor](UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_IME_STARTCOMPOSITION) {
      ShowWindow(editor, SW_SHOW);
      SetFocus(editor);
    }
    return std::nullopt;
  };
  Pump();
  Log.clear();
  InjectText("中文");
  Pump();
  EXPECT_EQ(Pairs(Only({WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, WM_IME_ENDCOMPOSITION})),
            (std::vector<std::pair<HWND, UINT>>{
                {grid, WM_IME_STARTCOMPOSITION}, {editor, WM_IME_COMPOSITION}, {editor, WM_IME_ENDCOMPOSITION}}));
  std::u16string typed;
  for (const Logged& l : Only({WM_CHAR})) {
    EXPECT_EQ(l.Hwnd, editor);
    typed.push_back(char16_t(l.WParam));
  }
  EXPECT_EQ(typed, u"中文");
}

TEST_F(InputTest, WheelDeltasAccumulateToWholeNotches) {
  HWND top = Top();
  HWND c = Child(top, {0, 0, 10, 10});
  SetFocus(c);
  Pump();
  Log.clear();
  InjectWheel(40);
  InjectWheel(40);
  Pump();
  EXPECT_TRUE(Only({WM_MOUSEWHEEL}).empty());
  InjectWheel(50);    // 130: one notch, 10 left over
  InjectWheel(-250);  // -240: two notches down
  Pump();
  auto wheel = Only({WM_MOUSEWHEEL});
  // The child does not handle the wheel; default processing passes it to the parent.
  ASSERT_EQ(wheel.size(), 4u);
  EXPECT_EQ(Pairs(wheel), (std::vector<std::pair<HWND, UINT>>{
                              {c, WM_MOUSEWHEEL}, {top, WM_MOUSEWHEEL}, {c, WM_MOUSEWHEEL}, {top, WM_MOUSEWHEEL}}));
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel[0].WParam), 120);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel[2].WParam), -240);
}

TEST_F(InputTest, HorizontalWheelHasItsOwnMessageAndRestAndMayCarryAPosition) {
  HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND c = Child(top, {10, 10, 60, 60});
  SetFocus(c);
  InjectMouse(5, 5, TMouseAction::Move);
  Pump();
  Log.clear();
  InjectWheel(60, TWheelAxis::Horizontal, POINT{30, 40});  // half a notch to the right
  InjectWheel(60);                                         // and half a notch up: kept apart
  Pump();
  EXPECT_TRUE(Only({WM_MOUSEWHEEL, WM_MOUSEHWHEEL}).empty());
  auto moves = Only({WM_MOUSEMOVE});  // the position given moved the mouse first
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].Hwnd, c);
  EXPECT_EQ(moves[0].LParam, MAKELPARAM(20, 30));
  InjectWheel(60, TWheelAxis::Horizontal, POINT{30, 40});  // the same place: no move
  Pump();
  auto tilt = Only({WM_MOUSEHWHEEL, WM_MOUSEWHEEL, WM_MOUSEMOVE});
  ASSERT_EQ(tilt.size(), 3u);
  EXPECT_EQ(Pairs(tilt),
            (std::vector<std::pair<HWND, UINT>>{{c, WM_MOUSEMOVE}, {c, WM_MOUSEHWHEEL}, {top, WM_MOUSEHWHEEL}}));
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(tilt[1].WParam), 120);
  EXPECT_EQ(tilt[1].LParam, MAKELPARAM(30, 40));  // screen coordinates
}

TEST_F(InputTest, NonClientClicksCarryTheHitCode) {
  HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND c = Child(top, {10, 10, 60, 60}, WS_CHILD | WS_VISIBLE | WS_BORDER);
  SetActiveWindow(top);
  Pump();
  Log.clear();
  InjectMouse(10, 30, TMouseAction::RightDown);
  InjectMouse(10, 30, TMouseAction::RightUp);
  Pump();
  std::vector<Logged> nc;
  for (const Logged& l : Only({WM_NCRBUTTONDOWN, WM_NCRBUTTONUP, WM_SETCURSOR}))
    if (l.Hwnd == c) nc.push_back(l);
  ASSERT_EQ(nc.size(), 4u);
  EXPECT_EQ(nc[0].Msg, UINT(WM_SETCURSOR));
  EXPECT_EQ(nc[0].LParam, MAKELPARAM(HTBORDER, WM_RBUTTONDOWN));
  EXPECT_EQ(nc[1].Hwnd, c);
  EXPECT_EQ(nc[1].Msg, UINT(WM_NCRBUTTONDOWN));
  EXPECT_EQ(nc[1].WParam, WPARAM(HTBORDER));
  EXPECT_EQ(nc[1].LParam, MAKELPARAM(10, 30));
}

TEST_F(InputTest, TrackMouseEventReportsLeaving) {
  HWND a = Top(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  Top(WS_POPUP | WS_VISIBLE, {200, 0, 300, 100});
  TrackLeave(a);
  Log.clear();
  InjectMouse(60, 50, TMouseAction::Move);
  Pump();
  EXPECT_TRUE(Only({WM_MOUSELEAVE}).empty());
  InjectMouse(250, 50, TMouseAction::Move);
  Pump();
  EXPECT_EQ(Pairs(Only({WM_MOUSELEAVE})), (std::vector<std::pair<HWND, UINT>>{{a, WM_MOUSELEAVE}}));
  InjectMouse(50, 50, TMouseAction::Move);
  InjectMouse(250, 50, TMouseAction::Move);
  Pump();
  EXPECT_EQ(Only({WM_MOUSELEAVE}).size(), 1u);  // tracking ends with the first leave
}

// The desktop tells the window under a resting mouse when windows change under it: one that
// shows there, one that goes from there, one that moves under it. Changes away from the mouse send
// nothing, and a run of changes read at once makes one move.
TEST_F(InputTest, WindowsChangedUnderTheRestingMouseMakeItMove) {
  HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  InjectMouse(50, 50, TMouseAction::Move);
  Pump();
  Log.clear();
  Child(top, {0, 0, 10, 10}, WS_CHILD | WS_VISIBLE, 0, 1);  // away from the mouse
  Pump();
  EXPECT_EQ(Moves(), TMoves{});
  HWND under = Child(top, {20, 20, 80, 80}, WS_CHILD | WS_VISIBLE, 0, 2);
  Pump();
  EXPECT_EQ(Moves(), (TMoves{{under, POINT{30, 30}}}));
  MoveWindow(under, 30, 30, 60, 60, TRUE);
  Pump();
  EXPECT_EQ(Moves(), (TMoves{{under, POINT{20, 20}}}));
  ShowWindow(under, SW_HIDE);
  Pump();
  EXPECT_EQ(Moves(), (TMoves{{top, POINT{50, 50}}}));
  ShowWindow(under, SW_SHOW);
  DestroyWindow(under);
  Pump();
  EXPECT_EQ(Moves(), (TMoves{{top, POINT{50, 50}}}));
  // A tracked window covered where the mouse rests hears that the mouse left it.
  HWND tracked = Child(top, {40, 40, 60, 60}, WS_CHILD | WS_VISIBLE, 0, 3);
  Pump();
  TRACKMOUSEEVENT tme;
  tme.dwFlags = TME_LEAVE;
  tme.hwndTrack = tracked;
  ASSERT_TRUE(TrackMouseEvent(&tme));
  Log.clear();
  HWND cover = Top(WS_POPUP | WS_VISIBLE, {45, 45, 55, 55});
  Pump();
  EXPECT_EQ(Pairs(Only({WM_MOUSELEAVE})), (std::vector<std::pair<HWND, UINT>>{{tracked, WM_MOUSELEAVE}}));
  EXPECT_EQ(Moves(), (TMoves{{cover, POINT{5, 5}}}));
}

// A shown window destroyed where the mouse rests goes from under it as a hidden one does: the
// window beneath hears the mouse move there, with nothing else changed before, and when the window
// held the mouse as well.
TEST_F(InputTest, AShownWindowDestroyedUnderTheRestingMouseMakesItMove) {
  HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND under = Child(top, {20, 20, 80, 80}, WS_CHILD | WS_VISIBLE, 0, 1);
  HWND popup = Top(WS_POPUP | WS_VISIBLE, {40, 40, 60, 60});
  InjectMouse(50, 50, TMouseAction::Move);
  Pump();
  Log.clear();
  DestroyWindow(popup);
  Pump();
  EXPECT_EQ(Moves(), (TMoves{{under, POINT{30, 30}}})) << "a top-level window destroyed";
  SetCapture(under);
  Pump();
  Log.clear();
  DestroyWindow(under);
  Pump();
  EXPECT_EQ(Moves(), (TMoves{{top, POINT{50, 50}}})) << "a child window holding the mouse destroyed";
}

// A change reaches the resting mouse from where the window was as well as from where it goes,
// through the windows it lies in, and through the windows an owner brought to the top takes along,
// which may lie far from the owner.
TEST_F(InputTest, ChangesReachingTheRestingMouseFromAfarMakeItMove) {
  HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND group = Child(top, {10, 10, 90, 90}, WS_CHILD | WS_VISIBLE, 0, 1);
  HWND field = Child(group, {30, 30, 50, 50}, WS_CHILD | WS_VISIBLE, 0, 2);
  InjectMouse(50, 50, TMouseAction::Move);
  Pump();
  Log.clear();
  MoveWindow(field, 0, 0, 20, 20, TRUE);
  Pump();
  EXPECT_EQ(Moves(), (TMoves{{group, POINT{40, 40}}})) << "a window moved away from under the mouse";
  MoveWindow(field, 35, 35, 20, 20, TRUE);
  Pump();
  EXPECT_EQ(Moves(), (TMoves{{field, POINT{5, 5}}})) << "a window in a window moved under the mouse";

  HWND owner = Top(WS_POPUP | WS_VISIBLE, {300, 0, 400, 100});
  HWND owned = Top(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}, 0, "TestWnd", owner);
  HWND cover = Top(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  Pump();
  EXPECT_EQ(Moves(), (TMoves{{cover, POINT{50, 50}}}));
  BringWindowToTop(owner);
  Pump();
  EXPECT_EQ(Moves(), (TMoves{{owned, POINT{50, 50}}})) << "the owner's windows come above the cover";
}

TEST_F(InputTest, APeekThatTranslatesInputSeesWhatTheTranslationPosted) {
  HWND a = Top(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  TrackLeave(a);
  InjectMouse(500, 500, TMouseAction::Move);  // over no window: only the leave comes of it
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, UINT(WM_MOUSELEAVE));
  EXPECT_EQ(m.hwnd, a);
  EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(InputTest, DragDetectTellsADragFromAClick) {
  HWND w = Top(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  Pump();
  InjectMouse(52, 50, TMouseAction::Move, MK_LBUTTON);
  InjectMouse(60, 50, TMouseAction::Move, MK_LBUTTON);
  EXPECT_TRUE(DragDetect(w, {50, 50}));
  EXPECT_EQ(GetCapture(), nullptr);
  InjectMouse(51, 51, TMouseAction::Move);
  InjectMouse(51, 51, TMouseAction::LeftUp);
  EXPECT_FALSE(DragDetect(w, {50, 50}));
}

TEST_F(InputTest, DisabledWindowsRefuseTheMouseWithABeep) {
  HWND w = Top(WS_POPUP | WS_VISIBLE | WS_DISABLED, {0, 0, 100, 100});
  Pump();
  size_t beeps = BeepLog().size();
  Log.clear();
  InjectMouse(50, 50, TMouseAction::LeftDown);
  InjectMouse(50, 50, TMouseAction::LeftUp);
  Pump();
  EXPECT_TRUE(Only({WM_LBUTTONDOWN, WM_LBUTTONUP}).empty());
  EXPECT_EQ(BeepLog().size(), beeps + 1);
  EXPECT_NE(GetActiveWindow(), w);
}

// A disabled window (one a modal window blocks) takes the mouse over its controls itself, to
// refuse it: none of them sees a move or a click, and one tracking the mouse hears its leave.
TEST_F(InputTest, TheControlsOfADisabledWindowGetNoMouseAndATrackedOneHearsItsLeave) {
  HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND child = Child(top, {10, 10, 90, 90});
  Pump();
  TrackLeave(child);
  EnableWindow(top, FALSE);
  Log.clear();
  InjectMouse(55, 50, TMouseAction::Move);
  InjectMouse(55, 50, TMouseAction::LeftDown);
  InjectMouse(55, 50, TMouseAction::LeftUp);
  Pump();
  EXPECT_EQ(WindowFromPoint({55, 50}), top);
  EXPECT_EQ(Pairs(Only({WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSELEAVE})),
            (std::vector<std::pair<HWND, UINT>>{{child, WM_MOUSELEAVE}}));
  EnableWindow(top, TRUE);
  Log.clear();
  InjectMouse(56, 50, TMouseAction::Move);
  Pump();
  EXPECT_EQ(Pairs(Only({WM_MOUSEMOVE})), (std::vector<std::pair<HWND, UINT>>{{child, WM_MOUSEMOVE}}));
}

}  // namespace
