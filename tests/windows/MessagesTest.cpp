// The queue: sending and posting, reading order and filters, modal loops, subclassing, hooks and
// timers.

#include <tuple>

#include "platform/rtl/SyncObjs.h"
#include "platform/windows/OwnMessages.h"
#include "tests/windows/WinFixture.h"

namespace {

class MessagesTest : public WinTest {};

constexpr UINT kA = WM_USER + 1, kB = WM_USER + 2, kC = WM_USER + 3;

TEST_F(MessagesTest, SentMessagesRunAtOnceAndPostedOnesInOrderWhenRead) {
  HWND w = Top();
  Log.clear();
  PostMessage(w, kA, 1, 0);
  PostMessage(w, kB, 2, 0);
  SendMessage(w, kC, 3, 0);
  ASSERT_EQ(Log.size(), 1u);
  EXPECT_EQ(Log[0].Msg, kC);
  Pump();
  EXPECT_EQ(Pairs(Only({kA, kB, kC})), (std::vector<std::pair<HWND, UINT>>{{w, kC}, {w, kA}, {w, kB}}));
}

TEST_F(MessagesTest, SendIsReentrant) {
  HWND a = Top(), b = Top();
  Handlers[a] = [&](UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
    if (m == kA) return SendMessage(b, kB, wp + 1, 0) * 10;
    return std::nullopt;
  };
  Handlers[b] = [&](UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
    if (m == kB) return wp < 3 ? SendMessage(a, kA, wp, 0) + 1 : 7;
    return std::nullopt;
  };
  // a(0) -> b(1) -> a(1) -> b(2) -> a(2) -> b(3) = 7
  EXPECT_EQ(SendMessage(a, kA, 0, 0), ((7 * 10 + 1) * 10 + 1) * 10);
}

#ifdef VELMORA_MESSAGE_DEPTH_LIMIT
// The window sends itself kA with wParam one less until it reaches 1: wParam messages nested,
// answering how deep they went.
HWND SendingItself(HWND w) {
  WinTest::Handlers[w] = [w](UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
    if (m == kA) return wp > 1 ? SendMessage(w, kA, wp - 1, 0) + 1 : 1;
    return std::nullopt;
  };
  return w;
}

TEST_F(MessagesTest, NestingUpToTheLimitRuns) {
  Recording = false;
  EXPECT_EQ(SendMessage(SendingItself(Top()), kA, VELMORA_MESSAGE_DEPTH_LIMIT, 0), VELMORA_MESSAGE_DEPTH_LIMIT);
  // The depth came back down: as deep a nesting runs again, dispatched from the queue as well.
  HWND w = SendingItself(Top());
  MSG m{w, kA, WPARAM(VELMORA_MESSAGE_DEPTH_LIMIT), 0, 0, {}};
  EXPECT_EQ(DispatchMessage(&m), VELMORA_MESSAGE_DEPTH_LIMIT);
}

TEST_F(MessagesTest, NestingBeyondTheLimitStopsWithAReport) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Recording = false;
  EXPECT_DEATH(SendMessage(SendingItself(Top()), kA, VELMORA_MESSAGE_DEPTH_LIMIT + 1, 0),
               "window messages nested deeper than [0-9]+ \\(message 0x0401 to window .*\\): unbounded recursion");
}
#endif

TEST_F(MessagesTest, PeekFiltersByWindowRangeAndRemoval) {
  HWND a = Top(), b = Top();
  HWND childOfA = Child(a, {0, 0, 10, 10});
  Pump();
  PostMessage(a, kA, 0, 0);
  PostMessage(b, kB, 0, 0);
  PostMessage(childOfA, kC, 0, 0);
  PostThreadMessage(GetCurrentThreadId(), kA, 9, 0);
  MSG m;
  // Range only; PM_NOREMOVE leaves the message in place.
  ASSERT_TRUE(PeekMessage(&m, nullptr, kB, kB, PM_NOREMOVE));
  EXPECT_EQ(m.hwnd, b);
  ASSERT_TRUE(PeekMessage(&m, nullptr, kB, kB, PM_REMOVE));
  EXPECT_FALSE(PeekMessage(&m, nullptr, kB, kB, PM_REMOVE));
  // (HWND)-1: thread messages only.
  ASSERT_TRUE(PeekMessage(&m, reinterpret_cast<HWND>(intptr_t(-1)), 0, 0, PM_REMOVE));
  EXPECT_EQ(m.hwnd, nullptr);
  EXPECT_EQ(m.wParam, 9u);
  // A window filter takes its descendants too, in posting order.
  ASSERT_TRUE(PeekMessage(&m, a, 0, 0, PM_REMOVE | PM_NOYIELD));
  EXPECT_EQ(m.message, kA);
  ASSERT_TRUE(PeekMessage(&m, a, WM_USER, WM_USER + 10, PM_REMOVE));
  EXPECT_EQ(m.hwnd, childOfA);
  EXPECT_FALSE(PeekMessage(&m, nullptr, WM_USER, WM_USER + 10, PM_REMOVE));
}

