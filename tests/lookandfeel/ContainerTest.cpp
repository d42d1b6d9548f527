#include <gtest/gtest.h>

#include <utility>

#include "lookandfeel/qvContainer.h"
#include "lookandfeel/zqOffice11.h"
#include "platform/classes/Filer.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/Format.h"
#include "platform/testing/TestFixtures.h"
#include "platform/testing/TestPixels.h"
#include "platform/testing/vcl/TestControls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/Screenshots.h"

namespace {

// A container with an inner edit, counting the style notices it hears.
class TTestContainer : public TqvContainer {
public:
  TTestContainer(TComponent* AOwner, bool AWithInner) : TqvContainer(AOwner) {
    if (!AWithInner) return;
    Inner = new TEdit(this);
    Inner->SetAutoSize(false);
    Inner->SetParent(this);
    SetInnerControl(Inner);
  }
  void ContainerStyleChanged(TqvContainerStyle* Sender) override {
    ++Notices;
    TqvContainer::ContainerStyleChanged(Sender);
  }
  TEdit* Inner = nullptr;
  Integer Notices = 0;
};

class QvContainerTest : public THeadlessTest {
protected:
  void SetUp() override {
    THeadlessTest::SetUp();
    App = std::make_unique<TApplication>(nullptr);
    Form = TForm::CreateNew(App.get());
    Form->SetBounds(100, 100, 360, 260);
    Container = Make(20, 20, true);
    Other = new TEdit(Form);
    Other->SetBounds(200, 20, 100, 24);
    Other->SetParent(Form);
    Form->Show();
    MoveMouse(Form->GetHandle(), 5, 5);
    PumpMessages();
  }
  void TearDown() override {
    App.reset();
    THeadlessTest::TearDown();
  }
  TTestContainer* Make(Integer X, Integer Y, bool AWithInner, Integer W = 120, Integer H = 24) {
    auto* c = new TTestContainer(Form, AWithInner);
    c->SetBounds(X, Y, W, H);
    c->SetParent(Form);
    return c;
  }
  std::unique_ptr<TApplication> App;
  TForm* Form = nullptr;
  TTestContainer* Container = nullptr;
  TEdit* Other = nullptr;
};

// ---- Styles on their own ----

// A container that sizes itself in its constructor, as a base editor class does, and one derived
// from it that draws with a view info of its own.
class TSizingContainer : public TqvContainer {
public:
  explicit TSizingContainer(TComponent* AOwner) : TqvContainer(AOwner) { SetBounds(0, 0, 80, 20); }
};
class TOwnViewInfo : public TqvContainerViewInfo {};
class TDerivedContainer : public TSizingContainer {
public:
  using TSizingContainer::TSizingContainer;
  TqvContainerViewInfoClass ViewInfoClass() override { return ContainerViewInfoClassOf<TOwnViewInfo>; }
};

TEST_F(QvContainerTest, ADerivedContainersViewInfoIsItsOwnThoughABaseUsedOneWhileConstructing) {
  auto* container = new TDerivedContainer(Form);
  EXPECT_NE(dynamic_cast<TOwnViewInfo*>(container->GetViewInfo()), nullptr);
  TqvContainerViewInfo* info = container->GetViewInfo();
  EXPECT_EQ(container->GetViewInfo(), info) << "made once";
  auto* made = New<TDerivedContainer>(Form);
  EXPECT_NE(dynamic_cast<TOwnViewInfo*>(made->GetViewInfo()), nullptr);
}

TEST(QvContainerStyleTest, StateStylesFollowTheNormalStyleAndTurnBordersWhenHot) {
  TqvContainerStyles styles(nullptr, ContainerStyleClassOf<TqvContainerStyle>);
  const struct {
    TqvContainerBorderStyle Normal;
    bool HotTrack;
    TqvContainerBorderStyle Focused, Disabled;
  } cases[] = {{cbsSingle, true, cbsThick, cbsSingle},   {cbsFlat, true, cbs3D, cbsFlat},
               {cbsNone, true, cbsFlat, cbsNone},        {cbsUltraFlat, true, cbsUltraFlat, cbsUltraFlat},
               {cbsSingle, false, cbsSingle, cbsSingle}, {cbsFlat, false, cbsFlat, cbsFlat}};
  for (const auto& c : cases) {
    styles.GetNormalStyle()->SetBorderStyle(c.Normal);
    styles.GetNormalStyle()->SetHotTrack(c.HotTrack);
    EXPECT_EQ(styles.GetFocusedStyle()->GetBorderStyle(), c.Focused) << c.Normal << c.HotTrack;
    EXPECT_EQ(styles.GetHotStyle()->GetBorderStyle(), c.Focused) << c.Normal << c.HotTrack;
    EXPECT_EQ(styles.GetDisabledStyle()->GetBorderStyle(), c.Disabled) << c.Normal << c.HotTrack;
  }
  styles.GetNormalStyle()->SetBorderColor(clRed);
  EXPECT_EQ(styles.GetFocusedStyle()->GetBorderColor(), clRed);
  EXPECT_EQ(styles.GetDisabledStyle()->GetBorderColor(), clBtnShadow);
  EXPECT_EQ(styles.GetDisabledStyle()->GetTextColor(), clBtnShadow);
  EXPECT_EQ(styles.GetDisabledStyle()->GetColor(), clBtnFace) << "a style owned by no container";
}

TEST(QvContainerStyleTest, SharedValuesWrittenOnAStateStyleGoToTheNormalStyle) {
  TqvContainerStyles styles(nullptr, ContainerStyleClassOf<TqvContainerStyle>);
  TqvContainerStyle* focused = styles.GetFocusedStyle();
  focused->SetEdges({bLeft, bTop});
  focused->SetHotTrack(false);
  focused->SetShadow(true);
  focused->SetTransparentBorder(false);
  TFont font;
  font.SetSize(21);
  focused->SetFont(&font);
  TqvContainerStyle* normal = styles.GetNormalStyle();
  EXPECT_EQ(normal->GetEdges(), TqvBorders({bLeft, bTop}));
  EXPECT_FALSE(normal->GetHotTrack());
  EXPECT_TRUE(normal->GetShadow());
  EXPECT_FALSE(normal->GetTransparentBorder());
  EXPECT_EQ(normal->GetFont()->GetSize(), 21);
  EXPECT_EQ(normal->GetAssignedValues(),
            TqvContainerStyleValues({csvEdges, csvHotTrack, csvShadow, csvTransparentBorder, csvFont}));
  EXPECT_TRUE(focused->GetAssignedValues().IsEmpty());
  EXPECT_TRUE(styles.GetHotStyle()->GetShadow());
}

TEST(QvContainerStyleTest, WritingAnAssignedEqualValueAnnouncesNothing) {
  TqvContainerStyles styles(nullptr, ContainerStyleClassOf<TqvContainerStyle>);
  Integer notices = 0;
  styles.SetOnChanged(TqvContainerStyleChangedEvent::FromFunction([&](TqvContainerStyle*) { ++notices; }));
  TqvContainerStyle* normal = styles.GetNormalStyle();
  normal->SetBorderColor(clWindowFrame);  // equal to the default, but not assigned yet
  EXPECT_EQ(notices, 1);
  normal->SetBorderColor(clWindowFrame);
  EXPECT_EQ(notices, 1);
  normal->SetBorderColor(clRed);
  EXPECT_EQ(notices, 2);
  normal->BeginUpdate();
  normal->SetColor(clYellow);
  normal->SetTextColor(clBlue);
  EXPECT_EQ(notices, 2);
  normal->EndUpdate();
  EXPECT_EQ(notices, 3) << "one notice for the whole update";
}

TEST(QvContainerStyleTest, NamesOfTheStyleValues) {
  TqvContainerStyle style(nullptr, false);
  TqvContainerStyleValue value{};
  EXPECT_TRUE(style.FindStyleValue("transparentborder", value));
  EXPECT_EQ(value, csvTransparentBorder);
  EXPECT_FALSE(style.FindStyleValue("Nothing", value));
  String name;
  EXPECT_TRUE(style.LookupStyleValueName(csvTextStyle, name));
  EXPECT_EQ(name, "TextStyle");
  EXPECT_FALSE(style.LookupStyleValueName(TqvContainerStyleValue(10), name));
  EXPECT_EQ(name, "");
}

TEST(QvContainerStyleTest, DirectAccessHoldsValuesAndAnnouncesNothing) {
  TqvContainerStyle style(nullptr, true);
  Integer notices = 0;
  style.SetOnChanged(TqvContainerStyleChangedEvent::FromFunction([&](TqvContainerStyle*) { ++notices; }));
  TFont font;
  font.SetStyle({fsBold});
  style.SetFont(&font);
  style.SetColor(clLime);
  style.SetTextColor(clNavy);
  EXPECT_EQ(style.GetFont(), &font) << "the font is borrowed";
  EXPECT_EQ(style.GetTextStyle(), TFontStyles({fsBold}));
  EXPECT_EQ(style.GetColor(), clLime);
  EXPECT_EQ(style.GetBorderColor(), clDefault);
  EXPECT_TRUE(style.GetEdges().IsEmpty());
  EXPECT_TRUE(style.IsValueAssigned(csvShadow));
  EXPECT_EQ(notices, 0);
  TqvContainerStyle copy(nullptr, false);
  copy.Assign(&style);
  EXPECT_EQ(copy.GetFont()->GetColor(), clNavy) << "a direct-access source gives its text colour to the font";
  EXPECT_EQ(copy.GetColor(), clLime);
}

// ---- Controllers ----

TEST(QvStyleControllerTest, UnassignedValuesComeFromTheControllersStyleOfTheSameState) {
  TqvStyleController controller(nullptr);
  TqvContainerStyles styles(nullptr, ContainerStyleClassOf<TqvContainerStyle>);
  TqvContainerStyle* normal = styles.GetNormalStyle();
  EXPECT_EQ(normal->GetColor(), clBtnFace) << "defaults without a controller";
  EXPECT_TRUE(normal->GetTransparentBorder());
  normal->SetStyleController(&controller);
  controller.GetStyles()->GetNormalStyle()->SetColor(clAqua);
  controller.GetStyles()->GetDisabledStyle()->SetTextColor(clMaroon);
  controller.GetStyle()->SetTransparentBorder(false);
  EXPECT_EQ(normal->GetColor(), clAqua);
  EXPECT_EQ(styles.GetDisabledStyle()->GetTextColor(), clMaroon);
  EXPECT_FALSE(normal->GetTransparentBorder());
  EXPECT_TRUE(normal->IsValueAssigned(csvTransparentBorder)) << "assigned on the controller's style";
  EXPECT_FALSE(normal->GetAssignedValues().Contains(csvTransparentBorder));
  normal->SetColor(clPurple);
  EXPECT_EQ(normal->GetColor(), clPurple) << "an own value wins";
  EXPECT_EQ(normal->GetStyleController(), &controller);
  EXPECT_EQ(styles.GetHotStyle()->GetStyleController(), &controller);
}

TEST(QvStyleControllerTest, ChainsThatLeadBackAreRefused) {
  TqvStyleController a(nullptr), b(nullptr), c(nullptr);
  b.GetStyle()->SetStyleController(&a);
  c.GetStyle()->SetStyleController(&b);
  a.GetStyle()->SetStyleController(&c);
  EXPECT_EQ(a.GetStyle()->GetStyleController(), nullptr);
  a.GetStyle()->SetStyleController(&a);
  EXPECT_EQ(a.GetStyle()->GetStyleController(), nullptr);
  a.GetStyle()->SetColor(clOlive);
  EXPECT_EQ(c.GetStyle()->GetColor(), clOlive) << "through the chain";
}

TEST(QvStyleControllerTest, AFreedControllerLeavesItsStylesToTheDefaults) {
  auto controller = std::make_unique<TqvStyleController>(nullptr);
  TqvContainerStyles styles(nullptr, ContainerStyleClassOf<TqvContainerStyle>);
  styles.GetNormalStyle()->SetStyleController(controller.get());
  controller->GetStyle()->SetColor(clTeal);
  EXPECT_EQ(styles.GetNormalStyle()->GetColor(), clTeal);
  controller.reset();
  EXPECT_EQ(styles.GetNormalStyle()->GetStyleController(), nullptr);
  EXPECT_EQ(styles.GetNormalStyle()->GetColor(), clBtnFace);
}

// A style whose notice makes another style leave the controller, and one join.
TEST(QvStyleControllerTest, ListenersMayLeaveOrJoinWhileBeingTold) {
  TqvStyleController controller(nullptr);
  TqvContainerStyles first(nullptr, ContainerStyleClassOf<TqvContainerStyle>);
  TqvContainerStyles second(nullptr, ContainerStyleClassOf<TqvContainerStyle>);
  TqvContainerStyles late(nullptr, ContainerStyleClassOf<TqvContainerStyle>);
  Integer firstHeard = 0, secondHeard = 0, lateHeard = 0;
  first.GetNormalStyle()->SetStyleController(&controller);
  second.GetNormalStyle()->SetStyleController(&controller);
  first.SetOnChanged(TqvContainerStyleChangedEvent::FromFunction([&](TqvContainerStyle*) {
    ++firstHeard;
    second.GetNormalStyle()->SetStyleController(nullptr);
    late.GetNormalStyle()->SetStyleController(&controller);
  }));
  second.SetOnChanged(TqvContainerStyleChangedEvent::FromFunction([&](TqvContainerStyle*) { ++secondHeard; }));
  late.SetOnChanged(TqvContainerStyleChangedEvent::FromFunction([&](TqvContainerStyle*) { ++lateHeard; }));
  controller.GetStyle()->SetColor(clGreen);
  EXPECT_EQ(firstHeard, 1);
  EXPECT_EQ(secondHeard, 1) << "told once, of leaving the controller, not of the change it left";
  EXPECT_EQ(lateHeard, 1) << "told once, of joining";
  EXPECT_EQ(controller.GetListenerCount(), 2);
}

// A style that leaves the controller and joins it again during a notice (as one made where a
// freed style lived would join) hears of leaving and of joining, not of the change it left.
TEST(QvStyleControllerTest, AStyleThatLeftAndJoinedAgainIsNotToldOfTheChangeItLeft) {
  TqvStyleController controller(nullptr);
  TqvContainerStyles first(nullptr, ContainerStyleClassOf<TqvContainerStyle>);
  TqvContainerStyles second(nullptr, ContainerStyleClassOf<TqvContainerStyle>);
  Integer secondHeard = 0;
  bool rejoined = false;
  first.GetNormalStyle()->SetStyleController(&controller);
  second.GetNormalStyle()->SetStyleController(&controller);
  first.SetOnChanged(TqvContainerStyleChangedEvent::FromFunction([&](TqvContainerStyle*) {
    if (rejoined) return;
    rejoined = true;
    second.GetNormalStyle()->SetStyleController(nullptr);
    second.GetNormalStyle()->SetStyleController(&controller);
  }));
  second.SetOnChanged(TqvContainerStyleChangedEvent::FromFunction([&](TqvContainerStyle*) { ++secondHeard; }));
  controller.GetStyle()->SetColor(clGreen);
  EXPECT_EQ(secondHeard, 2) << "of leaving and of joining";
  controller.GetStyle()->SetColor(clRed);
  EXPECT_EQ(secondHeard, 3);
}

// One whose notice raises keeps none of the styles that follow the controller behind: every
// style is told once, and the first failure reaches the one who changed the controller's style.
TEST(QvStyleControllerTest, ANoticeThatRaisesLeavesNoFollowingStyleBehind) {
  const auto raise = [](const char* AWhat) { throw Exception(AWhat); };
  struct {
    const char* Raising;
    bool ControllerEventRaises;
    bool FirstStyleRaises;
    bool SecondStyleRaises;
  } cases[] = {
      {"the first style", false, true, false},
      {"both styles", false, true, true},
      {"the controller's own event", true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Raising);
    TqvStyleController controller(nullptr);
    TqvContainerStyles first(nullptr, ContainerStyleClassOf<TqvContainerStyle>);
    TqvContainerStyles second(nullptr, ContainerStyleClassOf<TqvContainerStyle>);
    TqvContainerStyles third(nullptr, ContainerStyleClassOf<TqvContainerStyle>);
    Integer heard[3] = {};
    TqvContainerStyles* styles[3] = {&first, &second, &third};
    const bool raises[3] = {c.FirstStyleRaises, c.SecondStyleRaises, false};
    for (Integer i = 0; i < 3; ++i) {
      styles[i]->GetNormalStyle()->SetStyleController(&controller);
      styles[i]->SetOnChanged(TqvContainerStyleChangedEvent::FromFunction([&, i](TqvContainerStyle*) {
        ++heard[i];
        if (raises[i]) raise(i == 0 ? "first" : "second");
      }));
    }
    if (c.ControllerEventRaises)
      controller.SetOnStyleChanged(TNotifyEvent::FromFunction([&](TObject*) { raise("controller"); }));
    Integer failures = 0;
    String reported;
    try {
      controller.GetStyle()->SetColor(clGreen);
    } catch (const Exception& e) {
      ++failures;
      reported = e.GetMessage();
    }
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(reported, c.ControllerEventRaises ? "controller" : "first");
    for (Integer i = 0; i < 3; ++i) EXPECT_EQ(heard[i], 1) << "style " << i;
    EXPECT_EQ(third.GetNormalStyle()->GetColor(), clGreen);
  }
}

// A handler may free the controller in the middle of its notice: its own event, or a style told
// of the change. The notice ends there; every style heard once of losing the controller, and
// none hears of the change of a controller that is gone.
TEST(QvStyleControllerTest, AHandlerMayFreeTheControllerDuringItsNotice) {
  struct {
    const char* Freeing;
    bool ByControllerEvent;
    Integer FirstHeard;
  } cases[] = {{"the controller's own event", true, 1}, {"the first style told", false, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Freeing);
    auto* controller = new TqvStyleController(nullptr);
    TqvContainerStyles first(nullptr, ContainerStyleClassOf<TqvContainerStyle>);
    TqvContainerStyles second(nullptr, ContainerStyleClassOf<TqvContainerStyle>);
    first.GetNormalStyle()->SetStyleController(controller);
    second.GetNormalStyle()->SetStyleController(controller);
    const auto freeController = [&] { delete std::exchange(controller, nullptr); };
    Integer firstHeard = 0, secondHeard = 0;
    first.SetOnChanged(TqvContainerStyleChangedEvent::FromFunction([&](TqvContainerStyle*) {
      ++firstHeard;
      if (!c.ByControllerEvent && controller) freeController();
    }));
    second.SetOnChanged(TqvContainerStyleChangedEvent::FromFunction([&](TqvContainerStyle*) { ++secondHeard; }));
    if (c.ByControllerEvent)
      controller->SetOnStyleChanged(TNotifyEvent::FromFunction([&](TObject*) { freeController(); }));
    controller->GetStyle()->SetColor(clGreen);
    EXPECT_EQ(controller, nullptr);
    EXPECT_EQ(firstHeard, c.FirstHeard);
    EXPECT_EQ(secondHeard, 1) << "of losing the controller";
    for (TqvContainerStyles* set : {&first, &second}) {
      EXPECT_EQ(set->GetNormalStyle()->GetStyleController(), nullptr);
      EXPECT_EQ(set->GetNormalStyle()->GetColor(), clBtnFace);
    }
  }
}

// ---- The container ----

TEST_F(QvContainerTest, AStyleControllerChangesTheLookAtRunTimeAndEachListenerHearsOnce) {
  TqvStyleController controller(Form);
  TTestContainer* second = Make(20, 60, false);
  Container->GetStyle()->SetStyleController(&controller);
  second->GetStyle()->SetStyleController(&controller);
  PumpMessages();
  const TRect probe = Container->GetViewInfo()->GetBorderRect();
  struct {
    const char* What;
    std::function<void()> Change;
  } changes[] = {
      {"colour", [&] { controller.GetStyle()->SetColor(clYellow); }},
      {"border style", [&] { controller.GetStyle()->SetBorderStyle(cbsSingle); }},
      {"border colour", [&] { controller.GetStyle()->SetBorderColor(clRed); }},
      {"look-and-feel", [&] { controller.GetStyle()->GetLookAndFeel()->SetKind(lfStandard); }},
      {"font", [&] { controller.GetStyle()->GetFont()->SetSize(14); }},
  };
  for (const auto& change : changes) {
    const Integer before = Container->Notices, secondBefore = second->Notices;
    change.Change();
    EXPECT_EQ(Container->Notices, before + 1) << change.What;
    EXPECT_EQ(second->Notices, secondBefore + 1) << change.What;
  }
  Other->SetFocus();
  UpdateWindow(Container->GetHandle());
  EXPECT_EQ(Container->GetColor(), clYellow);
  EXPECT_EQ(Container->GetViewInfo()->GetBorderStyle(), cbsSingle);
  EXPECT_EQ(Container->GetViewInfo()->GetBorderColor(), clRed);
  EXPECT_EQ(Container->GetLookAndFeel()->GetKind(), lfStandard);
  EXPECT_EQ(Container->Inner->GetFont()->GetSize(), 14);
  EXPECT_EQ(Container->Inner->GetColor(), clYellow);
  EXPECT_EQ(WindowPixel(Container->GetHandle(), probe.Left - 1, probe.Top + 5), ColorPixel(clRed));
}

// No exception may leave a controller's end: a style whose notice raises while the controller goes
// keeps no other style on the freed controller, and the application hears of it once.
TEST_F(QvContainerTest, AStyleThatRaisesWhileItsControllerGoesLeavesNoOtherStyleBehind) {
  auto controller = std::make_unique<TqvStyleController>(nullptr);
  TqvContainerStyles first(nullptr, ContainerStyleClassOf<TqvContainerStyle>);
  TqvContainerStyles second(nullptr, ContainerStyleClassOf<TqvContainerStyle>);
  TqvContainerStyles third(nullptr, ContainerStyleClassOf<TqvContainerStyle>);
  TqvContainerStyles* styles[] = {&first, &second, &third};
  for (TqvContainerStyles* set : styles) set->GetNormalStyle()->SetStyleController(controller.get());
  first.SetOnChanged(TqvContainerStyleChangedEvent::FromFunction([](TqvContainerStyle*) { throw Exception("first"); }));
  second.SetOnChanged(
      TqvContainerStyleChangedEvent::FromFunction([](TqvContainerStyle*) { throw Exception("second"); }));
  Integer thirdHeard = 0;
  third.SetOnChanged(TqvContainerStyleChangedEvent::FromFunction([&](TqvContainerStyle*) { ++thirdHeard; }));
  std::vector<String> reports;
  App->SetOnException(
      TExceptionEvent::FromFunction([&](TObject*, Exception* E) { reports.push_back(E->GetMessage()); }));
  controller.reset();
  EXPECT_EQ(reports, std::vector<String>{"first"});
  EXPECT_EQ(thirdHeard, 1);
  for (TqvContainerStyles* set : styles) EXPECT_EQ(set->GetNormalStyle()->GetStyleController(), nullptr);
}

TEST_F(QvContainerTest, HotTrackingShowsTheHotStyleOnlyWithNoButtonOrKeyHeld) {
  TTestContainer* box = Make(20, 100, false);
  box->GetStyle()->SetBorderStyle(cbsSingle);
  box->GetStyleHot()->SetColor(clYellow);
  PumpMessages();
  MoveMouse(box->GetHandle(), 30, 10);
  EXPECT_TRUE(box->GetViewInfo()->GetContainerState().Contains(cstHot));
  EXPECT_EQ(box->GetActiveStyle(), box->GetStyleHot());
  EXPECT_EQ(box->GetViewInfo()->GetBorderStyle(), cbsThick);
  EXPECT_EQ(box->GetViewInfo()->GetBackgroundColor(), clYellow);
  Integer leaves = 0;
  box->SetOnMouseLeave(TNotifyEvent::FromFunction([&](TObject*) { ++leaves; }));
  MoveMouse(Other->GetHandle(), 5, 5);
  PumpFor(50);
  EXPECT_FALSE(box->GetViewInfo()->GetContainerState().Contains(cstHot)) << "the tracking poll noticed the leave";
  EXPECT_EQ(leaves, 1) << "told once, by the leave notice or by the poll";
  EXPECT_FALSE(IsMouseTracking(box));
  // A key or a button held: no hot tracking.
  box->RefreshContainer(TPoint(30, 10), 0, {ssShift}, true);
  EXPECT_FALSE(box->GetViewInfo()->GetContainerState().Contains(cstHot));
  box->RefreshContainer(TPoint(30, 10), 0, {ssLeft}, true);
  EXPECT_FALSE(box->GetViewInfo()->GetContainerState().Contains(cstHot));
  box->GetStyle()->SetHotTrack(false);
  MoveMouse(box->GetHandle(), 31, 10);
  EXPECT_EQ(box->GetActiveStyle(), box->GetStyle());
}

// A leave handler may raise or free its container, whether the mouse went to another control or
// only into the container's own shadow (which only the tracking poll notices). A raise is reported
// once and the container is left neither hot nor tracked; a freed container is touched no more.
// Either way the form goes on: a second container turns hot and cools again as ever.
TEST_F(QvContainerTest, ALeaveHandlerThatRaisesOrFreesItsContainerIsToldOnce) {
  const struct {
    const char* Name;
    bool IntoShadow;
    bool Frees;
  } cases[] = {{"raises, left for another control", false, false},
               {"raises, left into its shadow", true, false},
               {"frees, left for another control", false, true},
               {"frees, left into its shadow", true, true}};
  Integer reports = 0;
  App->SetOnException(TExceptionEvent::FromFunction([&](TObject*, Exception*) { ++reports; }));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TTestContainer* box = Make(20, 100, false);
    box->GetStyle()->SetShadow(true);
    PumpMessages();
    MoveMouse(box->GetHandle(), 30, 10);
    ASSERT_TRUE(box->GetViewInfo()->GetContainerState().Contains(cstHot));
    reports = 0;
    Integer told = 0;
    box->SetOnMouseLeave(TNotifyEvent::FromFunction([&told, &box, frees = c.Frees](TObject*) {
      ++told;
      if (!frees) throw Exception("the status line could not be cleared");
      delete std::exchange(box, nullptr);
    }));
    if (c.IntoShadow)
      MoveMouse(box->GetHandle(), box->GetHotArea().Right, 10);
    else
      MoveMouse(Other->GetHandle(), 5, 5);
    PumpFor(100);
    EXPECT_EQ(told, 1);
    if (c.Frees) {
      EXPECT_EQ(box, nullptr);
      continue;
    }
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(box->GetViewInfo()->GetContainerState().Contains(cstHot));
    EXPECT_FALSE(IsMouseTracking(box));
    delete box;
  }
  TTestContainer* next = Make(20, 100, false);
  PumpMessages();
  MoveMouse(next->GetHandle(), 30, 10);
  EXPECT_TRUE(next->GetViewInfo()->GetContainerState().Contains(cstHot));
  MoveMouse(Other->GetHandle(), 5, 5);
  PumpFor(50);
  EXPECT_FALSE(next->GetViewInfo()->GetContainerState().Contains(cstHot));
  EXPECT_FALSE(IsMouseTracking(next));
}

