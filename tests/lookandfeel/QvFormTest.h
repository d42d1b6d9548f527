#pragma once
// The look-and-feel tests' set-up: a headless test with an application and one form of it at
// (100, 100), 300 x 200 (recording what it is told about its caption), shown by ShowForm once the
// test's controls are on it.

#include <memory>
#include <vector>

#include "platform/testing/TestFixtures.h"
#include "platform/testing/TestInput.h"
#include "platform/vcl/Forms.h"

// A form that records what it is told about its caption (WM_NCACTIVATE's wParam).
class TCaptionForm : public TForm {
public:
  explicit TCaptionForm(TComponent* AOwner) : TForm(AOwner, CreateNewTag{}) {}
  std::vector<WPARAM> NcActivate;

protected:
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_NCACTIVATE) NcActivate.push_back(Message.WParam);
    TForm::WndProc(Message);
  }
};

class QvFormTest : public THeadlessTest {
protected:
  void SetUp() override {
    THeadlessTest::SetUp();
    App = std::make_unique<TApplication>(nullptr);
    Form = new TCaptionForm(App.get());
    Form->SetBounds(100, 100, 300, 200);
  }
  void TearDown() override {
    App.reset();
    THeadlessTest::TearDown();
  }
  // A control of the form, placed on it at Bounds.
  template <class T>
  T* Place(const TRect& Bounds) {
    T* control = new T(Form);
    control->SetParent(Form);
    control->SetBoundsRect(Bounds);
    return control;
  }
  void ShowForm() {
    Form->Show();
    PumpMessages();
  }
  // The application's idle work once (it tells controls the mouse entered or left them).
  void RunIdle() {
    PumpMessages();
    App->SetOnIdle(TIdleEvent::FromFunction([](TObject*, bool& Done) { Done = false; }));
    App->HandleMessage();
    App->SetOnIdle({});
    PumpMessages();
  }
  std::unique_ptr<TApplication> App;
  TCaptionForm* Form = nullptr;
};
