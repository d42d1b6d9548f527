#pragma once
// A small harness for window-manager tests: a recording window class on the shared headless
// fixture, and a pump that runs what is ready.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/testing/TestFixtures.h"
#include "platform/windows/Windows.h"

struct Logged {
  HWND Hwnd;
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
};

// Runs on the shared headless fixture (its virtual clock backend, Backend), with every window of
// the classes TestWnd and TestDbl logging its messages.
class WinTest : public THeadlessTest {
public:
  static inline std::vector<Logged> Log;
  // Per-window handlers; returning a value skips DefWindowProc.
  static inline std::map<HWND, std::function<std::optional<LRESULT>(UINT, WPARAM, LPARAM)>> Handlers;
  static inline bool Recording = true;

  static LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (Recording) Log.push_back({h, m, w, l});
    auto it = Handlers.find(h);
    if (it != Handlers.end() && it->second)
      if (auto r = it->second(m, w, l)) return *r;
    return DefWindowProc(h, m, w, l);
  }

protected:
  void SetUp() override {
    THeadlessTest::SetUp();
    for (auto [name, style] : {std::pair{"TestWnd", 0u}, std::pair{"TestDbl", UINT(CS_DBLCLKS)}}) {
      WNDCLASS wc;
      wc.style = style;
      wc.lpfnWndProc = Proc;
      wc.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(COLOR_WINDOW + 1));
      wc.lpszClassName = name;
      RegisterClass(wc);
    }
    Log.clear();
    Handlers.clear();
    Recording = true;
  }

  void TearDown() override {
    // The handlers and the scripted user may hold the finished test's locals.
    Recording = false;
    Handlers.clear();
    Backend.SetOnWait(nullptr);
    THeadlessTest::TearDown();
    Drain();
    Log.clear();
  }

  static void Drain() {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {}
  }

  // Runs every message that is ready, without asking the backend (PumpMessages polls it, which
  // would run a scripted user's next step: those run only when a loop really waits).
  static void Pump() {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == WM_QUIT) {
        PostQuitMessage(int(m.wParam));
        return;
      }
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }

  static HWND Top(DWORD style = WS_POPUP | WS_VISIBLE, RECT r = {100, 100, 300, 250}, DWORD ex = 0,
                  const char* cls = "TestWnd", HWND owner = nullptr) {
    return CreateWindowEx(ex, cls, "top", style, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, owner, nullptr,
                          nullptr, nullptr);
  }
  static HWND Child(HWND parent, RECT r, DWORD style = WS_CHILD | WS_VISIBLE, DWORD ex = 0, int id = 1,
                    const char* cls = "TestWnd") {
    return CreateWindowEx(ex, cls, "child", style, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, parent,
                          reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
  }

  // The messages of the given kinds, in order.
  static std::vector<Logged> Only(std::initializer_list<UINT> kinds) {
    std::vector<Logged> out;
    for (const Logged& l : Log)
      for (UINT k : kinds)
        if (l.Msg == k) out.push_back(l);
    return out;
  }
  static std::vector<std::pair<HWND, UINT>> Pairs(const std::vector<Logged>& v) {
    std::vector<std::pair<HWND, UINT>> out;
    for (const Logged& l : v) out.emplace_back(l.Hwnd, l.Msg);
    return out;
  }
  // The notification codes (WM_COMMAND's high word) a control sent its parent, in order.
  static std::vector<int> Notes(HWND ctl) {
    std::vector<int> out;
    for (const Logged& l : Log)
      if (l.Msg == WM_COMMAND && L(l.LParam) == ctl) out.push_back(HIWORD(l.WParam));
    return out;
  }
  static HWND W(WPARAM w) { return reinterpret_cast<HWND>(w); }
  static HWND L(LPARAM l) { return reinterpret_cast<HWND>(l); }
};
