// The mouse beyond plain clicks: hints, cursors, presses on the frame, automatic drag mode and a
// form designer's hit test.

#include <functional>

#include "platform/rtl/Format.h"
#include "platform/testing/TestPixels.h"
#include "platform/vcl/ExtCtrls.h"
#include "tests/navbar/NavbarFixture.h"

namespace {
// A bar as a form designer holds it.
class TDesignedBar : public TZembar {
public:
  using TZembar::TZembar;
  void Design() { SetDesigning(true); }
};
}  // namespace

TEST_F(NavbarTest, AButtonsHintShowsBelowRightOfItsCorner) {
  TZembar* bar = MainWindowBar();
  bar->SetShowHint(true);
  bar->SetHint("bar");
  TfepButton* b = bar->GetHeader(1)->GetButton(1);
  b->SetHint("选择查询: 按条件查找加工单");
  ShowForm();
  MoveMouse(bar->GetHandle(), Centre(b->GetButtonRect()).X, Centre(b->GetButtonRect()).Y);
  PumpFor(App->GetHintPause() + 100);
  THintWindow* hint = App->GetHintWindow();
  ASSERT_NE(hint, nullptr);
  ASSERT_TRUE(hint->HandleAllocated() && IsWindowVisible(hint->GetHandle()));
  EXPECT_EQ(hint->GetText(), b->GetHint());
  TPoint corner = bar->ClientToScreen(b->GetButtonRect().GetTopLeft());
  RECT r;
  GetWindowRect(hint->GetHandle(), &r);
  EXPECT_EQ(r.Left, corner.X + GetSystemMetrics(SM_CXCURSOR));
  EXPECT_EQ(r.Top, corner.Y + GetSystemMetrics(SM_CYCURSOR));
  EXPECT_LE(r.Right - r.Left, bar->GetClientWidth() + 8);  // at most the bar's width of text
  // A button without a hint leaves the bar's own.
  THintInfo info;
  info.HintStr = "bar";
  TfepButton* plain = bar->GetHeader(1)->GetButton(0);
  MoveMouse(bar->GetHandle(), Centre(plain->GetButtonRect()).X, Centre(plain->GetButtonRect()).Y);
  ASSERT_EQ(bar->GetHotButton(), plain);
  bar->Perform(CM_HINTSHOW, 0, LPARAM(&info));
  EXPECT_EQ(info.HintStr, "bar");
}

// The hint of a button deleted while it shows goes with it: it does not stay over the button
// that moves into its place, whose own hint shows after the pause.
TEST_F(NavbarTest, AHintGoesWithItsButton) {
  TZembar* bar = HintedButtonUnderTheMouse();
  TfepHeader* h = bar->GetHeader(1);
  h->GetButton(2)->SetHint("到货查询");
  TPoint p = Centre(h->GetButton(1)->GetButtonRect());
  PumpFor(App->GetHintPause() + 100);
  ASSERT_TRUE(IsHintShown());
  h->DeleteButton(h->GetButton(1));
  PumpMessages();
  EXPECT_FALSE(IsHintShown());
  ASSERT_TRUE(PtInRect(h->GetButton(1)->GetButtonRect(), p));
  MoveMouse(bar->GetHandle(), p.X + 1, p.Y + 1);
  PumpFor(App->GetHintPause() + 100);
  ASSERT_TRUE(IsHintShown());
  EXPECT_EQ(App->GetHintWindow()->GetText(), "到货查询");
}

