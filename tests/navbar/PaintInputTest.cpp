// Layout, painting and mouse input of the bar, and the header slide.

#include <functional>

#include "platform/rtl/Format.h"
#include "tests/Screenshots.h"
#include "tests/navbar/NavbarFixture.h"

namespace {
// The close box of a bar's shown close header failing to draw while Failing holds; the errors the
// application reports are kept in Reports.
struct TFailingCloseBox {
  std::vector<String> Reports;
  bool Failing = true;
  TFailingCloseBox(TApplication* App, TZembar* Bar) {
    App->SetOnException(
        TExceptionEvent::FromFunction([this](TObject*, Exception* E) { Reports.push_back(E->GetMessage()); }));
    Bar->SetOnDrawCloseButton(TfepEventDrawButton::FromFunction([this](TObject*, TCanvas*, TRect, TfepButtonState) {
      if (Failing) throw Exception("the close box cannot be drawn");
    }));
  }
};
}  // namespace

TEST_F(NavbarTest, MainWindowBarLooksAsItsReferenceAndClicksItsButtons) {
  TZembar* bar = MainWindowBar();
  ShowForm();
  EXPECT_TRUE(MatchesReference(bar->GetHandle(), "navbar-mainwindow.png"));
  TfepHeader* h = bar->GetHeaderByIndex(1);
  ClickBar(bar, Centre(h->GetButtonByIndex(2)->GetButtonRect()));
  EXPECT_EQ(Form->Clicks, std::vector<String>{"到货查询"});
  h->GetButtonByIndex(1)->SetEnabled(false);  // as the login does by role
  PumpMessages();
  ClickBar(bar, Centre(h->GetButtonByIndex(1)->GetButtonRect()));
  EXPECT_EQ(Form->Clicks, std::vector<String>{"到货查询"});
  EXPECT_TRUE(MatchesReference(bar->GetHandle(), "navbar-mainwindow-disabled.png"));
}

// A form may take a header's OnChangeParameter for itself; the header's buttons still tell the
// bar, which repaints when the login disables one of them.
TEST_F(NavbarTest, AButtonsChangeRepaintsTheBarWhateverTheHeadersHandler) {
  TZembar* bar = MainWindowBar();
  ShowForm();
  TfepHeader* h = bar->GetHeaderByIndex(1);
  std::vector<TObject*> headerNotices;
  h->SetOnChangeParameter(TNotifyEvent::FromFunction([&](TObject* Sender) { headerNotices.push_back(Sender); }));
  PumpMessages();
  RECT dirty;
  ASSERT_FALSE(GetUpdateRect(bar->GetHandle(), &dirty, false));
  h->GetButtonByIndex(1)->SetEnabled(false);
  EXPECT_TRUE(GetUpdateRect(bar->GetHandle(), &dirty, false));
  EXPECT_TRUE(headerNotices.empty());
  h->SetCaption("Changed");
  EXPECT_EQ(headerNotices, std::vector<TObject*>{h}) << "the header's own change goes to its handler";
}

TEST_F(NavbarTest, SingleOpenLayoutPutsLaterHeadersAtTheBottom) {
  TZembar* bar = MainWindowBar();
  auto* third = static_cast<TfepHeader*>(bar->GetHeaders()->Add());
  third->SetCaption("Third");
  bar->GetBorder()->SetWidth(5, 1);
  bar->SetActiveHeader(bar->GetHeader(1));
  ShowForm();
  TRect client = bar->GetClientRect();
  // BevelOuter lowered (1) and no border in the outlook view.
  EXPECT_EQ(third->GetCaptionRect().Bottom, client.Bottom - 1);
  EXPECT_EQ(bar->GetHeader(1)->GetBodyRect().Bottom, third->GetCaptionRect().Top);
  EXPECT_EQ(bar->GetHeader(0)->GetCaptionRect().Top, 1);
  EXPECT_EQ(bar->GetHeader(0)->GetBodyRect(), TRect());
}

