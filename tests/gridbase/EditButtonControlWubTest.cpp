#include <gtest/gtest.h>

#include <functional>

#include "grid/base/EditButtonControlWub.h"
#include "platform/testing/TestPixels.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/windows/UxTheme.h"
#include "tests/Screenshots.h"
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
    button->SetOnDown(TButtonDownEventWub::FromFunction([this](TObject*, bool top, bool& autoRepeat, bool&) {
      downs.emplace_back(top, Backend.GetTickCount());
      if (int(downs.size()) == stopAfter) autoRepeat = false;
    }));
    button->SetOnClick(TNotifyEvent::FromFunction([this](TObject*) { ++clicks; }));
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
  DWORD start = Backend.GetTickCount();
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

// A click whose handler raises is reported, and the press still ends: the next press, whose
// handler refuses repeating, fires once.
TEST_F(WubButtonControlTest, AClickThatRaisesStillEndsThePress) {
  int reports = 0;
  App->SetOnException(TExceptionEvent::FromFunction([&](TObject*, Exception*) { ++reports; }));
  button->SetOnClick(TNotifyEvent::FromFunction([](TObject*) { throw Exception("The step failed"); }));
  Press(3);
  Release(3);
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(button->GetPressedPart(), 0);
  stopAfter = 2;
  Press(3);
  for (int i = 0; i < 3; ++i) RunIdle();
  EXPECT_EQ(downs.size(), 2u);
  Release(3);
}

// A held button that is disabled or leaves the screen (itself or its form) lets go at the next
// tick: it steps no further and its release clicks nothing; put back, it repeats again.
TEST_F(WubButtonControlTest, AHeldButtonDisabledOrHiddenStopsRepeating) {
  // Inside a panel, as in an editor: a hidden form leaves its children's showing as it was.
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetBounds(10, 10, 100, 60);
  button->SetParent(panel);
  Pump();
  struct Case {
    const char* name;
    std::function<void(bool)> set;  // true: take the button away, false: put it back
  } cases[] = {
      {"button disabled", [this](bool away) { button->SetEnabled(!away); }},
      {"button hidden", [this](bool away) { button->SetVisible(!away); }},
      {"form disabled", [this](bool away) { form->SetEnabled(!away); }},
      {"form hidden", [this](bool away) { form->SetVisible(!away); }},
  };
  for (const Case& c : cases) {
    downs.clear();
    clicks = 0;
    Press(3);
    for (int i = 0; i < 2 && downs.size() < 2; ++i) RunIdle();
    ASSERT_EQ(downs.size(), 2u) << c.name;
    c.set(true);
    Pump();
    for (int i = 0; i < 5; ++i) RunIdle();
    EXPECT_EQ(downs.size(), 2u) << c.name;
    EXPECT_EQ(button->GetState(), bsUp) << c.name;
    Release(3);
    EXPECT_EQ(clicks, 0) << c.name;
    c.set(false);
    Pump();
    downs.clear();
    Press(3);
    for (int i = 0; i < 2 && downs.size() < 2; ++i) RunIdle();
    EXPECT_EQ(downs.size(), 2u) << c.name << ": the next press repeats again";
    Release(3);
  }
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
  EXPECT_TRUE(control->GetControlStyle().Contains(csReplicatable));
}