TEST_F(QvContainerTest, DisabledWinsOverFocusedAndFocusedOverHot) {
  TTestContainer* box = Make(20, 100, false);
  PumpMessages();
  box->SetFocus();
  MoveMouse(box->GetHandle(), 30, 10);
  EXPECT_EQ(box->GetActiveStyle(), box->GetStyleFocused());
  box->SetEnabled(false);
  EXPECT_EQ(box->GetViewInfo()->GetContainerState(), TqvContainerState({cstDisabled}));
  EXPECT_EQ(box->GetActiveStyle(), box->GetStyleDisabled());
  EXPECT_EQ(box->GetViewInfo()->GetBackgroundColor(), clBtnFace);
}

TEST_F(QvContainerTest, UltraFlatAndOffice2003BordersAreSingleFramesInTheirColours) {
  TTestContainer* box = Make(20, 100, false);
  const struct {
    TqvContainerBorderStyle Style;
    bool Focused;
    TColor Color;
  } cases[] = {{cbsUltraFlat, false, clBtnShadow},
               {cbsUltraFlat, true, clHighlight},
               {cbsOffice11, false, clBtnShadow},
               {cbsOffice11, true, Office11Colors().SelectedFrameColor}};
  for (const auto& c : cases) {
    box->GetStyle()->SetBorderStyle(c.Style);
    if (c.Focused)
      box->SetFocus();
    else
      Other->SetFocus();
    PumpMessages();
    EXPECT_EQ(box->GetViewInfo()->GetBorderStyle(), cbsSingle);
    EXPECT_EQ(box->GetViewInfo()->GetBorderColor(), c.Color) << c.Style << c.Focused;
    UpdateWindow(box->GetHandle());
    EXPECT_EQ(WindowPixel(box->GetHandle(), 1, 10), ColorPixel(c.Color)) << c.Style << c.Focused;
  }
}

