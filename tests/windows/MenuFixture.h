#pragma once
// Menu tests: a scripted user. Each step runs when the menu loop (or the test) waits for input;
// a step injects input or checks state, an idle step lets the virtual clock run to the next
// timer. Running out of steps while something still waits fails the test instead of hanging.

#include <deque>
#include <functional>
#include <stdexcept>

#include "platform/windows/Menus.h"
#include "tests/windows/WinFixture.h"

class MenuTest : public WinTest {
protected:
  std::deque<std::function<void()>> Script;
  HWND Owner = nullptr;

  void SetUp() override {
    WinTest::SetUp();
    Backend.SetOnWait([this] {
      if (Script.empty()) throw std::runtime_error("the scripted user has nothing more to do");
      auto step = std::move(Script.front());
      Script.pop_front();
      step();
    });
    Owner = Top(WS_POPUP | WS_VISIBLE, {100, 100, 500, 400});
    SetActiveWindow(Owner);
    SetFocus(Owner);
    Log.clear();
  }

  void TearDown() override {
    Backend.SetOnWait(nullptr);
    WinTest::TearDown();
  }

  // ---- Steps ----
  void Then(std::function<void()> step) { Script.push_back(std::move(step)); }
  void Idle() {
    Then([] {});
  }
  void Key(int vk) {
    Then([vk] {
      InjectKey(vk, true);
      InjectKey(vk, false);
    });
  }
  void MoveTo(std::function<POINT()> where) {
    Then([where] {
      POINT p = where();
      InjectMouse(p.X, p.Y, TMouseAction::Move);
    });
  }
  static void ClickNow(POINT p) {
    InjectMouse(p.X, p.Y, TMouseAction::Move);
    InjectMouse(p.X, p.Y, TMouseAction::LeftDown);
    InjectMouse(p.X, p.Y, TMouseAction::LeftUp);
  }
  void ClickAt(std::function<POINT()> where) {
    Then([where] {
      POINT p = where();
      InjectMouse(p.X, p.Y, TMouseAction::Move);
      InjectMouse(p.X, p.Y, TMouseAction::LeftDown);
      InjectMouse(p.X, p.Y, TMouseAction::LeftUp);
    });
  }

  // ---- Places and state ----
  // The centre of a shown popup's (or hwnd's menu bar's) item, on the screen.
  static std::function<POINT()> ItemOf(HMENU menu, int pos, HWND hwnd = nullptr) {
    return [=] {
      RECT r{};
      EXPECT_TRUE(GetMenuItemRect(hwnd, menu, UINT(pos), &r)) << "item " << pos << " not shown";
      return POINT{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    };
  }
  static int PopupsShown() {
    int n = 0;
    EnumWindows(
        [&](HWND h, LPARAM) {
          if (GetClassName(h) == "#32768" && IsWindowVisible(h)) ++n;
          return TRUE;
        },
        0);
    return n;
  }
  static int Hilited(HMENU menu) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
      if (GetMenuState(menu, UINT(i), MF_BYPOSITION) & MF_HILITE) return i;
    return -1;
  }

  // Owner messages of the kinds given.
  std::vector<Logged> OwnerLog(std::initializer_list<UINT> kinds) const {
    std::vector<Logged> out;
    for (const Logged& l : Only(kinds))
      if (l.Hwnd == Owner) out.push_back(l);
    return out;
  }
};
