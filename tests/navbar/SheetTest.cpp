// Reference sheets: the six button looks, the twelve gradients and the style presets.

#include "tests/Screenshots.h"
#include "tests/navbar/NavbarFixture.h"

namespace {
// A bar with two headers, the second open with three buttons (the second selected, pressed look).
TZembar* SampleBar(TForm* Form, TImageList* Images, Integer Left, Integer Width) {
  auto* bar = new TZembar(Form);
  bar->SetAlign(alNone);
  bar->SetBounds(Left, 0, Width, 220);
  bar->SetHeaderScrollType(TfepHeaderScrollType::stNone);
  for (const char* caption : {"Files", "Tasks"}) {
    auto* h = static_cast<TfepHeader*>(bar->GetHeaders()->Add());
    h->SetCaption(caption);
    h->GetImages()->SetList(1, Images);
    h->GetImages()->SetList(3, Images);
    for (Integer i = 0; i < 3; ++i) {
      TfepButton* b = h->AddButton();
      b->SetCaption(String("Item ") + char('A' + i));
      b->SetImageIndex(i);
    }
    h->SetAllowSelected(true);
  }
  bar->SetParent(Form);
  bar->SetActiveHeader(bar->GetHeader(1));
  bar->GetHeader(1)->SetSelectedIndex(1);
  return bar;
}

TImageList* SmallImages(TComponent* Owner) {
  auto* list = new TImageList(Owner);
  list->SetWidth(16);
  list->SetHeight(16);
  for (TColor c : {clRed, clGreen, clBlue}) {
    TBitmap b;
    b.SetSize(16, 16);
    b.GetCanvas()->GetBrush()->SetColor(c);
    b.GetCanvas()->FillRect(TRect(0, 0, 16, 16));
    list->Add(&b, nullptr);
  }
  return list;
}
}  // namespace

TEST_F(NavbarTest, ReferenceSheetOfTheSixButtonLooks) {
  Form = new TNavbarTestForm(App.get());
  TImageList* images = SmallImages(Form);
  const TfepButtonView views[] = {bvBig, bvExplorer, bvNormal, bvToolBox, bvWindows2000, bvWindowsXP};
  for (Integer i = 0; i < 6; ++i) {
    TZembar* bar = SampleBar(Form, images, i * 80, 80);
    bar->GetSettings()->SetButtonView(views[i]);
    bar->GetSettings()->SetSize(1, 50);
    bar->GetSettings()->SetSize(2, 44);
    bar->GetSettings()->SetPicLabDistance(2);
    bar->GetHeader(1)->GetButton(2)->SetHoverState(2);  // hot
    bar->GetHeader(1)->GetButton(0)->SetEnabled(false);
  }
  Form->SetBorderStyle(bsNone);
  Form->SetBounds(0, 0, 480, 220);
  Form->Show();
  PumpMessages();
  EXPECT_TRUE(MatchesReference(Form->GetHandle(), "navbar-looks.png"));
}

TEST_F(NavbarTest, ReferenceSheetOfTheTwelveGradients) {
  TBitmap sheet;
  sheet.SetPixelFormat(pf32bit);
  sheet.SetSize(4 * 84, 3 * 64);
  sheet.GetCanvas()->GetBrush()->SetColor(clWhite);
  sheet.GetCanvas()->FillRect(TRect(0, 0, 4 * 84, 3 * 64));
  for (Integer k = 0; k < 12; ++k) {
    TfepGradient g;
    g.SetBeginColor(TColor(0x00FFFF));
    g.SetEndColor(TColor(0x800000));
    g.SetDrawStyle(TfepGradientStyle(k));
    Integer x = (k % 4) * 84 + 2, y = (k / 4) * 64 + 2;
    g.Draw(sheet.GetCanvas(), TRect(x, y, x + 80, y + 60));
  }
  EXPECT_TRUE(MatchesReference(sheet.GetHandle(), "navbar-gradients.png"));
}

TEST_F(NavbarTest, ReferenceSheetOfTheStylePresets) {
  Form = new TNavbarTestForm(App.get());
  TImageList* images = SmallImages(Form);
  for (Integer p = 0; p <= psExplorerBar2000; ++p) {
    TZembar* bar = SampleBar(Form, images, p * 90, 90);
    bar->SetPreSet(TfepPreSet(p));
    EXPECT_EQ(bar->GetPreSet(), TfepPreSet(p));
  }
  Form->SetBorderStyle(bsNone);
  Form->SetBounds(0, 0, 11 * 90, 220);
  Form->Show();
  PumpMessages();
  EXPECT_TRUE(MatchesReference(Form->GetHandle(), "navbar-presets.png"));
}

TEST_F(NavbarTest, PresetsRestyleExistingHeadersOnlyAndAreNotStored) {
  TZembar bar(nullptr);
  auto* before = static_cast<TfepHeader*>(bar.GetHeaders()->Add());
  int styles = 0;
  bar.SetOnAfterChangeStyle(TfepEventAfterChangeStyle::FromFunction([&](TObject*, TfepPreSet) { ++styles; }));
  bar.SetPreSet(psExplorerBar);
  auto* after = static_cast<TfepHeader*>(bar.GetHeaders()->Add());
  EXPECT_EQ(before->GetBackground()->GetStyle(), btTransparent);
  EXPECT_EQ(after->GetBackground()->GetStyle(), btSolid);
  EXPECT_EQ(bar.GetViewStyle(), vsExplorerBar);
  bar.SetPreSet(psExplorerBar);  // the same value applies again
  EXPECT_EQ(styles, 2);
  String text = WriteComponentToText(&bar);
  EXPECT_EQ(text.find("PreSet"), String::npos);
  EXPECT_NE(text.find("ViewStyle = vsExplorerBar"), String::npos);
}