TEST_F(QvContainerTest, AShadowWidensTheWindowShapeAndNarrowsTheHotArea) {
  TTestContainer* box = Make(20, 100, false, 100, 30);
  box->GetStyle()->SetBorderStyle(cbsSingle);
  box->GetStyle()->SetTransparentBorder(false);
  PumpMessages();
  EXPECT_EQ(box->GetHotArea(), TRect(0, 0, 100, 30));
  box->GetStyle()->SetShadow(true);
  EXPECT_EQ(box->GetHotArea(), TRect(0, 0, 97, 27));
  EXPECT_EQ(box->GetViewInfo()->GetBorderRect(), TRect(1, 1, 96, 26));
  HRGN shape = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(box->GetHandle(), shape), ERROR);
  EXPECT_TRUE(PtInRegion(shape, 98, 28)) << "the shadow's corner";
  EXPECT_FALSE(PtInRegion(shape, 1, 28)) << "left of the shadow";
  DeleteObject(shape);
  UpdateWindow(box->GetHandle());
  EXPECT_EQ(WindowPixel(box->GetHandle(), 50, 28), ColorPixel(clBtnShadow));
}

TEST_F(QvContainerTest, TheInnerControlFillsTheClientAreaInTheStylesColourAndFont) {
  Container->GetStyle()->SetBorderStyle(cbs3D);
  Container->GetStyle()->SetTransparentBorder(false);
  Container->GetStyle()->SetColor(clInfoBk);
  PumpMessages();
  EXPECT_EQ(Container->Inner->GetBoundsRect(), TRect(2, 2, 118, 22));
  EXPECT_EQ(Container->Inner->GetColor(), clInfoBk);
  Container->GetStyle()->SetTextStyle({fsItalic});
  EXPECT_TRUE(Container->Inner->GetFont()->GetStyle().Contains(fsItalic));
  Container->GetStyle()->SetEdges({bLeft, bTop});
  EXPECT_EQ(Container->Inner->GetBoundsRect(), TRect(2, 2, 120, 24));
}

