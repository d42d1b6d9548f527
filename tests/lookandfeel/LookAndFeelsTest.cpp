#include "lookandfeel/qvLookAndFeels.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/classes/TypInfo.h"
#include "platform/testing/TestFixtures.h"
#include "platform/vcl/Forms.h"

namespace {

// Counts what a look-and-feel announces through its event.
struct TAnnouncements {
  std::vector<TqvLookAndFeelValues> Heard;
  void Watch(TqvLookAndFeel& ALookAndFeel) {
    ALookAndFeel.SetOnChanged(TqvLookAndFeelChangedEvent::FromFunction(
        [this](TqvLookAndFeel*, TqvLookAndFeelValues v) { Heard.push_back(v); }));
  }
};

class LookAndFeelTest : public THeadlessTest {
protected:
  void SetUp() override {
    THeadlessTest::SetUp();
    EnableTheming(TRUE);
  }
  void TearDown() override {
    RootLookAndFeel()->Reset();
    EnableTheming(TRUE);
    THeadlessTest::TearDown();
  }
};

TEST_F(LookAndFeelTest, ANewOneFollowsTheUntouchedRoot) {
  TqvLookAndFeel lf(nullptr);
  EXPECT_EQ(lf.GetKind(), lfUltraFlat);
  EXPECT_FALSE(lf.GetNativeStyle());
  EXPECT_EQ(lf.GetMaster(), RootLookAndFeel());
  EXPECT_EQ(lf.GetPainter(), PainterClass<TqvUltraFlatLookAndFeelPainter>());
  const struct {
    TqvLookAndFeelKind kind;
    TqvCustomLookAndFeelPainterClass painter;
  } kinds[] = {{lfFlat, PainterClass<TqvFlatLookAndFeelPainter>()},
               {lfStandard, PainterClass<TqvStandardLookAndFeelPainter>()},
               {lfUltraFlat, PainterClass<TqvUltraFlatLookAndFeelPainter>()},
               {lfOffice11, PainterClass<TqvOffice11LookAndFeelPainter>()}};
  for (const auto& k : kinds) {
    lf.SetKind(k.kind);
    EXPECT_EQ(lf.GetPainter(), k.painter) << k.kind;
  }
}

TEST_F(LookAndFeelTest, TheControllerChangesEveryOneThatHasNotSetItsKind) {
  TqvLookAndFeel following(nullptr), own(nullptr), chained(nullptr);
  own.SetKind(lfStandard);
  chained.SetMaster(&following);
  TAnnouncements a, b, c;
  a.Watch(following);
  b.Watch(own);
  c.Watch(chained);
  {
    TqvLookAndFeelController controller(nullptr);
    controller.SetKind(lfFlat);
    EXPECT_EQ(following.GetKind(), lfFlat);
    EXPECT_EQ(chained.GetKind(), lfFlat);
    EXPECT_EQ(own.GetKind(), lfStandard);
    ASSERT_EQ(a.Heard.size(), 1u);
    EXPECT_EQ(a.Heard[0], TqvLookAndFeelValues{lfvKind});
    EXPECT_EQ(c.Heard.size(), 1u);
    EXPECT_TRUE(b.Heard.empty());
    { TqvLookAndFeelController second(nullptr); }
    EXPECT_EQ(following.GetKind(), lfFlat) << "one controller is left";
  }
  EXPECT_EQ(RootLookAndFeel()->GetKind(), lfUltraFlat) << "the last controller resets the root";
  EXPECT_EQ(following.GetKind(), lfUltraFlat);
  EXPECT_EQ(a.Heard.size(), 2u);
}

TEST_F(LookAndFeelTest, AControllerIsNoListenerOfAnOrdinaryLookAndFeel) {
  TqvLookAndFeel lf(nullptr);
  TqvLookAndFeelController controller(nullptr);
  lf.AttachListener(&controller);
  controller.SetNativeStyle(true);
  EXPECT_TRUE(lf.GetNativeStyle());
}

TEST_F(LookAndFeelTest, NativeStyleIsHonouredWhenVisualStylesAreOn) {
  EnableTheming(FALSE);
  TqvLookAndFeel lf(nullptr);
  lf.SetKind(lfStandard);
  lf.SetNativeStyle(true);
  EXPECT_EQ(lf.GetPainter(), PainterClass<TqvStandardLookAndFeelPainter>());
  EXPECT_EQ(lf.GetPainterForType(totScrollBar), PainterClass<TqvStandardLookAndFeelPainter>());
  EnableTheming(TRUE);
  EXPECT_EQ(lf.GetPainter(), PainterClass<TqvWinXPLookAndFeelPainter>()) << "decided at the next request";
  EXPECT_EQ(lf.GetPainterForTypes((1u << totButton) | (1u << totScrollBar)),
            PainterClass<TqvWinXPLookAndFeelPainter>());
}

TEST_F(LookAndFeelTest, FreeingTheMasterRelinksToTheRoot) {
  TqvLookAndFeel follower(nullptr);
  TAnnouncements heard;
  {
    TqvLookAndFeel master(nullptr);
    master.SetKind(lfOffice11);
    follower.SetMaster(&master);
    EXPECT_EQ(follower.GetKind(), lfOffice11);
    heard.Watch(follower);
  }
  EXPECT_EQ(follower.GetMaster(), RootLookAndFeel());
  EXPECT_EQ(follower.GetKind(), lfUltraFlat);
  ASSERT_EQ(heard.Heard.size(), 1u);
  EXPECT_EQ(heard.Heard[0], TqvLookAndFeelValues{lfvKind});
  RootLookAndFeel()->SetKind(lfFlat);
  EXPECT_EQ(follower.GetKind(), lfFlat) << "it listens to the root again";
}

// No exception may leave a look and feel's end: a follower that raises as it relinks to the root
// keeps none of the others on the freed master, and the application hears of it once.
TEST_F(LookAndFeelTest, AFollowerThatRaisesAsItsMasterGoesLeavesNoOtherOneBehind) {
  TApplication app(nullptr);
  std::vector<String> reports;
  app.SetOnException(
      TExceptionEvent::FromFunction([&](TObject*, Exception* E) { reports.push_back(E->GetMessage()); }));
  TqvLookAndFeel first(nullptr), second(nullptr), third(nullptr);
  TAnnouncements heard;
  {
    TqvLookAndFeel master(nullptr);
    master.SetKind(lfOffice11);
    for (TqvLookAndFeel* follower : {&first, &second, &third}) follower->SetMaster(&master);
    first.SetOnChanged(TqvLookAndFeelChangedEvent::FromFunction(
        [](TqvLookAndFeel*, TqvLookAndFeelValues) { throw Exception("first"); }));
    second.SetOnChanged(TqvLookAndFeelChangedEvent::FromFunction(
        [](TqvLookAndFeel*, TqvLookAndFeelValues) { throw Exception("second"); }));
    heard.Watch(third);
  }
  EXPECT_EQ(reports, std::vector<String>{"first"});
  for (TqvLookAndFeel* follower : {&first, &second, &third}) {
    EXPECT_EQ(follower->GetMaster(), RootLookAndFeel());
    EXPECT_EQ(follower->GetKind(), lfUltraFlat);
  }
  EXPECT_EQ(heard.Heard.size(), 1u);
}

TEST_F(LookAndFeelTest, AssignCopiesValuesAndMasterButNotListeners) {
  TqvLookAndFeel master(nullptr), source(nullptr), target(nullptr), listener(nullptr);
  master.SetNativeStyle(true);
  source.SetMaster(&master);
  source.SetKind(lfStandard);
  listener.SetMaster(&source);
  TAnnouncements heard;
  heard.Watch(source);
  target.Assign(&source);
  EXPECT_EQ(target.GetKind(), lfStandard);
  EXPECT_TRUE(target.GetNativeStyle());
  EXPECT_EQ(target.GetAssignedValues(), TqvLookAndFeelValues{lfvKind});
  EXPECT_EQ(target.GetMaster(), &master);
  EXPECT_FALSE(target.GetOnChanged());
  target.SetKind(lfFlat);
  EXPECT_EQ(listener.GetKind(), lfStandard) << "the source's follower does not follow the copy";
  target.Reset();
  EXPECT_EQ(target.GetKind(), lfUltraFlat) << "following the master again";
}

TEST_F(LookAndFeelTest, AMasterChainNeverLoops) {
  TqvLookAndFeel a(nullptr), b(nullptr), c(nullptr);
  a.SetMaster(&a);
  EXPECT_EQ(a.GetMaster(), RootLookAndFeel());
  b.SetMaster(&a);
  c.SetMaster(&b);
  a.SetMaster(&b);  // directly
  a.SetMaster(&c);  // through a chain
  EXPECT_EQ(a.GetMaster(), RootLookAndFeel());
  RootLookAndFeel()->SetMaster(&a);
  EXPECT_EQ(RootLookAndFeel()->GetMaster(), nullptr);
  a.SetKind(lfStandard);
  EXPECT_EQ(c.GetKind(), lfStandard);
}

// A listener that, when told, removes another listener and adds a third.
class TMeddlingListener : public TObject, public IqvLookAndFeelListener {
public:
  TqvLookAndFeel* Source = nullptr;
  IqvLookAndFeelListener* Victim = nullptr;
  IqvLookAndFeelListener* Newcomer = nullptr;
  bool RemoveItself = false;
  bool FreeSource = false;
  Integer Heard = 0, HeardFreeing = 0;
  TObject* GetListenerObject() override { return this; }
  void MasterLookAndFeelChanged(TqvLookAndFeel*, TqvLookAndFeelValues) override {
    ++Heard;
    if (FreeSource) {
      delete std::exchange(Source, nullptr);
      return;
    }
    if (Victim) Source->DetachListener(Victim);
    if (Newcomer) Source->AttachListener(Newcomer);
    if (RemoveItself) Source->DetachListener(this);
  }
  void MasterFreeing(TqvLookAndFeel*) override { ++HeardFreeing; }
};

TEST_F(LookAndFeelTest, ListenersMayLeaveOrJoinWhileBeingTold) {
  TqvLookAndFeel source(nullptr);
  TMeddlingListener first, second, third, late;
  for (auto* l : {&first, &second, &third}) {
    l->Source = &source;
    source.AttachListener(l);
  }
  first.RemoveItself = true;  // the next one must not be skipped
  second.Victim = &first;     // already gone
  second.Newcomer = &late;    // hears the next change only
  source.SetKind(lfFlat);
  EXPECT_EQ(first.Heard, 1);
  EXPECT_EQ(second.Heard, 1);
  EXPECT_EQ(third.Heard, 1);
  EXPECT_EQ(late.Heard, 0);
  second.Victim = &third;  // removed before its turn: not told
  second.Newcomer = nullptr;
  source.SetKind(lfStandard);
  EXPECT_EQ(second.Heard, 2);
  EXPECT_EQ(third.Heard, 1);
  EXPECT_EQ(late.Heard, 1);
  source.DetachListener(&second);
  source.DetachListener(&late);
}

// A listener may free the look-and-feel that tells it: the notice ends there. The others heard
// it go, not of its change, and its own event is not told either.
TEST_F(LookAndFeelTest, AListenerMayFreeTheLookAndFeelThatTellsIt) {
  TMeddlingListener first, second;
  auto* source = new TqvLookAndFeel(nullptr);
  Integer eventHeard = 0;
  source->SetOnChanged(
      TqvLookAndFeelChangedEvent::FromFunction([&](TqvLookAndFeel*, TqvLookAndFeelValues) { ++eventHeard; }));
  for (TMeddlingListener* l : {&first, &second}) {
    l->Source = source;
    source->AttachListener(l);
  }
  first.FreeSource = true;
  source->SetKind(lfFlat);
  EXPECT_EQ(first.Source, nullptr);
  EXPECT_EQ(first.Heard, 1);
  EXPECT_EQ(second.Heard, 0);
  EXPECT_EQ(second.HeardFreeing, 1);
  EXPECT_EQ(eventHeard, 0);
}

// A listener removed and added again during the change (as one made where a freed one lived
// would be) joined during it: it hears the next change only.
TEST_F(LookAndFeelTest, AListenerThatLeftAndJoinedAgainDuringAChangeHearsOnlyTheNext) {
  TqvLookAndFeel source(nullptr);
  TMeddlingListener first, second;
  for (auto* l : {&first, &second}) {
    l->Source = &source;
    source.AttachListener(l);
  }
  first.Victim = &second;
  first.Newcomer = &second;
  source.SetKind(lfFlat);
  EXPECT_EQ(first.Heard, 1);
  EXPECT_EQ(second.Heard, 0);
  first.Victim = first.Newcomer = nullptr;
  source.SetKind(lfStandard);
  EXPECT_EQ(second.Heard, 1);
  source.DetachListener(&first);
  source.DetachListener(&second);
}

// A notifier that leaves during a system-colour change, and one made in its place, are not told.
TEST_F(LookAndFeelTest, ANotifierMadeWhereOneThatLeftLivedIsNotToldOfThatChange) {
  std::optional<TqvSystemPaletteChangedNotifier> slot(std::in_place, false);
  TqvSystemPaletteChangedNotifier* const place = &*slot;
  TqvSystemPaletteChangedNotifier last(false);  // told first: ordinary ones go from the last
  int newcomerTold = 0;
  bool replaced = false;
  last.SetOnSystemPaletteChanged(TEvent<void()>::FromFunction([&] {
    if (replaced) return;
    replaced = true;
    slot.emplace(false);
    ASSERT_EQ(&*slot, place);
    slot->SetOnSystemPaletteChanged(TEvent<void()>::FromFunction([&] { ++newcomerTold; }));
  }));
  slot->SetOnSystemPaletteChanged(TEvent<void()>::FromFunction([] {}));
  SendMessage(HWND_BROADCAST, WM_SYSCOLORCHANGE, 0, 0);
  EXPECT_EQ(newcomerTold, 0);
  SendMessage(HWND_BROADCAST, WM_SYSCOLORCHANGE, 0, 0);
  EXPECT_EQ(newcomerTold, 1);
}

TEST_F(LookAndFeelTest, KindAndNativeStyleAreStoredOnlyWhenAssigned) {
  TqvLookAndFeel lf(nullptr);
  const TPublishedInfo& info = PublishedInfoOf(TqvLookAndFeel::StaticClass());
  const TPropInfo* kind = info.FindProperty("Kind");
  const TPropInfo* native = info.FindProperty("NativeStyle");
  ASSERT_TRUE(kind && native);
  EXPECT_FALSE(IsStoredProp(&lf, kind));
  lf.SetKind(lfUltraFlat);
  EXPECT_TRUE(IsStoredProp(&lf, kind)) << "assigned, even to the value it already had";
  EXPECT_FALSE(IsStoredProp(&lf, native));
  EXPECT_FALSE(IsStoredProp(&lf, info.FindProperty("AssignedValues")));
}

TEST_F(LookAndFeelTest, SystemColourChangeTellsPrimaryNotifiersFirst) {
  std::vector<String> order;
  TqvLookAndFeel lf(nullptr);
  TAnnouncements heard;
  heard.Watch(lf);
  TqvSystemPaletteChangedNotifier primary(true);
  auto extra = std::make_unique<TqvSystemPaletteChangedNotifier>(false);
  TqvSystemPaletteChangedNotifier ordinary(false);
  primary.SetOnSystemPaletteChanged(TEvent<void()>::FromFunction([&] { order.push_back("primary"); }));
  ordinary.SetOnSystemPaletteChanged(TEvent<void()>::FromFunction([&] {
    order.push_back("ordinary");
    extra.reset();  // a notifier that leaves during the change is not told
  }));
  extra->SetOnSystemPaletteChanged(TEvent<void()>::FromFunction([&] { order.push_back("extra"); }));
  SendMessage(HWND_BROADCAST, WM_SYSCOLORCHANGE, 0, 0);
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], "primary");
  EXPECT_EQ(order[1], "ordinary") << "ordinary ones from the last to the first";
  // Told by its own notifier and again through the root it follows.
  ASSERT_FALSE(heard.Heard.empty());
  for (const auto& values : heard.Heard) EXPECT_EQ(values, TqvLookAndFeelValues{lfvNativeStyle});
}