// A sheet of button controls as editors show them, each behind its separator line: a column per
// style (the last two a glyph button with a glyph and one with only a caption), a row per state.
class WubButtonControlSheetTest : public VclTest {
protected:
  TForm* form = nullptr;
  TEditButtonControlList controls;
  TBitmap glyph;
  BOOL wasThemed = TRUE;
  void SetUp() override {
    VclTest::SetUp();
    wasThemed = IsThemeActive();
    glyph.SetSize(7, 4);
    glyph.GetCanvas()->GetBrush()->SetColor(clFuchsia);
    glyph.GetCanvas()->FillRect(TRect(0, 0, 7, 4));
    glyph.GetCanvas()->GetBrush()->SetColor(clNavy);
    for (int row = 0; row < 4; ++row) glyph.GetCanvas()->FillRect(TRect(row, row, 7 - row, row + 1));
    glyph.SetTransparent(true);
  }
  void TearDown() override {
    EnableTheming(wasThemed);
    FlushButtonBitmapCache();
    VclTest::TearDown();
  }
  void Build(bool themed) {
    EnableTheming(themed);
    FlushButtonBitmapCache();
    form = new TForm(App.get());
    form->SetBorderStyle(bsNone);
    form->SetColor(clWindow);
    form->SetBounds(0, 0, 9 * 22 + 6, 5 * 25 + 6);
    const TEditButtonStyleWub styles[] = {ebsDropDownWub,    ebsEllipsisWub,  ebsUpDownWub, ebsPlusWub, ebsMinusWub,
                                          ebsAltDropDownWub, ebsAltUpDownWub, ebsGlyphWub,  ebsGlyphWub};
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 9; ++col) {
        TEditButtonControlLineRec rec;
        rec.ButtonLine = new TShape(form);
        rec.ButtonLine->SetParent(form);
        rec.ButtonLine->GetPen()->SetColor(clBtnShadow);
        rec.ButtonLine->SetBounds(4 + col * 22, 4 + row * 25, 1, 21);
        auto* c = new TEditButtonControlWub(form);
        c->SetParent(form);
        c->SetBounds(6 + col * 22, 4 + row * 25, 17, 21);
        c->SetStyle(styles[col]);
        if (col == 7) c->SetGlyph(&glyph);
        if (col == 8) c->SetCaption("选");
        // Rows: normal; flat; flat and drawn hot; disabled; held down while a drop-down is open.
        c->SetFlat(row == 1 || row == 2);
        c->SetActive(row == 2);
        c->SetEnabled(row != 3);
        if (row == 4) c->SetLatchedDown(true);
        rec.EditButtonControl = c;
        controls.push_back(rec);
      }
    form->Show();
    Pump();
  }
};

TEST_F(WubButtonControlSheetTest, EveryStyleAndStateInTheClassicLook) {
  Build(false);
  EXPECT_EQ(controls.size(), 45u);
  EXPECT_TRUE(MatchesReference(form->GetHandle(), "gridbase-button-controls-classic.png"));
}

TEST_F(WubButtonControlSheetTest, EveryStyleAndStateInTheThemedLook) {
  Build(true);
  EXPECT_TRUE(MatchesReference(form->GetHandle(), "gridbase-button-controls-themed.png"));
}

// Themed, flat, at rest and without a glyph, a glyph button is its caption inside a group-box
// frame; pointed at, it becomes the speed button's hot face.
TEST_F(WubButtonControlSheetTest, AThemedFlatButtonWithoutAGlyphRestsAsAFramedCaption) {
  Build(true);
  TEditButtonControlWub* flat = controls[1 * 9 + 8].EditButtonControl;
  TEditButtonControlWub* plain = controls[0 * 9 + 8].EditButtonControl;
  auto pixels = [&](TEditButtonControlWub* c) {
    std::vector<uint32_t> p;
    for (int y = 0; y < c->GetHeight(); ++y)
      for (int x = 0; x < c->GetWidth(); ++x)
        p.push_back(ScreenPixel(form->GetHandle(), c->ClientToScreen(TPoint(x, y))));
    return p;
  };
  std::vector<uint32_t> rest = pixels(flat);
  EXPECT_NE(rest, pixels(plain)) << "not the speed button's face";
  // A frame runs round it: most of its outermost pixels are not the form's colour.
  int framed = 0, ring = 0;
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 17; ++x) {
      if (x != 0 && y != 0 && x != 16 && y != 20) continue;
      ++ring;
      framed += (rest[size_t(y) * 17 + x] & 0xFFFFFF) != PixelOf(GetSysColor(COLOR_WINDOW));
    }
  EXPECT_GT(framed, ring / 2);
  // The caption's dark ink lies inside the frame.
  int ink = 0;
  for (int y = 4; y < 17; ++y)
    for (int x = 3; x < 14; ++x) {
      uint32_t c = rest[size_t(y) * 17 + x];
      ink += ((c >> 16) & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && (c & 0xFF) < 0x60;
    }
  EXPECT_GT(ink, 5);
  TPoint p = At(flat, 8, 10);
  InjectMouse(p.X, p.Y, TMouseAction::Move);
  RunIdle();
  ASSERT_TRUE(flat->GetMouseInControl());
  EXPECT_NE(pixels(flat), rest) << "hot, the speed button paints itself";
}

}  // namespace
