#pragma once
// GoogleTest fixtures for tests that create windows. THeadlessTest is the default: no native
// windows and a virtual clock, so timers, caret blinks and double-click times are deterministic.
// TQtTest shows every top-level window through the Qt backend (offscreen unless the environment
// names a platform), for tests of the real desktop path. Both destroy the windows a test leaves,
// release held keys and buttons, and fail a test that left modal answers unused.
//
// Header only, so that the testing library itself does not depend on GoogleTest.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/backend/desktop/QtWindowBackend.h"
#include "platform/testing/TestInput.h"

class TWindowTestBase : public ::testing::Test {
protected:
  void TearDown() override {
    ReleaseCapture();
    std::vector<HWND> tops;
    EnumWindows(
        [](HWND h, LPARAM list) {
          reinterpret_cast<std::vector<HWND>*>(list)->push_back(h);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&tops));
    for (HWND h : tops) DestroyWindow(h);
    ReleaseHeldInput();
    if (size_t unused = PendingModalAnswers()) {
      ADD_FAILURE() << unused << " modal answer(s) were never used: no modal window opened";
      ClearModalAnswers();
    }
  }

private:
  static void ReleaseHeldInput() {
    for (int vk = 1; vk < 256; ++vk)
      if ((GetAsyncKeyState(vk) & 0x8000) && vk != VK_LBUTTON && vk != VK_RBUTTON && vk != VK_MBUTTON)
        InjectKey(vk, false);
    POINT p;
    GetCursorPos(&p);
    if (GetAsyncKeyState(VK_LBUTTON) & 0x8000) InjectMouse(p.X, p.Y, TMouseAction::LeftUp);
    if (GetAsyncKeyState(VK_RBUTTON) & 0x8000) InjectMouse(p.X, p.Y, TMouseAction::RightUp);
    if (GetAsyncKeyState(VK_MBUTTON) & 0x8000) InjectMouse(p.X, p.Y, TMouseAction::MiddleUp);
    PumpMessages();
    BYTE none[256]{};
    SetKeyboardState(none);
  }
};

class THeadlessTest : public TWindowTestBase {
protected:
  TVirtualClockBackend Backend;
  void SetUp() override { SetWindowBackend(&Backend); }
  void TearDown() override {
    TWindowTestBase::TearDown();
    SetWindowBackend(nullptr);
  }
};

class TQtTest : public TWindowTestBase {
protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    InstallQtWindowBackend();
  }
  void TearDown() override {
    TWindowTestBase::TearDown();
    SetWindowBackend(nullptr);
  }
};
