#pragma once
// Pixels of a form's composed surface, for the tests of painted controls.

#include "platform/testing/vcl/TestControls.h"
#include "tests/vcl/VclFixture.h"

// A test with one borderless form at (100, 100) showing its children.
class PaintedTest : public VclTest {
protected:
  TForm* Form = nullptr;

  void SetUp() override {
    VclTest::SetUp();
    Form = TForm::CreateNew(App.get());
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(100, 100, 320, 240);
  }
  void ShowForm() {
    Form->Show();
    Pump();
  }
  void Drag(TControl* c, TPoint from, TPoint to, bool release = true) {
    TPoint a = c->ClientToScreen(from), b = c->ClientToScreen(to);
    InjectMouse(a.X, a.Y, TMouseAction::Move);
    InjectMouse(a.X, a.Y, TMouseAction::LeftDown);
    Pump();
    InjectMouse((a.X + b.X) / 2, (a.Y + b.Y) / 2, TMouseAction::Move);
    InjectMouse(b.X, b.Y, TMouseAction::Move);
    Pump();
    if (release) {
      InjectMouse(b.X, b.Y, TMouseAction::LeftUp);
      Pump();
    }
  }
};