// The wheel that brings another button under the resting mouse before the hint pause ends: the
// hint shown is that button's, at its corner.
TEST_F(NavbarTest, TheHintIsOfTheButtonTheWheelBroughtUnderTheMouse) {
  TZembar* bar = MainWindowBar();
  bar->SetShowHint(true);
  TfepHeader* h = bar->GetHeader(1);
  h->GetButton(0)->SetHint("加工单");
  h->GetButton(1)->SetHint("选择查询");
  ShowForm(200);
  TPoint p = Centre(h->GetButton(0)->GetButtonRect());
  MoveMouse(bar->GetHandle(), p.X, p.Y);
  bar->SetFocus();
  AppWheel(-120);
  ASSERT_TRUE(PtInRect(h->GetButton(1)->GetButtonRect(), p));
  PumpFor(App->GetHintPause() + 100);
  ASSERT_TRUE(IsHintShown());
  EXPECT_EQ(App->GetHintWindow()->GetText(), "选择查询");
  RECT r;
  GetWindowRect(App->GetHintWindow()->GetHandle(), &r);
  EXPECT_EQ(r.Top,
            bar->ClientToScreen(h->GetButton(1)->GetButtonRect().GetTopLeft()).Y + GetSystemMetrics(SM_CYCURSOR));
}

TEST_F(NavbarTest, AReflectedInfoTipShowsTheHintAtOnce) {
  TZembar* bar = HintedButtonUnderTheMouse();
  ASSERT_FALSE(IsHintShown());  // the hint pause has not passed
  NMHDR other;
  other.code = NM_CLICK;
  bar->Perform(CN_NOTIFY, 0, LPARAM(&other));
  EXPECT_FALSE(IsHintShown());
  for (int code : {LVN_GETINFOTIPW, LVN_GETINFOTIPA}) {
    App->CancelHint();
    NMHDR tip;
    tip.code = code;
    bar->Perform(CN_NOTIFY, 0, LPARAM(&tip));
    ASSERT_TRUE(IsHintShown()) << code;
    EXPECT_EQ(App->GetHintWindow()->GetText(), "选择查询");
  }
}

// A preset makes the bar's window again and lays its buttons out anew under the resting mouse: the
// button hot afterwards is the one the mouse now rests on (none when it rests on none), and no
// other button stays hot.
TEST_F(NavbarTest, AfterAPresetTheButtonUnderTheRestingMouseIsTheHotOne) {
  for (TfepPreSet preset : {psToolBox, psExplorerBarXP, psOffice}) {
    delete Form;
    TZembar* bar = MainWindowBar();
    ShowForm();
    TPoint p = Centre(bar->GetHeader(1)->GetButton(0)->GetButtonRect());
    MoveMouse(bar->GetHandle(), p.X, p.Y);
    ASSERT_EQ(bar->GetHotButton(), bar->GetHeader(1)->GetButton(0));
    bar->SetPreSet(preset);
    PumpMessages();
    TfepButton* under = nullptr;
    std::vector<TfepButton*> hot;
    for (Integer i = 0; i < bar->GetHeaderCount(); ++i) {
      TfepHeader* h = bar->GetHeader(i);
      bool shown = bar->GetViewStyle() == vsOutlook ? h == bar->GetActiveHeader() : h->GetOpened();
      for (Integer j = 0; j < h->GetButtonCount(); ++j) {
        TfepButton* b = h->GetButton(j);
        if (shown && !under && PtInRect(b->GetButtonRect(), p)) under = b;
        if (b->GetHoverState() != 0) hot.push_back(b);
      }
    }
    EXPECT_EQ(bar->GetHotButton(), under) << int(preset);
    EXPECT_EQ(hot, under ? std::vector<TfepButton*>{under} : std::vector<TfepButton*>{}) << int(preset);
  }
}

TEST_F(NavbarTest, TheScreenCursorFollowsTheButtonUnderTheMouse) {
  TZembar* bar = MainWindowBar();
  TfepButton* b = bar->GetHeader(1)->GetButton(0);
  b->SetCursor(crHandPoint);
  bar->SetCursor(crCross);
  ShowForm();
  HWND h = bar->GetHandle();
  MoveMouse(h, Centre(b->GetButtonRect()).X, Centre(b->GetButtonRect()).Y);
  EXPECT_EQ(Screen->GetCursor(), crHandPoint);
  MoveMouse(h, 4, bar->GetHeader(1)->GetBodyRect().Bottom - 4);  // the body below the buttons
  EXPECT_EQ(Screen->GetCursor(), crCross);
  MoveMouse(Form->GetHandle(), 200, 200);  // off the bar
  bar->Perform(CM_MOUSELEAVE);             // as the application's idle work tells it
  EXPECT_EQ(Screen->GetCursor(), crDefault);
}