// Tab through the application's key handling, as typed.
void TypeTab(TApplication* App, bool Back) {
  if (Back) InjectKey(VK_SHIFT, true);
  InjectKey(VK_TAB, true);
  InjectKey(VK_TAB, false);
  if (Back) InjectKey(VK_SHIFT, false);
  App->ProcessMessages();
}

TEST_F(QvContainerTest, FocusGoesOnToTheInnerControlAndTabMovesOn) {
  Other->SetFocus();
  Container->SetFocus();
  EXPECT_EQ(GetFocus(), Container->Inner->GetHandle());
  EXPECT_TRUE(Container->Focused());
  EXPECT_EQ(Container->GetViewInfo()->GetContainerState(), TqvContainerState({cstFocused}));
  Click(Other->GetHandle(), 5, 5);
  EXPECT_FALSE(Container->Focused());
  Click(Container->GetHandle(), 1, 1);
  EXPECT_EQ(GetFocus(), Container->Inner->GetHandle()) << "a click on the border";
  EXPECT_EQ(Form->GetActiveControl(), Container->Inner);
  TypeTab(App.get(), false);
  EXPECT_EQ(GetFocus(), Other->GetHandle());
  TypeTab(App.get(), true);
  EXPECT_EQ(GetFocus(), Container->Inner->GetHandle()) << "back into the inner control";
  TypeTab(App.get(), true);
  EXPECT_EQ(GetFocus(), Other->GetHandle()) << "the container itself is no stop of its own";
}

