// Keys, accelerators, the wheel, check states by click, the multi-open layout's scrolling and the
// context event.

#include "tests/navbar/NavbarFixture.h"

TEST_F(NavbarTest, PageKeysHomeAndEndChooseTheHeader) {
  TZembar* bar = MainWindowBar();
  bar->SetHeaderScrollType(TfepHeaderScrollType::stNone);
  ShowForm();
  bar->SetFocus();
  std::vector<Integer> changes;
  bar->SetOnChange(TfepEventHeaderChange::FromFunction([&](TObject*, Integer, Integer n) { changes.push_back(n); }));
  struct Case {
    int Key;
    Integer Active;
  } cases[] = {{VK_NEXT, 1}, {VK_PRIOR, 0}, {VK_PRIOR, 0}, {VK_END, 1}, {VK_HOME, 0}};
  for (const Case& c : cases) {
    AppKey(c.Key);
    EXPECT_EQ(bar->GetActiveIndex(), c.Active) << c.Key;
  }
  EXPECT_EQ(changes, (std::vector<Integer>{1, 0, 0, 1, 0}));  // the events fire also without a change
}

TEST_F(NavbarTest, AcceleratorsActivateHeadersAndRunButtons) {
  TZembar* bar = MainWindowBar();
  bar->SetHeaderScrollType(TfepHeaderScrollType::stNone);
  bar->GetHeader(0)->SetCaption("&Base");
  bar->GetHeader(1)->GetButton(2)->SetCaption("&Arrivals");
  ShowForm();
  bar->SetFocus();
  AppKey('A', true);
  EXPECT_EQ(Form->Clicks, std::vector<String>{"到货查询"});
  AppKey('B', true);
  EXPECT_EQ(bar->GetActiveIndex(), 0);
  bar->GetSettings()->SetKeySupport(false);
  AppKey('A', true);
  EXPECT_EQ(Form->Clicks.size(), 1u);
}

TEST_F(NavbarTest, WheelScrollsTheActiveHeaderByWholeNotches) {
  TZembar* bar = MainWindowBar();
  ShowForm(160);
  bar->SetFocus();
  TfepHeader* h = bar->GetActiveHeader();
  ASSERT_TRUE(h->CanScrollDown());
  MoveMouse(bar->GetHandle(), 20, 100);

  AppWheel(40);  // a high-resolution step up: not yet a notch, and never the wrong way
  EXPECT_EQ(h->GetFirstVisibleIndex(), 0);
  AppWheel(-40);
  AppWheel(-40);
  AppWheel(-40);
  EXPECT_EQ(h->GetFirstVisibleIndex(), 0);
  AppWheel(-40);  // -120 since the start: one notch down
  EXPECT_EQ(h->GetFirstVisibleIndex(), 1);
  AppWheel(120);
  EXPECT_EQ(h->GetFirstVisibleIndex(), 0);
  AppWheel(120);  // cannot scroll further: nothing
  EXPECT_EQ(h->GetFirstVisibleIndex(), 0);
}

TEST_F(NavbarTest, ClicksStepTheCheckStateAndSelectTheButton) {
  TZembar* bar = MainWindowBar();
  ShowForm();
  TfepHeader* h = bar->GetHeader(1);
  h->SetAllowSelected(true);
  TfepButton* b = h->GetButton(0);
  b->SetButtonKind(bkCheckBox);
  b->SetAllowGrayed(true);
  PumpMessages();
  std::vector<TCheckBoxState> states;
  for (int i = 0; i < 3; ++i) {
    ClickBar(bar, Centre(b->GetButtonRect()));
    states.push_back(b->GetCheckState());
  }
  EXPECT_EQ(states, (std::vector<TCheckBoxState>{cbChecked, cbGrayed, cbUnchecked}));
  EXPECT_EQ(h->GetSelectedIndex(), 0);
}

TEST_F(NavbarTest, MultiOpenLayoutScrollsTheWholeColumn) {
  TZembar* bar = MainWindowBar();
  bar->SetViewStyle(vsExplorerBar);
  ShowForm();
  TfepHeader* first = bar->GetHeader(0);
  Integer top = first->GetCaptionRect().Top;
  EXPECT_EQ(bar->GetScrollRect(0), kfepHidden);  // offset 0: no up arrow
  EXPECT_NE(bar->GetScrollRect(1), kfepHidden);  // the column is longer than the bar
  bar->ExplorerScrollDown();
  PumpMessages();
  EXPECT_EQ(first->GetCaptionRect().Top, top - 50);
  EXPECT_NE(bar->GetScrollRect(0), kfepHidden);
  EXPECT_EQ(bar->GetExplorerScrollOffset(), 50);
  bar->SetScrollChange(30);
  bar->ExplorerScrollUp();
  EXPECT_EQ(bar->GetExplorerScrollOffset(), 20);
  bar->SetScrollChange(50);
  bar->ExplorerScrollUp();  // never below 0
  EXPECT_EQ(bar->GetExplorerScrollOffset(), 0);
  bar->SetActiveHeader(first);  // multi-open: toggles the header
  EXPECT_FALSE(first->GetOpened());
  bar->SetActiveHeader(first);
  EXPECT_TRUE(first->GetOpened());
}

