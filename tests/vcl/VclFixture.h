#pragma once
// Shared set-up for the class-library tests: a deterministic window backend, an application per
// test, a recorder for message boxes, and small controls written for the tests.

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/windows/WindowBackend.h"
#include "tests/windows/WinFixture.h"

// A windowed control that paints its client area in its colour with a one-pixel black frame;
// with Default set it answers Enter (CM_DIALOGKEY) by clicking itself.
class TTestPanel : public TCustomControl {
  VCL_DECLARE_CLASS(TTestPanel, TCustomControl)
public:
  explicit TTestPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    ControlStyle << csAcceptsControls;
    SetBounds(0, 0, 50, 30);
  }
  static void DescribePublished(TPublishedInfo& P) {
    P.Property("Default", &TTestPanel::Default, &TTestPanel::Default).Default(false);
  }
  static void DescribeMessages(TMessageMapBuilder<TTestPanel>& M) {
    M.On<&TTestPanel::CMDialogKey>(CM_DIALOGKEY);
  }
  bool Default = false;

protected:
  void Paint() override {
    TCanvas* c = GetCanvas();
    c->GetBrush()->SetColor(GetColor());
    c->GetPen()->SetColor(clBlack);
    c->Rectangle(GetClientRect());
  }
  void CMDialogKey(TMessage& Message) {
    if (Default && Message.WParam == VK_RETURN) {
      Click();
      Message.Result = 1;
      return;
    }
    InheritedMessage<TTestPanel>(Message);
  }
};

// A graphic control filling its bounds with its colour.
class TTestShape : public TGraphicControl {
  VCL_DECLARE_CLASS(TTestShape, TGraphicControl)
public:
  explicit TTestShape(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 20, 20); }

protected:
  void Paint() override {
    GetCanvas()->GetBrush()->SetColor(GetColor());
    TRect r = GetClientRect();
    GetCanvas()->FillRect(r);
  }
};

class VclTest : public ::testing::Test {
public:
  struct Box {
    String Text, Caption;
    UINT Flags;
  };
  static inline std::vector<Box> Boxes;
  static int RecordBox(const String& Text, const String& Caption, UINT Flags) {
    Boxes.push_back({Text, Caption, Flags});
    return DefaultMessageBoxAnswer(Flags);
  }

protected:
  TTestBackend Backend;
  std::unique_ptr<TApplication> App;
  TMessageBoxProc savedBoxProc_ = nullptr;

  void SetUp() override {
    // A wait for input returns at once (time still moves by the timeout), so loops never block.
    Backend.OnWait = [] { PostThreadMessage(GetCurrentThreadId(), WM_NULL, 0, 0); };
    SetWindowBackend(&Backend);
    Boxes.clear();
    savedBoxProc_ = MessageBoxProc;
    MessageBoxProc = RecordBox;
    App.reset(new TApplication(nullptr));
    RegisterClasses({TTestPanel::StaticClass(), TTestShape::StaticClass()});
  }

  void TearDown() override {
    App.reset();
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {}
    std::vector<HWND> tops;
    EnumWindows([&](HWND h, LPARAM) { tops.push_back(h); return TRUE; }, 0);
    for (HWND h : tops) DestroyWindow(h);
    BYTE none[256]{};
    SetKeyboardState(none);
    MessageBoxProc = savedBoxProc_;
    SetWindowBackend(nullptr);
  }

  void Pump() { App->ProcessMessages(); }
  // Runs the application's idle work once (the queue is empty, so HandleMessage idles).
  void RunIdle() {
    Pump();
    App->HandleMessage();
    Pump();
  }
  // A key press and release through the queue, as typed.
  void Key(int vk) {
    InjectKey(vk, true);
    InjectKey(vk, false);
    Pump();
  }
  void ShiftKey(int vk) {
    InjectKey(VK_SHIFT, true);
    Key(vk);
    InjectKey(VK_SHIFT, false);
    Pump();
  }
  // Screen position of a point in a control's client area.
  static TPoint At(TControl* c, int x, int y) { return c->ClientToScreen({x, y}); }
  void Click(TControl* c, int x = 2, int y = 2) {
    TPoint p = At(c, x, y);
    InjectMouse(p.X, p.Y, TMouseAction::Move);
    InjectMouse(p.X, p.Y, TMouseAction::LeftDown);
    InjectMouse(p.X, p.Y, TMouseAction::LeftUp);
    Pump();
  }
};