TEST_F(MessagesTest, QueueStatusFiltersSelectKinds) {
  HWND w = Top();
  Pump();
  InvalidateRect(w, nullptr, FALSE);
  PostMessage(w, kA, 0, 0);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT));
  EXPECT_EQ(m.message, UINT(WM_PAINT));
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE | PM_QS_POSTMESSAGE));
  EXPECT_EQ(m.message, kA);
}

TEST_F(MessagesTest, PriorityIsPostedInputQuitPaintTimer) {
  HWND w = Top();
  SetFocus(w);
  Pump();
  Log.clear();
  SetTimer(w, 5, 10, nullptr);
  Backend.AdvanceClock(20);
  InvalidateRect(w, nullptr, FALSE);
  InjectKey('K', true);
  PostMessage(w, kA, 0, 0);
  PostQuitMessage(3);
  std::vector<UINT> order;
  MSG m;
  while (order.size() < 5 && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    order.push_back(m.message);
    if (m.message == WM_PAINT) ValidateRect(w, nullptr);
    if (m.message == WM_TIMER) KillTimer(w, 5);
  }
  EXPECT_EQ(order, (std::vector<UINT>{kA, WM_KEYDOWN, WM_QUIT, WM_PAINT, WM_TIMER}));
}

TEST_F(MessagesTest, GetMessageEndsOnQuit) {
  PostQuitMessage(42);
  MSG m;
  EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, UINT(WM_QUIT));
  EXPECT_EQ(m.wParam, 42u);
}

// A look ahead at one's own message: the first of the kinds waiting for the window, when it is
// the one looked for. A posted WM_QUIT (whatever its exit code), a message of another window and a
// first message that is not the one looked for are never answered nor taken; the one looked for
// is taken only when asked.
TEST_F(MessagesTest, PeekingAtOnesOwnMessageNeverTakesAQuitOrAnotherMessage) {
  struct Case {
    const char* What;
    std::vector<std::tuple<UINT, WPARAM, bool>> Queued;  // message, wParam, to the other window
    UINT Min, Max;
    UINT RemoveFlags;
    WPARAM Looked;  // the wParam looked for; 0: any
    bool Found;
  };
  const Case cases[] = {
      {"waiting", {{WM_CHAR, 'x', false}}, WM_CHAR, WM_CHAR, PM_NOREMOVE, 'x', true},
      {"waiting, taken", {{WM_KEYUP, 'A', false}, {WM_CHAR, 'x', false}}, WM_CHAR, WM_CHAR, PM_REMOVE, 'x', true},
      {"any of a range, taken", {{WM_MOUSEMOVE, 0, false}}, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE, 0, true},
      {"only a quit", {{WM_QUIT, 'x', false}}, WM_CHAR, WM_CHAR, PM_REMOVE, 'x', false},
      {"only a quit, unfiltered", {{WM_QUIT, 0, false}}, 0, 0, PM_REMOVE, 0, false},
      {"only a quit, a range", {{WM_QUIT, 0, false}}, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE, 0, false},
      {"another character first",
       {{WM_CHAR, 'y', false}, {WM_CHAR, 'x', false}},
       WM_CHAR,
       WM_CHAR,
       PM_REMOVE,
       'x',
       false},
      {"another window's", {{WM_CHAR, 'x', true}}, WM_CHAR, WM_CHAR, PM_REMOVE, 'x', false},
  };
  const HWND h = Top(WS_POPUP), other = Top(WS_POPUP);  // hidden: no paint waits in the queue
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    for (const auto& [msg, w, toOther] : c.Queued) {
      if (msg == WM_QUIT)
        PostQuitMessage(int(w));
      else
        PostMessage(toOther ? other : h, msg, w, 0);
    }
    MSG found{};
    const auto isIt = [&](const MSG& m) { return !c.Looked || m.wParam == c.Looked; };
    EXPECT_EQ(PeekOwnMessage(found, h, c.Min, c.Max, c.RemoveFlags, isIt), c.Found);
    if (c.Found) {
      EXPECT_EQ(found.message, std::get<0>(c.Queued.back()));
    }
    std::vector<std::pair<UINT, WPARAM>> left, expected;
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) left.emplace_back(m.message, m.wParam);
    for (const auto& [msg, w, toOther] : c.Queued) expected.emplace_back(msg, w);
    if (c.Found && (c.RemoveFlags & PM_REMOVE)) expected.pop_back();
    EXPECT_EQ(left, expected);
  }
}