// A drag of the container is a drag of what the user sees inside it: its images are the inner
// control's, and a drag that ends on nothing is cancelled for the inner control too.
TEST_F(QvContainerTest, ADragOfTheContainerUsesAndCancelsTheInnerControlsDrag) {
  class TDragInner : public TEdit {
  public:
    using TEdit::TEdit;
    void DragCanceled() override { ++Cancels; }
    TDragImageList* GetDragImages() override { return Images; }
    Integer Cancels = 0;
    TDragImageList* Images = nullptr;
  };
  class TDragContainer : public TqvContainer {
  public:
    explicit TDragContainer(TComponent* AOwner) : TqvContainer(AOwner) {
      Inner = new TDragInner(this);
      Inner->SetParent(this);
      SetInnerControl(Inner);
    }
    TDragInner* Inner;
  };
  auto* container = new TDragContainer(Form);
  container->SetBounds(20, 80, 120, 24);
  container->SetParent(Form);
  container->SetDragMode(dmAutomatic);
  TDragImageList images(nullptr);
  EXPECT_EQ(container->GetDragImages(), nullptr) << "the inner control has none yet";
  container->Inner->Images = &images;
  EXPECT_EQ(container->GetDragImages(), &images);
  PumpMessages();
  Drag(container->GetHandle(), {1, 1}, {200, 120}, 4);
  EXPECT_EQ(container->Inner->Cancels, 1) << "no target accepted the drop";
  container->Inner->Images = nullptr;
}

