#pragma once
// Tests of the tab, page and button controls: a headless window backend with a virtual clock and
// an application for each test, so forms, timers and input run as in the program.

#include <gtest/gtest.h>

#include <memory>

#include "platform/testing/TestFixtures.h"
#include "platform/vcl/Forms.h"

class TabsTest : public THeadlessTest {
protected:
  std::unique_ptr<TApplication> App;

  void SetUp() override {
    THeadlessTest::SetUp();
    App = std::make_unique<TApplication>(nullptr);
  }
  void TearDown() override {
    App.reset();
    THeadlessTest::TearDown();
  }
  void Pump() { App->ProcessMessages(); }
  // The application's idle work once (which control the mouse is over, hints), without waiting
  // for input afterwards.
  void RunIdle() {
    Pump();
    App->OnIdle = TIdleEvent::FromFunction([](TObject*, bool& Done) { Done = false; });
    App->HandleMessage();
    App->OnIdle = {};
    Pump();
  }
};
