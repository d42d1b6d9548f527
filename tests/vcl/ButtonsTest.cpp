// Speed buttons (groups, hot tracking, glyph strips) and bitmap buttons (kinds, modal results,
// owner drawing), driven through injected mouse input.

#include "platform/vcl/Buttons.h"
#include "platform/windows/UxTheme.h"
#include "tests/vcl/ExtPixels.h"

namespace {
// A strip of square glyphs, one colour each; the first glyph's bottom-left pixel is olive, the
// colour every glyph shows through.
void Strip(TBitmap& b, std::initializer_list<TColor> colors, int size = 8) {
  b.SetSize(size * int(colors.size()), size);
  int i = 0;
  for (TColor c : colors) {
    b.GetCanvas()->GetBrush()->SetColor(c);
    b.GetCanvas()->FillRect(TRect(i * size, 0, (i + 1) * size, size));
    ++i;
  }
  b.GetCanvas()->SetPixels(0, size - 1, clOlive);
}

// Classic painting for pixel tests; the themes come back afterwards.
class ClassicLook {
public:
  ClassicLook() { EnableTheming(FALSE); }
  ~ClassicLook() { EnableTheming(TRUE); }
};
}  // namespace

class ButtonsTest : public PaintedTest {
protected:
  ClassicLook classic_;

  TSpeedButton* Speed(int left, int group = 0) {
    auto* b = new TSpeedButton(Form);
    b->SetBounds(left, 10, 24, 24);
    b->SetGroupIndex(group);
    b->SetParent(Form);
    return b;
  }
};

// ---- speed buttons ----

TEST_F(ButtonsTest, GroupedSpeedButtonsAreExclusive) {
  TSpeedButton* a = Speed(10, 1);
  TSpeedButton* b = Speed(40, 1);
  TSpeedButton* other = Speed(70, 2);
  other->SetDown(true);
  int clicks = 0;
  for (TSpeedButton* s : {a, b}) s->SetOnClick(TNotifyEvent::FromFunction([&](TObject*) { ++clicks; }));
  ShowForm();
  Click(a, 5, 5);
  EXPECT_TRUE(a->GetDown());
  Click(b, 5, 5);
  EXPECT_TRUE(b->GetDown());
  EXPECT_FALSE(a->GetDown());
  EXPECT_TRUE(other->GetDown());  // another group
  Click(b, 5, 5);                 // the only down button stays down, but the click counts
  EXPECT_TRUE(b->GetDown());
  EXPECT_EQ(clicks, 3);
  a->SetAllowAllUp(true);  // shared by the group
  EXPECT_TRUE(b->GetAllowAllUp());
  Click(b, 5, 5);
  EXPECT_FALSE(b->GetDown());
  EXPECT_FALSE(a->GetDown());
}

TEST_F(ButtonsTest, AButtonWithoutGroupSpringsBack) {
  TSpeedButton* s = Speed(10);
  int clicks = 0;
  s->SetOnClick(TNotifyEvent::FromFunction([&](TObject*) { ++clicks; }));
  ShowForm();
  s->SetDown(true);
  EXPECT_FALSE(s->GetDown());
  TPoint p = s->ClientToScreen({5, 5});
  InjectMouse(p.X, p.Y, TMouseAction::Move);
  InjectMouse(p.X, p.Y, TMouseAction::LeftDown);
  Pump();
  EXPECT_EQ(s->GetState(), bsDown);
  TPoint away = s->ClientToScreen({60, 5});
  InjectMouse(away.X, away.Y, TMouseAction::Move);
  Pump();
  EXPECT_EQ(s->GetState(), bsUp);  // dragged off: up again
  InjectMouse(away.X, away.Y, TMouseAction::LeftUp);
  Pump();
  EXPECT_EQ(clicks, 0);  // released outside: no click
  Click(s, 5, 5);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(s->GetState(), bsUp);
}