TEST_F(NavbarTest, APressOnTheFrameGivesTheBarTheFocus) {
  TZembar* bar = MainWindowBar();
  bar->SetOptions(bar->GetOptions() - TfepBarOptions{boFocusOnMouseEnter});
  bar->SetBorderStyle(bsSingle);
  auto* edit = new TEdit(Form);
  edit->SetBounds(150, 10, 80, 24);
  edit->SetParent(Form);
  ShowForm();
  ASSERT_TRUE(GetWindowLong(bar->GetHandle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  for (TTestButton button : {TTestButton::Left, TTestButton::Right, TTestButton::Middle}) {
    edit->SetFocus();
    PumpMessages();
    ASSERT_FALSE(bar->Focused());
    Click(bar->GetHandle(), -1, 100, button);  // on the sunken edge, outside the client area
    EXPECT_TRUE(bar->Focused()) << int(button);
  }
}

// With hoShowFocusRect the bar shows its focus as it gains and loses it.
TEST_F(NavbarTest, TheFocusRectangleFollowsTheFocus) {
  TZembar* bar = MainWindowBar();
  bar->SetOptions(bar->GetOptions() - TfepBarOptions{boFocusOnMouseEnter} + TfepBarOptions{hoShowFocusRect});
  auto* edit = new TEdit(Form);
  edit->SetBounds(150, 10, 80, 24);
  edit->SetParent(Form);
  ShowForm();
  auto row = [&] {
    std::vector<COLORREF> pixels;
    for (Integer x = 2; x < 40; ++x) pixels.push_back(PaintedPixel(bar->GetHandle(), x, 1));
    return pixels;
  };
  edit->SetFocus();
  PumpMessages();
  std::vector<COLORREF> unfocused = row();
  bar->SetFocus();
  PumpMessages();
  EXPECT_NE(row(), unfocused);
  edit->SetFocus();
  PumpMessages();
  EXPECT_EQ(row(), unfocused);
}

// The class library's automatic drag would take the whole bar away; the bar keeps the press for
// its own drag of a button, and a double click still reaches the button.
TEST_F(NavbarTest, AutomaticDragModeLeavesThePressToTheBar) {
  TZembar* bar = MainWindowBar();
  bar->SetDragMode(dmAutomatic);
  Integer libraryDrags = 0;
  bar->SetOnStartDrag(TStartDragEvent::FromFunction([&](TObject*, TDragObject*&) { ++libraryDrags; }));
  ShowForm();
  TfepHeader* h = bar->GetHeader(1);
  TRect first = h->GetButton(0)->GetButtonRect(), last = h->GetButton(2)->GetButtonRect();
  Drag(bar->GetHandle(), {Centre(first).X, Centre(first).Y}, {Centre(last).X, last.Bottom - 3}, 8);
  PumpMessages();
  EXPECT_EQ(libraryDrags, 0);
  EXPECT_FALSE(bar->Dragging());
  EXPECT_EQ(Captions(h), (std::vector<String>{"选择查询", "到货查询", "加工单"}));
  TRect r = h->GetButton(0)->GetButtonRect();
  DoubleClick(bar->GetHandle(), Centre(r).X, Centre(r).Y);
  EXPECT_EQ(Form->Clicks, (std::vector<String>{"选择查询", "选择查询"}));
}

// In a form designer the bar answers "not mine" to every mouse message, tracks the mouse without
// a button and acts on a left press at once: captions activate, scroll boxes scroll.
TEST_F(NavbarTest, DesignersHitTestTracksAndActsWithoutTakingTheMessage) {
  MainWindowBar();
  ShowForm(200);
  auto* bar = new TDesignedBar(Form);
  bar->SetAlign(alRight);
  bar->SetHeaderScrollType(TfepHeaderScrollType::stNone);
  for (const char* caption : {"One", "Two"}) {
    auto* h = static_cast<TfepHeader*>(bar->GetHeaders()->Add());
    h->SetCaption(caption);
    for (Integer i = 0; i < 4; ++i) h->AddButton()->SetCaption(String(caption) + IntToStr(i));
  }
  bar->SetParent(Form);
  Integer changes = 0;
  bar->SetOnChange(TfepEventHeaderChange::FromFunction([&](TObject*, Integer, Integer) { ++changes; }));
  bar->SetActiveHeader(bar->GetHeader(1));
  PumpMessages();
  bar->Design();
  changes = 0;
  TfepHeader* one = bar->GetHeader(0);
  TPoint p = Centre(one->GetCaptionRect());
  EXPECT_EQ(bar->Perform(CM_DESIGNHITTEST, 0, MAKELPARAM(p.X, p.Y)), 0);
  EXPECT_EQ(bar->GetHotHeader(), one);
  EXPECT_EQ(bar->GetActiveIndex(), 1);
  EXPECT_EQ(bar->Perform(CM_DESIGNHITTEST, MK_LBUTTON, MAKELPARAM(p.X, p.Y)), 0);
  EXPECT_EQ(bar->GetActiveIndex(), 0);
  EXPECT_EQ(changes, 0);  // a designer's change fires no events
  PumpMessages();
  ASSERT_TRUE(one->CanScrollDown());
  TPoint down = Centre(bar->GetScrollRect(3));
  EXPECT_EQ(bar->Perform(CM_DESIGNHITTEST, MK_LBUTTON, MAKELPARAM(down.X, down.Y)), 0);
  EXPECT_EQ(one->GetFirstVisibleIndex(), 1);
  PumpMessages();
  TPoint up = Centre(bar->GetScrollRect(2));
  EXPECT_EQ(bar->Perform(CM_DESIGNHITTEST, MK_LBUTTON, MAKELPARAM(up.X, up.Y)), 0);
  EXPECT_EQ(one->GetFirstVisibleIndex(), 0);
}

// The explorer arrows lie over the captions and buttons that scroll under them: a press on an
// arrow scrolls and neither clicks the button nor toggles the header beneath it.
TEST_F(NavbarTest, PressingAnArrowScrollsWhateverLiesUnderIt) {
  TZembar* bar = MainWindowBar();
  bar->SetViewStyle(vsExplorerBar);
  ShowForm();
  TRect down = bar->GetScrollRect(1);
  ASSERT_NE(down, kfepHidden);
  TRect under;
  for (Integer j = 0; j < bar->GetHeader(1)->GetButtonCount() && IsRectEmpty(under); ++j)
    IntersectRect(under, down, bar->GetHeader(1)->GetButton(j)->GetButtonRect());
  ASSERT_FALSE(IsRectEmpty(under)) << "a button lies under the down arrow";
  TPoint p = Centre(under);
  Integer dragsAsked = 0;
  bar->SetOnDragAllowed(TfepEventDragAllowed::FromFunction([&](TZembar*, TfepButton*, bool&) { ++dragsAsked; }));
  Drag(bar->GetHandle(), p, {p.X, p.Y - 10});  // nor is the button dragged
  EXPECT_EQ(dragsAsked, 0);
  EXPECT_EQ(Captions(bar->GetHeader(1)), (std::vector<String>{"加工单", "选择查询", "到货查询"}));
  EXPECT_EQ(bar->GetExplorerScrollOffset(), 50);
  bar->ExplorerScrollUp();
  PumpMessages();
  ClickBar(bar, p);
  EXPECT_TRUE(Form->Clicks.empty());
  EXPECT_EQ(bar->GetExplorerScrollOffset(), 50);

  std::vector<Integer> changes;
  bar->SetOnChange(TfepEventHeaderChange::FromFunction([&](TObject*, Integer, Integer n) { changes.push_back(n); }));
  bar->SetScrollChange(40);
  bar->ExplorerScrollUp();  // 10 pixels down: header 0's caption lies under the up arrow
  PumpMessages();
  TfepHeader* first = bar->GetHeader(0);
  TRect up = bar->GetScrollRect(0);
  ASSERT_NE(up, kfepHidden);
  ASSERT_TRUE(PtInRect(first->GetCaptionRect(), Centre(up)));
  ClickBar(bar, Centre(up));
  EXPECT_EQ(bar->GetExplorerScrollOffset(), 0);
  EXPECT_TRUE(first->GetOpened());
  EXPECT_TRUE(changes.empty());
}

// The express view's scroll boxes are strips across the body, over its buttons: a press on one
// scrolls the header and clicks nothing.
TEST_F(NavbarTest, PressingAScrollBoxOverAButtonScrolls) {
  TZembar* bar = MainWindowBar();
  bar->SetScrollView(ssExpress);
  ShowForm(160);
  TfepHeader* h = bar->GetActiveHeader();
  h->ScrollDown();
  bar->Invalidate();
  PumpMessages();
  ASSERT_TRUE(h->CanScrollUp());
  TRect under;
  for (Integer j = 0; j < h->GetButtonCount() && IsRectEmpty(under); ++j)
    IntersectRect(under, bar->GetScrollRect(2), h->GetButton(j)->GetButtonRect());
  ASSERT_FALSE(IsRectEmpty(under)) << "a button lies under the scroll-up box";
  ClickBar(bar, Centre(under));
  EXPECT_EQ(h->GetFirstVisibleIndex(), 0);
  EXPECT_TRUE(Form->Clicks.empty());
}

// A press on the close box is given up when the mouse moves off it (on to a button, a caption,
// the empty body or off the bar) before the release; released on the box, also after moving
// inside it, it closes after the close timer.
TEST_F(NavbarTest, TheCloseBoxClosesOnlyWhenReleasedWhereItWasPressed) {
  TZembar* bar = MainWindowBar();
  bar->GetCloseButton()->SetVisible(true);
  bar->SetOnDragAllowed(
      TfepEventDragAllowed::FromFunction([](TZembar*, TfepButton*, bool& allowed) { allowed = false; }));
  Integer closes = 0;
  bar->GetCloseButton()->SetOnClose(TNotifyEvent::FromFunction([&](TObject*) { ++closes; }));
  ShowForm();
  TPoint box = Centre(bar->GetCloseButton()->GetBoxRect());
  ASSERT_NE(bar->GetCloseButton()->GetBoxRect(), kfepHidden);
  const struct {
    const char* name;
    TPoint release;
    Integer closes;
  } cases[] = {
      {"on the box", box, 1},
      {"on the box after a move inside it", {box.X + 1, box.Y + 1}, 1},
      {"on the empty body", {8, bar->GetHeader(1)->GetBodyRect().Bottom - 4}, 0},
      {"off the bar", {bar->GetWidth() + 40, box.Y}, 0},
      {"on a button", Centre(bar->GetHeader(1)->GetButton(0)->GetButtonRect()), 0},
      {"on a caption", Centre(bar->GetHeader(0)->GetCaptionRect()), 0},
  };
  HWND w = bar->GetHandle();
  for (const auto& c : cases) {
    closes = 0;
    MoveMouse(w, box.X, box.Y);
    MouseDown(w, box.X, box.Y);
    MoveMouse(w, c.release.X, c.release.Y);
    MouseUp(w, c.release.X, c.release.Y);
    PumpFor(300);
    EXPECT_EQ(closes, c.closes) << c.name;
  }
  EXPECT_EQ(bar->GetActiveIndex(), 1);
  EXPECT_TRUE(Form->Clicks.empty());
}

// A close header hidden again leaves no box behind: a click where its box was reaches the
// caption that now lies there and closes nothing.
TEST_F(NavbarTest, AHiddenCloseHeaderLeavesNoBoxToClose) {
  TZembar* bar = MainWindowBar();
  bar->SetHeaderScrollType(TfepHeaderScrollType::stNone);
  bar->GetCloseButton()->SetVisible(true);
  Integer closes = 0;
  bar->GetCloseButton()->SetOnClose(TNotifyEvent::FromFunction([&](TObject*) { ++closes; }));
  ShowForm();
  TPoint box = Centre(bar->GetCloseButton()->GetBoxRect());
  ASSERT_NE(bar->GetCloseButton()->GetBoxRect(), kfepHidden);
  bar->GetCloseButton()->SetVisible(false);
  PumpMessages();
  ASSERT_TRUE(PtInRect(bar->GetHeader(0)->GetCaptionRect(), box));
  ClickBar(bar, box);
  PumpFor(300);
  EXPECT_EQ(closes, 0);
  EXPECT_EQ(bar->GetActiveIndex(), 0);
  // Hidden while its box is held down: the release closes nothing either.
  bar->GetCloseButton()->SetVisible(true);
  PumpMessages();
  HWND w = bar->GetHandle();
  MoveMouse(w, box.X, box.Y);
  MouseDown(w, box.X, box.Y);
  bar->GetCloseButton()->SetVisible(false);
  MouseUp(w, box.X, box.Y);
  PumpFor(300);
  EXPECT_EQ(closes, 0);
}

// Without boFocusOnMouseEnter a press anywhere on the bar gives it the focus, so that its keys
// work after a click on a caption or on the empty body.
TEST_F(NavbarTest, APressAnywhereGivesTheBarTheFocus) {
  TZembar* bar = MainWindowBar();
  bar->SetOptions(bar->GetOptions() - TfepBarOptions{boFocusOnMouseEnter});
  bar->SetHeaderScrollType(TfepHeaderScrollType::stNone);
  auto* edit = new TEdit(Form);
  edit->SetBounds(150, 10, 80, 24);
  edit->SetParent(Form);
  ShowForm();
  const struct {
    const char* name;
    TPoint at;
  } cases[] = {
      {"a caption", Centre(bar->GetHeader(0)->GetCaptionRect())},
      {"the empty body", {8, bar->GetHeader(1)->GetBodyRect().Bottom - 4}},
      {"a button", Centre(bar->GetHeader(1)->GetButton(0)->GetButtonRect())},
  };
  for (const auto& c : cases) {
    edit->SetFocus();
    PumpMessages();
    ASSERT_FALSE(bar->Focused());
    ClickBar(bar, c.at);
    EXPECT_TRUE(bar->Focused()) << c.name;
    bar->SetActiveHeader(bar->GetHeader(1));
  }
}

// Buttons deleted under a header scrolled to its end leave its scroll position past the last
// button: the header comes back to the end a person reaches by scrolling, its last buttons shown.
TEST_F(NavbarTest, DeletingButtonsBehindTheScrollPositionShowsTheLastOnes) {
  TZembar* bar = MainWindowBar();
  TfepHeader* h = bar->GetHeader(1);
  for (Integer i = 0; i < 5; ++i) h->AddButton()->SetCaption("extra" + std::to_string(i));
  ShowForm(220);
  auto scrollDownToTheEnd = [&] {
    while (h->CanScrollDown()) {
      ClickBar(bar, Centre(bar->GetScrollRect(3)));
      PumpMessages();
    }
    return h->GetFirstVisibleIndex();
  };
  ASSERT_EQ(scrollDownToTheEnd(), h->GetButtonCount() - 2) << "two buttons fit";
  while (h->GetButtonCount() > 4) h->GetButtons()->Delete(h->GetButtonCount() - 1);
  bar->Invalidate();
  PumpMessages();
  EXPECT_EQ(h->GetFirstVisibleIndex(), 2);
  EXPECT_FALSE(h->CanScrollDown());
  for (Integer i = 2; i < 4; ++i) EXPECT_NE(h->GetButton(i)->GetButtonRect(), kfepHidden) << i;
  while (h->CanScrollUp()) {
    ClickBar(bar, Centre(bar->GetScrollRect(2)));
    PumpMessages();
  }
  EXPECT_EQ(scrollDownToTheEnd(), 2) << "the same end as by scrolling";
}

// A press the system cancels while it is held (here the application reports an error a timer
// elsewhere raised) ends with a release the person did not make: it clicks no button, closes
// nothing, changes no header and scrolls nothing. The next click acts as ever.
TEST_F(NavbarTest, APressCancelledWhileHeldDoesNothing) {
  struct Case {
    const char* Pressed;
    bool Explorer;
    TPoint (*At)(TZembar*);
  };
  const Case cases[] = {
      {"button", false, [](TZembar* b) { return Centre(b->GetActiveHeader()->GetButton(0)->GetButtonRect()); }},
      {"close box", false, [](TZembar* b) { return Centre(b->GetCloseButton()->GetBoxRect()); }},
      {"other header", false, [](TZembar* b) { return Centre(b->GetHeader(0)->GetCaptionRect()); }},
      {"explorer arrow", true, [](TZembar* b) { return Centre(b->GetScrollRect(1)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Pressed);
    TZembar* bar = MainWindowBar();
    if (c.Explorer) bar->SetViewStyle(vsExplorerBar);
    bar->GetCloseButton()->SetVisible(true);
    ShowForm();
    std::vector<String> reports;
    App->SetOnException(
        TExceptionEvent::FromFunction([&](TObject*, Exception* E) { reports.push_back(E->GetMessage()); }));
    Integer closes = 0;
    bar->GetCloseButton()->SetOnClose(TNotifyEvent::FromFunction([&](TObject*) { ++closes; }));
    TTimer failing(nullptr);
    failing.SetInterval(50);
    failing.SetOnTimer(TNotifyEvent::FromFunction([&](TObject*) {
      failing.SetEnabled(false);
      throw Exception("the report could not be printed");
    }));
    TfepHeader* active = bar->GetActiveHeader();
    TPoint p = bar->ClientToScreen(c.At(bar));
    InjectMouse(p.X, p.Y, TMouseAction::Move);
    InjectMouse(p.X, p.Y, TMouseAction::LeftDown);
    PumpFor(100);
    InjectMouse(p.X, p.Y, TMouseAction::LeftUp);
    PumpFor(300);
    EXPECT_EQ(reports, (std::vector<String>{"the report could not be printed"}));
    EXPECT_TRUE(Form->Clicks.empty());
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(bar->GetActiveHeader(), active);
    EXPECT_EQ(bar->GetExplorerScrollOffset(), 0);
    ClickBar(bar, bar->ScreenToClient(p));
    PumpFor(300);
    EXPECT_EQ(Form->Clicks.size() + size_t(closes) + (bar->GetActiveHeader() != active) +
                  (bar->GetExplorerScrollOffset() > 0),
              1u)
        << "the next click acts";
    delete Form;
    Form = nullptr;
  }
}

// A held explorer arrow whose bar leaves the screen (the bar or its form hidden) lets go: it
// scrolls nothing nobody sees, and its release scrolls nothing. The next press repeats again.
TEST_F(NavbarTest, AHeldArrowWhoseBarLeavesTheScreenLetsGo) {
  for (bool formHidden : {false, true}) {
    SCOPED_TRACE(formHidden ? "form" : "bar");
    TZembar* bar = MainWindowBar();
    bar->SetViewStyle(vsExplorerBar);
    bar->SetScrollChange(5);
    ShowForm();
    TWinControl* hidden = formHidden ? static_cast<TWinControl*>(Form) : bar;
    TPoint p = bar->ClientToScreen(Centre(bar->GetScrollRect(1)));
    auto hold = [&](DWORD ms) {
      InjectMouse(p.X, p.Y, TMouseAction::Move);
      InjectMouse(p.X, p.Y, TMouseAction::LeftDown);
      PumpFor(ms);
    };
    auto release = [&] {
      InjectMouse(p.X, p.Y, TMouseAction::LeftUp);
      PumpMessages();
    };
    hold(50);
    hidden->Hide();
    PumpFor(3 * bar->GetAutoScrollDelay());
    release();
    EXPECT_EQ(bar->GetExplorerScrollOffset(), 0);
    hidden->Show();
    PumpMessages();
    hold(bar->GetAutoScrollDelay() + 50);
    release();
    EXPECT_EQ(bar->GetExplorerScrollOffset(), 10) << "the next press repeats and its release scrolls";
    delete Form;
    Form = nullptr;
  }
}

// The bar's own mouse and key events, and OnDragAllowed, may close the part of the form that holds
// the bar, freeing it: the press, move, release or key stops there, and the form goes on working.
TEST_F(NavbarTest, AnInputEventWhoseHandlerFreesTheBarStopsThere) {
  using Install = std::function<void(TZembar*, std::function<void()>)>;
  const std::vector<std::pair<const char*, Install>> events = {
      {"OnMouseDown",
       [](TZembar* Bar, std::function<void()> Free) {
         Bar->SetOnMouseDown(
             TMouseEvent::FromFunction([Free](TObject*, TMouseButton, TShiftState, Integer, Integer) { Free(); }));
       }},
      {"OnMouseUp",
       [](TZembar* Bar, std::function<void()> Free) {
         Bar->SetOnMouseUp(
             TMouseEvent::FromFunction([Free](TObject*, TMouseButton, TShiftState, Integer, Integer) { Free(); }));
       }},
      {"OnMouseMove",
       [](TZembar* Bar, std::function<void()> Free) {
         Bar->SetOnMouseMove(
             TMouseMoveEvent::FromFunction([Free](TObject*, TShiftState, Integer, Integer) { Free(); }));
       }},
      {"OnDragAllowed",
       [](TZembar* Bar, std::function<void()> Free) {
         Bar->SetOnDragAllowed(TfepEventDragAllowed::FromFunction([Free](TZembar*, TfepButton*, bool&) { Free(); }));
       }},
      {"OnKeyDown",
       [](TZembar* Bar, std::function<void()> Free) {
         Bar->SetOnKeyDown(TKeyEvent::FromFunction([Free](TObject*, Word&, TShiftState) { Free(); }));
       }},
  };
  for (const auto& [name, install] : events) {
    SCOPED_TRACE(name);
    TZembar* bar = MainWindowBar();
    ShowForm();
    TPoint p = Centre(bar->GetHeader(1)->GetButton(0)->GetButtonRect());
    HWND form = Form->GetHandle();
    bar->SetFocus();
    install(bar, [this] {
      if (Form->Zembar1) delete std::exchange(Form->Zembar1, nullptr);
    });
    if (String(name) == "OnKeyDown") {
      AppKey(VK_HOME);
    } else {
      TPoint s = bar->ClientToScreen(p), f = Form->ScreenToClient(s);
      MoveMouse(form, f.X, f.Y + 2);
      MoveMouse(form, f.X, f.Y);
      Click(form, f.X, f.Y);
    }
    PumpFor(500);
    EXPECT_EQ(Form->Zembar1, nullptr);
    AppKey(VK_HOME);
    Click(form, 5, 5);
    delete Form;
    Form = nullptr;
  }
}
