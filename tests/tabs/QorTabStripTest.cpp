// The tab strip: its layout, what it hits, how it paints, and selection through the input a
// person gives (mouse, keys, accelerators, hover).

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "controls/tabs/QorTabs.h"
#include "platform/testing/TestPixels.h"
#include "platform/testing/vcl/TestControls.h"
#include "tests/Screenshots.h"
#include "tests/tabs/TabsFixture.h"

namespace {

class QorTabStripTest : public TabsTest {
protected:
  TForm* Form = nullptr;
  TQorCustomTabControl* Strip = nullptr;
  std::vector<String> Log;

  void SetUp() override {
    TabsTest::SetUp();
    Form = TForm::CreateNew(App.get());
    Form->SetBounds(0, 0, 420, 220);
    Strip = new TQorCustomTabControl(Form);
    Strip->SetBounds(10, 10, 380, 150);
    Strip->SetParent(Form);
    Strip->SetOnChange(TNotifyEvent::FromFunction([this](TObject*) { Log.push_back("change"); }));
    Strip->SetOnPageChange(TNotifyEvent::FromFunction([this](TObject*) { Log.push_back("page"); }));
    Strip->SetOnTabClick(TNotifyEvent::FromFunction([this](TObject*) { Log.push_back("click"); }));
  }
  void AddTabs(std::initializer_list<const char*> captions) {
    for (const char* c : captions) {
      auto* t = new TQorTabData;
      t->SetCaption(c);
      Strip->GetTabs()->Add(t);
    }
    Strip->Recalculate();
    Strip->UpdateLayout();
  }
  TQorTabData* Tab(Integer i) { return Strip->GetTabs()->GetItem(i); }
  void ShowForm() {
    Form->Show();
    Pump();
    FlushWindowSurfaces();
  }
  TPoint CentreOf(Integer tab) { return TabCentre(Strip, tab); }
  // The mouse moved, pressed or let go at a point of the strip's client area.
  void MouseOnStrip(TPoint client, TMouseAction action) {
    TPoint p = Strip->ClientToScreen(client);
    InjectMouse(p.X, p.Y, action);
    Pump();
  }
  void MoveOverStrip(TPoint client) { MouseOnStrip(client, TMouseAction::Move); }
  // Ten tabs a person may drag, on a strip too narrow for them, the first selected.
  void ShowTenDraggableTabs() {
    Strip->SetWidth(200);
    AddTabs({"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf", "Hotel", "India", "Juliet"});
    Strip->SetAllowTabDragging(true);
    Strip->SetTabIndex(0);
    ShowForm();
  }
  void Key(int vk) {
    InjectKey(vk, true);
    InjectKey(vk, false);
    Pump();
  }
  // Opens the tab menu with a click on its button and picks entry Item once the menu is up; Seen,
  // when given, looks at the menu first.
  void ChooseFromTabMenu(int Item, const std::function<void(HMENU)>& Seen = {}) {
    TQorTabMenuButton* button = Strip->GetMenuButton();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->GetVisible());
    HMENU menu = button->GetMenu()->GetHandle();
    bool chosen = false;
    Backend.SetOnWait([&] {
      if (chosen || GetMenuItemCount(menu) == 0) return;
      RECT r{};
      if (!GetMenuItemRect(nullptr, menu, UINT(Item), &r)) return;
      chosen = true;
      if (Seen) Seen(menu);
      POINT p{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
      InjectMouse(p.X, p.Y, TMouseAction::Move);
      InjectMouse(p.X, p.Y, TMouseAction::LeftDown);
      InjectMouse(p.X, p.Y, TMouseAction::LeftUp);
    });
    ClickAt(button, {3, 3});
    Backend.SetOnWait(nullptr);
    ASSERT_TRUE(chosen);
  }
};

TEST_F(QorTabStripTest, TabsThatFitLieSideBySideWithoutScroller) {
  AddTabs({"One", "Second", "Third"});
  EXPECT_GT(Strip->GetFixedDimension(), 0);
  EXPECT_EQ(Strip->GetRowCount(), 1);
  EXPECT_FALSE(Strip->GetScrollNeeded());
  EXPECT_EQ(Strip->GetScroller(), nullptr) << "made only when the tabs do not fit";
  EXPECT_EQ(Strip->GetFirstShownIndex(), 0);
  for (Integer i = 1; i < 3; ++i) {
    EXPECT_GT(Tab(i)->GetTabRect().Left, Tab(i - 1)->GetTabRect().Left);
    EXPECT_LT(Tab(i)->GetTabRect().Left, Tab(i - 1)->GetTabRect().Right) << "single slants overlap";
  }
  TRect display = Strip->GetDisplayRect();
  EXPECT_EQ(display.Top, Strip->GetFixedDimension() + 1) << "the pages start below the tabs";
  EXPECT_EQ(display.Right, Strip->GetWidth() - 3) << "less the shadow";
}

TEST_F(QorTabStripTest, HiddenTabsTakeNoPlaceAndAreNeverHit) {
  AddTabs({"One", "Two", "Three"});
  Tab(0)->SetVisible(false);
  Strip->Recalculate();
  Strip->UpdateLayout();
  EXPECT_EQ(Strip->GetFirstShownIndex(), 1);
  EXPECT_EQ(Tab(1)->GetTabRect().Left, 0) << "the first visible tab starts the row";
  for (Integer i = 1; i < 3; ++i) EXPECT_EQ(Strip->TabAtPos(CentreOf(i)), i);
  EXPECT_EQ(Strip->TabAtPos({Strip->GetWidth() - 10, 5}), -1);
  Tab(1)->SetVisible(false);
  Tab(2)->SetVisible(false);
  Strip->SetTabIndex(2);
  Strip->Recalculate();
  Strip->UpdateLayout();
  EXPECT_EQ(Strip->GetTabIndex(), -1) << "no visible tab, no selection";
}

// Sizes beyond any screen are ignored as negative ones are, so that no sum of them overflows.
TEST_F(QorTabStripTest, NegativeAndOversizedSizesAreIgnored) {
  using Setter = void (TQorCustomTabControl::*)(Integer);
  using Getter = Integer (TQorCustomTabControl::*)() const;
  struct Case {
    const char* name;
    Setter set;
    Getter get;
  };
  const Case cases[] = {
      {"TabHeight", &TQorCustomTabControl::SetTabHeight, &TQorCustomTabControl::GetTabHeight},
      {"TabWidth", &TQorCustomTabControl::SetTabWidth, &TQorCustomTabControl::GetTabWidth},
      {"Margin", &TQorCustomTabControl::SetMargin, &TQorCustomTabControl::GetMargin},
      {"ImageMargin", &TQorCustomTabControl::SetImageMargin, &TQorCustomTabControl::GetImageMargin},
      {"RowIndent", &TQorCustomTabControl::SetRowIndent, &TQorCustomTabControl::GetRowIndent},
      {"RowOverlap", &TQorCustomTabControl::SetRowOverlap, &TQorCustomTabControl::GetRowOverlap},
      {"CutCornerSize", &TQorCustomTabControl::SetCutCornerSize, &TQorCustomTabControl::GetCutCornerSize},
  };
  for (const Case& c : cases)
    for (Integer bad : {-3, TQorCustomTabControl::MaxTabMetric + 1, 2000000000}) {
      Integer before = (Strip->*c.get)();
      (Strip->*c.set)(bad);
      EXPECT_EQ((Strip->*c.get)(), before) << c.name << " " << bad;
    }
  Strip->SetTabOverlap(-2000000000);
  EXPECT_EQ(Strip->GetTabOverlap(), -1);
  Strip->SetTabOverlap(-4);
  EXPECT_EQ(Strip->GetTabOverlap(), -4) << "a negative overlap is a gap, and allowed";
}

TEST_F(QorTabStripTest, FullFrameAndShadowGoTogether) {
  Strip->SetShowFullFrame(false);
  EXPECT_FALSE(Strip->GetShowShadow()) << "no shadow without the full frame";
  Strip->SetShowShadow(true);
  EXPECT_TRUE(Strip->GetShowFullFrame()) << "a shadow needs the full frame";
}

TEST_F(QorTabStripTest, MultiLineGivesAnOverlongTabARowOfItsOwn) {
  Strip->SetMultiLine(true);
  AddTabs({"A", "A very very long caption that takes more than the whole strip", "B"});
  EXPECT_EQ(Strip->GetRowCount(), 3);
  EXPECT_NE(Tab(0)->GetRow(), Tab(1)->GetRow());
  EXPECT_NE(Tab(1)->GetRow(), Tab(2)->GetRow());
  EXPECT_LE(Tab(1)->GetTabRect().GetWidth(), Strip->GetWidth()) << "capped at the available length";
}

TEST_F(QorTabStripTest, MultiLineBringsTheSelectedRowNextToTheCard) {
  Strip->SetMultiLine(true);
  Strip->SetWidth(160);
  AddTabs({"First", "Second", "Third", "Fourth", "Fifth"});
  ASSERT_GT(Strip->GetRowCount(), 1);
  Integer outer = 4;
  ASSERT_EQ(Tab(outer)->GetRow(), 1);
  Strip->SetTabIndex(outer);
  Strip->UpdateLayout();
  EXPECT_EQ(Tab(outer)->GetRow(), 0);
  EXPECT_EQ(Tab(outer)->GetTabRect().Bottom, Strip->CardRect(0).Top) << "the selected row touches the card";
}

TEST_F(QorTabStripTest, OverlappingTabsResolveToTheSelectedOneThenTheLowerIndex) {
  AddTabs({"One", "Two", "Three"});
  // The slant of tab 0 lies over the start of tab 1 near the card.
  TRect a = Strip->DrawnTabRect(0), b = Strip->DrawnTabRect(1);
  ASSERT_LT(b.Left, a.Right);
  TPoint overlap{b.Left + 2, a.Bottom - 2};
  Strip->SetTabIndex(1);
  EXPECT_EQ(Strip->TabAtPos(overlap), 1) << "the selected tab first";
  Strip->SetTabIndex(2);
  EXPECT_EQ(Strip->TabAtPos(overlap), 0) << "else the lower index";
}

TEST_F(QorTabStripTest, TooManyTabsScrollWithTheArrows) {
  Strip->SetWidth(200);
  AddTabs({"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot"});
  ASSERT_TRUE(Strip->GetScrollNeeded());
  ShowForm();
  TQorTabScroller* scroller = Strip->GetScroller();
  ASSERT_NE(scroller, nullptr);
  EXPECT_TRUE(scroller->GetVisible());
  EXPECT_EQ(scroller->GetWidth(), 2 * scroller->GetHeight() - 1);
  EXPECT_TRUE(scroller->IsBackBlocked());
  EXPECT_FALSE(scroller->IsForwardBlocked());
  EXPECT_FALSE(Strip->IsTabFullyShown(5));
  TPoint right = scroller->ClientToScreen({scroller->GetWidth() - 3, 3});
  InjectMouse(right.X, right.Y, TMouseAction::Move);
  InjectMouse(right.X, right.Y, TMouseAction::LeftDown);
  InjectMouse(right.X, right.Y, TMouseAction::LeftUp);
  Pump();
  EXPECT_EQ(Strip->GetFirstShownIndex(), 1) << "a click scrolls once";
  InjectMouse(right.X, right.Y, TMouseAction::LeftDown);
  Pump();
  EXPECT_EQ(Strip->GetFirstShownIndex(), 1) << "nothing before the repeat delay";
  PumpFor(TQorTabScroller::InitialRepeatDelay + 10);
  Pump();
  EXPECT_EQ(Strip->GetFirstShownIndex(), 2) << "held: repeats after the delay";
  InjectMouse(right.X, right.Y, TMouseAction::LeftUp);
  Pump();
  EXPECT_EQ(Strip->GetFirstShownIndex(), 3) << "and once more on release";
  EXPECT_FALSE(scroller->IsBackBlocked());
  TPoint left = scroller->ClientToScreen({2, 3});
  InjectMouse(left.X, left.Y, TMouseAction::Move);
  InjectMouse(left.X, left.Y, TMouseAction::LeftDown);
  InjectMouse(left.X, left.Y, TMouseAction::LeftUp);
  Pump();
  EXPECT_EQ(Strip->GetFirstShownIndex(), 2);
}

// A scroll that fails while the arrow is held is reported once and repeats no more; the press
// holds the mouse until the person lets go, and the release scrolls once more as it always does.
TEST_F(QorTabStripTest, AScrollFailingWhileHeldIsReportedOnceAndThePressLastsUntilReleased) {
  Strip->SetWidth(200);
  AddTabs({"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot"});
  ShowForm();
  TQorTabScroller* scroller = Strip->GetScroller();
  ASSERT_NE(scroller, nullptr);
  std::vector<String> reports;
  App->SetOnException(
      TExceptionEvent::FromFunction([&](TObject*, Exception* E) { reports.push_back(E->GetMessage()); }));
  bool failing = true;
  Integer scrolls = 0;
  scroller->SetOnUpRightClick(TNotifyEvent::FromFunction([&](TObject*) {
    ++scrolls;
    if (failing) throw Exception("no room to scroll");
  }));
  TPoint right = scroller->ClientToScreen({scroller->GetWidth() - 3, 3});
  InjectMouse(right.X, right.Y, TMouseAction::Move);
  InjectMouse(right.X, right.Y, TMouseAction::LeftDown);
  Pump();
  PumpFor(TQorTabScroller::InitialRepeatDelay + 3 * TQorTabScroller::RepeatInterval);
  Pump();
  EXPECT_EQ(reports, (std::vector<String>{"no room to scroll"}));
  EXPECT_EQ(scrolls, 1) << "the repeating stopped";
  EXPECT_TRUE(scroller->GetMouseCapture());
  EXPECT_EQ(GetCapture(), scroller->GetHandle());
  failing = false;
  InjectMouse(right.X, right.Y, TMouseAction::LeftUp);
  Pump();
  EXPECT_EQ(scrolls, 2);
  EXPECT_FALSE(scroller->GetMouseCapture());
  EXPECT_EQ(reports.size(), 1u);
}

// A press on a child button that the system cancels while it is held (here the application
// reports an error a timer elsewhere raised) ends with a release the person did not make: it
// neither scrolls nor asks to close. The next click acts as ever.
TEST_F(QorTabStripTest, APressOnAChildButtonCancelledWhileHeldDoesNothing) {
  Strip->SetWidth(200);
  AddTabs({"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot"});
  Strip->SetTabIndex(0);
  Strip->SetShowCloseButton(true);
  ShowForm();
  Integer closeAsked = 0;
  Strip->SetOnClose(TQorTabCloseEvent::FromFunction([&](TObject*, bool&) { ++closeAsked; }));
  std::vector<String> reports;
  App->SetOnException(
      TExceptionEvent::FromFunction([&](TObject*, Exception* E) { reports.push_back(E->GetMessage()); }));
  auto acted = [&] { return Strip->GetFirstShownIndex() + closeAsked; };
  TControl* scroller = Strip->GetScroller();
  TControl* close = Strip->GetCloseButton();
  ASSERT_NE(scroller, nullptr);
  ASSERT_NE(close, nullptr);
  const std::pair<TControl*, TPoint> presses[] = {{scroller, {scroller->GetWidth() - 3, 3}}, {close, {3, 3}}};
  for (auto [button, at] : presses) {
    SCOPED_TRACE(button->ClassName());
    reports.clear();
    TTimer failing(nullptr);
    failing.SetInterval(50);
    failing.SetOnTimer(TNotifyEvent::FromFunction([&](TObject*) {
      failing.SetEnabled(false);
      throw Exception("the report could not be printed");
    }));
    Integer before = acted();
    TPoint p = button->ClientToScreen(at);
    InjectMouse(p.X, p.Y, TMouseAction::Move);
    InjectMouse(p.X, p.Y, TMouseAction::LeftDown);
    PumpFor(100);
    InjectMouse(p.X, p.Y, TMouseAction::LeftUp);
    Pump();
    EXPECT_EQ(reports, (std::vector<String>{"the report could not be printed"}));
    EXPECT_EQ(acted(), before);
    ClickAt(button, at);
    EXPECT_EQ(acted(), before + 1) << "the next click acts";
  }
}

// A held arrow whose strip leaves the screen (the strip or its form hidden) lets go as when the
// mouse leaves its half: it scrolls no tabs nobody sees, and its release scrolls nothing. The next
// press repeats again.
TEST_F(QorTabStripTest, AHeldArrowWhoseStripLeavesTheScreenLetsGo) {
  Strip->SetWidth(200);
  AddTabs({"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf", "Hotel", "India", "Juliet"});
  ShowForm();
  TQorTabScroller* scroller = Strip->GetScroller();
  ASSERT_NE(scroller, nullptr);
  Integer scrolls = 0;
  scroller->SetOnUpRightClick(TNotifyEvent::FromFunction([&](TObject*) { ++scrolls; }));
  TPoint right = scroller->ClientToScreen({scroller->GetWidth() - 3, 3});
  auto hold = [&](DWORD ms) {
    InjectMouse(right.X, right.Y, TMouseAction::Move);
    InjectMouse(right.X, right.Y, TMouseAction::LeftDown);
    PumpFor(ms);
  };
  auto release = [&] {
    InjectMouse(right.X, right.Y, TMouseAction::LeftUp);
    Pump();
  };
  for (TWinControl* hidden : {static_cast<TWinControl*>(Strip), static_cast<TWinControl*>(Form)}) {
    SCOPED_TRACE(hidden->ClassName());
    scrolls = 0;
    hold(50);
    hidden->Hide();
    PumpFor(TQorTabScroller::InitialRepeatDelay + 3 * TQorTabScroller::RepeatInterval);
    release();
    EXPECT_EQ(scrolls, 0);
    EXPECT_FALSE(scroller->GetMouseCapture());
    hidden->Show();
    Pump();
    hold(TQorTabScroller::InitialRepeatDelay + 50);
    release();
    EXPECT_EQ(scrolls, 2) << "the next press repeats and its release scrolls";
  }
}

TEST_F(QorTabStripTest, SelectingAHiddenPartOfAScrolledStripBringsTheTabIntoView) {
  Strip->SetWidth(200);
  AddTabs({"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot"});
  Strip->SetTabIndex(5);
  EXPECT_TRUE(Strip->IsTabFullyShown(5));
  EXPECT_GT(Strip->GetFirstShownIndex(), 0);
  Strip->SetTabIndex(0);
  EXPECT_EQ(Strip->GetFirstShownIndex(), 0);
}

TEST_F(QorTabStripTest, AnIndexOutOfRangeClearsTheSelectionSilently) {
  AddTabs({"One", "Two"});
  Strip->SetTabIndex(1);
  Log.clear();
  for (Integer bad : {2, -5}) {
    Strip->SetTabIndex(bad);
    EXPECT_EQ(Strip->GetTabIndex(), -1) << bad;
  }
  EXPECT_TRUE(Log.empty());
}

TEST_F(QorTabStripTest, WithoutAnOnCloseHandlerTheCloseButtonClosesNothing) {
  struct Closing : TQorCustomTabControl {
    using TQorCustomTabControl::TQorCustomTabControl;
    int Closed = 0;
    void CloseActiveTab() override { ++Closed; }
  };
  auto* strip = new Closing(Form);
  strip->SetBounds(10, 10, 300, 100);
  strip->SetParent(Form);
  for (const char* c : {"One", "Two"}) {
    auto* t = new TQorTabData;
    t->SetCaption(c);
    strip->GetTabs()->Add(t);
  }
  strip->SetTabIndex(0);
  strip->SetShowCloseButton(true);
  Strip->SetVisible(false);
  ShowForm();
  TQorTabCloseButton* close = strip->GetCloseButton();
  ASSERT_NE(close, nullptr);
  auto clickClose = [&] { ClickAt(close, {3, 3}); };
  clickClose();
  EXPECT_EQ(strip->Closed, 0);
  strip->SetOnClose(TQorTabCloseEvent::FromFunction([](TObject*, bool& allow) { allow = true; }));
  clickClose();
  EXPECT_EQ(strip->Closed, 1);
}

TEST_F(QorTabStripTest, AnOpaqueStripFillsItsBackgroundAndATransparentOneShowsItsParent) {
  Form->SetColor(clAqua);
  AddTabs({"One", "Two"});
  Strip->SetBackgroundColor(clRed);
  EXPECT_FALSE(Strip->GetParentBackgroundColor()) << "an own background colour";
  ShowForm();
  TPoint beyondTabs{Strip->GetWidth() - 5, 3};
  EXPECT_EQ(ControlPixel(Strip, beyondTabs.X, beyondTabs.Y), ColorPixel(clRed));
  Strip->SetTransparent(true);
  Pump();
  FlushWindowSurfaces();
  EXPECT_EQ(ControlPixel(Strip, beyondTabs.X, beyondTabs.Y), ColorPixel(clAqua));
}

TEST_F(QorTabStripTest, TheBackgroundFollowsTheParentUntilSetItself) {
  AddTabs({"One"});
  Form->SetColor(clYellow);
  EXPECT_EQ(Strip->GetBackgroundColor(), clYellow);
  Strip->SetBackgroundColor(clRed);
  Form->SetColor(clAqua);
  EXPECT_EQ(Strip->GetBackgroundColor(), clRed);
  Strip->SetParentBackgroundColor(true);
  EXPECT_EQ(Strip->GetBackgroundColor(), clAqua);
}

TEST_F(QorTabStripTest, ColouredTabsGiveTheCardTheSelectedTabsColour) {
  AddTabs({"One", "Two"});
  Tab(1)->SetColor(clYellow);
  Strip->SetTabIndex(1);
  ShowForm();
  TPoint inCard{Strip->GetWidth() / 2, Strip->GetHeight() / 2};
  EXPECT_EQ(ControlPixel(Strip, inCard.X, inCard.Y), ColorPixel(clBtnFace)) << "the control's colour";
  Strip->SetUseColoredTabs(true);
  Pump();
  FlushWindowSurfaces();
  EXPECT_EQ(ControlPixel(Strip, inCard.X, inCard.Y), ColorPixel(clYellow));
}

TEST_F(QorTabStripTest, TheCardShadowDarkensTheParentsBackground) {
  Form->SetColor(clWhite);
  AddTabs({"One"});
  ShowForm();
  TRect card = Strip->CardRect(0);
  // The outermost shadow line blends 15 of 255 black into the parent's white.
  uint32_t expected = ColorPixel(WeightedColorMix(clBlack, clWhite, 15));
  EXPECT_EQ(ControlPixel(Strip, card.Right, card.Top + 10), expected);
  EXPECT_EQ(ControlPixel(Strip, card.Right - 1, card.Top + 10), ColorPixel(WeightedColorMix(clBlack, clWhite, 30)));
}

// Hovering repaints only the tabs and skips the shadow then; a later paint of the whole strip (the
// window uncovered, say) draws the shadow again.
TEST_F(QorTabStripTest, APaintAfterHoveringStillDrawsTheCardShadow) {
  Form->SetColor(clWhite);
  Strip->SetHotTrack(true);
  AddTabs({"One", "Two"});
  ShowForm();
  TPoint hover = Strip->ClientToScreen(CentreOf(1));
  InjectMouse(hover.X, hover.Y, TMouseAction::Move);
  Pump();
  ASSERT_EQ(Strip->GetHotIndex(), 1);
  Strip->Invalidate();
  Pump();
  FlushWindowSurfaces();
  TRect card = Strip->CardRect(0);
  EXPECT_EQ(ControlPixel(Strip, card.Right, card.Top + 10), ColorPixel(WeightedColorMix(clBlack, clWhite, 15)));
}

TEST_F(QorTabStripTest, ClickSelectsAndARefusingOnChangingKeepsTheSelection) {
  AddTabs({"One", "Two", "Three"});
  Strip->SetTabIndex(0);
  ShowForm();
  Log.clear();
  bool allow = true;
  Strip->SetOnChanging(TQorTabChangingEvent::FromFunction([&](TObject*, Integer, bool& a) {
    Log.push_back("changing");
    a = allow;
  }));
  ClickTab(Strip, 2);
  EXPECT_EQ(Strip->GetTabIndex(), 2);
  EXPECT_EQ(Log, (std::vector<String>{"changing", "change", "page", "click"}));
  EXPECT_EQ(Strip->GetDownIndex(), 2);
  Log.clear();
  allow = false;
  ClickTab(Strip, 1);
  EXPECT_EQ(Strip->GetTabIndex(), 2);
  EXPECT_EQ(Log, (std::vector<String>{"changing"})) << "refused: no change, no page change";
}

// Choosing a tab may close the screen the strip is on, and any handler of the choice may free the
// strip: whether the tab is clicked, reached with an arrow key or its accelerator, or chosen from
// the tab menu, or the close button is clicked. Neither the strip nor its buttons touch themselves
// afterwards, no capture is left, and a new strip in its place is chosen with a click as ever.
TEST_F(QorTabStripTest, AHandlerMayFreeTheStripWhileATabIsChosenOrClosed) {
  enum class TGesture { Click, ArrowKey, Accelerator, MenuChoice, CloseButton };
  enum class TFreer { Changing, Change, PageChange, TabClick, Close };
  const struct {
    const char* Name;
    TGesture Gesture;
    TFreer Freer;
  } cases[] = {{"a click, OnChanging", TGesture::Click, TFreer::Changing},
               {"a click, OnChange", TGesture::Click, TFreer::Change},
               {"a click, OnPageChange", TGesture::Click, TFreer::PageChange},
               {"an arrow key, OnChanging", TGesture::ArrowKey, TFreer::Changing},
               {"an arrow key, OnChange", TGesture::ArrowKey, TFreer::Change},
               {"an arrow key, OnTabClick", TGesture::ArrowKey, TFreer::TabClick},
               {"an accelerator, OnChange", TGesture::Accelerator, TFreer::Change},
               {"an accelerator, OnTabClick", TGesture::Accelerator, TFreer::TabClick},
               {"the tab menu, OnChange", TGesture::MenuChoice, TFreer::Change},
               {"the close button, OnClose", TGesture::CloseButton, TFreer::Close}};
  auto placeStrip = [this] {
    Strip = new TQorCustomTabControl(Form);
    Strip->SetBounds(10, 10, 380, 150);
    Strip->SetParent(Form);
    AddTabs({"&One", "&Two", "T&hree"});
    Strip->SetTabIndex(0);
    ShowForm();
  };
  delete Strip;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    placeStrip();
    Strip->SetShowCloseButton(true);
    Strip->SetShowMenuButton(true);
    Pump();
    auto freeStrip = [this] { delete std::exchange(Strip, nullptr); };
    switch (c.Freer) {
      case TFreer::Changing:
        Strip->SetOnChanging(
            TQorTabChangingEvent::FromFunction([freeStrip](TObject*, Integer, bool&) { freeStrip(); }));
        break;
      case TFreer::Change:
        Strip->SetOnChange(TNotifyEvent::FromFunction([freeStrip](TObject*) { freeStrip(); }));
        break;
      case TFreer::PageChange:
        Strip->SetOnPageChange(TNotifyEvent::FromFunction([freeStrip](TObject*) { freeStrip(); }));
        break;
      case TFreer::TabClick:
        Strip->SetOnTabClick(TNotifyEvent::FromFunction([freeStrip](TObject*) { freeStrip(); }));
        break;
      case TFreer::Close:
        Strip->SetOnClose(TQorTabCloseEvent::FromFunction([freeStrip](TObject*, bool&) { freeStrip(); }));
        break;
    }
    switch (c.Gesture) {
      case TGesture::Click: ClickTab(Strip, 1); break;
      case TGesture::ArrowKey:
        Strip->SetFocus();
        Key(VK_RIGHT);
        break;
      case TGesture::Accelerator:
        InjectKey(VK_MENU, true);
        Key('T');
        InjectKey(VK_MENU, false);
        Pump();
        break;
      case TGesture::MenuChoice: ChooseFromTabMenu(1); break;
      case TGesture::CloseButton: ClickAt(Strip->GetCloseButton(), {3, 3}); break;
    }
    EXPECT_EQ(Strip, nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    if (Strip) delete Strip;
  }
  placeStrip();
  ClickTab(Strip, 2);
  EXPECT_EQ(Strip->GetTabIndex(), 2);
}

TEST_F(QorTabStripTest, ARightButtonPressNeitherSelectsNorRemembersTheTab) {
  AddTabs({"One", "Two"});
  Strip->SetTabIndex(0);
  ShowForm();
  ClickTab(Strip, 1, TMouseAction::RightDown, TMouseAction::RightUp);
  EXPECT_EQ(Strip->GetTabIndex(), 0);
  EXPECT_EQ(Strip->GetDownIndex(), -1);
}

TEST_F(QorTabStripTest, ArrowKeysSkipDisabledAndHiddenTabsAndWrap) {
  struct Case {
    TQorTabOrientation side;
    TQorTabSequence sequence;
    int key;
    Integer expected;
  };
  // From tab 0 of five where tab 1 is disabled and tab 4 hidden.
  const Case cases[] = {
      {toTop, tsStandard, VK_RIGHT, 2},   {toTop, tsStandard, VK_LEFT, 3},  {toTop, tsReverse, VK_RIGHT, 3},
      {toBottom, tsStandard, VK_DOWN, 2}, {toLeft, tsStandard, VK_UP, 2},   {toLeft, tsStandard, VK_DOWN, 3},
      {toTop, tsStandard, VK_END, 3},     {toLeft, tsStandard, VK_HOME, 3},
  };
  AddTabs({"A", "B", "C", "D", "E"});
  Tab(1)->SetEnabled(false);
  Tab(4)->SetVisible(false);
  ShowForm();
  Strip->SetFocus();
  for (const Case& c : cases) {
    Strip->SetTabOrientation(c.side);
    Strip->SetTabSequence(c.sequence);
    Strip->SetTabIndex(0);
    Key(c.key);
    EXPECT_EQ(Strip->GetTabIndex(), c.expected) << c.side << " " << c.sequence << " key " << c.key;
  }
}

TEST_F(QorTabStripTest, ArrowKeysKeepTheSelectionWhenNoOtherTabMayBeChosen) {
  AddTabs({"A", "B", "C"});
  Tab(0)->SetEnabled(false);
  Tab(2)->SetEnabled(false);
  Strip->SetTabIndex(1);
  ShowForm();
  Strip->SetFocus();
  Log.clear();
  Key(VK_RIGHT);
  Key(VK_LEFT);
  EXPECT_EQ(Strip->GetTabIndex(), 1);
  EXPECT_TRUE(Log.empty());
}

TEST_F(QorTabStripTest, AnAcceleratorSelectsItsTab) {
  AddTabs({"&One", "T&wo", "&Three"});
  Tab(2)->SetEnabled(false);
  Strip->SetTabIndex(0);
  ShowForm();
  InjectKey(VK_MENU, true);
  Key('W');
  InjectKey(VK_MENU, false);
  Pump();
  EXPECT_EQ(Strip->GetTabIndex(), 1);
  EXPECT_TRUE(Strip->Focused());
  InjectKey(VK_MENU, true);
  Key('T');
  InjectKey(VK_MENU, false);
  Pump();
  EXPECT_EQ(Strip->GetTabIndex(), 1) << "a disabled tab's accelerator does nothing";
}

// The tab under a resting pointer changes when a click on a back row brings that row to the card:
// the hover follows the pointer to the tab now under it, with that tab's hint, and the clicked
// tab, moved away from the pointer, is no longer drawn hot.
TEST_F(QorTabStripTest, TheHoverFollowsTheTabThatComesUnderARestingPointer) {
  Strip->SetWidth(200);
  Strip->SetMultiLine(true);
  Strip->SetHotTrack(true);
  Strip->SetTabHints(true);
  AddTabs({"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot"});
  for (Integer i = 0; i < 6; ++i) Tab(i)->SetHint(Tab(i)->GetCaption());
  Strip->SetTabIndex(0);
  ShowForm();
  const Integer back = 3;
  ASSERT_LT(Strip->DrawnTabRect(back).Top, Strip->DrawnTabRect(0).Top) << "tab 3 starts in the back row";
  const TPoint at = CentreOf(back);
  MoveOverStrip(at);
  EXPECT_EQ(Strip->GetHotIndex(), back);
  MouseOnStrip(at, TMouseAction::LeftDown);
  MouseOnStrip(at, TMouseAction::LeftUp);
  ASSERT_EQ(Strip->GetTabIndex(), back);
  const Integer under = Strip->TabAtPos(at);
  ASSERT_NE(under, back) << "the rows changed places under the pointer";
  PumpFor(100);  // the hover timer ticks every 60 ms
  EXPECT_EQ(Strip->GetHotIndex(), under);
  EXPECT_EQ(Strip->GetHint(), Tab(under)->GetHint());
}

// While a tab is dragged over the others the hover stays on the dragged tab: the drop mark is
// drawn on the screen over the tabs, and repainting a newly hot tab under it would leave a stray
// mark when the mark moves on.
TEST_F(QorTabStripTest, ADraggedTabKeepsTheHoverWhileItPassesOverOthers) {
  Strip->SetHotTrack(true);
  Strip->SetAllowTabDragging(true);
  AddTabs({"One", "Two", "Three", "Four"});
  Strip->SetTabIndex(0);
  ShowForm();
  const TPoint from = CentreOf(1);
  MoveOverStrip(from);
  MouseOnStrip(from, TMouseAction::LeftDown);
  MoveOverStrip({from.X + 10, from.Y});
  ASSERT_TRUE(Strip->Dragging());
  MoveOverStrip(CentreOf(3));
  PumpFor(100);  // the hover timer ticks every 60 ms
  EXPECT_FALSE(IsRectEmpty(Strip->GetDropIndicatorRect()));
  EXPECT_EQ(Strip->GetHotIndex(), 1);
  MouseOnStrip(CentreOf(3), TMouseAction::LeftUp);
  PumpFor(100);
  EXPECT_EQ(Strip->GetHotIndex(), 3) << "the drag over, the hover follows the pointer again";
}

TEST_F(QorTabStripTest, HoveringShowsEachTabsHintAndLeavingRestoresTheStripsOwn) {
  AddTabs({"One", "Two", "Three"});
  Tab(0)->SetHint("first hint");
  Tab(1)->SetHint("second hint");
  Strip->SetHint("strip hint");
  Strip->SetTabHints(true);
  ShowForm();
  MoveOverStrip(CentreOf(0));
  EXPECT_EQ(Strip->GetHotIndex(), 0);
  EXPECT_EQ(Strip->GetHint(), "first hint");
  MoveOverStrip(CentreOf(1));
  EXPECT_EQ(Strip->GetHotIndex(), 1);
  EXPECT_EQ(Strip->GetHint(), "second hint");
  MoveOverStrip(CentreOf(2));
  EXPECT_EQ(Strip->GetHotIndex(), 2);
  EXPECT_EQ(Strip->GetHint(), "second hint") << "a tab without a hint keeps the hint that stands";
  MoveOverStrip({Strip->GetWidth() / 2, Strip->GetHeight() / 2});
  EXPECT_EQ(Strip->GetHotIndex(), -1);
  EXPECT_EQ(Strip->GetHint(), "strip hint") << "the strip's own hint comes back";
}

// The hover timer goes with the strip's window: a window made again (the form's border changed)
// hears the resting pointer move there and lights the tab under it, and the next tab hovered is
// watched by a timer again, so the strip notices the pointer no longer being over a tab even when
// no mouse move tells it.
TEST_F(QorTabStripTest, AHoverOutlivesNoWindowAndTheNextOneIsWatchedAgain) {
  AddTabs({"One", "Two", "Three"});
  Tab(1)->SetHint("second hint");
  Tab(2)->SetHint("last hint");
  Strip->SetHint("strip hint");
  Strip->SetTabHints(true);
  ShowForm();
  MoveOverStrip(CentreOf(1));
  ASSERT_EQ(Strip->GetHotIndex(), 1);
  Form->SetBorderStyle(bsDialog);
  Pump();
  POINT resting{};
  GetCursorPos(&resting);
  const TPoint at = Strip->ScreenToClient(resting);
  ASSERT_EQ(Strip->TabAtPos(at), 1) << "the pointer rests on the second tab";
  EXPECT_EQ(Strip->GetHotIndex(), 1);
  EXPECT_EQ(Strip->GetHint(), "second hint");
  MoveOverStrip(CentreOf(2));
  ASSERT_EQ(Strip->GetHotIndex(), 2);
  EXPECT_EQ(Strip->GetHint(), "last hint");
  Tab(2)->SetVisible(false);  // the tab leaves the pointer: no mouse move
  Strip->Recalculate();
  Strip->UpdateLayout();
  PumpFor(3 * 60);
  Pump();
  EXPECT_EQ(Strip->GetHotIndex(), -1);
  EXPECT_EQ(Strip->GetHint(), "strip hint");
}

TEST_F(QorTabStripTest, DraggingATabOntoAnotherMovesItThere) {
  struct Moving : TQorCustomTabControl {
    using TQorCustomTabControl::TQorCustomTabControl;
    std::vector<Integer> Moves;
    void MoveTab(Integer NewIndex) override { Moves.push_back(NewIndex); }
  };
  auto* strip = new Moving(Form);
  strip->SetBounds(10, 10, 380, 150);
  strip->SetParent(Form);
  for (const char* c : {"One", "Two", "Three", "Four"}) {
    auto* t = new TQorTabData;
    t->SetCaption(c);
    strip->GetTabs()->Add(t);
  }
  strip->SetTabIndex(0);
  Strip->SetVisible(false);
  ShowForm();
  auto centre = [&](Integer tab) { return TabCentre(strip, tab); };
  TPoint from = centre(1), to = centre(3);
  Drag(strip->GetHandle(), {from.X, from.Y}, {to.X, to.Y});
  EXPECT_TRUE(strip->Moves.empty()) << "tab dragging is off by default";
  strip->SetAllowTabDragging(true);

  // Midway: the indicator stands at the target's edge nearer the dragged tab, and goes over a
  // place where the tab cannot be dropped.
  auto move = [&](TPoint client, TMouseAction action) {
    TPoint p = strip->ClientToScreen(client);
    InjectMouse(p.X, p.Y, action);
    Pump();
  };
  move(from, TMouseAction::Move);
  move(from, TMouseAction::LeftDown);
  move({from.X + 10, from.Y}, TMouseAction::Move);
  move(to, TMouseAction::Move);
  TRect target = strip->DrawnTabRect(3), mark = strip->GetDropIndicatorRect();
  EXPECT_EQ(mark.GetWidth(), 15);
  EXPECT_EQ(mark.Top, target.Top - 2);
  EXPECT_EQ(mark.Left, target.Right - strip->GetFixedDimension() / 2 - 7) << "after the target, by its slant";
  move(centre(1), TMouseAction::Move);
  EXPECT_TRUE(IsRectEmpty(strip->GetDropIndicatorRect())) << "not over the dragged tab itself";
  move(centre(1), TMouseAction::LeftUp);
  EXPECT_TRUE(strip->Moves.empty());
  Drag(strip->GetHandle(), {from.X, from.Y}, {to.X, to.Y});
  EXPECT_EQ(strip->GetTabIndex(), 1) << "the press selected the dragged tab";
  EXPECT_EQ(strip->Moves, (std::vector<Integer>{3}));
  Drag(strip->GetHandle(), {to.X, to.Y}, {to.X + 2, to.Y});
  EXPECT_EQ(strip->Moves.size(), 1u) << "dropped on the selected tab itself: refused";
}

// A tab dragged off the tabs and past the strip's end scrolls the strip on while the drag lasts;
// a strip that leaves the screen under the drag (the strip or its form hidden) scrolls no tabs
// nobody sees. Shown again, the next drag scrolls as before.
TEST_F(QorTabStripTest, ADragPastTheEndScrollsNoStripThatLeftTheScreen) {
  ShowTenDraggableTabs();
  TPoint card{20, Strip->GetHeight() - 10}, beyond{Strip->GetWidth() + 20, Strip->GetHeight() - 10};
  auto dragPastTheEnd = [&] {
    TPoint from = CentreOf(1);
    MouseOnStrip(from, TMouseAction::Move);
    MouseOnStrip(from, TMouseAction::LeftDown);
    MouseOnStrip({from.X + 10, from.Y}, TMouseAction::Move);
    MouseOnStrip(card, TMouseAction::Move);
    MouseOnStrip(beyond, TMouseAction::Move);
    PumpFor(400 + 10);  // the first step waits 400 ms
    Pump();
  };
  for (TWinControl* hidden : {static_cast<TWinControl*>(Strip), static_cast<TWinControl*>(Form)}) {
    SCOPED_TRACE(hidden->ClassName());
    Strip->SetTabIndex(0);
    dragPastTheEnd();
    Integer first = Strip->GetFirstShownIndex();
    EXPECT_GT(first, 0) << "scrolls while the drag rests past the end";
    hidden->Hide();
    PumpFor(4 * 300);  // steps every 300 ms
    EXPECT_EQ(Strip->GetFirstShownIndex(), first);
    MouseOnStrip(beyond, TMouseAction::LeftUp);
    hidden->Show();
    Pump();
    Strip->SetTabIndex(0);
    dragPastTheEnd();
    EXPECT_GT(Strip->GetFirstShownIndex(), 0) << "the next drag scrolls again";
    MouseOnStrip(beyond, TMouseAction::LeftUp);
  }
}

// The drag-scroll timer lasts as long as the drag: a drag that ended off the strip leaves none
// behind, so a later drag that leaves the strip straight from a tab, never resting off the tabs,
// scrolls nothing.
TEST_F(QorTabStripTest, TheDragScrollEndsWithTheDrag) {
  ShowTenDraggableTabs();
  TPoint from = CentreOf(1), card{20, Strip->GetHeight() - 10}, below{from.X, Strip->GetHeight() + 30};
  MouseOnStrip(from, TMouseAction::Move);
  MouseOnStrip(from, TMouseAction::LeftDown);
  MouseOnStrip({from.X + 10, from.Y}, TMouseAction::Move);
  MouseOnStrip(card, TMouseAction::Move);
  MouseOnStrip(below, TMouseAction::Move);
  MouseOnStrip(below, TMouseAction::LeftUp);  // dropped off the strip
  EXPECT_EQ(Strip->GetFirstShownIndex(), 0);
  MouseOnStrip(from, TMouseAction::Move);
  MouseOnStrip(from, TMouseAction::LeftDown);
  MouseOnStrip({from.X + 10, from.Y}, TMouseAction::Move);
  MouseOnStrip({Strip->GetWidth() + 20, from.Y}, TMouseAction::Move);
  PumpFor(4 * 300);  // steps every 300 ms
  EXPECT_EQ(Strip->GetFirstShownIndex(), 0);
  MouseOnStrip({Strip->GetWidth() + 20, from.Y}, TMouseAction::LeftUp);
}

TEST_F(QorTabStripTest, TheMenuButtonListsTheVisibleTabsAndSelectsTheOneChosen) {
  AddTabs({"One", "Two", "Three", "Four"});
  Tab(1)->SetVisible(false);
  Tab(3)->SetEnabled(false);
  Strip->SetTabIndex(0);
  Strip->SetShowMenuButton(true);
  ShowForm();
  std::vector<String> texts;
  std::vector<UINT> states;
  // The person picks the second entry once the menu is up.
  ChooseFromTabMenu(1, [&](HMENU menu) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      texts.push_back(GetMenuString(menu, UINT(i), MF_BYPOSITION));
      states.push_back(GetMenuState(menu, UINT(i), MF_BYPOSITION));
    }
  });
  EXPECT_EQ(texts, (std::vector<String>{"One", "Three", "Four"})) << "the hidden tab is not listed";
  ASSERT_EQ(states.size(), 3u);
  EXPECT_TRUE(states[0] & MF_CHECKED) << "the selected tab is checked";
  EXPECT_TRUE(states[2] & MF_GRAYED) << "a disabled tab is listed disabled";
  EXPECT_EQ(Strip->GetTabIndex(), 2);
}

