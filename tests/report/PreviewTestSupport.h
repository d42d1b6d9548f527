#pragma once
// A headless desktop with the application and a shown form that the viewer's controls are
// placed on.

#include <gtest/gtest.h>

#include <memory>

#include "platform/testing/TestFixtures.h"
#include "platform/testing/TestInput.h"
#include "platform/vcl/Forms.h"

class TViewerFormTest : public THeadlessTest {
protected:
  void SetUp() override {
    THeadlessTest::SetUp();
    Backend.WakeWaits = true;
    app_ = std::make_unique<TApplication>(nullptr);
    Host = TForm::CreateNew(app_.get());
    Host->SetBounds(0, 0, 640, 480);
    Host->Show();
    PumpMessages();
  }
  void TearDown() override {
    app_.reset();
    THeadlessTest::TearDown();
  }

  // A control of class T on the host form at the bounds given.
  template <class T> T* Place(Integer Left, Integer Top, Integer Width, Integer Height) {
    auto* control = new T(Host);
    control->SetParent(Host);
    control->SetBounds(Left, Top, Width, Height);
    PumpMessages();
    return control;
  }

  // The application's idle work once: it tracks the control under the mouse.
  void RunIdle() {
    Application->ProcessMessages();
    Application->HandleMessage();
    Application->ProcessMessages();
  }

  TForm* Host = nullptr;

private:
  std::unique_ptr<TApplication> app_;
};
