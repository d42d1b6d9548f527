#pragma once
// A harness for the common controls: a parent window that records the notifications it gets
// (and can answer them), and time that moves in timer-sized steps. Input goes through the shared
// simulator (platform/testing/TestInput.h).

#include <cstring>

#include "platform/testing/TestPixels.h"
#include "platform/windows/CommCtrl.h"
#include "tests/windows/WinFixture.h"

struct Notice {
  HWND From = nullptr;
  int Code = 0;
};

class ComCtlTest : public WinTest {
protected:
  HWND Parent = nullptr;
  std::vector<Notice> Notices;
  // Inspects (and answers) each WM_NOTIFY as it arrives.
  std::function<LRESULT(NMHDR*)> OnNotify;
  std::vector<std::pair<UINT, WPARAM>> Scrolls;  // WM_VSCROLL / WM_HSCROLL
  std::vector<WPARAM> Commands;                  // WM_COMMAND wParam

  void SetUp() override {
    WinTest::SetUp();
    Recording = false;
    Parent = Top(WS_POPUP | WS_VISIBLE, {0, 0, 640, 480});
    Handlers[Parent] = [this](UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
      if (m == WM_NOTIFY) {
        auto* hdr = reinterpret_cast<NMHDR*>(l);
        Notices.push_back({hdr->hwndFrom, hdr->code});
        return OnNotify ? OnNotify(hdr) : 0;
      }
      if (m == WM_VSCROLL || m == WM_HSCROLL) Scrolls.emplace_back(m, w);
      if (m == WM_COMMAND) Commands.push_back(w);
      return std::nullopt;
    };
    SetActiveWindow(Parent);
  }
  void TearDown() override {
    OnNotify = nullptr;
    WinTest::TearDown();
  }

  HWND Make(const char* cls, DWORD style, RECT r, HWND parent = nullptr, int id = 100, const char* text = "") {
    return CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.Left, r.Top, r.Right - r.Left,
                          r.Bottom - r.Top, parent ? parent : Parent, reinterpret_cast<HMENU>(intptr_t(id)), nullptr,
                          nullptr);
  }

  std::vector<int> Codes() const {
    std::vector<int> out;
    for (const Notice& n : Notices) out.push_back(n.Code);
    return out;
  }
  int Count(int code) const {
    return int(std::count_if(Notices.begin(), Notices.end(), [&](const Notice& n) { return n.Code == code; }));
  }

  // Lets ms of virtual time pass in 10 ms steps, running what falls due.
  void Advance(DWORD ms) {
    for (DWORD t = 0; t < ms; t += 10) {
      Backend.AdvanceClock(10);
      Pump();
    }
  }

  static bool Saved(HWND top, const String& file) {
    Pump();
    RedrawWindow(top, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    FlushWindowSurfaces();
    return SaveBitmapAsPng(GetWindowSurface(top), file);
  }
};