TEST_F(QorTabStripTest, ADisabledTabsCaptionIsEmbossedAndTheHotBarMayTakeTheOppositeHue) {
  AddTabs({"MMMM", "WWWW"});
  Strip->SetTabIndex(0);
  Tab(1)->SetEnabled(false);
  Strip->SetUseGradients(false);
  Strip->GetTextColors()->SetDisabledHighlight(clLime);
  Strip->GetTextColors()->SetDisabledShadow(clRed);
  std::vector<std::pair<Integer, TQorTextStyle>> asked;
  Strip->SetOnGetTextColor(TQorGetTextColorEvent::FromFunction(
      [&](TObject*, Integer tab, TQorTextStyle style, TColor&, bool&) { asked.emplace_back(tab, style); }));
  ShowForm();
  // The window is composed once, then its surface read pixel by pixel.
  HWND top = GetAncestor(Strip->GetHandle(), GA_ROOT);
  auto pixel = [&](Integer x, Integer y) {
    RECT frame{};
    GetWindowRect(top, &frame);
    TPoint p = Strip->ClientToScreen({x, y});
    TPixelBuffer surface = GetBitmapPixels(GetWindowSurface(top));
    return ColorOf(surface.Bits[size_t(p.Y - frame.Top) * surface.Stride + size_t(p.X - frame.Left)] & 0xFFFFFF);
  };
  auto countWhere = [&](Integer tab, auto predicate) {
    ComposedPixel(top, 0, 0);
    TRect r = Strip->DrawnTabRect(tab);
    int n = 0;
    for (Integer y = r.Top; y < r.Bottom; ++y)
      for (Integer x = r.Left; x < r.Right; ++x) n += predicate(pixel(x, y));
    return n;
  };
  auto count = [&](Integer tab, TColor color) {
    return countWhere(tab, [&](COLORREF c) { return c == COLORREF(ColorToRGB(color)); });
  };
  // Smoothed glyph edges mix the two copies, so the colours are told apart by their main channel.
  auto greenish = [](COLORREF c) { return GetGValue(c) > GetRValue(c) + 60 && GetGValue(c) > GetBValue(c) + 60; };
  auto reddish = [](COLORREF c) { return GetRValue(c) > GetGValue(c) + 60 && GetRValue(c) > GetBValue(c) + 60; };
  EXPECT_GT(countWhere(1, greenish), 0) << "the highlight copy, one pixel down and right";
  EXPECT_GT(countWhere(1, reddish), 0) << "the shadow copy on top";
  // (left of where the next tab's slant begins)
  TRect first = Strip->DrawnTabRect(0);
  first.Right = Strip->DrawnTabRect(1).Left;
  int coloured = 0;
  for (Integer y = first.Top; y < first.Bottom; ++y)
    for (Integer x = first.Left; x < first.Right; ++x) {
      COLORREF c = pixel(x, y);
      coloured += greenish(c) || reddish(c);
    }
  EXPECT_EQ(coloured, 0) << "only the disabled tab";
  EXPECT_NE(std::find(asked.begin(), asked.end(), std::make_pair(Integer(1), tsDisabledHighlight)), asked.end());
  EXPECT_NE(std::find(asked.begin(), asked.end(), std::make_pair(Integer(1), tsDisabledShadow)), asked.end());
  EXPECT_NE(std::find(asked.begin(), asked.end(), std::make_pair(Integer(0), tsSelected)), asked.end());

  Tab(1)->SetEnabled(true);
  Strip->SetHotTrackColorType(htctComplement);
  TPoint p = Strip->ClientToScreen(CentreOf(1));
  InjectMouse(p.X, p.Y, TMouseAction::Move);
  Pump();
  FlushWindowSurfaces();
  ASSERT_EQ(Strip->GetHotIndex(), 1);
  EXPECT_GT(count(1, OppositeHueColor(Strip->GetHotTrackColor(), 140)), 10) << "the hot bar";
  EXPECT_EQ(count(1, Strip->GetHotTrackColor()), 0);
}

