// The separator: its gradient choice, its painting and its form description.

#include <gtest/gtest.h>

#include "controls/tabs/QorBckgnd.h"
#include "controls/tabs/QorRegister.h"
#include "platform/classes/Filer.h"
#include "platform/testing/vcl/TestControls.h"
#include "platform/vcl/Forms.h"
#include "tests/Screenshots.h"
#include "tests/tabs/TabsFixture.h"

namespace {

class QorSeparatorTest : public TabsTest {
protected:
  TForm* Form = nullptr;
  void SetUp() override {
    TabsTest::SetUp();
    RegisterTabControlsClasses();
    Form = TForm::CreateNew(App.get());
    Form->SetBounds(0, 0, 320, 120);
  }
  void ShowForm() {
    Form->Show();
    Pump();
    FlushWindowSurfaces();
  }
};

TEST_F(QorSeparatorTest, TheArrivalQuerysVerticalSeparatorFromItsDescription) {
  ReadComponentFromText(R"(object Form: TForm
  Left = 0
  Top = 0
  Width = 320
  Height = 120
  object QorSeparator1: TQorSeparator
    Left = 276
    Top = 6
    Width = 2
    Height = 60
    Orientation = orVertical
    ParentColor = False
    ShowGradient = True
  end
end)",
                        Form);
  auto* s = static_cast<TQorSeparator*>(Form->FindComponent("QorSeparator1"));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetOrientation(), orVertical);
  EXPECT_EQ(s->GetBoundsRect(), TRect(276, 6, 278, 66)) << "loading does not swap the sides";
  EXPECT_EQ(s->GetGradientKind(), gkVerticalMirror);
  EXPECT_EQ(s->GetStartColor(), clBtnFace);
  EXPECT_EQ(s->GetStopColor(), clHighlight);
  ShowForm();
  EXPECT_EQ(ControlPixel(s, 0, 59), ColorPixel(clBtnFace)) << "the face colour at the far end";
  EXPECT_EQ(ControlPixel(s, 1, 31), ColorPixel(clHighlight)) << "the highlight past the middle";
  String text = WriteComponentToText(Form);
  EXPECT_NE(text.find("ShowGradient = True"), String::npos) << "always stored";
}

TEST_F(QorSeparatorTest, GradientsFollowLocationAndOrientation) {
  auto* s = new TQorSeparator(Form);
  s->SetColor(clRed);
  s->SetHighlightColor(clBlue);
  struct Case {
    TOrientation Orientation;
    TQorHighlightLocation Location;
    TQorGradientKind Kind;
    TColor Start, Stop;
  };
  for (Case c : {Case{orHorizontal, hlCenter, gkHorizontalMirror, clRed, clBlue},
                 Case{orHorizontal, hlUpperLeft, gkHorizontal, clBlue, clRed},
                 Case{orHorizontal, hlLowerRight, gkHorizontal, clRed, clBlue},
                 Case{orVertical, hlCenter, gkVerticalMirror, clRed, clBlue},
                 Case{orVertical, hlUpperLeft, gkVertical, clBlue, clRed},
                 Case{orVertical, hlLowerRight, gkVertical, clRed, clBlue}}) {
    s->SetOrientation(c.Orientation);
    s->SetHighlightLocation(c.Location);
    EXPECT_EQ(s->GetGradientKind(), c.Kind) << c.Orientation << c.Location;
    EXPECT_EQ(s->GetStartColor(), c.Start) << c.Orientation << c.Location;
    EXPECT_EQ(s->GetStopColor(), c.Stop) << c.Orientation << c.Location;
  }
  s->SetColor(clLime);
  EXPECT_EQ(s->GetStartColor(), clLime) << "a colour change chooses again";
}

TEST_F(QorSeparatorTest, OrientationSwapsTheSides) {
  auto* s = new TQorSeparator(Form);
  s->SetParent(Form);
  EXPECT_EQ(s->GetBoundsRect(), TRect(0, 0, 200, 2));
  EXPECT_TRUE(s->GetParentColor());
  s->SetOrientation(orVertical);
  EXPECT_EQ(s->GetBoundsRect(), TRect(0, 0, 2, 200));
}

TEST_F(QorSeparatorTest, SeparatorsMatchTheReference) {
  Form->SetColor(clBtnFace);
  struct Case {
    TRect Bounds;
    TOrientation Orientation;
    TQorHighlightLocation Location;
    bool Gradient;
  };
  for (Case c : {Case{TRect(10, 10, 210, 14), orHorizontal, hlCenter, true},
                 Case{TRect(10, 20, 210, 24), orHorizontal, hlUpperLeft, true},
                 Case{TRect(10, 30, 210, 34), orHorizontal, hlLowerRight, true},
                 Case{TRect(10, 40, 210, 44), orHorizontal, hlCenter, false},
                 Case{TRect(230, 10, 234, 80), orVertical, hlCenter, true},
                 Case{TRect(240, 10, 244, 80), orVertical, hlUpperLeft, true},
                 Case{TRect(250, 10, 254, 80), orVertical, hlLowerRight, true}}) {
    auto* s = new TQorSeparator(Form);
    s->SetOrientation(c.Orientation);
    s->SetBoundsRect(c.Bounds);
    s->SetHighlightLocation(c.Location);
    s->SetShowGradient(c.Gradient);
    s->SetParent(Form);
  }
  ShowForm();
  EXPECT_TRUE(MatchesReference(Form->GetHandle(), "tabs-separators.png"));
}

}  // namespace
