#include <gtest/gtest.h>

#include "grid/base/EditButtonControlWub.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/vcl/VclFixture.h"

namespace {

class WubButtonControlTest : public VclTest {
protected:
  TForm* form = nullptr;
  TEditButtonControlWub* button = nullptr;
  std::vector<std::pair<bool, DWORD>> downs;  // top half?, clock
  int stopAfter = 0;                          // the handler clears AutoRepeat at this call
  int clicks = 0;
  void SetUp() override {
    VclTest::SetUp();
    form = new TForm(App.get());
    form->SetBounds(0, 0, 200, 120);
    button = new TEditButtonControlWub(form);
    button->SetParent(form);
    button->SetBounds(20, 20, 17, 21);
    button->SetStyle(ebsUpDownWub);
    button->OnDown = TButtonDownEventWub::FromFunction([this](TObject*, bool top, bool& autoRepeat, bool&) {
      downs.emplace_back(top, Backend.Clock);
      if (int(downs.size()) == stopAfter) autoRepeat = false;
    });
    button->OnClick = TNotifyEvent::FromFunction([this](TObject*) { ++clicks; });
    form->Show();
    Pump();
  }
  void Press(int y) {
    TPoint p = At(button, 8, y);
    InjectMouse(p.X, p.Y, TMouseAction::Move);
    InjectMouse(p.X, p.Y, TMouseAction::LeftDown);
    Pump();
  }
  void Release(int y) {
    TPoint p = At(button, 8, y);
    InjectMouse(p.X, p.Y, TMouseAction::LeftUp);
    Pump();
  }
};

TEST_F(WubButtonControlTest, HoldingAnUpDownButtonRepeatsAfter400AndEvery100Milliseconds) {
  stopAfter = 4;
  DWORD start = Backend.Clock;
  Press(3);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_TRUE(downs[0].first);
  EXPECT_EQ(button->GetPressedPart(), 1);
  for (int i = 0; i < 5; ++i) RunIdle();
  ASSERT_EQ(downs.size(), 4u) << "the handler stopped the repeat at the fourth";
  EXPECT_EQ(downs[0].second - start, 0u);
  EXPECT_EQ(downs[1].second - downs[0].second, 400u);
  EXPECT_EQ(downs[2].second - downs[1].second, 100u);
  EXPECT_EQ(downs[3].second - downs[2].second, 100u);
  Release(3);
  EXPECT_EQ(button->GetPressedPart(), 0);
}

TEST_F(WubButtonControlTest, ReleasingStopsTheRepeat) {
  Press(17);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_FALSE(downs[0].first) << "the lower half";
  EXPECT_EQ(button->GetPressedPart(), 2);
  for (int i = 0; i < 5 && downs.size() < 2; ++i) RunIdle();
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(downs[1].second - downs[0].second, 400u);
  Release(17);
  for (int i = 0; i < 3; ++i) RunIdle();
  EXPECT_EQ(downs.size(), 2u);
  EXPECT_EQ(clicks, 1);
}

TEST_F(WubButtonControlTest, TheRowsBetweenTheHalvesPressNeither) {
  struct Case {
    int height, y, part;
  } cases[] = {{21, 9, 1}, {21, 10, 0}, {21, 11, 0}, {21, 12, 2}, {20, 9, 1}, {20, 10, 0}, {20, 11, 2}};
  for (const Case& c : cases) {
    button->SetHeight(c.height);
    downs.clear();
    Press(c.y);
    EXPECT_EQ(button->GetPressedPart(), c.part) << c.height << " " << c.y;
    EXPECT_EQ(downs.size(), c.part ? 1u : 0u) << c.height << " " << c.y;
    Release(c.y);
  }
}

TEST_F(WubButtonControlTest, MovingIntoTheOtherHalfLetsGoWithoutAClick) {
  Press(3);
  TPoint p = At(button, 8, 18);
  InjectMouse(p.X, p.Y, TMouseAction::Move);
  Pump();
  EXPECT_EQ(button->GetState(), bsUp);
  Release(18);
  EXPECT_EQ(clicks, 0);
}

TEST_F(WubButtonControlTest, ALatchedButtonStaysDown) {
  button->SetStyle(ebsDropDownWub);
  button->SetLatchedDown(true);
  EXPECT_TRUE(button->GetDown());
  EXPECT_EQ(button->GetGroupIndex(), 1);
  EXPECT_EQ(button->GetPressedPart(), 1);
  button->SetLatchedDown(false);
  EXPECT_FALSE(button->GetDown());
  EXPECT_EQ(button->GetGroupIndex(), 0);
  EXPECT_EQ(button->GetPressedPart(), 0);
  Press(5);
  EXPECT_EQ(downs.size(), 1u);
  RunIdle();
  EXPECT_EQ(downs.size(), 1u) << "a drop-down button does not repeat";
  Release(5);
  EXPECT_EQ(clicks, 1);
}

TEST_F(WubButtonControlTest, AnEditorsButtonMakesItsControlInsideTheEditor) {
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  TEditButtonWub model(edit);
  TEditButtonControlWub* control = model.MakeButtonControl();
  EXPECT_EQ(control->GetOwner(), edit);
  EXPECT_EQ(control->GetParent(), edit);
  EXPECT_EQ(control->GetWidth(), 10);
  EXPECT_EQ(control->GetHeight(), 17);
  EXPECT_TRUE(control->GetVisible());
  EXPECT_FALSE(control->GetTransparent());
  EXPECT_TRUE(control->ControlStyle.Contains(csReplicatable));
}

}  // namespace