TEST_F(QvContainerTest, ChangingTheFontDirectlyKeepsTheStylesFontUnassigned) {
  Container->GetFont()->SetSize(15);
  EXPECT_EQ(Container->GetStyle()->GetFont()->GetSize(), 15);
  EXPECT_FALSE(Container->GetStyle()->GetAssignedValues().Contains(csvFont));
  Container->GetStyle()->GetFont()->SetSize(9);
  EXPECT_TRUE(Container->GetStyle()->GetAssignedValues().Contains(csvFont));
  Container->GetFont()->SetSize(11);
  EXPECT_TRUE(Container->GetStyle()->GetAssignedValues().Contains(csvFont));
  EXPECT_EQ(Container->Inner->GetFont()->GetSize(), 11);
}

TEST_F(QvContainerTest, RestoringTheDefaultsForgetsEveryValueAndFollowsTheParentsFont) {
  TqvContainerStyle* normal = Container->GetStyle();
  normal->SetColor(clLime);
  normal->SetBorderStyle(cbsThick);
  normal->GetLookAndFeel()->SetKind(lfStandard);
  TFont big;
  big.SetSize(20);
  normal->SetFont(&big);
  const Integer before = Container->Notices;
  normal->RestoreDefaults();
  EXPECT_EQ(Container->Notices, before + 1) << "one notice";
  EXPECT_TRUE(normal->GetAssignedValues().IsEmpty());
  EXPECT_TRUE(normal->GetLookAndFeel()->GetAssignedValues().IsEmpty());
  EXPECT_TRUE(Container->GetParentFont());
  EXPECT_FALSE(Container->GetParentColor());
  EXPECT_EQ(normal->GetColor(), clWindow);
  Form->GetFont()->SetSize(13);
  EXPECT_EQ(Container->GetFont()->GetSize(), 13) << "the parent's font is followed";
  EXPECT_TRUE(Container->GetParentFont());
  EXPECT_EQ(Container->Inner->GetFont()->GetSize(), 13);
  EXPECT_FALSE(normal->GetAssignedValues().Contains(csvFont));
}