TEST_F(ButtonsTest, FlatButtonShowsItsEdgeOnlyWhileTheMouseIsOver) {
  TSpeedButton* s = Speed(10);
  s->SetFlat(true);
  ShowForm();
  const uint32_t face = ColorPixel(clBtnFace), light = ColorPixel(clBtnHighlight), dark = ColorPixel(clBtnShadow);
  EXPECT_EQ(ControlPixel(s, 0, 0), face);
  TPoint p = s->ClientToScreen({5, 5});
  InjectMouse(p.X, p.Y, TMouseAction::Move);
  RunIdle();  // the application tracks the control under the mouse when idle
  EXPECT_TRUE(s->GetMouseInControl());
  EXPECT_EQ(ControlPixel(s, 0, 0), light);  // raised
  EXPECT_EQ(ControlPixel(s, 23, 23), dark);
  InjectMouse(p.X, p.Y, TMouseAction::LeftDown);
  Pump();
  EXPECT_EQ(ControlPixel(s, 0, 0), dark);  // sunken while held
  InjectMouse(p.X, p.Y, TMouseAction::LeftUp);
  TPoint away = s->ClientToScreen({100, 100});
  InjectMouse(away.X, away.Y, TMouseAction::Move);
  RunIdle();
  EXPECT_FALSE(s->GetMouseInControl());
  EXPECT_EQ(ControlPixel(s, 0, 0), face);
}

TEST_F(ButtonsTest, GlyphStripGivesEachStateItsImage) {
  TButtonGlyph g;
  TBitmap strip;
  Strip(strip, {clRed, clLime, clBlue, clYellow});
  g.SetGlyph(&strip);
  EXPECT_EQ(g.GetNumGlyphs(), 4);  // a strip four times as wide as high
  EXPECT_EQ(g.GetGlyphSize(), (TSize{8, 8}));
  struct Case {
    TButtonState State;
    TColor Expected;
  };
  for (Case c : {Case{bsUp, clRed}, Case{bsDisabled, clLime}, Case{bsDown, clBlue}, Case{bsExclusive, clYellow}})
    EXPECT_EQ(ColorToRGB(g.StateImage(c.State)->GetCanvas()->GetPixels(3, 3)), ColorToRGB(c.Expected)) << c.State;
  g.SetNumGlyphs(3);  // no exclusive image: the down one
  EXPECT_EQ(ColorToRGB(g.StateImage(bsExclusive)->GetCanvas()->GetPixels(3, 3)), ColorToRGB(clBlue));
  g.SetNumGlyphs(1);  // only the up image: disabled is made from it
  EXPECT_EQ(ColorToRGB(g.StateImage(bsDown)->GetCanvas()->GetPixels(3, 3)), ColorToRGB(clRed));
  std::unique_ptr<TBitmap> disabled = g.StateImage(bsDisabled);
  EXPECT_EQ(ColorToRGB(disabled->GetCanvas()->GetPixels(3, 3)), ColorToRGB(clBtnShadow));
  EXPECT_EQ(ColorToRGB(disabled->GetTransparentColor()), ColorToRGB(clOlive));
  g.SetNumGlyphs(9);
  EXPECT_EQ(g.GetNumGlyphs(), 4);
}

TEST_F(ButtonsTest, SpeedButtonPaintsTheGlyphOfItsState) {
  TSpeedButton* s = Speed(10, 1);
  TBitmap strip;
  Strip(strip, {clRed, clLime, clBlue, clYellow});
  s->SetGlyph(&strip);
  ShowForm();
  EXPECT_EQ(ControlPixel(s, 11, 11), 0xFF0000u);             // centred: 8 .. 15
  EXPECT_EQ(ControlPixel(s, 8, 15), ColorPixel(clBtnFace));  // the transparent corner
  s->SetDown(true);
  EXPECT_EQ(ControlPixel(s, 12, 12), 0xFFFF00u);  // exclusive, moved one pixel
  s->SetEnabled(false);
  EXPECT_EQ(ControlPixel(s, 12, 12), 0x00FF00u);
}

// ---- bitmap buttons ----