TEST_F(NavbarTest, PressingOffAButtonAndReleasingDoesNotClick) {
  TZembar* bar = MainWindowBar();
  bar->SetOnDragAllowed(
      TfepEventDragAllowed::FromFunction([](TZembar*, TfepButton*, bool& allowed) { allowed = false; }));
  ShowForm();
  TRect r = bar->GetHeader(1)->GetButton(0)->GetButtonRect();
  HWND w = bar->GetHandle();
  MoveMouse(w, Centre(r).X, Centre(r).Y);
  InjectMouse(bar->ClientToScreen(Centre(r)).X, bar->ClientToScreen(Centre(r)).Y, TMouseAction::LeftDown);
  PumpMessages();
  MoveMouse(w, Centre(r).X, r.Bottom + 30);
  InjectMouse(bar->ClientToScreen(Centre(r)).X, bar->ClientToScreen({0, r.Bottom + 30}).Y, TMouseAction::LeftUp);
  PumpMessages();
  EXPECT_TRUE(Form->Clicks.empty());
}

// A button that goes from under the held mouse (hidden, its header hidden or closed) before the
// release is not clicked: the release acts on what the bar shows there now.
TEST_F(NavbarTest, AReleaseClicksNoButtonThatWentFromUnderTheMouse) {
  TZembar* bar = BothHeadersOpen();
  TfepHeader* h = bar->GetHeader(1);
  TfepButton* b = h->GetButton(1);
  const struct {
    const char* name;
    std::function<void(bool)> hide;
  } cases[] = {
      {"the button hidden", [&](bool on) { b->SetVisible(!on); }},
      {"its header hidden", [&](bool on) { h->SetVisible(!on); }},
      {"its header closed", [&](bool on) { h->SetOpened(!on); }},
  };
  HWND w = bar->GetHandle();
  for (const auto& c : cases) {
    Form->Clicks.clear();
    TPoint p = Centre(b->GetButtonRect());
    MoveMouse(w, p.X, p.Y);
    MouseDown(w, p.X, p.Y);
    c.hide(true);
    PumpMessages();
    MouseUp(w, p.X, p.Y);
    EXPECT_TRUE(Form->Clicks.empty()) << c.name;
    EXPECT_EQ(b->GetCheckState(), cbUnchecked) << c.name;
    c.hide(false);
    PumpMessages();
  }
  // What the release finds under the mouse it still clicks.
  TPoint p = Centre(b->GetButtonRect());
  ClickBar(bar, p);
  EXPECT_EQ(Form->Clicks, std::vector<String>{"选择查询"});
}

// The application tells the bar that the mouse entered once it is idle, after the moves; a press
// that follows with no further move (the mouse resting on the bar as a dialog over it closes)
// finds the caption or button under the mouse.
TEST_F(NavbarTest, APressWithNoMoveAfterTheMouseEnteredFindsWhatIsUnderIt) {
  TZembar* bar = MainWindowBar();
  ShowForm();
  ASSERT_EQ(bar->GetActiveHeader(), bar->GetHeader(1));
  auto pressWithoutMove = [&](TPoint at) {
    MoveMouse(bar->GetHandle(), at.X, at.Y);
    bar->Perform(CM_MOUSEENTER);
    TPoint s = bar->ClientToScreen(at);
    InjectMouse(s.X, s.Y, TMouseAction::LeftDown);
    InjectMouse(s.X, s.Y, TMouseAction::LeftUp);
    PumpFor(2000);  // the slide of a header change ends
  };
  pressWithoutMove(Centre(bar->GetHeader(0)->GetCaptionRect()));
  EXPECT_EQ(bar->GetActiveHeader(), bar->GetHeader(0));
  pressWithoutMove(Centre(bar->GetHeader(0)->GetButton(1)->GetButtonRect()));
  EXPECT_EQ(Form->Clicks, (std::vector<String>{"员工设置"}));
}

// The wheel or a key that brings another button under the resting mouse: the press that follows
// with no move clicks the button the bar shows there now.
TEST_F(NavbarTest, APressFindsTheButtonTheContentBroughtUnderTheRestingMouse) {
  const struct {
    const char* name;
    std::function<void()> move;
    const char* click;
  } cases[] = {
      {"a wheel notch down", [this] { AppWheel(-120); }, "选择查询"},
      {"Page Up", [this] { AppKey(VK_PRIOR); }, "基础设置"},
  };
  for (const auto& c : cases) {
    delete Form;
    TZembar* bar = MainWindowBar();
    bar->SetHeaderScrollType(TfepHeaderScrollType::stNone);
    ShowForm(200);
    TPoint p = Centre(bar->GetHeader(1)->GetButton(0)->GetButtonRect());
    MoveMouse(bar->GetHandle(), p.X, p.Y);
    bar->SetFocus();
    PumpMessages();
    c.move();
    TPoint s = bar->ClientToScreen(p);
    InjectMouse(s.X, s.Y, TMouseAction::LeftDown);
    InjectMouse(s.X, s.Y, TMouseAction::LeftUp);
    PumpMessages();
    EXPECT_EQ(Form->Clicks, std::vector<String>{c.click}) << c.name;
  }
}

