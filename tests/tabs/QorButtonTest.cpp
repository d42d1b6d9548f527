// The push button through the input a person gives: mouse, keys, groups, its description and
// its looks.

#include <gtest/gtest.h>

#include <utility>

#include "controls/tabs/QorButton.h"
#include "controls/tabs/QorCommon.h"
#include "controls/tabs/QorRegister.h"
#include "platform/classes/Filer.h"
#include "platform/testing/vcl/TestControls.h"
#include "tests/Screenshots.h"
#include "tests/tabs/TabsFixture.h"

namespace {

class QorButtonTest : public TabsTest {
protected:
  TForm* Form = nullptr;
  int Clicks = 0;

  void SetUp() override {
    TabsTest::SetUp();
    RegisterTabControlsClasses();
    Form = TForm::CreateNew(App.get());
    Form->SetBounds(0, 0, 360, 160);
  }
  TQorButton* Button(const TRect& Bounds, const String& Caption) {
    auto* b = new TQorButton(Form);
    b->SetBoundsRect(Bounds);
    b->SetCaption(Caption);
    b->SetThemeAware(false);
    b->SetParent(Form);
    b->SetOnClick(TNotifyEvent::FromFunction([this](TObject*) { ++Clicks; }));
    return b;
  }
  void ShowForm() {
    Form->Show();
    Pump();
  }
  void Mouse(TControl* c, int x, int y, TMouseAction action) {
    TPoint p = c->ClientToScreen({x, y});
    InjectMouse(p.X, p.Y, action);
    Pump();
  }
  // Moves to a client point of the control and presses the left button there.
  void PressAt(TControl* c, int x, int y) {
    Mouse(c, x, y, TMouseAction::Move);
    Mouse(c, x, y, TMouseAction::LeftDown);
  }
  void Key(int vk) {
    InjectKey(vk, true);
    InjectKey(vk, false);
    Pump();
  }
};

TEST_F(QorButtonTest, ReleasingOutsideDoesNotClickAndInsideDoes) {
  TQorButton* b = Button(TRect(10, 10, 107, 32), "Period");
  ShowForm();
  PressAt(b, 5, 5);
  EXPECT_TRUE(b->GetShowDownVersion());
  EXPECT_TRUE(b->Focused());
  Mouse(b, 150, 5, TMouseAction::Move);
  EXPECT_FALSE(b->GetShowDownVersion()) << "dragged out: shown released";
  Mouse(b, 150, 5, TMouseAction::LeftUp);
  EXPECT_EQ(Clicks, 0);
  PressAt(b, 5, 5);
  Mouse(b, 5, 5, TMouseAction::LeftUp);
  EXPECT_EQ(Clicks, 1);
  EXPECT_FALSE(b->GetShowDownVersion());
  Key(VK_SPACE);
  EXPECT_EQ(Clicks, 2) << "Space clicks the focused button";
}

// A modal window taking over while the button is held cancels the press: no click.
TEST_F(QorButtonTest, AModalWindowTakingOverAHeldButtonDoesNotClickIt) {
  TQorButton* b = Button(TRect(10, 10, 107, 32), "Period");
  ShowForm();
  PressAt(b, 20, 10);
  ASSERT_TRUE(b->GetShowDownVersion());
  EnableWindow(Form->GetHandle(), FALSE);
  EXPECT_FALSE(b->GetShowDownVersion());
  EXPECT_EQ(Clicks, 0);
  EnableWindow(Form->GetHandle(), TRUE);
  Mouse(b, 20, 10, TMouseAction::LeftUp);
  EXPECT_EQ(Clicks, 0) << "the release after the cancel ends nothing";
}

TEST_F(QorButtonTest, GroupedButtonsToggleExclusively) {
  TQorButton* a = Button(TRect(10, 10, 80, 35), "A");
  TQorButton* b = Button(TRect(90, 10, 160, 35), "B");
  a->SetGroupIndex(1);
  b->SetGroupIndex(1);
  ShowForm();
  auto click = [&](TQorButton* x) {
    Mouse(x, 5, 5, TMouseAction::Move);
    Mouse(x, 5, 5, TMouseAction::LeftDown);
    Mouse(x, 5, 5, TMouseAction::LeftUp);
  };
  click(a);
  EXPECT_TRUE(a->GetDown());
  click(b);
  EXPECT_TRUE(b->GetDown());
  EXPECT_FALSE(a->GetDown()) << "the other button of the group goes up";
  click(b);
  EXPECT_TRUE(b->GetDown()) << "a down button stays down without AllowAllUp";
  b->SetAllowAllUp(true);
  EXPECT_TRUE(a->GetAllowAllUp()) << "the group shares AllowAllUp";
  click(b);
  EXPECT_FALSE(b->GetDown());
  EXPECT_EQ(Clicks, 4);
  TQorButton* plain = Button(TRect(170, 10, 240, 35), "C");
  plain->SetDown(true);
  EXPECT_FALSE(plain->GetDown()) << "outside a group a button is never down";
}

TEST_F(QorButtonTest, EnterClicksTheActiveButtonAndEscapeTheCancelOne) {
  TQorButton* ok = Button(TRect(10, 10, 80, 35), "OK");
  TQorButton* cancel = Button(TRect(90, 10, 160, 35), "Cancel");
  ok->SetDefault(true);
  ok->SetModalResult(mrOk);
  cancel->SetCancel(true);
  cancel->SetModalResult(mrCancel);
  int cancels = 0;
  cancel->SetOnClick(TNotifyEvent::FromFunction([&](TObject*) { ++cancels; }));
  ShowForm();
  EXPECT_TRUE(ok->GetActive());
  Key(VK_RETURN);
  EXPECT_EQ(Clicks, 1);
  EXPECT_EQ(Form->GetModalResult(), mrOk);
  Key(VK_ESCAPE);
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(Form->GetModalResult(), mrCancel);
  cancel->SetFocus();
  Pump();
  EXPECT_TRUE(cancel->GetActive()) << "the focused button is the one Enter clicks";
  EXPECT_FALSE(ok->GetActive());
  Key(VK_RETURN);
  EXPECT_EQ(cancels, 2);
}

TEST_F(QorButtonTest, DisablingTheFocusedButtonMovesTheFocusOn) {
  TQorButton* a = Button(TRect(10, 10, 80, 35), "A");
  Button(TRect(90, 10, 160, 35), "B");
  ShowForm();
  a->SetFocus();
  Pump();
  ASSERT_TRUE(a->Focused());
  a->SetEnabled(false);
  Pump();
  EXPECT_FALSE(a->Focused());
  EXPECT_FALSE(IsWindowEnabled(a->GetHandle()));
  Mouse(a, 5, 5, TMouseAction::Move);
  Mouse(a, 5, 5, TMouseAction::LeftDown);
  Mouse(a, 5, 5, TMouseAction::LeftUp);
  EXPECT_EQ(Clicks, 0) << "a disabled button takes no clicks";
}

TEST_F(QorButtonTest, AcceleratorClicks) {
  Button(TRect(10, 10, 80, 35), "&Period");
  ShowForm();
  InjectKey(VK_MENU, true);
  Key('P');
  InjectKey(VK_MENU, false);
  Pump();
  EXPECT_EQ(Clicks, 1);
}

// A click may free its own button (a button that removes the panel it sits on), however it comes:
// a mouse click, Space on the focused button, Enter on the default one, Escape on the cancel one,
// its accelerator, or a grouped button going down. The button touches nothing of itself
// afterwards, and the form goes on: the next button clicks as ever.
TEST_F(QorButtonTest, AClickMayFreeItsOwnButton) {
  enum class TGesture { Mouse, Space, Enter, Escape, Accelerator };
  const struct {
    const char* Name;
    TGesture Gesture;
    bool Grouped;
  } cases[] = {{"a mouse click", TGesture::Mouse, false},
               {"a mouse click on a grouped button", TGesture::Mouse, true},
               {"Space", TGesture::Space, false},
               {"Enter on the default button", TGesture::Enter, false},
               {"Escape on the cancel button", TGesture::Escape, false},
               {"the accelerator", TGesture::Accelerator, false}};
  ShowForm();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TQorButton* doomed = Button(TRect(10, 10, 107, 32), "&Remove");
    doomed->SetDefault(c.Gesture == TGesture::Enter);
    doomed->SetCancel(c.Gesture == TGesture::Escape);
    if (c.Grouped) doomed->SetGroupIndex(1);
    doomed->SetOnClick(TNotifyEvent::FromFunction([&doomed](TObject*) { delete std::exchange(doomed, nullptr); }));
    Pump();
    doomed->SetFocus();
    Pump();
    switch (c.Gesture) {
      case TGesture::Mouse:
        PressAt(doomed, 5, 5);
        Mouse(doomed, 5, 5, TMouseAction::LeftUp);
        break;
      case TGesture::Space: Key(VK_SPACE); break;
      case TGesture::Enter: Key(VK_RETURN); break;
      case TGesture::Escape: Key(VK_ESCAPE); break;
      case TGesture::Accelerator:
        InjectKey(VK_MENU, true);
        Key('R');
        InjectKey(VK_MENU, false);
        Pump();
        break;
    }
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    delete doomed;
  }
  TQorButton* next = Button(TRect(10, 10, 107, 32), "Next");
  Pump();
  PressAt(next, 5, 5);
  Mouse(next, 5, 5, TMouseAction::LeftUp);
  EXPECT_EQ(Clicks, 1);
}