TEST_F(ButtonsTest, KindsGiveCaptionModalResultDefaultCancelAndGlyph) {
  struct Case {
    TBitBtnKind Kind;
    const char* Caption;
    TModalResult Result;
    bool Default, Cancel;
  };
  const Case cases[] = {
      {bkOK, "OK", mrOk, true, false},
      {bkCancel, "Cancel", mrCancel, false, true},
      {bkHelp, "&Help", mrNone, false, false},
      {bkYes, "&Yes", mrYes, true, false},
      {bkNo, "&No", mrNo, false, true},
      {bkClose, "&Close", mrNone, false, false},
      {bkAbort, "Abort", mrAbort, false, false},
      {bkRetry, "&Retry", mrRetry, false, false},
      {bkIgnore, "&Ignore", mrIgnore, false, false},
      {bkAll, "&All", mrAll, false, false},
  };
  for (const Case& c : cases) {
    TBitBtn b(Form);
    b.SetKind(c.Kind);
    EXPECT_EQ(b.GetKind(), c.Kind);
    EXPECT_EQ(b.GetCaption(), c.Caption);
    EXPECT_EQ(b.GetModalResult(), c.Result) << c.Caption;
    EXPECT_EQ(b.GetDefault(), c.Default) << c.Caption;
    EXPECT_EQ(b.GetCancel(), c.Cancel) << c.Caption;
    EXPECT_FALSE(b.GetGlyph()->GetEmpty()) << c.Caption;
  }
  TBitBtn b(Form);
  b.SetKind(bkOK);
  b.SetCaption("确定");  // a translated caption keeps the kind
  EXPECT_EQ(b.GetKind(), bkOK);
  b.SetModalResult(mrYes);  // another result does not
  EXPECT_EQ(b.GetKind(), bkCustom);
}

TEST_F(ButtonsTest, ClickingSetsTheFormsModalResultAndCloseCloses) {
  auto* ok = new TBitBtn(Form);
  ok->SetBounds(10, 10, 75, 25);
  ok->SetKind(bkOK);
  ok->SetParent(Form);
  auto* close = new TBitBtn(Form);
  close->SetBounds(100, 10, 75, 25);
  close->SetKind(bkClose);
  close->SetParent(Form);
  ShowForm();
  Click(ok, 10, 10);
  EXPECT_EQ(Form->GetModalResult(), mrOk);
  Form->SetModalResult(mrNone);
  Click(close, 10, 10);
  EXPECT_FALSE(Form->GetVisible());
}

TEST_F(ButtonsTest, BitBtnDrawsItselfWithItsGlyph) {
  auto* b = new TBitBtn(Form);
  b->SetBounds(10, 10, 80, 30);
  TBitmap strip;
  Strip(strip, {clRed}, 12);
  b->SetGlyph(&strip);
  b->SetCaption("Go");
  b->SetLayout(blGlyphLeft);
  b->SetMargin(4);
  b->SetParent(Form);
  ShowForm();
  ASSERT_EQ(GetWindowLong(b->GetHandle(), GWL_STYLE) & BS_TYPEMASK, LONG(BS_OWNERDRAW));
  // Margin 4 from the left edge, centred vertically: 4 .. 15, 9 .. 20.
  EXPECT_EQ(ControlPixel(b, 8, 14), 0xFF0000u);
  EXPECT_NE(ControlPixel(b, 40, 14), 0xFF0000u);
  b->SetLayout(blGlyphRight);
  EXPECT_EQ(ControlPixel(b, 80 - 4 - 6, 14), 0xFF0000u);
  EXPECT_NE(ControlPixel(b, 8, 14), 0xFF0000u);
}

// ---- themed faces ----

class ThemedButtonsTest : public PaintedTest {};

TEST_F(ThemedButtonsTest, ThemedFacesFollowTheMouseAndTheState) {
  ASSERT_TRUE(IsThemeActive());
  auto* flat = new TSpeedButton(Form);
  flat->SetBounds(10, 10, 24, 24);
  flat->SetFlat(true);
  flat->SetParent(Form);
  auto* bit = new TBitBtn(Form);
  bit->SetBounds(50, 10, 80, 30);
  bit->SetKind(bkCancel);
  bit->SetParent(Form);
  ShowForm();
  const uint32_t face = ColorPixel(clBtnFace);
  EXPECT_EQ(ControlPixel(flat, 12, 3), face);  // a resting flat button shows nothing
  TPoint p = flat->ClientToScreen({5, 5});
  InjectMouse(p.X, p.Y, TMouseAction::Move);
  RunIdle();
  uint32_t hot = ControlPixel(flat, 12, 3);
  EXPECT_NE(hot, face);
  InjectMouse(p.X, p.Y, TMouseAction::LeftDown);
  Pump();
  EXPECT_NE(ControlPixel(flat, 12, 3), hot);  // pressed looks different again
  InjectMouse(p.X, p.Y, TMouseAction::LeftUp);
  Pump();
  EXPECT_NE(ControlPixel(bit, 40, 2), face);  // the themed push button face
}