// A paint that fails while a header change slides is reported once: the slide ends there, with
// the change made, instead of failing again at every frame. The next change slides as ever.
TEST_F(NavbarTest, APaintFailingMidSlideIsReportedOnceAndEndsTheSlide) {
  TZembar* bar = MainWindowBar();
  bar->GetCloseButton()->SetVisible(true);
  ShowForm();
  TFailingCloseBox closeBox(App.get(), bar);
  std::vector<String>& reports = closeBox.Reports;
  bool& failing = closeBox.Failing;
  bar->SetActiveHeader(bar->GetHeader(0));
  ASSERT_TRUE(bar->IsSliding());
  PumpFor(2000);
  EXPECT_EQ(reports, (std::vector<String>{"the close box cannot be drawn"}));
  EXPECT_FALSE(bar->IsSliding());
  EXPECT_EQ(bar->GetActiveHeader(), bar->GetHeader(0));
  failing = false;
  bar->SetActiveHeader(bar->GetHeader(1));
  EXPECT_TRUE(bar->IsSliding());
  PumpFor(2000);
  EXPECT_FALSE(bar->IsSliding());
  EXPECT_EQ(reports.size(), 1u);
}

// A header whose own change handler raises does not become active: it is reported once, and the
// picture does not slide towards it. The next click on it slides and opens it.
TEST_F(NavbarTest, AHeaderChangeHandlerThatRaisesLeavesNoSlideTowardsIt) {
  TZembar* bar = MainWindowBar();
  ShowForm();
  std::vector<String> reports;
  App->SetOnException(
      TExceptionEvent::FromFunction([&](TObject*, Exception* E) { reports.push_back(E->GetMessage()); }));
  TfepHeader* first = bar->GetHeader(0);
  TfepHeader* second = bar->GetHeader(1);
  bool failing = true;
  first->SetOnChange(TNotifyEvent::FromFunction([&](TObject*) {
    if (failing) throw Exception("the header cannot open");
  }));
  TRect caption = second->GetCaptionRect(), body = second->GetBodyRect();
  ClickBar(bar, Centre(first->GetCaptionRect()));
  EXPECT_FALSE(bar->IsSliding());
  PumpFor(30);
  EXPECT_EQ(second->GetCaptionRect(), caption);
  PumpFor(2000);
  EXPECT_EQ(reports, (std::vector<String>{"the header cannot open"}));
  EXPECT_EQ(bar->GetActiveHeader(), second);
  EXPECT_EQ(second->GetCaptionRect(), caption);
  EXPECT_EQ(second->GetBodyRect(), body);
  failing = false;
  ClickBar(bar, Centre(first->GetCaptionRect()));
  EXPECT_TRUE(bar->IsSliding());
  PumpFor(2000);
  EXPECT_FALSE(bar->IsSliding());
  EXPECT_EQ(bar->GetActiveHeader(), first);
  EXPECT_EQ(reports.size(), 1u);
}

// A header that closes without a slide keeps no body: a click on the open header's button where
// the closed header's body was clicks that button, not the closed header's hidden one.
TEST_F(NavbarTest, AHeaderClosedWithoutASlideTakesNoClicksOfTheOpenOne) {
  const std::vector<std::pair<const char*, std::function<void(TZembar*)>>> closes = {
      {"an instant change",
       [this](TZembar* Bar) {
         Bar->SetHeaderScrollType(TfepHeaderScrollType::stNone);
         ClickBar(Bar, Centre(Bar->GetHeader(0)->GetCaptionRect()));
         ClickBar(Bar, Centre(Bar->GetHeader(1)->GetCaptionRect()));
       }},
      {"the opening header moved down mid-slide",
       [this](TZembar* Bar) {
         ClickBar(Bar, Centre(Bar->GetHeader(0)->GetCaptionRect()));
         PumpFor(20);
         Bar->GetHeader(0)->SetHeaderIndex(1);
       }},
  };
  for (const auto& [name, close] : closes) {
    TZembar* bar = MainWindowBar();
    ShowForm();
    close(bar);
    PumpFor(2000);
    TfepHeader* open = bar->GetActiveHeader();
    ASSERT_TRUE(open) << name;
    for (Integer i = 0; i < bar->GetHeaderCount(); ++i)
      EXPECT_TRUE(bar->GetHeader(i) == open || IsRectEmpty(bar->GetHeader(i)->GetBodyRect())) << name;
    TfepButton* button = open->GetButton(1);
    ClickBar(bar, Centre(button->GetButtonRect()));
    EXPECT_EQ(Form->Clicks, std::vector<String>{button->GetCaption()}) << name;
    delete Form;
    Form = nullptr;
  }
}