// The second half of a character beyond the basic plane is the window's next WM_CHAR, even when
// another message came between. A lone first half, one followed by another character, one with
// only a WM_QUIT waiting (whatever its exit code), or a character of the basic plane has none,
// and leaves the queue as it was; a second half is taken from it only when asked.
TEST_F(MessagesTest, TheSecondHalfOfACharacterIsTheWindowsNextCharacterMessage) {
  struct Case {
    const char* What;
    char16_t Lead;
    std::vector<std::pair<UINT, WPARAM>> Queued;  // WM_QUIT: posted with PostQuitMessage
    UINT RemoveFlags;
    bool Pair;
  };
  const Case cases[] = {
      {"next", 0xD83D, {{WM_CHAR, 0xDE00}}, PM_NOREMOVE, true},
      {"next, taken", 0xD83D, {{WM_CHAR, 0xDE00}}, PM_REMOVE, true},
      {"after a key release", 0xD83D, {{WM_KEYUP, 'A'}, {WM_CHAR, 0xDE00}}, PM_REMOVE, true},
      {"alone", 0xD83D, {}, PM_REMOVE, false},
      {"before another character", 0xD83D, {{WM_CHAR, 'x'}}, PM_REMOVE, false},
      {"before a quit whose code looks like a second half", 0xD83D, {{WM_QUIT, 0xDE00}}, PM_REMOVE, false},
      {"basic plane", 'x', {{WM_CHAR, 0xDE00}}, PM_REMOVE, false},
  };
  const HWND h = Top(WS_POPUP);  // hidden: no paint waits in the queue
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    for (const auto& [msg, w] : c.Queued) {
      if (msg == WM_QUIT)
        PostQuitMessage(int(w));
      else
        PostMessage(h, msg, w, 0);
    }
    MSG trail{};
    EXPECT_EQ(PeekSurrogateTrail(h, c.Lead, trail, c.RemoveFlags), c.Pair);
    if (c.Pair) {
      EXPECT_EQ(std::pair(trail.message, trail.wParam), std::pair(UINT(WM_CHAR), WPARAM(0xDE00)));
    }
    const bool taken = c.Pair && (c.RemoveFlags & PM_REMOVE);
    std::vector<std::pair<UINT, WPARAM>> left;
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) left.emplace_back(m.message, m.wParam);
    std::vector<std::pair<UINT, WPARAM>> expected = c.Queued;
    if (taken) expected.pop_back();
    EXPECT_EQ(left, expected);
  }
}

