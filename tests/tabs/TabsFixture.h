#pragma once
// Tests of the tab, page and button controls: a headless window backend with a virtual clock and
// an application for each test, so forms, timers and input run as in the program.

#include <gtest/gtest.h>

#include <memory>

#include "controls/tabs/QorTabs.h"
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
  // A press and release at a client point of the control, after moving there.
  void ClickAt(TControl* Control, TPoint Client, TMouseAction Down = TMouseAction::LeftDown,
               TMouseAction Up = TMouseAction::LeftUp) {
    TPoint p = Control->ClientToScreen(Client);
    InjectMouse(p.X, p.Y, TMouseAction::Move);
    InjectMouse(p.X, p.Y, Down);
    InjectMouse(p.X, p.Y, Up);
    Pump();
  }
  // A point inside a tab, clear of its slanted sides and of its neighbours.
  static TPoint TabCentre(TQorCustomTabControl* Strip, Integer Tab) {
    TRect r = Strip->DrawnTabRect(Tab);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2 + 2};
  }
  void ClickTab(TQorCustomTabControl* Strip, Integer Tab, TMouseAction Down = TMouseAction::LeftDown,
                TMouseAction Up = TMouseAction::LeftUp) {
    ClickAt(Strip, TabCentre(Strip, Tab), Down, Up);
  }
  // The application's idle work once (which control the mouse is over, hints), without waiting
  // for input afterwards.
  void RunIdle() {
    Pump();
    App->SetOnIdle(TIdleEvent::FromFunction([](TObject*, bool& Done) { Done = false; }));
    App->HandleMessage();
    App->SetOnIdle({});
    Pump();
  }
};