// A header hidden while the bar slides to or from it ends the slide: the picture does not go on
// sliding towards a header that is not shown. The next click opens a header at once.
TEST_F(NavbarTest, AHeaderHiddenMidSlideEndsTheSlide) {
  for (Integer hidden : {0, 1}) {
    TZembar* bar = MainWindowBar();
    ShowForm();
    ClickBar(bar, Centre(bar->GetHeader(0)->GetCaptionRect()));
    PumpFor(20);
    ASSERT_TRUE(bar->IsSliding()) << hidden;
    bar->GetHeader(hidden)->SetVisible(false);
    EXPECT_FALSE(bar->IsSliding()) << hidden;
    PumpMessages();
    TfepHeader* shown = bar->GetHeader(1 - hidden);
    TRect caption = shown->GetCaptionRect();
    PumpFor(30);
    EXPECT_EQ(shown->GetCaptionRect(), caption) << hidden;
    bar->GetHeader(hidden)->SetVisible(true);
    PumpMessages();
    ClickBar(bar, Centre(bar->GetHeader(1)->GetCaptionRect()));
    PumpFor(2000);
    EXPECT_EQ(bar->GetActiveIndex(), 1) << hidden;
    EXPECT_FALSE(bar->IsSliding()) << hidden;
    delete Form;
    Form = nullptr;
  }
}

// In the explorer view with one header open at a time, closing the header the bar slides to
// clears the rectangles the slide moves: the slide ends, instead of going on with that header's
// caption gone from the picture.
TEST_F(NavbarTest, AHeaderClosedMidSlideEndsTheSlide) {
  TZembar* bar = MainWindowBar();
  bar->SetViewStyle(vsExplorerBar);
  bar->SetExplorerMethod(emStandard);
  ShowForm();
  bar->SetActiveHeader(bar->GetHeader(1));
  PumpFor(2000);
  TfepHeader* first = bar->GetHeader(0);
  TRect caption = first->GetCaptionRect();
  ClickBar(bar, Centre(caption));
  PumpFor(20);
  ASSERT_TRUE(bar->IsSliding());
  first->SetOpened(false);
  EXPECT_FALSE(bar->IsSliding());
  PumpFor(20);
  EXPECT_EQ(first->GetCaptionRect(), caption);
  ClickBar(bar, Centre(bar->GetHeader(1)->GetCaptionRect()));
  PumpFor(2000);
  EXPECT_EQ(bar->GetActiveIndex(), 1);
}

TEST_F(NavbarTest, HeaderChangeIsMadeAtOnceWhileItsPictureSlidesByTimer) {
  TZembar* bar = MainWindowBar();
  ShowForm();
  // Reference: the instant switch.
  bar->SetHeaderScrollType(TfepHeaderScrollType::stNone);
  bar->SetActiveHeader(bar->GetHeader(0));
  PumpMessages();
  TRect instantCaption = bar->GetHeader(1)->GetCaptionRect(), instantBody = bar->GetHeader(0)->GetBodyRect();
  bar->SetActiveHeader(bar->GetHeader(1));
  PumpMessages();
  bar->SetHeaderScrollType(TfepHeaderScrollType::stLinear);
  std::vector<String> events;
  bar->SetOnChange(TfepEventHeaderChange::FromFunction(
      [&](TObject*, Integer o, Integer n) { events.push_back(IntToStr(o) + ">" + IntToStr(n)); }));
  TfepHeader* first = bar->GetHeader(0);
  first->SetOnChange(TNotifyEvent::FromFunction([&](TObject*) { events.push_back("header 0"); }));
  bar->SetActiveHeader(first);
  // The change and its events are complete when the call returns; only the picture slides.
  EXPECT_EQ(bar->GetActiveHeader(), first);
  EXPECT_EQ(events, (std::vector<String>{"1>0", "header 0"}));
  EXPECT_TRUE(bar->IsSliding());
  Integer top = bar->GetHeader(1)->GetCaptionRect().Top;
  PumpFor(10);
  EXPECT_GT(bar->GetHeader(1)->GetCaptionRect().Top, top);  // one frame further down
  // A click on a button mid-slide is not taken.
  ClickBar(bar, Centre(bar->GetHeader(1)->GetCaptionRect()));
  EXPECT_TRUE(bar->IsSliding());
  PumpFor(2000);
  EXPECT_FALSE(bar->IsSliding());
  EXPECT_EQ(bar->GetActiveHeader(), first);
  EXPECT_EQ(events, (std::vector<String>{"1>0", "header 0"}));
  PumpMessages();
  EXPECT_EQ(bar->GetHeader(1)->GetCaptionRect(), instantCaption);
  EXPECT_EQ(first->GetBodyRect(), instantBody);
}