// The shadows darken the parent under the cards as it is at each paint and wherever the cards
// are now: a strip repainted after its rows and its parent's colour changed shows what a new
// strip in that state shows.
TEST_F(QorTabStripTest, ARepaintAfterTheCardsMoveAndTheParentChangesShowsWhatANewStripShows) {
  const std::initializer_list<const char*> captions = {"One", "Second", "Third", "Fourth", "Fifth", "Sixth", "Seventh"};
  auto setUp = [&](TQorCustomTabControl* s) {
    s->SetMultiLine(true);
    for (const char* c : captions) {
      auto* t = new TQorTabData;
      t->SetCaption(c);
      s->GetTabs()->Add(t);
    }
    s->SetTabIndex(2);
    s->HandleNeeded();
  };
  auto paint = [](TQorCustomTabControl* s) {
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf32bit);
    b->SetSize(s->GetWidth(), s->GetHeight());
    s->PaintTo(b->GetCanvas()->GetHandle(), 0, 0);
    return b;
  };
  setUp(Strip);
  paint(Strip);
  Integer rows = Strip->GetRowCount();
  Strip->SetWidth(180);
  Form->SetColor(clTeal);
  std::unique_ptr<TBitmap> repainted = paint(Strip);
  ASSERT_GT(Strip->GetRowCount(), rows) << "the cards moved";
  auto* fresh = new TQorCustomTabControl(Form);
  fresh->SetBounds(10, 10, 180, 150);
  fresh->SetParent(Form);
  setUp(fresh);
  EXPECT_EQ(DifferentPixels(repainted->GetHandle(), paint(fresh)->GetHandle()), 0);
  TRect front = Strip->CardRect(0);
  EXPECT_EQ(repainted->GetCanvas()->GetPixels(front.Right, front.Top + 5),
            TColor(ColorToRGB(WeightedColorMix(clBlack, clTeal, 15))))
      << "the outer shadow darkens the parent's new colour";
}

}  // namespace