TEST_F(MessagesTest, ModalLoopNestsInsideAHandler) {
  HWND w = Top();
  Pump();
  std::vector<int> seen;
  Handlers[w] = [&](UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
    if (m == kA) {
      seen.push_back(1);
      PostMessage(w, kB, 0, 0);
      PostMessage(w, kC, 0, 0);
      MSG msg;  // a modal loop that runs until kC arrives
      while (GetMessage(&msg, nullptr, 0, 0)) {
        DispatchMessage(&msg);
        if (msg.message == kC) break;
      }
      seen.push_back(4);
      return 0;
    }
    if (m == kB) seen.push_back(2);
    if (m == kC) seen.push_back(3);
    return std::nullopt;
  };
  PostMessage(w, kA, 0, 0);
  Pump();
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(MessagesTest, DispatchRunsTimerProcs) {
  static int calls = 0;
  static UINT_PTR lastId = 0;
  calls = 0;
  UINT_PTR id = SetTimer(nullptr, 0, 15, [](HWND, UINT, UINT_PTR id, DWORD) {
    ++calls;
    lastId = id;
  });
  ASSERT_NE(id, 0u);
  Backend.AdvanceClock(15);
  Pump();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(lastId, id);
  // A forged WM_TIMER with an address in lParam calls nothing.
  MSG forged{nullptr, WM_TIMER, 77, reinterpret_cast<LPARAM>(&calls)};
  DispatchMessage(&forged);
  EXPECT_EQ(calls, 1);
  KillTimer(nullptr, id);
}

TEST_F(MessagesTest, TimersHaveAFloorCoalesceAndStop) {
  HWND w = Top();
  Pump();
  Log.clear();
  SetTimer(w, 1, 1, nullptr);  // below the floor: runs every 10 ms
  Backend.AdvanceClock(5);
  Pump();
  EXPECT_TRUE(Only({WM_TIMER}).empty());
  Backend.AdvanceClock(5);
  Pump();
  EXPECT_EQ(Only({WM_TIMER}).size(), 1u);
  // Far overdue: still one WM_TIMER.
  Backend.AdvanceClock(1000);
  Pump();
  EXPECT_EQ(Only({WM_TIMER}).size(), 2u);
  EXPECT_TRUE(KillTimer(w, 1));
  EXPECT_FALSE(KillTimer(w, 1));
  Backend.AdvanceClock(1000);
  Pump();
  EXPECT_EQ(Only({WM_TIMER}).size(), 2u);
}

TEST_F(MessagesTest, GetMessageWaitsForTheNextTimer) {
  HWND w = Top();
  Pump();
  SetTimer(w, 9, 250, nullptr);
  DWORD start = Backend.GetTickCount();
  MSG m;
  do {
    ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
    DispatchMessage(&m);
  } while (m.message != WM_TIMER);
  EXPECT_EQ(m.wParam, 9u);
  EXPECT_GE(Backend.GetTickCount() - start, 250u);
  KillTimer(w, 9);
}

// ---- Subclassing ----------------------------------------------------------------------------
LRESULT Doubler(HWND h, UINT m, WPARAM w, LPARAM l);
LONG_PTR gOriginalLong = 0;
LRESULT Doubler(HWND h, UINT m, WPARAM w, LPARAM l) {
  LRESULT r = CallWindowProc(WNDPROC::FromLongPtr(gOriginalLong), h, m, w, l);
  return m == kA ? r * 2 : r;
}

TEST_F(MessagesTest, SubclassingChainsThroughCallWindowProc) {
  HWND w = Top();
  Handlers[w] = [](UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
    if (m == kA) return LRESULT(wp + 1);
    return std::nullopt;
  };
  gOriginalLong = SetWindowLongPtr(w, GWLP_WNDPROC, WNDPROC(Doubler).ToLongPtr());
  EXPECT_EQ(WNDPROC::FromLongPtr(gOriginalLong), WNDPROC(WinTest::Proc));
  EXPECT_EQ(SendMessage(w, kA, 4, 0), 10);

  // An object-bound procedure on top, chaining to the function below it.
  struct Counter {
    int Seen = 0;
    LONG_PTR Previous = 0;
    HWND Hwnd = nullptr;
    void WndProc(TMessage& m) {
      ++Seen;
      m.Result = CallWindowProc(WNDPROC::FromLongPtr(Previous), Hwnd, m.Msg, m.WParam, m.LParam) + 100;
    }
  } counter;
  counter.Hwnd = w;
  WNDPROC instance = MakeObjectInstance([&](TMessage& m) { counter.WndProc(m); });
  counter.Previous = SetWindowLongPtr(w, GWLP_WNDPROC, instance.ToLongPtr());
  EXPECT_EQ(WNDPROC::FromLongPtr(counter.Previous), WNDPROC(Doubler));
  EXPECT_EQ(SendMessage(w, kA, 4, 0), 110);
  EXPECT_EQ(counter.Seen, 1);
  EXPECT_EQ(GetWindowLongPtr(w, GWLP_WNDPROC), instance.ToLongPtr());

  // Unhook, free, and the freed value no longer names a procedure.
  SetWindowLongPtr(w, GWLP_WNDPROC, counter.Previous);
  FreeObjectInstance(instance);
  EXPECT_FALSE(WNDPROC::FromLongPtr(instance.ToLongPtr()));
  EXPECT_THROW(instance(w, kA, 0, 0), EInvalidPointer);
  EXPECT_EQ(SetWindowLongPtr(w, GWLP_WNDPROC, instance.ToLongPtr()), 0);
  EXPECT_EQ(SendMessage(w, kA, 4, 0), 10);
}

TEST_F(MessagesTest, AnObjectMayFreeItsProcedureWhileHandlingAMessage) {
  WNDPROC self;
  bool ran = false;
  HWND h = AllocateHWnd([&](TMessage& m) {
    if (m.Msg == kA) {
      ran = true;
      FreeObjectInstance(self);
      m.Result = 5;
    }
  });
  ASSERT_TRUE(h);
  self = WNDPROC::FromLongPtr(GetWindowLongPtr(h, GWLP_WNDPROC));
  EXPECT_EQ(GetParent(h), nullptr);
  EXPECT_EQ(SendMessage(h, kA, 0, 0), 5);
  EXPECT_TRUE(ran);
  SetWindowLongPtr(h, GWLP_WNDPROC, WNDPROC(DefWindowProc).ToLongPtr());
  DeallocateHWnd(h);
  EXPECT_FALSE(IsWindow(h));
}

TEST_F(MessagesTest, AllocatedWindowsAreHiddenTopLevelWindowsThatHearBroadcasts) {
  std::vector<UINT> got;
  HWND h = AllocateHWnd([&](TMessage& m) { got.push_back(m.Msg); });
  PostMessage(h, kB, 0, 0);
  Pump();
  EXPECT_EQ(got.back(), kB);
  bool listed = false;
  EnumWindows(
      [&](HWND x, LPARAM) {
        listed = listed || x == h;
        return TRUE;
      },
      0);
  EXPECT_TRUE(listed);
  EXPECT_FALSE(IsWindowVisible(h));
  SendMessage(HWND_BROADCAST, WM_SYSCOLORCHANGE, 0, 0);
  EXPECT_EQ(got.back(), static_cast<UINT>(WM_SYSCOLORCHANGE));
  DeallocateHWnd(h);
}

// ---- Hooks -----------------------------------------------------------------------------------
std::vector<std::string> gHookTrace;
HHOOK gFirst = nullptr, gSecond = nullptr;
LRESULT FirstHook(int code, WPARAM w, LPARAM l) {
  auto* cwp = reinterpret_cast<CWPSTRUCT*>(l);
  if (cwp->message == kA) gHookTrace.push_back("first");
  return CallNextHookEx(gFirst, code, w, l);
}
LRESULT SecondHook(int code, WPARAM w, LPARAM l) {
  auto* cwp = reinterpret_cast<CWPSTRUCT*>(l);
  if (cwp->message == kA) gHookTrace.push_back("second");
  return CallNextHookEx(gSecond, code, w, l);
}
LRESULT RetHook(int, WPARAM, LPARAM l) {
  auto* r = reinterpret_cast<CWPRETSTRUCT*>(l);
  if (r->message == kA) gHookTrace.push_back("ret " + std::to_string(r->lResult));
  return 0;
}
LRESULT GetMsgHook(int, WPARAM w, LPARAM l) {
  auto* m = reinterpret_cast<MSG*>(l);
  if (m->message == kB) m->wParam = 99;  // a hook may change the message before it is read
  return 0;
}
LRESULT EatKeys(int, WPARAM vk, LPARAM) { return vk == 'X'; }

TEST_F(MessagesTest, HooksSeeSentAndReadMessagesNewestFirst) {
  HWND w = Top();
  Handlers[w] = [](UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == kA) {
      gHookTrace.push_back("proc");
      return 8;
    }
    return std::nullopt;
  };
  gHookTrace.clear();
  gFirst = SetWindowsHookEx(WH_CALLWNDPROC, FirstHook, nullptr, GetCurrentThreadId());
  gSecond = SetWindowsHookEx(WH_CALLWNDPROC, SecondHook, nullptr, GetCurrentThreadId());
  HHOOK ret = SetWindowsHookEx(WH_CALLWNDPROCRET, RetHook, nullptr, GetCurrentThreadId());
  HHOOK get = SetWindowsHookEx(WH_GETMESSAGE, GetMsgHook, nullptr, GetCurrentThreadId());
  SendMessage(w, kA, 0, 0);
  EXPECT_EQ(gHookTrace, (std::vector<std::string>{"second", "first", "proc", "ret 8"}));
  PostMessage(w, kB, 1, 0);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, w, kB, kB, PM_REMOVE));
  EXPECT_EQ(m.wParam, 99u);
  EXPECT_TRUE(UnhookWindowsHookEx(gSecond));
  EXPECT_FALSE(UnhookWindowsHookEx(gSecond));
  gHookTrace.clear();
  SendMessage(w, kA, 0, 0);
  EXPECT_EQ(gHookTrace, (std::vector<std::string>{"first", "proc", "ret 8"}));
  UnhookWindowsHookEx(gFirst);
  UnhookWindowsHookEx(ret);
  UnhookWindowsHookEx(get);
}