// The slide's frames come from the window's timer: a window made again mid-slide (a new border,
// view or colour) must not leave a slide that never ends and a bar that takes no clicks.
TEST_F(NavbarTest, AWindowMadeAgainMidSlideEndsTheSlideAndTakesClicks) {
  const std::vector<std::pair<const char*, std::function<void(TZembar*)>>> remakes = {
      {"border style", [](TZembar* Bar) { Bar->SetBorderStyle(bsSingle); }},
      {"border width", [](TZembar* Bar) { Bar->SetBorderWidth(2); }},
      {"colour", [](TZembar* Bar) { Bar->SetColor(clWindow); }},
  };
  for (const auto& [name, remake] : remakes) {
    TZembar* bar = MainWindowBar();
    ShowForm();
    bar->SetHeaderScrollType(TfepHeaderScrollType::stLinear);
    bar->SetActiveHeader(bar->GetHeader(0));
    ASSERT_TRUE(bar->IsSliding()) << name;
    PumpFor(10);
    remake(bar);
    PumpFor(2000);
    EXPECT_FALSE(bar->IsSliding()) << name;
    ClickBar(bar, Centre(bar->GetHeader(1)->GetCaptionRect()));
    PumpFor(2000);
    EXPECT_EQ(bar->GetActiveIndex(), 1) << name;
    delete Form;
    Form = nullptr;
  }
}

TEST_F(NavbarTest, ToolBoxScrollBoxMovesWithItsCaptionDuringTheSlide) {
  TZembar* bar = MainWindowBar();
  bar->SetScrollView(ssToolBox);
  bar->SetActiveHeader(bar->GetHeader(0));
  ShowForm();
  TfepHeader* second = bar->GetHeader(1);
  TRect downBox = bar->GetScrollRect(3);
  ASSERT_EQ(downBox.Top, second->GetCaptionRect().Top);  // the down box sits on the caption below
  bar->SetHeaderScrollType(TfepHeaderScrollType::stLinear);
  bar->SetHeaderScrollValue(20);
  bar->SetActiveHeader(second);
  ASSERT_TRUE(bar->IsSliding());
  PumpFor(10);  // one pass: the new header's caption moves up by 20, its box with it
  EXPECT_EQ(second->GetCaptionRect().Top, downBox.Top - 20);
  EXPECT_EQ(bar->GetScrollRect(3), TRect(downBox.Left, downBox.Top - 20, downBox.Right, downBox.Bottom - 20));
  EXPECT_EQ(bar->GetScrollRect(3).Top, second->GetCaptionRect().Top);
  PumpFor(2000);
  EXPECT_FALSE(bar->IsSliding());
}

TEST_F(NavbarTest, TheTimersThatMoveTheContentCancelTheHint) {
  TZembar* bar = HintedButtonUnderTheMouse();
  // Explorer arrow, drag resting on a header, drag resting on a scroll box: each cancels; the
  // alert's blink does not.
  for (auto [timer, cancels] : {std::pair{2, true}, {3, true}, {4, true}, {5, false}}) {
    NMHDR tip;
    tip.code = LVN_GETINFOTIPW;
    bar->Perform(CN_NOTIFY, 0, LPARAM(&tip));
    ASSERT_TRUE(IsHintShown()) << timer;
    bar->Perform(WM_TIMER, WPARAM(timer), 0);
    EXPECT_EQ(IsHintShown(), !cancels) << timer;
    App->CancelHint();
  }
}