TEST_F(QvContainerTest, AContainerWithParentColorReadsItsParentsColour) {
  Form->SetColor(clLime);
  Container->GetStyle()->SetColor(clRed);
  Container->SetParentColor(true);
  EXPECT_EQ(Container->GetStyle()->GetColor(), clLime);
  Container->SetParentColor(false);
  Container->SetColor(clAqua);
  EXPECT_EQ(Container->GetStyle()->GetColor(), clAqua) << "a colour set on the control goes to its style";
}

TEST_F(QvContainerTest, StoredStyleValuesFollowTheContainersRules) {
  class TIgnoring : public TqvContainer {
  public:
    using TqvContainer::TqvContainer;
    TqvContainerStyleValues GetIgnoredStyleValues() override { return {csvColor}; }
  } box(Form);
  EXPECT_FALSE(IsContainerStyleValueStored(&box, "Color", false));
  EXPECT_TRUE(IsContainerStyleValueStored(&box, "BorderColor", false));
  EXPECT_FALSE(IsContainerStyleValueStored(&box, "Edges", true));
  EXPECT_FALSE(IsContainerStyleValueStored(&box, "LookAndFeel", true));
  EXPECT_TRUE(IsContainerStyleValueStored(&box, "LookAndFeel", false));
  EXPECT_TRUE(IsContainerStyleValueStored(&box, "TextColor", true));
}

// A container with painter bars over an inner list box's own bars.
TEST_F(QvContainerTest, PainterBarsFollowTheInnerControlsScrollBars) {
  class TListContainer : public TqvContainer {
  public:
    explicit TListContainer(TComponent* AOwner) : TqvContainer(AOwner) {
      List = new TListBox(this);
      List->SetParent(this);
      SetInnerControl(List);
    }
    bool HasScrollBars() const override { return true; }
    TListBox* List;
  };
  auto* box = New<TListContainer>(Form);
  box->SetBounds(20, 60, 120, 80);
  box->SetParent(Form);
  for (Integer i = 0; i < 40; ++i) box->List->GetItems()->Add("item " + IntToStr(i));
  PumpMessages();
  box->List->SetTopIndex(10);
  PostMessage(box->GetHandle(), QV_SYNCSCROLLBARS, 0, 0);
  PumpMessages();
  TqvControlScrollBar* bar = box->GetVScrollBar();
  ASSERT_TRUE(bar);
  SCROLLBARINFO info;
  ASSERT_TRUE(GetScrollBarInfoOf(box->List->GetHandle(), OBJID_VSCROLL, info));
  EXPECT_TRUE(bar->GetVisible());
  EXPECT_EQ(bar->GetBoundsRect(), box->ScrollBarRectToClient(info.rcScrollBar));
  EXPECT_EQ(bar->GetPosition(), 10);
  EXPECT_EQ(bar->GetMax(), 39);
  EXPECT_FALSE(box->GetHScrollBar()->GetVisible()) << "the list has no horizontal bar";
  box->SetEnabled(false);
  EXPECT_FALSE(bar->GetEnabled());
}

// A controller and a container that publish their styles, as the editors do.
class TStoredController : public TqvStyleController {
  VCL_DECLARE_CLASS(TStoredController, TqvStyleController)
public:
  using TqvStyleController::TqvStyleController;
  static void DescribePublished(TPublishedInfo& P) {
    P.Property("Style", &TStoredController::GetStyle, &TStoredController::SetStyle);
  }
  void SetStyle(TqvContainerStyle* Value) { GetStyles()->SetNormalStyle(Value); }
};
VCL_IMPLEMENT_CLASS(TStoredController)