TEST_F(MessagesTest, AKeyboardHookCanDiscardKeys) {
  HWND w = Top();
  SetFocus(w);
  Pump();
  HHOOK h = SetWindowsHookEx(WH_KEYBOARD, EatKeys, nullptr, 0);
  Log.clear();
  InjectKey('X', true);
  InjectKey('Y', true);
  Pump();
  auto keys = Only({WM_KEYDOWN});
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].WParam, WPARAM('Y'));
  UnhookWindowsHookEx(h);
  InjectKey('X', false);
  InjectKey('Y', false);
  Pump();
}

// A hook keeps a form's caption active by swallowing the WM_NCACTIVATE(FALSE) it is about to get:
// it puts in a procedure that restores the form's own and answers without handling the message.
HWND gKeptActive = nullptr;
HHOOK gKeepHook = nullptr;
LONG_PTR gSavedProc = 0;
int gSwallowed = 0;
LRESULT SwallowOnce(HWND h, UINT, WPARAM, LPARAM) {
  SetWindowLongPtr(h, GWLP_WNDPROC, gSavedProc);
  ++gSwallowed;
  return 1;
}
LRESULT KeepCaptionActive(int code, WPARAM w, LPARAM l) {
  auto* cwp = reinterpret_cast<CWPSTRUCT*>(l);
  if (code == HC_ACTION && cwp->hwnd == gKeptActive && cwp->message == WM_NCACTIVATE && !cwp->wParam)
    gSavedProc = SetWindowLongPtr(cwp->hwnd, GWLP_WNDPROC, WNDPROC(SwallowOnce).ToLongPtr());
  return CallNextHookEx(gKeepHook, code, w, l);
}

