#pragma once
// The plain grids' tests: a form with a string grid on it.

#include "platform/vcl/Grids.h"
#include "tests/vcl/VclFixture.h"

// A form at (40, 40), 420 x 260, with a string grid named Grid1 on it, 400 x 200.
class StringGridTest : public VclTest {
protected:
  TForm* Form = nullptr;
  TStringGrid* Grid = nullptr;

  void SetUp() override {
    VclTest::SetUp();
    Form = TForm::CreateNew(App.get());
    Form->SetBounds(40, 40, 420, 260);
    Grid = new TStringGrid(Form);
    Grid->SetName("Grid1");
    Grid->SetBounds(0, 0, 400, 200);
    Grid->SetParent(Form);
  }
};