TEST_F(NavbarTest, ContextEventNamesWhatIsUnderTheMouse) {
  TZembar* bar = MainWindowBar();
  ShowForm();
  std::vector<TObject*> senders;
  bar->SetOnContextPopup(TContextPopupEvent::FromFunction([&](TObject* s, TPoint, bool& handled) {
    senders.push_back(s);
    handled = true;
  }));
  TfepButton* b = bar->GetHeader(1)->GetButton(0);
  TPoint p = Centre(b->GetButtonRect());
  MoveMouse(bar->GetHandle(), p.X, p.Y);
  Click(bar->GetHandle(), p.X, p.Y, TTestButton::Right);
  TPoint c = Centre(bar->GetHeader(0)->GetCaptionRect());
  MoveMouse(bar->GetHandle(), c.X, c.Y);
  Click(bar->GetHandle(), c.X, c.Y, TTestButton::Right);
  ASSERT_EQ(senders.size(), 2u);
  EXPECT_EQ(senders[0], b);
  EXPECT_EQ(senders[1], bar->GetHeader(0));
}

// A right click with no move after the wheel brought another button under the mouse names that
// button.
TEST_F(NavbarTest, ContextEventNamesWhatTheWheelBroughtUnderTheMouse) {
  TZembar* bar = MainWindowBar();
  ShowForm(200);
  std::vector<TObject*> senders;
  bar->SetOnContextPopup(TContextPopupEvent::FromFunction([&](TObject* s, TPoint, bool& handled) {
    senders.push_back(s);
    handled = true;
  }));
  TfepHeader* h = bar->GetHeader(1);
  TPoint p = Centre(h->GetButton(0)->GetButtonRect());
  MoveMouse(bar->GetHandle(), p.X, p.Y);
  bar->SetFocus();
  AppWheel(-120);
  ASSERT_TRUE(PtInRect(h->GetButton(1)->GetButtonRect(), p));
  TPoint s = bar->ClientToScreen(p);
  InjectMouse(s.X, s.Y, TMouseAction::RightDown);
  InjectMouse(s.X, s.Y, TMouseAction::RightUp);
  PumpMessages();
  EXPECT_EQ(senders, std::vector<TObject*>{h->GetButton(1)});
}

// The wheel with Shift, Ctrl or Alt is not the bar's: it goes on to the form. Without them the
// bar scrolls and the form hears nothing.
TEST_F(NavbarTest, TheWheelWithAShiftKeyGoesOnToTheForm) {
  TZembar* bar = MainWindowBar();
  ShowForm(160);
  bar->SetFocus();
  TfepHeader* h = bar->GetActiveHeader();
  ASSERT_TRUE(h->CanScrollDown());
  std::vector<Integer> formHeard;
  Form->SetOnMouseWheel(
      TMouseWheelEvent::FromFunction([&](TObject*, TShiftState, Integer delta, TPoint, bool& handled) {
        formHeard.push_back(delta);
        handled = true;
      }));
  MoveMouse(bar->GetHandle(), 20, 100);
  const struct {
    int Key;
    int Delta;
    Integer FirstVisible;
    std::vector<Integer> FormHeard;
  } cases[] = {
      {0, -120, 1, {}},
      {VK_CONTROL, -120, 1, {-120}},
      {VK_SHIFT, -120, 1, {-120}},
      {VK_MENU, -120, 1, {-120}},
  };
  for (const auto& c : cases) {
    formHeard.clear();
    if (c.Key) InjectKey(c.Key, true);
    AppWheel(c.Delta);
    if (c.Key) InjectKey(c.Key, false);
    App->ProcessMessages();
    EXPECT_EQ(h->GetFirstVisibleIndex(), c.FirstVisible) << c.Key << " " << c.Delta;
    EXPECT_EQ(formHeard, c.FormHeard) << c.Key << " " << c.Delta;
  }
}