TEST_F(QorButtonTest, OldDescriptionsFrameFlatTurnsHotTrackOn) {
  ReadComponentFromText(R"(object Form: TForm
  Left = 0
  Top = 0
  object QorButton2: TQorButton
    Left = 8
    Top = 8
    Width = 97
    Height = 22
    Caption = 'Time period'
    FrameFlat = True
    TabOrder = 9
  end
end)",
                        Form);
  auto* b = static_cast<TQorButton*>(Form->FindComponent("QorButton2"));
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->GetHotTrack());
  EXPECT_TRUE(b->GetTransparent());
  String text = WriteComponentToText(Form);
  EXPECT_EQ(text.find("FrameFlat"), String::npos);
  EXPECT_NE(text.find("HotTrack = True"), String::npos);
}

TEST_F(QorButtonTest, ExceptionFromOnClickStillEndsTheClick) {
  TQorButton* b = Button(TRect(10, 10, 80, 35), "X");
  b->SetOnClick(TNotifyEvent::FromFunction([](TObject*) { throw Exception("refused"); }));
  ShowForm();
  b->SetFocus();
  EXPECT_THROW(b->ButtonClicked(), Exception);
  b->SetOnClick(TNotifyEvent::FromFunction([this](TObject*) { ++Clicks; }));
  b->ButtonClicked();
  EXPECT_EQ(Clicks, 1);
}