TEST_F(MessagesTest, AProcedureAHookInstallsGetsTheMessageBeingHooked) {
  HWND form = Top(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND other = Top(WS_POPUP | WS_VISIBLE, {200, 0, 300, 100});
  SetActiveWindow(form);
  Pump();
  gKeptActive = form;
  gSwallowed = 0;
  gKeepHook = SetWindowsHookEx(WH_CALLWNDPROC, KeepCaptionActive, nullptr, GetCurrentThreadId());
  Log.clear();
  InjectMouse(250, 50, TMouseAction::LeftDown);
  InjectMouse(250, 50, TMouseAction::LeftUp);
  Pump();
  UnhookWindowsHookEx(gKeepHook);
  EXPECT_EQ(GetActiveWindow(), other);
  EXPECT_EQ(gSwallowed, 1);
  EXPECT_EQ(Pairs(Only({WM_NCACTIVATE, WM_ACTIVATE})),
            (std::vector<std::pair<HWND, UINT>>{{form, WM_ACTIVATE}, {other, WM_NCACTIVATE}, {other, WM_ACTIVATE}}));
  EXPECT_EQ(WNDPROC::FromLongPtr(GetWindowLongPtr(form, GWLP_WNDPROC)), WNDPROC(WinTest::Proc));
}

// Without a test clock, message times are GetTickCount's milliseconds: one clock for both.
TEST(MessageClockTest, MessageTimesReadTheClockGetTickCountReads) {
  SetWindowBackend(nullptr);
  DWORD before = GetTickCount();
  ASSERT_TRUE(PostThreadMessage(GetCurrentThreadId(), kA, 0, 0));
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, reinterpret_cast<HWND>(intptr_t(-1)), kA, kA, PM_REMOVE));
  DWORD after = GetTickCount();
  EXPECT_LE(m.time - before, after - before);
  EXPECT_EQ(DWORD(GetMessageTime()), m.time);
}

}  // namespace