TEST_F(LookAndFeelTest, TheListenerWindowComesBackAfterBeingDestroyed) {
  TqvSystemPaletteChangedNotifier notifier(false);
  Integer told = 0;
  notifier.SetOnSystemPaletteChanged(TEvent<void()>::FromFunction([&] { ++told; }));
  DestroyWindow(SystemPaletteListenerWindow());
  ASSERT_TRUE(IsWindow(SystemPaletteListenerWindow()));
  SendMessage(HWND_BROADCAST, WM_SYSCOLORCHANGE, 0, 0);
  EXPECT_EQ(told, 1);
}

// A follower whose change handler raises keeps none of the others behind: every follower takes
// the new kind and is told once, and the failure reaches the one who changed the kind.
TEST_F(LookAndFeelTest, AFollowerThatRaisesLeavesNoOtherFollowerBehind) {
  TqvLookAndFeel master(nullptr), failing(nullptr), other(nullptr);
  failing.SetMaster(&master);
  other.SetMaster(&master);
  failing.SetOnChanged(TqvLookAndFeelChangedEvent::FromFunction(
      [](TqvLookAndFeel*, TqvLookAndFeelValues) { throw Exception("the control cannot follow"); }));
  TAnnouncements heard, masterHeard;
  heard.Watch(other);
  masterHeard.Watch(master);
  EXPECT_THROW(master.SetKind(lfFlat), Exception);
  EXPECT_EQ(failing.GetKind(), lfFlat);
  EXPECT_EQ(other.GetKind(), lfFlat);
  EXPECT_EQ(heard.Heard.size(), 1u);
  EXPECT_EQ(masterHeard.Heard.size(), 1u);
}

}  // namespace