TEST_F(QorButtonTest, StatesAndLooksMatchTheReference) {
  Form->SetColor(clBtnFace);
  Button(TRect(8, 8, 88, 33), "Classic");
  TQorButton* tinted = Button(TRect(96, 8, 176, 33), "Tinted");
  tinted->SetColor(TColor(RGB(150, 190, 230)));
  TQorButton* down = Button(TRect(184, 8, 264, 33), "Down");
  down->SetGroupIndex(1);
  down->SetDown(true);
  TQorButton* hot = Button(TRect(8, 44, 88, 69), "Hot");
  hot->SetHotTrack(true);
  TQorButton* hovered = Button(TRect(96, 44, 176, 69), "Hovered");
  hovered->SetHotTrack(true);
  TQorButton* complement = Button(TRect(184, 44, 264, 69), "Other");
  complement->SetHotTrack(true);
  complement->SetHotTrackColorType(htctComplement);
  TQorButton* disabled = Button(TRect(272, 44, 352, 69), "Off");
  disabled->SetHotTrack(true);
  disabled->SetEnabled(false);
  TQorButton* raised = Button(TRect(8, 80, 88, 105), "Raised");
  raised->SetTextStyle(tsRaised);
  TQorButton* recessed = Button(TRect(96, 80, 176, 105), "Recessed");
  recessed->SetTextStyle(tsRecessed);
  TQorButton* shadow = Button(TRect(184, 80, 264, 105), "Shadow");
  shadow->SetTextStyle(tsShadow);
  TQorButton* off = Button(TRect(272, 80, 352, 105), "Disabled");
  off->SetEnabled(false);
  TQorButton* top = Button(TRect(272, 8, 352, 38), "Top");
  top->SetAlignmentVertical(avTop);
  ShowForm();
  Mouse(hovered, 10, 10, TMouseAction::Move);
  RunIdle();
  EXPECT_TRUE(hovered->GetMouseOver());
  FlushWindowSurfaces();
  EXPECT_TRUE(MatchesReference(Form->GetHandle(), "tabs-buttons.png"));
  Mouse(complement, 10, 10, TMouseAction::Move);
  RunIdle();
  EXPECT_FALSE(hovered->GetMouseOver());
  FlushWindowSurfaces();
  EXPECT_TRUE(MatchesReference(Form->GetHandle(), "tabs-buttons-complement.png"));
}

// The colour a vertical gradient gives its top row over Rows rows: the band run starts at the
// bottom with the stop colour and steps towards the start colour in Rows equal 16.16 steps, so
// the top row is one step short of the start colour.
uint32_t TopRowOfGradient(TColor Start, TColor Stop, int Rows) {
  const uint32_t from = ColorPixel(Stop), to = ColorPixel(Start);
  uint32_t result = 0;
  for (int shift : {16, 8, 0}) {
    const int a = int((from >> shift) & 0xFF) << 16, b = int((to >> shift) & 0xFF) << 16;
    result |= uint32_t((a + (Rows - 1) * ((b - a) / Rows)) >> 16) << shift;
  }
  return result;
}