class TStoredContainer : public TqvContainer {
  VCL_DECLARE_CLASS(TStoredContainer, TqvContainer)
public:
  using TqvContainer::TqvContainer;
  static void DescribePublished(TPublishedInfo& P) {
    P.Property("Style", &TStoredContainer::GetStyle, &TStoredContainer::SetStyle);
    P.Property("StyleFocused", &TStoredContainer::GetStyleFocused, &TStoredContainer::SetStyleFocused);
  }
};
VCL_IMPLEMENT_CLASS(TStoredContainer)

TEST_F(QvContainerTest, StylesAndControllersAreReadAndWrittenWithTheForm) {
  RegisterClasses({TStoredController::StaticClass(), TStoredContainer::StaticClass()});
  const String description = R"(object Stored: TForm
  object Controller1: TStoredController
    Style.Color = clInfoBk
    Style.Edges = [bLeft, bTop]
  end
  object Box1: TStoredContainer
    Width = 120
    Height = 24
    Style.BorderStyle = cbsSingle
    Style.StyleController = Controller1
    StyleFocused.Shadow = True
    StyleFocused.TextColor = clRed
  end
end
)";
  std::unique_ptr<TForm> stored(TForm::CreateNew(nullptr));
  ReadComponentFromText(description, stored.get());
  auto* box = dynamic_cast<TStoredContainer*>(stored->FindComponent("Box1"));
  auto* controller = dynamic_cast<TStoredController*>(stored->FindComponent("Controller1"));
  ASSERT_TRUE(box && controller);
  EXPECT_EQ(box->GetStyle()->GetStyleController(), controller);
  EXPECT_EQ(box->GetStyle()->GetColor(), clInfoBk);
  EXPECT_EQ(box->GetStyle()->GetEdges(), TqvBorders({bLeft, bTop}));
  EXPECT_TRUE(box->GetStyle()->GetShadow()) << "a shared value written on the focused style";
  EXPECT_EQ(box->GetStyleFocused()->GetTextColor(), clRed);
  EXPECT_EQ(box->GetColor(), clInfoBk) << "loading applied the normal style";
  const String written = WriteComponentToText(stored.get());
  EXPECT_NE(written.find("Style.StyleController = Controller1"), String::npos) << written;
  EXPECT_NE(written.find("Style.Shadow = True"), String::npos) << written;
  EXPECT_EQ(written.find("StyleFocused.Shadow"), String::npos) << "shared values are stored once";
  EXPECT_EQ(written.find("Style.Color"), written.find("Style.Color = clInfoBk")) << "only the controller's";
  EXPECT_EQ(written.find("    Color = "), String::npos) << "the control's colour is its style's";
  // Written and read again, the form is the same.
  std::unique_ptr<TForm> again(TForm::CreateNew(nullptr));
  ReadComponentFromText(written, again.get());
  EXPECT_EQ(WriteComponentToText(again.get()), written);
}

TEST_F(QvContainerTest, ControllersStoredInACycleAreRefused) {
  RegisterClasses({TStoredController::StaticClass(), TStoredContainer::StaticClass()});
  std::unique_ptr<TForm> stored(TForm::CreateNew(nullptr));
  ReadComponentFromText(R"(object Stored: TForm
  object A: TStoredController
    Style.StyleController = B
  end
  object B: TStoredController
    Style.StyleController = A
  end
end
)",
                        stored.get());
  auto* a = static_cast<TStoredController*>(stored->FindComponent("A"));
  auto* b = static_cast<TStoredController*>(stored->FindComponent("B"));
  EXPECT_FALSE(a->GetStyle()->GetStyleController() == b && b->GetStyle()->GetStyleController() == a);
  a->GetStyle()->GetColor();  // ends
  b->GetStyle()->GetColor();
}

// Containers in the looks and states they show.
TEST_F(QvContainerTest, ContainersLookAsTheirStylesSay) {
  Container->SetVisible(false);
  Other->SetVisible(false);
  const struct {
    TqvContainerBorderStyle Style;
    bool Shadow, Enabled, Focused, Hot;
    TqvBorders Edges;
  } boxes[] = {
      {cbsSingle, false, true, false, false, qvAllBorders},   {cbsThick, false, true, false, false, qvAllBorders},
      {cbsFlat, false, true, false, false, qvAllBorders},     {cbs3D, false, true, false, false, qvAllBorders},
      {cbsUltraFlat, false, true, true, false, qvAllBorders}, {cbsOffice11, false, true, false, false, qvAllBorders},
      {cbsSingle, true, true, false, false, qvAllBorders},    {cbs3D, false, false, false, false, qvAllBorders},
      {cbsFlat, false, true, false, false, {bLeft, bBottom}}, {cbsSingle, false, true, false, true, qvAllBorders}};
  Integer i = 0;
  TTestContainer* hot = nullptr;
  for (const auto& b : boxes) {
    TTestContainer* box = Make(10 + (i % 2) * 170, 10 + (i / 2) * 44, false, 150, 30);
    box->GetStyle()->SetBorderStyle(b.Style);
    box->GetStyle()->SetShadow(b.Shadow);
    box->GetStyle()->SetEdges(b.Edges);
    box->GetStyle()->SetTransparentBorder(false);
    box->GetStyleHot()->SetColor(clInfoBk);
    box->SetEnabled(b.Enabled);
    if (b.Focused) box->SetFocus();
    if (b.Hot) hot = box;
    ++i;
  }
  PumpMessages();
  MoveMouse(hot->GetHandle(), 40, 10);
  PumpMessages();
  EXPECT_TRUE(MatchesReference(Form->GetHandle(), "lookandfeel-containers.png"));
}

}  // namespace