// An alert set while the bar has no window yet (before the main window shows) blinks once it is
// shown.
TEST_F(NavbarTest, AnAlertSetBeforeTheBarIsShownBlinksOnceShown) {
  TZembar* bar = MainWindowBar();
  ASSERT_FALSE(bar->HandleAllocated());
  TfepButton* b = bar->GetHeader(0)->GetButton(0);
  bar->SetAlertButton(b);
  ShowForm();
  PumpFor(bar->GetAlertInterval());
  EXPECT_TRUE(b->GetAlertPhase());
  PumpFor(bar->GetAlertInterval());
  EXPECT_FALSE(b->GetAlertPhase());
}

TEST_F(NavbarTest, AlertBlinksByTimerAndAClickStopsIt) {
  TZembar* bar = MainWindowBar();
  ShowForm();
  TfepButton* b = bar->GetHeader(0)->GetButton(0);  // its header is closed: the caption blinks
  bar->SetAlertButton(b);
  EXPECT_TRUE(b->IsAlerting());
  EXPECT_FALSE(b->GetAlertPhase());
  PumpFor(bar->GetAlertInterval());
  EXPECT_TRUE(b->GetAlertPhase());
  PumpFor(bar->GetAlertInterval());
  EXPECT_FALSE(b->GetAlertPhase());
  b->Click();
  EXPECT_FALSE(b->IsAlerting());
  EXPECT_EQ(bar->GetAlertButton(), nullptr);
}

// A paint that fails while a button blinks is reported once: the blink ends there instead of
// repainting, and failing again, every AlertInterval. A later alert blinks as ever.
TEST_F(NavbarTest, APaintFailingWhileAButtonBlinksIsReportedOnceAndEndsTheBlink) {
  TZembar* bar = MainWindowBar();
  bar->GetCloseButton()->SetVisible(true);
  ShowForm();
  TFailingCloseBox closeBox(App.get(), bar);
  std::vector<String>& reports = closeBox.Reports;
  bool& failing = closeBox.Failing;
  TfepButton* b = bar->GetHeader(0)->GetButton(0);
  bar->SetAlertButton(b);
  PumpFor(bar->GetAlertInterval() * 6);
  EXPECT_EQ(reports, (std::vector<String>{"the close box cannot be drawn"}));
  EXPECT_EQ(bar->GetAlertButton(), nullptr);
  EXPECT_FALSE(b->IsAlerting());
  failing = false;
  bar->SetAlertButton(b);
  PumpFor(bar->GetAlertInterval());
  EXPECT_TRUE(b->GetAlertPhase());
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(NavbarTest, TransparentBarShowsItsParentBehindIt) {
  Form = new TNavbarTestForm(App.get());
  Form->SetColor(clRed);
  auto* bar = new TZembar(Form);
  bar->GetBackground()->SetStyle(btTransparent);
  bar->SetBevelOuter(bvNone);
  bar->SetParent(Form);
  ShowForm(200);
  TBitmap shot;
  shot.SetPixelFormat(pf32bit);
  shot.SetSize(bar->GetWidth(), bar->GetHeight());
  bar->PaintTo(shot.GetCanvas()->GetHandle(), 0, 0);
  auto* row = static_cast<uint32_t*>(shot.GetScanLine(50));
  EXPECT_EQ(row[40] & 0xFFFFFF, 0xFF0000u);
}

TEST_F(NavbarTest, ToolBoxScrollBoxesSitOnTheCaptions) {
  TZembar* bar = MainWindowBar();
  bar->SetScrollView(ssToolBox);
  bar->SetActiveHeader(bar->GetHeader(0));
  ShowForm(200);
  TfepHeader* first = bar->GetHeader(0);
  TfepHeader* second = bar->GetHeader(1);
  EXPECT_EQ(bar->GetScrollRect(2).Top, first->GetCaptionRect().Top);
  EXPECT_EQ(first->GetCaptionRect().Right, bar->GetScrollRect(2).Left);  // the caption ends at the box
  EXPECT_EQ(bar->GetScrollRect(3).Top, second->GetCaptionRect().Top);
  bar->SetHeaderScrollType(TfepHeaderScrollType::stNone);
  bar->SetActiveHeader(second);  // the last header: the down box stands at the bottom
  PumpMessages();
  EXPECT_EQ(bar->GetScrollRect(3).Bottom, bar->GetClientHeight() - 1);
  EXPECT_EQ(bar->GetScrollRect(3).GetHeight(), bar->GetScrollRect(3).GetWidth() - 2);
}