// The hot-tracking look by its numbers, on an 80 x 25 button of clBtnFace: the rounded outer
// frame, the inner frame, the face's gradient and its two bottom rows, and the ring that tells the
// focus or the pointer. The face is rows 2..22 (21 rows), its gradient the first 19 of them.
TEST_F(QorButtonTest, TheHotTrackingLookIsDrawnByItsRules) {
  Form->SetColor(clBtnFace);
  TQorButton* focused = Button(TRect(8, 8, 88, 33), "");
  focused->SetHotTrack(true);
  TQorButton* plain = Button(TRect(96, 8, 176, 33), "");
  plain->SetHotTrack(true);
  ShowForm();
  focused->SetFocus();
  Pump();
  ASSERT_TRUE(focused->Focused());
  const uint32_t dark = ColorPixel(DarkenColor(clBtnFace, 20)), light = ColorPixel(BrightenColor(clBtnFace, 20));
  const struct {
    int X, Y;
    uint32_t Expected;
    const char* What;
  } plainPixels[] = {
      {0, 12, dark, "left edge"},
      {40, 0, dark, "top edge"},
      {79, 12, light, "right edge"},
      {40, 24, light, "bottom edge"},
      {1, 1, dark, "top-left corner"},
      {78, 1, dark, "top-right corner"},
      {1, 23, dark, "bottom-left corner"},
      {78, 23, light, "bottom-right corner"},
      {0, 0, ColorPixel(clBtnFace), "the cut corner shows the parent"},
      {1, 12, ColorPixel(cl3DDkShadow), "inner frame, left"},
      {40, 1, ColorPixel(cl3DDkShadow), "inner frame, top"},
      {78, 12, ColorPixel(cl3DDkShadow), "inner frame, right"},
      {40, 23, ColorPixel(cl3DDkShadow), "inner frame, bottom"},
      {40, 2, TopRowOfGradient(BrightenColor(clBtnFace, 30), DarkenColor(clBtnFace, 10), 19), "the gradient's top"},
      {40, 21, ColorPixel(DarkenColor(clBtnFace, 20)), "the row above the bottom"},
      {40, 22, ColorPixel(DarkenColor(clBtnFace, 30)), "the bottom row"},
  };
  for (const auto& p : plainPixels) EXPECT_EQ(ControlPixel(plain, p.X, p.Y), p.Expected) << p.What;
  // Focused: a ring on the face from the highlight mixed with the face's light tint.
  const TColor b = BrightenColor(clBtnFace, 30);
  EXPECT_EQ(ControlPixel(focused, 40, 2),
            TopRowOfGradient(WeightedColorMix(clHighlight, b, 60), WeightedColorMix(clHighlight, b, 160), 21));
  EXPECT_EQ(ControlPixel(focused, 40, 22), ColorPixel(WeightedColorMix(clHighlight, b, 160)));
  // Under the pointer: the ring from a light tint of the hot-track colour to the colour itself.
  Mouse(plain, 10, 10, TMouseAction::Move);
  RunIdle();
  ASSERT_TRUE(plain->GetMouseOver());
  const TColor hot = plain->GetHotTrackColor();
  EXPECT_EQ(hot, TColor(RGB(240, 155, 20)));
  EXPECT_EQ(ControlPixel(plain, 40, 2), TopRowOfGradient(WeightedColorMix(clWhite, hot, 190), hot, 21));
  EXPECT_EQ(ControlPixel(plain, 40, 22), ColorPixel(hot));
}

// The classic look: the focused button's one-pixel clWindowFrame frame comes first.
TEST_F(QorButtonTest, TheFocusedClassicButtonHasAWindowFrameRing) {
  TQorButton* focused = Button(TRect(8, 8, 88, 33), "");
  TQorButton* plain = Button(TRect(96, 8, 176, 33), "");
  ShowForm();
  focused->SetFocus();
  Pump();
  for (auto [x, y] : {std::pair{40, 0}, {0, 12}, {79, 12}, {40, 24}})
    EXPECT_EQ(ControlPixel(focused, x, y), ColorPixel(clWindowFrame)) << x << "," << y;
  EXPECT_NE(ControlPixel(plain, 40, 0), ColorPixel(clWindowFrame));
}

}  // namespace
