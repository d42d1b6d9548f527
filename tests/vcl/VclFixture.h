#pragma once
// Shared set-up for the class-library tests: the shared headless fixture, an application per
// test, a recorder for message boxes, and small controls written for the tests.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/classes/PublishedDescription.h"
#include "platform/testing/TestFixtures.h"
#include "platform/vcl/Forms.h"

// A windowed control that paints its client area in its colour with a one-pixel black frame;
// with Default set it answers Enter (CM_DIALOGKEY) by clicking itself.
class TTestPanel : public TCustomControl {
  VCL_DECLARE_CLASS(TTestPanel, TCustomControl)
public:
  explicit TTestPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(GetControlStyle() << csAcceptsControls);
    SetBounds(0, 0, 50, 30);
  }
  static void DescribePublished(TPublishedInfo& P) {
    P.Property("Default", &TTestPanel::Default, &TTestPanel::Default).Default(false);
  }
  static void DescribeMessages(TMessageMapBuilder<TTestPanel>& M) { M.On<&TTestPanel::CMDialogKey>(CM_DIALOGKEY); }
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

class VclTest : public THeadlessTest {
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
  std::unique_ptr<TApplication> App;
  TMessageBoxProc savedBoxProc_ = nullptr;

  void SetUp() override {
    THeadlessTest::SetUp();
    // A wait for input returns at once (time still moves by the timeout), so loops never block;
    // polls post nothing, so the input simulator's pumps find the queue idle.
    Backend.SetWakeWaits(true);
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
    // A test's scripted user may hold the finished test's locals.
    Backend.SetOnWait(nullptr);
    MessageBoxProc = savedBoxProc_;
    THeadlessTest::TearDown();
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
  // A press at From in c's client area, Steps moves to To (also in c's client coordinates, and
  // anywhere on the screen), each handled before the next, and the release there.
  void DragOn(TControl* c, TPoint From, TPoint To, int Steps = 4) {
    TPoint from = At(c, From.X, From.Y), to = At(c, To.X, To.Y);
    InjectMouse(from.X, from.Y, TMouseAction::Move);
    InjectMouse(from.X, from.Y, TMouseAction::LeftDown);
    Pump();
    for (int i = 1; i <= Steps; ++i) {
      InjectMouse(from.X + (to.X - from.X) * i / Steps, from.Y + (to.Y - from.Y) * i / Steps, TMouseAction::Move);
      Pump();
    }
    InjectMouse(to.X, to.Y, TMouseAction::LeftUp);
    Pump();
  }
};

// A test with one borderless form of the application, named Form1, at (50, 50), 400 x 300: the
// common controls' tests place their controls on it.
class FormTest : public VclTest {
protected:
  TForm* Form = nullptr;
  std::vector<String> Events;  // what the handlers made by Record saw, in order

  void SetUp() override {
    VclTest::SetUp();
    Form = TForm::CreateNew(App.get());
    Form->SetName("Form1");
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(50, 50, 400, 300);
  }
  void Show() {
    Form->Show();
    Pump();
  }
  // A control of the form, named, placed on Parent, with its bounds when they are given.
  template <class T>
  T* Make(const String& Name, TWinControl* Parent, TRect Bounds = {}) {
    T* c = new T(Form);
    c->SetName(Name);
    c->SetParent(Parent);
    if (!IsRectEmpty(Bounds)) c->SetBoundsRect(Bounds);
    return c;
  }
  // An unnamed control placed on the form.
  template <class T>
  T* Make(TRect Bounds) {
    return Make<T>("", Form, Bounds);
  }
  // A handler that records What in Events.
  TNotifyEvent Record(const String& What) {
    return TNotifyEvent::FromFunction([this, What](TObject*) { Events.push_back(What); });
  }
  struct FormGoing {
    const char* What;
    std::function<void()> Go;
  };
  // The ways the shown form goes: a person closing it from its title bar, a program hiding it.
  std::vector<FormGoing> WaysTheFormGoes() {
    return {{"closed from its title bar", [this] { PostMessage(Form->GetHandle(), WM_CLOSE, 0, 0); }},
            {"hidden", [this] { Form->Hide(); }}};
  }
};
